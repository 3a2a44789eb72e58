#pragma once

#include "tone/PictureSettings.h"

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

class QImageReader;

// What part of a picture, and at what size, the placement of the import's
// settings needs: the readers decode no more of it than that.

// A picture made at a reduced size (a JPEG picture decoded at a reduced
// scale, an SVG drawn smaller, a GIF animation's screen averaged): the size
// to make, and the size it stands for (turned as the reader turns it).
struct CReducedSize
{
    QSize size;
    QSize full;
};

// When the placement shrinks the picture at least twofold: the size at which
// libjpeg decodes it at M/8 of its size and Qt scales it no further, M the
// smallest that keeps it as large as its placement, and the one Qt's reader
// takes for that size (the largest M/8 not below the smaller of the two
// ratios asked for).
std::optional<CReducedSize> ReducedJpeg(QImageReader& reader, const CPictureSettings& settings,
                                        std::int32_t width, std::int32_t height);

// An SVG picture, or a GIF animation's screen, that the placement shrinks
// more than fourfold is made at four times the size of its placement
// instead of its own (a small file of a huge drawing took minutes), and
// placed from its own size; area averaging then gives four by four pixels
// made a page pixel. With bAnyFilter (a drawing, which has no pixels of its
// own to pick) for the nearest pixel too; a screen's own pixels, which the
// nearest pixel picks, are kept.
std::optional<CReducedSize> ReducedDrawing(const CPictureSettings& settings, std::int32_t width,
                                           std::int32_t height, bool bAnyFilter = false);

// With the placement `none` a picture is shown at its own size, centred and
// moved by the offset, and the page shows 128 x 64 pixels of it: the window
// about its centre that holds what the page may show, on every turn and
// flip, when it is smaller than the picture. Each side of the window has the
// parity of the picture's, so that the window, placed in its stead, shows
// the same page. No result when the whole picture is needed.
std::optional<QRect> ShownWindow(const CPictureSettings& settings, std::int32_t width,
                                 std::int32_t height);

// The pixels that the nearest pixel of the placement picks from a picture
// of width x height, when the placement shrinks it at least fourfold (in
// pixels, and on neither side grows it): the picture's columns and rows, in
// the order of a picture of the placement's size (turned back as the
// settings turn it) whose pixels, placed, are the page's as they are.
struct CPickedPixels
{
    std::vector<std::int32_t> columns;
    std::vector<std::int32_t> rows;
};
std::optional<CPickedPixels> NearestPixels(const CPictureSettings& settings, std::int32_t width,
                                           std::int32_t height);
