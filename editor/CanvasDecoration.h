#pragma once

#include <QRect>

class QPainter;

// What the page draws around and over the canvas on the screen only (never
// in the raster): a one-pixel frame just outside it, so that its edge shows
// on a white picture, and, when asked, a grid line between the cells.
void PaintCanvasDecoration(QPainter& painter, const QRect& canvas, bool bGrid);
