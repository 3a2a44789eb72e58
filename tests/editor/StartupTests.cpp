#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/TestPrinting.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{
constexpr const char* kPortFailedText = "Open Com port failed. This program will now close.";
constexpr const char* kNotFoundText =
    "Open Com port success. But can not find OLED Module. This program will now close.";

struct StartupCase
{
    const char* name;
    friend void PrintTo(const StartupCase& test, std::ostream* pStream) { *pStream << test.name; }
    bool bPortMissing;
    bool bModuleSilent;
    std::vector<QString> messages; // OK boxes without a caption, in order
    bool bQuitRequested;
    bool bCloseEventOnDestroy; // only a port that was open sets it
};

class StartupTest : public ::testing::TestWithParam<StartupCase>
{
};

const StartupCase kStartupCases[] = {
    {"NoSerialPort", true, false, {kPortFailedText}, true, false},
    {"ModuleSilent", false, true, {kNotFoundText}, true, true},
    {"ModuleAnswers", false, false, {}, false, true},
};
} // namespace

TEST_P(StartupTest, ShowsTheOutcomeAndStillSetsUpThePage)
{
    const StartupCase& test = GetParam();
    CModuleFaults faults;
    faults.bSilent = test.bModuleSilent;
    CPageUnderTest page(faults);
    ASSERT_TRUE(page.m_bModuleStarted);
    page.Start(test.bPortMissing ? "/dev/glyphora-no-such-port" : std::string());

    EXPECT_EQ(page.m_platform.MessageTexts(), test.messages);
    for (const CScriptedPlatform::CMessage& message : page.m_platform.m_messages)
    {
        EXPECT_TRUE(message.caption.isEmpty());
        EXPECT_EQ(message.buttons, MessageButtons::Ok);
        EXPECT_EQ(message.icon, MessageIcon::None);
    }
    EXPECT_EQ(page.m_platform.m_quitRequests,
              test.bQuitRequested ? std::vector<int>{0} : std::vector<int>{});

    // The initialisation runs to its end whatever the outcome.
    EXPECT_TRUE(page.BlackCells().empty());
    EXPECT_TRUE(page.Page().Canvas().Raster().IsCreated());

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
            ASSERT_EQ(p.Canvas().SampleCell(c, r), kWhite) << c << ", " << r;
        }
    }
    ASSERT_NE(p.Control(kIdDownload), nullptr);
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
    EXPECT_EQ(QRect(canvas.left, canvas.top, canvas.Width(), canvas.Height()), placeholder);
    EXPECT_EQ(placeholder.size(), QSize(640, 320));
}
