#include "app/CVARNPainterDlg.h"

#include "app/AppIcons.h"
#include "app/CMainSheet.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <memory>

namespace
{
// Template 102 in dialog units.
constexpr int kDialogWidthDu = 525;
constexpr int kDialogHeightDu = 251;
constexpr int kMarkerSizeDu = 20;
} // namespace

CVARNPainterDlg::CVARNPainterDlg(CPlatform& platform, CPageSetup pageSetup)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_platform(platform), m_pageSetup(std::move(pageSetup)), m_hIcon(MainIcon()),
      m_pMenuBar(new QMenuBar(this)), m_pClientArea(new QWidget(this)),
      m_pSheetMarker(new QFrame(m_pClientArea))
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setFont(DialogFont());
    setAcceptDrops(true);
    static_cast<QFrame*>(m_pSheetMarker)->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void CVARNPainterDlg::OnInitDialog()
{
    setWindowIcon(m_hIcon);
    m_pPainterPage = new CPainterPage(m_platform, m_pageSetup);
    m_pMainSheet = new CMainSheet(QStringLiteral("VARN Painter"), m_pClientArea, 0);
    m_pMainSheet->AddPage(m_pPainterPage);
    m_pMainSheet->Create();
    CreateMenus();

    // The page's base units are the dialog font's, raised where the canvas
    // needs it, so the window always holds the whole page. The menu bar
    // stands above the client area, which keeps the template's size.
    const CDialogBaseUnits& units = m_pPainterPage->BaseUnits();
    m_pSheetMarker->setGeometry(units.MapRect(0, 0, kMarkerSizeDu, kMarkerSizeDu));
    const QSize client(units.MapX(kDialogWidthDu), units.MapY(kDialogHeightDu));
    const int menuHeight = m_pMenuBar->sizeHint().height();
    m_pMenuBar->setGeometry(0, 0, client.width(), menuHeight);
    m_pClientArea->setGeometry(QRect(QPoint(0, menuHeight), client));
    setFixedSize(client.width(), client.height() + menuHeight);
    m_pMainSheet->move(m_pSheetMarker->geometry().topLeft() -
                       QPoint(CMainSheet::kMargin, CMainSheet::kMargin));
    // The caption bar shows the small icon; the task bar and switcher the big one.
    setWindowIcon(WindowIcon());
}

void CVARNPainterDlg::CreateMenus()
{
    CPainterPage* pPage = m_pPainterPage;
    QMenu* pFile = m_pMenuBar->addMenu(QStringLiteral("&File"));
    pFile->addAction(QStringLiteral("&Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O), pPage,
                     &CPainterPage::OnOpen);
    pFile->addAction(QStringLiteral("&Import picture\u2026"), QKeySequence(Qt::CTRL | Qt::Key_I),
                     pPage, &CPainterPage::OnImportPicture);
    pFile->addAction(QStringLiteral("&Save\u2026"), QKeySequence(Qt::CTRL | Qt::Key_S), pPage,
                     &CPainterPage::OnSave);
    pFile->addSeparator();
    pFile->addAction(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this,
                     &QWidget::close);

    // Ctrl+V anywhere in the window: the import dialog on the pasted picture.
    auto* pPaste = new QAction(QStringLiteral("Paste picture"), this);
    pPaste->setShortcut(QKeySequence::Paste);
    connect(pPaste, &QAction::triggered, this,
            [pPage]
            {
                const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
                if (pData != nullptr)
                {
                    pPage->ImportFrom(*pData);
                }
            });
    addAction(pPaste);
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
