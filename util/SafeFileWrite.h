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

// Replaces the file at path by the parts, or leaves it as it was. On failure
// the result is false and errno tells why.
//
// - A regular file: the bytes go to a new temporary file in the same folder,
//   which is flushed to the disk and then renamed over path; on any failure
//   the temporary file is removed and an existing file is untouched. A
//   replaced file keeps its permission bits, and its owner and group where the
//   system allows (for root, always); a new file gets the mode of any newly
//   created file (0666 less the umask). A file that the program may not write
//   is refused as the shell's > refuses it (EACCES; root may write any file).
//   The new file is a file of its own: other hard links to the old one keep
//   the old content.
// - A symbolic link is followed, even when it dangles: the file it names is
//   replaced or created, and the link stays. As the kernel's protection of
//   shared folders has it, a link in a sticky folder that anyone may write
//   (/tmp) is followed only when it belongs to the program's user or to the
//   folder's owner; otherwise EACCES.
// - One of the program's open descriptors (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N) is written through that descriptor, at its
//   position or, when it was opened to append (>>), at the end.
// - A device or a pipe (/dev/null) is written to directly, as there is no
//   file to replace.
// - A folder gives EISDIR.
bool WriteFileSafely(const std::filesystem::path& path, ByteParts parts);

// While it lives, a stop signal (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT,
// or SIGXFSZ, the file size limit) that arrives in the middle of
// WriteFileSafely removes its temporary file and then ends the program by the
// signal, as it would have ended without the guard. Signals that the program
// was started with ignored stay ignored; the earlier handlers come back when
// the guard ends. Meant for a program's main thread, one guard at a time; it
// covers one write in progress at a time.
class CSafeWriteStopGuard
{
public:
    CSafeWriteStopGuard();
    ~CSafeWriteStopGuard();
    CSafeWriteStopGuard(const CSafeWriteStopGuard&) = delete;
    CSafeWriteStopGuard& operator=(const CSafeWriteStopGuard&) = delete;
};
