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
        picture.SetLit(column, row, false);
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
            if (!picture.Lit(column, row))
            {
                dark.insert({column, row});
            }
        }
    }
    return dark;
}

// The cells from (left, top) to (right, bottom), both included.
inline Cells Box(int left, int top, int right, int bottom)
{
    Cells cells;
    for (int c = left; c <= right; ++c)
    {
        for (int r = top; r <= bottom; ++r)
        {
            cells.insert({c, r});
        }
    }
    return cells;
}

inline Cells Union(Cells a, const Cells& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

inline Cells Minus(Cells a, const Cells& b)
{
    for (const auto& cell : b)
    {
        a.erase(cell);
    }
    return a;
}

// The outline of (10, 10) - (14, 14), around an inside of 3 x 3.
inline const Cells kRing = Minus(Box(10, 10, 14, 14), Box(11, 11, 13, 13));

// Every cell of the picture but the given ones.
inline Cells AllCellsBut(const Cells& left)
{
    return Minus(Box(0, 0, kCellColumns - 1, kCellRows - 1), left);
}
