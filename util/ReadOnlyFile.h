#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// Opens the file at path for reading bytes as they are (never translated)
// and returns its descriptor for read, fstat and close, or -1 with errno
// set. A pipe without a writer does not hold the open: it is opened without
// waiting, and a reader that wants regular files only refuses it by fstat.
int OpenReadOnly(const std::filesystem::path& path);

// From now on reads of a pipe open on fd wait for its bytes, as a reader that
// takes a pipe to its end needs (OpenReadOnly opened it without waiting).
void WaitForPipeReads(int fd);

// Reads up to size bytes at offset of the file open on fd into pBytes, as
// pread does: the count read (0 at the end of the file), or -1 with errno set.
std::int64_t ReadFileAt(int fd, std::uint64_t offset, std::uint8_t* pBytes, std::size_t size);

// What tells the content of the file open on fd apart over time: its size
// and the times of its last modification and of its last change (the
// system's, as finely as the file system keeps them; on Windows the last
// write only). A file written in place between two stamps, even to the same
// size, has another stamp then.
struct CFileStamp
{
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    friend bool operator==(const CFileStamp&, const CFileStamp&) = default;
};

// False when the system cannot tell them.
bool StampFile(int fd, CFileStamp* pStamp);
