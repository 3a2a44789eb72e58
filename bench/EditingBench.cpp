#include "BenchHosts.h"
#include "canvas/CCanvas.h"
#include "drawing/CPictureEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// The canvas and its editor, on a window that costs nothing or copies the
// raster once a present.
template <typename THost> struct CEditedCanvas
{
    CEditedCanvas() { canvas.SetUpCanvas(0, 0); }
    THost host;
    CCanvas canvas{&host};
    CPictureEditor editor{canvas};
};

// One step taken back and done again: one Undo and one Redo an iteration,
// without the screen update (that is CopyRaster). The step is a stroke of a
// few cells (wholeCanvas:0) or a change of every cell, Invert (wholeCanvas:1).
void UndoAndRedo(benchmark::State& state)
{
    CEditedCanvas<CQuietHost> edited;
    CPictureEditor& editor = edited.editor;
    if (state.range(0) != 0)
    {
        editor.Transform(PictureTransform::Invert);
    }
    else
    {
        editor.SelectTool(DrawingTool::ContinuousPen);
        editor.OnLButtonDown(100, 100);
        editor.OnMouseMove(300, 150);
        editor.OnLButtonUp(300, 150);
    }
    for (auto _ : state)
    {
        editor.Undo();
        editor.Redo();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UndoAndRedo)->ArgName("wholeCanvas")->Arg(0)->Arg(1);

// The Fill tool's click on a canvas of one colour: all 8,192 cells change,
// and the step is kept. Black and white by turns, so that every fill fills.
void FillTheWholeCanvas(benchmark::State& state)
{
    CEditedCanvas<CQuietHost> edited;
    CCanvas& canvas = edited.canvas;
    CPictureEditor& editor = edited.editor;
    editor.SelectTool(DrawingTool::Fill);
    bool bBlack = true;
    for (auto _ : state)
    {
        canvas.SelectPen(bBlack ? kBlack : kWhite);
        editor.OnLButtonDown(320, 160);
        editor.OnLButtonUp(320, 160);
        bBlack = !bBlack;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillTheWholeCanvas);

// One pointer move with the continuous pen, the whole raster shown once, as
// PenEvent: to and fro by a few cells, and by most of the canvas's width.
void ContinuousPenEvent(benchmark::State& state)
{
    const std::int32_t jump = std::int32_t(state.range(0));
    CEditedCanvas<CCopyingHost> edited;
    CPictureEditor& editor = edited.editor;
    editor.SelectTool(DrawingTool::ContinuousPen);
    editor.OnLButtonDown(0, 160);
    std::int32_t x = 0;
    for (auto _ : state)
    {
        x = x == 0 ? jump : 0;
        editor.OnMouseMove(x, 160);
    }
}
BENCHMARK(ContinuousPenEvent)->Arg(7)->Arg(600);
} // namespace
