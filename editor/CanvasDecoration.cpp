#include "editor/CanvasDecoration.h"

#include "canvas/CanvasTypes.h"

#include <QPainter>

namespace
{
const QColor kFrameColor(96, 96, 96);
// Seen on white cells and on black ones.
const QColor kGridColor(150, 150, 150);
} // namespace

void PaintCanvasDecoration(QPainter& painter, const QRect& canvas, bool bGrid)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kFrameColor, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(canvas.adjusted(-1, -1, 0, 0));
    if (bGrid)
    {
        painter.setPen(QPen(kGridColor, 0));
        // On each cell's first pixel column and row, from the second cell on.
        for (int column = 1; column < kCellColumns; ++column)
        {
            const int x = canvas.left() + kCellSize * column;
            painter.drawLine(x, canvas.top(), x, canvas.bottom());
        }
        for (int row = 1; row < kCellRows; ++row)
        {
            const int y = canvas.top() + kCellSize * row;
            painter.drawLine(canvas.left(), y, canvas.right(), y);
        }
    }
    painter.restore();
}
