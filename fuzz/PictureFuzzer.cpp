#include "readers/PictureCompleteness.h"
#include "readers/PictureDeclaredSize.h"
#include "readers/PngGreyDecode.h"
#include "readers/TiffPages.h"
#include "tone/PicturePipeline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// A PNG file of up to a million pixels through the faster decoder of plain
// files, which must never read outside the bytes and, where it takes the
// file, give libpng's picture.
void DecodePng(std::span<const std::uint8_t> file)
{
    if (file.size() < 24 || std::memcmp(file.data() + 12, "IHDR", 4) != 0)
    {
        return;
    }
    const auto Big32 = [&file](std::size_t at)
    {
        return std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 |
               std::uint32_t(file[at + 2]) << 8 | file[at + 3];
    };
    const std::uint32_t width = Big32(16);
    const std::uint32_t height = Big32(20);
    if (width == 0 || height == 0 || width > (1u << 20) || height > (1u << 20) / width)
    {
        return;
    }
    const auto decode = [&](decltype(&DecodePngGrey) decoder, CGreyPicture* pPicture)
    { return decoder(PngReadOfBytes(file), std::int32_t(width), std::int32_t(height), pPicture); };
    CGreyPicture plain;
    if (decode(&DecodePlainPngGrey, &plain) != EPngGreyDecode::Done)
    {
        return;
    }
    CGreyPicture byLibpng;
    if (decode(&DecodePngGrey, &byLibpng) != EPngGreyDecode::Done || plain.grey != byLibpng.grey ||
        plain.alpha != byLibpng.alpha)
    {
        std::abort();
    }
}
} // namespace

// Any bytes as a picture file for the structure checks of the readers, which
// must never read outside them; and the same bytes as settings and a small
// picture for the import's steps, which must hold every size, offset and
// option together.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    const bool bWhole[4] = {IsWholeGif(file), IsWholeJpeg(file), IsWholePng(file),
                            IsWholeBmp(file)};
    if (int(bWhole[0]) + int(bWhole[1]) + int(bWhole[2]) + int(bWhole[3]) > 1)
    {
        std::abort(); // the signatures exclude each other
    }
    if (const auto declared = BmpDeclaredSize(file); declared && declared->height < 0)
    {
        std::abort();
    }
    if (const auto declared = DeclaredPictureSize(file); declared && declared->height < 0)
    {
        std::abort(); // heights are magnitudes; a BMP's width may be negative
    }
    if (const auto channels = BmpChannelBits(file);
        channels &&
        (channels->red > 32 || channels->green > 32 || channels->blue > 32 || channels->alpha > 32))
    {
        std::abort();
    }
    if (const auto pages = TiffPages(file); pages && pages->count < 0)
    {
        std::abort();
    }
    for (const CGifImageRect& rect : GifImageRects(file))
    {
        if (rect.width < 0 || rect.height < 0 || rect.left < 0 || rect.top < 0)
        {
            std::abort(); // 16-bit fields
        }
    }
    DecodePng(file);
    if (size < 14)
    {
        return 0;
    }
    CPictureSettings settings;
    settings.fit = EFit(data[0] % 4);
    settings.filter = EFilter(data[1] % 2);
    settings.background = EBackground(data[2] % 2);
    settings.rotation = ERotation(data[3] % 4);
    settings.flip = EFlip(data[4] % 4);
    settings.dither = EDither(data[5] % 11);
    settings.bSerpentine = (data[6] & 1) != 0;
    settings.bInvert = (data[6] & 2) != 0;
    settings.offsetX = std::int8_t(data[7]);
    settings.offsetY = std::int8_t(data[8]);
    settings.brightness = std::int8_t(data[9]) % 101;
    settings.contrast = std::int8_t(data[10]) % 101;
    if ((data[6] & 4) != 0)
    {
        settings.threshold = data[11];
    }
    // Up to 1 x 1000 or 1000 x 1 and everything between.
    const std::int32_t width = 1 + data[12] * (data[13] % 4 == 0 ? 4 : 1);
    const std::int32_t height = 1 + data[13] * (data[12] % 4 == 0 ? 4 : 1);
    CGreyPicture picture = MakeGreyPicture(width, height, (data[6] & 8) != 0);
    const std::size_t rest = size - 14;
    for (std::size_t i = 0; i < picture.grey.size(); ++i)
    {
        picture.grey[i] = rest == 0 ? data[0] : data[14 + i % rest];
    }
    for (std::size_t i = 0; i < picture.alpha.size(); ++i)
    {
        picture.alpha[i] = data[i % size];
    }
    // A page has no value out of range: the sanitizers watch the steps.
    RenderPage(picture, settings);
    return 0;
}
