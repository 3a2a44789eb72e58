#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The one reader of a BMP file's headers, for the program's own codec and for
// the import's checks of the files that Qt decodes: a 14-byte file header
// ("BM", bfSize, bfOffBits), then an information header whose first four
// bytes give its size (biSize). Every field is little-endian.
struct CBmpHeader
{
    std::uint32_t fileSize = 0;    // bfSize
    std::uint32_t pixelOffset = 0; // bfOffBits
    std::uint32_t infoSize = 0;    // biSize
    std::int32_t width = 0;        // biWidth as stored, signed
    std::int32_t height = 0;       // biHeight as stored: negative for rows stored from the top
    std::uint16_t bitCount = 0;    // biBitCount
    std::uint32_t compression = 0; // biCompression
    // The red, green and blue masks of bit fields, and the alpha mask, where
    // they would lie (from byte 54 on: after a 40-byte header, or its later
    // fields), when the bytes given reach that far.
    std::optional<std::array<std::uint32_t, 3>> colourMasks;
    std::optional<std::uint32_t> alphaMask;
};

enum class EBmpInfoReading
{
    // The fields of the 40-byte information header, whatever biSize says
    // (the codec's rule: its pixels are found through bfOffBits); the bytes
    // must hold both headers, 54 bytes.
    Windows,
    // As biSize says: the 12 bytes of the OS/2 1.x header (16-bit sizes, no
    // compression) or the fields of a header of at least 16 bytes that it
    // holds (compression 0 when it ends before it); a biSize below 16 other
    // than 12 is refused. The bytes must reach the bit count.
    BySize,
};

// The headers of the file that bytes begins, or no result when it does not
// start with "BM", or its bytes end before the fields that reading needs.
std::optional<CBmpHeader> ReadBmpHeader(std::span<const std::uint8_t> bytes,
                                        EBmpInfoReading reading);

// Bytes of one stored row of width pixels of bitCount bits each: the row's
// bits rounded up to a multiple of 32. width below 2^32 and bitCount below
// 2^16, as the headers hold them, cannot overflow.
std::uint64_t BmpRowStride(std::uint64_t width, std::uint32_t bitCount);

// Whether available bytes hold rows stored rows of width pixels of bitCount
// bits, the last row without its padding. Division, not multiplication, keeps
// the largest sizes a header can claim from overflowing.
bool BmpRowsFit(std::uint64_t width, std::uint32_t bitCount, std::uint64_t rows,
                std::uint64_t available);
