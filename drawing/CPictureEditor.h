#pragma once

#include "canvas/CStrokeTool.h"
#include "drawing/CUndoHistory.h"
#include "drawing/PictureCells.h"
#include "drawing/PictureTransforms.h"

#include <cstdint>
#include <functional>
#include <optional>

class CCanvas;

// The drawing tools of the canvas.
enum class DrawingTool
{
    Pen,             // one pen square at every point of the stroke, as always
    ContinuousPen,   // the pen, with each point joined to the one before by a line
    Line,            // from the cell of the press to the cell of the release
    Rectangle,       // the outline between the corner cells of press and release
    FilledRectangle, // the same, filled
    Fill,            // the region of the pressed cell's colour takes the pen's colour
    Text,            // asks for a text to put at the pressed cell
};

// Edits the canvas's picture: the tools, the steps that can be taken back and
// done again, the transforms, and whether the picture has changed since it
// was saved. Every change goes through the canvas's cells, and is shown once
// for each pointer event or command. The stroke rules (where a stroke begins,
// the pointer capture and the cursor confinement, the end on button up) are
// the canvas's, for every tool; each tool's colour is the pen's.
//
// A step is one stroke from button down to button up, one command, or one
// placed text; a step that changed no cell is not kept.
class CPictureEditor final : private CStrokeTool
{
public:
    // Takes over the canvas's strokes until it is destroyed.
    explicit CPictureEditor(CCanvas& canvas,
                            std::size_t historyDepth = CUndoHistory::kDefaultDepth);
    ~CPictureEditor() override;
    CPictureEditor(const CPictureEditor&) = delete;
    CPictureEditor& operator=(const CPictureEditor&) = delete;

    // The tool for the strokes that begin from now on; a stroke keeps the
    // tool it began with. The pen at first.
    void SelectTool(DrawingTool tool) { m_tool = tool; }
    DrawingTool Tool() const { return m_tool; }

    // Told the cell of a finished Text stroke; it answers with ShowStamp and
    // then PlaceStamp or WithdrawStamp. Until that answer no press begins a
    // stroke.
    void SetTextRequestHandler(std::function<void(CellPoint)> handler)
    {
        m_textRequest = std::move(handler);
    }

    // The pointer events, in page client coordinates, for the canvas. For
    // Line and the rectangles the release point is the stroke's last point.
    void OnLButtonDown(std::int32_t x, std::int32_t y);
    void OnMouseMove(std::int32_t x, std::int32_t y);
    void OnLButtonUp(std::int32_t x, std::int32_t y);

    // Runs change, which changes the canvas's cells (and may present it), as
    // one step. During a stroke the stroke's cells so far become a step of
    // their own first.
    void RunStep(const std::function<void()>& change);

    // Takes back the last step, or does the last step taken back again, and
    // shows the picture. False when there was none.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_history.UndoCount() > 0 || HasOpenStepChanges(); }
    bool CanRedo() const { return m_history.RedoCount() > 0; }

    // Changes the whole picture as one step and shows it.
    void Transform(PictureTransform transform);

    // A stamp (a text turned into cells) shown in place: the cells lit in
    // mask take the pen's colour over the picture as it was before the first
    // ShowStamp. Shown again on every call until PlaceStamp keeps it as one
    // step or WithdrawStamp gives back the picture as it was.
    void ShowStamp(const OledPageImage& mask);
    void PlaceStamp();
    void WithdrawStamp();

    // Whether the picture differs from the one last marked as saved (the
    // saved, opened or cleared picture); all white at first.
    bool HasUnsavedChanges() const;
    void MarkSaved();

private:
    // CStrokeTool
    void OnStrokeBegin() override;
    void OnStrokePoint(std::int32_t x, std::int32_t y) override;
    void OnStrokeEnd() override;

    // A step is open from the picture before it until it is closed; closing
    // records it when it changed a cell.
    void OpenStep();
    void CloseStep();
    bool HasOpenStepChanges() const;
    // Undo or Redo: the history's step, shown.
    bool Walk(std::optional<OledPageImage> (CUndoHistory::*step)(const OledPageImage&));
    // Closes a stroke's step before a command, and opens the rest of the
    // stroke as a step of its own after it.
    void InterruptStroke();
    void ResumeStroke();

    // Fills the cells in which wanted differs from shown, the canvas's
    // picture now, and presents the canvas once.
    void ShowPicture(const OledPageImage& shown, const OledPageImage& wanted);
    bool PenLit() const;

    CCanvas& m_canvas;
    CUndoHistory m_history;
    DrawingTool m_tool = DrawingTool::Pen;
    std::function<void(CellPoint)> m_textRequest;

    std::optional<OledPageImage> m_openStep; // the picture before the open step
    OledPageImage m_saved;

    // The stroke in progress.
    DrawingTool m_strokeTool = DrawingTool::Pen;
    OledPageImage m_strokeBase; // what a shape or a stamp is drawn over
    std::optional<CellPoint> m_firstCell;
    CellPoint m_lastCell;
    bool m_bStamp = false;
    bool m_bTextAwaited = false; // asked for a text, not yet placed or withdrawn
};
