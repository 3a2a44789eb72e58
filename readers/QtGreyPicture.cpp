/*
 * Turns Qt images into grey levels and optional alpha, kept row by row without padding, so pixel
 * (x, y) lies at y * width + x. Whole images and changed rectangles are first brought to 32 bits a
 * pixel and go through GreyFromArgb32; picked pixels are read one at a time. A picture must be
 * made whole before rectangles of it can be updated. Thumbnails keep their colours and take a
 * separate path.
 */
#include "readers/QtGreyPicture.h"

#include "readers/PictureRefusal.h"

#include <QImage>
#include <algorithm>

namespace
{
// Rows converted to 32 bits a pixel at a time, so that a picture in any
// other format never needs a full copy.
constexpr int kBandRows = 64;

void ConvertRows(const QImage& rows, int firstRow, bool bAlpha, CGreyPicture& picture)
{
    for (int y = 0; y < rows.height(); ++y)
    {
        const std::size_t at = std::size_t(firstRow + y) * std::size_t(picture.width);
        GreyFromArgb32(reinterpret_cast<const std::uint32_t*>(rows.constScanLine(y)),
                       std::size_t(picture.width), &picture.grey[at],
                       bAlpha ? &picture.alpha[at] : nullptr);
    }
}
} // namespace

bool IsWithinPictureLimits(std::int64_t width, std::int64_t height)
{
    // The sides are checked first, which keeps the 64-bit product, at four bytes a pixel, from
    // overflowing.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           4 * width * height <= kMaxDecodeBytes;
}

bool GreyPictureFromImage(const QImage& image, CGreyPicture* pPicture, CPictureProblem* pProblem)
{
    if (image.isNull())
    {
        return Refuse(pProblem, EPictureRefusal::NotAPicture);
    }
    if (!IsWithinPictureLimits(image.width(), image.height()))
    {
        return Refuse(pProblem, EPictureRefusal::TooLarge);
    }
    const bool bAlpha = image.hasAlphaChannel();
    // Filled locally and moved out at the end, so a refusal leaves *pPicture untouched.
    CGreyPicture picture = MakeGreyPicture(image.width(), image.height(), bAlpha);
    const QImage::Format wanted = bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() == wanted)
    {
        ConvertRows(image, 0, bAlpha, picture);
    }
    else
    {
        // An image of 150 rows goes in bands of 64, 64 and 22, each written from its own first row
        // y.
        for (int y = 0; y < image.height(); y += kBandRows)
        {
            const int rows = std::min(kBandRows, image.height() - y);
            ConvertRows(image.copy(0, y, image.width(), rows).convertToFormat(wanted), y, bAlpha,
                        picture);
        }
    }
    if (bAlpha && std::ranges::all_of(picture.alpha, [](std::uint8_t a) { return a == 255; }))
    {
        // Without its alpha the picture counts as opaque; UpdateGreyPicture can add one again
        // later.
        picture.alpha.clear();
        picture.alpha.shrink_to_fit();
    }
    *pPicture = std::move(picture);
    return true;
}

void UpdateGreyPicture(const QImage& image, const QRect& rect, CGreyPicture* pPicture)
{
    const QRect area = rect & image.rect();
    if (area.isEmpty())
    {
        return;
    }
    // Always with alpha: pixels of an opaque image then read as 255, which a picture that already
    // has alpha needs.
    const QImage part = image.copy(area).convertToFormat(QImage::Format_ARGB32);
    const bool bAlpha = pPicture->HasAlpha() || image.hasAlphaChannel();
    if (bAlpha && !pPicture->HasAlpha())
    {
        // The pixels so far were opaque, so they start at 255 before the rectangle's own values
        // are written.
        pPicture->alpha.assign(pPicture->PixelCount(), 255);
    }
    for (int y = 0; y < part.height(); ++y)
    {
        // In a picture 100 wide, row 2 of an area at left 10, top 5 starts at 7 * 100 + 10 = 710.
        const std::size_t at =
            std::size_t(area.top() + y) * std::size_t(pPicture->width) + std::size_t(area.left());
        GreyFromArgb32(reinterpret_cast<const std::uint32_t*>(part.constScanLine(y)),
                       std::size_t(part.width()), &pPicture->grey[at],
                       bAlpha ? &pPicture->alpha[at] : nullptr);
    }
}

CGreyPicture PickedGreyPicture(const QImage& image, const std::vector<std::int32_t>& columns,
                               const std::vector<std::int32_t>& rows)
{
    const bool bAlpha = image.hasAlphaChannel();
    CGreyPicture picture =
        MakeGreyPicture(std::int32_t(columns.size()), std::int32_t(rows.size()), bAlpha);
    std::size_t at = 0;
    for (const std::int32_t y : rows)
    {
        for (const std::int32_t x : columns)
        {
            // pixel() gives unpremultiplied colour whatever the image's format, so nothing is
            // converted whole for a few picked pixels.
            const QRgb pixel = image.pixel(x, y);
            picture.grey[at] = GreyLevel(std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)),
                                         std::uint8_t(qBlue(pixel)));
            if (bAlpha)
            {
                picture.alpha[at] = std::uint8_t(qAlpha(pixel));
            }
            ++at;
        }
    }
    return picture;
}

CPictureThumbnail ThumbnailOf(const QImage& image, std::int32_t side)
{
    CPictureThumbnail thumbnail;
    if (image.isNull() || side <= 0)
    {
        return thumbnail;
    }
    // With side 100, an image of 400 x 100 becomes 100 x 25; one that fits is shared here, and the
    // conversion below leaves the caller's image unchanged.
    QImage small = image.width() > side || image.height() > side
                       ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : image;
    small.convertTo(QImage::Format_RGBA8888);
    thumbnail.width = small.width();
    thumbnail.height = small.height();
    thumbnail.rgba.resize(std::size_t(small.width()) * std::size_t(small.height()) * 4);
    for (int y = 0; y < small.height(); ++y)
    {
        std::copy_n(small.constScanLine(y), std::size_t(small.width()) * 4,
                    &thumbnail.rgba[std::size_t(y) * std::size_t(small.width()) * 4]);
    }
    return thumbnail;
}
