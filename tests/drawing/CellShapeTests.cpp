/*
 * Checks which cells lines and rectangles cover, by fixed tables and, for lines, by a sweep over
 * many directions measured against the exact geometry. The line tests look at the cell walk
 * itself, where order counts, and at the drawn picture, where membership in the set counts.
 * Rectangles are drawn dark on white and then white on dark, and both results must describe the
 * same cells.
 */
#include "drawing/CellShapes.h"
#include "tests/drawing/PictureCellSets.h"
#include "tests/support/CaseName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
struct LineCase
{
    const char* name;
    friend void PrintTo(const LineCase& test, std::ostream* pStream) { *pStream << test.name; }
    CellPoint from, to;
    // Cells beside the picture are not listed, so a line wholly outside has an empty list.
    std::vector<std::pair<int, int>> cells; // in the order from `from`
};

// Along the longer axis one cell a step; on the other the cell nearest to the
// exact line. For 5 across and 2 down that is 0, 0.4, 0.8, 1.2, 1.6, 2 rounded.
const LineCase kLineCases[] = {
    {"Octant1RightShallowDown",
     {10, 10},
     {15, 12},
     {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}},
    {"Octant2RightSteepDown",
     {10, 10},
     {12, 15},
     {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}, {12, 15}}},
    {"Octant3LeftSteepDown",
     {10, 10},
     {8, 15},
     {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {8, 14}, {8, 15}}},
    {"Octant4LeftShallowDown",
     {10, 10},
     {5, 12},
     {{10, 10}, {9, 10}, {8, 11}, {7, 11}, {6, 12}, {5, 12}}},
    {"Octant5LeftShallowUp", {10, 10}, {5, 8}, {{10, 10}, {9, 10}, {8, 9}, {7, 9}, {6, 8}, {5, 8}}},
    {"Octant6LeftSteepUp", {10, 10}, {8, 5}, {{10, 10}, {10, 9}, {9, 8}, {9, 7}, {8, 6}, {8, 5}}},
    {"Octant7RightSteepUp",
     {10, 10},
     {12, 5},
     {{10, 10}, {10, 9}, {11, 8}, {11, 7}, {12, 6}, {12, 5}}},
    {"Octant8RightShallowUp",
     {10, 10},
     {15, 8},
     {{10, 10}, {11, 10}, {12, 9}, {13, 9}, {14, 8}, {15, 8}}},
    {"Horizontal", {3, 5}, {7, 5}, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
    {"VerticalUp", {2, 9}, {2, 6}, {{2, 9}, {2, 8}, {2, 7}, {2, 6}}},
    {"Diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"OneCell", {7, 7}, {7, 7}, {{7, 7}}},
    {"OneCellInTheCorner", {127, 63}, {127, 63}, {{127, 63}}},
    // Ends beside the picture: the slope stays, the part outside is left out.
    // 10 across, 6 down: 0, 0.6, 1.2, 1.8, 2.4, 3, 3.6 ... rows 64 on are off.
    {"ClippedAtTheBottomRight",
     {120, 60},
     {130, 66},
     {{120, 60}, {121, 61}, {122, 61}, {123, 62}, {124, 62}, {125, 63}}},
    {"ClippedAtTheLeft", {-3, 2}, {2, 2}, {{0, 2}, {1, 2}, {2, 2}}},
    {"WhollyOutside", {-9, -9}, {-2, -5}, {}},
};

class LineTest : public ::testing::TestWithParam<LineCase>
{
};
} // namespace

TEST_P(LineTest, VisitsTheNearestCellOnEveryStep)
{
    const LineCase& test = GetParam();
    std::vector<std::pair<int, int>> visited;
    ForEachLineCell(test.from, test.to,
                    [&](CellPoint cell)
                    {
                        // Dropping the cells beside the picture lets one list serve the walk and
                        // the drawing: from (-3, 2) to (2, 2) leaves columns 0, 1 and 2.
                        if (IsOnPicture(cell))
                        {
                            visited.push_back({cell.column, cell.row});
                        }
                    });
    // Comparing vectors also catches a wrong order or a cell visited twice, which the set
    // comparison below cannot see.
    EXPECT_EQ(visited, test.cells);

    OledPageImage picture = PictureWithDark({});
    DrawLine(picture, test.from, test.to, false);
    EXPECT_EQ(DarkCells(picture), Cells(test.cells.begin(), test.cells.end()));
    // The same cells drawn the other way round.
    OledPageImage reversed = PictureWithDark({});
    // The nearest cell is the same from both ends as long as no step lies exactly midway between
    // two cells. A new row of 2 across and 1 down would have such a step, at 0.5, and its result
    // would rest on how ties are settled.
    DrawLine(reversed, test.to, test.from, false);
    EXPECT_EQ(reversed, picture);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest, ::testing::ValuesIn(kLineCases), CaseName());

// Every end on a ring round a centre: one cell a step along the longer axis,
// each within half a cell of the exact line on the other, joined corner to
// corner at most.
TEST(Line, KeepsWithinHalfACellOfTheExactLineInEveryDirection)
{
    // With offsets up to 13 the ends stay within columns 51 to 77 and rows 19 to 45, well inside
    // the picture, so clipping plays no part here.
    const CellPoint centre{64, 32};
    for (int dx = -13; dx <= 13; ++dx)
    {
        for (int dy = -13; dy <= 13; ++dy)
        {
            const CellPoint end{centre.column + dx, centre.row + dy};
            std::vector<CellPoint> cells;
            ForEachLineCell(centre, end, [&](CellPoint cell) { cells.push_back(cell); });
            // Both ends count, hence one cell more than steps: dx = 5 and dy = -2 give 5 steps and
            // 6 cells.
            const int steps = std::max(std::abs(dx), std::abs(dy));
            // This must stop the test on a mismatch, because the loop below indexes cells up to
            // steps.
            ASSERT_EQ(int(cells.size()), steps + 1) << dx << "," << dy;
            EXPECT_EQ(cells.front(), centre);
            EXPECT_EQ(cells.back(), end);
            for (int i = 0; i <= steps; ++i)
            {
                // For dx = dy = 0 the division would be 0 / 0, and comparisons with the resulting
                // NaN would fail.
                const double t = steps == 0 ? 0.0 : double(i) / steps;
                // For dx = 5, dy = 2 and i = 2, t is 0.4 and the exact point is (66, 32.8); the
                // cell (66, 33) is 0.2 off in its row. A point midway between two cells is 0.5
                // from both, so either is accepted.
                EXPECT_LE(std::abs(cells[i].column - (centre.column + t * dx)), 0.5);
                EXPECT_LE(std::abs(cells[i].row - (centre.row + t * dy)), 0.5);
                if (i > 0)
                {
                    EXPECT_LE(std::abs(cells[i].column - cells[i - 1].column), 1);
                    EXPECT_LE(std::abs(cells[i].row - cells[i - 1].row), 1);
                }
            }
        }
    }
}

namespace
{
struct RectangleCase
{
    const char* name;
    friend void PrintTo(const RectangleCase& test, std::ostream* pStream) { *pStream << test.name; }
    // Two opposite corners in either order; the table gives the same box from all four corners.
    CellPoint a, b;
    bool bFilled;
    Cells cells;
};

// The border of a 4 x 4 box: 16 cells less the 2 x 2 inside makes 12. It is shared by the rows
// that differ just in which corners they name.
const Cells kOutline2356 = {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {2, 4}, {5, 4},
                            {2, 5}, {5, 5}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};

// Clipping must cut the outline, not close it along the picture's edge. From (-2, -2) to (2, 2)
// the top and left sides are off the picture, so just the parts of column 2 and row 2 from 0 to 2
// remain, five cells in all.
const RectangleCase kRectangleCases[] = {
    {"TopLeftThenBottomRight", {2, 3}, {5, 6}, false, kOutline2356},
    {"BottomRightThenTopLeft", {5, 6}, {2, 3}, false, kOutline2356},
    {"TopRightThenBottomLeft", {5, 3}, {2, 6}, false, kOutline2356},
    {"BottomLeftThenTopRight", {2, 6}, {5, 3}, false, kOutline2356},
    {"Filled", {5, 3}, {2, 6}, true, Box(2, 3, 5, 6)},
    {"OneCell", {4, 4}, {4, 4}, false, {{4, 4}}},
    {"OneRow", {6, 3}, {2, 3}, false, Box(2, 3, 6, 3)},
    {"OneColumnFilled", {9, 1}, {9, 4}, true, Box(9, 1, 9, 4)},
    {"TwoByTwoHasNoInside", {0, 0}, {1, 1}, false, Box(0, 0, 1, 1)},
    {"ClippedAtTheTopLeft", {-2, -2}, {2, 2}, false, {{0, 2}, {1, 2}, {2, 2}, {2, 0}, {2, 1}}},
    {"ClippedFilled", {-2, -2}, {2, 2}, true, Box(0, 0, 2, 2)},
    {"ClippedAtTheBottomRight",
     {125, 60},
     {200, 100},
     false,
     {{125, 60}, {126, 60}, {127, 60}, {125, 61}, {125, 62}, {125, 63}}},
    {"WholePictureOutline", {0, 0}, {127, 63}, false, AllCellsBut(Box(1, 1, 126, 62))},
    {"WhollyOutside", {130, 2}, {140, 9}, true, {}},
};

class RectangleTest : public ::testing::TestWithParam<RectangleCase>
{
};
} // namespace

TEST_P(RectangleTest, SetsTheOutlineOrTheWholeBox)
{
    const RectangleCase& test = GetParam();
    OledPageImage picture = PictureWithDark({});
    // The fourth argument is the colour, false for dark, and the fifth says whether the inside is
    // painted too.
    DrawRectangle(picture, test.a, test.b, false, test.bFilled);
    EXPECT_EQ(DarkCells(picture), test.cells);

    // Lit on dark: the same cells, the other way round.
    OledPageImage lit = PictureWithDark(AllCellsBut({}));
    DrawRectangle(lit, test.a, test.b, true, test.bFilled);
    // The picture began with all 8192 cells dark, so what is still dark must be the complement of
    // the shape; for OneCell that is 8191 cells.
    EXPECT_EQ(DarkCells(lit), AllCellsBut(test.cells));
}

INSTANTIATE_TEST_SUITE_P(Rectangles, RectangleTest, ::testing::ValuesIn(kRectangleCases),
                         CaseName());
