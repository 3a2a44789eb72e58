// A build without the picture readers: there is no reader module.

#include "cli/ReaderModuleLoader.h"

COpenedReaderModule OpenReaderModule()
{
    return {};
}
