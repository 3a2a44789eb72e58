/*
 * Clicks the page's command buttons against a module that records the bytes it receives, and
 * checks the messages, status texts, PAGE box, progress bar and sent bytes that follow. The table
 * gives one row per situation, and a single parameterised body plays them all. That body first
 * stores the prior numbers, then clears the recordings and sets the faults, and only then types
 * the row's text and clicks, so what is compared comes from the click. Expected results are read
 * after the command has ended. A separate test samples the page with a timer while a burn is still
 * running.
 */
#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/TestPrinting.h"
#include "tests/support/ModuleTestSupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using module_test::Concat;

// Compared character for character with what the page shows: the first three as message texts,
// kWriting as a status.
constexpr const char* kNotAnInteger = "Please enter an integer.";
constexpr const char* kOutOfRange = "Please enter an integer between 0 and 511.";
constexpr const char* kOrderText = "Please make sure the page number is valid.";
constexpr const char* kWriting = "The page is under writing. Please wait...";

// The page image of a white canvas with three black cells, by the module's
// layout: pixel (x, y) is bit y % 8 of byte 128 * (y / 8) + x, white is 1.
const std::vector<std::pair<int, int>> kBlackCells = {{0, 0}, {5, 9}, {127, 63}};
Bytes ExpectedPageImage()
{
    // 128 columns times 64 rows at one bit each make 1024 bytes. The three cells fall into
    // different bytes, so each byte can be assigned whole. The values are worked out by hand and
    // must change together with kBlackCells.
    Bytes image(1024, 0xFF);
    image[0] = 0xFE;    // (0, 0): bit 0 of byte 0
    image[133] = 0xFD;  // (5, 9): bit 1 of byte 128 + 5
    image[1023] = 0x7F; // (127, 63): bit 7 of byte 896 + 127
    return image;
}

CModuleFaults Silent()
{
    CModuleFaults faults;
    faults.bSilent = true;
    return faults;
}
CModuleFaults SilentAfter(std::uint32_t commands)
{
    // The row that passes 2 erases pages 254 to 256 and expects 254 to be done, then 255 and 256
    // to fail.
    CModuleFaults faults;
    faults.silentAfterCommands = commands;
    return faults;
}
CModuleFaults NoAnswerTo(std::uint8_t command)
{
    // Other commands are still answered: the burn row silences 0x08 and yet expects the write,
    // 0x05, to end in "Write page Done."
    CModuleFaults faults;
    faults.silentForCommands = {command};
    return faults;
}

// One row of the table. Designated initializers must follow the order of declaration here, so a
// new field has to be placed where the rows can name it in turn. A field left out is still checked
// with its default: no messages listed means that none may appear.
struct CommandCase
{
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a
    // dump of its bytes.
    friend void PrintTo(const CommandCase& test, std::ostream* pStream) { *pStream << test.name; }
    CModuleFaults faults{};
    bool bPortMissing = false;
    // Read first, as numbers the user typed earlier.
    std::int32_t priorPage = 0, priorStart = 0, priorEnd = 0;
    // Typed just before the click; nullptr leaves the box as it is.
    const char* pageText = nullptr;
    const char* startText = nullptr;
    const char* endText = nullptr;
    // Each row has to set this, because the control with this id is cast to a button and clicked
    // without a check.
    int button = 0;
    // Rows queue an answer for the Yes/No question but none for a plain notice. The erase with
    // "abc" in the PAGE box expects two messages and queues one Yes.
    std::vector<MessageAnswer> answers{};
    std::vector<QString> messages{};
    // An empty list means the command left the status line alone, while a list holding one empty
    // text means it was cleared and nothing followed.
    std::vector<QString> statuses{}; // as SetStatus shows them, in order
    // A page number follows its command byte with the high byte first: page 300 is 0x012C, so
    // erasing it sends 0x08, 0x01, 0x2C.
    Bytes sent{};                    // what the module received
    // Text that is no integer gives way to the stored number, so "abc" over a stored 4 ends as
    // "4". An integer out of range stays as typed, so "512" remains "512".
    QString pageBox{};               // the PAGE box afterwards
    bool bProgress = false;          // the bar shows after the first status
};

const QString kWarning = "Warning.";

// The erase question counts both ends of the range: 0 to 511 gives 512 seconds, 5 to 5 gives 1.
// Pages 254 to 256 are used because the high byte changes on the way, from 0x00FF to 0x0100. When
// the PAGE box holds no number, the newly typed range is not taken over either: 300 to 301 is
// erased although 1 and 2 were typed. A start of 700 with an end of 10 breaks two rules and brings
// both messages.
const CommandCase kCommandCases[] = {
    {.name = "BurnWithAnEraseNotAnsweredStillWrites",
     .faults = NoAnswerTo(0x08),
     .pageText = "3",
     .button = kIdBurnImage,
     .statuses = {"", "Erase page Failed.", kWriting, "Write page Done."},
     .sent = Concat({{0x08, 0x00, 0x03}, {0x05, 0x00, 0x03}, ExpectedPageImage()}),
     .pageBox = "3",
     .bProgress = true},
    {.name = "BurnPageOutOfRange",
     .priorPage = 4,
     .pageText = "512",
     .button = kIdBurnImage,
     .messages = {kOutOfRange},
     .statuses = {""},
     .pageBox = "512"},
    {.name = "BurnNegativePage",
     .priorPage = 4,
     .pageText = "-1",
     .button = kIdBurnImage,
     .messages = {kOutOfRange},
     .statuses = {""},
     .pageBox = "-1"},
    {.name = "BurnWithNoNumberSendsNothing",
     .priorPage = 4,
     .pageText = "abc",
     .button = kIdBurnImage,
     .messages = {kNotAnInteger},
     .statuses = {""},
     .pageBox = "4"},
    {.name = "BurnWithAnEmptyPageBoxSendsNothing",
     .priorPage = 4,
     .pageText = "",
     .button = kIdBurnImage,
     .messages = {kNotAnInteger},
     .statuses = {""},
     .pageBox = "4"},
    {.name = "BurnWithThePortNotOpen",
     .bPortMissing = true,
     .priorPage = 4,
     .button = kIdBurnImage,
     .statuses = {""},
     .pageBox = "4"},
    {.name = "DisplayShowsTheLastPageReadWhenTheBoxHoldsNoNumber",
     .priorPage = 7,
     .pageText = "abc",
     .button = kIdDisplay,
     .messages = {kNotAnInteger},
     .statuses = {"", "Display page Done."},
     .sent = {0x06, 0x00, 0x07},
     .pageBox = "7"},
    {.name = "DisplayLastPage",
     .pageText = "511",
     .button = kIdDisplay,
     .statuses = {"", "Display page Done."},
     .sent = {0x06, 0x01, 0xFF},
     .pageBox = "511"},
    {.name = "DisplayPageOutOfRange",
     .pageText = "512",
     .button = kIdDisplay,
     .messages = {kOutOfRange},
     .statuses = {""},
     .pageBox = "512"},
    {.name = "DisplayNotAnswered",
     .faults = Silent(),
     .pageText = "2",
     .button = kIdDisplay,
     .statuses = {"", "Display page Failed."},
     .sent = {0x06, 0x00, 0x02},
     .pageBox = "2"},
    {.name = "DisplayWithThePortNotOpen",
     .bPortMissing = true,
     .pageText = "2",
     .button = kIdDisplay,
     .statuses = {""},
     .pageBox = "2"},
    {.name = "ClearScreenPutsTheStoredNumberBack",
     .priorPage = 6,
     .pageText = "9",
     .button = kIdClearScreen,
     .statuses = {"", "Clear Screen Done."},
     .sent = {0xFC},
     .pageBox = "6"},
    {.name = "ClearScreenNotAnswered",
     .faults = Silent(),
     .button = kIdClearScreen,
     .statuses = {"", "Clear Screen Failed."},
     .sent = {0xFC},
     .pageBox = "0"},
    {.name = "ClearScreenWithThePortNotOpen",
     .bPortMissing = true,
     .button = kIdClearScreen,
     .statuses = {""},
     .pageBox = "0"},
    {.name = "EraseEndBelowStart",
     .startText = "10",
     .endText = "5",
     .button = kIdErase,
     .messages = {kOrderText},
     .pageBox = "0"},
    {.name = "EraseStartOutOfRangeThenOrder",
     .priorEnd = 10,
     .startText = "700",
     .button = kIdErase,
     .messages = {kOutOfRange, kOrderText},
     .pageBox = "0"},
    {.name = "EraseEndOutOfRange",
     .startText = "0",
     .endText = "600",
     .button = kIdErase,
     .messages = {kOutOfRange},
     .statuses = {""},
     .pageBox = "0"},
    {.name = "EraseAnsweredNo",
     .startText = "5",
     .endText = "5",
     .button = kIdErase,
     .answers = {MessageAnswer::No},
     .messages = {"It will take about 1 seconds to erase these pages.\nContinue?"},
     .statuses = {""},
     .pageBox = "0"},
    {.name = "EraseAllPagesAsksFor512Seconds",
     .startText = "0",
     .endText = "511",
     .button = kIdErase,
     .answers = {MessageAnswer::No},
     .messages = {"It will take about 512 seconds to erase these pages.\nContinue?"},
     .statuses = {""},
     .pageBox = "0"},
    {.name = "EraseOnePage",
     .startText = "5",
     .endText = "5",
     .button = kIdErase,
     .answers = {MessageAnswer::Yes},
     .messages = {"It will take about 1 seconds to erase these pages.\nContinue?"},
     .statuses = {"", "Erase page 5 Done."},
     .sent = {0x08, 0x00, 0x05},
     .pageBox = "0",
     .bProgress = true},
    {.name = "EraseWithThePageBoxHoldingNoNumberUsesTheLastRange",
     .priorStart = 300,
     .priorEnd = 301,
     .pageText = "abc",
     .startText = "1",
     .endText = "2",
     .button = kIdErase,
     .answers = {MessageAnswer::Yes},
     .messages = {kNotAnInteger, "It will take about 2 seconds to erase these pages.\nContinue?"},
     .statuses = {"", "Erase page 300 Done.", "Erase page 301 Done."},
     .sent = {0x08, 0x01, 0x2C, 0x08, 0x01, 0x2D},
     .pageBox = "0",
     .bProgress = true},
    {.name = "EraseModuleStopsAnsweringHalfway",
     .faults = SilentAfter(2),
     .startText = "254",
     .endText = "256",
     .button = kIdErase,
     .answers = {MessageAnswer::Yes},
     .messages = {"It will take about 3 seconds to erase these pages.\nContinue?"},
     .statuses = {"", "Erase page 254 Done.", "Erase page 255 failed.", "Erase page 256 failed."},
     .sent = {0x08, 0x00, 0xFE, 0x08, 0x00, 0xFF, 0x08, 0x01, 0x00},
     .pageBox = "0",
     .bProgress = true},
    {.name = "EraseWithThePortNotOpenTriesEveryPage",
     .bPortMissing = true,
     .startText = "8",
     .endText = "9",
     .button = kIdErase,
     .answers = {MessageAnswer::Yes},
     .messages = {"It will take about 2 seconds to erase these pages.\nContinue?"},
     .statuses = {"", "Erase page 8 failed.", "Erase page 9 failed."},
     .pageBox = "0",
     .bProgress = true},
};

// Empty because the page under test is a local of the test body, so each row starts with a new
// one.
class ModuleCommandTest : public ::testing::TestWithParam<CommandCase>
{
};

QLineEdit* Edit(CPainterPage& page, int id)
{
    // The cast is unchecked, so the id must belong to a line edit.
    return static_cast<QLineEdit*>(page.Control(id));
}

// Where every control of the page is, besides the progress bar.
std::vector<QRect> ControlPlaces(CPainterPage& page)
{
    std::vector<QRect> places;
    // geometry() is relative to the parent, so only direct children give positions on the page
    // itself.
    for (QWidget* pChild : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (!qobject_cast<QProgressBar*>(pChild))
        {
            places.push_back(pChild->geometry());
        }
    }
    return places;
}
} // namespace

TEST_P(ModuleCommandTest, SendsAndShowsWhatTheButtonPromises)
{
    const CommandCase& test = GetParam();
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start(test.bPortMissing ? "/dev/glyphora-no-such-port" : std::string());
    CPainterPage& p = page.Page();
    for (auto [column, row] : kBlackCells)
    {
        // A cell is addressed at five times its column and row: cell (5, 9) is pressed at (25,
        // 45).
        page.Press(5 * column, 5 * row);
        page.Release(5 * column, 5 * row);
    }
    Edit(p, kIdPageNumber)->setText(QString::number(test.priorPage));
    Edit(p, kIdStartPage)->setText(QString::number(test.priorStart));
    Edit(p, kIdEndPage)->setText(QString::number(test.priorEnd));
    // Takes the prior numbers from the boxes into the page, which gives the command something to
    // fall back on: with 7 stored and "abc" typed, Display asks for page 7.
    ASSERT_TRUE(p.UpdateData(true));
    // A marker that no row expects from a command, so an untouched status can be told from a
    // cleared one.
    p.SetStatus("Before.");
    page.m_platform.m_messages.clear();
    page.m_module.ClearReceived();
    // Set after the start and the setup, so that the faults apply to the command under test.
    page.m_module.SetFaults(test.faults);

    // Tests the pointer, not the characters: nullptr alone leaves the prior number in the box.
    if (test.pageText)
    {
        Edit(p, kIdPageNumber)->setText(test.pageText);
    }
    if (test.startText)
    {
        Edit(p, kIdStartPage)->setText(test.startText);
    }
    if (test.endText)
    {
        Edit(p, kIdEndPage)->setText(test.endText);
    }
    page.m_platform.m_answers.assign(test.answers.begin(), test.answers.end());
    const std::vector<QRect> placesBefore = ControlPlaces(p);
    std::vector<QString> statuses;
    std::vector<bool> progressShown;
    auto* pProgress = p.findChild<QProgressBar*>();
    // Connected after the marker was set, so "Before." is not recorded. Both lists grow together,
    // which lets the check below match them by index.
    QObject::connect(&p, &CPainterPage::StatusChanged,
                     [&](const QString& status)
                     {
                         statuses.push_back(status);
                         // isVisibleTo tells whether the bar would show if the page did, so the
                         // result does not depend on the page being on screen.
                         progressShown.push_back(pProgress->isVisibleTo(&p));
                     });

    static_cast<QAbstractButton*>(p.Control(test.button))->click();
    // Stops the test on failure, since the lists compared below might still be growing.
    ASSERT_TRUE(page.WaitForCommandEnd());

    EXPECT_EQ(page.m_platform.MessageTexts(), test.messages);
    for (const CScriptedPlatform::CMessage& message : page.m_platform.m_messages)
    {
        // Questions are recognised by their opening words. One worded differently would be checked
        // as a notice, with no caption, an Ok button and no icon.
        const bool bConfirmation = message.text.startsWith("It will take");
        EXPECT_EQ(message.caption, bConfirmation ? kWarning : QString());
        EXPECT_EQ(message.buttons, bConfirmation ? MessageButtons::YesNo : MessageButtons::Ok);
        EXPECT_EQ(message.icon, bConfirmation ? MessageIcon::Question : MessageIcon::None);
    }
    EXPECT_EQ(statuses, test.statuses);
    EXPECT_EQ(p.Status(), test.statuses.empty() ? QString("Before.") : test.statuses.back());
    for (std::size_t i = 0; i < progressShown.size(); ++i)
    {
        // The bar must be hidden at the first status and, if the row expects it, shown at each
        // later one, including the last. It has to be gone once the command has ended.
        EXPECT_EQ(progressShown[i], i > 0 && test.bProgress) << "status " << i;
    }
    EXPECT_FALSE(pProgress->isVisibleTo(&p));
    EXPECT_EQ(ControlPlaces(p), placesBefore);
    EXPECT_EQ(Edit(p, kIdPageNumber)->text(), test.pageBox);
    // Anything sent has arrived by the time its reply waits are over; a
    // moment more catches bytes that should not have been sent at all.
    page.m_module.WaitForReceived(test.sent.size() + 1, std::chrono::milliseconds(200));
    // The recording was cleared before the click, so a row with nothing in sent requires that no
    // byte arrived.
    EXPECT_EQ(page.m_module.Received(), test.sent);
}

// GoogleTest needs the generated names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, ModuleCommandTest, ::testing::ValuesIn(kCommandCases),
                         CaseName());

// The healthy burn, watched while it runs: the status line and the progress
// bar are on the page during the write, and the page still paints.
TEST(BurnImage, ShowsItsStatusAndProgressWhileTheWriteRuns)
{
    CPageUnderTest page;
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start();
    CPainterPage& p = page.Page();
    // Needed because this test uses isVisible(), which is false for a child of a hidden page.
    p.show();
    for (auto [column, row] : kBlackCells)
    {
        page.Press(5 * column, 5 * row);
        page.Release(5 * column, 5 * row);
    }
    page.m_module.ClearReceived();
    std::vector<QString> statuses;
    QObject::connect(&p, &CPainterPage::StatusChanged,
                     [&](const QString& status) { statuses.push_back(status); });

    // Timers run only if the window's events are handled during the command:
    // one looks at the page once the module has the first 200 bytes of the
    // page's image, with 800 still to come.
    auto* pProgress = p.findChild<QProgressBar*>();
    QString statusDuringWrite;
    // Stays at -1 if the timer never takes its sample, which then fails the lower bound below.
    int progressDuringWrite = -1;
    bool bShownDuringWrite = false;
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout,
                     [&]
                     {
                         // Three bytes of erase command, three of write command and 200 of the
                         // image: the sample waits for 206 of the 1030 bytes.
                         if (page.m_module.Received().size() < 3 + 3 + 200)
                         {
                             return;
                         }
                         // One sample is enough; a later tick would overwrite it with the state
                         // nearer to or after the end.
                         watch.stop();
                         statusDuringWrite = p.Status();
                         progressDuringWrite = pProgress->value();
                         bShownDuringWrite = pProgress->isVisible();
                     });
    watch.start();

    static_cast<QAbstractButton*>(p.Control(kIdBurnImage))->click();
    ASSERT_TRUE(page.WaitForCommandEnd());

    EXPECT_EQ(statuses,
              (std::vector<QString>{"", "Erase page Done.", kWriting, "Write page Done."}));
    EXPECT_EQ(statusDuringWrite, kWriting);
    EXPECT_TRUE(bShownDuringWrite);
    // The write command and the image make 3 + 1024 = 1027 bytes. The bounds want the bar past the
    // command but short of the end.
    EXPECT_GT(progressDuringWrite, 3);
    EXPECT_LT(progressDuringWrite, 1027);
    EXPECT_FALSE(pProgress->isVisible());
    EXPECT_EQ(page.m_module.Received(),
              Concat({{0x08, 0x00, 0x00}, {0x05, 0x00, 0x00}, ExpectedPageImage()}));
    // Checks what the module holds for page 0, beyond the bytes it received. The lambda copies the
    // expected bytes into the module's image type so that the two can be compared.
    EXPECT_EQ(page.m_module.Page(0),
              []
              {
                  OledPageImage image;
                  const Bytes expected = ExpectedPageImage();
                  std::copy(expected.begin(), expected.end(), image.begin());
                  return image;
              }());
}
