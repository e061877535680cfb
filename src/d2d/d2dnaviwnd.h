// D2DNaviWnd: the navigator pane's picture of the bound view, on D2DWnd: the
// whole image reduced to the client, the frame of the part the view shows,
// the outlines of its selection and mask, or, while the pointer hovers over
// the view with the loupe on, a magnified piece around the pointer. A left
// drag zooms the view to a rectangle (or scrolls it in hand-scroll mode), a
// click centres it, the wheel zooms about the pointed image point; the
// right button cancels a drag.
//
// The window never owns the view: it reads the pane's slot afresh in every
// operation. It draws in device pixels. Its failures are shown in its own
// client area under the memory-shortage header, each text once, the first
// ones dropped (timer 14 ends that grace); timer 12 retries 500 ms later,
// timer 10 moves the outlines' dash phases once a second.
#pragma once

#include "d2d/d2dwnd.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"

#include <memory>

namespace Kestrova {

class D2DView;
class D2DNaviWndPrivate;

class D2DNaviWnd : public D2DWnd {
    DECLARE_DYNAMIC(D2DNaviWnd)
public:
    D2DNaviWnd(D2DView* const* viewSlot, const UINT* controlId);
    ~D2DNaviWnd() override;

    // A visible child of parent (a pane: inside its client area) with an
    // empty rectangle; false on failure.
    bool Create(CWnd* parent);
    void Clear();
    void RebuildPicture();
    void RefreshChecker();
    void DropMaskOutline();
    void DropSelectionOutline();
    void UpdateViewFrame();
    // The pointer's image point over the bound view.
    void ShowLoupe(const SIMD::PointF& point);
    // True when the wheel was used here.
    bool HandleMouseWheel(UINT flags, short delta, CPoint screenPoint);

    void Draw(CRenderTarget* target) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

    // For the owner's tests; null once the window was destroyed.
    D2DNaviWndPrivate* privatePart() const { return d_.get(); }

private:
    std::unique_ptr<D2DNaviWndPrivate> d_;
};

} // namespace Kestrova
