// The cursor confinement on Windows: ClipCursor with the area's rectangle in
// the screen's device pixels. The system lifts a clip by itself when another
// window takes the foreground; the confinement lasts only for a stroke.

#include "platform/CCursorConfinement.h"

#include <QWidget>
#include <windows.h>

bool CCursorConfinement::ConfineBySystem(QWidget* pArea)
{
    QWidget* pTop = pArea->window();
    if (!pTop->windowHandle())
    {
        return false;
    }
    // The area's place in the top-level window's client area, in device
    // pixels, then on the screen.
    const qreal ratio = pTop->devicePixelRatioF();
    const QPoint logical = pArea->mapTo(pTop, QPoint(0, 0));
    POINT topLeft{LONG(qRound(logical.x() * ratio)), LONG(qRound(logical.y() * ratio))};
    const auto hWindow = reinterpret_cast<HWND>(pTop->winId());
    if (!::ClientToScreen(hWindow, &topLeft))
    {
        return false;
    }
    const RECT clip{topLeft.x, topLeft.y, topLeft.x + LONG(qRound(pArea->width() * ratio)),
                    topLeft.y + LONG(qRound(pArea->height() * ratio))};
    if (clip.right <= clip.left || clip.bottom <= clip.top || !::ClipCursor(&clip))
    {
        return false;
    }
    m_systemConfinement = 1;
    return true;
}

void CCursorConfinement::LiftSystemConfinement()
{
    if (m_systemConfinement == 0)
    {
        return;
    }
    ::ClipCursor(nullptr);
    m_systemConfinement = 0;
}
