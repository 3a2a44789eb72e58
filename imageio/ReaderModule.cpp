// The entry of the reader module (imageio/ReaderModule.h): the environment
// and the batch of imageio on Qt's readers, linked into the module. The
// entry is the module's one exported name (ReaderModule.map, ReaderModule.def).

#include "imageio/ReaderModule.h"

#include <new>

namespace
{
void* BeginEnvironment()
{
    try
    {
        return new CPictureReaderEnvironment;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void EndEnvironment(void* pEnvironment)
{
    delete static_cast<CPictureReaderEnvironment*>(pEnvironment);
}

const CReaderModuleEntry kEntry{kReaderModuleVersion, &BeginEnvironment, &EndEnvironment,
                                &RenderPictureBatch};
} // namespace

extern "C" const CReaderModuleEntry* GlyphoraPictureReaders()
{
    return &kEntry;
}
