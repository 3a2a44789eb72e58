#include "image/CellPicture.h"

#include "canvas/CCanvas.h"

COLORREF CellColorByLuminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const double luminance = (0.587 * double(green) + 0.299 * double(red)) + 0.114 * double(blue);
    return luminance > 200.0 ? kWhite : kBlack;
}

void FillCellsFromRgb(CCanvas& canvas, std::span<const std::uint8_t> rgb)
{
    for (std::int32_t column = 0; column < kCellColumns; ++column)
    {
        for (std::int32_t row = 0; row < kCellRows; ++row)
        {
            const std::uint8_t* pixel = &rgb[std::size_t(384 * row + 3 * column)];
            canvas.FillCell(column, row, CellColorByLuminance(pixel[0], pixel[1], pixel[2]));
        }
    }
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
