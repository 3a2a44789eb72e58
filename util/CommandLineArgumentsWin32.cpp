/*
 * Splits the process's UTF-16 command line and converts the arguments to UTF-8.
 */
#include "util/CommandLineArguments.h"

#include "util/Utf8Path.h"

#include <windows.h>
// (after windows.h, which it needs)
#include <shellapi.h>

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** ppWide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // When the split fails, main's own arguments are used as they stand.
    if (ppWide == nullptr)
    {
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> arguments;
    // Entry 0 is the program's name.
    for (int i = 1; i < count; ++i)
    {
        arguments.push_back(Utf8FromPath(std::filesystem::path(ppWide[i])));
    }
    ::LocalFree(ppWide);
    return arguments;
}
