/*
 * Turns 24-bit uncompressed BMP data into pixel rows, and such rows into an RGB image and back.
 * Reading takes two steps: the headers give a CBmpLayout whose sizes have been tested against the
 * source, and that layout decides how much is allocated and read for the rows. Files and memory
 * share this path through CByteSource. Colour and row order stay as stored until BmpRowsToRgb
 * changes them. The writing side knows one size, 128 x 64.
 */
#include "bmp/BmpCodec.h"

#include "bmp/BmpHeader.h"
#include "bmp/ByteSource.h"
#include "util/SafeFileWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace
{
constexpr std::int32_t kWrittenWidth = 128;
constexpr std::int32_t kWrittenHeight = 64;
// 384 bytes, already a multiple of 4, so written rows have no padding and share their stride with
// the RGB image.
constexpr std::size_t kWrittenStride = 3 * kWrittenWidth;

// Lowest byte first: 24,630 (0x6036) in 4 bytes becomes 36 60 00 00.
void WriteLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        at[i] = std::uint8_t(value >> (8 * i));
    }
}

constexpr std::uint32_t kBitCount = 24;

// Copies width x height pixels from rows of srcStride bytes to rows of
// dstStride bytes, swapping the first and third byte of each pixel (red and
// blue) and, when bFlip, the order of the rows. Both directions of the codec
// are this one operation.
void CopyRowsSwappingRedAndBlue(const std::uint8_t* src, std::size_t srcStride, std::uint8_t* dst,
                                std::size_t dstStride, std::size_t width, std::size_t height,
                                bool bFlip)
{
    for (std::size_t y = 0; y < height; ++y)
    {
        // With bFlip, row 0 of 64 comes from source row 63, at byte 63 * 384 = 24,192. Only 3 *
        // width bytes of a row are touched, so the last source row may lack its padding.
        const std::uint8_t* from = src + (bFlip ? height - 1 - y : y) * srcStride;
        std::uint8_t* to = dst + y * dstStride;
        for (std::size_t x = 0; x < width; ++x, from += 3, to += 3)
        {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}
} // namespace

std::optional<CBmpLayout> ReadBmpHeaders(const CByteSource& source, std::string* pReason)
{
    // Both headers are read before anything in them is tested.
    std::array<std::uint8_t, kBmpHeadersSize> headers{};
    const std::optional<std::size_t> got = source.ReadAt(0, headers, pReason);
    if (!got || *got < kBmpHeadersSize)
    {
        return std::nullopt;
    }
    const std::optional<CBmpHeader> header = ReadBmpHeader(headers, EBmpInfoReading::Windows);
    // A height of -2^31 has no positive counterpart in 32 bits, so it must be refused before the
    // height is negated below.
    if (!header || header->compression != 0 || header->bitCount != kBitCount ||
        header->height == INT32_MIN)
    {
        return std::nullopt;
    }
    const std::uint32_t pixelOffset = header->pixelOffset;
    // In signed 64 bits a bfSize smaller than bfOffBits shows as a negative number instead of
    // wrapping. Testing the offset against the source's size keeps the next subtraction from
    // wrapping too.
    const std::int64_t dataSize = std::int64_t(header->fileSize) - std::int64_t(pixelOffset);
    if (dataSize < 0 || pixelOffset > source.Size())
    {
        return std::nullopt;
    }
    // Bytes past bfSize are not pixel data, and bytes past the end are not there.
    const std::uint64_t available = std::min(std::uint64_t(dataSize), source.Size() - pixelOffset);
    const std::int32_t width = header->width;
    const std::uint64_t widthMagnitude = width < 0 ? std::uint64_t(-std::int64_t(width)) : width;
    const std::int32_t height = header->height < 0 ? -header->height : header->height;
    if (!BmpRowsFit(widthMagnitude, kBitCount, std::uint64_t(height), available))
    {
        return std::nullopt;
    }
    CBmpLayout layout;
    layout.pixelOffset = pixelOffset;
    // An empty picture keeps both byte counts at 0, and ReadBmpRows then gives an empty vector.
    if (widthMagnitude != 0 && height != 0)
    {
        // BmpRowsFit has shown that these fit in available, so nothing overflows.
        const std::uint64_t stride = BmpRowStride(widthMagnitude, kBitCount);
        // For 3 x 2 pixels the stride is 12, so the minimum is 12 + 9 = 21 bytes and the full size
        // 24; with 22 available, rowBytes is 22.
        layout.minimumRowBytes = (std::uint64_t(height) - 1) * stride + 3 * widthMagnitude;
        layout.rowBytes =
            std::min(available, layout.minimumRowBytes + (stride - 3 * widthMagnitude));
    }
    layout.width = width;
    layout.height = height;
    layout.bTopDown = header->height < 0;
    return layout;
}

std::optional<std::vector<std::uint8_t>> ReadBmpRows(const CByteSource& source,
                                                     const CBmpLayout& layout, std::string* pReason)
{
    std::vector<std::uint8_t> rows;
    // Beyond max_size, resize throws length_error, which is not caught here; testing first gives
    // that case the same answer as bad_alloc.
    bool bAllocated = layout.rowBytes <= rows.max_size();
    try
    {
        rows.resize(bAllocated ? std::size_t(layout.rowBytes) : 0);
    }
    catch (const std::bad_alloc&)
    {
        bAllocated = false;
    }
    if (!bAllocated)
    {
        if (pReason != nullptr)
        {
            *pReason = std::strerror(ENOMEM);
        }
        return std::nullopt;
    }
    const std::optional<std::size_t> got = source.ReadAt(layout.pixelOffset, rows, pReason);
    if (!got || *got < layout.minimumRowBytes)
    {
        return std::nullopt;
    }
    // If the file has since lost some of the last row's padding, the bytes that were never filled
    // are cut off.
    rows.resize(*got);
    return rows;
}

namespace
{
std::optional<CBmpPixels> ReadBmp(const CByteSource& source, std::string* pReason)
{
    const std::optional<CBmpLayout> layout = ReadBmpHeaders(source, pReason);
    if (!layout)
    {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> rows = ReadBmpRows(source, *layout, pReason);
    if (!rows)
    {
        return std::nullopt;
    }
    return CBmpPixels{std::move(*rows), layout->width, layout->height, layout->bTopDown};
}
} // namespace

std::optional<CBmpPixels> ParseBmpFile(std::span<const std::uint8_t> file)
{
    return ReadBmp(CByteSource(file), nullptr);
}

std::optional<CBmpPixels> ReadBmpFile(const std::filesystem::path& path, std::string* pReason)
{
    const std::optional<CByteSource> source = CByteSource::OpenFile(path, pReason);
    return source ? ReadBmp(*source, pReason) : std::nullopt;
}

std::int64_t BmpStride(std::int64_t width)
{
    return std::int64_t(BmpRowStride(std::uint64_t(width), kBitCount));
}

std::optional<std::vector<std::uint8_t>> BmpRowsToRgb(std::int32_t width,
                                                      std::span<const std::uint8_t> data,
                                                      std::int32_t height, bool bTopDown)
{
    // The signs are tested first, since a negative size cast to unsigned would become huge.
    // BmpRowsFit also bounds the allocation below: the image is never larger than data.
    if (width <= 0 || height <= 0 ||
        !BmpRowsFit(std::uint64_t(width), kBitCount, std::uint64_t(height), data.size()))
    {
        return std::nullopt;
    }
    const std::size_t rowBytes = 3 * std::size_t(width);
    std::vector<std::uint8_t> rgb;
    try
    {
        rgb.resize(rowBytes * std::size_t(height));
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
    CopyRowsSwappingRedAndBlue(data.data(), std::size_t(BmpStride(width)), rgb.data(), rowBytes,
                               std::size_t(width), std::size_t(height), !bTopDown);
    return rgb;
}

std::vector<std::uint8_t> RgbToBmpRows(std::span<const std::uint8_t> rgb)
{
    std::vector<std::uint8_t> rows(kWrittenStride * kWrittenHeight);
    // Flipped, to match the positive height that BmpFileHeaders writes.
    CopyRowsSwappingRedAndBlue(rgb.data(), kWrittenStride, rows.data(), kWrittenStride,
                               kWrittenWidth, kWrittenHeight, true);
    return rows;
}

std::array<std::uint8_t, kBmpHeadersSize> BmpFileHeaders(std::uint32_t pixelBytes)
{
    // Fields not set below stay 0, among them biCompression, which ReadBmpHeaders requires to be
    // 0. The sum for bfSize wraps when pixelBytes exceeds 2^32 - 55, so the caller must rule that
    // out, as WriteBmpFile does.
    std::array<std::uint8_t, kBmpHeadersSize> headers{};
    headers[0] = 'B';
    headers[1] = 'M';
    WriteLittleEndian(&headers[2], pixelBytes + std::uint32_t(kBmpHeadersSize), 4); // bfSize
    WriteLittleEndian(&headers[10], std::uint32_t(kBmpHeadersSize), 4);             // bfOffBits
    WriteLittleEndian(&headers[14], 40, 4);                                         // biSize
    WriteLittleEndian(&headers[18], kWrittenWidth, 4);
    WriteLittleEndian(&headers[22], kWrittenHeight, 4); // positive: rows bottom-up
    WriteLittleEndian(&headers[26], 1, 2);              // biPlanes
    WriteLittleEndian(&headers[28], 24, 2);             // biBitCount
    WriteLittleEndian(&headers[38], 3780, 4);           // about 96 dots per inch
    WriteLittleEndian(&headers[42], 3780, 4);
    return headers;
}

bool WriteBmpFile(std::span<const std::uint8_t> pixels, const std::filesystem::path& path)
{
    // bfSize is 32 bits; a larger array cannot be described by the header.
    if (pixels.size() > UINT32_MAX - kBmpHeadersSize)
    {
        return false;
    }
    const auto headers = BmpFileHeaders(std::uint32_t(pixels.size()));
    return WriteFileSafely(path, {headers, pixels});
}
