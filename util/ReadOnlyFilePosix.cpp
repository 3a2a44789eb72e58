/*
 * Opens, reads and stamps files through plain POSIX descriptor calls, each reporting failure by
 * its result except WaitForPipeReads, which is silent.
 */
#include "util/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads of a regular file do not heed O_NONBLOCK.
int OpenReadOnly(const std::filesystem::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

void WaitForPipeReads(int fd)
{
    // The current flags are read first so that only O_NONBLOCK is cleared and the others survive.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

std::int64_t ReadFileAt(int fd, std::uint64_t offset, std::uint8_t* pBytes, std::size_t size)
{
    // pread leaves the descriptor's position alone and may return fewer bytes than asked.
    return ::pread(fd, pBytes, size, off_t(offset));
}

bool StampFile(int fd, CFileStamp* pStamp)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
    {
        return false;
    }
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    const auto nanoseconds = [](const struct timespec& time)
    { return std::int64_t(time.tv_sec) * 1000000000 + std::int64_t(time.tv_nsec); };
    *pStamp = {std::int64_t(status.st_size), nanoseconds(status.st_mtim),
               nanoseconds(status.st_ctim)};
    return true;
}
