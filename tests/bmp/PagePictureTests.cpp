/*
 * Reads picture files as RGB bytes and as one-bit pages, and writes a page out again, with 128 x
 * 64 as the one size accepted. ReadBothWays sends each file through the path reader and the
 * in-memory parser, so the two cannot drift apart unnoticed. Expected pixels and pages come from
 * outside the code under test: from ImageMagick and from stored .bin files. Changed copies of the
 * sample go to a temporary folder, which leaves the test data as it is.
 */
#include "bmp/PagePicture.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasPage.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace
{
std::vector<std::uint8_t> RgbAt(const std::vector<std::uint8_t>& rgb, int x, int y)
{
    // Rows run from the top, 128 pixels of 3 bytes each: (64, 32) starts at 3 * (128 * 32 + 64) =
    // 12480.
    const auto at = rgb.begin() + 3 * (128 * y + x);
    return std::vector<std::uint8_t>(at, at + 3);
}

// Reads the file by path and from its bytes in memory; both must agree.
std::optional<std::vector<std::uint8_t>> ReadBothWays(const std::filesystem::path& path)
{
    std::optional<std::vector<std::uint8_t>> read = ReadPagePicture(path);
    // The optionals themselves are compared, so two refusals agree just as two equal pictures do,
    // and the helper serves the refusal cases too.
    EXPECT_EQ(ParsePagePicture(ReadBytes(path)), read);
    return read;
}
} // namespace

TEST(PagePicture, ReadsPicturesOfOtherProgramsTheRightWayUp)
{
    // Pixels as ImageMagick decodes pattern-128x64-v5.bmp; the top-down file
    // stores the same picture.
    const std::pair<std::pair<int, int>, std::vector<std::uint8_t>> pixels[] = {
        {{0, 0}, {0, 0, 0}},         {{1, 0}, {2, 0, 128}},   {{0, 1}, {0, 4, 77}},
        {{127, 0}, {255, 0, 204}},   {{0, 63}, {0, 255, 51}}, {{127, 63}, {255, 255, 255}},
        {{64, 32}, {129, 130, 230}},
    };
    for (const char* name : {"pattern-128x64-v5.bmp", "pattern-128x64-topdown.bmp"})
    {
        SCOPED_TRACE(name);
        const auto rgb = ReadBothWays(TestDataPath(name));
        ASSERT_TRUE(rgb);
        // 128 * 64 * 3 bytes. A shorter result has to end the test here, because RgbAt takes its
        // three bytes without a range check.
        ASSERT_EQ(rgb->size(), 24576u);
        for (const auto& [point, colour] : pixels)
        {
            EXPECT_EQ(RgbAt(*rgb, point.first, point.second), colour)
                << "pixel " << point.first << ", " << point.second;
        }
    }
}

TEST(PagePicture, RefusesAnythingButA128x64Picture)
{
    CTempFolder folder;
    const std::vector<std::uint8_t> sample = ReadBytes(TestDataPath("sample-128x64.bmp"));
    // 54 bytes of headers and 64 rows of 384. The cases below change this file at fixed places, so
    // a different sample would make them test something else.
    ASSERT_EQ(sample.size(), 24630u);
    struct Case
    {
        const char* name;
        std::function<std::filesystem::path()> file;
    };
    // The sample, changed, in a file of its own.
    const auto made = [&](const char* name, std::function<void(std::vector<std::uint8_t>&)> change)
    {
        // name and change are copied because the returned function runs after made has returned.
        // folder and sample outlive the cases and are held by reference. Nothing is written until
        // a case calls its function.
        return [&, name, change]
        {
            std::vector<std::uint8_t> bytes = sample;
            change(bytes);
            WriteBytes(folder / name, bytes);
            return folder / name;
        };
    };
    const Case cases[] = {
        {"127 x 64", [] { return TestDataPath("pattern-127x64.bmp"); }},
        {"128 x 65", [] { return TestDataPath("pattern-128x65.bmp"); }},
        {"32 bits with alpha", [] { return TestDataPath("shapes-128x64-rgba.bmp"); }},
        {"a text file", made("text.bmp",
                             [](auto& b)
                             {
                                 const std::string text = "Please make sure\n";
                                 b.assign(text.begin(), text.end());
                             })},
        {"ends inside the rows", made("cut.bmp", [](auto& b) { b.resize(b.size() - 1); })},
        {"width -128", made("mirrored.bmp",
                            [](auto& b)
                            {
                                // -128 as a little-endian 32-bit number, put over the width, which
                                // lies 4 bytes into the information header: 14 + 4 = 18.
                                const std::uint8_t minus128[4] = {0x80, 0xFF, 0xFF, 0xFF};
                                std::copy_n(minus128, 4, b.begin() + 18);
                            })},
        {"no such file", [&folder] { return folder / "missing.bmp"; }},
    };
    // Without one file that is accepted, a reader that refused everything would pass all the cases
    // below.
    ASSERT_TRUE(ReadBothWays(TestDataPath("sample-128x64.bmp"))) << "the control case";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadBothWays(c.file()));
    }
}

// A file becomes a page by each pixel's luminance (the .bin files are the
// pages a separate program worked out, tests/data/make_expected.py); OPEN's
// road into the canvas shows the same page.
TEST(PagePicture, ReadsAFileIntoThePageAsOpenFillsTheCanvas)
{
    for (const char* name : {"threshold-128x64", "pattern-128x64-v5", "sample-128x64"})
    {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> expected =
            ReadBytes(TestDataPath(std::string(name) + ".bin"));
        const std::filesystem::path file = TestDataPath(std::string(name) + ".bmp");
        const std::optional<OledPageImage> page = ReadPictureAsPage(file);
        ASSERT_TRUE(page);
        EXPECT_EQ(std::vector<std::uint8_t>(page->begin(), page->end()), expected);

        CCanvas canvas;
        ASSERT_TRUE(canvas.SetUpCanvas(0, 0));
        ASSERT_TRUE(FillCellsFromPicture(file, canvas));
        // Goes the whole way round: the file fills the cells, the cells give a page, and that page
        // must equal the one read directly.
        EXPECT_EQ(CanvasPicture(canvas), *page);
    }
    EXPECT_FALSE(ReadPictureAsPage(TestDataPath("pattern-127x64.bmp")));
}

TEST(PagePicture, WritesThePageAsAPictureFileThatReadsBack)
{
    CTempFolder folder;
    OledPageImage page{};
    page[0] = 0x01;   // (0, 0), the first pixel of the last stored row
    // 133 = 128 * 1 + 5 is column 5 of the second band of eight rows; 0x04 is bit 2, so the row is
    // 8 + 2 = 10.
    page[133] = 0x04; // (5, 10)
    ASSERT_TRUE(WritePagePicture(page, folder / "page.bmp"));
    const std::vector<std::uint8_t> bytes = ReadBytes(folder / "page.bmp");
    ASSERT_EQ(bytes.size(), 24630u);
    // Rows are stored from the bottom up, so the top row comes after the 63 others, at 54 + 24192
    // = 24246.
    const std::size_t topLeft = 54 + 63 * 384;
    // Three bytes of the lit pixel (0, 0), then the first byte of its dark neighbour, which shows
    // that the lit pixel ends where it should.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + topLeft, bytes.begin() + topLeft + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 0}));
    EXPECT_EQ(ReadPictureAsPage(folder / "page.bmp"), page);
}
