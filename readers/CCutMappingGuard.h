#pragma once

#include <cstddef>

// Watches the mapping of a file that is read for the file being cut
// meanwhile. On POSIX a read of a mapped page past a file's new end raises
// SIGBUS, which would end the program; while a guard watches the mapping,
// such a page is replaced by zeros instead and the guard remembers the cut,
// so the reader refuses the file. On Windows a mapped file cannot be cut, and
// the guard never sees one. Guards may watch at once from several threads.
class CCutMappingGuard
{
public:
    CCutMappingGuard() = default;
    ~CCutMappingGuard();
    CCutMappingGuard(const CCutMappingGuard&) = delete;
    CCutMappingGuard& operator=(const CCutMappingGuard&) = delete;

    // Watches size bytes from pStart (a mapping the caller keeps until the
    // guard stops or ends). False when too many guards watch already: the
    // caller reads the file another way then.
    bool Watch(const void* pStart, std::size_t size);

    // Stops watching (before the mapping ends).
    void Stop();

    // Whether the file was cut while the mapping was watched.
    bool WasCut() const;

private:
    int m_nSlot = -1;
};
