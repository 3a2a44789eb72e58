/*
 * Decodes the header fields of a BMP file from bytes in memory and does the size arithmetic for
 * its rows. ReadBmpHeader tests the length before it reads a group of fields, because Little does
 * not. Sizes are passed on as stored; whether the rows fit is for the caller to ask through
 * BmpRowsFit.
 */
#include "bmp/BmpHeader.h"

namespace
{
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i > 0; --i)
    {
        value = value << 8 | bytes[at + i - 1];
    }
    return value;
}

constexpr std::uint32_t kOs2InfoSize = 12;
constexpr std::size_t kMasksAt = 14 + 40;
} // namespace

std::optional<CBmpHeader> ReadBmpHeader(std::span<const std::uint8_t> bytes,
                                        EBmpInfoReading reading)
{
    // The OS/2 header's bit count ends at 26, the longer headers' at 30 and
    // their compression at 34; the codec reads both headers whole.
    const std::size_t needed = reading == EBmpInfoReading::Windows ? kMasksAt : 26;
    if (bytes.size() < needed || bytes[0] != 'B' || bytes[1] != 'M')
    {
        return std::nullopt;
    }
    CBmpHeader header;
    header.fileSize = Little(bytes, 2, 4);
    header.pixelOffset = Little(bytes, 10, 4);
    header.infoSize = Little(bytes, 14, 4);
    if (reading == EBmpInfoReading::BySize && header.infoSize == kOs2InfoSize)
    {
        // These sizes are unsigned: 0xFFFF gives 65,535, never a negative height.
        header.width = std::int32_t(Little(bytes, 18, 2));
        header.height = std::int32_t(Little(bytes, 20, 2));
        header.bitCount = std::uint16_t(Little(bytes, 24, 2));
        return header;
    }
    if (reading == EBmpInfoReading::BySize && (header.infoSize < 16 || bytes.size() < 34))
    {
        return std::nullopt;
    }
    header.width = std::int32_t(Little(bytes, 18, 4));
    header.height = std::int32_t(Little(bytes, 22, 4));
    header.bitCount = std::uint16_t(Little(bytes, 28, 2));
    if (reading == EBmpInfoReading::Windows || header.infoSize >= 20)
    {
        header.compression = Little(bytes, 30, 4);
    }
    // Filled whatever the compression is. The codec passes 54 bytes and so gets no masks.
    if (bytes.size() >= kMasksAt + 12)
    {
        header.colourMasks = std::array{Little(bytes, kMasksAt, 4), Little(bytes, kMasksAt + 4, 4),
                                        Little(bytes, kMasksAt + 8, 4)};
    }
    if (bytes.size() >= kMasksAt + 16)
    {
        header.alphaMask = Little(bytes, kMasksAt + 12, 4);
    }
    return header;
}

std::uint64_t BmpRowStride(std::uint64_t width, std::uint32_t bitCount)
{
    // 128 pixels of 24 bits: (3,072 + 31) / 32 * 4 = 384 bytes.
    return (width * bitCount + 31) / 32 * 4;
}

bool BmpRowsFit(std::uint64_t width, std::uint32_t bitCount, std::uint64_t rows,
                std::uint64_t available)
{
    const std::uint64_t lastRow = (width * bitCount + 7) / 8;
    // Leaving here keeps rows - 1 from wrapping and a stride of 0 from becoming the divisor.
    if (rows == 0 || lastRow == 0)
    {
        return true;
    }
    if (lastRow > available)
    {
        return false;
    }
    // Two rows of 3 pixels at 24 bits in 21 bytes: (21 - 9) / 12 = 1, enough for the one row
    // before the last; 20 bytes give 0 and do not fit.
    return rows - 1 <= (available - lastRow) / BmpRowStride(width, bitCount);
}
