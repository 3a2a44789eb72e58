// The toolkit-free road of 24-bit BMP files (readers_bmp), as the
// command-line tool reads them without loading Qt's readers.

#include "readers/PictureReader.h"
#include "tests/readers/FileChange.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{
// A 24-bit BMP of width x height from the format's description: 54 bytes
// of headers, then rows padded to 4 bytes, from the bottom unless bTopDown
// (a negative height). The pixel at (x, y) from the top is blue, green, red
// = pixel(x, y).
template <typename FPixel>
std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height, bool bTopDown,
                                FPixel pixel)
{
    const std::uint32_t stride = (3 * std::uint32_t(width) + 3) / 4 * 4;
    const std::uint32_t pixelBytes = stride * std::uint32_t(height);
    std::vector<std::uint8_t> file = {'B', 'M'};
    const auto put = [&file](std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            file.push_back(std::uint8_t(value >> (8 * i)));
        }
    };
    for (const auto& [value, size] : {std::pair{54 + pixelBytes, 4},
                                      {0u, 4},
                                      {54u, 4},
                                      {40u, 4},
                                      {std::uint32_t(width), 4},
                                      {std::uint32_t(bTopDown ? -height : height), 4},
                                      {1u, 2},
                                      {24u, 2},
                                      {0u, 4},
                                      {pixelBytes, 4},
                                      {2835u, 4},
                                      {2835u, 4},
                                      {0u, 4},
                                      {0u, 4}})
    {
        put(value, size);
    }
    for (std::int32_t row = 0; row < height; ++row)
    {
        const std::int32_t y = bTopDown ? row : height - 1 - row;
        for (std::int32_t x = 0; x < width; ++x)
        {
            const std::array<std::uint8_t, 3> bgr = pixel(x, y);
            file.insert(file.end(), bgr.begin(), bgr.end());
        }
        file.resize(54 + std::size_t(row + 1) * stride);
    }
    return file;
}
} // namespace

// The rows land where the picture has them, stored from the bottom or from
// the top, in pictures of one band of rows and of several (rows are read a
// megabyte at a time). The levels follow the luminance rule
// 0.587 G + 0.299 R + 0.114 B: blue 200 alone is 22.8, red 100 alone 29.9.
TEST(BmpRoad, ReadsRowsInPlace)
{
    CTempFolder folder;
    const struct
    {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        bool bTopDown;
    } cases[] = {
        {"OneBandFromTheBottom", 13, 7, false},
        {"OneBandFromTheTop", 13, 7, true},
        {"ManyBandsFromTheBottom", 501, 3001, false},
        {"ManyBandsFromTheTop", 501, 3001, true},
    };
    // Blue 200 in the top row, red 100 in the left column, else black.
    const auto pixel = [](std::int32_t x, std::int32_t y)
    {
        return std::array<std::uint8_t, 3>{std::uint8_t(y == 0 ? 200 : 0), 0,
                                           std::uint8_t(x == 0 ? 100 : 0)};
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / "p.bmp";
        WriteBytes(path, Bmp24(c.width, c.height, c.bTopDown, pixel));
        CPictureReader reader;
        CPictureProblem problem;
        ASSERT_TRUE(reader.Open(path, &problem)) << PictureProblemText(problem);
        CPictureFrame frame;
        ASSERT_TRUE(reader.ReadFrame(0, &frame, &problem)) << PictureProblemText(problem);
        ASSERT_EQ(frame.picture.width, c.width);
        ASSERT_EQ(frame.picture.height, c.height);
        const auto at = [&](std::int32_t x, std::int32_t y)
        { return int(frame.picture.grey[std::size_t(y) * std::size_t(c.width) + std::size_t(x)]); };
        EXPECT_EQ(at(c.width - 1, 0), 23);
        EXPECT_EQ(at(c.width / 2, 0), 23);
        EXPECT_EQ(at(0, c.height - 1), 30);
        EXPECT_EQ(at(0, 0), 53); // 22.8 + 29.9
        EXPECT_EQ(at(c.width - 1, c.height - 1), 0);
        EXPECT_EQ(at(c.width / 2, c.height / 2), 0);
    }
}

// A file cut, or written over in place to the same size, between its
// opening and its frame: refused with the reason, never a page of the
// other bytes nor "not a picture".
TEST(BmpRoad, RefusesAFileChangedWhileItIsRead)
{
    CTempFolder folder;
    const std::vector<std::uint8_t> bytes = ReadBytes(TestDataPath("sample-128x64.bmp"));
    for (const bool bCut : {true, false})
    {
        SCOPED_TRACE(bCut ? "cut" : "rewritten");
        const std::filesystem::path path = folder / "p.bmp";
        WriteBytes(path, bytes);
        SetFileTimesBack(path);
        CPictureReader reader;
        CPictureProblem problem;
        ASSERT_TRUE(reader.Open(path, &problem)) << PictureProblemText(problem);
        ChangeFile(path, bytes, bCut);
        CPictureFrame frame;
        EXPECT_FALSE(reader.ReadFrame(0, &frame, &problem));
        EXPECT_EQ(problem.refusal, EPictureRefusal::Unreadable) << PictureProblemText(problem);
        EXPECT_EQ(PictureProblemText(problem), "The file changed while it was read.");
    }
}
