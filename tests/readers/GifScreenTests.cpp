#include "readers/PictureFrames.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

// The frames of a GIF animation on a screen far larger than the page: its
// screen is made at a reduced size for the placement, a frame at a time,
// and its pages are those the rules give for the whole screen.
namespace
{
using Bytes = std::vector<std::uint8_t>;

void PutLittle16(Bytes& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

// A frame of one colour (index of a palette of 4) in width x height at
// (left, top), with its disposal, and transparent index 3 when bTransparent.
// The codes clear, index, index, ... of 3 bits each: a clear after every two
// keeps the table from growing.
struct CGifFrame
{
    std::uint16_t left, top, width, height;
    std::uint8_t index;
    std::uint8_t disposal; // 1 kept, 2 restored to the background
    bool bTransparent = false;
};

Bytes GifOf(std::uint16_t width, std::uint16_t height, const std::vector<CGifFrame>& frames)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLittle16(out, width);
    PutLittle16(out, height);
    // A palette of 4: white (the background), black, grey 128, grey 64.
    out.insert(out.end(), {0x81, 0, 0, 255, 255, 255, 0, 0, 0, 128, 128, 128, 64, 64, 64});
    for (const CGifFrame& frame : frames)
    {
        out.insert(out.end(),
                   {0x21, 0xF9, 4, std::uint8_t(frame.disposal << 2 | (frame.bTransparent ? 1 : 0)),
                    1, 0, 3, 0});
        out.push_back(0x2C);
        for (const std::uint16_t value : {frame.left, frame.top, frame.width, frame.height})
        {
            PutLittle16(out, value);
        }
        out.push_back(0);
        out.push_back(2); // the code size
        std::vector<std::uint32_t> codes;
        const std::size_t pixels = std::size_t(frame.width) * frame.height;
        for (std::size_t i = 0; i < pixels; ++i)
        {
            if (i % 2 == 0)
            {
                codes.push_back(4);
            }
            codes.push_back(frame.index);
        }
        codes.push_back(5);
        Bytes data;
        std::uint32_t bits = 0;
        int count = 0;
        for (const std::uint32_t code : codes)
        {
            bits |= code << count;
            count += 3;
            while (count >= 8)
            {
                data.push_back(std::uint8_t(bits));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0)
        {
            data.push_back(std::uint8_t(bits));
        }
        for (std::size_t at = 0; at < data.size(); at += 255)
        {
            const std::size_t size = std::min<std::size_t>(255, data.size() - at);
            out.push_back(std::uint8_t(size));
            out.insert(out.end(), data.begin() + std::ptrdiff_t(at),
                       data.begin() + std::ptrdiff_t(at + size));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

int LitPixels(const OledPageImage& page)
{
    int lit = 0;
    for (std::int32_t y = 0; y < 64; ++y)
    {
        for (std::int32_t x = 0; x < 128; ++x)
        {
            lit += page.Lit(x, y) ? 1 : 0;
        }
    }
    return lit;
}

// A screen of 4096 x 1024 is contained in 128 x 32 at row 16: a square of
// 128 x 128 on it is 4 x 4 page pixels, and the bands above and below are
// 128 x 32 pixels of background.
struct CScreenCase
{
    const char* name;
    std::vector<CGifFrame> frames;
    EBackground background;
    std::vector<int> lit; // a frame's pixels lit (white)
};

const CScreenCase kScreenCases[] = {
    // Frame 0 (1 x 1) fills the screen with the background colour, white;
    // black squares at the top left, kept, and at the bottom right, then
    // restored to white; a last white pixel changes no page pixel.
    {"OpaqueSquaresKeptAndRestored",
     {{0, 0, 1, 1, 0, 1},
      {0, 0, 128, 128, 1, 1},
      {3968, 896, 128, 128, 1, 2},
      {2048, 512, 1, 1, 0, 1}},
     EBackground::White,
     {128 * 64, 128 * 64 - 16, 128 * 64 - 32, 128 * 64 - 16}},
    // Frame 0 transparent: the screen is transparent and shows the black
    // background; a white square far right, kept, and one at the left, then
    // restored to transparent; the bands are black too.
    {"TransparentScreenOverBlack",
     {{0, 0, 1, 1, 3, 1, true},
      {3968, 0, 128, 128, 0, 1, true},
      {0, 896, 128, 128, 0, 2, true},
      {1024, 512, 1, 1, 1, 1, true}},
     EBackground::Black,
     {0, 16, 32, 16}},
};

class GifScreenTest : public ::testing::TestWithParam<CScreenCase>
{
};
} // namespace

TEST_P(GifScreenTest, GivesTheFramesPagesByTheRules)
{
    const CScreenCase& c = GetParam();
    CTempFolder folder;
    WriteBytes(folder / "screen.gif", GifOf(4096, 1024, c.frames));
    CPictureSettings settings;
    settings.background = c.background;
    // Every frame in order, each frame on its own, and (without the
    // placement's hint) at the screen's own size: the same pages.
    std::vector<int> inOrder;
    CPictureProblem problem;
    ASSERT_EQ(RenderPictureFrames(
                  folder / "screen.gif", settings, 0, true,
                  [&inOrder](std::int32_t, std::int32_t, const OledPageImage& page)
                  {
                      inOrder.push_back(LitPixels(page));
                      return true;
                  },
                  &problem),
              EPictureFramesOutcome::Done)
        << PictureProblemText(problem);
    EXPECT_EQ(inOrder, c.lit);
    for (std::int32_t frame = 0; frame < std::int32_t(c.lit.size()); ++frame)
    {
        SCOPED_TRACE(frame);
        int alone = -1;
        EXPECT_EQ(RenderPictureFrames(
                      folder / "screen.gif", settings, frame, false,
                      [&alone](std::int32_t, std::int32_t, const OledPageImage& page)
                      {
                          alone = LitPixels(page);
                          return true;
                      },
                      &problem),
                  EPictureFramesOutcome::Done);
        EXPECT_EQ(alone, c.lit[std::size_t(frame)]);
    }
    CPictureReader reader;
    ASSERT_TRUE(reader.Open(folder / "screen.gif", &problem));
    std::vector<int> fullSize;
    EXPECT_EQ(RenderReaderFrames(
                  reader, settings, 0, true,
                  [&fullSize](std::int32_t, std::int32_t, const OledPageImage& page)
                  {
                      fullSize.push_back(LitPixels(page));
                      return true;
                  },
                  &problem),
              EPictureFramesOutcome::Done);
    EXPECT_EQ(fullSize, c.lit);
}

INSTANTIATE_TEST_SUITE_P(Screens, GifScreenTest, ::testing::ValuesIn(kScreenCases), CaseName());
