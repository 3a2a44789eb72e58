// The cursor confinement on X11: a core pointer grab confined to an
// input-only window at the area's place. Returns false on any other window
// system (Wayland, offscreen), which then clamps.

#include "platform/CCursorConfinement.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace
{
xcb_connection_t* X11Connection()
{
    auto* pX11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 ? pX11->connection() : nullptr;
}
} // namespace

bool CCursorConfinement::ConfineBySystem(QWidget* pArea)
{
    xcb_connection_t* pConnection = X11Connection();
    QWidget* pTop = pArea->window();
    if (!pConnection || !pTop->windowHandle())
    {
        return false;
    }
    // X11 coordinates are device pixels of the top-level window.
    const qreal ratio = pTop->devicePixelRatioF();
    const QRect logical(pArea->mapTo(pTop, QPoint(0, 0)), pArea->size());
    const QRect device(QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
                       QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    if (device.isEmpty())
    {
        return false;
    }
    const auto topWindow = xcb_window_t(pTop->winId());
    const xcb_window_t confineWindow = xcb_generate_id(pConnection);
    xcb_create_window(pConnection, 0, confineWindow, topWindow, std::int16_t(device.x()),
                      std::int16_t(device.y()), std::uint16_t(device.width()),
                      std::uint16_t(device.height()), 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(pConnection, confineWindow);
    // The grab that the button press started is of the input extension's
    // kind, which a core grab cannot take over; it is released first. With
    // owner_events the toolkit still gets its events as it selected them.
    xcb_ungrab_pointer(pConnection, XCB_CURRENT_TIME);
    const xcb_grab_pointer_cookie_t cookie = xcb_grab_pointer(
        pConnection, 1, topWindow,
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, confineWindow, XCB_NONE, XCB_CURRENT_TIME);
    xcb_grab_pointer_reply_t* pReply = xcb_grab_pointer_reply(pConnection, cookie, nullptr);
    const bool bGrabbed = pReply && pReply->status == XCB_GRAB_STATUS_SUCCESS;
    free(pReply);
    if (!bGrabbed)
    {
        xcb_destroy_window(pConnection, confineWindow);
        xcb_flush(pConnection);
        return false;
    }
    m_systemConfinement = confineWindow;
    return true;
}

void CCursorConfinement::LiftSystemConfinement()
{
    if (m_systemConfinement == 0)
    {
        return;
    }
    if (xcb_connection_t* pConnection = X11Connection())
    {
        xcb_ungrab_pointer(pConnection, XCB_CURRENT_TIME);
        xcb_destroy_window(pConnection, m_systemConfinement);
        xcb_flush(pConnection);
    }
    m_systemConfinement = 0;
}
