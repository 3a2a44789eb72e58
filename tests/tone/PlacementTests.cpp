/*
 * Checks where a picture lands on the page and how it is resampled, by comparing PlacementOf,
 * PlacedGrey and OrientPicture with values worked out by hand. The parameterised test marks the
 * picture's corners with distinct levels, predicts through a small corner model which mark each
 * turn and flip brings to each corner, and reads the page there. The later tests take one rule at
 * a time: offsets, pictures of the page's own size, the two filters when shrinking and growing,
 * and the order of turn and flip. Their patterns are small enough that each expected level can be
 * recomputed on paper.
 */
#include "tests/support/CaseName.h"
#include "tests/tone/PictureTestSupport.h"
#include "tone/Orientation.h"
#include "tone/PicturePipeline.h"
#include "tone/Placement.h"

#include <array>
#include <gtest/gtest.h>

namespace
{
// The values run clockwise from the top left and serve as indices into Corners, kMarkerLevels and
// the xs and ys lists of the placement test, so reordering them means reordering all of those.
enum ECorner
{
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
};

// Which corner of the picture shows at each corner (top-left, top-right,
// bottom-right, bottom-left) of the result, for a clockwise turn.
using Corners = std::array<ECorner, 4>;
// Indexed by the number of quarter turns. Each turn moves every entry one place clockwise, so
// result corner k shows picture corner (k - turns) mod 4: after one turn, corner 0 shows corner 3,
// BottomLeft.
const Corners kTurned[] = {
    {TopLeft, TopRight, BottomRight, BottomLeft}, // 0
    {BottomLeft, TopLeft, TopRight, BottomRight}, // 90: the left edge goes to the top
    {BottomRight, BottomLeft, TopLeft, TopRight}, // 180
    {TopRight, BottomRight, BottomLeft, TopLeft}, // 270: the right edge goes to the top
};

// Applied to corners that are already turned, because the flip acts on the turned picture. Both
// runs the two swaps in succession: from the upright order it gives BottomRight, BottomLeft,
// TopLeft, TopRight, the same as a half turn.
Corners Flipped(Corners corners, EFlip flip)
{
    if (flip == EFlip::Horizontal || flip == EFlip::Both)
    {
        // The braces build a complete new array from the old entries before the assignment, so no
        // entry is overwritten while it is still to be read.
        corners = {corners[TopRight], corners[TopLeft], corners[BottomLeft], corners[BottomRight]};
    }
    if (flip == EFlip::Vertical || flip == EFlip::Both)
    {
        corners = {corners[BottomLeft], corners[BottomRight], corners[TopRight], corners[TopLeft]};
    }
    return corners;
}

// A picture of level 100 with a block of its own level in each corner, an
// eighth of each side (at least a pixel).
constexpr std::uint8_t kMarkerLevels[4] = {20, 60, 180, 240};
// Differs from the four marker levels and from the background's 255, so a corner, the picture's
// middle and the empty page cannot be mistaken for one another.
constexpr std::uint8_t kPictureLevel = 100;

// The blocks are wide enough that a smoothly shrunk corner pixel, which covers up to 4 x 4 source
// pixels in the cases here, averages one level only. 256 x 64 gets blocks of 32 x 8. For 10 x 10,
// 10 / 8 gives 1, a single pixel.
CGreyPicture MarkedPicture(std::int32_t width, std::int32_t height)
{
    CGreyPicture picture = FlatPicture(width, height, kPictureLevel);
    const std::int32_t bw = std::max(1, width / 8);
    const std::int32_t bh = std::max(1, height / 8);
    for (std::int32_t y = 0; y < height; ++y)
    {
        for (std::int32_t x = 0; x < width; ++x)
        {
            const bool bLeft = x < bw;
            const bool bRight = x >= width - bw;
            const bool bTop = y < bh;
            const bool bBottom = y >= height - bh;
            // A reference into the picture, so the assignments below change the pixel itself;
            // pixels outside the four blocks keep kPictureLevel.
            std::uint8_t& level =
                picture.grey[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (bTop && bLeft)
            {
                level = kMarkerLevels[TopLeft];
            }
            else if (bTop && bRight)
            {
                level = kMarkerLevels[TopRight];
            }
            else if (bBottom && bRight)
            {
                level = kMarkerLevels[BottomRight];
            }
            else if (bBottom && bLeft)
            {
                level = kMarkerLevels[BottomLeft];
            }
        }
    }
    return picture;
}

// Where a picture goes for one fit: upright, and turned a quarter (its sides
// exchanged), worked out from the rules in tone/Placement.h.
struct CPlacementCase
{
    const char* name;
    std::int32_t width, height;
    EFit fit;
    // Each is left, top, width, height on the page, at offset zero. For 256 x 64 with Contain the
    // scale is min(128 / 256, 64 / 64) = 1/2, giving 128 x 32 at top (64 - 32) / 2 = 16. Turned it
    // is 64 x 256, the scale is 1/4, and 16 x 64 lands at left (128 - 16) / 2 = 56. Cover takes
    // the larger scale instead, so left or top can be negative.
    CPlacement upright, turned;
};

// clang-format off
const CPlacementCase kPlacementCases[] = {
    {"Wide256x64Contain", 256, 64, EFit::Contain, {0, 16, 128, 32}, {56, 0, 16, 64}},
    {"Wide256x64Cover", 256, 64, EFit::Cover, {-64, 0, 256, 64}, {0, -224, 128, 512}},
    {"Wide256x64Stretch", 256, 64, EFit::Stretch, {0, 0, 128, 64}, {0, 0, 128, 64}},
    {"Wide256x64None", 256, 64, EFit::None, {-64, 0, 256, 64}, {32, -96, 64, 256}},
    {"Tall64x256Contain", 64, 256, EFit::Contain, {56, 0, 16, 64}, {0, 16, 128, 32}},
    {"Tall64x256Cover", 64, 256, EFit::Cover, {0, -224, 128, 512}, {-64, 0, 256, 64}},
    {"Tall64x256Stretch", 64, 256, EFit::Stretch, {0, 0, 128, 64}, {0, 0, 128, 64}},
    {"Tall64x256None", 64, 256, EFit::None, {32, -96, 64, 256}, {-64, 0, 256, 64}},
    {"Small10x10Contain", 10, 10, EFit::Contain, {32, 0, 64, 64}, {32, 0, 64, 64}},
    {"Small10x10Cover", 10, 10, EFit::Cover, {0, -32, 128, 128}, {0, -32, 128, 128}},
    {"Small10x10Stretch", 10, 10, EFit::Stretch, {0, 0, 128, 64}, {0, 0, 128, 64}},
    {"Small10x10None", 10, 10, EFit::None, {59, 27, 10, 10}, {59, 27, 10, 10}},
    {"Page128x64Contain", 128, 64, EFit::Contain, {0, 0, 128, 64}, {48, 0, 32, 64}},
    {"Page128x64Cover", 128, 64, EFit::Cover, {0, 0, 128, 64}, {0, -96, 128, 256}},
    {"Page128x64Stretch", 128, 64, EFit::Stretch, {0, 0, 128, 64}, {0, 0, 128, 64}},
    {"Page128x64None", 128, 64, EFit::None, {0, 0, 128, 64}, {32, -32, 64, 128}},
};
// clang-format on

class PlacementTest : public ::testing::TestWithParam<CPlacementCase>
{
};

// Must be asked before At: a negative coordinate would turn into a huge index there. The
// parameters are 64-bit and signed so that corners beyond the page stay representable.
bool OnPage(std::int64_t x, std::int64_t y)
{
    return x >= 0 && x < kPageColumns && y >= 0 && y < kPageRows;
}

// Requires a position on the page; it does no range check of its own.
std::uint8_t At(const PageGrey& page, std::int64_t x, std::int64_t y)
{
    return page[std::size_t(y) * kPageColumns + std::size_t(x)];
}
} // namespace

// Runs each case through four turns, four flips and two filters, 32 pages in all. The filter must
// not matter at the places examined, since each lies inside an area of one level.
TEST_P(PlacementTest, PutsEveryCornerWhereTheFitTurnAndFlipSay)
{
    const CPlacementCase& c = GetParam();
    const CGreyPicture picture = MarkedPicture(c.width, c.height);
    // In the same order as kTurned, since turn indexes both.
    const ERotation rotations[] = {ERotation::None, ERotation::Clockwise90, ERotation::Clockwise180,
                                   ERotation::Clockwise270};
    for (std::size_t turn = 0; turn < 4; ++turn)
    {
        const bool bQuarter = turn % 2 == 1;
        const CPlacement& expected = bQuarter ? c.turned : c.upright;
        // PlacementOf knows nothing of the turn, so the caller exchanges the sides for a quarter
        // turn. A flip leaves the sides alone, which is why one check per turn is enough.
        EXPECT_EQ(
            PlacementOf(bQuarter ? c.height : c.width, bQuarter ? c.width : c.height, c.fit, 0, 0),
            expected)
            << 90 * turn;
        for (const EFlip flip : {EFlip::None, EFlip::Horizontal, EFlip::Vertical, EFlip::Both})
        {
            for (const EFilter filter : {EFilter::Smooth, EFilter::Nearest})
            {
                SCOPED_TRACE(::testing::Message() << "turned " << 90 * turn << ", flip "
                                                  << int(flip) << ", filter " << int(filter));
                CPictureSettings settings;
                settings.fit = c.fit;
                settings.rotation = rotations[turn];
                settings.flip = flip;
                settings.filter = filter;
                const PageGrey page = PlacedGrey(picture, settings);
                const Corners corners = Flipped(kTurned[turn], flip);
                // The last column and row inside the placed picture, hence the - 1: left 56 and
                // width 16 give 71.
                const std::int64_t right = expected.left + expected.width - 1;
                const std::int64_t bottom = expected.top + expected.height - 1;
                const std::int64_t xs[4] = {expected.left, right, right, expected.left};
                const std::int64_t ys[4] = {expected.top, expected.top, bottom, bottom};
                for (std::size_t k = 0; k < 4; ++k)
                {
                    // Cover and None can push corners off the page. 256 x 64 with Cover spans
                    // columns -64 to 191, so none of its corners is visible and only the middle is
                    // checked.
                    if (OnPage(xs[k], ys[k]))
                    {
                        EXPECT_EQ(At(page, xs[k], ys[k]), kMarkerLevels[corners[k]])
                            << "corner " << k;
                    }
                }
                // The page beside the placed picture is background (white).
                if (OnPage(expected.left - 1, expected.top))
                {
                    EXPECT_EQ(At(page, expected.left - 1, expected.top), 255);
                }
                if (OnPage(expected.left, bottom + 1))
                {
                    EXPECT_EQ(At(page, expected.left, bottom + 1), 255);
                }
                // The page's middle shows the picture's own level.
                EXPECT_EQ(At(page, 64, 32), kPictureLevel);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fits, PlacementTest, ::testing::ValuesIn(kPlacementCases), CaseName());

// The offset is added after centring: 10 x 10 starts at (59, 27), and 5, -3 moves it to (64, 24).
TEST(Placement, OffsetMovesThePlacedPictureInModulePixels)
{
    EXPECT_EQ(PlacementOf(10, 10, EFit::None, 5, -3), (CPlacement{64, 24, 10, 10}));
    EXPECT_EQ(PlacementOf(256, 64, EFit::Contain, -20, 40), (CPlacement{-20, 56, 128, 32}));
    CPictureSettings settings;
    settings.fit = EFit::None;
    settings.offsetX = -100;
    // Left becomes 59 - 100 = -41, so the picture ends at column -32 and nothing of it reaches the
    // page.
    EXPECT_EQ(PlacedGrey(FlatPicture(10, 10, 0), settings), FlatPage(255));
    settings.offsetX = 5;
    settings.offsetY = -3;
    const PageGrey page = PlacedGrey(FlatPicture(10, 10, 0), settings);
    // The black square fills columns 64 to 73 and rows 24 to 33; the probes sit on its first and
    // last pixels and just outside them.
    EXPECT_EQ(At(page, 63, 24), 255);
    EXPECT_EQ(At(page, 64, 24), 0);
    EXPECT_EQ(At(page, 73, 33), 0);
    EXPECT_EQ(At(page, 74, 33), 255);
    EXPECT_EQ(At(page, 64, 34), 255);
}

TEST(Placement, APictureOfThePageSizeIsNeverResampled)
{
    CGreyPicture picture = MakeGreyPicture(kPageColumns, kPageRows, false);
    for (std::size_t i = 0; i < picture.grey.size(); ++i)
    {
        // Neighbours in a row differ by 97 modulo 256, so blending or shifting by a pixel would
        // show. The row term is needed because 128 * 97 is 128 modulo 256: without it every second
        // row would be the same.
        picture.grey[i] = std::uint8_t((i * 97 + i / 128 * 13) % 256);
    }
    PageGrey same;
    std::copy(picture.grey.begin(), picture.grey.end(), same.begin());
    for (const EFit fit : {EFit::Contain, EFit::Cover, EFit::Stretch, EFit::None})
    {
        for (const EFilter filter : {EFilter::Smooth, EFilter::Nearest})
        {
            CPictureSettings settings;
            settings.fit = fit;
            settings.filter = filter;
            EXPECT_EQ(PlacedGrey(picture, settings), same) << int(fit) << " " << int(filter);
        }
    }
}

namespace
{
// A picture whose columns repeat the levels given, all rows alike.
CGreyPicture Columns(std::int32_t width, std::int32_t height,
                     std::initializer_list<std::uint8_t> levels)
{
    CGreyPicture picture = MakeGreyPicture(width, height, false);
    for (std::size_t i = 0; i < picture.grey.size(); ++i)
    {
        // The remainder by width comes first, so each row starts again at the first level even
        // when width is no multiple of the count. The list must not be empty, as its size is a
        // divisor.
        picture.grey[i] = std::data(levels)[i % std::size_t(width) % levels.size()];
    }
    return picture;
}

// Widens the levels to int so that they compare with plain int lists; count may not exceed the
// page's pixel count.
std::vector<int> FirstRow(const PageGrey& page, std::size_t count)
{
    return std::vector<int>(page.begin(), page.begin() + std::ptrdiff_t(count));
}
} // namespace

TEST(Placement, SmoothShrinkingAveragesTheCoveredArea)
{
    CPictureSettings settings;
    settings.fit = EFit::Stretch;
    // 192 to 128 columns: each page pixel covers one and a half source
    // pixels: (0 + 90 / 2) / 1.5 = 30, (90 / 2 + 180) / 1.5 = 150.
    const PageGrey page = PlacedGrey(Columns(192, 64, {0, 90, 180}), settings);
    // Three source columns make two page columns, so the pair 30, 150 repeats across the page and
    // the odd column 127 holds 150.
    EXPECT_EQ(FirstRow(page, 4), (std::vector<int>{30, 150, 30, 150}));
    EXPECT_EQ(At(page, 127, 63), 150);
    // A 2 x 2 checkerboard halved: (0 + 255 + 255 + 0) / 4 = 127.5, rounded up.
    CGreyPicture board = MakeGreyPicture(256, 128, false);
    for (std::size_t i = 0; i < board.grey.size(); ++i)
    {
        board.grey[i] = (i % 256 + i / 256) % 2 == 0 ? 0 : 255;
    }
    EXPECT_EQ(PlacedGrey(board, settings), FlatPage(128));
}

TEST(Placement, NearestTakesThePixelUnderEachCentre)
{
    CPictureSettings settings;
    settings.fit = EFit::Stretch;
    settings.filter = EFilter::Nearest;
    // Page pixel i shows source pixel floor((2i + 1) * 192 / 256): 0, 2, 3, 5.
    const PageGrey page = PlacedGrey(Columns(192, 64, {0, 90, 180}), settings);
    // Source columns 0, 2, 3 and 5 hold levels 0, 180, 0 and 180; the 90 is skipped, not blended
    // in.
    EXPECT_EQ(FirstRow(page, 4), (std::vector<int>{0, 180, 0, 180}));
    // Growing 64 to 128: every source pixel twice.
    const PageGrey grown = PlacedGrey(Columns(64, 64, {0, 200}), settings);
    EXPECT_EQ(FirstRow(grown, 6), (std::vector<int>{0, 0, 200, 200, 0, 0}));
}

TEST(Placement, SmoothGrowingIsLinearBetweenPixelCentres)
{
    CPictureSettings settings;
    settings.fit = EFit::Stretch;
    // 64 to 128 columns: page pixel i's centre lies at (2i + 1) / 4 - 1/2 in
    // source pixels: -1/4 (the edge pixel), 1/4, 3/4, 5/4, 7/4, ...
    const PageGrey page = PlacedGrey(Columns(64, 64, {0, 200}), settings);
    // At 1/4 the value is 3/4 * 0 + 1/4 * 200 = 50. At 5/4 it lies between source pixels 1 and 2:
    // 3/4 * 200 + 1/4 * 0 = 150.
    EXPECT_EQ(FirstRow(page, 6), (std::vector<int>{0, 50, 150, 150, 50, 50}));
    EXPECT_EQ(At(page, 127, 0), 200); // 63.25: the last pixel continues outwards
}

// The two cases that combine a quarter turn with a flip fix the order. Turning 1 2 3 / 4 5 6 gives
// 4 1 / 5 2 / 6 3, and a horizontal flip then gives 1 4 / 2 5 / 3 6. Flipping first would give 6 3
// / 5 2 / 4 1, the result listed for the vertical flip.
TEST(Orientation, TurnsClockwiseThenFlips)
{
    CGreyPicture picture = MakeGreyPicture(3, 2, false);
    picture.grey = {1, 2, 3, 4, 5, 6};
    const struct
    {
        ERotation rotation;
        EFlip flip;
        std::int32_t width;
        std::vector<std::uint8_t> grey;
    } cases[] = {
        {ERotation::None, EFlip::None, 3, {1, 2, 3, 4, 5, 6}},
        {ERotation::Clockwise90, EFlip::None, 2, {4, 1, 5, 2, 6, 3}},
        {ERotation::Clockwise180, EFlip::None, 3, {6, 5, 4, 3, 2, 1}},
        {ERotation::Clockwise270, EFlip::None, 2, {3, 6, 2, 5, 1, 4}},
        {ERotation::None, EFlip::Horizontal, 3, {3, 2, 1, 6, 5, 4}},
        {ERotation::None, EFlip::Vertical, 3, {4, 5, 6, 1, 2, 3}},
        {ERotation::None, EFlip::Both, 3, {6, 5, 4, 3, 2, 1}},
        {ERotation::Clockwise90, EFlip::Horizontal, 2, {1, 4, 2, 5, 3, 6}},
        {ERotation::Clockwise90, EFlip::Vertical, 2, {6, 3, 5, 2, 4, 1}},
    };
    for (const auto& c : cases)
    {
        const CGreyPicture turned = OrientPicture(picture, c.rotation, c.flip);
        EXPECT_EQ(turned.width, c.width) << int(c.rotation) << " " << int(c.flip);
        // The pixel count stays 6, so the height follows from the width: 3 for a quarter turn,
        // otherwise 2.
        EXPECT_EQ(turned.height, 6 / c.width);
        EXPECT_EQ(turned.grey, c.grey) << int(c.rotation) << " " << int(c.flip);
    }
    // The alpha turns with the grey.
    picture.alpha = {10, 20, 30, 40, 50, 60};
    // Each alpha is ten times the grey at its place, so the expected list is ten times the grey of
    // the Clockwise90 case.
    EXPECT_EQ(OrientPicture(picture, ERotation::Clockwise90, EFlip::None).alpha,
              (std::vector<std::uint8_t>{40, 10, 50, 20, 60, 30}));
}
