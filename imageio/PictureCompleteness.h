#pragma once

#include <cstdint>
#include <span>

// Checks of a whole file's structure for the formats whose decoders show a
// cut-off file in part instead of refusing it. They look at the blocks and
// markers only, never decode, and never read outside the bytes given.

// A GIF file whose every block (extensions, each image's colour table and
// data) is whole: the walk reaches the trailer, or the file ends right after
// a whole block; at least one image.
bool IsWholeGif(std::span<const std::uint8_t> file);

// A PNG file whose chunks are whole from the signature to the IEND chunk,
// IHDR first. Chunk checksums are left to the decoder.
bool IsWholePng(std::span<const std::uint8_t> file);

// A JPEG file whose segments are whole and whose coded data reaches the end
// of image marker.
bool IsWholeJpeg(std::span<const std::uint8_t> file);
