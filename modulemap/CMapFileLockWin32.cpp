/*
 * Takes an exclusive LockFileEx lock on a file beside the map. The constructor waits for it, and
 * the descriptor kept in m_hLock carries it until the destructor closes it.
 */
#include "modulemap/CMapFileLock.h"

#include "util/Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

CMapFileLock::CMapFileLock(const std::filesystem::path& mapFile, std::string* pReason)
{
    std::filesystem::path lockFile = mapFile;
    lockFile += ".lock";
    const int hLock = ::_wopen(lockFile.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                               _S_IREAD | _S_IWRITE);
    // An empty text means success so far; _wopen reports through errno, LockFileEx below through
    // GetLastError.
    std::string failure = hLock < 0 ? std::strerror(errno) : "";
    if (hLock >= 0)
    {
        // The whole file's range, waited for; it ends with the descriptor.
        OVERLAPPED whole{};
        // Without LOCKFILE_FAIL_IMMEDIATELY the call waits while another process holds the range.
        if (!::LockFileEx(reinterpret_cast<HANDLE>(::_get_osfhandle(hLock)),
                          LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))
        {
            failure =
                "the system refused the lock (error " + std::to_string(::GetLastError()) + ")";
        }
    }
    if (!failure.empty())
    {
        if (pReason != nullptr)
        {
            *pReason = "cannot lock " + Utf8FromPath(lockFile) + ": " + failure;
        }
        // m_hLock stays -1 on this path, so IsHeld() is false and the destructor closes nothing.
        if (hLock >= 0)
        {
            ::_close(hLock);
        }
        return;
    }
    m_hLock = hLock;
}

CMapFileLock::~CMapFileLock()
{
    if (m_hLock >= 0)
    {
        ::_close(m_hLock); // ends the lock
    }
}
