// Speed of the import: decoding a photo-sized PNG into the page, the steps
// the dialog's preview repeats on every change, and each dithering method.
// Targets: DecodePngIntoPage under 40 ms, PlaceAndDitherDecoded under 3 ms,
// DitherPage under 50 us for every method.

#include "readers/PictureReader.h"
#include "readers/PngGreyDecode.h"
#include "tone/Dither.h"
#include "tone/PicturePipeline.h"

#include <QBuffer>
#include <QImage>
#include <benchmark/benchmark.h>

namespace
{
constexpr int kPhotoWidth = 1920;
constexpr int kPhotoHeight = 1080;

// A photo-like 1920 x 1080 picture: smooth gradients with some grain, which
// compresses as photographs do, not as flat colour.
QImage Photo()
{
    QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    // A fixed seed gives the same picture, and so the same PNG, on every run, which keeps timings
    // comparable.
    std::uint32_t seed = 12345;
    for (int y = 0; y < kPhotoHeight; ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits of the seed, 0 to 15, become a grain of -8 to 7, the same for all
            // three channels of a pixel.
            const int grain = int(seed >> 28) - 8;
            // Without the clamp a channel would wrap, as qRgb keeps only the low eight bits: 254 +
            // 7 = 261 would turn into 5.
            const auto channel = [grain](int value) { return std::clamp(value + grain, 0, 255); };
            // Red rises from left to right and green from top to bottom; blue changes in blocks of
            // 7 x 5 pixels.
            pRow[x] = qRgb(channel(x * 255 / kPhotoWidth), channel(y * 255 / kPhotoHeight),
                           channel(((x / 7) ^ (y / 5)) & 0xFF));
        }
    }
    return photo;
}

std::vector<std::uint8_t> PhotoPng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Photo().save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

CPictureSettings FloydSteinberg()
{
    CPictureSettings settings;
    settings.dither = EDither::FloydSteinberg;
    return settings;
}

// The yardstick: Qt's own decoding of the same PNG, nothing else.
void DecodePngWithQt(benchmark::State& state)
{
    const std::vector<std::uint8_t> png = PhotoPng();
    // fromRawData does not copy, so png must stay alive and unchanged as long as bytes is used.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
    for (auto _ : state)
    {
        const QImage image = QImage::fromData(bytes, "PNG");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DecodePngWithQt)->Unit(benchmark::kMillisecond);

void DecodePngIntoPage(benchmark::State& state)
{
    const std::vector<std::uint8_t> png = PhotoPng();
    for (auto _ : state)
    {
        // The reader and the frame are made anew in each iteration, so the time covers opening,
        // decoding and rendering to the page's bits; only the making of the PNG stays outside.
        CPictureReader reader;
        CPictureFrame frame;
        if (!reader.OpenBytes(png) || !reader.ReadFrame(0, &frame))
        {
            state.SkipWithError("the PNG was not read");
            return;
        }
        const OledPageImage bits = RenderPage(frame.picture, FloydSteinberg());
        benchmark::DoNotOptimize(bits.data());
    }
    // The label gives the size of the encoded input, rounded down to whole KiB, to read the time
    // against.
    state.SetLabel(std::to_string(png.size() / 1024) + " KiB PNG");
}
BENCHMARK(DecodePngIntoPage)->Unit(benchmark::kMillisecond);

// The PNG's rows into grey alone, side by side: the faster decoder of plain
// files and libpng.
void DecodePngGreyBy(benchmark::State& state, decltype(&DecodePngGrey) decode)
{
    // Both decoders have the same signature, so one body times either of them on the same PNG and
    // a difference comes from the decoder alone.
    const std::vector<std::uint8_t> png = PhotoPng();
    for (auto _ : state)
    {
        CGreyPicture picture;
        // Any result but Done ends the benchmark with an error, so that a decoder that gives up
        // early is not shown as a fast one.
        if (decode(PngReadOfBytes(png), kPhotoWidth, kPhotoHeight, &picture) !=
            EPngGreyDecode::Done)
        {
            state.SkipWithError("the PNG was not decoded");
            return;
        }
        benchmark::DoNotOptimize(picture.grey.data());
    }
}
// The second argument becomes part of the reported name: DecodePngGreyBy/plain and
// DecodePngGreyBy/libpng.
BENCHMARK_CAPTURE(DecodePngGreyBy, plain, &DecodePlainPngGrey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePngGreyBy, libpng, &DecodePngGrey)->Unit(benchmark::kMillisecond);

void PlaceAndDitherDecoded(benchmark::State& state)
{
    CPictureReader reader;
    CPictureFrame frame;
    // The decoding is done once, before the timed loop; each iteration then renders the same
    // decoded frame, which leaves placing and dithering as the cost.
    if (!reader.OpenBytes(PhotoPng()) || !reader.ReadFrame(0, &frame))
    {
        state.SkipWithError("the PNG was not read");
        return;
    }
    const CPictureSettings settings = FloydSteinberg();
    for (auto _ : state)
    {
        const OledPageImage bits = RenderPage(frame.picture, settings);
        benchmark::DoNotOptimize(bits.data());
    }
}
// Reported in microseconds, so the target of 3 ms reads as 3000 here.
BENCHMARK(PlaceAndDitherDecoded)->Unit(benchmark::kMicrosecond);

void DitherPageBy(benchmark::State& state, EDither method)
{
    PageGrey page;
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        // A ramp that rises by 2 a column, with 0, 1 or 2 added by turns from row to row: column
        // 10 of row 5 gets 20 + 2 = 22.
        page[i] = std::uint8_t((i % kPageColumns) * 2 + (i / kPageColumns) % 3);
    }
    for (auto _ : state)
    {
        const OledPageImage bits = DitherPage(page, method, 128, false);
        benchmark::DoNotOptimize(bits.data());
    }
}

// The constant exists for its initialiser, which registers one benchmark for each entry of
// DitherNames while the program's globals are set up. A method added to that list is thus timed
// without a change here, under "DitherPage/" and its name; the value 0 means nothing.
const int kRegistered = []
{
    for (const CNamedValue<EDither>& named : DitherNames())
    {
        benchmark::RegisterBenchmark(("DitherPage/" + std::string(named.name)).c_str(),
                                     &DitherPageBy, named.value)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();
} // namespace
