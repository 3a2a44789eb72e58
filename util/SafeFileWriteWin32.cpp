#include "util/SafeFileWrite.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

// Windows has no rename over an existing file in the C library: the
// temporary file is moved over the target by MoveFileExW, which replaces it
// and returns only once the move is on the disk. Descriptors are binary, so
// that no LF becomes CR LF and no byte 1A ends a file.

bool WriteAllBytes(int fd, ByteParts parts)
{
    // Standard output starts in text mode.
    ::_setmode(fd, _O_BINARY);
    for (std::span<const std::uint8_t> part : parts)
    {
        while (!part.empty())
        {
            const unsigned int chunk = unsigned(std::min<std::size_t>(part.size(), INT_MAX));
            const int written = ::_write(fd, part.data(), chunk);
            if (written <= 0)
            {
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
int ErrnoForSystemError(DWORD errorCode)
{
    switch (errorCode)
    {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// Creates a file of a name nobody else uses in folder.
int CreateTemporaryIn(const std::filesystem::path& folder, std::filesystem::path& created)
{
    static std::atomic<unsigned> s_counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string name = ".glyphora-" + std::to_string(::_getpid()) + "-" +
                                 std::to_string(s_counter.fetch_add(1)) + ".tmp";
        created = folder / name;
        const int fd =
            ::_wopen(created.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST)
        {
            return fd;
        }
    }
    return -1;
}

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
    const bool bWritten = WriteAllBytes(fd, parts) && ::_commit(fd) == 0;
    int savedErrno = errno;
    const bool bClosed = ::_close(fd) == 0;
    if (bWritten && bClosed &&
        ::MoveFileExW(temporary.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        return true;
    }
    if (bWritten)
    {
        savedErrno = bClosed ? ErrnoForSystemError(::GetLastError()) : errno;
    }
    ::_wunlink(temporary.c_str());
    errno = savedErrno;
    return false;
}

// A device (NUL, CON) can only be written to.
bool WriteInPlace(const std::filesystem::path& path, ByteParts parts)
{
    const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
    {
        return false;
    }
    const bool bWritten = WriteAllBytes(fd, parts);
    const int writeErrno = errno;
    const bool bClosed = ::_close(fd) == 0;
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

// Ctrl+C ends a Windows console program through the console's own handler,
// on a thread of its own, while the temporary file is still open, and an
// open file cannot be removed there: the guard does nothing, and a write
// stopped so may leave its temporary beside the target.
CSafeWriteStopGuard::CSafeWriteStopGuard() = default;
CSafeWriteStopGuard::~CSafeWriteStopGuard() = default;
