// The digitalise page: its tabs, panes, layout, record buttons, data
// exchange and the one pending preview timer.
#include "dialog/import/import_page_digitalize.h"

#include "d2d/d2dresource/d2dbmpview.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/import_wizard.h"
#include "dialog/import/importpreviewdlg.h"
#include "dialog/import/tab/digitalize_rules.h"
#include "frame_window/mainframe.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "afx/dlg/tab_ctrl.h"
#include "common/error/control_command_ladder.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "resource_ids.h"

#include <QCursor>
#include <QWidget>

namespace Kestrova {

namespace {

constexpr UINT tabId = IDC_TAB, cellComboId = IDC_COMBO_1, drawingListId = IDC_LIST_1;
constexpr UINT sourceId = IDC_LABEL_4, middleId = IDC_LABEL_5, rightId = IDC_LABEL_6;
// In milliseconds. A further request within this time restarts the wait, so a burst of clicks
// leads to one preview.
constexpr UINT clickDelay = 50;

ErrorSite site(int line) { return ErrorSite{"src\\dialog\\import\\importpagedigitalize", line, QString(), QString()}; }

// The widths of both layouts, measured at the first switch of the process.
struct PaneLayout {
    // Stays true until ApplyPaneLayout has measured; after that the widths are kept for later
    // pages as well.
    bool first = true;
    // Zero means not measured, and ApplyPaneLayout leaves the windows alone while any of the four
    // is zero.
    int sheetTwo = 0, sheetThree = 0, pageTwo = 0, pageThree = 0;
};
PaneLayout& paneLayout()
{
    static PaneLayout layout;
    return layout;
}

// An effect counts only when it is switched on, and the limits themselves are still within range:
// 100 gives false, 101 gives true, and 150 with the effect off gives false.
bool effectBeyondLimit(const ImportOption& o)
{
    const auto beyond = [](bool on, std::int32_t v) { return on && (v < -100 || v > 100); };
    return beyond(o.brightnessOn, o.brightnessValue) || beyond(o.contrastOn, o.contrastValue) ||
           beyond(o.sharpnessOn, o.sharpnessValue);
}

} // namespace

// ---------------------------------------------------------------- panes

void DigitalizePane::Clear() { wnd.Clear(); }

void DigitalizePane::SetNavigable(bool nav, bool scroll, bool click)
{
    navigable = nav;
    scrollReports = scroll;
    clickReports = click;
}

void DigitalizePane::ShowBitmap(ViewBitmap& image, float centreX, float centreY, float scale)
{
    wnd.ShowBitmap(image, SIMD::PointF(centreX, centreY), scale);
}

void DigitalizePane::SelectRect(const SIMD::Rect& rect) { wnd.SelectRect(rect, RegionReplace); }
void DigitalizePane::SelectExceptColor(std::uint32_t colour) { wnd.SelectExceptColor(colour, RegionReplace); }
void DigitalizePane::ClearSelection() { wnd.ClearSelection(); }

// With fit set, the centre and scale passed in are ignored. Otherwise a centre of (-1, -1) keeps
// the current one: SetScale(-1, -1, 2, false) doubles the size about the present centre. Both
// values must be -1; (-1, 30) is used as a real point.
void DigitalizePane::SetScale(float centreX, float centreY, float scale, bool fit)
{
    if (fit) {
        wnd.UpdateView(SIMD::PointF(-1.0f, -1.0f), 0.0f);
        return;
    }
    const SIMD::PointF centre = centreX == -1.0f && centreY == -1.0f ? wnd.GetCenter() : SIMD::PointF(centreX, centreY);
    wnd.SetScaleAt(centre, scale, false, true);
}

// ----------------------------------------------------------------- page

CImportPageDigitalize::CImportPageDigitalize(ImportData& data, ImportPreviewDlg& preview)
    : CPropertyPage(IDD_IMPORT_PAGE_DIGITALIZE), importData(data), option(data.data.switches.options),
      previewDlg(preview), showWholePreview(Property::theProp.mainSection.digitalizeWholePreview.get()),
      modeTab(data, this), filterTab(data, this), changeTab(data, this), widthTab(data, this), eraseDustTab(data, this),
      darkLineTab(data, this), repairLineTab(data, allTraceLinesVisible, repairPending, this)
{
}

// The listener is removed before the window is destroyed, so a pane cannot call back into a page
// that is being torn down. Panes that never got a window are skipped.
CImportPageDigitalize::~CImportPageDigitalize()
{
    for (D2DBmpWnd* pane : {&sourcePane, &middlePane, &rightPane}) {
        pane->listener = nullptr;
        if (pane->GetSafeHwnd() != nullHwnd)
            pane->DestroyWindow();
    }
}

// The order is fixed: RebuildTabs uses the index here as the DigitalizeRules::Tab value and as the
// offset from the first caption string. A new tab has to be put in at the same place in all three.
std::array<DigitalizeTabDlg*, 7> CImportPageDigitalize::tabs()
{
    return {&modeTab, &filterTab, &changeTab, &widthTab, &eraseDustTab, &darkLineTab, &repairLineTab};
}

bool CImportPageDigitalize::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The wizard's preview is made with the first page that shows it.
        if ((previewDlg.GetSafeHwnd() == nullHwnd) && sheet())
            previewDlg.Create(sheet());
        WatchSheetActivation(*this, [this] { OnActivate(); });
        // A tab or pane that cannot be created ends the set-up before firstExchange is cleared,
        // which keeps commands, tab changes and preview requests switched off.
        for (DigitalizeTabDlg* tab : tabs())
            if (!tab->Create(this))
                return;
        // The panes stand where the template's placeholders are.
        for (D2DBmpWnd* pane : {&sourcePane, &middlePane, &rightPane}) {
            const UINT id = pane == &sourcePane ? sourceId : pane == &middlePane ? middleId : rightId;
            CWnd* holder = GetDlgItem(id);
            if (!pane->Create(this, id))
                return;
            if (holder && holder->widget()) {
                pane->widget()->setGeometry(holder->widget()->geometry());
                holder->widget()->hide();
            }
            pane->listener = this;
        }
        // A click on the source drawing places the preview rectangle.
        sourcePane.view->imageCursor = QCursor(Qt::CrossCursor);
        // As firstExchange is still set, the page's part of this exchange merely fetches the tab
        // control, which RebuildTabs needs.
        UpdateAll(true);
        RebuildTabs();
        // The tab dialogs stand 10 to the right of the first tab and 4 below it: a tab at left 0,
        // top 2, height 20 puts them at (10, 26).
        const QRect r = tabControl ? tabControl->GetItemRect(0) : QRect();
        for (DigitalizeTabDlg* tab : tabs())
            tab->widget()->move(r.left() + 10, r.top() + r.height() + 4);
        for (UINT id : {592u, 593u})
            if (CWnd* w = GetDlgItem(id); w && w->widget())
                w->widget()->hide();
        // From here on the exchange moves real values, so the load on the next line is the first
        // to fill the page's controls.
        firstExchange = false;
        UpdateAll(false);
    });
    return true;
}

void CImportPageDigitalize::DoDataExchange(CDataExchange* dx)
{
    // The first pass must not read the check boxes, since they have not been given the page's
    // values yet.
    if (firstExchange) {
        tabControl = item<CTabCtrl>(tabId);
        return;
    }
    DDX_Check(dx, IDC_CHECK_1, showWholePreview);
    DDX_Check(dx, IDC_CHECK_3, wholeDisplay);
    DDX_Check(dx, IDC_CHECK_2, emphasis);
    DDX_Radio(dx, IDC_RADIO_1, viewChoice);
    const bool lineImages = importData.data.switches.withLineImages;
    // True only if there are line images, binarize is on and twoValueLine is off. With any of
    // these missing, an emphasis of 1 is turned into 2 on saving.
    const bool greyLines = lineImages && option.binarize && !option.twoValueLine;
    if (dx->m_bSaveAndValidate) {
        // Emphasis of the solid lines means something only for grey lines;
        // elsewhere it marks what is not black.
        if (emphasis == 1 && !greyLines)
            emphasis = 2;
        // Saving ends here. What follows derives captions and visibility from the stored values
        // and is for loading only.
        option.Validate(Property::theProp.importOption);
        return;
    }
    // Both values are worked out anew on each load. UpdateAll lets the page do this before the
    // tabs exchange, and the repair tab was constructed with the two members.
    allTraceLinesVisible = threePanes || viewChoice == 0 ? 1 : 0;
    repairPending = cache.repaired.HasBitmap() ? 0 : 1;
    // The caption names the layout a click leads to, not the present one.
    SetDlgItemText(IDC_BUTTON_2, LoadStringToWstr(threePanes ? IDS_DIGITIZE_TWO_PANES : IDS_DIGITIZE_THREE_PANES));
    const auto show = [this](UINT id, bool shown) {
        if (CWnd* w = GetDlgItem(id); w && w->widget())
            w->widget()->setVisible(shown);
    };
    const bool hasImage = sourceShowsImage();
    // Without an image the panes are emptied too, so no picture of an earlier drawing stays
    // behind.
    if (!hasImage) {
        for (UINT id : {512u, 513u, 514u, 1537u})
            show(id, false);
        for (D2DBmpWnd* pane : {&sourcePane, &middlePane, &rightPane})
            if (pane->GetSafeHwnd() != nullHwnd)
                pane->Clear();
    } else if (threePanes) {
        show(IDC_LABEL_1, true);
        show(IDC_LABEL_2, true);
        show(IDC_LABEL_3, false);
        show(IDC_CHECK_2, true);
    } else {
        // With two panes, viewChoice decides which of labels 1 and 3 is shown. The emphasis box
        // appears just for a choice other than 0.
        show(IDC_LABEL_1, viewChoice == 0);
        show(IDC_LABEL_3, viewChoice != 0);
        show(IDC_CHECK_2, viewChoice != 0);
        show(IDC_LABEL_2, false);
    }
    if (showWholePreview && hasImage) {
        for (UINT id : {1280u, 1792u, 1793u})
            show(id, true);
    } else {
        show(IDC_BUTTON_1, false);
        // The radios choose the view of the two-pane layout, so three panes or a missing image
        // hide them.
        const bool radios = !threePanes && hasImage;
        show(IDC_RADIO_1, radios);
        show(IDC_RADIO_2, radios);
    }
}

bool CImportPageDigitalize::UpdateAll(bool save)
{
    // The option can hold an effect beyond ±100, such as a brightness of 150. The filter tab's
    // limit is then changed before its exchange, so the new limit is in force when the value
    // reaches its controls.
    if (!save && effectBeyondLimit(option) && (filterTab.GetSafeHwnd() != nullHwnd)) {
        filterTab.effectLimit = 0;
        filterTab.ApplyEffectLimits();
    }
    bool ok = UpdateData(save);
    // The tabs follow the page, because the page's exchange sets values derived from the option
    // and cache first. Tabs without a window are passed over, which allows calls during set-up.
    for (DigitalizeTabDlg* tab : tabs())
        if (tab->GetSafeHwnd() != nullHwnd)
            ok = tab->Exchange(save);
    return ok;
}

void CImportPageDigitalize::RebuildTabs()
{
    if (!tabControl)
        return;
    tabControl->DeleteAllItems();
    const bool lineImages = importData.data.switches.withLineImages;
    const auto all = tabs();
    // An item carries its dialog's pointer because its index need not be the tab number: if Tab(0)
    // is shown and Tab(1) left out, item 1 leads to Tab(2).
    for (int i = 0; i < DigitalizeRules::TabCount; ++i)
        if (DigitalizeRules::tabShown(DigitalizeRules::Tab(i), option, lineImages))
            tabControl->InsertItem(tabControl->GetItemCount(), LoadStringToWstr(IDS_DIGITIZE_FIRST_TAB + UINT(i)),
                                   LPARAM(all[std::size_t(i)]));
    // A rebuild goes back to the first item. ShowTab is called outright, so the dialogs change
    // over without waiting for a notice.
    tabControl->SetCurSel(0);
    ShowTab(0);
}

void CImportPageDigitalize::ShowTab(int index)
{
    // An index without item data falls back to the mode tab and selects item 0, so one dialog is
    // always chosen.
    auto* shown = tabControl ? reinterpret_cast<DigitalizeTabDlg*>(tabControl->GetItemData(index)) : nullptr;
    if (!shown) {
        shown = &modeTab;
        if (tabControl)
            tabControl->SetCurSel(0);
    }
    // The others are hidden first, as all the dialogs stand at the same place.
    for (DigitalizeTabDlg* tab : tabs())
        if (tab->widget() && tab != shown)
            tab->widget()->hide();
    if (shown->widget()) {
        shown->widget()->show();
        shown->widget()->raise();
        shown->widget()->update();
    }
}

bool CImportPageDigitalize::FirstTabShown() const { return tabControl && tabControl->GetCurSel() == 0; }

bool CImportPageDigitalize::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Changes during set-up are taken as handled without any switch, because the dialogs may not
    // all exist yet.
    if (header && header->code == TCN_SELCHANGE && header->idFrom == tabId) {
        if (!firstExchange && tabControl)
            ShowTab(tabControl->GetCurSel());
        if (result)
            *result = 0;
        return true;
    }
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

bool CImportPageDigitalize::OnSetActive()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        UpdateAll(true);
        // Measured before the three-pane layout is applied; without a window the former size
        // stays.
        if (middlePane.widget())
            cache.size = SIMD::Size(middlePane.widget()->width(), middlePane.widget()->height());
        // The tabs depend on the option and the line-image switch, so they are chosen again on
        // each visit.
        RebuildTabs();
        // The cell combo is filled first, because the drawing list is filled for the cell chosen
        // in it.
        if (auto* cells = item<CComboBox>(cellComboId)) {
            importData.FillCellCombo(*cells, 5, true, true, nullptr);
            if (auto* drawings = item<CListBox>(drawingListId))
                importData.FillPreviewDrawingCombo(*cells, *drawings);
        }
        if (previewDlg.GetSafeHwnd() != nullHwnd && previewDlg.IsWindowVisible() != showWholePreview)
            previewDlg.ShowWindow(showWholePreview);
        // Leaving the page sets threePanes to false, so the user's choice comes back from the
        // property.
        threePanes = Property::theProp.mainSection.digitalizeThreePanes.get();
        if (threePanes)
            ApplyPaneLayout();
        UpdateAll(false);
        setWizardButtons(sheet(), SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
        active = true;
        RequestPreview(1, clickDelay);
    });
    return CPropertyPage::OnSetActive();
}

bool CImportPageDigitalize::OnKillActive()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        UpdateAll(true);
        // The choice is stored before it is cleared. The sheet is then narrowed, since its width
        // is shared by the wizard's other pages.
        Property::theProp.mainSection.digitalizeThreePanes.set(threePanes);
        if (threePanes) {
            threePanes = false;
            ApplyPaneLayout();
        }
        if (previewDlg.GetSafeHwnd() != nullHwnd)
            previewDlg.Clear();
        Property::theProp.mainSection.digitalizeWholePreview.set(showWholePreview);
        active = false;
    });
    return CPropertyPage::OnKillActive();
}

bool CImportPageDigitalize::OnQueryCancel()
{
    // The layout is put back only once the user has agreed to close; a refusal leaves the page
    // untouched.
    if (!AskCloseImportWizard())
        return false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        Property::theProp.mainSection.digitalizeThreePanes.set(threePanes);
        if (threePanes) {
            threePanes = false;
            ApplyPaneLayout();
        }
    });
    return true;
}

void CImportPageDigitalize::OnActivate()
{
    if (!active || (previewDlg.GetSafeHwnd() == nullHwnd))
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The preview window can be hidden on its own, so its visibility decides the tick. Saving
        // comes first: it keeps other entries from being lost in the load, and done later it would
        // overwrite showWholePreview with the old tick.
        UpdateAll(true);
        showWholePreview = previewDlg.IsWindowVisible();
        UpdateAll(false);
    });
}

// --------------------------------------------------------------- timers

void CImportPageDigitalize::RequestPreview(UINT_PTR timerId, UINT delayMs)
{
    if (firstExchange || !DigitalizeRules::isPreviewTimerId(unsigned(timerId)))
        return;
    // One timer at most is pending, and the lower id wins: 11 pending and 3 requested gives 3, and
    // so does the reverse. The wait starts afresh with the new delay.
    if (pendingTimer) {
        timerId = std::min(pendingTimer, timerId);
        KillTimer(pendingTimer);
    }
    // A return of 0 reads as nothing pending, which is why the next request would then start
    // without a comparison.
    pendingTimer = SetTimer(timerId, delayMs);
}

void CImportPageDigitalize::KillPreviewTimer()
{
    if (!pendingTimer)
        return;
    KillTimer(pendingTimer);
    pendingTimer = 0;
}

void CImportPageDigitalize::OnTimer(UINT_PTR id)
{
    // The timer keeps running: the preview comes after the command, or
    // once the page shows again.
    if (MainFrame::routingCommand || !widget() || !widget()->isVisible())
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Ids 1 to 11 draw the panes and 12 the whole preview; 13 just runs the exchange and stops
        // its timer.
        if (id >= 1 && id <= 13) {
            WaitCursor wait;
            // The controls are read before drawing so that the preview uses the current entries;
            // the click handlers mostly just ask for a timer. The timer is stopped before the run,
            // so a request made during it survives.
            UpdateAll(true);
            KillPreviewTimer();
            if (id <= 11)
                RunPanePreview(std::int32_t(id));
            else if (id == 12)
                RunWholePreview();
            // Drawing can change the cache, and this load works out repairPending and the visible
            // controls from it.
            UpdateAll(false);
            // Restarting the timer puts the warning off, so it appears about a second after the
            // last pane preview of a series.
            if (id <= 11 && option.IsOtherVersion()) {
                KillTimer(versionTimer);
                SetTimer(versionTimer, 1000);
            }
            return;
        }
        // While the page is disabled, for instance under a modal box, the timer runs on and tries
        // again. It is stopped before the warning so that it cannot fire once more while that is
        // open.
        if (id == versionTimer && IsWindowEnabled()) {
            KillTimer(versionTimer);
            option.WarnOtherVersion();
        }
    });
}

// --------------------------------------------------------------- layout

void CImportPageDigitalize::OnTogglePanes()
{
    // The entries are saved first, because the load after the switch would otherwise replace them
    // with older values.
    UpdateAll(true);
    threePanes = !threePanes;
    ApplyPaneLayout();
    UpdateAll(false);
    RequestPreview(11, clickDelay);
}

void CImportPageDigitalize::ApplyPaneLayout()
{
    QWidget* sheetWindow = sheet() ? sheet()->widget() : nullptr;
    if (!sheetWindow || !middlePane.widget() || !rightPane.widget())
        return;
    PaneLayout& layout = paneLayout();
    // The present widths are taken as the two-pane ones, so the first call has to come before the
    // sheet was widened. With right edges at 600 and 900, d is 300, and a sheet 640 wide gets a
    // three-pane width of 940.
    if (layout.first) {
        const int rightEdge = rightPane.widget()->mapToGlobal(QPoint(rightPane.widget()->width(), 0)).x();
        const int middleEdge = middlePane.widget()->mapToGlobal(QPoint(middlePane.widget()->width(), 0)).x();
        const int d = rightEdge - middleEdge;
        layout.sheetTwo = sheetWindow->width();
        layout.sheetThree = layout.sheetTwo + d;
        layout.pageTwo = widget()->width();
        layout.pageThree = layout.pageTwo + d;
        layout.first = false;
    }
    if (!layout.sheetTwo || !layout.sheetThree || !layout.pageTwo || !layout.pageThree)
        return;
    // The sheet keeps its centre, top and height.
    const int width = threePanes ? layout.sheetThree : layout.sheetTwo;
    // The centre is kept: with left 300, width 640 and a new width of 940, left becomes (300 + 300
    // + 640 - 940) / 2 = 150, and both centres are at 620.
    const QRect g = sheetWindow->geometry();
    const int left = (g.left() + g.left() + g.width() - width) / 2;
    // The minimum changes before the size, since the three-pane minimum would otherwise stop the
    // page from getting narrower.
    widget()->setMinimumWidth(threePanes ? layout.pageThree : layout.pageTwo);
    widget()->resize(threePanes ? layout.pageThree : layout.pageTwo, widget()->height());
    sheetWindow->setGeometry(left, g.top(), width, g.height());
    widget()->update();
}

// -------------------------------------------------------- record buttons

void CImportPageDigitalize::OnReset()
{
    if (ShowMessageBox(IDS_DIGITIZE_RESET, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The controls are not saved first, as their values are about to be replaced; the load below
    // shows the new ones.
    option.FromDefaults(Property::theProp.importOption);
    UpdateAll(false);
    RequestPreview(3, clickDelay);
}

void CImportPageDigitalize::OnLoadFile()
{
    fos::wpath_class path;
    if (!Dialog::openFile(path, Property::theProp.importOptionFileDialog, LoadStringToWstr(IDS_DIGITIZE_OPEN_TITLE),
                          this))
        return;
    // After a failed load the warning appears and the controls and preview are still renewed from
    // what the option holds.
    if (!option.Load(path))
        ShowMessageBox(IDS_DIGITIZE_CANNOT_OPEN, MB_OK | MB_ICONWARNING);
    UpdateAll(false);
    RequestPreview(3, clickDelay);
}

void CImportPageDigitalize::OnSaveFile()
{
    // Entries still in the controls have to reach the option before it is written to the file.
    UpdateAll(true);
    fos::wpath_class path;
    if (!Dialog::saveFile(path, Property::theProp.importOptionFileDialog, LoadStringToWstr(IDS_DIGITIZE_SAVE_TITLE),
                          this))
        return;
    if (!option.Save(path))
        ShowMessageBox(IDS_DIGITIZE_CANNOT_OPEN, MB_OK | MB_ICONWARNING);
}

void CImportPageDigitalize::OnLoadPreferences()
{
    if (ShowMessageBox(IDS_DIGITIZE_LOAD_PREFERENCES, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    option.FromSettings(Property::theProp.importOption);
    UpdateAll(false);
    RequestPreview(3, clickDelay);
}

void CImportPageDigitalize::OnSavePreferences()
{
    if (ShowMessageBox(IDS_DIGITIZE_SAVE_PREFERENCES, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Saved after the question, so answering no changes neither the option nor the preferences.
    UpdateAll(true);
    option.ToSettings(Property::theProp.importOption);
}

bool CImportPageDigitalize::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<CImportPageDigitalize>;
    // Most rows do not read the controls but request a timer; OnTimer saves them just before it
    // draws. Rows asking for the same work share an id, and a lower id can take the place of a
    // waiting higher one.
    static constexpr Row rows[] = {
        {CBN_SELCHANGE, cellComboId,
         [](auto& page, UINT) {
             // The drawing list is refilled at once, not by the timer, so the preview finds the
             // drawings of the new cell.
             if (auto* cells = page.template item<CComboBox>(cellComboId))
                 if (auto* drawings = page.template item<CListBox>(drawingListId))
                     page.importData.FillPreviewDrawingCombo(*cells, *drawings);
             page.RequestPreview(1, clickDelay);
         }},
        {LBN_SELCHANGE, drawingListId, [](auto& page, UINT) { page.RequestPreview(1, clickDelay); }},
        {BN_CLICKED, IDC_ACTION_1, [](auto& page, UINT) { page.OnReset(); }},
        {BN_CLICKED, IDC_ACTION_2, [](auto& page, UINT) { page.OnLoadFile(); }},
        {BN_CLICKED, IDC_ACTION_3, [](auto& page, UINT) { page.OnSaveFile(); }},
        {BN_CLICKED, IDC_ACTION_4, [](auto& page, UINT) { page.OnLoadPreferences(); }},
        {BN_CLICKED, IDC_ACTION_5, [](auto& page, UINT) { page.OnSavePreferences(); }},
        {BN_CLICKED, IDC_BUTTON_1, [](auto& page, UINT) { page.RequestPreview(12, clickDelay); }},
        {BN_CLICKED, IDC_CHECK_1, [](auto& page, UINT) { page.RequestPreview(12, clickDelay); }},
        {BN_CLICKED, IDC_BUTTON_2, [](auto& page, UINT) { page.OnTogglePanes(); }},
        {BN_CLICKED, IDC_CHECK_2, [](auto& page, UINT) { page.RequestPreview(11, clickDelay); }},
        {BN_CLICKED, IDC_RADIO_1, IDC_RADIO_2, [](auto& page, UINT) { page.RequestPreview(11, clickDelay); }},
        {BN_CLICKED, IDC_CHECK_3,
         [](auto& page, UINT) {
             // Saving and loading in turn shows corrections made by the save straight away, such
             // as an emphasis changed from 1 to 2.
             page.UpdateAll(true);
             page.UpdateAll(false);
             page.RequestPreview(7, clickDelay);
         }},
    };
    // During set-up the rows are skipped and commands go to the base class, because the tabs and
    // panes may not exist yet.
    return (!firstExchange && runControlCommand(site(__LINE__), *this, rows, commandId(wParam), commandCode(wParam))) ||
           CPropertyPage::OnCommand(wParam, lParam);
}

} // namespace Kestrova
