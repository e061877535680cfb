// Left-button input through Qt's own input path, as the window system
// delivers it: the events go to the window pressed in (the system's
// implicit grab), at points of the screen mapped into that window.
#pragma once

#include "support/event_pump.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QStyleHints>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <optional>

namespace Kestrova::Test {

// A mouse event to window at a point of the screen, stamped with stamp
// where it holds a time and else with the time it is sent.
inline void sendOnScreen(QWindow* window, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button,
                         QEvent::Type type, std::optional<ulong> stamp = std::nullopt)
{
    if (stamp)
        QWindowSystemInterface::handleMouseEvent(window, *stamp, window->mapFromGlobal(at), at, buttons, button, type);
    else
        QWindowSystemInterface::handleMouseEvent(window, window->mapFromGlobal(at), at, buttons, button, type);
    settleEvents(1);
}

// A left-button press at a point of the screen, the pointer coming to it
// from elsewhere, as it does between two of the user's steps. Qt takes a
// press within the double-click interval and distance of the last press
// for the second click of a double click (which floats a pane pressed on
// its caption), so a press where one was a few quick steps before would
// act on how fast the steps ran; a move further than that distance from
// the last press ends such a pair. The pointer moves first to a point more
// than twice that distance beside the press, inside window where that fits:
// further than the distance from any press this one could pair with.
inline void pressOnScreen(QWindow* window, QPoint at, std::optional<ulong> stamp = std::nullopt)
{
    const QPoint apart(2 * QGuiApplication::styleHints()->mouseDoubleClickDistance() + 2, 0);
    const bool fits = QRect(QPoint(), window->size()).contains(window->mapFromGlobal(at + apart));
    sendOnScreen(window, fits ? at + apart : at - apart, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, stamp);
    sendOnScreen(window, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, stamp);
}

// A left click at a point of the screen, its press from elsewhere.
inline void clickOnScreen(QWindow* window, QPoint at)
{
    pressOnScreen(window, at);
    sendOnScreen(window, at, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// A left-button drag from one point of the screen to another, its press
// from elsewhere; over is called at the last point with the button still
// down, and the release follows unless it answers false.
inline void dragOnScreen(QWindow* window, QPoint from, QPoint to, const std::function<bool()>& over = {}, int steps = 8)
{
    pressOnScreen(window, from);
    for (int step = 1; step <= steps; ++step)
        sendOnScreen(window, from + (to - from) * step / steps, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    if (over && !over())
        return;
    sendOnScreen(window, to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    settleEvents(20);
}

// A left-button double click at a point of the screen, its two clicks
// stamped within the double-click interval: the first press comes from
// elsewhere, the second where the first was.
inline void doubleClickOnScreen(QWindow* window, QPoint at)
{
    ulong stamp = 1000;
    pressOnScreen(window, at, stamp += 20);
    sendOnScreen(window, at, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, stamp += 20);
    sendOnScreen(window, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, stamp += 20);
    sendOnScreen(window, at, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, stamp += 20);
}

} // namespace Kestrova::Test
