/*
 * Draws lines and rectangles into a page image, leaving out cells beside the picture. Lines test
 * each cell they visit, while rectangles limit their loops beforehand.
 */
#include "drawing/CellShapes.h"

#include <algorithm>

void DrawLine(OledPageImage& picture, CellPoint from, CellPoint to, bool bLit)
{
    ForEachLineCell(from, to,
                    [&](CellPoint cell)
                    {
                        if (IsOnPicture(cell))
                        {
                            picture.SetLit(cell.column, cell.row, bLit);
                        }
                    });
}

void DrawRectangle(OledPageImage& picture, CellPoint a, CellPoint b, bool bLit, bool bFilled)
{
    const std::int32_t left = std::min(a.column, b.column);
    const std::int32_t right = std::max(a.column, b.column);
    const std::int32_t top = std::min(a.row, b.row);
    const std::int32_t bottom = std::max(a.row, b.row);
    // Only the part on the picture is walked, however far the corners lie.
    for (std::int32_t row = std::max(top, 0); row <= std::min(bottom, kCellRows - 1); ++row)
    {
        // Compared with the true edges, not the limited ones. For rows -2 to 5, row 0 is no edge,
        // so an outline that leaves the picture gets no false border there.
        const bool bEdgeRow = row == top || row == bottom;
        for (std::int32_t column = std::max(left, 0); column <= std::min(right, kCellColumns - 1);
             ++column)
        {
            if (bFilled || bEdgeRow || column == left || column == right)
            {
                picture.SetLit(column, row, bLit);
            }
        }
    }
}
