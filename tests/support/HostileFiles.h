#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Small hostile picture files, made as the tests need them: a few bytes or
// kilobytes that declare or demand far more, or are cut or damaged.
namespace hostile
{
using Bytes = std::vector<std::uint8_t>;

// A PNG of width x height, colour type 0 (grey) or 2 (RGB), bitDepth 8 or
// 16, every sample zero, deflated a row at a time at level (0: stored, the
// file as large as its pixels).
Bytes Png(std::uint32_t width, std::uint32_t height, std::uint8_t colourType, std::uint8_t bitDepth,
          int level = 1);

// A GIF of frames 1 x 1 frames at the top left of a screen of width x height,
// or with bSpread each at a place of its own, far from the one before.
Bytes Gif(std::uint16_t width, std::uint16_t height, std::int32_t frames, bool bSpread = false);

// A progressive JPEG of width x height (multiples of 16), colour in 4:2:0,
// its left half black and its right half white, of its DC scan alone (the
// AC coefficients stay zero): a few hundred kilobytes, for which libjpeg
// holds the coefficients of the whole picture as for any progressive one.
Bytes ProgressiveJpeg(std::uint16_t width, std::uint16_t height);

// A little-endian TIFF of pages 1 x 1 grey pages; with damagedPage >= 0 that
// page's entry count reads 0xFFFF.
Bytes Tiff(std::int32_t pages, std::int32_t damagedPage = -1);

// An XBM of width x height, every pixel black; bOneLine puts all its values
// on one line, and cutAt (when not 0) keeps that many bytes only.
Bytes Xbm(std::int32_t width, std::int32_t height, bool bOneLine, std::size_t cutAt = 0);

// An SVG of width x height holding body.
Bytes Svg(std::int32_t width, std::int32_t height, const std::string& body);

// bytes in base64.
std::string Base64(const Bytes& bytes);

Bytes TextBytes(const std::string& text);
} // namespace hostile
