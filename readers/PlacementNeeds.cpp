#include "readers/PlacementNeeds.h"

#include "protocol/OledPageImage.h"
#include "tone/Placement.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// How many times the placement shrinks a picture of full x (as the reader
// turns it) at least, or none when it is not resampled by area.
std::optional<double> PlacementShrink(const CPictureSettings& settings, QSize full)
{
    if (settings.fit == EFit::None || settings.filter != EFilter::Smooth || full.isEmpty())
    {
        return std::nullopt;
    }
    const bool bTurnedByUser =
        settings.rotation == ERotation::Clockwise90 || settings.rotation == ERotation::Clockwise270;
    const QSize placed = bTurnedByUser ? full.transposed() : full;
    const CPlacement placement = PlacementOf(placed.width(), placed.height(), settings.fit, 0, 0);
    return std::min(double(placed.width()) / placement.width,
                    double(placed.height()) / placement.height);
}

// The side of the window about a picture's centre for a side of full
// pixels, of which the page needs `needed` about the centre: as many or one
// more, of the parity of full, so that the window and the picture have the
// same centre; full when that is no fewer.
std::int32_t WindowSide(std::int32_t full, std::int64_t needed)
{
    const std::int64_t side = needed + ((full ^ needed) & 1);
    return side >= full ? full : std::int32_t(side);
}
} // namespace

// When the placement shrinks the picture at least twofold: the size at which
// libjpeg decodes it at M/8 of its size and Qt scales it no further, M the
// smallest that keeps it as large as its placement, and the one Qt's reader
// takes for that size (the largest M/8 not below the smaller of the two
// ratios asked for).
std::optional<CReducedSize> ReducedJpeg(QImageReader& reader, const CPictureSettings& settings,
                                        std::int32_t width, std::int32_t height)
{
    const bool bTurned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    const QSize full = bTurned ? QSize(height, width) : QSize(width, height);
    const std::optional<double> shrink = PlacementShrink(settings, full);
    if (!shrink || *shrink < 2.0)
    {
        return std::nullopt;
    }
    for (auto m = std::int32_t(std::ceil(8.0 / *shrink)); m < 8; ++m)
    {
        const QSize size((width * m + 7) / 8, (height * m + 7) / 8);
        const double ratio = std::min(double(width) / size.width(), double(height) / size.height());
        if (std::clamp(std::int32_t(std::ceil(8.0 / ratio)), 1, 8) == m)
        {
            return CReducedSize{size, full};
        }
    }
    return std::nullopt;
}

// An SVG picture, or a GIF animation's screen, that the placement shrinks
// more than fourfold is made at four times the size of its placement
// instead of its own (a small file of a huge drawing took minutes), and
// placed from its own size; area averaging then gives four by four pixels
// made a page pixel.
std::optional<CReducedSize> ReducedDrawing(const CPictureSettings& settings, std::int32_t width,
                                           std::int32_t height)
{
    const QSize full(width, height);
    const std::optional<double> shrink = PlacementShrink(settings, full);
    if (!shrink || *shrink <= 4.0)
    {
        return std::nullopt;
    }
    const double scale = 4.0 / *shrink;
    return CReducedSize{QSize(std::max(1, int(std::ceil(width * scale))),
                              std::max(1, int(std::ceil(height * scale)))),
                        full};
}

std::optional<QRect> ShownWindow(const CPictureSettings& settings, std::int32_t width,
                                 std::int32_t height)
{
    if (settings.fit != EFit::None || width <= 0 || height <= 0)
    {
        return std::nullopt;
    }
    // The page's wider side and twice the offset each way: enough on every
    // turn of the picture.
    const std::int64_t needed = kPageColumns + 2 * (std::abs(std::int64_t(settings.offsetX)) +
                                                    std::abs(std::int64_t(settings.offsetY)));
    const std::int32_t windowWidth = WindowSide(width, needed);
    const std::int32_t windowHeight = WindowSide(height, needed);
    if (windowWidth == width && windowHeight == height)
    {
        return std::nullopt;
    }
    return QRect((width - windowWidth) / 2, (height - windowHeight) / 2, windowWidth, windowHeight);
}
