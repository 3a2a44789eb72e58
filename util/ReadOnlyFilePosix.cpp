#include "util/ReadOnlyFile.h"

#include <fcntl.h>
#include <unistd.h>

// Reads of a regular file do not heed O_NONBLOCK.
int OpenReadOnly(const std::filesystem::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

void WaitForPipeReads(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

std::int64_t ReadFileAt(int fd, std::uint64_t offset, std::uint8_t* pBytes, std::size_t size)
{
    return ::pread(fd, pBytes, size, off_t(offset));
}
