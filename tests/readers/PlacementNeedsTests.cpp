/*
 * Builds a colour pattern, writes it as a JPEG and renders frame 0 of that file through two
 * separate readers with the same settings. One reader is given those settings as a placement hint
 * before rendering, the other is not, and the two pages must be equal. The unhinted page is thus
 * the reference, and no expected dots are stored. The table of cases varies the picture's size,
 * its stored orientation, the offset, the turn and the flip.
 */
#include "readers/PictureFrames.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

// A JPEG picture placed at its own size is decoded only in the window about
// its centre that the page shows: its pages are those of the whole picture,
// at every offset, turn and flip, and with the picture's own orientation.
namespace
{
struct CWindowCase
{
    const char* name;
    int width, height;
    QImageIOHandler::Transformation orientation; // written into the file
    std::int32_t offsetX, offsetY;
    ERotation rotation;
    EFlip flip;
};

// Odd sides have a middle pixel and even sides have none, so both are tried. In OffsetToTheEdge
// the shift of 440 out of a half width of 500 leaves about 60 columns to the side, and 350 out of
// 388 leaves about 38 rows.
const CWindowCase kWindowCases[] = {
    {"Centred", 1001, 777, QImageIOHandler::TransformationNone, 0, 0, ERotation::None, EFlip::None},
    {"EvenSides", 1000, 776, QImageIOHandler::TransformationNone, 0, 0, ERotation::None,
     EFlip::None},
    {"Offset", 1001, 777, QImageIOHandler::TransformationNone, 17, -9, ERotation::None,
     EFlip::None},
    {"OffsetToTheEdge", 1001, 777, QImageIOHandler::TransformationNone, -440, 350, ERotation::None,
     EFlip::None},
    {"TurnedAndFlipped", 1001, 777, QImageIOHandler::TransformationNone, 5, 3,
     ERotation::Clockwise90, EFlip::Vertical},
    {"TurnedByItsFile", 1001, 777, QImageIOHandler::TransformationRotate90, 11, -4, ERotation::None,
     EFlip::None},
    {"TurnedByItsFileAndByTheSettings", 1000, 777, QImageIOHandler::TransformationMirrorAndRotate90,
     -3, 20, ERotation::Clockwise270, EFlip::Horizontal},
    {"NarrowerThanThePage", 100, 777, QImageIOHandler::TransformationNone, 2, 1, ERotation::None,
     EFlip::None},
};

class ShownWindowTest : public ::testing::TestWithParam<CWindowCase>
{
};
} // namespace

TEST_P(ShownWindowTest, GivesThePageOfTheWholePicture)
{
    const CWindowCase& c = GetParam();
    CTempFolder folder;
    // Diagonal bands of every grey: any shift or turn shows on the page.
    QImage image(c.width, c.height, QImage::Format_RGB32);
    for (int y = 0; y < c.height; ++y)
    {
        for (int x = 0; x < c.width; ++x)
        {
            // A step right adds 3 and a step down adds 7, modulo 256: at (100, 10) the level is
            // 370 - 256 = 114, which gives red 114, green 58 and blue 141.
            const int level = (3 * x + 7 * y) % 256;
            image.setPixel(x, y, qRgb(level, (level * 5) % 256, 255 - level));
        }
    }
    const std::filesystem::path path = folder / "picture.jpg";
    QImageWriter writer(QString::fromStdString(path.string()), "jpeg");
    // JPEG loses detail at this quality too, but both readers decode the same file, so the loss is
    // the same on both sides and the pages can be compared exactly.
    writer.setQuality(95);
    writer.setTransformation(c.orientation);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();

    CPictureSettings settings;
    settings.fit = EFit::None;
    settings.offsetX = c.offsetX;
    settings.offsetY = c.offsetY;
    settings.rotation = c.rotation;
    settings.flip = c.flip;
    // Error diffusion passes each pixel's rounding error on to its neighbours, so a single wrong
    // level can change dots further along as well.
    settings.dither = EDither::FloydSteinberg;
    // The hint has to be set before the frames are rendered. The callback copies the page out, as
    // it is handed over by reference. If rendering fails, an empty page comes back, but the
    // outcome check has already failed the test, so two empty pages cannot pass as a match.
    const auto pageOf = [&settings](CPictureReader& reader, bool bHinted)
    {
        if (bHinted)
        {
            reader.SetPlacementHint(settings);
        }
        OledPageImage page;
        CPictureProblem problem;
        EXPECT_EQ(RenderReaderFrames(
                      reader, settings, 0, false,
                      [&page](std::int32_t, std::int32_t, const OledPageImage& made)
                      {
                          page = made;
                          return true;
                      },
                      &problem),
                  EPictureFramesOutcome::Done)
            << PictureProblemText(problem);
        return page;
    };
    // Each side has its own reader, so the hint given to one cannot reach the other.
    CPictureReader whole;
    ASSERT_TRUE(whole.Open(path));
    CPictureReader window;
    ASSERT_TRUE(window.Open(path));
    EXPECT_EQ(pageOf(window, true), pageOf(whole, false));
}

INSTANTIATE_TEST_SUITE_P(Placements, ShownWindowTest, ::testing::ValuesIn(kWindowCases),
                         CaseName());
