// A left-button drag through Qt's own input path, as the window system
// delivers one: the events go to the window pressed in (the system's
// implicit grab), along the screen in steps.
#pragma once

#include "support/event_pump.h"

#include <QPoint>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <utility>

namespace Kestrova::Test {

// From one point of the screen to another; over is called at the last
// point with the button still down, and the release follows unless it
// answers false.
inline void dragOnScreen(QWindow* window, QPoint from, QPoint to, const std::function<bool()>& over = {}, int steps = 8)
{
    const auto send = [&](QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
        QWindowSystemInterface::handleMouseEvent(window, window->mapFromGlobal(at), at, buttons, button, type);
        settleEvents(1);
    };
    send(from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    for (int step = 1; step <= steps; ++step)
        send(from + (to - from) * step / steps, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    if (over && !over())
        return;
    send(to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    settleEvents(20);
}

// A left-button double click at a point of the screen, its two clicks
// stamped within the double-click interval.
inline void doubleClickOnScreen(QWindow* window, QPoint at)
{
    ulong stamp = 1000;
    for (int click = 0; click < 2; ++click)
        for (const auto& [buttons, type] : {std::pair{Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress},
                                            std::pair{Qt::MouseButtons(), QEvent::MouseButtonRelease}}) {
            QWindowSystemInterface::handleMouseEvent(window, stamp += 20, window->mapFromGlobal(at), at, buttons,
                                                     Qt::LeftButton, type);
            settleEvents(1);
        }
}

} // namespace Kestrova::Test
