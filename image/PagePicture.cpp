/*
 * Turns a BMP file, from disk or from memory, into a page's RGB image, and can paint that image
 * onto a canvas. Both sources pass one size check, so a picture of another size gives no result,
 * just like a refused file.
 */
#include "image/PagePicture.h"

#include "canvas/CanvasTypes.h"
#include "image/BmpCodec.h"
#include "image/CellPicture.h"

namespace
{
std::optional<std::vector<std::uint8_t>> PagePictureOf(const std::optional<CBmpPixels>& pixels)
{
    if (!pixels || pixels->width != kCellColumns || pixels->height != kCellRows)
    {
        return std::nullopt;
    }
    return BmpRowsToRgb(pixels->width, pixels->data, pixels->height, pixels->bTopDown);
}
} // namespace

std::optional<std::vector<std::uint8_t>> ReadPagePicture(const std::filesystem::path& path)
{
    return PagePictureOf(ReadBmpFile(path));
}

std::optional<std::vector<std::uint8_t>> ParsePagePicture(std::span<const std::uint8_t> file)
{
    return PagePictureOf(ParseBmpFile(file));
}

bool FillCellsFromPicture(const std::filesystem::path& path, CCanvas& canvas)
{
    // Decoded completely before the canvas is touched: a failure leaves its cells unchanged.
    const std::optional<std::vector<std::uint8_t>> rgb = ReadPagePicture(path);
    if (!rgb)
    {
        return false;
    }
    FillCellsFromRgb(canvas, *rgb);
    return true;
}
