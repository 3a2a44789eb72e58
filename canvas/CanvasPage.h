#pragma once

#include "canvas/CanvasTypes.h"
#include "protocol/OledPageImage.h"

class CCanvas;
class CCellSampler;

// The one road between the canvas's cells and the page (a cell is a pixel of
// the module's screen).

// The cell's rule of lit: a cell colour whose red component is 255 is lit,
// any other is dark; green and blue are not looked at. The canvas holds only
// black and white, so its white cells are lit and its black ones dark.
constexpr bool IsLitColor(COLORREF color)
{
    return RedOf(color) == 255;
}

// The colour a cell gets for a lit or a dark pixel: white or black.
constexpr COLORREF CellColor(bool bLit)
{
    return bLit ? kWhite : kBlack;
}

// Builds the page from the canvas's cells, one sample a cell, by IsLitColor.
// Reads the cells only through the sampler. The CCanvas form is the same
// sweep with the canvas's SampleCell bound at compile time, for speed.
void PackPageImage(const CCellSampler& sampler, OledPageImage& image);
void PackPageImage(const CCanvas& canvas, OledPageImage& image);

// The canvas's cells as a page: a copy of the picture, 1 KiB.
OledPageImage CanvasPicture(const CCanvas& canvas);

// Fills every cell of the canvas from the page, lit pixels white and dark
// ones black, without presenting the canvas.
void FillCellsFromPage(CCanvas& canvas, const OledPageImage& page);

// Fills, through the canvas's cells, every cell in which wanted differs from
// shown, the picture the canvas holds now. Does not present the canvas.
void FillChangedCells(CCanvas& canvas, const OledPageImage& shown, const OledPageImage& wanted);
