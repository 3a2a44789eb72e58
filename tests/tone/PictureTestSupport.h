#pragma once

#include "tone/GreyPicture.h"
#include "tone/PagePixels.h"

#include <numeric>
#include <string>

// A picture of one grey level, opaque.
inline CGreyPicture FlatPicture(std::int32_t width, std::int32_t height, std::uint8_t level)
{
    CGreyPicture picture = MakeGreyPicture(width, height, false);
    std::fill(picture.grey.begin(), picture.grey.end(), level);
    return picture;
}

inline PageGrey FlatPage(std::uint8_t level)
{
    PageGrey page;
    page.fill(level);
    return page;
}

// A page's pixels by rows from the top: 1 lit, 0 dark.
using RowBits = std::array<std::uint8_t, kPagePixelCount>;
inline RowBits RowBitsOf(const OledPageImage& page)
{
    RowBits bits{};
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        for (std::int32_t x = 0; x < kPageColumns; ++x)
        {
            bits[std::size_t(y) * kPageColumns + std::size_t(x)] = page.Lit(x, y) ? 1 : 0;
        }
    }
    return bits;
}

inline double LitShare(const RowBits& bits)
{
    return double(std::accumulate(bits.begin(), bits.end(), 0)) / double(bits.size());
}
inline double LitShare(const OledPageImage& page)
{
    return LitShare(RowBitsOf(page));
}

// The pixels where actual differs from expected, the first eight of them as
// "(x, y) expected E, got A", and how many differ in all; empty when none.
inline std::string PageBitsDifferences(const RowBits& expected, const RowBits& actual)
{
    std::string text;
    std::size_t count = 0;
    for (std::size_t i = 0; i < kPagePixelCount; ++i)
    {
        if (expected[i] == actual[i])
        {
            continue;
        }
        if (++count <= 8)
        {
            text += "(" + std::to_string(i % kPageColumns) + ", " +
                    std::to_string(i / kPageColumns) + ") expected " + std::to_string(expected[i]) +
                    ", got " + std::to_string(actual[i]) + "; ";
        }
    }
    if (count > 0)
    {
        text += std::to_string(count) + " pixels differ";
    }
    return text;
}
inline std::string PageBitsDifferences(const RowBits& expected, const OledPageImage& actual)
{
    return PageBitsDifferences(expected, RowBitsOf(actual));
}
