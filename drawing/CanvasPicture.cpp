#include "drawing/CanvasPicture.h"

#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "drawing/PictureCells.h"

#include <algorithm>

OledPageImage CanvasPicture(const CCanvas& canvas)
{
    OledPageImage picture;
    PackPageImage(canvas, picture);
    return picture;
}

void FillChangedCells(CCanvas& canvas, const OledPageImage& shown, const OledPageImage& wanted)
{
    for (std::int32_t band = 0; band < kCellRows / 8; ++band)
    {
        const std::size_t first = std::size_t(kCellColumns * band);
        // Most changes leave most bands alone.
        if (std::equal(&shown[first], &shown[first] + kCellColumns, &wanted[first]))
        {
            continue;
        }
        for (std::int32_t row = 8 * band; row < 8 * band + 8; ++row)
        {
            // Runs of changed cells of one colour along the row, each filled
            // at once: a change of the whole picture costs a few runs a row.
            std::int32_t column = 0;
            while (column < kCellColumns)
            {
                if (IsPagePixelLit(shown, column, row) == IsPagePixelLit(wanted, column, row))
                {
                    ++column;
                    continue;
                }
                const bool bLit = IsPagePixelLit(wanted, column, row);
                std::int32_t end = column + 1;
                while (end < kCellColumns && IsPagePixelLit(wanted, end, row) == bLit &&
                       IsPagePixelLit(shown, end, row) != bLit)
                {
                    ++end;
                }
                canvas.FillCells(column, row, end - column, CellColor(bLit));
                column = end;
            }
        }
    }
}
