#include "util/WholeFile.h"

#include "util/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h> // close and fstat, on Windows too

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                          std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const int hFile = OpenReadOnly(path);
    if (hFile < 0)
    {
        // Windows refuses to open a folder at all ("Permission denied").
        const int savedErrno = errno;
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
        {
            return ReadOutcome::NotAFile;
        }
        errno = savedErrno;
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    struct stat status
    {
    };
    bool bRead = ::fstat(hFile, &status) == 0;
    if (bRead && !S_ISREG(status.st_mode))
    {
        ::close(hFile);
        return ReadOutcome::NotAFile;
    }
    if (bRead)
    {
        // One byte more than the file holds, to see its end in one read.
        bytes.resize(std::min<std::size_t>(std::size_t(status.st_size), limit) + 1);
    }
    std::size_t got = 0;
    while (bRead && got < bytes.size())
    {
        const std::int64_t n = ReadFileAt(hFile, got, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            bRead = n == 0;
            break;
        }
        got += std::size_t(n);
    }
    const int savedErrno = errno;
    ::close(hFile);
    errno = savedErrno;
    bytes.resize(got);
    return bRead ? ReadOutcome::Read : ReadOutcome::Failed;
}
