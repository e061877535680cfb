#include "afx/wnd/pointer.h"

#include "afx/wnd/wnd.h"

#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {

struct PenTable {
    std::mutex lock;
    std::unordered_map<UINT, POINTER_PEN_INFO> pens;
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

} // namespace PointerInput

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

bool deliver(QObject* receiver, QTabletEvent* event, bool preTranslated)
{
    CWnd* target = CWnd::FromWidget(static_cast<QWidget*>(receiver));
    if (!target || !target->widget())
        return false;
    POINTER_PEN_INFO info;
    info.pointerId = pointerIdOf(*event);
    const QPoint local = target->widget()->mapFromGlobal(event->globalPosition().toPoint());
    info.ptPixelLocation = {local.x(), local.y()};
    info.ptScreenLocation = {int(event->globalPosition().x()), int(event->globalPosition().y())};
    info.pressure = UINT(std::lround(std::clamp(event->pressure(), 0.0, 1.0) * 1024));
    info.tiltX = int(std::lround(event->xTilt()));
    info.tiltY = int(std::lround(event->yTilt()));
    info.rotation = UINT((int(std::lround(event->rotation())) % 360 + 360) % 360);
    const bool eraser = event->pointerType() == QPointingDevice::PointerType::Eraser;
    info.penFlags = (eraser ? PEN_FLAG_ERASER | PEN_FLAG_INVERTED : 0) |
                    ((event->buttons() & Qt::MiddleButton) || (event->buttons() & Qt::RightButton) ? PEN_FLAG_BARREL : 0);
    info.inContact = event->type() != QEvent::TabletRelease && (event->buttons() & Qt::LeftButton ||
                                                               event->type() == QEvent::TabletPress);
    bool seen;
    {
        std::lock_guard guard(pens().lock);
        seen = pens().pens.count(info.pointerId) != 0;
        pens().pens[info.pointerId] = info;
    }
    const HWND hwnd = target->GetSafeHwnd();
    const LPARAM at = LPARAM((std::uint32_t(std::uint16_t(info.ptScreenLocation.y)) << 16) |
                             std::uint16_t(info.ptScreenLocation.x));
    if (!seen)
        target->deliver(WM_POINTERENTER, info.pointerId, at, nullptr);
    if (!preTranslated) {
        const UINT message = event->type() == QEvent::TabletPress    ? WM_POINTERDOWN
                             : event->type() == QEvent::TabletRelease ? WM_POINTERUP
                                                                      : WM_POINTERUPDATE;
        if (CWnd* still = CWnd::FromHandle(hwnd))
            still->deliver(message, info.pointerId, at, nullptr);
    }
    event->accept();
    return true;
}

} // namespace PointerInput
