/*
 * Turns pointer strokes, commands and text stamps into changes of the canvas's cells, and groups
 * those changes into steps for undo. Pointer events go to the canvas, which calls back through
 * OnStrokeBegin, OnStrokePoint and OnStrokeEnd. A change is bracketed by OpenStep, which keeps the
 * picture from before it, and CloseStep, which records that picture if a cell differs. Commands
 * that arrive in the middle of a stroke split it with InterruptStroke and ResumeStroke, so the two
 * must stay paired.
 */
#include "drawing/CPictureEditor.h"

#include "canvas/CCanvas.h"
#include "canvas/CanvasPage.h"
#include "drawing/CellFill.h"
#include "drawing/CellShapes.h"

// The picture found on the canvas counts as saved. The canvas is held by reference and called
// again in the destructor, so it must outlive the editor.
CPictureEditor::CPictureEditor(CCanvas& canvas, std::size_t historyDepth)
    : m_canvas(canvas), m_history(historyDepth), m_saved(CanvasPicture(canvas))
{
    m_canvas.SetStrokeTool(this);
}

CPictureEditor::~CPictureEditor()
{
    m_canvas.SetStrokeTool(nullptr);
}

void CPictureEditor::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // One text at a time: its stamp is the open step.
    if (m_bTextAwaited)
    {
        return;
    }
    m_canvas.OnLButtonDown(x, y);
}

void CPictureEditor::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_canvas.OnMouseMove(x, y);
}

void CPictureEditor::OnLButtonUp(std::int32_t x, std::int32_t y)
{
    // Asks for the tool of the running stroke, not the selected one, which may have changed since.
    // The extra move must come before the canvas's OnLButtonUp, while the stroke can still take a
    // point.
    const bool bShape = m_strokeTool == DrawingTool::Line ||
                        m_strokeTool == DrawingTool::Rectangle ||
                        m_strokeTool == DrawingTool::FilledRectangle;
    if (m_canvas.IsDrawing() && bShape)
    {
        m_canvas.OnMouseMove(x, y);
    }
    m_canvas.OnLButtonUp();
}

void CPictureEditor::OnStrokeBegin()
{
    // Copied so that SelectTool during the stroke affects the next one only.
    m_strokeTool = m_tool;
    OpenStep();
    m_strokeBase = *m_openStep;
    m_firstCell.reset();
}

void CPictureEditor::OnStrokePoint(std::int32_t x, std::int32_t y)
{
    // Points are multiples of the pen size, which is the cell size.
    const CellPoint cell{x / kCellSize, y / kCellSize};
    const bool bFirst = !m_firstCell.has_value();
    if (bFirst)
    {
        m_firstCell = cell;
    }
    switch (m_strokeTool)
    {
    case DrawingTool::Pen:
        m_canvas.PaintPenSquare(x, y);
        break;
    case DrawingTool::ContinuousPen:
    {
        const COLORREF color = CellColor(PenLit());
        // Starts at the last cell again, which does no harm as it has the colour already. Points
        // at cells (3, 5) and (7, 5) fill columns 3 to 7, with no gap when the pointer moves fast.
        ForEachLineCell(bFirst ? cell : m_lastCell, cell,
                        [&](CellPoint on)
                        {
                            if (IsOnPicture(on))
                            {
                                m_canvas.FillCell(on.column, on.row, color);
                            }
                        });
        m_canvas.PresentCanvas(false);
        break;
    }
    case DrawingTool::Line:
    case DrawingTool::Rectangle:
    case DrawingTool::FilledRectangle:
    {
        // Each point starts again from the picture before the shape, so the previous preview
        // vanishes. A line dragged along a row from column 2 to 9 and back to 5 gives columns 6 to
        // 9 their old cells.
        OledPageImage wanted = m_strokeBase;
        if (m_strokeTool == DrawingTool::Line)
        {
            DrawLine(wanted, *m_firstCell, cell, PenLit());
        }
        else
        {
            DrawRectangle(wanted, *m_firstCell, cell, PenLit(),
                          m_strokeTool == DrawingTool::FilledRectangle);
        }
        ShowPicture(CanvasPicture(m_canvas), wanted);
        break;
    }
    case DrawingTool::Fill:
        // Only the press fills; dragging on would otherwise fill every region the pointer crosses.
        if (bFirst)
        {
            const OledPageImage shown = CanvasPicture(m_canvas);
            OledPageImage wanted = shown;
            FillRegion(wanted, cell, PenLit());
            ShowPicture(shown, wanted);
        }
        break;
    case DrawingTool::Text:
        break;
    }
    m_lastCell = cell;
}

void CPictureEditor::OnStrokeEnd()
{
    CloseStep();
    if (m_strokeTool == DrawingTool::Text && m_firstCell && m_textRequest)
    {
        // Set before the handler is called, because the handler may place or withdraw the stamp
        // before it returns. Set afterwards, the flag would stay true and block later presses.
        m_bTextAwaited = true;
        m_textRequest(*m_firstCell);
    }
}

void CPictureEditor::RunStep(const std::function<void()>& change)
{
    InterruptStroke();
    OpenStep();
    change();
    CloseStep();
    ResumeStroke();
}

bool CPictureEditor::Undo()
{
    return Walk(&CUndoHistory::Undo);
}

bool CPictureEditor::Redo()
{
    return Walk(&CUndoHistory::Redo);
}

bool CPictureEditor::Walk(std::optional<OledPageImage> (CUndoHistory::*step)(const OledPageImage&))
{
    // A stamp on show is an open step that is neither kept nor dropped yet, so the history must
    // not move under it.
    if (m_bStamp)
    {
        return false;
    }
    // Records the stroke so far first, so Undo takes back just those cells. Recording also clears
    // the redo steps, so Redo finds none after a stroke that has changed a cell.
    InterruptStroke();
    const OledPageImage current = CanvasPicture(m_canvas);
    const std::optional<OledPageImage> wanted = (m_history.*step)(current);
    if (wanted)
    {
        ShowPicture(current, *wanted);
    }
    ResumeStroke();
    return wanted.has_value();
}

void CPictureEditor::Transform(PictureTransform transform)
{
    if (m_bStamp)
    {
        return;
    }
    RunStep(
        [&]
        {
            const OledPageImage current = CanvasPicture(m_canvas);
            ShowPicture(current, Transformed(current, transform));
        });
}

void CPictureEditor::ShowStamp(const OledPageImage& mask)
{
    // Only the first call opens the step and keeps the base; later calls draw their mask over that
    // same base, so cells of the earlier mask come back.
    if (!m_bStamp)
    {
        InterruptStroke();
        OpenStep();
        m_bStamp = true;
        m_strokeBase = *m_openStep;
    }
    const bool bLit = PenLit();
    OledPageImage wanted = m_strokeBase;
    for (std::int32_t row = 0; row < kCellRows; ++row)
    {
        for (std::int32_t column = 0; column < kCellColumns; ++column)
        {
            if (mask.Lit(column, row))
            {
                wanted.SetLit(column, row, bLit);
            }
        }
    }
    ShowPicture(CanvasPicture(m_canvas), wanted);
}

void CPictureEditor::PlaceStamp()
{
    // Cleared even when no stamp was shown, so that an answer without a text lets presses begin
    // strokes again.
    m_bTextAwaited = false;
    if (!m_bStamp)
    {
        return;
    }
    m_bStamp = false;
    CloseStep();
    ResumeStroke();
}

void CPictureEditor::WithdrawStamp()
{
    m_bTextAwaited = false;
    if (!m_bStamp)
    {
        return;
    }
    // Must come before CloseStep: with the old picture back nothing differs, so no step is
    // recorded and the redo steps survive.
    ShowPicture(CanvasPicture(m_canvas), m_strokeBase);
    m_bStamp = false;
    CloseStep();
    ResumeStroke();
}

bool CPictureEditor::HasUnsavedChanges() const
{
    // Compares cells, not steps, so undoing back to the saved picture counts as unchanged.
    return CanvasPicture(m_canvas) != m_saved;
}

void CPictureEditor::MarkSaved()
{
    m_saved = CanvasPicture(m_canvas);
}

void CPictureEditor::OpenStep()
{
    // A step that is already open keeps its earlier picture.
    if (!m_openStep)
    {
        m_openStep = CanvasPicture(m_canvas);
    }
}

void CPictureEditor::CloseStep()
{
    if (HasOpenStepChanges())
    {
        m_history.Record(*m_openStep);
    }
    m_openStep.reset();
}

bool CPictureEditor::HasOpenStepChanges() const
{
    return m_openStep && CanvasPicture(m_canvas) != *m_openStep;
}

void CPictureEditor::InterruptStroke()
{
    if (m_canvas.IsDrawing())
    {
        CloseStep();
    }
}

void CPictureEditor::ResumeStroke()
{
    if (m_canvas.IsDrawing())
    {
        OpenStep();
        // A shape goes on from the picture as the command left it.
        m_strokeBase = *m_openStep;
    }
}

void CPictureEditor::ShowPicture(const OledPageImage& shown, const OledPageImage& wanted)
{
    // shown must match the canvas, since cells equal in both pictures are not filled.
    FillChangedCells(m_canvas, shown, wanted);
    m_canvas.PresentCanvas(false);
}

bool CPictureEditor::PenLit() const
{
    return IsLitColor(m_canvas.PenColor());
}
