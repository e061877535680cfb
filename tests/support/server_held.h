// The X server held for this program alone for a scope (on X11; nothing
// elsewhere or when not asked): the window manager and every other client
// wait meanwhile, so that nothing the window manager does (mapping,
// framing, activating a window) comes between the program's steps.
#pragma once

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace Kestrova::Test {

class ServerHeld {
public:
    explicit ServerHeld(bool hold = true)
    {
        const auto* x11 = hold ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        connection_ = x11 ? x11->connection() : nullptr;
        if (connection_) {
            xcb_grab_server(connection_);
            xcb_flush(connection_);
        }
    }
    ~ServerHeld()
    {
        if (connection_) {
            xcb_ungrab_server(connection_);
            xcb_flush(connection_);
        }
    }
    ServerHeld(const ServerHeld&) = delete;
    ServerHeld& operator=(const ServerHeld&) = delete;

private:
    xcb_connection_t* connection_ = nullptr;
};

} // namespace Kestrova::Test
