// CheckerImageWnd: the image window of a checker tab, on D2DWnd. It draws
// the current picture of the tab's pictures through the plain view engine,
// keeps the pane's zoom bar and zoom slider in step with it, serves the
// zoom, fit, hand-scroll and scroll-bar commands, and hands the colour under
// a click to the pane's colour receiver.
#pragma once

#include "d2d/d2dwnd.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"

#include <memory>

class CCmdUI;

namespace Kestrova {

class D2DView;
class D2DViewData;
class NavigatorBar;
class ScaleSlider;
class SignalColor;

class CheckerImageWnd : public D2DWnd {
public:
    // None of the four is owned.
    CheckerImageWnd(D2DViewData* viewData, SignalColor* colorTarget, ScaleSlider* slider, NavigatorBar* zoomBar);
    ~CheckerImageWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    bool Create(CWnd* parent, UINT id);
    // The engine, null before the window exists and after it is gone.
    D2DView* GetView() const;
    SIMD::PointF GetCenter() const;
    float GetScale() const;
    bool handScroll() const { return handScroll_; }

    void Draw(CRenderTarget* target) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    void OnViewCommand(UINT id);
    void OnUpdateViewCommand(CCmdUI* cmdUI);
    void OnToggleHandScroll();
    void OnUpdateHandScroll(CCmdUI* cmdUI);
    // The bar and the slider follow the engine's zoom.
    void RefreshControls();

private:
    std::unique_ptr<D2DView> view_;
    D2DView* boundView_ = nullptr;
    SignalColor* colorTarget_;
    ScaleSlider* slider_;
    NavigatorBar* zoomBar_;
    bool handScroll_ = false;
    bool dragging_ = false;
    CPoint dragStart_;
    SIMD::PointF dragCentre_;
};

} // namespace Kestrova
