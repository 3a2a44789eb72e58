/*
 * Starts the drawing page under scripted conditions and checks what the user is told, what state
 * the page is left in and what happens when it is destroyed. StartupTest runs one body over
 * kStartupCases: a case sets the faults, builds a CPageUnderTest, starts it and compares the
 * recorded messages, quit requests and close event. The plain tests look at a page that started
 * normally and at one started offline. Start or StartOffline has to run before the controls are
 * looked at.
 */
#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/TestPrinting.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{
constexpr const char* kPortFailedText = "Open Com port failed. This program will now close.";
constexpr const char* kNotFoundText =
    "Open Com port success. But can not find OLED Module. This program will now close.";
constexpr const char* kMissingPort = "/dev/glyphora-no-such-port";

struct StartupCase
{
    const char* name;
    // GoogleTest finds this friend through the argument's type; without it a failing case would be
    // printed as raw bytes instead of its name.
    friend void PrintTo(const StartupCase& test, std::ostream* pStream) { *pStream << test.name; }
    bool bPortMissing = false;
    bool bModuleSilent = false;
    std::vector<QString> messages{}; // OK boxes without a caption, in order
    // How the first message's details begin (%1: the device); then they say
    // how to go on.
    QString details{};
    bool bQuitRequested = false;
    bool bCloseEventOnDestroy = false; // only a port that was open sets it
};

class StartupTest : public ::testing::TestWithParam<StartupCase>
{
};

// Members a row leaves out keep their defaults, so ModuleAnswers expects no message and no quit
// request, yet a close event on destruction; NoSerialPort expects no such event.
const StartupCase kStartupCases[] = {
    {.name = "NoSerialPort",
     .bPortMissing = true,
     .messages = {kPortFailedText},
     .details = "%1: No such file or directory",
     .bQuitRequested = true},
    {.name = "ModuleSilent",
     .bModuleSilent = true,
     .messages = {kNotFoundText},
     .details = "No module answered on %1.",
     .bQuitRequested = true,
     .bCloseEventOnDestroy = true},
    {.name = "ModuleAnswers", .bCloseEventOnDestroy = true},
};
} // namespace

TEST_P(StartupTest, ShowsTheOutcomeAndStillSetsUpThePage)
{
    const StartupCase& test = GetParam();
    CModuleFaults faults;
    faults.bSilent = test.bModuleSilent;
    CPageUnderTest page(faults);
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start(test.bPortMissing ? kMissingPort : std::string());

    EXPECT_EQ(page.m_platform.MessageTexts(), test.messages);
    // front() needs a message, and ModuleAnswers has none; a message missing in the other cases
    // has already failed the comparison above.
    if (!page.m_platform.m_messages.empty())
    {
        // The device (and the system's reason), then how to start without a
        // module and how to choose its port.
        const QString device =
            QString::fromStdString(test.bPortMissing ? kMissingPort : page.m_module.DevicePath());
        const QString& details = page.m_platform.m_messages.front().details;
        // For NoSerialPort the %1 becomes the path, so the details must begin
        // "/dev/glyphora-no-such-port: No such file or directory", followed by a blank line.
        EXPECT_TRUE(details.startsWith(test.details.arg(device) + "\n\n")) << details.toStdString();
        EXPECT_TRUE(details.contains("glyphora --offline")) << details.toStdString();
        EXPECT_TRUE(details.contains(u"Module > Port\u2026")) << details.toStdString();
    }
    for (const CScriptedPlatform::CMessage& message : page.m_platform.m_messages)
    {
        EXPECT_TRUE(message.caption.isEmpty());
        EXPECT_EQ(message.buttons, MessageButtons::Ok);
        EXPECT_EQ(message.icon, MessageIcon::None);
    }
    // Comparing the whole list fixes the count as well as the value: one request with 0, or none
    // at all.
    EXPECT_EQ(page.m_platform.m_quitRequests,
              test.bQuitRequested ? std::vector<int>{0} : std::vector<int>{});

    // The initialisation runs to its end whatever the outcome.
    EXPECT_TRUE(page.BlackCells().empty());
    EXPECT_TRUE(page.Page().Canvas().Raster().IsCreated());

    // The event must not be there yet, so that a hit after Destroy can be put down to Destroy.
    EXPECT_FALSE(TakeCloseEvent(page.m_closeEventName));
    page.Destroy();
    EXPECT_EQ(TakeCloseEvent(page.m_closeEventName), test.bCloseEventOnDestroy);
    EXPECT_EQ(page.m_platform.m_debugOutput, std::vector<QString>{"OnDestroy!"});
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StartupTest, ::testing::ValuesIn(kStartupCases), CaseName());

TEST(PageAfterStartUp, ShowsZerosAnEmptyStatusTheBlackPenAndAWhiteCanvas)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    CPainterPage& p = page.Page();

    for (int id : {kIdPageNumber, kIdStartPage, kIdEndPage})
    {
        EXPECT_EQ(static_cast<QLineEdit*>(p.Control(id))->text(), "0") << id;
    }
    EXPECT_EQ(static_cast<QLabel*>(p.Control(kIdStatus))->text(), "");
    EXPECT_TRUE(static_cast<QRadioButton*>(p.Control(kIdBlack))->isChecked());
    EXPECT_FALSE(static_cast<QRadioButton*>(p.Control(kIdWhite))->isChecked());
    EXPECT_EQ(p.Canvas().PenColor(), kBlack);
    EXPECT_EQ(p.Canvas().PenSize(), 5);
    for (int c = 0; c < kCellColumns; ++c)
    {
        for (int r = 0; r < kCellRows; ++r)
        {
            // ASSERT stops at the first wrong cell; EXPECT could report up to 128 x 64 = 8192 of
            // them.
            ASSERT_EQ(p.Canvas().SampleCell(c, r), kWhite) << c << ", " << r;
        }
    }
    ASSERT_NE(p.Control(kIdDownload), nullptr);
    // isHidden tells that the widget itself is hidden; !isVisible would also hold just because a
    // parent is not shown.
    EXPECT_TRUE(p.Control(kIdDownload)->isHidden());
    EXPECT_TRUE(p.Control(kIdCanvas)->isHidden());
    EXPECT_TRUE(page.m_platform.m_messages.empty());
}

// The canvas covers the placeholder: 640 x 320 at the placeholder's place.
TEST(PageAfterStartUp, CanvasIs640By320OverThePlaceholder)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    const QRect placeholder = page.Page().Control(kIdCanvas)->geometry();
    const RECT& canvas = page.CanvasRect();
    // Position and size are compared instead of the far edges, since QRect::right() is one less
    // than left + width.
    EXPECT_EQ(QRect(canvas.left, canvas.top, canvas.Width(), canvas.Height()), placeholder);
    EXPECT_EQ(placeholder.size(), QSize(640, 320));
}

// Without a module the page opens no port; painting, SAVE and OPEN work, and
// the module's buttons are disabled.
TEST(OfflinePage, PaintsSavesAndOpensWithNoSerialDevice)
{
    CPageUnderTest page({}, false);
    page.StartOffline();
    CPainterPage& p = page.Page();
    EXPECT_TRUE(page.m_platform.m_messages.empty());
    EXPECT_TRUE(page.m_platform.m_quitRequests.empty());
    EXPECT_EQ(p.Status(), "No module (offline).");
    EXPECT_EQ(static_cast<QLabel*>(p.Control(kIdStatus))->text(), "No module (offline).");
    for (int id : {kIdBurnImage, kIdDisplay, kIdClearScreen, kIdErase})
    {
        EXPECT_FALSE(p.Control(id)->isEnabled()) << id;
    }
    for (int id : {kIdOpen, kIdSave, kIdClear, kIdBlack, kIdWhite, kIdPageNumber})
    {
        EXPECT_TRUE(p.Control(id)->isEnabled()) << id;
    }

    // Five pixels make a cell, so offset (15, 20) is cell (15 / 5, 20 / 5) = (3, 4).
    page.Press(15, 20);
    page.Release(15, 20);
    const std::set<std::pair<int, int>> painted{{3, 4}};
    ASSERT_EQ(page.BlackCells(), painted);

    const CTempFolder folder;
    const std::string file = (folder / "offline.bmp").string();
    page.m_platform.m_files = {QString::fromStdString(file), QString::fromStdString(file)};
    static_cast<QAbstractButton*>(p.Control(kIdSave))->click();
    // A 54-byte BMP header and 128 x 64 pixels of 3 bytes: 54 + 24576 = 24630. No row needs
    // padding, as 384 bytes is a multiple of 4.
    EXPECT_EQ(std::filesystem::file_size(file), 24630u);
    // The canvas is emptied in between, so the cell found after OPEN can only have come from the
    // file.
    static_cast<QAbstractButton*>(p.Control(kIdClear))->click();
    EXPECT_TRUE(page.BlackCells().empty());
    static_cast<QAbstractButton*>(p.Control(kIdOpen))->click();
    EXPECT_EQ(page.BlackCells(), painted);
    EXPECT_TRUE(page.m_platform.m_messages.empty());

    page.Destroy();
    EXPECT_FALSE(TakeCloseEvent(page.m_closeEventName));
}
