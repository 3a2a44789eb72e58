// The editor page's part in editing the picture beyond the pen: the Text
// tool's dialog, the grid, the cell under the pointer and the question
// before the window closes over changes that are not saved.

#include "editor/CPainterPage.h"
#include "editor/CTextToolDialog.h"
#include "editor/DrawingTools.h"

#include <QGuiApplication>
#include <QScreen>

namespace
{
constexpr const char* kUnsavedChangesText =
    "The picture has changes that are not saved. Save them before closing?";
constexpr int kDialogGap = 12;

// Beside the canvas, where it hides none of it if the screen has room.
void PlaceBesideCanvas(QDialog& dialog, const QRect& canvasOnScreen)
{
    // The dialog is not shown yet; this gives it the size that the checks below reckon with.
    dialog.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint place(canvasOnScreen.right() + kDialogGap, canvasOnScreen.top());
    // Too narrow on the right: go below the canvas, in line with its left edge.
    if (place.x() + dialog.width() > screen.right())
    {
        place = QPoint(canvasOnScreen.left(), canvasOnScreen.bottom() + kDialogGap);
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A dialog wider than the screen thus starts at the screen's left edge.
    place.setX(std::clamp(place.x(), screen.left(),
                          std::max(screen.left(), screen.right() - dialog.width())));
    place.setY(std::clamp(place.y(), screen.top(),
                          std::max(screen.top(), screen.bottom() - dialog.height())));
    dialog.move(place);
}
} // namespace

void CPainterPage::SetGridShown(bool bShown)
{
    m_bGridShown = bShown;
    const RECT& rect = m_canvas.CanvasRect();
    repaint(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

// True lets the window close. After Save that depends on the save itself: if it returns false, the
// window stays open and the changes are kept.
bool CPainterPage::QueryClose()
{
    if (!m_editor.HasUnsavedChanges())
    {
        return true;
    }
    switch (m_platform.ShowMessage(this, QString::fromLatin1(kUnsavedChangesText), ProgramCaption(),
                                   MessageButtons::SaveDiscardCancel, MessageIcon::Question))
    {
    case MessageAnswer::Save:
        return SaveToPictureFile();
    case MessageAnswer::Discard:
        return true;
    // Cancel, and any answer other than the two above, keeps the window open.
    default:
        return false;
    }
}

void CPainterPage::OpenTextDialog(CellPoint cell)
{
    auto* pDialog = new CTextToolDialog(m_textStamp, this);
    pDialog->setObjectName(QString::fromLatin1(kTextDialogName));
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    const RECT& rect = m_canvas.CanvasRect();
    PlaceBesideCanvas(*pDialog, QRect(mapToGlobal(QPoint(rect.left, rect.top)),
                                      QSize(rect.Width(), rect.Height())));
    // The cell is captured by value, because the dialog is still open after this function has
    // returned. Each change renders the whole stamp again at that same cell.
    const auto show = [this, cell](const CTextStamp& stamp)
    { m_editor.ShowStamp(RenderTextStamp(stamp, cell)); };
    connect(pDialog, &CTextToolDialog::StampChanged, this, show);
    connect(pDialog, &QDialog::accepted, this,
            [this, pDialog]
            {
                // Kept as the starting point for the next Text dialog; a rejected dialog leaves
                // the former stamp in place.
                m_textStamp = pDialog->Stamp();
                m_editor.PlaceStamp();
            });
    connect(pDialog, &QDialog::rejected, this, [this] { m_editor.WithdrawStamp(); });
    // The dialog emitted nothing while it was built. Its own Stamp() is used rather than
    // m_textStamp, as the fields may have adjusted the values.
    show(pDialog->Stamp());
    // Modal over the main window, without a loop of its own.
    pDialog->open();
}

void CPainterPage::TrackPointerCell(std::optional<QPoint> point)
{
    const RECT& rect = m_canvas.CanvasRect();
    // Contains is asked before the division, which rounds towards zero: a point just left of the
    // canvas would otherwise count as column 0. Outside the canvas, or without a point, the cell
    // is (-1, -1).
    const QPoint cell =
        point && rect.Contains(point->x(), point->y())
            ? QPoint((point->x() - rect.left) / kCellSize, (point->y() - rect.top) / kCellSize)
            : QPoint(-1, -1);
    if (cell != m_pointerCell)
    {
        // Only crossing the canvas edge changes the cursor, so moving from cell to cell does not
        // draw it again.
        const bool bEntersOrLeaves = (cell.x() < 0) != (m_pointerCell.x() < 0);
        m_pointerCell = cell;
        if (bEntersOrLeaves)
        {
            ShowPointerCursor();
        }
        emit PointerCellChanged(cell.x(), cell.y());
    }
}

void CPainterPage::ShowPointerCursor()
{
    // A running command comes before the tool, so the busy cursor shows over the whole page,
    // canvas or not.
    if (m_bCommandRunning)
    {
        setCursor(Qt::BusyCursor);
    }
    else if (m_pointerCell.x() >= 0)
    {
        setCursor(DrawingToolCursor(m_editor.Tool()));
    }
    else
    {
        unsetCursor();
    }
}

void CPainterPage::leaveEvent(QEvent* pEvent)
{
    // No move event follows once the pointer is gone, so the cell is cleared here.
    TrackPointerCell(std::nullopt);
    QWidget::leaveEvent(pEvent);
}
