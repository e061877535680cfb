// The engine's commands: file browsing, registered windows, the one-shot
// paint operations and the zoom taken from another view.
#include "document_view/tolmiviewprivate.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintcolorrgn.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintextractcolors.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"
#include "frame_window/mainframe.h"
#include "resource_ids.h"

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* commandsSource = "src\\document_view\\tolmiviewprivate_commands";
// The class library's close-file command.

// Opens the image file through the program's document opening, which
// brings the view of a file already open forward.
void openImageFile(const fos::wpath_class& path)
{
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(path.toQString());
}

// The file-name pattern of the previous and next number commands; empty
// is every file.
fos::wpath_class browsePattern()
{
    // The setting is read again at each call, so a changed pattern counts from the next command
    // on.
    const QString pattern = Property::theProp.mainSection.numberFilePattern.get();
    return fos::wpath_class(pattern.isEmpty() ? QStringLiteral("*") : pattern);
}

// Every value that is not line or paint falls to celPath, KindOther and above included, so callers
// must reject those kinds first. The result refers into the set itself and is valid only as long
// as the set is.
const fos::wpath_class& pathOfKind(const D2DViewBitmap& set, std::uint32_t kind)
{
    switch (kind) {
    case D2DViewBitmap::KindLine: return set.linePath;
    case D2DViewBitmap::KindPaint: return set.paintPath;
    default: return set.celPath;
    }
}

// The empty path is ruled out before the file system is asked, and a folder of that name does not
// count as an image.
bool isRegularFile(const fos::wpath_class& path) { return !path.empty() && fos::is_regular(path); }

} // namespace

// ---- File browsing ----

// The commands below run in the error ladder: a failure is shown in an
// error box instead of leaving the command handler.
template <class Body>
bool TolmiViewPrivate::runCommand(int line, Body&& body)
{
    // The names are taken before the body runs, so the error box names the image the command
    // started on even if the body changes the current one. Without view data, or with an index
    // past the contexts, currentSet() is not touched and both names stay empty.
    QString title, path;
    if (viewData != nullptr && viewData->currentIndex < viewData->contexts.size()) {
        title = currentSet().title;
        path = currentSet().path.toQString();
    }
    // The line comes from the caller's __LINE__, so a report points at the command that failed and
    // not at this shared wrapper.
    return RunInErrorLadderBox(ErrorSite{commandsSource, line, title, path}, std::forward<Body>(body));
}

void TolmiViewPrivate::OnPrevNumber()
{
    runCommand(__LINE__, [&] {
        // The search starts from the current image's path; an empty answer means there is no such
        // file, and the view stays as it is without a message.
        const fos::wpath_class found = File::findPreviousFile(currentSet().path, browsePattern());
        if (!found.empty())
            openImageFile(found);
    });
}

void TolmiViewPrivate::OnNextNumber()
{
    runCommand(__LINE__, [&] {
        const fos::wpath_class found = File::findNextFile(currentSet().path, browsePattern());
        if (!found.empty())
            openImageFile(found);
    });
}

void TolmiViewPrivate::ShowImageOfKind(const std::uint32_t& kind)
{
    runCommand(__LINE__, [&] {
        // This bound keeps pathOfKind from answering celPath for a kind that has no path of its
        // own. The kind already shown is left alone too.
        if (kind >= D2DViewBitmap::KindOther || std::int32_t(kind) == ShownKind())
            return;
        const fos::wpath_class& path = pathOfKind(currentSet(), kind);
        if (isRegularFile(path))
            openImageFile(path);
    });
}

void TolmiViewPrivate::OnUpdateShowImageOfKind(CCmdUI* cmdUI, const std::uint32_t& kind)
{
    if (kind >= D2DViewBitmap::KindOther) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    // The kind on show is enabled and checked without a look at the disk. The other kinds are
    // enabled only while their file exists, which is tested anew at each update.
    if (std::int32_t(kind) == ShownKind()) {
        cmdUI->Enable(true);
        cmdUI->SetCheck(1);
        return;
    }
    cmdUI->Enable(isRegularFile(pathOfKind(currentSet(), kind)));
    cmdUI->SetCheck(0);
}

// ---- Registered windows ----

bool TolmiViewPrivate::registeredWindowsAvailable() const
{
    if (Property::frameSettings().sdiMode.get())
        return false;
    const MainFrame* frame = GetMainFrame();
    // Without a main frame there can be no tab groups, so the list counts as available.
    return frame == nullptr || !frame->AreMDITabs();
}

void TolmiViewPrivate::RegisterWindow()
{
    runCommand(__LINE__, [&] {
        if (!registeredWindowsAvailable())
            return;
        // The command is a toggle: a second call takes the engine out again, so an engine is never
        // listed twice. A newly registered one goes to the end, which makes registration order the
        // stepping order.
        const auto at = std::find(registeredWindows.begin(), registeredWindows.end(), this);
        if (at != registeredWindows.end())
            registeredWindows.erase(at);
        else
            registeredWindows.push_back(this);
    });
}

bool TolmiViewPrivate::stepRegisteredWindow(int step)
{
    // Set inside the body but returned outside it, so the answer tells whether the list may be
    // used, not whether a window was activated. An engine that is not registered still answers
    // true.
    bool available = false;
    runCommand(__LINE__, [&] {
        available = registeredWindowsAvailable();
        const auto at = std::find(registeredWindows.begin(), registeredWindows.end(), this);
        if (!available || at == registeredWindows.end())
            return;
        const std::ptrdiff_t count = std::ptrdiff_t(registeredWindows.size());
        // Adding count before the remainder keeps the index from going negative. With three
        // windows, stepping back from index 0 gives (0 - 1 + 3) % 3 = 2, and stepping on from
        // index 2 gives (2 + 1 + 3) % 3 = 0. The count cannot be zero here, because this engine
        // was found in the list.
        const std::ptrdiff_t index = ((at - registeredWindows.begin()) + step + count) % count;
        ActivateDocument(registeredWindows[std::size_t(index)]);
    });
    return available;
}

bool TolmiViewPrivate::NextRegisteredWindow() { return stepRegisteredWindow(1); }
bool TolmiViewPrivate::PrevRegisteredWindow() { return stepRegisteredWindow(-1); }

void TolmiViewPrivate::ClearRegisteredWindows()
{
    runCommand(__LINE__, [&] {
        if (registeredWindowsAvailable())
            registeredWindows.clear();
    });
}

void TolmiViewPrivate::ActivateDocument(TolmiViewPrivate* engine)
{
    // The view is brought forward by opening its file path again, so it relies on the program's
    // document opening to find the open document. A null engine or one without a document does
    // nothing.
    if (engine != nullptr && engine->document != nullptr)
        openImageFile(engine->document->GetFilePath());
}

void TolmiViewPrivate::OnUpdateRegisterWindow(CCmdUI* cmdUI)
{
    if (!registeredWindowsAvailable()) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    const bool registered = std::ranges::find(registeredWindows, this) != registeredWindows.end();
    cmdUI->Enable(true);
    cmdUI->SetCheck(registered ? 1 : 0);
}

void TolmiViewPrivate::OnUpdateStepRegisteredWindow(CCmdUI* cmdUI)
{
    if (!registeredWindowsAvailable()) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    const bool registered = std::ranges::find(registeredWindows, this) != registeredWindows.end();
    // With a single registered window the step would land on this same view, so at least two are
    // needed.
    cmdUI->Enable(registered && registeredWindows.size() >= 2);
    cmdUI->SetCheck(0);
}

void TolmiViewPrivate::OnUpdateClearRegisteredWindows(CCmdUI* cmdUI)
{
    if (!registeredWindowsAvailable()) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    // Any view may clear the list, whether or not it is registered itself.
    cmdUI->Enable(!registeredWindows.empty());
    cmdUI->SetCheck(0);
}

// ---- Settings dialog ----

// ---- One-shot paint operations ----

template <class Make, class Run>
void TolmiViewPrivate::runOneShotTool(const unsigned& operationId, const bool& needsImage, Make&& make, Run&& run,
                                      CDocument* document)
{
    QString title, path;
    if (viewData != nullptr && viewData->currentIndex < viewData->contexts.size()) {
        title = currentSet().title;
        path = currentSet().path.toQString();
    }
    QString errorText;
    const bool ok = RunInErrorLadder(errorText, ErrorSite{commandsSource, __LINE__, title, path}, [&] {
        D2DViewBitmap& set = currentSet();
        // Leaving here counts as success: no error is recorded and the document stays open.
        if (set.readOnly || (needsImage && !set.HasImage()))
            return;
        // The tool remembered for the image kind comes back afterwards.
        const std::uint32_t remembered = toolTables.defaultCommand[StateIndex(GetImageState())];
        // The remembered command is read before this point because installing the one-shot tool
        // may change what the tables and the image state answer.
        auto* installed = make(set);
        SetTool(installed, 0, true);
        // The tool runs only if SetTool really made it the current one; otherwise the pointer is
        // compared but not used.
        if (installed != nullptr && currentTool == installed) {
            run(*installed, set.image);
            if (document != nullptr)
                document->SetTitle(set.title);
        }
        // SendMessage returns only after the command was handled, so the tool change is done
        // before the view is invalidated. A remembered command of 0 means there is none to send.
        if (ownerWnd != nullptr && remembered != 0)
            ownerWnd->SendMessage(WM_COMMAND, WPARAM(remembered), 0);
        Invalidate();
    });
    if (ok)
        return;
    theErrDlg.Append(operationId, errorText);
    // The close command is posted, not sent, so it is handled from the message queue after this
    // call has returned and not in the middle of it.
    if (ownerWnd != nullptr)
        ownerWnd->PostMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
}

void TolmiViewPrivate::TransferLines(const CRgn& region, const SIMD::Bgr24u& lineColor, const SIMD::Bgr24u& eraseColor,
                                     CDocument* document)
{
    runOneShotTool(
        idOpLineTransfer, true,
        [&](D2DViewBitmap& set) { return new PaintColorRgn(this, viewData, &set.maskRegion, lineColor, eraseColor); },
        [&](PaintColorRgn& tool, ViewBitmap& image) {
            // With the mask mode off, protected colours do not hold back the transfer. The old
            // mode is put back last, after the paint and the return of the selection.
            const MaskMode oldMode = image.SetMaskMode(MaskModeOff);
            // The user's selection is put aside while the region is the
            // selection; the single-view mode keeps no selection aside.
            CRgn saved;
            if (!Property::frameSettings().sdiMode.get())
                image.GetSelectionRegion(saved, true);
            image.CombineSelection(region, RegionReplace);
            tool.PaintOnce();
            RECT box{};
            // The handle is tested first because in single-view mode saved was never filled. An
            // empty saved region is not put back either.
            if (saved.GetSafeHandle() != nullptr && saved.GetRgnBox(&box) != NULLREGION)
                image.CombineSelection(saved, RegionReplace);
            image.SetMaskMode(oldMode);
        },
        document);
}

void TolmiViewPrivate::ReplaceColors(const std::map<PaletteColor, PaletteColor>& table, CDocument* document)
{
    // This operation passes false for needsImage, so only a protected set stops it. The table is
    // captured by reference, which holds because the tool is built before runOneShotTool returns.
    runOneShotTool(
        idOpReplaceColors, false,
        [&](D2DViewBitmap& set) { return new PaintReplaceColors(this, viewData, &set.maskRegion, table); },
        [](PaintReplaceColors& tool, ViewBitmap&) {
            // Applying and finishing belong to a paint that was begun; when BeginPaintOnce
            // refuses, both are skipped.
            if (tool.BeginPaintOnce()) {
                tool.ApplyPaint();
                tool.FinishPaint();
            }
        },
        document);
}

void TolmiViewPrivate::ExtractColors(const std::set<PaletteColor>& colours, const std::int32_t& width,
                                     CDocument* document)
{
    runOneShotTool(
        idOpExtractColors, false,
        [&](D2DViewBitmap& set) { return new PaintExtractColors(this, viewData, &set.maskRegion, colours, width); },
        [](PaintExtractColors& tool, ViewBitmap& image) {
            // The extraction reads every pixel, protected colours included.
            const MaskMode oldMode = image.SetMaskMode(MaskModeOff);
            if (tool.BeginPaintOnce()) {
                tool.ApplyPaint();
                tool.FinishPaint();
            }
            // Put back whether or not the paint began, since the mode was changed before
            // BeginPaintOnce was asked.
            image.SetMaskMode(oldMode);
        },
        document);
}

// ---- Zoom of another view ----

void TolmiViewPrivate::ZoomFromView(CWnd* otherView, const bool& animate, const bool& redrawNow)
{
    if (otherView == nullptr || otherView == ownerWnd)
        return;
    // A window that is not an image view gives null here and the zoom stays unchanged.
    auto* other = dynamic_cast<TolmiView*>(otherView);
    D2DView* engine = other != nullptr ? other->GetPrivate() : nullptr;
    if (engine == nullptr || engine == this)
        return;
    // Scroll position and scale are taken together from the other engine, so this view shows the
    // same place at the same size. The other view is only read.
    SetScale(engine->scaledData.scrollPos, engine->scaledData.scale, animate, redrawNow);
}

} // namespace Kestrova
