#include "canvas/CCanvasRaster.h"

#include <algorithm>
#include <bit>
#include <cstring>

bool CCanvasRaster::Create(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
    {
        return false;
    }
    m_width = width;
    m_height = height;
    m_bits.assign(std::size_t(width) * std::size_t(height) * 3, 0xFF);
    return true;
}

void CCanvasRaster::Delete()
{
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}

void CCanvasRaster::FillRect(const RECT& rect, COLORREF color)
{
    const std::int32_t left = std::max(rect.left, 0);
    const std::int32_t top = std::max(rect.top, 0);
    const std::int32_t right = std::min(rect.right, m_width);
    const std::int32_t bottom = std::min(rect.bottom, m_height);
    if (left >= right || top >= bottom)
    {
        return;
    }
    // Narrow rows (a cell is 15 bytes wide, where library calls would cost
    // more than the filling) are written eight bytes at a time. Eight bytes
    // on from a pixel boundary the colour continues two bytes into the pixel,
    // so a row needs the colour's three 8-byte runs, starting at its red,
    // green and blue byte: the run at byte k of a row is runs[k % 3]. The
    // store is little-endian: red, the low byte, comes first.
    static_assert(std::endian::native == std::endian::little);
    const std::uint64_t rgb = color & 0xFFFFFF;
    const auto spread = [](std::uint64_t pixel) { return pixel | pixel << 24 | pixel << 48; };
    const std::uint64_t runs[3] = {spread(rgb), spread(rgb >> 8 | (rgb & 0xFF) << 16),
                                   spread(rgb >> 16 | (rgb & 0xFFFF) << 8)};
    const std::size_t span = std::size_t(right - left) * 3;
    const std::size_t stride = std::size_t(BytesPerLine());
    std::uint8_t* const first =
        &m_bits[(std::size_t(top) * std::size_t(m_width) + std::size_t(left)) * 3];
    constexpr std::size_t kPattern = sizeof(runs); // 24 bytes, 8 whole pixels
    if (span <= kPattern)
    {
        std::uint8_t* row = first;
        for (std::int32_t y = top; y < bottom; ++y, row += stride)
        {
            if (span < 8)
            {
                std::memcpy(row, &runs[0], span);
                continue;
            }
            for (std::size_t at = 0; at + 8 <= span; at += 8)
            {
                std::memcpy(row + at, &runs[at % 3], 8);
            }
            // The last, overlapping run ends the row exactly.
            std::memcpy(row + span - 8, &runs[(span - 8) % 3], 8);
        }
        return;
    }
    // Wide rows: the first from its first 8 pixels, doubled until it ends;
    // every other row a copy of the first.
    const std::uint64_t pattern[3] = {runs[0], runs[8 % 3], runs[16 % 3]};
    std::memcpy(first, pattern, kPattern);
    for (std::size_t done = kPattern; done < span;)
    {
        const std::size_t count = std::min(done, span - done);
        std::memcpy(first + done, first, count);
        done += count;
    }
    std::uint8_t* row = first + stride;
    for (std::int32_t y = top + 1; y < bottom; ++y, row += stride)
    {
        std::memcpy(row, first, span);
    }
}
