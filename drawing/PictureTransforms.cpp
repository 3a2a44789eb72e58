/*
 * Makes a changed copy of a page picture by working backwards: for each cell of the result,
 * SourceCell tells which cell of the source it takes. Invert moves no cell, so Transformed handles
 * it before the loops. The loops read only the source and write only the copy, so their order does
 * not matter.
 */
#include "drawing/PictureTransforms.h"

#include "drawing/PictureCells.h"

namespace
{
// Where cell (column, row) of the result comes from.
CellPoint SourceCell(PictureTransform transform, std::int32_t column, std::int32_t row)
{
    constexpr std::int32_t lastColumn = kCellColumns - 1;
    constexpr std::int32_t lastRow = kCellRows - 1;
    switch (transform)
    {
    case PictureTransform::Invert:
        break;
    case PictureTransform::FlipHorizontal:
        return {lastColumn - column, row};
    case PictureTransform::FlipVertical:
        return {column, lastRow - row};
    case PictureTransform::Rotate180:
        return {lastColumn - column, lastRow - row};
    case PictureTransform::ShiftLeft:
        return {(column + 1) % kCellColumns, row};
    case PictureTransform::ShiftRight:
        // Adding lastColumn is a step of one to the left, modulo kCellColumns, without going
        // negative: column 0 takes lastColumn, column 1 takes column 0.
        return {(column + lastColumn) % kCellColumns, row};
    case PictureTransform::ShiftUp:
        return {column, (row + 1) % kCellRows};
    case PictureTransform::ShiftDown:
        return {column, (row + lastRow) % kCellRows};
    }
    return {column, row};
}
} // namespace

OledPageImage Transformed(const OledPageImage& picture, PictureTransform transform)
{
    OledPageImage result = picture;
    if (transform == PictureTransform::Invert)
    {
        result.Invert();
        return result;
    }
    for (std::int32_t row = 0; row < kCellRows; ++row)
    {
        for (std::int32_t column = 0; column < kCellColumns; ++column)
        {
            const CellPoint from = SourceCell(transform, column, row);
            result.SetLit(column, row, picture.Lit(from.column, from.row));
        }
    }
    return result;
}
