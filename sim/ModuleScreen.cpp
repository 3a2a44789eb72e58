/*
 * Turns each pixel of the page into three equal bytes, row by row from y = 0, and hands that
 * buffer on for conversion and writing as a BMP.
 */
#include "sim/ModuleScreen.h"

#include "image/BmpCodec.h"

#include <algorithm>

std::vector<std::uint8_t> ScreenToRgb(const OledPageImage& screen)
{
    std::vector<std::uint8_t> rgb(std::size_t(kPageColumns) * kPageRows * 3);
    for (int y = 0; y < kPageRows; ++y)
    {
        for (int x = 0; x < kPageColumns; ++x)
        {
            const std::uint8_t value = IsPagePixelLit(screen, x, y) ? 255 : 0;
            // Pixel x = 5, y = 2 starts at byte 3 * (128 * 2 + 5) = 783.
            std::fill_n(&rgb[std::size_t(3 * (kPageColumns * y + x))], 3, value);
        }
    }
    return rgb;
}

bool WriteScreenBmp(const OledPageImage& screen, const std::filesystem::path& path)
{
    return WriteBmpFile(RgbToBmpRows(ScreenToRgb(screen)), path);
}
