// The entry of the reader module (readers/ReaderModule.h): the environment
// the batch and the frame count of readers on Qt's readers, linked into the
// module. The
// entry is the module's one exported name (ReaderModule.map, ReaderModule.def).

#include "readers/ReaderModule.h"

#include <QObject>
#include <new>

namespace
{
void* BeginEnvironment()
{
    try
    {
        // Qt takes the first thread that makes an object for its main one:
        // this one, not a thread of the readers' pool that ends before the
        // program does (whose end would leave the plugins Qt loaded on it
        // to be destroyed twice at the program's exit).
        const QObject mainThreadMark;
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

std::int32_t FrameCount(const std::filesystem::path& path)
{
    CPictureReader reader;
    return reader.Open(path) ? reader.FrameCount() : -1;
}

const CReaderModuleEntry kEntry{kReaderModuleVersion, &BeginEnvironment, &EndEnvironment,
                                &RenderPictureBatch, &FrameCount};
} // namespace

extern "C" const CReaderModuleEntry* GlyphoraPictureReaders()
{
    return &kEntry;
}
