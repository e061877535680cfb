// The main frame's MDI tab groups: the view mode (tab groups or windows)
// and its setting, the window arrangement, next and previous view, the
// tab-group commands, the tab orders and the tab context menu, and the
// visible-view snapshot with which the views of one group keep one zoom
// and scroll.
#include "frame_window/mainframe.h"

#include "common/property/frame_settings.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "frame_window/childframe.h"
#include "frame_window/mainframe_private.h"
#include "frame_window/tab_group_sort.h"
#include "main/celvane_app.h"
#include "main/open_view_kinds.h"
#include "resource_ids.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/doc/view.h"

#include "common/app/app_base.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Kestrova {

// Switches the frame between tab groups and separate child windows, and steps through, moves,
// sorts and closes the tabs of the group that holds the active child. UpdateVisibleViews records
// which image view is on show before an activation, GetPreviousVisibleView answers from that
// record while the activation runs, and ClearVisibleViews drops it afterwards. SyncHiddenTabViews
// makes the views that are not on show follow the one that is, and runs before the groups are
// rearranged. This flag is shared by the whole program: it is false while tabs are dissolved or
// moved in bulk, and true again before the remembered child is activated.
bool ViewActivationEnabled = true;

namespace {

constexpr const char* mdiSource = "src\\frame_window\\mainframe_mdi";

// The tab groups' parameters (a 3-D style and a border size mean nothing to
// Qt's tab bars).
CMDITabInfo tabGroupInfo()
{
    CMDITabInfo info;
    info.m_tabLocation = CMFCTabCtrl::LOCATION_TOP;
    info.m_style = CMFCTabCtrl::STYLE_3D_VS2005;
    info.m_bTabIcons = true;
    info.m_bTabCloseButton = true;
    info.m_bTabCustomTooltips = false;
    info.m_bAutoColor = false;
    info.m_bDocumentMenu = true;
    info.m_bEnableTabSwap = true;
    info.m_bFlatFrame = true;
    info.m_bActiveTabCloseButton = true;
    return info;
}

// The drawing of a window held back while the object lives.
class DrawingLock {
public:
    explicit DrawingLock(CWnd& wnd) : wnd_(wnd) { wnd_.LockWindowUpdate(); }
    ~DrawingLock() { wnd_.UnlockWindowUpdate(); }
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;

private:
    // Held by reference, so the window has to outlive the lock.
    CWnd& wnd_;
};

// Runs at the end of the scope, however it is left.
template <class Action>
class AtExit {
public:
    explicit AtExit(Action action) : action_(std::move(action)) {}
    // Being a destructor, this also runs when an exception leaves the scope. The action itself
    // must not throw, as that would end the program.
    ~AtExit() { action_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    Action action_;
};

// The window and its children drawn again at once.
void redrawNow(CWnd& wnd)
{
    // repaint paints before it returns, where update would wait for the event loop. A window
    // without a widget is passed over.
    if (QWidget* widget = wnd.widget())
        widget->repaint();
}

// A tab that is not shown has an empty rectangle, so one such tab is enough to tell this layout. A
// group without tabs gives false.
bool documentsMenuLayout(CMFCTabCtrl& group)
{
    for (int i = 0; i < group.GetTabsNum(); ++i) {
        CRect rect;
        group.GetTabRect(i, rect);
        if (rect.IsRectEmpty())
            return true;
    }
    return false;
}

// The tabs a group shows, left to right.
std::vector<int> shownTabsInOrder(CMFCTabCtrl& group)
{
    // The map sorts by left edge, which need not follow the index order: tabs 0, 2 and 3 at 120, 0
    // and 60, with tab 1 hidden, give 2, 3, 0.
    std::map<int, int> byLeft;
    for (int i = 0; i < group.GetTabsNum(); ++i) {
        CRect rect;
        group.GetTabRect(i, rect);
        if (!rect.IsRectEmpty())
            byLeft.emplace(rect.left, i);
    }
    std::vector<int> shown;
    for (const auto& [left, i] : byLeft)
        shown.push_back(i);
    return shown;
}

CMDIChildWndEx* childOfTab(CMFCTabCtrl& group, int index)
{
    return DynamicDowncast<CMDIChildWndEx>(group.GetTabWnd(index));
}

// The sort commands' ids have to be consecutive and in the order of TabSortOrder: the first id
// gives order 0, the id two above it order 2. The range is not checked here.
TabSortOrder sortOrderOf(UINT id) { return TabSortOrder(int(id) - ID_TABS_SORT_NAME_ASCENDING); }

// The allowed-items bit that a tab-group command needs.
unsigned allowedBitOf(UINT id)
{
    // Moving one tab and moving all of them need the same bit. An id that is not listed gets 0,
    // which matches no allowed item, so the command is neither enabled nor carried out.
    switch (id) {
    case ID_TABS_NEW_VERT_GROUP: return AFX_MDI_CREATE_VERT_GROUP;
    case ID_TABS_NEW_HORZ_GROUP: return AFX_MDI_CREATE_HORZ_GROUP;
    case ID_TABS_MOVE_TO_PREV_GROUP:
    case ID_TABS_MOVE_ALL_TO_PREV_GROUP: return AFX_MDI_CAN_MOVE_PREV;
    case ID_TABS_MOVE_TO_NEXT_GROUP:
    case ID_TABS_MOVE_ALL_TO_NEXT_GROUP: return AFX_MDI_CAN_MOVE_NEXT;
    default: return 0;
    }
}

// Next (or previous) view: the next child in window mode, the next tab of
// the active group, in the documents-menu layout the next shown one.
void stepView(MainFrame& frame, bool previous)
{
    CMDIClientAreaWnd& client = frame.m_wndClientArea;
    if (!frame.AreMDITabs()) {
        // The view on show has to be recorded before the message, because afterwards the next
        // child is already the active one. SendMessage returns only when the message has been
        // handled, so the record lasts through the switch.
        frame.UpdateVisibleViews();
        client.SendMessage(WM_MDINEXT, 0, previous ? 1 : 0);
        frame.ClearVisibleViews();
        return;
    }
    CMFCTabCtrl* group = client.FindActiveTabWndByActiveChild();
    if (!group || group->GetTabsNum() < 2)
        return;
    if (documentsMenuLayout(*group)) {
        const std::vector<int> shown = shownTabsInOrder(*group);
        const auto at = std::find(shown.begin(), shown.end(), group->GetActiveTab());
        // The active tab may itself be one that is not shown; it then has no place in the order to
        // step from.
        if (at == shown.end())
            return;
        const std::size_t n = shown.size();
        const std::size_t k = std::size_t(at - shown.begin());
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with
        // three shown tabs and k = 0, the previous one is (0 + 3 - 1) % 3 = 2, and from k = 2 the
        // next one is 0.
        if (CMDIChildWndEx* child = childOfTab(*group, shown[previous ? (k + n - 1) % n : (k + 1) % n]))
            client.SetActiveTab(child->GetSafeHwnd());
        return;
    }
    const int n = group->GetTabsNum();
    const int active = group->GetActiveTab();
    // Both directions wrap round: of four tabs, the one before 0 is 3 and the one after 3 is 0.
    // With no active tab (-1), previous gives the last tab and next the first.
    frame.ActivateTabChild(group, previous ? (active > 0 ? active - 1 : n - 1) : (active + 1 < n ? active + 1 : 0));
}

} // namespace

// --- view mode --------------------------------------------------------------

void MainFrame::SetViewMode(bool tabs, bool force)
{
    WaitCursor wait(true);
    auto& setting = Property::frameSettings().tabbedDocumentView;
    // A request for the mode already stored does nothing. With force the mode is applied even when
    // the setting already names it.
    if (!force && setting.get() == tabs)
        return;
    setting.set(tabs);
    if (tabs) {
        EnableMDITabbedGroups(true, tabGroupInfo());
    } else {
        // Read before the groups are dissolved, so that the same child can be maximised and its
        // view activated afterwards.
        CMDIChildWndEx* active = MDIGetActive();
        {
            DrawingLock lock(*this);
            ViewActivationEnabled = false;
            RunInErrorLadderBox({mdiSource, __LINE__, {}, {}}, [&] {
                // This has to come while the groups still exist: it reads each group's shown tab
                // to bring the hidden ones in step. Once tabs are off, it would go by the
                // maximised child alone.
                SyncHiddenTabViews();
                EnableMDITabbedGroups(false, CMDITabInfo());
            });
            // Set back before the child is maximised and its view activated, so that both happen
            // with activation enabled.
            ViewActivationEnabled = true;
            if (active && Property::frameSettings().sdiMode.get())
                MaximizeMDIChild(active);
            if (auto* view = active ? DynamicDowncast<TolmiView>(active->GetActiveView()) : nullptr) {
                const bool activate = true;
                view->SetActive(activate);
            }
        }
        // Comes after the inner scope, as the lock would hold this drawing back too.
        redrawNow(*this);
    }
    UpdateTabMenus();
    RecalcLayout();
}

void MainFrame::OnViewModeCommand(UINT id)
{
    if (id == ID_VIEWS_AS_TABS) {
        // Each command acts only when it changes the mode. Going back to windows also needs at
        // most one tab group, the same condition under which the update handler enables it.
        if (!AreMDITabs())
            SetViewMode(true, false);
    } else if (AreMDITabs() && m_wndClientArea.GetMDITabGroups().size() <= 1) {
        SetViewMode(false, false);
    }
}

void MainFrame::OnUpdateViewModeCommand(CCmdUI* cmdUI)
{
    const bool tabs = cmdUI->m_nID == ID_VIEWS_AS_TABS;
    // Compares the mode the item stands for with the current one: in window mode the windows item
    // has false == false and gets the mark, while the tabs item has true == false and does not.
    cmdUI->SetRadio(tabs == AreMDITabs());
    cmdUI->Enable(tabs || m_wndClientArea.GetMDITabGroups().size() <= 1);
}

// --- window arrangement, next and previous view -----------------------------

void MainFrame::OnArrangeCommand(UINT id)
{
    // Pairs the program's own command ids with the framework's window commands. An id that is not
    // in the table does nothing.
    static constexpr std::pair<UINT, UINT> commands[] = {{ID_VIEWS_CASCADE, ID_WINDOW_CASCADE},
                                                         {ID_VIEWS_TILE_HORZ, ID_WINDOW_TILE_HORZ},
                                                         {ID_VIEWS_TILE_VERT, ID_WINDOW_TILE_VERT},
                                                         {ID_VIEWS_ARRANGE_ICONS, ID_WINDOW_ARRANGE}};
    for (const auto& [own, window] : commands)
        if (own == id)
            OnMDIWindowCmd(window);
}

void MainFrame::OnUpdateArrangeCommand(CCmdUI* cmdUI) { cmdUI->Enable(!AreMDITabs() && MDIGetActive()); }

namespace {

// The files of the active group's tabs (ID_TABS_CLOSE_OTHERS_IN_GROUP: but the active tab), for the
// application to close with its save questions.
void closeGroupTabs(MainFrame& frame, bool skipActive)
{
    if (!frame.AreMDITabs())
        return;
    WaitCursor wait(true);
    CMFCTabCtrl* group = frame.m_wndClientArea.FindActiveTabWndByActiveChild();
    if (!group || group->GetTabsNum() < 2)
        return;
    // The files are collected first and closed in one call after the loop. Closing inside the loop
    // would remove tabs and shift the indices still to be visited.
    std::vector<fos::wpath_class> files;
    const int active = group->GetActiveTab();
    for (int i = 0; i < group->GetTabsNum(); ++i) {
        if (skipActive && i == active)
            continue;
        CMDIChildWndEx* child = childOfTab(*group, i);
        // Only tabs on a TolmiDocument are taken; tabs of other kinds stay open.
        if (auto* document = child ? dynamic_cast<TolmiDocument*>(child->GetActiveDocument()) : nullptr)
            files.push_back(document->GetFilePath());
    }
    if (!files.empty())
        theApp.CloseDocumentsOfFiles(files);
}

} // namespace

void MainFrame::OnCloseGroupTabs() { closeGroupTabs(*this, false); }
void MainFrame::OnCloseOtherGroupTabs() { closeGroupTabs(*this, true); }

void MainFrame::OnUpdateCloseGroupTabs(CCmdUI* cmdUI)
{
    CMFCTabCtrl* group = AreMDITabs() ? m_wndClientArea.FindActiveTabWndByActiveChild() : nullptr;
    cmdUI->Enable(group && group->GetTabsNum() >= 2);
}

void MainFrame::OnPreviousView() { ActivatePreviousView(); }
void MainFrame::OnNextView() { ActivateNextView(); }

void MainFrame::OnUpdateSwitchView(CCmdUI* cmdUI)
{
    // With tabs the count is of the active group's tabs, as stepping stays within that group. In
    // window mode it is of the application's open documents.
    if (AreMDITabs()) {
        CMFCTabCtrl* group = m_wndClientArea.FindActiveTabWndByActiveChild();
        cmdUI->Enable(group && group->GetTabsNum() >= 2);
    } else {
        CWinApp* app = AfxGetApp();
        cmdUI->Enable(app && app->GetOpenDocumentCount() > 1);
    }
}

void MainFrame::ActivateNextView() { stepView(*this, false); }
void MainFrame::ActivatePreviousView() { stepView(*this, true); }

bool MainFrame::ActivateTabChild(CMFCTabCtrl* group, int index)
{
    // False means that nothing was sent: no group, no index, or a tab whose window is not an MDI
    // child. True means that the activation message was sent.
    if (!group || index == -1)
        return false;
    CMDIChildWndEx* child = childOfTab(*group, index);
    if (!child)
        return false;
    // Recorded before the activation and cleared after it, so that the view coming forward can ask
    // GetPreviousVisibleView which view its group showed until then.
    UpdateVisibleViews();
    m_wndClientArea.SendMessage(WM_MDIACTIVATE, WPARAM(child->GetSafeHwnd()));
    ClearVisibleViews();
    return true;
}

// --- tab groups -------------------------------------------------------------

void MainFrame::OnTabGroupCommand(UINT id)
{
    // The same test as in the update handler, repeated so that a command arriving while its item
    // is disabled does nothing.
    if (!AreMDITabs() || !(m_wndClientArea.GetMDITabsContextMenuAllowedItems() & allowedBitOf(id)))
        return;
    RunInErrorLadderBox({mdiSource, __LINE__, {}, {}}, [&] {
        // Hidden tabs are brought in step while they still share a group with the shown one, since
        // a tab may end up in another group below. The record of visible views is then taken from
        // the old grouping.
        SyncHiddenTabViews();
        UpdateVisibleViews();
        // Clears the record even if one of the calls below throws, as MoveAllTabsToGroup does when
        // there is no neighbouring group.
        AtExit clear([this] { ClearVisibleViews(); });
        switch (id) {
        case ID_TABS_NEW_VERT_GROUP: m_wndClientArea.MDITabNewGroup(true); break;
        case ID_TABS_NEW_HORZ_GROUP: m_wndClientArea.MDITabNewGroup(false); break;
        case ID_TABS_MOVE_TO_PREV_GROUP: m_wndClientArea.MDITabMoveToNextGroup(false); break;
        case ID_TABS_MOVE_ALL_TO_PREV_GROUP: MoveAllTabsToGroup(false); break;
        case ID_TABS_MOVE_TO_NEXT_GROUP: m_wndClientArea.MDITabMoveToNextGroup(true); break;
        case ID_TABS_MOVE_ALL_TO_NEXT_GROUP: MoveAllTabsToGroup(true); break;
        default: break;
        }
    });
}

void MainFrame::OnUpdateTabGroupCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(AreMDITabs() && (m_wndClientArea.GetMDITabsContextMenuAllowedItems() & allowedBitOf(cmdUI->m_nID)));
}

void MainFrame::MoveAllTabsToGroup(bool next)
{
    WaitCursor wait(true);
    CMFCTabCtrl* source = m_wndClientArea.FindActiveTabWndByActiveChild();
    if (!source)
        return;
    const std::vector<CMFCTabCtrl*>& groups = m_wndClientArea.GetMDITabGroups();
    const auto at = std::find(groups.begin(), groups.end(), source);
    if (at == groups.end())
        return;
    // With three groups, going next from place 2 gives 3 and going back from place 0 gives -1;
    // both are outside the list and throw.
    const std::ptrdiff_t place = (at - groups.begin()) + (next ? 1 : -1);
    if (place < 0 || place >= std::ptrdiff_t(groups.size()))
        throw std::invalid_argument("no neighbouring tab group");
    // Taken out of the list now, because the list is a reference to the client area's own and the
    // source group is removed from it further down.
    CMFCTabCtrl* neighbour = groups[std::size_t(place)];
    if (!neighbour || neighbour == source)
        return;
    const int active = source->GetActiveTab();
    if (active == -1)
        return;
    CMDIChildWndEx* remembered = childOfTab(*source, active);
    if (!remembered)
        return;
    // The handle is kept so that the child that was active can be activated again once it sits in
    // the neighbour.
    const HWND rememberedHandle = remembered->GetSafeHwnd();
    ViewActivationEnabled = false;
    {
        DrawingLock lock(*this);
        // A failure ends the moves: what has moved stays in the neighbour.
        RunInErrorLadderBox({mdiSource, __LINE__, {}, {}}, [&] {
            for (;;) {
                // The emptied group is removed only here, after its last tab has left, and then
                // the remaining groups are updated and laid out.
                if (source->GetTabsNum() == 0) {
                    m_wndClientArea.RemoveTabGroup(source, true);
                    m_wndClientArea.UpdateMDITabbedGroups(false);
                    RecalcLayout(true);
                    return;
                }
                // It takes index 0 each time, because removing a tab moves the others down by one.
                // The tabs thus reach the neighbour in their old order: A, B, C are added as A,
                // then B, then C.
                CMDIChildWndEx* child = childOfTab(*source, 0);
                if (!child)
                    return;
                const QString text = child->GetFrameText();
                source->RemoveTab(0, true);
                neighbour->AddTab(child, text, UINT(-1), true);
            }
        });
    }
    ViewActivationEnabled = true;
    // Follows the restored flag and the end of the drawing lock, so this one activation takes
    // effect normally after the moves, during which activation was disabled.
    m_wndClientArea.SetActiveTab(rememberedHandle);
    redrawNow(*this);
}

// --- tab orders -------------------------------------------------------------

void MainFrame::OnSortTabs(UINT id) { SortActiveTabGroup(sortOrderOf(id)); }

void MainFrame::OnUpdateSortTabs(CCmdUI* cmdUI) { UpdateSortActiveTabGroup(cmdUI, sortOrderOf(cmdUI->m_nID)); }

void MainFrame::SortActiveTabGroup(TabSortOrder order)
{
    if (!AreMDITabs())
        return;
    WaitCursor wait(true);
    CMFCTabCtrl* group = m_wndClientArea.FindActiveTabWndByActiveChild();
    if (!group || group->GetTabsNum() < 2)
        return;
    // Declared outside the block so that the drawing lock ends before the tab is activated again.
    CWnd* window = nullptr;
    {
        DrawingLock lock(*this);
        window = ApplyTabSortOrder(group, order);
    }
    ReactivateSortedTab(window, group);
}

void MainFrame::UpdateSortActiveTabGroup(CCmdUI* cmdUI, TabSortOrder order)
{
    CMFCTabCtrl* group = AreMDITabs() ? m_wndClientArea.FindActiveTabWndByActiveChild() : nullptr;
    // Besides needing two tabs, an order is offered only when CanSortTabGroup accepts it for this
    // group.
    cmdUI->Enable(group && group->GetTabsNum() >= 2 && CanSortTabGroup(group, order));
}

void MainFrame::ReactivateSortedTab(CWnd* window, CMFCTabCtrl* group)
{
    // The window comes from ApplyTabSortOrder; if that gives none, the active tab and the layout
    // are left as they are.
    if (!window || !group)
        return;
    RunInErrorLadderBox({mdiSource, __LINE__, {}, {}}, [&] {
        m_wndClientArea.SetActiveTab(window->GetSafeHwnd());
        group->RecalcLayout();
    });
}

bool MainFrame::OnShowMDITabContextMenu(QPoint point, unsigned allowedItems, bool tabDrop)
{
    QString errors;
    RunInErrorLadder(errors, {mdiSource, __LINE__, {}, {}}, [&] {
        CMFCTabCtrl* group = m_wndClientArea.FindActiveTabWndByActiveChild();
        // This leaves only the lambda: the error text is still handed on below and the method
        // still returns true.
        if (!group)
            return;
        MDITabMenuFlags flags;
        // A lone tab cannot be sorted, so the six order flags are filled in only from two tabs up.
        // The tab count is passed on in either case.
        if (group->GetTabsNum() > 1) {
            for (int order = 0; order < 6; ++order)
                flags.sortable[order] = CanSortTabGroup(group, TabSortOrder(order)) ? 1 : 0;
            flags.moreThanOneTab = 1;
        }
        flags.tabCount = group->GetTabsNum();
        AppBase::OnShowMDITabContextMenu(CPoint{point.x(), point.y()}, allowedItems, tabDrop, flags, this);
    });
    theErrDlg.Append(IDS_TAB_MENU_FAILED, errors);
    return true;
}

// --- new view, the group's images to the checker -----------------------------

namespace {

// The active child's image document, and its image set when fewer than two
// views show it (a new window on it is allowed).
TolmiDocument* documentForNewView(const MainFrame& frame)
{
    CMDIChildWndEx* child = frame.MDIGetActive();
    auto* document = child ? DynamicDowncast<TolmiDocument>(child->GetActiveDocument()) : nullptr;
    if (!document)
        return nullptr;
    // An image set shown by one view may get a second; one that already has two gives null, which
    // disables the command and makes it do nothing.
    return document->currentSet().views.size() < 2 ? document : nullptr;
}

// The tabs whose images the checker gets: in documents-menu layout the
// visible tabs left to right, otherwise every tab in index order; only
// tabs of image-document frames count.
std::vector<CChildFrame*> checkerTabsOf(CMFCTabCtrl& group)
{
    std::vector<int> order;
    if (documentsMenuLayout(group)) {
        order = shownTabsInOrder(group);
    } else {
        for (int i = 0; i < group.GetTabsNum(); ++i)
            order.push_back(i);
    }
    std::vector<CChildFrame*> frames;
    // The order found above is kept, as it becomes the order of the files handed to the checker.
    for (int i : order)
        if (auto* frame = DynamicDowncast<CChildFrame>(group.GetTabWnd(i)))
            frames.push_back(frame);
    return frames;
}

} // namespace

void MainFrame::OnNewView()
{
    TolmiDocument* document = documentForNewView(*this);
    if (!document)
        return;
    OnWindowNew();
    // Called after the new window has been made, so that the counts can take it in.
    document->UpdateFrameCounts();
}

void MainFrame::OnUpdateNewView(CCmdUI* cmdUI) { cmdUI->Enable(documentForNewView(*this) != nullptr); }

void MainFrame::OnSendTabGroupToChecker()
{
    CMFCTabCtrl* group = AreMDITabs() ? m_wndClientArea.FindActiveTabWndByActiveChild() : nullptr;
    if (!group || group->GetTabsNum() < 2)
        return;
    std::vector<fos::wpath_class> paths;
    for (CChildFrame* frame : checkerTabsOf(*group)) {
        auto* view = DynamicDowncast<TolmiView>(frame->GetActiveView());
        const TolmiDocument* document = view ? view->GetTolmiDocument() : nullptr;
        // A document without a file path has nothing the checker could open, so it is left out and
        // the other tabs still go.
        if (document && !document->GetFilePath().native().empty())
            paths.push_back(document->GetFilePath());
    }
    // The function is empty until the checker panel sets it, and calling an empty std::function
    // throws.
    if (!paths.empty() && d().openCheckerFiles)
        d().openCheckerFiles(paths);
}

void MainFrame::OnUpdateSendTabGroupToChecker(CCmdUI* cmdUI)
{
    CMFCTabCtrl* group = AreMDITabs() ? m_wndClientArea.FindActiveTabWndByActiveChild() : nullptr;
    cmdUI->Enable(group && group->GetTabsNum() >= 2 && !checkerTabsOf(*group).empty());
    cmdUI->SetCheck(0);
}

// --- visible views ----------------------------------------------------------

namespace {

// The view when it is an image view (one the tab groups keep in step).
CView* imageViewOf(CView* view) { return dynamic_cast<TabbedImageView*>(view) ? view : nullptr; }

void follow(CView& follower, CView& shown)
{
    // A view of another kind is left unchanged. Callers pass as shown a view that imageViewOf has
    // accepted.
    if (auto* image = dynamic_cast<TabbedImageView*>(&follower))
        image->followView(shown);
}

CView* activeViewOf(CMDIChildWndEx* child) { return child ? child->GetActiveView() : nullptr; }

// The application's editable image views (their files exist and may be
// written); false when the list cannot be had.
bool editableImageViews(std::vector<CView*>& views)
{
    std::vector<TolmiView*> editable;
    theApp.CollectEditableImageViews(editable);
    views.clear();
    for (TolmiView* view : editable)
        if (CView* plain = ViewKinds::asView(view))
            views.push_back(plain);
    return true;
}

// The client area's child frames, the topmost first: in window mode by the
// stacking of their windows, with tab groups the groups' shown tabs first,
// then the others by when they were last shown.
std::vector<CMDIChildWndEx*> childrenTopFirst(const CMDIFrameWndEx& frame)
{
    const CMDIClientAreaWnd& client = frame.m_wndClientArea;
    if (!frame.AreMDITabs())
        return client.childrenLastShownFirst();
    std::vector<CMDIChildWndEx*> children;
    for (CMFCTabCtrl* group : client.GetMDITabGroups())
        if (CMDIChildWndEx* child = childOfTab(*group, group->GetActiveTab()))
            children.push_back(child);
    // Adds the children not yet listed. If the groups show A and C, and the last-shown order is C,
    // A, D, B, the result is A, C, D, B.
    for (CMDIChildWndEx* child : client.childrenLastShownFirst())
        if (std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(child);
    return children;
}

} // namespace

void MainFrame::UpdateVisibleViews()
{
    auto& snapshot = d().visibleViews;
    // Cleared before anything else, so that the early returns below leave an empty record and not
    // an old one.
    snapshot.clear();
    if (AreMDITabs()) {
        for (CMFCTabCtrl* group : m_wndClientArea.GetMDITabGroups()) {
            const int active = group->GetActiveTab();
            if (active == -1)
                continue;
            // A group whose active tab is not an image view gets no entry, and
            // GetPreviousVisibleView then gives null for it.
            if (CView* view = imageViewOf(activeViewOf(childOfTab(*group, active))))
                snapshot.emplace(group, view);
        }
        return;
    }
    bool maximized = false;
    CMDIChildWndEx* child = MDIGetActive(&maximized);
    // In window mode a view counts as visible only while its child is maximised; otherwise the
    // record stays empty.
    if (!child || !maximized)
        return;
    if (CView* view = imageViewOf(child->GetActiveView()))
        snapshot.emplace(nullptr, view);
}

void MainFrame::ClearVisibleViews() { d().visibleViews.clear(); }

CView* MainFrame::GetPreviousVisibleView(CView* view) const
{
    const auto& snapshot = d().visibleViews;
    // Outside an activation the record is empty, so the answer is null. While a group switches
    // from A to B, the record holds A: B is given A, and A itself is given null.
    if (!view || snapshot.empty())
        return nullptr;
    if (!AreMDITabs()) {
        // Only an editable image view of the application's list may be
        // followed.
        const auto recorded = snapshot.find(nullptr);
        if (recorded == snapshot.end() || !recorded->second || recorded->second == view)
            return nullptr;
        // The recorded pointer is only compared with the current list, not used, because its view
        // may have been closed since it was recorded.
        std::vector<CView*> editable;
        if (!editableImageViews(editable))
            return nullptr;
        return std::find(editable.begin(), editable.end(), recorded->second) != editable.end() ? recorded->second
                                                                                               : nullptr;
    }
    // The group is looked up from where the view sits now, so a view moved to another group is
    // given that group's recorded view.
    CMFCTabCtrl* group = FindTabGroupOfChild(DynamicDowncast<CMDIChildWndEx>(view->GetParentFrame()));
    const auto recorded = group ? snapshot.find(group) : snapshot.end();
    if (recorded == snapshot.end() || !recorded->second || recorded->second == view)
        return nullptr;
    // Only while a tab of the group still shows it (not closed or moved).
    for (int i = 0; i < group->GetTabsNum(); ++i)
        if (activeViewOf(childOfTab(*group, i)) == recorded->second)
            return recorded->second;
    return nullptr;
}

CView* MainFrame::FindOtherVisibleView(CView* view) const
{
    // Works from the current windows and not from the recorded snapshot, so it can be called at
    // any time. A view without an MDI child frame gives null.
    auto* own = view ? DynamicDowncast<CMDIChildWndEx>(view->GetParentFrame()) : nullptr;
    if (!own)
        return nullptr;
    CMFCTabCtrl* group = nullptr;
    if (AreMDITabs()) {
        group = FindTabGroupOfChild(own);
        if (!group)
            return nullptr;
    }
    for (CMDIChildWndEx* child : childrenTopFirst(*this)) {
        // With tabs, only children of the view's own group count. In window mode group stays null
        // and every other child is a candidate. If the view is its group's active tab, the result
        // is the image view of a hidden tab, the one shown most recently.
        if (child == own || (group && FindTabGroupOfChild(child) != group))
            continue;
        CView* other = imageViewOf(child->GetActiveView());
        if (other && other != view)
            return other;
    }
    return nullptr;
}

void MainFrame::SyncHiddenTabViews()
{
    // Window mode: the editable image views follow the maximised child's.
    if (!AreMDITabs()) {
        bool maximized = false;
        CMDIChildWndEx* child = MDIGetActive(&maximized);
        CView* shown = child && maximized ? imageViewOf(child->GetActiveView()) : nullptr;
        // Without a maximised image view there is none to follow, so the views keep their own zoom
        // and scroll.
        if (!shown)
            return;
        WaitCursor wait(true);
        std::vector<CView*> editable;
        if (editableImageViews(editable))
            for (CView* view : editable)
                if (view != shown)
                    follow(*view, *shown);
        return;
    }
    WaitCursor wait(true);
    for (CMFCTabCtrl* group : m_wndClientArea.GetMDITabGroups()) {
        const int active = group->GetActiveTab();
        // The group's active tab sets the zoom and scroll for its group alone; other groups keep
        // theirs.
        CView* shown = active == -1 ? nullptr : imageViewOf(activeViewOf(childOfTab(*group, active)));
        if (!shown)
            continue; // a group showing a time sheet is left alone
        for (int i = 0; i < group->GetTabsNum(); ++i)
            if (CView* hidden = imageViewOf(activeViewOf(childOfTab(*group, i))); hidden && hidden != shown)
                follow(*hidden, *shown);
    }
}

bool MainFrame::CollectTabViews(std::vector<CView*>& views) const
{
    // Takes views of every kind, not only image views, group by group in tab order. False means
    // that no tab has a view.
    views.clear();
    for (CMFCTabCtrl* group : m_wndClientArea.GetMDITabGroups())
        for (int i = 0; i < group->GetTabsNum(); ++i)
            if (CView* view = activeViewOf(childOfTab(*group, i)))
                views.push_back(view);
    return !views.empty();
}

bool MainFrame::IsChildFrameHidden(const CMDIChildWndEx* child) const
{
    // In window mode no child counts as hidden, even one covered by others. With tabs, a child is
    // hidden unless it is the active tab of some group, so one that is in no group counts as
    // hidden.
    if (!AreMDITabs())
        return false;
    for (CMFCTabCtrl* group : m_wndClientArea.GetMDITabGroups()) {
        const int active = group->GetActiveTab();
        // The index is checked against the tab count before it is used, as a group may have no
        // active tab (-1).
        if (active >= 0 && active < group->GetTabsNum() && childOfTab(*group, active) == child)
            return false;
    }
    return true;
}

void MainFrame::GetMDIClientSize(std::int32_t& width, std::int32_t& height) const
{
    const QWidget* client = m_wndClientArea.widget();
    // Both sizes are 0 while the client area has no widget.
    width = client ? client->width() : 0;
    height = client ? client->height() : 0;
}

// Null when there is no active child or when its view is not an image view, such as a time sheet.
CView* MainFrame::GetActiveImageView() const { return imageViewOf(activeViewOf(MDIGetActive())); }

void MainFrame::ClearStatusPixel() { d().statusBar.ClearPixelPanes(); }

void MaximizeMDIChild(CMDIChildWndEx* frame)
{
    // The message goes to the child's parent, the MDI client, which does the maximising. A null
    // frame or one without a parent is ignored.
    if (CWnd* client = frame ? frame->GetParent() : nullptr)
        client->SendMessage(WM_MDIMAXIMIZE, WPARAM(frame->GetSafeHwnd()));
}

} // namespace Kestrova
