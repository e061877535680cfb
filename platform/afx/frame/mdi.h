// The MDI frame, its client area and its child frames.
//
// CMDIFrameWndEx: a CFrameWnd (QMainWindow) whose central widget is the
// client area. It adds the active child (MDIGetActive, MDIActivate,
// MDINext), the window commands 57649 to 57652 (arrange, cascade, tile),
// a new window on the active document (OnWindowNew), Ctrl+Tab and
// Ctrl+Shift+Tab in a tab (PreTranslateMessage: the active child's next
// or previous window, as the MDI area's own keys give a window), the
// choice between tab groups and MDI windows (EnableMDITabbedGroups), the
// menu of the active child's document template in place of the frame's
// own (OnUpdateFrameMenu), the routing of commands through the active
// child first, the tab context menu (OnShowMDITabContextMenu, asked on a
// right click over a tab and when a dragged tab is dropped outside every
// group), the windows dialog (ShowWindowsDialog: activate, save or close
// children) and the user toolbars (m_Impl, AFX_WM_CREATETOOLBAR).
//
// CMDIClientAreaWnd: the client area; stands on a QStackedWidget that holds
// either a QSplitter of tab groups (each a CMFCTabCtrl) or a QMdiArea. It
// adds the tab groups in order (TabGroups holds the rule), new groups,
// moving tabs between groups (also by dragging a tab onto another group), the allowed-items bits, WM_MDIACTIVATE,
// WM_MDINEXT and WM_MDIMAXIMIZE; switching between the two modes moves every child.
//
// CMDIChildWndEx: a CFrameWnd (QMainWindow without a window frame of its
// own) that lives in the client area: a tab of a group or a QMdiSubWindow.
#pragma once

#include "afx/frame/frame_impl.h"
#include "afx/frame/frame_wnd.h"
#include "afx/frame/mfc_tab_ctrl.h"
#include "afx/frame/tab_groups.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QSplitter;
class QStackedWidget;
class CMDIChildWndEx;

enum : UINT {
    WM_MDIACTIVATE = 0x0222,
    WM_MDINEXT = 0x0224,
    WM_MDIMAXIMIZE = 0x0225,
    WM_MDIGETACTIVE = 0x0229,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_WINDOW_TILE_VERT = 57652,
    // The system commands of a child's window menu: the next and the
    // previous window.
    SC_NEXTWINDOW = 0xF040,
    SC_PREVWINDOW = 0xF050,
};

// Where window index of count stands in a cascade over area (client
// coordinates of the MDI area): each a step (a title bar) lower and to the
// right of the one before, all of one size, three quarters of the area as
// the system gives a new window, smaller as far as half the area so that
// the last corner stays inside; the cascade starts over at the top left
// where a window would leave the area.
QRect MDICascadeRect(const QRect& area, int index, int count, int step);

// The parameters of tab groups.
struct CMDITabInfo {
    CMFCTabCtrl::Location m_tabLocation = CMFCTabCtrl::LOCATION_TOP;
    CMFCTabCtrl::Style m_style = CMFCTabCtrl::STYLE_3D_VS2005;
    bool m_bTabIcons = false;
    bool m_bTabCloseButton = true;
    bool m_bTabCustomTooltips = false;
    bool m_bAutoColor = false;
    bool m_bDocumentMenu = false;
    bool m_bEnableTabSwap = true;
    bool m_bFlatFrame = true;
    bool m_bActiveTabCloseButton = false;
    int m_nTabBorderSize = 1;
};

class CMDIClientAreaWnd : public CWnd {
    DECLARE_DYNAMIC(CMDIClientAreaWnd)
public:
    CMDIClientAreaWnd();
    ~CMDIClientAreaWnd() override;

    bool Create(CWnd* frame);
    QMdiArea* mdiArea() const { return mdiArea_; }
    QSplitter* groupSplitter() const { return splitter_; }

    // Switches between tab groups and windows; every child moves.
    void EnableMDITabbedGroups(bool enable, const CMDITabInfo& info);
    bool IsMDITabbedGroup() const { return tabbed_; }
    const std::vector<CMFCTabCtrl*>& GetMDITabGroups() const { return groupCtrls_; }
    unsigned GetMDITabsContextMenuAllowedItems() const { return model_.allowedItems(); }
    void MDITabNewGroup(bool vertical = true);
    void MDITabMoveToNextGroup(bool next = true);
    // Moves the group's tabs to its neighbour and removes it.
    void RemoveTabGroup(CMFCTabCtrl* group, bool recalc = true);
    void UpdateMDITabbedGroups(bool setActiveTabVisible);
    bool SetActiveTab(HWND child);
    CMFCTabCtrl* FindActiveTabWndByActiveChild() const;
    const TabGroups& tabGroups() const { return model_; }
    // A tab released at a screen point: onto another group it moves there
    // (before the tab under the point, else at the end); elsewhere the
    // frame is asked for the drop menu.
    void dropTab(CMFCTabCtrl* group, int index, QPoint global);

    // The child frames, in group and tab order (window mode: creation order).
    std::vector<CMDIChildWndEx*> children() const;
    // The child frames, the one shown last first: with tab groups by when
    // each was last shown (TabGroups::lastShownFirst), in window mode by
    // the windows' stacking.
    std::vector<CMDIChildWndEx*> childrenLastShownFirst() const;
    CMDIChildWndEx* activeChild() const;
    void addChild(CMDIChildWndEx* child);
    void removeChild(CMDIChildWndEx* child);
    void activateChild(CMDIChildWndEx* child, int showCommand = -1);
    void updateLabel(CMDIChildWndEx* child);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    // Lays the strips out after the groups: unchanged strips keep their
    // tabs, changed ones are filled again.
    void rebuildGroups();
    // Whether each strip shows its group's open children in its order.
    bool stripsShowGroups() const;
    QMdiSubWindow* subWindowOf(CMDIChildWndEx* child) const;
    // The child as a window of the MDI area: its frame's icon, its title,
    // and a place in the cascade as window index of count.
    QMdiSubWindow* addSubWindow(CMDIChildWndEx* child, int index, int count);
    void setActive(HWND child);

    QStackedWidget* pages_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    bool tabbed_ = false;
    CMDITabInfo info_;
    TabGroups model_;
    std::vector<CMFCTabCtrl*> groupCtrls_;
    std::vector<std::unique_ptr<CMFCTabCtrl>> ownedCtrls_;
    std::vector<HWND> windowOrder_; // window mode
    HWND active_ = nullHwnd;
    bool rebuilding_ = false;
};

class CMDIFrameWndEx : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWndEx)
public:
    CMDIFrameWndEx();
    ~CMDIFrameWndEx() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    bool OnCreateClient(CCreateContext* context) override;
    CMDIChildWndEx* MDIGetActive(bool* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDICascade();
    void MDITile(bool horizontal);
    void MDIIconArrange();
    virtual bool OnMDIWindowCmd(UINT id);
    void OnUpdateMDIWindowCmd(CCmdUI* cmdUI);
    virtual void OnWindowNew();
    void EnableMDITabbedGroups(bool enable, const CMDITabInfo& info);
    bool AreMDITabs() const { return m_wndClientArea.IsMDITabbedGroup(); }
    // The menu bar shows the menu of the active child's document template,
    // or the frame's own menu when no child (or a template without a menu)
    // is active. Called on every change of the active child.
    virtual void OnUpdateFrameMenu();
    // The menu the menu bar shows.
    CMenu* GetShownMenu() const { return shownMenu_ ? shownMenu_ : GetMenu(); }

    // The context menu of a tab (tabDrop: of a tab dropped outside every
    // group) at a screen point with the allowed-items bits; the frame's
    // own class shows it. Answers whether a menu was shown.
    virtual bool OnShowMDITabContextMenu(QPoint point, unsigned allowedItems, bool tabDrop);
    // The modal dialog listing every child: activate, save or close them.
    void ShowWindowsDialog();
    // The pane menu: the item toolbarsEntry (59392) of a menu stands for
    // the list of the frame's toolbars (and, unless toolbarsOnly, its
    // panes), each checked while shown; choosing one shows or hides it. A
    // customise command, when given, follows the list.
    void EnablePaneMenu(bool enable, UINT customizeCommand, const QString& customizeLabel, UINT toolbarsEntry,
                        bool contextMenuToolbarsOnly = false, bool toolbarsOnly = false);
    void OnUpdateToolbarList(CCmdUI* cmdUI);

    // Fills a toolbar's customise pane (CMFCToolBar::ShowCustomizePane):
    // by default the toolbar's default buttons (CFrameImpl). True: show it.
    virtual bool OnShowCustomizePane(CMenu* menu, UINT toolbarId);

    // AFX_WM_CREATETOOLBAR: a new user toolbar named by the QString that
    // lParam points to; answers the toolbar (CMFCToolBar*) or 0.
    LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);

    CFrameWnd* GetActiveFrame() override;
    QString GetFrameText() const override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool PreTranslateMessage(MSG* msg) override;

    CMDIClientAreaWnd m_wndClientArea;
    CFrameImpl m_Impl{this};

private:
    CMenu* shownMenu_ = nullptr;
    bool paneMenu_ = false;
    UINT paneMenuEntry_ = 0;
    UINT customizeCommand_ = 0;
    QString customizeLabel_;
    bool paneMenuToolbarsOnly_ = false;
};

class CMDIChildWndEx : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWndEx)
public:
    CMDIChildWndEx();
    ~CMDIChildWndEx() override;

    // parent is the MDI frame (the application's main window when none).
    bool LoadFrame(UINT id, unsigned style = WS_CHILD | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    QMainWindow* CreateFrameWidget(QWidget* parent) override;
    CMDIFrameWndEx* GetMDIFrame() const { return mdiFrame_; }
    void ActivateFrame(int showCommand = -1) override;
    void MDIActivate();
    // The client area's activation moved: to this child (activate) or away
    // from it; told before the child's active view.
    virtual void OnMDIActivate(bool /*activate*/, CWnd* /*activated*/, CWnd* /*deactivated*/) {}
    void MDIDestroy() { DestroyWindow(); }
    QString GetFrameText() const override;
    void OnUpdateFrameTitle(bool addToTitle) override;
    // A child maximised or restored changes what the frame's title shows:
    // every size change has the MDI frame rebuild its title.
    void OnSize(UINT type, int cx, int cy) override;
    const std::vector<Resources::Accelerator>* GetDefaultAccelerator() override;
    void OnDestroy() override;

private:
    CMDIFrameWndEx* mdiFrame_ = nullptr;
};
