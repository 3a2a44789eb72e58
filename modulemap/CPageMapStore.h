#pragma once

#include "modulemap/CPageMap.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// One module's map in its file. Every process that uses the module (the
// window, glyphora-cli) reads and replaces the same file:
// - the file is only ever replaced whole (a temporary file renamed over it),
//   so a reader sees the old map or the new one, never a part;
// - Update holds a lock across read, change and replace, so that changes
//   made by two processes at once are both kept.
//
// A file that is not a map this program can read (empty, foreign, of another
// version, damaged) is renamed aside, to NAME.pages.WHY-YYYYMMDD-HHMMSS
// (WHY: empty, foreign, version-N, damaged; -2, -3, ... when taken), with a
// warning, and the map starts afresh; it is never overwritten unseen.
class CPageMapStore
{
public:
    explicit CPageMapStore(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path& File() const { return m_file; }

    // The map in the file; an empty map when there is no file yet, or when
    // the file was set aside (*pWarning, when given, then says what happened
    // and where the old file went). No result, and *pReason says why, when
    // the file exists but cannot be read, or could not be set aside.
    std::optional<CPageMap> Load(std::string* pWarning = nullptr,
                                 std::string* pReason = nullptr) const;

    // Replaces the file by the map, creating its folder when missing. False,
    // with the file as it was and *pReason saying why, when it cannot be
    // written. Takes no lock: use Update for a change that must not undo
    // another process's.
    bool Save(const CPageMap& map, std::string* pReason = nullptr) const;

    // Under the lock: loads the map (as Load), applies change and saves it.
    // Gives the map as saved; no result when it could not be loaded or saved
    // (*pReason), and then the file is as it was.
    std::optional<CPageMap> Update(const std::function<void(CPageMap&)>& change,
                                   std::string* pWarning = nullptr,
                                   std::string* pReason = nullptr) const;

private:
    // As Load, with the lock held when the file must be set aside.
    std::optional<CPageMap> LoadLocked(bool bLockHeld, std::string* pWarning,
                                       std::string* pReason) const;

    std::filesystem::path m_file;
};
