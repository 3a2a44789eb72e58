#pragma once

#include "tone/GreyPicture.h"
#include "tone/PagePixels.h"
#include "tone/PictureSettings.h"

// The module's page from a decoded picture (at least 1 x 1), by every step in
// order: composite over the background, rotate and flip, place, brightness
// and contrast, threshold or dithering, invert. The picture itself is not
// changed; nothing is copied that a step leaves as it is, so a repeat with
// new settings costs only the steps that work. A picture decoded at a
// reduced scale is placed as the picture of its full size.
OledPageImage RenderPage(const CGreyPicture& decoded, const CPictureSettings& settings);

// The steps up to the placement: the page's grey levels before brightness,
// contrast and the threshold.
PageGrey PlacedGrey(const CGreyPicture& decoded, const CPictureSettings& settings);
