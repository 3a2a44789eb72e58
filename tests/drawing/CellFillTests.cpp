/*
 * Fills regions of small, known pictures and compares the complete set of dark cells afterwards,
 * so a cell painted outside the region fails just as one missed inside it does. A table row gives
 * the picture before, the seed, the colour and the picture after; the parameterised test builds
 * the page image from the first, fills it and reads it back as a set.
 */
#include "drawing/CellFill.h"
#include "drawing/CellShapes.h"
#include "tests/drawing/PictureCellSets.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace
{

// The diagonal from (0, 10) to (10, 0): the triangle above it meets the rest
// of the picture only at cell corners.
const Cells kDiagonal = []
{
    Cells line;
    for (int i = 0; i <= 10; ++i)
    {
        line.insert({i, 10 - i});
    }
    return line;
}();
// c + r < 10 stops one cell short of the line: in row 0 the last cell is (9, 0), since (10, 0)
// belongs to kDiagonal.
const Cells kTriangle = []
{
    Cells triangle;
    for (int c = 0; c < 10; ++c)
    {
        for (int r = 0; c + r < 10; ++r)
        {
            triangle.insert({c, r});
        }
    }
    return triangle;
}();

// Odd sums are dark, so (0, 0) is white with dark cells at (1, 0) and (0, 1), and meets the next
// white cell, (1, 1), at a corner only.
const Cells kCheckerboard = []
{
    Cells cells;
    for (int c = 0; c < kCellColumns; ++c)
    {
        for (int r = 0; r < kCellRows; ++r)
        {
            if ((c + r) % 2 == 1)
            {
                cells.insert({c, r});
            }
        }
    }
    return cells;
}();

struct FillCase
{
    const char* name;
    friend void PrintTo(const FillCase& test, std::ostream* pStream) { *pStream << test.name; }
    Cells dark; // before
    CellPoint seed;
    // The colour to fill with: true is white, false is dark.
    bool bLit;
    Cells darkAfter;
};

// The rows copy the sets above while the table is initialised, which happens in order of
// definition, so those sets must stay above it. Seeds at column -1 and row 64 are just off the 128
// x 64 picture and must change nothing.
const FillCase kFillCases[] = {
    {"InsideAnEnclosedRegion", kRing, {12, 12}, false, Box(10, 10, 14, 14)},
    {"OutsideTheRingLeavesItsInside", kRing, {0, 0}, false, AllCellsBut(Box(11, 11, 13, 13))},
    {"TheRingItselfTakesTheOtherColour", kRing, {10, 12}, true, {}},
    {"WholeCanvas", {}, {64, 32}, false, AllCellsBut({})},
    {"WholeCanvasBackToWhite", AllCellsBut({}), {127, 63}, true, {}},
    {"OneCellRegion",
     {{4, 5}, {6, 5}, {5, 4}, {5, 6}},
     {5, 5},
     false,
     {{4, 5}, {6, 5}, {5, 4}, {5, 6}, {5, 5}}},
    {"DiagonalNeighboursAreNotJoined",
     kCheckerboard,
     {0, 0},
     false,
     Union(kCheckerboard, {{0, 0}})},
    {"RegionMeetingTheRestOnlyAtCorners", kDiagonal, {0, 0}, false, Union(kDiagonal, kTriangle)},
    {"SeedAlreadyInThePenColour", kRing, {11, 10}, false, kRing},
    {"SeedBesideThePicture", kRing, {-1, 12}, false, kRing},
    {"SeedBelowThePicture", kRing, {12, 64}, false, kRing},
};

class FillTest : public ::testing::TestWithParam<FillCase>
{
};
} // namespace

TEST_P(FillTest, TakesTheRegionJoinedThroughEdges)
{
    const FillCase& test = GetParam();
    OledPageImage picture = PictureWithDark(test.dark);
    FillRegion(picture, test.seed, test.bLit);
    EXPECT_EQ(DarkCells(picture), test.darkAfter);
}

INSTANTIATE_TEST_SUITE_P(Regions, FillTest, ::testing::ValuesIn(kFillCases), CaseName());
