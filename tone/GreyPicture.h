#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture as the import works on it once it is decoded: one byte of grey a
// pixel (0 black, 255 white) and, when the picture has transparency, one byte
// of alpha a pixel (0 transparent, 255 opaque); rows from the top, no gaps.
struct CGreyPicture
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> grey;  // width * height
    std::vector<std::uint8_t> alpha; // width * height, or empty: every pixel is opaque
    // A picture decoded at a reduced scale stands for one of this size, from
    // which it is placed; 0 x 0: its own size.
    std::int32_t fullWidth = 0;
    std::int32_t fullHeight = 0;

    bool HasAlpha() const { return !alpha.empty(); }
    std::size_t PixelCount() const { return std::size_t(width) * std::size_t(height); }
    std::int32_t FullWidth() const { return fullWidth > 0 ? fullWidth : width; }
    std::int32_t FullHeight() const { return fullHeight > 0 ? fullHeight : height; }
};

// A black picture of the given size (both at least 1), opaque or, with
// bAlpha, transparent.
CGreyPicture MakeGreyPicture(std::int32_t width, std::int32_t height, bool bAlpha);

// The luminance of a colour, the rule of the module's pictures:
// (0.587 G + 0.299 R) + 0.114 B, in double precision and in that order.
inline double Luminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return (0.587 * double(green) + 0.299 * double(red)) + 0.114 * double(blue);
}

// The grey level of a colour: the smallest whole number not below its
// luminance. A level is above a whole threshold T exactly when the luminance
// is, so thresholding levels decides every pixel as thresholding the
// luminance does; a grey colour (v, v, v) gets the level v.
std::uint8_t GreyLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Converts count pixels 0xAARRGGBB to grey levels and alpha; pAlpha may be
// null when the alpha is not wanted.
void GreyFromArgb32(const std::uint32_t* pArgb, std::size_t count, std::uint8_t* pGrey,
                    std::uint8_t* pAlpha);

// Converts count pixels of three bytes each (red, green, blue) to grey levels.
void GreyFromRgb(const std::uint8_t* pRgb, std::size_t count, std::uint8_t* pGrey);

// Converts count pixels of four bytes each (red, green, blue, alpha) to grey
// levels and alpha.
void GreyFromRgba(const std::uint8_t* pRgba, std::size_t count, std::uint8_t* pGrey,
                  std::uint8_t* pAlpha);
