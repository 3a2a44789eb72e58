#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The picture as the module stores it: 1024 bytes for 128 x 64 pixels, one
// byte for the 8 pixels of one column within a band of 8 rows. Pixel (x, y)
// is bit y mod 8 (bit 0 is the band's top row) of byte 128 * (y / 8) + x; a
// lit (white) pixel is 1.
constexpr std::int32_t kPageColumns = 128;
constexpr std::int32_t kPageRows = 64;
constexpr std::size_t kPageImageSize = std::size_t(kPageColumns) * kPageRows / 8;
using OledPageImage = std::array<std::uint8_t, kPageImageSize>;

// The byte and the bit of pixel (x, y); x 0-127, y 0-63.
constexpr std::size_t PageByteIndex(std::int32_t x, std::int32_t y)
{
    return std::size_t(kPageColumns * (y / 8) + x);
}
constexpr std::uint8_t PageBitMask(std::int32_t y)
{
    return std::uint8_t(1u << (y % 8));
}

// Packing and unpacking, by the layout above.
constexpr bool IsPagePixelLit(const OledPageImage& image, std::int32_t x, std::int32_t y)
{
    return (image[PageByteIndex(x, y)] & PageBitMask(y)) != 0;
}
constexpr void SetPagePixel(OledPageImage& image, std::int32_t x, std::int32_t y, bool bLit)
{
    std::uint8_t& byte = image[PageByteIndex(x, y)];
    byte = bLit ? std::uint8_t(byte | PageBitMask(y)) : std::uint8_t(byte & ~PageBitMask(y));
}
