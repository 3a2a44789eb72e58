/*
 * Tests reading, writing and converting 24-bit BMP pictures. Most files are built in memory:
 * CBmpFields describes a valid 2 x 2 picture, a case changes what it is about, and BuildFile turns
 * the fields into bytes. ParseBothWays then sends those bytes through the parser and through a
 * file on disk, and compares the results. One table lists what is refused and another what is
 * accepted, with the data expected from it. The conversions between stored rows and RGB are tested
 * on byte vectors without a file.
 */
#include "bmp/BmpCodec.h"
#include "tests/support/TestFiles.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace
{
// The headers of a 128 x 64 picture file as the format's field table gives
// them (bytes computed with python3's struct module).
constexpr std::uint8_t kWrittenHeaders[54] = {
    0x42, 0x4D, 0x36, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,
    0x28, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00,
    0xC4, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// The fields of a BMP file to build in memory; the rest of both headers is 0.
struct CBmpFields
{
    // The cases set fields by name, which C++ allows only in the order of declaration. Moving a
    // field can stop cases such as {.fileSize = 54 + 16, .pixels = trailing} from compiling.
    char type[2] = {'B', 'M'};
    // Unset, it becomes 54 + 16 = 70 for the default picture. A set value changes only the number
    // in the header, not how many bytes the file has.
    std::optional<std::uint32_t> fileSize = std::nullopt; // default: offset + pixels
    std::uint32_t offset = 54;
    std::uint32_t infoSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    // Two rows of stride 8, bottom row first: (1,2,3)(4,5,6) then (7,8,9)(10,11,12),
    // blue first, with the pad bytes 0xEE.
    std::vector<std::uint8_t> pixels = {1, 2, 3, 4,  5,  6,  0xEE, 0xEE,
                                        7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
};

// Stores the lowest byte first: 138 in four bytes becomes 8A 00 00 00. The vector has to reach at
// + bytes already, as the index isn't checked.
void Put(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        file[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    }
}

std::vector<std::uint8_t> BuildFile(const CBmpFields& f)
{
    // At least 54 bytes, so the writes below fit even with a smaller offset. An offset of 138
    // leaves 84 zero bytes between the headers and the pixels.
    std::vector<std::uint8_t> file(std::max<std::size_t>(f.offset, 54));
    file[0] = std::uint8_t(f.type[0]);
    file[1] = std::uint8_t(f.type[1]);
    Put(file, 2, f.fileSize.value_or(f.offset + std::uint32_t(f.pixels.size())), 4);
    Put(file, 10, f.offset, 4);
    Put(file, 14, f.infoSize, 4);
    // The cast keeps the bits of a negative number: -2 is stored as FE FF FF FF.
    Put(file, 18, std::uint32_t(f.width), 4);
    Put(file, 22, std::uint32_t(f.height), 4);
    Put(file, 26, 1, 2);
    Put(file, 28, f.bitCount, 2);
    Put(file, 30, f.compression, 4);
    file.insert(file.end(), f.pixels.begin(), f.pixels.end());
    return file;
}

// Runs the parse over the bytes in memory and the read of the same bytes
// from a file; both must agree.
std::optional<CBmpPixels> ParseBothWays(const std::vector<std::uint8_t>& file)
{
    CTempFolder folder;
    WriteBytes(folder / "picture.bmp", file);
    std::optional<CBmpPixels> parsed = ParseBmpFile(file);
    const std::optional<CBmpPixels> read = ReadBmpFile(folder / "picture.bmp");
    // When just one way succeeds, this records the failure and the comparison below is skipped,
    // since one side has nothing to compare.
    EXPECT_EQ(parsed.has_value(), read.has_value());
    if (parsed && read)
    {
        EXPECT_EQ(parsed->data, read->data);
        EXPECT_EQ(parsed->width, read->width);
        EXPECT_EQ(parsed->height, read->height);
        EXPECT_EQ(parsed->bTopDown, read->bTopDown);
    }
    return parsed;
}

std::vector<std::uint8_t> Numbered(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        // The term i / 251 keeps distant rows apart. With i * 7 alone, rows of 384 bytes would
        // repeat after two, as 768 * 7 is 21 * 256, and a mix-up of such rows would go unseen.
        bytes[i] = std::uint8_t((i * 7 + i / 251) % 256);
    }
    return bytes;
}
} // namespace

TEST(BmpCodec, WrittenFileHasTheFormatsHeadersAndReadsBack)
{
    CTempFolder folder;
    // 64 rows of 128 * 3 = 384 bytes. They are taken as rows in stored order, so they must appear
    // unchanged behind the headers.
    const std::vector<std::uint8_t> pixels = Numbered(24576);
    ASSERT_TRUE(WriteBmpFile(pixels, folder / "out.bmp"));

    const std::vector<std::uint8_t> file = ReadBytes(folder / "out.bmp");
    // 54 + 24576. The test has to stop on a wrong size, because the comparisons below would run
    // past the end of a shorter file.
    ASSERT_EQ(file.size(), 24630u);
    EXPECT_TRUE(std::equal(std::begin(kWrittenHeaders), std::end(kWrittenHeaders), file.begin()));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), file.begin() + 54));

    const auto read = ReadBmpFile(folder / "out.bmp");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 128);
    EXPECT_EQ(read->height, 64);
    EXPECT_FALSE(read->bTopDown);
    EXPECT_EQ(read->data, pixels);
}

TEST(BmpCodec, RowConversionsAreInversesAndFlipTheRows)
{
    const std::vector<std::uint8_t> rgb = Numbered(24576);
    const std::vector<std::uint8_t> rows = RgbToBmpRows(rgb);
    ASSERT_EQ(rows.size(), 24576u);
    // The top-left RGB pixel is the first pixel of the last stored row, blue first.
    EXPECT_EQ(rows[63 * 384 + 0], rgb[2]);
    EXPECT_EQ(rows[63 * 384 + 1], rgb[1]);
    EXPECT_EQ(rows[63 * 384 + 2], rgb[0]);
    // The bottom-left RGB pixel is the first stored pixel.
    EXPECT_EQ(rows[0], rgb[63 * 384 + 2]);
    EXPECT_EQ(rows[2], rgb[63 * 384 + 0]);
    // Without a row order the rows count as bottom-up, so the way back flips them again and swaps
    // blue and red again.
    EXPECT_EQ(BmpRowsToRgb(128, rows, 64), rgb);
}

TEST(BmpCodec, StrideIsThreeBytesAPixelRoundedUpToFour)
{
    // Width 1 needs 3 bytes and gets 4, width 5 needs 15 and gets 16, width 127 needs 381 and gets
    // 384. Widths 4 and 128 already give a multiple of four and get no padding.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{1, 4},  {2, 8},     {3, 12},   {4, 12},
                                                           {5, 16}, {127, 384}, {128, 384}};
    for (const auto& [width, stride] : cases)
    {
        EXPECT_EQ(BmpStride(width), stride) << "width " << width;
    }
}

TEST(BmpCodec, RowsToRgbSkipsPaddingAndFollowsTheRowOrder)
{
    // Width 3: stride 12 with 3 pad bytes. Two stored rows, blue first.
    const std::vector<std::uint8_t> data = {
        1,  2,  3,  4,  5,  6,  7,  8,  9, 0xEE, 0xEE, 0xEE, // first stored row
        11, 12, 13, 14, 15, 16, 17, 18, 19};                 // last, without its padding
    const std::vector<std::uint8_t> firstRow = {3, 2, 1, 6, 5, 4, 9, 8, 7};
    const std::vector<std::uint8_t> lastRow = {13, 12, 11, 16, 15, 14, 19, 18, 17};

    // Bottom-up, the row stored last is the top of the picture and comes first in the RGB data.
    std::vector<std::uint8_t> bottomUp = lastRow;
    bottomUp.insert(bottomUp.end(), firstRow.begin(), firstRow.end());
    EXPECT_EQ(BmpRowsToRgb(3, data, 2, false), bottomUp);

    std::vector<std::uint8_t> topDown = firstRow;
    topDown.insert(topDown.end(), lastRow.begin(), lastRow.end());
    EXPECT_EQ(BmpRowsToRgb(3, data, 2, true), topDown);
}

TEST(BmpCodec, RowsToRgbRefusesEmptyNegativeAndShortInput)
{
    const std::vector<std::uint8_t> data(21); // exactly 3 x 2 with one pad run
    struct Case
    {
        const char* name;
        std::int32_t width, height;
        std::size_t bytes;
    };
    // Two rows of width 3 need 12 + 9 = 21 bytes, so 20 is one too few. In the last case a row
    // takes 6442450944 bytes, and that times the height is about 1.4e19, more than a signed 64-bit
    // number holds.
    const Case cases[] = {
        {"width 0", 0, 2, 21},
        {"height 0", 3, 0, 21},
        {"negative width", -3, 2, 21},
        {"negative height", 3, -2, 21},
        {"one byte short of the last row", 3, 2, 20},
        {"largest size a header can give", INT32_MAX, INT32_MAX, 21},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BmpRowsToRgb(c.width, std::span(data).first(c.bytes), c.height)) << c.name;
    }
    // The same 21 bytes pass with a valid size, so the refusals above come from the changed width,
    // height or length.
    EXPECT_TRUE(BmpRowsToRgb(3, data, 2)) << "the control case";
}

TEST(BmpCodec, RefusesFilesTheRulesRefuse)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<std::uint8_t>()> file;
    };
    // Wraps one change to the valid fields into a function that builds the file when its case
    // runs. The inner lambda copies the change because it outlives this call.
    const auto with = [](std::function<void(CBmpFields&)> change)
    {
        return [change]
        {
            CBmpFields fields;
            change(fields);
            return BuildFile(fields);
        };
    };
    const Case cases[] = {
        {"empty file", [] { return std::vector<std::uint8_t>(); }},
        {"ends inside the information header",
         []
         {
             std::vector<std::uint8_t> file = BuildFile({});
             // One byte short of the 54 that both headers take.
             file.resize(53);
             return file;
         }},
        {"ends inside the last row",
         []
         {
             std::vector<std::uint8_t> file = BuildFile({});
             // The rows need 8 + 6 = 14 bytes, as the last may lack its padding. Here 13 are left.
             file.resize(54 + 8 + 5);
             return file;
         }},
        {"bfSize announces less than the rows need",
         with([](CBmpFields& f) { f.fileSize = 54 + 13; })},
        {"bfSize below bfOffBits", with([](CBmpFields& f) { f.fileSize = 53; })},
        {"bfOffBits past the end",
         []
         {
             std::vector<std::uint8_t> file = BuildFile({.fileSize = 200});
             // The offset becomes 71 in a file of 70 bytes. The announced size of 200 lies above
             // it, so only the real length can refuse the file.
             Put(file, 10, std::uint32_t(file.size() + 1), 4);
             return file;
         }},
        // Width 0 needs no pixels, so only the height can refuse it.
        {"height -2^31", with(
                             [](CBmpFields& f)
                             {
                                 f.width = 0;
                                 // The magnitude, 2^31, is one more than a signed 32-bit number
                                 // can hold, so negating this height would overflow.
                                 f.height = INT32_MIN;
                             })},
        {"claims a 2 GiB picture", with(
                                       [](CBmpFields& f)
                                       {
                                           // The rows would take 90000 * 20000 = 1800000000 bytes,
                                           // and 16 are there. The announced size is the largest
                                           // possible, so it isn't what refuses the file.
                                           f.width = 30000;
                                           f.height = 20000;
                                           f.fileSize = 0xFFFFFFFF;
                                       })},
        {"32 bits a pixel", with([](CBmpFields& f) { f.bitCount = 32; })},
        {"8 bits a pixel", with([](CBmpFields& f) { f.bitCount = 8; })},
        {"run-length compressed", with([](CBmpFields& f) { f.compression = 1; })},
        {"bit fields", with([](CBmpFields& f) { f.compression = 3; })},
        {"starts with BA", with([](CBmpFields& f) { f.type[1] = 'A'; })},
        {"starts with MB", with(
                               [](CBmpFields& f)
                               {
                                   f.type[0] = 'M';
                                   f.type[1] = 'B';
                               })},
    };
    ASSERT_TRUE(ParseBothWays(BuildFile({}))) << "the control case";
    for (const Case& c : cases)
    {
        // Names the case in failures reported from inside ParseBothWays too.
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseBothWays(c.file()));
    }
    EXPECT_FALSE(ReadBmpFile("/nonexistent/picture.bmp")) << "a path that names no file";
    // POSIX systems let a folder be opened for reading, so a successful open alone doesn't prove
    // there is a file to read.
    EXPECT_FALSE(ReadBmpFile(GLYPHORA_TEST_DATA_DIR)) << "a folder";
#ifndef _WIN32 // no named pipes among the files there
    CTempFolder folder;
    // Stops if the pipe can't be made, since the next check would then pass merely because the
    // file is missing. The mode lets the owner read, so permissions aren't the reason for the
    // refusal. A plain open for reading would wait for a writer and hang the test.
    ASSERT_EQ(mkfifo((folder / "pipe.bmp").c_str(), 0600), 0);
    EXPECT_FALSE(ReadBmpFile(folder / "pipe.bmp")) << "a pipe no one writes to, without waiting";
#endif
}

TEST(BmpCodec, ReadsWhatTheRulesAccept)
{
    struct Case
    {
        const char* name;
        CBmpFields fields;
        std::int32_t width, height;
        bool bTopDown;
        std::vector<std::uint8_t> data;
    };
    const std::vector<std::uint8_t> rows = CBmpFields().pixels;
    // Drops the last row's two padding bytes, which leaves 14.
    const std::vector<std::uint8_t> lastRowUnpadded(rows.begin(), rows.end() - 2);
    std::vector<std::uint8_t> trailing = rows;
    trailing.insert(trailing.end(), {0xAB, 0xCD});

    // The data expected runs from bfOffBits to bfSize or the end of the file, whichever comes
    // first, with padding kept and rows in stored order. With bfSize 70 and 72 bytes in the file,
    // the last two are dropped; with bfSize 154 and 70 bytes, the 16 that exist are returned. For
    // width 0, bfSize equals bfOffBits, which is still accepted.
    const Case cases[] = {
        {"bottom-up", {}, 2, 2, false, rows},
        {"top-down: the magnitude of a negative height", {.height = -2}, 2, 2, true, rows},
        {"width reported signed", {.width = -2}, -2, 2, false, rows},
        {"longer information header: pixels at bfOffBits",
         {.fileSize = {}, .offset = 138, .infoSize = 124},
         2,
         2,
         false,
         rows},
        {"bfSize beyond the end: the bytes that are there",
         {.fileSize = 54 + 100},
         2,
         2,
         false,
         rows},
        {"last row without its padding", {.pixels = lastRowUnpadded}, 2, 2, false, lastRowUnpadded},
        {"bytes past bfSize are not pixel data",
         {.fileSize = 54 + 16, .pixels = trailing},
         2,
         2,
         false,
         rows},
        {"no pixels needed for width 0", {.width = 0, .pixels = {}}, 0, 2, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto read = ParseBothWays(BuildFile(c.fields));
        // Has to stop the test, as the lines below use the result.
        ASSERT_TRUE(read);
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->height, c.height);
        EXPECT_EQ(read->bTopDown, c.bTopDown);
        EXPECT_EQ(read->data, c.data);
    }
}

TEST(BmpCodec, NegativeWidthIsReadButNotConverted)
{
    const auto read = ParseBmpFile(BuildFile({.width = -2}));
    ASSERT_TRUE(read);
    // A parse that succeeds doesn't promise a picture that converts: the width comes back with its
    // sign, and callers have to check the conversion's result as well.
    EXPECT_FALSE(BmpRowsToRgb(read->width, read->data, read->height, read->bTopDown));
}
