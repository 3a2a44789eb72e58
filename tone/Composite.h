#pragma once

#include "tone/GreyPicture.h"
#include "tone/PictureSettings.h"

// The grey level of the background: 255 for white, 0 for black.
std::uint8_t BackgroundLevel(EBackground background);

// Lays the picture over a plain background of that level and drops its
// alpha: each level becomes (level * alpha + background * (255 - alpha)) / 255,
// rounded to the nearest whole level. An opaque picture stays as it is.
void CompositeOverBackground(CGreyPicture& picture, std::uint8_t background);
