#include "readers/PictureCompleteness.h"

#include "bmp/BmpHeader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace
{
// Reads forward through the bytes; every read fails once past the end.
class CByteWalk
{
public:
    explicit CByteWalk(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_at >= m_bytes.size(); }
    bool Take(std::uint8_t& byte)
    {
        if (AtEnd())
        {
            return false;
        }
        byte = m_bytes[m_at++];
        return true;
    }
    bool Skip(std::size_t count)
    {
        if (count > m_bytes.size() - m_at)
        {
            return false;
        }
        m_at += count;
        return true;
    }
    // Past the next byte of that value; false when none is left.
    bool SkipPast(std::uint8_t value)
    {
        const void* pFound =
            AtEnd() ? nullptr : std::memchr(m_bytes.data() + m_at, value, m_bytes.size() - m_at);
        if (pFound == nullptr)
        {
            m_at = m_bytes.size();
            return false;
        }
        m_at = std::size_t(static_cast<const std::uint8_t*>(pFound) - m_bytes.data()) + 1;
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// GIF data sub-blocks up to and with the empty one.
bool SkipGifSubBlocks(CByteWalk& walk)
{
    std::uint8_t size = 0;
    while (walk.Take(size))
    {
        if (size == 0)
        {
            return true;
        }
        if (!walk.Skip(size))
        {
            return false;
        }
    }
    return false;
}

// A colour table announced by a packed byte: 3 * 2^(n + 1) bytes.
bool SkipGifColourTable(CByteWalk& walk, std::uint8_t packed)
{
    return (packed & 0x80) == 0 || walk.Skip(std::size_t(3) << ((packed & 0x07) + 1));
}

bool TakePair(CByteWalk& walk, std::size_t& value)
{
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    if (!walk.Take(high) || !walk.Take(low))
    {
        return false;
    }
    value = std::size_t(high) << 8 | low;
    return true;
}

// JPEG: a marker's segment after its two bytes FF xx.
bool SkipJpegSegment(CByteWalk& walk, std::uint8_t marker)
{
    const bool bStandalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
    std::size_t length = 0;
    return bStandalone || (TakePair(walk, length) && length >= 2 && walk.Skip(length - 2));
}

// The next marker's code, skipping fill bytes FF.
bool TakeJpegMarker(CByteWalk& walk, std::uint8_t& marker)
{
    std::uint8_t byte = 0;
    if (!walk.Take(byte) || byte != 0xFF)
    {
        return false;
    }
    do
    {
        if (!walk.Take(marker))
        {
            return false;
        }
    } while (marker == 0xFF);
    return true;
}
} // namespace

namespace
{
// Walks a GIF file's blocks to the trailer; every image descriptor's left,
// top, width and height go to onImage. False when a block is cut off or
// unknown.
template <typename OnImage>
bool WalkGif(std::span<const std::uint8_t> file, bool& bImage, OnImage onImage)
{
    bImage = false;
    if (file.size() < 6 || file[0] != 'G' || file[1] != 'I' || file[2] != 'F')
    {
        return false;
    }
    CByteWalk walk(file);
    std::uint8_t packed = 0;
    if (!walk.Skip(6 + 4) || !walk.Take(packed) || !walk.Skip(2) ||
        !SkipGifColourTable(walk, packed))
    {
        return false;
    }
    std::uint8_t introducer = 0;
    while (walk.Take(introducer))
    {
        if (introducer == 0x3B) // trailer
        {
            return true;
        }
        if (introducer == 0x21) // extension: label, sub-blocks
        {
            if (!walk.Skip(1) || !SkipGifSubBlocks(walk))
            {
                return false;
            }
        }
        else if (introducer == 0x2C) // image: descriptor, colour table, code size, data
        {
            std::uint8_t descriptor[8] = {};
            for (std::uint8_t& byte : descriptor)
            {
                if (!walk.Take(byte))
                {
                    return false;
                }
            }
            const auto little = [&](std::size_t at)
            { return std::int64_t(descriptor[at]) | std::int64_t(descriptor[at + 1]) << 8; };
            onImage(little(0), little(2), little(4), little(6));
            if (!walk.Take(packed) || !SkipGifColourTable(walk, packed) || !walk.Skip(1) ||
                !SkipGifSubBlocks(walk))
            {
                return false;
            }
            bImage = true;
        }
        else
        {
            return false;
        }
    }
    return true; // the file ends right after a whole block
}
} // namespace

bool IsWholeGif(std::span<const std::uint8_t> file)
{
    bool bImage = false;
    return WalkGif(file, bImage, [](std::int64_t, std::int64_t, std::int64_t, std::int64_t) {}) &&
           bImage;
}

std::vector<CGifImageRect> GifImageRects(std::span<const std::uint8_t> file)
{
    std::vector<CGifImageRect> rects;
    bool bImage = false;
    WalkGif(file, bImage,
            [&](std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
                rects.push_back({left, top, width, height});
            });
    return rects;
}

std::optional<CDeclaredSize> GifDeclaredSize(std::span<const std::uint8_t> file)
{
    if (file.size() < 10 || file[0] != 'G' || file[1] != 'I' || file[2] != 'F')
    {
        return std::nullopt;
    }
    CDeclaredSize size{std::int64_t(file[6]) | std::int64_t(file[7]) << 8,
                       std::int64_t(file[8]) | std::int64_t(file[9]) << 8};
    bool bImage = false;
    WalkGif(file, bImage,
            [&](std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
            {
                size.width = std::max(size.width, left + width);
                size.height = std::max(size.height, top + height);
            });
    return size;
}

namespace
{
// RLE data from the pixel offset: the walk must reach end of bitmap (00 01).
bool ReachesRleEnd(std::span<const std::uint8_t> file, std::uint32_t offset, bool bFourBits)
{
    if (offset > file.size())
    {
        return false;
    }
    CByteWalk walk(file.subspan(offset));
    std::uint8_t count = 0;
    std::uint8_t value = 0;
    while (walk.Take(count) && walk.Take(value))
    {
        if (count != 0) // a run of count pixels of one value
        {
            continue;
        }
        if (value == 1)
        {
            return true;
        }
        if (value == 2 && !walk.Skip(2)) // delta: two bytes of offsets
        {
            return false;
        }
        if (value >= 3) // value pixels as they are, padded to a whole word
        {
            const std::size_t bytes = bFourBits ? (value + 1u) / 2 : value;
            if (!walk.Skip(bytes + bytes % 2))
            {
                return false;
            }
        }
    }
    return false;
}
} // namespace

std::optional<CDeclaredSize> BmpDeclaredSize(std::span<const std::uint8_t> file)
{
    const std::optional<CBmpHeader> header = ReadBmpHeader(file, EBmpInfoReading::BySize);
    if (!header)
    {
        return std::nullopt;
    }
    const auto height = std::int64_t(header->height);
    return CDeclaredSize{header->width, height < 0 ? -height : height};
}

std::optional<CBmpChannelBits> BmpChannelBits(std::span<const std::uint8_t> file)
{
    const std::optional<CBmpHeader> header = ReadBmpHeader(file, EBmpInfoReading::BySize);
    if (!header || (header->bitCount != 16 && header->bitCount != 32))
    {
        return std::nullopt;
    }
    constexpr std::uint32_t kRgb = 0;
    constexpr std::uint32_t kBitFields = 3;
    constexpr std::uint32_t kAlphaBitFields = 6;
    if (header->compression == kRgb)
    {
        // 16 bits: 5 for each colour; 32 bits: 8 for each.
        const std::int32_t bits = header->bitCount == 16 ? 5 : 8;
        return CBmpChannelBits{bits, bits, bits, 0};
    }
    // The OS/2 2.x header's compression 3 is Huffman coding, no bit fields.
    const bool bFields = (header->compression == kBitFields && header->infoSize != 64) ||
                         header->compression == kAlphaBitFields;
    if (!bFields || !header->colourMasks)
    {
        return std::nullopt;
    }
    CBmpChannelBits channels;
    channels.red = std::popcount((*header->colourMasks)[0]);
    channels.green = std::popcount((*header->colourMasks)[1]);
    channels.blue = std::popcount((*header->colourMasks)[2]);
    if ((header->infoSize >= 56 || header->compression == kAlphaBitFields) && header->alphaMask)
    {
        channels.alpha = std::popcount(*header->alphaMask);
    }
    return channels;
}

bool IsWholeBmp(std::span<const std::uint8_t> file)
{
    const std::optional<CBmpHeader> header = ReadBmpHeader(file, EBmpInfoReading::BySize);
    if (!header || header->width <= 0 || header->height == 0)
    {
        return false;
    }
    const std::uint64_t height = header->height < 0 ? std::uint64_t(-std::int64_t(header->height))
                                                    : std::uint64_t(header->height);
    switch (header->compression)
    {
    case 0: // uncompressed
    case 3: // bit fields
    case 6: // bit fields with alpha
        // Every row from the pixel offset on, the last one without its padding.
        return header->pixelOffset <= file.size() &&
               BmpRowsFit(std::uint64_t(header->width), header->bitCount, height,
                          file.size() - header->pixelOffset);
    case 1:
        return ReachesRleEnd(file, header->pixelOffset, false);
    case 2:
        return ReachesRleEnd(file, header->pixelOffset, true);
    default:
        return true;
    }
}

bool IsWholePng(std::span<const std::uint8_t> file)
{
    constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    CByteWalk walk(file);
    for (const std::uint8_t expected : kSignature)
    {
        std::uint8_t byte = 0;
        if (!walk.Take(byte) || byte != expected)
        {
            return false;
        }
    }
    for (bool bFirst = true;; bFirst = false)
    {
        std::size_t high = 0;
        std::size_t low = 0;
        std::uint8_t type[4] = {};
        if (!TakePair(walk, high) || !TakePair(walk, low) || !walk.Take(type[0]) ||
            !walk.Take(type[1]) || !walk.Take(type[2]) || !walk.Take(type[3]) ||
            !walk.Skip((high << 16 | low) + 4))
        {
            return false;
        }
        const auto IsType = [&type](const char* name) {
            return type[0] == name[0] && type[1] == name[1] && type[2] == name[2] &&
                   type[3] == name[3];
        };
        if (bFirst && !IsType("IHDR"))
        {
            return false;
        }
        if (IsType("IEND"))
        {
            return true;
        }
    }
}

bool IsWholeJpeg(std::span<const std::uint8_t> file)
{
    CByteWalk walk(file);
    std::uint8_t marker = 0;
    if (!TakeJpegMarker(walk, marker) || marker != 0xD8)
    {
        return false;
    }
    // Segments up to the first start of scan.
    do
    {
        if (!TakeJpegMarker(walk, marker) || marker == 0xD9 || !SkipJpegSegment(walk, marker))
        {
            return false;
        }
    } while (marker != 0xDA);
    // Coded data, in which FF 00 is a data byte and FF D0-D7 a restart; other
    // markers (the tables and scans of a progressive file) have segments.
    while (walk.SkipPast(0xFF))
    {
        do
        {
            if (!walk.Take(marker))
            {
                return false;
            }
        } while (marker == 0xFF);
        if (marker == 0xD9)
        {
            return true;
        }
        if (marker != 0x00 && !(marker >= 0xD0 && marker <= 0xD7) && !SkipJpegSegment(walk, marker))
        {
            return false;
        }
    }
    return false;
}
