#include "afx/wnd/pointer.h"

#include "afx/wnd/wnd.h"

#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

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
};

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
    const bool tip = event.type() == QEvent::TabletPress ||
                     (event.type() == QEvent::TabletMove && (event.buttons() & Qt::LeftButton));
    if (tip)
        flags |= POINTER_MESSAGE_FLAG_INCONTACT | POINTER_MESSAGE_FLAG_FIRSTBUTTON;
    if (event.buttons() & (Qt::MiddleButton | Qt::RightButton))
        flags |= POINTER_MESSAGE_FLAG_SECONDBUTTON;
    return flags;
}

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

bool deliver(QObject* receiver, QTabletEvent* event, const MSG& msg, const std::function<bool(MSG&)>& preTranslate)
{
    CWnd* target = CWnd::FromWidget(static_cast<QWidget*>(receiver));
    if (!target || !target->widget())
        return false;
    // A position that is no finite number cannot be placed: the sample is
    // dropped (and the event taken, so that Qt makes no mouse input of it).
    const QPointF global = event->globalPosition();
    if (!std::isfinite(global.x()) || !std::isfinite(global.y()) || std::abs(global.x()) > 1e7 ||
        std::abs(global.y()) > 1e7) {
        event->accept();
        return true;
    }
    POINTER_PEN_INFO info;
    info.pointerId = pointerIdOf(*event);
    const QPoint local = target->widget()->mapFromGlobal(event->globalPosition().toPoint());
    info.ptPixelLocation = {local.x(), local.y()};
    info.ptScreenLocation = {int(event->globalPosition().x()), int(event->globalPosition().y())};
    const auto finiteOr0 = [](qreal v) { return std::isfinite(v) ? v : 0.0; };
    info.pressure = UINT(std::lround(std::clamp(finiteOr0(event->pressure()), 0.0, 1.0) * 1024));
    info.tiltX = int(std::lround(std::clamp(finiteOr0(event->xTilt()), -90.0, 90.0)));
    info.tiltY = int(std::lround(std::clamp(finiteOr0(event->yTilt()), -90.0, 90.0)));
    info.rotation = UINT((int(std::lround(std::fmod(finiteOr0(event->rotation()), 360.0))) % 360 + 360) % 360);
    const bool eraser = event->pointerType() == QPointingDevice::PointerType::Eraser;
    const bool barrel = (event->buttons() & Qt::MiddleButton) || (event->buttons() & Qt::RightButton);
    info.penFlags =
        (eraser ? unsigned(PEN_FLAG_ERASER | PEN_FLAG_INVERTED) : 0u) | (barrel ? unsigned(PEN_FLAG_BARREL) : 0u);
    info.inContact = event->type() != QEvent::TabletRelease &&
                     (event->buttons() & Qt::LeftButton || event->type() == QEvent::TabletPress);
    bool seen;
    {
        // Recorded before pre-translation: whoever takes the message reads
        // its state. Every tablet event is one message, so a message stands
        // for its own sample.
        std::lock_guard guard(pens().lock);
        seen = pens().pens.count(info.pointerId) != 0;
        pens().pens[info.pointerId] = info;
        pens().history[info.pointerId].assign(1, info);
    }
    const HWND hwnd = target->GetSafeHwnd();
    const UINT flags = pointerFlagsOf(*event);
    MSG pointer = msg;
    pointer.hwnd = hwnd;
    pointer.wParam = WPARAM(info.pointerId) | (WPARAM(flags) << 16);
    const auto offer = [&](UINT message, WPARAM wParam) {
        MSG offered = pointer;
        offered.message = message;
        offered.wParam = wParam;
        if (preTranslate && preTranslate(offered))
            return;
        if (CWnd* still = CWnd::FromHandle(hwnd))
            still->deliver(message, wParam, offered.lParam, nullptr);
    };
    if (!seen)
        offer(WM_POINTERENTER, pointer.wParam | (WPARAM(POINTER_MESSAGE_FLAG_NEW) << 16));
    const UINT message = event->type() == QEvent::TabletPress     ? WM_POINTERDOWN
                         : event->type() == QEvent::TabletRelease ? WM_POINTERUP
                                                                  : WM_POINTERUPDATE;
    offer(message, pointer.wParam);
    event->accept();
    return true;
}

} // namespace PointerInput
