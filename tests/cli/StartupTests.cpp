#include "tests/cli/CliRunner.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

// glyphora-cli starts without Qt: the commands that read no picture of
// another kind than 24-bit BMP load no Qt library; Qt's picture readers come
// in, as the reader module, for the first picture that needs them. The
// dynamic loader itself tells what it loads (LD_DEBUG=files).
namespace
{
struct CStartupCase
{
    const char* name;
    // "IN" is a 24-bit BMP, "IN.png" a PNG, "OUT" a file in the test's folder.
    std::vector<std::string> args;
    bool bLoadsQt = false;
};

const CStartupCase kStartupCases[] = {
    {"Version", {"--version"}},
    {"Help", {"--help"}},
    {"WrongUsage", {"erase", "3", "1"}},
    {"Convert", {"convert", "IN", "-o", "OUT"}},
    {"ImportOfABmp", {"import", "IN", "--frame", "all", "--dither", "atkinson", "-o", "OUT"}},
    {"BurnOfABmp", {"burn", "0", "IN", "--port", "/nonexistent/tty"}},
    {"Probe", {"probe", "--port", "/nonexistent/tty"}},
    {"Display", {"display", "3", "--port", "/nonexistent/tty"}},
    {"Clear", {"clear", "--port", "/nonexistent/tty"}},
    {"Erase", {"erase", "1", "3", "--port", "/nonexistent/tty"}},
    {"Pages", {"pages"}},
    {"Play", {"play", "0", "1", "--fps", "5", "--port", "/nonexistent/tty"}},
    {"ImportOfAPng", {"import", "IN.png", "-o", "OUT"}, true},
};

class StartupTest : public ::testing::TestWithParam<CStartupCase>
{
};

TEST_P(StartupTest, LoadsQtOnlyForAPictureThatNeedsIt)
{
    const CStartupCase& testCase = GetParam();
    if (testCase.bLoadsQt && !GLYPHORA_WITH_IMAGE_READERS)
    {
        GTEST_SKIP() << "built without the picture readers";
    }
    CTempFolder folder;
    const std::map<std::string, std::string> inputs = {
        {"IN", TestDataPath("sample-128x64.bmp").string()},
        {"IN.png", TestDataPath("import/quadrants.png").string()},
        {"OUT", (folder / "out.bin").string()}};
    std::vector<std::string> args;
    for (const std::string& arg : testCase.args)
    {
        args.push_back(inputs.contains(arg) ? inputs.at(arg) : arg);
    }
    // The module map of the test's own; the loader's report on standard error.
    ASSERT_EQ(setenv("XDG_DATA_HOME", folder.Path().c_str(), 1), 0);
    ASSERT_EQ(setenv("LD_DEBUG", "files", 1), 0);
    const CCliResult result = RunCli(args, folder.Path());
    unsetenv("LD_DEBUG");
    EXPECT_NE(result.err.find("file="), std::string::npos) << "the loader reported nothing";
    EXPECT_EQ(result.err.find("libQt6") != std::string::npos, testCase.bLoadsQt) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, StartupTest, ::testing::ValuesIn(kStartupCases), CaseName());
} // namespace
