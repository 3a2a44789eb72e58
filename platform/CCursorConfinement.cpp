/*
 * Confines the cursor through the window system or, failing that, through an application-wide
 * event filter that moves it back. Confine lifts the earlier confinement first, so at most one is
 * in force.
 */
#include "platform/CCursorConfinement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void CCursorConfinement::Confine(QWidget* pArea)
{
    Lift();
    if (ConfineBySystem(pArea))
    {
        return;
    }
    m_clampRect = QRect(pArea->mapToGlobal(QPoint(0, 0)), pArea->size());
    m_bClamping = true;
    qApp->installEventFilter(this);
}

void CCursorConfinement::Lift()
{
    LiftSystemConfinement();
    if (m_bClamping)
    {
        qApp->removeEventFilter(this);
        m_bClamping = false;
    }
}

bool CCursorConfinement::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseMove && pWatched->isWidgetType())
    {
        const QPoint global = static_cast<QMouseEvent*>(pEvent)->globalPosition().toPoint();
        // QRect's right and bottom are the last pixels inside: an area 100 wide from x = 200
        // clamps to 200..299.
        const QPoint clamped(std::clamp(global.x(), m_clampRect.left(), m_clampRect.right()),
                             std::clamp(global.y(), m_clampRect.top(), m_clampRect.bottom()));
        if (clamped != global)
        {
            QCursor::setPos(clamped);
        }
    }
    // The event is never swallowed, so widgets still see the move with its unclamped position.
    return false;
}
