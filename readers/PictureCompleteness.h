#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Checks of a whole file's structure for the formats whose decoders show a
// cut-off file in part instead of refusing it. They look at the blocks and
// markers only, never decode, and never read outside the bytes given.

// A GIF file ("GIF" first) whose every block (extensions, each image's colour table and
// data) is whole: the walk reaches the trailer, or the file ends right after
// a whole block; at least one image.
bool IsWholeGif(std::span<const std::uint8_t> file);

// The rectangle of each image of a GIF file, in order, as far as its blocks
// are whole: left, top, width, height.
struct CGifImageRect
{
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};
std::vector<CGifImageRect> GifImageRects(std::span<const std::uint8_t> file);

// The size a BMP file's information header declares (the magnitude of a
// negative height), or no result when the file is too short for it or does
// not start with "BM".
struct CDeclaredSize
{
    std::int64_t width = 0;
    std::int64_t height = 0;
};
std::optional<CDeclaredSize> BmpDeclaredSize(std::span<const std::uint8_t> file);

// The size a GIF file's frames need: its logical screen, grown to hold every
// image descriptor's rectangle that the bytes hold (a decoder makes room
// for a frame beyond the screen). No result when the file does not start
// with "GIF" or is too short for its screen descriptor.
std::optional<CDeclaredSize> GifDeclaredSize(std::span<const std::uint8_t> file);

// The bits of each channel of a BMP file whose pixels are bit fields (16 or
// 32 bits a pixel, uncompressed or with masks), from its headers; 0 for a
// channel it lacks. No result for other BMP files and for other files.
struct CBmpChannelBits
{
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t alpha = 0;
};
std::optional<CBmpChannelBits> BmpChannelBits(std::span<const std::uint8_t> file);

// A BMP file that holds all the pixel rows its header announces
// (uncompressed: every row from the pixel offset on, the last one without
// its padding) or whose RLE data reaches its end-of-bitmap code. Other
// compressions are left to the decoder.
bool IsWholeBmp(std::span<const std::uint8_t> file);

// A PNG file whose chunks are whole from the signature to the IEND chunk,
// IHDR first. Chunk checksums are left to the decoder.
bool IsWholePng(std::span<const std::uint8_t> file);

// A JPEG file whose segments are whole and whose coded data reaches the end
// of image marker.
bool IsWholeJpeg(std::span<const std::uint8_t> file);
