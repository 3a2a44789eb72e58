#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>

class QWidget;

// Keeps the cursor inside a widget's rectangle. On X11 this is a pointer grab
// confined to a window of our own at the widget's place (an input-only child
// of the widget's top-level window, so it shows nothing and takes no events:
// they pass to the window beneath); the server then keeps the cursor there.
// Where that is not available, or the grab is refused, the cursor is moved
// back into the rectangle whenever it leaves.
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
    bool GrabOnX11(QWidget* pArea);
    void UngrabOnX11();

    std::uint32_t m_confineWindow = 0; // the X11 window while a grab holds
    QRect m_clampRect;                 // the screen rectangle while clamping
    bool m_bClamping = false;
};
