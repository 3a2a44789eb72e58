#include "tone/Orientation.h"

namespace
{
// Where the pixel (x, y) of the result comes from in the source, as a start
// and a step for x and for y across the source's buffer.
struct CSourceWalk
{
    std::int64_t origin; // source index of result pixel (0, 0)
    std::int64_t stepX;  // source index change for x + 1
    std::int64_t stepY;  // source index change for y + 1
};

CSourceWalk WalkFor(const CGreyPicture& source, ERotation rotation, EFlip flip,
                    std::int32_t resultWidth, std::int32_t resultHeight)
{
    const std::int64_t w = source.width;
    const std::int64_t h = source.height;
    // Result pixel (x, y) before the flip; the source pixel it shows.
    CSourceWalk walk{};
    switch (rotation)
    {
    case ERotation::None: // (x, y)
        walk = {0, 1, w};
        break;
    case ERotation::Clockwise90: // (y, h - 1 - x)
        walk = {(h - 1) * w, -w, 1};
        break;
    case ERotation::Clockwise180: // (w - 1 - x, h - 1 - y)
        walk = {(h - 1) * w + (w - 1), -1, -w};
        break;
    case ERotation::Clockwise270: // (w - 1 - y, x)
        walk = {w - 1, w, -1};
        break;
    }
    if (flip == EFlip::Horizontal || flip == EFlip::Both)
    {
        walk.origin += walk.stepX * (resultWidth - 1);
        walk.stepX = -walk.stepX;
    }
    if (flip == EFlip::Vertical || flip == EFlip::Both)
    {
        walk.origin += walk.stepY * (resultHeight - 1);
        walk.stepY = -walk.stepY;
    }
    return walk;
}

void Walk(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to,
          const CSourceWalk& walk, std::int32_t width, std::int32_t height)
{
    std::size_t out = 0;
    for (std::int32_t y = 0; y < height; ++y)
    {
        std::int64_t in = walk.origin + walk.stepY * y;
        for (std::int32_t x = 0; x < width; ++x, in += walk.stepX)
        {
            to[out++] = from[std::size_t(in)];
        }
    }
}
} // namespace

CGreyPicture OrientPicture(const CGreyPicture& picture, ERotation rotation, EFlip flip)
{
    const bool bQuarterTurn =
        rotation == ERotation::Clockwise90 || rotation == ERotation::Clockwise270;
    CGreyPicture result;
    result.width = bQuarterTurn ? picture.height : picture.width;
    result.height = bQuarterTurn ? picture.width : picture.height;
    result.fullWidth = bQuarterTurn ? picture.fullHeight : picture.fullWidth;
    result.fullHeight = bQuarterTurn ? picture.fullWidth : picture.fullHeight;
    const CSourceWalk walk = WalkFor(picture, rotation, flip, result.width, result.height);
    result.grey.resize(picture.grey.size());
    Walk(picture.grey, result.grey, walk, result.width, result.height);
    if (picture.HasAlpha())
    {
        result.alpha.resize(picture.alpha.size());
        Walk(picture.alpha, result.alpha, walk, result.width, result.height);
    }
    return result;
}
