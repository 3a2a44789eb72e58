#include "canvas/CanvasPage.h"

#include "canvas/CCanvas.h"

#include <algorithm>

static_assert(kCellColumns == kPageColumns && kCellRows == kPageRows,
              "a canvas cell is a pixel of the module's page");

namespace
{
// Column by column, and within a column band by band, as the module's bytes
// are laid out. Each byte is gathered in a local: stored bytes could alias
// the canvas, and every sample would reload it.
template <typename TSampler> void PackCells(const TSampler& sampler, OledPageImage& image)
{
    for (std::int32_t x = 0; x < kCellColumns; ++x)
    {
        for (std::int32_t band = 0; band < kCellRows / 8; ++band)
        {
            std::uint8_t byte = 0;
            for (std::int32_t y = 8 * band; y < 8 * band + 8; ++y)
            {
                if (IsLitColor(sampler.SampleCell(x, y)))
                {
                    byte = std::uint8_t(byte | PageBitMask(y));
                }
            }
            image[PageByteIndex(x, 8 * band)] = byte;
        }
    }
}

// Fills the cells of the wanted page where bChanged(column, row) holds, in
// runs of changed cells of one colour along each row, each run filled at
// once: a change of the whole picture costs a few runs a row. Bands where
// bBandChanged(band) is false are skipped.
template <typename TBandChanged, typename TChanged>
void FillRuns(CCanvas& canvas, const OledPageImage& wanted, TBandChanged bBandChanged,
              TChanged bChanged)
{
    for (std::int32_t band = 0; band < kCellRows / 8; ++band)
    {
        if (!bBandChanged(band))
        {
            continue;
        }
        for (std::int32_t row = 8 * band; row < 8 * band + 8; ++row)
        {
            std::int32_t column = 0;
            while (column < kCellColumns)
            {
                if (!bChanged(column, row))
                {
                    ++column;
                    continue;
                }
                const bool bLit = wanted.Lit(column, row);
                std::int32_t end = column + 1;
                while (end < kCellColumns && wanted.Lit(end, row) == bLit && bChanged(end, row))
                {
                    ++end;
                }
                canvas.FillCells(column, row, end - column, CellColor(bLit));
                column = end;
            }
        }
    }
}
} // namespace

void PackPageImage(const CCellSampler& sampler, OledPageImage& image)
{
    PackCells(sampler, image);
}

void PackPageImage(const CCanvas& canvas, OledPageImage& image)
{
    PackCells(canvas, image);
}

OledPageImage CanvasPicture(const CCanvas& canvas)
{
    OledPageImage picture;
    PackPageImage(canvas, picture);
    return picture;
}

void FillCellsFromPage(CCanvas& canvas, const OledPageImage& page)
{
    FillRuns(
        canvas, page, [](std::int32_t) { return true; },
        [](std::int32_t, std::int32_t) { return true; });
}

void FillChangedCells(CCanvas& canvas, const OledPageImage& shown, const OledPageImage& wanted)
{
    FillRuns(
        canvas, wanted,
        [&](std::int32_t band)
        {
            // Most changes leave most bands alone.
            const std::size_t first = std::size_t(kCellColumns * band);
            return !std::equal(&shown[first], &shown[first] + kCellColumns, &wanted[first]);
        },
        [&](std::int32_t column, std::int32_t row)
        { return shown.Lit(column, row) != wanted.Lit(column, row); });
}
