/*
 * Finds the program's folder from its own file name, loads the reader module relative to it and
 * calls its entry function, with failures turned into text by SystemReason. The module is not
 * freed, so the entry stays valid.
 */
#include "cli/ReaderModuleLoader.h"

#include "util/Utf8Path.h"

#include <filesystem>
#include <windows.h>

namespace
{
std::string SystemReason(DWORD code)
{
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof(text), nullptr);
    std::string reason(text, length);
    // System messages end in a line break, which would split the one-line report.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
    {
        reason.pop_back();
    }
    // With no message text for the code, the number itself is shown, such as "error 126".
    return reason.empty() ? "error " + std::to_string(code) : reason;
}
} // namespace

COpenedReaderModule OpenReaderModule()
{
    std::wstring program(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    // A result as long as the buffer means the name was cut short.
    if (length == 0 || length >= program.size())
    {
        return {nullptr, {}, "cannot find the program's folder: " + SystemReason(GetLastError())};
    }
    program.resize(length);
    const std::filesystem::path path =
        (std::filesystem::path(program).parent_path() / GLYPHORA_READER_MODULE_PATH)
            .lexically_normal();
    const std::string name = Utf8FromPath(path);
    // The module's own folder is searched for the libraries it needs (Qt's).
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr)
    {
        return {nullptr, name, name + ": " + SystemReason(GetLastError())};
    }
    const auto entry = reinterpret_cast<ReaderModuleEntryFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, kReaderModuleEntryName)));
    return {entry != nullptr ? entry() : nullptr, name, {}};
}
