#pragma once

#include "canvas/CCanvasRaster.h"
#include "canvas/CCellSampler.h"

class CCanvasHost;
class CStrokeTool;

// The canvas of the editor page: the 640 x 320 raster of 128 x 64 cells, the
// square pen and the stroke state. Pointer positions are page client
// coordinates; the canvas lies at m_canvasRect on the page.
//
// Every change of the raster is shown at once through the host. A canvas
// without a host (the command-line tool) keeps its raster all the same.
class CCanvas final : public CCellSampler
{
public:
    explicit CCanvas(CCanvasHost* pHost = nullptr);

    // Places the canvas with its top-left corner at (left, top), where the
    // window put the placeholder, and creates the raster. Returns true when
    // the raster exists.
    bool SetUpCanvas(std::int32_t left, std::int32_t top);
    void DeleteRaster() { m_raster.Delete(); }

    // Optionally clears the raster to the background colour, then shows it.
    void PresentCanvas(bool clearFirst);

    // Fills the pen square with its top-left corner at raster point (x, y),
    // clipped to the raster, and shows the raster whether or not anything
    // changed.
    void PaintPenSquare(std::int32_t x, std::int32_t y);

    // Fills one cell without showing it; the caller presents once at the end.
    void FillCell(std::int32_t column, std::int32_t row, COLORREF color);
    // The same for count cells of a row, from (column, row) to the right:
    // as FillCell on each of them, in one go.
    void FillCells(std::int32_t column, std::int32_t row, std::int32_t count, COLORREF color);

    // Read from the raster itself, so it holds whether or not the canvas is
    // visible on the screen. Defined here so that a sweep over a CCanvas
    // (PackPageImage) can inline it.
    COLORREF SampleCell(std::int32_t column, std::int32_t row) const override
    {
        return m_raster.IsCreated() ? m_raster.PixelAt(kCellSize * column, kCellSize * row)
                                    : m_backColor;
    }

    // The pointer events of a stroke, at page client coordinates.
    void OnLButtonDown(std::int32_t x, std::int32_t y);
    void OnMouseMove(std::int32_t x, std::int32_t y);
    void OnLButtonUp();

    // The Black and White buttons: set the pen colour, and the size to 5 again.
    void SelectPen(COLORREF color);

    // Hands the points of every stroke to pTool in place of painting the pen
    // square there; nullptr gives the pen back. The stroke's rules stay the
    // canvas's.
    void SetStrokeTool(CStrokeTool* pTool) { m_pTool = pTool; }

    const RECT& CanvasRect() const { return m_canvasRect; }
    const CCanvasRaster& Raster() const { return m_raster; }
    COLORREF PenColor() const { return m_penColor; }
    std::int32_t PenSize() const { return m_penSize; }
    bool IsDrawing() const { return m_bDrawing; }

private:
    // Snaps a page point to the pen grid (division toward zero) and paints there.
    void PaintAtPagePoint(std::int32_t x, std::int32_t y);

    RECT m_canvasRect;
    COLORREF m_backColor = kWhite;
    COLORREF m_penColor = kBlack;
    CCanvasRaster m_raster;
    bool m_bDrawing = false;
    std::int32_t m_penSize = kCellSize;
    CCanvasHost* m_pHost;
    CStrokeTool* m_pTool = nullptr;
};
