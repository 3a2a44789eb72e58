#pragma once

#include "canvas/CanvasTypes.h"

#include <cstdint>
#include <vector>

// The off-screen picture of the canvas: width x height pixels, addressed from
// the top-left corner, stored row after row from the top with three bytes a
// pixel in the order red, green, blue and no gap between rows (the layout of
// QImage::Format_RGB888, so a window can show it without converting it).
class CCanvasRaster
{
public:
    // Allocates the store; its content is white. Returns false for a size
    // that is not positive.
    bool Create(std::int32_t width, std::int32_t height);
    void Delete();
    bool IsCreated() const { return !m_bits.empty(); }

    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    std::int32_t BytesPerLine() const { return m_width * 3; }
    const std::uint8_t* Bits() const { return m_bits.data(); }

    // Fills the part of the rectangle that lies inside the raster; a
    // rectangle wholly outside changes nothing.
    void FillRect(const RECT& rect, COLORREF color);

    // The pixel at (x, y); the point must lie inside the raster.
    COLORREF PixelAt(std::int32_t x, std::int32_t y) const
    {
        const std::uint8_t* p =
            &m_bits[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3];
        return RgbColor(p[0], p[1], p[2]);
    }

private:
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::vector<std::uint8_t> m_bits;
};
