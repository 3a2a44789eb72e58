#include "BenchHosts.h"
#include "canvas/CCanvas.h"
#include "drawing/CPictureEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// A stroke of a few cells made, then taken back and done again: one Undo and
// one Redo an iteration, without the screen update (that is CopyRaster).
void UndoAndRedoAStroke(benchmark::State& state)
{
    CQuietHost host;
    CCanvas canvas(&host);
    canvas.SetUpCanvas(0, 0);
    CPictureEditor editor(canvas);
    editor.SelectTool(DrawingTool::ContinuousPen);
    canvas.OnLButtonDown(100, 100);
    canvas.OnMouseMove(300, 150);
    canvas.OnLButtonUp();
    for (auto _ : state)
    {
        editor.Undo();
        editor.Redo();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UndoAndRedoAStroke);

// The same for a step that changed every cell (Invert).
void UndoAndRedoAWholeCanvasStep(benchmark::State& state)
{
    CQuietHost host;
    CCanvas canvas(&host);
    canvas.SetUpCanvas(0, 0);
    CPictureEditor editor(canvas);
    editor.Transform(PictureTransform::Invert);
    for (auto _ : state)
    {
        editor.Undo();
        editor.Redo();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UndoAndRedoAWholeCanvasStep);

// The Fill tool's click on a canvas of one colour: all 8,192 cells change,
// and the step is kept. Black and white by turns, so that every fill fills.
void FillTheWholeCanvas(benchmark::State& state)
{
    CQuietHost host;
    CCanvas canvas(&host);
    canvas.SetUpCanvas(0, 0);
    CPictureEditor editor(canvas);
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
    CCopyingHost host;
    CCanvas canvas(&host);
    canvas.SetUpCanvas(0, 0);
    CPictureEditor editor(canvas);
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
