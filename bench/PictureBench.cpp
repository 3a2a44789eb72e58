#include "BenchHosts.h"
#include "bmp/BmpCodec.h"
#include "bmp/PagePicture.h"
#include "bmp/PageRgb.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasPage.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace
{
// A 128 x 64 picture file in memory with some of everything: grey ramps on
// both sides of the luminance threshold.
std::vector<std::uint8_t> PictureFile()
{
    std::vector<std::uint8_t> rgb(kPageRgbSize);
    for (std::size_t i = 0; i < rgb.size(); ++i)
    {
        rgb[i] = std::uint8_t((i * 37) % 256);
    }
    const std::vector<std::uint8_t> rows = RgbToBmpRows(rgb);
    const auto headers = BmpFileHeaders(std::uint32_t(rows.size()));
    std::vector<std::uint8_t> file(headers.begin(), headers.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

// The yardstick: one plain copy of the whole raster.
void CopyRaster(benchmark::State& state)
{
    std::vector<std::uint8_t> from(kRasterBytes, 0x5A), to(kRasterBytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRasterBytes));
}
BENCHMARK(CopyRaster);

void PackPageImageFromCanvas(benchmark::State& state)
{
    CCanvas canvas;
    canvas.SetUpCanvas(0, 0);
    FillCellsFromPage(canvas, PageFromRgb(*ParsePagePicture(PictureFile())));
    OledPageImage image;
    for (auto _ : state)
    {
        PackPageImage(canvas, image);
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PackPageImageFromCanvas);

// Read the file from memory, convert its rows, make the page and fill the
// 8,192 cells from it.
void OpenPictureIntoCanvas(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = PictureFile();
    CCanvas canvas;
    canvas.SetUpCanvas(0, 0);
    for (auto _ : state)
    {
        const auto rgb = ParsePagePicture(file);
        FillCellsFromPage(canvas, PageFromRgb(*rgb));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OpenPictureIntoCanvas);

// convert's road: read the file from memory and make the page, no canvas.
void ConvertPictureToPage(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = PictureFile();
    for (auto _ : state)
    {
        const OledPageImage page = PageFromRgb(*ParsePagePicture(file));
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(ConvertPictureToPage);

// One pointer move during a stroke: fill the pen square and present the
// whole raster once.
void PenEvent(benchmark::State& state)
{
    CCopyingHost host;
    CCanvas canvas(&host);
    canvas.SetUpCanvas(0, 0);
    canvas.OnLButtonDown(0, 0);
    std::int32_t x = 0;
    for (auto _ : state)
    {
        canvas.OnMouseMove(x, 160);
        x = (x + 7) % kCanvasWidth;
    }
}
BENCHMARK(PenEvent);
} // namespace
