// glyphora-cli sync against the virtual module: the pages of a page set
// burned as the module map does not record them, recorded with their
// entries, and an unchanged set sending nothing. A burn takes about 10.6 s
// of line time, so the sets are small.

#include "tests/cli/CModuleCliTest.h"
#include "tests/cli/PageSetFixture.h"
#include "tests/support/ModuleTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using module_test::Bytes;
using EPicture = CPageSetFolder::EPicture;

OledPageImage Image(EPicture picture)
{
    const std::vector<std::uint8_t> bytes = CPageSetFolder::PageOf(picture);
    OledPageImage image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
}

Bytes BurnFrames(std::int32_t page, const OledPageImage& image)
{
    const auto high = std::uint8_t(page >> 8);
    const auto low = std::uint8_t(page & 0xFF);
    return module_test::Concat({{0x08, high, low}, module_test::WriteFrame(high, low, image)});
}

class SyncTest : public DeviceCommandTest
{
protected:
    // glyphora-cli against the module that runs now (StartModule).
    CProgramRun RunOnModule(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--port", m_module->DevicePath()});
        return RunProgram(kCli, args);
    }

    CPageSetFolder m_set;
};
} // namespace

// Entries placed one after the other from page 3; the second sync of the same
// set sends nothing, not even the probe; one changed picture burns its page
// alone; and --erase-unlisted erases a page that the map records and no
// entry claims.
TEST_F(SyncTest, BurnsWhatTheMapDoesNotRecordAndNothingTheSecondTime)
{
    m_set.Picture("a.bmp", EPicture::White);
    m_set.Picture("b.bmp", EPicture::TopRow);
    const std::string set = m_set.Set(R"(module = "bench"
[[page]]
name = "first"
page = 3
source = "a.bmp"

[[page]]
name = "second"
source = "b.bmp"
)");
    StartModule({});
    const CProgramRun first = RunOnModule({"sync", set});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(m_module->TakeReceived(),
              module_test::Concat({{0xEE},
                                   BurnFrames(3, Image(EPicture::White)),
                                   BurnFrames(4, Image(EPicture::TopRow))}));
    EXPECT_TRUE(first.out.starts_with("2 pages in the set: 0 unchanged, 2 to burn.\n"))
        << first.out;
    EXPECT_TRUE(first.out.ends_with("Complete: 3-4.\n")) << first.out;
    CPageMap map = Map("bench");
    EXPECT_EQ(map.Page(3).state, PageState::Written);
    EXPECT_EQ(map.Page(3).source, (CPageSource{"a.bmp", std::nullopt, std::nullopt, "first"}));
    EXPECT_EQ(map.Page(4).source, (CPageSource{"b.bmp", std::nullopt, std::nullopt, "second"}));

    const CProgramRun second = RunOnModule({"sync", set});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, "2 pages in the set: 2 unchanged, 0 to burn; nothing to send.\n");
    EXPECT_TRUE(m_module->TakeReceived().empty());
    EXPECT_TRUE(Map("bench") == map) << "an unchanged sync changes no record";

    // One picture changed: its page alone.
    m_set.Picture("b.bmp", EPicture::Black);
    const CProgramRun changed = RunOnModule({"sync", set});
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(m_module->TakeReceived(),
              module_test::Concat({{0xEE}, BurnFrames(4, Image(EPicture::Black))}));
    EXPECT_EQ(Map("bench").Page(4).image, Image(EPicture::Black));
    EXPECT_EQ(Map("bench").Page(3).timeMs, map.Page(3).timeMs) << "page 3 was not burned again";

    // A page the map records that no entry claims, erased on request only.
    ASSERT_TRUE(MapStore("bench").Update(
        [](CPageMap& m) { m.MarkWritten(9, Image(EPicture::White), {"old.bmp"}, 1); }));
    EXPECT_EQ(RunOnModule({"sync", set}).exitCode, 0);
    EXPECT_TRUE(m_module->TakeReceived().empty());
    const CProgramRun erasing = RunOnModule({"sync", set, "--erase-unlisted"});
    EXPECT_EQ(erasing.exitCode, 0) << erasing.err;
    EXPECT_EQ(m_module->TakeReceived(), (Bytes{0xEE, 0x08, 0x00, 0x09}));
    EXPECT_EQ(Map("bench").Page(9).state, PageState::Erased);
    EXPECT_EQ(Map("bench").Page(3).state, PageState::Written);
    EXPECT_TRUE(erasing.out.ends_with("Complete: 9.\n")) << erasing.out;
}

// An entry renamed, or a page moved from one entry to another with the same
// bytes: the map's record takes the new name, and nothing is sent.
TEST_F(SyncTest, ARenamedEntryIsRecordedWithoutSending)
{
    m_set.Picture("a.bmp", EPicture::White);
    ASSERT_TRUE(MapStore().Update(
        [](CPageMap& m) {
            m.MarkWritten(0, Image(EPicture::White), {"a.bmp", std::nullopt, std::nullopt, "old"},
                          7);
        }));
    const std::string set = m_set.Set("[[page]]\nname = \"new_name\"\nsource = \"a.bmp\"\n");
    const CProgramRun run = RunCli({}, {"sync", set});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(m_module->Received().empty());
    EXPECT_EQ(Map().Page(0).source.entry, "new_name");
    EXPECT_EQ(Map().Page(0).timeMs, 7) << "the time of the burn stays";
}

// A set that is refused, or whose entries do not fit, sends nothing and
// leaves the map as it was.
TEST_F(SyncTest, ARefusedSetSendsNothing)
{
    m_set.Picture("a.bmp", EPicture::White);
    const struct
    {
        const char* name;
        std::string text;
        int exitCode;
        std::string err; // what standard error begins with, after the set's name
    } cases[] = {
        {"a missing picture", "[[page]]\nname = \"x\"\nsource = \"none.bmp\"\n", 1,
         ":3: entry \"x\": none.bmp: no such picture"},
        {"two entries on one page",
         "[[page]]\nname = \"x\"\npage = 5\nsource = \"a.bmp\"\n[[page]]\nname = \"y\"\npage = "
         "5\nsource = \"a.bmp\"\n",
         1, ":5: entry \"y\": its page 5 and entry \"x\" (line 1) share page 5"},
        {"a name used twice",
         "[[page]]\nname = \"x\"\nsource = \"a.bmp\"\n[[page]]\nname = \"X\"\nsource = "
         "\"a.bmp\"\n",
         1, ":4: entry \"X\": the name is used twice"},
    };
    for (const auto& c : cases)
    {
        const std::string set = m_set.Set(c.text);
        const CProgramRun run = RunCli({}, {"sync", set});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_TRUE(run.err.starts_with("glyphora-cli: " + set + c.err))
            << c.name << ": " << run.err;
        EXPECT_TRUE(m_module->Received().empty()) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "glyphora"));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sync"},
             {"sync", "a.toml", "b.toml"},
             {"sync", "a.toml", "--erase-unlisted", "--erase-unlisted"}})
    {
        EXPECT_EQ(RunCli({}, args).exitCode, 2);
    }
}
