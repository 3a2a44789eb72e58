#include "readers/CQuietStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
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

// Standard error is one for the whole process: the first of the readers at
// work (on any thread) turns it to the null device, the last puts it back.
struct CQuietState
{
    std::mutex mutex;
    int count = 0;
    int savedDescriptor = -1; // standard error as it was, while quiet
};

CQuietState& QuietState()
{
    static CQuietState state;
    return state;
}
} // namespace

CQuietStandardError::CQuietStandardError(bool bQuiet) : m_bQuiet(bQuiet)
{
    if (!bQuiet)
    {
        return;
    }
    CQuietState& state = QuietState();
    const std::lock_guard lock(state.mutex);
    if (state.count++ > 0)
    {
        return;
    }
    const int nullDescriptor = OpenNullDevice();
    if (nullDescriptor < 0)
    {
        return;
    }
    std::fflush(stderr);
    state.savedDescriptor = KeepDescriptor(kStandardError);
    if (state.savedDescriptor >= 0 && PutDescriptor(nullDescriptor, kStandardError) < 0)
    {
        CloseDescriptor(state.savedDescriptor);
        state.savedDescriptor = -1;
    }
    CloseDescriptor(nullDescriptor);
}

CQuietStandardError::~CQuietStandardError()
{
    if (!m_bQuiet)
    {
        return;
    }
    CQuietState& state = QuietState();
    const std::lock_guard lock(state.mutex);
    if (--state.count == 0 && state.savedDescriptor >= 0)
    {
        std::fflush(stderr);
        PutDescriptor(state.savedDescriptor, kStandardError);
        CloseDescriptor(state.savedDescriptor);
        state.savedDescriptor = -1;
    }
}
