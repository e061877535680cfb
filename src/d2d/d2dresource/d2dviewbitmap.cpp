// The image set's model and life cycle: construction, the registries, the
// memory figures, close, take-over, the undo record and the preview's end.
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dview.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/os/system.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dviewbitmap_private.h"
#include "d2d/d2dresource/frame_calls.h"
#include "main/celvane_app.h"

#include "resource_ids.h"
#include <algorithm>
#include <ctime>
#include <iterator>

namespace Kestrova {

// Keeps one object per open image in step with the views that show it and with two program-wide
// registries. A set enters liveViewBitmaps when constructed and leaves both registries when
// destroyed; UpdateGpuUsage replaces its entry in memoryEstimates. Work that may throw runs inside
// ladder, which turns the exception into text for theErrDlg, and the views are told afterwards,
// outside it, so they follow even a failed operation. Changes of the whole image also follow an
// order: the tool goes first, then the pixels change, then the views rebuild.
ImageSetList liveViewBitmaps;
// The key is the size, so two sets of equal size both keep an entry, and a set's own entry can be
// found only by walking for its pointer.
std::multimap<std::uint64_t, D2DViewBitmap*> memoryEstimates;
std::int32_t clipboardWidth = 0;
std::int32_t clipboardHeight = 0;
std::int32_t clipboardBitDepth = 0;
float D2DViewBitmap::pasteOpacity = 0.5f;

// image and changeTime are declared before undo, so both exist when their addresses go to the undo
// manager. The deleted copy operations keep another set from inheriting those addresses.
D2DViewBitmap::D2DViewBitmap(const fos::wpath_class& filePath) : undo(&image, &changeTime)
{
    path = filePath;
    const fos::wpath_class place = CutPath::toCutDir(path);
    cutPath = CutPath(place);
    // An empty place leaves the flag false; it is set only when a folder was found and cutPath
    // still came out invalid.
    placeUnheld_ = !place.empty() && !cutPath.isValid();
    if (!cutPath.isValid())
        kind = KindOther;
    else if (cutPath.isLine(path))
        kind = KindLine;
    else if (cutPath.isPaint(path))
        kind = KindPaint;
    else if (cutPath.isCell(path))
        kind = KindCel;
    else
        kind = KindOther;
    isLine = kind == KindLine;
    isPaint = kind == KindPaint;
    isCel = kind == KindCel;
    isOther = kind == KindOther;
    // For a line image "x/A/1.png" folderName is "A" and fileName "1.png"; for KindOther
    // folderName stays empty.
    if (!isOther)
        folderName = fos::wpath_class(path.parent_path().leaf());
    fileName = fos::wpath_class(path.leaf());
    linePath = cutPath.linePath(folderName, fileName);
    paintPath = cutPath.paintPath(folderName, fileName);
    celPath = cutPath.cellPath(folderName, fileName);
    title = isOther ? fileName.toQString() : CutPath::toTitle(path).str();
    readOnly = isCel || isOther;
    // Registered last: had an earlier step thrown, the destructor would not run and the list would
    // keep a dangling pointer.
    liveViewBitmaps.insert(this);
}

D2DViewBitmap::~D2DViewBitmap()
{
    liveViewBitmaps.erase(this);
    for (auto it = memoryEstimates.begin(); it != memoryEstimates.end(); ++it) {
        if (it->second == this) {
            memoryEstimates.erase(it);
            // The erase has invalidated the iterator, so the loop must end here; a set has no
            // second entry to look for.
            break;
        }
    }
}

ErrorSite D2DViewBitmap::site(int line) const
{
    return {"src\\d2d\\d2dresource\\d2dviewbitmap", line, title, path.toQString()};
}

bool D2DViewBitmap::CanSave() const { return !readOnly && HasImage() && changeTime != savedTime; }

// Counts the image and, for a writable set, the undo copy. The work and paste images enter only
// EstimateBytesPerPixel.
std::uint32_t D2DViewBitmap::MissingBytesPerPixel() const
{
    std::uint32_t count = image.CheckParts(true);
    if (!readOnly)
        count += undo.previous().CheckParts(true);
    return count;
}

std::uint32_t D2DViewBitmap::EstimateBytesPerPixel() const
{
    std::uint32_t count = image.BytesPerPixel(true);
    if (!readOnly) {
        count += workImage.CheckParts(true) + workImage.BytesPerPixel(true);
        count += pasteImage.CheckParts(true) + pasteImage.BytesPerPixel(true);
        count += undo.previous().BytesPerPixel(true) + 8;
    }
    // Each view adds its own display resources, so the estimate grows with the number of views on
    // the set.
    if (!views.empty()) {
        for (D2DView* view : views)
            count += view->CountDisplayResources();
    } else {
        // One view of the set's kind, with the edit layer's mark bitmap
        // when the set is writable.
        count += D2DView::DisplayResourceCountOfKind(kind, readOnly) + (readOnly ? 0u : 8u);
    }
    return count;
}

bool D2DViewBitmap::CollectImageColors(std::set<PaletteColor>& colours)
{
    // In a preview workImage holds the picture that EndPreview copies back, so the colours are
    // those from before the conversion. In paste mode it is the floating layer.
    ViewBitmap& source = replacePreview || extractPreview || pasteMode ? workImage : image;
    if (!source.HasBitmap())
        return false;
    return source.UsedColors(colours);
}

void D2DViewBitmap::Close()
{
    // One copy serves both walks, so a view that was told of the closing is also told of its end,
    // even if it left views in between.
    const std::set<D2DView*> shown = views;
    // No tool outlives the image it works on.
    for (D2DView* view : shown) {
        if (view->HasTool())
            view->DeleteTool();
        view->OnImageClosing();
    }
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        ReleaseFileLock();
        pasteMode = replacePreview = extractPreview = updatingViews = false;
        readOnly = hasTransparency = whiteIsTransparent = editable = false;
        width = height = 0;
        pixelCount = pendingBytes = 0;
        // Equal times make IsModified false for the emptied set.
        changeTime = savedTime = 0;
        image.Destroy(true);
        workImage.Destroy(true);
        pasteImage.Destroy(true);
        maskRegion.DeleteObject();
        undo.Clear(nullptr);
        CheckPastable();
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_CLOSE, errorText);
    for (D2DView* view : shown) {
        view->CloseImage();
        view->OnImageClosed();
    }
}

// hasTransparency is only ever raised here. For KindOther it keeps the value the caller set, so
// that value must be assigned first.
void D2DViewBitmap::setMaskModeOfKind()
{
    if (isPaint) {
        image.SetMaskMode(MaskModeOn);
        image.PruneSelectionColors();
        hasTransparency = true;
    } else {
        image.SetMaskMode(MaskModeOff);
        if (isLine || isCel)
            hasTransparency = true;
    }
}

void D2DViewBitmap::takeSize()
{
    const SIMD::Rect rect = image.image.source().rect();
    width = std::uint32_t(rect.width());
    height = std::uint32_t(rect.height());
    // Widened before multiplying: 70000 x 70000 is 4,900,000,000, which would overflow 32 bits.
    pixelCount = std::uint64_t(width) * height;
}

bool D2DViewBitmap::TakeOverImage(const D2DViewBitmap& source)
{
    if (path.empty())
        return false;
    return loadBetweenHooks(__LINE__, [&] {
        editable = false;
        if (HasImage())
            Close();
        // Copied only after Close, which zeroes these flags and both times.
        hasTransparency = source.hasTransparency;
        whiteIsTransparent = source.whiteIsTransparent;
        image.CopyFrom(source.image, true);
        setMaskModeOfKind();
        // Taking both times carries over the source's modified state: saved at 100 and changed at
        // 200 still reads as modified here.
        savedTime = source.savedTime;
        changeTime = source.changeTime;
        takeSize();
        editable = !readOnly;
        CheckPastable();
        UpdateModifiedFlags();
        return true;
    });
}

void D2DViewBitmap::AddUndo(const SIMD::Rect& changed)
{
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        // Without undo no step is recorded, and the current second goes into changeTime, which
        // UpdateModifiedFlags must find already written.
        if (undoOn())
            undo.addUndoStep(changed);
        else
            changeTime = std::int64_t(std::time(nullptr));
        UpdateModifiedFlags();
    });
    theErrDlg.Append(IDS_OP_UNDO_ADD, errorText);
    // Outside the ladder, so the changed pixels are shown even when recording the step failed.
    RedrawInViews(changed, false);
}

// Every walk over the views runs over a copy: a view may leave the set
// while it redraws or makes its tool.

void D2DViewBitmap::RedrawInViews(const SIMD::Rect& changed, bool deferred)
{
    for (D2DView* view : std::set<D2DView*>(views))
        view->RedrawImageRect(changed, deferred);
}

void D2DViewBitmap::redrawWholeImage()
{
    for (D2DView* view : std::set<D2DView*>(views)) {
        // The size comes from the set the view currently shows, which need not be this one. The
        // corners are inclusive: 640 x 480 gives (0, 0, 639, 479).
        const D2DViewBitmap& shown = view->currentSet();
        view->RedrawImageRect(SIMD::Rect(0, 0, std::int32_t(shown.width) - 1, std::int32_t(shown.height) - 1), true);
    }
}

D2DView* D2DViewBitmap::dropActiveTool()
{
    for (D2DView* view : std::set<D2DView*>(views)) {
        if (view->isActive && view->HasTool()) {
            view->DeleteTool();
            return view;
        }
    }
    return nullptr;
}

void D2DViewBitmap::giveToolBack(D2DView* view)
{
    // The lookup compares only the pointer and must stand before isActive: a view destroyed since
    // it dropped its tool has left views and is not dereferenced.
    if (view != nullptr && views.count(view) != 0 && view->isActive)
        view->CreateTool();
}

void D2DViewBitmap::reloadViewBitmaps()
{
    for (D2DView* view : std::set<D2DView*>(views))
        view->ReloadBitmaps();
}

void D2DViewBitmap::refreshViews()
{
    updatingViews = true;
    for (D2DView* view : std::set<D2DView*>(views)) {
        if (view->isActive && view->GetDocument() != nullptr)
            view->Redraw();
        else
            view->Invalidate();
    }
    updatingViews = false;
}

void D2DViewBitmap::invalidateViews()
{
    for (D2DView* view : std::set<D2DView*>(views))
        view->Invalidate();
}

void D2DViewBitmap::EndPreview()
{
    if (!replacePreview && !extractPreview)
        return;
    // Read before the flags are cleared below, since the pane is refreshed only at the very end.
    const int pane = replacePreview ? 1 : 2;
    D2DView* const toolView = dropActiveTool();
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        replacePreview = extractPreview = false;
        readOnly = false;
        // The copy must precede the Destroy, as workImage holds the only picture to go back to; if
        // it is empty, image stays as it is.
        if (workImage.HasBitmap())
            image.CopyFrom(workImage, false);
        workImage.Destroy(true);
        undo.setSuspended(false);
    });
    theErrDlg.Append(IDS_OP_PREVIEW_END, errorText);
    // The image has its own rows again, whatever failed above.
    reloadViewBitmaps();
    // Out of the preview the view makes the user's tool, not the eyedropper
    // that filled the pane's table.
    giveToolBack(toolView);
    invalidateViews();
    // The pane of that preview shows it has ended.
    FrameCalls::refreshConvertTables(pane);
}

void D2DViewBitmap::AppendMemoryNote(QString& text)
{
    std::uint64_t total = 0, free = 0;
    if (!OS::chkFreeMemory(total, free))
        return;
    AppendMemoryNote(text, free);
}

void D2DViewBitmap::AppendMemoryNote(QString& text, std::uint64_t freeBytes)
{
    // Brings pendingBytes up to date before it is used, and refreshes the status bar as a side
    // effect.
    UpdateGpuUsage(true);
    // A negative reserve counts as 0; cast directly, -1 would become a huge unsigned need. With
    // 300 MB pending, a 200 MB reserve and 400 MB free, the note names 500 MB.
    const std::uint64_t need = pendingBytes + std::uint64_t(std::max<std::int64_t>(memoryReserveBytes, 0));
    if (freeBytes >= need)
        return;
    const QString figure = OS::toDisplayString(need);
    if (figure.isEmpty())
        return;
    text += QStringLiteral("\n\n") + to_CString1(IDS_VIEW_NEEDS_FREE_MEMORY, figure);
}

void D2DViewBitmap::UpdateGpuUsage(const bool& refreshStatus)
{
    pendingBytes = 0;
    std::uint64_t estimate = 0;
    if (pixelCount != 0) {
        pendingBytes = std::uint64_t(MissingBytesPerPixel()) * pixelCount;
        estimate = std::uint64_t(EstimateBytesPerPixel()) * pixelCount;
    }
    // The old entry goes before the new one is added. Otherwise the set would be listed twice, and
    // the destructor, which removes one entry, would leave a dangling pointer.
    for (auto it = memoryEstimates.begin(); it != memoryEstimates.end(); ++it) {
        if (it->second == this) {
            memoryEstimates.erase(it);
            break;
        }
    }
    if (estimate != 0)
        memoryEstimates.emplace(estimate, this);
    theApp.UpdateStatusBar(refreshStatus);
}

// std::prev needs a non-empty map, hence the test; no entries give 0.
std::uint64_t largestMemoryEstimate() { return memoryEstimates.empty() ? 0 : std::prev(memoryEstimates.end())->first; }

} // namespace Kestrova

namespace Kestrova {

bool D2DViewBitmap::ToggleUndoMode()
{
    QString errorText;
    // The result says only that the call did not throw, not whether undo is now on or off.
    const bool ok = ladder(errorText, __LINE__, [&] { FrameCalls::toggleUndo(); });
    theErrDlg.Append(IDS_OP_UNDO_TOGGLE, errorText);
    return ok;
}

} // namespace Kestrova
