#include "sim/ModuleScreen.h"

#include "canvas/CanvasTypes.h"
#include "image/BmpCodec.h"

#include <algorithm>

bool IsScreenPixelLit(const OledPageImage& screen, int x, int y)
{
    return (screen[std::size_t(128 * (y / 8) + x)] >> (y % 8) & 1) != 0;
}

std::vector<std::uint8_t> ScreenToRgb(const OledPageImage& screen)
{
    std::vector<std::uint8_t> rgb(std::size_t(kCellColumns) * kCellRows * 3);
    for (int y = 0; y < kCellRows; ++y)
    {
        for (int x = 0; x < kCellColumns; ++x)
        {
            const std::uint8_t value = IsScreenPixelLit(screen, x, y) ? 255 : 0;
            std::fill_n(&rgb[std::size_t(3 * (kCellColumns * y + x))], 3, value);
        }
    }
    return rgb;
}

bool WriteScreenBmp(const OledPageImage& screen, const std::filesystem::path& path)
{
    return WriteBmpFile(RgbToBmpRows(ScreenToRgb(screen)), path);
}
