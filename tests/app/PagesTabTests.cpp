// The window's Pages tab against a virtual module: the module map in a grid,
// and its actions on the editor page's session. A burn takes about 10.6 s of
// line time, so the tests burn as few pages as they can.

#include "app/CBurnSummaryDialog.h"
#include "app/CMainSheet.h"
#include "app/CPageGrid.h"
#include "app/CPagesPage.h"
#include "app/CVARNPainterDlg.h"
#include "bmp/CellPicture.h"
#include "canvas/CanvasPage.h"
#include "editor/CImportPictureDialog.h"
#include "editor/PageTemplate.h"
#include "modulemap/CPageMapStore.h"
#include "tests/editor/CPageUnderTest.h"
#include "tests/support/ModuleTestSupport.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// No import settings kept (in the test program's own settings folder).
void ForgetImportSettings()
{
    QSettings(QStringLiteral("glyphora"), QStringLiteral("glyphora")).clear();
}

using namespace std::chrono_literals;

OledPageImage Pattern(std::uint8_t seed)
{
    OledPageImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        image[i] = std::uint8_t(i * 13 + seed);
    }
    return image;
}

// The main window on a virtual module, with its module map in a folder of the
// test's own.
class PagesTabTest : public ::testing::Test
{
protected:
    // Opens the window; change puts records into the map beforehand.
    void Open(const std::function<void(CPageMap&)>& change = {}, const CModuleFaults& faults = {})
    {
        if (change)
        {
            ASSERT_TRUE(Store().Update(change));
        }
        m_module.SetFaults(faults);
        ASSERT_TRUE(m_module.Start());
        m_pDialog = std::make_unique<CVARNPainterDlg>(
            m_platform, CPageSetup{m_module.DevicePath(), m_closeEventName});
        m_pDialog->OnInitDialog();
        m_pDialog->Sheet()->Tabs()->setCurrentWidget(Pages());
    }
    void TearDown() override
    {
        m_pDialog.reset();
        sem_unlink(m_closeEventName.c_str());
    }

    CPageMapStore Store() const
    {
        return CPageMapStore(m_data.Path() / "glyphora" / "modules" / "default.pages");
    }
    CPageMap StoredMap() const { return Store().Load().value_or(CPageMap()); }
    CPagesPage* Pages() const { return m_pDialog->PagesPage(); }
    CPainterPage& Editor() const { return *m_pDialog->Page(); }
    void Select(std::int32_t first, std::int32_t last) const
    {
        Pages()->Grid()->Select(first, last);
    }
    void Click(QPushButton* pButton) const
    {
        ASSERT_TRUE(pButton->isEnabled()) << pButton->text().toStdString();
        pButton->click();
    }
    std::vector<std::int32_t> DisplayedPages() const
    {
        std::vector<std::int32_t> pages;
        for (const CReceivedFrame& frame : m_module.ReceivedFrames())
        {
            if (frame.command == 0x06)
            {
                pages.push_back(frame.page);
            }
        }
        return pages;
    }

    CTempFolder m_data;
    CScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.Path().c_str()};
    CScriptedPlatform m_platform;
    CVirtualModule m_module;
    std::string m_closeEventName = UniqueCloseEventName();
    std::unique_ptr<CVARNPainterDlg> m_pDialog;
};
} // namespace

TEST_F(PagesTabTest, ShowsTheModuleMapWithTheStateAndSourceOfEachPage)
{
    Open(
        [](CPageMap& map)
        {
            map.MarkWritten(100, Pattern(1), {"walk.gif", 3, 120}, 1700000000000);
            map.MarkErased(101, 1700000001000);
        });
    EXPECT_TRUE(Pages()->Map() == StoredMap());
    EXPECT_EQ(PageRecordTooltip(100, Pages()->Map().Page(100)).toStdString().substr(0, 52),
              "Page 100: written\nwalk.gif, frame 3, 120 ms\n2023-11-");
    EXPECT_EQ(PageRecordTooltip(5, Pages()->Map().Page(5)), "Page 5: unknown");

    // One page or a range; what the actions need of the selection.
    Select(100, 100);
    EXPECT_TRUE(Pages()->LoadButton()->isEnabled());
    EXPECT_TRUE(Pages()->DisplayButton()->isEnabled());
    Select(101, 101);
    EXPECT_FALSE(Pages()->LoadButton()->isEnabled()) << "an erased page holds no picture";
    Select(103, 100);
    EXPECT_EQ(Pages()->SelectionFirst(), 100);
    EXPECT_EQ(Pages()->SelectionLast(), 103);
    EXPECT_FALSE(Pages()->DisplayButton()->isEnabled());
    EXPECT_TRUE(Pages()->EraseButton()->isEnabled());
    EXPECT_TRUE(Pages()->PlayButton()->isEnabled());
    EXPECT_FALSE(Pages()->StopButton()->isEnabled());
    EXPECT_EQ(Pages()->RecordLabel()->text(), "Pages 100 to 103: 1 of 4 written");

    // The grid finds the page under the pointer.
    const QRect thumb = Pages()->Grid()->ThumbRect(5);
    EXPECT_EQ(Pages()->Grid()->PageAt(thumb.center()), 5);
    EXPECT_EQ(Pages()->Grid()->PageAt(thumb.topLeft() - QPoint(1, 1)), std::nullopt);
}

// A page that a page set's sync wrote shows its entry's name in the tooltip
// and on the line under the grid; a range names the entries in it.
TEST_F(PagesTabTest, ShowsTheEntryNameOfPagesThatASyncWrote)
{
    Open(
        [](CPageMap& map)
        {
            map.MarkWritten(10, Pattern(1), {"logo.png", {}, {}, "logo"}, 1700000000000);
            map.MarkWritten(11, Pattern(2), {"spin.gif", 0, 100, "spinner"}, 1700000000000);
            map.MarkWritten(12, Pattern(3), {"spin.gif", 1, 100, "spinner"}, 1700000000000);
            map.MarkWritten(13, Pattern(4), {"old.bmp"}, 1700000000000);
        });
    const auto starts = [](const QString& text, const std::string& start)
    { return text.toStdString().substr(0, start.size()) == start; };
    EXPECT_PRED2(starts, PageRecordTooltip(11, Pages()->Map().Page(11)),
                 "Page 11: written\nEntry spinner\nspin.gif, frame 0, 100 ms\n2023-");
    EXPECT_PRED2(starts, PageRecordTooltip(13, Pages()->Map().Page(13)),
                 "Page 13: written\nold.bmp\n2023-");
    Select(10, 10);
    EXPECT_PRED2(starts, Pages()->RecordLabel()->text(),
                 "Page 10: written; Entry logo; logo.png; 2023-");
    Select(10, 13);
    EXPECT_EQ(Pages()->RecordLabel()->text(),
              "Pages 10 to 13: 4 of 4 written; entries logo, spinner");
    Select(12, 14);
    EXPECT_EQ(Pages()->RecordLabel()->text(), "Pages 12 to 14: 2 of 3 written; entry spinner");
}

TEST_F(PagesTabTest, TheKeysScrollTheSelectedPageIntoView)
{
    Open();
    m_pDialog->show();
    CPageGrid* pGrid = Pages()->Grid();
    const QScrollArea* pScroll = Pages()->findChild<QScrollArea*>();
    ASSERT_NE(pScroll, nullptr);
    ASSERT_TRUE(RunEventsUntil([&] { return pScroll->viewport()->height() > 0; }));
    // Whether page's thumbnail lies wholly inside the scroll area's view.
    const auto shown = [&](std::int32_t page)
    {
        const QRect view(QPoint(0, pScroll->verticalScrollBar()->value()),
                         pScroll->viewport()->size());
        return view.contains(pGrid->ThumbRect(page));
    };
    ASSERT_TRUE(shown(0));
    ASSERT_FALSE(shown(511));

    Select(0, 0);
    const int rowsTo100 = 100 / pGrid->Columns();
    for (int i = 0; i < rowsTo100; ++i)
    {
        QTest::keyClick(pGrid, Qt::Key_Down);
    }
    QTest::keyClick(pGrid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Pages()->SelectionLast(), rowsTo100 * pGrid->Columns() + 1);
    EXPECT_TRUE(shown(Pages()->SelectionLast()));
    for (int i = 0; i < rowsTo100; ++i)
    {
        QTest::keyClick(pGrid, Qt::Key_Up);
    }
    EXPECT_TRUE(shown(1));
    Select(511, 511);
    EXPECT_TRUE(shown(511)) << "a selection made by the program is shown too";
}

TEST_F(PagesTabTest, LoadIntoEditorPutsThePageIntoTheCanvas)
{
    Open([](CPageMap& map) { map.MarkWritten(3, Pattern(7), {"logo.bmp", {}, {}}, 1); });
    OledPageImage before{};
    PackPageImage(Editor().Canvas(), before);
    Select(3, 3);
    Click(Pages()->LoadButton());
    OledPageImage canvas{};
    PackPageImage(Editor().Canvas(), canvas);
    EXPECT_EQ(canvas, Pattern(7));
    EXPECT_EQ(m_pDialog->Sheet()->Tabs()->currentWidget(), &Editor());
    EXPECT_EQ(static_cast<QLineEdit*>(Editor().Control(kIdPageNumber))->text(), "3")
        << "the next Burn image goes back into page 3";
    EXPECT_TRUE(m_module.Received().size() == 1) << "only the probe of the start";
    // One step: Undo gives back the canvas as it was.
    ASSERT_TRUE(Editor().Editor().Undo());
    PackPageImage(Editor().Canvas(), canvas);
    EXPECT_EQ(canvas, before);
    EXPECT_FALSE(Editor().Editor().CanUndo());
}

// On the Pages tab the editor's menus are off, their shortcuts too: Edit >
// Invert and Ctrl+Right leave the hidden canvas alone; back on the editor's
// tab they work again.
TEST_F(PagesTabTest, TheEditorsMenusActOnlyOnTheEditorsTab)
{
    Open();
    m_pDialog->show();
    QApplication::setActiveWindow(m_pDialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    const auto editItem = [this](const QString& menuText, const QString& itemText) -> QAction*
    {
        for (QAction* pMenu : m_pDialog->MenuBar()->actions())
        {
            if (pMenu->text().remove('&') == menuText && pMenu->menu() != nullptr)
            {
                for (QAction* pItem : pMenu->menu()->actions())
                {
                    if (pItem->text().remove('&') == itemText)
                    {
                        return pItem;
                    }
                }
            }
        }
        return nullptr;
    };
    QAction* pInvert = editItem("Edit", "Invert");
    QAction* pLine = editItem("Draw", "Line");
    ASSERT_NE(pInvert, nullptr);
    ASSERT_NE(pLine, nullptr);
    EXPECT_FALSE(pInvert->isEnabled());
    EXPECT_FALSE(pLine->isEnabled());
    OledPageImage before{};
    PackPageImage(Editor().Canvas(), before);
    pInvert->trigger();
    QTest::keyClick(Pages()->Grid(), Qt::Key_Right, Qt::ControlModifier);
    OledPageImage after{};
    PackPageImage(Editor().Canvas(), after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(Editor().Editor().CanUndo());

    m_pDialog->Sheet()->Tabs()->setCurrentWidget(&Editor());
    EXPECT_TRUE(pInvert->isEnabled());
    pInvert->trigger();
    PackPageImage(Editor().Canvas(), after);
    EXPECT_NE(after, before);
}

// With the virtual module of --simulate, View > Module screen is checked
// while its screen window is shown, whatever showed or closed it, and
// brings the window back once it was closed.
TEST_F(PagesTabTest, ViewModuleScreenFollowsTheScreenWindow)
{
    QWidget screen;
    ASSERT_TRUE(m_module.Start());
    m_pDialog = std::make_unique<CVARNPainterDlg>(
        m_platform, CPageSetup{m_module.DevicePath(), m_closeEventName});
    m_pDialog->SetModuleScreen(&screen);
    m_pDialog->OnInitDialog();
    QAction* pItem = nullptr;
    for (QAction* pMenu : m_pDialog->MenuBar()->actions())
    {
        if (pMenu->text().remove('&') == "View")
        {
            for (QAction* pAction : pMenu->menu()->actions())
            {
                if (pAction->text().remove('&') == "Module screen")
                {
                    pItem = pAction;
                }
            }
        }
    }
    ASSERT_NE(pItem, nullptr);
    ASSERT_TRUE(pItem->isCheckable());
    EXPECT_FALSE(pItem->isChecked()) << "the window is not shown yet";
    screen.show();
    EXPECT_TRUE(pItem->isChecked()) << "the window showed itself";
    screen.close();
    EXPECT_FALSE(pItem->isChecked()) << "the window was closed from its frame";
    pItem->trigger();
    EXPECT_TRUE(screen.isVisible()) << "the item brings it back";
    EXPECT_TRUE(pItem->isChecked());
    pItem->trigger();
    EXPECT_FALSE(screen.isVisible()) << "the item hides it";
    EXPECT_FALSE(pItem->isChecked());

    // Shown by the item while the main window has the keys, the screen
    // leaves them there: the main window is active again, not the screen.
    m_pDialog->show();
    QApplication::setActiveWindow(m_pDialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    pItem->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    EXPECT_NE(QApplication::activeWindow(), &screen);
}

// The progress row of a run takes no height from the tab's other controls:
// Go to page and Zoom keep theirs, idle or running.
TEST_F(PagesTabTest, TheProgressRowLeavesTheFindingControlsTheirHeight)
{
    Open();
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    const std::pair<const char*, std::function<void()>> states[] = {
        {"idle", [this] { Pages()->SetActivity(CPagesPage::Activity::Idle); }},
        {"a run with its progress",
         [this]
         {
             Pages()->SetActivity(CPagesPage::Activity::CancellableRun);
             Pages()->SetProgress(1, 8);
             Pages()->SetStatus(
                 QStringLiteral("page 10: The page is under writing. Please wait..."));
         }},
    };
    for (const auto& [name, enter] : states)
    {
        SCOPED_TRACE(name);
        enter();
        Pages()->layout()->activate();
        for (QWidget* pControl : std::initializer_list<QWidget*>{
                 Pages()->GoToPageField(), Pages()->ZoomBox(), Pages()->ExportButton()})
        {
            EXPECT_GE(pControl->height(), pControl->sizeHint().height())
                << pControl->metaObject()->className();
        }
        EXPECT_GE(Pages()->CancelButton()->height(), Pages()->CancelButton()->sizeHint().height());
    }
    Pages()->SetActivity(CPagesPage::Activity::Idle);
}

// However the editor's tab comes back, the keys go to the page as at start,
// never to one of the page's module buttons: Return there sends nothing.
TEST_F(PagesTabTest, TheEditorsTabComingBackGivesTheKeysToThePage)
{
    Open([](CPageMap& map) { map.MarkWritten(3, Pattern(7), {"logo.bmp", {}, {}}, 1); });
    QTabWidget* pTabs = m_pDialog->Sheet()->Tabs();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Ctrl+Tab",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); }},
        {"a click on the tab",
         [pTabs] {
             QTest::mouseClick(pTabs->tabBar(), Qt::LeftButton, {},
                               pTabs->tabBar()->tabRect(0).center());
         }},
        {"Load into editor",
         [this]
         {
             Select(3, 3);
             Click(Pages()->LoadButton());
         }},
    };
    m_pDialog->show();
    QApplication::setActiveWindow(m_pDialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    // The start's probe has reached the module.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_module.Received().empty(); }, 60000));
    const std::size_t received = m_module.Received().size();
    for (const auto& [name, comeBack] : ways)
    {
        SCOPED_TRACE(name);
        pTabs->setCurrentWidget(Pages());
        Pages()->LoadButton()->setFocus();
        comeBack();
        ASSERT_EQ(pTabs->currentWidget(), &Editor());
        EXPECT_EQ(QApplication::focusWidget(), &Editor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_FALSE(Editor().IsCommandRunning());
        EXPECT_EQ(m_module.Received().size(), received);
    }
}

TEST_F(PagesTabTest, AnActionTakesTheMapAsAnotherProgramLeftIt)
{
    Open([](CPageMap& map) { map.MarkWritten(3, Pattern(7), {"logo.bmp", {}, {}}, 1); });
    // glyphora-cli burns page 3 anew while the tab shows the map.
    ASSERT_TRUE(Store().Update(
        [](CPageMap& map) {
            map.MarkWritten(3, Pattern(8), {"new.bmp", {}, {}}, 2);
        }));
    Select(3, 3);
    Click(Pages()->LoadButton());
    OledPageImage canvas{};
    PackPageImage(Editor().Canvas(), canvas);
    EXPECT_EQ(canvas, Pattern(8));
    EXPECT_EQ(Pages()->Map().Page(3).source.fileName, "new.bmp");
}

TEST_F(PagesTabTest, DisplayShowsTheSelectedPage)
{
    Open();
    Select(5, 5);
    Click(Pages()->DisplayButton());
    EXPECT_FALSE(Pages()->EraseButton()->isEnabled()) << "one command at a time";
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    EXPECT_EQ(m_module.ShownPage(), 5);
    EXPECT_EQ(Pages()->StatusLabel()->text(), "Display page Done.");
    EXPECT_TRUE(Pages()->EraseButton()->isEnabled());
}

TEST_F(PagesTabTest, BurnTheCanvasHereAsksBeforeBurningOverAPictureAndRecordsThePage)
{
    Open([](CPageMap& map) { map.MarkWritten(7, Pattern(1), {"old.bmp", {}, {}}, 1); });
    Editor().LoadPicture(Pattern(9));
    Select(7, 7);
    // No: nothing is sent.
    Click(Pages()->BurnCanvasButton());
    ASSERT_EQ(m_platform.MessageTexts().size(), 1u);
    EXPECT_EQ(m_platform.MessageTexts().back(),
              "Page 7 holds a picture that the module map records. Burn over it?");
    EXPECT_FALSE(Editor().IsCommandRunning());
    // Yes: erased and written, and recorded once acknowledged.
    m_platform.m_answers.push_back(MessageAnswer::Yes);
    Click(Pages()->BurnCanvasButton());
    EXPECT_TRUE(Pages()->ProgressBar()->isVisibleTo(Pages()));
    // The probe and the erase frame: the page is marked before its first frame.
    ASSERT_TRUE(m_module.WaitForReceived(1 + 3, 30s));
    EXPECT_EQ(StoredMap().Page(7).state, PageState::Unknown) << "unknown while it is burned";
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    EXPECT_EQ(m_module.Page(7), Pattern(9));
    const CPageMap map = StoredMap();
    const CPageRecord& record = map.Page(7);
    EXPECT_EQ(record.state, PageState::Written);
    EXPECT_EQ(record.image, Pattern(9));
    EXPECT_EQ(record.source, CPageSource{}) << "the canvas";
    RunEventsUntil([&] { return Pages()->Map().Page(7).image == Pattern(9); });
    EXPECT_TRUE(Pages()->Map() == StoredMap()) << "the grid shows the map as it is";
    EXPECT_EQ(Pages()->StatusLabel()->text(), "Complete: 7.");
    EXPECT_FALSE(Pages()->ProgressBar()->isVisibleTo(Pages()));
}

TEST_F(PagesTabTest, TheEditorsBurnImageIsRecordedToo)
{
    Open();
    Editor().LoadPicture(Pattern(4));
    static_cast<QLineEdit*>(Editor().Control(kIdPageNumber))->setText("9");
    Editor().OnBurnImage();
    EXPECT_FALSE(Pages()->BurnCanvasButton()->isEnabled()) << "one command at a time";
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    EXPECT_EQ(Editor().Status(), "Write page Done.");
    const CPageMap map = StoredMap();
    EXPECT_EQ(map.Page(9).state, PageState::Written);
    EXPECT_EQ(map.Page(9).image, Pattern(4));
    EXPECT_EQ(map.KnownCount(), 1);
    EXPECT_TRUE(Pages()->BurnCanvasButton()->isEnabled());
}

TEST_F(PagesTabTest, EraseOfARangeAsksRecordsEachPageAndCancels)
{
    Open(
        [](CPageMap& map)
        {
            for (std::int32_t page = 20; page <= 30; ++page)
            {
                map.MarkWritten(page, Pattern(std::uint8_t(page)), {}, 1);
            }
        });
    Select(20, 30);
    Click(Pages()->EraseButton());
    EXPECT_EQ(m_platform.MessageTexts().back(), "Erase pages 20 to 30? It takes about 11 seconds.");
    EXPECT_FALSE(Editor().IsCommandRunning()) << "answered No";

    m_platform.m_answers.push_back(MessageAnswer::Yes);
    Click(Pages()->EraseButton());
    EXPECT_TRUE(Pages()->CancelButton()->isVisibleTo(Pages()));
    // The probe and two erase frames, then Cancel.
    ASSERT_TRUE(m_module.WaitForReceived(1 + 2 * 3, 30s));
    Click(Pages()->CancelButton());
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    const std::size_t erased = (m_module.Received().size() - 1) / 3;
    ASSERT_GE(erased, 2u);
    ASSERT_LT(erased, 11u);
    const CPageMap map = StoredMap();
    for (std::int32_t page = 20; page <= 30; ++page)
    {
        EXPECT_EQ(map.Page(page).state,
                  page < 20 + std::int32_t(erased) ? PageState::Erased : PageState::Written)
            << page;
    }
    EXPECT_TRUE(Pages()->StatusLabel()->text().startsWith(
        QStringLiteral("Complete: 20-%1; not erased: ").arg(19 + erased)))
        << Pages()->StatusLabel()->text().toStdString();
}

// A module that stopped answering gets no page of the tab's run after the
// first one without a reply; the editor's Erase still takes every page.
TEST_F(PagesTabTest, ARunEndsAfterTheFirstPageWithoutAReply)
{
    // The probe and the erases of pages 20 and 21 are answered, nothing after.
    Open({}, module_test::Faults([](CModuleFaults& f) { f.silentAfterCommands = 3; }));
    Select(20, 24);
    m_platform.m_answers.push_back(MessageAnswer::Yes);
    Click(Pages()->EraseButton());
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    EXPECT_EQ(Pages()->StatusLabel()->text(),
              "Page 22 got no reply; the run stopped after it. Complete: 20-21; not erased: "
              "22-24.");
    std::vector<std::uint8_t> expected{0xEE};
    for (const std::uint8_t page : {20, 21, 22})
    {
        expected.insert(expected.end(), {0x08, 0x00, page});
    }
    EXPECT_EQ(m_module.Received(), expected);
    const CPageMap map = StoredMap();
    EXPECT_EQ(map.Page(21).state, PageState::Erased);
    EXPECT_EQ(map.KnownCount(), 2);

    m_module.ClearReceived();
    static_cast<QLineEdit*>(Editor().Control(kIdStartPage))->setText("30");
    static_cast<QLineEdit*>(Editor().Control(kIdEndPage))->setText("31");
    m_platform.m_answers.push_back(MessageAnswer::Yes);
    Editor().OnErase();
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    EXPECT_EQ(m_module.Received(), (std::vector<std::uint8_t>{0x08, 0x00, 30, 0x08, 0x00, 31}));
    EXPECT_EQ(Editor().Status(), "Erase page 31 failed.");
}

// The map's lock made a folder: the map still reads, but no change of it can
// be made, whoever runs the test.
TEST_F(PagesTabTest, AMapThatCannotBeChangedSendsNothingAndEndsARunAfterThePage)
{
    Open([](CPageMap& map) { map.MarkWritten(7, Pattern(1), {"old.bmp", {}, {}}, 1); });
    std::filesystem::path lock = Store().File();
    lock += ".lock";
    std::filesystem::remove(lock);
    ASSERT_TRUE(std::filesystem::create_directory(lock));
    Editor().LoadPicture(Pattern(9));
    const std::size_t asked = m_platform.MessageTexts().size();
    m_platform.m_answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    for (QPushButton* pButton : {Pages()->BurnCanvasButton(), Pages()->EraseButton()})
    {
        Select(7, pButton == Pages()->EraseButton() ? 9 : 7);
        Click(pButton);
        EXPECT_FALSE(Editor().IsCommandRunning()) << pButton->text().toStdString();
        EXPECT_TRUE(Pages()->StatusLabel()->text().endsWith(QStringLiteral("; nothing was sent.")))
            << Pages()->StatusLabel()->text().toStdString();
        EXPECT_NE(Pages()->StatusLabel()->text().indexOf(QString::fromStdString(lock.string())),
                  -1);
    }
    EXPECT_EQ(m_platform.MessageTexts().size(), asked) << "nothing asked";
    EXPECT_EQ(m_module.Received().size(), 1u) << "only the probe of the start";
    EXPECT_EQ(StoredMap().Page(7).source.fileName, "old.bmp");

    // The lock goes away while page 7 is erased: that page is finished, as
    // the module is in the middle of it, and no other begun.
    std::filesystem::remove(lock);
    Click(Pages()->EraseButton());
    ASSERT_TRUE(m_module.WaitForReceived(1 + 3, 30s));
    std::filesystem::remove(lock); // the lock file the run made
    ASSERT_TRUE(std::filesystem::create_directory(lock));
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    EXPECT_EQ(m_module.Received(), (std::vector<std::uint8_t>{0xEE, 0x08, 0x00, 0x07}));
    EXPECT_EQ(StoredMap().Page(7).state, PageState::Unknown)
        << "the page its old record held is gone";
    EXPECT_TRUE(Pages()->StatusLabel()->text().endsWith(
        QStringLiteral("Stopped: the module map could not record every page.")))
        << Pages()->StatusLabel()->text().toStdString();
}

TEST_F(PagesTabTest, PlayShowsTheRangeOverAndOverUntilStop)
{
    Open([](CPageMap& map) { map.MarkWritten(41, {}, {"fast.gif", 1, 100}, 1); });
    // A recorded delay the module cannot keep is refused, and says so.
    Select(40, 42);
    Click(Pages()->PlayButton());
    EXPECT_NE(m_platform.MessageTexts().back().indexOf("Page 41 has a frame delay of 100 ms"), -1)
        << m_platform.MessageTexts().back().toStdString();
    EXPECT_FALSE(Editor().IsCommandRunning());

    Pages()->FramesPerSecondBox()->setValue(5);
    Click(Pages()->PlayButton());
    EXPECT_TRUE(Pages()->StopButton()->isEnabled());
    EXPECT_FALSE(Pages()->PlayButton()->isEnabled());
    ASSERT_TRUE(RunEventsUntil([&] { return DisplayedPages().size() >= 5; }));
    Click(Pages()->StopButton());
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    const std::vector<std::int32_t> shown = DisplayedPages();
    for (std::size_t k = 0; k < shown.size(); ++k)
    {
        EXPECT_EQ(shown[k], 40 + std::int32_t(k % 3)) << k;
    }
    EXPECT_EQ(Pages()->StatusLabel()->text(),
              QStringLiteral("Stopped after page %1.").arg(shown.back()));
    EXPECT_FALSE(Pages()->StopButton()->isEnabled());

    // Without Loop: each page once, and then how many frames were shown.
    m_module.ClearReceived();
    Pages()->LoopBox()->setChecked(false);
    Click(Pages()->PlayButton());
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    EXPECT_EQ(DisplayedPages(), (std::vector<std::int32_t>{40, 41, 42}));
    EXPECT_EQ(Pages()->StatusLabel()->text(), QStringLiteral("Played 3 frames."));
}

TEST_F(PagesTabTest, BurnPicturesTakesPictureFilesInTheOrderOfTheirNames)
{
    // The import's settings as they are at first: a 128 x 64 24-bit BMP
    // gives the page that OPEN and convert give.
    ForgetImportSettings();
    Open();
    Select(12, 12);
    // Pictures named so that frame2 comes before frame10, chosen in another
    // order: sample's page, then threshold's.
    const CTempFolder folder;
    const std::filesystem::path frame2 = folder.Path() / "frame2.bmp";
    const std::filesystem::path frame10 = folder.Path() / "frame10.bmp";
    std::filesystem::copy_file(TestDataPath("sample-128x64.bmp"), frame2);
    std::filesystem::copy_file(TestDataPath("threshold-128x64.bmp"), frame10);
    // A page image is no picture.
    const QString refused = QString::fromStdString(TestDataPath("sample-128x64.bin").string());

    // The import's settings and the summary taken as they come.
    m_platform.m_onDialog = [](QDialog&) { return true; };
    // One refused picture among them: its name and reason, nothing sent.
    m_platform.m_fileLists.push_back({QString::fromStdString(frame2.string()), refused});
    Click(Pages()->BurnPicturesButton());
    EXPECT_EQ(m_platform.MessageTexts().back(),
              "sample-128x64.bin: This file is not a picture that can be imported.");
    EXPECT_EQ(m_platform.m_messages.back().details, refused);
    EXPECT_FALSE(Editor().IsCommandRunning());
    EXPECT_EQ(StoredMap().KnownCount(), 0);

    m_platform.m_fileLists.push_back(
        {QString::fromStdString(frame10.string()), QString::fromStdString(frame2.string())});
    Click(Pages()->BurnPicturesButton());
    ASSERT_TRUE(WaitForCommandEnd(Editor()));
    const CPageMap map = StoredMap();
    const struct
    {
        std::int32_t page;
        const char* fileName;
        const char* bytes;
    } expected[] = {{12, "frame2.bmp", "sample-128x64.bin"},
                    {13, "frame10.bmp", "threshold-128x64.bin"}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.page);
        const std::vector<std::uint8_t> bytes = ReadBytes(TestDataPath(e.bytes));
        const CPageRecord& record = map.Page(e.page);
        EXPECT_EQ(record.state, PageState::Written);
        EXPECT_TRUE(std::equal(record.image.begin(), record.image.end(), bytes.begin()));
        EXPECT_EQ(record.source.fileName, e.fileName);
    }
    EXPECT_EQ(map.KnownCount(), 2);
}

TEST_F(PagesTabTest, WithoutAModuleOnlyLoadIntoEditorWorks)
{
    ASSERT_TRUE(Store().Update([](CPageMap& map) { map.MarkWritten(0, Pattern(2), {}, 1); }));
    m_pDialog = std::make_unique<CVARNPainterDlg>(m_platform,
                                                  CPageSetup{.device = "/dev/glyphora-no-such-port",
                                                             .closeEventName = m_closeEventName,
                                                             .bOffline = true});
    m_pDialog->OnInitDialog();
    Select(0, 0);
    EXPECT_TRUE(Pages()->LoadButton()->isEnabled());
    for (QPushButton* pButton :
         {Pages()->DisplayButton(), Pages()->BurnCanvasButton(), Pages()->EraseButton(),
          Pages()->BurnPicturesButton(), Pages()->PlayButton()})
    {
        EXPECT_FALSE(pButton->isEnabled()) << pButton->text().toStdString();
    }
    // Play's settings too: nothing they set can run.
    EXPECT_FALSE(Pages()->FramesPerSecondBox()->isEnabled());
    EXPECT_FALSE(Pages()->LoopBox()->isEnabled());
}

// The window's own virtual module starts with empty pages: its map must not
// claim pictures from an earlier run.
TEST_F(PagesTabTest, TheMapOfTheWindowsVirtualModuleBeginsEmpty)
{
    const CPageMapStore virtualStore(m_data.Path() / "glyphora" / "modules" / "virtual.pages");
    ASSERT_TRUE(virtualStore.Update([](CPageMap& map) { map.MarkWritten(1, Pattern(1), {}, 1); }));
    ASSERT_TRUE(Store().Update([](CPageMap& map) { map.MarkWritten(2, Pattern(2), {}, 1); }));
    ASSERT_TRUE(m_module.Start());
    m_pDialog =
        std::make_unique<CVARNPainterDlg>(m_platform, CPageSetup{.device = m_module.DevicePath(),
                                                                 .closeEventName = m_closeEventName,
                                                                 .moduleName = "virtual",
                                                                 .bFreshModuleMap = true});
    m_pDialog->OnInitDialog();
    EXPECT_EQ(Pages()->Map().KnownCount(), 0);
    EXPECT_EQ(virtualStore.Load()->KnownCount(), 0);
    EXPECT_EQ(StoredMap().KnownCount(), 1) << "other modules' maps are left alone";
}

TEST_F(PagesTabTest, BurnPicturesTakesEveryFrameThroughTheImportDialogsSettings)
{
    ForgetImportSettings();
    CPictureSettings settings;
    settings.bInvert = true;
    settings.filter = EFilter::Nearest;
    CImportPictureDialog::StoreSettings(settings);
    Open();
    Select(30, 30);
    // Three frames of 100, 200 and 300 ms.
    const QString animation =
        QString::fromStdString(TestDataPath("import/anim-3frames.gif").string());
    m_platform.m_fileLists.push_back({animation});
    m_platform.m_onDialog = [](QDialog&) { return true; };
    Click(Pages()->BurnPicturesButton());
    ASSERT_TRUE(WaitForCommandEnd(Editor()));

    // Each page is what Import picture previews of its frame with the
    // settings of its last OK.
    CImportPictureDialog dialog;
    ASSERT_TRUE(dialog.OpenFile(animation, nullptr));
    ASSERT_EQ(dialog.FrameCount(), 3);
    dialog.SetSettings(settings);
    const CPageMap map = StoredMap();
    EXPECT_EQ(map.KnownCount(), 3);
    CCanvas canvas;
    ASSERT_TRUE(canvas.SetUpCanvas(0, 0));
    for (std::int32_t frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        dialog.SetFrame(frame);
        FillCellsFromPage(canvas, dialog.Page());
        OledPageImage previewed{};
        PackPageImage(canvas, previewed);
        const CPageRecord& record = map.Page(30 + frame);
        EXPECT_EQ(record.state, PageState::Written);
        EXPECT_EQ(record.image, previewed);
        EXPECT_EQ(record.source.fileName, "anim-3frames.gif");
        EXPECT_EQ(record.source.frame, std::uint32_t(frame));
        EXPECT_EQ(record.source.delayMs, std::uint32_t(100 * (frame + 1)));
    }
}

namespace
{
// A page lit in columns from to from + 9 (dark elsewhere), or the other way
// round: the page of a 128 x 64 BMP white in that band (a pixel of
// luminance above 200 is lit), and of the same with Invert.
OledPageImage BandPage(int from, bool bInverted)
{
    OledPageImage page{};
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            page.SetLit(x, y, (x >= from && x < from + 10) != bInverted);
        }
    }
    return page;
}

void WriteBand(const std::filesystem::path& path, int from)
{
    WriteBlackWhiteBmp(path, [from](int x, int) { return x >= from && x < from + 10; });
}

template <typename TWidget> TWidget* ChildWithText(const QWidget& parent, const QString& text)
{
    for (TWidget* pChild : parent.findChildren<TWidget*>())
    {
        if (pChild->text() == text)
        {
            return pChild;
        }
    }
    return nullptr;
}

// The burn of n pages with prompt answers at the module's pace, in the
// summary's words: each page's erase frame (3 bytes) and write frame (1027
// bytes) at 1200 baud, 10 bits a byte, and its two reply waits of 1 s.
std::string AboutSeconds(std::size_t pages)
{
    const long seconds = std::lround(double(pages) * ((3.0 + 1027.0) * 10.0 / 1200.0 + 2.0));
    return "about " + (seconds >= 60 ? std::to_string(seconds / 60) + " min " : std::string()) +
           std::to_string(seconds % 60) + " s.";
}
} // namespace

// Burn pictures… shows Import picture first, with the first file's preview
// and the settings in use; what is set there goes to every picture, and the
// summary's Start begins the run.
TEST_F(PagesTabTest, BurnPicturesShowsTheImportDialogFirstAndItsSettingsGoToEveryPicture)
{
    ForgetImportSettings();
    CImportPictureDialog::StoreSettings(CPictureSettings{}); // the threshold, nothing turned
    Open();
    Select(40, 40);
    const CTempFolder folder;
    // Chosen in another order than their names': band1, band2, band10.
    const struct
    {
        const char* name;
        int from;
    } bands[] = {{"band10.bmp", 20}, {"band1.bmp", 0}, {"band2.bmp", 10}};
    std::vector<QString> files;
    for (const auto& band : bands)
    {
        WriteBand(folder.Path() / band.name, band.from);
        files.push_back(QString::fromStdString((folder.Path() / band.name).string()));
    }
    std::optional<OledPageImage> shownFirst;
    std::optional<OledPageImage> shownInverted;
    QString nameShown;
    QString summary;
    m_platform.m_onDialog = [&](QDialog& dialog)
    {
        if (auto* pImport = qobject_cast<CImportPictureDialog*>(&dialog))
        {
            EXPECT_EQ(pImport->windowTitle(), "Burn pictures");
            nameShown = ChildWithText<QLabel>(*pImport, "band1.bmp") != nullptr ? "band1.bmp" : "";
            EXPECT_NE(ChildWithText<QLabel>(*pImport,
                                            "These settings go to every frame of the 3 files "
                                            "chosen; the preview shows the first, band1.bmp."),
                      nullptr);
            shownFirst = pImport->Page();
            // The person turns Invert on, and goes on.
            QCheckBox* pInvert = ChildWithText<QCheckBox>(*pImport, "&Invert");
            EXPECT_NE(pInvert, nullptr);
            if (pInvert != nullptr)
            {
                pInvert->click();
            }
            shownInverted = pImport->Page();
            pImport->accept();
            return true;
        }
        auto* pSummary = qobject_cast<CBurnSummaryDialog*>(&dialog);
        EXPECT_NE(pSummary, nullptr);
        summary = pSummary != nullptr ? pSummary->SummaryLabel()->text() : QString();
        return true;
    };
    m_platform.m_fileLists.push_back(files);
    Click(Pages()->BurnPicturesButton());
    EXPECT_EQ(m_platform.m_dialogsRun, 2) << "the settings, then the summary";
    EXPECT_EQ(nameShown, "band1.bmp") << "the first by name";
    ASSERT_TRUE(shownFirst && shownInverted);
    EXPECT_EQ(*shownFirst, BandPage(0, false)) << "the first picture with the settings in use";
    EXPECT_EQ(*shownInverted, BandPage(0, true));
    EXPECT_TRUE(summary.startsWith("3 pictures into pages 40-42, about ")) << summary.toStdString();
    ASSERT_TRUE(WaitForCommandEnd(Editor()));

    const CPageMap map = StoredMap();
    const struct
    {
        std::int32_t page;
        const char* fileName;
        int from;
    } expected[] = {{40, "band1.bmp", 0}, {41, "band2.bmp", 10}, {42, "band10.bmp", 20}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.page);
        EXPECT_EQ(map.Page(e.page).state, PageState::Written);
        EXPECT_EQ(map.Page(e.page).image, BandPage(e.from, true));
        EXPECT_EQ(map.Page(e.page).source.fileName, e.fileName);
        EXPECT_EQ(m_module.Page(e.page), BandPage(e.from, true));
    }
    EXPECT_EQ(Pages()->StatusLabel()->text(), "Complete: 40-42.");
    EXPECT_TRUE(CImportPictureDialog::StoredSettings().bInvert) << "kept, as the dialog's OK does";
}

// The summary names the pages and the time of the run on the line the
// window drives; Back shows the settings again, Cancel there sends nothing.
TEST_F(PagesTabTest, TheSummarySaysWhichPagesAndHowLongAndBackGoesBackToTheSettings)
{
    // The module's own pace, so that the time is the module's.
    const CScopedEnvironment modulePace(CLineTiming::kSpeedUpVariable, "1");
    ForgetImportSettings();
    Open([](CPageMap& map) { map.MarkWritten(12, Pattern(1), {"old.bmp", {}, {}}, 1); });
    const CTempFolder folder;
    std::vector<QString> eight;
    for (int k = 1; k <= 8; ++k)
    {
        const std::filesystem::path path = folder.Path() / ("f" + std::to_string(k) + ".bmp");
        WriteBand(path, 10 * k);
        eight.push_back(QString::fromStdString(path.string()));
    }
    const QString animation =
        QString::fromStdString(TestDataPath("import/anim-3frames.gif").string());
    const struct
    {
        const char* name;
        std::int32_t first;
        std::vector<QString> files;
        std::size_t pages;
        std::string what;
        QString warning;
    } cases[] = {
        {"eight pictures over a recorded page", 10, eight, 8, "8 pictures into pages 10-17, ",
         "Page 12 holds a picture that the module map records. Start burns over it."},
        {"the frames of an animation",
         30,
         {animation},
         3,
         "3 frames of anim-3frames.gif into pages 30-32, ",
         ""},
        {"frames and a picture",
         500,
         {animation, eight[0]},
         4,
         "4 pictures from 2 files into pages 500-503, ",
         ""},
        {"one picture into the last page", 511, {eight[0]}, 1, "f1.bmp into page 511, ", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Select(c.first, c.first);
        m_platform.m_dialogsRun = 0;
        int importsShown = 0;
        QString summary;
        QString warning;
        m_platform.m_onDialog = [&](QDialog& dialog)
        {
            if (qobject_cast<CImportPictureDialog*>(&dialog) != nullptr)
            {
                // Next the first time; Cancel when shown again.
                return ++importsShown == 1;
            }
            auto* pSummary = qobject_cast<CBurnSummaryDialog*>(&dialog);
            EXPECT_NE(pSummary, nullptr);
            if (pSummary == nullptr)
            {
                return false;
            }
            summary = pSummary->SummaryLabel()->text();
            warning = pSummary->WarningLabel()->isVisibleTo(pSummary)
                          ? pSummary->WarningLabel()->text()
                          : QString();
            pSummary->BackButton()->click();
            return false;
        };
        m_platform.m_fileLists.push_back(c.files);
        Click(Pages()->BurnPicturesButton());
        EXPECT_EQ(summary.toStdString(), c.what + AboutSeconds(c.pages));
        EXPECT_EQ(warning, c.warning);
        EXPECT_EQ(importsShown, 2) << "Back shows the settings again";
        EXPECT_EQ(m_platform.m_dialogsRun, 3);
        EXPECT_FALSE(Editor().IsCommandRunning());
    }

    // Frames past the module's last page: said before the settings, counted
    // from the files' headers, and no summary.
    const struct
    {
        const char* name;
        std::int32_t first;
        std::vector<QString> files;
        const char* message;
    } pastTheEnd[] = {
        {"an animation's frames",
         510,
         {animation},
         "3 frames from page 510 would end at page 512; the module's last page is 511."},
        {"eight pictures", 508, eight,
         "8 frames from page 508 would end at page 515; the module's last page is 511."},
    };
    for (const auto& c : pastTheEnd)
    {
        SCOPED_TRACE(c.name);
        Select(c.first, c.first);
        m_platform.m_dialogsRun = 0;
        m_platform.m_onDialog = [](QDialog&) { return true; };
        m_platform.m_fileLists.push_back(c.files);
        Click(Pages()->BurnPicturesButton());
        ASSERT_FALSE(m_platform.MessageTexts().empty());
        EXPECT_EQ(m_platform.MessageTexts().back(), c.message);
        EXPECT_EQ(m_platform.m_dialogsRun, 0) << "no settings asked for";
    }

    EXPECT_EQ(m_module.Received().size(), 1u) << "only the probe of the start";
    EXPECT_EQ(StoredMap().KnownCount(), 1);
}

// Cancel of a run says at once after which page it stops, while that page
// is still being burned; the run's last line follows at its end.
TEST_F(PagesTabTest, CancelSaysAtOnceAfterWhichPageTheRunStops)
{
    ForgetImportSettings();
    Open();
    Select(50, 50);
    const CTempFolder folder;
    std::vector<QString> files;
    for (int k = 0; k < 3; ++k)
    {
        const std::filesystem::path path = folder.Path() / ("p" + std::to_string(k) + ".bmp");
        WriteBand(path, 10 * k);
        files.push_back(QString::fromStdString(path.string()));
    }
    m_platform.m_onDialog = [](QDialog&) { return true; };
    m_platform.m_fileLists.push_back(files);
    Click(Pages()->BurnPicturesButton());
    ASSERT_TRUE(Pages()->CancelButton()->isVisibleTo(Pages()));
    // The probe and page 50's erase frame: page 50 is in progress.
    ASSERT_TRUE(RunEventsUntil([&] { return m_module.Received().size() >= 1 + 3; }));
    Click(Pages()->CancelButton());
    // Before any event: the run has not ended, and the line says it already.
    EXPECT_TRUE(Editor().IsCommandRunning());
    const QString stopping = Pages()->StatusLabel()->text();
    EXPECT_TRUE(stopping == QStringLiteral("Stopping after page 50\u2026") ||
                stopping == QStringLiteral("Stopping after page 51\u2026"))
        << "the page in progress: " << stopping.toStdString();
    EXPECT_FALSE(Pages()->CancelButton()->isEnabled()) << "asked once";
    // The notice stays while the page finishes.
    std::vector<QString> shown;
    ASSERT_TRUE(RunEventsUntil(
        [&]
        {
            if (Editor().IsCommandRunning() &&
                (shown.empty() || shown.back() != Pages()->StatusLabel()->text()))
            {
                shown.push_back(Pages()->StatusLabel()->text());
            }
            return !Editor().IsCommandRunning();
        }));
    EXPECT_EQ(shown, std::vector<QString>{stopping});
    const std::int32_t last = stopping == QStringLiteral("Stopping after page 50\u2026") ? 50 : 51;
    EXPECT_EQ(Pages()->StatusLabel()->text(),
              last == 50 ? "Complete: 50; not burned: 51-52." : "Complete: 50-51; not burned: 52.");
    // The run stopped after that page: no frame of the next reached the module.
    const std::size_t pageBytes = 3 + 3 + 1024;
    EXPECT_EQ(m_module.Received().size(), 1 + std::size_t(last - 49) * pageBytes);
    const CPageMap map = StoredMap();
    EXPECT_EQ(map.Page(last).state, PageState::Written);
    EXPECT_EQ(map.Page(last + 1).state, PageState::Unknown);
}
