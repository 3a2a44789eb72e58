#include "readers/CCutMappingGuard.h"
#include "readers/PictureReader.h"
#include "tests/support/CaseName.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <chrono>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <span>

// Pictures made by ImageMagick and python3 (tests/data/import/
// make_import_pictures.sh), read through the import's readers.
namespace
{
std::filesystem::path Picture(const std::string& name)
{
    return TestDataPath("import/" + name);
}

std::uint8_t LevelAt(const CGreyPicture& picture, std::int32_t x, std::int32_t y)
{
    return picture.grey[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
}

std::uint8_t AlphaAt(const CGreyPicture& picture, std::int32_t x, std::int32_t y)
{
    return picture.alpha[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
}

// The four quadrants of a 64 x 32 picture and the grey levels their colours
// have by the luminance rule: white 255, black 0, grey 128, red
// ceil(0.299 * 255) = 77 (grey 64 and black-and-white where the format has
// no colour). A lossy format gets a margin. A PNG of 16 bits a sample with
// a transparent colour (tRNS) has it in the top right, which shows white over
// white; its bottom right differs from the key in the low bytes only and is
// opaque.
struct CFormatCase
{
    const char* name;
    const char* file;
    const char* format;
    std::uint8_t levels[4]; // top left, top right, bottom left, bottom right; shown over white
    int margin;
    bool bKeyedTopRight = false;
};

const CFormatCase kFormatCases[] = {
    {"Png", "quadrants.png", "png", {255, 0, 128, 77}, 0},
    {"Png16BitRgbColourKey", "keyed16-rgb.png", "png", {255, 255, 128, 77}, 0, true},
    {"Png16BitGreyColourKey", "keyed16-grey.png", "png", {255, 255, 128, 64}, 0, true},
    {"Bmp24", "quadrants-24.bmp", "bmp", {255, 0, 128, 77}, 0},
    {"BmpPalette", "quadrants-palette.bmp", "bmp", {255, 0, 128, 77}, 0},
    {"BmpRle8", "quadrants-rle8.bmp", "bmp", {255, 0, 128, 77}, 0},
    {"Bmp32BitFields", "quadrants-32.bmp", "bmp", {255, 0, 128, 77}, 0},
    {"Gif", "quadrants.gif", "gif", {255, 0, 128, 77}, 0},
    {"Ico", "quadrants.ico", "ico", {255, 0, 128, 77}, 0},
    {"Ppm", "quadrants.ppm", "ppm", {255, 0, 128, 77}, 0},
    {"Pgm", "grey-quadrants.pgm", "pgm", {255, 0, 128, 64}, 0},
    {"Pbm", "bw-quadrants.pbm", "pbm", {255, 0, 255, 0}, 0},
    {"Xbm", "bw-quadrants.xbm", "xbm", {255, 0, 255, 0}, 0},
    {"Xpm", "quadrants.xpm", "xpm", {255, 0, 128, 77}, 0},
    {"Tiff16Bit", "quadrants.tiff", "tiff", {255, 0, 128, 77}, 0},
    {"WebpLossless", "quadrants.webp", "webp", {255, 0, 128, 77}, 0},
    {"Jpeg", "quadrants.jpg", "jpeg", {255, 0, 128, 77}, 6},
};

class FormatTest : public ::testing::TestWithParam<CFormatCase>
{
};
} // namespace

TEST_P(FormatTest, DecodesTheQuadrantsToTheirGreyLevels)
{
    const CFormatCase& c = GetParam();
    for (const bool bFromMemory : {false, true})
    {
        SCOPED_TRACE(bFromMemory ? "from memory" : "from the file");
        CPictureReader reader;
        CPictureProblem problem;
        const bool bOpened = bFromMemory ? reader.OpenBytes(ReadBytes(Picture(c.file)), &problem)
                                         : reader.Open(Picture(c.file), &problem);
        ASSERT_TRUE(bOpened) << PictureProblemText(problem);
        EXPECT_EQ(reader.FormatName(), c.format);
        EXPECT_EQ(reader.FrameCount(), 1);
        EXPECT_EQ(reader.Width(), 64);
        EXPECT_EQ(reader.Height(), 32);
        CPictureFrame frame;
        ASSERT_TRUE(reader.ReadFrame(0, &frame, &problem)) << PictureProblemText(problem);
        ASSERT_EQ(frame.picture.width, 64);
        ASSERT_EQ(frame.picture.height, 32);
        ASSERT_EQ(frame.picture.HasAlpha(), c.bKeyedTopRight); // else opaque everywhere
        const std::pair<int, int> centres[4] = {{16, 8}, {48, 8}, {16, 24}, {48, 24}};
        for (std::size_t k = 0; k < 4; ++k)
        {
            const auto [x, y] = centres[k];
            const std::uint8_t alpha = c.bKeyedTopRight ? AlphaAt(frame.picture, x, y) : 255;
            EXPECT_EQ(alpha, c.bKeyedTopRight && k == 1 ? 0 : 255) << "quadrant " << k;
            EXPECT_NEAR(alpha == 0 ? 255 : LevelAt(frame.picture, x, y), c.levels[k], c.margin)
                << "quadrant " << k;
        }
        EXPECT_FALSE(reader.ReadFrame(1, &frame, &problem));
        EXPECT_EQ(problem.refusal, EPictureRefusal::NoSuchFrame);
        EXPECT_EQ(PictureProblemText(problem),
                  "There is no frame 1: the picture has 1 frame, numbered from 0.");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest, ::testing::ValuesIn(kFormatCases), CaseName());

// Frame 0 white; frame 1 a grey 128 square of 8 x 8 at (4, 4), then restored
// to the background; frame 2 a grey 64 corner of 4 x 4. Pillow shows frame 2
// with the square gone (white again); ImageMagick makes it transparent,
// which the white background also shows white.
TEST(PictureReader, GivesEveryFrameOfAnAnimationComposited)
{
    CPictureReader reader;
    ASSERT_TRUE(reader.Open(Picture("anim-3frames.gif")));
    ASSERT_EQ(reader.FrameCount(), 3);
    struct
    {
        std::uint8_t square, corner, elsewhere; // at (6, 6), (1, 1), (14, 14)
        std::int32_t delayMs;
    } const expected[3] = {{255, 255, 255, 100}, {128, 255, 255, 200}, {255, 64, 255, 300}};
    // In order, out of order, and again from the start: the same frames.
    for (const std::int32_t index : {0, 1, 2, 1, 0, 2})
    {
        SCOPED_TRACE(index);
        CPictureFrame frame;
        ASSERT_TRUE(reader.ReadFrame(index, &frame));
        ASSERT_EQ(frame.picture.width, 16);
        CGreyPicture& picture = frame.picture;
        const auto Shown = [&picture](std::int32_t x, std::int32_t y)
        {
            const std::size_t at = std::size_t(y) * 16 + std::size_t(x);
            return picture.HasAlpha() && picture.alpha[at] == 0 ? 255 : picture.grey[at];
        };
        EXPECT_EQ(Shown(6, 6), expected[index].square);
        EXPECT_EQ(Shown(1, 1), expected[index].corner);
        EXPECT_EQ(Shown(14, 14), expected[index].elsewhere);
        EXPECT_EQ(frame.delayMs, expected[index].delayMs);
    }
}

TEST(PictureReader, GivesEachPictureOfAFileOfSeveral)
{
    CPictureReader reader;
    ASSERT_TRUE(reader.Open(Picture("two-icons.ico")));
    ASSERT_EQ(reader.FrameCount(), 2);
    CPictureFrame frame;
    ASSERT_TRUE(reader.ReadFrame(1, &frame));
    EXPECT_EQ(frame.picture.width, 32);
    EXPECT_EQ(frame.picture.grey.front(), 0);
    ASSERT_TRUE(reader.ReadFrame(0, &frame));
    EXPECT_EQ(frame.picture.width, 16);
    EXPECT_EQ(frame.picture.grey.front(), 255);
}

// Each page of a TIFF file is read from its own directory: page k of the
// file made here is one pixel of grey 37 k (mod 256), in order, out of
// order and back again.
TEST(PictureReader, GivesEachPageOfATiffFromItsOwnDirectory)
{
    CPictureReader reader;
    ASSERT_TRUE(reader.OpenBytes(hostile::Tiff(7)));
    ASSERT_EQ(reader.FrameCount(), 7);
    for (const std::int32_t page : {0, 1, 2, 6, 3, 3, 0, 5, 4})
    {
        SCOPED_TRACE(page);
        CPictureFrame frame;
        ASSERT_TRUE(reader.ReadFrame(page, &frame));
        ASSERT_EQ(frame.picture.width, 1);
        EXPECT_EQ(LevelAt(frame.picture, 0, 0), std::uint8_t(page * 37));
    }
}

namespace
{
// Files the readers must refuse, with the reason, from their bytes alone.
struct CHostileCase
{
    const char* name;
    std::vector<std::uint8_t> bytes;
    EPictureRefusal refusal;
};

std::vector<std::uint8_t> FirstHalf(const std::string& name)
{
    std::vector<std::uint8_t> bytes = ReadBytes(Picture(name));
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<std::uint8_t> WithoutLast(const std::string& name, std::size_t count)
{
    std::vector<std::uint8_t> bytes = ReadBytes(Picture(name));
    bytes.resize(bytes.size() - count);
    return bytes;
}

std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
    {
        byte = std::uint8_t(random());
    }
    return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A GIF of one 1 x 1 frame at (left, 0) on a screen of width x height.
std::vector<std::uint8_t> GifOneFrame(std::uint16_t width, std::uint16_t height, std::uint16_t left)
{
    const auto low = [](std::uint16_t v) { return std::uint8_t(v & 0xFF); };
    const auto high = [](std::uint16_t v) { return std::uint8_t(v >> 8); };
    return {'G', 'I', 'F', '8', '9', 'a', low(width), high(width), low(height), high(height), 0x80,
            0, 0, 0, 0, 0, 255, 255, 255,
            // image descriptor, then code size 2 and the codes clear, 1, end
            0x2C, low(left), high(left), 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
}

std::vector<CHostileCase> HostileCases()
{
    return {
        {"HalfAPng", FirstHalf("quadrants.png"), EPictureRefusal::NotAPicture},
        {"PngWithoutItsEnd", WithoutLast("quadrants.png", 12), EPictureRefusal::NotAPicture},
        {"HalfAJpeg", FirstHalf("quadrants.jpg"), EPictureRefusal::NotAPicture},
        {"JpegWithoutItsEnd", WithoutLast("quadrants.jpg", 2), EPictureRefusal::NotAPicture},
        {"HalfAGif", FirstHalf("anim-3frames.gif"), EPictureRefusal::NotAPicture},
        {"GifCutInItsLastFrame", WithoutLast("anim-3frames.gif", 4), EPictureRefusal::NotAPicture},
        {"HalfABmp", FirstHalf("quadrants-24.bmp"), EPictureRefusal::NotAPicture},
        {"HalfARleBmp", FirstHalf("quadrants-rle8.bmp"), EPictureRefusal::NotAPicture},
        {"PngOf100000x100000", ReadBytes(Picture("header-100000x100000.png")),
         EPictureRefusal::TooLarge},
        {"PngWiderThan16384", ReadBytes(Picture("header-16385x1.png")), EPictureRefusal::TooLarge},
        {"PngOfMoreThan384MiB", ReadBytes(Picture("header-12288x8193.png")),
         EPictureRefusal::TooLarge},
        {"GifScreenOf16384x16384", GifOneFrame(16384, 16384, 0), EPictureRefusal::TooLarge},
        {"GifScreenOf12288x8193", GifOneFrame(12288, 8193, 0), EPictureRefusal::TooLarge},
        {"GifScreenWiderThan16384", GifOneFrame(20000, 10, 0), EPictureRefusal::TooLarge},
        {"GifFrameBeyond16384", GifOneFrame(1, 1, 16384), EPictureRefusal::TooLarge},
        // Headers that Qt's readers refuse as beyond their own limits.
        {"PgmOf100000x100000", Text("P5\n100000 100000\n255\n"), EPictureRefusal::TooLarge},
        {"PbmWithCommentsWiderThan16384", Text("P4 # made by hand\n# a wide one\n16385 1\n"),
         EPictureRefusal::TooLarge},
        {"XpmOf100000x100000",
         Text("/* XPM */\nstatic char *x[] = {\n\"100000 100000 2 1\",\n\"a c #000000\",\n"
              "\"b c #ffffff\",\n\"ab\"};\n"),
         EPictureRefusal::TooLarge},
        {"XbmOf100000x100000",
         Text("#define x_width 100000\n#define x_height 100000\nstatic char x_bits[] = {0};\n"),
         EPictureRefusal::TooLarge},
        {"WebpCanvasOf100000x100000",
         {'R', 'I', 'F', 'F', 22, 0, 0, 0, 'W', 'E',  'B',  'P',  'V',  'P',  '8',
          'X', 10,  0,   0,   0,  0, 0, 0, 0,   0x9F, 0x86, 0x01, 0x9F, 0x86, 0x01},
         EPictureRefusal::TooLarge},
        {"RandomBytes", RandomBytes(4096, 1), EPictureRefusal::NotAPicture},
        {"MoreRandomBytes", RandomBytes(100000, 2), EPictureRefusal::NotAPicture},
        {"Text", Text("This is not a picture.\n"), EPictureRefusal::NotAPicture},
        {"Nothing", {}, EPictureRefusal::NotAPicture},
        // A picture format the import does not take (TGA has no signature).
        {"Tga",
         {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 0},
         EPictureRefusal::NotAPicture},
    };
}

class HostileFileTest : public ::testing::TestWithParam<CHostileCase>
{
};
} // namespace

TEST_P(HostileFileTest, IsRefusedWithItsReason)
{
    const CHostileCase& c = GetParam();
    CPictureReader reader;
    CPictureProblem problem;
    if (reader.OpenBytes(c.bytes, &problem))
    {
        CPictureFrame frame;
        ASSERT_FALSE(reader.ReadFrame(0, &frame, &problem) &&
                     reader.ReadFrame(reader.FrameCount() - 1, &frame, &problem))
            << "taken";
    }
    EXPECT_EQ(problem.refusal, c.refusal);
    EXPECT_EQ(PictureProblemText(problem),
              c.refusal == EPictureRefusal::TooLarge
                  ? "The picture is too large."
                  : "This file is not a picture that can be imported.");
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(HostileCases()), CaseName());

TEST(PictureReader, TakesAHeaderRightAtTheLimits)
{
    // 12288 x 8192 at 4 bytes a pixel is exactly 384 MiB: the header is taken
    // (its one row of pixel data then is not enough to decode).
    CPictureReader reader;
    CPictureProblem problem;
    EXPECT_TRUE(reader.Open(Picture("header-12288x8192.png"), &problem))
        << PictureProblemText(problem);
    EXPECT_EQ(reader.Width(), 12288);
}

// BMP files whose pixels are bit fields of 5 and 6 bits, from the BMP
// Suite: each field spreads over the whole scale, white is 255, as Pillow
// reads them (the colours below are Pillow's; the grey is their luminance,
// rounded up, within a level). A field of more than 8 bits is refused
// rather than read as black.
TEST(PictureReader, SpreadsTheBitFieldsOfABmpOverTheWholeScale)
{
    const std::filesystem::path suite = GLYPHORA_BMPSUITE_DIR;
    if (!std::filesystem::is_directory(suite))
    {
        GTEST_SKIP() << "no BMP Suite at " << suite;
    }
    struct CPixel
    {
        std::int32_t x, y;
        std::uint8_t r, g, b;
    };
    const CPixel k555[] = {{100, 30, 255, 255, 255},
                           {10, 10, 213, 82, 82},
                           {60, 50, 230, 49, 230},
                           {120, 5, 156, 156, 180}};
    const CPixel k565[] = {{100, 30, 255, 255, 255},
                           {10, 10, 213, 80, 82},
                           {60, 50, 230, 52, 230},
                           {120, 5, 156, 153, 180}};
    const struct
    {
        const char* file;
        std::span<const CPixel> pixels;
    } cases[] = {
        {"g/rgb16.bmp", k555},
        {"g/rgb16bfdef.bmp", k555},
        {"g/rgb16-565.bmp", k565},
        {"g/rgb16-565pal.bmp", k565},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        CPictureReader reader;
        CPictureFrame frame;
        CPictureProblem problem;
        ASSERT_TRUE(reader.Open(suite / c.file, &problem) && reader.ReadFrame(0, &frame, &problem))
            << PictureProblemText(problem);
        for (const CPixel& pixel : c.pixels)
        {
            const double luminance = 0.299 * pixel.r + 0.587 * pixel.g + 0.114 * pixel.b;
            EXPECT_NEAR(LevelAt(frame.picture, pixel.x, pixel.y), std::ceil(luminance - 1e-9), 1)
                << pixel.x << ", " << pixel.y;
        }
    }
    CPictureReader reader;
    CPictureProblem problem;
    EXPECT_FALSE(reader.Open(suite / "q/rgb32-111110.bmp", &problem));
    EXPECT_EQ(PictureProblemText(problem),
              std::string(kNotAPictureText) + " Its colour fields have more than 8 bits.");
}

TEST(PictureReader, SaysWhyAFileCannotBeRead)
{
    CTempFolder folder;
    CPictureReader reader;
    CPictureProblem problem;
    EXPECT_FALSE(reader.Open(folder / "missing.png", &problem));
    EXPECT_EQ(problem.refusal, EPictureRefusal::Unreadable);
    EXPECT_EQ(PictureProblemText(problem), "No such file or directory");
    EXPECT_FALSE(reader.Open(folder.Path(), &problem));
    EXPECT_EQ(problem.refusal, EPictureRefusal::Unreadable);
    EXPECT_EQ(PictureProblemText(problem), "It is a folder, not a file.");
    // A device is refused at once, not read up to the limit (256 MiB of
    // zeros took seconds).
    const auto start = std::chrono::steady_clock::now();
    for (const char* device : {"/dev/zero", "/dev/urandom"})
    {
        EXPECT_FALSE(reader.Open(device, &problem));
        EXPECT_EQ(PictureProblemText(problem), "It is a device, not a file.");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // A name that is no UTF-8 opens by its bytes.
    WriteBytes(folder / "b\377.pgm", Text("P5 1 1 255\n\x80"));
    EXPECT_TRUE(reader.Open(folder / "b\377.pgm", &problem)) << PictureProblemText(problem);
}

// SVG text needs a GUI application: without one (or the environment that
// starts one) SVG is refused, with it the picture is drawn.
TEST(PictureReader, ReadsSvgWithinThePictureEnvironment)
{
    CPictureReader reader;
    CPictureProblem problem;
    EXPECT_FALSE(reader.Open(Picture("quadrants.svg"), &problem));
    EXPECT_EQ(problem.refusal, EPictureRefusal::NotInThisBuild);

    const CPictureReaderEnvironment environment;
    ASSERT_TRUE(reader.Open(Picture("quadrants.svg"), &problem)) << PictureProblemText(problem);
    CPictureFrame frame;
    ASSERT_TRUE(reader.ReadFrame(0, &frame, &problem));
    ASSERT_EQ(frame.picture.width, 64);
    EXPECT_EQ(LevelAt(frame.picture, 16, 8), 255);
    EXPECT_EQ(LevelAt(frame.picture, 48, 8), 0);
    EXPECT_EQ(LevelAt(frame.picture, 16, 24), 128);
    EXPECT_EQ(LevelAt(frame.picture, 48, 24), 77);

    // White text on the black left half: some of it lit.
    ASSERT_TRUE(reader.Open(Picture("text.svg"), &problem)) << PictureProblemText(problem);
    ASSERT_TRUE(reader.ReadFrame(0, &frame, &problem));
    int lit = 0;
    for (std::int32_t y = 0; y < 64; ++y)
    {
        for (std::int32_t x = 0; x < 64; ++x)
        {
            lit += LevelAt(frame.picture, x, y) > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
}

// A file cut, or written over in place to the same size, while it is read:
// refused with the reason, never the end of the program by a bus error nor
// a page of the other bytes. The decoders read the file (or its mapping)
// once its checks are done, and a stamp (size, times) that changed since
// before the first byte was read is told. The file's times are set an hour
// back first, so that the rewrite moves them whatever the clock's grain.
TEST(PictureReader, RefusesAFileChangedWhileItIsRead)
{
    CTempFolder folder;
    const std::string header = "P6\n1000 1000\n255\n";
    std::vector<std::uint8_t> ppm(header.begin(), header.end());
    ppm.resize(header.size() + 3 * 1000 * 1000, 0x80);
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool bCut; // else written over
    } cases[] = {
        {"cut.png", hostile::Png(1000, 1000, 2, 8, 0), true},
        {"cut.ppm", ppm, true},
        {"rewritten.png", hostile::Png(1000, 1000, 2, 8, 0), false},
        {"rewritten.ppm", ppm, false},
        {"rewritten.jpg", ReadBytes(Picture("quadrants.jpg")), false},
        {"rewritten.tiff", ReadBytes(Picture("quadrants.tiff")), false},
        {"rewritten.gif", ReadBytes(Picture("anim-3frames.gif")), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / c.name;
        WriteBytes(path, c.bytes);
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                                   std::chrono::hours(1));
        CPictureReader reader;
        CPictureProblem problem;
        ASSERT_TRUE(reader.Open(path, &problem)) << PictureProblemText(problem);
        if (c.bCut)
        {
            std::filesystem::resize_file(path, 1000);
        }
        else
        {
            // Other bytes of the same count, in place: the last one turned.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(std::streamoff(c.bytes.size() - 1));
            file.put(char(c.bytes.back() ^ 0xFF));
            file.close();
            ASSERT_EQ(std::filesystem::file_size(path), c.bytes.size());
        }
        CPictureFrame frame;
        EXPECT_FALSE(reader.ReadFrame(0, &frame, &problem));
        EXPECT_EQ(problem.refusal, EPictureRefusal::Unreadable) << PictureProblemText(problem);
        EXPECT_EQ(PictureProblemText(problem), "The file changed while it was read.");
    }
}

// The reader's checks read the file's mapping: a mapped page past a cut
// file's new end reads as zeros under the guard, which tells of the cut,
// instead of ending the program by a bus error.
TEST(CutMappingGuard, ReadsZerosPastTheCutAndTellsOfIt)
{
    CTempFolder folder;
    WriteBytes(folder / "cut.bin", std::vector<std::uint8_t>(1 << 20, 0x5A));
    QFile file(QString::fromStdString((folder / "cut.bin").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const uchar* pMapped = file.map(0, file.size());
    ASSERT_NE(pMapped, nullptr);
    {
        CCutMappingGuard guard;
        ASSERT_TRUE(guard.Watch(pMapped, std::size_t(file.size())));
        EXPECT_FALSE(guard.WasCut());
        std::filesystem::resize_file(folder / "cut.bin", 1000);
        const volatile uchar* pBytes = pMapped;
        EXPECT_EQ(pBytes[10], 0x5A);
        EXPECT_EQ(pBytes[(1 << 20) - 1], 0); // past the end: zeros, no SIGBUS
        EXPECT_TRUE(guard.WasCut());
    }
    file.unmap(const_cast<uchar*>(pMapped));
}
