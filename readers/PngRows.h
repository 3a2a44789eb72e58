#pragma once

#include "tone/GreyPicture.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The rows of a non-interlaced PNG picture once inflated: each row's filter
// undone, then its samples made grey levels and alpha as the import's
// libpng road makes them (palettes and bit depths below 8 expanded, a
// colour key made alpha, 16-bit samples scaled to 8 bits rounded).

// The picture's layout from its header.
struct CPngLayout
{
    std::int32_t width = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA

    // Whether the pair is one the format allows.
    bool IsValid() const;
    std::size_t Channels() const;   // samples a pixel in the file
    std::size_t RowBytes() const;   // a row without its filter byte
    std::size_t FilterStep() const; // bytes a pixel, at least 1
};

// What the rows need beside their samples: the palette's levels and alpha
// (entries past the palette black, past its tRNS entries opaque), and the
// colour key of a grey or RGB picture.
struct CPngColours
{
    std::array<std::uint8_t, 256> paletteGrey{};
    std::array<std::uint8_t, 256> paletteAlpha{};
    bool bKey = false;         // a tRNS chunk: the key below, or the palette's alpha
    std::uint16_t key[3] = {}; // grey, or red, green, blue; within the bit depth
};

// Whether the decoded pictures of this layout have alpha.
bool HasPngAlpha(const CPngLayout& layout, const CPngColours& colours);

// Undoes the filter of a row in place, given the row above unfiltered (zeros
// above the first); false for a filter type the format does not have.
bool UnfilterPngRow(std::uint8_t filter, std::uint8_t* pRow, const std::uint8_t* pAbove,
                    std::size_t rowBytes, std::size_t step);

// A row's grey levels, and alpha when HasPngAlpha (pAlpha otherwise unused).
void PngRowToGrey(const CPngLayout& layout, const CPngColours& colours, const std::uint8_t* pRow,
                  std::uint8_t* pGrey, std::uint8_t* pAlpha);

// Leaves out the alpha of a picture whose every pixel is opaque.
void DropOpaqueAlpha(CGreyPicture* pPicture);

// A 16-bit sample scaled to 8 bits, rounded, as libpng's png_set_scale_16.
inline std::uint8_t ScaleSample16(std::uint8_t high, std::uint8_t low)
{
    const std::int32_t value = high;
    return std::uint8_t(value + (((std::int32_t(low) - value + 128) * 65535) >> 24));
}
