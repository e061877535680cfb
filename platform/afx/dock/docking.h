// Docking on QMainWindow and QDockWidget.
//
// CDockablePane: a pane; stands on QDockWidget (widget(); object name
// "Pane<id>", content set with setContent). It adds Create with the CBRS_
// bits, EnableDocking (0: the pane only floats), the minimum size, docking
// beside another pane, attaching as a tab, floating (a floating pane that
// may not dock maximises and restores its frame on a double click), ShowPane,
// the caption's height and hit test, and closing that hides. The caption is
// the layer's own bar (the pane's name and a close button), docked or
// floating, so that no window manager's title stands in for it; a drag by
// it floats a docked pane, moves a floating one inside the work area and
// docks it where it is let go over its frame (DropPlaceAt), showing that
// place while the drag goes on.
//
// CTabbedPane: the panes tabbed together in one place (Qt tabifies the
// docks). The layer makes one group object per group, of the panes'
// m_pTabbedControlBarRTC, and asks it for the captions (the tab's own, or a
// lower bar of the group's caption height; both show the front tab's name)
// whenever a group forms, breaks, changes its active tab or shows or hides a
// tab; the close button of a tab in a group is the group's. DetachPane docks
// a tab on its own.
//
// CDockingManager: the frame's docking; stands on the frame's QMainWindow.
// It adds the allowed sides, docking a pane or bar to a side, auto-hide
// (a strip of pane buttons per side, UiAutoHideDockSite; the pane slides
// over the client area on hover or click and back when the focus leaves it;
// its pin docks it again), and the layout: SaveState and LoadState through
// a settings store (DockLayoutRecord), where a damaged or foreign layout is
// set aside, the caller's default layout stays and the user is told.
#pragma once

#include "afx/dock/column_layout.h"
#include "afx/dock/layout_record.h"
#include "afx/frame/frame_wnd.h"
#include "afx/wnd/rect.h"

#include <QPointer>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QDockWidget;
class QToolBar;
class QToolButton;
class CDockingManager;
class CMFCToolBar;
class CDockablePane;
class CTabbedPane;
class CMultiPaneFrameWnd;

enum : unsigned {
    CBRS_FLOATING = 0x0001,
    CBRS_LEFT = 0x1000 | 0x0400,
    CBRS_RIGHT = 0x4000 | 0x0100,
    CBRS_TOP = 0x2000 | 0x0200,
    CBRS_BOTTOM = 0x8000 | 0x0800,
    AFX_CBRS_FLOAT = 0x10,
    AFX_CBRS_AUTOHIDE = 0x20,
    AFX_CBRS_CLOSE = 0x40,
    AFX_CBRS_RESIZE = 0x80,
    AFX_DEFAULT_DOCKING_PANE_STYLE = AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE,
};
enum : int { HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2 };
enum : unsigned { DM_SHOW = 0, DM_STANDARD = 1 };

// The least widths of the columns docked at a window's left and right
// sides, room pixels wide between them: their own while they fit, else
// each in proportion to its own, so that the sides never cover each other.
std::vector<int> ShareSideWidths(int room, const std::vector<int>& widths);

// What a row of items gives up when it lacks overdraft pixels, as Qt's box
// layouts shrink one (ColumnLayout::Shrink, in equal parts): equal shares
// from the items with slack above their least sizes, rounded as they run,
// none giving more than its slack, the rest of a share going to the others.
// Each item's share, in the items' order.
template <std::size_t N>
std::array<int, N> ShrinkShares(int overdraft, const std::array<int, N>& slack)
{
    std::vector<int> asks(N);
    long long room = -(long long)overdraft;
    for (std::size_t i = 0; i < N; ++i) {
        asks[i] = std::max(0, slack[i]);
        room += asks[i];
    }
    const std::vector<int> kept = ColumnLayout::Shrink(asks, std::vector<int>(N, 0), std::vector<int>(N, 0),
                                                       int(std::max<long long>(room, -(1LL << 30))));
    std::array<int, N> taken{};
    for (std::size_t i = 0; i < N; ++i)
        taken[i] = asks[i] - kept[i];
    return taken;
}

// One docked pane as the drop rule sees it (main-window coordinates): its
// place, its caption's height, its side (a CBRS_ALIGN_ bit) and the tab
// strip of its group (empty when it has none). A tab of the group the
// dragged tab leaves takes no tab by its caption (captionTakesTab false):
// there the caption belongs to the upper half.
struct DropSite {
    QRect place;
    int caption = 0;
    unsigned side = 0;
    QRect tabStrip;
    bool captionTakesTab = true;
};
// What letting a dragged pane go at a point does: dock at a side of the
// window (align: that side), beside a site (align: where next to it), as
// a tab of it, or stay where it is docked (let go over its own place); the
// place it would take shows at indicator.
struct DropPlace {
    enum Kind { None, Side, Beside, Tab, Stay };
    Kind kind = None;
    int site = -1;
    unsigned align = 0;
    QRect indicator;
    // Beside a pane of a top or bottom line: the line's floor as the drop
    // leaves it, its panes at the widths they take then (0: not counted).
    int lineFloor = 0;
    // Beside a pane of a side column, or onto its group: the places the
    // drop leaves the column's other panes at below their floors (each a
    // caption, or its first blocks), in the main window's coordinates, so
    // that the user sees them before letting go.
    struct Collapsed {
        QRect place;
        QString title; // its caption's (a group's front tab's)
        bool operator==(const Collapsed&) const = default;
    };
    std::vector<Collapsed> collapsed{};
    // A new line at the top or bottom while the side columns beside the
    // client area lack their floors (the lines no height was chosen for)
    // or the client row cannot give its height (every line): the lines by
    // their side and the top they stand at, with the height the place
    // leaves them, which the drop asks the dock area for.
    struct KeptLine {
        int area = 0;
        int y = 0;
        int height = 0;
        bool operator==(const KeptLine&) const = default;
    };
    std::vector<KeptLine> keptLines{};
    bool operator==(const DropPlace&) const = default;
};
// The drop place at a point: a site's caption or its group's tab strip
// takes the pane as a tab; the rest of a site docks it beside the site, in
// the half the point is in (above or below a pane at the left or right,
// left or right of one at the top or bottom); a band along an edge of the
// central area (a sixth of its extent) docks it at that side of the
// window, a strip as wide (or high) as dragged shows there. Only the sides
// in sides count; elsewhere nothing.
DropPlace FindDropPlace(QPoint at, const std::vector<DropSite>& sites, const QRect& central, unsigned sides,
                        QSize dragged);

class CDockablePane : public CWnd {
    DECLARE_DYNAMIC(CDockablePane)
public:
    CDockablePane();
    ~CDockablePane() override;

    // A parent that is not a frame window holds the pane as a plain child
    // (a page of a tab window): it neither docks nor floats.
    virtual bool Create(const QString& caption, CWnd* parent, const CRect& rect, bool hasGripper, UINT id,
                        unsigned style = WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                        unsigned paneStyle = AFX_DEFAULT_DOCKING_PANE_STYLE);
    QDockWidget* dockWidget() const;
    void setContent(QWidget* content);
    CFrameWnd* frame() const { return frame_; }
    // Off: no caption bar (the pane is a page inside another window).
    void EnableGripper(bool enable);

    // The sides the pane may dock at (CBRS_ALIGN_ bits); 0 floats.
    void EnableDocking(unsigned align);
    unsigned GetEnabledAlignment() const { return align_; }
    void SetMinSize(CSize size);
    // The minimum size the pane's content gets: the one set, unless a pane
    // answers another for its present place (applied again whenever the
    // pane floats or docks).
    virtual CSize GetMinSize() const { return minSize_; }
    // Docked at a side, a pane is an item of its column's layout
    // (ColumnLayout): its floor is its caption and GetLeastHeight (the rows
    // it cannot be used without, whole), its full height its caption and
    // GetNeededHeight (0: none of its own), and TakesExtraHeight says that
    // more height serves it (a picture, a list with more rows than shown);
    // while IsPictureEmpty, its picture only holds what no other pane uses.
    virtual int GetNeededHeight() const { return 0; }
    virtual int GetLeastHeight() const { return 0; }
    virtual bool TakesExtraHeight() const { return false; }
    virtual bool IsPictureEmpty() const { return false; }
    // A pane of whole rows that more height does not serve: the heights
    // from its floor up to its need at which it shows more than at any
    // height below (ascending); empty: every height shows more. The column
    // gives the part of a height below the need above the whole one under
    // it to a pane that can use it.
    virtual std::vector<int> GetWholeHeights() const { return {}; }
    // The heights below its floor at which the pane shows its first blocks
    // whole (ascending): a pane its column collapses keeps the greatest
    // that fits in what the open panes' floors leave, not a bare caption.
    virtual std::vector<int> GetFirstHeights() const { return {}; }
    // Applies the minimum again and lays the pane's column out anew when
    // its floor, full height or picture changed.
    void UpdateNeededHeight();
    // The content's minimum applied again (a changed layout of its side).
    void UpdateMinimum() { applyMinSize(); }
    // The width (for a side pane; height for top or bottom) it had when
    // last shown docked.
    int GetLastWidth() const { return lastWidth_; }
    // The width the pane takes when it docks again from auto-hide (0: its
    // own).
    void SetLastWidth(int width) { lastWidth_ = width; }

    // Docked beside target, in target's frame (the main frame or a floating
    // frame of several panes); false when target refuses it.
    bool DockToWindow(CDockablePane* target, unsigned align);
    // Tabbed with target, where target is (a target floating on its own
    // first moves into a floating frame of the pane's class); answers the
    // group they now share, or null when target refuses it.
    CTabbedPane* AttachToTabWnd(CDockablePane* target, unsigned mode = DM_SHOW, bool setActive = true);
    // The group the pane is a tab of, or null while it is alone.
    CTabbedPane* GetParentTabbedPane() const;
    // Whether other may dock onto this pane, beside it or as a tab: any
    // other pane, while this one is docked or in a floating frame of
    // several panes.
    virtual bool CanAcceptPane(const CDockablePane* other) const;
    virtual bool IsInFloatingMultiPaneFrameWnd() const { return GetParentMiniFrame() != nullptr; }
    // A right click on the caption (screen point): true when the pane
    // showed its own menu; otherwise the frame shows its toolbar menu.
    virtual bool OnShowControlBarMenu(CPoint /*screen*/) { return false; }
    // Floats the pane alone in a new floating frame of the pane's class
    // (m_pMiniFrameRTC, a CMultiPaneFrameWnd) at rect (screen coordinates),
    // moved inside its screen's work area.
    bool FloatPane(const CRect& rect);
    // Where the pane would dock if let go at a screen point over its
    // frame's main window (FindDropPlace over the panes docked there that
    // accept it, at the sides both the pane and the frame's docking allow;
    // the sites indexed as DropSites() lists them).
    DropPlace DropPlaceAt(CPoint screen) const;
    std::vector<CDockablePane*> DropSites() const;
    // Docks the pane at that place; false for none or a place it cannot
    // take.
    bool DockAt(const DropPlace& place);
    // Floating: in a floating frame, or floating on its own.
    bool IsFloating() const;
    // The floating frame of several panes that holds the pane, or nullptr.
    CMultiPaneFrameWnd* GetParentMiniFrame() const;
    // The floating pane's frame maximised: a double click on a floating
    // pane that may not dock maximises its frame, the next restores it;
    // while maximised a drag by its caption does nothing.
    bool IsFrameMaximized() const;
    bool IsDocked() const { return !IsFloating(); }
    // Shows or hides the pane; at a side its column is laid out again, and
    // a height the user chose for it there stays over hiding.
    virtual void ShowPane(bool show, bool delay, bool activate);
    bool IsVisible() const;
    bool IsAutoHideMode() const { return autoHideSide_ != 0; }
    unsigned autoHideSide() const { return autoHideSide_; }
    QString GetWindowText() const;
    void SetWindowText(const QString& text);

    int GetCaptionHeight() const;
    // Where a point of the pane (its own coordinates) lies.
    int HitTest(CPoint point) const;

    // The close button and WM_CLOSE hide the pane; in a group they are the
    // group's (CTabbedPane::OnPressCloseButton).
    virtual void OnPressCloseButton();
    void OnClose() override;

    static const CRuntimeClass* m_pTabbedControlBarRTC;
    const CRuntimeClass* GetTabbedPaneRTC() const { return m_pTabbedControlBarRTC; }
    // The class of the floating frames FloatPane makes.
    static const CRuntimeClass* m_pMiniFrameRTC;
    const CRuntimeClass* GetMiniFrameRTC() const { return m_pMiniFrameRTC; }

private:
    friend class CDockingManager;
    friend class CMultiPaneFrameWnd;
    // Out of its floating frame of several panes, if it is in one.
    void leaveMiniFrame();
    // Docked at the end of a side of its frame's main window; newLine: in a
    // line of its own after the side's lines (a new column at the left or
    // right).
    void dockAtSide(unsigned side, bool newLine = false);
    void applyMinSize();
    // The place shown beside a site of a side column (its geometry): where
    // the column's layout puts the pane dropped there; collapsed gets the
    // places of the column's other panes the drop leaves below their floors.
    QRect besidePlace(const DropPlace& place, const QRect& site, std::vector<DropPlace::Collapsed>* collapsed) const;
    // The drop place at a point as the lines stand, before a window too low
    // for them levels them (DropPlaceAt).
    DropPlace dropPlaceAsLinesStand(CPoint screen) const;
    // The sides laid out again, once the dock area has placed the pane (one
    // layout for every change asking for it before it runs).
    void shareSideLater();
    HWND miniFrame_ = nullHwnd;
    CFrameWnd* frame_ = nullptr;
    unsigned align_ = CBRS_ALIGN_ANY;
    unsigned paneStyle_ = AFX_DEFAULT_DOCKING_PANE_STYLE;
    CSize minSize_;
    int lastWidth_ = 0;
    unsigned autoHideSide_ = 0;
    // The group object, kept by the group's first tab.
    std::unique_ptr<CTabbedPane> tabbedPane_;
};

class CTabbedPane : public CObject {
    DECLARE_DYNCREATE(CTabbedPane)
public:
    // The panes tabbed with this one, in tab order (itself included).
    static std::vector<CDockablePane*> tabsOf(const CDockablePane* pane);
    explicit CTabbedPane(CDockablePane* member = nullptr) : member_(member) {}
    ~CTabbedPane() override = default;
    int GetTabsNum() const { return int(tabsOf(member_).size()); }
    int GetVisibleTabsNum() const;
    CDockablePane* GetTab(int index) const;
    // The tab in front, or null.
    CDockablePane* GetActiveTab() const;
    // The name of the tab in front.
    QString GetCaption() const;
    // The group's own caption text: the tab's name while it takes it, else
    // nothing (the tabs' caption bars show their names either way, so a
    // group never stands without one).
    QString GetCaptionText() const { return CanSetCaptionTextToTabName() ? GetCaption() : QString(); }
    // The pane leaves the tabs and docks on its own at the group's side.
    bool DetachPane(CDockablePane* pane);

    void EnableSetCaptionTextToTabName(bool enable) { captionToTabName_ = enable; }
    // Whether the caption takes the tab's name.
    virtual bool CanSetCaptionTextToTabName() const { return captionToTabName_; }
    // The caption's height, given a single pane's.
    virtual int GetCaptionHeight(int fullHeight) const { return fullHeight; }
    // Puts the captions on the tabs: a tab's own caption while the group's
    // takes the tab's name, else a lower bar of GetCaptionHeight; each shows
    // its tab's name (the front one is the one seen) and the close button.
    virtual void RecalcLayout();
    // The group's close button: the tab in front hides.
    virtual void OnPressCloseButton();
    // A close button on the tab in front of the group's tab strip: a click
    // on it hides that tab's pane (its OnPressCloseButton) and leaves the
    // others. Placed by RecalcLayout and whenever the front tab changes.
    void EnableActiveTabCloseButton(bool enable = true) { activeTabClose_ = enable; }
    bool IsActiveTabCloseButton() const { return activeTabClose_; }

private:
    friend class CDockablePane;
    CDockablePane* member_;
    bool captionToTabName_ = true;
    bool activeTabClose_ = false;
};

class CDockingManager {
public:
    explicit CDockingManager(CFrameWnd* frame = nullptr) : frame_(frame) {}
    ~CDockingManager();
    void setFrame(CFrameWnd* frame) { frame_ = frame; }

    // The sides panes may dock at in the frame (also where a drag by a
    // pane's caption may drop it).
    void EnableDocking(unsigned align);
    unsigned enabledAlignment() const { return docking_; }
    // The columns docked at a side of main laid out (ColumnLayout) from
    // their panes' floors, full heights, pictures and the heights the user
    // chose; the docking runs it whenever one of these or the window's size
    // changes.
    static void ShareSideHeight(QMainWindow* main, Qt::DockWidgetArea area);
    // The sides whose panes may auto-hide; the strips are made here.
    void EnableAutoHidePanes(unsigned align);
    void DockPane(CDockablePane* pane, unsigned align = 0);
    // Bars: each docks at the end of the top row, in call order.
    void DockToolBar(CMFCToolBar* bar, unsigned align = CBRS_ALIGN_TOP, bool newRow = false);
    void ShowPane(CDockablePane* pane, bool show, bool delay, bool activate);
    // Pane and bar visibility commands: a menu with each pane's caption.
    void fillPaneMenu(CMenu& menu) const;
    // The commands of that menu (a pane's window id): the command shows a
    // hidden pane or hides a shown one, its update checks a shown pane.
    // False for any other id.
    bool ProcessPaneContextMenuCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

    bool SetAutoHideMode(CDockablePane* pane, bool autoHide, unsigned side = 0);
    QToolBar* autoHideStrip(unsigned side) const;
    void slideOut(CDockablePane* pane);
    void slideIn(CDockablePane* pane);
    bool isSlidOut(const CDockablePane* pane) const { return slid_ == pane; }

    // The frame's panes by window id; the pages that a pane holds inside
    // itself are not among them.
    std::vector<CDockablePane*> panes() const;
    // The pane in front of each group of tabs docked in the frame, as the
    // groups' tab bars show them (also before the frame shows); after a
    // restored layout, until RaiseTabs, the fronts the restore gave, which
    // a pane shown with activation meanwhile (a cut reopened) does not
    // change. ShowPane with activation brings its pane to the front: panes
    // shown after a restore put these back in front with RaiseTabs.
    std::vector<CDockablePane*> FrontTabs() const;
    void RaiseTabs(const std::vector<CDockablePane*>& fronts);

    // Through stores of CSettingsStoreSP under key.
    bool SaveState(const QString& key);
    // False, leaving the present layout, when no layout is stored; a
    // damaged one is also set aside and the user told.
    bool LoadState(const QString& key);

private:
    QDockWidget* dockOf(const CDockablePane* pane) const;
    // The floating frames of several panes over the frame, as stored.
    std::vector<DockLayoutRecord::FloatingFrame> floatingFrames() const;
    // Floats each entry's first pane of all into a new frame, adds the
    // others and maximises it when it was.
    void placeFloatingFrames(const std::vector<DockLayoutRecord::FloatingFrame>& frames,
                             const std::vector<CDockablePane*>& all);
    CFrameWnd* frame_;
    unsigned docking_ = 0;
    unsigned autoHide_ = 0;
    std::map<unsigned, QPointer<QToolBar>> strips_;
    CDockablePane* slid_ = nullptr;
    QMetaObject::Connection focusWatch_;
    // The groups' front tabs of the layout LoadState restored, until
    // RaiseTabs.
    std::optional<std::vector<HWND>> restoredFronts_;
};
