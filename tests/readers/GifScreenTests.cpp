#include "readers/PictureFrames.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

// The frames of a GIF animation on a screen far larger than the page: its
// screen is made at a reduced size for the placement, or only in the window
// the page shows, a frame at a time, and its pages are those the rules give
// for the whole screen.
namespace
{
using Bytes = std::vector<std::uint8_t>;

void PutLittle16(Bytes& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

// A frame of one colour (index of a palette of 4), or of noise, in
// width x height at (left, top), with its disposal, and transparent index 3
// when bTransparent.
// The codes clear, index, index, ... of 3 bits each: a clear after every two
// keeps the table from growing.
struct CGifFrame
{
    std::uint16_t left, top, width, height;
    std::uint8_t index;
    std::uint8_t disposal; // 1 kept, 2 restored to the background
    bool bTransparent = false;
    bool bNoise = false; // every pixel's index from a scramble of its place instead
};

// A pixel's number mixed so that neighbours in a row or a column differ.
std::uint32_t Scramble(std::uint32_t value)
{
    value *= 2654435761u;
    value ^= value >> 13;
    value *= 0x5BD1E995u;
    return value ^ (value >> 15);
}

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
            codes.push_back(frame.bNoise ? Scramble(std::uint32_t(i)) % 4u : frame.index);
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

// The pages of the file's frames from `first` (every one from there, or
// that one alone), read by a fresh reader with the placement's hint or
// without it.
std::vector<OledPageImage> PagesOf(const std::filesystem::path& path,
                                   const CPictureSettings& settings, std::int32_t first,
                                   bool bAllFrames, bool bHinted)
{
    CPictureReader reader;
    if (bHinted)
    {
        reader.SetPlacementHint(settings);
    }
    CPictureProblem problem;
    EXPECT_TRUE(reader.Open(path, &problem)) << PictureProblemText(problem);
    std::vector<OledPageImage> pages;
    EXPECT_EQ(RenderReaderFrames(
                  reader, settings, first, bAllFrames,
                  [&pages](std::int32_t, std::int32_t, const OledPageImage& page)
                  {
                      pages.push_back(page);
                      return true;
                  },
                  &problem),
              EPictureFramesOutcome::Done)
        << PictureProblemText(problem);
    return pages;
}

std::vector<int> LitPixelsOf(const std::vector<OledPageImage>& pages)
{
    std::vector<int> lit;
    for (const OledPageImage& page : pages)
    {
        lit.push_back(LitPixels(page));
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
    EFit fit = EFit::Contain;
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
    // Placed at its own size, the page shows (1984, 480) to (2111, 543):
    // black in its bottom right quarter, kept, and then in its top left
    // quarter, restored; a square far off the page changes nothing.
    {"PlacedAtItsOwnSize",
     {{0, 0, 1, 1, 0, 1},
      {2048, 512, 64, 32, 1, 1},
      {1984, 480, 64, 32, 1, 2},
      {3968, 896, 128, 128, 1, 1}},
     EBackground::White,
     {128 * 64, 128 * 64 - 64 * 32, 128 * 64 - 2 * 64 * 32, 128 * 64 - 64 * 32},
     EFit::None},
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
    settings.fit = c.fit;
    // Every frame in order, each frame on its own, and (without the
    // placement's hint) at the screen's own size: the same pages.
    const std::filesystem::path path = folder / "screen.gif";
    EXPECT_EQ(LitPixelsOf(PagesOf(path, settings, 0, true, true)), c.lit);
    for (std::int32_t frame = 0; frame < std::int32_t(c.lit.size()); ++frame)
    {
        SCOPED_TRACE(frame);
        EXPECT_EQ(LitPixelsOf(PagesOf(path, settings, frame, false, true)),
                  std::vector<int>{c.lit[std::size_t(frame)]});
    }
    EXPECT_EQ(LitPixelsOf(PagesOf(path, settings, 0, true, false)), c.lit);
}

INSTANTIATE_TEST_SUITE_P(Screens, GifScreenTest, ::testing::ValuesIn(kScreenCases), CaseName());

namespace
{
// A screen of noise, and a frame of a square upon it: the nearest pixel
// picks single pixels, and any other pick shows on the page.
struct CPickCase
{
    const char* name;
    EFit fit;
    ERotation rotation;
    EFlip flip;
};

const CPickCase kPickCases[] = {
    {"Contained", EFit::Contain, ERotation::None, EFlip::None},
    {"Covered", EFit::Cover, ERotation::None, EFlip::None},
    {"Stretched", EFit::Stretch, ERotation::None, EFlip::None},
    {"ContainedTurned90", EFit::Contain, ERotation::Clockwise90, EFlip::None},
    {"CoveredTurned180", EFit::Cover, ERotation::Clockwise180, EFlip::None},
    {"StretchedTurned270", EFit::Stretch, ERotation::Clockwise270, EFlip::None},
    {"ContainedFlipped", EFit::Contain, ERotation::None, EFlip::Horizontal},
    {"CoveredTurned90AndFlipped", EFit::Cover, ERotation::Clockwise90, EFlip::Vertical},
    {"StretchedTurned270AndFlippedBoth", EFit::Stretch, ERotation::Clockwise270, EFlip::Both},
};

class GifPickTest : public ::testing::TestWithParam<CPickCase>
{
};

} // namespace

// With the nearest pixel, only the pixels it picks are taken from the
// screen: the pages are those of the whole screen, byte for byte.
TEST_P(GifPickTest, GivesThePagesOfTheWholeScreen)
{
    const CPickCase& c = GetParam();
    CTempFolder folder;
    WriteBytes(folder / "noise.gif",
               GifOf(1024, 512, {{0, 0, 1024, 512, 0, 1, false, true}, {300, 100, 64, 64, 1, 2}}));
    CPictureSettings settings;
    settings.fit = c.fit;
    settings.filter = EFilter::Nearest;
    settings.rotation = c.rotation;
    settings.flip = c.flip;
    settings.offsetX = 3;
    settings.offsetY = -2;
    const std::vector<OledPageImage> pages = PagesOf(folder / "noise.gif", settings, 0, true, true);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages, PagesOf(folder / "noise.gif", settings, 0, true, false));
}

INSTANTIATE_TEST_SUITE_P(Placements, GifPickTest, ::testing::ValuesIn(kPickCases), CaseName());
