#include "bmp/BmpCodec.h"
#include "bmp/PagePicture.h"

#include <cstdlib>

// Any bytes as a picture file: the reader must refuse or accept them without
// reading outside them, and what it accepts must convert within what it gave.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    if (const auto pixels = ParseBmpFile(file))
    {
        if (pixels->data.size() > size)
        {
            std::abort();
        }
        // Accepted files of any size go through the row conversion too; it
        // allocates no more than the rows it was given.
        const auto rgb =
            BmpRowsToRgb(pixels->width, pixels->data, pixels->height, pixels->bTopDown);
        if (rgb && rgb->size() != 3 * std::size_t(pixels->width) * std::size_t(pixels->height))
        {
            std::abort();
        }
    }
    if (const auto picture = ParsePagePicture(file); picture && picture->size() != 128 * 64 * 3)
    {
        std::abort();
    }
    return 0;
}
