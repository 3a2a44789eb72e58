#pragma once

#include "canvas/CanvasPage.h"

#include <cstdint>

// The picture as a page, cell by cell: cell (column, row) is module pixel
// (x, y), lit when it is white (OledPageImage::Lit and SetLit).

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
