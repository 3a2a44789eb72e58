#pragma once

#include "protocol/OledPageImage.h"

#include <cstdint>
#include <span>
#include <vector>

// The one road between the page and the 128 x 64 RGB image of the picture
// files (rows from the top, red, green, blue, 384 bytes a row; see
// BmpCodec.h).
constexpr std::size_t kPageRgbSize = std::size_t(kPageColumns) * kPageRows * 3;

// A picture pixel's rule of lit: its luminance
// (0.587 G + 0.299 R) + 0.114 B, in double precision and in that order, is
// above 200.0 (exactly 200.0 is dark).
bool IsLitPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The page of a 128 x 64 RGB image (rgb holds kPageRgbSize bytes), each
// pixel by IsLitPixel.
OledPageImage PageFromRgb(std::span<const std::uint8_t> rgb);

// The page as a 128 x 64 RGB image: lit pixels white (255, 255, 255), dark
// ones black (0, 0, 0).
std::vector<std::uint8_t> PageToRgb(const OledPageImage& page);
