#pragma once

#include <filesystem>
#include <string>

// An exclusive lock that several processes take on a lock file beside a map
// file, so that one of them at a time reads, changes and replaces the map.
// The lock file (the map's name + ".lock") is created when missing and left
// in place; the lock ends with the object, or with the process.
class CMapFileLock
{
public:
    // Waits for the lock; IsHeld() tells whether it was taken, and *pReason
    // (when given) why not.
    explicit CMapFileLock(const std::filesystem::path& mapFile, std::string* pReason = nullptr);
    ~CMapFileLock();
    CMapFileLock(const CMapFileLock&) = delete;
    CMapFileLock& operator=(const CMapFileLock&) = delete;

    bool IsHeld() const { return m_hLock >= 0; }

private:
    int m_hLock = -1;
};
