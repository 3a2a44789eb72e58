/*
 * Checks how a run plan is made, from consecutive pages or from explicit items, and how it is
 * compared with a page map. Making a plan gives either the plan or a problem text, never both.
 * SkipUnchanged takes pages out of the plan itself, so the order of the calls in the last test
 * matters.
 */
#include "run/RunPlan.h"

#include <gtest/gtest.h>

namespace
{
OledPageImage Filled(std::uint8_t value)
{
    OledPageImage image;
    image.fill(value);
    return image;
}

CSourcedPicture Picture(std::uint8_t fill, std::string name = {})
{
    return {Filled(fill), {std::move(name), {}, {}}};
}
} // namespace

TEST(RunPlan, TheRangeCheckSaysWhereTheRunWouldEnd)
{
    // The end is first page + count - 1: 510 + 2 - 1 = 511 just fits, 510 + 3 - 1 = 512 is one too
    // far.
    EXPECT_EQ(RangeProblem(510, 2), std::nullopt);
    EXPECT_EQ(RangeProblem(0, 512), std::nullopt);
    EXPECT_EQ(RangeProblem(510, 3),
              "3 pages from page 510 would end at page 512; the module's last page is 511.");
    EXPECT_EQ(RangeProblem(1, 512),
              "512 pages from page 1 would end at page 512; the module's last page is 511.");

    std::string problem;
    EXPECT_FALSE(CRunPlan::Consecutive(511, {Picture(1), Picture(2)}, &problem));
    EXPECT_EQ(problem, *RangeProblem(511, 2));
    const std::optional<CRunPlan> plan =
        CRunPlan::Consecutive(510, {Picture(1, "a.png"), Picture(2, "b.png")}, &problem);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Pages(), (std::vector<std::int32_t>{510, 511}));
    ASSERT_EQ(plan->Burns().size(), 2u);
    EXPECT_EQ(plan->Burns()[1].image, Filled(2));
    EXPECT_EQ(plan->Items()[0].picture.source.fileName, "a.png");
}

// Explicit items, as a page set gives them: in their order, each page once.
TEST(RunPlan, ExplicitItemsKeepTheirOrderAndTheirPagesOnce)
{
    struct CItemsCase
    {
        const char* name;
        std::vector<std::int32_t> pages;
        const char* problem; // empty: a plan
    };
    const CItemsCase cases[] = {
        {"in any order", {12, 3, 40}, ""},
        {"a page twice", {12, 3, 12}, "page 12 is planned twice."},
        {"past the last page", {511, 512}, "page 512 is outside the module's pages 0-511."},
        {"below the first", {-1}, "page -1 is outside the module's pages 0-511."},
    };
    for (const CItemsCase& c : cases)
    {
        std::vector<CRunItem> items;
        for (const std::int32_t page : c.pages)
        {
            // The fill is the page number cut to a byte, so 512 becomes 0; only the pages are
            // compared here.
            items.push_back({page, Picture(std::uint8_t(page), "logo")});
        }
        std::string problem;
        const std::optional<CRunPlan> plan = CRunPlan::FromItems(items, &problem);
        // The text starts empty and must stay so when a plan is made, which lets one column tell
        // both results.
        EXPECT_EQ(problem, c.problem) << c.name;
        EXPECT_EQ(plan.has_value(), *c.problem == '\0') << c.name;
        if (plan)
        {
            EXPECT_EQ(plan->Pages(), c.pages) << c.name;
        }
    }
}

TEST(RunPlan, SkipsPagesThatHoldTheSameBytesAndFindsRecordedOnes)
{
    CPageMap map;
    // Page 10 holds the bytes planned for it, page 11 holds others, page 12 is erased and page 13
    // unknown, so each state meets the plan once.
    map.MarkWritten(10, Filled(1), {"same.bmp", {}, {}}, 1);
    map.MarkWritten(11, Filled(9), {"other.bmp", {}, {}}, 1);
    map.MarkErased(12, 1);
    map.MarkUnknown(13);
    std::string problem;
    std::optional<CRunPlan> plan =
        CRunPlan::Consecutive(10, {Picture(1), Picture(2), Picture(1), Picture(1)}, &problem);
    ASSERT_TRUE(plan);
    // Recorded means written, whatever the bytes, so 12 and 13 are left out.
    EXPECT_EQ(plan->RecordedPages(map), (std::vector<std::int32_t>{10, 11}));
    // Only a written page with these very bytes is unchanged; an erased page
    // holds no picture, whatever the bytes.
    EXPECT_EQ(plan->SkipUnchanged(map), (std::vector<std::int32_t>{10}));
    EXPECT_EQ(plan->Pages(), (std::vector<std::int32_t>{11, 12, 13}));
    EXPECT_EQ(plan->RecordedPages(map), (std::vector<std::int32_t>{11}));
    // Page 10 left the plan in the first call, so a second call finds nothing to skip.
    EXPECT_TRUE(plan->SkipUnchanged(map).empty());
}
