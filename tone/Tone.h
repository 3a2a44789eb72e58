#pragma once

#include "tone/PagePixels.h"

#include <array>
#include <cstdint>

// The level each level 0-255 becomes under brightness and contrast (each
// -100 to 100), by the formula of ImageMagick's -brightness-contrast: with
// levels v scaled to 0-1, slope = tan(pi * (contrast / 100 + 1) / 4) and
// v' = slope * v + brightness / 100 + (100 - brightness) / 200 * (1 - slope),
// clamped to 0-1 and rounded to the nearest level. Contrast -100 makes every
// level the same, 100 a step at the middle; brightness 100 makes everything
// white at contrast 0, -100 black.
std::array<std::uint8_t, 256> ToneCurve(std::int32_t brightness, std::int32_t contrast);

// Applies the curve to every pixel; brightness and contrast 0 leave the page
// as it is.
void AdjustBrightnessContrast(PageGrey& page, std::int32_t brightness, std::int32_t contrast);
