/*
 * Hosts the motion checker's image sets as tabs, routes the pane's commands and runs the playback
 * timer. Opening a set reads its file, builds a CheckerTabView, lists it in m_views, adds it as a
 * tab and activates it; activation binds the view's D2DView to a slot shared with the rest of the
 * pane, which the zoom bar and scale slider then follow. The view list, the active view and that
 * shared slot must agree, so a view is unbound before it is deleted, and each programmatic
 * SetActiveTab is followed by FireChangeActiveTab. Two timers drive the rest: one steps pictures,
 * the other defers tab relabelling after a change is noticed.
 */
#include "pane/dockable/checker/CheckerTabWnd.h"

#include "d2d/d2dresource/d2dspoitview.h"
#include "d2d/d2dspoitwnd.h"
#include "pane/dockable/checker/CheckerTabView.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/panel_base.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "pane/dockable/wnd/file_history.h"
#include "pane/dockable/wnd/tab_label.h"

#include "afx/app/winapp.h"
#include "afx/bar/toolbar.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/time_get_time.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/error/progress_dlg.h"
#include "common/fos/wpath.h"
#include "common/property/checker_panel.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QStackedWidget>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {

const char* const sourceName = "src\\pane\\dockable\\checker\\CheckerTabWnd";
// Reading the file failed.
constexpr unsigned unreadableSetId = 6135;

enum : UINT {
    // The sixteen recent-file commands; the menu shows only the first.
    cmdLastRecent = ID_CHECKER_RECENT_FIRST + 15,
};

// The label mode of a label command: 0, then 1 to 3, then -1 to -3.
int labelModeOf(UINT id)
{
    // The seven label commands must have consecutive ids in this order. Offset 3 gives 3, offset 4
    // gives 3 - 4 = -1 and offset 6 gives -3.
    const int n = int(id - ID_CHECKER_LABEL_ALL);
    return n <= 3 ? n : 3 - n;
}

// A return inside the body leaves only the lambda, so callers hand results out through captured
// locals that start at the failure value. If the body is cut short, that value stands.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

// The image kind of the current picture of a view's data: line 0, paint
// 1, cel 2, other 3.
int currentKind(const D2DView* view)
{
    // Kind 3 matches none of the kinds tested in updateCommand, so without a usable picture the
    // line, paint and cel commands are all disabled.
    if (!view || !view->viewData || view->viewData->contexts.empty())
        return 3;
    const D2DViewData& data = *view->viewData;
    // The index is tested before the slot, and the slot before currentSet(), because the index may
    // lie past the end and a slot may be empty.
    if (data.currentIndex >= data.contexts.size() || data.contexts[data.currentIndex]->isEmpty())
        return 3;
    return data.currentSet().kind;
}

} // namespace

// The pane's bars, slider, settings section and colour target are borrowed pointers. Only the
// views in m_views are owned, and they are raw pointers because the tab control also refers to
// them as windows.
struct CheckerTabWnd::Private {
    CheckerTabWnd* m_owner = nullptr;
    Property::CheckerPanelSection* m_paneSection = nullptr;
    // Address of a pointer kept by the creator, not of a view. Writing through it tells everyone
    // who reads that pointer which D2DView is current.
    D2DView** m_currentView = nullptr;
    PanelToolBar* m_toolBar = nullptr;
    PanelToolBar* m_pictureBar = nullptr;
    ScaleSlider* m_scaleSlider = nullptr;
    NavigatorBar* m_zoomBar = nullptr;
    SignalColor* m_colorTarget = nullptr;
    // Passed by reference to IsModified, which sets it when a change is first found. It stays
    // meaningful until killRelabelTimer clears it.
    bool m_newlyModified = false;
    UINT_PTR m_playTimer = 0;
    UINT_PTR m_relabelTimer = 0;
    // Milliseconds per picture at the frame rate read when playback started; a rate chosen during
    // playback takes effect at the next start.
    unsigned m_period = 0;
    // The interval the play timer runs at now.
    unsigned m_armed = 0;
    // Time of the previous tick in milliseconds, or 0 when no tick has been timed since playback
    // started.
    std::uint32_t m_lastTick = 0;
    CheckerTabView* m_activeView = nullptr;
    FileHistory m_history{0};
    std::vector<CheckerTabView*> m_views;

    // Deletes the views still open when the window goes; closed ones have already been taken out
    // of the list by dropView.
    ~Private()
    {
        for (CheckerTabView* view : m_views)
            delete view;
    }

    void setCurrentView(D2DView* view)
    {
        if (m_currentView)
            *m_currentView = view;
    }
    D2DView* currentView() const { return m_currentView ? *m_currentView : nullptr; }

    // Both controls read the current view themselves, so the shared slot must be set before this
    // call. Either one may be absent or still have no window.
    void followBoundView()
    {
        if (m_zoomBar && m_zoomBar->GetSafeHwnd() != nullHwnd)
            m_zoomBar->UpdateZoomList();
        if (m_scaleSlider && m_scaleSlider->GetSafeHwnd() != nullHwnd)
            m_scaleSlider->UpdateFromView();
    }

    // A set without a path was never saved and could not be reopened from the list, so it is not
    // recorded.
    void addToHistory(const CheckerTabView* view)
    {
        if (view && !view->path().empty())
            m_history.Add(view->path().toQString());
    }
};

CheckerTabWnd::CheckerTabWnd(Property::CheckerPanelSection* section, D2DView** currentView, PanelToolBar* toolBar,
                             PanelToolBar* pictureBar, ScaleSlider* scaleSlider, NavigatorBar* zoomBar,
                             SignalColor* colorTarget)
    : d_(std::make_unique<Private>())
{
    d_->m_owner = this;
    d_->m_paneSection = section;
    d_->m_currentView = currentView;
    d_->m_toolBar = toolBar;
    d_->m_pictureBar = pictureBar;
    d_->m_scaleSlider = scaleSlider;
    d_->m_zoomBar = zoomBar;
    d_->m_colorTarget = colorTarget;
    d_->m_history.setList(theApp.recentCheckerSets);
}

// This body runs before d_ is destroyed, so the shared slot is already null when Private deletes
// the views.
CheckerTabWnd::~CheckerTabWnd() { d_->setCurrentView(nullptr); }

bool CheckerTabWnd::Create(CWnd* parent)
{
    bool made = false;
    guarded(__LINE__, [&] {
        if (!CMFCTabCtrl::Create(STYLE_3D, parent, 3301, LOCATION_TOP))
            return;
        EnableActiveTabCloseButton(true);
        // Covers tab changes reported by the tab control, so that they pass through the same
        // binding as those made in code.
        onActivated = [this](int index) { FireChangeActiveTab(index); };
        // The application's list may have been made after this window.
        if (!d_->m_history.list())
            d_->m_history.setList(theApp.recentCheckerSets);
        made = true;
    });
    return made;
}

// Returns null for an index out of range, including the -1 of an empty control, and for a tab
// window not in m_views. Looking the window up in the list gives the typed pointer without a cast,
// but it also means a view must be listed before its tab can be activated.
CheckerTabView* CheckerTabWnd::GetTabView(int index) const
{
    if (index < 0 || index >= GetTabsNum())
        return nullptr;
    CWnd* wnd = GetTabWnd(index);
    const auto found = std::find(d_->m_views.begin(), d_->m_views.end(), wnd);
    return found == d_->m_views.end() ? nullptr : *found;
}

CheckerTabView* CheckerTabWnd::activeView() const { return d_->m_activeView; }
const std::vector<CheckerTabView*>& CheckerTabWnd::views() const { return d_->m_views; }
bool CheckerTabWnd::playing() const { return d_->m_playTimer != 0; }

// Takes the view off the list and clears the active pointer first, so nothing here can reach it
// while its window is destroyed. The callback comes last and sees a list without the view. It also
// works for a view that was never listed.
void CheckerTabWnd::dropView(CheckerTabView* view)
{
    const auto found = std::find(d_->m_views.begin(), d_->m_views.end(), view);
    if (found != d_->m_views.end())
        d_->m_views.erase(found);
    if (d_->m_activeView == view)
        d_->m_activeView = nullptr;
    if (view->GetSafeHwnd() != nullHwnd)
        view->DestroyWindow();
    delete view;
    if (viewsChanged)
        viewsChanged();
}

// Activates the tab that already shows exactly these images, or builds a new one. Returns true
// when a tab shows them at the end. A centre of (-1, -1) means no stored position, and an already
// open tab then keeps its own picture and zoom.
bool CheckerTabWnd::OpenImages(const fos::wpath_class& setPath, const std::vector<fos::wpath_class>& images, int index,
                               const SIMD::PointF& centre, float scale)
{
    if (images.empty())
        return false;
    bool done = false;
    // Declared outside the guarded body so that the code after it can still find and remove a
    // half-opened view.
    CheckerTabView* made = nullptr;
    const bool ran = guarded(__LINE__, [&] {
        // The same list, exactly (another letter case is another list).
        for (int i = GetTabsNum() - 1; i >= 0; --i) {
            CheckerTabView* view = GetTabView(i);
            if (!view || view->imagePaths() != images)
                continue;
            SetActiveTab(i);
            FireChangeActiveTab(i);
            if (widget())
                widget()->setFocus();
            if (!(centre.x() == -1.0f && centre.y() == -1.0f)) {
                // Through GoToPicture, so the slider and the list follow.
                view->GoToPicture(index);
                if (D2DView* engine = view->view(); engine && !engine->notInitialized)
                    engine->SetScale(centre, scale, false, true);
            }
            Invalidate();
            done = true;
            return;
        }
        auto owned = std::make_unique<CheckerTabView>(this, d_->m_colorTarget, d_->m_scaleSlider, d_->m_zoomBar);
        if (!owned->Create())
            return;
        // From here the raw pointer is the only owner. Until it is cleared, a failure must delete
        // the view through it, either in the failed-load branch or after the guarded body.
        made = owned.release();
        ProgressDlg progress(0);
        // Stays null if the dialog cannot be created; the pictures are then loaded without
        // progress or Cancel.
        ProgressDlg* shown = nullptr;
        if (progress.Create(nullptr)) {
            progress.SetStatus(5152);
            progress.SetRange(0, int(images.size()));
            progress.SetPos(0);
            shown = &progress;
        }
        const bool loaded = made->Load(setPath, images, index, shown);
        if (progress.HasWindow() && progress.window())
            progress.window()->close();
        if (!loaded) {
            // This view has neither a list entry nor a tab yet, so it is destroyed directly. The
            // exchange clears made first, which keeps the cleanup after the guarded body from
            // deleting it a second time.
            CheckerTabView* failed = std::exchange(made, nullptr);
            if (failed->GetSafeHwnd() != nullHwnd)
                failed->DestroyWindow();
            delete failed;
            return;
        }
        // Must precede the activation below, since GetTabView finds only listed views and would
        // otherwise return null for the new tab.
        d_->m_views.push_back(made);
        AddTab(made, MakeTabLabel(*made), UINT(-1), true);
        const int tab = GetTabFromHwnd(made->GetSafeHwnd());
        SetActiveTab(tab);
        // Binds the new D2DView to the shared slot and gives its window the final area. The
        // currentView() call below relies on the first, the initial fit on the second.
        FireChangeActiveTab(tab);
        if (widget())
            widget()->setFocus();
        if (D2DView* engine = d_->currentView()) {
            engine->OnSize();
            engine->OnFirstActivate(centre, scale);
        }
        // The order matters: first activation applies the centre and scale, then the stored state
        // is synchronised, and only then is the set tested for changes.
        made->SyncStoredState();
        // A set that was never saved shows its "*" at once.
        if (IsViewModified(made))
            RefreshTabLabels();
        d_->addToHistory(made);
        // The tab is complete and belongs to m_views now. If the viewsChanged callback fails after
        // this, the tab stays open and true is still returned.
        made = nullptr;
        done = true;
        if (viewsChanged)
            viewsChanged();
    });
    // Reached when the body was cut short with a view still unfinished. The tab may or may not
    // exist by then, so its index is looked up and -1 skips the removal.
    if (!ran && made) {
        if (const int tab = GetTabFromHwnd(made->GetSafeHwnd()); tab >= 0)
            RemoveTab(tab, true);
        dropView(made);
        done = false;
    }
    return done;
}

// Reads the image list, picture index, centre and zoom from a set file and passes them to
// OpenImages. False means no tab was opened or activated.
bool CheckerTabWnd::OpenImageSet(const fos::wpath_class& path)
{
    bool done = false;
    guarded(__LINE__, [&] {
        if (path.empty())
            return;
        // A set that is no file, or names no image, is refused with 6135
        // after its path (a drop or a recent entry would else do nothing).
        if (const fos::file_status status = fos::status(path); !fos::is_regular(status)) {
            // The message separates a path that exists but is something else, such as a folder,
            // from one that is missing.
            const unsigned why = fos::exists(status) ? IDS_NOT_A_REGULAR_FILE : IDS_FILE_MISSING;
            ShowPathAndMessageBox(path.toQString(), LoadStringToWstr(unreadableSetId) + u'\n' + LoadStringToWstr(why),
                                  MB_OK | MB_ICONWARNING);
            return;
        }
        Property::CheckerImagesSection section(Property::CheckerImagesSection::setSectionName(), {});
        {
            // The inner scope closes the store as soon as the section is filled, before the images
            // are loaded.
            Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Read, QString());
            section.load(store);
        }
        if (section.imagePaths.empty()) {
            ShowPathAndMessageBox(path.toQString(), unreadableSetId, MB_OK | MB_ICONWARNING);
            return;
        }
        const std::vector<fos::wpath_class> images = section.imagePaths;
        done = OpenImages(path, images, int(section.pictureIndex.get()),
                          SIMD::PointF(section.centerX.get(), section.centerY.get()), section.zoomScale.get());
    });
    return done;
}

void CheckerTabWnd::OnOpenImageSet()
{
    guarded(__LINE__, [&] {
        fos::wpath_class path;
        if (Dialog::openFile(path, checkerSetDialogSection(), LoadStringToWstr(IDS_CHECKER_OPEN_SETTINGS), this) &&
            OpenImageSet(path))
            Invalidate();
    });
}

// The index counts from 0 at the first recent-file command. False, for an entry whose file is not
// found or a set that does not open, becomes the result of OnCmdMsg.
bool CheckerTabWnd::OnOpenRecentSet(UINT index)
{
    fos::wpath_class path;
    if (!d_->m_history.GetExistingPath(index, path) || !OpenImageSet(path))
        return false;
    Invalidate();
    return true;
}

// Maps each image of the active tab through the converter and opens the results that exist as
// regular files, in the same order. The empty set path makes the new tab an unsaved set; picture
// index, centre and scale carry over from the active tab. Images without a counterpart are left
// out, and a message appears only when none is found.
void CheckerTabWnd::OpenCounterpartTab(fos::wpath_class (*converter)(const fos::wpath_class&))
{
    CheckerTabView* view = d_->m_activeView;
    if (!view)
        return;
    std::vector<fos::wpath_class> list;
    for (const fos::wpath_class& image : view->imagePaths()) {
        const fos::wpath_class other = converter(image);
        if (!other.empty() && fos::is_regular(fos::status(other)))
            list.push_back(other);
    }
    if (list.empty()) {
        ShowMessageBox(4597, MB_OK, boxIconForType);
        return;
    }
    OpenImages(fos::wpath_class(), list, view->current(), view->center(), view->scale());
}

void CheckerTabWnd::OnOpenShownImage()
{
    CheckerTabView* view = d_->m_activeView;
    if (!view)
        return;
    const D2DViewData& data = view->viewData();
    if (data.currentIndex >= data.contexts.size() || data.contexts[data.currentIndex]->isEmpty())
        return;
    const fos::wpath_class path = data.currentSet().path;
    if (!path.empty())
        theApp.OpenImageDocument(path);
}

// Returns false when the user cancels or saving fails, and the tab then stays as it was.
// CloseAllTabs depends on that result to stop.
bool CheckerTabWnd::CloseTab(CheckerTabView* view, int index)
{
    if (!view)
        return false;
    if (IsViewModified(view) && !QuerySaveView(view))
        return false;
    // Unbinds the view before removing it, so the zoom bar and scale slider no longer refer to it
    // while its window goes away.
    d_->m_activeView = nullptr;
    d_->setCurrentView(nullptr);
    d_->followBoundView();
    // Removing the tab may already have led to the view being dropped. Only the pointer value is
    // compared with the list, so dropView runs only if the view is still listed.
    if (RemoveTab(index, true) && std::find(d_->m_views.begin(), d_->m_views.end(), view) != d_->m_views.end())
        dropView(view);
    // Binds whichever tab is active now; with no tab left, the lookup fails and everything is set
    // to none.
    FireChangeActiveTab(GetActiveTab());
    // FireChangeActiveTab refills the picture list only when it finds a view, so this call is what
    // empties it after the last tab closes.
    RefreshPictureList();
    Invalidate();
    return true;
}

void CheckerTabWnd::CloseActiveTab()
{
    guarded(__LINE__, [&] {
        const int index = GetActiveTab();
        if (CheckerTabView* view = GetTabView(index))
            CloseTab(view, index);
    });
}

void CheckerTabWnd::CloseAllTabs()
{
    guarded(__LINE__, [&] {
        // Unmodified tabs go first, as they need no question. The second pass asks about each
        // remaining one and stops at the first refusal: of five tabs with two modified, three
        // close at once, and Cancel on the first question leaves both open. Counting down keeps
        // the lower indices valid as tabs disappear.
        for (int i = GetTabsNum() - 1; i >= 0; --i)
            if (CheckerTabView* view = GetTabView(i); view && !IsViewModified(view))
                CloseTab(view, i);
        for (int i = GetTabsNum() - 1; i >= 0; --i)
            if (CheckerTabView* view = GetTabView(i); view && !CloseTab(view, i))
                break;
    });
}

// True means the caller may go on: the set was saved, or the user chose No. Cancel and a failed
// save both return false, so changes are not dropped after an unsuccessful save.
bool CheckerTabWnd::QuerySaveView(CheckerTabView* view)
{
    const QString name = view->path().empty() ? view->name() : view->path().toQString();
    const QString text = LoadStringToWstr(IDS_CHECKER_SAVE_CHANGES).arg(name);
    // The icon of a document's own save question.
    switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONWARNING, IDS_CHECKER_SAVE_CHANGES)) {
    case IDCANCEL: return false;
    case IDNO: return true;
    default: break;
    }
    if (!view->Save()) {
        RefreshTabLabels();
        return false;
    }
    RefreshTabLabels();
    d_->addToHistory(view);
    return true;
}

// The modified test to use in this class, because it also schedules the label update when a change
// is new. It accepts null and returns false for it.
bool CheckerTabWnd::IsViewModified(CheckerTabView* view)
{
    if (!view)
        return false;
    const bool result = view->IsModified(d_->m_newlyModified);
    if (d_->m_newlyModified)
        armRelabelTimer();
    return result;
}

bool CheckerTabWnd::IsAnyModified()
{
    bool any = false;
    guarded(__LINE__, [&] {
        // Stops at the first modified tab, so the tabs below it are not tested in this call.
        for (int i = GetTabsNum() - 1; i >= 0 && !any; --i)
            any = IsViewModified(GetTabView(i));
    });
    return any;
}

bool CheckerTabWnd::QuerySaveAll()
{
    // Starts false so that an error inside the guarded body counts as a cancel rather than as
    // permission to go on.
    bool result = false;
    guarded(__LINE__, [&] {
        for (int i = GetTabsNum() - 1; i >= 0; --i) {
            CheckerTabView* view = GetTabView(i);
            if (!IsViewModified(view))
                continue;
            // Brings the tab forward so the user sees which set the question is about.
            SetActiveTab(i);
            FireChangeActiveTab(i);
            if (!QuerySaveView(view))
                return;
        }
        result = true;
    });
    return result;
}

void CheckerTabWnd::SaveActive()
{
    CheckerTabView* view = d_->m_activeView;
    if (!view || !IsViewModified(view) || !view->Save())
        return;
    RefreshTabLabels();
    d_->addToHistory(view);
}

void CheckerTabWnd::SaveActiveAs()
{
    CheckerTabView* view = d_->m_activeView;
    if (!view || !view->SaveAs())
        return;
    RefreshTabLabels();
    d_->addToHistory(view);
}

void CheckerTabWnd::SaveAll()
{
    for (int i = GetTabsNum() - 1; i >= 0; --i) {
        CheckerTabView* view = GetTabView(i);
        if (!IsViewModified(view))
            continue;
        SetActiveTab(i);
        FireChangeActiveTab(i);
        // The first failure or cancel ends the run. Sets saved before it stay saved, and the
        // relabelling after the loop covers them.
        if (!view->Save())
            break;
        d_->addToHistory(view);
    }
    RefreshTabLabels();
}

QString CheckerTabWnd::MakeTabLabel(const CheckerTabView& view) const
{
    const int mode = d_->m_paneSection ? d_->m_paneSection->tabLabelMode.get() : 0;
    // A saved set is labelled by its file, an unsaved one by its name.
    QString label = Kestrova::MakeTabLabel(view.path().empty() ? fos::wpath_class(view.name()) : view.path(), mode);
    if (view.modified())
        label += u'*';
    return label;
}

void CheckerTabWnd::RefreshTabLabels()
{
    if (!d_->m_activeView)
        return;
    // Stopping the timer here makes it a one-shot: its tick calls this method, and a relabelling
    // for another reason makes a pending tick needless.
    killRelabelTimer();
    for (int i = GetTabsNum() - 1; i >= 0; --i)
        if (CheckerTabView* view = GetTabView(i))
            SetTabLabel(i, MakeTabLabel(*view));
}

void CheckerTabWnd::OnTabLabelMode(int mode)
{
    if (d_->m_paneSection)
        d_->m_paneSection->tabLabelMode.set(mode);
    RefreshTabLabels();
}

// Changes are often found during command updates, so relabelling waits 100 ms, and several tabs
// found changed in that time share one pass. A timer already running is not restarted.
void CheckerTabWnd::armRelabelTimer()
{
    if (d_->m_newlyModified && d_->m_relabelTimer == 0 && GetSafeHwnd() != nullHwnd)
        d_->m_relabelTimer = SetTimer(relabelTimerId, 100);
}

void CheckerTabWnd::killRelabelTimer()
{
    if (d_->m_relabelTimer != 0)
        KillTimer(d_->m_relabelTimer);
    d_->m_relabelTimer = 0;
    d_->m_newlyModified = false;
}

void CheckerTabWnd::OnPlay()
{
    if (!d_->m_activeView || d_->m_playTimer != 0)
        return;
    // The frame rate falls back to 30 when the pane has no settings section.
    d_->m_period = PlayPeriod(d_->m_paneSection ? d_->m_paneSection->frameRate.get() : 30);
    // The first tick has nothing to be measured against; 0 makes it only record its time.
    d_->m_lastTick = 0;
    d_->m_armed = d_->m_period;
    d_->m_playTimer = SetTimer(playTimerId, d_->m_period);
}

void CheckerTabWnd::OnStop()
{
    if (!d_->m_activeView || d_->m_playTimer == 0)
        return;
    KillTimer(d_->m_playTimer);
    d_->m_playTimer = 0;
}

void CheckerTabWnd::OnPlayTick()
{
    Private& d = *d_;
    if (!d.m_activeView || d.m_playTimer == 0)
        return;
    d.m_activeView->NextPicture();
    if (d.m_lastTick == 0) {
        d.m_lastTick = timeGetTime();
        return;
    }
    const std::uint32_t now = timeGetTime();
    // Unsigned subtraction stays right when the millisecond clock wraps at 2^32: from 4294967290
    // to 5 it gives 11.
    const std::uint32_t elapsed = now - d.m_lastTick;
    d.m_lastTick = now;
    // A shortened interval makes up for one late tick only: the tick after
    // it re-arms at the period, else playback would run fast from then on.
    const unsigned next = CompensatedInterval(elapsed, d.m_period).value_or(d.m_period);
    // The timer is replaced only when the interval changes; on an even run it keeps going
    // undisturbed.
    if (next != d.m_armed) {
        KillTimer(d.m_playTimer);
        d.m_playTimer = SetTimer(playTimerId, next);
        d.m_armed = next;
    }
}

void CheckerTabWnd::OnFrameRateChosen()
{
    QComboBox* box = GetToolBarComboBox(d_->m_toolBar, ID_CHECKER_FRAME_RATE);
    if (!box || !d_->m_paneSection)
        return;
    auto& rate = d_->m_paneSection->frameRate;
    // Empty text leaves the rate alone. Either way the box is rewritten below from the stored
    // value, so it shows the rate in use and not what was typed.
    if (!box->currentText().isEmpty())
        rate.set(ParseFrameRate(box->currentText(), rate.minimum(), rate.maximum()));
    box->setEditText(FrameRateText(rate.get()));
}

void CheckerTabWnd::RefreshPictureList()
{
    CMFCToolBarComboBoxButton* button = GetToolBarComboButton(d_->m_pictureBar, ID_CHECKER_PICTURE);
    if (!button)
        return;
    button->RemoveAllItems();
    QComboBox* box = button->comboBox();
    CheckerTabView* view = d_->m_activeView;
    if (!view) {
        if (box)
            box->setEditText(QString());
        return;
    }
    const QStringList& titles = view->titles();
    // Each item carries its picture index as data, which OnPictureChosen reads back instead of
    // relying on the item's position.
    for (int i = 0; i < titles.size(); ++i)
        button->AddItem(CutPath::toNormalDot(fos::wpath_string(titles[i])).str(), qintptr(i));
    if (box && view->current() >= 0 && view->current() < titles.size())
        box->setEditText(CutPath::toNormalDot(fos::wpath_string(titles[view->current()])).str());
}

// Moves only the list's selection; the view is not asked to change its picture.
void CheckerTabWnd::SelectPicture(int index)
{
    if (!d_->m_activeView)
        return;
    guarded(__LINE__, [&] {
        if (CMFCToolBarComboBoxButton* button = GetToolBarComboButton(d_->m_pictureBar, ID_CHECKER_PICTURE))
            button->SelectItem(index, false);
    });
}

void CheckerTabWnd::OnPictureChosen()
{
    CheckerTabView* view = d_->m_activeView;
    CMFCToolBarComboBoxButton* button = GetToolBarComboButton(d_->m_pictureBar, ID_CHECKER_PICTURE);
    if (!view || !button || button->GetCurSel() < 0)
        return;
    const int index = int(button->GetItemData(button->GetCurSel()));
    // Skips the picture already shown, so choosing it again does no work.
    if (index != view->current())
        view->GoToPicture(index);
}

// The single place where the active view and the shared slot are set together. The zoom bar and
// slider are updated last because they read the slot; an index without a view clears both.
void CheckerTabWnd::FireChangeActiveTab(int index)
{
    guarded(__LINE__, [&] {
        if (CheckerTabView* view = GetTabView(index)) {
            d_->m_activeView = view;
            d_->setCurrentView(view->view());
            PlaceActiveView();
            RefreshPictureList();
        } else {
            d_->m_activeView = nullptr;
            d_->setCurrentView(nullptr);
        }
        d_->followBoundView();
    });
}

void CheckerTabWnd::PlaceActiveView()
{
    // Over the tab control's window area now, not at the stack's next
    // layout: the first fit of a new tab must see its final size.
    QWidget* view = d_->m_activeView ? d_->m_activeView->widget() : nullptr;
    if (!view || !stack())
        return;
    stack()->setCurrentWidget(view);
    QRect area = stack()->contentsRect();
    // contentsRect() is in the stack's coordinates while setGeometry() expects the parent's. With
    // a stack at (2, 24) in that parent, a corner at (0, 0) becomes (2, 24).
    if (QWidget* parent = view->parentWidget(); parent && parent != stack())
        area.moveTopLeft(stack()->mapTo(parent, area.topLeft()));
    if (view->geometry() != area)
        view->setGeometry(area);
}

void CheckerTabWnd::OnSize(UINT type, int cx, int cy)
{
    TabCtrl::OnSize(type, cx, cy);
    if (GetSafeHwnd() == nullHwnd)
        return;
    PlaceActiveView();
}

void CheckerTabWnd::OnTimer(UINT_PTR id)
{
    guarded(__LINE__, [&] {
        // A stopped timer has id 0, so the second test keeps a message with id 0 from being taken
        // for it.
        if (id == d_->m_playTimer && d_->m_playTimer != 0)
            OnPlayTick();
        else if (id == d_->m_relabelTimer && d_->m_relabelTimer != 0)
            RefreshTabLabels();
        else
            TabCtrl::OnTimer(id);
    });
}

unsigned CheckerTabWnd::HelpIdFromPoint(QPoint screenPoint) const
{
    return d_->m_activeView ? d_->m_activeView->HitTest(screenPoint) : 0;
}

void CheckerTabWnd::updateCommand(UINT id, CCmdUI* cmdUI)
{
    CheckerTabView* view = d_->m_activeView;
    const int kind = currentKind(d_->currentView());
    const bool hasView = d_->currentView() != nullptr;
    // Clears any earlier check mark first; the branches below that need one set it again.
    cmdUI->SetCheck(0);
    switch (id) {
    case ID_CHECKER_CLEAR_HISTORY: d_->m_history.UpdateClearCommand(cmdUI); return;
    // A counterpart command is offered only for the other two kinds. For a paint picture, kind 1,
    // line and cel are enabled and paint is not.
    case ID_CHECKER_LINE_TAB: cmdUI->Enable(hasView && (kind == 1 || kind == 2)); return;
    case ID_CHECKER_PAINT_TAB: cmdUI->Enable(hasView && (kind == 0 || kind == 2)); return;
    case ID_CHECKER_CEL_TAB: cmdUI->Enable(hasView && (kind == 0 || kind == 1)); return;
    case ID_CHECKER_SAVE: cmdUI->Enable(IsViewModified(view)); return;
    case ID_CHECKER_SAVE_ALL: {
        bool any = false;
        // IsViewModified stands left of the || so that it runs for every view even after one is
        // found modified; each call may also schedule a relabelling.
        for (CheckerTabView* v : d_->m_views)
            any = IsViewModified(v) || any;
        cmdUI->Enable(any);
        return;
    }
    case ID_CHECKER_SAVE_AS:
    case ID_CHECKER_CLOSE:
    case ID_CHECKER_CLOSE_ALL: cmdUI->Enable(view != nullptr); return;
    case ID_CHECKER_PLAY: cmdUI->Enable(view && d_->m_playTimer == 0); return;
    case ID_CHECKER_STOP: cmdUI->Enable(view && d_->m_playTimer != 0); return;
    case ID_CHECKER_PICTURE: cmdUI->Enable(hasView); return;
    case ID_CHECKER_OPEN_SHOWN: {
        bool shown = false;
        if (view) {
            const D2DViewData& data = view->viewData();
            shown = data.currentIndex < data.contexts.size() && !data.contexts[data.currentIndex]->isEmpty() &&
                    !data.currentSet().path.empty();
        }
        cmdUI->Enable(shown);
        return;
    }
    default: break;
    }
    if (id == ID_CHECKER_PREVIOUS || id == ID_CHECKER_NEXT || id == ID_CHECKER_REWIND_MARK ||
        id == ID_CHECKER_TURN_BACK_MARK) {
        if (!view)
            return theApp.OnUpdateDisabled(cmdUI);
        if (id == ID_CHECKER_REWIND_MARK)
            view->OnUpdateRewindMark(cmdUI);
        else if (id == ID_CHECKER_TURN_BACK_MARK)
            view->OnUpdateTurnBackMark(cmdUI);
        else
            view->OnUpdateStep(cmdUI);
        return;
    }
    if (id >= ID_CHECKER_LABEL_ALL && id <= ID_CHECKER_LABEL_TAIL_3) {
        cmdUI->SetRadio(d_->m_paneSection && d_->m_paneSection->tabLabelMode.get() == labelModeOf(id));
        return;
    }
    if (id == ID_CHECKER_ZOOM_COMBO && d_->m_zoomBar)
        d_->m_zoomBar->OnUpdateZoomCombo(cmdUI);
}

// The active view gets each command first, then this window's own ids, then the base class. With
// info set the caller only asks whether a handler exists, so own commands answer true without
// running.
bool CheckerTabWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (d_->m_activeView && d_->m_activeView->OnCmdMsg(id, code, extra, info))
        return true;
    const bool recent = id >= ID_CHECKER_RECENT_FIRST && id <= cmdLastRecent;
    const bool label = id >= ID_CHECKER_LABEL_ALL && id <= ID_CHECKER_LABEL_TAIL_3;
    // Commands are recognised by ranges, so an id added inside one of them is claimed here and no
    // longer reaches the base class, even without a case of its own.
    const bool own = recent || label || (id >= ID_CHECKER_CLEAR_HISTORY && id <= ID_CHECKER_ZOOM_COMBO) ||
                     (id >= ID_CHECKER_REWIND_MARK && id <= ID_CHECKER_NEXT) || id == ID_CHECKER_OPEN_SHOWN;
    if (!own)
        return TabCtrl::OnCmdMsg(id, code, extra, info);
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        if (info)
            return true;
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (recent) {
            if (id == ID_CHECKER_RECENT_FIRST)
                d_->m_history.UpdateMenu(cmdUI);
            return true;
        }
        // The frame-rate box and Open are always enabled.
        if (id == ID_CHECKER_OPEN || id == ID_CHECKER_FRAME_RATE)
            return cmdUI->Enable(true), true;
        guarded(__LINE__, [&] { updateCommand(id, cmdUI); });
        return true;
    }
    if (code != CN_COMMAND)
        return TabCtrl::OnCmdMsg(id, code, extra, info);
    if (info)
        return true;
    // Handled before the switch because its result is returned to the caller, while the other own
    // commands always report true.
    if (recent)
        return OnOpenRecentSet(id - ID_CHECKER_RECENT_FIRST);
    guarded(__LINE__, [&] {
        CheckerTabView* view = d_->m_activeView;
        switch (id) {
        case ID_CHECKER_CLEAR_HISTORY: d_->m_history.ClearWithPrompt(); break;
        case ID_CHECKER_OPEN: OnOpenImageSet(); break;
        case ID_CHECKER_CLOSE: CloseActiveTab(); break;
        case ID_CHECKER_CLOSE_ALL: CloseAllTabs(); break;
        case ID_CHECKER_SAVE: SaveActive(); break;
        case ID_CHECKER_SAVE_AS: SaveActiveAs(); break;
        case ID_CHECKER_SAVE_ALL: SaveAll(); break;
        case ID_CHECKER_LINE_TAB: OpenCounterpartTab(&CutPath::toLinePath); break;
        case ID_CHECKER_PAINT_TAB: OpenCounterpartTab(&CutPath::toPaintPath); break;
        case ID_CHECKER_CEL_TAB: OpenCounterpartTab(&CutPath::toCellPath); break;
        case ID_CHECKER_FRAME_RATE: OnFrameRateChosen(); break;
        case ID_CHECKER_PICTURE: OnPictureChosen(); break;
        case ID_CHECKER_ZOOM_COMBO:
            if (d_->m_zoomBar)
                d_->m_zoomBar->ApplyZoomText();
            break;
        case ID_CHECKER_PLAY: OnPlay(); break;
        case ID_CHECKER_STOP: OnStop(); break;
        case ID_CHECKER_PREVIOUS:
            if (view)
                view->PreviousPicture();
            break;
        case ID_CHECKER_NEXT:
            if (view)
                view->NextPicture();
            break;
        case ID_CHECKER_REWIND_MARK:
            if (view)
                view->ToggleRewindMark();
            break;
        case ID_CHECKER_TURN_BACK_MARK:
            if (view)
                view->ToggleTurnBackMark();
            break;
        case ID_CHECKER_OPEN_SHOWN: OnOpenShownImage(); break;
        default:
            // Label commands have no cases of their own and arrive here; other ids without a case
            // are accepted and do nothing.
            if (label)
                OnTabLabelMode(labelModeOf(id));
            break;
        }
    });
    return true;
}

} // namespace Kestrova
