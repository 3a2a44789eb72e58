/*
 * Fills a canvas from a page and samples it back, and expects the same RGB bytes, since a picture
 * of pure black and white loses nothing on the way.
 */
#include "bmp/CellPicture.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasPage.h"

#include <gtest/gtest.h>

TEST(CellPicture, FillAndSampleAreInverseOnBlackAndWhite)
{
    std::vector<std::uint8_t> rgb(kPageRgbSize);
    for (int row = 0; row < kCellRows; ++row)
    {
        for (int column = 0; column < kCellColumns; ++column)
        {
            const std::uint8_t value = (column * 7 + row * 3) % 5 == 0 ? 255 : 0;
            std::fill_n(&rgb[std::size_t(384 * row + 3 * column)], 3, value);
        }
    }
    CCanvas canvas;
    ASSERT_TRUE(canvas.SetUpCanvas(0, 0));
    FillCellsFromPage(canvas, PageFromRgb(rgb));
    // Cell (0, 0) gives 0 % 5 = 0, so white; cell (1, 0) gives 7 % 5 = 2, so black.
    EXPECT_EQ(canvas.SampleCell(0, 0), kWhite);
    EXPECT_EQ(canvas.SampleCell(1, 0), kBlack);
    EXPECT_EQ(SampleCellsToRgb(canvas), rgb);
}
