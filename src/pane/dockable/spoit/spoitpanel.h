// SpoitPanel: an eyedropper pane, on PanelBase. It shows reference images
// in tabs (SpoitTabWnd) under a toolbar (menu button, open, the
// transparent-colour mode and sixteen recent picked colours), a zoom bar
// and a zoom slider, laid out in one of four ways by the pane's width. A
// colour picked in a tab becomes the drawing colour (WM_PICKED_COLOR), or in the
// transparent-colour mode the views' transparent colour (WM_BACKGROUND_COLOR); pure
// colours are neither listed nor posted. The main frame holds five panes;
// the cut pane's tab window holds a sixth over a section of its own.
#pragma once

#include "pane/dockable/panel_base.h"
#include "resource_ids.h"

#include <QPoint>
#include <QString>

#include <memory>

class CMFCToolBarButton;
class QPainter;

namespace Kestrova {

class NavigatorBar;
class ScaleSlider;
class SignalColor;
class SpoitPanelPrivate;
class SpoitTabWnd;
namespace fos {
class wpath_class;
}
namespace Property {
class SpoitPanelSection;
}

class SpoitPanel : public PanelBase {
    DECLARE_DYNAMIC(SpoitPanel)
public:
    // The main frame's five panes: ids 3216 to 3220, commands 33178 to 33182.
    enum : UINT {
        firstPanelId = 3216,
        firstToggleCommand = ID_VIEW_SPOIT_PANE_1,
        panelCount = 5,
        contextMenuId = IDR_CONTEXT_SPOIT
    };

    // section: the pane's settings, not owned.
    SpoitPanel(Property::SpoitPanelSection& section, UINT panelId, UINT toggleCommandId);
    ~SpoitPanel() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    UINT GetPanelId() const override;
    UINT GetToggleCommandId() const override;
    UINT GetMenuId() const override { return contextMenuId; }
    void RefreshPanel() override;
    void RestoreState() override;
    void SaveState() override;
    void RecalcPanelLayout() override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;

    // A file dropped on the pane or handed by the cut pane, fitted.
    bool OpenImageFile(const fos::wpath_class& path);
    void CloseAllTabs();
    // F1: the tab window's answer, else 0x10000 + the id of the toolbar,
    // the zoom bar or the slider under the point; else 0.
    std::uint32_t HelpHitTest(const QPoint& screenPoint) const;
    bool DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect);
    QString GetColorText(unsigned index) const;

    void OnZoomCombo();
    void OnUpdateZoomCombo(CCmdUI* cmdUI);
    void OnTransparentColorMode();
    void OnUpdateTransparentColorMode(CCmdUI* cmdUI);
    void OnRecentColor(UINT id);
    void OnUpdateRecentColor(CCmdUI* cmdUI);
    // The menu button opens IDR_SPOIT_MENU whatever the pane shows.
    void OnUpdateMenuButton(CCmdUI* cmdUI);

    // For the owner's tests.
    SpoitTabWnd& tabWnd() const;
    PanelToolBar& toolBar() const;
    NavigatorBar& zoomBar() const;
    ScaleSlider& zoomSlider() const;
    int layoutKind() const;
    // The receiver of the colours picked in the pane's tabs.
    SignalColor& colorReceiver() const;
    int sliderMinWidth() const;
    // The colour message and value the pane posts; tests put their own here.
    static inline void (*postColor)(UINT message, std::uint32_t colour) = nullptr;

protected:
    std::vector<PanelToolBar*> GetToolBars() override;
    void OnToolBarsLoaded() override;
    ErrorSite GetToolBarSite(bool loading) const override;

private:
    std::unique_ptr<SpoitPanelPrivate> d_;
};

} // namespace Kestrova
