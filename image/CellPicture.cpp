/*
 * Moves pictures between packed 128 x 64 RGB bytes and canvas cells, one pixel to a cell. Filling
 * reduces each pixel to black or white by luminance, and page bits take the same path once
 * expanded to RGB. Sampling goes the other way and keeps the sampled colour as it is.
 */
#include "image/CellPicture.h"

#include "canvas/CCanvas.h"
#include "picture/GreyPicture.h"

COLORREF CellColorByLuminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return Luminance(red, green, blue) > 200.0 ? kWhite : kBlack;
}

void FillCellsFromRgb(CCanvas& canvas, std::span<const std::uint8_t> rgb)
{
    for (std::int32_t column = 0; column < kCellColumns; ++column)
    {
        for (std::int32_t row = 0; row < kCellRows; ++row)
        {
            // Row 2, column 5 starts at byte 384 * 2 + 3 * 5 = 783; rgb must hold all 24,576
            // bytes.
            const std::uint8_t* pixel = &rgb[std::size_t(384 * row + 3 * column)];
            canvas.FillCell(column, row, CellColorByLuminance(pixel[0], pixel[1], pixel[2]));
        }
    }
}

void FillCellsFromPageBits(CCanvas& canvas, const PageBits& bits)
{
    FillCellsFromRgb(canvas, PageBitsToRgb(bits));
}

std::vector<std::uint8_t> SampleCellsToRgb(const CCellSampler& sampler)
{
    std::vector<std::uint8_t> rgb(kPageRgbSize);
    for (std::int32_t column = 0; column < kCellColumns; ++column)
    {
        for (std::int32_t row = 0; row < kCellRows; ++row)
        {
            const COLORREF color = sampler.SampleCell(column, row);
            std::uint8_t* pixel = &rgb[std::size_t(384 * row + 3 * column)];
            pixel[0] = RedOf(color);
            pixel[1] = GreenOf(color);
            pixel[2] = BlueOf(color);
        }
    }
    return rgb;
}
