#include "bmp/PageRgb.h"
#include "canvas/CanvasPage.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>

// The cell a picture pixel becomes when a picture file is opened.
TEST(CellColorByLuminance, ThresholdAndOrderOfOperations)
{
    struct Case
    {
        const char* name;
        std::uint8_t r, g, b;
        COLORREF expected;
    };
    const Case cases[] = {
        {"grey 200 is exactly the threshold", 200, 200, 200, kBlack},
        {"grey 201", 201, 201, 201, kWhite},
        {"white", 255, 255, 255, kWhite},
        {"black", 0, 0, 0, kBlack},
        {"yellow, about 225.9", 255, 255, 0, kWhite},
        {"green, about 149.7", 0, 255, 0, kBlack},
        {"cyan, about 178.8", 0, 255, 255, kBlack},
        // The exact weighted sum is 200, but the stated order of operations
        // in doubles gives 200.00000000000003.
        {"144, 226, 213 rounds above 200", 144, 226, 213, kWhite},
        // Where the cell's rule (red 255) would say lit, the pixel's says dark:
        // a picture's pure red has a luminance of about 76.2.
        {"red, about 76.2", 255, 0, 0, kBlack},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CellColor(IsLitPixel(c.r, c.g, c.b)), c.expected) << c.name;
    }
}

namespace
{
std::vector<std::uint8_t> RgbOf(const std::function<std::array<std::uint8_t, 3>(int, int)>& pixel)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kPageRows; ++y)
    {
        for (int x = 0; x < kPageColumns; ++x)
        {
            const std::array<std::uint8_t, 3> p = pixel(x, y);
            rgb.insert(rgb.end(), p.begin(), p.end());
        }
    }
    return rgb;
}
} // namespace

TEST(PageRgb, EveryPixelByItsLuminanceIntoTheModulesLayout)
{
    // Top-left grey 201 (lit), (5, 10) yellow (lit), (127, 63) pure red
    // (dark), every other pixel grey 200 (dark).
    const std::vector<std::uint8_t> rgb = RgbOf(
        [](int x, int y) -> std::array<std::uint8_t, 3>
        {
            if (x == 0 && y == 0)
            {
                return {201, 201, 201};
            }
            if (x == 5 && y == 10)
            {
                return {255, 255, 0};
            }
            return x == 127 && y == 63 ? std::array<std::uint8_t, 3>{255, 0, 0}
                                       : std::array<std::uint8_t, 3>{200, 200, 200};
        });
    ASSERT_EQ(rgb.size(), kPageRgbSize);
    const OledPageImage page = PageFromRgb(rgb);
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        const std::uint8_t expected = i == 0 ? 0x01 : i == 133 ? 0x04 : 0x00;
        ASSERT_EQ(page[i], expected) << "byte " << i;
    }
}

TEST(PageRgb, LitPixelsAreWhiteAndDarkOnesBlack)
{
    OledPageImage page{};
    page[0] = 0x01;   // (0, 0)
    page[133] = 0x04; // (5, 10)
    const std::vector<std::uint8_t> rgb = PageToRgb(page);
    ASSERT_EQ(rgb.size(), kPageRgbSize);
    for (std::size_t i = 0; i < rgb.size(); i += 3)
    {
        const bool bLit = i == 0 || i == 3 * (128 * 10 + 5);
        ASSERT_EQ(rgb[i], bLit ? 255 : 0) << "byte " << i;
        ASSERT_EQ(rgb[i + 1], rgb[i]);
        ASSERT_EQ(rgb[i + 2], rgb[i]);
    }
    EXPECT_EQ(PageFromRgb(rgb), page) << "the two are inverse on black and white";
}
