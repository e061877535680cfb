// CMFCTabCtrl: a tab window; stands on a QWidget holding a QTabBar over a
// QStackedWidget (tabBar(), stack()). It adds the framework's tab calls
// (AddTab with a window, RemoveTab, the active tab, labels, GetTabWnd),
// GetTabRect and GetTabFromPoint in the control's coordinates, a close
// button on the active tab that sends command 0xFFFF to the parent window,
// tabs dragged within the strip (a tab released outside the strip and the
// context menu over a tab are told to the owner), and the documents-menu
// layout: the tabs
// that do not fit are hidden (their rectangle is empty) and stay listed in
// the documents menu at the strip's end. SetTabsOrder puts every tab at a
// new place at once; the tab margins (logical pixels, shared by every tab
// control) replace the style's padding around a tab's text and icon.
//
// An owner may also keep its page windows itself (SetOwnerPlacesPages: the
// tabs name the windows, which stay where the owner put them and live on
// when their tabs go), give tabs icons from an image list, make a tab
// icon-only (its label becomes its tool tip), and place the tab rectangles
// after the layout (AdjustTabs, SetTabRect: the tabs then take the placed
// widths, a rectangle reaching into its neighbour overlapping it).
#pragma once

#include "afx/wnd/rect.h"
#include "afx/wnd/wnd.h"

#include <QIcon>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

enum : UINT { AFX_TAB_CLOSE_COMMAND = 0xFFFF };

class CMFCTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CMFCTabCtrl)
public:
    enum Style { STYLE_3D = 0, STYLE_FLAT = 1, STYLE_3D_VS2005 = 5 };
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };

    CMFCTabCtrl();
    ~CMFCTabCtrl() override;

    bool Create(Style style, CWnd* parent, UINT id, Location location = LOCATION_TOP);
    QTabBar* tabBar() const { return bar_; }
    QStackedWidget* stack() const { return stack_; }

    void AddTab(CWnd* wnd, const QString& label, UINT imageId = UINT(-1), bool detachable = true);
    void InsertTab(CWnd* wnd, const QString& label, int index, UINT imageId = UINT(-1), bool detachable = true);
    // The window leaves the control (it is not destroyed).
    bool RemoveTab(int index, bool recalcLayout = true);
    void RemoveAllTabs();
    int GetTabsNum() const { return static_cast<int>(tabs_.size()); }
    int GetActiveTab() const;
    bool SetActiveTab(int index);
    CWnd* GetTabWnd(int index) const;
    CWnd* GetActiveWnd() const { return GetTabWnd(GetActiveTab()); }
    int GetTabFromHwnd(HWND hwnd) const;
    bool GetTabLabel(int index, QString& label) const;
    bool SetTabLabel(int index, const QString& label);
    // Entry j of order is the present index of the tab to stand at j; the
    // active tab stays active. False, with nothing changed, unless order
    // names every tab once.
    bool SetTabsOrder(const std::vector<int>& order);
    // Empty for a tab hidden by the documents-menu layout.
    void GetTabRect(int index, CRect& rect) const;
    // The tab under a point of the control, or -1.
    int GetTabFromPoint(CPoint point) const;

    // The tabs' windows stay outside the control's page stack: the owner
    // places, shows and hides them; removing a tab leaves its window as it
    // is. Set before the first tab is added.
    void SetOwnerPlacesPages(bool own) { ownerPlacesPages_ = own; }
    bool ownerPlacesPages() const { return ownerPlacesPages_; }
    // The area below (or above) the strip, in the control's coordinates.
    void GetWndArea(CRect& rect) const;
    // The strip is hidden while there is no tab.
    void HideNoTabs(bool hide = true);
    // 0: no limit.
    void SetTabMaxWidth(int width);
    int GetTabMaxWidth() const { return maxTabWidth_; }
    void SetTabBorderSize(int size, bool redraw = true);
    int GetTabBorderSize() const { return borderSize_; }
    // The icons of AddTab's image numbers.
    void SetImageList(std::vector<QIcon> icons);
    const std::vector<QIcon>& imageList() const { return icons_; }
    // An icon-only tab shows no text; its label stays its label and is its
    // tool tip (always, or only while the label is hidden).
    bool SetTabIconOnly(int index, bool iconOnly, bool alwaysShowToolTip);
    bool IsTabIconOnly(int index) const;
    // The owner's rectangle of a tab (left and right count; top and bottom
    // are the strip's); an empty rectangle drops the placement. The same
    // placement again changes nothing.
    void SetTabRect(int index, const CRect& rect);
    // The width the strip's own layout gives a tab.
    int GetTabNaturalWidth(int index) const;

    void EnableActiveTabCloseButton(bool enable = true);
    void EnableTabDocumentsMenu(bool enable = true);
    void EnableTabSwap(bool enable = true);
    bool IsTabVisible(int index) const;
    // The documents menu: every tab's label, hidden ones included.
    QMenu* documentsMenu() const { return documentsMenu_; }
    // Fills the documents menu (done as it opens).
    void fillDocumentsMenu();
    virtual void RecalcLayout();
    // Run at the end of RecalcLayout, once the strip has its own tab
    // rectangles; the owner's placement goes here. Here: the owner's
    // rectangles are dropped.
    virtual void AdjustTabs();

    // Told when the user activates a tab or drags one to a new place (and
    // for each step of SetTabsOrder).
    std::function<void(int index)> onActivated;
    std::function<void(int from, int to)> onMoved;
    // Told after a tab was added or removed through the calls above.
    std::function<void()> onTabsChanged;

    // The margin left and right of a tab's text, and between its icon and
    // its text; negative: the style's own padding.
    static int AFX_TAB_TEXT_MARGIN;
    static int AFX_TAB_IMAGE_MARGIN;
    // Told when a dragged tab is released outside the strip, and when the
    // context menu is asked over a tab (index -1: over no tab); the points
    // are screen points.
    std::function<void(int index, QPoint global)> onDroppedOutside;
    std::function<void(int index, QPoint global)> onContextMenu;

private:
    void placeCloseButton();
    void showStrip();
    void settleLayout();

    QTabBar* bar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* documentsMenu_ = nullptr;
    std::vector<HWND> tabs_;
    bool closeButton_ = false;
    bool documentsMenuOn_ = false;
    // Caps every tab at a third of the screen (and at SetTabMaxWidth's).
    void capTabWidths();
    bool updating_ = false;
    bool ownerPlacesPages_ = false;
    bool hideNoTabs_ = false;
    int maxTabWidth_ = 0;
    int borderSize_ = -1;
    std::vector<QIcon> icons_;
    QWidget* strip_ = nullptr;
};
