/*
 * Packs the sampled cells into a page, eight rows to a byte, with a bit set where red is 255.
 */
#include "canvas/OledPageImage.h"

#include "canvas/CCellSampler.h"

void PackPageImage(const CCellSampler& sampler, OledPageImage& image)
{
    // Bits are only ever added below, so old ones must go first.
    image.fill(0);
    for (std::int32_t x = 0; x < kCellColumns; ++x)
    {
        for (std::int32_t band = 0; band < kCellRows / 8; ++band)
        {
            std::uint8_t& byte = image[std::size_t(128 * band + x)];
            for (std::int32_t bit = 0; bit < 8; ++bit)
            {
                if (RedOf(sampler.SampleCell(x, 8 * band + bit)) == 255)
                {
                    // Column 2, row 13 sets bit 5 of byte 130.
                    byte = std::uint8_t(byte | (1u << bit));
                }
            }
        }
    }
}
