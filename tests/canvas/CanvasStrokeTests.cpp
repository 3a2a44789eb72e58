#include "canvas/CCanvas.h"
#include "tests/support/CRecordingCanvasHost.h"
#include "tests/support/CanvasCells.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace
{
// Where the window would put the canvas: any offset will do, a non-zero one
// shows that page coordinates are turned into raster coordinates.
constexpr std::int32_t kLeft = 13;
constexpr std::int32_t kTop = 17;

class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_canvas.SetUpCanvas(kLeft, kTop));
        m_canvas.PresentCanvas(true);
        m_host.m_presents = 0;
    }

    // The cells that are not white.
    std::set<std::pair<int, int>> BlackCells() const { return ::BlackCells(m_canvas); }

    // Every pixel of the raster is white or black, and each cell is one colour.
    bool CellsAreWhole() const
    {
        const CCanvasRaster& raster = m_canvas.Raster();
        for (int y = 0; y < raster.Height(); ++y)
        {
            for (int x = 0; x < raster.Width(); ++x)
            {
                if (raster.PixelAt(x, y) != m_canvas.SampleCell(x / 5, y / 5))
                {
                    return false;
                }
            }
        }
        return true;
    }

    CRecordingCanvasHost m_host;
    CCanvas m_canvas{&m_host};
};
} // namespace

TEST_F(CanvasTest, SetUpPlacesA640By320CanvasThatStartsWhite)
{
    EXPECT_EQ(m_canvas.CanvasRect(), (RECT{kLeft, kTop, kLeft + 640, kTop + 320}));
    EXPECT_EQ(m_canvas.Raster().Width(), 640);
    EXPECT_EQ(m_canvas.Raster().Height(), 320);
    EXPECT_TRUE(BlackCells().empty());
    EXPECT_EQ(m_canvas.PenColor(), kBlack);
    EXPECT_EQ(m_canvas.PenSize(), 5);
    EXPECT_FALSE(m_canvas.IsDrawing());
}

TEST(CanvasWithoutRaster, NoStrokeCanBeginBeforeSetUp)
{
    CRecordingCanvasHost host;
    CCanvas canvas(&host);
    canvas.OnLButtonDown(0, 0);
    canvas.PresentCanvas(true);
    EXPECT_FALSE(canvas.IsDrawing());
    EXPECT_FALSE(host.m_bCaptured);
    EXPECT_EQ(host.m_presents, 0);
}

// A button-down at a canvas offset paints exactly the one cell under it.
TEST_F(CanvasTest, ButtonDownPaintsTheCellUnderThePointer)
{
    struct Case
    {
        const char* name;
        int dx, dy, column, row;
    };
    const Case cases[] = {
        {"top-left corner", 0, 0, 0, 0},        {"bottom-right corner", 639, 319, 127, 63},
        {"inside a cell", 7, 12, 1, 2},         {"last pixel of a cell", 4, 9, 0, 1},
        {"first pixel of a cell", 5, 10, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_canvas.PresentCanvas(true);
        m_canvas.OnLButtonDown(kLeft + c.dx, kTop + c.dy);
        EXPECT_TRUE(m_canvas.IsDrawing());
        EXPECT_TRUE(m_host.m_bCaptured);
        EXPECT_TRUE(m_host.m_bConfined);
        EXPECT_EQ(BlackCells(), (std::set<std::pair<int, int>>{{c.column, c.row}}));
        EXPECT_TRUE(CellsAreWhole());
        m_canvas.OnLButtonUp();
        EXPECT_FALSE(m_canvas.IsDrawing());
        EXPECT_FALSE(m_host.m_bCaptured);
        EXPECT_FALSE(m_host.m_bConfined);
    }
}

TEST_F(CanvasTest, ButtonDownOutsideWithNoStrokeDoesNothing)
{
    const std::pair<int, int> outside[] = {{640, 0}, {0, 320}, {-1, 0}, {0, -1}, {700, 400}};
    for (auto [dx, dy] : outside)
    {
        SCOPED_TRACE(testing::Message() << dx << "," << dy);
        m_canvas.OnLButtonDown(kLeft + dx, kTop + dy);
        EXPECT_FALSE(m_canvas.IsDrawing());
        EXPECT_FALSE(m_host.m_bCaptured);
        EXPECT_FALSE(m_host.m_bConfined);
        EXPECT_EQ(m_host.m_presents, 0);
    }
    // A press outside that moves in with the button held paints nothing.
    m_canvas.OnMouseMove(kLeft + 100, kTop + 100);
    EXPECT_TRUE(BlackCells().empty());
}

// During a stroke the pointer may leave the canvas: offsets -1 to -4 snap to
// the first column or row (division toward zero); further out nothing changes,
// but the raster is still shown.
TEST_F(CanvasTest, MovesDuringAStrokeSnapTowardZeroAndClip)
{
    struct Case
    {
        const char* name;
        int dx, dy;
        std::set<std::pair<int, int>> painted;
    };
    const Case cases[] = {
        {"-1 horizontally", -1, 50, {{0, 10}}}, {"-4 horizontally", -4, 50, {{0, 10}}},
        {"-4 vertically", 50, -4, {{10, 0}}},   {"-1 both ways", -1, -1, {{0, 0}}},
        {"-5 horizontally", -5, 50, {}},        {"-9 vertically", 50, -9, {}},
        {"640 horizontally", 640, 50, {}},      {"320 vertically", 50, 320, {}},
        {"far away", 5000, -5000, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_canvas.OnLButtonDown(kLeft + 300, kTop + 300); // cell (60, 60)
        m_canvas.PresentCanvas(true);
        const int presentsBefore = m_host.m_presents;
        m_canvas.OnMouseMove(kLeft + c.dx, kTop + c.dy);
        EXPECT_EQ(m_host.m_presents, presentsBefore + 1);
        EXPECT_EQ(BlackCells(), c.painted);
        EXPECT_TRUE(CellsAreWhole());
        m_canvas.OnLButtonUp();
    }
}

TEST_F(CanvasTest, SuccessiveEventsAreNotJoined)
{
    m_canvas.OnLButtonDown(kLeft + 0, kTop + 0);
    m_canvas.OnMouseMove(kLeft + 50, kTop + 0);
    EXPECT_EQ(BlackCells(), (std::set<std::pair<int, int>>{{0, 0}, {10, 0}}));
}

TEST_F(CanvasTest, ButtonUpEndsTheStrokeWhereverItHappens)
{
    m_canvas.OnLButtonDown(kLeft + 10, kTop + 10);
    m_canvas.OnLButtonUp(); // released outside: the canvas is not told where
    EXPECT_FALSE(m_canvas.IsDrawing());
    EXPECT_FALSE(m_host.m_bConfined);
    m_canvas.OnMouseMove(kLeft + 100, kTop + 100);
    EXPECT_EQ(BlackCells(), (std::set<std::pair<int, int>>{{2, 2}}));
    // With no stroke in progress a release changes nothing.
    m_canvas.OnLButtonUp();
    EXPECT_FALSE(m_canvas.IsDrawing());
}

// Only the button-up ends a stroke: while one is still marked in progress,
// moves paint with the button released and a press outside paints too.
TEST_F(CanvasTest, AStrokeStillMarkedInProgressKeepsPainting)
{
    m_canvas.OnLButtonDown(kLeft + 0, kTop + 0);
    m_host.ReleasePointer();      // the capture was lost some other way
    m_canvas.PresentCanvas(true); // CLEAR does not end it either
    m_canvas.SelectPen(kBlack);   // nor does a change of pen
    EXPECT_TRUE(m_canvas.IsDrawing());
    m_canvas.OnMouseMove(kLeft + 20, kTop + 0);
    m_canvas.OnLButtonDown(kLeft - 3, kTop + 40);
    EXPECT_EQ(BlackCells(), (std::set<std::pair<int, int>>{{4, 0}, {0, 8}}));
    EXPECT_FALSE(m_host.m_bCaptured) << "a press outside does not renew the capture";
    m_canvas.OnLButtonDown(kLeft + 0, kTop + 0);
    EXPECT_TRUE(m_host.m_bCaptured) << "a press inside renews it";
}

TEST_F(CanvasTest, WhitePenTurnsBlackCellsWhiteAgain)
{
    m_canvas.OnLButtonDown(kLeft + 0, kTop + 0);
    m_canvas.OnMouseMove(kLeft + 5, kTop + 0);
    m_canvas.OnLButtonUp();
    m_canvas.SelectPen(kWhite);
    EXPECT_EQ(m_canvas.PenSize(), 5);
    m_canvas.OnLButtonDown(kLeft + 0, kTop + 0);
    m_canvas.OnMouseMove(kLeft + 320, kTop + 160); // white on white
    m_canvas.OnLButtonUp();
    EXPECT_EQ(BlackCells(), (std::set<std::pair<int, int>>{{1, 0}}));
}

TEST_F(CanvasTest, ClearWhitensEveryCellAndKeepsThePen)
{
    m_canvas.SelectPen(kWhite);
    for (int c = 0; c < kCellColumns; ++c)
    {
        m_canvas.FillCell(c, c % kCellRows, kBlack);
    }
    m_canvas.PresentCanvas(true);
    EXPECT_TRUE(BlackCells().empty());
    EXPECT_EQ(m_canvas.PenColor(), kWhite);
    EXPECT_EQ(m_canvas.PenSize(), 5);
}

TEST_F(CanvasTest, FillCellIsShownOnlyByTheNextPresent)
{
    m_canvas.FillCell(127, 63, kBlack);
    m_canvas.FillCell(0, 0, kBlack);
    EXPECT_EQ(m_host.m_presents, 0);
    EXPECT_EQ(BlackCells(), (std::set<std::pair<int, int>>{{0, 0}, {127, 63}}));
    EXPECT_TRUE(CellsAreWhole());
    m_canvas.PresentCanvas(false);
    EXPECT_EQ(m_host.m_presents, 1);
    EXPECT_EQ(m_host.m_lastRect, m_canvas.CanvasRect());
    EXPECT_EQ(BlackCells().size(), 2u) << "presenting without clearing keeps the picture";
}

// A run of cells is the same as each of its cells filled on its own; the
// part beyond the last column is cut off.
TEST_F(CanvasTest, FillCellsFillsARunAlongTheRow)
{
    m_canvas.FillCells(3, 7, 4, kBlack);
    m_canvas.FillCells(125, 63, 10, kBlack);
    m_canvas.FillCells(4, 7, 2, kWhite);
    EXPECT_EQ(BlackCells(),
              (std::set<std::pair<int, int>>{{3, 7}, {6, 7}, {125, 63}, {126, 63}, {127, 63}}));
    EXPECT_TRUE(CellsAreWhole());
    EXPECT_EQ(m_host.m_presents, 0);
}
