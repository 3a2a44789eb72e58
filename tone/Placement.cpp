#include "tone/Placement.h"

#include <algorithm>

namespace
{
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// a * b / c rounded half up, at least 1; all positive.
std::int32_t ScaledSide(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return std::int32_t(std::max<std::int64_t>(1, (2 * a * b + c) / (2 * c)));
}

// The source pixels and weights behind each placed pixel of one axis that
// lands on the page.
struct CAxis
{
    std::int32_t pageFirst = 0; // first page pixel covered
    std::int32_t pageCount = 0; // page pixels covered
    std::uint64_t denominator = 1;
    // For covered page pixel k: taps[start[k]] .. taps[start[k + 1] - 1].
    std::vector<std::size_t> start;
    std::vector<std::int32_t> source;
    std::vector<std::uint32_t> weight;
    std::int32_t lowest = 0; // the source pixels used lie in [lowest, highest]
    std::int32_t highest = 0;

    void Add(std::int64_t index, std::int64_t tapWeight, std::int32_t sourceSize)
    {
        const auto clamped = std::int32_t(std::clamp<std::int64_t>(index, 0, sourceSize - 1));
        source.push_back(clamped);
        weight.push_back(std::uint32_t(tapWeight));
        lowest = source.size() == 1 ? clamped : std::min(lowest, clamped);
        highest = std::max(highest, clamped);
    }
};

CAxis AxisFor(std::int32_t sourceSize, std::int32_t placedSize, std::int64_t placedStart,
              std::int32_t pageSize, EFilter filter)
{
    CAxis axis;
    const std::int64_t first = std::clamp<std::int64_t>(placedStart, 0, pageSize);
    const std::int64_t last = std::clamp<std::int64_t>(placedStart + placedSize, 0, pageSize);
    axis.pageFirst = std::int32_t(first);
    axis.pageCount = std::int32_t(last - first);
    const std::int64_t s = sourceSize;
    const std::int64_t p = placedSize;
    const bool bSame = sourceSize == placedSize;
    const bool bNearest = !bSame && filter == EFilter::Nearest;
    const bool bShrink = !bSame && !bNearest && placedSize < sourceSize;
    if (bShrink)
    {
        axis.denominator = std::uint64_t(s);
    }
    else if (!bSame && !bNearest)
    {
        axis.denominator = std::uint64_t(2 * p);
    }
    for (std::int64_t page = first; page < last; ++page)
    {
        axis.start.push_back(axis.source.size());
        const std::int64_t i = page - placedStart;
        if (bSame)
        {
            axis.Add(i, 1, sourceSize);
        }
        else if (bNearest)
        {
            axis.Add((2 * i + 1) * s / (2 * p), 1, sourceSize);
        }
        else if (bShrink)
        {
            // Placed pixel i spans [i * s, (i + 1) * s) and source pixel j
            // spans [j * p, (j + 1) * p), in units of 1 / p source pixels.
            const std::int64_t from = i * s;
            const std::int64_t to = (i + 1) * s;
            for (std::int64_t j = from / p; j * p < to; ++j)
            {
                axis.Add(j, std::min(to, (j + 1) * p) - std::max(from, j * p), sourceSize);
            }
        }
        else
        {
            // The centre of placed pixel i lies at source position
            // ((2i + 1) * s - p) / (2p), counted from the first centre.
            const std::int64_t position = (2 * i + 1) * s - p;
            const std::int64_t j = FloorDiv(position, 2 * p);
            const std::int64_t fraction = position - j * 2 * p;
            axis.Add(j, 2 * p - fraction, sourceSize);
            axis.Add(j + 1, fraction, sourceSize);
        }
    }
    axis.start.push_back(axis.source.size());
    return axis;
}
} // namespace

CPlacement PlacementOf(std::int32_t width, std::int32_t height, EFit fit, std::int32_t offsetX,
                       std::int32_t offsetY)
{
    CPlacement placement{0, 0, width, height};
    // The width limits a fit inside when width / height >= 128 / 64; it
    // limits a cover when width / height <= 128 / 64.
    const bool bWide = std::int64_t(kPageRows) * width >= std::int64_t(kPageColumns) * height;
    const bool bTall = std::int64_t(kPageRows) * width <= std::int64_t(kPageColumns) * height;
    switch (fit)
    {
    case EFit::Contain:
    case EFit::Cover:
        if (fit == EFit::Contain ? bWide : bTall)
        {
            placement.width = kPageColumns;
            placement.height = ScaledSide(height, kPageColumns, width);
        }
        else
        {
            placement.height = kPageRows;
            placement.width = ScaledSide(width, kPageRows, height);
        }
        break;
    case EFit::Stretch:
        placement.width = kPageColumns;
        placement.height = kPageRows;
        break;
    case EFit::None:
        break;
    }
    placement.left = FloorDiv(kPageColumns - std::int64_t(placement.width), 2) + offsetX;
    placement.top = FloorDiv(kPageRows - std::int64_t(placement.height), 2) + offsetY;
    return placement;
}

PageGrey PlacePicture(const CGreyPicture& picture, const CPlacement& placement, EFilter filter,
                      std::uint8_t background)
{
    PageGrey page;
    page.fill(background);
    const CAxis columns =
        AxisFor(picture.width, placement.width, placement.left, kPageColumns, filter);
    const CAxis rows = AxisFor(picture.height, placement.height, placement.top, kPageRows, filter);
    if (columns.pageCount == 0 || rows.pageCount == 0)
    {
        return page;
    }

    // Across: each source row that a covered page row uses, resampled to the
    // covered page columns.
    const auto covered = std::size_t(columns.pageCount);
    std::vector<std::uint32_t> across(std::size_t(rows.highest - rows.lowest + 1) * covered);
    for (std::int32_t y = rows.lowest; y <= rows.highest; ++y)
    {
        const std::uint8_t* pSource = &picture.grey[std::size_t(y) * std::size_t(picture.width)];
        std::uint32_t* pAcross = &across[std::size_t(y - rows.lowest) * covered];
        for (std::size_t k = 0; k < covered; ++k)
        {
            std::uint32_t sum = 0;
            for (std::size_t t = columns.start[k]; t < columns.start[k + 1]; ++t)
            {
                sum += std::uint32_t(pSource[columns.source[t]]) * columns.weight[t];
            }
            pAcross[k] = sum;
        }
    }

    // Down: the page rows from those.
    const std::uint64_t denominator = columns.denominator * rows.denominator;
    std::vector<std::uint64_t> sums(covered);
    for (std::int32_t r = 0; r < rows.pageCount; ++r)
    {
        std::fill(sums.begin(), sums.end(), 0);
        for (std::size_t t = rows.start[std::size_t(r)]; t < rows.start[std::size_t(r) + 1]; ++t)
        {
            const std::uint32_t* pAcross =
                &across[std::size_t(rows.source[t] - rows.lowest) * covered];
            const std::uint64_t weight = rows.weight[t];
            for (std::size_t k = 0; k < covered; ++k)
            {
                sums[k] += pAcross[k] * weight;
            }
        }
        std::uint8_t* pPage =
            &page[std::size_t(rows.pageFirst + r) * kPageColumns + std::size_t(columns.pageFirst)];
        for (std::size_t k = 0; k < covered; ++k)
        {
            pPage[k] = std::uint8_t((sums[k] + denominator / 2) / denominator);
        }
    }
    return page;
}
