// The runs, the colour search and the preview of the table window: what
// the apply, apply-all, find and preview controls do in the paint views
// and in the cut's files.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "common/property/frame_settings.h"
#include "dialog/convert/convert_msg_dlg.h"
#include "dialog/convert/convert_wizard.h"
#include "document_view/paintview.h"
#include "document_view/tolmidocument.h"
#include "frame_window/mainframe.h"
#include "lib/image/view_bitmap.h"
#include "main/celvane_app.h"

#include "afx/dlg/controls.h"
#include "afx/frame/mdi.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/error/progress_dlg.h"

#include <QDialog>
#include <QThread>

#include <algorithm>

namespace Kestrova {

namespace {
// Carries out the replace, extract and colour search commands and keeps the live preview in step
// with the table. A run first has buildConversion or FindColor turn the checked rows into
// m_runColors, and in mode 1 m_runMap; the per-view and per-file helpers then read these members,
// so they must be filled beforehand. The target mode decides whether the active view, the open
// views or the cut's files are worked on. Runs end the preview only after their checks have
// passed, and report their outcome in a message box.
const char* const sourceName = "src\\pane\\dockable\\convert\\convertdatawnd";

void tell(const QString& text) { ShowMessageBox(text, 0, 0, 0, QPoint(0, 0)); }

// Does nothing for a null view, which lets a run pass its last changed view without checking that
// there was one. A frame that is already active is not activated again.
void activateFrameOf(CView* view)
{
    MainFrame* frame = GetMainFrame();
    CFrameWnd* child = view ? view->GetParentFrame() : nullptr;
    if (frame && child && frame->MDIGetActive() != child)
        frame->MDIActivate(child);
}

// Ends a run's missing active view: read-only or missing file, or none.
void tellNoActiveView(const ConvertDataWnd& wnd)
{
    // The callers have already asked with true and got no view. If asking with false finds one, a
    // view is there but cannot be edited, and the read-only message fits.
    tell(theApp.GetActivePaintView(false) ? wnd.m_msgViewReadOnly : wnd.m_msgActivateView);
}

// The progress of a run over several images: a window when one can be
// made (else the run goes on without one and cannot be cancelled).
struct RunProgress {
    RunProgress(ConvertDataWnd& wnd, int count) : wnd_(wnd)
    {
        shown_ = dlg_.Create(wnd.widget());
        if (shown_) {
            dlg_.window()->setWindowTitle(wnd.m_msgProcessing);
            dlg_.SetRange(0, count);
        }
    }
    void step(const QString& status)
    {
        if (!shown_)
            return;
        dlg_.StepIt();
        dlg_.SetStatus(status, true);
    }
    // After an image: true when the user cancelled.
    bool cancelled()
    {
        // Without a window there is nothing to cancel with, so the run goes on to its end.
        if (!shown_)
            return false;
        QThread::msleep(10);
        // The hook gets the dialog before the cancel state is read, so a cancel it sets there
        // takes effect for the same image.
        if (wnd_.progressStepHook)
            wnd_.progressStepHook(dlg_);
        return dlg_.IsCancel();
    }

    ConvertDataWnd& wnd_;
    ProgressDlg dlg_;
    bool shown_ = false;
};

// Gives the title followed by the path in brackets. The view must have a document;
// ApplyInOpenViews skips those without one before it calls this.
QString viewStatus(PaintView* view)
{
    CDocument* document = view->GetDocument();
    return document->GetTitle() + QStringLiteral(" (") + document->GetPathName() + u')';
}
} // namespace

// ---- preview ----

PaintView* ConvertDataWnd::GetTargetView() const
{
    // Gives the active editable view only while the preview that belongs to this mode is on, so a
    // non-null result also means that a preview is running. Modes other than 1 and 2 have none.
    const int kind = *m_mode;
    if (kind != 1 && kind != 2)
        return nullptr;
    PaintView* view = theApp.GetActivePaintView(true);
    if (!view)
        return nullptr;
    return (kind == 1 ? view->IsReplacePreviewOn() : view->IsExtractPreviewOn()) ? view : nullptr;
}

void ConvertDataWnd::EndPreview()
{
    // Ends only the preview of the window's own mode; if the view shows the other kind,
    // GetTargetView returns null and nothing happens.
    if (PaintView* view = GetTargetView()) {
        view->EndPreview();
        UpdateControls();
    }
}

void ConvertDataWnd::UpdatePreview()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Callers may call this after any change to the table: without a running preview it
        // returns before the wait cursor or any colour work.
        PaintView* view = GetTargetView();
        if (!view)
            return;
        WaitCursor wait;
        if (*m_mode == 1) {
            ConvertTable::ReplaceMap map;
            // The result is not tested here, unlike in buildConversion: the preview shows whatever
            // the table yields and no message interrupts the editing.
            m_data->table.GetReplaceMap(map);
            view->PreviewReplaceColors(toPaletteMap(map));
        } else {
            ConvertTable::ColorSet colours;
            m_data->GetColorSet(colours);
            view->PreviewExtractColors(toPaletteSet(colours), std::int32_t(m_data->borderWidth));
        }
    });
}

void ConvertDataWnd::OnPreview()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int kind = *m_mode;
        if (kind != 1 && kind != 2)
            return;
        PaintView* view = theApp.GetActivePaintView(true);
        if (!view) {
            // The button is a toggle: with no view it explains why, with this mode's preview on it
            // ends it, and otherwise it starts one.
            tellNoActiveView(*this);
        } else if (kind == 1 ? view->IsReplacePreviewOn() : view->IsExtractPreviewOn()) {
            view->EndPreview();
        } else {
            // One preview at a time: the other kind's ends first.
            if (kind == 1 ? view->IsExtractPreviewOn() : view->IsReplacePreviewOn())
                view->EndPreview();
            if (kind == 1)
                view->BeginReplacePreview();
            else
                view->BeginExtractPreview();
            // Must come after the begin call, because UpdatePreview finds its view through
            // GetTargetView, which needs the preview to be on.
            UpdatePreview();
        }
        UpdateControls();
    });
}

void ConvertDataWnd::AddPickedColor(const std::uint32_t* color)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The tests run in this order: a null colour is dropped, then a pick without a running
        // preview, and only then is the table list offered the colour. The controls and preview
        // are refreshed only if the list reports that it took it.
        if (color && GetTargetView() && m_tableList.OnPickedColor(SIMD::Bgr24u(*color))) {
            UpdateControls();
            UpdatePreview();
        }
    });
}

void ConvertDataWnd::OnGetColorsFromView()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (m_tableList.OnTakeColorsFromPaintView()) {
            UpdateControls();
            UpdatePreview();
        }
    });
}

// ---- runs ----

bool ConvertDataWnd::buildConversion()
{
    // Both members are emptied first, so a failed build or one for mode 2 leaves no map from an
    // earlier run behind.
    m_runMap.clear();
    m_runColors.clear();
    if (*m_mode == 1) {
        ConvertTable::ReplaceMap map;
        if (!m_data->table.GetReplaceMap(map))
            return false;
        m_runMap = toPaletteMap(map);
        // The colours to look for are the source side of the map: pairs A to B and C to D give the
        // set A, C. Images are tested against this set before they are touched.
        for (const auto& entry : m_runMap)
            m_runColors.insert(entry.first);
        return true;
    }
    ConvertTable::ColorSet colours;
    if (!m_data->GetColorSet(colours))
        return false;
    m_runColors = toPaletteSet(colours);
    return true;
}

// Tests the image in a file without opening a document for it, so that runs and searches open only
// files with something to find. A file that yields no bitmap counts as holding no colour. It reads
// m_runColors, which must be set already.
bool ConvertDataWnd::fileHoldsColors(const fos::wpath_class& path) const
{
    ViewBitmap image;
    ImgOption options;
    options.vendor = &GUID_VendorMicrosoft;
    image.Load(path, &options, nullptr);
    std::set<PaletteColor> scratch;
    return image.HasBitmap() && image.ContainsAnyPaletteColor(m_runColors, scratch);
}

// Converts one view with the colours from buildConversion and returns true only if the view held
// one of them. Callers use the result to count changes and to remember the last changed view.
bool ConvertDataWnd::ApplyInView(PaintView* view)
{
    WaitCursor wait;
    // A view without a colour of the run is left alone (and not counted).
    if (!view || !view->ContainsAnyColor(m_runColors))
        return false;
    activateFrameOf(view);
    // Paints what is pending once the frame is in front, so the user sees the image before the
    // conversion; the call after it shows the result at once.
    view->UpdateWindow();
    if (*m_mode == 1)
        view->ReplaceColors(m_runMap);
    else
        view->ExtractColors(m_runColors, std::int32_t(m_data->borderWidth));
    view->UpdateWindow();
    return true;
}

void ConvertDataWnd::OnApply()
{
    switch (*m_mode) {
    // In mode 0 the apply control searches instead of converting, and always forward.
    case 0: {
        const bool forward = true;
        FindColor(&forward);
        break;
    }
    case 1:
    case 2: ApplyInActiveView(); break;
    default: break;
    }
}

void ConvertDataWnd::OnApplyAll()
{
    if (*m_mode == 1 || *m_mode == 2)
        ApplyAll();
}

void ConvertDataWnd::ApplyInActiveView()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // With output to other cels chosen, the active view is not converted; that output is made
        // only by ApplyThroughWizard.
        if (m_data->OutputToOtherCelOption())
            return;
        PaintView* view = theApp.GetActivePaintView(true);
        if (!view) {
            tellNoActiveView(*this);
            return;
        }
        // Built before EndPreview, so that a table without checked rows leaves a running preview
        // as it is.
        if (!buildConversion()) {
            tell(m_msgNoCheckedRows);
            return;
        }
        EndPreview();
        ApplyInView(view);
    });
}

void ConvertDataWnd::ApplyAll()
{
    // Target mode 0 has no run over several images and ends in the default case.
    switch (m_data->targetMode) {
    case 1: ApplyInOpenViews(); break;
    case 2:
    case 3:
    case 4:
        if (m_data->OutputToOtherCelOption())
            ApplyThroughWizard();
        else
            ApplyInFiles();
        break;
    default: break;
    }
}

void ConvertDataWnd::ApplyInOpenViews()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // In this mode the run is refused before any view is collected or the preview is ended.
        if (Property::frameSettings().sdiMode.get()) {
            tell(m_msgSdiMode);
            return;
        }
        std::vector<PaintView*> views;
        if (!theApp.CollectEditablePaintViews(views)) {
            tell(m_msgNoOpenView);
            return;
        }
        if (!buildConversion()) {
            tell(m_msgNoCheckedRows);
            return;
        }
        EndPreview();
        PaintView* last = nullptr;
        {
            // The block ends the progress window and the wait cursor before the closing message of
            // a completed run appears.
            WaitCursor wait;
            RunProgress progress(*this, int(views.size()));
            for (PaintView* view : views) {
                if (!view || !view->GetDocument())
                    continue;
                progress.step(viewStatus(view));
                activateFrameOf(view);
                if (ApplyInView(view))
                    last = view;
                // Asked after the image is done, so a cancel never stops a conversion halfway.
                // Views converted so far stay converted, and the last of them is brought to the
                // front.
                if (progress.cancelled()) {
                    activateFrameOf(last);
                    tell(m_msgCancelled);
                    return;
                }
            }
        }
        activateFrameOf(last);
        // last is set only by a view that was really converted, so null here means that no view
        // held any of the colours.
        tell(last ? m_msgCompleted : m_msgNoColor);
    });
}

void ConvertDataWnd::ApplyInFiles()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (Property::frameSettings().sdiMode.get()) {
            tell(m_msgSdiMode);
            return;
        }
        std::vector<fos::wpath_class> files;
        if (!m_data->CollectTargetFiles(files)) {
            tell(m_msgNoCheckedCel);
            return;
        }
        if (!buildConversion()) {
            tell(m_msgNoCheckedRows);
            return;
        }
        EndPreview();
        const bool saveAndClose = m_data->SaveAndCloseOption();
        // changed and last are kept apart because a file that is saved and closed counts as a
        // change but leaves no view to activate.
        PaintView* last = nullptr;
        bool changed = false;
        {
            RunProgress progress(*this, int(files.size()));
            for (const fos::wpath_class& file : files) {
                progress.step(CutPath::toTitle(file).str() + QStringLiteral(" (") + file.toQString() + u')');
                // Looked up before the file is read, since an open view may hold edits that the
                // file on disk does not have yet.
                if (PaintView* open = theApp.FindOpenPaintView(file)) {
                    // An open view is converted in place, neither saved nor
                    // closed.
                    if (ApplyInView(open)) {
                        changed = true;
                        last = open;
                    }
                } else if (fileHoldsColors(file)) {
                    TolmiDocument* document = theApp.OpenImageDocument(file);
                    if (!document) {
                        tell(m_msgFileOpenFailed);
                        return;
                    }
                    if (auto* view = dynamic_cast<PaintView*>(theApp.GetViewOfDocument(document));
                        view && ApplyInView(view)) {
                        changed = true;
                        // With save and close on, the document is closed just below. Keeping its
                        // view in last would leave a pointer to a closed view for activateFrameOf.
                        if (!saveAndClose)
                            last = view;
                    }
                    if (saveAndClose) {
                        // The document is closed whether or not it was converted, but it is
                        // written only if it was modified.
                        if (document->IsModified())
                            document->DoFileSave();
                        theApp.CloseDocumentOfFile(file);
                    }
                }
                if (progress.cancelled()) {
                    activateFrameOf(last);
                    // Files already saved before the cancel have changed on disk, so the notice is
                    // due here as well. Without save and close the run itself has written no file.
                    if (changed && saveAndClose)
                        theApp.NotifyCutFilesChanged();
                    tell(m_msgCancelled);
                    return;
                }
            }
        }
        activateFrameOf(last);
        if (!changed) {
            tell(m_msgNoColor);
            return;
        }
        if (saveAndClose)
            theApp.NotifyCutFilesChanged();
        tell(m_msgCompleted);
    });
}

void ConvertDataWnd::ApplyThroughWizard()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Rows and targets are checked before anything is disturbed: a run with nothing checked
        // neither ends the preview nor has the open documents prepared.
        if (!buildConversion()) {
            tell(m_msgNoCheckedRows);
            return;
        }
        if (!m_data->HasTargets()) {
            tell(m_msgNoCheckedCel);
            return;
        }
        EndPreview();
        int closeAll = 1;
        // A result of 0 stops the run before the wizard is opened; the preview has ended by then.
        if (theApp.PrepareDocumentsForJob(closeAll) == 0)
            return;
        if (RunConvertToOtherCels(*m_data, this))
            theApp.NotifyCutFilesChanged();
    });
}

// ---- colour search ----

bool ConvertDataWnd::findIn(PaintView* view)
{
    if (!view || !view->SelectColors(m_runColors))
        return false;
    activateFrameOf(view);
    return true;
}

// Searches the chosen target for the checked colours and stops at the first view in which they can
// be selected. A null forward means forward.
void ConvertDataWnd::FindColor(const bool* forward)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        ConvertTable::ColorSet colours;
        if (!m_data->GetColorSet(colours)) {
            tell(m_msgNoCheckedRows);
            return;
        }
        // A search needs no pairs, so the map is emptied and only the colour set is filled,
        // whatever the mode.
        m_runMap.clear();
        m_runColors = toPaletteSet(colours);
        const int target = m_data->targetMode;
        PaintView* active = theApp.GetActivePaintView(true);
        // With the active view as target there is nothing to step through: the colours are
        // selected in it or reported as not found, and the direction plays no part.
        if (target == 0) {
            if (!active)
                tell(m_msgActivateView);
            else if (!active->SelectColors(m_runColors))
                tell(m_msgNoColor);
            return;
        }
        std::vector<PaintView*> views;
        std::vector<fos::wpath_class> files;
        if (target == 1) {
            if (!theApp.CollectEditablePaintViews(views)) {
                tell(m_msgNoOpenView);
                return;
            }
        } else if (target >= 2 && target <= 4) {
            if (!m_data->CollectTargetFiles(files)) {
                tell(m_msgNoCheckedCel);
                return;
            }
        } else {
            return;
        }
        WaitCursor wait;
        EndPreview();
        const int n = int(target == 1 ? views.size() : files.size());
        const int step = forward && !*forward ? -1 : 1;
        // Keeps the index in the ring of n entries, for steps of one only: with n 3, index 3
        // becomes 0 and -1 becomes 2.
        const auto wrap = [n](int i) { return i >= n ? 0 : i < 0 ? n - 1 : i; };
        // The search goes on from the active entry: past it when it shows
        // these colours already, else at it.
        int start = 0;
        if (active) {
            int found = -1;
            if (target == 1) {
                const auto it = std::find(views.begin(), views.end(), active);
                found = it == views.end() ? -1 : int(it - views.begin());
            } else if (auto* document = dynamic_cast<TolmiDocument*>(active->GetDocument())) {
                // Exact: a path that differs in case names another file.
                const fos::wpath_class shown = document->GetFilePath();
                const auto it = std::find(files.begin(), files.end(), shown);
                found = it == files.end() ? -1 : int(it - files.begin());
            }
            // With four entries and the active one at 2, a forward search starts at 3 if that view
            // already shows these colours, otherwise at 2. An active view outside the list leaves
            // the start at 0.
            if (found >= 0)
                start = active->IsColorSearchCurrent(m_runColors) ? wrap(found + step) : found;
        }
        int f = start;
        // The body runs before the test because f equals start at first, so the list must have at
        // least one entry. Each entry is tried once: from start 3 of four the order is 3, 0, 1, 2,
        // so the view the search moved on from comes last and can be found again.
        do {
            if (target == 1) {
                if (findIn(views[std::size_t(f)]))
                    return;
            } else {
                const fos::wpath_class& file = files[std::size_t(f)];
                if (PaintView* open = theApp.FindOpenPaintView(file)) {
                    if (findIn(open))
                        return;
                } else if (fileHoldsColors(file)) {
                    TolmiDocument* document = theApp.OpenImageDocument(file);
                    if (!document) {
                        tell(m_msgFileOpenFailed);
                        return;
                    }
                    auto* view = dynamic_cast<PaintView*>(theApp.GetViewOfDocument(document));
                    if (!view) {
                        // A document that has no paint view cannot show a selection, so it is
                        // closed again and the search moves on.
                        theApp.CloseDocumentOfFile(file);
                    } else if (findIn(view)) {
                        return;
                    }
                }
            }
            f = wrap(f + step);
        } while (f != start);
        // Reached only after a full round, since a hit or a failed open returns from inside the
        // loop.
        tell(m_msgNoColor);
    });
}

} // namespace Kestrova
