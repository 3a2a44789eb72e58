#include "tests/cli/CliRunner.h"
#include "tests/support/CaseName.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TestFiles.h"

#include <bit>
#include <chrono>
#include <gtest/gtest.h>

// glyphora-cli on hostile files made here: each is refused with its reason,
// or gives its pages, within a bound on time and memory far above what it
// takes (the bounds are what matters: small files that once took minutes
// or gigabytes).
namespace
{
using hostile::Bytes;

#define SKIP_WITHOUT_IMAGE_READERS()                                                               \
    if (!GLYPHORA_WITH_IMAGE_READERS)                                                              \
    GTEST_SKIP() << "built without the picture readers"

struct CHostileRow
{
    const char* name;
    Bytes (*make)(const std::filesystem::path& folder); // the file's bytes
    std::vector<std::string> options;                   // after "import FILE"
    int exitCode;
    std::string err;                      // what standard error holds, after "glyphora-cli: FILE: "
    std::size_t pages;                    // with exit code 0: the pages written
    double maxSeconds;                    // a bound far above the processor time it takes
    long maxMiB;                          // a bound on the peak memory
    int lit = -1;                         // with one page: the pixels lit in it, when given
    bool bMinutesUnderSanitizers = false; // left out of the sanitizers' build
};

std::string SecretPath(const std::filesystem::path& folder)
{
    return (folder / "secret.pgm").string();
}

const char* const kNotAPicture = "This file is not a picture that can be imported.";

// 1,000 frames of one pixel each, far apart, on a screen of 16384 x 4096.
Bytes GifOf1000FramesAllOver(const std::filesystem::path&)
{
    return hostile::Gif(16384, 4096, 1000, true);
}

// 2,000 white rects of 16384 x 4096, then a black left half.
Bytes SvgOf2000Rects(const std::filesystem::path&)
{
    std::string body;
    for (int i = 0; i < 2000; ++i)
    {
        body += "<rect width=\"16384\" height=\"4096\" fill=\"#fff\"/>";
    }
    return hostile::Svg(16384, 4096, body + "<rect width=\"8192\" height=\"4096\"/>");
}

const CHostileRow kRows[] = {
    // The renderer reads an href under any prefix, declared or not.
    {"SvgImageWithUndeclaredXlink",
     [](const std::filesystem::path& folder)
     {
         return hostile::TextBytes(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"64\">"
             "<image width=\"128\" height=\"64\" xlink:href=\"" +
             SecretPath(folder) + "\"/></svg>");
     },
     {},
     1,
     "",
     0,
     30,
     400},
    {"SvgUndeclaredPrefixBeforeAnImage",
     [](const std::filesystem::path& folder)
     {
         return hostile::Svg(128, 64,
                             "<foo:bar/><image width=\"128\" height=\"64\" xlink:href=\"" +
                                 SecretPath(folder) + "\"/>");
     },
     {},
     1,
     "",
     0,
     30,
     400},
    {"SvgInlineSvgReferringToAFile",
     [](const std::filesystem::path& folder)
     {
         const Bytes inner = hostile::Svg(128, 64,
                                          "<image width=\"128\" height=\"64\" xlink:href=\"" +
                                              SecretPath(folder) + "\"/>");
         return hostile::Svg(128, 64,
                             "<image width=\"128\" height=\"64\" "
                             "xlink:href=\"data:image/svg+xml;base64," +
                                 hostile::Base64(inner) + "\"/>");
     },
     {},
     1,
     "",
     0,
     30,
     400},
    // Eight inline PNG pictures of 8192 x 8192: one budget for the file.
    {"SvgOfEightLargeInlinePngs",
     [](const std::filesystem::path&)
     {
         const std::string image =
             "<image width=\"16\" height=\"8\" xlink:href=\"data:image/png;base64," +
             hostile::Base64(hostile::Png(8192, 8192, 2, 8)) + "\"/>";
         std::string body;
         for (int i = 0; i < 8; ++i)
         {
             body += image;
         }
         return hostile::Svg(128, 64, body);
     },
     {},
     1,
     "The picture is too large.\n",
     0,
     60,
     800},
    {"XbmCutInHalf",
     [](const std::filesystem::path&)
     {
         const Bytes whole = hostile::Xbm(128, 64, false);
         return hostile::Xbm(128, 64, false, whole.size() / 2);
     },
     {},
     1,
     std::string(kNotAPicture) + "\n",
     0,
     30,
     400},
    // Was taken, its second half left out: the data of 128 x 128 under a
    // size of 128 x 64.
    {"XbmWithTwiceItsData",
     [](const std::filesystem::path&)
     {
         const Bytes tall = hostile::Xbm(128, 128, false);
         std::string text(tall.begin(), tall.end());
         text.replace(text.find("x_height 128"), 12, "x_height 64");
         return hostile::TextBytes(text);
     },
     {},
     1,
     std::string(kNotAPicture) +
         " Its data holds 2048 values where its size, 128 x 64, needs 1024.\n",
     0,
     30,
     400},
    {"XbmOnOneLongLine",
     [](const std::filesystem::path&) { return hostile::Xbm(128, 64, true); },
     {"--fit", "none"},
     0,
     "",
     1,
     30,
     400},
    {"TiffWithItsThirdPageDamaged",
     [](const std::filesystem::path&) { return hostile::Tiff(3, 2); },
     {"--frame", "all"},
     1,
     std::string(kNotAPicture) + " Its page 2 is damaged.\n",
     0,
     30,
     400},
    {"TiffWithItsThirdPageDamagedAskedForIt",
     [](const std::filesystem::path&) { return hostile::Tiff(3, 2); },
     {"--frame", "2"},
     1,
     std::string(kNotAPicture) + " Its page 2 is damaged.\n",
     0,
     30,
     400},
    // Was 23-33 s: every frame's whole screen turned grey again; now only
    // the rectangles a frame changes.
    {"GifOf100FramesOnA16384x4096Screen",
     [](const std::filesystem::path&) { return hostile::Gif(16384, 4096, 100); },
     {"--frame", "all"},
     0,
     "",
     100,
     20,
     700,
     -1,
     true},
    // Was 22 s: frames far apart, and every frame's whole screen placed;
    // now the screen is made at four times the placement's size, and a
    // frame changes its own rectangles of it only.
    {"GifOf1000FramesAllOverA16384x4096Screen",
     &GifOf1000FramesAllOver,
     {"--frame", "all"},
     0,
     "",
     1000,
     10,
     500,
     -1,
     true},
    // Was about 60 s: placed at its own size, every frame's whole screen
    // turned grey and placed; now only the window that the page shows.
    {"GifOf1000FramesAllOverA16384x4096ScreenPlacedAtItsOwnSize",
     &GifOf1000FramesAllOver,
     {"--frame", "all", "--fit", "none"},
     0,
     "",
     1000,
     10,
     500,
     -1,
     true},
    // Was about 60 s: by the nearest pixel, every frame's whole screen
    // turned grey and placed; now only the pixels it picks.
    {"GifOf1000FramesAllOverA16384x4096ScreenByTheNearestPixel",
     &GifOf1000FramesAllOver,
     {"--frame", "all", "--filter", "nearest"},
     0,
     "",
     1000,
     10,
     500,
     -1,
     true},
    // Was about 250 s: Qt's reader copied its whole screen for each frame
    // before the one asked for while the frame before was still held.
    // Its screen black (the background colour), contained in 128 x 32, the
    // bands white; the white pixels of the frames are too few to show.
    {"GifFrame999Of1000OnA16384x4096Screen",
     &GifOf1000FramesAllOver,
     {"--frame", "999"},
     0,
     "",
     1,
     10,
     500,
     128 * 64 - 128 * 32,
     true},
    // Was 79 s: drawn at its own size, not the placement's. 2,000 white
    // rects and a black left half: contained at 128 x 32, 64 x 32 dark.
    {"SvgOf2000RectsOf16384x4096", &SvgOf2000Rects, {}, 0, "", 1, 10, 400, 128 * 64 - 64 * 32},
    // Was 49 s: with the nearest pixel the drawing was drawn at its own
    // size; now at four times the placement's, as for area averaging.
    {"SvgOf2000RectsOf16384x4096ByTheNearestPixel",
     &SvgOf2000Rects,
     {"--filter", "nearest"},
     0,
     "",
     1,
     10,
     400,
     128 * 64 - 64 * 32},
    // Was 46 s: placed at its own size, the whole drawing was drawn; now
    // only the window about its centre that the page shows, whose left
    // half is dark.
    {"SvgOf2000RectsOf16384x4096PlacedAtItsOwnSize",
     &SvgOf2000Rects,
     {"--fit", "none"},
     0,
     "",
     1,
     10,
     400,
     64 * 64},
    // Was 675 MB: placed at its own size, the whole picture was decoded to
    // 32 bits a pixel beside libjpeg's coefficients; now only the window
    // about its centre that the page shows. Left half black, right half
    // white: the page's left half dark.
    {"ProgressiveJpegOf12000x8000PlacedAtItsOwnSize",
     [](const std::filesystem::path&) { return hostile::ProgressiveJpeg(12000, 8000); },
     {"--fit", "none", "--dither", "none"},
     0,
     "",
     1,
     10,
     600,
     64 * 64},
    // Was 18.7 s: libtiff still walked the directories on from the first
    // for each page; now each is read from its own directory, found by
    // the one walk of the checks.
    {"TiffOf20000Pages",
     [](const std::filesystem::path&) { return hostile::Tiff(20000); },
     {"--frame", "all"},
     0,
     "",
     20000,
     12,
     700,
     -1,
     true},
    // Was 25 s: every page walked the directories from the first.
    {"TiffOf2000Pages",
     [](const std::filesystem::path&) { return hostile::Tiff(2000); },
     {"--frame", "all"},
     0,
     "",
     2000,
     10,
     400},
};

class HostileImportTest : public ::testing::TestWithParam<CHostileRow>
{
};
} // namespace

TEST_P(HostileImportTest, IsRefusedOrTakenWithinItsBounds)
{
    SKIP_WITHOUT_IMAGE_READERS();
    const CHostileRow& row = GetParam();
    // The row of the longest work (seconds of decoding in the program as it
    // is built to be used) takes minutes under the sanitizers, past the
    // tests' wait for the program.
    if (kUnderAddressSanitizer && row.bMinutesUnderSanitizers)
    {
        GTEST_SKIP() << "too slow under the sanitizers";
    }
    CTempFolder folder;
    // What a reference outside the picture would read: a black picture.
    const std::string pgm = "P5 1 1 255\n";
    Bytes secret(pgm.begin(), pgm.end());
    secret.push_back(0);
    WriteBytes(folder / "secret.pgm", secret);
    WriteBytes(folder / "hostile", row.make(folder.Path()));

    std::vector<std::string> args = {"import", "hostile"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.insert(args.end(), {"-o", row.pages > 1 ? "pages.h" : "page.bin"});
    const auto start = std::chrono::steady_clock::now();
    const CCliResult result = RunCli(args, folder.Path());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    if (row.exitCode != 0)
    {
        if (row.err.empty())
        {
            EXPECT_EQ(result.err.rfind("glyphora-cli: hostile: " + std::string(kNotAPicture), 0),
                      0u)
                << result.err;
            EXPECT_NE(result.err.find("secret.pgm"), std::string::npos) << result.err;
        }
        else
        {
            EXPECT_EQ(result.err, "glyphora-cli: hostile: " + row.err);
        }
    }
    else if (row.pages == 1)
    {
        const Bytes page = ReadBytes(folder / "page.bin");
        EXPECT_EQ(page.size(), 1024u);
        int lit = 0;
        for (const std::uint8_t byte : page)
        {
            lit += std::popcount(byte);
        }
        EXPECT_TRUE(row.lit < 0 || lit == row.lit) << lit << " pixels lit";
    }
    else
    {
        const Bytes text = ReadBytes(folder / "pages.h");
        const std::string head = "[" + std::to_string(row.pages) + "][1024]";
        EXPECT_NE(std::string(text.begin(), text.end()).find(head), std::string::npos);
    }
    // The bounds hold for the program as it is built to be used: the
    // sanitizers' build is many times slower and larger.
    if (!kUnderAddressSanitizer)
    {
        EXPECT_LT(result.processorSeconds, row.maxSeconds);
        // The wall clock only catches a hang: a loaded machine stretches it.
        EXPECT_LT(took.count(), 10 * row.maxSeconds);
        EXPECT_LT(result.peakMemoryKiB, row.maxMiB * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileImportTest, ::testing::ValuesIn(kRows), CaseName());

// A run too long for the module is refused from the frames its headers
// count, at once: 600 frames of a 16,384 x 4,096 screen were decoded for
// minutes before the range was refused.
TEST(HostileBurn, RefusesARunTooLongBeforeDecodingItsFrames)
{
    SKIP_WITHOUT_IMAGE_READERS();
    CTempFolder folder;
    WriteBytes(folder / "long.gif", hostile::Gif(16384, 4096, 600));
    const auto start = std::chrono::steady_clock::now();
    const CCliResult run = RunCli({"burn", "0", "long.gif", "--frame", "all"}, folder.Path());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.starts_with("glyphora-cli: 600 pages from page 0 would end at page 599; "
                                    "the module's last page is 511.\n"))
        << run.err;
    EXPECT_LT(run.processorSeconds, kUnderAddressSanitizer ? 20 : 5);
    EXPECT_LT(took.count(), 60);
}
