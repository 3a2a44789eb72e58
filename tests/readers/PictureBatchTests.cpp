#include "readers/PictureBatch.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"
#include "tone/PicturePipeline.h"

#include <QImage>
#include <bit>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

// The pages of several files made by a pool of threads, and JPEG pictures
// decoded at a reduced scale.
namespace
{
std::filesystem::path Picture(const std::string& name)
{
    return TestDataPath("import/" + name);
}

struct CPageSeen
{
    std::size_t input = 0;
    std::int32_t frame = 0;
    std::int32_t delayMs = 0;
    OledPageImage page{};

    friend bool operator==(const CPageSeen&, const CPageSeen&) = default;
};

struct CBatchRun
{
    EPictureFramesOutcome outcome = EPictureFramesOutcome::Done;
    std::vector<CPageSeen> pages;
    std::size_t failed = 0;
    CPictureProblem problem;
};

CBatchRun RunBatch(const std::vector<std::filesystem::path>& paths,
                   const CPictureSettings& settings, std::int32_t threads, bool bAllFrames = true,
                   std::size_t stopAfter = SIZE_MAX)
{
    CBatchRun run;
    run.outcome = RenderPictureBatch(
        paths, settings, 0, bAllFrames, threads,
        [&](std::size_t input, std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)
        {
            run.pages.push_back({input, frame, delayMs, page});
            return run.pages.size() < stopAfter;
        },
        &run.failed, &run.problem);
    return run;
}

// Every picture of the test data that the import takes, an animation among
// them, several times over, so that the pool has more inputs than threads.
std::vector<std::filesystem::path> ManyPictures()
{
    const char* names[] = {"quadrants.png",      "anim-3frames.gif", "quadrants.jpg",
                           "quadrants-24.bmp",   "quadrants.tiff",   "quadrants.webp",
                           "grey-quadrants.pgm", "two-icons.ico",    "quadrants.xpm"};
    std::vector<std::filesystem::path> paths;
    for (int round = 0; round < 4; ++round)
    {
        for (const char* name : names)
        {
            paths.push_back(Picture(name));
        }
    }
    return paths;
}

// The pages of the files one after the other, each decoded and rendered
// alone on this thread.
std::vector<CPageSeen> OneByOne(const std::vector<std::filesystem::path>& paths,
                                const CPictureSettings& settings)
{
    std::vector<CPageSeen> pages;
    for (std::size_t input = 0; input < paths.size(); ++input)
    {
        CPictureProblem problem;
        EXPECT_EQ(RenderPictureFrames(
                      paths[input], settings, 0, true,
                      [&](std::int32_t frame, std::int32_t delayMs, const OledPageImage& page)
                      {
                          pages.push_back({input, frame, delayMs, page});
                          return true;
                      },
                      &problem),
                  EPictureFramesOutcome::Done)
            << paths[input] << ": " << PictureProblemText(problem);
    }
    return pages;
}

CPictureSettings Dithered()
{
    CPictureSettings settings;
    settings.dither = EDither::FloydSteinberg;
    return settings;
}

class BatchThreadsTest : public ::testing::TestWithParam<std::int32_t>
{
};
} // namespace

TEST_P(BatchThreadsTest, GivesThePagesOfEachFileInOrderWhateverTheThreads)
{
    const std::vector<std::filesystem::path> paths = ManyPictures();
    const std::vector<CPageSeen> expected = OneByOne(paths, Dithered());
    const CBatchRun run = RunBatch(paths, Dithered(), GetParam());
    EXPECT_EQ(run.outcome, EPictureFramesOutcome::Done) << PictureProblemText(run.problem);
    ASSERT_EQ(run.pages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_TRUE(run.pages[i] == expected[i]) << "page " << i << " (input " << expected[i].input
                                                 << ", frame " << expected[i].frame << ")";
    }
}

TEST_P(BatchThreadsTest, EndsAtTheFirstRefusedInputAfterThePagesBeforeIt)
{
    std::vector<std::filesystem::path> paths = ManyPictures();
    paths.resize(12);
    paths[7] = Picture("missing.png");
    paths[10] = Picture("header-100000x100000.png");
    const CBatchRun run = RunBatch(paths, Dithered(), GetParam(), false);
    EXPECT_EQ(run.outcome, EPictureFramesOutcome::Refused);
    EXPECT_EQ(run.failed, 7u);
    EXPECT_EQ(run.problem.refusal, EPictureRefusal::Unreadable);
    ASSERT_EQ(run.pages.size(), 7u);
    for (std::size_t i = 0; i < run.pages.size(); ++i)
    {
        EXPECT_EQ(run.pages[i].input, i);
    }
}

TEST_P(BatchThreadsTest, StopsWhenThePagesAreNoLongerWanted)
{
    const CBatchRun run = RunBatch(ManyPictures(), Dithered(), GetParam(), true, 5);
    EXPECT_EQ(run.outcome, EPictureFramesOutcome::Stopped);
    EXPECT_EQ(run.pages.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Threads, BatchThreadsTest, ::testing::Values(1, 2, 3, 8, 0));

namespace
{
// A photo-like picture: smooth gradients, detail and grain, saved by Qt's
// JPEG writer.
std::filesystem::path PhotoJpeg(const CTempFolder& folder, int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const auto channel = [grain](int value) { return std::clamp(value + grain, 0, 255); };
            pRow[x] = qRgb(channel(x * 255 / width), channel(y * 255 / height),
                           channel(((x / 9) ^ (y / 7)) & 0xFF));
        }
    }
    const std::filesystem::path path = folder.Path() / "photo.jpg";
    EXPECT_TRUE(photo.save(QString::fromStdString(path.string()), "JPEG", 90));
    return path;
}

CPictureFrame ReadFirst(const std::filesystem::path& path, const CPictureSettings* pHint)
{
    CPictureReader reader;
    if (pHint != nullptr)
    {
        reader.SetPlacementHint(*pHint);
    }
    CPictureFrame frame;
    CPictureProblem problem;
    EXPECT_TRUE(reader.Open(path, &problem) && reader.ReadFrame(0, &frame, &problem))
        << PictureProblemText(problem);
    return frame;
}

// The pixels in which the pages differ.
std::size_t Differing(const OledPageImage& a, const OledPageImage& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        count += std::size_t(std::popcount(std::uint8_t(a[i] ^ b[i])));
    }
    return count;
}

// A size, the settings, and the decoded size libjpeg gives at M/8 (M the
// smallest that keeps the picture as large as its placement), or the full
// size where the placement shrinks it less than twofold; the size it is
// placed from: its own, or that of the window about its centre that the page
// shows when it is placed unscaled.
struct CReducedCase
{
    const char* name;
    int width;
    int height;
    EFit fit;
    ERotation rotation;
    int decodedWidth;
    int decodedHeight;
    int placedWidth = 0; // 0: width x height
    int placedHeight = 0;
};

const CReducedCase kReducedCases[] = {
    // 1920 / 128 = 15: an eighth, 240 x 135.
    {"PhotoContained", 1920, 1080, EFit::Contain, ERotation::None, 240, 135},
    // Covered, 1080 rows become 64 page rows: still an eighth.
    {"PhotoCovered", 1920, 1080, EFit::Cover, ERotation::None, 240, 135},
    // Turned to 1080 x 1920, contained in 36 x 64 (30-fold): an eighth.
    {"PhotoTurned", 1920, 1080, EFit::Contain, ERotation::Clockwise90, 240, 135},
    // 300 / 128 = 2.34: M = 4 (150 x 75 keeps 128 x 64).
    {"SmallPhoto", 300, 150, EFit::Contain, ERotation::None, 150, 75},
    // 250 / 128 is less than twofold: the full decode.
    {"AlmostPageSized", 250, 125, EFit::Contain, ERotation::None, 250, 125},
    // Unscaled placement: the full scale, in the window of the page's width
    // each way (both sides even, as the picture's) about the centre.
    {"NotScaled", 1920, 1080, EFit::None, ERotation::None, 128, 128, 128, 128},
};

class ReducedJpegTest : public ::testing::TestWithParam<CReducedCase>
{
};
} // namespace

TEST_P(ReducedJpegTest, DecodesAtTheScaleThePlacementNeedsAndGivesNearlyTheSamePage)
{
    const CReducedCase& c = GetParam();
    const CTempFolder folder;
    const std::filesystem::path path = PhotoJpeg(folder, c.width, c.height);
    CPictureSettings settings;
    settings.fit = c.fit;
    settings.rotation = c.rotation;
    const CPictureFrame reduced = ReadFirst(path, &settings);
    EXPECT_EQ(reduced.picture.width, c.decodedWidth);
    EXPECT_EQ(reduced.picture.height, c.decodedHeight);
    EXPECT_EQ(reduced.picture.FullWidth(), c.placedWidth > 0 ? c.placedWidth : c.width);
    EXPECT_EQ(reduced.picture.FullHeight(), c.placedHeight > 0 ? c.placedHeight : c.height);

    // Against the full decode: the same placement; a threshold page within
    // a few pixels (the levels differ by little, near the threshold only).
    const CPictureFrame full = ReadFirst(path, nullptr);
    ASSERT_EQ(full.picture.width, c.width);
    EXPECT_LE(Differing(RenderPage(reduced.picture, settings), RenderPage(full.picture, settings)),
              std::size_t(kPageColumns * kPageRows / 50));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReducedJpegTest, ::testing::ValuesIn(kReducedCases), CaseName());

namespace
{
// A file cut after the reader opened (and checked) it, before its frame is
// decoded from the file: refused, never a part of the picture.
struct CCutCase
{
    const char* name;
    const char* file;
    EPictureRefusal refusal;
};

const CCutCase kCutCases[] = {
    {"Jpeg", "quadrants.jpg", EPictureRefusal::Unreadable},
    {"Png", "quadrants.png", EPictureRefusal::Unreadable},
    {"Gif", "anim-3frames.gif", EPictureRefusal::Unreadable},
    {"Tiff", "quadrants.tiff", EPictureRefusal::Unreadable},
};

class CutAfterOpenTest : public ::testing::TestWithParam<CCutCase>
{
};
} // namespace

TEST_P(CutAfterOpenTest, IsRefusedWhenItsFrameIsRead)
{
    const CCutCase& c = GetParam();
    const CTempFolder folder;
    const std::filesystem::path path = folder / "picture";
    std::filesystem::copy_file(Picture(c.file), path);
    CPictureReader reader;
    CPictureProblem problem;
    ASSERT_TRUE(reader.Open(path, &problem)) << PictureProblemText(problem);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    CPictureFrame frame;
    EXPECT_FALSE(reader.ReadFrame(0, &frame, &problem));
    EXPECT_EQ(problem.refusal, c.refusal) << PictureProblemText(problem);
}

INSTANTIATE_TEST_SUITE_P(Files, CutAfterOpenTest, ::testing::ValuesIn(kCutCases), CaseName());

// A picture larger than a pipe holds at a time, read through a pipe (as
// `cat photo.jpg | glyphora-cli import /dev/stdin` gives it): the whole file.
TEST(PictureReader, ReadsAPipeToItsEnd)
{
    const CTempFolder folder;
    const std::filesystem::path file = PhotoJpeg(folder, 1200, 800);
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), std::size_t(1) << 16);
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer(
        [&]
        {
            for (std::size_t at = 0; at < bytes.size(); at += 4096)
            {
                const std::size_t count = std::min<std::size_t>(4096, bytes.size() - at);
                EXPECT_EQ(write(ends[1], &bytes[at], count), ssize_t(count));
            }
            close(ends[1]);
        });
    const CPictureFrame expected = ReadFirst(file, nullptr);
    const CPictureFrame piped = ReadFirst("/proc/self/fd/" + std::to_string(ends[0]), nullptr);
    writer.join();
    close(ends[0]);
    EXPECT_EQ(piped.picture.width, expected.picture.width);
    EXPECT_TRUE(piped.picture.grey == expected.picture.grey);
}
