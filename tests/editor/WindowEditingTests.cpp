/*
 * Drives the shown main window by its menus, shortcuts, buttons and canvas pointer, and checks the
 * black cells, the labels beside the menus, the files written and the questions asked.
 * EditingWindowTest shows and activates the window, then sends keys to the widget that has the
 * focus. Dialogs are scripted through m_platform: a test queues paths in m_files and answers in
 * m_answers before the action that asks, and reads the recorded messages and dialogs afterwards.
 * Undo often serves as a probe, since one step back shows what counted as one change.
 */
#include "app/HelpMenu.h"
#include "editor/CTextToolDialog.h"
#include "editor/PageTemplate.h"
#include "editor/RecentFiles.h"
#include "tests/editor/CWindowUnderTest.h"
#include "tests/editor/MenuItems.h"
#include "tests/editor/TestPrinting.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace
{
using Cells = std::set<std::pair<int, int>>;

constexpr const char* kUnsavedText =
    "The picture has changes that are not saved. Save them before closing?";

// The main window shown and active, so that its shortcuts work.
class EditingWindowTest : public CWindowUnderTest
{
protected:
    void SetUp() override
    {
        CWindowUnderTest::SetUp();
        m_pDialog->show();
        QApplication::setActiveWindow(m_pDialog.get());
        // Waits until the window system reports the window active; a fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    }

    // A key pressed in the main window, as the desktop sends it to the focus.
    void Key(QKeyCombination key)
    {
        // After a dialog of its own closes, the desktop makes it active again.
        if (QApplication::activeWindow() != m_pDialog.get())
        {
            QApplication::setActiveWindow(m_pDialog.get());
        }
        // The widget with the focus gets the key, so a focused text field can take a letter or
        // Ctrl+Z before a menu shortcut does. With no active window focusWidget() would be null,
        // hence the activation above.
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
    // click() does nothing on a disabled button, and the cast needs id to name a button.
    void Click(int id) { static_cast<QAbstractButton*>(Page().Control(id))->click(); }

    QMenu* Menu(const QString& title) { return FindMenu(*m_pDialog->MenuBar(), title); }
    QAction* Item(const QString& menu, const QString& text)
    {
        return FindItem(*m_pDialog->MenuBar(), menu, text);
    }
};

struct MenuItem
{
    const char* menu;
    const char* text;
    // In the order the action lists them, the first being the one a menu shows; empty when the
    // item must have none.
    std::vector<QKeySequence> shortcuts;
};

// The first loop of the menu test looks these up, so a new menu item needs a row here to have its
// shortcuts checked; without one only its mnemonic is.
const MenuItem kMenuItems[] = {
    {"&File", "&Open\u2026", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
    {"&File", "Open &recent", {}},
    {"&File", "&Import picture\u2026", {QKeySequence(Qt::CTRL | Qt::Key_I)}},
    {"&File", "&Save", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
    {"&File", "Save &As\u2026", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
    {"&File", "&Quit", {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
    {"&Draw", "&Swap black and white", {QKeySequence(Qt::Key_X)}},
    {"&Help", "User &manual", {QKeySequence(Qt::Key_F1)}},
    {"&Help", "&About Glyphora", {}},
    {"&Edit", "&Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
    {"&Edit",
     "&Redo",
     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
    {"&Edit", "&Invert", {}},
    {"&Edit", "Flip &horizontal", {}},
    {"&Edit", "Flip &vertical", {}},
    {"&Edit", "Rotate &180\u00b0", {}},
    {"&Edit", "Shift &left", {QKeySequence(Qt::CTRL | Qt::Key_Left)}},
    {"&Edit", "Shift righ&t", {QKeySequence(Qt::CTRL | Qt::Key_Right)}},
    {"&Edit", "Shift u&p", {QKeySequence(Qt::CTRL | Qt::Key_Up)}},
    {"&Edit", "Shift &down", {QKeySequence(Qt::CTRL | Qt::Key_Down)}},
    {"&Draw", "&Pen", {QKeySequence(Qt::Key_P)}},
    {"&Draw", "&Continuous pen", {QKeySequence(Qt::Key_B)}},
    {"&Draw", "&Line", {QKeySequence(Qt::Key_L)}},
    {"&Draw", "&Rectangle", {QKeySequence(Qt::Key_R)}},
    {"&Draw", "&Filled rectangle", {QKeySequence(Qt::SHIFT | Qt::Key_R)}},
    {"&Draw", "F&ill", {QKeySequence(Qt::Key_F)}},
    {"&Draw", "&Text\u2026", {QKeySequence(Qt::Key_T)}},
    {"&View", "&Grid", {QKeySequence(Qt::CTRL | Qt::Key_G)}},
};

// The mnemonic letter of a menu text, lower case; none without one.
QChar Mnemonic(const QString& text)
{
    // "Shift righ&t" has its & at 10, so the letter is the t at 11. With a & at the very end there
    // is no next character, and the size check keeps the index in range.
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}
} // namespace

TEST_F(EditingWindowTest, MenusHoldTheirItemsWithMnemonicsAndShortcuts)
{
    for (const MenuItem& item : kMenuItems)
    {
        SCOPED_TRACE(item.text);
        ASSERT_NE(Menu(item.menu), nullptr);
        const QAction* pAction = Item(item.menu, QString::fromUtf8(item.text));
        ASSERT_NE(pAction, nullptr);
        EXPECT_EQ(pAction->shortcuts(),
                  QList<QKeySequence>(item.shortcuts.begin(), item.shortcuts.end()));
    }
    // Every item of every menu, and every menu, has a mnemonic of its own.
    std::map<QChar, QString> bar;
    for (QAction* pMenu : m_pDialog->MenuBar()->actions())
    {
        EXPECT_FALSE(Mnemonic(pMenu->text()).isNull()) << pMenu->text().toStdString();
        // emplace returns false and keeps the first entry when the letter is taken. Letters are
        // compared in lower case, and each menu below gets a map of its own, since a letter need
        // only be unique within its menu.
        EXPECT_TRUE(bar.emplace(Mnemonic(pMenu->text()), pMenu->text()).second)
            << pMenu->text().toStdString();
        std::map<QChar, QString> seen;
        for (QAction* pAction : pMenu->menu()->actions())
        {
            if (pAction->isSeparator())
            {
                continue;
            }
            const QChar mnemonic = Mnemonic(pAction->text());
            EXPECT_FALSE(mnemonic.isNull()) << pAction->text().toStdString();
            // After a failed emplace, seen[mnemonic] still holds the earlier item, which the
            // message names.
            EXPECT_TRUE(seen.emplace(mnemonic, pAction->text()).second)
                << pAction->text().toStdString() << " shares its mnemonic with "
                << seen[mnemonic].toStdString();
        }
    }
}

TEST_F(EditingWindowTest, ThePageHasTheKeyboardAtStart)
{
    // The single-letter tool shortcuts depend on this: with the focus in a text field the letters
    // would be typed there.
    EXPECT_EQ(QApplication::focusWidget(), &Page());
}

TEST_F(EditingWindowTest, KeysChooseOneToolAtATime)
{
    // Pen comes last although it is the tool at start: after the others, P has to change
    // something, and the name label must read Pen again at the end.
    const std::pair<QKeyCombination, DrawingTool> keys[] = {
        {Qt::Key_L, DrawingTool::Line},      {Qt::Key_B, DrawingTool::ContinuousPen},
        {Qt::Key_R, DrawingTool::Rectangle}, {Qt::SHIFT | Qt::Key_R, DrawingTool::FilledRectangle},
        {Qt::Key_F, DrawingTool::Fill},      {Qt::Key_T, DrawingTool::Text},
        {Qt::Key_P, DrawingTool::Pen},
    };
    EXPECT_EQ(Page().Editor().Tool(), DrawingTool::Pen);
    const auto* pToolName = m_pDialog->MenuBar()->findChild<QLabel*>("drawingTool");
    ASSERT_NE(pToolName, nullptr);
    EXPECT_EQ(pToolName->text(), "Pen");
    std::vector<QImage> cursors;
    // Over the canvas the page shows the tool's cursor, elsewhere the usual one.
    m_pointer.Move(20, 20);
    for (auto [key, tool] : keys)
    {
        Key(key);
        EXPECT_EQ(Page().Editor().Tool(), tool);
        int checked = 0;
        for (QAction* pAction : Menu("&Draw")->actions())
        {
            // The sum covers the whole menu, so the previous tool's mark must be gone; items that
            // cannot be checked add 0.
            checked += pAction->isChecked();
        }
        EXPECT_EQ(checked, 1);
        // Its name beside the menus, and a cursor of its own over the canvas.
        const QCursor cursor = Page().cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        // Kept as an image because QPixmap has no comparison, so that the seven cursors can be
        // compared pair by pair below.
        cursors.push_back(cursor.pixmap().toImage());
    }
    m_pointer.Move(-10, -10);
    EXPECT_EQ(Page().cursor().shape(), Qt::ArrowCursor);
    for (std::size_t i = 0; i < cursors.size(); ++i)
    {
        for (std::size_t j = i + 1; j < cursors.size(); ++j)
        {
            EXPECT_NE(cursors[i], cursors[j]) << "tools " << i << " and " << j;
        }
    }
    EXPECT_EQ(pToolName->text(), "Pen");
    Key(Qt::Key_F);
    EXPECT_EQ(pToolName->text(), "Fill");
}

// F1 shows the user manual, the program's README, in a window of its own;
// About names the version, the licence and Qt's version.
TEST_F(EditingWindowTest, HelpShowsTheManualAndTheVersion)
{
    Key(Qt::Key_F1);
    auto* pManual = m_pDialog->findChild<QTextBrowser*>("userManual");
    ASSERT_NE(pManual, nullptr);
    EXPECT_TRUE(pManual->isVisible());
    EXPECT_TRUE(pManual->toPlainText().contains("Drawing and editing"));
    EXPECT_TRUE(pManual->toPlainText().contains("Page sets"));
    const QString about = AboutText();
    // The version comes from a macro and qVersion() from the Qt in use at run time, so neither
    // needs a change here on an upgrade.
    EXPECT_TRUE(about.contains(QStringLiteral(GLYPHORA_VERSION)));
    EXPECT_TRUE(about.contains("MIT"));
    EXPECT_TRUE(about.contains(QString::fromLatin1(qVersion())));
}

// X swaps the pen's colour, as a click on the other of Black and White.
TEST_F(EditingWindowTest, XSwapsBlackAndWhite)
{
    auto* pBlack = static_cast<QAbstractButton*>(Page().Control(kIdBlack));
    auto* pWhite = static_cast<QAbstractButton*>(Page().Control(kIdWhite));
    ASSERT_TRUE(pBlack->isChecked());
    Key(Qt::Key_X);
    EXPECT_TRUE(pWhite->isChecked());
    // The same cell is clicked with both colours: white leaves it white, and black then shows that
    // the click does reach it.
    m_pointer.ClickCell(2, 2);
    EXPECT_FALSE(BlackCells().contains({2, 2}));
    Key(Qt::Key_X);
    EXPECT_TRUE(pBlack->isChecked());
    m_pointer.ClickCell(2, 2);
    EXPECT_TRUE(BlackCells().contains({2, 2}));
}

// In a page number field the letters type and Ctrl+Z takes back typing, not
// a step of the picture.
TEST_F(EditingWindowTest, TypingIntoAPageFieldChoosesNoToolAndUndoesNoStep)
{
    // Gives the picture a step that a stray undo would take back.
    m_pointer.ClickCell(3, 3);
    auto* pEdit = static_cast<QLineEdit*>(Page().Control(kIdPageNumber));
    pEdit->setFocus();
    pEdit->selectAll();
    // L and B would choose the line and the continuous pen if the shortcuts took them.
    QTest::keyClicks(pEdit, QStringLiteral("lb"));
    EXPECT_EQ(pEdit->text(), "lb");
    EXPECT_EQ(Page().Editor().Tool(), DrawingTool::Pen);
    QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
    // Only a change is asked for, as QLineEdit decides how many typed characters one undo takes
    // back.
    EXPECT_NE(pEdit->text(), "lb");
    EXPECT_EQ(BlackCells(), (Cells{{3, 3}}));
}

TEST_F(EditingWindowTest, CtrlZAndCtrlYWalkTheHistory)
{
    m_pointer.ClickCell(1, 1);
    m_pointer.ClickCell(2, 2);
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), (Cells{{1, 1}}));
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), Cells{});
    Key(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(BlackCells(), (Cells{{1, 1}}));
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), (Cells{{1, 1}, {2, 2}}));
    // One step back first, so that CLEAR is made with a step still to redo; the undo after it must
    // lead to the one-cell picture and not to the two-cell one.
    Key(Qt::CTRL | Qt::Key_Z);
    Click(kIdClear);
    EXPECT_EQ(BlackCells(), Cells{});
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), (Cells{{1, 1}})) << "CLEAR is a step";
}

TEST_F(EditingWindowTest, CtrlArrowsShiftThePictureRound)
{
    m_pointer.ClickCell(0, 0);
    Key(Qt::CTRL | Qt::Key_Left);
    // Cells pushed over an edge come in on the other side: Left takes column 0 to 127, and Up then
    // takes row 0 to 63.
    EXPECT_EQ(BlackCells(), (Cells{{127, 0}}));
    Key(Qt::CTRL | Qt::Key_Up);
    EXPECT_EQ(BlackCells(), (Cells{{127, 63}}));
    Key(Qt::CTRL | Qt::Key_Right);
    Key(Qt::CTRL | Qt::Key_Down);
    EXPECT_EQ(BlackCells(), (Cells{{0, 0}}));
    // A half turn sends (c, r) to (127 - c, 63 - r), so the first cell becomes the last.
    Item("&Edit", "Rotate &180\u00b0")->trigger();
    EXPECT_EQ(BlackCells(), (Cells{{127, 63}}));
    Item("&Edit", "&Invert")->trigger();
    // All 128 x 64 = 8192 cells but the one that was black.
    EXPECT_EQ(BlackCells().size(), 8191u);
}

// Keys that change the picture, and those of OPEN and SAVE, pressed while a
// module command runs, are not carried out, then or afterwards.
TEST_F(EditingWindowTest, EditingKeysDoNothingDuringAModuleCommand)
{
    m_pointer.ClickCell(0, 0);
    static_cast<QLineEdit*>(Page().Control(kIdStartPage))->setText("0");
    static_cast<QLineEdit*>(Page().Control(kIdEndPage))->setText("1");
    // Erasing asks first; the answer has to be queued before the click.
    m_platform.m_answers = {MessageAnswer::Yes};
    Click(kIdErase);
    // The click returns while the command still runs; if it had ended already, the keys below
    // would test nothing.
    ASSERT_TRUE(Page().IsCommandRunning());
    Key(Qt::CTRL | Qt::Key_Z);
    Key(Qt::CTRL | Qt::Key_Right);
    Item("&Edit", "&Invert")->trigger();
    Key(Qt::CTRL | Qt::Key_O);
    Key(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(BlackCells(), (Cells{{0, 0}}));
    EXPECT_TRUE(m_platform.m_openFilters.empty()) << "no OPEN";
    EXPECT_TRUE(m_platform.m_saveDialogs.empty()) << "no SAVE";
    ASSERT_TRUE(WaitForCommandEnd(Page()));
    // Gives anything held back during the command a chance to run before the picture is checked
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(BlackCells(), (Cells{{0, 0}}));
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), Cells{}) << "the keys work again";
}

TEST_F(EditingWindowTest, LineToolDrawsWhileDraggingAndInTheWhitePen)
{
    m_pointer.Press(0, 0);
    m_pointer.Move(5 * 20, 0);
    m_pointer.Release(5 * 20, 0); // a pen stroke: two cells
    Key(Qt::Key_L);
    Click(kIdWhite);
    // A drag from cell (0, 0) to (20, 0) in white: the line covers row 0 from column 0 to 20 and
    // hides both pen cells, though the button is still down.
    m_pointer.Press(2, 2);
    m_pointer.Move(5 * 20 + 2, 2);
    EXPECT_EQ(BlackCells(), Cells{}) << "the line is shown while it is dragged";
    // The end moves to cell (5, 5). The preview starts again from the picture as it was at the
    // press, so (20, 0) is black once more; (0, 0) is on both lines and stays white.
    m_pointer.Move(5 * 5 + 2, 5 * 5 + 2);
    EXPECT_EQ(BlackCells(), (Cells{{20, 0}}));
    m_pointer.Release(5 * 5 + 2, 5 * 5 + 2);
    // The whole drag is one step: a single undo restores both cells.
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), (Cells{{0, 0}, {20, 0}}));
}

TEST_F(EditingWindowTest, TextToolShowsTheTextInPlaceBeforeItIsPlaced)
{
    // A cell away from the text, to show that the preview keeps the picture and a cancel restores
    // it.
    m_pointer.ClickCell(0, 0);
    Key(Qt::Key_T);
    m_pointer.ClickCell(10, 20);
    QCoreApplication::processEvents();
    auto* pDialog = Page().findChild<CTextToolDialog*>(CPainterPage::kTextDialogName);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_TRUE(pDialog->isVisible());
    // The click that opens the dialog must not leave a stroke open behind it.
    EXPECT_FALSE(Page().Canvas().IsDrawing());

    pDialog->TextEdit()->setText(QStringLiteral("Hi"));
    const Cells shown = BlackCells();
    EXPECT_GT(shown.size(), 10u);
    for (auto [column, row] : shown)
    {
        EXPECT_TRUE((column == 0 && row == 0) || (column >= 10 && row >= 20))
            << column << "," << row;
    }
    pDialog->SizeBox()->setValue(30);
    EXPECT_GT(BlackCells().size(), shown.size()) << "the preview follows the size";
    pDialog->SizeBox()->setValue(16);
    pDialog->reject();
    // An object given to deleteLater is freed when its DeferredDelete event is delivered; sending
    // those events here makes the dialog's end visible to the next line. pDialog dangles from here
    // on until it is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Page().findChild<CTextToolDialog*>(), nullptr);
    EXPECT_EQ(BlackCells(), (Cells{{0, 0}})) << "cancelled: the picture as it was";

    m_pointer.ClickCell(10, 20);
    QCoreApplication::processEvents();
    pDialog = Page().findChild<CTextToolDialog*>(CPainterPage::kTextDialogName);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->SizeBox()->value(), 16);
    pDialog->TextEdit()->setText(QStringLiteral("Hi"));
    pDialog->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The placed text equals the first preview, cell for cell, at the same text, size and place.
    EXPECT_EQ(BlackCells(), shown);
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), (Cells{{0, 0}})) << "a placed text is one step";

    // The next text starts from the last one placed.
    m_pointer.ClickCell(50, 30);
    QCoreApplication::processEvents();
    pDialog = Page().findChild<CTextToolDialog*>(CPainterPage::kTextDialogName);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->Stamp().text, "Hi");
    EXPECT_GT(BlackCells().size(), 1u) << "shown at once";
    pDialog->reject();
}

// The grid and the frame are drawn on the screen only: the raster, the
// cells and the page image do not change.
TEST_F(EditingWindowTest, GridAndFrameAreOnTheScreenOnly)
{
    m_pointer.ClickCell(3, 3);
    // A copy, since Bits() points into the live raster and comparing that with itself later would
    // prove nothing.
    const std::vector<std::uint8_t> raster(Page().Canvas().Raster().Bits(),
                                           Page().Canvas().Raster().Bits() +
                                               3 * kCanvasWidth * kCanvasHeight);
    const RECT& canvas = Page().Canvas().CanvasRect();
    // Each call draws the page afresh, so it sees the grid as it is at that moment.
    const auto shownAt = [&](int dx, int dy)
    { return Page().grab().toImage().pixelColor(canvas.left + dx, canvas.top + dy); };
    // (-1, -1) and (640, 320) are the pixels just outside two opposite corners; canvas offsets run
    // from (0, 0) to (639, 319).
    EXPECT_EQ(shownAt(-1, -1), QColor(96, 96, 96)) << "the frame";
    EXPECT_EQ(shownAt(640, 320), QColor(96, 96, 96));
    EXPECT_EQ(shownAt(10, 7), QColor(Qt::white));

    Key(Qt::CTRL | Qt::Key_G);
    EXPECT_TRUE(Page().IsGridShown());
    // x = 10 is the left edge of column 2, while x = 12 lies within it and y = 7 within row 1, so
    // of the two points only the first is on a line.
    EXPECT_EQ(shownAt(10, 7), QColor(150, 150, 150)) << "a grid line on the cells' edge";
    EXPECT_EQ(shownAt(12, 7), QColor(Qt::white));
    // Cell (3, 3) covers offsets 15 to 19 both ways, so (17, 17) is its middle.
    EXPECT_EQ(shownAt(17, 17), QColor(Qt::black)) << "the painted cell shows inside the grid";
    EXPECT_TRUE(std::equal(raster.begin(), raster.end(), Page().Canvas().Raster().Bits()));
    EXPECT_EQ(BlackCells(), (Cells{{3, 3}}));
    Key(Qt::CTRL | Qt::Key_G);
    EXPECT_EQ(shownAt(10, 7), QColor(Qt::white));
}

TEST_F(EditingWindowTest, TheCellUnderThePointerShowsBesideTheMenus)
{
    const auto* pLabel = m_pDialog->MenuBar()->findChild<QLabel*>("pointerCell");
    ASSERT_NE(pLabel, nullptr);
    const QString status = Page().Status();
    // Offsets (63, 171): 63 / 5 = 12 and 171 / 5 = 34, remainders dropped.
    m_pointer.Move(5 * 12 + 3, 5 * 34 + 1);
    EXPECT_EQ(pLabel->text(), "Cell 12, 34");
    m_pointer.Move(639, 319);
    EXPECT_EQ(pLabel->text(), "Cell 127, 63");
    m_pointer.Move(640, 10);
    EXPECT_EQ(pLabel->text(), "");
    EXPECT_EQ(Page().Status(), status);
}

TEST_F(EditingWindowTest, OpenIsAStepAndARefusedFileKeepsTheDrawing)
{
    m_pointer.ClickCell(5, 5);
    m_platform.m_files.push_back(QString::fromStdString(
        (std::filesystem::path(GLYPHORA_TEST_DATA_DIR) / "pattern-127x64.bmp").string()));
    Click(kIdOpen);
    EXPECT_EQ(BlackCells(), (Cells{{5, 5}}));
    m_platform.m_files.push_back(QString::fromStdString(
        (std::filesystem::path(GLYPHORA_TEST_DATA_DIR) / "sample-128x64.bmp").string()));
    Click(kIdOpen);
    const Cells opened = BlackCells();
    EXPECT_NE(opened, (Cells{{5, 5}}));
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(BlackCells(), (Cells{{5, 5}}));
    Key(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(BlackCells(), opened);
}

namespace
{
enum class Before
{
    Nothing,
    Paint,
    PaintThenClear,
    PaintThenUndo,
};

struct CloseCase
{
    const char* name;
    friend void PrintTo(const CloseCase& test, std::ostream* pStream) { *pStream << test.name; }
    Before before;
    MessageAnswer answer;
    bool bAsks;
    bool bCloses;
};

// Rows that expect no question carry Cancel, so a question asked by mistake would also keep the
// window open. Clearing or undoing back to the blank start counts as no change: the picture
// matters, not the steps taken. In the Save row no file is queued, which stands for a cancelled
// file dialog.
const CloseCase kCloseCases[] = {
    {"Unchanged", Before::Nothing, MessageAnswer::Cancel, false, true},
    {"ChangedAndCancel", Before::Paint, MessageAnswer::Cancel, true, false},
    {"ChangedAndDiscard", Before::Paint, MessageAnswer::Discard, true, true},
    {"ChangedAndSaveWithTheDialogCancelled", Before::Paint, MessageAnswer::Save, true, false},
    {"ChangedThenCleared", Before::PaintThenClear, MessageAnswer::Cancel, false, true},
    {"ChangedThenUndone", Before::PaintThenUndo, MessageAnswer::Cancel, false, true},
};

// EditingWindowTest is no parameterised fixture, so the parameter comes in through
// WithParamInterface.
class CloseQuestionTest : public EditingWindowTest, public ::testing::WithParamInterface<CloseCase>
{
};
} // namespace

TEST_P(CloseQuestionTest, AsksOnlyAfterAChange)
{
    const CloseCase& test = GetParam();
    if (test.before != Before::Nothing)
    {
        m_pointer.ClickCell(1, 1);
    }
    if (test.before == Before::PaintThenClear)
    {
        Click(kIdClear);
    }
    if (test.before == Before::PaintThenUndo)
    {
        Key(Qt::CTRL | Qt::Key_Z);
    }
    m_platform.m_answers.push_back(test.answer);
    m_pDialog->close();
    QCoreApplication::processEvents();
    if (test.bAsks)
    {
        ASSERT_EQ(m_platform.m_messages.size(), 1u);
        EXPECT_EQ(m_platform.m_messages[0].text, kUnsavedText);
        EXPECT_EQ(m_platform.m_messages[0].buttons, MessageButtons::SaveDiscardCancel);
        // A question of the program's own: captioned with its name.
        EXPECT_EQ(m_platform.m_messages[0].caption, kProgramCaption);
    }
    else
    {
        EXPECT_TRUE(m_platform.m_messages.empty());
    }
    EXPECT_EQ(m_pDialog->isVisible(), !test.bCloses);
}

INSTANTIATE_TEST_SUITE_P(Closing, CloseQuestionTest, ::testing::ValuesIn(kCloseCases), CaseName());

// Save at the close question runs SAVE's dialog and closes once the file
// holds the picture; a file that cannot be written keeps the window.
TEST_F(EditingWindowTest, SaveAtTheCloseQuestionWritesTheFileThenCloses)
{
    CTempFolder folder;
    m_pointer.ClickCell(1, 1);
    m_platform.m_answers.push_back(MessageAnswer::Save);
    // The folder "none" does not exist under the new temporary folder, so the file cannot be
    // created.
    m_platform.m_files.push_back(
        QString::fromStdString((folder.Path() / "none" / "a.bmp").string()));
    m_pDialog->close();
    EXPECT_TRUE(m_pDialog->isVisible()) << "a save that failed keeps the window";
    const std::filesystem::path saved = folder.Path() / "b.bmp";
    m_platform.m_answers.push_back(MessageAnswer::Save);
    m_platform.m_files.push_back(QString::fromStdString(saved.string()));
    m_pDialog->close();
    EXPECT_FALSE(m_pDialog->isVisible());
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(std::filesystem::file_size(saved), 54u + 128u * 64u * 3u);
}

// Ctrl+O and Ctrl+S are OPEN and SAVE (the same dialogs, filter and proposed
// name); Ctrl+Q closes as the frame does.
// Ctrl+O opens a picture, which becomes the picture's file: Ctrl+S writes
// it without a question, Ctrl+Shift+S asks with its name and moves on to the
// new file, both listed as recent files, the file's name and a mark for
// unsaved changes beside the menus; Ctrl+Q closes as the frame does.
TEST_F(EditingWindowTest, FileKeysOpenSaveSaveAsAndQuit)
{
    CTempFolder folder;
    const std::filesystem::path opened = folder.Path() / "a.bmp";
    // Ctrl+S writes over the opened file, so the test works on a copy and leaves the shared sample
    // as it is.
    std::filesystem::copy_file(std::filesystem::path(GLYPHORA_TEST_DATA_DIR) / "sample-128x64.bmp",
                               opened);
    const auto bytes = [](const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(file), {});
    };
    const std::vector<char> original = bytes(opened);
    const auto title = [this]
    {
        // Pending events run first, so that a label updated through the event loop is current when
        // read.
        QCoreApplication::processEvents();
        return m_pDialog->MenuBar()->findChild<QLabel*>("pictureFile")->text();
    };
    EXPECT_EQ(title(), "Untitled");
    m_platform.m_files.push_back(QString::fromStdString(opened.string()));
    Key(Qt::CTRL | Qt::Key_O);
    ASSERT_EQ(m_platform.m_openFilters.size(), 1u);
    EXPECT_FALSE(BlackCells().empty());
    EXPECT_EQ(title(), "a.bmp");

    Item("&Edit", "&Invert")->trigger();
    EXPECT_EQ(title(), "a.bmp *");
    Key(Qt::CTRL | Qt::Key_S);
    EXPECT_TRUE(m_platform.m_saveDialogs.empty()) << "Save asks nothing for a file";
    EXPECT_EQ(bytes(opened).size(), original.size());
    EXPECT_NE(bytes(opened), original) << "the inverted picture is in the file";
    EXPECT_EQ(title(), "a.bmp");

    const std::filesystem::path saved = folder.Path() / "b.bmp";
    m_platform.m_files.push_back(QString::fromStdString(saved.string()));
    Key(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    ASSERT_EQ(m_platform.m_saveDialogs.size(), 1u);
    EXPECT_EQ(m_platform.m_saveDialogs[0].proposedName, "a.bmp");
    EXPECT_EQ(bytes(saved), bytes(opened));
    EXPECT_EQ(title(), "b.bmp");
    const QStringList recent = RecentFiles();
    // The list may hold more than these two; the newest comes first, so b.bmp precedes a.bmp.
    ASSERT_GE(recent.size(), 2);
    EXPECT_EQ(recent[0], QFileInfo(QString::fromStdString(saved.string())).absoluteFilePath());
    EXPECT_EQ(recent[1], QFileInfo(QString::fromStdString(opened.string())).absoluteFilePath());

    Item("&Edit", "&Invert")->trigger();
    m_platform.m_messages.clear();
    // No answer is queued, and the unanswered question works as Cancel.
    Key(Qt::CTRL | Qt::Key_Q);
    ASSERT_EQ(m_platform.m_messages.size(), 1u);
    EXPECT_EQ(m_platform.m_messages[0].text, kUnsavedText);
    EXPECT_TRUE(m_pDialog->isVisible()) << "Cancel keeps the window";
    m_platform.m_answers.push_back(MessageAnswer::Discard);
    Key(Qt::CTRL | Qt::Key_Q);
    EXPECT_FALSE(m_pDialog->isVisible());
}

TEST_F(EditingWindowTest, NoQuestionAfterTheChangesAreSaved)
{
    CTempFolder folder;
    m_pointer.ClickCell(1, 1);
    m_platform.m_files.push_back(QString::fromStdString((folder.Path() / "a.bmp").string()));
    Click(kIdSave);
    m_pDialog->close();
    // Covers the save as well as the close: neither may show a message.
    EXPECT_TRUE(m_platform.m_messages.empty());
    EXPECT_FALSE(m_pDialog->isVisible());
}
