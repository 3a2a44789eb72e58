/*
 * Saves a generated picture as PNG in one pixel layout per case, then reads that file twice: with
 * Qt into 32-bit colours and with the import's reader into grey and alpha. The expected grey is
 * worked out from Qt's colours, and the pixels that differ are counted. Because both sides start
 * from the saved file, whatever the conversion or the writer did to the pattern affects them
 * alike.
 */
#include "readers/PictureReader.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

// PNG files of every layout Qt's writer makes, read by the import straight
// into grey: each pixel's level and alpha as Qt's own reader gives its
// colour, by the luminance rule.
namespace
{
struct CPngCase
{
    // More than a label: an ending of "Alpha" gives the indexed picture a translucent palette, and
    // "Alpha" in the name makes the test expect an alpha plane. Renaming a case can change what it
    // tests.
    const char* name;
    QImage::Format format;
};

const CPngCase kPngCases[] = {
    {"OneBit", QImage::Format_Mono},
    {"Palette", QImage::Format_Indexed8},
    {"PaletteWithAlpha", QImage::Format_Indexed8},
    {"Grey8", QImage::Format_Grayscale8},
    {"Grey16", QImage::Format_Grayscale16},
    {"Rgb8", QImage::Format_RGB32},
    {"Rgba8Alpha", QImage::Format_ARGB32},
    {"Rgba16Alpha", QImage::Format_RGBA64},
};

class PngLayoutTest : public ::testing::TestWithParam<CPngCase>
{
};

// The width of 37 is no multiple of 8, so a row of one-bit pixels fills four bytes and 5 bits of a
// fifth. Alpha varies only for the two formats that store it per pixel; the others start out
// opaque.
QImage Pattern(const CPngCase& c)
{
    QImage picture(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
    {
        for (int x = 0; x < picture.width(); ++x)
        {
            const int alpha = c.format == QImage::Format_ARGB32 || c.format == QImage::Format_RGBA64
                                  ? (x * 37 + y * 11) % 256
                                  : 255;
            picture.setPixel(x, y, qRgba((x * 7) % 256, (y * 11) % 256, (x * y) % 256, alpha));
        }
    }
    if (c.format != QImage::Format_Indexed8)
    {
        return picture.convertToFormat(c.format);
    }
    // Indexed cases do not use the colours drawn above but get a table of 16 entries of their own.
    QImage indexed(picture.size(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
    {
        // With alpha, the entries run from 0 (fully transparent) to 15 * 16 = 240, so none is
        // fully opaque.
        colours.push_back(qRgba(i * 17, 255 - i * 13, i * 5,
                                std::string_view(c.name).ends_with("Alpha") ? i * 16 : 255));
    }
    indexed.setColorTable(colours);
    for (int y = 0; y < indexed.height(); ++y)
    {
        for (int x = 0; x < indexed.width(); ++x)
        {
            // The remainder keeps each index inside the 16-entry table, and a row of 37 pixels
            // uses all of them.
            indexed.setPixel(x, y, uint((x + 3 * y) % 16));
        }
    }
    return indexed;
}
} // namespace

TEST_P(PngLayoutTest, GivesEachPixelTheLevelAndAlphaOfItsColour)
{
    const CTempFolder folder;
    const std::filesystem::path path = folder / "picture.png";
    ASSERT_TRUE(Pattern(GetParam()).save(QString::fromStdString(path.string()), "PNG"));
    const QImage reference =
        QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(reference.isNull());

    CPictureReader reader;
    CPictureFrame frame;
    CPictureProblem problem;
    ASSERT_TRUE(reader.Open(path, &problem) && reader.ReadFrame(0, &frame, &problem))
        << PictureProblemText(problem);
    const CGreyPicture& picture = frame.picture;
    ASSERT_EQ(picture.width, reference.width());
    ASSERT_EQ(picture.height, reference.height());
    // The reference was converted to ARGB32, which has an alpha channel whatever the file held, so
    // the case's name decides the expectation.
    EXPECT_EQ(picture.HasAlpha(),
              reference.hasAlphaChannel() &&
                  std::string_view(GetParam().name).find("Alpha") != std::string_view::npos);
    std::size_t wrong = 0;
    for (int y = 0; y < reference.height(); ++y)
    {
        for (int x = 0; x < reference.width(); ++x)
        {
            const QRgb colour = reference.pixel(x, y);
            // The order of the additions matters: rounding in the last bit can push a whole number
            // just above itself, and the ceiling then gives one level more. Pure red gives 76.245,
            // hence 77.
            const double luminance =
                (0.587 * qGreen(colour) + 0.299 * qRed(colour)) + 0.114 * qBlue(colour);
            // Capping at 255 comes before the narrowing, since 256 would wrap to 0.
            const auto level = std::uint8_t(std::min(255.0, std::ceil(luminance)));
            const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
            wrong += picture.grey[at] != level ? 1 : 0;
            // Alpha is indexed only if the picture has it. A pixel wrong in both grey and alpha
            // counts twice.
            wrong += picture.HasAlpha() && picture.alpha[at] != qAlpha(colour) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngLayoutTest, ::testing::ValuesIn(kPngCases), CaseName());
