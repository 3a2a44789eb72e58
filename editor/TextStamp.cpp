#include "editor/TextStamp.h"

#include <QFont>
#include <QPainter>

QImage RenderTextImage(const CTextStamp& stamp, CellPoint topLeft)
{
    QImage image(kCellColumns, kCellRows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QFont font(stamp.family);
    font.setPixelSize(std::max(stamp.pixelSize, 1));
    font.setBold(stamp.bBold);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The line box may run far beyond the picture; the image cuts it off.
    const QRect box(topLeft.column, topLeft.row, 1 << 16, 1 << 16);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     stamp.text);
    return image;
}

OledPageImage RenderTextStamp(const CTextStamp& stamp, CellPoint topLeft)
{
    const QImage image = RenderTextImage(stamp, topLeft);
    OledPageImage mask{};
    for (std::int32_t row = 0; row < kCellRows; ++row)
    {
        const auto* pLine = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (std::int32_t column = 0; column < kCellColumns; ++column)
        {
            if (qAlpha(pLine[column]) >= 128)
            {
                SetPagePixel(mask, column, row, true);
            }
        }
    }
    return mask;
}
