/*
 * Finds the program's folder through /proc/self/exe, opens the reader module relative to it and
 * calls its entry function; failures come back as text.
 */
#include "cli/ReaderModuleLoader.h"

#include <dlfcn.h>
#include <filesystem>

COpenedReaderModule OpenReaderModule()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
    {
        return {
            nullptr, {}, "cannot find the program's folder: /proc/self/exe: " + error.message()};
    }
    const std::string path =
        (program.parent_path() / GLYPHORA_READER_MODULE_PATH).lexically_normal().string();
    // RTLD_NOW resolves the symbols at once, so a missing one fails here with a reason and not in
    // a later call.
    void* pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (pHandle == nullptr)
    {
        return {nullptr, path, dlerror()};
    }
    const auto entry =
        reinterpret_cast<ReaderModuleEntryFunction>(dlsym(pHandle, kReaderModuleEntryName));
    return {entry != nullptr ? entry() : nullptr, path, {}};
}
