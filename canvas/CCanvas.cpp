/*
 * Turns pointer events into strokes on the canvas raster. A press inside the canvas starts a
 * stroke, and each of its points is snapped to the pen grid, then handed to the stroke tool or,
 * without one, painted as a pen square and shown at once. Cell fills change only the raster and
 * leave the showing to the caller. Painting does nothing until SetUpCanvas has created the raster.
 */
#include "canvas/CCanvas.h"

#include "canvas/CCanvasHost.h"
#include "canvas/CStrokeTool.h"

CCanvas::CCanvas(CCanvasHost* pHost) : m_pHost(pHost) {}

bool CCanvas::SetUpCanvas(std::int32_t left, std::int32_t top)
{
    m_canvasRect = RECT{left, top, left + kCanvasWidth, top + kCanvasHeight};
    return m_raster.Create(m_canvasRect.Width(), m_canvasRect.Height());
}

void CCanvas::PresentCanvas(bool clearFirst)
{
    if (!m_raster.IsCreated())
    {
        return;
    }
    if (clearFirst)
    {
        m_raster.FillRect(RECT{0, 0, m_raster.Width(), m_raster.Height()}, m_backColor);
    }
    if (m_pHost)
    {
        m_pHost->PresentRaster(m_raster, m_canvasRect);
    }
}

void CCanvas::PaintPenSquare(std::int32_t x, std::int32_t y)
{
    if (!m_raster.IsCreated())
    {
        return;
    }
    m_raster.FillRect(RECT{x, y, x + m_penSize, y + m_penSize}, m_penColor);
    PresentCanvas(false);
}

void CCanvas::FillCell(std::int32_t column, std::int32_t row, COLORREF color)
{
    FillCells(column, row, 1, color);
}

void CCanvas::FillCells(std::int32_t column, std::int32_t row, std::int32_t count, COLORREF color)
{
    if (!m_raster.IsCreated())
    {
        return;
    }
    const std::int32_t left = kCellSize * column;
    const std::int32_t top = kCellSize * row;
    // Column 3, row 2, count 4 fills x 15 to 34 and y 10 to 14.
    m_raster.FillRect(RECT{left, top, left + kCellSize * count, top + kCellSize}, color);
}

void CCanvas::PaintAtPagePoint(std::int32_t x, std::int32_t y)
{
    // C++ division truncates toward zero, so offsets -1 to -4 snap to 0, not -5.
    const std::int32_t dx = x - m_canvasRect.left;
    const std::int32_t dy = y - m_canvasRect.top;
    // With pen size 5, an offset of 13 becomes 13 / 5 * 5 = 10, the left edge of cell 2.
    const std::int32_t sx = dx / m_penSize * m_penSize;
    const std::int32_t sy = dy / m_penSize * m_penSize;
    if (m_pTool)
    {
        m_pTool->OnStrokePoint(sx, sy);
        return;
    }
    PaintPenSquare(sx, sy);
}

void CCanvas::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_canvasRect.Contains(x, y))
    {
        // A second press during a stroke repeats the capture and adds a point, but must not
        // announce a new stroke to the tool.
        const bool bBegins = !m_bDrawing;
        m_bDrawing = true;
        if (m_pHost)
        {
            m_pHost->CapturePointer();
            m_pHost->ConfineCursorToCanvas();
        }
        if (bBegins && m_pTool)
        {
            m_pTool->OnStrokeBegin();
        }
    }
    // A stroke still marked in progress paints even where the press is outside.
    if (m_bDrawing)
    {
        PaintAtPagePoint(x, y);
    }
}

void CCanvas::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_bDrawing)
    {
        PaintAtPagePoint(x, y);
    }
}

void CCanvas::OnLButtonUp()
{
    if (m_bDrawing)
    {
        // Cleared before the host and the tool are called, so a release arriving from inside those
        // calls finds no stroke and cannot end it twice.
        m_bDrawing = false;
        if (m_pHost)
        {
            m_pHost->ReleasePointer();
        }
        if (m_pTool)
        {
            m_pTool->OnStrokeEnd();
        }
    }
}

void CCanvas::SelectPen(COLORREF color)
{
    m_penSize = kCellSize;
    m_penColor = color;
}
