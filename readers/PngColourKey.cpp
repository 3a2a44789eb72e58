/*
 * Finds the transparent colour of a 16-bit grey or RGB PNG by walking its chunks, cuts that chunk
 * out of the bytes, and later makes the matching pixels of the decoded image transparent. The
 * caller decodes the shortened bytes between the two steps and carries the key across. The key
 * keeps all 16 bits, so the decoded image must still hold 16-bit samples when it is compared. The
 * walk checks no CRC and ends at the pixel data.
 */
#include "readers/PngColourKey.h"

#include <QRgba64>

namespace
{
constexpr qsizetype kSignatureBytes = 8;
constexpr qsizetype kChunkFrame = 12; // length, type, CRC

// Each byte goes through uint8_t because a plain char may be signed, and a byte of 0x80 or more
// would then fill the higher bits with ones. The caller makes sure that four bytes are there.
std::uint32_t Big32(const QByteArray& bytes, qsizetype at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint8_t(bytes[at + 3]);
}

std::uint16_t Big16(const QByteArray& bytes, qsizetype at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) << 8 | std::uint8_t(bytes[at + 1]));
}
} // namespace

std::optional<CPngColourKey> SixteenBitPngColourKey(const QByteArray& png, QByteArray* pWithoutKey)
{
    // 8 + 12 + 13 = 33 bytes. A shorter file would put the fixed offsets below out of range:
    // IHDR's data starts at 16, with the bit depth at 24 and the colour type at 25.
    constexpr qsizetype kHeaderEnd = kSignatureBytes + kChunkFrame + 13;
    if (png.size() < kHeaderEnd || png.mid(kSignatureBytes + 4, 4) != "IHDR")
    {
        return std::nullopt;
    }
    const std::uint8_t bitDepth = std::uint8_t(png[kSignatureBytes + 8 + 8]);
    const std::uint8_t colourType = std::uint8_t(png[kSignatureBytes + 8 + 9]);
    if (bitDepth != 16 || (colourType != 0 && colourType != 2))
    {
        return std::nullopt;
    }
    for (qsizetype at = kSignatureBytes; at + kChunkFrame <= png.size();)
    {
        const qsizetype length = Big32(png, at);
        // The loop condition keeps the remainder at zero or more. A chunk that claims more than is
        // left is cut off, which ends the search without a key.
        if (length > png.size() - at - kChunkFrame)
        {
            return std::nullopt;
        }
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
        {
            return std::nullopt; // the key comes before the pixel data or not at all
        }
        if (type == "tRNS")
        {
            // The chunk starts at its length field, so its data lies 8 bytes on. The bytes without
            // it run up to that field and go on after its CRC.
            const qsizetype data = at + 8;
            CPngColourKey key;
            if (colourType == 0 && length == 2)
            {
                key.red = key.green = key.blue = Big16(png, data);
            }
            else if (colourType == 2 && length == 6)
            {
                key = {Big16(png, data), Big16(png, data + 2), Big16(png, data + 4)};
            }
            else
            {
                return std::nullopt;
            }
            *pWithoutKey = png.left(at) + png.mid(at + kChunkFrame + length);
            return key;
        }
        at += kChunkFrame + length;
    }
    return std::nullopt;
}

QImage WithPngColourKey(const QImage& image, const CPngColourKey& key)
{
    const bool bGrey = image.format() == QImage::Format_Grayscale16;
    const bool bWide =
        image.format() == QImage::Format_RGBX64 || image.format() == QImage::Format_RGBA64;
    QImage keyed(image.size(), QImage::Format_ARGB32);
    if (keyed.isNull())
    {
        return keyed;
    }
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y)
    {
        // A row in another format is widened on its own (none of Qt's
        // formats has more than 16 bits a sample).
        const QImage row = bGrey || bWide
                               ? QImage()
                               : image.copy(0, y, width, 1).convertToFormat(QImage::Format_RGBA64);
        // Both pointers are set for each row, but only the one that suits the format is read:
        // pGrey for 16-bit grey, pRgb otherwise.
        const auto* pGrey = reinterpret_cast<const std::uint16_t*>(image.constScanLine(y));
        const auto* pRgb =
            reinterpret_cast<const QRgba64*>(bWide ? image.constScanLine(y) : row.constScanLine(0));
        auto* pOut = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < width; ++x)
        {
            const QRgba64 pixel =
                bGrey ? QRgba64::fromRgba64(pGrey[x], pGrey[x], pGrey[x], 0xFFFF) : pRgb[x];
            // Compared at 16 bits: with the key 0x1234, a sample of 0x1235 stays opaque although
            // both become 0x12 in 8 bits.
            const bool bKey =
                pixel.red() == key.red && pixel.green() == key.green && pixel.blue() == key.blue;
            pOut[x] = bKey ? qRgba(0, 0, 0, 0) : (pixel.toArgb32() | 0xFF000000u);
        }
    }
    return keyed;
}
