/*
 * Keeps one view per open reference image in a tab control and ties the active one to the pane's
 * shared zoom controls. Opening a tab, closing the active one and clicking one all lead to
 * FireChangeActiveTab, which sets the active view, writes its engine into the pane's slot and
 * refreshes the zoom bar and slider. The set in the private part owns the views, so a closed view
 * leaves the set before it is deleted. Changes to the tabs rewrite the pane's section through
 * SaveState, except while m_restoring is set, as it is during a restore and from destruction on.
 */
#include "pane/dockable/spoit/spoittabwnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/error/ladder.h"
#include "common/fos/wpath.h"
#include "common/property/spoit_panel.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "d2d/d2dresource/d2dspoitview.h"
#include "main/celvane_app.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/spoit/spoittabview.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "pane/dockable/wnd/file_history.h"
#include "pane/dockable/wnd/tab_label.h"
#include "resource_ids.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

#include <vector>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\spoit\\spoittabwnd";
constexpr unsigned idsOpenTitle = 6400;
// The sixteen recent-image commands; the menu shows only the first.
constexpr UINT idRecentLast = ID_SPOIT_RECENT_FIRST + 15;

// The label mode of a label command: 0, then 1 to 3, then -1 to -3.
int labelModeOf(UINT id)
{
    // Offset 2 gives mode 2, offset 4 gives 3 - 4 = -1 and offset 6 gives -3.
    const int n = int(id - ID_SPOIT_LABEL_ALL);
    return n <= 3 ? n : 3 - n;
}

// Runs the body under the error ladder, tagged with the caller's line. OpenTab takes a false
// result to mean that the body was broken off, and rolls back.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

QPointF fitCentre() { return QPointF(-1.0, -1.0); }
} // namespace

struct SpoitTabWnd::Private {
    // Deletes the views still in the set; those closed earlier were taken out first, so none is
    // deleted twice.
    ~Private()
    {
        for (SpoitTabView* view : m_views)
            delete view;
    }
    // Points the history at the application's list on each call, which is why the recent-file
    // handlers go through here and not to m_history directly.
    FileHistory& boundHistory()
    {
        m_history.setList(theApp.recentReferenceImages);
        return m_history;
    }

    SpoitTabWnd* m_owner = nullptr;
    Property::SpoitPanelSection* m_section = nullptr;
    D2DView** m_viewSlot = nullptr;
    ScaleSlider* m_slider = nullptr;
    NavigatorBar* m_zoomBar = nullptr;
    SignalColor* m_colorReceiver = nullptr;
    bool m_restoring = false;
    SpoitTabView* m_activeView = nullptr;
    FileHistory m_history{0};
    std::set<SpoitTabView*> m_views;
};

const MessageMap* SpoitTabWnd::GetThisMessageMap()
{
    // The entries and the map are static because the map refers to the entries and the caller uses
    // the returned pointer after this call.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&SpoitTabWnd::OnOpenImage>(ID_SPOIT_OPEN),
        onCommandRange<&SpoitTabWnd::OnOpenRecentImage>(ID_SPOIT_RECENT_FIRST, idRecentLast),
        onUpdate<&SpoitTabWnd::OnUpdateRecent>(ID_SPOIT_RECENT_FIRST),
        onCommand<&SpoitTabWnd::OnClearRecent>(ID_SPOIT_CLEAR_HISTORY),
        onUpdate<&SpoitTabWnd::OnUpdateClearRecent>(ID_SPOIT_CLEAR_HISTORY),
        onCommand<&SpoitTabWnd::CloseActiveTab>(ID_SPOIT_CLOSE),
        onUpdate<&SpoitTabWnd::OnUpdateViewBound>(ID_SPOIT_CLOSE),
        onCommand<&SpoitTabWnd::CloseAllTabs>(ID_SPOIT_CLOSE_ALL),
        onUpdate<&SpoitTabWnd::OnUpdateViewBound>(ID_SPOIT_CLOSE_ALL),
        onCommandRange<&SpoitTabWnd::OnTabLabelMode>(ID_SPOIT_LABEL_ALL, ID_SPOIT_LABEL_TAIL_3),
        onUpdateRange<&SpoitTabWnd::OnUpdateTabLabelMode>(ID_SPOIT_LABEL_ALL, ID_SPOIT_LABEL_TAIL_3),
        onUpdate<&SpoitTabWnd::OnUpdateDisabled>(ID_SPOIT_HAND_SCROLL),
        onUpdate<&SpoitTabWnd::OnUpdateDisabled>(ID_SPOIT_SCROLL_BARS),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

// Only stores the pointers; the window comes with Create. The section is dereferenced without a
// test and must not be null, while the slot, slider and zoom bar are tested before use.
SpoitTabWnd::SpoitTabWnd(Property::SpoitPanelSection* section, D2DView** viewSlot, ScaleSlider* slider,
                         NavigatorBar* zoomBar, SignalColor* colorReceiver)
    : d_(std::make_unique<Private>())
{
    d_->m_owner = this;
    d_->m_section = section;
    d_->m_viewSlot = viewSlot;
    d_->m_slider = slider;
    d_->m_zoomBar = zoomBar;
    d_->m_colorReceiver = colorReceiver;
}

// The views go first (their engines are bound to the pane), then the
// control.
SpoitTabWnd::~SpoitTabWnd()
{
    // Set first, so that a SaveState reached during the teardown returns at once and the stored
    // tab list survives.
    d_->m_restoring = true;
    // The slot is emptied before the views go, so that it does not point into a deleted one.
    if (d_->m_viewSlot)
        *d_->m_viewSlot = nullptr;
    d_->m_activeView = nullptr;
    d_.reset();
}

bool SpoitTabWnd::Create(CWnd* parent)
{
    bool made = false;
    guarded(__LINE__, [&] {
        if (!CMFCTabCtrl::Create(STYLE_3D, parent, idTabCtrl, LOCATION_TOP))
            return;
        EnableActiveTabCloseButton(true);
        // A tab change that starts in the control itself takes the same path as one made by
        // OpenTab.
        onActivated = [this](int index) { FireChangeActiveTab(index); };
        // The tab area shows only while there is a tab.
        onTabsChanged = [this] { tabBar()->setVisible(GetTabsNum() > 0); };
        tabBar()->setVisible(false);
        made = true;
    });
    return made;
}

SpoitTabView* SpoitTabWnd::viewAt(int index) const
{
    // Matches the tab's window against the owned views by address, which gives the typed pointer
    // without a cast, and null for a window outside the set.
    CWnd* wnd = GetTabWnd(index);
    for (SpoitTabView* view : d_->m_views)
        if (view == wnd)
            return view;
    return nullptr;
}

SpoitTabView* SpoitTabWnd::activeView() const { return d_->m_activeView; }
const std::set<SpoitTabView*>& SpoitTabWnd::views() const { return d_->m_views; }

// Does not touch the pane's slot, so callers clear or rebind it first. Erasing comes before the
// deletion so that viewAt and the private part's destructor no longer find the view.
void SpoitTabWnd::discard(SpoitTabView* view)
{
    if (!view)
        return;
    d_->m_views.erase(view);
    if (d_->m_activeView == view)
        d_->m_activeView = nullptr;
    view->DestroyWindow();
    delete view;
}

bool SpoitTabWnd::OpenTab(const fos::wpath_class& path, const QPointF& centre, const float& zoom)
{
    if (path.empty() || !fos::is_regular(path))
        return false;
    // Until the insertion into the set only this local pointer holds the view for deletion. The
    // ordinary failures below delete it and reset the pointer to null, so a non-null pointer after
    // a broken-off body means there is something to roll back.
    SpoitTabView* view = nullptr;
    bool opened = false;
    const bool ran = guarded(__LINE__, [&] {
        view = new SpoitTabView(d_->m_colorReceiver, d_->m_slider, d_->m_zoomBar);
        if (!view->Create(this)) {
            delete std::exchange(view, nullptr);
            return;
        }
        if (!view->LoadImage(path)) {
            view->DestroyWindow();
            delete std::exchange(view, nullptr);
            return;
        }
        AddTab(view, MakeTabLabel(path, d_->m_section->tabLabelMode.get()), UINT(-1), true);
        // Must precede the activation: FireChangeActiveTab looks the view up in this set and would
        // otherwise find nothing and empty the slot.
        d_->m_views.insert(view);
        SetActiveTab(GetTabFromHwnd(view->GetSafeHwnd()));
        FireChangeActiveTab(GetActiveTab());
        if (widget())
            widget()->setFocus(Qt::OtherFocusReason);
        d_->boundHistory().Add(path.toQString());
        // The slot now holds the new view's engine, put there by FireChangeActiveTab, so the
        // centre and zoom reach the new picture and not the previous tab's.
        if (d_->m_viewSlot && *d_->m_viewSlot)
            (*d_->m_viewSlot)->OnFirstActivate(SIMD::PointF(float(centre.x()), float(centre.y())), zoom);
        // FireChangeActiveTab already stored the tabs, but before OnFirstActivate received the
        // centre and zoom; this second store comes after it.
        SaveState();
        opened = true;
    });
    if (!ran && view) {
        guarded(__LINE__, [&] {
            // The body may have stopped before AddTab; then there is no tab to remove and only the
            // view itself is cleaned up.
            const int tab = GetTabFromHwnd(view->GetSafeHwnd());
            if (tab >= 0)
                RemoveTab(tab, true);
            if (d_->m_activeView == view) {
                d_->m_activeView = nullptr;
                if (d_->m_viewSlot)
                    *d_->m_viewSlot = nullptr;
            }
            if (d_->m_views.count(view))
                discard(view);
            else {
                view->DestroyWindow();
                delete view;
            }
        });
        SaveState();
    }
    return opened;
}

void SpoitTabWnd::OnOpenImage()
{
    guarded(__LINE__, [&] {
        fos::wpath_class path;
        if (!Dialog::openFile(path, *recentListSections()[4], LoadStringToWstr(idsOpenTitle), this))
            return;
        if (OpenTab(path, fitCentre(), 0.0f))
            Invalidate(true);
    });
}

void SpoitTabWnd::OnOpenRecentImage(UINT id)
{
    guarded(__LINE__, [&] {
        fos::wpath_class path;
        // The offset from the first command is the index in the list, so the third recent command
        // asks for entry 2.
        if (!d_->boundHistory().GetExistingPath(id - ID_SPOIT_RECENT_FIRST, path))
            return;
        if (OpenTab(path, fitCentre(), 0.0f))
            Invalidate(true);
    });
}

void SpoitTabWnd::OnClearRecent()
{
    guarded(__LINE__, [&] { d_->boundHistory().ClearWithPrompt(); });
}

// Binds the tab at the index. With -1, or a tab whose window is not an owned view, it unbinds: the
// active view and the slot become null.
void SpoitTabWnd::FireChangeActiveTab(int index)
{
    guarded(__LINE__, [&] {
        SpoitTabView* view = index >= 0 ? viewAt(index) : nullptr;
        d_->m_activeView = view;
        // The slot is written before the bars are refreshed, because the slider reads its view
        // through it. The window tests below skip a bar that has not been created.
        if (d_->m_viewSlot)
            *d_->m_viewSlot = view ? view->GetSpoitView() : nullptr;
        PlaceActiveView();
        if (d_->m_zoomBar && d_->m_zoomBar->GetSafeHwnd() != nullHwnd)
            d_->m_zoomBar->UpdateZoomList();
        if (d_->m_slider && d_->m_slider->GetSafeHwnd() != nullHwnd)
            d_->m_slider->UpdateFromView();
    });
    SaveState();
}

void SpoitTabWnd::CloseActiveTab()
{
    const int index = GetActiveTab();
    if (index < 0 || index >= GetTabsNum())
        return;
    // Looked up before the removal, since afterwards the same index may stand for a neighbouring
    // tab.
    SpoitTabView* view = viewAt(index);
    if (!view)
        return;
    guarded(__LINE__, [&] {
        // Unbound before the tab goes, so that nothing reached from RemoveTab works on the engine
        // that is about to be deleted.
        d_->m_activeView = nullptr;
        if (d_->m_viewSlot)
            *d_->m_viewSlot = nullptr;
        if (d_->m_zoomBar && d_->m_zoomBar->GetSafeHwnd() != nullHwnd)
            d_->m_zoomBar->UpdateZoomList();
        const bool removed = RemoveTab(index, true);
        // Rebinds to whichever tab is active now before the old view is deleted. If RemoveTab
        // fails, the view stays in the set together with its tab.
        FireChangeActiveTab(GetActiveTab());
        if (removed && d_->m_views.count(view))
            discard(view);
    });
    SaveState();
    Invalidate(true);
}

void SpoitTabWnd::CloseAllTabs()
{
    guarded(__LINE__, [&] {
        d_->m_activeView = nullptr;
        if (d_->m_viewSlot)
            *d_->m_viewSlot = nullptr;
        RemoveAllTabs();
        // The set is emptied before the first view is destroyed, so a lookup made during the loop
        // cannot return a view that is already deleted.
        const std::set<SpoitTabView*> views = std::exchange(d_->m_views, {});
        for (SpoitTabView* view : views) {
            view->DestroyWindow();
            delete view;
        }
    });
    SaveState();
}

void SpoitTabWnd::RestoreState()
{
    if (d_->m_restoring)
        return;
    // Must come before CloseAllTabs, whose SaveState would otherwise clear the section before it
    // is read. It also keeps each OpenTab below from storing a half-restored list.
    d_->m_restoring = true;
    guarded(__LINE__, [&] {
        CloseAllTabs();
        const Property::SpoitPanelSection& section = *d_->m_section;
        // The stored list is read whole first; missing files stay in it
        // until the next store.
        struct Stored {
            fos::wpath_class path;
            QPointF centre;
            float zoom;
        };
        std::vector<Stored> stored;
        for (std::int32_t i = 0; i < section.size(); ++i) {
            Stored s{};
            if (section.get(i, s.path, s.centre, s.zoom))
                stored.push_back(s);
        }
        for (const Stored& s : stored)
            if (!s.path.empty() && fos::is_regular(s.path))
                OpenTab(s.path, s.centre, s.zoom);
        const std::int32_t active = section.activeTab();
        // Checked against the tabs really opened: with two tabs, a stored index of 2 is ignored
        // and the tab opened last stays active.
        if (active >= 0 && active < GetTabsNum()) {
            SetActiveTab(active);
            FireChangeActiveTab(active);
        }
        PlaceActiveView();
    });
    // Reset outside the guarded body, so that a restore that broke off does not leave storing
    // switched off.
    d_->m_restoring = false;
}

void SpoitTabWnd::SaveState()
{
    if (d_->m_restoring)
        return;
    guarded(__LINE__, [&] {
        Property::SpoitPanelSection& section = *d_->m_section;
        // The section is rebuilt from nothing in tab order, with the values read from the live
        // engines, so it needs no update when a picture is merely scrolled or zoomed.
        section.clear();
        for (int i = 0; i < GetTabsNum(); ++i) {
            SpoitTabView* view = viewAt(i);
            D2DSpoitView* engine = view ? view->GetSpoitView() : nullptr;
            if (!engine)
                continue;
            const SIMD::PointF centre = engine->scaledData.scrollPos;
            section.add(engine->currentSet().path, QPointF(centre.x(), centre.y()), engine->scaledData.scale);
        }
        section.setActiveTab(GetActiveTab());
    });
}

void SpoitTabWnd::OnTabLabelMode(UINT id)
{
    guarded(__LINE__, [&] {
        auto& setting = d_->m_section->tabLabelMode;
        // The command's mode is limited to the setting's own range before it is stored, and the
        // labels are then rebuilt from the stored value.
        setting.set(std::clamp(labelModeOf(id), setting.minimum(), setting.maximum()));
        RefreshTabLabels();
    });
}

void SpoitTabWnd::RefreshTabLabels()
{
    if (!d_->m_activeView)
        return;
    // Labels are made from the view's full path and not from the old label, so one that was cut
    // short can grow again.
    for (int i = 0; i < GetTabsNum(); ++i)
        if (SpoitTabView* view = viewAt(i))
            SetTabLabel(i, MakeTabLabel(view->GetPath(), d_->m_section->tabLabelMode.get()));
}

// The tab control's stack gives the active tab its whole page area.
void SpoitTabWnd::PlaceActiveView()
{
    if (d_->m_activeView && d_->m_activeView->widget() && stack())
        d_->m_activeView->widget()->setGeometry(stack()->contentsRect());
}

void SpoitTabWnd::OnDestroy()
{
    // From now on nothing is stored: a window going down with its frame
    // must not empty the pane's section after the frame's last store.
    d_->m_restoring = true;
    TabCtrl::OnDestroy();
}

void SpoitTabWnd::OnSize(UINT type, int cx, int cy)
{
    TabCtrl::OnSize(type, cx, cy);
    if (GetSafeHwnd() != nullHwnd)
        PlaceActiveView();
}

std::uint32_t SpoitTabWnd::HelpIdFromPoint(const QPoint& screenPoint) const
{
    const QWidget* w = widget();
    if (!w || !w->rect().contains(w->mapFromGlobal(screenPoint)))
        return 0;
    const std::uint32_t child = d_->m_activeView ? d_->m_activeView->HitTestChild(screenPoint) : 0;
    // The active view's own id wins. Otherwise the control's id is marked with the high bit:
    // 0x10000 | 3223 is 0x10C97. Points outside the window have already returned 0.
    return child != 0 ? child : 0x10000u | idTabCtrl;
}

bool SpoitTabWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // What the active view handles never reaches this window's message map, so a handler there for
    // the same id takes precedence.
    if (d_->m_activeView && d_->m_activeView->OnCmdMsg(id, code, extra, info))
        return true;
    return TabCtrl::OnCmdMsg(id, code, extra, info);
}

void SpoitTabWnd::OnUpdateRecent(CCmdUI* cmdUI) { d_->boundHistory().UpdateMenu(cmdUI); }
void SpoitTabWnd::OnUpdateClearRecent(CCmdUI* cmdUI) { d_->boundHistory().UpdateClearCommand(cmdUI); }
// Tests the slot and not the tab count, so the two close commands are enabled only while an engine
// is bound.
void SpoitTabWnd::OnUpdateViewBound(CCmdUI* cmdUI) { cmdUI->Enable(d_->m_viewSlot && *d_->m_viewSlot != nullptr); }
void SpoitTabWnd::OnUpdateTabLabelMode(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetRadio(d_->m_section->tabLabelMode.get() == labelModeOf(cmdUI->m_nID));
}
void SpoitTabWnd::OnUpdateDisabled(CCmdUI* cmdUI)
{
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
}

} // namespace Kestrova
