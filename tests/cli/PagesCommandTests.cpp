/*
 * Runs the pages listing and pages export of glyphora-cli and checks exit codes, output, error
 * text and the files left behind. The fixture points XDG_DATA_HOME at a temporary folder; a test
 * first puts a module map there, taken from the test data or built with CPageMap, and the command
 * then finds it by module name. Tests of refusals look at the folder again after the run, since a
 * refused command must leave the map and its lock as they were. Exit code 1 stands for an export
 * that was refused over its data or its target, 2 for wrong usage.
 */
#include "modulemap/CPageMapStore.h"
#include "modulemap/PageMapFormat.h"
#include "tests/cli/CliRunner.h"
#include "tests/cli/UsageErrorCheck.h"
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
    // Has to match the path that the command derives from XDG_DATA_HOME: module "desk" gives
    // glyphora/modules/desk.pages. If the two differ, the command sees no map and reports that no
    // page is recorded.
    std::filesystem::path MapFile(const std::string& module) const
    {
        return m_data.Path() / "glyphora" / "modules" / (module + ".pages");
    }
    void PutMap(const std::string& module, const std::vector<std::uint8_t>& bytes) const
    {
        // The temporary folder starts without the module folders, and they are made here rather
        // than in the fixture because some tests check that a run creates no glyphora folder.
        std::filesystem::create_directories(MapFile(module).parent_path());
        // The bytes go in unchecked, so that a damaged map can be placed as well as a good one.
        WriteBytes(MapFile(module), bytes);
    }

    // Declared before m_dataHome, whose initializer uses this folder's path; members are built in
    // the order of declaration and destroyed in reverse, so the variable's guard also goes before
    // the folder does.
    CTempFolder m_data;
    CScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.Path().c_str()};
    // Listed times are compared as text, so the zone must not depend on the machine that runs the
    // tests.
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
    // With the default map gone, a run that ignored --module would find no map and could not print
    // this listing.
    std::filesystem::remove(MapFile("default"));
    const CCliResult desk = RunCli({"pages", "--module", "desk"});
    EXPECT_EQ(desk.exitCode, 0);
    EXPECT_EQ(desk.OutText(), kScriptMapListing);
}

// A map of version 2 names the page set's entries of the pages a sync wrote,
// in a column of their own.
TEST_F(PagesCommandTest, ListsTheEntriesOfPagesThatASyncWrote)
{
    PutMap("default", ReadBytes(TestDataPath("module-map-v2.pages")));
    const CCliResult run = RunCli({"pages"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.OutText(),
              "page  state    entry       source                           time\n"
              "   0  written  logo        logo.bmp                         2023-11-14 22:13:20\n"
              "   7  erased                                                2023-11-14 22:13:21\n"
              " 100  written  walk_cycle  walk cycle.gif, frame 3, 120 ms  2023-11-14 22:13:22\n"
              " 511  written              canvas, frame 0                  1969-12-31 23:59:59\n");
}

// Standard output opened on the map (or its lock) to append: refused, the
// map kept as it was.
TEST_F(PagesCommandTest, ExportRefusesStandardOutputOnTheMap)
{
    PutMap("default", ReadBytes(TestDataPath("module-map-v1.pages")));
    const std::vector<std::uint8_t> before = ReadBytes(MapFile("default"));
    std::filesystem::path lock = MapFile("default");
    // Appends to the file name itself, giving default.pages.lock; the operator / would name a file
    // inside default.pages instead.
    lock += ".lock";
    WriteBytes(lock, {});
    for (const std::filesystem::path& file : {MapFile("default"), lock})
    {
        SCOPED_TRACE(file);
        // The redirection must append: a single > would empty the map before the command could
        // refuse, and the comparison of its bytes below would fail.
        const CCliResult run = RunCliWithOutput({"pages", "export", "100", "100", "-o", "-"},
                                                ">> '" + file.string() + "'");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "glyphora-cli: standard output is a file of the module map; nothing "
                           "was written.\n");
    }
    EXPECT_EQ(ReadBytes(MapFile("default")), before);
    EXPECT_EQ(std::filesystem::file_size(lock), 0u);
    EXPECT_EQ(RunCli({"pages"}).OutText(), kScriptMapListing);
}

TEST_F(PagesCommandTest, ControlCharactersOfASourceNameAreNotPrinted)
{
    CPageMap map;
    // C0, DEL and C1 (CSI as C2 9B) and a byte of no UTF-8 shown as \xNN;
    // other characters as they are.
    map.MarkWritten(2, {}, {"a\033]0;title\007b\nc\177\xC2\x9B\xFF\xC3\xA9.bmp", {}, {}}, 0);
    PutMap("default", EncodePageMap(map));
    const CCliResult run = RunCli({"pages"});
    EXPECT_EQ(run.exitCode, 0);
    // C2 9B is well-formed UTF-8 but encodes the control character U+009B, so both its bytes are
    // escaped, while C3 A9, a printable letter, passes through. The newline becomes \x0A, which
    // keeps the record on one row. The recorded time 0 is listed as the start of 1970, not left
    // blank.
    EXPECT_EQ(run.OutText(),
              "page  state    source                                         time\n"
              "   2  written  a\\x1B]0;title\\x07b\\x0Ac\\x7F\\xC2\\x9B\\xFF\xC3\xA9.bmp  "
              "1970-01-01 00:00:00\n");
}

TEST_F(PagesCommandTest, AModuleWithoutAMapHasNoPagesRecorded)
{
    const CCliResult run = RunCli({"pages", "--module", "new-one"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.OutText(), "No page of the module \"new-one\" is recorded.\n");
    // Checks the top folder rather than the map file, so a stray lock file or an empty modules
    // folder would fail the test too.
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "glyphora")) << "listing writes nothing";
}

TEST_F(PagesCommandTest, ADamagedMapIsMovedAsideWithAWarning)
{
    std::vector<std::uint8_t> damaged = ReadBytes(TestDataPath("module-map-v1.pages"));
    // Flipping all eight bits changes the byte whatever its value was, so the stored checksum can
    // no longer match.
    damaged[500] ^= 0xFF;
    PutMap("default", damaged);
    const CCliResult run = RunCli({"pages"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.OutText(), "No page of the module \"default\" is recorded.\n");
    // Compares the beginning only, up to ".damaged-"; the rest of the new file name is left open.
    EXPECT_TRUE(run.err.starts_with("glyphora-cli: The module map " + MapFile("default").string() +
                                    " cannot be used (its checksum does not match); it was "
                                    "moved to " +
                                    MapFile("default").string() + ".damaged-"))
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(MapFile("default")));
}

TEST_F(PagesCommandTest, RefusesModuleNamesThatAreNoSafeFileName)
{
    // Joined to the folder unchecked, "../other" would lead to glyphora/other.pages, outside
    // modules, and "a/b" into a subfolder. The empty name must be refused as well, not taken for
    // the default module.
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

TEST_F(PagesCommandTest, ExportWritesTheRecordedPicturesOfWrittenPages)
{
    PutMap("default", ReadBytes(TestDataPath("module-map-v1.pages")));
    std::vector<std::uint8_t> counting(1024);
    for (std::size_t i = 0; i < counting.size(); ++i)
    {
        // Four runs of 0 to 255 fill the 1024 bytes of a page, so swapped or slightly shifted
        // bytes show up, which a page of one value would hide.
        counting[i] = std::uint8_t(i % 256);
    }
    const std::filesystem::path bin = m_data.Path() / "page.bin";
    const CCliResult one = RunCli({"pages", "export", "0", "0", "-o", bin.string()});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(ReadBytes(bin), counting);

    const CCliResult out = RunCli({"pages", "export", "100", "100", "-o", "-"});
    EXPECT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, std::vector<std::uint8_t>(1024, 0xA5));

    // The picture, read back by convert, is the page again.
    const std::filesystem::path bmp = m_data.Path() / "page.bmp";
    EXPECT_EQ(RunCli({"pages", "export", "0", "0", "-o", bmp.string()}).exitCode, 0);
    // 54 bytes of BMP headers and 128 x 64 pixels of 3 bytes: 54 + 24576 = 24630. A row of 384
    // bytes is a multiple of 4 and needs no padding.
    EXPECT_EQ(std::filesystem::file_size(bmp), 24630u);
    EXPECT_EQ(RunCli({"convert", bmp.string()}).out, counting);

    // A page without a picture: nothing written.
    const std::filesystem::path none = m_data.Path() / "none.bin";
    // Page 0 has a picture, yet the whole range is refused because pages 1-6 are unknown and page
    // 7 is erased; a partial file must not appear.
    const CCliResult missing = RunCli({"pages", "export", "0", "7", "-o", none.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "glyphora-cli: the module map holds no picture of pages 1-7; nothing "
                           "was written.\n");
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(PagesCommandTest, ExportNeverWritesOverTheMapOrItsLock)
{
    const std::vector<std::uint8_t> map = ReadBytes(TestDataPath("module-map-v1.pages"));
    PutMap("default", map);
    std::filesystem::path lock = MapFile("default");
    lock += ".lock";
    WriteBytes(lock, {});
    const std::filesystem::path link = m_data.Path() / "link.bin";
    // The link has a path of its own but leads to the map, so comparing path texts would not be
    // enough to refuse it. The error names the path as it was given, not the link's target.
    std::filesystem::create_symlink(MapFile("default"), link);
    for (const std::filesystem::path& output : {MapFile("default"), lock, link})
    {
        const CCliResult run = RunCli({"pages", "export", "0", "0", "-o", output.string()});
        EXPECT_EQ(run.exitCode, 1) << output;
        EXPECT_EQ(run.err, "glyphora-cli: " + output.string() +
                               " is a file of the module map; nothing was written.\n");
    }
    EXPECT_EQ(ReadBytes(MapFile("default")), map);
    EXPECT_EQ(std::filesystem::file_size(lock), 0u);
}

TEST_F(PagesCommandTest, ExportOfSeveralPagesWritesThemInOrder)
{
    CPageMap map;
    for (std::int32_t page = 20; page <= 22; ++page)
    {
        OledPageImage image{};
        // Each page is filled with its own number, 20 to 22, so the output shows the order of the
        // pages and any that is repeated or left out.
        image.fill(std::uint8_t(page));
        map.MarkWritten(page, image, {"frames.gif", std::uint32_t(page - 20), 100}, 1);
    }
    // PutMap is not used here, so the store itself has to create the module folders for the save
    // to succeed.
    ASSERT_TRUE(CPageMapStore(MapFile("default")).Save(map));

    const CCliResult bin = RunCli({"pages", "export", "20", "22", "-o", "-"});
    EXPECT_EQ(bin.exitCode, 0) << bin.err;
    std::vector<std::uint8_t> expected;
    for (const std::uint8_t fill : {20, 21, 22})
    {
        expected.insert(expected.end(), 1024, fill);
    }
    EXPECT_EQ(bin.out, expected);

    const std::filesystem::path c = m_data.Path() / "walk.c";
    EXPECT_EQ(RunCli({"pages", "export", "20", "22", "-o", c.string()}).exitCode, 0);
    const std::vector<std::uint8_t> bytes = ReadBytes(c);
    const std::string text(bytes.begin(), bytes.end());
    // The array takes its name from the output file, walk.c, and its first dimension from the
    // number of pages, 22 - 20 + 1 = 3. Page 20 comes first as 0x14.
    EXPECT_NE(text.find("const unsigned char walk[3][1024] = {\n    {\n        0x14, 0x14,"),
              std::string::npos)
        << text.substr(0, 200);
    // A comma follows each byte, the last of a page included, so 1024 matches per value mean that
    // no byte of that page is missing or doubled.
    for (const char* byte : {"0x14,", "0x15,", "0x16,"})
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(byte); at != std::string::npos;
             at = text.find(byte, at + 1))
        {
            ++count;
        }
        EXPECT_EQ(count, 1024u) << byte;
    }
    EXPECT_TRUE(text.ends_with("    },\n};\n"));

    // A BMP picture holds one page.
    const CCliResult bmp = RunCli({"pages", "export", "20", "22", "-o", "walk.bmp"});
    EXPECT_EQ(bmp.exitCode, 2);
    // Searching backwards from position 0 can match only at the start, so this tests the first
    // line and leaves open what follows it.
    EXPECT_EQ(bmp.err.rfind("glyphora-cli: a BMP picture holds one page, not 3.\n", 0), 0u);
}

TEST_F(PagesCommandTest, WrongUsageExitsTwo)
{
    // Page 511 is listed above, so 512 is the first number past the end. The other cases cover a
    // missing value, a repeated option, an option this command does not take, an export without -o
    // or without its last page, a range that runs backwards and an unknown format.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"pages", "extra"},
             {"pages", "--module"},
             {"pages", "--module", "a", "--module", "b"},
             {"pages", "--port", "/dev/null"},
             {"pages", "export", "0", "1"},
             {"pages", "export", "2", "1", "-o", "x.bin"},
             {"pages", "export", "0", "512", "-o", "x.bin"},
             {"pages", "export", "0", "-o", "x.bin"},
             {"pages", "export", "0", "0", "-o", "x", "--format", "png"}})
    {
        const CCliResult run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_TRUE(IsShortUsageError(run.err)) << args.back();
    }
}
