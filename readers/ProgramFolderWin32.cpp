/*
 * Takes the running program's full path from Windows and cuts the file name off.
 */
#include "readers/ProgramFolder.h"

#include <QFileInfo>
#include <vector>
#include <windows.h>

QString ProgramPluginFolder()
{
    std::vector<wchar_t> name(32768);
    const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    // A path too long for the buffer comes back cut, with the buffer's size as length.
    if (length == 0 || length >= name.size())
    {
        return {};
    }
    return QFileInfo(QString::fromWCharArray(name.data(), int(length))).absolutePath();
}
