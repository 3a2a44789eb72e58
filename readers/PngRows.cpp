/*
 * Turns the inflated rows of a PNG into grey levels and alpha. A row is first unfiltered in place,
 * with the help of the finished row above it, and then converted by a routine for its colour type.
 * The layout supplies the sizes for both steps and must have passed its validity check, since the
 * switches send every remaining value to their default branch. Transparency is compared with
 * samples at the file's own bit depth, before any scaling to 8 bits.
 */
#include "readers/PngRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace
{
std::uint16_t Sample16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] << 8 | p[1]);
}

// Samples of fewer than 8 bits, from the most significant bits of each byte.
std::uint32_t PackedSample(const std::uint8_t* pRow, std::size_t x, std::uint32_t bits)
{
    // With 2 bits a sample and x = 5, bit is 10: the byte at index 1, shifted right by 8 - 2 - 2 =
    // 4. The widths 1, 2 and 4 divide 8, so a sample never straddles two bytes.
    const std::size_t bit = x * bits;
    const std::uint32_t shift = 8 - bits - std::uint32_t(bit % 8);
    return (pRow[bit / 8] >> shift) & ((1u << bits) - 1);
}

std::uint8_t Paeth(std::uint8_t left, std::uint8_t above, std::uint8_t aboveLeft)
{
    // Takes the neighbour closest to left + above - aboveLeft. For 10, 20 and 12 that is 18, with
    // distances 8, 2 and 6, so above is taken. Ties go to left, then above; PNG fixes this order,
    // and another one would decode wrong pixels.
    const int p = int(left) + int(above) - int(aboveLeft);
    const int pa = std::abs(p - int(left));
    const int pb = std::abs(p - int(above));
    const int pc = std::abs(p - int(aboveLeft));
    if (pa <= pb && pa <= pc)
    {
        return left;
    }
    return pb <= pc ? above : aboveLeft;
}

// Bytes added lane by lane in a word, no carry from one into the next.
std::uint64_t AddBytes(std::uint64_t a, std::uint64_t b)
{
    // The low seven bits of each byte are added without reaching the next byte, and the top bit is
    // put in by exclusive or. In one lane 0xFF + 0x02 gives 0x7F + 0x02 = 0x81, then 0x81 ^ 0x80 =
    // 0x01, the sum modulo 256.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & ~kLow7);
}

// A pixel of Step bytes in a word and back: whole words of 2, 4 or 8
// bytes, others byte by byte (a copy of 3 bytes went through memory).
template <std::size_t Step> std::uint64_t LoadPixel(const std::uint8_t* p)
{
    // The order of the bytes in the word may differ between the two branches. That does not
    // matter, since StorePixel undoes the same branch and AddBytes treats each byte alone.
    std::uint64_t pixel = 0;
    if constexpr (Step == 2 || Step == 4 || Step == 8)
    {
        std::conditional_t<Step == 2, std::uint16_t,
                           std::conditional_t<Step == 4, std::uint32_t, std::uint64_t>>
            word = 0;
        std::memcpy(&word, p, Step);
        pixel = word;
    }
    else
    {
        for (std::size_t c = 0; c < Step; ++c)
        {
            pixel |= std::uint64_t(p[c]) << (8 * c);
        }
    }
    return pixel;
}

// Writes exactly Step bytes. The pixel after it is still filtered and must not be touched.
template <std::size_t Step> void StorePixel(std::uint8_t* p, std::uint64_t pixel)
{
    if constexpr (Step == 2 || Step == 4 || Step == 8)
    {
        const auto word =
            std::conditional_t<Step == 2, std::uint16_t,
                               std::conditional_t<Step == 4, std::uint32_t, std::uint64_t>>(pixel);
        std::memcpy(p, &word, Step);
    }
    else
    {
        for (std::size_t c = 0; c < Step; ++c)
        {
            p[c] = std::uint8_t(pixel >> (8 * c));
        }
    }
}

// The filters on pixels of Step bytes (1, 2, 3, 4, 6 or 8): sub and up a
// word at a time, the pixel to the left held in one.
template <std::size_t Step>
bool Unfilter(std::uint8_t filter, std::uint8_t* pRow, const std::uint8_t* pAbove,
              std::size_t rowBytes)
{
    // The row is changed in place, so bytes to the left are already final when a filter looks back
    // at them. A filter type above 4 gives false.
    switch (filter)
    {
    case 0:
        return true;
    case 1: // sub
    {
        // Zero stands for the pixel left of the first one. A Step above 1 comes only with whole
        // bytes a sample, so rowBytes is a multiple of it and no tail is left over.
        std::uint64_t left = 0;
        for (std::size_t i = 0; i + Step <= rowBytes; i += Step)
        {
            left = AddBytes(LoadPixel<Step>(pRow + i), left);
            StorePixel<Step>(pRow + i, left);
        }
        return true;
    }
    case 2: // up
    {
        // This filter looks only at the row above, so eight bytes can be done at once whatever the
        // pixel size; the loop after it takes the last seven or fewer.
        std::size_t i = 0;
        for (; i + 8 <= rowBytes; i += 8)
        {
            std::uint64_t row = 0;
            std::uint64_t above = 0;
            std::memcpy(&row, pRow + i, 8);
            std::memcpy(&above, pAbove + i, 8);
            row = AddBytes(row, above);
            std::memcpy(pRow + i, &row, 8);
        }
        for (; i < rowBytes; ++i)
        {
            pRow[i] = std::uint8_t(pRow[i] + pAbove[i]);
        }
        return true;
    }
    case 3: // average
        for (std::size_t i = 0; i < rowBytes; ++i)
        {
            // The sum is kept wider than a byte, as its ninth bit counts: 200 and 100 give 150,
            // where a sum cut to 8 bits would give 22.
            const unsigned left = i >= Step ? pRow[i - Step] : 0;
            pRow[i] = std::uint8_t(pRow[i] + ((left + pAbove[i]) >> 1));
        }
        return true;
    case 4: // Paeth
        // For the first pixel both left neighbours count as zero, and the Paeth choice then always
        // comes to the byte above.
        for (std::size_t i = 0; i < rowBytes; ++i)
        {
            pRow[i] = std::uint8_t(
                pRow[i] +
                (i >= Step ? Paeth(pRow[i - Step], pAbove[i], pAbove[i - Step]) : pAbove[i]));
        }
        return true;
    default:
        return false;
    }
}

void GreyRowToGrey(const CPngLayout& layout, const CPngColours& colours, const std::uint8_t* pRow,
                   std::uint8_t* pGrey, std::uint8_t* pAlpha)
{
    const auto width = std::size_t(layout.width);
    const std::uint32_t bits = layout.bitDepth;
    if (bits == 8)
    {
        std::memcpy(pGrey, pRow, width);
    }
    // The second condition keeps the loop from running at 8 bits, where the row has been copied as
    // it is.
    for (std::size_t x = 0; x < width && bits != 8; ++x)
    {
        if (bits == 16)
        {
            pGrey[x] = ScaleSample16(pRow[2 * x], pRow[2 * x + 1]);
        }
        else
        {
            // 1, 2 and 4 bits spread over 0 to 255: times 255, 85 or 17.
            pGrey[x] = std::uint8_t(PackedSample(pRow, x, bits) * (255 / ((1u << bits) - 1)));
        }
    }
    // A grey picture without tRNS has no alpha plane, so pAlpha may be null and must not be
    // touched.
    if (!colours.bKey)
    {
        return;
    }
    for (std::size_t x = 0; x < width; ++x)
    {
        // The key is in the file's own bit depth, so the raw sample is compared: at 4 bits a key
        // of 3 matches the sample 3, not its grey level 51.
        const std::uint32_t sample = bits == 16  ? Sample16(pRow + 2 * x)
                                     : bits == 8 ? pRow[x]
                                                 : PackedSample(pRow, x, bits);
        pAlpha[x] = sample == colours.key[0] ? 0 : 255;
    }
}

void RgbRowToGrey(const CPngLayout& layout, const CPngColours& colours, const std::uint8_t* pRow,
                  std::uint8_t* pGrey, std::uint8_t* pAlpha)
{
    const auto width = std::size_t(layout.width);
    if (layout.bitDepth == 8)
    {
        GreyFromRgb(pRow, width, pGrey);
        // Without a key the loop ends at once and pAlpha, which may be null, is left alone.
        for (std::size_t x = 0; x < width && colours.bKey; ++x)
        {
            const std::uint8_t* p = pRow + 3 * x;
            pAlpha[x] = p[0] == colours.key[0] && p[1] == colours.key[1] && p[2] == colours.key[2]
                            ? 0
                            : 255;
        }
        return;
    }
    for (std::size_t x = 0; x < width; ++x)
    {
        const std::uint8_t* p = pRow + 6 * x;
        // Each channel is scaled to 8 bits before the luminance is taken, while the key below is
        // compared with all 16 bits.
        pGrey[x] = GreyLevel(ScaleSample16(p[0], p[1]), ScaleSample16(p[2], p[3]),
                             ScaleSample16(p[4], p[5]));
        if (colours.bKey)
        {
            pAlpha[x] = Sample16(p) == colours.key[0] && Sample16(p + 2) == colours.key[1] &&
                                Sample16(p + 4) == colours.key[2]
                            ? 0
                            : 255;
        }
    }
}

void PaletteRowToGrey(const CPngLayout& layout, const CPngColours& colours,
                      const std::uint8_t* pRow, std::uint8_t* pGrey, std::uint8_t* pAlpha)
{
    const auto width = std::size_t(layout.width);
    const std::uint32_t bits = layout.bitDepth;
    for (std::size_t x = 0; x < width; ++x)
    {
        // At 8 bits the byte is the index itself; lower depths pack several indices into a byte.
        const std::uint32_t index = bits == 8 ? pRow[x] : PackedSample(pRow, x, bits);
        pGrey[x] = colours.paletteGrey[index];
        if (colours.bKey)
        {
            pAlpha[x] = colours.paletteAlpha[index];
        }
    }
}

// Grey and alpha (colour type 4) or RGBA (6), 8 or 16 bits a sample.
void AlphaRowToGrey(const CPngLayout& layout, const std::uint8_t* pRow, std::uint8_t* pGrey,
                    std::uint8_t* pAlpha)
{
    const auto width = std::size_t(layout.width);
    const std::size_t channels = layout.Channels();
    if (layout.bitDepth == 8 && channels == 4)
    {
        GreyFromRgba(pRow, width, pGrey, pAlpha);
        return;
    }
    // 1 or 2, since these colour types have no lower bit depths.
    const std::size_t sampleBytes = layout.bitDepth / 8;
    for (std::size_t x = 0; x < width; ++x)
    {
        const std::uint8_t* p = pRow + x * channels * sampleBytes;
        std::uint8_t samples[4] = {};
        for (std::size_t c = 0; c < channels; ++c)
        {
            samples[c] = sampleBytes == 2 ? ScaleSample16(p[2 * c], p[2 * c + 1]) : p[c];
        }
        pGrey[x] = channels == 2 ? samples[0] : GreyLevel(samples[0], samples[1], samples[2]);
        // Alpha is the last channel of both types: samples[1] after grey, samples[3] after RGB.
        pAlpha[x] = samples[channels - 1];
    }
}
} // namespace

// Accepts the pairs of colour type and bit depth that PNG allows. The sizes below and the row
// routines count on this having been checked.
bool CPngLayout::IsValid() const
{
    if (width <= 0)
    {
        return false;
    }
    switch (colourType)
    {
    case 0:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case 3:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2:
    case 4:
    case 6:
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

std::size_t CPngLayout::Channels() const
{
    switch (colourType)
    {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

std::size_t CPngLayout::RowBytes() const
{
    // Rounded up to whole bytes, as each row starts on a new one: 10 pixels of 1 bit take 2 bytes.
    // The filter byte is not included.
    return (std::size_t(width) * Channels() * bitDepth + 7) / 8;
}

std::size_t CPngLayout::FilterStep() const
{
    const std::size_t bits = Channels() * bitDepth;
    // The distance in bytes to the matching byte of the pixel to the left: 8 for RGBA of 16 bits a
    // sample. Pixels smaller than a byte look back one whole byte.
    return bits < 8 ? 1 : bits / 8;
}

bool HasPngAlpha(const CPngLayout& layout, const CPngColours& colours)
{
    // bKey is settled only once tRNS has been read, so an earlier call could miss the alpha of
    // grey, RGB and palette pictures.
    return layout.colourType == 4 || layout.colourType == 6 || colours.bKey;
}

bool UnfilterPngRow(std::uint8_t filter, std::uint8_t* pRow, const std::uint8_t* pAbove,
                    std::size_t rowBytes, std::size_t step)
{
    // A valid layout gives 1, 2, 3, 4, 6 or 8, so the default stands for 8. Each case has its step
    // fixed at compile time, which lets a pixel be loaded as one word.
    switch (step)
    {
    case 1:
        return Unfilter<1>(filter, pRow, pAbove, rowBytes);
    case 2:
        return Unfilter<2>(filter, pRow, pAbove, rowBytes);
    case 3:
        return Unfilter<3>(filter, pRow, pAbove, rowBytes);
    case 4:
        return Unfilter<4>(filter, pRow, pAbove, rowBytes);
    case 6:
        return Unfilter<6>(filter, pRow, pAbove, rowBytes);
    default:
        return Unfilter<8>(filter, pRow, pAbove, rowBytes);
    }
}

void PngRowToGrey(const CPngLayout& layout, const CPngColours& colours, const std::uint8_t* pRow,
                  std::uint8_t* pGrey, std::uint8_t* pAlpha)
{
    switch (layout.colourType)
    {
    case 0:
        GreyRowToGrey(layout, colours, pRow, pGrey, pAlpha);
        break;
    case 2:
        RgbRowToGrey(layout, colours, pRow, pGrey, pAlpha);
        break;
    case 3:
        PaletteRowToGrey(layout, colours, pRow, pGrey, pAlpha);
        break;
    // Colour types 4 and 6 carry their own alpha and need no key, but pAlpha must not be null for
    // them.
    default:
        AlphaRowToGrey(layout, pRow, pGrey, pAlpha);
        break;
    }
}

void DropOpaqueAlpha(CGreyPicture* pPicture)
{
    // One pixel below 255 keeps the whole plane. Clearing alone would leave the memory reserved,
    // hence the request to shrink.
    if (pPicture->HasAlpha() &&
        std::ranges::all_of(pPicture->alpha, [](std::uint8_t a) { return a == 255; }))
    {
        pPicture->alpha.clear();
        pPicture->alpha.shrink_to_fit();
    }
}
