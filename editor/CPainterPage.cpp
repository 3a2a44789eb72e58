#include "editor/CPainterPage.h"

#include "editor/CGroupFrame.h"
#include "editor/PageLayout.h"
#include "editor/PageTemplate.h"
#include "link/CComPort.h"
#include "link/CModuleLink.h"
#include "protocol/ModuleProtocol.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace
{
constexpr const char* kPortOpenFailedText = "Open Com port failed. This program will now close.";
constexpr const char* kModuleNotFoundText =
    "Open Com port success. But can not find OLED Module. This program will now close.";

QPoint PagePoint(const QMouseEvent* pEvent)
{
    return QPoint(int(std::floor(pEvent->position().x())), int(std::floor(pEvent->position().y())));
}
} // namespace

CPainterPage::CPainterPage(CPlatform& platform, CPageSetup setup, QWidget* pParent)
    : QWidget(pParent), m_platform(platform), m_setup(std::move(setup))
{
    setWindowTitle(QString::fromLatin1(kPageCaption));
    setFont(DialogFont());
    m_baseUnits = PageBaseUnits(font());
    setFixedSize(m_baseUnits.MapX(kPageWidthDu), m_baseUnits.MapY(kPageHeightDu));
    // A stroke still in progress paints on every move, button held or not.
    setMouseTracking(true);
    CreateControls();
}

CPainterPage::~CPainterPage()
{
    if (m_pComPort)
    {
        m_pComPort->Close();
    }
    m_canvas.DeleteRaster();
    m_platform.DebugOutput(QStringLiteral("OnDestroy!"));
}

void CPainterPage::CreateControls()
{
    QWidget* pPreviousTabStop = nullptr;
    for (const CControlTemplate& control : kPageControls)
    {
        const QString caption = QString::fromLatin1(control.caption);
        QWidget* pWidget = nullptr;
        bool bTabStop = false;
        switch (control.kind)
        {
        case ControlKind::GroupFrame:
            pWidget = new CGroupFrame(caption, this);
            break;
        case ControlKind::Placeholder:
        {
            auto* pFrame = new QFrame(this);
            pFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
            pWidget = pFrame;
            m_pCanvasCtrl = pFrame;
            break;
        }
        case ControlKind::PushButton:
            pWidget = new QPushButton(caption, this);
            bTabStop = true;
            break;
        case ControlKind::Label:
        {
            auto* pLabel = new QLabel(caption, this);
            pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            pWidget = pLabel;
            break;
        }
        case ControlKind::Edit:
            pWidget = new QLineEdit(this);
            bTabStop = true;
            break;
        case ControlKind::RadioButton:
            pWidget = new QRadioButton(caption, this);
            pWidget->setFocusPolicy(Qt::ClickFocus);
            break;
        }
        if (control.id != kNoId)
        {
            pWidget->setObjectName(QString::number(control.id));
        }
        pWidget->setGeometry(m_baseUnits.MapRect(control.x, control.y, control.cx, control.cy));
        pWidget->setVisible(control.bVisible);
        if (bTabStop)
        {
            if (pPreviousTabStop)
            {
                setTabOrder(pPreviousTabStop, pWidget);
            }
            pPreviousTabStop = pWidget;
        }
    }

    m_pPageNumberEdit = findChild<QLineEdit*>(QString::number(kIdPageNumber));
    m_pStatusLabel = findChild<QLabel*>(QString::number(kIdStatus));
    m_pStartPageEdit = findChild<QLineEdit*>(QString::number(kIdStartPage));
    m_pEndPageEdit = findChild<QLineEdit*>(QString::number(kIdEndPage));

    const auto bind = [this](int id, void (CPainterPage::*handler)()) {
        connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this,
                handler);
    };
    bind(kIdBurnImage, &CPainterPage::OnBurnImage);
    bind(kIdOpen, &CPainterPage::OnOpen);
    bind(kIdSave, &CPainterPage::OnSave);
    bind(kIdClear, &CPainterPage::OnClear);
    bind(kIdDisplay, &CPainterPage::OnDisplay);
    bind(kIdBlack, &CPainterPage::OnBlack);
    bind(kIdWhite, &CPainterPage::OnWhite);
    bind(kIdClearScreen, &CPainterPage::OnClearScreen);
    bind(kIdErase, &CPainterPage::OnErase);

    // Over no control, so that showing it moves nothing.
    m_pProgress = new QProgressBar(this);
    m_pProgress->setGeometry(m_baseUnits.MapRect(kProgressX, kProgressY, kProgressCx, kProgressCy));
    m_pProgress->setTextVisible(false);
    m_pProgress->hide();
}

QWidget* CPainterPage::Control(int id) const
{
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CPainterPage::OnInitDialog()
{
    UpdateData(false);
    m_pCloseEvent = std::make_unique<CCloseEvent>(m_setup.closeEventName);
    if (!m_pCloseEvent->Problem().empty())
    {
        m_platform.DebugOutput(QString::fromStdString(m_pCloseEvent->Problem()));
    }
    m_pComPort = std::make_unique<CComPort>(m_setup.device, m_pCloseEvent.get());
    m_pModuleLink = std::make_unique<CModuleLink>(*m_pComPort);
    // While a command waits on the module, the window still repaints and
    // answers the desktop; clicks and keys wait until the command is done.
    m_pModuleLink->SetIdleHandler(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });

    switch (m_pModuleLink->ConnectModule())
    {
    case ConnectOutcome::PortOpenFailed:
        m_platform.ShowMessage(this, QString::fromLatin1(kPortOpenFailedText));
        m_platform.PostQuitRequest(0);
        break;
    case ConnectOutcome::ModuleNotFound:
        m_platform.ShowMessage(this, QString::fromLatin1(kModuleNotFoundText));
        m_platform.PostQuitRequest(0);
        break;
    case ConnectOutcome::ModuleConnected:
        break;
    }

    m_saveCounter = 1;
    if (!SetUpCanvas())
    {
        m_platform.PostQuitRequest(0);
    }
    m_pBlackButton = static_cast<QRadioButton*>(Control(kIdBlack));
    m_pWhiteButton = static_cast<QRadioButton*>(Control(kIdWhite));
    m_pBlackButton->setChecked(true);
    m_canvas.SelectPen(kBlack);
    m_canvas.PresentCanvas(true);
}

bool CPainterPage::SetUpCanvas()
{
    m_pCanvasCtrl->resize(kCanvasWidth, kCanvasHeight);
    const QRect place = m_pCanvasCtrl->geometry();
    return m_canvas.SetUpCanvas(place.left(), place.top());
}

bool CPainterPage::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx(m_platform, this, bSaveAndValidate);
    return dx.ExchangeNumber(m_pPageNumberEdit, m_pageNumber) &&
           dx.CheckRange(m_pPageNumberEdit, m_pageNumber, 0, ModuleProtocol::kLastPage) &&
           dx.ExchangeText(m_pStatusLabel, m_status) &&
           dx.ExchangeNumber(m_pStartPageEdit, m_startPage) &&
           dx.CheckRange(m_pStartPageEdit, m_startPage, 0, ModuleProtocol::kLastPage) &&
           dx.ExchangeNumber(m_pEndPageEdit, m_endPage) &&
           dx.CheckRange(m_pEndPageEdit, m_endPage, 0, ModuleProtocol::kLastPage);
}

void CPainterPage::SetStatus(const QString& status)
{
    m_status = status;
    UpdateData(false);
    // On the screen now, even while a command still holds the thread.
    m_pStatusLabel->repaint();
    emit StatusChanged(m_status);
}

void CPainterPage::BeginProgress(int maximum)
{
    m_pProgress->setRange(0, maximum);
    m_pProgress->setValue(0);
    m_pProgress->show();
    m_pProgress->repaint();
}

void CPainterPage::EndProgress()
{
    m_pProgress->hide();
}

void CPainterPage::OnClear()
{
    m_canvas.PresentCanvas(true);
}
void CPainterPage::OnBlack()
{
    m_canvas.SelectPen(kBlack);
}
void CPainterPage::OnWhite()
{
    m_canvas.SelectPen(kWhite);
}

void CPainterPage::paintEvent(QPaintEvent*)
{
    // The whole canvas, whatever part of the page was invalid; the rest of
    // the page's background is the toolkit's.
    const CCanvasRaster& raster = m_canvas.Raster();
    if (!raster.IsCreated())
    {
        return;
    }
    const QImage image(raster.Bits(), raster.Width(), raster.Height(), raster.BytesPerLine(),
                       QImage::Format_RGB888);
    const RECT& rect = m_canvas.CanvasRect();
    QPainter(this).drawImage(QPoint(rect.left, rect.top), image);
}

void CPainterPage::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
    {
        const QPoint point = PagePoint(pEvent);
        m_canvas.OnLButtonDown(point.x(), point.y());
    }
    QWidget::mousePressEvent(pEvent);
}

void CPainterPage::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint point = PagePoint(pEvent);
    m_canvas.OnMouseMove(point.x(), point.y());
    QWidget::mouseMoveEvent(pEvent);
}

void CPainterPage::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
    {
        m_canvas.OnLButtonUp();
    }
    QWidget::mouseReleaseEvent(pEvent);
}

void CPainterPage::PresentRaster(const CCanvasRaster&, const RECT& canvasRect)
{
    // Painted and on the screen before this returns.
    repaint(QRect(canvasRect.left, canvasRect.top, canvasRect.Width(), canvasRect.Height()));
}

void CPainterPage::CapturePointer()
{
    m_platform.CapturePointer(this);
}
void CPainterPage::ConfineCursorToCanvas()
{
    m_platform.ConfineCursor(m_pCanvasCtrl);
}
void CPainterPage::ReleasePointer()
{
    m_platform.ReleasePointer(this);
}
