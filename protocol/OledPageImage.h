#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::int32_t kPageColumns = 128;
constexpr std::int32_t kPageRows = 64;
constexpr std::size_t kPageImageSize = std::size_t(kPageColumns) * kPageRows / 8;

// The byte and the bit of pixel (x, y) in the module's layout; x 0-127, y 0-63.
constexpr std::size_t PageByteIndex(std::int32_t x, std::int32_t y)
{
    return std::size_t(kPageColumns * (y / 8) + x);
}
constexpr std::uint8_t PageBitMask(std::int32_t y)
{
    return std::uint8_t(1u << (y % 8));
}

// The page: the program's one form of a 128 x 64 picture of lit (white) and
// dark pixels, as the module stores it. It is its 1024 bytes (the array's
// elements, what the line carries and the module keeps), one byte for the 8
// pixels of one column within a band of 8 rows: pixel (x, y) is bit y mod 8
// (bit 0 is the band's top row) of byte 128 * (y / 8) + x, and a lit pixel
// is 1. OledPageImage{} is dark all over.
//
// The other forms are reached from here each by one road: the canvas cells
// (canvas/CanvasPage.h), the 128 x 64 RGB image of the picture files
// (bmp/PageRgb.h) and the window's QImage (editor/PageQImage.h).
struct OledPageImage : std::array<std::uint8_t, kPageImageSize>
{
    // Pixel (x, y); x 0-127, y 0-63.
    constexpr bool Lit(std::int32_t x, std::int32_t y) const
    {
        return ((*this)[PageByteIndex(x, y)] & PageBitMask(y)) != 0;
    }
    constexpr void SetLit(std::int32_t x, std::int32_t y, bool bLit)
    {
        std::uint8_t& byte = (*this)[PageByteIndex(x, y)];
        byte = bLit ? std::uint8_t(byte | PageBitMask(y)) : std::uint8_t(byte & ~PageBitMask(y));
    }

    // Every lit pixel dark and every dark one lit.
    constexpr void Invert()
    {
        for (std::uint8_t& byte : *this)
        {
            byte = std::uint8_t(~byte);
        }
    }
};
