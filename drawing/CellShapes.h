#pragma once

#include "drawing/PictureCells.h"

#include <cstdint>
#include <cstdlib>

// Straight lines and rectangles of cells. The ends and corners may lie
// beyond the picture's edges: the shape is the same, and the part outside is
// left out.

// Calls visit(CellPoint) for every cell of the straight line from `from` to
// `to`, both included, in order, by Bresenham's algorithm: along the longer
// axis one cell a step, on the shorter axis the cell nearest to the exact
// line. A line from a cell to itself is that one cell. Cells beside the
// picture are visited too; the caller leaves them out.
template <typename TVisit> void ForEachLineCell(CellPoint from, CellPoint to, TVisit&& visit)
{
    const std::int64_t dx = std::abs(std::int64_t(to.column) - from.column);
    const std::int64_t dy = -std::abs(std::int64_t(to.row) - from.row);
    const std::int32_t stepX = from.column < to.column ? 1 : -1;
    const std::int32_t stepY = from.row < to.row ? 1 : -1;
    std::int64_t error = dx + dy;
    CellPoint cell = from;
    for (;;)
    {
        visit(cell);
        if (cell == to)
        {
            return;
        }
        const std::int64_t twice = 2 * error;
        if (twice >= dy)
        {
            error += dy;
            cell.column += stepX;
        }
        if (twice <= dx)
        {
            error += dx;
            cell.row += stepY;
        }
    }
}

// Sets the cells of the line from `from` to `to` to lit or dark.
void DrawLine(OledPageImage& picture, CellPoint from, CellPoint to, bool bLit);

// Sets the cells of the rectangle with the corner cells a and b (in any
// order, both included) to lit or dark: its outline, or every cell inside
// it too when bFilled.
void DrawRectangle(OledPageImage& picture, CellPoint a, CellPoint b, bool bLit, bool bFilled);
