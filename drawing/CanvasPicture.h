#pragma once

#include "protocol/OledPageImage.h"

class CCanvas;

// The canvas's cells as a page image: a copy of the picture, 1 KiB.
OledPageImage CanvasPicture(const CCanvas& canvas);

// Fills, through the canvas's cells, every cell in which wanted differs from
// shown, the picture the canvas holds now. Does not present the canvas.
void FillChangedCells(CCanvas& canvas, const OledPageImage& shown, const OledPageImage& wanted);
