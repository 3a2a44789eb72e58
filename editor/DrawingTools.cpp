/*
 * Keeps one table of the drawing tools and derives from it what the window shows of them. The menu
 * takes the rows as they are, the name is the menu text stripped of its marks, and the cursor is
 * drawn with the letter of the row's key. A changed key or text therefore reaches all of them.
 */
#include "editor/DrawingTools.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace
{
const CDrawingToolItem kItems[] = {
    {DrawingTool::Pen, "&Pen", QKeySequence(Qt::Key_P)},
    {DrawingTool::ContinuousPen, "&Continuous pen", QKeySequence(Qt::Key_B)},
    {DrawingTool::Line, "&Line", QKeySequence(Qt::Key_L)},
    {DrawingTool::Rectangle, "&Rectangle", QKeySequence(Qt::Key_R)},
    {DrawingTool::FilledRectangle, "&Filled rectangle", QKeySequence(Qt::SHIFT | Qt::Key_R)},
    {DrawingTool::Fill, "F&ill", QKeySequence(Qt::Key_F)},
    {DrawingTool::Text, "&Text\u2026", QKeySequence(Qt::Key_T)},
};

// The search result is dereferenced unchecked, so each DrawingTool value needs its row in kItems.
const CDrawingToolItem& ItemOf(DrawingTool tool)
{
    return *std::ranges::find(kItems, tool, &CDrawingToolItem::tool);
}

constexpr int kCursorSize = 32;
constexpr int kHotSpot = 10;
} // namespace

std::span<const CDrawingToolItem> DrawingToolItems()
{
    return kItems;
}

QString DrawingToolName(DrawingTool tool)
{
    return QString::fromUtf8(ItemOf(tool).menuText).remove('&').remove(QChar(0x2026));
}

QCursor DrawingToolCursor(DrawingTool tool)
{
    QPixmap picture(kCursorSize, kCursorSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Black lines with a white edge, seen on either colour of the canvas.
    for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}})
    {
        // White goes first and three pixels wide, so the black line drawn over it keeps a white
        // pixel on either side.
        painter.setPen(QPen(colour, width));
        painter.drawLine(kHotSpot, 1, kHotSpot, 2 * kHotSpot - 1);
        painter.drawLine(1, kHotSpot, 2 * kHotSpot - 1, kHotSpot);
    }
    // The last character is the letter even with a modifier: "Shift+R" gives "R".
    const QString letter = ItemOf(tool).key.toString().right(1);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    // The key's letter in a box: a filled box for the filled rectangle,
    // whose key is the rectangle's with Shift.
    const bool bFilled = tool == DrawingTool::FilledRectangle;
    // Starts at 18 and covers pixels 18 to 29, which stays inside the 32-pixel picture.
    const QRect place(2 * kHotSpot - 2, 2 * kHotSpot - 2, 12, 12);
    painter.fillRect(place, bFilled ? Qt::black : Qt::white);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, hence the smaller rectangle.
    painter.drawRect(place.adjusted(0, 0, -1, -1));
    painter.setPen(bFilled ? Qt::white : Qt::black);
    painter.drawText(place, Qt::AlignCenter, letter);
    painter.end();
    return QCursor(picture, kHotSpot, kHotSpot);
}
