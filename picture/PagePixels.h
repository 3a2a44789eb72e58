#pragma once

#include "protocol/OledPageImage.h"

#include <array>
#include <cstdint>
#include <vector>

// The module's screen as the import produces it: kPageColumns x kPageRows
// pixels, rows from the top.
constexpr std::size_t kPagePixelCount = std::size_t(kPageColumns) * kPageRows;

// A grey level a pixel (0 black, 255 white).
using PageGrey = std::array<std::uint8_t, kPagePixelCount>;
// 1 for a lit (white) pixel, 0 for a dark one.
using PageBits = std::array<std::uint8_t, kPagePixelCount>;

// The page as a 128 x 64 RGB image (rows from the top, red, green, blue):
// lit pixels white (255, 255, 255), dark ones black (0, 0, 0).
std::vector<std::uint8_t> PageBitsToRgb(const PageBits& bits);
