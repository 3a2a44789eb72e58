/*
 * Turns colour pixels into 8-bit grey levels. Both bulk converters, for packed 32-bit pixels and
 * for byte triples, add products from one shared table and round the sum up. GreyLevel rounds the
 * result of Luminance in the same way, so a colour gets the same level by either path.
 */
#include "picture/GreyPicture.h"

#include <array>

namespace
{
// The three products of the luminance for every channel value, so that a
// pixel costs two additions; the sums are the same doubles as Luminance's.
struct CLuminanceTables
{
    std::array<double, 256> red;
    std::array<double, 256> green;
    std::array<double, 256> blue;

    CLuminanceTables()
    {
        for (int v = 0; v < 256; ++v)
        {
            red[std::size_t(v)] = 0.299 * double(v);
            green[std::size_t(v)] = 0.587 * double(v);
            blue[std::size_t(v)] = 0.114 * double(v);
        }
    }
};

const CLuminanceTables& Tables()
{
    static const CLuminanceTables tables;
    return tables;
}

// Rounds up to a whole level: pure red gives 0.299 * 255 = 76.245, which truncates to 76 and
// becomes 77.
std::uint8_t LevelOfLuminance(double luminance)
{
    // Must come before the cast, which is undefined from 256 upwards. It also keeps whole at 254
    // or less, so adding one cannot wrap.
    if (luminance >= 255.0)
    {
        return 255;
    }
    const auto whole = std::uint8_t(luminance); // luminance is never negative
    return double(whole) < luminance ? std::uint8_t(whole + 1) : whole;
}

std::uint8_t TabledLevel(const CLuminanceTables& tables, std::size_t red, std::size_t green,
                         std::size_t blue)
{
    // Green and red are added before blue because a floating-point sum depends on its order, and
    // rounding up turns even a tiny excess over a whole number into another level.
    return LevelOfLuminance((tables.green[green] + tables.red[red]) + tables.blue[blue]);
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
    return LevelOfLuminance(Luminance(red, green, blue));
}

void GreyFromArgb32(const std::uint32_t* pArgb, std::size_t count, std::uint8_t* pGrey,
                    std::uint8_t* pAlpha)
{
    const CLuminanceTables& tables = Tables();
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t pixel = pArgb[i];
        pGrey[i] = TabledLevel(tables, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // A null pAlpha skips the alpha channel; otherwise it needs room for count bytes too.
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
    const CLuminanceTables& tables = Tables();
    for (std::size_t i = 0; i < count; ++i, pRgb += 3)
    {
        pGrey[i] = TabledLevel(tables, pRgb[0], pRgb[1], pRgb[2]);
    }
}
