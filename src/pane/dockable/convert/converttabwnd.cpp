/*
 * Keeps the open tables of one pane as tabs and carries out file commands on the one in front. A
 * new view is created, filled and handed to addView, which puts it in the owned list and in the
 * strip; closeView is the way back out. The active pointer follows the strip through
 * FireChangeActiveTab, which also lays the tab out and tells the pane. Changes to the set of tabs
 * end in SaveState, which rewrites the stored list of open files; RestoreState holds that back
 * while it reopens them. Results start as false inside the error ladder, so work cut short counts
 * as failed.
 */
#include "pane/dockable/convert/converttabwnd.h"

#include "pane/dockable/convert/convertdata.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/dockable/convert/converttabview.h"
#include "pane/dockable/wnd/file_history.h"
#include "pane/dockable/wnd/tab_label.h"

#include "main/celvane_app.h"
#include "main/recent_file_lists.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/dock/docking.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/fos/wpath.h"
#include "common/property/convert_panel.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "resource_ids.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\convert\\converttabwnd";

// The sixteen recent-table commands; the menu shows only the first.
constexpr UINT cmdRecentLast = ID_CONVERT_RECENT_FIRST + 15;

QString paneName(int kind)
{
    // The three names have consecutive string ids, so kind 2 reads IDS_CONVERT_TAB_FIND + 2.
    // Another kind gives an empty name, and the titles built from it keep only their second half.
    return kind >= 0 && kind <= 2 ? LoadStringToWstr(IDS_CONVERT_TAB_FIND + unsigned(kind)) : QString();
}

// The kind's table files: 0, 1 and 2, any other kind as 1.
int kindIndex(int kind) { return kind == 0 || kind == 2 ? kind : 1; }

// The file-dialog section of the kind's tables (lists 6 to 8).
Property::FileDialogSection& dialogSection(int kind) { return *recentListSections()[std::size_t(5 + kindIndex(kind))]; }

// The lists are read from the application at each call, because they may not exist yet when the
// pane is built.
CRecentFileList* recentList(int kind)
{
    switch (kindIndex(kind)) {
    case 0: return theApp.recentConvertTables0;
    case 2: return theApp.recentConvertTables2;
    default: return theApp.recentConvertTables1;
    }
}

// The label mode of a label command: 0, then 1 to 3, then -1 to -3.
int labelModeOf(UINT id)
{
    // Works only while the label ids are consecutive. Offsets 0 to 3 are the mode itself; offset 4
    // gives 3 - 4 = -1 and offset 6 gives -3.
    const int n = int(id - ID_CONVERT_LABEL_ALL);
    return n <= 3 ? n : 3 - n;
}
} // namespace

struct ConvertTabWnd::Private {
    CutPath* m_cut;
    int* m_kind;
    // Chosen once from the kind at construction, whereas the recent list and the dialog section
    // read the kind again at each use.
    Property::ConvertPanelSection* m_section;
    // While set, SaveState returns at once, so the stored tabs are not overwritten as they are
    // being reopened.
    bool m_restoring = false;
    // The modified state last seen by the update of the save commands; the labels are rebuilt
    // there only when it flips.
    bool m_lastModified = false;
    FileHistory m_history{0};
    QString m_openTitle, m_insertTitle, m_saveAsTitle;
    QString m_modifiedPrompt;
    QString m_newName;
    // Borrowed from m_views, null when no table is in front. It has to be cleared before its view
    // is deleted.
    ConvertTabView* m_activeView = nullptr;
    // Owned through raw pointers. A position here is not a tab index; viewAt translates from tab
    // to view.
    std::vector<ConvertTabView*> m_views;

    // Deletes the views still open. closeView takes a view off the list before deleting it, so
    // none is deleted twice.
    ~Private()
    {
        for (ConvertTabView* view : m_views)
            delete view;
    }
};

// The kind is read here already, so it must point to a valid value before the control is built.
ConvertTabWnd::ConvertTabWnd(CutPath* cut, int* kind) : d_(std::make_unique<Private>())
{
    d_->m_cut = cut;
    d_->m_kind = kind;
    d_->m_section = &Property::convertPanelSection(*kind);
    d_->m_openTitle = paneName(*kind) + LoadStringToWstr(IDS_TABLE_OPEN);
    d_->m_insertTitle = paneName(*kind) + LoadStringToWstr(IDS_TABLE_INSERT);
    d_->m_saveAsTitle = paneName(*kind) + LoadStringToWstr(IDS_TABLE_SAVE_AS);
    d_->m_modifiedPrompt = paneName(*kind) + LoadStringToWstr(IDS_TABLE_CHANGED_SAVE);
    d_->m_newName = LoadStringToWstr(IDS_TABLE_NEW);
}

ConvertTabWnd::~ConvertTabWnd() = default;

bool ConvertTabWnd::Create(CWnd* parent)
{
    if (!CMFCTabCtrl::Create(STYLE_3D, parent, 3196, LOCATION_TOP))
        return false;
    EnableActiveTabCloseButton(true);
    // Routes an activation reported by the strip into the same path that OpenTable and addView
    // call directly.
    onActivated = [this](int index) { FireChangeActiveTab(index); };
    return true;
}

// Matches the tab's window against the owned list instead of casting it. A tab whose window is not
// one of the views gives null, and callers must expect that.
ConvertTabView* ConvertTabWnd::viewAt(int index) const
{
    CWnd* wnd = GetTabWnd(index);
    const auto found = std::find(d_->m_views.begin(), d_->m_views.end(), wnd);
    return found == d_->m_views.end() ? nullptr : *found;
}

ConvertTabView* ConvertTabWnd::activeView() const { return d_->m_activeView; }
const std::vector<ConvertTabView*>& ConvertTabWnd::views() const { return d_->m_views; }

QString ConvertTabWnd::MakeTabLabel(const fos::wpath_class& path) const
{
    // The qualifier picks the free function; without it the name would find this member and the
    // call would not fit.
    return Kestrova::MakeTabLabel(path, d_->m_section->tabLabelMode.get());
}

// Gives the tab index or -1. OpenTable and SaveTableAs turn an empty path away before they ask, so
// untitled tabs are not searched for by accident.
int ConvertTabWnd::FindTab(const fos::wpath_class& path) const
{
    // Exact: a path that differs in case names another file.
    for (int i = 0; i < GetTabsNum(); ++i)
        if (ConvertTabView* view = viewAt(i); view && view->GetPath() == path)
            return i;
    return -1;
}

// Expects a view that has its window and its table. It takes ownership, brings the new tab to the
// front and then restores the scroll position.
bool ConvertTabWnd::addView(std::unique_ptr<ConvertTabView> view, const QString& label, int scroll)
{
    ConvertTabView* v = view.get();
    // The editor of a tab in the background may report too, but only the front tab's report goes
    // on to the pane. The test runs at call time, so it follows later tab switches.
    v->editor().needChanged = [this, v] {
        if (v == d_->m_activeView && needChanged)
            needChanged();
    };
    // The view must be in the list before FireChangeActiveTab runs, since viewAt finds only listed
    // views and the active pointer would otherwise become null.
    d_->m_views.push_back(view.release());
    AddTab(v, label, UINT(-1), true);
    SetActiveTab(GetTabsNum() - 1);
    FireChangeActiveTab(GetTabsNum() - 1);
    // The scroll position is set after FireChangeActiveTab has laid the view out. That call saved
    // the state with the old position, hence the second save below.
    v->RestoreView(scroll);
    SaveState();
    return true;
}

bool ConvertTabWnd::OpenTable(const fos::wpath_class& path, int scroll)
{
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (path.empty() || !fos::is_regular(path))
            return;
        // A file already open is only brought to the front: the scroll argument is ignored and the
        // recent list is left as it is.
        if (const int tab = FindTab(path); tab >= 0) {
            SetActiveTab(tab);
            FireChangeActiveTab(tab);
            done = true;
            return;
        }
        const QString label = MakeTabLabel(path);
        if (label.isEmpty())
            return;
        auto view = std::make_unique<ConvertTabView>(d_->m_cut, d_->m_kind, QString());
        if (!view->Create(this))
            return;
        if (!view->Open(path)) {
            // The window exists by now, so it is destroyed before the unique_ptr deletes the view
            // object.
            view->DestroyWindow();
            return;
        }
        done = addView(std::move(view), label, scroll);
        if (done)
            history().Add(path.toQString());
    });
    return done;
}

bool ConvertTabWnd::NewTable()
{
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto& counter = d_->m_section->newTableCounter;
        const int n = counter.get();
        // The number is used up before anything can fail, so a failed attempt leaves a gap rather
        // than a repeated name. With the counter at 3 the table is named with 3 and the next one
        // gets 4.
        counter.set(n + 1);
        const QString name = d_->m_newName + QString::number(n);
        const QString label = MakeTabLabel(fos::wpath_class(name));
        if (label.isEmpty())
            return;
        auto view = std::make_unique<ConvertTabView>(d_->m_cut, d_->m_kind, name);
        if (!view->Create(this))
            return;
        if (!view->NewTable()) {
            view->DestroyWindow();
            return;
        }
        done = addView(std::move(view), label, 0);
    });
    return done;
}

// Callers come here rather than to the member, which starts without a list. Binding again at each
// call also follows a change of the kind.
FileHistory& ConvertTabWnd::history()
{
    // Bound on use: the application makes its lists after the panes.
    d_->m_history.setList(recentList(*d_->m_kind));
    return d_->m_history;
}

// An untitled table takes the route through the name dialog, where SaveTableAs refreshes the
// labels itself. False covers a cancelled dialog as well as a failed save.
bool ConvertTabWnd::SaveTable()
{
    ConvertTabView* view = d_->m_activeView;
    if (!view)
        return false;
    if (!view->HasPath())
        return OnSaveTableAs();
    if (!view->Save())
        return false;
    RefreshTabLabels();
    return true;
}

bool ConvertTabWnd::SaveTableAs(const fos::wpath_class& path)
{
    ConvertTabView* view = d_->m_activeView;
    if (!view || path.empty())
        return false;
    // The search covers the active tab too, so a table's own current path is refused here;
    // SaveTable is the way to write to it.
    if (FindTab(path) >= 0) {
        ShowPathAndMessageBox(path.toQString(), LoadStringToWstr(IDS_TABLE_OPEN_IN_TAB), MB_OK);
        return false;
    }
    if (!view->SaveAs(path))
        return false;
    RefreshTabLabels();
    history().Add(path.toQString());
    // Stored only after the view has its new path, so that the list of open files names the new
    // file.
    SaveState();
    return true;
}

bool ConvertTabWnd::OnSaveTableAs()
{
    bool saved = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        // The dialog opens only with a table in front. Cancelling it leaves the result false,
        // which QuerySaveActiveTab passes on so that the tab stays open.
        if (d_->m_activeView && Dialog::saveFile(path, dialogSection(*d_->m_kind), d_->m_saveAsTitle, this))
            saved = SaveTableAs(path);
    });
    return saved;
}

void ConvertTabWnd::OnOpenTable()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        if (Dialog::openFile(path, dialogSection(*d_->m_kind), d_->m_openTitle, this))
            OpenTable(path, 0);
    });
}

void ConvertTabWnd::OnInsertTables()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        if (d_->m_activeView && Dialog::openFile(path, dialogSection(*d_->m_kind), d_->m_insertTitle, this))
            d_->m_activeView->InsertTables(path);
    });
}

void ConvertTabWnd::OnOpenRecentTable(int index)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        fos::wpath_class path;
        // The sign test comes before the cast: -1 would turn into 4294967295 as an unsigned index.
        if (index >= 0 && history().GetExistingPath(std::uint32_t(index), path))
            OpenTable(path, 0);
    });
}

void ConvertTabWnd::OnClearRecentTables()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { history().ClearWithPrompt(); });
}

// ---- the pane's requests ----

UINT ConvertTabWnd::GetMenuId() const
{
    return d_->m_activeView ? UINT(d_->m_activeView->GetPopupMenuId(QCursor::pos())) : IDR_CONTEXT_CONVERT;
}

int ConvertTabWnd::HelpIdFromPoint(QPoint screenPoint) const
{
    return d_->m_activeView ? int(d_->m_activeView->HitTestChild(screenPoint)) : 0;
}

void ConvertTabWnd::Redraw(bool erase)
{
    if (d_->m_activeView)
        d_->m_activeView->Invalidate(erase);
}

bool ConvertTabWnd::OnPanelMouseWheel(UINT flags, short delta, CPoint point)
{
    return d_->m_activeView && d_->m_activeView->OnPanelMouseWheel(flags, delta, point);
}

void ConvertTabWnd::ClearToolBarImages()
{
    for (auto it = d_->m_views.rbegin(); it != d_->m_views.rend(); ++it)
        (*it)->ClearToolBarImages();
}

// Stops at the first view that fails, going from the newest to the oldest, so older views then
// keep their former images. With no views it succeeds.
bool ConvertTabWnd::LoadToolBar(const IconDLL& icons)
{
    for (auto it = d_->m_views.rbegin(); it != d_->m_views.rend(); ++it)
        if (!(*it)->LoadToolBar(icons))
            return false;
    return true;
}

void ConvertTabWnd::AddPickedColor(const std::uint32_t* color)
{
    if (d_->m_activeView)
        d_->m_activeView->editor().AddPickedColor(color);
}

void ConvertTabWnd::RefreshTables()
{
    for (ConvertTabView* view : d_->m_views) {
        view->UpdateControls();
        view->UpdatePreview();
    }
}

void ConvertTabWnd::RefreshTabLabels()
{
    if (!d_->m_activeView)
        return;
    for (int i = 0; i < GetTabsNum(); ++i) {
        ConvertTabView* view = viewAt(i);
        if (!view)
            continue;
        // The label is made from the view's name, which an untitled table has as well. An empty
        // result leaves the tab's present label standing.
        QString label = MakeTabLabel(fos::wpath_class(view->GetName()));
        if (label.isEmpty())
            continue;
        // The star is added after the label mode has shaped the name, so no mode can cut it off.
        if (view->IsModified())
            label += u'*';
        SetTabLabel(i, label);
    }
}

void ConvertTabWnd::SetTabLabelMode(int mode)
{
    auto& setting = d_->m_section->tabLabelMode;
    // A mode outside the setting's range is pulled to its nearest end before it is stored.
    setting.set(std::clamp(mode, setting.minimum(), setting.maximum()));
    RefreshTabLabels();
}

bool ConvertTabWnd::QuerySaveActiveTab()
{
    ConvertTabView* view = viewAt(GetActiveTab());
    if (!view || !view->IsModified())
        return true;
    // The user sees the pane that asks.
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* pane = dynamic_cast<CDockablePane*>(w)) {
            // Only the nearest dockable pane above the strip is shown; the walk up the parents
            // ends there.
            if (!pane->IsVisible())
                pane->ShowPane(true, false, true);
            break;
        }
    const QString text =
        (view->HasPath() ? view->GetPath().toQString() : view->GetName()) + u'\n' + d_->m_modifiedPrompt;
    // Cancel keeps the table and No lets it be dropped. Yes depends on the save, so a failed write
    // or a cancelled name dialog also keeps it.
    switch (ShowMessageBox(text, MB_YESNOCANCEL, 0, 0, QPoint())) {
    case IDCANCEL: return false;
    case IDYES:
        // An untitled table asks for its name first.
        return SaveTable();
    default: return true;
    }
}

void ConvertTabWnd::closeView(int index)
{
    // Looked up before RemoveTab, because afterwards the same index stands for the next tab or for
    // none.
    ConvertTabView* view = viewAt(index);
    RemoveTab(index, true);
    if (!view)
        return;
    // Cleared before the delete below, so that no call reaches a dead view. The callers then set
    // the active view again from the strip.
    if (d_->m_activeView == view)
        d_->m_activeView = nullptr;
    view->ClearPath();
    view->DestroyWindow();
    // The search cannot miss, since viewAt took the pointer from this very list.
    d_->m_views.erase(std::find(d_->m_views.begin(), d_->m_views.end(), view));
    delete view;
}

void ConvertTabWnd::CloseActiveTab()
{
    const int index = GetActiveTab();
    if (index < 0 || index >= GetTabsNum() || !viewAt(index))
        return;
    if (!QuerySaveActiveTab())
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { closeView(index); });
    // Makes the strip's new front tab the active view and saves the state. After the last tab is
    // gone no view is found and the pointer stays null.
    FireChangeActiveTab(GetActiveTab());
}

void ConvertTabWnd::CloseAllTabs()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Unmodified tables go first and without a question. Both passes run from the end, so
        // removing a tab does not shift the indexes still to come. With tabs 0 to 3 and 1 and 3
        // modified, this pass closes 2 and 0, and the next asks about the remaining two, the last
        // one first.
        for (int i = GetTabsNum() - 1; i >= 0; --i) {
            ConvertTabView* view = viewAt(i);
            if (!view)
                RemoveTab(i, true);
            else if (!view->IsModified())
                closeView(i);
        }
        for (int i = GetTabsNum() - 1; i >= 0; --i) {
            if (!viewAt(i)) {
                RemoveTab(i, true);
                continue;
            }
            SetActiveTab(i);
            // The first Cancel ends the closing; this tab and those before it stay open.
            if (!QuerySaveActiveTab())
                break;
            closeView(i);
        }
    });
    d_->m_activeView = viewAt(GetActiveTab());
    SaveState();
}

// Asks only and closes nothing. A table answered with No stays open and modified, and the first
// Cancel ends the round with false.
bool ConvertTabWnd::QuerySaveAllTabs()
{
    bool result = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int count = GetTabsNum();
        for (int i = 0; i < count; ++i) {
            ConvertTabView* view = viewAt(i);
            if (!view || !view->IsModified())
                continue;
            SetActiveTab(i);
            if (!QuerySaveActiveTab())
                return;
        }
        result = true;
    });
    return result;
}

void ConvertTabWnd::SaveAllTables()
{
    // Untitled tables have no file to go to; each tab is tried whatever
    // the one before did.
    bool saved = false;
    for (ConvertTabView* view : d_->m_views)
        try {
            if (view->widget() && view->HasPath() && view->Save())
                saved = true;
        } catch (...) {
        }
    if (saved)
        try {
            RefreshTabLabels();
        } catch (...) {
        }
}

void ConvertTabWnd::FireChangeActiveTab(int index)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Set before the update and the callback, so that a handler reading activeView sees the
        // new front tab.
        d_->m_activeView = index >= 0 ? viewAt(index) : nullptr;
        if (ConvertTabView* view = d_->m_activeView) {
            view->RecalcLayout();
            view->UpdateControls();
            view->UpdatePreview();
        }
        if (needChanged)
            needChanged();
    });
    // Outside the ladder, so the state is stored even when updating the view failed.
    SaveState();
}

void ConvertTabWnd::SaveState()
{
    if (d_->m_restoring)
        return;
    Property::ConvertPanelSection& section = *d_->m_section;
    section.clear();
    for (int i = 0; i < GetTabsNum(); ++i) {
        ConvertTabView* view = viewAt(i);
        if (!view)
            continue;
        fos::wpath_class path;
        int scroll = 0;
        // Untitled tables have no path and are not stored, so they do not come back after a
        // restart.
        if (view->GetViewState(path, scroll) && !path.empty())
            section.add(path, scroll);
    }
    section.setActiveTab(GetActiveTab());
}

void ConvertTabWnd::RestoreState()
{
    if (d_->m_restoring)
        return;
    // CloseAllTabs and OpenTable both end in SaveState, which would clear the section halfway
    // through without this flag.
    d_->m_restoring = true;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Property::ConvertPanelSection& section = *d_->m_section;
        // The stored list is read whole before anything is written again.
        std::vector<std::pair<fos::wpath_class, int>> stored;
        for (int i = 0; i < section.size(); ++i) {
            fos::wpath_class path;
            std::int32_t scroll = 0;
            if (section.get(i, path, scroll))
                stored.emplace_back(path, scroll);
        }
        const int active = section.activeTab();
        CloseAllTabs();
        // Files that have gone are skipped silently. A table kept open by Cancel in CloseAllTabs
        // and also stored is only activated.
        for (const auto& [path, scroll] : stored)
            if (!path.empty() && fos::is_regular(path))
                OpenTable(path, scroll);
        if (GetTabsNum() == 0)
            NewTable();
        // The stored index is checked against the tabs that really opened, since fewer files may
        // exist than were stored.
        if (active >= 0 && active < GetTabsNum()) {
            SetActiveTab(active);
            FireChangeActiveTab(active);
        }
    });
    // Reset outside the ladder, so a failed restore does not leave saving switched off.
    d_->m_restoring = false;
}

void ConvertTabWnd::UpdateControls()
{
    for (ConvertTabView* view : d_->m_views)
        view->UpdateControls();
}

void ConvertTabWnd::OnCutChanged()
{
    for (ConvertTabView* view : d_->m_views)
        view->OnCutChanged();
}

// With info set, the caller asks only whether a command has a handler. The command block is then
// skipped, and the update block answers true without touching the menu item.
bool ConvertTabWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (d_->m_activeView && d_->m_activeView->OnCmdMsg(id, code, extra, info))
        return true;
    const bool labelCommand = id >= ID_CONVERT_LABEL_ALL && id <= ID_CONVERT_LABEL_TAIL_3;
    // Each command here counts as handled even if the user cancels it or it fails, so it does not
    // travel on to another target.
    if (code == CN_COMMAND && !info) {
        if (id == ID_CONVERT_NEW)
            return NewTable(), true;
        if (id == ID_CONVERT_CLOSE)
            return CloseActiveTab(), true;
        if (id == ID_CONVERT_CLOSE_ALL)
            return CloseAllTabs(), true;
        if (id == ID_CONVERT_SAVE)
            return SaveTable(), true;
        if (id == ID_CONVERT_SAVE_AS)
            return OnSaveTableAs(), true;
        if (id == ID_CONVERT_OPEN)
            return OnOpenTable(), true;
        if (id == ID_CONVERT_INSERT_TABLES)
            return OnInsertTables(), true;
        if (id >= ID_CONVERT_RECENT_FIRST && id <= cmdRecentLast)
            return OnOpenRecentTable(int(id - ID_CONVERT_RECENT_FIRST)), true;
        if (id == ID_CONVERT_CLEAR_HISTORY)
            return OnClearRecentTables(), true;
        if (labelCommand)
            return SetTabLabelMode(labelModeOf(id)), true;
    }
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        const bool modified = d_->m_activeView && d_->m_activeView->IsModified();
        if (id == ID_CONVERT_RECENT_FIRST) {
            if (!info)
                history().UpdateMenu(cmdUI);
            return true;
        }
        if (id == ID_CONVERT_CLEAR_HISTORY) {
            if (!info)
                history().UpdateClearCommand(cmdUI);
            return true;
        }
        if (id == ID_CONVERT_OPEN) {
            if (!info)
                cmdUI->Enable(true);
            return true;
        }
        if (id == ID_CONVERT_SAVE || id == ID_CONVERT_SAVE_AS) {
            if (!info) {
                // The "*" of the labels follows the modified state.
                if (modified != d_->m_lastModified) {
                    d_->m_lastModified = modified;
                    RefreshTabLabels();
                }
                // Both save commands are offered only while the active table is modified.
                cmdUI->Enable(modified);
            }
            return true;
        }
        if (id == ID_CONVERT_CLOSE || id == ID_CONVERT_CLOSE_ALL || id == ID_CONVERT_INSERT_TABLES) {
            if (!info)
                cmdUI->Enable(d_->m_activeView != nullptr);
            return true;
        }
        if (labelCommand) {
            if (!info)
                cmdUI->SetRadio(d_->m_section->tabLabelMode.get() == labelModeOf(id));
            return true;
        }
    }
    return TabCtrl::OnCmdMsg(id, code, extra, info);
}

} // namespace Kestrova
