/*
 * Runs the painter's page: it builds the controls from a table, paints the canvas, hands pointer
 * input to the drawing editor and reflects the state of module commands. OnInitDialog has to
 * follow the constructor, as it waits for the module and then sets up the canvas. Strokes go from
 * the mouse handlers to m_editor, and canvas changes come back through PresentRaster, which
 * repaints at once. Between OnCommandStarted and OnCommandFinished, m_bCommandRunning keeps new
 * strokes from starting and the controls are disabled.
 */
#include "editor/CPainterPage.h"

#include "canvas/CanvasPage.h"
#include "editor/CGroupFrame.h"
#include "editor/CSessionRunner.h"
#include "editor/CanvasDecoration.h"
#include "editor/DrawingTools.h"
#include "editor/PageLayout.h"
#include "editor/PageTemplate.h"
#include "protocol/ModuleProtocol.h"
#include "session/SessionTexts.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <cstdio>

namespace
{
// After the connect's failure text in the start-up message.
constexpr const char* kWillCloseText = " This program will now close.";
constexpr const char* kOfflineText = "No module (offline).";
// After the device and the system's reason in the details of a start-up
// that found no module: how to go on.
constexpr const char* kStartupHelpText =
    "\n\nTo start without a module: glyphora --offline\n"
    "To choose the module's port: Module > Port\u2026 there (or glyphora --port DEVICE)";

// The buttons that need a module; EnableControls keeps them off while none is open.
bool IsModuleButton(int id)
{
    return id == kIdBurnImage || id == kIdDisplay || id == kIdClearScreen || id == kIdErase;
}

QPoint PagePoint(const QMouseEvent* pEvent)
{
    // Rounds down and not towards zero: a position of -0.5 becomes -1, outside the page, where a
    // plain int() would give 0 and so a point on its edge.
    return QPoint(int(std::floor(pEvent->position().x())), int(std::floor(pEvent->position().y())));
}
} // namespace

CPainterPage::CPainterPage(CPlatform& platform, CSessionRunner& runner, bool bOffline,
                           QWidget* pParent)
    : QWidget(pParent), m_platform(platform), m_bOffline(bOffline), m_runner(runner)
{
    setWindowTitle(QString::fromLatin1(kPageCaption));
    setFont(DialogFont());
    // The base units come from the font, so the font is set first; every size and position on the
    // page, here and in CreateControls, is then mapped through them.
    m_baseUnits = PageBaseUnits(font());
    setFixedSize(m_baseUnits.MapX(kPageWidthDu), m_baseUnits.MapY(kPageHeightDu));
    // A stroke still in progress paints on every move, button held or not.
    setMouseTracking(true);
    // Clicking the canvas takes the keyboard from the edits, for the shortcuts.
    setFocusPolicy(Qt::ClickFocus);
    // The Text tool's dialog opens once the stroke that chose the place is over.
    m_editor.SetTextRequestHandler(
        [this](CellPoint cell)
        {
            // Queued, so the handler returns to the editor at once and the dialog runs later from
            // the event loop. With the page as the context, the call is dropped if the page is
            // destroyed first.
            QMetaObject::invokeMethod(
                this, [this, cell] { OpenTextDialog(cell); }, Qt::QueuedConnection);
        });
    CreateControls();
}

CPainterPage::~CPainterPage()
{
    m_canvas.DeleteRaster();
    m_platform.DebugOutput(QStringLiteral("OnDestroy!"));
}

// Creates the controls in the order of kPageControls, and that order is also the tab order of the
// buttons and edits. Moving an entry in the table therefore changes how Tab travels.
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
            // Kept because it marks the canvas's place: SetUpCanvas reads its position, and the
            // cursor is confined to it.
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
            // Takes the focus by a click only, so Tab passes the radio buttons by.
            pWidget->setFocusPolicy(Qt::ClickFocus);
            break;
        }
        if (control.id != kNoId)
        {
            // The id becomes the object name, which is how Control() and the lookups below find
            // the widget again. Two entries with the same id would make that ambiguous.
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
        // The cast is not checked, so each id bound below has to be a push button or radio button
        // in kPageControls.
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

    // Over no control, so that showing them moves nothing.
    m_pProgress = new QProgressBar(this);
    m_pProgress->setGeometry(m_baseUnits.MapRect(kProgressX, kProgressY, kProgressCx, kProgressCy));
    m_pProgress->setTextVisible(false);
    m_pProgress->hide();
    m_pCancelButton = new QPushButton(QString::fromLatin1(kCancelCaption), this);
    m_pCancelButton->setGeometry(m_baseUnits.MapRect(kCancelX, kCancelY, kCancelCx, kCancelCy));
    m_pCancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    // Esc or the pointer, never a Return or Space meant for something else:
    // without this the focus of the disabled button that started the command
    // would pass to Cancel, and a second Return would stop the command.
    m_pCancelButton->setFocusPolicy(Qt::NoFocus);
    m_pCancelButton->setAutoDefault(false);
    m_pCancelButton->setCursor(Qt::ArrowCursor);
    m_pCancelButton->hide();
    connect(m_pCancelButton, &QAbstractButton::clicked, this, &CPainterPage::CancelCommand);
}

QWidget* CPainterPage::Control(int id) const
{
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// To be called once only, since each call would connect the runner's signals again and every
// handler would then run twice.
void CPainterPage::OnInitDialog()
{
    UpdateData(false);
    connect(&m_runner, &CSessionRunner::CommandStarted, this, &CPainterPage::OnCommandStarted);
    connect(&m_runner, &CSessionRunner::StatusChanged, this, &CPainterPage::SetStatus);
    connect(&m_runner, &CSessionRunner::ProgressChanged, this,
            [this](int done, int total)
            {
                // The maximum goes first, because QProgressBar ignores a value beyond its range.
                m_pProgress->setMaximum(total);
                m_pProgress->setValue(done);
            });
    connect(&m_runner, &CSessionRunner::Finished, this, &CPainterPage::OnCommandFinished);

    // The start-up connect is waited for on this thread, before the window
    // shows (the window began it on the session's thread, if it did).
    CModuleSession& session = m_runner.Session();
    if (!session.CloseEventProblem().empty())
    {
        m_platform.DebugOutput(QString::fromStdString(session.CloseEventProblem()));
    }
    // Offline is treated as connected so that no message appears and no quit is requested. The
    // module buttons still stay off, since HasModule() asks the session itself.
    const CSessionRunner::CConnectResult connected =
        m_bOffline ? CSessionRunner::CConnectResult{ConnectOutcome::ModuleConnected, {}}
                   : m_runner.FinishConnect();
    const std::string& reason = connected.reason;
    switch (connected.outcome)
    {
    case ConnectOutcome::PortOpenFailed:
    {
        const std::string details = session.DescribeOpenFailure(reason);
        std::fprintf(stderr, "glyphora: %s %s\n", SessionTexts::kPortOpenFailed, details.c_str());
        m_platform.ShowMessage(this,
                               QString::fromLatin1(SessionTexts::kPortOpenFailed) +
                                   QString::fromLatin1(kWillCloseText),
                               {}, MessageButtons::Ok, MessageIcon::None,
                               QString::fromStdString(details) +
                                   QString::fromUtf8(kStartupHelpText));
        m_platform.PostQuitRequest(0);
        break;
    }
    case ConnectOutcome::ModuleNotFound:
        m_platform.ShowMessage(this,
                               QString::fromLatin1(SessionTexts::kModuleNotFound) +
                                   QString::fromLatin1(kWillCloseText),
                               {}, MessageButtons::Ok, MessageIcon::None,
                               QStringLiteral("No module answered on %1.")
                                       .arg(QString::fromStdString(session.Device())) +
                                   QString::fromUtf8(kStartupHelpText));
        m_platform.PostQuitRequest(0);
        break;
    case ConnectOutcome::ModuleConnected:
        break;
    }

    // Reached after a failed connect too: the quit is only posted, so the page is still set up in
    // full before it takes effect.
    m_saveCounter = 1;
    if (!SetUpCanvas())
    {
        m_platform.PostQuitRequest(0);
    }
    m_pBlackButton = static_cast<QRadioButton*>(Control(kIdBlack));
    m_pWhiteButton = static_cast<QRadioButton*>(Control(kIdWhite));
    // setChecked emits no clicked signal, so OnBlack does not run and the pen has to be selected
    // here as well.
    m_pBlackButton->setChecked(true);
    m_canvas.SelectPen(kBlack);
    m_canvas.PresentCanvas(true);
    if (m_bOffline)
    {
        EnableControls(true);
        SetStatus(QString::fromLatin1(kOfflineText));
    }
}

bool CPainterPage::SetUpCanvas()
{
    // The canvas has a fixed size in pixels, not in dialog units, so the placeholder is resized
    // before its geometry is read.
    m_pCanvasCtrl->resize(kCanvasWidth, kCanvasHeight);
    const QRect place = m_pCanvasCtrl->geometry();
    return m_canvas.SetUpCanvas(place.left(), place.top());
}

// Moves all fields one way: false writes the members into the controls, true reads the controls
// and checks them. The chain stops at the first step that fails, so the fields after it are not
// exchanged. The page number comes first and is therefore reported before a bad start or end page.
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
    emit StatusChanged(m_status);
}

void CPainterPage::OnCommandStarted(int progressSteps, bool bCancellable)
{
    m_bCommandRunning = true;
    // A command with no steps to count shows no bar.
    if (progressSteps > 0)
    {
        m_pProgress->setRange(0, progressSteps);
        m_pProgress->setValue(0);
        m_pProgress->show();
    }
    // CancelCommand may have left the button disabled in the command before.
    m_pCancelButton->setEnabled(true);
    m_pCancelButton->setVisible(bCancellable);
    // Taken before the controls are disabled, because a widget that is disabled loses the focus.
    m_pFocusBeforeCommand = focusWidget();
    EnableControls(false);
    ShowPointerCursor();
}

bool CPainterPage::HasModule() const
{
    return m_runner.Session().IsOpen();
}

// Clears the status only if it still says offline, so any other text stays. If a command is
// running the controls remain off, and OnCommandFinished enables them.
void CPainterPage::OnModuleConnected()
{
    if (m_status == QString::fromLatin1(kOfflineText))
    {
        SetStatus(QString());
    }
    EnableControls(!m_bCommandRunning);
}

void CPainterPage::SetPageNumber(std::int32_t page)
{
    m_pageNumber = page;
    // Exchanges this one field and not all of them, so text being typed into the start and end
    // page stays.
    CDataExchange(m_platform, this, false).ExchangeNumber(m_pPageNumberEdit, m_pageNumber);
}

void CPainterPage::LoadPicture(const OledPageImage& image)
{
    // One step, which Undo takes back whole.
    m_editor.RunStep(
        [&]
        {
            FillCellsFromPage(m_canvas, image);
            m_canvas.PresentCanvas(false);
        });
}

void CPainterPage::OnCommandFinished()
{
    m_pProgress->hide();
    m_pCancelButton->hide();
    EnableControls(true);
    if (m_pFocusBeforeCommand)
    {
        // Works only after EnableControls, as a disabled widget does not take the focus.
        m_pFocusBeforeCommand->setFocus();
    }
    m_bCommandRunning = false;
    ShowPointerCursor();
    // Sent last, so that listeners find the controls enabled and no command marked as running.
    emit CommandFinished();
}

void CPainterPage::CancelCommand()
{
    if (!m_bCommandRunning)
    {
        return;
    }
    // Only a request: the page stays in its running state until the runner reports Finished.
    m_runner.Cancel();
    // Told: the command ends at its next stopping point.
    m_pCancelButton->setEnabled(false);
}

void CPainterPage::EnableControls(bool bEnable)
{
    for (const CControlTemplate& control : kPageControls)
    {
        if (control.kind == ControlKind::PushButton || control.kind == ControlKind::Edit ||
            control.kind == ControlKind::RadioButton)
        {
            // Needs both bEnable and, for the module buttons, an open module: without one, Open
            // and Save come on while Burn and Display stay off. The result of Control() is used
            // unchecked, so every button, edit and radio button in the table must have an id.
            Control(control.id)
                ->setEnabled(bEnable && (HasModule() || !IsModuleButton(control.id)));
        }
    }
}

void CPainterPage::OnClear()
{
    // Run as a step, like LoadPicture, so that Undo can bring the old picture back. LoadPicture
    // passes false here, to show the cells it has just filled.
    m_editor.RunStep([this] { m_canvas.PresentCanvas(true); });
    m_editor.MarkSaved();
    // A new picture: File > Save asks for its file.
    SetPictureFile(QString());
}
void CPainterPage::OnBlack()
{
    m_canvas.SelectPen(kBlack);
}
void CPainterPage::OnWhite()
{
    m_canvas.SelectPen(kWhite);
}

void CPainterPage::SelectTool(DrawingTool tool)
{
    m_editor.SelectTool(tool);
    ShowPointerCursor();
    emit ToolChanged(tool);
}

void CPainterPage::SwapPenColour()
{
    QRadioButton* pOther = m_pBlackButton->isChecked() ? m_pWhiteButton : m_pBlackButton;
    if (pOther->isEnabled())
    {
        // A click and not setChecked, so that OnBlack or OnWhite runs and the pen changes with the
        // button. While a command runs the buttons are disabled and the colour stays.
        pOther->click();
    }
}

void CPainterPage::paintEvent(QPaintEvent*)
{
    // The whole canvas, whatever part of the page was invalid; the rest of
    // the page's background is the toolkit's.
    const CCanvasRaster& raster = m_canvas.Raster();
    // There is no raster until OnInitDialog has set up the canvas.
    if (!raster.IsCreated())
    {
        return;
    }
    // Wraps the raster's memory without copying it, so the image must not outlive this call. The
    // line length is passed because rows may be wider than their pixels.
    const QImage image(raster.Bits(), raster.Width(), raster.Height(), raster.BytesPerLine(),
                       QImage::Format_RGB888);
    const RECT& rect = m_canvas.CanvasRect();
    QPainter painter(this);
    painter.drawImage(QPoint(rect.left, rect.top), image);
    // Drawn on the widget over the image and not into the raster, so the grid never becomes part
    // of the picture.
    PaintCanvasDecoration(painter, QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                          m_bGridShown);
}

void CPainterPage::mousePressEvent(QMouseEvent* pEvent)
{
    // No stroke begins while a module command runs.
    if (pEvent->button() == Qt::LeftButton && !m_bCommandRunning)
    {
        const QPoint point = PagePoint(pEvent);
        m_editor.OnLButtonDown(point.x(), point.y());
    }
    QWidget::mousePressEvent(pEvent);
}

void CPainterPage::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint point = PagePoint(pEvent);
    m_editor.OnMouseMove(point.x(), point.y());
    TrackPointerCell(point);
    QWidget::mouseMoveEvent(pEvent);
}

void CPainterPage::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // Unlike the press, a release is passed on during a command too, so a stroke begun before it
    // can still end.
    if (pEvent->button() == Qt::LeftButton)
    {
        const QPoint point = PagePoint(pEvent);
        m_editor.OnLButtonUp(point.x(), point.y());
    }
    QWidget::mouseReleaseEvent(pEvent);
}

// The raster argument is unused: paintEvent fetches it from m_canvas, and only the rectangle is
// needed here.
void CPainterPage::PresentRaster(const CCanvasRaster&, const RECT& canvasRect)
{
    // Painted and on the screen before this returns.
    repaint(QRect(canvasRect.left, canvasRect.top, canvasRect.Width(), canvasRect.Height()));
    emit DocumentChanged();
}

void CPainterPage::CapturePointer()
{
    // The page captures the pointer, as its own handlers feed the editor; the cursor is confined
    // to the smaller canvas control.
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
