// The image set's colour previews, the paste-and-transfer mode, the plain
// pastes, the line transfer and the undo manager's previous-data hooks.
#include "common/cut/cut_path.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewbitmap_private.h"
#include "d2d/d2dresource/frame_calls.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintextractcolors.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

// Paste filters of the colour-select bar's paste box.
constexpr std::int32_t pasteEverything = 0;
constexpr std::int32_t pastePaintColours = 1;
constexpr std::int32_t pasteTraceLines = 2;

// Holds a handle the caller owns inside a CRgn for one call.
class BorrowedRgn {
public:
    explicit BorrowedRgn(HRGN handle) { region_.Attach(handle); }
    ~BorrowedRgn() { region_.Detach(); }
    BorrowedRgn(const BorrowedRgn&) = delete;
    BorrowedRgn& operator=(const BorrowedRgn&) = delete;
    const CRgn& get() const { return region_; }

private:
    CRgn region_;
};

// The rectangle clipped to the image; not valid when nothing is left.
SIMD::Rect clippedTo(const ViewBitmap& bitmap, const SIMD::Rect& rect)
{
    return rect.intersected(bitmap.image.source().rect());
}

} // namespace

// ---- Colour previews ----

void D2DViewBitmap::BeginPreview(bool& flag)
{
    if (replacePreview || extractPreview)
        return;
    if (pasteMode) {
        ShowMessageBox(IDS_PASTE_MODE_NO_PREVIEW, MB_OK);
        return;
    }
    if (readOnly) {
        ShowMessageBox(IDS_VIEW_LOCKED_NO_PREVIEW, MB_OK);
        return;
    }
    D2DView* const toolView = dropActiveTool();
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        flag = true;
        readOnly = true; // no edit while the preview runs
        workImage.CopyFrom(image, true);
        undo.setSuspended(true);
    });
    theErrDlg.Append(IDS_OP_PREVIEW_BEGIN, errorText);
    reloadViewBitmaps();
    // The view makes its preview tool (the eyedropper, or the selection
    // tool it keeps).
    giveToolBack(toolView);
    invalidateViews();
}

SIMD::Rect D2DViewBitmap::BeginReplacePreview(const std::map<PaletteColor, PaletteColor>& table)
{
    if (!replacePreview)
        return SIMD::Rect();
    SIMD::Rect changed;
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        image.CopyFrom(workImage, false);
        changed = PaintReplaceColors::FindColorsRect(image, table);
    });
    theErrDlg.Append(IDS_OP_REPLACE_PREVIEW, errorText);
    // The copy gave the image new rows: the views build on them and show
    // the whole preview.
    reloadViewBitmaps();
    redrawWholeImage();
    return errorText.isEmpty() ? changed : SIMD::Rect();
}

SIMD::Rect D2DViewBitmap::BeginExtractPreview(const std::set<PaletteColor>& colours, const std::int32_t& option)
{
    if (!extractPreview)
        return SIMD::Rect();
    SIMD::Rect changed;
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        image.CopyFrom(workImage, false);
        const MaskMode previous = image.SetMaskMode(MaskModeOff);
        changed = PaintExtractColors::FindColorsRect(image, colours, option);
        image.SetMaskMode(previous);
    });
    theErrDlg.Append(IDS_OP_EXTRACT_PREVIEW, errorText);
    reloadViewBitmaps();
    redrawWholeImage();
    return errorText.isEmpty() ? changed : SIMD::Rect();
}

// ---- The paste-and-transfer mode ----

void D2DViewBitmap::BeginPasteMode()
{
    if (!isLine && !isPaint)
        return;
    QString errorText;
    const bool ok = ladder(errorText, __LINE__, [&] {
        CheckPastable();
        if (!pasteFits)
            return;
        // A line image's layer is the clipboard copy itself; a paint image
        // keeps the unfiltered clipboard image apart and filters the layer.
        ViewBitmap& receiver = isLine ? pasteImage : workImage;
        ViewBitmap& copy = isLine ? workImage : pasteImage;
        receiver.Destroy(true);
        copy.Destroy(true);
        if (!FrameCalls::hasMainFrame() || !FrameCalls::getClipboardImage(receiver, kind))
            return;
        CRgn region;
        if (HasValidSelection(receiver))
            receiver.GetSelectionRegion(region, true);
        ImgOption option;
        option.viewMode = kind;
        option.clearSelection = true;
        option.fillImage = true;
        option.fillValue = 0;
        copy.Create(width, height, &option);
        if (!copy.CopyImageAt(receiver.image, SIMD::Point(0, 0))) {
            receiver.Destroy(true);
            copy.Destroy(true);
            return;
        }
        receiver.Destroy(true);
        pasteOpacity = float(Property::theProp.toolOptions.pasteOpacity.get()) / 100.0f;
        pasteMode = true;
        if (isPaint && !UpdatePasteMode()) {
            pasteImage.Destroy(true);
            return;
        }
        if (!image.selection.GetSafeHandle()) {
            if (region.GetSafeHandle()) {
                image.CombineSelection(region, RegionReplace);
            } else {
                // The pasted content's bounds: the unfiltered copy of a paint
                // image, the layer of a line image.
                SIMD::Rect content;
                ImageContentRect(isPaint ? pasteImage : workImage, content);
                content = clippedTo(image, content);
                if (content.isValid())
                    image.SelectRect(content, RegionReplace);
            }
        }
    });
    if (!ok) {
        theErrDlg.Append(IDS_OP_PASTE_BEGIN, errorText);
        CommitPendingToolEdit();
    }
}

bool D2DViewBitmap::UpdatePasteMode()
{
    if (updatingViews || !pasteMode || !isPaint || !pasteImage.HasBitmap())
        return false;
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        const Property::ToolOptionsSection& options = Property::theProp.toolOptions;
        workImage.CopyFrom(pasteImage, true);
        switch (options.pasteFilter.get()) {
        case pastePaintColours: workImage.EraseViewModeColors(); break;
        case pasteTraceLines: workImage.ClearExceptViewModeColors(); break;
        case pasteEverything:
        default: break;
        }
        if (options.compositePaste.get() && image.maskMode != MaskModeOff) {
            if (image.maskMode == MaskModeOn)
                workImage.EraseWhereColors(image.image, image.selectedColors);
            else if (image.maskMode == MaskModeInvert)
                workImage.EraseWhereOtherColors(image.image, image.selectedColors);
        }
        // The views' paste bitmaps stood on the layer's old rows.
        reloadViewBitmaps();
        refreshViews();
    });
    if (errorText.isEmpty())
        return true;
    theErrDlg.Append(IDS_OP_PASTE_UPDATE, errorText);
    CommitPendingToolEdit();
    return false;
}

void D2DViewBitmap::SetPasteOpacity(const std::int32_t& percent)
{
    if (!pasteMode)
        return;
    QString errorText;
    const bool ok = ladder(errorText, __LINE__, [&] {
        auto& setting = Property::theProp.toolOptions.pasteOpacity;
        setting.set(percent);
        pasteOpacity = float(setting.get()) / 100.0f;
        refreshViews();
    });
    if (!ok) {
        theErrDlg.Append(IDS_OP_PASTE_OPACITY, errorText);
        CommitPendingToolEdit();
    }
}

void D2DViewBitmap::EndPasteMode()
{
    QString errorText;
    ladder(errorText, __LINE__, [&] {
        pasteMode = false;
        workImage.Destroy(true);
        pasteImage.Destroy(true);
    });
    theErrDlg.Append(IDS_OP_PASTE_END, errorText);
}

// ---- Plain pastes ----

bool D2DViewBitmap::Paste()
{
    CheckPastable();
    if (!pasteFits || !FrameCalls::hasMainFrame())
        return false;
    QString errorText;
    bool pasted = false;
    ladder(errorText, __LINE__, [&] {
        ViewBitmap clip;
        if (!FrameCalls::getClipboardImage(clip, kind))
            return;
        if (!HasValidSelection(image)) {
            if (HasValidSelection(clip)) {
                image.CombineSelection(clip.selection, RegionReplace);
            } else {
                SIMD::Rect content;
                ImageContentRect(clip, content);
                content = clippedTo(image, content);
                if (content.isValid())
                    image.SelectRect(content, RegionReplace);
            }
        }
        SIMD::Rect rect = image.image.source().rect();
        const bool selected = image.selection.GetSafeHandle() != nullptr;
        if (selected) {
            const SIMD::Rect bound = clippedTo(image, image.RegionBoundingRect(image.selection.GetSafeHandle()));
            if (!bound.isValid())
                return;
            // One pixel more on every side: what the pasted edges touch.
            rect =
                clippedTo(image, SIMD::Rect(bound.left() - 1, bound.top() - 1, bound.right() + 1, bound.bottom() + 1));
        }
        bool changed = false;
        // The clipboard image lies at the image's origin: for a one-rectangle
        // copy the offset names the source pixel of the rectangle's corner.
        const SIMD::Point origin(rect.left(), rect.top());
        if (Property::theProp.toolOptions.compositePaste.get())
            changed = image.CopyRectAtTransparent(rect, clip.image, origin);
        else if (selected)
            changed = image.CopyRectAt(rect, clip.image, origin);
        else {
            image.CopyFrom(clip, true);
            // New rows: the views build on them before the redraw below.
            reloadViewBitmaps();
            changed = true;
        }
        clip.Destroy(true);
        if (!changed || !rect.isValid())
            return;
        if (isPaint && !readOnly && !image.selectedColors.empty())
            image.UpdateMask(rect);
        SetSelectionRegion(image.selection);
        AddUndo(rect);
        pasted = true;
    });
    if (pasted)
        return true;
    theErrDlg.Append(IDS_OP_VIEW_PASTE, errorText);
    SetSelectionRegion(image.selection);
    // A failed copy may have freed the image's rows.
    reloadViewBitmaps();
    redrawWholeImage();
    return false;
}

bool D2DViewBitmap::PasteSelectionOnly()
{
    CheckPastable();
    if (!canPasteRegion)
        return false;
    const HRGN held = theApp.clipboardRegion;
    if (!held)
        return false;
    QString errorText;
    const bool ok = ladder(errorText, __LINE__, [&] {
        const BorrowedRgn region(held);
        image.CombineSelection(region.get(), RegionReplace);
        SetSelectionRegion(image.selection);
    });
    theErrDlg.Append(IDS_OP_VIEW_PASTE_SELECTION, errorText);
    return ok;
}

// ---- The line transfer ----

void D2DViewBitmap::TransferLines()
{
    QString errorText;
    const bool ok = ladder(errorText, __LINE__, [&] {
        // A line image's paint image is made first when it is missing; the
        // other kinds go straight to the transfer.
        if (isLine) {
            if (paintPath.empty())
                return;
            if (!fos::is_regular(fos::status(paintPath))) {
                if (ShowMessageBox(to_CString1(IDS_PAINT_IMAGE_MISSING_CREATE, paintPath.toQString()), MB_YESNO) !=
                    IDYES)
                    return;
                // A new paint image is unpainted white: 0 would be saved as
                // black, one of the trace colours.
                ViewBitmap blank;
                blank.Create(width, height, nullptr);
                FillImageMasked(blank, 0xFFFFFFFFu);
                SaveBitmap(&blank, paintPath, 24, nullptr, nullptr, nullptr, FileBound(paintPath));
            }
        }
        theApp.RunLineTransfer();
    });
    if (!ok)
        theErrDlg.Append(IDS_OP_TRANSFER_LINES, errorText);
}

// ---- The undo manager's previous data ----

bool D2DViewBitmap::InitUndo()
{
    if (!undoOn())
        return true;
    return HoldUndoData(true);
}

bool D2DViewBitmap::HoldUndoData(const bool& keep)
{
    if (!undoOn())
        return true;
    QString errorText;
    const bool ok = ladder(errorText, __LINE__, [&] { undo.HoldPreviousData(keep); });
    theErrDlg.Append(IDS_OP_UNDO_HOLD, errorText);
    return ok;
}

} // namespace Kestrova
