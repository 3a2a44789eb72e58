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
// turns it) at least, or none when it is not resampled by area (with
// bAnyFilter: or not resampled at all).
std::optional<double> PlacementShrink(const CPictureSettings& settings, QSize full,
                                      bool bAnyFilter = false)
{
    if (settings.fit == EFit::None || (settings.filter != EFilter::Smooth && !bAnyFilter) ||
        full.isEmpty())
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
                                           std::int32_t height, bool bAnyFilter)
{
    const QSize full(width, height);
    const std::optional<double> shrink = PlacementShrink(settings, full, bAnyFilter);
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

namespace
{
// The source pixels of one side of the picture for the placed pixels of
// the side of the turned picture it becomes: placed pixel i picks pixel
// floor((2i + 1) n / 2p) of the turned side; a side that the turn (or the
// flip) reverses is read from its far end, and so is the list.
std::vector<std::int32_t> PickedAlong(std::int32_t sourceSide, std::int32_t placedSide,
                                      bool bReversed)
{
    std::vector<std::int32_t> picked(static_cast<std::size_t>(placedSide));
    for (std::int32_t k = 0; k < placedSide; ++k)
    {
        const std::int32_t i = bReversed ? placedSide - 1 - k : k;
        const auto at = std::int32_t((2 * std::int64_t(i) + 1) * sourceSide / (2 * placedSide));
        picked[std::size_t(k)] = bReversed ? sourceSide - 1 - at : at;
    }
    return picked;
}
} // namespace

std::optional<CPickedPixels> NearestPixels(const CPictureSettings& settings, std::int32_t width,
                                           std::int32_t height)
{
    if (settings.fit == EFit::None || settings.filter != EFilter::Nearest || width <= 0 ||
        height <= 0)
    {
        return std::nullopt;
    }
    // The turned picture's x comes from the picture's rows on a quarter
    // turn; which sides the turn reverses (tone/Orientation.cpp), then the
    // flip.
    const bool bQuarterTurn =
        settings.rotation == ERotation::Clockwise90 || settings.rotation == ERotation::Clockwise270;
    bool bTurnedXReversed =
        settings.rotation == ERotation::Clockwise90 || settings.rotation == ERotation::Clockwise180;
    bool bTurnedYReversed = settings.rotation == ERotation::Clockwise180 ||
                            settings.rotation == ERotation::Clockwise270;
    bTurnedXReversed ^= settings.flip == EFlip::Horizontal || settings.flip == EFlip::Both;
    bTurnedYReversed ^= settings.flip == EFlip::Vertical || settings.flip == EFlip::Both;
    const std::int32_t turnedWidth = bQuarterTurn ? height : width;
    const std::int32_t turnedHeight = bQuarterTurn ? width : height;
    const CPlacement placement = PlacementOf(turnedWidth, turnedHeight, settings.fit, 0, 0);
    if (placement.width > turnedWidth || placement.height > turnedHeight ||
        4 * std::int64_t(placement.width) * placement.height >
            std::int64_t(turnedWidth) * turnedHeight)
    {
        return std::nullopt;
    }
    std::vector<std::int32_t> alongX = PickedAlong(turnedWidth, placement.width, bTurnedXReversed);
    std::vector<std::int32_t> alongY =
        PickedAlong(turnedHeight, placement.height, bTurnedYReversed);
    if (bQuarterTurn)
    {
        return CPickedPixels{std::move(alongY), std::move(alongX)};
    }
    return CPickedPixels{std::move(alongX), std::move(alongY)};
}
