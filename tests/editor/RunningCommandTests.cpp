// The page while a module command runs on the session's thread: the window
// goes on, what the user does meanwhile is not carried out, and Erase of a
// range can be cancelled.

#include "editor/PageTemplate.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/editor/TestPrinting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kWriting = "The page is under writing. Please wait...";

QAbstractButton* Button(CPainterPage& page, int id)
{
    return static_cast<QAbstractButton*>(page.Control(id));
}
QLineEdit* Edit(CPainterPage& page, int id)
{
    return static_cast<QLineEdit*>(page.Control(id));
}

// A click as the desktop hands it on: press and release, queued for the
// window's event loop.
void PostClick(QWidget* pWidget)
{
    const QPointF centre = QRectF(pWidget->rect()).center();
    const QPointF global = pWidget->mapToGlobal(centre);
    QCoreApplication::postEvent(pWidget,
                                new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(pWidget,
                                new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// A key pressed and let go on the widget, queued the same way.
void PostKey(QWidget* pWidget, Qt::Key key)
{
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(pWidget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// Runs the window's events until the test holds or the wait is over.
bool ProcessEventsUntil(const std::function<bool()>& test, std::chrono::milliseconds wait)
{
    QElapsedTimer timer;
    timer.start();
    while (!test())
    {
        if (timer.elapsed() > wait.count())
        {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

void ProcessEventsFor(std::chrono::milliseconds wait)
{
    ProcessEventsUntil([] { return false; }, wait);
}

// A shown page on a healthy virtual module, its status texts recorded.
class RunningCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_page.m_bModuleStarted);
        m_page.Start();
        CPainterPage& p = m_page.Page();
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        m_page.m_module.ClearReceived();
        QObject::connect(&p, &CPainterPage::StatusChanged,
                         [this](const QString& status) { m_statuses.push_back(status); });
    }

    // Starts Erase of first to last, answering the confirmation with Yes.
    void StartErase(int first, int last)
    {
        CPainterPage& p = m_page.Page();
        Edit(p, kIdStartPage)->setText(QString::number(first));
        Edit(p, kIdEndPage)->setText(QString::number(last));
        m_page.m_platform.m_answers = {MessageAnswer::Yes};
        Button(p, kIdErase)->click();
        ASSERT_TRUE(p.IsCommandRunning());
    }

    CPageUnderTest m_page;
    std::vector<QString> m_statuses;
};
} // namespace

// Clicks on Burn image and Display and a key on Burn image, made while a burn
// runs, are not carried out, then or afterwards; the page repaints meanwhile.
TEST_F(RunningCommandTest, WhatIsDoneDuringABurnIsNotCarriedOut)
{
    CPainterPage& p = m_page.Page();
    auto* pProgress = p.findChild<QProgressBar*>();
    PostClick(Button(p, kIdBurnImage));
    ASSERT_TRUE(ProcessEventsUntil([&] { return p.IsCommandRunning(); }, 5s));

    // Into the write frame: the page is busy and still paints.
    ASSERT_TRUE(m_page.m_module.WaitForReceived(3 + 50, 30s));
    bool bPainted = false;
    QTimer::singleShot(0, &p,
                       [&]
                       {
                           p.repaint();
                           bPainted = true;
                       });
    ProcessEventsFor(100ms);
    EXPECT_TRUE(bPainted);
    EXPECT_EQ(p.cursor().shape(), Qt::BusyCursor);
    for (int id : {kIdBurnImage, kIdDisplay, kIdClearScreen, kIdErase, kIdOpen, kIdSave, kIdClear,
                   kIdPageNumber, kIdStartPage, kIdEndPage, kIdBlack, kIdWhite})
    {
        EXPECT_FALSE(p.Control(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(pProgress->isVisible());
    // One page cannot be cancelled.
    for (QPushButton* pButton : p.findChildren<QPushButton*>())
    {
        EXPECT_FALSE(pButton->isVisible() && pButton->text() == kCancelCaption);
    }
    PostClick(Button(p, kIdBurnImage));
    PostClick(Button(p, kIdDisplay));
    PostKey(Button(p, kIdBurnImage), Qt::Key_Space);

    ASSERT_TRUE(m_page.WaitForCommandEnd());
    // Long enough for a second command's first frame to reach the module.
    ProcessEventsFor(1500ms);
    EXPECT_FALSE(p.IsCommandRunning());
    EXPECT_EQ(m_statuses,
              (std::vector<QString>{"", "Erase page Done.", kWriting, "Write page Done."}));
    EXPECT_EQ(m_page.m_module.Received().size(), 3u + 1027u);
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
    for (int id : {kIdBurnImage, kIdDisplay, kIdOpen, kIdPageNumber, kIdBlack})
    {
        EXPECT_TRUE(p.Control(id)->isEnabled()) << id;
    }
}

struct CancelCase
{
    const char* name;
    friend void PrintTo(const CancelCase& test, std::ostream* pStream) { *pStream << test.name; }
    bool bEscape; // Esc instead of a click on Cancel
};

class CancelTest : public RunningCommandTest, public ::testing::WithParamInterface<CancelCase>
{
};

// The erase stops before its next page, about a second after the request.
TEST_P(CancelTest, StopsEraseOfARangeBeforeItsNextPage)
{
    CPainterPage& p = m_page.Page();
    StartErase(10, 511);
    QPushButton* pCancel = nullptr;
    for (QPushButton* pButton : p.findChildren<QPushButton*>())
    {
        if (pButton->text() == kCancelCaption)
        {
            pCancel = pButton;
        }
    }
    ASSERT_NE(pCancel, nullptr);
    EXPECT_TRUE(pCancel->isVisible());
    EXPECT_TRUE(pCancel->isEnabled());
    // The bar and Cancel stand side by side, clear of each other.
    const QRect bar = p.findChild<QProgressBar*>()->geometry();
    EXPECT_FALSE(bar.intersects(pCancel->geometry()));
    EXPECT_LT(std::abs(bar.center().y() - pCancel->geometry().center().y()), bar.height());

    ASSERT_TRUE(m_page.m_module.WaitForReceived(2 * 3, 30s));
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    if (GetParam().bEscape)
    {
        p.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        QTest::keyClick(&p, Qt::Key_Escape);
    }
    else
    {
        PostClick(pCancel);
    }
    ASSERT_TRUE(m_page.WaitForCommandEnd(30s));
    // A page takes about a second (its reply wait), and the page in progress
    // is finished first; the bound is generous for a loaded machine.
    EXPECT_LT(sinceCancel.elapsed(), 5000);

    ASSERT_GE(m_statuses.size(), 3u);
    const QString& last = m_statuses.back();
    const QString& lastPage = m_statuses[m_statuses.size() - 2];
    ASSERT_TRUE(lastPage.startsWith("Erase page ") && lastPage.endsWith(" Done."))
        << lastPage.toStdString();
    const int page = lastPage.section(' ', 2, 2).toInt();
    EXPECT_EQ(last, QString("Erase stopped after page %1.").arg(page));
    EXPECT_EQ(p.Status(), last);
    EXPECT_GE(page, 11);
    ProcessEventsFor(1500ms);
    EXPECT_EQ(m_page.m_module.Received().size(), std::size_t(3 * (page - 10 + 1)));
    EXPECT_FALSE(pCancel->isVisible());
    EXPECT_FALSE(p.findChild<QProgressBar*>()->isVisible());
}

const CancelCase kCancelCases[] = {
    {.name = "CancelButton", .bEscape = false},
    {.name = "Escape", .bEscape = true},
};

INSTANTIATE_TEST_SUITE_P(Requests, CancelTest, ::testing::ValuesIn(kCancelCases), CaseName());

// Return or Space pressed during an erase (a second Return meant for the
// confirmation, say) does not cancel it: the Cancel button takes no keyboard
// focus from the disabled Erase button; Esc and the pointer cancel.
TEST_F(RunningCommandTest, ReturnOrSpaceDuringAnEraseDoesNotCancelIt)
{
    CPainterPage& p = m_page.Page();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // As a click with the pointer leaves it.
    Button(p, kIdErase)->setFocus();
    StartErase(0, 511);
    ASSERT_TRUE(m_page.m_module.WaitForReceived(3, 30s));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
    {
        QWidget* pFocus = QApplication::focusWidget();
        QTest::keyClick(pFocus != nullptr ? pFocus : &p, key);
    }
    ProcessEventsFor(1500ms);
    EXPECT_TRUE(p.IsCommandRunning());
    for (const QString& status : m_statuses)
    {
        EXPECT_FALSE(status.startsWith("Erase stopped")) << status.toStdString();
    }
    p.CancelCommand();
    ASSERT_TRUE(m_page.WaitForCommandEnd(30s));
    EXPECT_EQ(QApplication::focusWidget(), Button(p, kIdErase));
}

// The module takes one command at a time: another one given while a command
// runs is refused, says so, and nothing of it is done; once the first has
// ended, the next is taken.
TEST_F(RunningCommandTest, ACommandGivenWhileAnotherRunsIsRefused)
{
    CPainterPage& p = m_page.Page();
    StartErase(0, 511);
    bool bRan = false;
    EXPECT_FALSE(m_page.Runner().Run([&](CModuleSession&) { bRan = true; }));
    EXPECT_FALSE(m_page.Runner().RunErase(5, 6, {}));
    // A handler called by a program meanwhile says that it was not started.
    p.OnClearScreen();
    EXPECT_EQ(m_page.m_platform.m_debugOutput,
              std::vector<QString>{"A module command runs; this one was not started."});
    EXPECT_TRUE(p.IsCommandRunning());
    p.CancelCommand();
    ASSERT_TRUE(m_page.WaitForCommandEnd(30s));
    EXPECT_FALSE(bRan);
    EXPECT_TRUE(m_page.Runner().Run([&](CModuleSession&) { bRan = true; }));
    ASSERT_TRUE(m_page.WaitForCommandEnd(30s));
    EXPECT_TRUE(bRan);
    // Nothing but the erase of the first pages went out.
    const Bytes received = m_page.m_module.Received();
    ASSERT_EQ(received.size() % 3, 0u);
    for (std::size_t i = 0; i < received.size(); i += 3)
    {
        EXPECT_EQ(received[i], 0x08) << i;
        EXPECT_EQ(received[i + 2], i / 3) << i;
    }
}

// A cancel request does not carry over into the next command.
TEST_F(RunningCommandTest, CancelIsForgottenWhenTheNextCommandStarts)
{
    CPainterPage& p = m_page.Page();
    StartErase(0, 511);
    p.CancelCommand();
    ASSERT_TRUE(m_page.WaitForCommandEnd(30s));
    EXPECT_EQ(m_statuses.back(), "Erase stopped after page 0.");

    m_statuses.clear();
    StartErase(20, 21);
    ASSERT_TRUE(m_page.WaitForCommandEnd(30s));
    EXPECT_EQ(m_statuses, (std::vector<QString>{"", "Erase page 20 Done.", "Erase page 21 Done."}));
}
