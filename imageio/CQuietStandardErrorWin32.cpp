/*
 * Silences standard error for an object's lifetime through the C runtime's descriptors: a
 * duplicate of descriptor 2 is kept, NUL takes its place, and the destructor reverses this.
 */
#include "imageio/CQuietStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace
{
constexpr int kStandardError = 2;
} // namespace

CQuietStandardError::CQuietStandardError(bool bQuiet)
{
    if (!bQuiet)
    {
        return;
    }
    const int nullDescriptor = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (nullDescriptor < 0)
    {
        return;
    }
    // Text already buffered must reach the old target before the descriptor changes.
    std::fflush(stderr);
    m_savedDescriptor = _dup(kStandardError);
    if (m_savedDescriptor >= 0 && _dup2(nullDescriptor, kStandardError) < 0)
    {
        _close(m_savedDescriptor);
        m_savedDescriptor = -1;
    }
    _close(nullDescriptor);
}

CQuietStandardError::~CQuietStandardError()
{
    if (m_savedDescriptor >= 0)
    {
        std::fflush(stderr);
        _dup2(m_savedDescriptor, kStandardError);
        _close(m_savedDescriptor);
    }
}
