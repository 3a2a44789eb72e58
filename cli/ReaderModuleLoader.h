#pragma once

#include "readers/ReaderModule.h"

#include <string>

// The reader module (readers/ReaderModule.h), loaded on the first call from
// GLYPHORA_READER_MODULE_PATH, relative to the program's own folder, and kept
// loaded: its entry, or nullptr with *pReason saying what failed (the
// module's path and the system's reason; a second call says the same). A
// build without the picture readers has no module: nullptr, *pReason empty.
const CReaderModuleEntry* LoadReaderModule(std::string* pReason);

// The system's part of the loading, one source per system: the module opened
// and its entry function called. pEntry is nullptr when it has none; when the
// module cannot be opened, reason says why (and path may be empty).
struct COpenedReaderModule
{
    const CReaderModuleEntry* pEntry = nullptr;
    std::string path;
    std::string reason;
};
COpenedReaderModule OpenReaderModule();
