#pragma once

#include <cstdint>

// Colours as the module's tools have always passed them around: red in bits
// 0-7, green in 8-15, blue in 16-23, the top byte zero.
using COLORREF = std::uint32_t;

constexpr COLORREF RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr std::uint8_t RedOf(COLORREF color)
{
    return std::uint8_t(color & 0xFF);
}
constexpr std::uint8_t GreenOf(COLORREF color)
{
    return std::uint8_t((color >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(COLORREF color)
{
    return std::uint8_t((color >> 16) & 0xFF);
}

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// A rectangle in pixels; right and bottom are exclusive.
struct RECT
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool Contains(std::int32_t x, std::int32_t y) const
    {
        return left <= x && x < right && top <= y && y < bottom;
    }
    friend bool operator==(const RECT&, const RECT&) = default;
};

// The module's screen is 128 x 64 pixels; the canvas shows each of them as a
// cell of 5 x 5 screen pixels.
constexpr std::int32_t kCellColumns = 128;
constexpr std::int32_t kCellRows = 64;
constexpr std::int32_t kCellSize = 5;
constexpr std::int32_t kCanvasWidth = kCellColumns * kCellSize;
constexpr std::int32_t kCanvasHeight = kCellRows * kCellSize;
