/*
 * Renders pictures of a single colour or grey level and checks that pixels come out lit or dark as
 * the luminance, threshold, transparency and background demand. The two case tables feed
 * parameterised tests: one takes a colour through GreyFromRgb into a grey picture, the other sets
 * grey and alpha directly, and both hand the picture to RenderPage with their settings. The row
 * converters are also tested alone, first on a few known colours and then on every 24-bit colour.
 * The last test looks at single pixels, to find where a contained picture ends and the background
 * begins.
 */
#include "tests/support/CaseName.h"
#include "tests/tone/PictureTestSupport.h"
#include "tone/PicturePipeline.h"

#include <cmath>
#include <gtest/gtest.h>

// Without dithering a pixel is lit when its luminance
// (0.587 G + 0.299 R) + 0.114 B, in doubles, is above the threshold, 200
// unless given; with a method the default is 128.
namespace
{
struct CThresholdCase
{
    // Goes into the name of the generated test, which GoogleTest wants unique within the suite and
    // made of letters, digits and underscores.
    const char* name;
    std::uint8_t red, green, blue;
    // Empty leaves the choice to the renderer, which is how the default thresholds get tested.
    std::optional<std::int32_t> threshold;
    EDither dither;
    bool bLit;
};

// clang-format off
const CThresholdCase kThresholdCases[] = {
    // Grey v has the luminance v (a hair below in doubles, never above).
    {"Grey199Default", 199, 199, 199, std::nullopt, EDither::None, false},
    {"Grey200Default", 200, 200, 200, std::nullopt, EDither::None, false},
    {"Grey201Default", 201, 201, 201, std::nullopt, EDither::None, true},
    {"Grey127At128", 127, 127, 127, 128, EDither::None, false},
    {"Grey128At128", 128, 128, 128, 128, EDither::None, false},
    {"Grey129At128", 129, 129, 129, 128, EDither::None, true},
    {"Grey128At127", 128, 128, 128, 127, EDither::None, true},
    // Pure red 255: 76.245. Pure green 255: 149.685. Pure blue 255: 29.07.
    {"RedAt75", 255, 0, 0, 75, EDither::None, true},
    {"RedAt76", 255, 0, 0, 76, EDither::None, true},
    {"RedAt77", 255, 0, 0, 77, EDither::None, false},
    {"GreenAt148", 0, 255, 0, 148, EDither::None, true},
    {"GreenAt149", 0, 255, 0, 149, EDither::None, true},
    {"GreenAt150", 0, 255, 0, 150, EDither::None, false},
    {"BlueAt28", 0, 0, 255, 28, EDither::None, true},
    {"BlueAt29", 0, 0, 255, 29, EDither::None, true},
    {"BlueAt30", 0, 0, 255, 30, EDither::None, false},
    // Red 167: 49.933; red 168: 50.232.
    {"Red167At50", 167, 0, 0, 50, EDither::None, false},
    {"Red168At50", 168, 0, 0, 50, EDither::None, true},
    // Green 85: 49.895; green 86: 50.482. Blue 175: 19.95; blue 176: 20.064.
    {"Green85At50", 0, 85, 0, 50, EDither::None, false},
    {"Green86At50", 0, 86, 0, 50, EDither::None, true},
    {"Blue175At20", 0, 0, 175, 20, EDither::None, false},
    {"Blue176At20", 0, 0, 176, 20, EDither::None, true},
    // Exactly 200 on paper, 200.00000000000003 in doubles: lit, as OPEN has it.
    {"JustAbove200InDoubles", 144, 226, 213, std::nullopt, EDither::None, true},
    // Yellow 225.93, cyan 178.755.
    {"YellowDefault", 255, 255, 0, std::nullopt, EDither::None, true},
    {"CyanDefault", 0, 255, 255, std::nullopt, EDither::None, false},
    // With a Bayer matrix white is lit everywhere and black nowhere.
    {"WhiteBayer", 255, 255, 255, std::nullopt, EDither::Bayer4, true},
    {"BlackBayer", 0, 0, 0, std::nullopt, EDither::Bayer4, false},
};
// clang-format on

class ThresholdTest : public ::testing::TestWithParam<CThresholdCase>
{
};
} // namespace

TEST_P(ThresholdTest, LightsAPixelWhenItsLuminanceIsAboveTheThreshold)
{
    const CThresholdCase& c = GetParam();
    const std::uint8_t rgb[3] = {c.red, c.green, c.blue};
    CGreyPicture picture = MakeGreyPicture(kPageColumns, kPageRows, false);
    // Each pixel is converted by itself from the same three bytes, so the case covers the colour
    // conversion as well as the threshold.
    for (std::uint8_t& level : picture.grey)
    {
        GreyFromRgb(rgb, 1, &level);
    }
    CPictureSettings settings;
    settings.threshold = c.threshold;
    settings.dither = c.dither;
    const RowBits bits = RowBitsOf(RenderPage(picture, settings));
    // The share must be exactly 1 or 0, so a single stray pixel fails the case; for the Bayer rows
    // this means no entry of the matrix may darken white or light black.
    EXPECT_EQ(LitShare(bits), c.bLit ? 1.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Colours, ThresholdTest, ::testing::ValuesIn(kThresholdCases), CaseName());

// Rounding up keeps the comparison with a whole threshold exact: the level is above it just when
// the luminance is. Red's 76.245 becomes 77, lit at 76 and dark at 77; rounded to the nearest, 76,
// it would wrongly be dark at 76.
TEST(GreyLevel, IsTheSmallestWholeNumberNotBelowTheLuminance)
{
    EXPECT_EQ(GreyLevel(0, 0, 0), 0);
    EXPECT_EQ(GreyLevel(255, 255, 255), 255);
    EXPECT_EQ(GreyLevel(255, 0, 0), 77);  // 76.245
    EXPECT_EQ(GreyLevel(0, 255, 0), 150); // 149.685
    EXPECT_EQ(GreyLevel(0, 0, 255), 30);  // 29.07
    // A grey's luminance in doubles must not come out even a hair above v, or the ceiling would be
    // v + 1.
    for (int v = 0; v < 256; ++v)
    {
        EXPECT_EQ(GreyLevel(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)), v);
    }
    // Alpha is the top byte, then red, green and blue. The colours are pure ones with alphas 128,
    // 0 and 255, and the greys expected are those of the opaque colours: alpha is handed on
    // separately and not mixed in here.
    const std::uint32_t argb[] = {0x80FF0000, 0x0000FF00, 0xFF0000FF};
    std::uint8_t grey[3] = {};
    std::uint8_t alpha[3] = {};
    GreyFromArgb32(argb, 3, grey, alpha);
    EXPECT_EQ((std::vector<int>{grey[0], grey[1], grey[2]}), (std::vector<int>{77, 150, 30}));
    EXPECT_EQ((std::vector<int>{alpha[0], alpha[1], alpha[2]}), (std::vector<int>{128, 0, 255}));
}

// Every colour of 24 bits, through each of the row converters, against the
// rule itself: the ceiling of the luminance in doubles, at most 255.
TEST(GreyLevel, OfEveryColourIsTheCeilingOfItsLuminanceInEveryConverter)
{
    // One row of 256 pixels per pair of red and green, with blue as the position in the row; the
    // buffers are refilled for each of the 65,536 rows.
    std::vector<std::uint8_t> rgb(256 * 3);
    std::vector<std::uint8_t> rgba(256 * 4);
    std::vector<std::uint32_t> argb(256);
    std::vector<std::uint8_t> fromRgb(256);
    std::vector<std::uint8_t> fromRgba(256);
    std::vector<std::uint8_t> fromArgb(256);
    std::vector<std::uint8_t> alpha(256);
    // Counted and checked once at the end, since an expectation per colour would run over 16
    // million times and could flood the output.
    std::size_t wrong = 0;
    for (std::uint32_t red = 0; red < 256; ++red)
    {
        for (std::uint32_t green = 0; green < 256; ++green)
        {
            for (std::uint32_t blue = 0; blue < 256; ++blue)
            {
                rgb[3 * blue] = rgba[4 * blue] = std::uint8_t(red);
                rgb[3 * blue + 1] = rgba[4 * blue + 1] = std::uint8_t(green);
                rgb[3 * blue + 2] = rgba[4 * blue + 2] = std::uint8_t(blue);
                rgba[4 * blue + 3] = 255;
                argb[blue] = 0xFF000000u | red << 16 | green << 8 | blue;
            }
            GreyFromRgb(rgb.data(), 256, fromRgb.data());
            GreyFromRgba(rgba.data(), 256, fromRgba.data(), alpha.data());
            // Null here means the caller doesn't want the alpha values.
            GreyFromArgb32(argb.data(), 256, fromArgb.data(), nullptr);
            for (std::uint32_t blue = 0; blue < 256; ++blue)
            {
                const double luminance =
                    Luminance(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue));
                // The cap keeps the cast within a byte whatever the doubles give for white.
                const auto expected = std::uint8_t(std::min(255.0, std::ceil(luminance)));
                // A colour counts once, even when several converters get it wrong.
                wrong += fromRgb[blue] != expected || fromRgba[blue] != expected ||
                                 fromArgb[blue] != expected
                             ? 1
                             : 0;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

namespace
{
// Transparency over the background, then the threshold: the level is
// (grey * alpha + background * (255 - alpha)) / 255 rounded, lit above 127
// here so that half transparency shows: white at alpha 128 over black is
// 128 (lit), black at alpha 128 over white is 127 (dark).
struct CAlphaCase
{
    const char* name;
    std::uint8_t grey;
    std::uint8_t alpha;
    EBackground background;
    bool bLit; // before inverting
};

// At alpha 0 the background alone decides, so clear white over black is dark and clear black over
// white is lit; at 255 the grey alone decides.
const CAlphaCase kAlphaCases[] = {
    {"WhiteClearOverWhite", 255, 0, EBackground::White, true},
    {"WhiteClearOverBlack", 255, 0, EBackground::Black, false},
    {"WhiteHalfOverWhite", 255, 128, EBackground::White, true},
    {"WhiteHalfOverBlack", 255, 128, EBackground::Black, true},
    {"WhiteOpaqueOverWhite", 255, 255, EBackground::White, true},
    {"WhiteOpaqueOverBlack", 255, 255, EBackground::Black, true},
    {"BlackClearOverWhite", 0, 0, EBackground::White, true},
    {"BlackClearOverBlack", 0, 0, EBackground::Black, false},
    {"BlackHalfOverWhite", 0, 128, EBackground::White, false},
    {"BlackHalfOverBlack", 0, 128, EBackground::Black, false},
    {"BlackOpaqueOverWhite", 0, 255, EBackground::White, false},
    {"BlackOpaqueOverBlack", 0, 255, EBackground::Black, false},
};

class TransparencyTest : public ::testing::TestWithParam<CAlphaCase>
{
};
} // namespace

TEST_P(TransparencyTest, CompositesOverTheBackgroundAndInvertsLast)
{
    const CAlphaCase& c = GetParam();
    CGreyPicture picture = FlatPicture(kPageColumns, kPageRows, c.grey);
    // Alpha needs one entry per pixel, because compositing reads it at the same index as grey.
    picture.alpha.assign(picture.PixelCount(), c.alpha);
    for (const bool bInvert : {false, true})
    {
        CPictureSettings settings;
        settings.background = c.background;
        settings.threshold = 127;
        settings.bInvert = bInvert;
        // Inverting flips the expected result in every case. This pins the order: were the grey
        // inverted before compositing, WhiteClearOverBlack would stay dark in both runs, as alpha
        // 0 hides the grey.
        EXPECT_EQ(LitShare(RenderPage(picture, settings)), c.bLit != bInvert ? 1.0 : 0.0)
            << (bInvert ? "inverted" : "as it is");
    }
}

INSTANTIATE_TEST_SUITE_P(Alpha, TransparencyTest, ::testing::ValuesIn(kAlphaCases), CaseName());

// The background also fills what a contained picture leaves uncovered.
TEST(Background, FillsThePlacesThePictureDoesNotCover)
{
    const CGreyPicture square = FlatPicture(10, 10, 0); // contained: 64 x 64 from x = 32
    for (const EBackground background : {EBackground::White, EBackground::Black})
    {
        CPictureSettings settings;
        settings.background = background;
        // The first entries are the top row from the left, so an index below is simply x.
        const RowBits bits = RowBitsOf(RenderPage(square, settings));
        const std::uint8_t expected = background == EBackground::White ? 1 : 0;
        EXPECT_EQ(bits[0], expected);
        EXPECT_EQ(bits[31], expected);
        // The black picture covers x = 32 to 95 and stays dark over either background. Checking 31
        // against 32 and 95 against 96 catches a placement that is off by one pixel when the
        // background is white.
        EXPECT_EQ(bits[32], 0);
        EXPECT_EQ(bits[95], 0);
        EXPECT_EQ(bits[96], expected);
    }
}
