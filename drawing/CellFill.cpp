#include "drawing/CellFill.h"

#include <vector>

void FillRegion(OledPageImage& picture, CellPoint seed, bool bLit)
{
    if (!IsOnPicture(seed) || picture.Lit(seed.column, seed.row) == bLit)
    {
        return;
    }
    // Each cell is pushed once: it takes the new colour as it is pushed, so
    // it no longer matches the region's colour. The stack never holds more
    // than the picture's cells.
    std::vector<CellPoint> pending;
    pending.reserve(std::size_t(kCellColumns) * kCellRows);
    const auto take = [&](CellPoint cell)
    {
        if (IsOnPicture(cell) && picture.Lit(cell.column, cell.row) != bLit)
        {
            picture.SetLit(cell.column, cell.row, bLit);
            pending.push_back(cell);
        }
    };
    take(seed);
    while (!pending.empty())
    {
        const CellPoint cell = pending.back();
        pending.pop_back();
        take({cell.column - 1, cell.row});
        take({cell.column + 1, cell.row});
        take({cell.column, cell.row - 1});
        take({cell.column, cell.row + 1});
    }
}
