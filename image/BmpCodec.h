#pragma once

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
    std::vector<std::uint8_t> data; // bfSize - bfOffBits bytes from bfOffBits on
    std::int32_t width = 0;         // biWidth as stored, signed
    std::int32_t height = 0;        // magnitude of biHeight
    bool bTopDown = false;          // biHeight was negative: rows stored from the top
};

// Parses a whole file held in memory. No result for a file that is refused.
std::optional<CBmpPixels> ParseBmpFile(std::span<const std::uint8_t> file);

// Reads and parses the file at path. No result when it cannot be read or is refused.
std::optional<CBmpPixels> ReadBmpFile(const std::filesystem::path& path);

// Bytes of one stored row: 3 * width rounded up to a multiple of 4.
std::int64_t BmpStride(std::int32_t width);

// The stored rows as an RGB image (rows from the top, red, green, blue, no
// gaps): 3 * width * height bytes. No result when width or height is 0 or
// negative, or when data is shorter than the rows need.
std::optional<std::vector<std::uint8_t>> BmpRowsToRgb(std::int32_t width,
                                                      std::span<const std::uint8_t> data,
                                                      std::int32_t height,
                                                      bool bTopDown = false);

// A 128 x 64 RGB image (24,576 bytes) as the 24,576-byte stored rows of a
// bottom-up file.
std::vector<std::uint8_t> RgbToBmpRows(std::span<const std::uint8_t> rgb);

// Writes a 128 x 64 picture file: the headers with bfSize = n + 54, then the
// pixel array. The file appears under path only when every byte was written;
// on failure an existing file of that name is left as it was, no partial file
// remains, and the result is false.
bool WriteBmpFile(std::span<const std::uint8_t> pixels, const std::filesystem::path& path);
