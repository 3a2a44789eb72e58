/*
 * Compares standard output with a path by the file information of two handles, and asks the C
 * library whether it is a terminal.
 */
#include "util/StandardOutputFile.h"

#include <io.h>
#include <stdio.h>
#include <windows.h>

bool IsStandardOutputFile(const std::filesystem::path& path)
{
    BY_HANDLE_FILE_INFORMATION output = {};
    BY_HANDLE_FILE_INFORMATION file = {};
    if (!::GetFileInformationByHandle(::GetStdHandle(STD_OUTPUT_HANDLE), &output))
    {
        return false;
    }
    // Access 0 is enough to query the file's information, full sharing avoids a clash with handles
    // already open on it, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    const bool bRead = ::GetFileInformationByHandle(handle, &file) != 0;
    ::CloseHandle(handle);
    // The file index comes in two halves and identifies a file only within its volume.
    return bRead && output.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
           output.nFileIndexHigh == file.nFileIndexHigh &&
           output.nFileIndexLow == file.nFileIndexLow;
}

bool IsStandardOutputTerminal()
{
    return ::_isatty(::_fileno(stdout)) != 0;
}
