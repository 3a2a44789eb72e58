/*
 * Points descriptor 2 at the null device while an object lives and puts the old target back in the
 * destructor. The switch is made on the descriptor, so it covers the whole process, including
 * output that bypasses the stderr stream. The saved descriptor is also the state: the destructor
 * restores only when it is not negative.
 */
#include "imageio/CQuietStandardError.h"

#include <cstdio>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace
{
constexpr int kStandardError = 2;

// The descriptor calls of the system, kept from the program's children.
#ifdef _WIN32
int OpenNullDevice()
{
    return _open("NUL", _O_WRONLY | _O_NOINHERIT);
}
int KeepDescriptor(int fd)
{
    return _dup(fd);
}
int PutDescriptor(int from, int to)
{
    return _dup2(from, to);
}
void CloseDescriptor(int fd)
{
    _close(fd);
}
#else
int OpenNullDevice()
{
    return open("/dev/null", O_WRONLY | O_CLOEXEC);
}
int KeepDescriptor(int fd)
{
    // Sets close-on-exec in the same call; a plain dup would leave it clear.
    return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}
int PutDescriptor(int from, int to)
{
    return dup2(from, to);
}
void CloseDescriptor(int fd)
{
    close(fd);
}
#endif
} // namespace

CQuietStandardError::CQuietStandardError(bool bQuiet)
{
    if (!bQuiet)
    {
        return;
    }
    const int nullDescriptor = OpenNullDevice();
    if (nullDescriptor < 0)
    {
        return;
    }
    std::fflush(stderr);
    m_savedDescriptor = KeepDescriptor(kStandardError);
    if (m_savedDescriptor >= 0 && PutDescriptor(nullDescriptor, kStandardError) < 0)
    {
        CloseDescriptor(m_savedDescriptor);
        m_savedDescriptor = -1;
    }
    CloseDescriptor(nullDescriptor);
}

CQuietStandardError::~CQuietStandardError()
{
    if (m_savedDescriptor >= 0)
    {
        // Flushed before the restore, so text buffered meanwhile still goes to the null device.
        std::fflush(stderr);
        PutDescriptor(m_savedDescriptor, kStandardError);
        CloseDescriptor(m_savedDescriptor);
    }
}
