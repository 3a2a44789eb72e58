#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CByteSource;

// 24-bit uncompressed BMP files: a 14-byte file header, a 40-byte information
// header, then the pixel rows (blue, green, red; each row padded to a multiple
// of 4 bytes).
//
// The reader treats the file as untrusted. It reads the two headers, applies
// every test that needs no pixels, and only then reads the stored rows: never
// more than the picture's rows, never more than the file holds, and never a
// byte that is not in the file. A file that ends inside its headers or inside
// the rows its header announces is refused.

constexpr std::size_t kBmpHeadersSize = 54;

// Where the stored rows of a file lie, as its headers give them.
struct CBmpLayout
{
    std::uint32_t pixelOffset = 0;     // bfOffBits
    std::uint64_t rowBytes = 0;        // all rows there, the last one padded if the file
                                       // holds its padding before bfSize
    std::uint64_t minimumRowBytes = 0; // all rows, the last one without its padding
    std::int32_t width = 0;            // biWidth as stored, signed
    std::int32_t height = 0;           // magnitude of biHeight
    bool bTopDown = false;             // biHeight was negative: rows stored from the top
};

// Reads the two headers from source and tests them as far as that is possible
// without the pixels. No result for a file that is refused: shorter than its
// two headers, not starting with "BM", compressed or not 24 bits a pixel, a
// height of -2^31, bfSize below bfOffBits, bfOffBits past the end, or fewer
// pixel bytes in the file up to bfSize than |biWidth| x |biHeight| rows need
// (the last row without its padding). biSize is not looked at: the pixels are
// found through bfOffBits, so longer information headers read as well. When a
// read fails there is no result either, and *pReason (when given) says why;
// it is left as it is when the file was refused for what it holds.
std::optional<CBmpLayout> ReadBmpHeaders(const CByteSource& source, std::string* pReason = nullptr);

// Reads the stored rows that layout (from ReadBmpHeaders of the same source)
// gives: layout.rowBytes bytes. No result when a read fails or there is no
// memory for the rows (*pReason then says why), nor when the file shrank
// since its headers were read to less than layout.minimumRowBytes.
std::optional<std::vector<std::uint8_t>>
ReadBmpRows(const CByteSource& source, const CBmpLayout& layout, std::string* pReason = nullptr);

// The stored rows of a file, with the picture's size.
struct CBmpPixels
{
    std::vector<std::uint8_t> data; // the stored rows from bfOffBits on (CBmpLayout::rowBytes)
    std::int32_t width = 0;         // biWidth as stored, signed
    std::int32_t height = 0;        // magnitude of biHeight
    bool bTopDown = false;          // biHeight was negative: rows stored from the top
};

// Reads a whole file held in memory: its headers, then its rows. No result
// for a file that ReadBmpHeaders refuses.
std::optional<CBmpPixels> ParseBmpFile(std::span<const std::uint8_t> file);

// Reads the regular file at path: its headers, then its rows, never holding
// more of it in memory than its rows. No result when it cannot be opened or
// read (*pReason, when given, then says why in the system's words, see
// CByteSource::OpenFile), or is refused as ReadBmpHeaders and ReadBmpRows
// refuse it.
std::optional<CBmpPixels> ReadBmpFile(const std::filesystem::path& path,
                                      std::string* pReason = nullptr);

// Bytes of one stored row: 3 * width rounded up to a multiple of 4; width
// must not be negative.
std::int64_t BmpStride(std::int64_t width);

// The stored rows as an RGB image (rows from the top, red, green, blue, no
// gaps): 3 * width * height bytes. Stored rows run bottom-up unless bTopDown.
// No result when width or height is 0 or negative, when data is shorter
// than the rows need, or when there is no memory for the image.
std::optional<std::vector<std::uint8_t>> BmpRowsToRgb(std::int32_t width,
                                                      std::span<const std::uint8_t> data,
                                                      std::int32_t height, bool bTopDown = false);

// A 128 x 64 RGB image (rgb must hold 24,576 bytes) as the 24,576-byte stored
// rows of a bottom-up file.
std::vector<std::uint8_t> RgbToBmpRows(std::span<const std::uint8_t> rgb);

// The two headers of a written 128 x 64 picture file whose pixel array is
// pixelBytes long: bfSize = pixelBytes + 54, pixels at offset 54.
std::array<std::uint8_t, kBmpHeadersSize> BmpFileHeaders(std::uint32_t pixelBytes);

// Writes a 128 x 64 picture file: the headers, then the pixel array. The file
// appears under path only when every byte was written; on failure an existing
// file of that name is left as it was, no partial file remains, and the result
// is false.
bool WriteBmpFile(std::span<const std::uint8_t> pixels, const std::filesystem::path& path);
