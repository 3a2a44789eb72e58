#pragma once

#include "protocol/OledPageImage.h"

// Changes of the whole picture.
enum class PictureTransform
{
    Invert,         // every cell takes the other colour
    FlipHorizontal, // left and right change places
    FlipVertical,   // top and bottom change places
    Rotate180,
    // By one cell; what leaves one edge comes in at the other.
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
};

OledPageImage Transformed(const OledPageImage& picture, PictureTransform transform);
