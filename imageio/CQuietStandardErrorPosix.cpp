/*
 * Silences standard error for an object's lifetime by swapping descriptor 2 for the null device,
 * keeping a duplicate from which the destructor restores it.
 */
#include "imageio/CQuietStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

CQuietStandardError::CQuietStandardError(bool bQuiet)
{
    if (!bQuiet)
    {
        return;
    }
    const int nullDescriptor = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nullDescriptor < 0)
    {
        return;
    }
    std::fflush(stderr);
    m_savedDescriptor = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_savedDescriptor >= 0 && dup2(nullDescriptor, STDERR_FILENO) < 0)
    {
        close(m_savedDescriptor);
        m_savedDescriptor = -1;
    }
    // Descriptor 2 now refers to the null device by itself, so this one is no longer needed.
    close(nullDescriptor);
}

CQuietStandardError::~CQuietStandardError()
{
    if (m_savedDescriptor >= 0)
    {
        std::fflush(stderr);
        dup2(m_savedDescriptor, STDERR_FILENO);
        close(m_savedDescriptor);
    }
}
