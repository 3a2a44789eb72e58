/*
 * Finds the user's data folder from the environment, with the password database as the last resort
 * for the home folder, and turns times into local time. HomeFolder is asked only when
 * XDG_DATA_HOME gives no usable path.
 */
#include "modulemap/MapSystem.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace
{
std::optional<std::filesystem::path> HomeFolder()
{
    const char* pHome = std::getenv("HOME");
    if (pHome != nullptr && *pHome != '\0')
    {
        return std::filesystem::path(pHome);
    }
    passwd entry{};
    passwd* pEntry = nullptr;
    std::vector<char> buffer(16384);
    // getpwuid_r also returns 0 when the user has no entry, and then leaves pEntry null, so both
    // are checked. pw_dir points into buffer, so the path must be made before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == 0 &&
        pEntry != nullptr && pEntry->pw_dir != nullptr && *pEntry->pw_dir != '\0')
    {
        return std::filesystem::path(pEntry->pw_dir);
    }
    return std::nullopt;
}
} // namespace

std::optional<std::filesystem::path> UserDataFolder(std::string* pReason)
{
    const char* pDataHome = std::getenv("XDG_DATA_HOME");
    // An empty value makes an empty path, which is not absolute, so it falls through to the home
    // folder as a relative one does.
    if (pDataHome != nullptr && std::filesystem::path(pDataHome).is_absolute())
    {
        return std::filesystem::path(pDataHome);
    }
    if (const std::optional<std::filesystem::path> home = HomeFolder())
    {
        return *home / ".local" / "share";
    }
    if (pReason != nullptr)
    {
        *pReason = "no folder for the module maps: neither XDG_DATA_HOME nor HOME is set";
    }
    return std::nullopt;
}

bool LocalTimeOf(std::time_t time, std::tm& local)
{
    return ::localtime_r(&time, &local) != nullptr;
}
