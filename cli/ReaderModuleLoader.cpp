/*
 * Turns what OpenReaderModule found into a usable entry or a reason text, and keeps that first
 * result, good or bad, for every later call.
 */
#include "cli/ReaderModuleLoader.h"

namespace
{
struct CLoadedModule
{
    const CReaderModuleEntry* pEntry = nullptr;
    std::string reason;
};

CLoadedModule Load()
{
    const COpenedReaderModule opened = OpenReaderModule();
    if (!opened.reason.empty())
    {
        return {nullptr, opened.reason};
    }
    if (opened.pEntry == nullptr)
    {
        return {nullptr, opened.path.empty()
                             ? std::string()
                             : opened.path + ": no entry " + kReaderModuleEntryName};
    }
    // Checked before the entry is handed out, so callers never use functions from a module whose
    // version differs.
    if (opened.pEntry->version != kReaderModuleVersion)
    {
        return {nullptr, opened.path + ": a module of another version of the program"};
    }
    return {opened.pEntry, {}};
}
} // namespace

const CReaderModuleEntry* LoadReaderModule(std::string* pReason)
{
    static const CLoadedModule loaded = Load();
    *pReason = loaded.reason;
    return loaded.pEntry;
}
