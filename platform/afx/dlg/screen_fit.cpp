#include "afx/dlg/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ScreenFit {

qreal fittingSize(qreal size, qreal step, qreal floor, const std::function<bool(qreal)>& fits)
{
    if (size <= floor || step <= 0 || fits(size))
        return size;
    // Whole steps from size, so that 9 pt goes 8.5, 8, ... whatever the
    // floor; the floor itself last.
    for (int k = 1;; ++k) {
        const qreal smaller = size - k * step;
        if (smaller <= floor + step / 1000)
            return floor;
        if (fits(smaller))
            return smaller;
    }
}

QPoint placeInside(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame.topLeft();
    const auto along = [](int start, int length, int low, int high) {
        return std::max(low, std::min(start, high + 1 - length));
    };
    return {along(frame.left(), frame.width(), area.left(), area.right()),
            along(frame.top(), frame.height(), area.top(), area.bottom())};
}

qreal sizeOf(const QFont& font) { return font.pointSizeF() > 0 ? font.pointSizeF() : qreal(font.pixelSize()); }

qreal stepOf(const QFont& font) { return font.pointSizeF() > 0 ? 0.5 : 1.0; }

qreal floorOf(const QFont& font) { return font.pointSizeF() > 0 ? 6.0 : 8.0; }

QFont sized(const QFont& font, qreal size)
{
    QFont out = font;
    if (font.pointSizeF() > 0)
        out.setPointSizeF(size);
    else
        out.setPixelSize(std::max(1, int(std::lround(size))));
    return out;
}

QFont scaled(const QFont& font, double scale)
{
    if (scale == 1.0)
        return font;
    // To a thousandth, so that 9 pt at 8.5 / 9 is 8.5 pt.
    return sized(font, std::round(sizeOf(font) * scale * 1000) / 1000);
}

double fittingScale(const QFont& font, const QSize& room, const std::function<QSize(double scale)>& sizeAt)
{
    const qreal size = sizeOf(font);
    if (size <= 0)
        return 1.0;
    const qreal chosen = fittingSize(size, stepOf(font), floorOf(font),
                                     [&](qreal s) { return fits(sizeAt(s == size ? 1.0 : s / size), room); });
    return chosen == size ? 1.0 : chosen / size;
}

namespace {

QScreen* screenNear(const QWidget* near)
{
    if (near)
        if (const QWidget* top = near->window())
            if (QScreen* screen = top->screen())
                return screen;
    return QGuiApplication::primaryScreen();
}

QMargins marginsOf(const QWidget* widget)
{
    const QWidget* top = widget ? widget->window() : nullptr;
    const QWindow* window = top ? top->windowHandle() : nullptr;
    return window && window->handle() ? window->frameMargins() : QMargins();
}

} // namespace

QRect availableArea(const QWidget* near)
{
    const QScreen* screen = screenNear(near);
    return screen ? screen->availableGeometry() : QRect();
}

QMargins frameMargins(const QWidget* window, const QWidget* near)
{
    // A frameless window (a floating pane's) never gets one.
    if (window && window->isWindow() && window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    for (const QWidget* w : {window, near})
        if (const QMargins m = marginsOf(w); !m.isNull())
            return m;
    // A window not yet shown has no frame: it will have the frame the window
    // manager gives the program's other windows (as QDialog assumes where it
    // places a dialog inside the screen).
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || !w->handle() || (w->type() != Qt::Window && w->type() != Qt::Dialog))
            continue;
        if (const QMargins m = w->frameMargins(); !m.isNull())
            return m;
    }
    return {};
}

QSize room(const QWidget* near)
{
    const QMargins m = frameMargins(nullptr, near);
    return availableArea(near).size().shrunkBy(m);
}

namespace {

// Places window once more when the window manager has framed it: a window
// moved before its frame was known is placed by the margins guessed then.
class PlaceWhenFramed : public QObject {
public:
    static constexpr const char* name = "afx_place_when_framed";
    PlaceWhenFramed(QWidget* widget, QWindow* window) : QObject(widget), widget_(widget)
    {
        setObjectName(QString::fromLatin1(name));
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose && event->type() != QEvent::Move)
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isVisible() || !window->handle() || window->frameMargins().isNull())
            return false;
        window->removeEventFilter(this);
        // Later in this pass: the event's own handling ends first.
        QTimer::singleShot(0, widget_, [widget = widget_] { keepOnScreen(widget); });
        deleteLater();
        return false;
    }

private:
    QWidget* widget_;
};

} // namespace

void keepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const QRect area = availableArea(window);
    const QMargins m = frameMargins(window, window->parentWidget());
    // The frame around the window's own area: Qt's position of a window
    // not yet framed by the window manager lacks the frame, and a move then
    // would put the window's own area where the frame should be (its title
    // bar above the screen).
    const QRect client = window->geometry();
    const QRect frame = client.marginsAdded(m);
    if (const QPoint at = placeInside(frame, area); at != frame.topLeft())
        window->setGeometry(QRect(at + QPoint(m.left(), m.top()), client.size()));
    if (QWindow* handle = window->windowHandle();
        handle && window->isVisible() && marginsOf(window).isNull() &&
        !window->findChild<QObject*>(QString::fromLatin1(PlaceWhenFramed::name), Qt::FindDirectChildrenOnly))
        new PlaceWhenFramed(window, handle);
}

} // namespace ScreenFit
