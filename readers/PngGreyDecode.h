#pragma once

#include "tone/GreyPicture.h"

#include <cstddef>
#include <cstdint>
#include <functional>

enum class EPngGreyDecode
{
    Done,       // *pPicture holds the picture
    Damaged,    // libpng refused the file
    NotHandled, // interlaced, or a build without libpng: for Qt's reader
};

// Decodes a whole PNG file (checked by IsWholePng) of the given size, read
// from its start through read (which fills up to count bytes and says how
// many it gave: fewer means the file ends), row by row straight into grey
// levels by the luminance rule, and alpha where it
// has transparency (none when every pixel is opaque), with no picture of 32
// bits a pixel on the way: memory for the grey picture and a row. 16-bit
// channels are scaled to 8 bits rounded, palettes and low bit depths
// expanded, tRNS made alpha, as Qt's reader does; no gamma is applied.
using PngRead = std::function<std::size_t(std::uint8_t* pOut, std::size_t count)>;
EPngGreyDecode DecodePngGrey(const PngRead& read, std::int32_t width, std::int32_t height,
                             CGreyPicture* pPicture);
