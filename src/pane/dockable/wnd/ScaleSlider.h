// ScaleSlider: the zoom slider of the navigator, checker, eyedropper and
// preview windows, on CWnd. It hosts the layer's ribbon slider element
// (CMFCRibbonSlider) outside any ribbon and ties its position to the zoom
// of the host's bound view on a logarithmic scale (SIMD::LogScale): every
// factor of ten of the zoom takes the same length. The background is a
// tab strip's (DummyTab), with the tabs at the top or at the bottom.
//
// The slider never owns the view: it reads the host's slot afresh in every
// operation. Timer 10 (100 ms) clears the hot part once the pointer has left.
#pragma once

#include "afx/dlg/ribbon_slider.h"
#include "afx/wnd/wnd.h"
#include "lib/simd/color/log_scale.h"

#include <memory>

class QPainter;
class QRect;

namespace Kestrova {

class D2DView;
class ScaleSlider;

// The zoom limits of a view as the zoom bar and the slider take them (1 is
// 100 %): the view's own when they are non-zero, else the engine's global
// ones; without a view the global ones.
struct ZoomLimits {
    float minimum;
    float maximum;
};
ZoomLimits ZoomLimitsOf(const D2DView* view);

// A tab strip that is never shown: it only gives the look of its
// background, with the tabs at the top or at the bottom.
class DummyTab {
public:
    explicit DummyTab(bool top) : top_(top) {}
    void SetLocationTop(bool top) { top_ = top; }
    bool IsLocationTop() const { return top_; }
    void PaintBackground(QPainter& painter, const QRect& rect) const;

private:
    bool top_;
};

class ScaleSliderPrivate : public CMFCRibbonSlider, public SIMD::LogScale {
public:
    // The element's parts as HitTest numbers them.
    enum Part { None = -1, Thumb = 0, Channel = 1, ZoomInButton = 2, ZoomOutButton = 3 };
    // A jump of more positions than this (about 9.3 % of the range) is
    // zoomed with the view's animation.
    static constexpr int largeJump = 100000000;

    ScaleSliderPrivate(ScaleSlider* owner, D2DView* const* viewSlot, UINT controlId, bool topTabStyle);

    CWnd* GetParentWnd() const override;
    void setSliderPosition(const std::int32_t& position) override { SetPos(position, true); }
    std::int32_t sliderPosition() override { return GetPos(); }

    D2DView* view() const { return viewSlot ? *viewSlot : nullptr; }
    void UpdateFromView();
    void SetEnabled(bool flag);
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    // The hover timer's tick: the hot part is cleared once the cursor has
    // left the window.
    void OnHoverTimer();
    void ApplyPosition(int oldPosition, bool largeJumpTest);
    void Redraw();

    ScaleSlider* owner;
    D2DView* const* viewSlot;
    UINT controlId;
    bool created = false;
    bool enabled = false;
    float rangeMinimum = 0.0f;
    float currentZoom = 0.0f;
    float rangeMaximum = 0.0f;
    bool pressed = false;
    int pressedPart = None;
    DummyTab backgroundTab;
};

class ScaleSlider : public CWnd {
    DECLARE_DYNAMIC(ScaleSlider)
public:
    // viewSlot: the host's bound-view slot, read in every operation.
    ScaleSlider(D2DView* const* viewSlot, UINT controlId, bool topTabStyle);
    ~ScaleSlider() override;

    // A visible child of parent (a pane: inside its client area) with an
    // empty rectangle; false on failure.
    bool Create(CWnd* parent);
    void UpdateFromView();
    void SetTopTabStyle(bool top);

    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    // The window knows no double clicks: the second press of one is a
    // press like the first.
    void OnLButtonDblClk(UINT flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void Paint(QPainter& painter);

    // For the owner's tests.
    ScaleSliderPrivate* privatePart() const { return d_.get(); }

private:
    std::unique_ptr<ScaleSliderPrivate> d_;
};

} // namespace Kestrova
