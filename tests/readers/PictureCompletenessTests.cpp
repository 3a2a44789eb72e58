#include "readers/PictureCompleteness.h"
#include "readers/PictureReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

// Every cut of a whole file, at every byte, is found out by the format's
// check; the whole file passes it.
TEST(PictureCompleteness, EveryCutOfAFileIsFoundOut)
{
    const struct
    {
        const char* file;
        bool (*isWhole)(std::span<const std::uint8_t>);
        std::size_t keep; // a cut of this many bytes or fewer from the end may pass
    } cases[] = {
        // A GIF cut right after a frame is whole up to there, its trailer aside.
        {"anim-3frames.gif", &IsWholeGif, 1},   {"quadrants.gif", &IsWholeGif, 1},
        {"quadrants.jpg", &IsWholeJpeg, 0},     {"quadrants.png", &IsWholePng, 0},
        {"quadrants-24.bmp", &IsWholeBmp, 2}, // the last row's padding
        {"quadrants-rle8.bmp", &IsWholeBmp, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::vector<std::uint8_t> file =
            ReadBytes(TestDataPath(std::string("import/") + c.file));
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(c.isWhole(file));
        for (std::size_t size = 0; size + c.keep < file.size(); ++size)
        {
            const std::span<const std::uint8_t> cut(file.data(), size);
            const bool bWhole = c.isWhole(cut);
            if (std::string(c.file).ends_with(".gif") && bWhole)
            {
                continue; // ends right after a whole frame: checked below
            }
            ASSERT_FALSE(bWhole) << "cut to " << size << " of " << file.size() << " bytes";
        }
    }
}

TEST(PictureCompleteness, AGifCutBetweenFramesHoldsItsWholeFramesOnly)
{
    const std::vector<std::uint8_t> file = ReadBytes(TestDataPath("import/anim-3frames.gif"));
    int wholeCuts = 0;
    for (std::size_t size = 0; size < file.size(); ++size)
    {
        wholeCuts += IsWholeGif(std::span<const std::uint8_t>(file.data(), size)) ? 1 : 0;
    }
    // After each frame's data and after the control block that begins the
    // next frame (the frames before it are whole), nowhere else.
    EXPECT_EQ(wholeCuts, 5);
}

TEST(PictureCompleteness, BmpHeadersDeclareTheirSize)
{
    const std::vector<std::uint8_t> file = ReadBytes(TestDataPath("import/quadrants-24.bmp"));
    const auto size = BmpDeclaredSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 32);
    EXPECT_FALSE(BmpDeclaredSize(std::span<const std::uint8_t>(file.data(), 20)));
    const std::vector<std::uint8_t> png = ReadBytes(TestDataPath("import/quadrants.png"));
    EXPECT_FALSE(BmpDeclaredSize(png));
}

// The largest sizes a header can claim (2^31 - 1 rows of 2^31 - 1 pixels of
// 65535 bits) are weighed against the file without overflowing; a header of
// one row of 2^31 - 1 pixels of 32 bits, in a 70-byte file, is not whole.
TEST(PictureCompleteness, TheLargestBmpHeadersAreNotWholeInASmallFile)
{
    for (const std::uint32_t height : {0x7FFFFFFFu, 1u})
    {
        SCOPED_TRACE(height);
        std::vector<std::uint8_t> file(70);
        const auto put = [&](std::size_t at, std::uint32_t value, int count)
        {
            for (int i = 0; i < count; ++i)
            {
                file[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
            }
        };
        file[0] = 'B';
        file[1] = 'M';
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, 0x7FFFFFFF, 4);
        put(22, height, 4);
        put(28, height == 1 ? 32 : 0xFFFF, 2);
        EXPECT_FALSE(IsWholeBmp(file));
    }
}

// The inputs that fuzzing found faults with (tests/data/fuzz/, made by hand
// after them; scripts/fuzz.sh seeds its runs with them too): headers that
// declare rows far beyond the file, whose sizes multiplied pass any whole
// number's range. Every check refuses them, and the reader too.
TEST(PictureCompleteness, TheInputsFuzzingFoundFaultsWithAreRefused)
{
    const std::filesystem::path folder = TestDataPath("fuzz");
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().filename());
        const std::vector<std::uint8_t> file = ReadBytes(entry.path());
        EXPECT_FALSE(IsWholeBmp(file));
        EXPECT_FALSE(IsWholeGif(file));
        EXPECT_FALSE(IsWholePng(file));
        EXPECT_FALSE(IsWholeJpeg(file));
        CPictureReader reader;
        CPictureProblem problem;
        CPictureFrame frame;
        EXPECT_FALSE(reader.OpenBytes(file, &problem) && reader.ReadFrame(0, &frame, &problem));
        ++count;
    }
    EXPECT_GE(count, 2u);
}
