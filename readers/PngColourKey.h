#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>

// The transparent colour (tRNS) of a PNG of 16 bits a sample, grey or RGB.
// Qt's reader gets the alpha of such a picture wrong (most of an RGB
// picture's opaque pixels come out partly or wholly transparent), while it
// reads the same picture without its tRNS chunk right. So the reader is
// given the file without the chunk, and the key is applied here to the
// decoded 16-bit samples: a pixel is transparent exactly when every sample
// equals the key's.
struct CPngColourKey
{
    std::uint16_t red = 0; // a grey picture's key is red, green and blue alike
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

// For a PNG of bit depth 16, colour type 0 (grey) or 2 (RGB), with a tRNS
// chunk: its key, and in *pWithoutKey the file's bytes without that chunk.
// No result for any other file (a damaged one among them).
std::optional<CPngColourKey> SixteenBitPngColourKey(const QByteArray& png, QByteArray* pWithoutKey);

// The image the reader decoded from the file without its tRNS chunk, in 8
// bits a sample with alpha: transparent where its samples equal the key's,
// opaque elsewhere. A null image when there is no memory for it.
QImage WithPngColourKey(const QImage& image, const CPngColourKey& key);
