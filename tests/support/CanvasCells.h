#pragma once

#include "canvas/CanvasTypes.h"

#include <set>
#include <utility>

// The cells (column, row) of a canvas, or anything with its SampleCell, that
// are not white.
template <typename TSampler> std::set<std::pair<int, int>> BlackCells(const TSampler& sampler)
{
    std::set<std::pair<int, int>> cells;
    for (int column = 0; column < kCellColumns; ++column)
    {
        for (int row = 0; row < kCellRows; ++row)
        {
            if (sampler.SampleCell(column, row) != kWhite)
            {
                cells.insert({column, row});
            }
        }
    }
    return cells;
}
