// The primary screen at another size for a scope: its geometry and its
// available area (less a panel, as a desktop has) as the window system
// would report them, put back as they were when the scope ends. Windows
// opened inside the scope see that screen (the offscreen screen is
// 800 x 600 otherwise).
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

class ScreenArea {
public:
    ScreenArea(const QRect& geometry, const QRect& available)
        : screen_(QGuiApplication::primaryScreen()), geometry_(screen_->geometry()),
          available_(screen_->availableGeometry())
    {
        set(geometry, available);
    }
    ~ScreenArea() { set(geometry_, available_); }
    ScreenArea(const ScreenArea&) = delete;
    ScreenArea& operator=(const ScreenArea&) = delete;
    QScreen* screen() const { return screen_; }

private:
    void set(const QRect& geometry, const QRect& available)
    {
        QWindowSystemInterface::handleScreenGeometryChange(screen_, geometry, available);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    QScreen* screen_;
    QRect geometry_, available_;
};
