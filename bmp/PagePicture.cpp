/*
 * Moves 128 x 64 pictures between BMP files, pages and the canvas. Reading goes from a byte source
 * through the headers, the size test and the rows to an RGB image, which is then cut down to lit
 * and dark pixels for a page. Writing runs the other way, from page to RGB to stored rows to file.
 * Each reading step passes an empty result straight up, so a refused picture stops before the
 * canvas is touched.
 */
#include "bmp/PagePicture.h"

#include "bmp/BmpCodec.h"
#include "bmp/ByteSource.h"
#include "bmp/PageRgb.h"
#include "canvas/CanvasPage.h"

namespace
{
// The size is tested before a single row is read.
std::optional<std::vector<std::uint8_t>> ReadPagePictureFrom(const CByteSource& source,
                                                             std::string* pReason)
{
    const std::optional<CBmpLayout> layout = ReadBmpHeaders(source, pReason);
    if (!layout || layout->width != kPageColumns || layout->height != kPageRows)
    {
        return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> rows = ReadBmpRows(source, *layout, pReason);
    if (!rows)
    {
        return std::nullopt;
    }
    return BmpRowsToRgb(layout->width, *rows, layout->height, layout->bTopDown);
}
} // namespace

std::optional<std::vector<std::uint8_t>> ReadPagePicture(const std::filesystem::path& path,
                                                         std::string* pReason)
{
    const std::optional<CByteSource> source = CByteSource::OpenFile(path, pReason);
    return source ? ReadPagePictureFrom(*source, pReason) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ParsePagePicture(std::span<const std::uint8_t> file)
{
    // The temporary source lasts until the call returns and the result is a vector of its own, so
    // the bytes of file need to stay valid only during this call.
    return ReadPagePictureFrom(CByteSource(file), nullptr);
}

std::optional<OledPageImage> ReadPictureAsPage(const std::filesystem::path& path,
                                               std::string* pReason)
{
    const std::optional<std::vector<std::uint8_t>> rgb = ReadPagePicture(path, pReason);
    return rgb ? std::optional(PageFromRgb(*rgb)) : std::nullopt;
}

bool FillCellsFromPicture(const std::filesystem::path& path, CCanvas& canvas, std::string* pReason)
{
    const std::optional<OledPageImage> page = ReadPictureAsPage(path, pReason);
    if (!page)
    {
        return false;
    }
    FillCellsFromPage(canvas, *page);
    return true;
}

std::vector<std::uint8_t> PagePictureRows(const OledPageImage& page)
{
    return RgbToBmpRows(PageToRgb(page));
}

bool WritePagePicture(const OledPageImage& page, const std::filesystem::path& path)
{
    return WriteBmpFile(PagePictureRows(page), path);
}
