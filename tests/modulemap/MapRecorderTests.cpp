/*
 * Checks what CMapRecorder leaves in a page map file while a run works through a module's pages.
 * ExpectBurn announces a picture for a page, PageBegun opens the page and PageDone closes it with
 * the module's two replies. The tests then read the file back through a CPageMapStore, so they see
 * what a later program would see. Each test has its own CTempFolder and shares no file with the
 * others.
 */
#include "modulemap/CMapRecorder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{
OledPageImage Filled(std::uint8_t value)
{
    OledPageImage image{};
    image.fill(value);
    return image;
}
} // namespace

// A page is what the module acknowledged of it, and nothing else.
TEST(MapRecorder, RecordsOnlyWhatTheModuleAcknowledged)
{
    // A burn ends as Written only with both replies, and an erase ends as Erased on the erase
    // reply alone. Every other row ends as Unknown, since the page may then hold the old picture,
    // nothing or part of the new one.
    const struct
    {
        const char* name;
        bool bBurn; // a burn was expected (else an erase)
        bool bErased;
        bool bWritten;
        PageState state;
    } cases[] = {
        {"burn acknowledged", true, true, true, PageState::Written},
        {"burn whose erase was not acknowledged", true, false, true, PageState::Unknown},
        {"burn whose write was not acknowledged", true, true, false, PageState::Unknown},
        {"burn without any reply", true, false, false, PageState::Unknown},
        {"erase acknowledged", false, true, false, PageState::Erased},
        {"erase not acknowledged", false, false, false, PageState::Unknown},
    };
    for (const auto& c : cases)
    {
        CTempFolder folder;
        const CPageMapStore store(folder / "m.pages");
        // The page held another picture before.
        ASSERT_TRUE(store.Update(
            [](CPageMap& map) {
                // The old record has time 1, so the check for a later time below shows that the
                // recorder set a time of its own.
                map.MarkWritten(9, Filled(1), {"old.bmp", {}, {}}, 1);
            }));
        CMapRecorder recorder(store);
        const CSourcedPicture picture{Filled(0xC3), {"walk.gif", 4, 160}};
        if (c.bBurn)
        {
            recorder.ExpectBurn(9, picture);
        }
        ASSERT_TRUE(recorder.PageBegun(9)) << c.name;
        // PageBegun has already changed the file here, so a run that dies before PageDone leaves
        // Unknown and not the old picture.
        EXPECT_EQ(store.Load()->Page(9).state, PageState::Unknown)
            << c.name << ": unknown while the page is in progress";
        ASSERT_TRUE(recorder.PageDone(9, c.bErased, c.bWritten)) << c.name;
        const CPageMap map = store.Load().value_or(CPageMap());
        const CPageRecord& record = map.Page(9);
        EXPECT_EQ(record.state, c.state) << c.name;
        EXPECT_EQ(recorder.Map().Page(9), record) << c.name;
        if (c.state == PageState::Written)
        {
            EXPECT_EQ(record.image, picture.image) << c.name;
            EXPECT_EQ(record.source, picture.source) << c.name;
            EXPECT_GT(record.timeMs, 1) << c.name;
        }
    }
}

TEST(MapRecorder, AnExpectedBurnIsUsedOnce)
{
    CTempFolder folder;
    const CPageMapStore store(folder / "m.pages");
    CMapRecorder recorder(store);
    recorder.ExpectBurn(3, {Filled(7), {}});
    recorder.ExpectBurn(4, {Filled(8), {}});
    // The && keeps the order: PageDone runs only if PageBegun succeeded.
    ASSERT_TRUE(recorder.PageBegun(3) && recorder.PageDone(3, true, true));
    // A later erase of the same page is an erase.
    ASSERT_TRUE(recorder.PageBegun(3) && recorder.PageDone(3, true, false));
    // Were the burn of page 3 still expected, the replies true and false would mean a missing
    // write and give Unknown.
    EXPECT_EQ(store.Load()->Page(3).state, PageState::Erased);
    // A burn that a stopped run never reached is forgotten with the run.
    recorder.ForgetBurns();
    ASSERT_TRUE(recorder.PageBegun(4) && recorder.PageDone(4, true, false));
    EXPECT_EQ(store.Load()->Page(4).state, PageState::Erased);
}

TEST(MapRecorder, TellsWhyTheMapCouldNotBeChanged)
{
    CTempFolder folder;
    // A plain file stands where the map's folder should be, so no map can be made below it.
    WriteBytes(folder / "file", std::vector<std::uint8_t>{1});
    CMapRecorder recorder(CPageMapStore(folder / "file" / "m.pages"));
    EXPECT_FALSE(recorder.PageBegun(1));
    const std::string problems = recorder.TakeProblems();
    EXPECT_NE(problems.find(folder.Path().string()), std::string::npos) << problems;
    // Taking the problems also clears them, so a second call gives nothing.
    EXPECT_EQ(recorder.TakeProblems(), "");
}
