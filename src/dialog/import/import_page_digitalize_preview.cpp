// The digitalise page's conversion side: the pane preview of the preview
// rectangle from a stage on, the whole-drawing preview in the wizard's
// preview dialog, the rectangle following the source pane, and the
// eyedropper pick of the source line colour on a result pane.
#include "dialog/import/import_page_digitalize.h"

#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/importpreviewdlg.h"

#include "afx/dlg/controls.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/progress_dlg.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <QScopeGuard>
#include <QWidget>

#include <cmath>
#include <memory>

namespace Kestrova {

namespace {

constexpr UINT cellComboId = IDC_COMBO_1, drawingListId = IDC_LIST_1;
// The operation name of preview failures in the error window.
constexpr UINT clickDelay = 50;

ErrorSite site(int line) { return ErrorSite{"src\\dialog\\import\\importpagedigitalize", line, QString(), QString()}; }

} // namespace

// The conversion drives the wrappers, while the window callbacks deliver the bare window. A window
// that is none of the three gives null, which OnClick tests for.
DigitalizePane* CImportPageDigitalize::paneOf(D2DBmpWnd* window)
{
    if (window == &sourcePane)
        return &sourceView;
    if (window == &middlePane)
        return &middleView;
    if (window == &rightPane)
        return &rightView;
    return nullptr;
}

void CImportPageDigitalize::RunPanePreview(std::int32_t stage)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (stage == 2)
            RebuildTabs();
        auto* cells = item<CComboBox>(cellComboId);
        auto* drawings = item<CListBox>(drawingListId);
        const std::int32_t cell = cells ? getComboSelectedData(*cells) : -1;
        const std::int32_t number = drawings ? getListBoxSelectedData(*drawings) : -1;
        // Nothing chosen: nothing to convert, the panes keep what they show.
        if (cell < 0 || number < 0)
            return;
        PreviewWindows windows;
        windows.source = &sourceView;
        windows.paint = &middleView;
        windows.line = &rightView;
        windows.tab = this;
        // Pointers to the page's own members, not copies: what the run writes through them is what
        // OnViewChange, the eyedropper and the whole preview read afterwards.
        windows.threeViews = &threePanes;
        windows.wholeView = &wholeDisplay;
        windows.emphasis = &emphasis;
        windows.viewChoice = &viewChoice;
        QString errorText;
        ImportRunParams params(errorText, nullptr);
        params.preview = true;
        params.cell = &cell;
        params.number = &number;
        params.startStep = stage;
        params.previewWindows = &windows;
        DigitalizeCache& c = cache;
        ImportRunImages images{c.scan,  c.balanced, c.toned,      c.unsharp, c.corrected, c.framed,
                               c.paint, c.repaired, c.repairView, c.line,    c.lineWork,  c.lineScratch,
                               c.workA, c.workB,    c.size,       c.rect};
        const bool converted = importData.runImportImage(images, params, nullptr);
        // Taken back also after a failed run: the eyedropper adds this rectangle's corner to a
        // click and OnViewChange moves it.
        c.rect = images.frameRect;
        if (converted)
            return;
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
        sourcePane.Clear();
        middlePane.Clear();
        if (threePanes)
            rightPane.Clear();
    });
}

// Follows the show switch first, then converts. It builds on an earlier pane preview: the run
// starts at stage 8, so the source pane must show an image and the cache must hold the earlier
// stages.
void CImportPageDigitalize::RunWholePreview()
{
    const bool ran = RunInErrorLadderBox(site(__LINE__), [&] {
        if ((previewDlg.GetSafeHwnd() == nullHwnd))
            return;
        if (previewDlg.IsWindowVisible() != showWholePreview) {
            widget()->repaint();
            previewDlg.ShowWindow(showWholePreview);
            GiveFocusBack(*this);
        }
        if (!showWholePreview || !sourceShowsImage()) {
            previewDlg.Clear();
            return;
        }
        auto* cells = item<CComboBox>(cellComboId);
        auto* drawings = item<CListBox>(drawingListId);
        const std::int32_t cell = cells ? getComboSelectedData(*cells) : -1;
        const std::int32_t number = drawings ? getListBoxSelectedData(*drawings) : -1;
        const bool lineImages = importData.data.switches.withLineImages;
        // View choice 1 shows lines only if the import makes line images; without them it shows
        // the paint result, like the other choices.
        const bool lineOnly = viewChoice == 1 && lineImages;
        // The slow steps of the whole drawing get a progress window, whose
        // Cancel stops the run; once it is gone the page has the keys again.
        const bool slow = option.paintDustOn || (option.repairOn && !option.noConnectInWholePreview) ||
                          (lineOnly && option.lineDustOn);
        std::unique_ptr<ProgressDlg> progress;
        // Declared after progress, so it runs before that pointer is destroyed, and on every way
        // out: success, failed run or exception. Without a progress window the focus is left
        // alone.
        const auto closeProgress = qScopeGuard([&] {
            if (progress) {
                progress.reset();
                GiveFocusBack(*this);
            }
        });
        if (slow) {
            progress = std::make_unique<ProgressDlg>();
            progress->SetRange(0, importData.CountConversionSteps(cache.corrected));
            progress->SetPos(0, false);
            progress->Create(widget());
        }
        QString errorText;
        ImportRunParams params(errorText, nullptr, progress.get());
        params.preview = true;
        params.lineOnly = lineOnly;
        params.paintOnly = !lineOnly;
        params.cell = &cell;
        params.number = &number;
        params.startStep = 8;
        // The whole adjusted drawing in place of the preview cut. The line
        // result is an image apart from the paint result it is made from.
        ViewBitmap paint, line, workA, workB;
        ViewBitmap8 lineWork, lineScratch;
        DigitalizeCache& c = cache;
        // The stages up to the corrected image come from the cache; the results are locals, so the
        // pane preview's cached paint and line images stay as they are. One bitmap stands for the
        // paint, repaired and repair view images, so the result is either line or paint.
        ImportRunImages images{c.scan, c.balanced, c.toned,      c.unsharp,   c.corrected, c.corrected,
                               paint,  paint,      paint,        line,        lineWork,    lineScratch,
                               workA,  workB,      SIMD::Size(), SIMD::Rect()};
        if (!importData.runImportImage(images, params, nullptr)) {
            theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
            previewDlg.Clear();
            return;
        }
        ViewBitmap& result = lineOnly ? line : paint;
        const QString title = LoadStringToWstr(IDS_IMPORT_WHOLE_PREVIEW);
        if (viewChoice == 0) {
            previewDlg.ShowPaintTest(result, title);
            return;
        }
        // With grey lines, emphasis 1 gives the intensity step alone and 2 gives it and the colour
        // selection; otherwise 1 and 2 both give the selection alone. The intensity step works on
        // the result itself, so it comes before ShowBitmap.
        const bool greyLines = lineImages && option.binarize && !option.twoValueLine;
        if (emphasis != 0 && greyLines)
            result.IntensityDetect(0, 254);
        previewDlg.ShowBitmap(result, title);
        if (emphasis == 2 || (emphasis != 0 && !greyLines))
            previewDlg.SelectExceptColor(0xFF000000u);
    });
    // After an error the window could still hold an earlier drawing, so it is emptied here.
    if (!ran && (previewDlg.GetSafeHwnd() != nullHwnd))
        previewDlg.Clear();
}

void CImportPageDigitalize::OnClick(D2DBmpWnd* sender, SIMD::PointF* point)
{
    if (!point)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (sender == &sourcePane) {
            float scale = sourcePane.GetScale();
            OnViewChange(sender, &scale, point);
            return;
        }
        // The result panes report clicks only in the eyedropper mode.
        if (DigitalizePane* pane = paneOf(sender); pane && pane->toolMode == 1)
            OnEyedropperPick(sender, *point);
    });
}

bool CImportPageDigitalize::OnEyedropperPick(D2DBmpWnd* sender, const SIMD::PointF& point)
{
    const bool lineImages = importData.data.switches.withLineImages;
    if (!FirstTabShown() || option.binarize || !option.convertLineToBlack || !option.lineColorEyedropper)
        return false;
    // The middle pane counts with three panes, or with two if the view choice is not 1; the right
    // pane counts only when the import makes no line images. So with two panes and choice 1 a
    // click on the middle pane is refused.
    const bool counts = sender == &middlePane ? (threePanes || viewChoice != 1) : sender == &rightPane && !lineImages;
    // Converting NaN or an infinity to an integer is undefined in C++, so such points are refused
    // before the casts below.
    if (!counts || !std::isfinite(point.x()) || !std::isfinite(point.y()) || !cache.scan.HasBitmap())
        return false;
    // The colour is read from the scan, not from the processed pane, and the click is relative to
    // the preview rectangle. With its corner at (1200, 800) a click at (15.7, 4.2) reads scan
    // pixel (1215, 804).
    const SIMD::Point at(std::int32_t(point.x()) + cache.rect.left(), std::int32_t(point.y()) + cache.rect.top());
    std::uint32_t colour = 0;
    if (!cache.scan.GetColorAt(colour, at, -1))
        return false;
    if ((colour >> 24) != 0 || colour == 0xFFFFFFu || colour == option.sourceLineColor)
        return false;
    option.sourceLineColor = colour;
    // The tabs must show the new colour at once: each preview first saves the controls, and an old
    // value there would overwrite it.
    UpdateAll(false);
    RequestPreview(3, clickDelay);
    return true;
}

void CImportPageDigitalize::OnViewChange(D2DBmpWnd* sender, float* scale, SIMD::PointF* centre)
{
    if (sender != &sourcePane || !centre || !scale)
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        SIMD::Rect& r = cache.rect;
        const std::int32_t cx = std::int32_t(centre->x()), cy = std::int32_t(centre->y());
        const std::int32_t dx = r.right() - r.left(), dy = r.bottom() - r.top();
        // The size is kept even when odd: width 301 round centre 500 gives left 500 - 150 = 350
        // and right 350 + 301 = 651. Adding half the width to the centre would lose a pixel.
        const std::int32_t left = cx - dx / 2, top = cy - dy / 2;
        r = SIMD::Rect(left, top, left + dx, top + dy);
        // The drawing the conversion frames: an already binarised scan makes
        // no balanced image, and the one cached may be another drawing's.
        const ViewBitmap& drawing = option.binarize ? cache.balanced : cache.scan;
        // Fitted to the drawing because a click near an edge can push the rectangle past it.
        // Without a drawing the centred rectangle stays unfitted and the pane is not moved.
        const bool moved = drawing.HasBitmap() && FitFrameRect(r, cache.size, drawing);
        // Centred on the rectangle after the fit, not on the clicked point; a pane that shows the
        // whole drawing is left alone.
        if (moved && !wholeDisplay)
            sourcePane.SetScaleAt(SIMD::PointF(float(r.left() + r.right()) / 2.0f, float(r.top() + r.bottom()) / 2.0f),
                                  *scale, false, true);
        UpdateAll(false);
        RequestPreview(7, clickDelay);
    });
}

} // namespace Kestrova
