#pragma once

#include "canvas/CanvasTypes.h"
#include "protocol/OledPageImage.h"

#include <cstdint>

// The picture as a page image, cell by cell: cell (column, row) is module
// pixel (x, y), lit (1) when it is white (IsPagePixelLit, SetPagePixel).

// A cell of the 128 x 64 picture, or a place beside it (shapes and strokes
// may reach beyond the edges; what lies outside is left out).
struct CellPoint
{
    std::int32_t column = 0;
    std::int32_t row = 0;
    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

constexpr bool IsOnPicture(CellPoint cell)
{
    return 0 <= cell.column && cell.column < kCellColumns && 0 <= cell.row && cell.row < kCellRows;
}

// The cell colour of a lit or dark cell, and whether a colour lights a cell
// (as packing the page decides it: a red component of 255).
constexpr COLORREF CellColor(bool bLit)
{
    return bLit ? kWhite : kBlack;
}
constexpr bool IsLitColor(COLORREF color)
{
    return RedOf(color) == 255;
}
