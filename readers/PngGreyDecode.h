#pragma once

#include "tone/GreyPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>

enum class EPngGreyDecode
{
    Done,       // *pPicture holds the picture
    Damaged,    // libpng refused the file
    NotHandled, // interlaced, or a build without libpng: for Qt's reader
};

// Decodes a whole PNG file (checked by IsWholePng) of the given size, read
// from its start through read (which fills up to count bytes and says how
// many it gave: fewer means the file ends), row by row straight into grey
// levels by the luminance rule, and alpha where it
// has transparency (none when every pixel is opaque), with no picture of 32
// bits a pixel on the way: memory for the grey picture and a row. 16-bit
// channels are scaled to 8 bits rounded, palettes and low bit depths
// expanded, tRNS made alpha, as Qt's reader does; no gamma is applied.
using PngRead = std::function<std::size_t(std::uint8_t* pOut, std::size_t count)>;
EPngGreyDecode DecodePngGrey(const PngRead& read, std::int32_t width, std::int32_t height,
                             CGreyPicture* pPicture);

// The same picture from a plain PNG file, faster: its chunks walked here,
// the IDAT data inflated by ISA-L as it is read (a band of rows at a time),
// each row unfiltered and made grey here. A plain file is one whose every
// chunk libpng would take without a warning: the CRCs of the critical
// chunks and of tRNS right, no interlace, a zlib stream with a 32 KiB window
// that ends with the last row and its checksum right, nothing unusual in
// the order or the sizes of the chunks. Any other file, and a build without
// ISA-L, gives NotHandled: the caller then reads it again from its start
// through DecodePngGrey, which decides as before.
EPngGreyDecode DecodePlainPngGrey(const PngRead& read, std::int32_t width, std::int32_t height,
                                  CGreyPicture* pPicture);

// Reads bytes in memory from their start, as the decoders ask for them.
inline PngRead PngReadOfBytes(std::span<const std::uint8_t> bytes)
{
    return [bytes, at = std::size_t(0)](std::uint8_t* pOut, std::size_t count) mutable
    {
        const std::size_t given = std::min(count, bytes.size() - at);
        if (given > 0)
        {
            std::memcpy(pOut, bytes.data() + at, given);
        }
        at += given;
        return given;
    };
}
