#include "tests/cli/CliRunner.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{
// glyphora-cli with its module maps in a folder of the test's own, and the
// times in UTC.
class PagesCommandTest : public ::testing::Test
{
protected:
    std::filesystem::path MapFile(const std::string& module) const
    {
        return m_data.Path() / "glyphora" / "modules" / (module + ".pages");
    }
    void PutMap(const std::string& module, const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::create_directories(MapFile(module).parent_path());
        WriteBytes(MapFile(module), bytes);
    }

    CTempFolder m_data;
    CScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.Path().c_str()};
    CScopedEnvironment m_timeZone{"TZ", "UTC"};
};

// What tests/data/make_module_map.py records, listed.
const std::string kScriptMapListing =
    "page  state    source                           time\n"
    "   0  written  logo.bmp                         2023-11-14 22:13:20\n"
    "   7  erased                                    2023-11-14 22:13:21\n"
    " 100  written  walk cycle.gif, frame 3, 120 ms  2023-11-14 22:13:22\n"
    " 511  written  canvas, frame 0                  1969-12-31 23:59:59\n";
} // namespace

TEST_F(PagesCommandTest, ListsThePagesThatAreNotUnknown)
{
    PutMap("default", ReadBytes(TestDataPath("module-map-v1.pages")));
    const CCliResult run = RunCli({"pages"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.OutText(), kScriptMapListing);
    EXPECT_EQ(run.err, "");

    PutMap("desk", ReadBytes(TestDataPath("module-map-v1.pages")));
    std::filesystem::remove(MapFile("default"));
    const CCliResult desk = RunCli({"pages", "--module", "desk"});
    EXPECT_EQ(desk.exitCode, 0);
    EXPECT_EQ(desk.OutText(), kScriptMapListing);
}

TEST_F(PagesCommandTest, AModuleWithoutAMapHasNoPagesRecorded)
{
    const CCliResult run = RunCli({"pages", "--module", "new-one"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.OutText(), "No page of the module \"new-one\" is recorded.\n");
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "glyphora")) << "listing writes nothing";
}

TEST_F(PagesCommandTest, ADamagedMapIsMovedAsideWithAWarning)
{
    std::vector<std::uint8_t> damaged = ReadBytes(TestDataPath("module-map-v1.pages"));
    damaged[500] ^= 0xFF;
    PutMap("default", damaged);
    const CCliResult run = RunCli({"pages"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.OutText(), "No page of the module \"default\" is recorded.\n");
    EXPECT_TRUE(run.err.starts_with("glyphora-cli: The module map " + MapFile("default").string() +
                                    " cannot be used (its checksum does not match); it was "
                                    "moved to " +
                                    MapFile("default").string() + ".damaged-"))
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(MapFile("default")));
}

TEST_F(PagesCommandTest, RefusesModuleNamesThatAreNoSafeFileName)
{
    for (const std::string name : {"../other", "a/b", "..", ".", "", ".hidden"})
    {
        const CCliResult run = RunCli({"pages", "--module", name});
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_EQ(run.OutText(), "") << name;
        EXPECT_TRUE(run.err.starts_with("glyphora-cli: The module name")) << name << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "glyphora"));
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "other.pages"));
}

TEST_F(PagesCommandTest, WrongUsageExitsTwo)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"pages", "extra"},
                                               {"pages", "--module"},
                                               {"pages", "--module", "a", "--module", "b"},
                                               {"pages", "--port", "/dev/null"}})
    {
        const CCliResult run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << args.back();
    }
}
