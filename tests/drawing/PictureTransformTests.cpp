/*
 * Checks the whole-picture transforms in two ways: three marked cells must land on listed places,
 * and a picture of random bytes must come back when the inverse is applied. The marks show where
 * cells go, while the random picture covers the rest of the cells. A last test shifts a picture
 * once round its full width and height, where a cell lost at the wrap would show.
 */
#include "drawing/PictureTransforms.h"
#include "tests/drawing/PictureCellSets.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
// Three marks: both corners on the main diagonal and one near the top left.
const Cells kMarks = {{0, 0}, {5, 2}, {127, 63}};

struct TransformCase
{
    const char* name;
    friend void PrintTo(const TransformCase& test, std::ostream* pStream) { *pStream << test.name; }
    PictureTransform transform;
    Cells marksAfter;
    // Applied in the listed order. Rotate180 is taken back by the two flips, which also ties it to
    // them.
    std::vector<PictureTransform> inverse; // applied after transform, gives the picture back
};

// Flips take column c to 127 - c and row r to 63 - r, so (5, 2) goes to (122, 2) or (5, 61). The
// corner marks are the ones that wrap in the shifts.
const TransformCase kTransformCases[] = {
    {"Invert", PictureTransform::Invert, AllCellsBut(kMarks), {PictureTransform::Invert}},
    {"FlipHorizontal",
     PictureTransform::FlipHorizontal,
     {{127, 0}, {122, 2}, {0, 63}},
     {PictureTransform::FlipHorizontal}},
    {"FlipVertical",
     PictureTransform::FlipVertical,
     {{0, 63}, {5, 61}, {127, 0}},
     {PictureTransform::FlipVertical}},
    {"Rotate180",
     PictureTransform::Rotate180,
     {{127, 63}, {122, 61}, {0, 0}},
     {PictureTransform::FlipHorizontal, PictureTransform::FlipVertical}},
    {"ShiftLeftWrapsTheFirstColumnRound",
     PictureTransform::ShiftLeft,
     {{127, 0}, {4, 2}, {126, 63}},
     {PictureTransform::ShiftRight}},
    {"ShiftRightWrapsTheLastColumnRound",
     PictureTransform::ShiftRight,
     {{1, 0}, {6, 2}, {0, 63}},
     {PictureTransform::ShiftLeft}},
    {"ShiftUpWrapsTheTopRowRound",
     PictureTransform::ShiftUp,
     {{0, 63}, {5, 1}, {127, 62}},
     {PictureTransform::ShiftDown}},
    {"ShiftDownWrapsTheBottomRowRound",
     PictureTransform::ShiftDown,
     {{0, 1}, {5, 3}, {127, 0}},
     {PictureTransform::ShiftUp}},
};

class TransformTest : public ::testing::TestWithParam<TransformCase>
{
};

OledPageImage RandomPicture()
{
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(20240607);
    OledPageImage picture;
    for (std::uint8_t& byte : picture)
    {
        byte = std::uint8_t(random());
    }
    return picture;
}
} // namespace

TEST_P(TransformTest, MovesTheMarksAndIsUndoneByItsInverse)
{
    const TransformCase& test = GetParam();
    EXPECT_EQ(DarkCells(Transformed(PictureWithDark(kMarks), test.transform)), test.marksAfter);

    const OledPageImage picture = RandomPicture();
    OledPageImage back = Transformed(picture, test.transform);
    // Without this, a transform and an inverse that both did nothing would pass the check below.
    EXPECT_NE(back, picture);
    for (PictureTransform inverse : test.inverse)
    {
        back = Transformed(back, inverse);
    }
    EXPECT_EQ(back, picture);
}

INSTANTIATE_TEST_SUITE_P(Transforms, TransformTest, ::testing::ValuesIn(kTransformCases),
                         CaseName());

TEST(Transform, ShiftsRoundTheWholeWidthAndHeightComeBack)
{
    const OledPageImage picture = RandomPicture();
    OledPageImage across = picture;
    // 128 shifts by one column bring each cell back to its start; the 64 shifts down below do the
    // same for the rows.
    for (int i = 0; i < kCellColumns; ++i)
    {
        across = Transformed(across, PictureTransform::ShiftLeft);
    }
    EXPECT_EQ(across, picture);
    OledPageImage down = picture;
    for (int i = 0; i < kCellRows; ++i)
    {
        down = Transformed(down, PictureTransform::ShiftDown);
    }
    EXPECT_EQ(down, picture);
}
