#pragma once

#include "bmp/PageRgb.h"

#include <cstdint>
#include <vector>

class CCellSampler;

// The canvas's cells as a picture for SAVE: one sample per cell, its colour
// as it is, as a 128 x 64 RGB image.
std::vector<std::uint8_t> SampleCellsToRgb(const CCellSampler& sampler);
