/*
 * Takes an exclusive flock on a file beside the map. The constructor blocks until it is granted,
 * and the open descriptor carries the lock until the destructor closes it.
 */
#include "modulemap/CMapFileLock.h"

#include "util/Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CMapFileLock::CMapFileLock(const std::filesystem::path& mapFile, std::string* pReason)
{
    std::filesystem::path lockFile = mapFile;
    lockFile += ".lock";
    const int hLock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    int result = hLock < 0 ? -1 : 0;
    // A signal may interrupt the wait with EINTR; result then stays 0 and the loop waits again.
    while (result == 0 && ::flock(hLock, LOCK_EX) != 0)
    {
        result = errno == EINTR ? 0 : -1;
    }
    if (result != 0)
    {
        // Worded before the close, which may change errno.
        if (pReason != nullptr)
        {
            *pReason = "cannot lock " + Utf8FromPath(lockFile) + ": " + std::strerror(errno);
        }
        if (hLock >= 0)
        {
            ::close(hLock);
        }
        return;
    }
    m_hLock = hLock;
}

CMapFileLock::~CMapFileLock()
{
    if (m_hLock >= 0)
    {
        ::close(m_hLock); // ends the lock
    }
}
