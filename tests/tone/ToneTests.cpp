#include "tests/tone/PictureTestSupport.h"
#include "tone/Tone.h"

#include <gtest/gtest.h>

TEST(Tone, NoBrightnessAndNoContrastChangeNothing)
{
    PageGrey page;
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        page[i] = std::uint8_t(i % 256);
    }
    const PageGrey before = page;
    AdjustBrightnessContrast(page, 0, 0);
    EXPECT_EQ(page, before);
    const std::array<std::uint8_t, 256> curve = ToneCurve(0, 0);
    for (std::size_t v = 0; v < curve.size(); ++v)
    {
        EXPECT_EQ(curve[v], v);
    }
}

// The ends of the ranges, from the formula: contrast -100 is slope 0 at
// 127.5 (rounded up); contrast 100 a step at the middle, moved by brightness
// b to (100 - b) / 200 of the range (at 63.75 for 50, 191.25 for -50);
// brightness +-100 at contrast 0 moves every level by the whole range;
// brightness 40 adds 102.
TEST(Tone, EndsOfTheRangesFollowTheFormula)
{
    const struct
    {
        std::int32_t brightness, contrast;
        std::uint8_t level, expected;
    } cases[] = {
        {0, -100, 0, 128},    {0, -100, 255, 128},  {0, 100, 127, 0},   {0, 100, 128, 255},
        {0, 100, 0, 0},       {0, 100, 255, 255},   {100, 0, 0, 255},   {-100, 0, 255, 0},
        {40, 0, 0, 102},      {40, 0, 100, 202},    {40, 0, 153, 255},  {-40, 0, 200, 98},
        {-100, -100, 77, 0},  {100, -100, 77, 255}, {50, 100, 64, 255}, {-50, 100, 190, 0},
        {-50, 100, 192, 255},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ToneCurve(c.brightness, c.contrast)[c.level], c.expected)
            << c.brightness << "x" << c.contrast << " at " << int(c.level);
    }
}

// Levels as ImageMagick 6.9 gives them (convert ramp.png -brightness-contrast
// BxC -depth 8), within a level: it rounds through 16-bit samples.
TEST(Tone, AgreesWithImageMagickWithinALevel)
{
    const struct
    {
        std::int32_t brightness, contrast;
        std::uint8_t level, magick;
    } cases[] = {
        {20, 30, 0, 0},      {20, 30, 32, 38},    {20, 30, 64, 90},    {20, 30, 100, 149},
        {20, 30, 128, 195},  {20, 30, 160, 247},  {20, 30, 200, 255},  {-40, -60, 0, 18},
        {-40, -60, 64, 39},  {-40, -60, 128, 60}, {-40, -60, 200, 83}, {-40, -60, 255, 101},
        {60, -30, 0, 172},   {60, -30, 64, 211},  {60, -30, 128, 251}, {-20, 80, 128, 0},
        {-20, 80, 160, 146}, {-20, 80, 200, 255},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(ToneCurve(c.brightness, c.contrast)[c.level], c.magick, 1)
            << c.brightness << "x" << c.contrast << " at " << int(c.level);
    }
}
