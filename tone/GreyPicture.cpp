#include "tone/GreyPicture.h"

namespace
{
// The smallest whole number not below the luminance of the colour, from
// Luminance's doubles, at most 255.
std::uint8_t LevelOfDoubles(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    const double luminance = (0.587 * double(green) + 0.299 * double(red)) + 0.114 * double(blue);
    const auto whole = std::int32_t(luminance); // luminance is never negative
    const std::int32_t level = whole + (double(whole) < luminance ? 1 : 0);
    return std::uint8_t(level < 255 ? level : 255);
}

// The same in whole numbers: the luminance in thousandths is exact, and
// where it is no whole number it lies at least 0.001 above the level below,
// far more than the doubles' error, so both give the same level. A whole
// luminance, where the doubles may land a hair above it, is left to them.
std::uint8_t LevelOf(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    const std::uint32_t thousandths = 587 * green + 299 * red + 114 * blue;
    const std::uint32_t below = thousandths / 1000;
    return below * 1000 != thousandths ? std::uint8_t(below + 1) : LevelOfDoubles(red, green, blue);
}
} // namespace

CGreyPicture MakeGreyPicture(std::int32_t width, std::int32_t height, bool bAlpha)
{
    CGreyPicture picture;
    picture.width = width;
    picture.height = height;
    picture.grey.assign(picture.PixelCount(), 0);
    if (bAlpha)
    {
        picture.alpha.assign(picture.PixelCount(), 0);
    }
    return picture;
}

std::uint8_t GreyLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return LevelOf(red, green, blue);
}

void GreyFromArgb32(const std::uint32_t* pArgb, std::size_t count, std::uint8_t* pGrey,
                    std::uint8_t* pAlpha)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t pixel = pArgb[i];
        pGrey[i] = LevelOf((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    if (pAlpha != nullptr)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            pAlpha[i] = std::uint8_t(pArgb[i] >> 24);
        }
    }
}

void GreyFromRgb(const std::uint8_t* pRgb, std::size_t count, std::uint8_t* pGrey)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        pGrey[i] = LevelOf(pRgb[3 * i], pRgb[3 * i + 1], pRgb[3 * i + 2]);
    }
}

void GreyFromRgba(const std::uint8_t* pRgba, std::size_t count, std::uint8_t* pGrey,
                  std::uint8_t* pAlpha)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        pGrey[i] = LevelOf(pRgba[4 * i], pRgba[4 * i + 1], pRgba[4 * i + 2]);
        pAlpha[i] = pRgba[4 * i + 3];
    }
}
