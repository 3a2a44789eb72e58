/*
 * Derives the path of a module's map file from the module's name. ModuleMapPath passes the name
 * through CheckModuleName before it joins it to the folder from ModuleMapFolder, which prefers
 * XDG_DATA_HOME to the home folder. Nothing here creates the folder or the file.
 */
#include "pagemap/ModuleMapLocation.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace
{
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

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
    // getpwuid_r also returns 0 when the user has no entry and then leaves pEntry null, so both
    // are tested. pw_dir points into buffer and is copied into the path before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == 0 &&
        pEntry != nullptr && pEntry->pw_dir != nullptr && *pEntry->pw_dir != '\0')
    {
        return std::filesystem::path(pEntry->pw_dir);
    }
    return std::nullopt;
}
} // namespace

std::string CheckModuleName(std::string_view name)
{
    const std::string shown = "The module name \"" + std::string(name) + "\" ";
    if (name.empty())
    {
        return "The module name is empty.";
    }
    if (name.size() > kMaxModuleNameLength)
    {
        return shown + "is longer than " + std::to_string(kMaxModuleNameLength) + " characters.";
    }
    for (const char c : name)
    {
        // A '/' is refused here, so the name stays a single part of the path.
        if (!IsNameCharacter(c))
        {
            return shown +
                   "may hold only letters, digits, '.', '-' and '_' (it names a file of its own).";
        }
    }
    // "." and ".." pass the character test and are stopped here.
    if (name.front() == '.' || name.front() == '-')
    {
        return shown + "must begin with a letter, a digit or '_'.";
    }
    return {};
}

std::optional<std::filesystem::path> ModuleMapFolder(std::string* pReason)
{
    const char* pDataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path dataHome;
    // A relative XDG_DATA_HOME, and so an empty one, counts as not set.
    if (pDataHome != nullptr && std::filesystem::path(pDataHome).is_absolute())
    {
        dataHome = pDataHome;
    }
    else if (const std::optional<std::filesystem::path> home = HomeFolder())
    {
        dataHome = *home / ".local" / "share";
    }
    else
    {
        if (pReason != nullptr)
        {
            *pReason = "no folder for the module maps: neither XDG_DATA_HOME nor HOME is set";
        }
        return std::nullopt;
    }
    return dataHome / "glyphora" / "modules";
}

std::optional<std::filesystem::path> ModuleMapPath(std::string_view name, std::string* pReason)
{
    const std::string problem = CheckModuleName(name);
    if (!problem.empty())
    {
        if (pReason != nullptr)
        {
            *pReason = problem;
        }
        return std::nullopt;
    }
    std::optional<std::filesystem::path> folder = ModuleMapFolder(pReason);
    if (!folder)
    {
        return std::nullopt;
    }
    // The ending is appended as text, because replacing an extension would cut "v1.2" to "v1";
    // this gives "v1.2.pages".
    return *folder / (std::string(name) + ".pages");
}
