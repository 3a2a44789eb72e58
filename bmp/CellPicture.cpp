/*
 * Samples every canvas cell once and stores its colour unchanged as a pixel of a 128 x 64 RGB
 * image.
 */
#include "bmp/CellPicture.h"

#include "canvas/CCellSampler.h"

std::vector<std::uint8_t> SampleCellsToRgb(const CCellSampler& sampler)
{
    std::vector<std::uint8_t> rgb(kPageRgbSize);
    for (std::int32_t column = 0; column < kCellColumns; ++column)
    {
        for (std::int32_t row = 0; row < kCellRows; ++row)
        {
            const COLORREF color = sampler.SampleCell(column, row);
            // A row takes 128 * 3 = 384 bytes, so column 2 of row 1 starts at byte 390.
            std::uint8_t* pixel = &rgb[std::size_t(384 * row + 3 * column)];
            pixel[0] = RedOf(color);
            pixel[1] = GreenOf(color);
            pixel[2] = BlueOf(color);
        }
    }
    return rgb;
}
