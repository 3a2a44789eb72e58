/*
 * Paints an etched rectangle with a title set into its top line, from the widget's current size,
 * font and palette at each paint.
 */
#include "editor/CGroupFrame.h"

#include <QPainter>

namespace
{
// Where the title starts, and the gap left around it in the line.
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 2;
} // namespace

CGroupFrame::CGroupFrame(const QString& title, QWidget* pParent) : QWidget(pParent), m_title(title)
{
    // Pointer events pass through to the page beneath, which draws inside the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CGroupFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineY = metrics.height() / 2;
    // The light copy lies one pixel further right and down, so it lands on width() - 1 and
    // height() - 1, the last visible pixels.
    const int right = width() - 2;
    const int bottom = height() - 2;
    const int titleLeft = kTitleIndent;
    // With no title both ends are equal, so the two top segments meet and leave no gap.
    const int titleRight = m_title.isEmpty()
                               ? titleLeft
                               : titleLeft + metrics.horizontalAdvance(m_title) + 2 * kTitleGap;

    // The etched line: a dark line with a light one just below and right of it.
    const auto drawFrame = [&](const QColor& color, int offset)
    {
        painter.setPen(color);
        const int top = lineY + offset;
        const int l = offset;
        const int r = right + offset;
        const int b = bottom + offset;
        painter.drawLine(l, top, titleLeft, top);
        painter.drawLine(titleRight, top, r, top);
        painter.drawLine(l, top, l, b);
        painter.drawLine(r, top, r, b);
        painter.drawLine(l, b, r, b);
    };
    // Light goes first, so that the dark line wins where the two cross.
    drawFrame(palette().color(QPalette::Light), 1);
    drawFrame(palette().color(QPalette::Mid), 0);

    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(titleLeft + kTitleGap, 0, titleRight - titleLeft, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_title);
}
