#pragma once

#include "drawing/PictureCells.h"

#include <ostream>
#include <set>
#include <utility>

// Pictures in tests as the set of their dark cells (column, row) on white.
using Cells = std::set<std::pair<int, int>>;

inline OledPageImage PictureWithDark(const Cells& dark)
{
    OledPageImage picture;
    picture.fill(0xFF);
    for (auto [column, row] : dark)
    {
        SetPagePixel(picture, column, row, false);
    }
    return picture;
}

inline Cells DarkCells(const OledPageImage& picture)
{
    Cells dark;
    for (int column = 0; column < kCellColumns; ++column)
    {
        for (int row = 0; row < kCellRows; ++row)
        {
            if (!IsPagePixelLit(picture, column, row))
            {
                dark.insert({column, row});
            }
        }
    }
    return dark;
}

// Every cell of the picture but the given ones.
inline Cells AllCellsBut(const Cells& left)
{
    Cells cells;
    for (int column = 0; column < kCellColumns; ++column)
    {
        for (int row = 0; row < kCellRows; ++row)
        {
            if (!left.count({column, row}))
            {
                cells.insert({column, row});
            }
        }
    }
    return cells;
}
