/*
 * Runs the built glyphora-cli and checks its exit code, standard output, standard error and the
 * files it leaves behind, mainly for import. The expected pages come from two sources: the convert
 * command on the same pixels, or a rule for each pixel that PageOf packs into the 1024 bytes of a
 * page. The exit codes tell the failures apart: 2 for wrong usage, 1 for a picture or an output
 * that is refused. Tests that write do so in a temporary folder passed as the working directory,
 * so relative names such as old.bin land there. Tests that need more than 24-bit BMP skip
 * themselves in a build without the picture readers, and one test runs only in such a build.
 */
#include "bmp/BmpCodec.h"
#include "tests/cli/CliRunner.h"
#include "tests/cli/UsageErrorCheck.h"
#include "tests/support/CaseName.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <stdlib.h>
#include <unistd.h>

// glyphora-cli import as a user runs it, on pictures made by ImageMagick and
// python3 (tests/data/make_pictures.sh, tests/data/import/make_import_pictures.sh)
// and on the BMP Suite.
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Pictures other than 24-bit BMP need the picture readers.
#define SKIP_WITHOUT_IMAGE_READERS()                                                               \
    if (!GLYPHORA_WITH_IMAGE_READERS)                                                              \
    GTEST_SKIP() << "built without the picture readers"

// Gives the path as text, since the arguments of a run are strings. Import does the same for the
// import folder below it.
std::string Data(const std::string& name)
{
    return TestDataPath(name).string();
}
std::string Import(const std::string& name)
{
    return TestDataPath("import/" + name).string();
}

// A page image from a rule for each pixel: pixel (x, y) is bit y % 8 of byte
// 128 * (y / 8) + x, lit = 1.
Bytes PageOf(const std::function<bool(int x, int y)>& lit)
{
    // The page starts as zeros, all dark, so the loops only have to set the lit bits.
    Bytes page(1024);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            if (lit(x, y))
            {
                // Pixel (5, 10) is in band 10 / 8 = 1, so it goes to byte 128 * 1 + 5 = 133, as
                // bit 10 % 8 = 2, the value 4. The bit is or-ed in because eight pixels of a
                // column share the byte.
                page[std::size_t(128 * (y / 8) + x)] |= std::uint8_t(1 << (y % 8));
            }
        }
    }
    return page;
}

// Joins pages in the order given, which is the order the program must write them in. The result's
// size divided by 1024 is therefore the page count.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The name, the page count and the bytes of C source as import writes
// several pages: "const unsigned char NAME[N][1024] = {" and 0xNN items.
struct CPagesArray
{
    // These stay empty and 0 when the source has no array head of the expected form, so a
    // comparison with real pages then fails.
    std::string name;
    std::size_t count = 0;
    Bytes bytes;
};

// Finds the head of the array first, then collects the items from the text after it. Only the form
// with a page count matches: a single page is written as NAME[1024], which this gives back as an
// empty result.
CPagesArray ParsePagesArray(const std::string& text)
{
    CPagesArray array;
    std::smatch head;
    if (!std::regex_search(text, head,
                           std::regex(R"(const unsigned char (\w+)\[(\d+)\]\[1024\] = \{)")))
    {
        return array;
    }
    array.name = head[1];
    array.count = std::stoul(head[2]);
    // A copy that must outlive the loop below, because the regex iterators point into it. The
    // pattern is a named object for the same reason: the iterators keep a pointer to it.
    const std::string body = head.suffix();
    // Two upper-case hexadecimal digits and a comma are required, so an item written in another
    // form is left out, and the count of bytes then differs from what the test expects.
    const std::regex item("0x([0-9A-F]{2}),");
    for (std::sregex_iterator at(body.begin(), body.end(), item), end; at != end; ++at)
    {
        // Group 1 is the two digits without 0x, read in base 16: "1F" gives 31.
        array.bytes.push_back(std::uint8_t(std::stoul((*at)[1], nullptr, 16)));
    }
    return array;
}

// quadrants.png (and -24.bmp) doubled with --filter nearest: white (lit) top left, black
// top right, grey 128 bottom left, red (level 77) bottom right.
bool QuadrantLit(int x, int y, int threshold = 200)
{
    // Row 0 is the top half and row 1 the bottom half. The index in the next line takes page
    // coordinates, so x must be in 0 to 127 and y in 0 to 63, or it leaves the table.
    const int levels[2][2] = {{255, 0}, {128, 77}};
    // A level equal to the threshold stays dark. Pixel (70, 40) has levels[1][1] = 77: dark at 200
    // and at 100, lit at 76.
    return levels[y / 32][x / 64] > threshold;
}
} // namespace

// Takes convert as the reference: a 128 x 64 picture needs no scaling, so import has to give the
// same page with its defaults, and again with those defaults spelled out as options.
TEST(ImportCommand, GivesThePageConvertGivesForA128x64Bmp)
{
    for (const char* picture : {"sample-128x64.bmp", "pattern-128x64-v5.bmp",
                                "pattern-128x64-topdown.bmp", "threshold-128x64.bmp"})
    {
        SCOPED_TRACE(picture);
        const CCliResult converted = RunCli({"convert", Data(picture)});
        ASSERT_EQ(converted.exitCode, 0) << converted.err;
        // One page of 128 x 64 pixels at one bit each is 1024 bytes. Checking it here keeps two
        // empty outputs from passing as equal below.
        ASSERT_EQ(converted.out.size(), 1024u);
        const CCliResult imported = RunCli({"import", Data(picture)});
        EXPECT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.err, "");
        EXPECT_EQ(imported.out, converted.out);
        // With the dithering off and the threshold given as it is by default.
        EXPECT_EQ(RunCli({"import", Data(picture), "--dither", "none", "--threshold", "200",
                          "--fit", "cover", "--filter", "smooth"})
                      .out,
                  converted.out);
    }
}

// The BMP Suite's 24-bit files are 127 x 64: placed with contain they keep
// their size, at the left, with a white column 127. convert takes the same
// pixels written as a 128 x 64 file with that white column.
TEST(ImportCommand, GivesThePageConvertGivesForTheBmpSuitePictures)
{
    const std::filesystem::path suite = GLYPHORA_BMPSUITE_DIR;
    // The suite is not part of the test data folder, so a machine without it skips the test
    // instead of failing.
    if (!std::filesystem::is_directory(suite))
    {
        GTEST_SKIP() << "no BMP Suite at " << suite;
    }
    for (const char* name : {"g/rgb24.bmp", "g/rgb24pal.bmp", "q/rgb24largepal.bmp"})
    {
        SCOPED_TRACE(name);
        const auto pixels = ReadBmpFile(suite / name);
        ASSERT_TRUE(pixels);
        // Turns the file's rows, whichever way up they are stored, into RGB triples of 127 * 3 =
        // 381 bytes a row, the layout the copy below counts on.
        const auto rgb =
            BmpRowsToRgb(pixels->width, pixels->data, pixels->height, pixels->bTopDown);
        ASSERT_TRUE(rgb);
        // Filled with 255, so that column 127, which the copy below leaves alone, stays white.
        Bytes page(128 * 64 * 3, 255);
        for (std::size_t y = 0; y < 64; ++y)
        {
            // The two row lengths differ: row 1 is read from byte 381 and written from byte 384.
            // One copy of the whole block would shift each row by a pixel more than the row
            // before.
            std::copy_n(&(*rgb)[y * 127 * 3], 127 * 3, &page[y * 128 * 3]);
        }
        CTempFolder folder;
        ASSERT_TRUE(WriteBmpFile(RgbToBmpRows(page), folder / "wide.bmp"));
        const CCliResult converted = RunCli({"convert", folder / "wide.bmp"});
        ASSERT_EQ(converted.exitCode, 0);
        const CCliResult imported = RunCli({"import", (suite / name).string()});
        EXPECT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.out, converted.out);
    }
}

namespace
{
// One picture, options, and the page they must give by the rules.
struct COptionCase
{
    const char* name;
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
    // failing case would be shown as the raw bytes of the struct.
    friend void PrintTo(const COptionCase& test, std::ostream* pStream) { *pStream << test.name; }
    // Added after the fixed arguments, which already hold --filter nearest.
    std::vector<std::string> options;
    // Says whether page pixel (x, y) is lit. It is written from the rules and not from the
    // program's output.
    std::function<bool(int x, int y)> lit;
};

// The source picture is 64 x 32, so contained in the page it is exactly doubled, and QuadrantLit
// describes the result in page coordinates. Cases that place the picture at its own size double
// their source coordinates before they ask QuadrantLit.
const COptionCase kOptionCases[] = {
    {"Nearest", {}, [](int x, int y) { return QuadrantLit(x, y); }},
    {"Threshold100", {"--threshold", "100"}, [](int x, int y) { return QuadrantLit(x, y, 100); }},
    {"Threshold76", {"--threshold", "76"}, [](int x, int y) { return QuadrantLit(x, y, 76); }},
    {"Invert", {"--invert"}, [](int x, int y) { return !QuadrantLit(x, y); }},
    {"Rotate180", {"--rotate", "180"}, [](int x, int y) { return QuadrantLit(127 - x, 63 - y); }},
    {"FlipH", {"--flip", "h"}, [](int x, int y) { return QuadrantLit(127 - x, y); }},
    {"FlipV", {"--flip", "v"}, [](int x, int y) { return QuadrantLit(x, 63 - y); }},
    {"FlipHv", {"--flip", "hv"}, [](int x, int y) { return QuadrantLit(127 - x, 63 - y); }},
    // Turned a quarter the picture is 32 x 64, contained as it is at x = 48;
    // its pixel (x, y) is the source's (y, 31 - x).
    {"Rotate90",
     {"--rotate", "90"},
     [](int x, int y)
     {
         // The turned picture is as high as the page, so its scale is 1 and its 32 columns leave
         // (128 - 32) / 2 = 48 at each side.
         if (x < 48 || x >= 80)
         {
             return true; // the white background
         }
         // Page pixel (48, 0) is source pixel (0, 31), asked for as (0, 62): the grey bottom left,
         // dark at 200. Page pixel (79, 0) is source pixel (0, 0), the white top left, so the turn
         // is clockwise.
         return QuadrantLit(2 * y, 2 * (31 - (x - 48)));
     }},
    // No scaling: 64 x 32 centred at (32, 16), the rest background.
    {"FitNone",
     {"--fit", "none"},
     [](int x, int y)
     {
         // The margins are (128 - 64) / 2 = 32 and (64 - 32) / 2 = 16. The upper bounds 96 and 48
         // are the first column and row past the picture.
         if (x < 32 || x >= 96 || y < 16 || y >= 48)
         {
             return true;
         }
         return QuadrantLit(2 * (x - 32), 2 * (y - 16));
     }},
    {"FitNoneOnBlack",
     {"--fit", "none", "--background", "black"},
     [](int x, int y)
     {
         // The same place as in FitNone; only the surroundings change from lit to dark.
         if (x < 32 || x >= 96 || y < 16 || y >= 48)
         {
             return false;
         }
         return QuadrantLit(2 * (x - 32), 2 * (y - 16));
     }},
    {"FitNoneMoved",
     {"--fit", "none", "--offset", "-40,20"},
     [](int x, int y)
     {
         // The offset moves the centred corner (32, 16) to (32 - 40, 16 + 20) = (-8, 36). The
         // picture then reaches from x = -8 to 55 and from y = 36 to 67, so its first 8 columns
         // and last 4 rows fall off the page.
         if (x < -8 || x >= 56 || y < 36 || y >= 68)
         {
             return true;
         }
         // Page pixel (0, 36) shows source pixel (8, 0), asked for as (16, 0). Subtracting -8 is
         // what gives x + 8.
         return QuadrantLit(2 * (x + 8), 2 * (y - 36));
     }},
    // Bayer 2 x 2 at 128: grey 128 lights m = 0 and 1 (4 * 128 > (2m + 1) * 128
    // for m < 1.5), the entries 0 at (0, 0) and 1 at (1, 1); red (77) lights
    // m = 0 only (4 * 77 = 308 > 128, not > 384); white all, black none.
    {"Bayer2",
     {"--dither", "bayer2"},
     [](int x, int y)
     {
         // The matrix is indexed by row first: entry 2 is at x = 1, y = 0 and entry 3 at x = 0, y
         // = 1.
         const int m[2][2] = {{0, 2}, {3, 1}};
         const int level = y < 32 ? (x < 64 ? 255 : 0) : (x < 64 ? 128 : 77);
         // Both sides are multiplied by 4 to stay in whole numbers. White passes even the largest
         // entry, 4 * 255 = 1020 > 7 * 128 = 896, and black fails the smallest, 0 > 128.
         return 4 * level > (2 * m[y % 2][x % 2] + 1) * 128;
     }},
    // Contrast 100 is a step at the middle: grey 128 becomes white, red 77 black.
    {"Contrast100", {"--contrast", "100"}, [](int x, int y) { return y < 32 ? x < 64 : x < 64; }},
    {"Brightness100", {"--brightness", "100"}, [](int, int) { return true; }},
};

// Carries no state of its own; it only ties the table's rows to the test below.
class ImportOptionTest : public ::testing::TestWithParam<COptionCase>
{
};
} // namespace

TEST_P(ImportOptionTest, GivesThePageTheRulesSay)
{
    const COptionCase& c = GetParam();
    // A 24-bit BMP, so these cases run in both builds. The nearest pixel keeps the quadrants'
    // edges sharp when the picture is doubled; a smoothing filter could mix levels along them and
    // break the rule.
    std::vector<std::string> args = {"import", Import("quadrants-24.bmp"), "--filter", "nearest"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CCliResult result = RunCli(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, PageOf(c.lit));
}

INSTANTIATE_TEST_SUITE_P(Options, ImportOptionTest, ::testing::ValuesIn(kOptionCases), CaseName());

// PNG files of 16 bits a sample whose tRNS chunk names a transparent colour,
// the top right quadrant's (tests/data/import/make_import_pictures.sh): with
// no scaling the 64 x 32 picture stands at (32, 16) over the white
// background, its levels white, white (the key over white), grey 128 and
// red 77 (or grey 64); at 128 only the top half and the rest are lit.
// ImageMagick's decode, flattened over white, gives the same pixels.
TEST(ImportCommand, TakesTheTransparentColourOfA16BitPng)
{
    SKIP_WITHOUT_IMAGE_READERS();
    // Dark are only columns 32 to 95 of rows 32 to 47, the lower half of the picture. If the
    // transparent colour were ignored, the top right quadrant would not turn white from the
    // background.
    const Bytes expected =
        PageOf([](int x, int y) { return x < 32 || x >= 96 || y < 16 || y >= 48 || y < 32; });
    for (const char* picture : {"keyed16-rgb.png", "keyed16-grey.png"})
    {
        SCOPED_TRACE(picture);
        // Grey 128 stays dark at this threshold because a level must be above it to be lit.
        const CCliResult result =
            RunCli({"import", Import(picture), "--fit", "none", "--threshold", "128"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, expected);
    }
}

// Each case runs twice, once to standard output and once to a C header, and both must hold the
// same pages in the same order.
TEST(ImportCommand, SeveralInputsAndFramesGiveSeveralPagesInOrder)
{
    SKIP_WITHOUT_IMAGE_READERS();
    const Bytes quadrants = PageOf([](int x, int y) { return QuadrantLit(x, y); });
    const Bytes inverted = PageOf([](int x, int y) { return !QuadrantLit(x, y); });
    const Bytes white = PageOf([](int, int) { return true; });
    // The animation's 16 x 16 frames fill 64 x 64 at x = 32 (4 x nearest):
    // frame 1 has its grey 128 square at 4-11, frame 2 its grey 64 corner
    // at 0-3; both dark at 200.
    const Bytes frame1 =
        PageOf([](int x, int y) { return !(x >= 32 + 16 && x < 32 + 48 && y >= 16 && y < 48); });
    // The 4 x 4 corner becomes 16 x 16 on the page: columns 32 to 47 and rows 0 to 15.
    const Bytes frame2 = PageOf([](int x, int y) { return !(x >= 32 && x < 48 && y < 16); });
    const std::vector<std::string> nearest = {"--filter", "nearest"};

    // Without --frame an animation gives its frame 0 only, here an all white page. With --frame
    // all a still picture among the inputs gives its single page.
    const struct
    {
        const char* name;
        std::vector<std::string> args;
        Bytes expected;
    } cases[] = {
        {"two inputs",
         {Import("quadrants.png"), Import("anim-3frames.gif")},
         Concat({quadrants, white})},
        {"an input twice",
         {Import("quadrants.png"), Import("quadrants.png")},
         Concat({quadrants, quadrants})},
        {"every frame",
         {Import("anim-3frames.gif"), "--frame", "all"},
         Concat({white, frame1, frame2})},
        {"one frame", {Import("anim-3frames.gif"), "--frame", "2"}, frame2},
        {"every frame of each",
         {Import("anim-3frames.gif"), Import("quadrants.png"), "--frame", "all"},
         Concat({white, frame1, frame2, quadrants})},
        {"inverted", {Import("quadrants.png"), "--invert"}, inverted},
        // The program's own BMP road up to the first picture it does not
        // read, Qt's readers from there on: the pages stay in order.
        {"24-bit BMP pictures among others",
         {Import("quadrants-24.bmp"), Import("anim-3frames.gif"), Import("quadrants-24.bmp"),
          Import("quadrants-rle8.bmp"), Import("quadrants.png")},
         Concat({quadrants, white, quadrants, quadrants, quadrants})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"import"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), nearest.begin(), nearest.end());
        const CCliResult bin = RunCli(args);
        ASSERT_EQ(bin.exitCode, 0) << bin.err;
        EXPECT_EQ(bin.out, c.expected);

        CTempFolder folder;
        args.insert(args.end(), {"-o", "pages.h"});
        ASSERT_EQ(RunCli(args, folder.Path()).exitCode, 0);
        const Bytes text = ReadBytes(folder / "pages.h");
        // The page count is taken from the expected bytes: frames 0 to 2 and a still picture make
        // 4096 / 1024 = 4.
        const std::size_t count = c.expected.size() / 1024;
        // A single page is declared without the count dimension, which ParsePagesArray does not
        // match, so it is looked for as text instead.
        if (count > 1)
        {
            const CPagesArray array = ParsePagesArray(std::string(text.begin(), text.end()));
            EXPECT_EQ(array.name, "pages");
            EXPECT_EQ(array.count, count);
            EXPECT_EQ(array.bytes, c.expected);
        }
        else
        {
            EXPECT_NE(std::string(text.begin(), text.end()).find("const unsigned char pages[1024]"),
                      std::string::npos);
        }
    }
}

TEST(ImportCommand, BmpOutputTakesOnePageOnly)
{
    SKIP_WITHOUT_IMAGE_READERS();
    CTempFolder folder;
    const CCliResult one =
        RunCli({"import", Import("quadrants.png"), "-o", "one.bmp"}, folder.Path());
    EXPECT_EQ(one.exitCode, 0) << one.err;
    // The 54 bytes of the BMP headers and 128 * 64 * 3 = 24576 bytes of pixels; rows of 384 bytes
    // need no padding.
    EXPECT_EQ(ReadBytes(folder / "one.bmp").size(), 24630u);
    // Three ways to ask for too much: two inputs, the frames of one input, and the format named by
    // --format with standard output as the target. The last shows that the limit belongs to the
    // format and not to the file name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", Import("quadrants.png"), Import("quadrants.png"), "-o",
                                   "two.bmp"},
          std::vector<std::string>{"import", Import("anim-3frames.gif"), "--frame", "all", "-o",
                                   "two.bmp"},
          std::vector<std::string>{"import", Import("anim-3frames.gif"), "--frame", "all",
                                   "--format", "bmp"}})
    {
        const CCliResult result = RunCli(args, folder.Path());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("the bmp format holds one page"), std::string::npos)
            << result.err;
        EXPECT_TRUE(result.out.empty());
    }
    // Compares the whole content of the folder, so neither two.bmp nor a leftover temporary file
    // may remain after the refusals.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"one.bmp"});
}

// No module's map is written over, by -o or through standard output: the
// next command would find it damaged and set it aside with its records.
TEST(ImportCommand, WritesOntoNoModuleMap)
{
    CTempFolder data;
    // Has to be set before the runs below, which take the place of the module maps from it. It
    // also keeps them away from the maps of whoever runs the tests.
    const CScopedEnvironment dataHome("XDG_DATA_HOME", data.Path().c_str());
    const std::filesystem::path modules = data.Path() / "glyphora" / "modules";
    std::filesystem::create_directories(modules);
    const std::filesystem::path map = modules / "other.pages";
    // These three bytes are compared again at the end, after both refused runs.
    WriteBytes(map, Bytes{'m', 'a', 'p'});
    const std::string picture = Data("sample-128x64.bmp");
    const CCliResult named = RunCli({"import", picture, "-o", map.string()});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.err, "glyphora-cli: " + map.string() +
                             " is a file of the module map; nothing was written.\n");
    // Opened for appending, since with > the shell would empty the file before the program starts,
    // and the check of its bytes would fail whatever the program does.
    const CCliResult appended =
        RunCliWithOutput({"import", picture, "-o", "-"}, ">> \"" + map.string() + "\"");
    EXPECT_EQ(appended.exitCode, 1);
    EXPECT_EQ(ReadBytes(map), (Bytes{'m', 'a', 'p'}));
}

TEST(ImportCommand, ARefusedPictureNamesTheFileAndWritesNothing)
{
    SKIP_WITHOUT_IMAGE_READERS();
    CTempFolder folder;
    // The damaged files are cut from good ones, so their first bytes still name the right format
    // and the refusal has to come from decoding.
    Bytes half = ReadBytes(Import("quadrants.png"));
    half.resize(half.size() / 2);
    WriteBytes(folder / "half.png", half);
    Bytes cutJpeg = ReadBytes(Import("quadrants.jpg"));
    cutJpeg.resize(cutJpeg.size() / 2);
    WriteBytes(folder / "cut.jpg", cutJpeg);
    Bytes cutGif = ReadBytes(Import("anim-3frames.gif"));
    cutGif.resize(cutGif.size() - 4);
    WriteBytes(folder / "cut.gif", cutGif);
    // Cut short, this one makes libtiff complain on standard error; so does
    // libpng about a PNG whose rows are missing (header-12288x8192.png).
    Bytes cutTiff = ReadBytes(Import("quadrants.tiff"));
    cutTiff.resize(300);
    WriteBytes(folder / "cut.tiff", cutTiff);
    Bytes noise(30000);
    for (std::size_t i = 0; i < noise.size(); ++i)
    {
        // A fixed formula, so the bytes are the same on each run. The first one is 0, so the file
        // does not begin with the PNG signature despite its name.
        noise[i] = std::uint8_t((i * 2654435761u) >> 13);
    }
    WriteBytes(folder / "noise.png", noise);
    // The output of the runs below exists beforehand, which lets the test see whether a refused
    // run touches it.
    WriteBytes(folder / "old.bin", Bytes{'o', 'l', 'd'});

    const std::string notAPicture = "This file is not a picture that can be imported.";
    // The two header files of width 12288 stand at either side of the size limit. With 8192 rows,
    // 100,663,296 pixels, the size passes and the file is refused for its content; one row more
    // gives the message about size.
    const struct
    {
        std::string input;
        std::string message;
    } cases[] = {
        {(folder / "half.png").string(), notAPicture},
        {(folder / "cut.jpg").string(), notAPicture},
        {(folder / "cut.gif").string(), notAPicture},
        {(folder / "cut.tiff").string(), notAPicture + " Its page 0 is damaged."},
        {Import("header-12288x8192.png"), notAPicture},
        {(folder / "noise.png").string(), notAPicture},
        {Import("header-100000x100000.png"), "The picture is too large."},
        {Import("header-12288x8193.png"), "The picture is too large."},
        {(folder / "missing.png").string(), "No such file or directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.input);
        // Alone, and after a good picture: either way nothing is written.
        for (const bool bAfterAGoodOne : {false, true})
        {
            std::vector<std::string> args = {"import"};
            if (bAfterAGoodOne)
            {
                // With a good picture first, a page is ready before the bad input is reached.
                // Nothing may be written until each input has been read.
                args.push_back(Import("quadrants.png"));
            }
            args.insert(args.end(), {c.input, "-o", "old.bin"});
            const CCliResult result = RunCli(args, folder.Path());
            EXPECT_EQ(result.exitCode, 1);
            // Compared as a whole, so a line of its own from libtiff or libpng on standard error
            // fails the test as well.
            EXPECT_EQ(result.err, "glyphora-cli: " + c.input + ": " + c.message + "\n");
            // AddressSanitizer keeps freed memory aside and adds its own.
            EXPECT_LT(result.peakMemoryKiB, (kUnderAddressSanitizer ? 640 : 160) * 1024)
                << "KiB at the peak";
            EXPECT_EQ(ReadBytes(folder / "old.bin"), (Bytes{'o', 'l', 'd'}));
        }
    }
    // Frames count from 0, so 3 is the first number past the end of a picture with 3 frames.
    const CCliResult frame = RunCli({"import", Import("anim-3frames.gif"), "--frame", "3"});
    EXPECT_EQ(frame.exitCode, 1);
    EXPECT_EQ(frame.err, "glyphora-cli: " + Import("anim-3frames.gif") +
                             ": There is no frame 3: the picture has 3 frames, numbered from 0.\n");
    EXPECT_TRUE(frame.out.empty());
}

TEST(ImportCommand, ReadsSvgWithoutADisplay)
{
    SKIP_WITHOUT_IMAGE_READERS();
    const char* display = std::getenv("DISPLAY");
    // Copied into a string, because the pointer from getenv may no longer be valid once the
    // environment is changed.
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    // Black left half with white text, white right half: the text lights
    // some of the left half.
    const CCliResult result = RunCli({"import", Import("text.svg")});
    // Put back before the first ASSERT: a failed ASSERT leaves the function at once, and later
    // tests would then run without the variable.
    if (!saved.empty())
    {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(result.out.size(), 1024u);
    int litLeft = 0;
    int litRight = 0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            // The reverse of PageOf: bit y % 8 of byte 128 * (y / 8) + x is moved down to bit 0.
            const bool bLit = (result.out[std::size_t(128 * (y / 8) + x)] >> (y % 8)) & 1;
            (x < 64 ? litLeft : litRight) += bLit ? 1 : 0;
        }
    }
    // How many pixels the text lights depends on the font, so only a range is asked for: more than
    // 20, so that text was drawn, and fewer than 2048, half of the 4096 pixels at the left, so
    // that the background stayed dark.
    EXPECT_GT(litLeft, 20);
    EXPECT_LT(litLeft, 64 * 64 / 2);
    EXPECT_EQ(litRight, 64 * 64);
}

TEST(ImportCommand, WrongUsageSaysWhatIsWrong)
{
    // The test never creates a.png. Exit code 2 and a message about the option show that the
    // arguments are checked before an input is opened.
    const struct
    {
        std::vector<std::string> args;
        const char* says; // a part of the first line of standard error
    } cases[] = {
        {{"import"}, "import takes 1 or more arguments (INPUT...), not 0"},
        {{"import", "a.png", "--fit", "fill"}, "--fit takes contain, cover, stretch or none"},
        {{"import", "a.png", "--brightness", "101"},
         "--brightness takes a whole number from -100 to 100"},
        {{"import", "a.png", "--contrast", "x"}, "--contrast takes"},
        {{"import", "a.png", "--threshold", "256"},
         "--threshold takes a whole number from 0 to 255"},
        {{"import", "a.png", "--dither", "floyd"}, "--dither takes none, floyd-steinberg"},
        {{"import", "a.png", "--offset", "3"}, "--offset takes X,Y"},
        {{"import", "a.png", "--rotate", "45"}, "--rotate takes 0, 90, 180 or 270"},
        {{"import", "a.png", "--flip", "none"}, "--flip takes h, v or hv"},
        {{"import", "a.png", "--frame", "-1"}, "--frame takes"},
        {{"import", "a.png", "--frame"}, "--frame needs a value"},
        {{"import", "a.png", "--invert", "--invert"}, "--invert is given twice"},
        {{"import", "a.png", "--colour", "red"}, "unknown option --colour"},
        {{"import", "a.png", "--format", "png"}, "--format takes bin, c or bmp, not \"png\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.says);
        const CCliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, 2);
        // When there is no newline, find gives npos and substr then takes the whole text.
        const std::string firstLine = result.err.substr(0, result.err.find('\n'));
        EXPECT_NE(firstLine.find(c.says), std::string::npos) << result.err;
        EXPECT_TRUE(IsShortUsageError(result.err));
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(ImportCommand, HelpNamesTheFormatsAndTheMapPlaceOfThisBuild)
{
    const CCliResult help = RunCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string text = help.OutText();
    // Compares two truth values, so it fails both when the formats are missing from a build with
    // the readers and when they are named in one without them.
    EXPECT_EQ(text.find("PNG, JPEG, GIF") != std::string::npos, bool(GLYPHORA_WITH_IMAGE_READERS));
    EXPECT_EQ(text.find("reads uncompressed 24-bit BMP pictures only") != std::string::npos,
              !GLYPHORA_WITH_IMAGE_READERS);
    EXPECT_NE(text.find("$XDG_DATA_HOME/glyphora/modules/NAME.pages"), std::string::npos);
    EXPECT_EQ(text.find("LOCALAPPDATA"), std::string::npos);
}

TEST(ImportCommand, HelpDocumentsEveryOption)
{
    const CCliResult help = RunCli({"import", "--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string text = help.OutText();
    // These are matched as plain text in the help, so a change to an option's spelling or its list
    // of values has to be made here too.
    for (const char* option : {"-o OUTPUT",
                               "--format bin|c|bmp",
                               "--fit contain|cover|stretch|none",
                               "--offset X,Y",
                               "--filter smooth|nearest",
                               "--background white|black",
                               "--brightness N",
                               "--contrast N",
                               "--threshold N",
                               "--dither NAME",
                               "--serpentine",
                               "--invert",
                               "--rotate 0|90|180|270",
                               "--flip h|v|hv",
                               "--frame N|all",
                               "floyd-steinberg",
                               "atkinson",
                               "jarvis-judice-ninke",
                               "stucki",
                               "burkes",
                               "sierra",
                               "sierra-lite",
                               "bayer2",
                               "bayer4",
                               "bayer8"})
    {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

TEST(ImportCommand, WithoutThePictureReadersTakesUncompressed24BitBmpOnly)
{
    // The opposite of the skip in the other tests: with the readers built in, these pictures would
    // be accepted.
    if (GLYPHORA_WITH_IMAGE_READERS)
    {
        GTEST_SKIP() << "built with the picture readers";
    }
    const CCliResult bmp = RunCli({"import", Import("quadrants-24.bmp")});
    EXPECT_EQ(bmp.exitCode, 0) << bmp.err;
    // One is a BMP with a palette: the file type alone is not enough, it has to be 24-bit as well.
    for (const char* picture : {"quadrants.png", "quadrants-palette.bmp", "anim-3frames.gif"})
    {
        const CCliResult result = RunCli({"import", Import(picture)});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "glyphora-cli: " + Import(picture) +
                                  ": This file is not a picture that can be imported. This build "
                                  "reads uncompressed 24-bit BMP files only (it was built without "
                                  "the picture readers).\n");
    }
    const CCliResult big = RunCli({"import", Import("header-100000x100000.png")});
    EXPECT_EQ(big.exitCode, 1);
}

// The output is none of the inputs, by any path, nor standard output opened
// on one: the picture stays as it was.
TEST(ImportCommand, RefusesToWriteOverAnInput)
{
    SKIP_WITHOUT_IMAGE_READERS();
    CTempFolder folder;
    const Bytes picture = ReadBytes(Import("quadrants.png"));
    WriteBytes(folder / "photo.png", picture);
    // A hard link is a second name of the same file, so comparing paths cannot reveal it, even
    // with symbolic links resolved.
    std::filesystem::create_hard_link(folder / "photo.png", folder / "also.png");
    std::filesystem::create_symlink(folder / "photo.png", folder / "link.png");
    // Each message gives both names as they were typed. In the second case the output is the
    // second input, so looking at the first alone would miss it. The redirected case appends,
    // because > would let the shell empty the picture before the program runs.
    const struct
    {
        std::vector<std::string> args;
        std::string redirection;
        std::string err;
    } cases[] = {
        {{"import", "photo.png", "-o", "photo.png"},
         "",
         "glyphora-cli: photo.png is the input photo.png; nothing was written.\n"},
        {{"import", Import("quadrants.png"), "./photo.png", "-o", "also.png"},
         "",
         "glyphora-cli: also.png is the input ./photo.png; nothing was written.\n"},
        {{"import", "link.png", "-o", "photo.png", "--format", "c"},
         "",
         "glyphora-cli: photo.png is the input link.png; nothing was written.\n"},
        {{"import", "photo.png"},
         ">> photo.png",
         "glyphora-cli: standard output is the input photo.png; nothing was written.\n"},
        {{"convert", "photo.png", "-o", "link.png"},
         "",
         "glyphora-cli: link.png is the input photo.png; nothing was written.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.back());
        const CCliResult run = c.redirection.empty()
                                   ? RunCli(c.args, folder.Path())
                                   : RunCliWithOutput(c.args, c.redirection, folder.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        // One comparison covers the three names, since also.png and link.png lead to the same
        // bytes.
        EXPECT_EQ(ReadBytes(folder / "photo.png"), picture);
    }
}

// Page bytes onto a terminal are refused with a hint, as compressors do; C
// source is text and is written; a pipe still takes the bytes.
TEST(ImportCommand, WritesNoPageBytesOntoATerminal)
{
    // A pseudo-terminal stands in for the user's screen. O_NOCTTY keeps it from becoming the
    // controlling terminal of the test process, and the master stays open until the runs are over,
    // since the other end is usable only while it is.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // Both this and unlockpt have to come before the other end is opened, which the shell does for
    // the redirection below.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // ptsname gives a pointer to storage that a later call may overwrite, so the name is copied at
    // once.
    const std::string terminal = ::ptsname(master);
    const std::string refused =
        "glyphora-cli: page bytes are not written to a terminal; give -o FILE, or send standard "
        "output to a file or a program (> FILE, | PROGRAM).\n";
    // "-o -" also means standard output, so asking for it by name does not get round the refusal.
    // What counts is the format: bin and bmp are bytes, c is text.
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"import", Data("sample-128x64.bmp")}, 1, refused},
        {{"convert", Data("sample-128x64.bmp")}, 1, refused},
        {{"import", Data("sample-128x64.bmp"), "--format", "bmp", "-o", "-"}, 1, refused},
        {{"import", Data("sample-128x64.bmp"), "--format", "c"}, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.size());
        const CCliResult run = RunCliWithOutput(c.args, "> " + terminal);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err, c.err);
    }
    ::close(master);
    // Here the output is captured and not a terminal, so the same command gives its 1024 bytes.
    EXPECT_EQ(RunCli({"import", Data("sample-128x64.bmp")}).out.size(), 1024u);
}

// A name's control characters and bytes of no UTF-8 are shown as \xNN: none
// reaches the terminal to clear it, retitle it or forge a line.
TEST(ImportCommand, ShowsTheControlCharactersOfANameEscaped)
{
    CTempFolder folder;
    // Holds escape sequences, a bell, a newline, \302\233, which is the UTF-8 form of the control
    // character U+009B, and \377, which occurs in no UTF-8 text. Octal escapes end after three
    // digits, so the b that follows \233 stays a letter; in a hexadecimal escape it would be read
    // as another digit.
    const std::string name = "a\033[2J\033]0;x\007\n\302\233b\377.png";
    WriteBytes(folder / name, Bytes{'n', 'o'});
    for (const char* command : {"import", "burn"})
    {
        SCOPED_TRACE(command);
        const std::vector<std::string> args =
            std::string(command) == "burn" ? std::vector<std::string>{"burn", "0", name}
                                           : std::vector<std::string>{"import", name, "-o", "x"};
        const CCliResult run = RunCli(args, folder.Path());
        EXPECT_EQ(run.exitCode, 1);
        // Cuts the message where its reason begins, which leaves the program's name and the
        // file's. The two bytes of U+009B are each shown on their own, as \xC2\x9B.
        EXPECT_EQ(run.err.substr(0, run.err.find(": This")),
                  "glyphora-cli: a\\x1B[2J\\x1B]0;x\\x07\\x0A\\xC2\\x9Bb\\xFF.png");
        // The one newline is the end of the message. An unescaped one from the name would make it
        // two.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\033'), 0) << run.err;
    }
}

// A wrong --fps or --loop says why; "--" ends the options (a file named
// "-x.bmp"); a page number takes no sign, -0 as +5.
TEST(CommandLine, SaysWhyAValueIsWrongAndEndsOptionsAtDoubleDash)
{
    // A value such as -1 begins with a dash and is still taken as the value of --fps or --loop, so
    // the message is about the number and not about an unknown option.
    const struct
    {
        std::vector<std::string> args;
        std::string firstLine;
    } refused[] = {
        {{"play", "0", "1", "--fps", "-1"},
         "glyphora-cli: --fps takes a number of frames a second, such as 5 or 2.5, not -1"},
        {{"play", "0", "1", "--fps", "abc"},
         "glyphora-cli: --fps takes a number of frames a second, such as 5 or 2.5, not abc"},
        {{"play", "0", "1", "--loop", "0"},
         "glyphora-cli: --loop takes a count from 1, or forever, not 0"},
        {{"play", "0", "1", "--loop", "-1"},
         "glyphora-cli: --loop takes a count from 1, or forever, not -1"},
        {{"display", "-0"}, "Please make sure the page number is valid."},
        {{"display", "+5"}, "Please make sure the page number is valid."},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.args.back());
        const CCliResult run = RunCli(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    }
    CTempFolder folder;
    std::filesystem::copy_file(TestDataPath("sample-128x64.bmp"), folder / "-x.bmp");
    const CCliResult converted = RunCli({"convert", Data("sample-128x64.bmp")});
    for (const char* command : {"convert", "import"})
    {
        SCOPED_TRACE(command);
        // The name is given relative to the folder on purpose: a full path would begin with a
        // slash and never look like an option. Equal output shows that the file was read, and not
        // only that the arguments were accepted.
        const CCliResult run = RunCli({command, "--", "-x.bmp"}, folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, converted.out);
    }
}
