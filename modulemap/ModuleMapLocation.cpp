/*
 * Turns a module's name into the path of its map file. ModuleMapPath first has CheckModuleName
 * judge the name, then puts NAME.pages under the folder that ModuleMapFolder derives from
 * UserDataFolder. A failure at either step comes back as no result, with the reason passed up to
 * the caller.
 */
#include "modulemap/ModuleMapLocation.h"

#include "modulemap/MapSystem.h"

#include <algorithm>
#include <array>

namespace
{
bool IsNameCharacter(char c)
{
    // Plain ranges, not isalnum, so that the locale cannot widen the set and a char with a
    // negative value is simply refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// Names that Windows gives to devices, with any extension: "con.pages" would
// be the console there. Refused on every system, so that a map's name means
// the same file everywhere.
bool IsDeviceName(std::string_view name)
{
    static constexpr std::array<std::string_view, 22> kDevices{
        "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
        "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    // Cuts at the first dot, so "Con.old.x" is compared as "con"; without a dot find gives npos
    // and substr keeps the whole name.
    std::string stem(name.substr(0, name.find('.')));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return std::find(kDevices.begin(), kDevices.end(), stem) != kDevices.end();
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
        if (!IsNameCharacter(c))
        {
            return shown +
                   "may hold only letters, digits, '.', '-' and '_' (it names a file of its own).";
        }
    }
    // The test of the first character is what refuses "." and "..", whose characters all pass the
    // loop above.
    if (name.front() == '.' || name.front() == '-')
    {
        return shown + "must begin with a letter, a digit or '_'.";
    }
    if (IsDeviceName(name))
    {
        return shown + "is the name of a device on Windows.";
    }
    return {};
}

std::optional<std::filesystem::path> ModuleMapFolder(std::string* pReason)
{
    std::optional<std::filesystem::path> folder = UserDataFolder(pReason);
    if (!folder)
    {
        return std::nullopt;
    }
    return *folder / "glyphora" / "modules";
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
    // The suffix is appended to the string, since replace_extension would turn "a.b" into
    // "a.pages" and let it share a file with "a".
    return *folder / (std::string(name) + ".pages");
}
