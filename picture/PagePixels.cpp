/*
 * Expands a page of one byte per pixel into RGB triples, counting any nonzero byte as lit.
 */
#include "picture/PagePixels.h"

std::vector<std::uint8_t> PageBitsToRgb(const PageBits& bits)
{
    std::vector<std::uint8_t> rgb(3 * kPagePixelCount);
    for (std::size_t i = 0; i < kPagePixelCount; ++i)
    {
        const std::uint8_t level = bits[i] != 0 ? 255 : 0;
        rgb[3 * i] = level;
        rgb[3 * i + 1] = level;
        rgb[3 * i + 2] = level;
    }
    return rgb;
}
