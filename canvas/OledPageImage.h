#pragma once

#include <array>
#include <cstdint>

class CCanvas;
class CCellSampler;

// The picture as the module stores it: 1024 bytes, one byte for the 8 pixels
// of one column within a band of 8 rows. Pixel (x, y) is bit y mod 8 (bit 0 is
// the band's top row) of byte 128 * (y / 8) + x; a lit (white) pixel is 1.
constexpr std::size_t kPageImageSize = 1024;
using OledPageImage = std::array<std::uint8_t, kPageImageSize>;

// Builds the page image from the canvas's cells: a cell whose red component
// is 255 packs as 1, any other as 0. Reads the cells only through the sampler.
// The CCanvas form is the same sweep with the canvas's SampleCell bound at
// compile time, for speed.
void PackPageImage(const CCellSampler& sampler, OledPageImage& image);
void PackPageImage(const CCanvas& canvas, OledPageImage& image);
