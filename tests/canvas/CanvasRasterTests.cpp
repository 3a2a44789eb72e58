/*
 * Fills rectangles of many shapes into small rasters and compares every pixel with a plain
 * containment check, so a slip in a fast fill path shows up as one wrong pixel. Each mix of width,
 * colour and rectangle gets its own raster, so no case sees pixels left by another.
 */
#include "canvas/CCanvasRaster.h"

#include <gtest/gtest.h>

// FillRect writes narrow rows eight bytes at a time and copies wide ones from
// their first pixels; every width, start and colour must still give exactly
// the clipped rectangle and touch nothing else.
TEST(CanvasRaster, FillRectFillsExactlyTheClippedRectangle)
{
    const COLORREF background = RgbColor(0xA1, 0xB2, 0xC3);
    const COLORREF colours[] = {RgbColor(0x12, 0x34, 0x56), kWhite, kBlack};
    // The list includes an empty rectangle (6 to 6), one wholly below the four rows, and {20, 0,
    // 25, 4}, which misses the raster of width 20 but lies inside that of width 101.
    const RECT rects[] = {
        {0, 1, 1, 3},   {3, 0, 5, 4},     {1, 1, 4, 2},   {7, 2, 12, 3},  {2, 0, 13, 4},
        {0, 0, 20, 4},  {5, 1, 14, 3},    {-3, 1, 2, 2},  {17, 0, 25, 4}, {4, -2, 9, 1},
        {4, 3, 9, 9},   {-5, -5, 30, 30}, {20, 0, 25, 4}, {3, 4, 8, 6},   {6, 1, 6, 3},
        {0, 0, 101, 4}, {1, 1, 100, 3},   {9, 0, 92, 4},  {-1, 2, 57, 3},
    };
    for (const std::int32_t width : {20, 101})
    {
        for (const COLORREF colour : colours)
        {
            for (const RECT& rect : rects)
            {
                SCOPED_TRACE(testing::Message()
                             << "colour " << std::hex << colour << std::dec << " rect " << rect.left
                             << "," << rect.top << " - " << rect.right << "," << rect.bottom
                             << " on " << width);
                CCanvasRaster raster;
                ASSERT_TRUE(raster.Create(width, 4));
                raster.FillRect(RECT{0, 0, width, 4}, background);
                raster.FillRect(rect, colour);
                for (std::int32_t y = 0; y < 4; ++y)
                {
                    for (std::int32_t x = 0; x < width; ++x)
                    {
                        // Contains gets the unclipped rectangle; the loops visit only raster
                        // pixels, which does the clipping.
                        ASSERT_EQ(raster.PixelAt(x, y), rect.Contains(x, y) ? colour : background)
                            << "pixel " << x << ", " << y;
                    }
                }
            }
        }
    }
}
