#pragma once

#include "protocol/OledPageImage.h"

class CCanvas;
class CCellSampler;

// Builds the page image from the canvas's cells: a cell whose red component
// is 255 packs as 1, any other as 0. Reads the cells only through the sampler.
// The CCanvas form is the same sweep with the canvas's SampleCell bound at
// compile time, for speed.
void PackPageImage(const CCellSampler& sampler, OledPageImage& image);
void PackPageImage(const CCanvas& canvas, OledPageImage& image);
