// PanelBase: every docking pane of the main window, on UiDockablePane (the
// layer's CDockablePane, a QDockWidget). It adds a caption from the string
// table, a default and a minimum size scaled to the screen, the docking
// side, the panel font, the child windows in rows (RowLayout), the right
// click menus, the dockable switch (ID_PANE_DOCKABLE) kept in the pane's
// settings item, and the operations through which the main frame creates,
// refreshes, restores and saves the pane.
//
// PanelToolBar: the small locked toolbar inside a pane, on ToolBarBase. Its
// first button can become a drop-down menu button, its images come from
// the icon bundle of the current size, and its commands go to the pane
// that holds it rather than through the frame.
#pragma once

#include "common/error/ladder.h"
#include "common/property/section.h"
#include "common/ui/ui_bases.h"
#include "pane/dockable/wnd/row_layout.h"
#include "pane/dockable/wnd/updates_off.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

class CCmdUI;
class CDockingManager;
class CFrameWnd;
class CMFCTabCtrl;
class QComboBox;
class QPainter;

namespace Kestrova {

class IconDLL;
class PanelToolBar;

class PanelBase : public UiDockablePane {
    DECLARE_DYNAMIC(PanelBase)
public:
    // dockable: the pane's settings item (true: it may dock; false: it only
    // floats), held, not owned; null keeps the switch in the pane only.
    explicit PanelBase(Property::_DataBool* dockable);
    ~PanelBase() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // parent: the main frame, or a window that holds the pane as a page.
    virtual bool CreatePanel(CWnd* parent);
    // The window id, also the string id of the caption.
    virtual UINT GetPanelId() const = 0;
    virtual UINT GetToggleCommandId() const = 0;
    // The popup menu of a right click on a child window.
    virtual UINT GetMenuId() const = 0;
    // Applies the dockable item.
    virtual void RefreshPanel();
    // The bars' images at the icons' size (LoadBarImages), then the rows
    // placed again at the bars' new sizes: ResetLayoutForToolBars,
    // UpdateMinSize, AdjustLayout, OnToolBarsLoaded. False when a bar could
    // not load or a step threw (reported at GetToolBarSite(true)).
    virtual bool LoadToolBar(const IconDLL& icons);
    // ClearBarImages; a throw is reported at GetToolBarSite(false).
    virtual void ClearToolBarImages();
    // Whether the bars hold the images of this bundle: the last LoadToolBar
    // took them from it and no ClearToolBarImages came since.
    bool HasToolBarImagesOf(const IconDLL& icons) const;
    virtual void RestoreState() {}
    virtual void SaveState() {}
    // The pane and every visible child window of its rows repaint.
    virtual void Redraw(bool erase);
    virtual CSize GetDefaultSize() const;
    virtual unsigned GetDockSideStyle() const { return CBRS_RIGHT; }
    // Fills the layout with the pane's rows when it has none.
    virtual void RecalcPanelLayout() = 0;
    virtual void OnLayoutDone() {}
    virtual void UpdateMinSize();
    // Docked, the column reads the pane's rows (RowLayout): its floor, the
    // rows it cannot be used without, whole; the height at which it shows
    // everything it has; and whether more height serves it (a picture, a
    // list with more lines than it shows).
    int GetLeastHeight() const override { return layout_.LeastHeight(); }
    int GetNeededHeight() const override { return layout_.NeededHeight(); }
    bool TakesExtraHeight() const override { return layout_.TakesExtraHeight(); }
    // The least height of a picture that a pane taking the extra height
    // counts in its need: 48 pixels at 96 dpi.
    static int MinimumPictureHeight();
    // The height of a tab window's strip: 0 while it is hidden (no tab).
    static int TabStripHeight(const CMFCTabCtrl& tabs);

    // RecalcPanelLayout, the rows fitted to the client area, OnLayoutDone.
    void AdjustLayout();
    void AddLayoutRow(const LayoutRow& row) { layout_.AddRow(row); }
    // The next AdjustLayout places every row again.
    void ClearLayout() { layout_.Clear(); }
    void RelayoutNow();
    const RowLayout& layout() const { return layout_; }
    // The pane's client area, the parent of its child windows.
    QWidget* clientWidget() const;
    // Paints the pane background around the child windows of the rows.
    virtual void PaintBackground(QPainter& painter);
    // The child window that takes the keyboard when the client area itself
    // is given it (the pane shown from its menu, a press on its bars, its
    // context menu), so that the keys act on what the pane shows at once;
    // none leaves the keyboard on the client area.
    virtual QWidget* KeyboardTarget() const { return nullptr; }

    // Any pane may dock onto a pane, floating or not.
    bool IsInFloatingMultiPaneFrameWnd() const override { return true; }
    // The caption's right click shows the application's pane menu.
    bool OnShowControlBarMenu(CPoint screen) override;
    // The docking manager whose pane menu that is, handed by the frame that
    // creates the pane; held, not owned. A pane without one (a page inside
    // another window) shows no pane menu.
    void SetDockingManager(const CDockingManager* docking) { docking_ = docking; }

    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnContextMenu(CWnd* wnd, CPoint point) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnDockableSwitch();
    void OnUpdateDockableSwitch(CCmdUI* cmdUI);

protected:
    // Shows the application's pane menu at a screen point.
    virtual void ShowPanelMenu(CPoint screen);
    // Shows menu id at a screen point.
    virtual void ShowPaneMenu(UINT menuId, CPoint screen);

    // The steps the panes with toolbars over a tab window share.
    // The command of a bar's menu button: enabled, and a click (not a
    // handler query) shows menuId under the bar. True for those two codes.
    bool OnMenuButtonCmdMsg(PanelToolBar& bar, UINT menuId, int code, void* extra, AFX_CMDHANDLERINFO* info);
    // Whether a wheel turn belongs to the pane: a turn, no mouse button
    // held, and the point (screen) over the pane.
    bool IsPaneWheelTurn(UINT flags, short delta, CPoint point) const;
    // Shows each child window, then each bar's toolbar.
    static void ShowChildWindows(std::initializer_list<CWnd*> windows, std::initializer_list<PanelToolBar*> bars);
    // Destroys each child window that exists, in the order given.
    static void DestroyChildWindows(std::initializer_list<CWnd*> windows);

    // The steps of LoadToolBar and ClearToolBarImages.
    // The pane's bars in the order they load; none while its windows are
    // gone.
    virtual std::vector<PanelToolBar*> GetToolBars() { return {}; }
    // Each bar's buttons; false at the first that fails, or with no bars.
    virtual bool LoadBarImages(const IconDLL& icons);
    virtual void ClearBarImages();
    // The next AdjustLayout places every row again.
    virtual void ResetLayoutForToolBars() { ClearLayout(); }
    virtual void OnToolBarsLoaded() {}
    // Where a throw in LoadToolBar (loading) or ClearToolBarImages is
    // reported: the pane's source file.
    virtual ErrorSite GetToolBarSite(bool loading) const;

private:
    bool dockable() const { return dockable_ ? dockable_->get() : dockableHere_; }
    void setDockable(bool value);

    Property::_DataBool* dockable_;
    bool dockableHere_ = true;
    const CDockingManager* docking_ = nullptr;
    RowLayout layout_;
    QString imagesBundle_; // the bundle of the images loaded, empty for none
};

class PanelToolBar : public ToolBarBase {
public:
    // menuId: the menu whose first popup replaces the first button; 0 none.
    PanelToolBar(UINT idr, UINT idb, UINT idw, UINT menuId);

    // Made inside parent (a pane or one of its windows): locked, no
    // gripper, commands to parent.
    bool Create(CWnd* parent);
    bool LoadButtons(const IconDLL& icons);
    void ClearImages();
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;
    // The nearest pane, as for the buttons' states: the menu button's items
    // take their states from it and go to it.
    CWnd* GetMenuCommandTarget() const override;
    void OnDestroy() override;

    UINT menuId() const { return menuId_; }
    CSize buttonSize() const { return buttonSize_; }
    CSize imageSize() const { return imageSize_; }
    // Filled behind the buttons when the top byte is 0 (red in the low
    // byte).
    std::uint32_t backColor = 0xFF000000u;

private:
    UINT menuId_;
    CSize buttonSize_;
    CSize imageSize_;
};

// Where w is on the screen; empty for none.
QRect widgetScreenRect(const QWidget* w);

// The combo box button of a command on bar, or null (no button of that
// command, or one of another kind); and its combo box.
CMFCToolBarComboBoxButton* GetToolBarComboButton(CMFCToolBar* bar, UINT id);
QComboBox* GetToolBarComboBox(CMFCToolBar* bar, UINT id);

} // namespace Kestrova
