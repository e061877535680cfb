/*
 * Gives Qt's X11 windows the default colormap of their screen, provided they use its default
 * visual. An event filter on the application handles windows as their native window is created,
 * and a pass over the existing windows covers those made before install. Without an X11 connection
 * both entry points do nothing.
 */
#include "afx/wnd/default_colormap.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* x11Connection()
{
    const auto* app = qGuiApp;
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Gives the window its screen's default colormap when it uses that screen's
// default visual (another visual, such as one with alpha, needs a colormap
// of its own and keeps it).
void useDefaultColormap(xcb_connection_t* connection, xcb_window_t window)
{
    // Both requests go out before either reply is awaited, which costs one round trip to the
    // server instead of two.
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const auto geometryCookie = xcb_get_geometry(connection, window);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryCookie, nullptr);
    if (attributes && geometry) {
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it)) {
            const xcb_screen_t* screen = it.data;
            if (screen->root != geometry->root)
                continue;
            if (attributes->visual == screen->root_visual && attributes->colormap != screen->default_colormap) {
                const uint32_t colormap = screen->default_colormap;
                xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap);
                // xcb only queues the change; the flush sends it now.
                xcb_flush(connection);
            }
            break;
        }
    }
    // Replies are allocated with malloc and may be null after an error, which free accepts.
    std::free(attributes);
    std::free(geometry);
}

class Filter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent to the window right after its native window is made, before
        // it is shown.
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            // winId() would create a native window where there is none, hence the test of handle()
            // first.
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->handle())
                if (xcb_connection_t* connection = x11Connection())
                    useDefaultColormap(connection, xcb_window_t(window->winId()));
        }
        return false;
    }
};

QPointer<Filter>& installed()
{
    // Becomes null when the application deletes the filter, so install works again for a later
    // application object.
    static QPointer<Filter> filter;
    return filter;
}

} // namespace

void DefaultColormap::install()
{
    if (installed() || !x11Connection())
        return;
    installed() = new Filter;
    installed()->setParent(qGuiApp);
    qGuiApp->installEventFilter(installed());
    // These windows had their creation event before the filter was in place.
    applyToExistingWindows();
}

void DefaultColormap::applyToExistingWindows()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            useDefaultColormap(connection, xcb_window_t(window->winId()));
}
