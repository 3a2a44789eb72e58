/*
 * Builds a PNG in memory for each entry of a table and decodes it in more than one way to compare
 * the results. PngFile is the centre: it takes sample rows from Rows, filters them with
 * FilteredRows, packs them with Compressed and wraps the result in chunks, bending one step when
 * the entry names a fault. The first test gives the bytes to DecodePngGrey and DecodePlainPngGrey;
 * the second writes them to a temporary file and reads that through CPictureReader. Samples come
 * from a generator with a fixed seed, so a failing kind fails the same way in the next run.
 */
#include "readers/PictureReader.h"
#include "readers/PngGreyDecode.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

// PNG files of every kind, written here byte by byte (rows filtered with
// every filter type, compressed by zlib), and variants with their faults:
// the faster decoder of plain files must give libpng's picture exactly, or
// leave the file to libpng; the import's pictures must be libpng's.
namespace
{
// What PngFile or Rows does differently for a kind, one at a time. Not all of these spoil the file
// for the faster decoder: IsPlain lists those that do not, and a new value counts as not plain
// until it is added there.
enum class EFault
{
    None,
    Interlaced,         // the interlace byte set (the rows are not interlaced: libpng refuses)
    BadDataCrc,         // an IDAT chunk's CRC wrong
    BadHeaderCrc,       // IHDR's CRC wrong
    BadPaletteCrc,      // PLTE's CRC wrong
    BadTransparencyCrc, // tRNS's CRC wrong: libpng drops the chunk
    BadChecksum,        // the zlib stream's Adler-32 wrong
    SmallWindow,        // the stream made with a 1 KiB window
    FilterFive,         // a row with filter type 5
    TooLittleData,      // the stream ends a row early
    TooMuchData,        // the stream holds a row more
    BytesAfterStream,   // bytes after the zlib stream in the last IDAT
    UnknownCritical,    // a critical chunk of no known type before IDAT
    KeyBeyondDepth,     // a grey key with bits past the bit depth
    SuggestedPalette,   // PLTE in an RGB picture
    TransparencyAfterData,
    TextChunks,       // tEXt before and after the data, one with a wrong CRC
    ManyDataChunks,   // IDAT in pieces of 100 bytes, an empty one among them
    IndexPastPalette, // palette indices past its entries
};

// Filled by position in kPngKinds, so a field added or moved in the middle shifts the meaning of
// the longer entries. Short ones such as Grey1 rely on the defaults.
struct CPngKind
{
    const char* name;
    // PNG's own numbers: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha.
    std::uint8_t colourType;
    std::uint8_t bitDepth;
    // With 37 samples a row ends inside a byte at 1, 2 and 4 bits (37, 74 and 148 bits), so the
    // padding is tested too. The 23 rows go through the five filter types four times and three
    // rows more.
    std::int32_t width = 37;
    std::int32_t height = 23;
    bool bTransparency = false; // a key (grey, RGB) or the palette's alpha
    EFault fault = EFault::None;
    // Needs one channel of 16 bits and a 256 by 256 picture, as Rows then takes y * width + x for
    // the sample, from 0 to 65535.
    bool bEveryValue = false; // 16-bit grey: each of the 65536 values once
};

// The entries without key, alpha or fault cover each pairing of colour type and bit depth that PNG
// allows. The wide ones exist for size: Rgb8Wide has 70 rows of 9004 bytes, filter byte included,
// which as random data hardly shrink and so fill many IDAT chunks.
const CPngKind kPngKinds[] = {
    {"Grey1", 0, 1},
    {"Grey2", 0, 2},
    {"Grey4", 0, 4},
    {"Grey8", 0, 8},
    {"Grey16", 0, 16},
    {"Grey1Key", 0, 1, 37, 23, true},
    {"Grey2Key", 0, 2, 37, 23, true},
    {"Grey4Key", 0, 4, 37, 23, true},
    {"Grey8Key", 0, 8, 37, 23, true},
    {"Grey16Key", 0, 16, 37, 23, true},
    {"Grey16EveryValue", 0, 16, 256, 256, false, EFault::None, true},
    {"Rgb8", 2, 8},
    {"Rgb16", 2, 16},
    {"Rgb8Key", 2, 8, 37, 23, true},
    {"Rgb16Key", 2, 16, 37, 23, true},
    {"Rgb8Wide", 2, 8, 3001, 70},
    {"Rgb8OnePixel", 2, 8, 1, 1},
    {"Palette1", 3, 1},
    {"Palette2", 3, 2},
    {"Palette4", 3, 4},
    {"Palette8", 3, 8},
    {"Palette4Alpha", 3, 4, 37, 23, true},
    {"Palette8Alpha", 3, 8, 37, 23, true},
    {"Palette8IndexPastPalette", 3, 8, 37, 23, true, EFault::IndexPastPalette},
    {"GreyAlpha8", 4, 8},
    {"GreyAlpha16", 4, 16},
    {"Rgba8", 6, 8},
    {"Rgba16", 6, 16},
    {"Rgba8Wide", 6, 8, 2999, 40},
    {"Interlaced", 2, 8, 37, 23, false, EFault::Interlaced},
    {"BadDataCrc", 2, 8, 37, 23, false, EFault::BadDataCrc},
    {"BadHeaderCrc", 2, 8, 37, 23, false, EFault::BadHeaderCrc},
    {"BadPaletteCrc", 3, 8, 37, 23, false, EFault::BadPaletteCrc},
    {"BadTransparencyCrc", 3, 8, 37, 23, true, EFault::BadTransparencyCrc},
    {"BadKeyCrc", 2, 8, 37, 23, true, EFault::BadTransparencyCrc},
    {"BadChecksum", 2, 8, 37, 23, false, EFault::BadChecksum},
    {"SmallWindow", 2, 8, 37, 23, false, EFault::SmallWindow},
    {"FilterFive", 2, 8, 37, 23, false, EFault::FilterFive},
    {"TooLittleData", 2, 8, 37, 23, false, EFault::TooLittleData},
    {"TooMuchData", 2, 8, 37, 23, false, EFault::TooMuchData},
    {"BytesAfterStream", 2, 8, 37, 23, false, EFault::BytesAfterStream},
    {"UnknownCritical", 2, 8, 37, 23, false, EFault::UnknownCritical},
    {"KeyBeyondDepth", 0, 2, 37, 23, true, EFault::KeyBeyondDepth},
    {"SuggestedPalette", 2, 8, 37, 23, false, EFault::SuggestedPalette},
    {"TransparencyAfterData", 0, 8, 37, 23, true, EFault::TransparencyAfterData},
    {"TextChunks", 6, 8, 37, 23, false, EFault::TextChunks},
    {"ManyDataChunks", 2, 8, 300, 40, true, EFault::ManyDataChunks},
};

// Faults after which the file is no plain one, for the faster decoder.
bool IsPlain(const CPngKind& kind)
{
    // IndexPastPalette is here because the faster decoder has to take such a file and still agree
    // with libpng on the indices that have no entry.
    return kind.fault == EFault::None || kind.fault == EFault::TextChunks ||
           kind.fault == EFault::ManyDataChunks || kind.fault == EFault::IndexPastPalette;
}

std::size_t ChannelsOf(std::uint8_t colourType)
{
    // A palette picture has one channel, the index, and falls under the last case together with
    // grey.
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Highest byte first, as PNG stores its numbers: 300 becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(std::uint8_t(value >> shift));
    }
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data, bool bBadCrc = false)
{
    // The length counts the data alone, without the type and the CRC.
    Put32(out, std::uint32_t(data.size()));
    // The CRC covers type and data but not the length, so its start is noted after the length is
    // out.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start)));
    // Flipping one bit makes the CRC wrong whatever its value was.
    Put32(out, bBadCrc ? crc ^ 1u : crc);
}

std::uint8_t PaethOf(int left, int above, int aboveLeft)
{
    const int p = left + above - aboveLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - above);
    const int pc = std::abs(p - aboveLeft);
    // The order of the comparisons settles ties: left first, then above, then aboveLeft. With left
    // 8, above 11 and aboveLeft 10, p is 9 and the distances are 1, 2 and 1, so left is taken. A
    // decoder with another order would rebuild other bytes.
    return std::uint8_t(pa <= pb && pa <= pc ? left : pb <= pc ? above : aboveLeft);
}

// The rows with a filter byte each, filter y % 5 on row y.
std::vector<std::uint8_t> FilteredRows(const std::vector<std::vector<std::uint8_t>>& rows,
                                       std::size_t step)
{
    std::vector<std::uint8_t> out;
    // Row 0 has no row above it and is predicted from zeros.
    std::vector<std::uint8_t> above(rows.empty() ? 0 : rows[0].size(), 0);
    for (std::size_t y = 0; y < rows.size(); ++y)
    {
        const std::vector<std::uint8_t>& row = rows[y];
        const auto filter = std::uint8_t(y % 5);
        out.push_back(filter);
        for (std::size_t i = 0; i < row.size(); ++i)
        {
            // The neighbour is the same byte of the previous pixel, step bytes back; the first
            // pixel of a row has none and uses 0.
            const int left = i >= step ? row[i - step] : 0;
            const int aboveLeft = i >= step ? above[i - step] : 0;
            const int predictions[5] = {0, left, above[i], (left + above[i]) / 2,
                                        PaethOf(left, above[i], aboveLeft)};
            // The cast keeps the difference modulo 256, which the decoder's addition undoes: 3 -
            // 250 is stored as 9, and 9 + 250 gives 3 again.
            out.push_back(std::uint8_t(row[i] - predictions[filter]));
        }
        // Predictions use the unfiltered bytes, since those are what a decoder has at hand by
        // then.
        above = row;
    }
    return out;
}

std::vector<std::uint8_t> Compressed(const std::vector<std::uint8_t>& data, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives room for the whole stream, so the single call with Z_FINISH below can
    // reach Z_STREAM_END. The unused rest is cut off afterwards.
    std::vector<std::uint8_t> out(deflateBound(&stream, uLong(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The samples of a row, packed as the file holds them.
std::vector<std::vector<std::uint8_t>> Rows(const CPngKind& kind, std::uint16_t key)
{
    // Height, key and fault are not in the seed: Rgb8 and Rgb8Key get the same samples but for the
    // pixels that take the key's colour.
    std::mt19937 random(std::uint32_t(kind.width * 131 + kind.colourType * 17 + kind.bitDepth));
    const std::size_t channels = ChannelsOf(kind.colourType);
    // At 8 bits the palette has 256 * 3 / 4 = 192 entries, so indices stay within 0 to 191;
    // IndexPastPalette lets them run up to 255.
    const std::uint32_t sampleMax =
        kind.colourType == 3 && kind.fault != EFault::IndexPastPalette
            ? (1u << kind.bitDepth) * 3 / 4 - 1 // within the palette's entries
            : (1u << kind.bitDepth) - 1;
    std::vector<std::vector<std::uint8_t>> rows;
    for (std::int32_t y = 0; y < kind.height; ++y)
    {
        // Rounded up to whole bytes: 37 samples of 4 bits are 148 bits, which take 19 bytes. The
        // bytes start at zero, which the OR further down depends on.
        std::vector<std::uint8_t> row((std::size_t(kind.width) * channels * kind.bitDepth + 7) / 8);
        for (std::int32_t x = 0; x < kind.width; ++x)
        {
            for (std::size_t c = 0; c < channels; ++c)
            {
                // Drawn even when replaced below, so that the samples after it stay the same with
                // and without a key.
                std::uint32_t sample = random() % (sampleMax + 1);
                if (kind.bEveryValue)
                {
                    sample = std::uint32_t(y * kind.width + x);
                }
                else if (kind.bTransparency && kind.colourType != 3 && x % 3 == 0)
                {
                    sample = key & sampleMax; // the key's colour, on every third pixel
                }
                const std::size_t index = std::size_t(x) * channels + c;
                if (kind.bitDepth == 16)
                {
                    row[2 * index] = std::uint8_t(sample >> 8);
                    row[2 * index + 1] = std::uint8_t(sample);
                }
                else
                {
                    const std::size_t bit = index * kind.bitDepth;
                    // The first sample goes into the highest bits. At 2 bits, index 3 starts at
                    // bit 6 and is shifted by 8 - 2 - 6 = 0, into the lowest two.
                    row[bit / 8] |= std::uint8_t(sample << (8 - kind.bitDepth - bit % 8));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::uint8_t> PngFile(const CPngKind& kind)
{
    // At KeyBeyondDepth's 2 bits, 0x0102 has the low bits 2: the samples hold 2 while tRNS says
    // 0x0102, so a decoder that masks the key and one that does not give different pictures.
    const auto key = std::uint16_t(kind.fault == EFault::KeyBeyondDepth ? 0x0102 : 0x2a5c);
    const std::uint16_t sampleKey = kind.bitDepth == 16 ? key : key & ((1u << kind.bitDepth) - 1);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, std::uint32_t(kind.width));
    Put32(header, std::uint32_t(kind.height));
    header.insert(header.end(), {kind.bitDepth, kind.colourType, 0, 0,
                                 std::uint8_t(kind.fault == EFault::Interlaced ? 1 : 0)});
    PutChunk(out, "IHDR", header, kind.fault == EFault::BadHeaderCrc);
    const std::vector<std::uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    if (kind.fault == EFault::TextChunks)
    {
        PutChunk(out, "tEXt", text, true);
    }
    if (kind.fault == EFault::UnknownCritical)
    {
        PutChunk(out, "ABCD", text);
    }
    if (kind.colourType == 3 || kind.fault == EFault::SuggestedPalette)
    {
        std::vector<std::uint8_t> palette;
        // Three quarters of what the depth can address, which leaves indices without an entry for
        // IndexPastPalette.
        const std::size_t count = kind.colourType == 3 ? (1u << kind.bitDepth) * 3 / 4 : 16;
        for (std::size_t i = 0; i < count; ++i)
        {
            palette.insert(palette.end(),
                           {std::uint8_t(i * 37), std::uint8_t(255 - i * 11), std::uint8_t(i * i)});
        }
        PutChunk(out, "PLTE", palette, kind.fault == EFault::BadPaletteCrc);
    }
    std::vector<std::uint8_t> transparency;
    if (kind.bTransparency && kind.colourType == 3)
    {
        // Alpha for fewer entries than the palette has, 8 of 12 at 4 bits; PNG takes the others as
        // opaque.
        for (std::size_t i = 0; i < (1u << kind.bitDepth) / 2; ++i)
        {
            transparency.push_back(std::uint8_t(i * 29));
        }
    }
    else if (kind.bTransparency)
    {
        // The key within the bit depth, as the format has it, but for the
        // fault.
        const std::uint16_t written = kind.fault == EFault::KeyBeyondDepth ? key : sampleKey;
        // The key takes two bytes per channel at any bit depth: six bytes in all for RGB, two for
        // grey.
        for (std::size_t c = 0; c < (kind.colourType == 2 ? 3u : 1u); ++c)
        {
            transparency.insert(transparency.end(),
                                {std::uint8_t(written >> 8), std::uint8_t(written)});
        }
    }
    const bool bTransparencyFirst = kind.fault != EFault::TransparencyAfterData;
    if (!transparency.empty() && bTransparencyFirst)
    {
        PutChunk(out, "tRNS", transparency, kind.fault == EFault::BadTransparencyCrc);
    }
    std::vector<std::vector<std::uint8_t>> rows = Rows(kind, key);
    if (kind.fault == EFault::TooLittleData)
    {
        // The header keeps the full height, so the stream is well formed but a row short of what
        // IHDR promises.
        rows.pop_back();
    }
    if (kind.fault == EFault::TooMuchData)
    {
        rows.push_back(rows.back());
    }
    // Whole bytes per pixel, at least 1: RGB of 16 bits gives 6, grey of 4 bits gives 0 and is
    // raised to 1.
    const std::size_t step =
        std::max<std::size_t>(1, ChannelsOf(kind.colourType) * kind.bitDepth / 8);
    std::vector<std::uint8_t> filtered = FilteredRows(rows, step);
    if (kind.fault == EFault::FilterFive)
    {
        // Rounds the middle of the data down to the start of a row, where the filter byte is. With
        // 23 rows of 112 bytes, 1288 / 112 * 112 is 1232, the filter byte of row 11.
        filtered[filtered.size() / 2 / (rows[0].size() + 1) * (rows[0].size() + 1)] = 5;
    }
    std::vector<std::uint8_t> data =
        Compressed(filtered, kind.fault == EFault::SmallWindow ? 10 : 15);
    if (kind.fault == EFault::BadChecksum)
    {
        // The Adler-32 is the last thing in a zlib stream, so the data before it still inflates in
        // full.
        data.back() ^= 1;
    }
    if (kind.fault == EFault::BytesAfterStream)
    {
        data.insert(data.end(), {1, 2, 3});
    }
    const std::size_t piece = kind.fault == EFault::ManyDataChunks ? 100 : 8192;
    for (std::size_t at = 0; at < data.size(); at += piece)
    {
        const std::size_t end = std::min(data.size(), at + piece);
        PutChunk(out, "IDAT",
                 std::vector<std::uint8_t>(data.begin() + std::ptrdiff_t(at),
                                           data.begin() + std::ptrdiff_t(end)),
                 kind.fault == EFault::BadDataCrc && end == data.size());
        // The empty chunk goes between two others, since IDAT chunks have to follow each other
        // directly.
        if (kind.fault == EFault::ManyDataChunks && at == 0)
        {
            PutChunk(out, "IDAT", {});
        }
    }
    if (!transparency.empty() && !bTransparencyFirst)
    {
        PutChunk(out, "tRNS", transparency);
    }
    if (kind.fault == EFault::TextChunks)
    {
        PutChunk(out, "tEXt", text);
    }
    PutChunk(out, "IEND", {});
    return out;
}

class PngKindTest : public ::testing::TestWithParam<CPngKind>
{
};

EPngGreyDecode Decode(decltype(&DecodePngGrey) decode, const std::vector<std::uint8_t>& file,
                      const CPngKind& kind, CGreyPicture* pPicture)
{
    return decode(PngReadOfBytes(file), kind.width, kind.height, pPicture);
}

std::size_t Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    // Bytes that one side has beyond the other count as differences, so pictures of unequal size
    // never compare as equal. A count also keeps the failure message short.
    std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}
} // namespace

TEST_P(PngKindTest, FasterDecoderGivesLibpngsPictureOrLeavesTheFile)
{
    const CPngKind& kind = GetParam();
    const std::vector<std::uint8_t> file = PngFile(kind);
    CGreyPicture reference;
    const EPngGreyDecode byLibpng = Decode(&DecodePngGrey, file, kind, &reference);
    CGreyPicture picture;
    const EPngGreyDecode byPlain = Decode(&DecodePlainPngGrey, file, kind, &picture);
#if GLYPHORA_PLAIN_PNG
    // Checked both ways: a plain file left to libpng is a failure just like a faulty one taken.
    // Without the macro, the checks below still apply.
    EXPECT_EQ(byPlain == EPngGreyDecode::Done, IsPlain(kind));
#endif
    if (IsPlain(kind))
    {
        ASSERT_EQ(byLibpng, EPngGreyDecode::Done);
    }
    if (byPlain != EPngGreyDecode::Done)
    {
        // The faster decoder may not call a file broken by itself; its one other answer is to pass
        // it on.
        EXPECT_EQ(byPlain, EPngGreyDecode::NotHandled);
        return;
    }
    ASSERT_EQ(byLibpng, EPngGreyDecode::Done);
    EXPECT_EQ(picture.width, reference.width);
    EXPECT_EQ(picture.height, reference.height);
    EXPECT_EQ(picture.HasAlpha(), reference.HasAlpha());
    EXPECT_EQ(Differences(picture.grey, reference.grey), 0u);
    EXPECT_EQ(Differences(picture.alpha, reference.alpha), 0u);
}

// Through the import's reader: the picture libpng gives, or a refusal where
// libpng refuses the file.
TEST_P(PngKindTest, ImportTakesLibpngsPicture)
{
    const CPngKind& kind = GetParam();
    const std::vector<std::uint8_t> file = PngFile(kind);
    CGreyPicture reference;
    const EPngGreyDecode byLibpng = Decode(&DecodePngGrey, file, kind, &reference);
    if (byLibpng == EPngGreyDecode::NotHandled)
    {
        GTEST_SKIP() << "read by Qt's reader";
    }
    const CTempFolder folder;
    const std::filesystem::path path = folder / "kind.png";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the reader opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    CPictureReader reader;
    CPictureFrame frame;
    CPictureProblem problem;
    const bool bRead = reader.Open(path, &problem) && reader.ReadFrame(0, &frame, &problem);
    // Fails in both directions: when the import refuses what libpng reads, and when it reads what
    // libpng refuses.
    ASSERT_EQ(bRead, byLibpng == EPngGreyDecode::Done) << PictureProblemText(problem);
    if (bRead)
    {
        EXPECT_EQ(Differences(frame.picture.grey, reference.grey), 0u);
        EXPECT_EQ(Differences(frame.picture.alpha, reference.alpha), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngKindTest, ::testing::ValuesIn(kPngKinds), CaseName());
