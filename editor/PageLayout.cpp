#include "editor/PageLayout.h"

#include "canvas/CanvasTypes.h"
#include "editor/PageTemplate.h"

#include <QFontMetrics>
#include <algorithm>

namespace
{
const CControlTemplate& CanvasFrame()
{
    return kPageControls[0];
}
const CControlTemplate& CanvasPlaceholder()
{
    return kPageControls[1];
}
} // namespace

QRect CanvasFrameInside(const CDialogBaseUnits& units, const QFont& font)
{
    // The frame's lines are two pixels wide (etched); the top one runs
    // through the middle of the title.
    const CControlTemplate& frame = CanvasFrame();
    return units.MapRect(frame.x, frame.y, frame.cx, frame.cy)
        .adjusted(2, QFontMetrics(font).height() / 2 + 2, -2, -2);
}

CDialogBaseUnits PageBaseUnits(const QFont& font)
{
    CDialogBaseUnits units = CDialogBaseUnits::ForFont(font);
    units.x = std::max(units.x, 1);
    units.y = std::max(units.y, 1);
    const CControlTemplate& holder = CanvasPlaceholder();
    for (;;)
    {
        const QRect inside = CanvasFrameInside(units, font);
        const QRect canvas(QPoint(units.MapX(holder.x), units.MapY(holder.y)),
                           QSize(kCanvasWidth, kCanvasHeight));
        if (inside.contains(canvas))
        {
            return units;
        }
        // The frame grows faster than the gap before the canvas, so raising
        // the units always ends in a fit.
        if (canvas.left() < inside.left() || canvas.right() > inside.right())
        {
            ++units.x;
        }
        if (canvas.top() < inside.top() || canvas.bottom() > inside.bottom())
        {
            ++units.y;
        }
    }
}
