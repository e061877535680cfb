#include "afx/wnd/pointer.h"

#include "afx/wnd/wnd.h"

#include <QApplication>
#include <QPointer>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct PenTable {
    std::mutex lock;
    std::unordered_map<UINT, POINTER_PEN_INFO> pens;
    // The samples the latest message of each pointer stands for.
    std::unordered_map<UINT, std::vector<POINTER_PEN_INFO>> history;
    // The window each pointer's latest message went to.
    std::unordered_map<UINT, HWND> window;
};

// The mouse buttons each pen holds down through the mouse input made of
// its messages (user-interface thread only).
std::unordered_map<UINT, Qt::MouseButtons>& emulatedButtons()
{
    static std::unordered_map<UINT, Qt::MouseButtons> held;
    return held;
}

// The pen's buttons of each pointer's last message (user-interface thread
// only).
std::unordered_map<UINT, Qt::MouseButtons>& lastButtons()
{
    static std::unordered_map<UINT, Qt::MouseButtons> held;
    return held;
}

// The latest mouse message was made from the pen.
bool& mouseFromPenFlag()
{
    static bool pen = false;
    return pen;
}

// Set by CWnd::DefWindowProc while a pointer message is delivered.
bool& leftToSystemFlag()
{
    static bool left = false;
    return left;
}

constexpr Qt::MouseButtons sideButtons = Qt::MiddleButton | Qt::RightButton;
constexpr Qt::MouseButtons penButtons = Qt::LeftButton | sideButtons;

// The pen's buttons held once the event has happened (a press or release
// event's buttons() may or may not count its own button yet).
Qt::MouseButtons heldAfter(const QTabletEvent& event)
{
    Qt::MouseButtons held = event.buttons();
    if (event.type() == QEvent::TabletPress)
        held |= event.button();
    else if (event.type() == QEvent::TabletRelease)
        held &= ~Qt::MouseButtons(event.button());
    return held & penButtons;
}

// The pen's buttons held before the event: those of its pointer's last
// message (Qt may report two buttons that change at once as one press).
Qt::MouseButtons heldBefore(UINT pointerId)
{
    const auto it = lastButtons().find(pointerId);
    return it == lastButtons().end() ? Qt::NoButton : it->second;
}

// The mouse button the system makes of the pen's: a side button makes the
// right one (also with the tip down, as a side-button tap is a right
// click), the tip alone the left one.
Qt::MouseButtons mouseButtonsOf(Qt::MouseButtons pen)
{
    return (pen & sideButtons)      ? Qt::MouseButtons(Qt::RightButton)
           : (pen & Qt::LeftButton) ? Qt::MouseButtons(Qt::LeftButton)
                                    : Qt::MouseButtons(Qt::NoButton);
}

// The mouse input the system makes of a pointer message nobody took (taken
// false), through Qt's own mouse path into the window under the pen. A
// taken message makes none, except that a button this input pressed is
// released once the pen lets go of it, so that no widget keeps Qt's grab.
void emulateMouse(const QWidget* receiver, const QTabletEvent& event, UINT pointerId, bool taken)
{
    // Looked up again after each event: a handler may run a modal loop in
    // which other pens come.
    const auto held = [pointerId]() -> Qt::MouseButtons& { return emulatedButtons()[pointerId]; };
    const Qt::MouseButtons wanted = mouseButtonsOf(heldAfter(event));
    const QWidget* top = receiver != nullptr ? receiver->window() : nullptr;
    QPointer<QWindow> window = top != nullptr ? top->windowHandle() : nullptr;
    if (window == nullptr) {
        held() &= wanted;
        return;
    }
    const QPointF global = event.globalPosition();
    const auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        if (window == nullptr)
            return;
        const QPointF local = global - QPointF(window->mapToGlobal(QPoint(0, 0)));
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, ulong(event.timestamp()), event.pointingDevice(),
            QHighDpi::toNativeLocalPosition(local, window.data()),
            QHighDpi::toNativeGlobalPosition(global, window.data()), held(), button, type, event.modifiers(),
            Qt::MouseEventSynthesizedByApplication);
    };
    const Qt::MouseButtons released = held() & ~wanted;
    const Qt::MouseButtons pressed = taken ? Qt::MouseButtons() : wanted & ~held();
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        if (released & button) {
            held() &= ~Qt::MouseButtons(button);
            send(QEvent::MouseButtonRelease, button);
        }
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        if (pressed & button) {
            held() |= button;
            send(QEvent::MouseButtonPress, button);
        }
    if (!taken && !released && !pressed)
        send(QEvent::MouseMove, Qt::NoButton);
}

// Gives the focus as a mouse press at the pen's place does, by Qt's own
// rule: the first enabled widget from the one under the pen up to its
// window that takes the focus by a click (and whose focus proxy does), up
// to a widget that has the focus already. A press a popup takes goes to
// the popup.
void focusAsAMousePress(QWidget* widget, const QTabletEvent& event)
{
    if (widget == nullptr || QApplication::activePopupWidget() != nullptr)
        return;
    const auto takesClicks = [](const QWidget* w) { return (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus; };
    QPoint local = widget->mapFromGlobal(event.globalPosition()).toPoint();
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        QWidget* proxy = w;
        while (proxy->focusProxy() != nullptr)
            proxy = proxy->focusProxy();
        if (w->isEnabled() && w->rect().contains(local) && takesClicks(w) && takesClicks(proxy)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow() || proxy->hasFocus())
            return;
        local += w->pos();
    }
}

PenTable& pens()
{
    static PenTable table;
    return table;
}

} // namespace

namespace PointerInput {

UINT pointerIdOf(const QTabletEvent& event)
{
    const QPointingDevice* device = event.pointingDevice();
    const qint64 id = device ? device->systemId() : 0;
    // Pointer ids are 16-bit in wParam; 0 is kept for "no pointer".
    return UINT(id & 0xFFFF) == 0 ? 1 : UINT(id & 0xFFFF);
}

UINT pointerFlagsOf(const QTabletEvent& event)
{
    UINT flags = POINTER_MESSAGE_FLAG_PRIMARY;
    if (event.type() != QEvent::TabletLeaveProximity)
        flags |= POINTER_MESSAGE_FLAG_INRANGE;
    const Qt::MouseButtons held = heldAfter(event);
    if (held & Qt::LeftButton)
        flags |= POINTER_MESSAGE_FLAG_INCONTACT | POINTER_MESSAGE_FLAG_FIRSTBUTTON;
    if (held & sideButtons)
        flags |= POINTER_MESSAGE_FLAG_SECONDBUTTON;
    return flags;
}

UINT pointerMessageOf(const QTabletEvent& event)
{
    // Down when the first of the pen's buttons goes down, up when the last
    // goes up; moves and the buttons in between are updates. A press is an
    // update only when both the event and the pointer's last message had a
    // button down already: a release Qt never delivered loses no press.
    const Qt::MouseButtons reported = heldAfter(event) & ~Qt::MouseButtons(event.button());
    if (event.type() == QEvent::TabletPress &&
        (reported == Qt::NoButton || heldBefore(pointerIdOf(event)) == Qt::NoButton))
        return WM_POINTERDOWN;
    if (event.type() == QEvent::TabletRelease && heldAfter(event) == Qt::NoButton)
        return WM_POINTERUP;
    return WM_POINTERUPDATE;
}

void leaveToSystem() { leftToSystemFlag() = true; }

void setMouseFromPen(bool pen) { mouseFromPenFlag() = pen; }

} // namespace PointerInput

bool GetPointerPenInfoHistory(UINT pointerId, UINT* count, POINTER_PEN_INFO* infos)
{
    std::lock_guard guard(pens().lock);
    const auto it = pens().history.find(pointerId);
    if (it == pens().history.end() || !count)
        return false;
    const auto& samples = it->second;
    if (infos) {
        const std::size_t n = std::min<std::size_t>(*count, samples.size());
        for (std::size_t i = 0; i < n; ++i)
            infos[i] = samples[samples.size() - 1 - i];
    }
    *count = UINT(samples.size());
    return true;
}

LPARAM GetMessageExtraInfo() { return mouseFromPenFlag() ? LPARAM(std::int32_t(MI_WP_SIGNATURE)) : 0; }

bool GetPointerPenInfo(UINT pointerId, POINTER_PEN_INFO* info)
{
    std::lock_guard guard(pens().lock);
    const auto it = pens().pens.find(pointerId);
    if (it == pens().pens.end() || !info)
        return false;
    *info = it->second;
    return true;
}

namespace PointerInput {

void deliver(QObject* receiver, QTabletEvent* event, const MSG& msg, const std::function<bool(MSG&)>& preTranslate)
{
    // Qt makes no mouse input of an accepted tablet event: what nobody
    // takes becomes mouse input here, on every platform alike.
    event->accept();
    // A position that is no finite number cannot be placed: the sample is
    // dropped.
    const QPointF global = event->globalPosition();
    if (!std::isfinite(global.x()) || !std::isfinite(global.y()) || std::abs(global.x()) > 1e7 ||
        std::abs(global.y()) > 1e7)
        return;
    // The message may close the window the pen is over.
    const QPointer<QWidget> widget = static_cast<QWidget*>(receiver);
    const UINT pointerId = pointerIdOf(*event);
    // The message before the pointer's buttons are noted: it compares them
    // with the last message's.
    const UINT message = pointerMessageOf(*event);
    const Qt::MouseButtons held = heldAfter(*event);
    lastButtons()[pointerId] = held;
    CWnd* target = CWnd::FromWidget(widget);
    if (!target || !target->widget()) {
        emulateMouse(widget.data(), *event, pointerId, false);
        return;
    }
    POINTER_PEN_INFO info;
    info.pointerId = pointerId;
    const QPoint local = target->widget()->mapFromGlobal(event->globalPosition().toPoint());
    info.ptPixelLocation = {local.x(), local.y()};
    info.ptScreenLocation = {int(global.x()), int(global.y())};
    info.screenX = global.x();
    info.screenY = global.y();
    const auto finiteOr0 = [](qreal v) { return std::isfinite(v) ? v : 0.0; };
    info.pressure = UINT(std::lround(std::clamp(finiteOr0(event->pressure()), 0.0, 1.0) * 1024));
    info.tiltX = int(std::lround(std::clamp(finiteOr0(event->xTilt()), -90.0, 90.0)));
    info.tiltY = int(std::lround(std::clamp(finiteOr0(event->yTilt()), -90.0, 90.0)));
    info.rotation = UINT((int(std::lround(std::fmod(finiteOr0(event->rotation()), 360.0))) % 360 + 360) % 360);
    const bool eraser = event->pointerType() == QPointingDevice::PointerType::Eraser;
    const bool barrel = (held & sideButtons) != Qt::NoButton;
    info.penFlags =
        (eraser ? unsigned(PEN_FLAG_ERASER | PEN_FLAG_INVERTED) : 0u) | (barrel ? unsigned(PEN_FLAG_BARREL) : 0u);
    info.inContact = (held & Qt::LeftButton) != Qt::NoButton;
    const HWND hwnd = target->GetSafeHwnd();
    bool seen;
    bool here;
    {
        // Recorded before pre-translation: whoever takes the message reads
        // its state. Every tablet event is one message, so a message stands
        // for its own sample.
        std::lock_guard guard(pens().lock);
        seen = pens().pens.count(info.pointerId) != 0;
        here = seen && pens().window[info.pointerId] == hwnd;
        pens().pens[info.pointerId] = info;
        pens().history[info.pointerId].assign(1, info);
        pens().window[info.pointerId] = hwnd;
    }
    const UINT flags = pointerFlagsOf(*event);
    MSG pointer = msg;
    pointer.hwnd = hwnd;
    pointer.message = message;
    pointer.wParam = WPARAM(info.pointerId) | (WPARAM(flags) << 16);
    // True when pre-translation or the window took the message.
    const auto offer = [&](UINT offeredMessage, WPARAM wParam) {
        MSG offered = pointer;
        offered.message = offeredMessage;
        offered.wParam = wParam;
        if (preTranslate && preTranslate(offered))
            return true;
        CWnd* still = CWnd::FromHandle(hwnd);
        if (!still)
            return false;
        const bool outer = std::exchange(leftToSystemFlag(), false);
        still->deliver(offeredMessage, wParam, offered.lParam, nullptr);
        return !std::exchange(leftToSystemFlag(), outer);
    };
    // A pen new to the program, or one that comes over another window,
    // enters the window it is over.
    if (!here)
        offer(WM_POINTERENTER, pointer.wParam | (seen ? WPARAM(0) : WPARAM(POINTER_MESSAGE_FLAG_NEW) << 16));
    // A press activates as a mouse press does, before the window has it and
    // whether or not it takes it: the focus goes where a click would put
    // it (an MDI child whose view takes it comes to the front).
    if (message == WM_POINTERDOWN)
        focusAsAMousePress(widget.data(), *event);
    const bool taken = offer(message, pointer.wParam);
    emulateMouse(widget.data(), *event, pointerId, taken);
}

} // namespace PointerInput
