// NavigatorPanel: the navigator pane, on PanelBase. It follows the view
// being edited (the image views and the time sheet's picture bind and
// unbind it) and shows the navigator window, the zoom bar and the zoom
// slider for it; it routes the wheel over it, switches the navigator's
// settings and lays the three children out: side by side (bar and slider
// in one row over the picture) when the pane is more than twice as wide as
// the bar, else stacked, with the picture in the image's aspect.
#pragma once

#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "pane/dockable/panel_base.h"
#include "resource_ids.h"

#include <memory>

class CCmdUI;

namespace Kestrova {

class D2DView;
class D2DNaviWnd;
class NavigatorBar;
class ScaleSlider;
struct NavigatorPanelPrivate;

// The navigator window's row for a pane width, the height left for it and
// an image of w x h pixels: the natural height (width x h / w, truncated)
// when it is below rest, else rest with the window's width limited to
// rest x w / h (centred; 0 no limit).
struct NavigatorRowSize {
    int height;
    int maxLength;
};
NavigatorRowSize NavigatorRowSizeOf(int width, int rest, int w, int h);

class NavigatorPanel : public PanelBase {
    DECLARE_DYNAMIC(NavigatorPanel)
public:
    NavigatorPanel();
    ~NavigatorPanel() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    UINT GetPanelId() const override { return 3168; }
    UINT GetToggleCommandId() const override { return ID_VIEW_NAVIGATOR_PANE; }
    UINT GetMenuId() const override { return IDR_CONTEXT_NAVIGATOR; }
    void RefreshPanel() override;
    void RecalcPanelLayout() override;
    // Its floor is the zoom bar's row and, with a view, the least picture;
    // its need every bar row and the least picture (without a view the
    // message, whole); more height serves a picture, not the message.
    int GetLeastHeight() const override;
    int GetNeededHeight() const override;
    bool TakesExtraHeight() const override;
    // No view bound.
    bool IsPictureEmpty() const override { return !boundView(); }
    int OnCreate(CREATESTRUCT* cs) override;

    // Binds the pane to view, or unbinds it (null).
    void UpdateFromView(D2DView* view);
    void RebuildPicture();
    void RefreshChecker();
    void UpdateViewFrame();
    void ShowLoupe(const SIMD::PointF& point);
    void UpdateZoom();
    void DropSelectionOutline();
    void DropMaskOutline();
    void RepaintNavigator();
    void RepaintZoomSlider();
    // True when the wheel was used (over the navigator or the pane).
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;

    // The settings commands.
    void OnHandScroll();
    void OnUpdateHandScroll(CCmdUI* cmdUI);
    void OnMoveByClick();
    void OnUpdateMoveByClick(CCmdUI* cmdUI);
    void OnLoupe();
    void OnUpdateLoupe(CCmdUI* cmdUI);
    void OnLoupeMagnification(UINT id);
    void OnUpdateLoupeMagnification(CCmdUI* cmdUI);
    // The zoom commands go to the bound view.
    void OnZoomCommand(UINT id);
    void OnUpdateZoomCommand(CCmdUI* cmdUI);
    void OnZoomCombo();
    void OnUpdateZoomCombo(CCmdUI* cmdUI);
    void OnUpdateMenuButton(CCmdUI* cmdUI);

    D2DView* boundView() const;
    NavigatorBar* zoomBar() const;
    D2DNaviWnd* navigatorWindow() const;
    ScaleSlider* zoomSlider() const;
    // 1 side by side, 0 stacked, -1 none yet.
    int arrangement() const;
    // How many times the rows were built (for the owner's tests).
    int layoutCount() const;

protected:
    std::vector<PanelToolBar*> GetToolBars() override;
    void ResetLayoutForToolBars() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    std::unique_ptr<NavigatorPanelPrivate> d_;
};

} // namespace Kestrova
