// The pen's pointer road of the tool view: pre-translation of the pointer
// and modifier-key messages, the calibration at the pen's press, and the
// batches made from the pen's history.
//
// Calibration: at the press the pen's HIMETRIC location h (less the pen
// area's origin) and its exact screen position q (device pixels, less the
// origin of the desktop the area maps to; both between whole pixels where
// the pen is) give the scale q / h per axis and the client offset, so the
// press and every later sample's window point is h * scale + offset, with
// the sub-pixel precision of its HIMETRIC location, on every screen.
#include "d2d/d2dresource/d2dtoolview.h"

#include "afx/wnd/pointer.h"
#include "afx/wnd/wnd.h"
#include "common/app/app_base.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "document_view/tool/toolobject.h"

#include <QScreen>
#include <QWidget>

#include <vector>

namespace Kestrova {

namespace {

bool penStroke() { return Property::theProp.toolOptions.penStroke.get(); }
void setPenStroke(bool on) { Property::theProp.toolOptions.penStroke.set(on); }

// The pen's state of the message, when the pointer is a pen whose data can
// be read.
std::optional<POINTER_PEN_INFO> penInfoOf(const WPARAM& wParam)
{
    const UINT id = GET_POINTERID_WPARAM(wParam);
    POINTER_INPUT_TYPE type{};
    POINTER_PEN_INFO info;
    if (!UiAppEx::GetPointerType(id, &type) || type != PT_PEN || !UiAppEx::GetPointerPenInfo(id, &info))
        return std::nullopt;
    return info;
}

// Device pixels per HIMETRIC unit (0.01 mm) of the pointer layer's own
// mapping: the axis of a press at HIMETRIC 0 has no measured scale.
float nominalPointerScale(const QWidget* widget)
{
    const CPoint unit = UiAppEx::himetricOf(CPoint{1000, 1000});
    const qreal ratio = widget != nullptr ? widget->devicePixelRatioF() : 1.0;
    return unit.x > 0 ? float(1000.0 * ratio / unit.x) : float(ratio * 96.0 / 2540.0);
}

} // namespace

SIMD::PointF D2DToolView::PointerWindowPoint(const CPoint& himetric) const
{
    return SIMD::PointF(float(himetric.x) * pointerScale.x() + pointerOffset.x(),
                        float(himetric.y) * pointerScale.y() + pointerOffset.y());
}

bool D2DToolView::PreTranslateMessage(MSG* msg)
{
    if (D2DView::PreTranslateMessage(msg))
        return true;
    if (msg == nullptr || !UiAppEx::HasPointerFunc() || currentTool == nullptr)
        return false;
    bool handled = false;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        switch (msg->message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: ForwardModifierKeys(*msg); break;
        case WM_POINTERUPDATE:
            if (!stylusAttached && penStroke()) {
                OnPointerUpdate(msg->wParam);
                handled = true;
            } else if (currentTool->UsesPaintColor()) {
                const std::optional<POINTER_PEN_INFO> info = penInfoOf(msg->wParam);
                currentTool->penInverted = info && (info->penFlags & PEN_FLAG_INVERTED) != 0;
            }
            break;
        case WM_POINTERDOWN:
            if (!stylusAttached && IS_POINTER_FLAG_SET_WPARAM(msg->wParam, POINTER_MESSAGE_FLAG_PRIMARY) &&
                IS_POINTER_FLAG_SET_WPARAM(msg->wParam, POINTER_MESSAGE_FLAG_FIRSTBUTTON))
                handled = OnPointerDown(msg->wParam);
            break;
        case WM_POINTERUP:
            if (!stylusAttached && penStroke()) {
                OnPointerUp(msg->wParam);
                skipNextMove = true;
                handled = true;
            }
            break;
        case WM_POINTERENTER:
            if (!stylusAttached) {
                POINTER_INPUT_TYPE type{};
                UpdatePenSource(UiAppEx::GetPointerType(GET_POINTERID_WPARAM(msg->wParam), &type) && type == PT_PEN);
            }
            break;
        default: break;
        }
    });
    if (done)
        return handled;
    AddError(idOpPreTranslate, text, true);
    return true;
}

void D2DToolView::ForwardModifierKeys(const MSG& msg)
{
    if (leftDrag && (currentTool->GetToolKind() & ToolKinds::PenFamily) != 0)
        return;
    const std::int32_t code = GetModifierKeyState();
    if (code == lastModifierCode)
        return;
    lastModifierCode = code;
    SIMD::PointF window(0, 0);
    if (ownerWnd != nullptr && ownerWnd->widget() != nullptr) {
        const QWidget* widget = ownerWnd->widget();
        const QPointF local = QPointF(widget->mapFromGlobal(QPoint(msg.pt.x, msg.pt.y))) * ownerWnd->mousePointScale();
        window = SIMD::PointF(float(local.x()), float(local.y()));
    }
    const SIMD::PointF image = ClientToImage(window);
    currentTool->HandleKeyState(code, window, image);
    Invalidate();
    OnHover(image);
}

bool D2DToolView::OnPointerDown(const WPARAM& wParam)
{
    if (hasNewErrors)
        return true;
    bool delivered = false;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        const std::optional<POINTER_PEN_INFO> info = penInfoOf(wParam);
        if (!info)
            return;
        const QWidget* widget = ownerWnd != nullptr ? ownerWnd->widget() : nullptr;
        const qreal ratio = ownerWnd != nullptr ? ownerWnd->mousePointScale() : 1.0;
        SIMD::PointF h(float(info->ptHimetricLocation.x), float(info->ptHimetricLocation.y));
        // The screen position in device pixels, with its fraction as the
        // HIMETRIC location has it, and the client area's offset from the
        // screen's origin.
        SIMD::PointF q(float(info->screenX * ratio), float(info->screenY * ratio));
        SIMD::PointF offset(0, 0);
        if (widget != nullptr) {
            const QPoint origin = widget->mapFromGlobal(QPoint(0, 0));
            offset = SIMD::PointF(float(origin.x() * ratio), float(origin.y() * ratio));
        }
        RECT device{}, display{};
        SIMD::PointF area(0, 0); // the pen area's origin
        if (UiAppEx::GetPointerDeviceRects(&device, &display)) {
            area = SIMD::PointF(float(device.left), float(device.top));
            h = SIMD::PointF(h.x() - area.x(), h.y() - area.y());
            q = SIMD::PointF(q.x() - float(display.left), q.y() - float(display.top));
            offset = SIMD::PointF(offset.x() + float(display.left), offset.y() + float(display.top));
        }
        const float nominal = nominalPointerScale(widget);
        pointerScale = SIMD::PointF(h.x() != 0 ? q.x() / h.x() : nominal, h.y() != 0 ? q.y() / h.y() : nominal);
        // The samples' HIMETRIC locations count from 0, not from the area.
        pointerOffset =
            SIMD::PointF(offset.x() - area.x() * pointerScale.x(), offset.y() - area.y() * pointerScale.y());
        setPenStroke(true);
        currentWindowPoint = PointerWindowPoint(info->ptHimetricLocation);
        currentImagePoint = ClientToImage(currentWindowPoint);
        OnPenDown(SIMD::PointerSample(currentImagePoint.x(), currentImagePoint.y(), float(info->pressure / 1024.0)),
                  (info->penFlags & PEN_FLAG_ERASER) != 0);
        delivered = true;
    });
    if (done)
        return delivered;
    AddError(idOpPointerDown, text, true);
    setPenStroke(false);
    return false;
}

std::unique_ptr<SIMD::PointerSampleBatch> D2DToolView::BuildPointerBatch(const WPARAM& wParam)
{
    if (currentTool == nullptr)
        return nullptr;
    const std::optional<POINTER_PEN_INFO> info = penInfoOf(wParam);
    if (!info)
        return nullptr;
    if (currentTool->IsPenTool()) {
        // The pen's history, newest first: read it oldest first.
        const UINT id = GET_POINTERID_WPARAM(wParam);
        UINT count = 0;
        if (UiAppEx::GetPointerPenInfoHistory(id, &count, nullptr) && count > 0) {
            std::vector<POINTER_PEN_INFO> history(count);
            if (UiAppEx::GetPointerPenInfoHistory(id, &count, history.data()) && count > 0) {
                auto batch = std::make_unique<SIMD::PointerSampleBatch>();
                batch->reserve(std::min<std::size_t>(count, history.size()));
                for (std::size_t i = std::min<std::size_t>(count, history.size()); i-- > 0;) {
                    currentWindowPoint = PointerWindowPoint(history[i].ptHimetricLocation);
                    currentImagePoint = ClientToImage(currentWindowPoint);
                    batch->emplace_back(currentImagePoint.x(), currentImagePoint.y(),
                                        float(history[i].pressure / 1024.0));
                }
                return batch;
            }
        }
    }
    currentWindowPoint = PointerWindowPoint(info->ptHimetricLocation);
    currentImagePoint = ClientToImage(currentWindowPoint);
    return nullptr;
}

void D2DToolView::OnPointerUpdate(const WPARAM& wParam)
{
    QString text;
    RunInErrorLadder(text, site(__LINE__), [&] { OnPenMove(BuildPointerBatch(wParam)); });
    AddError(idOpPointerUpdate, text, true);
}

void D2DToolView::OnPointerUp(const WPARAM& wParam)
{
    QString text;
    RunInErrorLadder(text, site(__LINE__), [&] {
        std::unique_ptr<SIMD::PointerSampleBatch> batch = BuildPointerBatch(wParam);
        if (!batch && DetectPenDoubleTap())
            OnPenDoubleClick();
        else
            OnPenUp(std::move(batch));
    });
    AddError(idOpPointerUp, text, true);
    setPenStroke(false);
}

} // namespace Kestrova
