// CheckerPanel: the motion checker pane, on PanelBase. It holds the tab
// window of checker tabs with two toolbars (the bar with the frame-rate
// box and the recent picked colours, the play bar with the picture list),
// a zoom bar and a zoom slider bound to the active tab's image window, and
// lays them out in one of three ways by the pane's width. Colours picked in
// a checker tab become recent colours (pure ones do not) and go to the main
// window (WM_PICKED_COLOR, or WM_BACKGROUND_COLOR in the transparent-colour change mode). The main
// frame opens images and sets in it and asks it before closing.
#pragma once

#include "os/types/bgr24u.h"
#include "pane/dockable/panel_base.h"
#include "resource_ids.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class CCmdUI;
class CMFCToolBarButton;
class QPainter;

namespace Kestrova {

class CheckerPanelPrivate;
class CheckerTabWnd;
class D2DView;
class NavigatorBar;
class ScaleSlider;
class SignalColor;
namespace fos {
class wpath_class;
}

class CheckerPanel : public PanelBase {
    DECLARE_DYNAMIC(CheckerPanel)
public:
    CheckerPanel();
    ~CheckerPanel() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    UINT GetPanelId() const override { return 3296; }
    UINT GetToggleCommandId() const override { return ID_VIEW_CHECKER_PANE; }
    // The checker shows the spoit panes' context menu.
    UINT GetMenuId() const override { return IDR_CONTEXT_SPOIT; }
    void RefreshPanel() override;
    void RestoreState() override;
    void SaveState() override;
    void RecalcPanelLayout() override;
    // No tab open: only the first bar row shows, and the pane's heights
    // count only it.
    bool IsPictureEmpty() const override;
    // The docking size, not scaled for the screen.
    CSize GetDefaultSize() const override { return CSize{691, 540}; }
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;

    // The images as the pictures of a new tab (or the tab that shows them);
    // the pane shows itself when that worked.
    void OpenFiles(const std::vector<fos::wpath_class>& paths);
    bool OpenDroppedFile(const fos::wpath_class& path);
    // False stops the closing of the main window.
    bool QueryClose();
    unsigned HelpHitTest(QPoint screenPoint) const;
    bool DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect);
    QString GetColorText(unsigned index) const;

    void OnTransparentColorMode();
    void OnUpdateTransparentColorMode(CCmdUI* cmdUI);
    // The bar's menu button (ID_CHECKER_PANE_MENU): always enabled.
    void OnUpdateMenuButton(CCmdUI* cmdUI);
    void OnRecentColor(UINT id);
    void OnUpdateRecentColor(CCmdUI* cmdUI);

    CheckerTabWnd& tabWnd() const;
    PanelToolBar& toolBar() const;
    PanelToolBar& playBar() const;
    NavigatorBar& zoomBar() const;
    ScaleSlider& zoomSlider() const;
    D2DView* boundView() const;
    // The receiver of the colours picked in the tabs.
    SignalColor& colorReceiver() const;
    const std::vector<SIMD::Bgr24u>& recentColors() const;
    // 1 one bottom row, 2 two rows, 0 three rows; -1 none yet.
    int layoutKind() const;
    // For the owner's tests.
    CheckerPanelPrivate* privatePart() const { return d_.get(); }

protected:
    std::vector<PanelToolBar*> GetToolBars() override;
    // The bars, then their combo boxes in place of their buttons.
    bool LoadBarImages(const IconDLL& icons) override;
    void ResetLayoutForToolBars() override;
    void OnToolBarsLoaded() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    std::unique_ptr<CheckerPanelPrivate> d_;
};

// The layout kind of a pane of client width w for the slider's least width
// and the fixed widths of the zoom bar and the play bar.
int CheckerLayoutKind(int width, int sliderMinWidth, int zoomBarWidth, int playBarWidth);

} // namespace Kestrova
