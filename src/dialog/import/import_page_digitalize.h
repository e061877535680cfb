// CImportPageDigitalize: the import wizard's binarisation page. It hosts
// the seven settings tabs over the import data's option record, three
// preview panes and the buttons that reset, load and store the record, and
// converts one chosen drawing of the import exactly as the import job will,
// from the stage a change affects on.
//
// Every change asks RequestPreview (timer id = the stage, 1 to 14); the
// page keeps one pending timer, the lowest id asked with the newest delay,
// so a burst of changes gives one conversion. Timers wait while the main
// frame routes a command and while the page is hidden. Before each preview
// the page and all tabs save their controls, after it they load them.
//
// The conversion side (the image cache, the pane and whole previews, the
// preview rectangle that follows the source pane, the eyedropper pick of
// the source line colour) is in import_page_digitalize_preview.cpp.
#pragma once

#include "d2d/d2dbmpwnd.h"
#include "dialog/import/data/import_run.h"
#include "dialog/import/tab/digitalize_tab_dlg.h"
#include "lib/image/view_bitmap.h"

#include "afx/dlg/property_sheet.h"

#include <array>
#include <cstdint>

class CTabCtrl;

namespace Kestrova {

class ImportData;
class ImportPreviewDlg;
struct ImportOption;

// The images the page keeps between two pane previews, in the order of the
// conversion's image set; the preview size and rectangle after the first
// five, as the set holds them.
struct DigitalizeCache {
    ViewBitmap scan, balanced, toned, unsharp, corrected;
    SIMD::Size size;
    SIMD::Rect rect;
    ViewBitmap framed, paint, repaired, repairView, line;
    ViewBitmap8 lineWork, lineScratch;
    ViewBitmap workA, workB;
};

// One of the page's preview windows as the conversion drives it. The
// window's view has no tools of its own yet, so the tool mode and the
// report switches are kept here: a click reported by a pane in the
// eyedropper mode is a pick.
class DigitalizePane : public PreviewPane {
public:
    explicit DigitalizePane(D2DBmpWnd& window) : wnd(window) {}
    void Clear() override;
    void SetToolMode(std::int32_t mode) override { toolMode = mode; }
    void SetNavigable(bool navigable, bool scrollReports, bool clickReports) override;
    void SetClickReports(bool reports) override { clickReports = reports; }
    void ShowBitmap(ViewBitmap& image, float centreX, float centreY, float scale) override;
    void SelectRect(const SIMD::Rect& rect) override;
    void SelectExceptColor(std::uint32_t colour) override;
    void ClearSelection() override;
    void SetScale(float centreX, float centreY, float scale, bool fit) override;

    D2DBmpWnd& wnd;
    std::int32_t toolMode = 0; // 0 hand, 1 eyedropper, 2 test bucket
    bool navigable = false, scrollReports = false, clickReports = false;
};

class CImportPageDigitalize : public CPropertyPage, public D2DBmpWndMessage, public PreviewModeTab {
public:
    CImportPageDigitalize(ImportData& importData, ImportPreviewDlg& previewDlg);
    ~CImportPageDigitalize() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;
    void OnTimer(UINT_PTR id) override;

    // One pending preview timer: the lower of the pending and the asked id,
    // started again with the asked delay. Ids outside 1 to 14 and requests
    // before the page is set up do nothing.
    void RequestPreview(UINT_PTR timerId, UINT delayMs);
    void KillPreviewTimer();
    // A data exchange of the page and then of the seven tabs; the result of
    // the last. Before a load, an effect beyond -100..100 lifts the filter
    // tab's limit so the sliders can show it.
    bool UpdateAll(bool save);
    void RebuildTabs();
    void ShowTab(int index);
    void ApplyPaneLayout();
    void OnTogglePanes();
    void OnReset();
    void OnLoadFile();
    void OnSaveFile();
    void OnLoadPreferences();
    void OnSavePreferences();
    // The window's activation: the check box follows a preview dialog the
    // user closed by hand.
    void OnActivate();

    // The previews (import_page_digitalize_preview.cpp).
    void RunPanePreview(std::int32_t stage);
    void RunWholePreview();
    void OnClick(D2DBmpWnd* sender, SIMD::PointF* point) override;
    void OnViewChange(D2DBmpWnd* sender, float* scale, SIMD::PointF* centre) override;
    // The eyedropper's pick at an image point of a result pane: the source
    // line colour, under the colour rules, then a preview from stage 3.
    // True when the colour was taken.
    bool OnEyedropperPick(D2DBmpWnd* sender, const SIMD::PointF& point);

    // The mode tab as the conversion sees it.
    void SetAlreadyBinarizedAllowed(bool allowed) override { modeTab.SetAlreadyBinarizedAllowed(allowed); }
    bool FirstTabShown() const override;

    ImportData& importData;
    ImportOption& option;
    ImportPreviewDlg& previewDlg;
    bool firstExchange = true;
    bool active = false;
    bool threePanes = false;
    bool showWholePreview;
    bool wholeDisplay = true;
    std::int32_t allTraceLinesVisible = 0;
    std::int32_t repairPending = 0;
    std::int32_t emphasis = 0;
    std::int32_t viewChoice = 1;
    UINT_PTR pendingTimer = 0;
    CTabCtrl* tabControl = nullptr;
    D2DBmpWnd sourcePane, middlePane, rightPane;
    DigitalizePane sourceView{sourcePane}, middleView{middlePane}, rightView{rightPane};
    DigitalizeModeTab modeTab;
    DigitalizeFilterTab filterTab;
    DigitalizeChangeTab changeTab;
    DigitalizeWidthTab widthTab;
    DigitalizeEraseDustTab eraseDustTab;
    DigitalizeDarkLineTab darkLineTab;
    DigitalizeRepairLineTab repairLineTab;
    DigitalizeCache cache;

    static constexpr UINT_PTR versionTimer = 14;

    std::array<DigitalizeTabDlg*, 7> tabs();

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    DigitalizePane* paneOf(D2DBmpWnd* window);
    bool sourceShowsImage() const { return (sourcePane.GetSafeHwnd() != nullHwnd) && sourcePane.HasImage(); }
};

} // namespace Kestrova
