// The Pages tab's reach in the window at its fixed size, without a module:
// how many pages are in view at once, the keys that move the selection, Go to
// page, the zoom and the tooltips; and the window's exports, File > Export
// page… and Export pages…, against glyphora-cli's own files for the same pages.

#include "app/CMainSheet.h"
#include "app/CPageGrid.h"
#include "app/CPagesPage.h"
#include "app/CVARNPainterDlg.h"
#include "bmp/PagePicture.h"
#include "editor/PageQImage.h"
#include "modulemap/CPageMapStore.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;

// Any two seeds below 256 give images that differ in every byte, because 31 is odd and so seed *
// 31 stays distinct modulo 256. The first byte is 93 for seed 3 and 124 for seed 4. An export of
// the wrong page therefore cannot pass a comparison.
OledPageImage Pattern(std::uint8_t seed)
{
    OledPageImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        image[i] = std::uint8_t(i * 7 + seed * 31 + i / 128);
    }
    return image;
}

// The main window without a module, shown at its fixed size on the Pages
// tab, with the module map in a folder of the test's own.
class PagesReachTest : public ::testing::Test
{
protected:
    void Open(const std::function<void(CPageMap&)>& change = {})
    {
        if (change)
        {
            // Stored before the window is built, so that the window starts out with the changed
            // map.
            ASSERT_TRUE(Store().Update(change));
        }
        // Offline and with a device path that names no port, so no module takes part. The close
        // event's name is the test's own, which keeps it apart from other windows running at the
        // same time.
        m_pDialog = std::make_unique<CVARNPainterDlg>(
            m_platform, CPageSetup{.device = "/dev/glyphora-no-such-port",
                                   .closeEventName = m_closeEventName,
                                   .bOffline = true});
        m_pDialog->OnInitDialog();
        m_pDialog->Sheet()->Tabs()->setCurrentWidget(Pages());
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        // Once the scroll area has laid the grid out at the window's size.
        ASSERT_TRUE(RunEventsUntil(
            [this] {
                // Thumbnail positions mean nothing until the grid has the height that its width
                // asks for; counting pages before then would measure a layout that is still
                // changing.
                return View()->height() > 0 &&
                       Grid()->height() == Grid()->heightForWidth(Grid()->width());
            }));
    }
    // Pages 3 to 6 recorded, each with a picture of its own.
    void OpenWithPagesThreeToSix()
    {
        Open(
            [](CPageMap& map)
            {
                for (std::int32_t page = 3; page <= 6; ++page)
                {
                    // The page number is the seed, so each recorded page can be told from its
                    // neighbours by its bytes.
                    map.MarkWritten(page, Pattern(std::uint8_t(page)), {"p.bmp", {}, {}}, 1);
                }
            });
    }
    void TearDown() override
    {
        // The window goes first, then the name of the semaphore it was given is removed from the
        // system, where it would otherwise outlast the process.
        m_pDialog.reset();
        sem_unlink(m_closeEventName.c_str());
    }

    // The same folder that XDG_DATA_HOME leads to through m_dataHome, so the tests, the window and
    // glyphora-cli all work on one map.
    std::filesystem::path MapFolder() const { return m_data.Path() / "glyphora" / "modules"; }
    CPageMapStore Store() const { return CPageMapStore(MapFolder() / "default.pages"); }
    CPagesPage* Pages() const { return m_pDialog->PagesPage(); }
    CPageGrid* Grid() const { return Pages()->Grid(); }
    QWidget* View() const { return Pages()->findChild<QScrollArea*>()->viewport(); }
    // The pages whose thumbnail lies wholly inside the scroll area's view.
    std::vector<std::int32_t> PagesInView() const
    {
        std::vector<std::int32_t> pages;
        const QRect view(QPoint(0, 0), View()->size());
        for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
        {
            const QRect thumb = Grid()->ThumbRect(page);
            // ThumbRect is in the grid's coordinates, which scroll; mapTo turns them into the
            // viewport's, and needs the viewport to be an ancestor of the grid. A thumbnail cut by
            // the edge is not contained and so not counted. The result is in ascending page order.
            if (view.contains(QRect(Grid()->mapTo(View(), thumb.topLeft()), thumb.size())))
            {
                pages.push_back(page);
            }
        }
        return pages;
    }
    bool IsInView(std::int32_t page) const
    {
        const std::vector<std::int32_t> pages = PagesInView();
        return std::find(pages.begin(), pages.end(), page) != pages.end();
    }
    // File > Export page… of the menu bar.
    void TriggerFileExportPage() const
    {
        QAction* pItem = nullptr;
        for (QAction* pMenu : m_pDialog->MenuBar()->actions())
        {
            // An entry of the menu bar without a menu gives an empty list instead of a null
            // pointer to follow.
            for (QAction* pAction :
                 pMenu->menu() != nullptr ? pMenu->menu()->actions() : QList<QAction*>())
            {
                // The ampersands that mark the keyboard shortcuts are taken out before comparing.
                // The dots of the item are the single character U+2026, so three full stops would
                // not match.
                if (pMenu->text().remove('&') == "File" &&
                    pAction->text().remove('&') == QStringLiteral("Export page\u2026"))
                {
                    pItem = pAction;
                }
            }
        }
        ASSERT_NE(pItem, nullptr);
        pItem->trigger();
    }
    // Runs glyphora-cli with the test's module maps; its standard error.
    std::string RunCli(const std::vector<std::string>& args) const
    {
        const CProgramRun run = RunProgram(GLYPHORA_CLI_PATH, args);
        // A failed run shows the program's own words in the test's output, which is usually where
        // the reason is.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.err;
    }

    CTempFolder m_data;
    // The files the user would pick, kept apart from the maps in m_data so that a test can count
    // what an export leaves here.
    CTempFolder m_files;
    // Has to come after m_data, whose path it takes when it is built; members are built in the
    // order they are declared.
    CScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.Path().c_str()};
    // Stands in for the dialogs: a test queues the path and type to choose in m_files and
    // m_saveTypes beforehand, and reads what was shown from m_saveDialogs and m_messages
    // afterwards. Declared before m_pDialog, so it outlives the window that is given it.
    CScriptedPlatform m_platform;
    std::string m_closeEventName = UniqueCloseEventName();
    std::unique_ptr<CVARNPainterDlg> m_pDialog;
};
} // namespace

TEST_F(PagesReachTest, SixtyFourPagesAndMoreAreInViewAtOnceAtTheWindowsSize)
{
    Open();
    const std::vector<std::int32_t> pages = PagesInView();
    // The number is a lower bound, not an exact layout; tests that need the true figure measure it
    // with PagesInView.
    EXPECT_GE(pages.size(), 64u);
    // The first pages, in order, none left out.
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        // Page i at place i means that the view starts at page 0 and has no gap: had page 10 been
        // cut off, place 10 would hold 11.
        EXPECT_EQ(pages[i], std::int32_t(i));
    }
    // Each whole thumbnail stands apart from the others.
    for (std::size_t i = 1; i < pages.size(); ++i)
    {
        // Compares each page with the one before it. Rectangles that merely touch share no pixel
        // and do not intersect, so a gap between thumbnails is not required.
        EXPECT_FALSE(Grid()->ThumbRect(pages[i - 1]).intersects(Grid()->ThumbRect(pages[i])));
    }
}

namespace
{
// A key sequence and the selection it must end in. The result is a function of the measured screen
// and row, so the cases hold whatever number of pages the window's size gives.
struct CKeyCase
{
    const char* name;
    std::int32_t start;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    // The selection expected (first, last) from the pages in view at once
    // with the view at the top (a screen) and the pages of a row.
    std::function<std::pair<std::int32_t, std::int32_t>(std::int32_t screen, std::int32_t row)>
        expected;
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// With a screen of 64 pages, for example, Page Down twice from 1 ends at 1 + 2 * 64 = 129, and
// Page Up from 511 at 447. The cases near an end start closer to it than one screen, so they must
// stop at 0 or 511 and not run past. With Shift the starting page stays as one end: from 10, End
// gives (10, 511), but Home gives (0, 10), where the moving end has become the first.
const CKeyCase kKeyCases[] = {
    {"HomeGoesToTheFirstPage",
     300,
     {{Qt::Key_Home, kNone}},
     [](auto, auto) { return std::pair(0, 0); }},
    {"EndGoesToTheLastPage",
     0,
     {{Qt::Key_End, kNone}},
     [](auto, auto) { return std::pair(511, 511); }},
    {"PageDownFromTheFirstGoesToTheFirstOfTheNextScreen",
     0,
     {{Qt::Key_PageDown, kNone}},
     [](std::int32_t screen, auto) { return std::pair(screen, screen); }},
    {"PageDownTwiceGoesTwoScreensOn",
     1,
     {{Qt::Key_PageDown, kNone}, {Qt::Key_PageDown, kNone}},
     [](std::int32_t screen, auto) { return std::pair(1 + 2 * screen, 1 + 2 * screen); }},
    {"PageDownNearTheEndStopsAtTheLastPage",
     500,
     {{Qt::Key_PageDown, kNone}},
     [](auto, auto) { return std::pair(511, 511); }},
    {"PageUpFromTheLastGoesAScreenBack",
     511,
     {{Qt::Key_PageUp, kNone}},
     [](std::int32_t screen, auto) { return std::pair(511 - screen, 511 - screen); }},
    {"PageUpNearTheStartStopsAtTheFirstPage",
     3,
     {{Qt::Key_PageUp, kNone}},
     [](auto, auto) { return std::pair(0, 0); }},
    {"PageDownThenPageUpComesBack",
     5,
     {{Qt::Key_PageDown, kNone}, {Qt::Key_PageUp, kNone}},
     [](auto, auto) { return std::pair(5, 5); }},
    {"ShiftEndExtendsToTheLastPage",
     10,
     {{Qt::Key_End, kShift}},
     [](auto, auto) { return std::pair(10, 511); }},
    {"ShiftHomeExtendsToTheFirstPage",
     10,
     {{Qt::Key_Home, kShift}},
     [](auto, auto) { return std::pair(0, 10); }},
    {"ShiftPageDownExtendsAScreen",
     0,
     {{Qt::Key_PageDown, kShift}},
     [](std::int32_t screen, auto) { return std::pair(0, screen); }},
    {"DownGoesARowOn",
     2,
     {{Qt::Key_Down, kNone}},
     [](auto, std::int32_t row) { return std::pair(2 + row, 2 + row); }},
    {"RightGoesAPageOn", 2, {{Qt::Key_Right, kNone}}, [](auto, auto) { return std::pair(3, 3); }},
};

class PagesKeyTest : public PagesReachTest, public ::testing::WithParamInterface<CKeyCase>
{
};
} // namespace

TEST_P(PagesKeyTest, MovesTheSelectionAndShowsItsPage)
{
    Open();
    const CKeyCase& row = GetParam();
    // With the view at the top.
    const std::vector<std::int32_t> inView = PagesInView();
    const std::int32_t screen = std::int32_t(inView.size());
    std::int32_t rowPages = 0;
    for (const std::int32_t page : inView)
    {
        // Pages whose thumbnail has the same top edge as page 0 make up the first row.
        rowPages += Grid()->ThumbRect(page).top() == Grid()->ThumbRect(0).top() ? 1 : 0;
    }
    // With a single page in a row, Down and Right would do the same and the two cases could not be
    // told apart.
    ASSERT_GT(rowPages, 1);
    Grid()->Select(row.start, row.start);
    for (const auto& [key, modifiers] : row.keys)
    {
        QTest::keyClick(Grid(), Qt::Key(key), modifiers);
    }
    const auto [first, last] = row.expected(screen, rowPages);
    EXPECT_EQ(Pages()->SelectionFirst(), first);
    EXPECT_EQ(Pages()->SelectionLast(), last);
    // Finds the end that the keys moved. For Shift+Home from 10 the selection is (0, 10): last is
    // still the start, so page 0 moved. For Shift+End it is (10, 511), so 511 did. When the keys
    // come back to the start, both ends are that page.
    const std::int32_t moved = last == row.start ? first : last;
    // Checked without running events first, so the key press itself has to have scrolled the grid.
    EXPECT_TRUE(IsInView(moved)) << "page " << moved << " is scrolled into view";
}

INSTANTIATE_TEST_SUITE_P(Keys, PagesKeyTest, ::testing::ValuesIn(kKeyCases), CaseName());

namespace
{
// What is typed and what must follow. The test selects page 7 beforehand, so a selected value of 7
// means that the selection was left alone.
struct CGoToCase
{
    const char* name;
    const char* typed;
    std::int32_t selected; // the page selected after Return
    const char* status;    // what the status line says why, or nullptr
};

// The field drops letters and takes three digits at most: "4a2" becomes 42 and "1023" stops at
// 102. That still lets 512 to 999 through, which is why these need a message of their own. An
// empty field changes nothing and gives no message.
const CGoToCase kGoToCases[] = {
    {"APageFarDown", "300", 300, nullptr},
    {"TheFirstPage", "0", 0, nullptr},
    {"TheLastPage", "511", 511, nullptr},
    {"NoPagePastTheLast", "512", 7, "There is no page 512; the pages are 0-511."},
    {"NoPage600", "600", 7, "There is no page 600; the pages are 0-511."},
    {"OnlyDigitsAreTaken", "4a2", 42, nullptr},
    {"NoFourthDigit", "1023", 102, nullptr},
    {"NothingTyped", "", 7, nullptr},
};

class GoToPageTest : public PagesReachTest, public ::testing::WithParamInterface<CGoToCase>
{
};
} // namespace

TEST_P(GoToPageTest, SelectsThePageTypedAndShowsIt)
{
    Open();
    // A widget reports focus only in the active window, and the check of the grid's focus at the
    // end depends on it.
    QApplication::setActiveWindow(m_pDialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    Grid()->Select(7, 7);
    QLineEdit* pField = Pages()->GoToPageField();
    pField->setFocus();
    QTest::keyClicks(pField, QString::fromLatin1(GetParam().typed));
    QTest::keyClick(pField, Qt::Key_Return);
    EXPECT_EQ(Pages()->SelectionFirst(), GetParam().selected);
    EXPECT_EQ(Pages()->SelectionLast(), GetParam().selected);
    if (GetParam().status != nullptr)
    {
        EXPECT_EQ(Pages()->StatusLabel()->text().toStdString(), GetParam().status);
    }
    else
    {
        // The line may well say something else, so only the refusal's opening words are ruled out.
        EXPECT_FALSE(Pages()->StatusLabel()->text().startsWith("There is no page"));
    }
    // Runs events while it waits, so the scrolling may happen after the key press has returned.
    EXPECT_TRUE(RunEventsUntil([&] { return IsInView(GetParam().selected); }));
    // Where the selection stayed at 7, nothing is said here about where the focus goes.
    if (GetParam().selected != 7)
    {
        EXPECT_TRUE(Grid()->hasFocus()) << "the keys go on in the grid";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GoToPageTest, ::testing::ValuesIn(kGoToCases), CaseName());

TEST_F(PagesReachTest, TheZoomChangesTheThumbnailsAndKeepsTheSelectedPageInView)
{
    Open();
    Grid()->Select(200, 200);
    ASSERT_TRUE(RunEventsUntil([&] { return IsInView(200); }));
    QComboBox* pBox = Pages()->ZoomBox();
    // The sizes that the zoom's items name, small to large.
    const QSize kSizes[] = {{64, 32}, {128, 64}, {256, 128}};
    // One step is complete when three things agree: the box's item, the thumbnail's size and page
    // 200 wholly in view. Zooming moves each page to another place in the grid, so without
    // scrolling along the selected page would be lost.
    const auto zoomIs = [&](int index)
    {
        return pBox->currentIndex() == index && Grid()->ThumbRect(200).size() == kSizes[index] &&
               IsInView(200);
    };
    EXPECT_TRUE(zoomIs(0));
    QTest::keyClick(Grid(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(1); }));
    // Plus shares its key with the equals sign on many keyboards, so Ctrl with that key has to
    // zoom in without Shift as well.
    QTest::keyClick(Grid(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(2); }));
    QTest::keyClick(Grid(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(2); })) << "large is the largest";
    QTest::keyClick(Grid(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(1); }));
    // Ctrl and the wheel: a notch (120) towards the user zooms out; a
    // touchpad's half notches add up to one step.
    const auto wheel = [&](int angle)
    {
        // The pointer is put on page 200, in the grid's coordinates as a wheel event expects; the
        // global position is derived from the same point.
        const QPointF at = Grid()->ThumbRect(200).center();
        QWheelEvent event(at, Grid()->mapToGlobal(at), {}, {0, angle}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once and leaves ownership with the caller, so the event can live
        // on the stack.
        QApplication::sendEvent(Grid(), &event);
    };
    wheel(-120);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(0); }));
    wheel(60);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(0); })) << "half a notch is no step yet";
    // 60 + 60 = 120 completes the notch, so the grid has to carry the first half over from the
    // event before.
    wheel(60);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(1); }));
    // The other direction: so far the box followed the grid, now the grid follows the box.
    pBox->setCurrentIndex(2);
    EXPECT_TRUE(RunEventsUntil([&] { return zoomIs(2); })) << "the box sets the zoom";
}

// A small thumbnail's pixel is the mean of the four module pixels under it,
// so that a line one module pixel wide, on an odd row or column, stays in
// sight (halfway between the panel's dark and the lit colour) instead of
// falling between the pixels kept.
TEST_F(PagesReachTest, ASmallThumbnailKeepsALineOfOnePixel)
{
    // Two lines, row 11 and column 13, both odd on purpose: keeping just the even rows and columns
    // would drop them both.
    OledPageImage image{};
    for (std::int32_t x = 0; x < kPageColumns; ++x)
    {
        image.SetLit(x, 11, true);
    }
    for (std::int32_t y = 0; y < kPageRows; ++y)
    {
        image.SetLit(13, y, true);
    }
    Open([&](CPageMap& map) { map.MarkWritten(0, image, {"lines.bmp", {}, {}}, 1); });
    Grid()->Select(1, 1); // no selection frame round page 0
    const QImage shown = Grid()->grab().toImage();
    const QRect thumb = Grid()->ThumbRect(0);
    ASSERT_EQ(thumb.size(), QSize(64, 32));
    const auto isBetween = [](QRgb colour)
    {
        // The mean of a lit and a dark pixel, each component within 8.
        const QColor dark(kModuleDarkColour);
        const QColor lit(kModuleLitColour);
        const QColor got(colour);
        // The tolerance of 8 leaves room for the rounding of the mean; the check still needs a
        // colour near the middle in all three components.
        return std::abs(got.red() - (dark.red() + lit.red()) / 2) <= 8 &&
               std::abs(got.green() - (dark.green() + lit.green()) / 2) <= 8 &&
               std::abs(got.blue() - (dark.blue() + lit.blue()) / 2) <= 8;
    };
    // The grab is in device pixels while ThumbRect is in logical ones, so the origin is scaled by
    // the ratio.
    const QPoint origin = thumb.topLeft() * shown.devicePixelRatio();
    // Small pixel (40, 5) covers columns 80-81 and rows 10-11, where the two pixels of row 11 are
    // lit: two of four, hence the middle colour. Likewise (6, 20) covers columns 12-13 and has the
    // two of column 13.
    EXPECT_TRUE(isBetween(shown.pixel(origin + QPoint(40, 5)))) << "row 11 in row 5";
    EXPECT_TRUE(isBetween(shown.pixel(origin + QPoint(6, 20)))) << "column 13 in column 6";
    // Columns 80-81 and rows 40-41 meet neither line, and the mean of four dark pixels is exactly
    // the dark colour, so no tolerance is needed.
    EXPECT_EQ(shown.pixel(origin + QPoint(40, 20)), kModuleDarkColour) << "nothing lit there";
}

TEST_F(PagesReachTest, EveryControlOfTheTabSaysWhatItDoes)
{
    Open();
    std::vector<QWidget*> controls = {Grid()};
    for (QWidget* pWidget : Pages()->findChildren<QWidget*>())
    {
        // A spin box and an editable combo box hold a line edit of their own. That inner field is
        // left out, because the box around it is the control and is checked itself.
        if (qobject_cast<QAbstractButton*>(pWidget) != nullptr ||
            qobject_cast<QComboBox*>(pWidget) != nullptr ||
            qobject_cast<QSpinBox*>(pWidget) != nullptr ||
            (qobject_cast<QLineEdit*>(pWidget) != nullptr &&
             qobject_cast<QSpinBox*>(pWidget->parentWidget()) == nullptr &&
             qobject_cast<QComboBox*>(pWidget->parentWidget()) == nullptr))
        {
            controls.push_back(pWidget);
        }
    }
    // Keeps the loop below from passing on a list that came out short, for instance when the
    // search finds nothing.
    EXPECT_GE(controls.size(), 14u);
    for (const QWidget* pControl : controls)
    {
        EXPECT_FALSE(pControl->toolTip().isEmpty())
            << pControl->metaObject()->className() << " "
            << pControl->property("text").toString().toStdString();
    }
}

namespace
{
// One export, by its file name and the type picked in the dialog. Both count, because the name's
// ending goes first and the type decides where the ending says nothing.
struct CExportCase
{
    const char* name;
    std::int32_t first;
    std::int32_t last;
    const char* file; // the file's name
    int type; // the type chosen in the save dialog: page images, C source, C header, BMP picture
    const char* format; // what the name or else the type says, as glyphora-cli's --format
};

const CExportCase kExportCases[] = {
    {"OnePageAsBin", 4, 4, "logo.bin", 0, "bin"},
    {"OnePageAsC", 4, 4, "logo.c", 1, "c"},
    {"SeveralPagesAsBin", 3, 6, "walk.bin", 0, "bin"},
    {"SeveralPagesAsAHeader", 3, 6, "walk.h", 2, "c"},
    {"ANameThatIsNoIdentifier", 5, 6, "2 frames-of.C", 1, "c"},
    {"TheNameSaysTheFormatWhateverTheType", 3, 4, "walk.bin", 2, "bin"},
    {"ANameWithoutAnEndingTakesTheType", 3, 4, "walk", 1, "c"},
    {"ANameOfAnotherEndingTakesTheType", 3, 3, "page.txt", 2, "c"},
    {"APictureNameIsABmpPictureWhateverTheType", 3, 3, "page.bmp", 0, "bmp"},
    {"APictureNameInCapitals", 5, 5, "PAGE.BMP", 1, "bmp"},
    {"ANameWithoutAnEndingTakesTheBmpType", 4, 4, "logo", 3, "bmp"},
};

// Its cases serve two tests: the Pages tab's export of recorded pages and the File menu's export
// of the canvas.
class ExportPagesTest : public PagesReachTest, public ::testing::WithParamInterface<CExportCase>
{
};
} // namespace

TEST_P(ExportPagesTest, WritesWhatTheCommandLinesPagesExportWrites)
{
    const CExportCase& row = GetParam();
    OpenWithPagesThreeToSix();
    // The window and the command line write the same file name into a folder each. Whatever the
    // output takes from its name is then equal on both sides, and the bytes can be compared whole.
    std::filesystem::create_directories(m_files.Path() / "window");
    std::filesystem::create_directories(m_files.Path() / "cli");
    const std::filesystem::path written = m_files.Path() / "window" / row.file;
    m_platform.m_files.push_back(QString::fromStdString(written.string()));
    m_platform.m_saveTypes.push_back(row.type);
    Grid()->Select(row.first, row.last);
    ASSERT_TRUE(Pages()->ExportButton()->isEnabled());
    Pages()->ExportButton()->click();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_platform.m_messages.empty()) << m_platform.m_messages.front().text.toStdString();
    const std::filesystem::path expected = m_files.Path() / "cli" / row.file;
    // The format is passed outright, so the command line makes the reference without choosing by
    // ending or type as the window has to.
    RunCli({"pages", "export", std::to_string(row.first), std::to_string(row.last), "-o",
            expected.string(), "--format", row.format});
    ASSERT_TRUE(std::filesystem::exists(expected));
    EXPECT_EQ(ReadBytes(written), ReadBytes(expected));
    ASSERT_EQ(m_platform.m_saveDialogs.size(), 1u);
    EXPECT_TRUE(m_platform.m_saveDialogs[0].filter.contains("*.bin"));
    EXPECT_TRUE(m_platform.m_saveDialogs[0].filter.contains("*.c"));
    EXPECT_TRUE(m_platform.m_saveDialogs[0].filter.contains("*.h"));
    // A BMP picture is offered for one page only, as it holds one.
    EXPECT_EQ(m_platform.m_saveDialogs[0].filter.contains("*.bmp"), row.first == row.last);
    EXPECT_TRUE(Pages()->StatusLabel()->text().contains(QString::fromUtf8(row.file)));
}

// Each of the 11 rows runs with both tests of the class, the one above and the one below.
INSTANTIATE_TEST_SUITE_P(Files, ExportPagesTest, ::testing::ValuesIn(kExportCases), CaseName());

TEST_P(ExportPagesTest, FileExportPageWritesWhatTheCommandLinesConvertWritesOfThePicture)
{
    const CExportCase& row = GetParam();
    Open();
    const std::filesystem::path picture = m_files.Path() / "picture.bmp";
    // No page is recorded here; the picture comes from a file opened in the editor. The canvas is
    // one page, so row.last plays no part, and the rows for several pages add their names and
    // types.
    ASSERT_TRUE(WritePagePicture(Pattern(std::uint8_t(row.first)), picture));
    ASSERT_TRUE(m_pDialog->Page()->OpenPicture(QString::fromStdString(picture.string())));
    std::filesystem::create_directories(m_files.Path() / "window");
    std::filesystem::create_directories(m_files.Path() / "cli");
    const std::filesystem::path written = m_files.Path() / "window" / row.file;
    m_platform.m_files.push_back(QString::fromStdString(written.string()));
    m_platform.m_saveTypes.push_back(row.type);
    TriggerFileExportPage();
    // No refusal; the word of the export written, naming the file.
    EXPECT_EQ(m_platform.MessageTexts(),
              std::vector<QString>{
                  QStringLiteral("The canvas written to %1.").arg(QString::fromUtf8(row.file))});
    const std::filesystem::path expected = m_files.Path() / "cli" / row.file;
    RunCli({"convert", picture.string(), "-o", expected.string(), "--format", row.format});
    EXPECT_EQ(ReadBytes(written), ReadBytes(expected));
    ASSERT_EQ(m_platform.m_saveDialogs.size(), 1u);
    // Offered in every row, unlike on the Pages tab, since the canvas is a single page.
    EXPECT_TRUE(m_platform.m_saveDialogs[0].filter.contains("*.bmp"));
    // The proposal keeps the open picture's stem and changes the ending.
    EXPECT_EQ(m_platform.m_saveDialogs[0].proposedName, "picture.bin");
}

namespace
{
// An export that has to fail, with the exact words of the one message box. place runs after the
// window is open and may first create what stands in the way.
struct CRefusalCase
{
    const char* name;
    // Makes the file's place in the folder; the path chosen in the dialog.
    std::function<std::filesystem::path(const std::filesystem::path& folder,
                                        const std::filesystem::path& mapFolder)>
        place;
    std::int32_t first;
    std::int32_t last;
    const char* message; // the message box's text, FILE the file's name
    bool bDialog;        // whether the save dialog was shown
};

// Pages 3 to 6 are recorded. Asking for 5 to 8 therefore lacks 7 and 8, and is refused before a
// file name is even asked for; the other rows fail after the dialog.
const CRefusalCase kRefusalCases[] = {
    {"APageNotRecorded", [](const auto& folder, const auto&) { return folder / "pages.bin"; }, 5, 8,
     "Nothing was written: the module map holds no picture of pages 7-8.", false},
    {"AFolderThatIsNotThere",
     [](const auto& folder, const auto&) { return folder / "gone" / "pages.bin"; }, 3, 4,
     "pages.bin cannot be written: No such file or directory. Nothing was written.", true},
    {"AFolderOfThatName",
     [](const auto& folder, const auto&)
     {
         std::filesystem::create_directory(folder / "pages.c");
         return folder / "pages.c";
     },
     3, 4, "pages.c cannot be written: Is a directory. Nothing was written.", true},
    {"ADeviceWithoutRoom",
     [](const auto& folder, const auto&)
     {
         // /dev/full opens like any file but fails each write for lack of space, so this row
         // reaches an error that comes after opening. The link gives it a name in the test's
         // folder.
         std::filesystem::create_symlink("/dev/full", folder / "full.bin");
         return folder / "full.bin";
     },
     3, 4, "full.bin cannot be written: No space left on device. Nothing was written.", true},
    {"AFileOfTheModuleMaps", [](const auto&, const auto& maps) { return maps / "default.bin"; }, 3,
     4, "default.bin is a file of the module map; nothing was written.", true},
    // As glyphora-cli pages export says it.
    {"SeveralPagesIntoABmpPicture",
     [](const auto& folder, const auto&) { return folder / "walk.bmp"; }, 3, 6,
     "walk.bmp was not written: a BMP picture holds one page, not 4.", true},
};

class ExportRefusalTest : public PagesReachTest, public ::testing::WithParamInterface<CRefusalCase>
{
};
} // namespace

TEST_P(ExportRefusalTest, NamesTheFileAndTheReasonAndWritesNothing)
{
    const CRefusalCase& row = GetParam();
    OpenWithPagesThreeToSix();
    const std::vector<std::uint8_t> mapBefore = ReadBytes(MapFolder() / "default.pages");
    const std::filesystem::path path = row.place(m_files.Path(), MapFolder());
    // Noted after place has run, because some rows create a folder or a link at that path; for
    // those, unchanged means that it is still there.
    const bool bExisted = std::filesystem::exists(path);
    m_platform.m_files.push_back(QString::fromStdString(path.string()));
    Grid()->Select(row.first, row.last);
    Pages()->ExportButton()->click();
    // Ends the test before the first message is read from a list that may be empty.
    ASSERT_EQ(m_platform.m_messages.size(), 1u);
    EXPECT_EQ(m_platform.m_messages[0].text.toStdString(), row.message);
    EXPECT_EQ(m_platform.m_saveDialogs.size(), row.bDialog ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(path), bExisted) << "no file made";
    EXPECT_EQ(ReadBytes(MapFolder() / "default.pages"), mapBefore);
    // No temporary file is left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_files.Path()))
    {
        ++files;
    }
    // One entry is what place created itself; anything above that was left by the export. Rows
    // that create nothing must leave the folder empty, including the one whose path lies among the
    // module maps.
    EXPECT_EQ(files, bExisted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, ExportRefusalTest, ::testing::ValuesIn(kRefusalCases), CaseName());

namespace
{
// How the file of the picture open in the editor, or one that a lost write
// would take with it, is named in the save dialog.
struct COpenPictureCase
{
    const char* name;
    // The path typed in the dialog, made beside the picture or the module maps.
    std::function<std::filesystem::path(const std::filesystem::path& picture,
                                        const std::filesystem::path& mapFolder)>
        place;
    bool bFromPagesTab; // Export pages… of page 4, else File > Export page…
    const char* message;
};

// The rows reach one file by different names. Comparing path texts would miss all but the plain
// path, and resolving links would still miss a hard link, which is a second name of equal
// standing; there the identity of the file itself has to be compared.
const COpenPictureCase kOpenPictureCases[] = {
    {"ItsOwnPath", [](const auto& picture, const auto&) { return picture; }, false,
     "pic.bmp is the picture open in the editor; nothing was written."},
    {"AnotherPathToIt",
     [](const auto& picture, const auto&)
     { return picture.parent_path() / "." / ".." / picture.parent_path().filename() / "pic.bmp"; },
     false, "pic.bmp is the picture open in the editor; nothing was written."},
    {"AHardLink",
     [](const auto& picture, const auto&)
     {
         std::filesystem::create_hard_link(picture, picture.parent_path() / "hard.bmp");
         return picture.parent_path() / "hard.bmp";
     },
     false, "hard.bmp is the picture open in the editor; nothing was written."},
    {"ASymbolicLink",
     [](const auto& picture, const auto&)
     {
         // The target is a bare file name, which the system resolves from the link's own folder,
         // where the picture lies.
         std::filesystem::create_symlink(picture.filename(), picture.parent_path() / "soft.bin");
         return picture.parent_path() / "soft.bin";
     },
     false, "soft.bin is the picture open in the editor; nothing was written."},
    {"ItsOwnPathFromThePagesTab", [](const auto& picture, const auto&) { return picture; }, true,
     "pic.bmp is the picture open in the editor; nothing was written."},
    {"AHardLinkFromThePagesTab",
     [](const auto& picture, const auto&)
     {
         std::filesystem::create_hard_link(picture, picture.parent_path() / "hard.c");
         return picture.parent_path() / "hard.c";
     },
     true, "hard.c is the picture open in the editor; nothing was written."},
    {"TheModuleMapItself", [](const auto&, const auto& maps) { return maps / "default.pages"; },
     false, "default.pages is a file of the module map; nothing was written."},
    {"ASymbolicLinkToTheModuleMap",
     [](const auto& picture, const auto& maps)
     {
         // The map lies in another folder, so the link holds its path from MapFolder and not a
         // bare name.
         std::filesystem::create_symlink(maps / "default.pages", picture.parent_path() / "m.bin");
         return picture.parent_path() / "m.bin";
     },
     true, "m.bin is a file of the module map; nothing was written."},
};

class ExportOpenPictureTest : public PagesReachTest,
                              public ::testing::WithParamInterface<COpenPictureCase>
{
};
} // namespace

TEST_P(ExportOpenPictureTest, IsRefusedAndTheFileKeepsEveryByte)
{
    const COpenPictureCase& row = GetParam();
    OpenWithPagesThreeToSix();
    // The user's own picture: 24 bits a pixel, colours the page cannot hold.
    const std::filesystem::path picture = m_files.Path() / "pic.bmp";
    QImage colours(128, 64, QImage::Format_RGB888);
    for (int y = 0; y < colours.height(); ++y)
    {
        for (int x = 0; x < colours.width(); ++x)
        {
            // Each component stays within a byte: x * 2 reaches 254, y * 4 reaches 252 and x + y
            // reaches 190.
            colours.setPixelColor(x, y, QColor(x * 2, y * 4, (x + y) % 256));
        }
    }
    ASSERT_TRUE(colours.save(QString::fromStdString(picture.string()), "BMP"));
    ASSERT_TRUE(m_pDialog->Page()->OpenPicture(QString::fromStdString(picture.string())));
    const std::vector<std::uint8_t> pictureBefore = ReadBytes(picture);
    // The headers take 14 + 40 = 54 bytes. A row is 128 * 3 = 384 bytes, already a multiple of
    // four, so BMP adds no padding and the total is 54 + 24576 = 24630.
    ASSERT_EQ(pictureBefore.size(), 54u + 128u * 64u * 3u) << "a 24-bit BMP";
    const std::vector<std::uint8_t> mapBefore = ReadBytes(MapFolder() / "default.pages");
    // Links are made only now, when the picture is open and its bytes are noted, so the editor
    // knows the file by its plain path.
    const std::filesystem::path path = row.place(picture, MapFolder());
    m_platform.m_files.push_back(QString::fromStdString(path.string()));
    if (row.bFromPagesTab)
    {
        // Page 4 is recorded, so the refusal can come only from the chosen file and not from a
        // missing picture.
        Grid()->Select(4, 4);
        Pages()->ExportButton()->click();
    }
    else
    {
        TriggerFileExportPage();
    }
    // The dialog was shown, so the refusal answers the path that was picked there.
    ASSERT_EQ(m_platform.m_saveDialogs.size(), 1u);
    ASSERT_EQ(m_platform.m_messages.size(), 1u);
    EXPECT_EQ(m_platform.m_messages[0].text.toStdString(), row.message);
    EXPECT_EQ(ReadBytes(picture), pictureBefore);
    EXPECT_EQ(ReadBytes(MapFolder() / "default.pages"), mapBefore);
    // The editor still holds the picture under its first path; a refused export must not switch it
    // to the name that was typed.
    EXPECT_EQ(m_pDialog->Page()->PictureFile().toStdString(), picture.string());
}

INSTANTIATE_TEST_SUITE_P(Files, ExportOpenPictureTest, ::testing::ValuesIn(kOpenPictureCases),
                         CaseName());
