#include "canvas/PackPageImage.h"

#include "canvas/CCanvas.h"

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
                if (RedOf(sampler.SampleCell(x, y)) == 255)
                {
                    byte = std::uint8_t(byte | PageBitMask(y));
                }
            }
            image[PageByteIndex(x, 8 * band)] = byte;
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
