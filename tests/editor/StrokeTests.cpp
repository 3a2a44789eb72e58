/*
 * Replays pointer events on the canvas and checks which cells turn black, whether a stroke is left
 * open and what the page shows. StrokeTest runs each row of kStrokeCases on a page of its own,
 * turning its steps into presses, moves, releases or clicks on White. The Canvas tests also draw
 * the page with RenderedPage and read colours from that image, so the picture on show is checked
 * as well as the stored one.
 */
#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/TestPrinting.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{
using Cells = std::set<std::pair<int, int>>;

enum class Step
{
    Press,
    Move,
    Release,
    White, // click the White radio button
};

struct PointerEvent
{
    Step step;
    int dx = 0, dy = 0; // canvas offset
};

struct StrokeCase
{
    const char* name;
    friend void PrintTo(const StrokeCase& test, std::ostream* pStream) { *pStream << test.name; }
    std::vector<PointerEvent> events;
    Cells black; // cells black at the end
    // Expected in three places at once: the canvas's drawing state, the mouse capture and the
    // cursor's confinement, which must agree after the last event.
    bool bStrokeOpen;
};

// Offsets are pixels and a cell is 5 wide and high, so the last pixel (639, 319) is cell (127, 63)
// and (7, 12) is (1, 2). The quotient is cut towards zero: -1 to -4 still land in column or row 0,
// while -5 is outside and paints nothing. A move paints only while a stroke is open, so after a
// first press at 640 or 320 it does nothing. In WhiteOverBlack (2, 2) and (3, 2) turn black, then
// white takes (2, 2) back.
const StrokeCase kStrokeCases[] = {
    {"TopLeftCorner", {{Step::Press, 0, 0}, {Step::Release, 0, 0}}, {{0, 0}}, false},
    {"BottomRightCorner", {{Step::Press, 639, 319}, {Step::Release, 639, 319}}, {{127, 63}}, false},
    {"InsideACell", {{Step::Press, 7, 12}, {Step::Release, 7, 12}}, {{1, 2}}, false},
    {"PressAtRightEdgeIsOutside", {{Step::Press, 640, 10}, {Step::Move, 10, 10}}, {}, false},
    {"PressBelowBottomIsOutside", {{Step::Press, 10, 320}, {Step::Move, 10, 10}}, {}, false},
    {"SmallNegativeOffsetsSnapToTheFirstColumnAndRow",
     {{Step::Press, 50, 50}, {Step::Move, -1, 22}, {Step::Move, 33, -4}, {Step::Move, -4, -4}},
     {{10, 10}, {0, 4}, {6, 0}, {0, 0}},
     true},
    {"OffsetsBeyondTheCanvasPaintNothing",
     {{Step::Press, 50, 50},
      {Step::Move, -5, 20},
      {Step::Move, 20, -9},
      {Step::Move, 640, 20},
      {Step::Move, 20, 320}},
     {{10, 10}},
     true},
    {"TwoDistantEventsPaintTwoCellsOnly",
     {{Step::Press, 0, 0}, {Step::Move, 50, 0}},
     {{0, 0}, {10, 0}},
     true},
    {"ReleaseOutsideEndsTheStroke",
     {{Step::Press, 0, 0}, {Step::Release, 700, 400}, {Step::Move, 20, 20}},
     {{0, 0}},
     false},
    {"StrokeGoesOnAfterAPressOutsideTheCanvas",
     {{Step::Press, 0, 0}, {Step::Press, 645, 10}, {Step::Move, 30, 30}},
     {{0, 0}, {6, 6}},
     true},
    {"WhiteOverBlack",
     {{Step::Press, 10, 10},
      {Step::Move, 15, 10},
      {Step::Release, 15, 10},
      {Step::White},
      {Step::Press, 10, 10},
      {Step::Release, 10, 10}},
     {{3, 2}},
     false},
    {"WhiteOnWhiteChangesNothing",
     {{Step::White}, {Step::Press, 10, 10}, {Step::Release, 10, 10}},
     {},
     false},
};

class StrokeTest : public ::testing::TestWithParam<StrokeCase>
{
};
} // namespace

TEST_P(StrokeTest, PaintsTheCellsUnderTheEvents)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    for (const PointerEvent& event : GetParam().events)
    {
        switch (event.step)
        {
        case Step::Press:
            page.Press(event.dx, event.dy);
            break;
        case Step::Move:
            page.Move(event.dx, event.dy);
            break;
        case Step::Release:
            page.Release(event.dx, event.dy);
            break;
        case Step::White:
            static_cast<QRadioButton*>(page.Page().Control(kIdWhite))->click();
            break;
        }
    }
    EXPECT_EQ(page.BlackCells(), GetParam().black);
    EXPECT_EQ(page.Page().Canvas().IsDrawing(), GetParam().bStrokeOpen);
    EXPECT_EQ(page.m_platform.m_bCaptured, GetParam().bStrokeOpen);
    EXPECT_EQ(page.m_platform.m_confinedTo.has_value(), GetParam().bStrokeOpen);
}

INSTANTIATE_TEST_SUITE_P(Events, StrokeTest, ::testing::ValuesIn(kStrokeCases), CaseName());

TEST(Stroke, ConfinesTheCursorToThePlaceholderWhileItLasts)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    page.Press(100, 100);
    ASSERT_TRUE(page.m_platform.m_confinedTo.has_value());
    const QWidget* pPlaceholder = page.Page().Control(kIdCanvas);
    // mapTo turns the placeholder's own origin into window coordinates, the ones the confinement
    // is given in.
    EXPECT_EQ(*page.m_platform.m_confinedTo,
              QRect(pPlaceholder->mapTo(pPlaceholder->window(), QPoint(0, 0)), QSize(640, 320)));
    page.Release(100, 100);
    EXPECT_FALSE(page.m_platform.m_confinedTo.has_value());
    EXPECT_FALSE(page.m_platform.m_bCaptured);
}

namespace
{
// The page as it is drawn, which is what the screen shows.
QImage RenderedPage(CPainterPage& page)
{
    // grab() paints the widget with its children into a pixmap, so it works whether or not the
    // page is on the screen.
    return page.grab().toImage();
}

// The colour shown at a cell's sample point in a rendering of the page.
COLORREF ShownCell(const QImage& image, const RECT& canvas, int column, int row)
{
    // A cell is sampled at its top-left pixel: cell (64, 32) lies at canvas offset (320, 160).
    const QColor color = image.pixelColor(canvas.left + 5 * column, canvas.top + 5 * row);
    return RgbColor(std::uint8_t(color.red()), std::uint8_t(color.green()),
                    std::uint8_t(color.blue()));
}
} // namespace

TEST(Canvas, ClearTurnsEveryCellWhiteAndKeepsThePen)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    CPainterPage& p = page.Page();
    page.Press(0, 0);
    page.Move(320, 160);
    page.Release(320, 160);
    // White differs from the pen the page starts with, so a CLEAR that reset the pen would show
    // below.
    static_cast<QRadioButton*>(p.Control(kIdWhite))->click();
    // Without a black cell to remove, the checks after CLEAR would hold for a CLEAR that does
    // nothing.
    ASSERT_FALSE(page.BlackCells().empty());

    static_cast<QPushButton*>(p.Control(kIdClear))->click();
    EXPECT_TRUE(page.BlackCells().empty());
    EXPECT_EQ(ShownCell(RenderedPage(p), page.CanvasRect(), 64, 32), kWhite);
    EXPECT_EQ(p.Canvas().PenColor(), kWhite);
    EXPECT_EQ(p.Canvas().PenSize(), 5);
    EXPECT_TRUE(static_cast<QRadioButton*>(p.Control(kIdWhite))->isChecked());
    EXPECT_FALSE(static_cast<QRadioButton*>(p.Control(kIdBlack))->isChecked());
}

// Whenever the page is drawn again (uncovered, shown), the canvas comes back
// from the raster, the same picture in every pixel.
TEST(Canvas, RedrawShowsTheRasterUnchanged)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    CPainterPage& p = page.Page();
    page.Press(7, 12);
    page.Move(600, 300);
    page.Release(600, 300);

    const QImage shown = RenderedPage(p);
    const RECT& canvas = page.CanvasRect();
    const CCanvasRaster& raster = p.Canvas().Raster();
    // Differences are counted and checked once; a check per pixel could fail 640 x 320 = 204800
    // times.
    int mismatches = 0;
    for (int y = 0; y < raster.Height(); ++y)
    {
        for (int x = 0; x < raster.Width(); ++x)
        {
            const QColor color = shown.pixelColor(canvas.left + x, canvas.top + y);
            mismatches += RgbColor(std::uint8_t(color.red()), std::uint8_t(color.green()),
                                   std::uint8_t(color.blue())) != raster.PixelAt(x, y);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Two painted cells and a white one rule out that image and raster agree merely because both
    // are blank.
    EXPECT_EQ(ShownCell(shown, canvas, 1, 2), kBlack);
    EXPECT_EQ(ShownCell(shown, canvas, 120, 60), kBlack);
    EXPECT_EQ(ShownCell(shown, canvas, 50, 50), kWhite);
}
