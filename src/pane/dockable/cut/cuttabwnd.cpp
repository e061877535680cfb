/*
 * Runs the life of the open cut and the strip of pages that shows it. A private block holds the
 * cut model, the page windows and the strip's measurements, while the window class takes messages,
 * timers and commands and passes the work to it. Opening saves the old page states, loads the
 * model, rebuilds the tabs and starts the refresh timer; closing stops the timer and empties the
 * pages. Tab indexes shift when a cut has no line images, so two maps translate between page kinds
 * and tabs. Changes to the strip are made with its layout suppressed and laid out once afterwards.
 */
#include "pane/dockable/cut/cuttabwnd.h"

#include "dialog/build/build_options.h"
#include "document_view/tolmidocument.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"

#include "afx/bar/toolbar.h"
#include "afx/bar/toolbar_images.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/dock/docking.h"
#include "afx/wnd/menu.h"
#include "common/cut/cut_path.h"
#include "common/cut/replaced_notice.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/file_dialog.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "main/recent_file_lists.h"
#include "resource_ids.h"

#include "afx/doc/recent_file_list.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\cut\\cuttabwnd";
ErrorSite site(int line) { return {sourceName, line, {}, {}}; }

enum : UINT {
    // The sixteen recent-cut commands; the menu shows only the first.
    cmdLastRecentCut = ID_CUT_RECENT_FIRST + 15,
    idOpenTitle = 5897,
    // The label of page kind k is string firstLabelId + k, so kind 2 reads string 5986; the
    // strings have to stay in the order of the kinds.
    firstLabelId = 5984,
    cutFolderSection = 1,
};

// Cut switches in progress, shared by opening a cut and following a file:
// a switch that starts while another runs does nothing.
int g_cutSwitches = 0;

// first is true only for the guard that found the counter at 0: with one switch running, a second
// guard takes it from 1 to 2 and gets false. The destructor counts down in both cases, so an early
// return cannot leave the counter raised. A copy would count down twice, hence the deleted
// copying.
struct SwitchGuard {
    SwitchGuard() : first(g_cutSwitches++ == 0) {}
    ~SwitchGuard() { --g_cutSwitches; }
    SwitchGuard(const SwitchGuard&) = delete;
    SwitchGuard& operator=(const SwitchGuard&) = delete;
    const bool first;
};

Property::FileDialogSection& cutFolderDialog() { return *recentListSections()[cutFolderSection]; }

// Null unless the frame exists and has its window, so callers test one pointer for both.
MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

double devicePixelRatio(const CWnd* wnd)
{
    const QWidget* w = wnd ? wnd->widget() : nullptr;
    // Callers divide by this ratio, so it is never less than 1, also where there is no widget.
    return w ? std::max(1.0, w->devicePixelRatioF()) : 1.0;
}

// The room beside a tab's text: the tab margin, but never less than the
// style's own padding, inside which the strip draws the text (a placed tab
// narrower than that would clip its label).
int textMargin(const QTabBar* bar)
{
    // The style's value is the padding of both sides together, so half of it belongs to one side:
    // 24 gives 12. Without a strip to ask, 6 stands in.
    const int style = bar ? bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2 : 6;
    // A negative margin constant means that none was set, and the style's padding is then used
    // alone.
    if (CMFCTabCtrl::AFX_TAB_TEXT_MARGIN >= 0)
        return bar ? std::max(CMFCTabCtrl::AFX_TAB_TEXT_MARGIN, style) : CMFCTabCtrl::AFX_TAB_TEXT_MARGIN;
    return style;
}

int imageMargin() { return CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN >= 0 ? CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN : 4; }
} // namespace

// ---- the member block ------------------------------------------------------------

CutTabWndPrivate::CutTabWndPrivate(CutTabWnd* tabWnd, CutPath* cutPath, BuildPanelData* build)
    : owner(tabWnd), buildData(build), cut(&colorAccess, cutPath, build), pageLayout(tabWnd), view(&cut),
      referencePanel(cut.section->spoitPanel, colourPageId, ID_CUT_PAGE_LINE + colourKind),
      palettePanel(cut.section->palettePanel, palettePageId, ID_CUT_PAGE_LINE + paletteKind),
      tabWidth(int(12 * OS::dpiMulX())), tabMargin(imageMargin() + 2 * textMargin(nullptr))
{
    recentCuts.setList(theApp.recentCutFolders);
}

CutTabWndPrivate::~CutTabWndPrivate() = default;

bool CutTabWndPrivate::cutOpen() const { return cut.cutPath && cut.cutPath->isValid(); }

// The three image kinds share one window, so going from one to another changes what the list shows
// but not which window is visible.
CWnd* CutTabWndPrivate::pageOf(int kind)
{
    if (kind >= lineKind && kind <= celKind)
        return &view;
    if (kind == colourKind)
        return &referencePanel;
    if (kind == paletteKind)
        return &palettePanel;
    return nullptr;
}

// Switches to another cut. The order matters: the old cut's states are saved and its timer stopped
// while it is still the model's cut, and only then is the new one loaded. The tabs are rebuilt
// after the load, because whether there is a line tab depends on the files found.
void CutTabWndPrivate::OpenCut(const fos::wpath_class& folder)
{
    if (folder.empty())
        return;
    const SwitchGuard guard;
    if (!guard.first)
        return;
    // The open is one action: its steps refused for the folder replaced on
    // the way say so once.
    const ReplacedNotice action;
    // The name alone does not decide: when the folder behind it was replaced, the same path is
    // opened anew.
    if (cutOpen()) {
        // The open cut again does nothing while its name leads to it.
        if (cut.cutPath->dir() == folder && !cut.cutPath->isReplaced())
            return;
        SavePageStates();
    }
    // The timer is stopped before the model changes, so no tick can refresh a cut that is only
    // half loaded.
    if (refreshTimer != 0) {
        owner->KillTimer(refreshTimer);
        refreshTimer = 0;
    }
    const WaitCursor wait(true);
    // A failed load ends with no cut open. CloseCut does not look at the switch guard, so it works
    // inside this one.
    if (!cut.OpenCut(folder) || !cutOpen()) {
        CloseCut();
        return;
    }
    // The open's listing is the refresh that a pause for a job waited for
    // (a new cut after its import job opens here).
    skipPeriodicRefresh = false;
    MainFrame* frame = frameWithWindow();
    QWidget* frameWidget = frame ? frame->widget() : nullptr;
    // Painting is held only for a visible frame, and the same flag decides at the end whether the
    // whole frame or just the pane is repainted.
    const bool frameFrozen = frameWidget && frameWidget->isVisible();
    {
        const UpdatesOff frozen(frameFrozen ? frameWidget : nullptr);
        RunInErrorLadderBox(site(__LINE__), [&] {
            // The pane is hidden while the tabs are taken down and added again; ShowActivePage
            // shows it once they are complete.
            HidePaneIfVisible();
            referencePanel.RestoreState();
            palettePanel.RestoreState();
            if (frame)
                frame->OnUpdateFrameTitle(true);
            RebuildTabs();
            ShowActivePage();
            UpdateIconOnlyTabs();
            // The list window shows what the open has just listed: its
            // folder and take combos as well as its rows.
            if (cut.section->imageTabShown.get())
                view.ShowListed();
            view.RestoreScrollPos();
            // A value other than 0 means that the timer runs, which is what this function and
            // CloseCut test before they kill it.
            refreshTimer = owner->SetTimer(CutTabWnd::refreshTimer, CutTabWnd::refreshMs);
            // The cut was listed by its open: the other panes and the
            // sheets read it, the pane keeps its listing.
            theApp.NotifyCutFilesChanged(true);
        });
    }
    if (frameFrozen) {
        frameWidget->update();
    } else if (panel && panel->widget()) {
        panel->widget()->update();
    }
}

// Also ends a failed open, where there may be no valid cut; each step therefore copes with a cut
// that is already closed.
void CutTabWndPrivate::CloseCut()
{
    if (refreshTimer != 0) {
        owner->KillTimer(refreshTimer);
        refreshTimer = 0;
    }
    // The states have to be saved before cut.Close, because SavePageStates stores those of the
    // palette and reference pages only while the cut is open.
    if (cutOpen())
        SavePageStates();
    HidePaneIfVisible();
    cut.Close();
    palettePanel.CloseAllTabs();
    referencePanel.CloseAllTabs();
    if (MainFrame* frame = frameWithWindow())
        frame->OnUpdateFrameTitle(true);
    theApp.NotifyCutFilesChanged();
}

void CutTabWndPrivate::SavePageStates()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (cutOpen()) {
            palettePanel.SaveState();
            referencePanel.SaveState();
        }
        view.SaveScrollPos();
    });
}

void CutTabWndPrivate::HidePaneIfVisible()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (panel && panel->GetSafeHwnd() != nullHwnd && panel->IsVisible())
            panel->ShowPane(false, false, false);
    });
}

// Follows a file to its row: opens the file's cut, selects the page of the file's kind, sets the
// take folder and then selects the name. While an open cut shows the colour or palette page
// nothing happens, so following a file does not leave those pages.
void CutTabWndPrivate::SelectFile(const fos::wpath_class& path)
{
    if (path.empty() || (cutOpen() && !cut.section->imageTabShown.get()))
        return;
    // OpenCut takes and gives back its own guard. The guard below must come after this call, or
    // OpenCut would find a switch already running and return at once.
    OpenCut(CutPath::toCutDir(path));
    const SwitchGuard guard;
    if (!guard.first || !cutOpen() || !fos::is_regular(path) || path.filename().empty())
        return;
    // -1 stays for a file that is no image of the cut, and the range test below turns it away.
    int kind = -1;
    if (cut.cutPath->isLine(path))
        kind = lineKind;
    else if (cut.cutPath->isPaint(path))
        kind = paintKind;
    else if (cut.cutPath->isCell(path))
        kind = celKind;
    // A cut without line files has no line tab, so the lowest kind allowed is then paint.
    const int lowest = cut.hasLineFiles ? lineKind : paintKind;
    if (kind < lowest || kind > celKind)
        return;
    const fos::wpath_class parent = path.parent_path();
    if (parent.empty() || parent.filename().empty())
        return;
    // The take folder is the name of the file's direct parent: for a file in a folder "A" it is
    // "A", which has to be among the subfolders the cut lists.
    const fos::wpath_class name = parent.filename();
    if (!cut.HasSubFolder(name))
        return;
    // The page change is not recorded here, because SetKindAndSubFolder stores kind and folder
    // together in the next step; recording it would refresh the list once with the old folder.
    if (cut.section->imageKind.get() != kind)
        SelectPage(kind, false);
    if (cut.SetKindAndSubFolder(kind, name))
        ApplyPage();
    view.SelectFile(path.filename());
}

bool CutTabWndPrivate::Refresh()
{
    if (!cutOpen())
        return false;
    // A refresh asked for directly also ends the pause that SaveBuildOptions put on the periodic
    // one.
    skipPeriodicRefresh = false;
    // The page is restored only after a reload that returned true, and the result is true only if
    // both succeeded.
    return view.Reload() && RestorePage();
}

// ---- tabs and pages ----------------------------------------------------------------

void CutTabWndPrivate::RebuildTabs()
{
    // While this is set, RecalcLayout, AdjustTabs and PlaceTabs return at once. Without it each
    // removed or added tab would lay out the strip with widths that are not all measured yet.
    suppressTabLayout = true;
    {
        const UpdatesOff rebuild(owner->widget());
        // A negative index says that no tab is known as the expanded one, so UpdateIconOnlyTabs
        // does not collapse a tab by an index that belonged to the old strip.
        currentIndex = -10;
        tabOfKind.clear();
        kindOfTab.clear();
        RunInErrorLadderBox(site(__LINE__), [&] {
            owner->RemoveAllTabs();
            labelWidths.clear();
            BuildTabImages();
            // With no cut open the line tab is there too; only an open cut without line files
            // starts at paint. Paint is then tab 0 instead of tab 1, which is why the two maps are
            // filled here.
            const int first = !cutOpen() || cut.hasLineFiles ? lineKind : paintKind;
            int count = 0;
            for (int kind = first; kind < kindCount; ++kind) {
                labels[std::size_t(kind)] = LoadStringToWstr(firstLabelId + unsigned(kind));
                MeasureLabel(labels[std::size_t(kind)]);
                owner->AddTab(pageOf(kind), labels[std::size_t(kind)], UINT(kind), false);
                tabOfKind[kind] = count;
                kindOfTab[count] = kind;
                ++count;
            }
        });
    }
    suppressTabLayout = false;
    // Forced, because the tabs have changed even where the width is still the one last seen.
    UpdateTabMode(owner->widget() ? owner->widget()->width() : 0, true);
    // Comes after the suppression has ended, since it would do nothing before.
    owner->RecalcLayout();
}

// Gives -1 with no active tab or one missing from the map; callers test for a negative kind before
// they use it.
int CutTabWndPrivate::ActivePageKind() const
{
    const auto at = kindOfTab.find(owner->GetActiveTab());
    return at == kindOfTab.end() ? -1 : at->second;
}

// Sends the change notice itself, and only when the active index really moved. A tab that was
// active already counts as success without a notice, which keeps a restore inside a notice from
// going round again.
bool CutTabWndPrivate::activateTab(int tab)
{
    const int before = owner->GetActiveTab();
    if (!owner->SetActiveTab(tab))
        return false;
    if (owner->GetActiveTab() != before)
        owner->FireChangeActiveTab(tab);
    return true;
}

void CutTabWndPrivate::SelectPage(int kind, bool record)
{
    // The choice waits in a member because the change comes back through FireChangeActiveTab, and
    // OnActiveTabChanged reads it there.
    recordPageChange = record;
    const auto at = tabOfKind.find(kind);
    if (at != tabOfKind.end() && at->second != owner->GetActiveTab())
        activateTab(at->second);
}

void CutTabWndPrivate::OnActiveTabChanged(int tab)
{
    if (tab >= 0 && recordPageChange) {
        const auto at = kindOfTab.find(tab);
        OnPageActivated(at == kindOfTab.end() ? -1 : at->second);
        // The page has just been stored, so the restore inside ApplyPage asks for the tab that is
        // active already and fires no second notice.
        ApplyPage();
    }
    // The choice not to record holds for one change; recording is the rule again from here.
    recordPageChange = true;
    ShowPageWindows();
}

// Two flags keep three states: the image flag set means an image page, only the colour flag set
// means the colour page, and neither means the palette. An image page leaves the colour flag as it
// was, because RestorePage tests the image flag first.
void CutTabWndPrivate::OnPageActivated(int kind)
{
    if (kind < 0 || !cutOpen())
        return;
    if (kind == colourKind) {
        cut.SetImageTabShown(false);
        cut.SetColourTabShown(true);
    } else if (kind == paletteKind) {
        cut.SetImageTabShown(false);
        cut.SetColourTabShown(false);
    } else {
        cut.SetImageTabShown(true);
        view.SetImageKind(kind);
    }
}

bool CutTabWndPrivate::RestorePage()
{
    const Property::CutPanelSection& s = *cut.section;
    const int kind = s.imageTabShown.get() ? s.imageKind.get() : s.colourTabShown.get() ? colourKind : paletteKind;
    // The stored kind may have no tab, as when it is line and this cut has no line files; the
    // result is then false and the active tab stays.
    const auto at = tabOfKind.find(kind);
    return at != tabOfKind.end() && activateTab(at->second);
}

void CutTabWndPrivate::ApplyPage()
{
    if (!cutOpen())
        return;
    RestorePage();
    UpdateIconOnlyTabs();
    if (cut.section->imageTabShown.get())
        view.RefreshList();
}

void CutTabWndPrivate::ShowPageWindows()
{
    const int kind = ActivePageKind();
    if (kind < 0)
        return;
    // This test relies on the image kinds being numbered before the colour and palette kinds.
    const bool image = kind <= celKind;
    view.ShowWindow(image);
    referencePanel.ShowWindow(kind == colourKind);
    palettePanel.ShowWindow(kind == paletteKind);
}

void CutTabWndPrivate::ShowActivePage()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The pages get their rectangles before they and the pane are shown, so they do not appear
        // at an old size.
        LayoutPages(true);
        ShowPageWindows();
        if (panel && panel->GetSafeHwnd() != nullHwnd && !panel->IsVisible())
            panel->ShowPane(true, false, true);
    });
}

void CutTabWndPrivate::LayoutPages(bool force)
{
    CRect area;
    owner->GetWndArea(area);
    // The empty rectangle goes first so that the real one differs from the last one set even when
    // the pane has kept its size.
    if (force)
        pageLayout.SetRect(CRect());
    pageLayout.SetRect(area);
}

// ---- the strip -----------------------------------------------------------------------

void CutTabWndPrivate::BuildTabImages()
{
    if (imagesBuilt)
        return;
    CMFCToolBarImages& menuImages = CMFCToolBar::GetMenuImages();
    // The menu images may not be loaded yet. The flag is set only after this test, so the next
    // rebuild of the tabs tries again.
    if (menuImages.GetCount() == 0)
        return;
    imagesBuilt = true;
    const double ratio = devicePixelRatio(owner);
    // The image size is in device pixels and the strip's widths are not: an image 32 wide at a
    // ratio of 2 counts as 16.
    iconWidth = int(menuImages.GetImageSize().cx / ratio);
    images.clear();
    for (UINT command = ID_CUT_PAGE_LINE; command < ID_CUT_PAGE_LINE + kindCount; ++command) {
        const int image = CMFCToolBar::GetDefaultImage(command);
        if (image < 0)
            continue;
        QImage picture = menuImages.image(image);
        // Marks the picture's pixels as device pixels, so that Qt draws it at the size worked out
        // above and not enlarged.
        picture.setDevicePixelRatio(ratio);
        images.emplace_back(QPixmap::fromImage(picture));
    }
    owner->SetImageList(images);
    if (QTabBar* bar = owner->tabBar())
        bar->setIconSize(QSize(iconWidth, int(menuImages.GetImageSize().cy / ratio)));
}

void CutTabWndPrivate::MeasureLabel(const QString& label)
{
    const QTabBar* bar = owner->tabBar();
    if (!bar)
        return;
    // One width is added for each tab, in tab order. UpdateTabMode uses the widths only when their
    // number matches the number of tabs.
    labelWidths.push_back(QFontMetrics(bar->font()).horizontalAdvance(label));
}

// Decides from the strip's width whether every tab shows its label or only the active one does. An
// unchanged width is skipped unless forced, and the measurements are renewed before the decision,
// as PlaceTabs reads them later.
void CutTabWndPrivate::UpdateTabMode(int width, bool force)
{
    const int active = owner->GetActiveTab();
    if (active < 0)
        return;
    if (!force && width == lastWidth)
        return;
    lastWidth = width;
    const int n = owner->GetTabsNum();
    iconTabWidth = tabMargin + iconWidth + tabWidth;
    // Needs the iconTabWidth and lastWidth set just above.
    ComputeActiveTabWidth();
    if (int(labelWidths.size()) == n) {
        fullWidths.clear();
        // Neighbouring tabs overlap by tabWidth, so each adds its width less that, and the overlap
        // is counted once for the last. With tabWidth 12, iconTabWidth 56 and labels of 30 and 40
        // the full widths are 86 and 96 and the total is 12 + 74 + 84 = 170; a strip of 169 turns
        // compact.
        totalWidth = tabWidth;
        for (int i = 0; i < n; ++i) {
            fullWidths.push_back(labelWidths[std::size_t(i)] + iconTabWidth);
            totalWidth += fullWidths.back() - tabWidth;
        }
    }
    const bool compact = width < totalWidth;
    if (compact == compactTabs && !force)
        return;
    compactTabs = compact;
    suppressTabLayout = true;
    {
        const UpdatesOff rebuild(owner->widget());
        RunInErrorLadderBox(site(__LINE__), [&] {
            for (int j = 0; j < n; ++j) {
                // Only tabs whose state differs from the wanted one are touched: in a compact
                // strip the active tab has its label and the others just their icon, in a wide one
                // all have labels.
                const bool iconOnly = owner->IsTabIconOnly(j);
                if (compactTabs && j == active && iconOnly)
                    owner->SetTabIconOnly(j, false, false);
                else if (compactTabs && j != active && !iconOnly)
                    owner->SetTabIconOnly(j, true, true);
                else if (!compactTabs && iconOnly)
                    owner->SetTabIconOnly(j, false, false);
            }
        });
    }
    suppressTabLayout = false;
}

void CutTabWndPrivate::ComputeActiveTabWidth()
{
    const int active = owner->GetActiveTab();
    if (active < 0)
        return;
    const int n = owner->GetTabsNum();
    if (active < int(labelWidths.size()))
        activeTabWidth = labelWidths[std::size_t(active)] + iconTabWidth;
    else
        activeTabWidth = lastWidth - (n - 1) * iconTabWidth - tabWidth / 2;
}

void CutTabWndPrivate::UpdateIconOnlyTabs()
{
    // In a wide strip every tab has its label, so the active index is only noted for the time the
    // strip turns compact.
    if (!compactTabs) {
        currentIndex = owner->GetActiveTab();
        return;
    }
    suppressTabLayout = true;
    {
        const UpdatesOff rebuild(owner->widget());
        RunInErrorLadderBox(site(__LINE__), [&] {
            // The earlier tab is collapsed before the new one is expanded. When both are the same
            // tab, the second call undoes the first; the other way round it would end without its
            // label.
            if (currentIndex >= 0)
                owner->SetTabIconOnly(currentIndex, true, true);
            currentIndex = owner->GetActiveTab();
            if (currentIndex >= 0)
                owner->SetTabIconOnly(currentIndex, false, false);
        });
    }
    suppressTabLayout = false;
    // The active tab's width follows the new label and has to be known before the layout places
    // the tabs.
    ComputeActiveTabWidth();
    owner->RecalcLayout();
}

// ---- the window ------------------------------------------------------------------------

CutTabWnd::CutTabWnd(CutPath* cutPath, BuildPanelData* buildData)
    : d_(std::make_unique<CutTabWndPrivate>(this, cutPath, buildData))
{
    // The pages are the tab window's own: a rebuild removes every tab and
    // adds it again over the same three windows, which must stay alive.
    SetOwnerPlacesPages(true);
}

CutTabWnd::~CutTabWnd()
{
    // The pages go before the control's widget would take them along.
    for (CWnd* page : {static_cast<CWnd*>(&d_->palettePanel), static_cast<CWnd*>(&d_->referencePanel),
                       static_cast<CWnd*>(&d_->view)})
        if (page->GetSafeHwnd() != nullHwnd)
            page->DestroyWindow();
}

bool CutTabWnd::CreateInPane(CDockablePane* pane)
{
    if (!Create(STYLE_3D, pane, idControl, LOCATION_TOP))
        return false;
    // Set only after the creation succeeded. While OnCreate runs, panel is therefore not set yet,
    // and the functions that hide or show the pane test it first.
    d_->panel = pane;
    return true;
}

int CutTabWnd::OnCreate(CREATESTRUCT* cs)
{
    if (TabCtrl::OnCreate(cs) == -1)
        return -1;
    if (!d_)
        return 0;
    int result = -1;
    RunInErrorLadderBox(site(__LINE__), [&] {
        EnableActiveTabCloseButton(false);
        HideNoTabs(true);
        SetTabBorderSize(0, true);
        SetTabMaxWidth(int(3000 / devicePixelRatio(this)));
        if (QTabBar* bar = tabBar())
            bar->setFont(OS::Font::libraryFonts().regular);
        // The constructor had no strip to ask and took the default padding; the margin is worked
        // out again now that the strip and its style exist.
        d_->tabMargin = imageMargin() + 2 * textMargin(tabBar());
        // Activations reported by the strip end in the same function that activateTab calls, so
        // both ways of changing the page are handled alike.
        onActivated = [this](int tab) { FireChangeActiveTab(tab); };
        if (!d_->view.Create(this))
            return;
        for (PanelBase* page :
             {static_cast<PanelBase*>(&d_->referencePanel), static_cast<PanelBase*>(&d_->palettePanel)}) {
            if (!page->CreatePanel(this))
                return;
            page->EnableGripper(false);
            page->widget()->show();
        }
        d_->pageLayout.Clear();
        for (CWnd* page : {static_cast<CWnd*>(&d_->view), static_cast<CWnd*>(&d_->referencePanel),
                           static_cast<CWnd*>(&d_->palettePanel)}) {
            // The pages lie over each other: only the last fill empties
            // the rectangle.
            const LayoutRow row = singleRow(page, LayoutRow::Fill, 0);
            d_->pageLayout.AddRow(page == &d_->palettePanel ? row : overlaid(row));
        }
        // Adds the row that places the list in its page, which needs the view and its list window
        // to have been made above.
        d_->view.ResetLayout();
        result = 0;
    });
    return result;
}

void CutTabWnd::OnSize(UINT type, int cx, int cy)
{
    // A width of 0 is left to the base class, so it does not switch the strip to compact or become
    // the last width seen.
    if (cx > 0 && d_ && GetSafeHwnd() != nullHwnd) {
        // The mode is settled before the base class lays out the strip. The pages come last,
        // because their area is what the finished strip leaves.
        d_->UpdateTabMode(cx, false);
        TabCtrl::OnSize(type, cx, cy);
        RecalcLayout();
        d_->LayoutPages(false);
        return;
    }
    TabCtrl::OnSize(type, cx, cy);
}

void CutTabWnd::OnTimer(UINT_PTR id)
{
    // Both names here are the fixed timer ids of the class; the members of the same names in d_
    // tell whether a timer is running.
    if (id != refreshTimer && id != viewTimer) {
        TabCtrl::OnTimer(id);
        return;
    }
    // A tick that falls into the routing of a command is dropped. Neither timer is stopped by
    // that, so the work is done at a later tick.
    if (MainFrame::routingCommand)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (id == refreshTimer) {
            if (!d_->skipPeriodicRefresh)
                d_->Refresh();
            return;
        }
        ShowDocumentStates();
    });
}

void CutTabWnd::ShowDocumentStates()
{
    // The timer is killed at its first handled tick, so one title change leads to one pass over
    // the rows and not to a repeated one.
    if (d_->viewTimer != 0) {
        KillTimer(d_->viewTimer);
        d_->viewTimer = 0;
    }
    if (d_->cutOpen() && d_->cut.section->imageTabShown.get())
        d_->view.RefreshRowStates();
}

bool CutTabWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (d_) {
        // The view is asked whichever page is active, so the commands on all cels also work from
        // the colour and palette pages. Those two pages are asked only while they are active, and
        // the tab window's own map comes last.
        if (d_->view.GetSafeHwnd() != nullHwnd && d_->view.OnCmdMsg(id, code, extra, info))
            return true;
        const int kind = d_->ActivePageKind();
        if (kind == CutTabWndPrivate::colourKind && d_->referencePanel.GetSafeHwnd() != nullHwnd &&
            d_->referencePanel.OnCmdMsg(id, code, extra, info))
            return true;
        if (kind == CutTabWndPrivate::paletteKind && d_->palettePanel.GetSafeHwnd() != nullHwnd &&
            d_->palettePanel.OnCmdMsg(id, code, extra, info))
            return true;
    }
    return CCmdTarget::OnCmdMsg(id, code, extra, info);
}

// The base class places the tabs its own way first and PlaceTabs then corrects their rectangles.
// AdjustTabs does the same, since either call would otherwise bring the base class's widths back.
void CutTabWnd::RecalcLayout()
{
    if (!d_ || d_->suppressTabLayout)
        return;
    TabCtrl::RecalcLayout();
    PlaceTabs();
}

void CutTabWnd::AdjustTabs()
{
    if (!d_ || d_->suppressTabLayout)
        return;
    TabCtrl::AdjustTabs();
    PlaceTabs();
}

void CutTabWnd::PlaceTabs()
{
    if (!d_ || d_->suppressTabLayout)
        return;
    const CutTabWndPrivate& p = *d_;
    const int active = GetActiveTab();
    const int n = GetTabsNum();
    // A wide strip takes each tab's width from fullWidths, so nothing is placed until there is one
    // for every tab.
    if (active < 0 || (!p.compactTabs && int(p.fullWidths.size()) < n))
        return;
    CRect first;
    GetTabRect(0, first);
    const int start = first.left;
    // An icon-only tab's step to the next tab, and the active tab's width.
    // The strip shows each tab up to the next one's left edge, and the last
    // tab as far as it reaches, so a tab shows its whole icon when it shows
    // the style's padding and the icon. A compact strip narrower than its
    // tabs gives way in this order: the icon-only tabs step closer while
    // each shows its whole icon, then the active tab's label is cut short
    // (down to its icon), and only a strip too narrow even for that lets
    // the icons overlap, down to half an icon each.
    int iconStep = p.iconTabWidth - p.tabWidth;
    int activeWidth = p.activeTabWidth;
    const QTabBar* bar = tabBar();
    const int iconLeft = bar ? bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2 : 0;
    // The least a tab must show for its icon to be whole: with 12 left of the icon and an icon of
    // 16 this is 30. It is never more than the normal step.
    const int wholeIcon = std::min(iconStep, iconLeft + p.iconWidth + 2);
    // The lambda reads activeWidth by reference, so the tabs are placed with the value left by the
    // shrinking below.
    const auto widthOf = [&](int i) {
        return p.compactTabs ? (i == active ? activeWidth : p.iconTabWidth) : p.fullWidths[std::size_t(i)];
    };
    if (p.compactTabs && n > 1 && p.lastWidth > 0) {
        // Where the last tab ends when it shows no more than it needs.
        const auto tooWide = [&] {
            int x = start;
            // Adds up the steps of all tabs but the last, whose visible part is added in the
            // comparison after the loop.
            for (int i = 0; i + 1 < n; ++i)
                x += i == active ? activeWidth - p.tabWidth : iconStep;
            return x + (n - 1 == active ? activeWidth - p.tabWidth : wholeIcon) > p.lastWidth;
        };
        // With the strip starting at 0, three tabs, the first active with a width of 86, tabWidth
        // 12, a step of 44 and wholeIcon 30, the tabs need 74 + 44 + 30 = 148. In a strip of 140
        // the step goes down to 36, where 74 + 36 + 30 just fits.
        while (iconStep > wholeIcon && tooWide())
            --iconStep;
        // In a strip of 120 the step has reached 30 and the tabs still need 134, so the active tab
        // is narrowed from 86 to 72. It stops at 42, which still shows its icon.
        while (activeWidth > wholeIcon + p.tabWidth && tooWide())
            --activeWidth;
        // Never less than 1, so that two tabs cannot start at the same place even with no icon
        // width known.
        const int leastStep = std::max(1, p.iconWidth / 2);
        while (iconStep > leastStep && tooWide())
            --iconStep;
    }
    int x = start;
    for (int i = 0; i < n; ++i) {
        CRect rect;
        GetTabRect(i, rect);
        // A tab with an empty rectangle is passed over and takes no room, so the next one moves up
        // to its place.
        if (rect.IsRectEmpty())
            continue;
        int width = widthOf(i);
        // The last tab of a compact strip ends at the strip's edge where
        // its icon (or label) still shows whole.
        if (p.compactTabs && i == n - 1 && p.lastWidth > 0)
            width = std::min(width, std::max(i == active ? activeWidth - p.tabWidth : wholeIcon, p.lastWidth - x));
        rect.left = x;
        rect.right = x + width;
        SetTabRect(i, rect);
        // The next tab starts before this one ends, by tabWidth in the normal case and by more
        // where the step was reduced.
        x += p.compactTabs && i != active ? iconStep : width - p.tabWidth;
    }
}

void CutTabWnd::FireChangeActiveTab(int tab)
{
    if (GetSafeHwnd() == nullHwnd || !d_)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] { d_->OnActiveTabChanged(tab); });
}

// ---- what the pane, the frame and the application ask ----------------------------------

void CutTabWnd::CloseCut()
{
    RunInErrorLadderBox(site(__LINE__), [&] { d_->CloseCut(); });
}

void CutTabWnd::OpenCutAndRepaint(const fos::wpath_class& folder)
{
    if (folder.empty())
        return;
    // A cut half opened by a failure is closed again.
    if (!RunInErrorLadderBox(site(__LINE__), [&] {
            d_->OpenCut(folder);
            Invalidate(true);
        }))
        CloseCut();
}

void CutTabWnd::SelectFileAndRepaint(const fos::wpath_class& file)
{
    // As with opening, an error on the way closes the cut, so none is left half switched.
    if (!RunInErrorLadderBox(site(__LINE__), [&] {
            d_->SelectFile(file);
            Invalidate(true);
        }))
        CloseCut();
}

// A file is taken only while a cut is open. The page must accept the file before it is brought
// forward, and that change is recorded, so the cut comes back to this page; an error or a refused
// file gives false. OpenDroppedPalette works the same way with the palette page.
bool CutTabWnd::OpenDroppedImage(const fos::wpath_class& path)
{
    if (!d_->cutOpen() || path.empty())
        return false;
    bool taken = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!d_->referencePanel.OpenImageFile(path))
            return;
        d_->SelectPage(CutTabWndPrivate::colourKind, true);
        Invalidate(true);
        taken = true;
    });
    return taken;
}

bool CutTabWnd::OpenDroppedPalette(const fos::wpath_class& path)
{
    if (!d_->cutOpen() || path.empty())
        return false;
    bool taken = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!d_->palettePanel.OpenPaletteFile(path))
            return;
        d_->SelectPage(CutTabWndPrivate::paletteKind, true);
        Invalidate(true);
        taken = true;
    });
    return taken;
}

void CutTabWnd::RestoreLastCut()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        Property::FileDialogSection& section = cutFolderDialog();
        const fos::wpath_class last = section.path.get();
        if (last.empty())
            return;
        // A stored folder that is gone or is no longer the root of a cut is forgotten, so the next
        // start does not try it again.
        if (File::chkFolder(last, 0) && CutPath::isCutRoot(last))
            d_->OpenCut(last);
        else
            section.path.reset();
    });
}

bool CutTabWnd::SaveState()
{
    // With no cut open this stores an empty path, and RestoreLastCut then opens nothing.
    cutFolderDialog().path.set(GetCutDir());
    // The pages hand over their states before the project is saved, and also when the project is
    // then left unwritten.
    d_->SavePageStates();
    // A cut whose folder was moved or replaced keeps its project file
    // unwritten without a word here: the exit and the session's end record
    // the panes' states on their way out, and the cut's close says it once.
    if (d_->cut.cutPath && d_->cut.cutPath->isReplaced())
        return false;
    return d_->cut.SaveProject();
}

void CutTabWnd::RefreshPages()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        d_->view.ResetLayout();
        if (d_->referencePanel.GetSafeHwnd() != nullHwnd)
            d_->referencePanel.RefreshPanel();
        if (d_->palettePanel.GetSafeHwnd() != nullHwnd)
            d_->palettePanel.RefreshPanel();
    });
}

bool CutTabWnd::LoadToolBars(const IconDLL& icons)
{
    bool loaded = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The chain stops at the first page that fails, so the pages after it are not asked to
        // load their bars.
        loaded = d_->view.ReloadToolbars(icons) && d_->referencePanel.LoadToolBar(icons) &&
                 d_->palettePanel.LoadToolBar(icons);
    });
    return loaded;
}

void CutTabWnd::ClearToolBarImages()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        d_->view.ClearToolbarImages();
        d_->referencePanel.ClearToolBarImages();
        d_->palettePanel.ClearToolBarImages();
    });
}

void CutTabWnd::RedrawActivePage(bool erase)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        const int kind = d_->ActivePageKind();
        if (kind < 0)
            return;
        if (kind <= CutTabWndPrivate::celKind)
            d_->view.Redraw(erase);
        else if (kind == CutTabWndPrivate::colourKind)
            d_->referencePanel.Redraw(erase);
        else
            d_->palettePanel.Redraw(erase);
    });
}

void CutTabWnd::DestroyThumbnailWindow()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (d_->cut.thumbnail.GetSafeHwnd() != nullHwnd)
            d_->cut.thumbnail.DestroyWindow();
    });
}

void CutTabWnd::SaveBuildOptions()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!d_->cutOpen())
            return;
        if (d_->buildData && d_->buildData->options())
            d_->buildData->options()->Save(false);
        // Holds back the periodic refresh until a cut is opened or a refresh is asked for
        // directly. With no cut open the function has returned before this and no pause begins.
        d_->skipPeriodicRefresh = true;
    });
}

bool CutTabWnd::Refresh()
{
    bool changed = false;
    RunInErrorLadderBox(site(__LINE__), [&] { changed = d_->Refresh(); });
    return changed;
}

fos::wpath_class CutTabWnd::GetCutDir() const { return d_->cutOpen() ? d_->cut.cutPath->dir() : fos::wpath_class(); }

int CutTabWnd::HelpIdAt(QPoint screenPoint) const
{
    const int kind = d_->ActivePageKind();
    if (kind < 0)
        return 0x10000 + int(idControl);
    if (kind <= CutTabWndPrivate::celKind) {
        const int child = d_->view.HelpHitTest(screenPoint);
        // A hit inside the list wins over the page's own id, which is the offset plus the page's
        // command id: kind 1 gives 0x10000 + ID_CUT_PAGE_LINE + 1.
        return child != 0 ? child : 0x10000 + int(ID_CUT_PAGE_LINE) + kind;
    }
    return 0x10000 + int(ID_CUT_PAGE_LINE) + kind;
}

bool CutTabWnd::IsPaletteTabActive() const { return d_->ActivePageKind() == CutTabWndPrivate::paletteKind; }
bool CutTabWnd::IsColourTabActive() const { return d_->ActivePageKind() == CutTabWndPrivate::colourKind; }

// The active page alone gets the wheel, and 1 or 0 tells whether it took it; with no page active
// the answer is 0.
LRESULT CutTabWnd::ForwardMouseWheel(UINT flags, short delta, QPoint screenPoint)
{
    const int kind = d_->ActivePageKind();
    if (kind < 0)
        return 0;
    if (kind <= CutTabWndPrivate::celKind)
        return d_->view.PassWheelToList(flags, delta, screenPoint) ? 1 : 0;
    const CPoint at(screenPoint.x(), screenPoint.y());
    if (kind == CutTabWndPrivate::colourKind)
        return d_->referencePanel.OnMouseWheel(flags, delta, at) ? 1 : 0;
    return d_->palettePanel.OnMouseWheel(flags, delta, at) ? 1 : 0;
}

bool CutTabWnd::DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect)
{
    return d_->referencePanel.GetSafeHwnd() != nullHwnd && d_->referencePanel.DrawCaughtColors(painter, button, rect);
}

QString CutTabWnd::GetColorText(unsigned index) const { return d_->referencePanel.GetColorText(index); }

const QString& CutTabWnd::GetColorName(std::uint32_t color, bool currentGroup) const
{
    return d_->palettePanel.GetColorName(color, currentGroup);
}

ColorDataWnd* CutTabWnd::FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list)
{
    // While another page is in front, the palette's entries are hidden and a point on the screen
    // cannot mean one of them.
    if (!IsPaletteTabActive())
        return nullptr;
    return d_->palettePanel.FindColorEntry(screenPoint, groupIndex, list);
}

// ---- commands ------------------------------------------------------------------------------

void CutTabWnd::OnOpenCut()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        fos::wpath_class chosen;
        if (!Dialog::openFolder(chosen, cutFolderDialog(), LoadStringToWstr(idOpenTitle), this))
            return;
        // The folder chosen may not be the cut's own, so it is turned into the cut's folder first;
        // an empty result ends the command.
        const fos::wpath_class folder = CutPath::toCutDir(chosen);
        if (folder.empty())
            return;
        std::vector<fos::wpath_class> upgraded;
        // The upgrade of an old cut has to succeed before the switch starts. When it returns
        // false, the cut that is open stays open.
        if (!theApp.UpgradeOldCut(folder, upgraded))
            return;
        OpenCutAndRepaint(folder);
    });
}

void CutTabWnd::OnOpenRecentCut(UINT id)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        const std::uint32_t index = id - ID_CUT_RECENT_FIRST;
        fos::wpath_class path;
        // The path is copied out here because the removal below shifts the entries, after which
        // the index would name another cut. Choosing the cut that is already open leaves the list
        // as it is.
        if (!d_->recentCuts.GetExistingPath(index, path) || path == GetCutDir())
            return;
        if (CRecentFileList* list = d_->recentCuts.list())
            list->Remove(int(index));
        OpenCutAndRepaint(path);
    });
}

void CutTabWnd::OnUpdateRecentCut(CCmdUI* ui) { d_->recentCuts.UpdateMenu(ui); }

void CutTabWnd::OnClearHistory()
{
    RunInErrorLadderBox(site(__LINE__), [&] { d_->recentCuts.ClearWithPrompt(); });
}

void CutTabWnd::OnUpdateClearHistory(CCmdUI* ui) { d_->recentCuts.UpdateClearCommand(ui); }

void CutTabWnd::OnCloseCut() { CloseCut(); }

void CutTabWnd::OnUpdateUsable(CCmdUI* ui) { ui->Enable(d_->cut.IsUsable()); }

void CutTabWnd::OnExportCels()
{
    // Started once the command's routing has returned, as the application's
    // batch commands are: the export progress dialog skips its timer ticks
    // while a command routes, so run inside the routing it never began.
    QTimer::singleShot(0, qApp, [] { theApp.ExportCurrentCut(); });
}

void CutTabWnd::OnUpdateExportCels(CCmdUI* ui) { ui->Enable(d_->cut.IsUsable() && d_->cut.hasCelFiles); }

void CutTabWnd::OnDocumentTitleChanged()
{
    if (!d_->cutOpen())
        return;
    // Each further change starts the wait again, so a quick run of title changes ends in one pass
    // over the rows, after the last of them.
    if (d_->viewTimer != 0)
        KillTimer(d_->viewTimer);
    d_->viewTimer = SetTimer(viewTimer, viewMs);
}

void CutTabWnd::OnSelectPage(UINT id)
{
    const int kind = int(id - ID_CUT_PAGE_LINE);
    // Without line files there is no line page to go to, so the command ends before the strip is
    // asked.
    if (kind == CutTabWndPrivate::lineKind && !d_->cut.hasLineFiles)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] { d_->SelectPage(kind, true); });
}

void CutTabWnd::OnUpdateSelectPage(CCmdUI* ui)
{
    const int kind = int(ui->m_nID - ID_CUT_PAGE_LINE);
    if (kind == CutTabWndPrivate::lineKind && !d_->cut.hasLineFiles) {
        // In a menu the item is removed altogether, and nothing more may be set on it afterwards.
        // Where there is no menu, as with a button, it is disabled and unchecked instead.
        if (ui->m_pMenu) {
            ui->m_pMenu->DeleteMenu(ui->m_nID, MF_BYCOMMAND);
            return;
        }
        ui->Enable(false);
        ui->SetCheck(0);
        return;
    }
    ui->Enable(true);
    ui->SetCheck(d_->ActivePageKind() == kind ? 1 : 0);
}

const MessageMap* CutTabWnd::GetThisMessageMap()
{
    // The ranges work by number: OnOpenRecentCut and OnSelectPage subtract the first id to get an
    // index or a page kind, so the ids between the ends have to stay in sequence and the page ids
    // in the order of the kinds. The recent cuts have an update entry for the first id alone.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CutTabWnd::OnOpenCut>(ID_CUT_OPEN),
        onCommandRange<&CutTabWnd::OnOpenRecentCut>(ID_CUT_RECENT_FIRST, cmdLastRecentCut),
        onUpdate<&CutTabWnd::OnUpdateRecentCut>(ID_CUT_RECENT_FIRST),
        onCommand<&CutTabWnd::OnClearHistory>(ID_CUT_CLEAR_HISTORY),
        onUpdate<&CutTabWnd::OnUpdateClearHistory>(ID_CUT_CLEAR_HISTORY),
        onCommand<&CutTabWnd::OnCloseCut>(ID_CUT_CLOSE),
        onUpdate<&CutTabWnd::OnUpdateUsable>(ID_CUT_CLOSE),
        onCommand<&CutTabWnd::OnExportCels>(ID_CUT_EXPORT_CELS),
        onUpdate<&CutTabWnd::OnUpdateExportCels>(ID_CUT_EXPORT_CELS),
        onCommand<&CutTabWnd::OnDocumentTitleChanged>(ID_CUT_FILES_CHANGED),
        onCommandRange<&CutTabWnd::OnSelectPage>(ID_CUT_PAGE_LINE, ID_CUT_PAGE_PALETTE),
        onUpdateRange<&CutTabWnd::OnUpdateSelectPage>(ID_CUT_PAGE_LINE, ID_CUT_PAGE_PALETTE),
    };
    static constexpr MessageMap map{&TabCtrl::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
