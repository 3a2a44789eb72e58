/*
 * Makes pictures and pages of a single grey level as input for tests, and measures what share of a
 * page's bits is lit.
 */
#pragma once

#include "picture/GreyPicture.h"
#include "picture/PagePixels.h"

#include <numeric>

// A picture of one grey level, opaque.
inline CGreyPicture FlatPicture(std::int32_t width, std::int32_t height, std::uint8_t level)
{
    CGreyPicture picture = MakeGreyPicture(width, height, false);
    std::fill(picture.grey.begin(), picture.grey.end(), level);
    return picture;
}

inline PageGrey FlatPage(std::uint8_t level)
{
    PageGrey page;
    page.fill(level);
    return page;
}

// The sum counts lit pixels only while each element is 0 or 1.
inline double LitShare(const PageBits& bits)
{
    return double(std::accumulate(bits.begin(), bits.end(), 0)) / double(bits.size());
}
