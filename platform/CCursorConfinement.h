#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>

class QWidget;

// Keeps the cursor inside a widget's rectangle, by the window system itself
// where it can: on Windows ClipCursor with the rectangle on the screen; on
// X11 a pointer grab confined to a window of our own at the widget's place
// (an input-only child of the widget's top-level window, so it shows nothing
// and takes no events: they pass to the window beneath). Where neither is
// available (another window system), or the system refuses, the cursor is
// moved back into the rectangle whenever it leaves. The system's part is in
// CCursorConfinementWin32.cpp, CCursorConfinementX11.cpp or, for none,
// CCursorConfinementClamp.cpp.
class CCursorConfinement final : public QObject
{
public:
    CCursorConfinement() = default;
    ~CCursorConfinement() override { Lift(); }

    void Confine(QWidget* pArea);
    void Lift();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // The window system keeps the cursor in pArea; false when it cannot.
    bool ConfineBySystem(QWidget* pArea);
    void LiftSystemConfinement();

    // The system's confinement while it holds (0 when none): the X11 window
    // of the grab, or 1 while Windows clips the cursor.
    std::uint32_t m_systemConfinement = 0;
    QRect m_clampRect; // the screen rectangle while clamping
    bool m_bClamping = false;
};
