/*
 * Drives the picture editor as a window would, with pointer events in pixels, and judges it by the
 * cells the canvas then shows and by the capture state its host records. The fixture ties host,
 * canvas and editor together and turns cell coordinates into pixels; a table covers the tools, and
 * separate tests cover shape previews, the text request and its stamp, undo and redo, and unsaved
 * changes. Pen colour belongs to the canvas and the tool to the editor, so tests set them on
 * different objects. A stroke runs from press to release and may be spread over several calls.
 */
#include "bmp/PagePicture.h"
#include "canvas/CCanvas.h"
#include "drawing/CPictureEditor.h"
#include "tests/drawing/PictureCellSets.h"
#include "tests/support/CRecordingCanvasHost.h"
#include "tests/support/CanvasCells.h"
#include "tests/support/CaseName.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// The canvas origin in pixels. It is not zero, so an editor that ignored it would hit other cells:
// the middle of column 0 is x = 15, which counted from 0 would be column 3.
constexpr std::int32_t kLeft = 13;
constexpr std::int32_t kTop = 17;

enum class Step
{
    Press,
    Move,
    Release,
};

// A pointer event in the middle of a cell (which may lie beside the canvas).
struct PointerEvent
{
    Step step;
    int column, row;
};

// Tests reach the members directly, to choose pen and tool and to read what the host recorded.
class CEditorFixture
{
public:
    // The depth is how many steps the history keeps; tests of other subjects take the default.
    explicit CEditorFixture(std::size_t depth = CUndoHistory::kDefaultDepth)
        : m_editor(m_canvas, depth)
    {
        // The canvas gets its place before it is first presented. Presenting with true gives an
        // empty picture, as the CLEAR step further down does, while false in Paint keeps the cells
        // just filled.
        m_canvas.SetUpCanvas(kLeft, kTop);
        m_canvas.PresentCanvas(true);
    }

    void Send(const PointerEvent& event)
    {
        // Cells are 5 pixels wide and 2 is the middle one: column 2 gives 13 + 10 + 2 = 25.
        // Columns past 127 give points beside the canvas, such as 715 for column 140, where the
        // canvas ends at 653.
        const std::int32_t x = kLeft + 5 * event.column + 2;
        const std::int32_t y = kTop + 5 * event.row + 2;
        switch (event.step)
        {
        case Step::Press:
            m_editor.OnLButtonDown(x, y);
            break;
        case Step::Move:
            m_editor.OnMouseMove(x, y);
            break;
        case Step::Release:
            m_editor.OnLButtonUp(x, y);
            break;
        }
    }
    // One braced event picks the overload above, a braced list of events this one. Nothing is
    // released at the end, so a list without a Release leaves the stroke open for the next call.
    void Send(const std::vector<PointerEvent>& events)
    {
        for (const PointerEvent& event : events)
        {
            Send(event);
        }
    }

    // Read cell by cell from the canvas.
    Cells Shown() const { return BlackCells(m_canvas); }

    // Fills the cells on the canvas directly, without a step of the editor, so a test can start
    // from a picture that leaves nothing to undo.
    void Paint(const Cells& dark)
    {
        for (auto [c, r] : dark)
        {
            m_canvas.FillCell(c, r, kBlack);
        }
        m_canvas.PresentCanvas(false);
    }

    // The order matters: members are constructed from top to bottom, the canvas is given the
    // host's address and the editor is given the canvas.
    CRecordingCanvasHost m_host;
    CCanvas m_canvas{&m_host};
    CPictureEditor m_editor;
};

struct ToolCase
{
    const char* name;
    friend void PrintTo(const ToolCase& test, std::ostream* pStream) { *pStream << test.name; }
    DrawingTool tool;
    COLORREF pen;
    Cells before;
    std::vector<PointerEvent> events;
    Cells after;
    // True for rows whose events end without a Release: the canvas must then still be drawing,
    // with the pointer captured and confined.
    bool bStrokeOpen = false;
};

// The rows also fix which event counts. The continuous pen paints on press and move, so its
// release at (3, 30) adds nothing, whereas a line or rectangle ends where the button is released,
// whatever the moves showed before. Fill does its work on the press, which is why FillInWhite
// needs no release and why moving to (50, 50) fills nothing there.
const ToolCase kToolCases[] = {
    {"PenLeavesGapsBetweenEvents",
     DrawingTool::Pen,
     kBlack,
     {},
     {{Step::Press, 2, 2}, {Step::Move, 10, 2}, {Step::Release, 10, 2}},
     {{2, 2}, {10, 2}}},
    {"ContinuousPenJoinsTheEvents",
     DrawingTool::ContinuousPen,
     kBlack,
     {},
     {{Step::Press, 2, 2}, {Step::Move, 10, 2}, {Step::Move, 10, 6}, {Step::Release, 3, 30}},
     Union(Box(2, 2, 10, 2), Box(10, 3, 10, 6))},
    {"ContinuousPenBeyondTheEdgeIsClipped",
     DrawingTool::ContinuousPen,
     kBlack,
     {},
     {{Step::Press, 125, 5}, {Step::Move, 140, 5}},
     Box(125, 5, 127, 5),
     true},
    {"ContinuousPenInWhite",
     DrawingTool::ContinuousPen,
     kWhite,
     Box(0, 0, 20, 0),
     {{Step::Press, 2, 0}, {Step::Move, 6, 0}, {Step::Release, 6, 0}},
     Minus(Box(0, 0, 20, 0), Box(2, 0, 6, 0))},
    // 7 across, 2 down: rows 0, 0.29, 0.57, 0.86, 1.14, 1.43, 1.71, 2 rounded.
    {"LineFromPressToRelease",
     DrawingTool::Line,
     kBlack,
     {},
     {{Step::Press, 2, 2}, {Step::Move, 20, 9}, {Step::Move, 40, 40}, {Step::Release, 9, 4}},
     {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 4}, {9, 4}}},
    {"LineOfOneCell",
     DrawingTool::Line,
     kBlack,
     {},
     {{Step::Press, 7, 7}, {Step::Release, 7, 7}},
     {{7, 7}}},
    {"LineBeyondTheEdgeIsClipped",
     DrawingTool::Line,
     kBlack,
     {},
     {{Step::Press, 120, 60}, {Step::Release, 130, 66}},
     {{120, 60}, {121, 61}, {122, 61}, {123, 62}, {124, 62}, {125, 63}}},
    {"WhiteLineOverDarkCells",
     DrawingTool::Line,
     kWhite,
     Box(0, 0, 30, 20),
     {{Step::Press, 2, 2}, {Step::Move, 28, 18}, {Step::Release, 2, 10}},
     Minus(Box(0, 0, 30, 20), Box(2, 2, 2, 10))},
    {"RectangleBetweenTheCorners",
     DrawingTool::Rectangle,
     kBlack,
     {},
     {{Step::Press, 3, 3}, {Step::Move, 30, 30}, {Step::Release, 6, 5}},
     {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {3, 4}, {6, 4}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
    {"FilledRectangleFromTheOtherCorner",
     DrawingTool::FilledRectangle,
     kBlack,
     {},
     {{Step::Press, 6, 5}, {Step::Release, 3, 3}},
     Box(3, 3, 6, 5)},
    {"FillInsideARing",
     DrawingTool::Fill,
     kBlack,
     kRing,
     {{Step::Press, 12, 12}, {Step::Move, 50, 50}, {Step::Release, 50, 50}},
     Box(10, 10, 14, 14)},
    {"FillInWhite", DrawingTool::Fill, kWhite, kRing, {{Step::Press, 10, 10}}, {}, true},
    {"TextPaintsNothingByItself",
     DrawingTool::Text,
     kBlack,
     {},
     {{Step::Press, 4, 4}, {Step::Move, 8, 8}, {Step::Release, 8, 8}},
     {}},
    {"PressBesideTheCanvasBeginsNothing",
     DrawingTool::Line,
     kBlack,
     {},
     {{Step::Press, 140, 3}, {Step::Move, 5, 5}, {Step::Release, 5, 5}},
     {}},
    {"MovesAfterTheReleaseDrawNothing",
     DrawingTool::Rectangle,
     kBlack,
     {},
     {{Step::Press, 1, 1}, {Step::Release, 2, 2}, {Step::Move, 9, 9}},
     Box(1, 1, 2, 2)},
};

class ToolTest : public ::testing::TestWithParam<ToolCase>
{
};
} // namespace

TEST_P(ToolTest, DrawsWhatItSays)
{
    const ToolCase& test = GetParam();
    CEditorFixture fixture;
    // The starting picture goes in before any event, since the editor must bring its cells back
    // when a dragged shape moves on.
    fixture.Paint(test.before);
    fixture.m_canvas.SelectPen(test.pen);
    fixture.m_editor.SelectTool(test.tool);
    fixture.Send(test.events);
    EXPECT_EQ(fixture.Shown(), test.after);
    EXPECT_EQ(fixture.m_canvas.IsDrawing(), test.bStrokeOpen);
    EXPECT_EQ(fixture.m_host.m_bCaptured, test.bStrokeOpen);
    EXPECT_EQ(fixture.m_host.m_bConfined, test.bStrokeOpen);
    // A step counts just if it changed the picture, and a stroke still open counts as well:
    // ContinuousPenBeyondTheEdgeIsClipped can be undone before its release.
    EXPECT_EQ(fixture.m_editor.CanUndo(), test.after != test.before);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolTest, ::testing::ValuesIn(kToolCases), CaseName());

// While a shape is dragged it is shown at every move, and only the latest
// one: the cells under the earlier ones come back as they were.
TEST(ShapeDrag, ShowsTheShapeAtEveryMoveOverThePictureAsItWas)
{
    CEditorFixture fixture;
    fixture.Paint({{5, 5}});
    fixture.m_editor.SelectTool(DrawingTool::FilledRectangle);
    fixture.Send({Step::Press, 0, 0});
    // Taken after the press, so the count below covers the two moves alone: one present for each,
    // with no separate one for putting the earlier shape's cells back.
    const int presents = fixture.m_host.m_presents;
    fixture.Send({Step::Move, 9, 9});
    EXPECT_EQ(fixture.Shown(), Box(0, 0, 9, 9));
    // Changing the pen in mid-drag shows that the colour is read at the move, not at the press.
    // The white box to (2, 2) is invisible on white, so what is seen is the picture under the
    // black box to (9, 9), with (5, 5) still dark.
    fixture.m_canvas.SelectPen(kWhite);
    fixture.Send({Step::Move, 2, 2});
    EXPECT_EQ(fixture.Shown(), (Cells{{5, 5}}));
    EXPECT_EQ(fixture.m_host.m_presents, presents + 2);
    fixture.Send({Step::Release, 2, 2});
    EXPECT_EQ(fixture.Shown(), (Cells{{5, 5}}));
    EXPECT_FALSE(fixture.m_editor.CanUndo()) << "white on white changed nothing";
}

TEST(TextTool, AsksForTheTextAtThePressedCellAfterTheRelease)
{
    CEditorFixture fixture;
    std::vector<CellPoint> asked;
    fixture.m_editor.SetTextRequestHandler(
        [&](CellPoint cell)
        {
            // The pointer must be free by the time the handler runs, as the handler may open a
            // dialog that needs it.
            EXPECT_FALSE(fixture.m_host.m_bCaptured);
            asked.push_back(cell);
        });
    fixture.m_editor.SelectTool(DrawingTool::Text);
    // Moving on after the press must neither ask early nor change the cell: the request below
    // names (30, 20), not the release cell (40, 25).
    fixture.Send({{Step::Press, 30, 20}, {Step::Move, 40, 25}});
    EXPECT_TRUE(asked.empty());
    fixture.Send({Step::Release, 40, 25});
    EXPECT_EQ(asked, (std::vector<CellPoint>{{30, 20}}));
}

// A press that comes between a Text click and its stamp (a quick second
// click, or one while the dialog is open) begins no stroke: there is one
// question at a time, and the stamp stays one step.
TEST(TextTool, TakesNoPressWhileItsTextIsAwaited)
{
    CEditorFixture fixture;
    std::vector<CellPoint> asked;
    fixture.m_editor.SetTextRequestHandler([&](CellPoint cell) { asked.push_back(cell); });
    fixture.m_editor.SelectTool(DrawingTool::Text);
    fixture.Send({{Step::Press, 30, 20}, {Step::Release, 30, 20}});
    ASSERT_EQ(asked.size(), 1u);

    // The request has been made but no stamp shown yet; the wait starts with the request, not with
    // ShowStamp.
    fixture.Send({Step::Press, 50, 30});
    EXPECT_FALSE(fixture.m_canvas.IsDrawing()) << "before the stamp is shown";
    EXPECT_FALSE(fixture.m_host.m_bCaptured);
    // The lit cells of a stamp are the ones painted in the pen's colour, and its dark cells leave
    // the picture alone. All cells dark but (31, 21) therefore paints that single cell.
    fixture.m_editor.ShowStamp(PictureWithDark(AllCellsBut({{31, 21}})));
    fixture.Send({{Step::Press, 51, 30}, {Step::Release, 51, 30}});
    EXPECT_FALSE(fixture.m_canvas.IsDrawing()) << "while the stamp is shown";
    EXPECT_EQ(asked.size(), 1u);
    fixture.m_editor.PlaceStamp();
    EXPECT_EQ(fixture.Shown(), (Cells{{31, 21}}));
    // One undo must empty the picture and leave no more to undo, which shows that the refused
    // presses added no steps.
    ASSERT_TRUE(fixture.m_editor.Undo());
    EXPECT_EQ(fixture.Shown(), Cells{});
    EXPECT_FALSE(fixture.m_editor.CanUndo());

    fixture.Send({{Step::Press, 60, 30}, {Step::Release, 60, 30}});
    EXPECT_EQ(asked, (std::vector<CellPoint>{{30, 20}, {60, 30}})) << "placed: a new text";
    // No stamp has been shown for this second request; withdrawing must end the wait even so, as
    // when the text is cancelled, or the next press would be refused.
    fixture.m_editor.WithdrawStamp();
    fixture.Send({{Step::Press, 61, 30}, {Step::Release, 61, 30}});
    EXPECT_EQ(asked.size(), 3u) << "withdrawn: a new text";
}

TEST(Stamp, IsShownInPlaceAndPlacedAsOneStepOrWithdrawn)
{
    CEditorFixture fixture;
    fixture.Paint({{0, 0}, {1, 0}});
    fixture.m_canvas.SelectPen(kWhite);
    // In white the stamp clears (1, 0) and changes nothing at (2, 0), which was white already, so
    // (0, 0) is left.
    fixture.m_editor.ShowStamp(PictureWithDark(AllCellsBut({{1, 0}, {2, 0}})));
    EXPECT_EQ(fixture.Shown(), (Cells{{0, 0}}));
    // A new stamp is laid over the picture without the earlier stamp, so (1, 0) is dark again.
    // Stamps shown one after another must not add up.
    fixture.m_editor.ShowStamp(PictureWithDark(AllCellsBut({{3, 3}})));
    EXPECT_EQ(fixture.Shown(), (Cells{{0, 0}, {1, 0}})) << "the earlier stamp is gone";
    fixture.m_editor.WithdrawStamp();
    EXPECT_EQ(fixture.Shown(), (Cells{{0, 0}, {1, 0}}));
    EXPECT_FALSE(fixture.m_editor.CanUndo());

    fixture.m_canvas.SelectPen(kBlack);
    fixture.m_editor.ShowStamp(PictureWithDark(AllCellsBut({{7, 7}})));
    // Showing two stamps and placing once makes one step with the later stamp: (7, 7) is gone, and
    // a single undo takes away (8, 8) and (9, 8) together.
    fixture.m_editor.ShowStamp(PictureWithDark(AllCellsBut({{8, 8}, {9, 8}})));
    fixture.m_editor.PlaceStamp();
    EXPECT_EQ(fixture.Shown(), (Cells{{0, 0}, {1, 0}, {8, 8}, {9, 8}}));
    EXPECT_TRUE(fixture.m_editor.Undo());
    EXPECT_EQ(fixture.Shown(), (Cells{{0, 0}, {1, 0}}));
    EXPECT_FALSE(fixture.m_editor.CanUndo());
}

// Every kind of step, then all of them taken back and done again: each
// undo gives back exactly the cells from before its step.
TEST(History, UndoAndRedoWalkThroughMixedSteps)
{
    CEditorFixture fixture;
    CPictureEditor& editor = fixture.m_editor;
    CCanvas& canvas = fixture.m_canvas;
    // Holds the picture before the first step and then the one after each step, so pictures[i] is
    // what step i leaves behind.
    std::vector<Cells> pictures{fixture.Shown()};
    // A step that changes nothing is not kept in the history, which would put the undo count out
    // of line with this list; hence the check before adding. A failed ASSERT leaves just the
    // lambda, not the test.
    const auto stepDone = [&](const char* what)
    {
        SCOPED_TRACE(what);
        ASSERT_NE(fixture.Shown(), pictures.back()) << "the step changed nothing";
        pictures.push_back(fixture.Shown());
    };

    fixture.Send(
        {{Step::Press, 1, 1}, {Step::Move, 3, 1}, {Step::Move, 3, 4}, {Step::Release, 3, 4}});
    stepDone("pen stroke");
    // RunStep makes one undoable step of canvas changes that do not come from the pointer, such as
    // clearing or loading a picture.
    editor.RunStep([&] { canvas.PresentCanvas(true); });
    stepDone("CLEAR");
    editor.RunStep(
        [&]
        {
            ASSERT_TRUE(FillCellsFromPicture(
                std::filesystem::path(GLYPHORA_TEST_DATA_DIR) / "sample-128x64.bmp", canvas));
            canvas.PresentCanvas(false);
        });
    stepDone("OPEN");
    editor.SelectTool(DrawingTool::Fill);
    canvas.SelectPen(kWhite); // the picture's top-left corner is dark
    fixture.Send({{Step::Press, 0, 0}, {Step::Release, 0, 0}});
    stepDone("fill");
    editor.Transform(PictureTransform::Invert);
    stepDone("invert");
    editor.Transform(PictureTransform::ShiftRight);
    stepDone("shift");
    editor.SelectTool(DrawingTool::Line);
    fixture.Send({{Step::Press, 0, 0}, {Step::Move, 60, 30}, {Step::Release, 127, 63}});
    stepDone("line");
    editor.SelectTool(DrawingTool::FilledRectangle);
    canvas.SelectPen(kBlack);
    fixture.Send({{Step::Press, 100, 2}, {Step::Release, 120, 20}});
    stepDone("filled rectangle");
    canvas.SelectPen(kWhite);
    editor.ShowStamp(PictureWithDark(AllCellsBut(Box(40, 40, 44, 44))));
    editor.PlaceStamp();
    stepDone("text");

    // Nine steps give ten pictures, so i runs from 9 down to 1, and undoing step i must show
    // pictures[i - 1]. One undo more must fail and leave the first picture as it is.
    for (std::size_t i = pictures.size() - 1; i > 0; --i)
    {
        ASSERT_TRUE(editor.Undo()) << i;
        EXPECT_EQ(fixture.Shown(), pictures[i - 1]) << "undo back to picture " << i - 1;
    }
    EXPECT_FALSE(editor.Undo());
    EXPECT_EQ(fixture.Shown(), pictures.front());
    // Redo walks the same list upwards, which shows that undoing lost nothing of the later
    // pictures.
    for (std::size_t i = 1; i < pictures.size(); ++i)
    {
        ASSERT_TRUE(editor.Redo()) << i;
        EXPECT_EQ(fixture.Shown(), pictures[i]) << "redo to picture " << i;
    }
    EXPECT_FALSE(editor.Redo());
}

TEST(History, ANewStepEndsTheRedo)
{
    CEditorFixture fixture;
    fixture.Send({{Step::Press, 1, 1}, {Step::Release, 1, 1}});
    fixture.Send({{Step::Press, 2, 2}, {Step::Release, 2, 2}});
    ASSERT_TRUE(fixture.m_editor.Undo());
    // Drawing after an undo drops the undone step for good: (2, 2) can't be brought back, and the
    // next undo leads to (1, 1) alone.
    fixture.Send({{Step::Press, 3, 3}, {Step::Release, 3, 3}});
    EXPECT_FALSE(fixture.m_editor.CanRedo());
    EXPECT_FALSE(fixture.m_editor.Redo());
    EXPECT_EQ(fixture.Shown(), (Cells{{1, 1}, {3, 3}}));
    ASSERT_TRUE(fixture.m_editor.Undo());
    EXPECT_EQ(fixture.Shown(), (Cells{{1, 1}}));
}

TEST(History, AStrokeIsOneStepAndAStepThatChangedNothingIsNotKept)
{
    CEditorFixture fixture;
    fixture.Send({{Step::Press, 1, 1}, {Step::Move, 5, 1}, {Step::Move, 9, 1}});
    // The first call ended without a Release, so these events continue the same stroke, and all
    // four cells it paints go back with one undo.
    fixture.Send({{Step::Move, 13, 1}, {Step::Release, 13, 1}});
    fixture.m_canvas.SelectPen(kWhite);
    fixture.Send({{Step::Press, 60, 30}, {Step::Move, 70, 30}, {Step::Release, 70, 30}});
    // Neither the white stroke on white nor this empty step may be kept; otherwise the one undo
    // below would not reach the empty picture.
    fixture.m_editor.RunStep([] {});
    ASSERT_TRUE(fixture.m_editor.Undo());
    EXPECT_EQ(fixture.Shown(), Cells{});
    EXPECT_FALSE(fixture.m_editor.CanUndo());
}

TEST(History, KeepsTheLatestThousandAndMoreSteps)
{
    CEditorFixture fixture;
    constexpr int kSteps = 1100;
    // Gives each click a cell of its own, running along the rows: 130 becomes column 2, row 1.
    // Clicking a cell that is already dark would change nothing and make no step.
    const auto cellOf = [](int i) { return std::pair{i % kCellColumns, i / kCellColumns}; };
    for (int i = 0; i < kSteps; ++i)
    {
        const auto [c, r] = cellOf(i);
        fixture.Send({{Step::Press, c, r}, {Step::Release, c, r}});
    }
    int undone = 0;
    while (fixture.m_editor.Undo())
    {
        ++undone;
    }
    EXPECT_GE(undone, 1000);
    // The loop can't undo more than kSteps steps, so a default depth above 1100 needs a larger
    // kSteps here.
    EXPECT_EQ(undone, int(CUndoHistory::kDefaultDepth));
    // What is left are the oldest strokes, whose steps were dropped.
    Cells oldest;
    // Steps are dropped from the oldest end, so the first kSteps - undone cells can't be taken
    // back; with a depth of 1000 those would be the clicks 0 to 99.
    for (int i = 0; i < kSteps - undone; ++i)
    {
        oldest.insert(cellOf(i));
    }
    EXPECT_EQ(fixture.Shown(), oldest);
}

// A command during a stroke (the pointer still captured) takes the stroke so
// far as a step of its own; the rest of the stroke is the next step.
TEST(History, UndoDuringAStrokeTakesBackWhatItHasPaintedSoFar)
{
    CEditorFixture fixture;
    fixture.Send({{Step::Press, 1, 1}, {Step::Move, 2, 1}});
    ASSERT_TRUE(fixture.m_editor.Undo());
    EXPECT_EQ(fixture.Shown(), Cells{});
    // The undo takes back the two cells but does not end the stroke, so the move to (3, 1) still
    // paints.
    EXPECT_TRUE(fixture.m_canvas.IsDrawing());
    fixture.Send({{Step::Move, 3, 1}, {Step::Release, 3, 1}});
    EXPECT_EQ(fixture.Shown(), (Cells{{3, 1}}));
    // The rest of the stroke is a new step, so the part undone before it can't be redone.
    EXPECT_FALSE(fixture.m_editor.CanRedo());
    ASSERT_TRUE(fixture.m_editor.Undo());
    EXPECT_EQ(fixture.Shown(), Cells{});
    EXPECT_FALSE(fixture.m_editor.CanUndo());
}

TEST(History, ADeeperHistoryCanBeAskedFor)
{
    // With room for two steps, four clicks leave the last two to undo; columns 0 and 1 stay dark
    // and the third undo fails.
    CEditorFixture fixture(2);
    for (int c = 0; c < 4; ++c)
    {
        fixture.Send({{Step::Press, c, 0}, {Step::Release, c, 0}});
    }
    EXPECT_TRUE(fixture.m_editor.Undo());
    EXPECT_TRUE(fixture.m_editor.Undo());
    EXPECT_FALSE(fixture.m_editor.Undo());
    EXPECT_EQ(fixture.Shown(), (Cells{{0, 0}, {1, 0}}));
}

TEST(UnsavedChanges, FollowThePictureAgainstTheLastSavedOne)
{
    CEditorFixture fixture;
    CPictureEditor& editor = fixture.m_editor;
    // A fresh editor counts its empty picture as saved.
    EXPECT_FALSE(editor.HasUnsavedChanges());
    fixture.Send({{Step::Press, 1, 1}, {Step::Release, 1, 1}});
    EXPECT_TRUE(editor.HasUnsavedChanges());
    editor.MarkSaved();
    EXPECT_FALSE(editor.HasUnsavedChanges());
    editor.Undo();
    EXPECT_TRUE(editor.HasUnsavedChanges());
    // The comparison is with the saved picture, not with whether a step was taken: undo moves away
    // from it and redo comes back to it, without a second MarkSaved.
    editor.Redo();
    EXPECT_FALSE(editor.HasUnsavedChanges()) << "back at the saved picture";
    editor.Transform(PictureTransform::Invert);
    EXPECT_TRUE(editor.HasUnsavedChanges());
}
