/*
 * Checks how a module's name becomes the path of its map file. ModuleMapPath joins a data folder
 * taken from the environment with the name, after the same name check that CheckModuleName offers
 * by itself. CheckModuleName gives an empty string for a usable name and the problem as text
 * otherwise.
 */
#include "modulemap/ModuleMapLocation.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

TEST(ModuleMapLocation, FollowsXdgDataHomeElseTheHomeFolder)
{
    const struct
    {
        const char* name;
        // A null pointer stands for an unset variable. Unset, empty and relative values all lead
        // to the folder under HOME.
        const char* pDataHome;
        const char* pExpected;
    } cases[] = {
        {"XDG_DATA_HOME", "/srv/data", "/srv/data/glyphora/modules/desk.pages"},
        {"XDG_DATA_HOME unset", nullptr, "/home/ada/.local/share/glyphora/modules/desk.pages"},
        {"XDG_DATA_HOME empty", "", "/home/ada/.local/share/glyphora/modules/desk.pages"},
        {"XDG_DATA_HOME relative", "data", "/home/ada/.local/share/glyphora/modules/desk.pages"},
    };
    const CScopedEnvironment home("HOME", "/home/ada");
    for (const auto& c : cases)
    {
        const CScopedEnvironment dataHome("XDG_DATA_HOME", c.pDataHome);
        std::string reason;
        const std::optional<std::filesystem::path> path = ModuleMapPath("desk", &reason);
        ASSERT_TRUE(path) << c.name << ": " << reason;
        EXPECT_EQ(path->string(), c.pExpected) << c.name;
    }
}

TEST(ModuleMapLocation, TakesOnlyNamesThatStayInTheFolder)
{
    // The last name has 64 characters, the longest one taken; the last refused name below has 65.
    // Names such as "console" and "com10" only begin like a reserved device name and stay usable.
    const char* const usable[] = {
        "default", "desk",  "Module_2",
        "a.b-c",   "_x",    "7",
        "console", "com10", "0123456789012345678901234567890123456789012345678901234567890123"};
    for (const char* pName : usable)
    {
        EXPECT_EQ(CheckModuleName(pName), "") << pName;
    }
    // Windows reserves device names in any case and also before an extension, which is why "NUL"
    // and "Aux.desk" are here.
    const char* const refused[] = {
        "",
        ".",
        "..",
        "../x",
        "/etc/passwd",
        "a/b",
        "a\\b",
        ".hidden",
        "-rf",
        "with space",
        "caf\xc3\xa9",
        "tab\t",
        "new\nline",
        "con",
        "NUL",
        "Aux.desk",
        "com1",
        "LPT9",
        "01234567890123456789012345678901234567890123456789012345678901234"};
    // With a usable data folder set, only the name can be the cause of a refusal.
    const CScopedEnvironment dataHome("XDG_DATA_HOME", "/srv/data");
    for (const char* pName : refused)
    {
        const std::string problem = CheckModuleName(pName);
        EXPECT_NE(problem, "") << pName;
        std::string reason;
        EXPECT_FALSE(ModuleMapPath(pName, &reason)) << pName;
        EXPECT_EQ(reason, problem) << pName;
    }
}
