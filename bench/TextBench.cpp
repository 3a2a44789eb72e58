#include "canvas/CCanvas.h"
#include "drawing/CPictureEditor.h"
#include "editor/TextStamp.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace
{
// A text of 20 characters at 16 pixels set into the cells and shown in
// place, as the Text tool's dialog does on every change.
void TextIntoTheCells(benchmark::State& state)
{
    CCanvas canvas;
    canvas.SetUpCanvas(0, 0);
    CPictureEditor editor(canvas);
    const CTextStamp stamp{QStringLiteral("Glyphora OLED 128x64"), QStringLiteral("DejaVu Sans"),
                           16, false};
    for (auto _ : state)
    {
        editor.ShowStamp(RenderTextStamp(stamp, {2, 20}));
        benchmark::ClobberMemory();
    }
    editor.WithdrawStamp();
}
BENCHMARK(TextIntoTheCells);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
