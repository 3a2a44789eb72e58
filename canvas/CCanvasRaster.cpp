#include "canvas/CCanvasRaster.h"

#include <algorithm>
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
    const std::uint8_t pixel[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
    const std::size_t span = std::size_t(right - left) * 3;
    std::uint8_t* first = &m_bits[(std::size_t(top) * std::size_t(m_width) + std::size_t(left)) * 3];
    // Build the first row of the span, then copy it to the rows below.
    for (std::size_t i = 0; i < span; i += 3)
    {
        std::memcpy(first + i, pixel, 3);
    }
    for (std::int32_t y = top + 1; y < bottom; ++y)
    {
        std::memcpy(first + std::size_t(y - top) * std::size_t(BytesPerLine()), first, span);
    }
}
