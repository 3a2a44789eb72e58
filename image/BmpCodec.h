#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// 24-bit uncompressed BMP files: a 14-byte file header, a 40-byte information
// header, then the pixel rows (blue, green, red; each row padded to a multiple
// of 4 bytes).
//
// The reader treats the file as untrusted: it uses only bytes that are in the
// file, never allocates more than the file holds, and refuses a file that
// ends inside its headers or inside the rows its header announces.

// The pixel data of a file as stored in it, with the picture's size.
struct CBmpPixels
{
    std::vector<std::uint8_t> data; // bfSize - bfOffBits bytes from bfOffBits on, or as
                                    // many of them as the file holds
    std::int32_t width = 0;         // biWidth as stored, signed
    std::int32_t height = 0;        // magnitude of biHeight
    bool bTopDown = false;          // biHeight was negative: rows stored from the top
};

// Parses a whole file held in memory. No result for a file that is refused:
// shorter than its two headers, not starting with "BM", compressed or not 24
// bits a pixel, bfSize below bfOffBits, bfOffBits past the end, a height of
// -2^31, or fewer pixel bytes present than |biWidth| x |biHeight| rows need
// (the last row without its padding). biSize is not looked at: the pixels are
// found through bfOffBits, so longer information headers read as well.
std::optional<CBmpPixels> ParseBmpFile(std::span<const std::uint8_t> file);

// Reads the regular file at path (as many bytes as it holds) and parses it.
// No result when it cannot be opened or read, or is refused.
std::optional<CBmpPixels> ReadBmpFile(const std::filesystem::path& path);

// Bytes of one stored row: 3 * width rounded up to a multiple of 4; width
// must not be negative.
std::int64_t BmpStride(std::int64_t width);

// The stored rows as an RGB image (rows from the top, red, green, blue, no
// gaps): 3 * width * height bytes. Stored rows run bottom-up unless bTopDown.
// No result when width or height is 0 or negative, or when data is shorter
// than the rows need.
std::optional<std::vector<std::uint8_t>> BmpRowsToRgb(std::int32_t width,
                                                      std::span<const std::uint8_t> data,
                                                      std::int32_t height, bool bTopDown = false);

// A 128 x 64 RGB image (rgb must hold 24,576 bytes) as the 24,576-byte stored
// rows of a bottom-up file.
std::vector<std::uint8_t> RgbToBmpRows(std::span<const std::uint8_t> rgb);

// The two headers of a written 128 x 64 picture file whose pixel array is
// pixelBytes long: bfSize = pixelBytes + 54, pixels at offset 54.
constexpr std::size_t kBmpHeadersSize = 54;
std::array<std::uint8_t, kBmpHeadersSize> BmpFileHeaders(std::uint32_t pixelBytes);

// Writes a 128 x 64 picture file: the headers, then the pixel array. The file
// appears under path only when every byte was written; on failure an existing
// file of that name is left as it was, no partial file remains, and the result
// is false.
bool WriteBmpFile(std::span<const std::uint8_t> pixels, const std::filesystem::path& path);
