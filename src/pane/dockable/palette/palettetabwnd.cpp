/*
 * Keeps a set of palette tabs, opens and closes their files, and stores and restores them through
 * the pane's settings section. The views vector owns the view objects, the tab control holds their
 * order, and activeView points at the one in front; viewOf links a tab's window to its view.
 * Changes of the front tab go through FireChangeActiveTab, which sets activeView, refreshes it,
 * starts the refresh timer and saves. Opening, closing and switching tabs each rewrite the whole
 * stored list, except during RestoreState, when the restoring flag holds saving back. Commands are
 * offered to the active view first and then to the message map here.
 */
#include "pane/dockable/palette/palettetabwnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/palette_panel.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/colordatas.h"
#include "pane/dockable/palette/palettetabview.h"
#include "pane/dockable/wnd/file_history.h"
#include "pane/dockable/wnd/tab_label.h"
#include "resource_ids.h"

#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\palette\\palettetabwnd";

// The sixteen recent-file commands; the menu shows only the first.
constexpr UINT idHistoryLast = ID_PALETTE_RECENT_FIRST + 15;
constexpr unsigned idCreateNew = 6021;
constexpr unsigned idOpenTitle = 6022;
// Picks the entry of recentListSections() that the open dialog works with.
constexpr int recentPalettesIndex = 3;
constexpr unsigned idLoadFailed = 6135;
constexpr unsigned idFileMissing = 4597;
constexpr unsigned idNotRegularFile = 4598;
constexpr unsigned idNoPaletteName = 24672;

// Why a stored tab may not name the file: it must be a regular file with a
// palette's extension (a pseudo-file such as /proc/self/mem is regular too,
// but is no palette and must never be written to). Empty when it may.
QString whyNoPaletteTab(const fos::wpath_class& path)
{
    // Taken once, so that both tests below judge the same state of the file.
    const fos::file_status status = fos::status(path);
    if (!fos::exists(status))
        return LoadStringToWstr(idFileMissing);
    if (!fos::is_regular(status))
        return LoadStringToWstr(idNotRegularFile);
    // The comparison ignores case, so ".CSV" is accepted like ".csv".
    if (!ColorData::IsArchivePath(path) &&
        path.extension().str().compare(QStringLiteral(".csv"), Qt::CaseInsensitive) != 0)
        return LoadStringToWstr(idNoPaletteName);
    return {};
}

// The label mode of commands ID_PALETTE_LABEL_ALL to ID_PALETTE_LABEL_TAIL_3: whole, the first one to
// three characters, the last one to three.
int labelModeOf(UINT id)
{
    // The seven commands must have consecutive numbers. The offsets 0 to 3 are the modes
    // themselves, and 4 to 6 become -1 to -3: offset 5 gives -(5 - 3) = -2.
    const int n = int(id - ID_PALETTE_LABEL_ALL);
    return n <= 3 ? n : -(n - 3);
}

// Reads the seven stored numbers by position. valuesOf writes them in the same order, so a change
// to one needs the same change in the other, and would misread settings stored before.
PaletteTabState stateOf(const Property::PaletteTabValues& v)
{
    PaletteTabState s;
    s.sortOrder = v[0];
    s.viewMode = v[1];
    s.scalePercent = {v[2], v[3], v[4]};
    s.groupIndex = v[5];
    s.topIndex = v[6];
    return s;
}

Property::PaletteTabValues valuesOf(const PaletteTabState& s)
{
    return {s.sortOrder, s.viewMode, s.scalePercent[0], s.scalePercent[1], s.scalePercent[2], s.groupIndex, s.topIndex};
}

bool frameRoutingCommand() { return MainFrame::routingCommand; }
} // namespace

struct PaletteTabWndPrivate {
    // A null registry is replaced by the application's here, once, so the rest of the code can use
    // a plain reference.
    PaletteTabWndPrivate(PaletteTabWnd& o, Property::PalettePanelSection& s, ColorDatas* r)
        : owner(o), section(s), registry(r ? *r : theApp.colorDatas)
    {
    }

    QString MakeTabLabel(const fos::wpath_class& path) const;
    void UpdateTabLabels();
    void RefreshActiveView();
    void UpdateRefreshTimer();
    PaletteTabView* viewOf(CWnd* wnd) const;
    // Removes the view from views, releases its list and destroys it.
    void discard(PaletteTabView* view);
    // Points the history at the application's recent palettes before each use. Go through this
    // function and not through the history member, which starts without that list being set.
    FileHistory& boundHistory()
    {
        history.setList(theApp.recentPalettes);
        return history;
    }

    PaletteTabWnd& owner;
    Property::PalettePanelSection& section;
    ColorDatas& registry;
    // True while RestoreState runs. Until it ends, SaveState does nothing, CloseAllTabs keeps the
    // unopened and unread tabs, and LoadFile reports failures to the caller instead of showing a
    // box for each.
    bool restoring = false;
    // 0 while no refresh is pending.
    UINT_PTR refreshTimer = 0;
    FileHistory history{0};
    // Does not own the view. It has to be cleared or moved on before that view is destroyed.
    PaletteTabView* activeView = nullptr;
    // The owners of the views. Tab positions come from the tab control, so look a view up with
    // viewOf and not by its index here.
    std::vector<std::unique_ptr<PaletteTabView>> views;
    // Stored tabs that did not open at the last restore: stored again after
    // the open ones, so that a palette out of reach this time (a folder
    // offline, a file held or damaged) keeps its tab for the next time.
    // Closing all tabs, or opening that file, ends them.
    std::vector<std::pair<fos::wpath_class, PaletteTabState>> unopened;
    // Stored tabs past maxRestoredTabs, never read: stored again after the
    // others exactly as they were. Closing all tabs ends them too.
    std::vector<Property::PalettePanelSection::StoredTab> unread;
};

QString PaletteTabWndPrivate::MakeTabLabel(const fos::wpath_class& path) const
{
    // The whole path is the fallback: it stays the label if making the short one raises an error.
    QString label = path.toQString();
    // The namespace is spelled out because this member function hides the free function of the
    // same name.
    RunInErrorLadderBox({sourceName, __LINE__, {}, label},
                        [&] { label = Kestrova::MakeTabLabel(path, section.tabLabelMode.get()); });
    return label;
}

void PaletteTabWndPrivate::UpdateTabLabels()
{
    if (owner.GetActiveTab() < 0)
        return;
    for (int i = 0; i < owner.GetTabsNum(); ++i)
        if (PaletteTabView* view = viewOf(owner.GetTabWnd(i)))
            if (const QString label = MakeTabLabel(view->GetListPath()); !label.isEmpty())
                owner.SetTabLabel(i, label);
}

void PaletteTabWndPrivate::RefreshActiveView()
{
    // A busy list is left alone, and the refresh is dropped, not queued.
    if (activeView && !activeView->IsListBusy())
        activeView->Refresh();
}

// Makes the timer fit activeView: without a view a pending timer is killed, with one a timer is
// started unless it is already running. Switching tabs quickly therefore does not keep pushing the
// refresh back.
void PaletteTabWndPrivate::UpdateRefreshTimer()
{
    if (!activeView) {
        if (refreshTimer)
            owner.KillTimer(refreshTimer);
        refreshTimer = 0;
        return;
    }
    if (!refreshTimer)
        refreshTimer = owner.SetTimer(PaletteTabWnd::refreshTimerId, PaletteTabWnd::refreshDelay);
}

// Compares addresses instead of casting, so null or a window that is not one of these views gives
// null.
PaletteTabView* PaletteTabWndPrivate::viewOf(CWnd* wnd) const
{
    for (const auto& view : views)
        if (view.get() == wnd)
            return view.get();
    return nullptr;
}

// The view leaves views and activeView before its window is destroyed, so anything that runs
// during the destruction can no longer find it. The local owner keeps the object alive until the
// end, after its list was closed and its window destroyed. The tab itself has to be removed by the
// caller.
void PaletteTabWndPrivate::discard(PaletteTabView* view)
{
    const auto at = std::find_if(views.begin(), views.end(), [view](const auto& v) { return v.get() == view; });
    if (at == views.end())
        return;
    std::unique_ptr<PaletteTabView> owned = std::move(*at);
    views.erase(at);
    if (activeView == view)
        activeView = nullptr;
    owned->CloseList();
    owned->DestroyWindow();
}

// ---- the tab window ----

PaletteTabWnd::PaletteTabWnd(Property::PalettePanelSection& section, ColorDatas* registry)
    : d_(std::make_unique<PaletteTabWndPrivate>(*this, section, registry))
{
}

PaletteTabWnd::~PaletteTabWnd()
{
    // Cleared first, so that nothing called while the windows are destroyed reaches a view on its
    // way out. The views themselves are freed with d_ afterwards.
    d_->activeView = nullptr;
    for (auto& view : d_->views)
        if (view->GetSafeHwnd() != nullHwnd)
            view->DestroyWindow();
}

const MessageMap* PaletteTabWnd::GetThisMessageMap()
{
    // The list's own commands have only update handlers here. They take effect when the active
    // view did not answer, and grey the items out.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&PaletteTabWnd::OnOpen>(ID_PALETTE_OPEN),
        onCommandRangeEx<&PaletteTabWnd::OnOpenFromHistory>(ID_PALETTE_RECENT_FIRST, idHistoryLast),
        onCommand<&PaletteTabWnd::OnClearHistory>(ID_PALETTE_CLEAR_HISTORY),
        onCommand<&PaletteTabWnd::CloseActiveTab>(ID_PALETTE_CLOSE),
        onCommand<&PaletteTabWnd::CloseAllTabs>(ID_PALETTE_CLOSE_ALL),
        onCommandRange<&PaletteTabWnd::OnLabelMode>(ID_PALETTE_LABEL_ALL, ID_PALETTE_LABEL_TAIL_3),
        onCommand<&PaletteTabWnd::OnRefresh>(ID_PALETTE_REFRESH),
        onUpdate<&PaletteTabWnd::OnUpdateOpenFromHistory>(ID_PALETTE_RECENT_FIRST),
        onUpdate<&PaletteTabWnd::OnUpdateClearHistory>(ID_PALETTE_CLEAR_HISTORY),
        onUpdateRange<&PaletteTabWnd::OnUpdateTabActive>(ID_PALETTE_CLOSE, ID_PALETTE_CLOSE_ALL),
        onUpdateRange<&PaletteTabWnd::OnUpdateLabelMode>(ID_PALETTE_LABEL_ALL, ID_PALETTE_LABEL_TAIL_3),
        onUpdate<&PaletteTabWnd::OnUpdateRefresh>(ID_PALETTE_REFRESH),
        onUpdateRange<&PaletteTabWnd::OnUpdateListCommand>(ID_PALETTE_VIEW_VERTICAL, ID_PALETTE_SORT_DESCENDING),
        onUpdate<&PaletteTabWnd::OnUpdateListCommand>(ID_PALETTE_BUCKET_MODE),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

bool PaletteTabWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The view in front comes first, so its list can answer the list commands before the disabling
    // handlers of this window see them.
    if (d_->activeView && d_->activeView->OnCmdMsg(id, code, extra, info))
        return true;
    return TabCtrl::OnCmdMsg(id, code, extra, info);
}

bool PaletteTabWnd::Create(CWnd* pane)
{
    if (!CMFCTabCtrl::Create(STYLE_3D_VS2005, pane, idTabWnd, LOCATION_TOP))
        return false;
    EnableActiveTabCloseButton(true);
    // The strip shows only while there are tabs.
    tabBar()->setVisible(false);
    // Called by the tab control when its tabs change: the first tab brings the strip back and
    // closing the last hides it.
    onTabsChanged = [this] { tabBar()->setVisible(GetTabsNum() > 0); };
    onActivated = [this](int index) { FireChangeActiveTab(index); };
    return true;
}

// A new tab takes its sort order, view mode and scale from the front tab when that has a file
// open, and from the section's defaults otherwise. The third scale value of the front tab is used
// for all three: {50, 80, 200} gives {200, 200, 200}. Group and top index are not taken over.
bool PaletteTabWnd::OpenFile(const fos::wpath_class& path)
{
    const int active = GetActiveTab();
    PaletteTabView* view = active >= 0 && active < GetTabsNum() ? d_->viewOf(GetTabWnd(active)) : nullptr;
    const Property::PalettePanelSection& s = d_->section;
    PaletteTabState state;
    state.sortOrder = s.defaultSortOrder.get();
    state.viewMode = s.defaultViewMode.get();
    std::int32_t percent = s.defaultScalePercent.get();
    fos::wpath_class activePath;
    PaletteTabState activeState;
    if (view && view->GetState(activePath, activeState)) {
        state.sortOrder = activeState.sortOrder;
        state.viewMode = activeState.viewMode;
        percent = activeState.scalePercent[2];
    }
    state.scalePercent = {percent, percent, percent};
    return OpenTab(path, state);
}

// Makes the view, loads the file and only then adds the tab, so a refused file does not appear in
// the strip. False covers an empty path, an empty label, a refused file and an error; failure
// receives text for a refused file. Until the view is moved into views, the local pointer owns it
// and frees it on return.
bool PaletteTabWnd::OpenTab(const fos::wpath_class& path, const PaletteTabState& state, QString* failure)
{
    if (path.empty())
        return false;
    const QString label = d_->MakeTabLabel(path);
    if (label.isEmpty())
        return false;
    auto created = std::make_unique<PaletteTabView>(d_->registry);
    PaletteTabView* view = created.get();
    bool opened = false;
    // Tells an error apart from a plain refusal: a refusal has already cleaned up after itself, an
    // error still has to be undone below.
    const bool clean = RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
        // The window must exist before the load, because OnCreate makes the list window that
        // LoadFile labels.
        if (!view->Create(this))
            return;
        // The cut pane's tabs are kept relative to the cut folder: their
        // palettes there are the cut's and are written within it.
        if (!view->LoadFile(path, !d_->restoring, failure, d_->section.folder())) {
            view->DestroyWindow();
            return;
        }
        // Must come before the tab is activated: FireChangeActiveTab looks the view up in views
        // and would set activeView to null if it were not there.
        d_->views.push_back(std::move(created));
        AddTab(view, label, UINT(-1), true);
        // Looked up by its window instead of assuming that the new tab is the last one.
        const int index = GetTabFromHwnd(view->GetSafeHwnd());
        SetActiveTab(index);
        FireChangeActiveTab(index);
        if (widget())
            widget()->setFocus();
        view->SetState(state);
        // The file is open now, and would be stored twice if it also stayed among the unopened
        // ones.
        std::erase_if(d_->unopened, [&](const auto& entry) { return entry.first == path; });
        // FireChangeActiveTab saved before the state was applied; this save stores the tab with
        // its state.
        SaveState();
        opened = true;
    });
    if (clean)
        return opened;
    // An error after the view was made: take its tab away again.
    if (const int index = GetTabFromHwnd(view->GetSafeHwnd()); index >= 0)
        RemoveTab(index, true);
    if (d_->viewOf(view))
        d_->discard(view);
    else if (view->GetSafeHwnd() != nullHwnd)
        view->DestroyWindow();
    // discard may have cleared activeView, so it is set again from the tab that is in front now.
    FireChangeActiveTab(GetActiveTab());
    SaveState();
    return false;
}

void PaletteTabWnd::CloseActiveTab()
{
    const int index = GetActiveTab();
    if (index < 0 || index >= GetTabsNum() || !GetTabWnd(index))
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Found before the tab is removed, because afterwards the same index may mean the next
        // tab.
        PaletteTabView* view = d_->viewOf(GetTabWnd(index));
        // If the control refuses, the view stays as it is, still owned and still shown.
        if (!RemoveTab(index, true))
            return;
        if (view)
            d_->discard(view);
        FireChangeActiveTab(GetActiveTab());
    });
    // Outside the box, so the stored list is brought up to date after an error too.
    SaveState();
    theApp.RefreshColorDisplays();
}

void PaletteTabWnd::CloseAllTabs()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // When the user closes everything, the tabs waiting for a later session are dropped as
        // well. During a restore they are left for RestoreState to replace.
        if (!d_->restoring) {
            d_->unopened.clear();
            d_->unread.clear();
        }
        d_->activeView = nullptr;
        RemoveAllTabs();
        // discard erases the view from views, so the loop takes the first one until none is left.
        while (!d_->views.empty())
            d_->discard(d_->views.front().get());
        // With activeView null this kills a pending refresh.
        d_->UpdateRefreshTimer();
    });
    SaveState();
    theApp.RefreshColorDisplays();
}

// Index -1, when no tab is left, sets activeView to null and so stops the timer. The refresh and
// the timer both read activeView, so it has to be set first.
void PaletteTabWnd::FireChangeActiveTab(int index)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        d_->activeView = index >= 0 ? d_->viewOf(GetTabWnd(index)) : nullptr;
        // The tab control's stack places the active view over its area.
        d_->RefreshActiveView();
        d_->UpdateRefreshTimer();
    });
    SaveState();
}

void PaletteTabWnd::OnTimer(UINT_PTR id)
{
    // The timer is left running here, so a tick that falls into a command is not lost: a later one
    // does the work.
    if (frameRoutingCommand())
        return;
    // The test for 0 is needed because refreshTimer is 0 when nothing is pending, and an id of 0
    // would then match.
    if (id != d_->refreshTimer || id == 0) {
        TabCtrl::OnTimer(id);
        return;
    }
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Makes the repeating timer a single shot. It is stopped before the refresh, and the next
        // FireChangeActiveTab with a view starts a new one.
        KillTimer(d_->refreshTimer);
        d_->refreshTimer = 0;
        d_->RefreshActiveView();
    });
}

// Rewrites the section from scratch: open tabs in strip order, then the unopened, then the unread.
// With A and B open, C unopened and D unread it stores A, B, C, D, and active tab 1 means B.
// Putting the open tabs first is what lets the strip's index serve as the stored one. A tab with
// no file open is left out.
void PaletteTabWnd::SaveState()
{
    if (d_->restoring)
        return;
    Property::PalettePanelSection& s = d_->section;
    s.clear();
    for (int i = 0; i < GetTabsNum(); ++i) {
        PaletteTabView* view = d_->viewOf(GetTabWnd(i));
        fos::wpath_class path;
        PaletteTabState state;
        if (view && view->GetState(path, state))
            s.add(path, valuesOf(state));
    }
    for (const auto& [path, state] : d_->unopened)
        s.add(path, valuesOf(state));
    for (const auto& tab : d_->unread)
        s.addStored(tab);
    s.setActiveTab(GetActiveTab());
}

// Replaces the current tabs by the stored ones. Nothing is written back here: the section keeps
// its entries until the next SaveState. A call made while a restore is running returns at once.
void PaletteTabWnd::RestoreState()
{
    if (d_->restoring)
        return;
    d_->restoring = true;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Runs with restoring set, so closing the old tabs does not overwrite the stored list that
        // is about to be read.
        CloseAllTabs();
        d_->unopened.clear();
        const Property::PalettePanelSection& s = d_->section;
        // Read first: the section keeps its entries until the next store.
        // Only the first maxRestoredTabs are read, so a damaged or bloated
        // settings file cannot hold the program in opens and names; the
        // rest are kept unread and stored again as they were.
        std::vector<std::pair<fos::wpath_class, PaletteTabState>> stored;
        const std::int32_t count = std::min(s.size(), maxRestoredTabs);
        // Everything from position count on; empty when the stored tabs are within the limit.
        d_->unread = s.storedFrom(count);
        for (std::int32_t i = 0; i < count; ++i) {
            fos::wpath_class path;
            Property::PaletteTabValues values{};
            if (s.get(i, path, values))
                stored.emplace_back(path, stateOf(values));
        }
        const std::int32_t active = s.activeTab();
        // Each tab that stays closed is named with why, on a line of its own.
        QStringList failed;
        for (const auto& [path, state] : stored) {
            if (path.empty())
                continue;
            // Checked before OpenTab, because LoadFile would create a file that is missing, while
            // a restore should report it.
            QString why = whyNoPaletteTab(path);
            if (why.isEmpty() && OpenTab(path, state, &why))
                continue;
            // Turns line breaks inside the reason into spaces, which keeps each failed tab on its
            // one line.
            why = why.simplified();
            failed << (why.isEmpty() ? path.toQString() : path.toQString() + QStringLiteral(": ") + why);
            // Kept with its state, so SaveState stores it again unchanged.
            d_->unopened.emplace_back(path, state);
        }
        if (active >= 0 && active < GetTabsNum()) {
            SetActiveTab(active);
            FireChangeActiveTab(active);
        }
        // One message for all the tabs that stay closed.
        if (!failed.isEmpty())
            ShowPathAndMessageBox(MessageBox::nameList(failed), idLoadFailed, MB_OK);
    });
    // Outside the box, so an error cannot leave the flag set, which would block all later saving.
    d_->restoring = false;
}

// Asks the front tab first and then the others in strip order; the first name that is not empty
// wins. A colour with anything in its top byte has no name here: 0x01FF8040 >> 24 is 1 and gives
// the empty string, while 0x00FF8040 is looked up.
const QString& PaletteTabWnd::GetColorName(std::uint32_t color, bool currentGroup) const
{
    // Static, because the function returns a reference and needs an empty string that outlives the
    // call.
    static const QString empty;
    if ((color >> 24) != 0)
        return empty;
    if (d_->activeView)
        if (const QString& name = d_->activeView->GetColorName(color, currentGroup); !name.isEmpty())
            return name;
    for (int i = 0; i < GetTabsNum(); ++i) {
        PaletteTabView* view = d_->viewOf(GetTabWnd(i));
        if (!view || view == d_->activeView)
            continue;
        if (const QString& name = view->GetColorName(color, currentGroup); !name.isEmpty())
            return name;
    }
    return empty;
}

ColorDataWnd* PaletteTabWnd::FindDropTarget(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list)
{
    // Only the front tab can be a target, as the other views are not on screen.
    return d_->activeView ? d_->activeView->FindDropTarget(screenPoint, groupIndex, list) : nullptr;
}

int PaletteTabWnd::HelpHitTest(QPoint screenPoint) const
{
    return d_->activeView ? d_->activeView->HelpHitTest(screenPoint) : 0;
}

void PaletteTabWnd::Redraw(bool erase)
{
    if (d_->activeView)
        d_->activeView->Invalidate(erase);
}

LRESULT PaletteTabWnd::ForwardMouseWheel(UINT flags, short delta, QPoint screenPoint)
{
    return d_->activeView ? d_->activeView->ForwardDefault(flags, delta, screenPoint) : 0;
}

void PaletteTabWnd::SetTabLabelMode(int mode)
{
    Property::PalettePanelSection& s = d_->section;
    // Set before the labels are rebuilt, because MakeTabLabel reads the mode back from the
    // section.
    s.tabLabelMode.set(mode); // kept within the setting's limits
    d_->UpdateTabLabels();
}

// ---- commands ----

void PaletteTabWnd::OnOpen()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        // False when the dialog ends without a path; nothing is opened then.
        if (!Dialog::linkFile(path, *recentListSections()[recentPalettesIndex], LoadStringToWstr(idOpenTitle), this))
            return;
        if (fos::exists(fos::status(path))) {
            OpenFile(path);
            return;
        }
        const QString text = path.toQString() + QStringLiteral("\n\n") + LoadStringToWstr(idCreateNew);
        // OpenFile creates the file through LoadFile, so a path that does not exist is confirmed
        // first.
        if (ShowMessageBox(text, MB_YESNO) == IDYES)
            OpenFile(path);
    });
}

bool PaletteTabWnd::OnOpenFromHistory(UINT id)
{
    bool handled = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        // The command's distance from the first one is the position in the history:
        // ID_PALETTE_RECENT_FIRST + 2 asks for entry 2.
        if (!d_->boundHistory().GetExistingPath(id - ID_PALETTE_RECENT_FIRST, path))
            return;
        OpenFile(path);
        // Set whatever OpenFile returned: a file that was refused still counts as a handled
        // command. False means that the history gave no path.
        handled = true;
    });
    return handled;
}

void PaletteTabWnd::OnClearHistory()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->boundHistory().ClearWithPrompt(); });
}

void PaletteTabWnd::OnRefresh()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->RefreshActiveView(); });
}

void PaletteTabWnd::OnLabelMode(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { SetTabLabelMode(labelModeOf(id)); });
}

void PaletteTabWnd::OnUpdateOpenFromHistory(CCmdUI* cmdUI) { d_->boundHistory().UpdateMenu(cmdUI); }
void PaletteTabWnd::OnUpdateClearHistory(CCmdUI* cmdUI) { d_->boundHistory().UpdateClearCommand(cmdUI); }
void PaletteTabWnd::OnUpdateTabActive(CCmdUI* cmdUI) { cmdUI->Enable(GetActiveTab() >= 0); }

void PaletteTabWnd::OnUpdateRefresh(CCmdUI* cmdUI)
{
    // The same conditions as in RefreshActiveView, so the command is enabled when it would do
    // something.
    cmdUI->Enable(GetActiveTab() >= 0 && d_->activeView && !d_->activeView->IsListBusy());
}

void PaletteTabWnd::OnUpdateLabelMode(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    // Marks the item whose mode equals the stored one; with -2 stored, that is the item at offset
    // 5.
    cmdUI->SetRadio(d_->section.tabLabelMode.get() == labelModeOf(cmdUI->m_nID));
}

// Reached when the active view did not answer for a list command, for instance with no tab open.
// The check and radio marks are cleared too, so no old state stays on the greyed item.
void PaletteTabWnd::OnUpdateListCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
    cmdUI->SetRadio(false);
}

PaletteTabView* PaletteTabWnd::activeView() const { return d_->activeView; }
PaletteTabView* PaletteTabWnd::viewAt(int index) const { return d_->viewOf(GetTabWnd(index)); }
std::size_t PaletteTabWnd::viewCount() const { return d_->views.size(); }
UINT_PTR PaletteTabWnd::refreshTimer() const { return d_->refreshTimer; }

} // namespace Kestrova
