#pragma once

#include "protocol/OledPageImage.h"

#include <array>
#include <cstdint>

// The module's screen as the import works on it before the threshold or the
// dithering makes it a page: kPageColumns x kPageRows pixels, rows from the
// top, a grey level a pixel (0 black, 255 white).
constexpr std::size_t kPagePixelCount = std::size_t(kPageColumns) * kPageRows;
using PageGrey = std::array<std::uint8_t, kPagePixelCount>;
