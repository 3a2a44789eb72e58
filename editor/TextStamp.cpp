#include "editor/TextStamp.h"

#include "editor/PageQImage.h"

#include <QFont>
#include <QPainter>

QImage RenderTextImage(const CTextStamp& stamp, CellPoint topLeft)
{
    QFont font(stamp.family);
    const int pixelSize = std::max(stamp.pixelSize, 1);
    font.setPixelSize(pixelSize);
    font.setBold(stamp.bBold);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    // The line box's corner lies a font size inside a scratch image, where
    // ink beyond the box's left or top (a j's hook, an accent) is kept: as
    // much of the text as can reach the picture from any cell.
    const int margin = pixelSize;
    QImage scratch(kCellColumns + 2 * margin, kCellRows + 2 * margin,
                   QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The line box may run far beyond the picture; the image cuts it off.
        const QRect box(margin, margin, 1 << 16, 1 << 16);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         stamp.text);
    }
    // The text moves right and down by its ink beyond the box's corner.
    int inkLeft = margin;
    int inkTop = margin;
    for (int y = 0; y < scratch.height(); ++y)
    {
        const auto* pLine = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
        {
            if (qAlpha(pLine[x]) != 0)
            {
                inkLeft = std::min(inkLeft, x);
                inkTop = std::min(inkTop, y);
            }
        }
    }
    QImage image(kCellColumns, kCellRows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(topLeft.column - inkLeft, topLeft.row - inkTop), scratch);
    return image;
}

OledPageImage RenderTextStamp(const CTextStamp& stamp, CellPoint topLeft)
{
    return PageFromCoverage(RenderTextImage(stamp, topLeft));
}
