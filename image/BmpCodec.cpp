#include "image/BmpCodec.h"

#include "util/SafeFileWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::int32_t kWrittenWidth = 128;
constexpr std::int32_t kWrittenHeight = 64;
constexpr std::size_t kWrittenStride = 3 * kWrittenWidth;

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

void WriteLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        at[i] = std::uint8_t(value >> (8 * i));
    }
}

// Reads from fd until file holds size bytes or the file ends (a file that
// shrinks meanwhile gives what it still had). False when a read fails.
bool ReadUpTo(int fd, std::vector<std::uint8_t>& file, std::uint64_t size)
{
    std::size_t got = file.size();
    file.resize(std::size_t(size));
    while (got < file.size())
    {
        const ssize_t n = read(fd, file.data() + got, file.size() - got);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            file.resize(got);
            return n == 0;
        }
        got += std::size_t(n);
    }
    return true;
}

// Whether available bytes hold rows stored rows of pixels pixels each, the
// last one without its padding. Division instead of multiplication keeps the
// largest sizes a header can claim from overflowing.
bool RowsFit(std::uint64_t pixels, std::uint64_t rows, std::uint64_t available)
{
    if (pixels == 0 || rows == 0)
    {
        return true;
    }
    const std::uint64_t lastRow = 3 * pixels;
    if (lastRow > available)
    {
        return false;
    }
    return rows - 1 <= (available - lastRow) / std::uint64_t(BmpStride(std::int64_t(pixels)));
}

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

std::optional<CBmpPixels> ParseBmpFile(std::span<const std::uint8_t> file)
{
    // Both headers are read before anything in them is tested.
    if (file.size() < kBmpHeadersSize)
    {
        return std::nullopt;
    }
    const bool bIsBm = file[0] == 'B' && file[1] == 'M';
    const std::uint32_t fileSize = ReadU32(file, 2);
    const std::uint32_t pixelOffset = ReadU32(file, 10);
    const auto width = std::int32_t(ReadU32(file, 18));
    const auto storedHeight = std::int32_t(ReadU32(file, 22));
    const std::uint16_t bitCount = ReadU16(file, 28);
    const std::uint32_t compression = ReadU32(file, 30);
    if (!bIsBm || compression != 0 || bitCount != 24 || storedHeight == INT32_MIN)
    {
        return std::nullopt;
    }
    const std::int64_t dataSize = std::int64_t(fileSize) - std::int64_t(pixelOffset);
    if (dataSize < 0 || pixelOffset > file.size())
    {
        return std::nullopt;
    }
    const std::size_t available = std::min(std::size_t(dataSize), file.size() - pixelOffset);
    const std::int64_t widthMagnitude = width < 0 ? -std::int64_t(width) : width;
    const std::int32_t height = storedHeight < 0 ? -storedHeight : storedHeight;
    if (!RowsFit(std::uint64_t(widthMagnitude), std::uint64_t(height), available))
    {
        return std::nullopt;
    }
    CBmpPixels pixels;
    const auto first = file.begin() + std::ptrdiff_t(pixelOffset);
    pixels.data.assign(first, first + std::ptrdiff_t(available));
    pixels.width = width;
    pixels.height = height;
    pixels.bTopDown = storedHeight < 0;
    return pixels;
}

std::optional<CBmpPixels> ReadBmpFile(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps a pipe with no writer from holding the open forever;
    // it is refused below, and reads of a regular file do not heed the flag.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        return std::nullopt;
    }
    struct stat status
    {
    };
    std::vector<std::uint8_t> file;
    bool bRead = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (bRead)
    {
        // Never more than the file holds, whatever its headers claim, and
        // nothing past bfSize, which no part of the parse looks at.
        const auto length = std::uint64_t(status.st_size);
        bRead = ReadUpTo(fd, file, std::min<std::uint64_t>(length, kBmpHeadersSize));
        if (bRead && file.size() == kBmpHeadersSize)
        {
            const std::uint64_t used = std::max<std::uint64_t>(ReadU32(file, 2), kBmpHeadersSize);
            bRead = ReadUpTo(fd, file, std::min(length, used));
        }
    }
    close(fd);
    return bRead ? ParseBmpFile(file) : std::nullopt;
}

std::int64_t BmpStride(std::int64_t width)
{
    return (3 * width + 3) / 4 * 4;
}

std::optional<std::vector<std::uint8_t>> BmpRowsToRgb(std::int32_t width,
                                                      std::span<const std::uint8_t> data,
                                                      std::int32_t height, bool bTopDown)
{
    if (width <= 0 || height <= 0 ||
        !RowsFit(std::uint64_t(width), std::uint64_t(height), data.size()))
    {
        return std::nullopt;
    }
    const std::size_t rowBytes = 3 * std::size_t(width);
    std::vector<std::uint8_t> rgb(rowBytes * std::size_t(height));
    CopyRowsSwappingRedAndBlue(data.data(), std::size_t(BmpStride(width)), rgb.data(), rowBytes,
                               std::size_t(width), std::size_t(height), !bTopDown);
    return rgb;
}

std::vector<std::uint8_t> RgbToBmpRows(std::span<const std::uint8_t> rgb)
{
    std::vector<std::uint8_t> rows(kWrittenStride * kWrittenHeight);
    CopyRowsSwappingRedAndBlue(rgb.data(), kWrittenStride, rows.data(), kWrittenStride,
                               kWrittenWidth, kWrittenHeight, true);
    return rows;
}

std::array<std::uint8_t, kBmpHeadersSize> BmpFileHeaders(std::uint32_t pixelBytes)
{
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
