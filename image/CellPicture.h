#pragma once

#include "canvas/CanvasTypes.h"
#include "picture/PagePixels.h"

#include <cstdint>
#include <span>
#include <vector>

class CCanvas;
class CCellSampler;

// A 128 x 64 RGB image: rows from the top, red, green, blue, 384 bytes a row.
constexpr std::size_t kPageRgbSize = std::size_t(kCellColumns) * kCellRows * 3;

// The cell colour for a picture pixel: white when its luminance
// (0.587 G + 0.299 R) + 0.114 B, in double precision and in that order, is
// above 200.0; black otherwise.
COLORREF CellColorByLuminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Fills every cell of the canvas from a 128 x 64 RGB image by luminance,
// without presenting the canvas.
void FillCellsFromRgb(CCanvas& canvas, std::span<const std::uint8_t> rgb);

// Fills every cell of the canvas from an imported page: lit pixels white,
// dark ones black, through FillCellsFromRgb; without presenting the canvas.
void FillCellsFromPageBits(CCanvas& canvas, const PageBits& bits);

// One sample per cell, as a 128 x 64 RGB image.
std::vector<std::uint8_t> SampleCellsToRgb(const CCellSampler& sampler);
