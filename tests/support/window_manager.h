// Waiting for the window manager where there is one. On the xcb platform
// (tools/xcb-run: Xvfb with openbox) a window is mapped, framed and placed
// by the window manager in its own time: a test that presses at a point of
// a window, or reads where it stands, waits for that first. The window
// manager redirects the map, so a window is exposed only once it has been
// managed; a frame it decorates has its frame margins from then on. On the
// offscreen platform a window is where it was put at once, and these
// return at once. The limits are far above any wait and only end a wait
// that will never end; no step waits for a time.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QWidget>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <QtGui/qtestsupport_gui.h>

namespace Kestrova::Test {

inline bool onXcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

inline constexpr int windowManagerLimitMs = 30000;

// window shown: mapped by the window manager and exposed.
inline bool waitUntilManaged(QWidget* window)
{
    if (!onXcb())
        return true;
    QWindow* handle = window->window()->windowHandle();
    return handle && QTest::qWaitForWindowExposed(handle, windowManagerLimitMs);
}

// window shown with the window manager's frame around it (a normal,
// decorated top-level window). The window reads the frame the window
// manager gave it (its frame extents) at every configure notify; the
// widget keeps a copy taken at its last move or resize. A window placed
// before the window manager framed it, and framed where it stood, gets no
// move after the frame came, so its widget's copy still lacks the frame:
// it is taken again as a move would take it.
inline bool waitUntilFramed(QWidget* window)
{
    if (!onXcb())
        return true;
    if (!waitUntilManaged(window))
        return false;
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    if (!QTest::qWaitFor([handle] { return !handle->frameMargins().isNull(); }, windowManagerLimitMs))
        return false;
    if (top->frameGeometry() == top->geometry()) {
        QMoveEvent stillThere(handle->position(), handle->position());
        QCoreApplication::sendEvent(handle, &stillThere);
    }
    return top->frameGeometry() != top->geometry();
}

// window active: the window manager gave it the keyboard.
inline bool waitUntilActive(QWidget* window)
{
    if (!onXcb())
        return true;
    QWindow* handle = window->window()->windowHandle();
    return handle && QTest::qWaitForWindowActive(handle, windowManagerLimitMs);
}

} // namespace Kestrova::Test
