/*
 * Checks the program around the editor page: the main window's look and geometry, how its modal
 * run ends, the conversion of dialog units to pixels, file filters and the command line. The
 * window tests take a ready dialog, its scripted platform and the name of its close event from
 * their fixture. Tests that enter exec() first queue what should end it, plus a watchdog, because
 * exec() blocks until the dialog closes. Conversion and parsing run over tables with one row for
 * each case.
 */
#include "app/CMainSheet.h"
#include "app/CVARNPainterDlg.h"
#include "app/CommandLine.h"
#include "editor/PageLayout.h"
#include "editor/PageTemplate.h"
#include "tests/editor/CMainWindowTest.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/TestPrinting.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using MainWindowTest = CMainWindowTest;

TEST_F(MainWindowTest, ShowsTheCaptionAndTheEditorTab)
{
    EXPECT_EQ(m_pDialog->windowTitle(), "Glyphora V1.0");
    QTabWidget* pTabs = m_pDialog->Sheet()->Tabs();
    ASSERT_EQ(pTabs->count(), 1);
    EXPECT_EQ(pTabs->tabText(0), "Editor");
    EXPECT_EQ(pTabs->widget(0), m_pDialog->Page());
    EXPECT_FALSE(m_pDialog->windowIcon().isNull());
}

TEST_F(MainWindowTest, CannotBeMinimizedMaximizedOrResized)
{
    const Qt::WindowFlags flags = m_pDialog->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are what fix the window's size.
    EXPECT_EQ(m_pDialog->minimumSize(), m_pDialog->maximumSize());
    // The client area keeps the template's size; the menu bar above it adds
    // its own height and nothing else.
    const CDialogBaseUnits& units = m_pDialog->Page()->BaseUnits();
    // With base units of 6 by 13, for example, 525 * 6 / 4 = 787.5 and 251 * 13 / 8 = 407.875 give
    // 788 by 408 pixels.
    EXPECT_EQ(m_pDialog->ClientArea()->size(), QSize(units.MapX(525), units.MapY(251)));
    EXPECT_EQ(m_pDialog->size(),
              QSize(units.MapX(525), units.MapY(251) + m_pDialog->MenuBar()->height()));
}

TEST_F(MainWindowTest, SheetLiesSevenPixelsLeftOfAndAboveTheClientArea)
{
    EXPECT_EQ(m_pDialog->SheetMarker()->pos(), QPoint(0, 0));
    // pos() counts from the parent widget, so these offsets hold wherever the window stands on the
    // screen.
    EXPECT_EQ(m_pDialog->Sheet()->pos(), QPoint(-7, -7));
    EXPECT_EQ(m_pDialog->ClientArea()->pos(), QPoint(0, m_pDialog->MenuBar()->height()));
    EXPECT_EQ(m_pDialog->MenuBar()->pos(), QPoint(0, 0));
}

TEST_F(MainWindowTest, HoldsTheWholePage)
{
    // The page is nested inside other widgets, so its corner is first converted to the window's
    // coordinates; mapTo() needs the window to be an ancestor of the page.
    const QRect page(m_pDialog->Page()->mapTo(m_pDialog.get(), QPoint(0, 0)),
                     m_pDialog->Page()->size());
    EXPECT_TRUE(m_pDialog->rect().contains(page));
}

TEST_F(MainWindowTest, EscapeDoesNotCloseTheWindow)
{
    // The window has to be visible first, or the last check would prove nothing. QDialog by
    // default rejects on Escape, which would hide it.
    m_pDialog->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pDialog.get(), &escape);
    EXPECT_TRUE(m_pDialog->isVisible());
}

// Closing from the frame ends the modal run; destroying the window then
// closes the port (the close event is set) and says so in the debug output.
TEST_F(MainWindowTest, ClosingEndsTheRunAndClosesThePort)
{
    bool bWatchdogFired = false;
    // A zero timer fires only once an event loop runs, so the close arrives inside exec().
    QTimer::singleShot(0, m_pDialog.get(), [this] { m_pDialog->close(); });
    // If close() does not end the run, this does after 20 seconds, and the test fails instead of
    // hanging. The dialog is the timer's context, so destroying it also drops the timer.
    QTimer::singleShot(20000, m_pDialog.get(),
                       [&]
                       {
                           bWatchdogFired = true;
                           m_pDialog->reject();
                       });
    m_pDialog->exec();
    EXPECT_FALSE(bWatchdogFired);
    // Checked on both sides of reset(): ending the run alone must not set the event, destroying
    // the window must.
    EXPECT_FALSE(TakeCloseEvent(m_closeEventName));
    m_pDialog.reset();
    EXPECT_TRUE(TakeCloseEvent(m_closeEventName));
    EXPECT_EQ(m_platform.m_debugOutput, std::vector<QString>{"OnDestroy!"});
}

// A quit request posted while the page starts ends the modal run as soon as
// it begins, with nothing more from the user.
TEST(QuitRequest, EndsTheModalRunAsSoonAsItBegins)
{
    // Two platforms share the work: the scripted one only records the quit request the dialog
    // makes while starting, and the Qt one then posts it for real.
    const std::unique_ptr<CPlatform> pPlatform = CreateQtPlatform();
    CScriptedPlatform script;
    const std::string closeEvent = UniqueCloseEventName();
    // No such device exists, so the start fails and asks to quit. The script is declared before
    // the dialog and therefore outlives it.
    CVARNPainterDlg dialog(script, CPageSetup{"/dev/glyphora-no-such-port", closeEvent});
    dialog.OnInitDialog();
    // Has to be an ASSERT: front() on an empty vector is undefined.
    ASSERT_EQ(script.m_quitRequests, std::vector<int>{0});
    // Posted before exec() on purpose: the request has to wait for the event loop and not get lost
    // because none runs yet.
    pPlatform->PostQuitRequest(script.m_quitRequests.front());

    // A run that would wait for the user is ended by the watchdog instead.
    bool bWatchdogFired = false;
    QTimer::singleShot(20000, &dialog,
                       [&]
                       {
                           bWatchdogFired = true;
                           dialog.reject();
                       });
    dialog.exec();
    EXPECT_FALSE(bWatchdogFired);
    // A named semaphore outlives the process unless it is unlinked. Unlinking removes only the
    // name, so the dialog, still alive here, is not disturbed.
    sem_unlink(closeEvent.c_str());
}

TEST(PageLayout, CanvasLiesInsideItsFrameWhateverTheFont)
{
    // The canvas is fixed at 640 by 320 pixels while the frame grows and shrinks with the font. At
    // a base width of 4 the frame's 435 units would be just 435 pixels, so the small fonts are the
    // hard cases.
    for (int pixels : {6, 8, 11, 14, 20})
    {
        QFont font = DialogFont();
        font.setPixelSize(pixels);
        const CDialogBaseUnits units = PageBaseUnits(font);
        const QRect canvas(QPoint(units.MapX(8), units.MapY(11)), QSize(640, 320));
        EXPECT_TRUE(CanvasFrameInside(units, font).contains(canvas)) << pixels;
        // Nothing of the right-hand column overlaps the frame.
        EXPECT_LT(units.MapX(3 + 435), units.MapX(441)) << pixels;
    }
}

// One rectangle in dialog units and the pixels it should become, for a given pair of base units.
struct MapCase
{
    const char* name;
    // GoogleTest finds this by argument type and prints the name instead of the raw bytes.
    friend void PrintTo(const MapCase& test, std::ostream* pStream) { *pStream << test.name; }
    CDialogBaseUnits units;
    int x, y, cx, cy;
    QRect pixels;
};

// Each edge is converted on its own: x * baseX / 4 and y * baseY / 8, rounded
// half away from zero.
const MapCase kMapCases[] = {
    {"Placeholder", {6, 13}, 8, 11, 20, 20, QRect(12, 18, 30, 32)},
    {"CanvasFrame", {6, 13}, 3, 2, 435, 210, QRect(5, 3, 652, 342)},
    {"PageNumberEdit", {6, 13}, 493, 11, 23, 14, QRect(740, 18, 34, 23)},
    {"WiderFont", {7, 15}, 455, 29, 50, 14, QRect(796, 54, 88, 27)},
};

class DialogUnitTest : public ::testing::TestWithParam<MapCase>
{
};

TEST_P(DialogUnitTest, ConvertsEachEdge)
{
    const MapCase& test = GetParam();
    // For Placeholder the top is 11 * 13 / 8 = 17.875, so 18, and the bottom 31 * 13 / 8 = 50.375,
    // so 50: a height of 32. Converting the height of 20 by itself would give 32.5 and thus 33.
    EXPECT_EQ(test.units.MapRect(test.x, test.y, test.cx, test.cy), test.pixels);
}

INSTANTIATE_TEST_SUITE_P(Rects, DialogUnitTest, ::testing::ValuesIn(kMapCases), CaseName());

TEST(PlatformFilter, BarSeparatedFilterBecomesQtNameFilters)
{
    // The filter is a list of label and pattern pairs. Qt reads the patterns from the parentheses,
    // so a label that already has them stays as it is, while a bare one gets them added, with
    // spaces for semicolons.
    EXPECT_EQ(QtNameFilters("BMP (*.bmp)|*.bmp"), QStringList{"BMP (*.bmp)"});
    EXPECT_EQ(QtNameFilters("Pictures|*.bmp;*.dib|All files (*.*)|*.*"),
              (QStringList{"Pictures (*.bmp *.dib)", "All files (*.*)"}));
}

struct CommandLineCase
{
    const char* name;
    friend void PrintTo(const CommandLineCase& test, std::ostream* pStream)
    {
        *pStream << test.name;
    }
    // The first entry is the program's name, as in argv.
    QStringList arguments;
    CCommandLine::Action action;
    // In rows that expect Fail, this and bSimulate are not compared.
    std::string device;
    bool bSimulate;
};

// Help still reports the simulate option given before it, while a port together with simulate is
// refused.
const CommandLineCase kCommandLineCases[] = {
    {"Nothing", {"glyphora"}, CCommandLine::Action::Run, "", false},
    {"Port",
     {"glyphora", "--port", "/dev/ttyUSB0"},
     CCommandLine::Action::Run,
     "/dev/ttyUSB0",
     false},
    {"PortWithEquals",
     {"glyphora", "--port=/dev/pts/3"},
     CCommandLine::Action::Run,
     "/dev/pts/3",
     false},
    {"Simulate", {"glyphora", "--simulate"}, CCommandLine::Action::Run, "", true},
    {"Help", {"glyphora", "--simulate", "--help"}, CCommandLine::Action::ShowHelp, "", true},
    {"Version", {"glyphora", "--version"}, CCommandLine::Action::ShowVersion, "", false},
    {"PortWithoutDevice", {"glyphora", "--port"}, CCommandLine::Action::Fail, "", false},
    {"EmptyDevice", {"glyphora", "--port="}, CCommandLine::Action::Fail, "", false},
    {"PortAndSimulate",
     {"glyphora", "--port", "/dev/ttyS0", "--simulate"},
     CCommandLine::Action::Fail,
     "/dev/ttyS0",
     true},
    {"Unknown", {"glyphora", "--baud", "9600"}, CCommandLine::Action::Fail, "", false},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, Parses)
{
    const CommandLineCase& test = GetParam();
    const CCommandLine line = ParseCommandLine(test.arguments);
    EXPECT_EQ(line.action, test.action);
    // Holds in both directions: a failure must explain itself, and a success must leave the error
    // empty.
    EXPECT_EQ(line.action == CCommandLine::Action::Fail, !line.error.isEmpty());
    if (line.action != CCommandLine::Action::Fail)
    {
        EXPECT_EQ(line.device, test.device);
        EXPECT_EQ(line.bSimulate, test.bSimulate);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCommandLineCases),
                         CaseName());
