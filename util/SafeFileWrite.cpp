#include "util/SafeFileWrite.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

bool WriteAllBytes(int fd, ByteParts parts)
{
    for (std::span<const std::uint8_t> part : parts)
    {
        while (!part.empty())
        {
            const ssize_t written = write(fd, part.data(), part.size());
            if (written < 0 && errno == EINTR)
            {
                continue;
            }
            if (written <= 0)
            {
                // A write that takes nothing would otherwise loop for ever.
                if (written == 0)
                {
                    errno = ENOSPC;
                }
                return false;
            }
            part = part.subspan(std::size_t(written));
        }
    }
    return true;
}

namespace
{
// Creates a file of a name nobody else uses in folder. The name is short and
// fixed in length, so a long target name cannot push it past the limit.
int CreateTemporaryIn(const std::filesystem::path& folder, std::filesystem::path& created)
{
    static std::atomic<unsigned> s_counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string name = ".glyphora-" + std::to_string(getpid()) + "-" +
                                 std::to_string(s_counter.fetch_add(1)) + ".tmp";
        created = folder / name;
        // O_EXCL makes the name ours alone; mode 0666 lets the umask decide, as
        // for any newly created file.
        const int fd = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
        {
            return fd;
        }
    }
    return -1;
}

// Writes the parts to a temporary file beside target, flushes it to the disk
// and renames it over target.
bool ReplaceFile(const std::filesystem::path& target, ByteParts parts)
{
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::filesystem::path temporary;
    const int fd = CreateTemporaryIn(folder, temporary);
    if (fd < 0)
    {
        return false;
    }
    const bool bWritten = WriteAllBytes(fd, parts) && fsync(fd) == 0;
    const int writeErrno = errno;
    // Some file systems report a failed write only when the file is closed.
    const bool bClosed = close(fd) == 0;
    if (bWritten && bClosed && rename(temporary.c_str(), target.c_str()) == 0)
    {
        return true;
    }
    const int savedErrno = bWritten ? errno : writeErrno;
    unlink(temporary.c_str());
    errno = savedErrno;
    return false;
}

// A device or a pipe can only be written to (/dev/null, /dev/stdout): a file
// renamed over it would take its place.
bool WriteInPlace(const std::filesystem::path& path, ByteParts parts)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        return false;
    }
    const bool bWritten = WriteAllBytes(fd, parts);
    const int writeErrno = errno;
    const bool bClosed = close(fd) == 0;
    if (!bWritten)
    {
        errno = writeErrno;
    }
    return bWritten && bClosed;
}
} // namespace

bool WriteFileSafely(const std::filesystem::path& path, ByteParts parts)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
    {
        return ReplaceFile(path, parts);
    }
    if (std::filesystem::is_directory(status))
    {
        errno = EISDIR;
        return false;
    }
    if (!std::filesystem::is_regular_file(status))
    {
        return WriteInPlace(path, parts);
    }
    // Through a symbolic link the file it names is replaced, and the link stays.
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return ReplaceFile(error ? path : target, parts);
}
