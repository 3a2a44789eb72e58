#include "app/CPageGrid.h"

#include "editor/PageQImage.h"
#include "modulemap/PageRecordText.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace
{
constexpr QRgb kUnknownColour = 0xFF6E7378;
constexpr QRgb kSelectionColour = 0xFF2F7FD8;
constexpr int kSelectionFrame = 2;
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateLayout();
}

int CPageGrid::CellHeight() const
{
    return kThumbHeight + fontMetrics().height() + kGap;
}

QSize CPageGrid::sizeHint() const
{
    constexpr int kColumns = 4;
    const int rows = (CPageMap::kPageCount + kColumns - 1) / kColumns;
    return {kGap + kColumns * CellWidth(), kGap + rows * CellHeight()};
}

void CPageGrid::SetMap(const CPageMap& map)
{
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
        const CPageRecord& record = map.Page(page);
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
    return PageToQImage(record.image);
}

void CPageGrid::Select(std::int32_t first, std::int32_t last)
{
    SetSelection(std::clamp(first, 0, CPageMap::kPageCount - 1),
                 std::clamp(last, 0, CPageMap::kPageCount - 1));
}

void CPageGrid::SetSelection(std::int32_t anchor, std::int32_t current)
{
    if (anchor == m_anchor && current == m_current)
    {
        return;
    }
    const bool bMoved = current != m_current;
    m_anchor = anchor;
    m_current = current;
    update();
    Q_EMIT SelectionChanged(SelectionFirst(), SelectionLast());
    if (bMoved)
    {
        Q_EMIT CurrentPageMoved(
            QRect(ThumbRect(current).topLeft(), QSize(kThumbWidth, CellHeight() - kGap)));
    }
}

QRect CPageGrid::ThumbRect(std::int32_t page) const
{
    const int column = page % m_columns;
    const int row = page / m_columns;
    return {kGap + column * CellWidth(), kGap + row * CellHeight(), kThumbWidth, kThumbHeight};
}

std::optional<std::int32_t> CPageGrid::PageAt(const QPoint& point) const
{
    if (point.x() < kGap || point.y() < kGap)
    {
        return std::nullopt;
    }
    const int column = (point.x() - kGap) / CellWidth();
    const int row = (point.y() - kGap) / CellHeight();
    const std::int32_t page = row * m_columns + column;
    if (column >= m_columns || page >= CPageMap::kPageCount ||
        (point.x() - kGap) % CellWidth() >= kThumbWidth)
    {
        return std::nullopt;
    }
    return page;
}

void CPageGrid::UpdateLayout()
{
    m_columns = std::max(1, (width() - kGap) / CellWidth());
    const int rows = (CPageMap::kPageCount + m_columns - 1) / m_columns;
    setMinimumHeight(kGap + rows * CellHeight());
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
            QToolTip::showText(pHelp->globalPos(), PageRecordTooltip(*page, m_map.Page(*page)),
                               this, ThumbRect(*page));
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
    const int captionHeight = fontMetrics().height();
    for (std::int32_t page = 0; page < CPageMap::kPageCount; ++page)
    {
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
            painter.fillRect(thumb, QBrush(QColor(kModuleDarkColour), Qt::BDiagPattern));
            break;
        }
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
    if (pEvent->button() != Qt::LeftButton || !page)
    {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    const bool bExtend = (pEvent->modifiers() & Qt::ShiftModifier) != 0;
    SetSelection(bExtend ? m_anchor : *page, *page);
}

void CPageGrid::mouseMoveEvent(QMouseEvent* pEvent)
{
    const std::optional<std::int32_t> page = PageAt(pEvent->position().toPoint());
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

void CPageGrid::keyPressEvent(QKeyEvent* pEvent)
{
    int step = 0;
    switch (pEvent->key())
    {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -m_columns;
        break;
    case Qt::Key_Down:
        step = m_columns;
        break;
    default:
        QWidget::keyPressEvent(pEvent);
        return;
    }
    const std::int32_t current = std::clamp(m_current + step, 0, CPageMap::kPageCount - 1);
    const bool bExtend = (pEvent->modifiers() & Qt::ShiftModifier) != 0;
    SetSelection(bExtend ? m_anchor : current, current);
}
