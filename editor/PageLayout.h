#pragma once

#include "platform/Platform.h"

// The base units by which the page places its controls: those of its font,
// raised where that font is too small for the 640 x 320 canvas to lie inside
// the "Canvas" frame. The whole page grows with them, so no control comes to
// lie over the canvas.
CDialogBaseUnits PageBaseUnits(const QFont& font);

// Where the canvas lies inside its frame's lines, in page pixels.
QRect CanvasFrameInside(const CDialogBaseUnits& units, const QFont& font);
