#pragma once

#include "drawing/PictureCells.h"

#include <QImage>
#include <QString>

// A text for the Text tool: what it says and the font it is set in.
struct CTextStamp
{
    QString text;
    QString family;     // an installed font family; the default font when unknown
    int pixelSize = 16; // the font's size in module pixels
    bool bBold = false;
};

// The text set in one line without anti-aliasing, the top-left corner of its
// line box at cell topLeft, on a 128 x 64 image of the picture's size: covered
// pixels are opaque black, all others transparent, nothing in between. Ink
// that would reach left of or above the corner (a j's hook, an accent) moves
// the text right and down by as much, so nothing lies left of or above the
// cell. What falls beyond the picture is cut off. Needs a QGuiApplication.
QImage RenderTextImage(const CTextStamp& stamp, CellPoint topLeft);

// The same as a mask for CPictureEditor::ShowStamp: a pixel is lit where
// the text covers it.
OledPageImage RenderTextStamp(const CTextStamp& stamp, CellPoint topLeft);
