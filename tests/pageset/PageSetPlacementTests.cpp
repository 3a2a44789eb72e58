// Where the entries' pages go once their page counts are known.

#include "pageset/PageSetPlacement.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct CEntryGiven
{
    // Empty: the entry goes right after the one before it in the set, or on page 0 if it is the
    // first.
    std::optional<std::int32_t> page;
    std::int32_t count;
};

struct CPlacementCase
{
    const char* name;
    std::vector<CEntryGiven> entries; // named e0, e1, ... on lines 10, 20, ...
    std::vector<CEntryPages> placed;  // empty: refused
    std::int32_t line = 0;            // of the entry refused
    const char* reason = "";
};

// An entry without a page continues from the previous entry's end, not from the highest page used:
// after 100 and then 3-4 comes 5. That is how the last case fails: e1 takes page 8, so e2's two
// pages would be 9-10, and e0 already has 10. The last page an entry takes is page + count - 1, so
// 2 pages from 510 just fit and 3 do not.
const CPlacementCase kCases[] = {
    {"after each other from page 0", {{{}, 1}, {{}, 3}, {{}, 2}}, {{0, 1}, {1, 3}, {4, 2}}},
    {"after an entry with a page", {{5, 2}, {{}, 1}, {{}, 4}}, {{5, 2}, {7, 1}, {8, 4}}},
    {"a page given further on", {{{}, 2}, {100, 1}, {{}, 1}}, {{0, 2}, {100, 1}, {101, 1}}},
    {"an earlier page given later", {{100, 1}, {3, 2}, {{}, 1}}, {{100, 1}, {3, 2}, {5, 1}}},
    {"up to the last page", {{510, 2}}, {{510, 2}}},
    {"the whole module", {{{}, 512}}, {{0, 512}}},
    {"past the last page",
     {{510, 3}},
     {},
     10,
     "its 3 pages would be pages 510-512, past page 511, the module's last"},
    {"one page past the last",
     {{{}, 512}, {{}, 1}},
     {},
     20,
     "its 1 page would be page 512, past page 511, the module's last"},
    {"two entries on one page",
     {{10, 3}, {12, 1}},
     {},
     20,
     "its page 12 and entry \"e0\" (line 10) share page 12"},
    {"an entry placed over an earlier one",
     {{10, 1}, {8, 1}, {{}, 2}},
     {},
     30,
     "its pages 9-10 and entry \"e0\" (line 10) share page 10"},
};

class PageSetPlacement : public ::testing::TestWithParam<CPlacementCase>
{
};
} // namespace

TEST_P(PageSetPlacement, PlacesOrRefusesWithTheEntry)
{
    const CPlacementCase& c = GetParam();
    CPageSet set;
    set.file = "set.toml";
    // One count for each entry, in the same order as set.entries.
    std::vector<std::int32_t> counts;
    for (std::size_t i = 0; i < c.entries.size(); ++i)
    {
        CPageSetEntry& entry = set.entries.emplace_back();
        entry.name = "e" + std::to_string(i);
        entry.line = std::int32_t(10 * (i + 1));
        entry.page = c.entries[i].page;
        counts.push_back(c.entries[i].count);
    }
    CPageSetProblem problem;
    const std::optional<std::vector<CEntryPages>> placed =
        PlacePageSetEntries(set, counts, &problem);
    // An empty list means refused, so a set without entries cannot be written as a case in this
    // table.
    if (c.placed.empty())
    {
        ASSERT_FALSE(placed);
        EXPECT_EQ(problem.line, c.line);
        EXPECT_EQ(problem.entry, "e" + std::to_string(c.line / 10 - 1));
        EXPECT_EQ(problem.reason, c.reason);
        EXPECT_EQ(problem.file, "set.toml");
    }
    else
    {
        ASSERT_TRUE(placed) << problem.Text();
        EXPECT_EQ(*placed, c.placed);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, PageSetPlacement, ::testing::ValuesIn(kCases), CaseName());
