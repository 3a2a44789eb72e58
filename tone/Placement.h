#pragma once

#include "tone/GreyPicture.h"
#include "tone/PagePixels.h"
#include "tone/PictureSettings.h"

// Where the placed picture lies on the 128 x 64 page: its top-left pixel (it
// may lie outside the page) and its size in page pixels.
struct CPlacement
{
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const CPlacement&, const CPlacement&) = default;
};

// The placement of a picture of width x height (both at least 1):
// - contain: the largest size of the picture's ratio inside 128 x 64 (one side
//   128 or 64, the other rounded to the nearest pixel, at least 1);
// - cover: the smallest size of its ratio that covers 128 x 64, likewise;
// - stretch: 128 x 64;
// - none: width x height.
// Centred (left = floor((128 - placed width) / 2), top likewise), then moved
// by the offset.
CPlacement PlacementOf(std::int32_t width, std::int32_t height, EFit fit, std::int32_t offsetX,
                       std::int32_t offsetY);

// The page showing the picture's grey (its alpha is not looked at: composite
// it first) resampled to the placement's size at its place; page pixels that
// it does not cover get the background level. Each axis on its own:
// - the same size: the pixels as they are, never resampled;
// - nearest: placed pixel i shows source pixel floor((2i + 1) * source / (2 * placed));
// - smooth, shrinking: the area average, each source pixel weighted by the
//   length of it that the placed pixel covers;
// - smooth, growing: linear between the two source pixels whose centres are
//   nearest (the edge pixels continue outwards).
// Only the part that lands on the page is computed; the weighted sums are
// exact whole numbers, each result rounded half up.
PageGrey PlacePicture(const CGreyPicture& picture, const CPlacement& placement, EFilter filter,
                      std::uint8_t background);
