/*
 * Draws every page of the map as a grid of thumbnails and lets mouse and keyboard select a range
 * of them. Positions are computed and not stored: ThumbRect and PageAt turn page numbers into
 * pixels and back from the zoom's sizes and m_columns, so the two must change together. SetMap and
 * SetZoom keep m_thumbs in step with the map and the zoom. Mouse and arrow keys end in
 * SetSelection, which keeps an anchor and a current page; CurrentPageMoved then tells a listener
 * which rectangle to bring into view.
 */
#include "app/CPageGrid.h"

#include "editor/PageQImage.h"
#include "modulemap/PageRecordText.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace
{
constexpr QRgb kUnknownColour = 0xFF6E7378;
constexpr QRgb kSelectionColour = 0xFF2F7FD8;
// The frames of neighbouring rows share the gap between them, so twice this must not exceed the
// smallest Gap, which is 4.
constexpr int kSelectionFrame = 2;
// The thumbnails' sizes, small to large.
constexpr QSize kThumbSizes[CPageGrid::kZoomCount] = {{64, 32}, {128, 64}, {256, 128}};
} // namespace

QString PageRecordTooltip(std::int32_t page, const CPageRecord& record)
{
    QString text = QStringLiteral("Page %1: %2").arg(page).arg(PageStateName(record.state));
    const std::string entry = PageEntryText(record);
    if (!entry.empty())
    {
        text += QStringLiteral("\nEntry ") + QString::fromStdString(entry);
    }
    const std::string source = PageSourceText(record);
    if (!source.empty())
    {
        text += QStringLiteral("\n") + QString::fromStdString(source);
    }
    const std::string time = PageTimeText(record);
    if (!time.empty())
    {
        text += QStringLiteral("\n") + QString::fromStdString(time);
    }
    return text;
}

CPageGrid::CPageGrid(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth, and the height would not follow the
    // number of columns.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Qt no longer clears the background, so paintEvent has to fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateLayout();
}

QSize CPageGrid::ThumbSize() const
{
    // The zoom's value is the index, so EZoom must run in the order of kThumbSizes.
    return kThumbSizes[int(m_zoom)];
}

int CPageGrid::Gap() const
{
    return m_zoom == EZoom::Small ? 4 : 6;
}

int CPageGrid::CaptionHeight() const
{
    return m_zoom == EZoom::Small ? 0 : fontMetrics().height();
}

int CPageGrid::RowLabelWidth() const
{
    // Small thumbnails have no caption; each row has its first page's number at the left instead,
    // with room for three digits.
    return m_zoom == EZoom::Small ? fontMetrics().horizontalAdvance(QStringLiteral("511")) : 0;
}

int CPageGrid::CellHeight() const
{
    // At the small zoom this is 32 + 0 + 4 = 36 pixels.
    return ThumbSize().height() + CaptionHeight() + Gap();
}

QSize CPageGrid::sizeHint() const
{
    // Four medium thumbnails a row, whatever the zoom, so that the tab's
    // layout stays as it is when the zoom changes.
    constexpr int kColumns = 4;
    const QSize medium = kThumbSizes[int(EZoom::Medium)];
    constexpr int kMediumGap = 6;
    // 6 + 4 * (128 + 6) = 542 pixels wide and 6 + 64 = 70 high.
    return {kMediumGap + kColumns * (medium.width() + kMediumGap), kMediumGap + medium.height()};
}

void CPageGrid::SetZoom(EZoom zoom)
{
    if (zoom == m_zoom)
    {
        return;
    }
    m_zoom = zoom;
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        // Thumbnails are kept at the zoom's size, so each written page's is made again; other
        // states are painted without one.
        const CPageRecord& record = m_map.Page(page);
        m_thumbs[std::size_t(page)] =
            record.state == PageState::Written ? Thumbnail(record) : QImage();
    }
    UpdateLayout();
    updateGeometry();
    update();
    Q_EMIT ZoomChanged(zoom);
    // Once the scroll area has taken the new height.
    QTimer::singleShot(0, this, &CPageGrid::ShowCurrentPage);
}

void CPageGrid::StepZoom(int step)
{
    // At either end the clamp gives the present zoom, and SetZoom returns without a signal.
    SetZoom(EZoom(std::clamp(int(m_zoom) + step, 0, kZoomCount - 1)));
}

void CPageGrid::ShowCurrentPage()
{
    // The rectangle covers the thumbnail and its caption, without the gap below.
    Q_EMIT CurrentPageMoved(
        QRect(ThumbRect(m_current).topLeft(), QSize(ThumbSize().width(), CellHeight() - Gap())));
}

int CPageGrid::PageStep() const
{
    // The visible region is what a scroll area leaves in view. With 200 pixels in view and cells
    // of 36, that is 5 whole rows; a view lower than one cell still moves by a row.
    const int rows = visibleRegion().boundingRect().height() / CellHeight();
    return m_columns * std::max(1, rows);
}

void CPageGrid::SetMap(const CPageMap& map)
{
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        const CPageRecord& record = map.Page(page);
        // Only changed records cost a new thumbnail, or written ones that have none yet. The
        // comparison needs the old map, so m_map is replaced after the loop.
        if (record != m_map.Page(page) ||
            (m_thumbs[std::size_t(page)].isNull() && record.state == PageState::Written))
        {
            m_thumbs[std::size_t(page)] =
                record.state == PageState::Written ? Thumbnail(record) : QImage();
        }
    }
    m_map = map;
    update();
}

QImage CPageGrid::Thumbnail(const CPageRecord& record) const
{
    const QImage image = PageToQImage(record.image);
    switch (m_zoom)
    {
    case EZoom::Small:
        // Each screen pixel the mean of four module pixels: a line of one
        // pixel stays, dimmer.
        return image.scaled(ThumbSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    case EZoom::Large:
        // Without smoothing each module pixel becomes a sharp square of 2 x 2.
        return image.scaled(ThumbSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    case EZoom::Medium:
        break;
    }
    return image;
}

void CPageGrid::Select(std::int32_t first, std::int32_t last)
{
    // first becomes the anchor and last the current page, so a later Shift+arrow moves the end at
    // last.
    SetSelection(std::clamp(first, 0, CPageMap::kPageCount - 1),
                 std::clamp(last, 0, CPageMap::kPageCount - 1));
}

void CPageGrid::SetSelection(std::int32_t anchor, std::int32_t current)
{
    if (anchor == m_anchor && current == m_current)
    {
        return;
    }
    // Taken before m_current is overwritten. A change of the anchor alone does not ask for
    // scrolling.
    const bool bMoved = current != m_current;
    m_anchor = anchor;
    m_current = current;
    update();
    Q_EMIT SelectionChanged(SelectionFirst(), SelectionLast());
    if (bMoved)
    {
        ShowCurrentPage();
    }
}

QRect CPageGrid::ThumbRect(std::int32_t page) const
{
    // With 10 columns at the small zoom, page 23 is in column 3 of row 2, its top at 4 + 2 * 36 =
    // 76.
    const int column = page % m_columns;
    const int row = page / m_columns;
    return {QPoint(RowLabelWidth() + Gap() + column * CellWidth(), Gap() + row * CellHeight()),
            ThumbSize()};
}

std::optional<std::int32_t> CPageGrid::PageAt(const QPoint& point) const
{
    const int x = point.x() - RowLabelWidth() - Gap();
    const int y = point.y() - Gap();
    // Tested before dividing, as integer division rounds towards zero and would put a point just
    // left of or above the grid in its first column or row.
    if (x < 0 || y < 0)
    {
        return std::nullopt;
    }
    const int column = x / CellWidth();
    const int row = y / CellHeight();
    const std::int32_t page = row * m_columns + column;
    // Space to the right of the last column would otherwise count as a page of the next row. The
    // remainders rule out the gaps, while the caption belongs to its page: at the small zoom, rows
    // 32 to 35 of a cell are gap.
    if (column >= m_columns || page >= CPageMap::kPageCount ||
        x % CellWidth() >= ThumbSize().width() || y % CellHeight() >= CellHeight() - Gap())
    {
        return std::nullopt;
    }
    return page;
}

int CPageGrid::ColumnsAt(int width) const
{
    // At least one column, since ThumbRect and heightForWidth divide by the result and the widget
    // may be narrower than a cell.
    return std::max(1, (width - RowLabelWidth() - Gap()) / CellWidth());
}

int CPageGrid::heightForWidth(int width) const
{
    const int columns = ColumnsAt(width);
    // Rounds the rows up, so a last row that is partly filled gets its full height.
    return Gap() + (CPageMap::kPageCount + columns - 1) / columns * CellHeight();
}

void CPageGrid::UpdateLayout()
{
    // The same ColumnsAt as in heightForWidth, so the height promised for a width matches the rows
    // laid out in it.
    const int columns = ColumnsAt(width());
    if (columns != m_columns)
    {
        // The current page moved with its row: shown again once the scroll
        // area has taken the new height.
        m_columns = columns;
        QTimer::singleShot(0, this, &CPageGrid::ShowCurrentPage);
    }
}

void CPageGrid::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    UpdateLayout();
}

bool CPageGrid::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip)
    {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        const std::optional<std::int32_t> page = PageAt(pHelp->pos());
        if (page)
        {
            // The thumbnail's rectangle makes the tip go away once the mouse leaves it, so the
            // next page gets its own.
            QToolTip::showText(pHelp->globalPos(), PageRecordTooltip(*page, m_map.Page(*page)),
                               this, ThumbRect(*page));
        }
        else if (!toolTip().isEmpty())
        {
            QToolTip::showText(pHelp->globalPos(), toolTip(), this);
        }
        else
        {
            QToolTip::hideText();
            pEvent->ignore();
        }
        return true;
    }
    return QWidget::event(pEvent);
}

void CPageGrid::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), palette().window());
    const int captionHeight = CaptionHeight();
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        // Drawn before the test below, because the label lies outside its cell: an exposed strip
        // at the left edge may touch no cell and still need its labels.
        if (RowLabelWidth() > 0 && page % m_columns == 0)
        {
            const QRect thumb = ThumbRect(page);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(0, thumb.top(), RowLabelWidth(), thumb.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(page));
        }
        const QRect thumb = ThumbRect(page);
        const QRect cell = thumb.adjusted(-kSelectionFrame, -kSelectionFrame, kSelectionFrame,
                                          captionHeight + kSelectionFrame);
        if (!cell.intersects(pEvent->rect()))
        {
            continue;
        }
        const CPageRecord& record = m_map.Page(page);
        const bool bSelected = page >= SelectionFirst() && page <= SelectionLast();
        if (bSelected)
        {
            // The whole cell is filled and the thumbnail drawn over it, which leaves a frame of 2
            // pixels and a coloured caption.
            painter.fillRect(cell, QColor(kSelectionColour));
        }
        switch (record.state)
        {
        case PageState::Written:
            painter.drawImage(thumb.topLeft(), m_thumbs[std::size_t(page)]);
            break;
        case PageState::Erased:
            painter.fillRect(thumb, QColor(kModuleDarkColour));
            break;
        case PageState::Unknown:
            painter.fillRect(thumb, QColor(kUnknownColour));
            // The hatching over grey keeps an unknown page apart from an erased one, which is
            // plain dark.
            painter.fillRect(thumb, QBrush(QColor(kModuleDarkColour), Qt::BDiagPattern));
            break;
        }
        if (captionHeight == 0)
        {
            continue;
        }
        // QRect's bottom is its last row of pixels, so the caption starts one below it.
        const QRect caption(thumb.left(), thumb.bottom() + 1, thumb.width(), captionHeight);
        painter.setPen(bSelected ? palette().color(QPalette::HighlightedText)
                                 : palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, QString::number(page));
        painter.drawText(caption, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromLatin1(PageStateName(record.state)));
    }
}

void CPageGrid::mousePressEvent(QMouseEvent* pEvent)
{
    const std::optional<std::int32_t> page = PageAt(pEvent->position().toPoint());
    // A press in a gap or with another button leaves the selection alone.
    if (pEvent->button() != Qt::LeftButton || !page)
    {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    const bool bExtend = (pEvent->modifiers() & Qt::ShiftModifier) != 0;
    // With Shift the anchor stays and the range runs from it to the page clicked.
    SetSelection(bExtend ? m_anchor : *page, *page);
}

void CPageGrid::mouseMoveEvent(QMouseEvent* pEvent)
{
    const std::optional<std::int32_t> page = PageAt(pEvent->position().toPoint());
    // buttons is the held state; a move event's own button is none. A drag across a gap or off the
    // grid keeps the last page reached.
    if ((pEvent->buttons() & Qt::LeftButton) != 0 && page)
    {
        SetSelection(m_anchor, *page);
    }
}

void CPageGrid::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const std::optional<std::int32_t> page = PageAt(pEvent->position().toPoint());
    if (pEvent->button() == Qt::LeftButton && page)
    {
        Q_EMIT PageActivated(*page);
    }
}

// The result may lie outside the map, such as -1 for Left on page 0; keyPressEvent clamps it. No
// value means that the key does not move the selection.
std::optional<std::int32_t> CPageGrid::PageForKey(int key) const
{
    switch (key)
    {
    case Qt::Key_Left:
        return m_current - 1;
    case Qt::Key_Right:
        return m_current + 1;
    case Qt::Key_Up:
        return m_current - m_columns;
    case Qt::Key_Down:
        return m_current + m_columns;
    case Qt::Key_PageUp:
        return m_current - PageStep();
    case Qt::Key_PageDown:
        return m_current + PageStep();
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return CPageMap::kPageCount - 1;
    default:
        return std::nullopt;
    }
}

void CPageGrid::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bControl = (pEvent->modifiers() & Qt::ControlModifier) != 0;
    // Equal counts as plus, since many keyboards have both on one key and Ctrl alone then gives
    // Equal.
    if (bControl && (pEvent->key() == Qt::Key_Plus || pEvent->key() == Qt::Key_Equal ||
                     pEvent->key() == Qt::Key_Minus))
    {
        StepZoom(pEvent->key() == Qt::Key_Minus ? -1 : 1);
        return;
    }
    const std::optional<std::int32_t> page = PageForKey(pEvent->key());
    if (!page)
    {
        // Other keys go to the base class, which passes them on to the parent.
        QWidget::keyPressEvent(pEvent);
        return;
    }
    const std::int32_t current = std::clamp(*page, 0, CPageMap::kPageCount - 1);
    const bool bExtend = (pEvent->modifiers() & Qt::ShiftModifier) != 0;
    // Without Shift the anchor follows, which brings the selection down to one page.
    SetSelection(bExtend ? m_anchor : current, current);
}

void CPageGrid::wheelEvent(QWheelEvent* pEvent)
{
    if ((pEvent->modifiers() & Qt::ControlModifier) == 0 || pEvent->angleDelta().y() == 0)
    {
        // A turn without Ctrl is left to the parent, so a surrounding scroll area can scroll.
        QWidget::wheelEvent(pEvent);
        return;
    }
    // A wheel's notch is 120; a touchpad tells smaller steps, which add up.
    constexpr int kNotch = 120;
    m_wheelAngle += pEvent->angleDelta().y();
    if (std::abs(m_wheelAngle) >= kNotch)
    {
        // One step however far the sum has gone, and the rest is dropped: three turns of 50 add up
        // to 150, zoom once and start again from 0.
        StepZoom(m_wheelAngle > 0 ? 1 : -1);
        m_wheelAngle = 0;
    }
}
