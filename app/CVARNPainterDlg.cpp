#include "app/CVARNPainterDlg.h"

#include "app/AppIcons.h"
#include "app/CMainSheet.h"
#include "app/CModuleConnection.h"
#include "app/CPagesController.h"
#include "app/CPagesPage.h"
#include "app/MainMenuBar.h"
#include "app/WindowModuleMap.h"
#include "editor/CSessionRunner.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace
{
// Template 102 in dialog units.
constexpr int kDialogWidthDu = 525;
constexpr int kDialogHeightDu = 251;
constexpr int kMarkerSizeDu = 20;
} // namespace

CVARNPainterDlg::CVARNPainterDlg(CPlatform& platform, CPageSetup pageSetup)
    // A top-level window of its own with a task-bar button, neither a
    // dialog nor modal to the desktop; fixed in size, with no minimize or
    // maximize box.
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_platform(platform), m_pageSetup(std::move(pageSetup)), m_pClient(new QWidget(this)),
      m_pSheetMarker(new QFrame(m_pClient))
{
    // The module first: its start-up connect waits on the line while the
    // rest of the window is made.
    std::string mapProblem;
    std::optional<CPageMapStore> mapStore = WindowModuleMap(m_pageSetup, &mapProblem);
    m_mapProblem = QString::fromStdString(mapProblem);
    auto pSession =
        std::make_unique<CModuleSession>(m_pageSetup.device, m_pageSetup.closeEventName);
    pSession->SetTrace(m_pageSetup.pTrace);
    m_pRunner = std::make_unique<CSessionRunner>(std::move(pSession), std::move(mapStore));
    if (!m_pageSetup.bOffline)
    {
        m_pRunner->BeginConnect();
    }
    setWindowTitle(QString::fromLatin1(kCaption));
    setFont(DialogFont());
    setAcceptDrops(true);
    static_cast<QFrame*>(m_pSheetMarker)->setFrameStyle(QFrame::Box | QFrame::Plain);
}

CVARNPainterDlg::~CVARNPainterDlg() = default;

void CVARNPainterDlg::OnInitDialog()
{
    m_hIcon = MainIcon();
    setWindowIcon(m_hIcon);
    m_pPainterPage = new CPainterPage(m_platform, *m_pRunner, m_pageSetup.bOffline);
    connect(m_pPainterPage, &CPainterPage::CommandFinished, this,
            [this]
            {
                if (m_bEndWhenIdle)
                {
                    EndWhenIdle();
                }
                else if (m_bCloseWhenIdle)
                {
                    close();
                }
            });
    m_pMainSheet = new CMainSheet(QStringLiteral("VARN Painter"), m_pClient, 0);
    m_pMainSheet->AddPage(m_pPainterPage);
    // The Pages tab takes the editor page's place and size, so the window
    // stays as it is.
    m_pPagesPage = new CPagesPage;
    m_pPagesPage->setFixedSize(m_pPainterPage->size());
    m_pMainSheet->AddPage(m_pPagesPage);
    m_pMainSheet->Create();
    new CPagesController(m_platform, *m_pRunner, *m_pPainterPage, *m_pPagesPage,
                         *m_pMainSheet->Tabs(), m_mapProblem, this);
    // After the page's initialisation, so that a connect's end reaches the
    // page's own handlers first.
    m_pConnection = new CModuleConnection(*m_pRunner, *m_pPainterPage, this);
    connect(m_pConnection, &CModuleConnection::Failed, m_pPagesPage, &CPagesPage::SetStatus);

    // The page's base units are the dialog font's, raised where the canvas
    // needs it, so the window always holds the whole page.
    const CDialogBaseUnits& units = m_pPainterPage->BaseUnits();
    m_pSheetMarker->setGeometry(units.MapRect(0, 0, kMarkerSizeDu, kMarkerSizeDu));
    m_pClient->setFixedSize(units.MapX(kDialogWidthDu), units.MapY(kDialogHeightDu));
    m_pMainSheet->move(m_pSheetMarker->geometry().topLeft() -
                       QPoint(CMainSheet::kMargin, CMainSheet::kMargin));
    // The caption bar shows the small icon; the task bar and switcher the big one.
    setWindowIcon(WindowIcon());

    // The menu bar goes above the template's area; the window grows by it.
    m_pMenuBar = CreateMainMenuBar(this, *m_pPainterPage, *m_pMainSheet->Tabs(), *m_pConnection,
                                   m_platform, m_pModuleScreen);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->setMenuBar(m_pMenuBar);
    pLayout->addWidget(m_pClient);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->activate();
    // Keys go to the canvas's shortcuts from the start, not to a button;
    // so again whenever the editor's tab comes back, however it was chosen
    // (the tab widget would hand them to the page's first button).
    m_pPainterPage->setFocus();
    connect(m_pMainSheet->Tabs(), &QTabWidget::currentChanged, m_pPainterPage,
            [this]
            {
                if (m_pMainSheet->Tabs()->currentWidget() == m_pPainterPage)
                {
                    m_pPainterPage->setFocus();
                }
            });
}

void CVARNPainterDlg::EndWhenIdle()
{
    m_bEndWhenIdle = true;
    if (m_pPainterPage != nullptr && m_pPainterPage->IsCommandRunning())
    {
        m_pPainterPage->CancelCommand();
        return;
    }
    // Ends every modal run, a message box's or a file dialog's too.
    m_platform.PostQuitRequest(0);
}

void CVARNPainterDlg::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape)
    {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CVARNPainterDlg::closeEvent(QCloseEvent* pEvent)
{
    // The picture first: nothing is stopped for a close that is then called
    // off. Once the user chose to stop the command and close, both were asked.
    if (!m_bCloseWhenIdle && m_pPainterPage != nullptr && !m_pPainterPage->QueryClose())
    {
        pEvent->ignore();
        return;
    }
    if (m_pPainterPage != nullptr && m_pPainterPage->IsCommandRunning())
    {
        if (!m_bCloseWhenIdle &&
            m_platform.ShowMessage(this, QString::fromLatin1(kStopAndCloseText), ProgramCaption(),
                                   MessageButtons::YesNo,
                                   MessageIcon::Question) == MessageAnswer::Yes)
        {
            m_bCloseWhenIdle = true;
            m_pPainterPage->CancelCommand();
        }
        // The command may have ended while the question was open.
        if (!m_bCloseWhenIdle || m_pPainterPage->IsCommandRunning())
        {
            pEvent->ignore();
            return;
        }
    }
    QDialog::closeEvent(pEvent);
}

void CVARNPainterDlg::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (m_pPainterPage != nullptr && CPainterPage::CanImportFrom(*pEvent->mimeData()))
    {
        pEvent->acceptProposedAction();
    }
}

void CVARNPainterDlg::dropEvent(QDropEvent* pEvent)
{
    pEvent->acceptProposedAction();
    // The dialog opens after the drop has ended, so that the program the
    // picture came from is not held meanwhile.
    auto pDropped = std::make_shared<QMimeData>();
    pDropped->setUrls(pEvent->mimeData()->urls());
    if (pEvent->mimeData()->hasImage())
    {
        pDropped->setImageData(pEvent->mimeData()->imageData());
    }
    QMetaObject::invokeMethod(
        this, [this, pDropped] { m_pPainterPage->ImportFrom(*pDropped); }, Qt::QueuedConnection);
}
