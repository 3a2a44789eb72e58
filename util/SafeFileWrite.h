#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>

// The bytes of a file as a few consecutive pieces (headers, then pixels).
using ByteParts = std::initializer_list<std::span<const std::uint8_t>>;

// Writes every byte of the parts to fd, one part after the other, carrying on
// after short writes and interrupted calls. Returns false at the first failing
// write (errno tells why); some bytes may have been written by then.
bool WriteAllBytes(int fd, ByteParts parts);

// Replaces the file at path by the parts, or leaves it as it was: the bytes go
// to a new temporary file in the same folder, which is flushed to the disk and
// then renamed over path. On any failure the temporary file is removed, an
// existing file at path is untouched, errno tells why, and the result is
// false. The new file gets the permissions of any newly created file
// (0666 less the umask). A symbolic link is followed: the file it names is
// replaced and the link stays. A device or a pipe (/dev/null, /dev/stdout) is
// written to directly, as there is no file to replace.
bool WriteFileSafely(const std::filesystem::path& path, ByteParts parts);
