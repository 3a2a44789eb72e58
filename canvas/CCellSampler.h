#pragma once

#include "canvas/CanvasTypes.h"

// Something that can tell the colour of a canvas cell: the canvas itself, or
// a stand-in in tests. Packing a page and saving a picture read cells only
// through this.
class CCellSampler
{
public:
    virtual ~CCellSampler() = default;

    // The colour at the cell's sample point, its top-left pixel.
    // column 0-127, row 0-63.
    virtual COLORREF SampleCell(std::int32_t column, std::int32_t row) const = 0;
};
