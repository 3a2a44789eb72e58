#include "app/CMainSheet.h"
#include "app/CStopSignalWatcher.h"
#include "app/CVARNPainterDlg.h"
#include "app/CommandLine.h"
#include "app/LegalTexts.h"
#include "editor/PageLayout.h"
#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/CWindowUnderTest.h"
#include "tests/editor/TestPrinting.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// Runs the dialog modally until it closes; false when it was still open
// after a generous wait and had to be closed by force.
bool ExecUntilClosed(QDialog& dialog)
{
    bool bStuck = false;
    QTimer::singleShot(30000, &dialog,
                       [&]
                       {
                           bStuck = true;
                           dialog.reject();
                       });
    dialog.exec();
    return !bStuck;
}

class MainWindowTest : public CWindowUnderTest
{
protected:
    // Erase of pages 0-511, long enough to close the window during it; the
    // answers go to its question and to those of the closes.
    void StartLongErase(std::deque<MessageAnswer> answers)
    {
        CPainterPage* pPage = m_pDialog->Page();
        static_cast<QLineEdit*>(pPage->Control(kIdStartPage))->setText("0");
        static_cast<QLineEdit*>(pPage->Control(kIdEndPage))->setText("511");
        m_platform.m_answers = std::move(answers);
        static_cast<QAbstractButton*>(pPage->Control(kIdErase))->click();
    }

    // Runs the window, closing it once the module has the erase's first
    // frame and again once it has one more frame after that, until it
    // closes. Gives whether the command still ran, the window open, at the
    // second close.
    bool CloseTwiceDuringTheCommand()
    {
        CPainterPage* pPage = m_pDialog->Page();
        bool bRunningAfterFirst = false;
        std::optional<std::size_t> receivedAtFirst;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout,
                         [&]
                         {
                             const std::size_t received = m_module.Received().size();
                             if (!receivedAtFirst && received >= 1 + 3) // the probe, a frame
                             {
                                 receivedAtFirst = received;
                                 m_pDialog->close();
                             }
                             else if (receivedAtFirst && received >= *receivedAtFirst + 3)
                             {
                                 watch.stop();
                                 bRunningAfterFirst =
                                     pPage->IsCommandRunning() && m_pDialog->isVisible();
                                 m_pDialog->close();
                             }
                         });
        watch.start();
        EXPECT_TRUE(ExecUntilClosed(*m_pDialog));
        return bRunningAfterFirst;
    }
};
} // namespace

TEST_F(MainWindowTest, ShowsTheCaptionAndTheEditorTab)
{
    EXPECT_EQ(m_pDialog->windowTitle(), "Glyphora V1.0");
    QTabWidget* pTabs = m_pDialog->Sheet()->Tabs();
    ASSERT_EQ(pTabs->count(), 2);
    EXPECT_EQ(pTabs->tabText(0), "Editor");
    EXPECT_EQ(pTabs->widget(0), m_pDialog->Page());
    EXPECT_EQ(pTabs->currentIndex(), 0);
    // The Pages tab beside it, of the editor page's size.
    EXPECT_EQ(pTabs->tabText(1), "Pages");
    EXPECT_EQ(pTabs->widget(1)->size(), m_pDialog->Page()->size());
    EXPECT_FALSE(m_pDialog->windowIcon().isNull());
}

TEST_F(MainWindowTest, IconsArePicturesOneTwoNineSmallAndOneTwoEightLarge)
{
    // Against the picture files themselves: an icon records the sizes it was
    // given even when its files cannot be read. Compared premultiplied, as
    // the toolkit keeps pixmaps: a transparent pixel's colour is not kept.
    const struct
    {
        int size;
        const char* file;
    } cases[] = {{16, "icon129-16.png"},
                 {24, "icon129-24.png"},
                 {32, "icon128-32.png"},
                 {48, "icon128-48.png"}};
    const QIcon icon = m_pDialog->windowIcon();
    for (const auto& c : cases)
    {
        const QImage expected =
            QImage(QStringLiteral(GLYPHORA_APP_RES_DIR "/") + QLatin1String(c.file))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(expected.isNull()) << c.file;
        const QImage shown = icon.pixmap(QSize(c.size, c.size))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, expected) << c.size << " pixels: not " << c.file;
    }
}

TEST(WindowResources, CarryTheLicenceTextsOfTheSourceTree)
{
    const struct
    {
        ELegalText text;
        const char* file;
    } cases[] = {{ELegalText::Licence, "LICENSE"},
                 {ELegalText::QtNotice, "packaging/licenses/Qt-NOTICE.txt"},
                 {ELegalText::Lgpl3, "packaging/licenses/LGPL-3.0.txt"},
                 {ELegalText::Gpl3, "packaging/licenses/GPL-3.0.txt"}};
    for (const auto& c : cases)
    {
        QFile file(QStringLiteral(GLYPHORA_APP_RES_DIR "/../../") + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const QString text = LegalText(c.text);
        EXPECT_FALSE(text.isEmpty()) << c.file;
        EXPECT_EQ(text, QString::fromUtf8(file.readAll())) << c.file;
    }
    EXPECT_TRUE(
        LegalText(ELegalText::Licence).startsWith(QLatin1String(kLicenceName) + " License"));
}

TEST_F(MainWindowTest, CannotBeMinimizedMaximizedOrResized)
{
    const Qt::WindowFlags flags = m_pDialog->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(m_pDialog->minimumSize(), m_pDialog->maximumSize());
    // Template 102's area, with the menu bar above it.
    const CDialogBaseUnits& units = m_pDialog->Page()->BaseUnits();
    EXPECT_EQ(m_pDialog->ClientArea()->size(), QSize(units.MapX(525), units.MapY(251)));
    const QMenuBar* pMenuBar = m_pDialog->MenuBar();
    EXPECT_EQ(pMenuBar->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(m_pDialog->ClientArea()->pos(), QPoint(0, pMenuBar->height()));
    EXPECT_EQ(m_pDialog->size(), QSize(units.MapX(525), units.MapY(251) + pMenuBar->height()));
}

TEST_F(MainWindowTest, SheetLiesSevenPixelsLeftOfAndAboveTheClientArea)
{
    EXPECT_EQ(m_pDialog->SheetMarker()->pos(), QPoint(0, 0));
    EXPECT_EQ(m_pDialog->Sheet()->pos(), QPoint(-7, -7));
    EXPECT_EQ(m_pDialog->ClientArea()->pos(), QPoint(0, m_pDialog->MenuBar()->height()));
    EXPECT_EQ(m_pDialog->MenuBar()->pos(), QPoint(0, 0));
}

TEST_F(MainWindowTest, HoldsTheWholePage)
{
    const QRect page(m_pDialog->Page()->mapTo(m_pDialog.get(), QPoint(0, 0)),
                     m_pDialog->Page()->size());
    EXPECT_TRUE(m_pDialog->rect().contains(page));
}

TEST_F(MainWindowTest, EscapeDoesNotCloseTheWindow)
{
    m_pDialog->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pDialog.get(), &escape);
    EXPECT_TRUE(m_pDialog->isVisible());
}

// Closing from the frame ends the modal run; destroying the window then
// closes the port (the close event is set) and says so in the debug output.
TEST_F(MainWindowTest, ClosingEndsTheRunAndClosesThePort)
{
    QTimer::singleShot(0, m_pDialog.get(), [this] { m_pDialog->close(); });
    EXPECT_TRUE(ExecUntilClosed(*m_pDialog));
    EXPECT_FALSE(TakeCloseEvent(m_closeEventName));
    m_pDialog.reset();
    EXPECT_TRUE(TakeCloseEvent(m_closeEventName));
    EXPECT_EQ(m_platform.m_debugOutput, std::vector<QString>{"OnDestroy!"});
}

// Closed while Erase of a range runs, the window asks first: No lets the
// erase go on, Yes stops it before its next page and closes as usual.
TEST_F(MainWindowTest, ClosingDuringACommandAsksFirst)
{
    CPainterPage* pPage = m_pDialog->Page();
    StartLongErase({MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes});
    ASSERT_TRUE(pPage->IsCommandRunning());
    EXPECT_TRUE(CloseTwiceDuringTheCommand()) << "No let the erase go on";
    EXPECT_FALSE(pPage->IsCommandRunning());
    ASSERT_EQ(m_platform.m_messages.size(), 3u);
    for (std::size_t i : {1u, 2u})
    {
        const CScriptedPlatform::CMessage& question = m_platform.m_messages[i];
        EXPECT_EQ(question.text, "A module command is running. Stop it and close?");
        EXPECT_EQ(question.buttons, MessageButtons::YesNo);
        EXPECT_EQ(question.icon, MessageIcon::Question);
    }
    EXPECT_TRUE(pPage->Status().startsWith("Erase stopped after page "))
        << pPage->Status().toStdString();
    // Pages 0 and 1 at least were erased: the erase went on after No.
    EXPECT_GE(m_module.Received().size(), 1u + 2u * 3u);
    m_pDialog.reset();
    EXPECT_TRUE(TakeCloseEvent(m_closeEventName));
}

// With changes not saved, closing during a command asks about the picture
// first: Cancel keeps the window with the command going on and asks nothing
// more; Discard then asks about the command, and Yes to that closes.
TEST_F(MainWindowTest, ClosingWithChangesDuringACommandAsksAboutThePictureFirst)
{
    CPainterPage* pPage = m_pDialog->Page();
    m_pointer.ClickCell(4, 4);
    StartLongErase(
        {MessageAnswer::Yes, MessageAnswer::Cancel, MessageAnswer::Discard, MessageAnswer::Yes});
    ASSERT_TRUE(pPage->IsCommandRunning());
    EXPECT_TRUE(CloseTwiceDuringTheCommand()) << "No kept the window and the erase";
    EXPECT_FALSE(pPage->IsCommandRunning());
    const std::vector<QString> texts = m_platform.MessageTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "The picture has changes that are not saved. Save them before closing?");
    EXPECT_EQ(texts[2], "The picture has changes that are not saved. Save them before closing?");
    EXPECT_EQ(texts[3], "A module command is running. Stop it and close?");
}

// The start-up connect begins with the window, on the session's thread, so
// that its waits pass while the window is made: the module has the probe
// before the page's initialisation, which takes that connect's outcome and
// probes no second time. Offline, nothing is sent.
TEST_F(MainWindowTest, TheStartUpConnectBeginsWithTheWindowAndProbesOnce)
{
    m_pDialog.reset();
    m_module.ClearReceived();
    m_pDialog = std::make_unique<CVARNPainterDlg>(
        m_platform, CPageSetup{m_module.DevicePath(), m_closeEventName});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_module.Received().empty() && std::chrono::steady_clock::now() < deadline)
    {
        QThread::msleep(5);
    }
    EXPECT_EQ(m_module.Received(), std::vector<std::uint8_t>{0xEE}) << "before the page exists";
    m_pDialog->OnInitDialog();
    EXPECT_EQ(m_module.Received(), std::vector<std::uint8_t>{0xEE});
    EXPECT_TRUE(m_platform.m_messages.empty());
    EXPECT_TRUE(m_pDialog->Page()->HasModule());
    EXPECT_TRUE(m_pDialog->Page()->Control(kIdBurnImage)->isEnabled());

    m_pDialog.reset();
    m_module.ClearReceived();
    m_pDialog =
        std::make_unique<CVARNPainterDlg>(m_platform, CPageSetup{.device = m_module.DevicePath(),
                                                                 .closeEventName = m_closeEventName,
                                                                 .bOffline = true});
    m_pDialog->OnInitDialog();
    EXPECT_FALSE(m_pDialog->Page()->HasModule());
    EXPECT_TRUE(m_module.Received().empty());
}

struct StopSignalCase
{
    const char* name;
    friend void PrintTo(const StopSignalCase& test, std::ostream* pStream)
    {
        *pStream << test.name;
    }
    bool bDuringABurn; // else while no command runs
};

class StopSignalTest : public MainWindowTest, public ::testing::WithParamInterface<StopSignalCase>
{
};

// A kill (SIGTERM) ends the window as a close answered Yes would, asking
// nothing: at once when no command runs; during a burn only once the page
// is written whole, so that the module is not left inside a write frame. The
// handler found before comes back afterwards.
TEST_P(StopSignalTest, EndsTheWindowOnceNoCommandRuns)
{
    using namespace std::chrono_literals;
    struct sigaction before
    {
    };
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
    m_pointer.ClickCell(4, 4); // changes not saved: not asked about
    m_module.ClearReceived();
    {
        const CStopSignalWatcher watcher([this] { m_pDialog->EndWhenIdle(); });
        CPainterPage& page = Page();
        if (GetParam().bDuringABurn)
        {
            static_cast<QAbstractButton*>(page.Control(kIdBurnImage))->click();
            ASSERT_TRUE(page.IsCommandRunning());
            ASSERT_TRUE(m_module.WaitForReceived(3 + 100, 30s));
        }
        ASSERT_EQ(raise(SIGTERM), 0);
        QElapsedTimer timer;
        timer.start();
        while (m_platform.m_quitRequests.empty() && timer.elapsed() < 30000)
        {
            QTest::qWait(10);
        }
        // Asked for once the burn had ended, not before.
        EXPECT_EQ(m_platform.m_quitRequests, std::vector<int>{0});
        EXPECT_FALSE(page.IsCommandRunning());
        EXPECT_EQ(m_module.Received().size(), GetParam().bDuringABurn ? 3u + 1027u : 0u);
        EXPECT_TRUE(m_platform.m_messages.empty());
    }
    struct sigaction after
    {
    };
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

const StopSignalCase kStopSignalCases[] = {
    {.name = "Idle", .bDuringABurn = false},
    {.name = "DuringABurn", .bDuringABurn = true},
};

INSTANTIATE_TEST_SUITE_P(Moments, StopSignalTest, ::testing::ValuesIn(kStopSignalCases),
                         CaseName());

// A quit request posted while the page starts ends the modal run as soon as
// it begins, with nothing more from the user.
TEST(QuitRequest, EndsTheModalRunAsSoonAsItBegins)
{
    const std::unique_ptr<CPlatform> pPlatform = CreateQtPlatform();
    CScriptedPlatform script;
    const std::string closeEvent = UniqueCloseEventName();
    CVARNPainterDlg dialog(script, CPageSetup{"/dev/glyphora-no-such-port", closeEvent});
    dialog.OnInitDialog();
    ASSERT_EQ(script.m_quitRequests, std::vector<int>{0});
    pPlatform->PostQuitRequest(script.m_quitRequests.front());

    // A run that waited for the user would be closed by force instead.
    EXPECT_TRUE(ExecUntilClosed(dialog));
    sem_unlink(closeEvent.c_str());
}

TEST(PageLayout, CanvasLiesInsideItsFrameWhateverTheFont)
{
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

struct MapCase
{
    const char* name;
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
    EXPECT_EQ(test.units.MapRect(test.x, test.y, test.cx, test.cy), test.pixels);
}

INSTANTIATE_TEST_SUITE_P(Rects, DialogUnitTest, ::testing::ValuesIn(kMapCases), CaseName());

TEST(PlatformFilter, BarSeparatedFilterBecomesQtNameFilters)
{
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
    QStringList arguments;
    CCommandLine::Action action = CCommandLine::Action::Run;
    std::string device{};
    bool bSimulate = false;
    bool bOffline = false;
    std::string moduleName{};
    QString traceFile{};
};

const CommandLineCase kCommandLineCases[] = {
    {.name = "Nothing", .arguments = {"glyphora"}},
    {.name = "Port", .arguments = {"glyphora", "--port", "/dev/ttyUSB0"}, .device = "/dev/ttyUSB0"},
    {.name = "PortWithEquals",
     .arguments = {"glyphora", "--port=/dev/pts/3"},
     .device = "/dev/pts/3"},
    {.name = "Simulate", .arguments = {"glyphora", "--simulate"}, .bSimulate = true},
    {.name = "Offline", .arguments = {"glyphora", "--offline"}, .bOffline = true},
    {.name = "Help",
     .arguments = {"glyphora", "--simulate", "--help"},
     .action = CCommandLine::Action::ShowHelp,
     .bSimulate = true},
    {.name = "Version",
     .arguments = {"glyphora", "--version"},
     .action = CCommandLine::Action::ShowVersion},
    {.name = "PortWithoutDevice",
     .arguments = {"glyphora", "--port"},
     .action = CCommandLine::Action::Fail},
    {.name = "EmptyDevice",
     .arguments = {"glyphora", "--port="},
     .action = CCommandLine::Action::Fail},
    {.name = "PortAndSimulate",
     .arguments = {"glyphora", "--port", "/dev/ttyS0", "--simulate"},
     .action = CCommandLine::Action::Fail},
    {.name = "OfflineAndSimulate",
     .arguments = {"glyphora", "--offline", "--simulate"},
     .action = CCommandLine::Action::Fail},
    {.name = "OfflineAndPort",
     .arguments = {"glyphora", "--port=/dev/ttyS0", "--offline"},
     .action = CCommandLine::Action::Fail},
    {.name = "Unknown",
     .arguments = {"glyphora", "--baud", "9600"},
     .action = CCommandLine::Action::Fail},
    {.name = "Module",
     .arguments = {"glyphora", "--simulate", "--module", "desk-2"},
     .bSimulate = true,
     .moduleName = "desk-2"},
    {.name = "ModuleWithEquals", .arguments = {"glyphora", "--module=a.b"}, .moduleName = "a.b"},
    {.name = "ModuleWithoutName",
     .arguments = {"glyphora", "--module"},
     .action = CCommandLine::Action::Fail},
    {.name = "ModuleInAnotherFolder",
     .arguments = {"glyphora", "--module", "../desk"},
     .action = CCommandLine::Action::Fail},
    {.name = "ModuleOfDots",
     .arguments = {"glyphora", "--module=.."},
     .action = CCommandLine::Action::Fail},
    {.name = "Trace",
     .arguments = {"glyphora", "--trace", "line.trace", "--simulate"},
     .bSimulate = true,
     .traceFile = "line.trace"},
    {.name = "TraceWithEquals",
     .arguments = {"glyphora", "--trace=/tmp/a b.trace"},
     .traceFile = "/tmp/a b.trace"},
    {.name = "TraceWithoutFile",
     .arguments = {"glyphora", "--trace"},
     .action = CCommandLine::Action::Fail},
    {.name = "TraceTwice",
     .arguments = {"glyphora", "--trace", "a", "--trace", "b"},
     .action = CCommandLine::Action::Fail},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, Parses)
{
    const CommandLineCase& test = GetParam();
    const CCommandLine line = ParseCommandLine(test.arguments);
    EXPECT_EQ(line.action, test.action);
    EXPECT_EQ(line.action == CCommandLine::Action::Fail, !line.error.isEmpty());
    if (line.action != CCommandLine::Action::Fail)
    {
        EXPECT_EQ(line.device, test.device);
        EXPECT_EQ(line.bSimulate, test.bSimulate);
        EXPECT_EQ(line.bOffline, test.bOffline);
        EXPECT_EQ(line.moduleName, test.moduleName);
        EXPECT_EQ(line.traceFile, test.traceFile);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCommandLineCases),
                         CaseName());
