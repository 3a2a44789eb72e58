/*
 * Keeps a page map in a file that several processes may change. Update holds the file lock over
 * the whole sequence of load, change and save, so no other process's update is lost between them.
 * Load takes the lock only when the file cannot be decoded and has to be moved aside. A missing or
 * set-aside file yields a fresh map; an empty result means failure, with the reason in *pReason.
 */
#include "modulemap/CPageMapStore.h"

#include "modulemap/CMapFileLock.h"
#include "modulemap/MapSystem.h"
#include "modulemap/PageMapFormat.h"
#include "util/SafeFileWrite.h"
#include "util/Utf8Path.h"
#include "util/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{
// A map is at most 16 + 512 x (22 + 1024 + 1024) + 4 bytes, about 1 MiB. A
// longer file is read only this far, so that it reads as damaged.
constexpr std::size_t kReadLimit = 2u << 20;

std::string SetAsideWord(const CPageMapProblem& problem)
{
    switch (problem.fault)
    {
    case PageMapFault::Empty:
        return "empty";
    case PageMapFault::Foreign:
        return "foreign";
    case PageMapFault::OtherVersion:
        return "version-" + std::to_string(problem.version);
    // Leaves the switch for the return below, which also gives any other value a word.
    case PageMapFault::Damaged:
        break;
    }
    return "damaged";
}

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    LocalTimeOf(now, local);
    char text[32] = {};
    // Eight digits, a hyphen and six digits: 15 characters, without the colons that Windows
    // forbids in file names.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside file that nothing has yet.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, const std::string& word)
{
    // Appended to the full name, extension included, so the file set aside sorts beside the map.
    std::filesystem::path base = file;
    base += "." + word + "-" + LocalTimeStamp();
    std::filesystem::path aside = base;
    // A name that cannot even be looked at (too long) ends the search: the
    // rename then tells why.
    std::error_code error;
    // Each try starts again from base, so a second file within the same second ends in -2 and a
    // third in -3, not in -2-3.
    for (int n = 2; std::filesystem::exists(aside, error); ++n)
    {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    return aside;
}

void SetText(std::string* pText, std::string text)
{
    if (pText != nullptr)
    {
        *pText = std::move(text);
    }
}
} // namespace

std::optional<CPageMap> CPageMapStore::Load(std::string* pWarning, std::string* pReason) const
{
    // Says that the lock is not held, so LoadLocked takes it itself before it moves anything.
    return LoadLocked(false, pWarning, pReason);
}

std::optional<CPageMap> CPageMapStore::LoadLocked(bool bLockHeld, std::string* pWarning,
                                                  std::string* pReason) const
{
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(m_file, kReadLimit, bytes))
    {
    case ReadOutcome::Missing:
        // No file yet is the normal first start: an all-unknown map and no warning.
        return CPageMap();
    case ReadOutcome::NotAFile:
        SetText(pReason, "cannot read the module map " + Utf8FromPath(m_file) +
                             ": it is not a file (a folder, a pipe or a device)");
        return std::nullopt;
    case ReadOutcome::Failed:
        SetText(pReason,
                "cannot read the module map " + Utf8FromPath(m_file) + ": " + std::strerror(errno));
        return std::nullopt;
    case ReadOutcome::Read:
        break;
    }
    CPageMapProblem problem;
    if (std::optional<CPageMap> map = DecodePageMap(bytes, &problem))
    {
        return map;
    }
    if (!bLockHeld)
    {
        // Set aside under the lock, after a second look: another process may
        // have replaced the file meanwhile.
        std::string lockReason;
        // Lives until the call below has returned, so the second read and the rename both happen
        // under it. That call passes true and cannot come back here, so the recursion is one level
        // deep.
        const CMapFileLock lock(m_file, &lockReason);
        if (!lock.IsHeld())
        {
            SetText(pReason, lockReason);
            return std::nullopt;
        }
        return LoadLocked(true, pWarning, pReason);
    }
    const std::filesystem::path aside = FreeAsideName(m_file, SetAsideWord(problem));
    std::error_code renameError;
    std::filesystem::rename(m_file, aside, renameError);
    // Failing here keeps Update from saving a fresh map over a file that could not be preserved.
    if (renameError)
    {
        SetText(pReason, "the module map " + Utf8FromPath(m_file) + " cannot be used (" +
                             problem.reason +
                             ") and cannot be moved aside: " + renameError.message());
        return std::nullopt;
    }
    SetText(pWarning, "The module map " + Utf8FromPath(m_file) + " cannot be used (" +
                          problem.reason + "); it was moved to " + Utf8FromPath(aside) +
                          " and a fresh map begun.");
    // The fresh map exists only in memory; the file appears with the next Save.
    return CPageMap();
}

// Takes no lock itself; Update calls it with the lock held.
bool CPageMapStore::Save(const CPageMap& map, std::string* pReason) const
{
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    if (error)
    {
        SetText(pReason, "cannot create the folder " + Utf8FromPath(m_file.parent_path()) + ": " +
                             error.message());
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodePageMap(map);
    if (!WriteFileSafely(m_file, {bytes}))
    {
        SetText(pReason, "cannot write the module map " + Utf8FromPath(m_file) + ": " +
                             std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<CPageMap> CPageMapStore::Update(const std::function<void(CPageMap&)>& change,
                                              std::string* pWarning, std::string* pReason) const
{
    std::error_code error;
    // Needed before the lock, whose file lies in the same folder and could not be created without
    // it.
    std::filesystem::create_directories(m_file.parent_path(), error);
    if (error)
    {
        SetText(pReason, "cannot create the folder " + Utf8FromPath(m_file.parent_path()) + ": " +
                             error.message());
        return std::nullopt;
    }
    const CMapFileLock lock(m_file, pReason);
    if (!lock.IsHeld())
    {
        return std::nullopt;
    }
    // true, because the lock is already held: taking it again through a second descriptor would
    // wait for this very call.
    std::optional<CPageMap> map = LoadLocked(true, pWarning, pReason);
    if (!map)
    {
        return std::nullopt;
    }
    // Runs under the lock, so other processes wait for it, and it must not call Update on the same
    // file.
    change(*map);
    // A change that was not saved is not returned, so a caller's copy does not run ahead of the
    // file.
    if (!Save(*map, pReason))
    {
        return std::nullopt;
    }
    return map;
}
