#include "drawing/CanvasPicture.h"

#include "canvas/CCanvas.h"
#include "canvas/PackPageImage.h"
#include "drawing/PictureCells.h"

OledPageImage CanvasPicture(const CCanvas& canvas)
{
    OledPageImage picture;
    PackPageImage(canvas, picture);
    return picture;
}

void FillChangedCells(CCanvas& canvas, const OledPageImage& shown, const OledPageImage& wanted)
{
    // Byte by byte, so that a small change costs little more than the compare.
    for (std::size_t i = 0; i < kPageImageSize; ++i)
    {
        const unsigned changed = unsigned(shown[i] ^ wanted[i]);
        if (changed == 0)
        {
            continue;
        }
        const auto column = std::int32_t(i % kCellColumns);
        const auto band = std::int32_t(i / kCellColumns);
        for (std::int32_t bit = 0; bit < 8; ++bit)
        {
            if ((changed >> bit) & 1u)
            {
                canvas.FillCell(column, 8 * band + bit, CellColor((wanted[i] >> bit) & 1u));
            }
        }
    }
}
