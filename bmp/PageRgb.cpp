/*
 * Converts between a page, which holds one bit a pixel, and an RGB image with three bytes a pixel.
 * Going to a page keeps only lit or dark; the colours are lost.
 */
#include "bmp/PageRgb.h"

#include "tone/GreyPicture.h"

#include <algorithm>

bool IsLitPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Yellow (255, 255, 0) gives about 225.9 and is lit; pure green gives about 149.7 and is dark.
    return Luminance(red, green, blue) > 200.0;
}

OledPageImage PageFromRgb(std::span<const std::uint8_t> rgb)
{
    OledPageImage page{};
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        const std::uint8_t* pixel = &rgb[std::size_t(3 * kPageColumns * y)];
        // Eight successive rows share these 128 bytes, each adding its own bit, so the page has to
        // start zeroed.
        std::uint8_t* band = &page[PageByteIndex(0, y)];
        for (std::int32_t x = 0; x < kPageColumns; ++x, pixel += 3)
        {
            if (IsLitPixel(pixel[0], pixel[1], pixel[2]))
            {
                band[x] = std::uint8_t(band[x] | PageBitMask(y));
            }
        }
    }
    return page;
}

std::vector<std::uint8_t> PageToRgb(const OledPageImage& page)
{
    std::vector<std::uint8_t> rgb(kPageRgbSize);
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            std::fill_n(&rgb[std::size_t(3 * (kPageColumns * y + x))], 3,
                        page.Lit(x, y) ? 0xFF : 0x00);
        }
    }
    return rgb;
}
