/*
 * Checks the rule that turns a colour into black or white, then uses it on a whole page: RGB bytes
 * are drawn into a canvas and sampled back out. The page holds only black and white, which the
 * rule maps to themselves, so the bytes must return unchanged.
 */
#include "canvas/CCanvas.h"
#include "image/CellPicture.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CellColorByLuminance(c.r, c.g, c.b), c.expected) << c.name;
    }
}

TEST(CellPicture, FillAndSampleAreInverseOnBlackAndWhite)
{
    std::vector<std::uint8_t> rgb(kPageRgbSize);
    for (int row = 0; row < kCellRows; ++row)
    {
        for (int column = 0; column < kCellColumns; ++column)
        {
            // White falls where column and row differ by a multiple of 5: in row 0 at columns 0,
            // 5, 10 and so on.
            const std::uint8_t value = (column * 7 + row * 3) % 5 == 0 ? 255 : 0;
            // Rows are 384 bytes apart without padding, 3 bytes to a cell, so row 1, column 2
            // starts at 390.
            std::fill_n(&rgb[std::size_t(384 * row + 3 * column)], 3, value);
        }
    }
    CCanvas canvas;
    ASSERT_TRUE(canvas.SetUpCanvas(0, 0));
    FillCellsFromRgb(canvas, rgb);
    EXPECT_EQ(canvas.SampleCell(0, 0), kWhite);
    EXPECT_EQ(canvas.SampleCell(1, 0), kBlack);
    EXPECT_EQ(SampleCellsToRgb(canvas), rgb);
}
