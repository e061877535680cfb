/*
 * Carries the behaviour the view's tools share, turning pointer, key and menu events into calls of
 * the tool's own handlers. The pointer entries first store the event's points; the temporary hand
 * and colour-pick states then get the first turn, and the tool's handler runs if neither takes the
 * event. Menu commands change the image, its set or the options, and then refresh the display or
 * the tool bars. GetDragRect derives a shape's rectangle from the press and current points, and
 * CommitPaint updates the mask and records undo for the painted area. Attach must run before
 * events arrive, since it sets the image bounds they are tested against.
 */
#include "document_view/tool/toolobject.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "common/ui/ready_dialogs.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/frame_calls.h"
#include "frame_window/mainframe.h"
#include "resource_ids.h"

#include <QWidget>

#include <cmath>
#include <map>

namespace Kestrova {

namespace {

constexpr const char* toolSource = "src/document_view/tool/toolobject";
// Lines of the reports of the shared routines.
constexpr int lineGetDragRect = 560;
constexpr int lineCommitPaint = 620;
constexpr int lineDestroy = 80;

// Cursors of the temporary states and of the cross-cursor option.
constexpr unsigned cursorCross = IDC_CROSS_HAIR;
constexpr unsigned cursorCrossShield = IDC_CROSS_HAIR_PROTECTED;
constexpr unsigned cursorHand = IDC_OPEN_HAND;
constexpr unsigned cursorGrab = IDC_GRABBING_HAND;
constexpr unsigned cursorPick = IDC_EYEDROPPER;

constexpr std::uint32_t flagBackupImage = 0x40;

const std::map<ToolKind, std::int32_t>& commandTable()
{
    static const std::map<ToolKind, std::int32_t> table{
        {ToolKinds::RgnRect, ID_TOOL_RECT_SELECT},
        {ToolKinds::RgnEllipse, ID_TOOL_ELLIPSE_SELECT},
        {ToolKinds::RgnLosso, ID_TOOL_LASSO_SELECT},
        {ToolKinds::RgnWand, ID_TOOL_AUTO_SELECT},
        {ToolKinds::MaskTool, ID_TOOL_COLOR_PROTECT},
        {ToolKinds::PaintPencil, ID_TOOL_PENCIL},
        {ToolKinds::PaintTracePen, ID_TOOL_COLOR_PENCIL},
        {ToolKinds::PaintSolidBrush, ID_TOOL_SOLID_BRUSH},
        {ToolKinds::PaintBucket, ID_TOOL_BUCKET},
        {ToolKinds::PaintColorChange, ID_TOOL_COLOR_CHANGE},
        {ToolKinds::PaintRect, ID_TOOL_RECT_FILL},
        {ToolKinds::PaintEllipse, ID_TOOL_ELLIPSE_FILL},
        {ToolKinds::PaintLosso, ID_TOOL_LASSO_FILL},
        {ToolKinds::PaintLine, ID_TOOL_POLYLINE},
        {ToolKinds::PaintPolygon, ID_TOOL_POLYGON},
        {ToolKinds::PaintPolyFill, ID_TOOL_POLYGON_FILL},
        {ToolKinds::PaintEraser, ID_TOOL_DUST_REMOVAL},
        {ToolKinds::ZoomTool, ID_TOOL_ZOOM},
        {ToolKinds::SpoitTool, ID_TOOL_SPOIT},
        {ToolKinds::HandTool, ID_TOOL_HAND},
    };
    return table;
}

SIMD::Point truncated(const SIMD::PointF& point)
{
    // The cast cuts toward zero, so -0.5 becomes pixel 0: a point less than one pixel outside the
    // left or top edge still counts as on the image.
    return SIMD::Point(static_cast<std::int32_t>(point.x()), static_cast<std::int32_t>(point.y()));
}

void setUI(CCmdUI* cmdUI, bool enabled, bool checked)
{
    cmdUI->Enable(enabled);
    cmdUI->SetCheck(checked ? 1 : 0);
}

} // namespace

// Each byte is either 00 or FF; of the eight such combinations, white is the one left out.
const std::array<SIMD::Bgr24u, 7> traceColors{
    SIMD::Bgr24u(0x000000u), SIMD::Bgr24u(0x0000FFu), SIMD::Bgr24u(0x00FF00u), SIMD::Bgr24u(0x00FFFFu),
    SIMD::Bgr24u(0xFF0000u), SIMD::Bgr24u(0xFF00FFu), SIMD::Bgr24u(0xFFFF00u),
};

void ProtectAllTraceColors(ViewBitmap& image)
{
    // Walks a copy of the set, because the loop removes colours from the original.
    for (const std::uint32_t color : ViewBitmap::ColorSet(image.protectedColors))
        image.RemoveProtectedColor(color);
    for (const SIMD::Bgr24u& color : traceColors)
        image.AddProtectedColor(ToPixelColor(color));
    // One mask update over the whole image, once the new set of colours is complete.
    image.UpdateMask(image.image.source().rect());
}

// When set, the hook receives the picked-colour message in place of the main frame.
void (*ToolObject::frameMessageHook)(UINT, WPARAM, LPARAM) = nullptr;
// Shared by all tools, so a tool made after a switch can still clear the readout its predecessor
// left in the status bar.
bool ToolObject::statusReadout = false;

// image and backupImage point into the set that is current now, so that set must outlive the tool,
// whereas currentSet() asks viewData afresh on each call. The drag threshold grows with the
// screen's DPI: a multiplier of 1.5 makes it 15 window pixels.
ToolObject::ToolObject(D2DView* ownerView, D2DViewData* data, CRgn* region)
    : prop(Property::theProp), view(ownerView), viewData(data), image(&data->currentSet().image),
      backupImage(&data->currentSet().workImage), creatorRegion(region), normalCursor(QCursor(Qt::ArrowCursor)),
      handCursor(AfxLoadCursor(cursorHand)), grabCursor(AfxLoadCursor(cursorGrab)),
      pickCursor(AfxLoadCursor(cursorPick)), dragThreshold(10.0f * OS::dpiMulX(), 10.0f * OS::dpiMulY())
{
}

ToolObject::~ToolObject()
{
    QString text;
    RunInErrorLadder(text, {toolSource, lineDestroy, QString(), QString()}, [&] {
        D2DViewBitmap& set = currentSet();
        // Only a tool whose Attach succeeded lets go of the undo data here.
        if (active)
            set.HoldUndoData(false);
        ResetStroke();
        // Frees the region handle but not the CRgn object, which stays with whoever created it.
        if (creatorRegion)
            creatorRegion->DeleteObject();
        set.SetMaskRegion(set.maskRegion);
    });
    theErrDlg.Append(idOpPaintTool, text);
}

D2DViewBitmap& ToolObject::currentSet() const { return viewData->currentSet(); }

void ToolObject::RefusalBeep() const
{
    if (view && view->beepEnabled)
        OS::playBeep();
}

// ---- Activation, cursors, thresholds ----

bool ToolObject::Attach(D2DView* newView, const bool& lineImageFlag)
{
    if (!newView)
        return false;
    view = newView;
    lineImage = lineImageFlag;
    const auto& source = image->image.source();
    imageMinPoint = SIMD::PointF(0.0f, 0.0f);
    // The maximum is the last pixel, not the edge beyond it: a width of 100 gives 99. GetDragRect
    // adds 1 where it needs the exclusive edge.
    imageMaxPoint = SIMD::PointF(float(source.width() - 1), float(source.height() - 1));
    active = true;
    if (backupImage->HasBitmap())
        toolFlags |= flagBackupImage;
    // active is already true while these two run and ends as their joint result. If InitUndo
    // fails, Activate is not called.
    active = currentSet().InitUndo() && Activate();
    if (active) {
        // Applied after Activate, so the cross cursors replace whatever cursors the tool chose
        // there. An alternate cursor is exchanged but not added to a tool that has none.
        if (prop.mainSection.crossCursor.get()) {
            normalCursor = AfxLoadCursor(cursorCross);
            if (alternateCursor)
                alternateCursor = AfxLoadCursor(cursorCrossShield);
        }
        if (prop.mainSection.hideProtectMark.get())
            alternateCursor.reset();
    }
    // Set even when attaching failed.
    toolCommand = CommandIdOf(GetToolKind());
    return active;
}

std::int32_t ToolObject::CommandIdOf(const ToolKind& kind)
{
    const auto& table = commandTable();
    const auto it = table.find(kind);
    // Kinds without an entry, such as SpoitZoomTool, give -1.
    return it == table.end() ? -1 : it->second;
}

// One axis is enough: with a threshold of 10, a move of (10, 0) is a drag and (9, 9) is still a
// click. Only the current point is compared with the press point, so a drag that returns near its
// start becomes a click again.
bool ToolObject::IsBeyondDragThreshold() const
{
    // Written as "not within", so that a NaN distance counts as beyond.
    return !(std::fabs(currentWindowPoint.x() - pressWindowPoint.x()) < dragThreshold.x()) ||
           !(std::fabs(currentWindowPoint.y() - pressWindowPoint.y()) < dragThreshold.y());
}

void ToolObject::CancelOperation()
{
    // Cancelling peels off one layer at a time: a temporary pick or hand state ends first and the
    // tool's own operation is left alone; Cancel() is reached when neither state is on. The stroke
    // samples and the inverted pen are reset either way.
    if (pickState) {
        pickState = false;
        ChooseCursor();
    } else if (handState == HandArmed || handState == HandGrabbing) {
        handState = HandNone;
        ChooseCursor();
    } else {
        Cancel();
    }
    ResetStroke();
    penInverted = false;
}

void ToolObject::ApplyCursor()
{
    // currentCursor stays empty until ChooseCursor has run once.
    if (!currentCursor || !view || !view->ownerWnd)
        return;
    if (QWidget* widget = view->ownerWnd->widget())
        widget->setCursor(*currentCursor);
}

void ToolObject::ChooseCursor()
{
    // The temporary states outrank the tool's cursors, and the hand outranks the pick.
    if (handState == HandArmed) {
        currentCursor = handCursor;
    } else if (handState == HandGrabbing) {
        currentCursor = grabCursor;
    } else if (pickState) {
        currentCursor = pickCursor;
    } else {
        std::uint32_t colour = 0;
        // The alternate cursor appears where GetColorAt, asked with -2, refuses the point. A tool
        // without an alternate skips the pixel lookup.
        if (alternateCursor && !image->GetColorAt(colour, truncated(currentImagePoint), -2))
            currentCursor = alternateCursor;
        else
            currentCursor = normalCursor;
    }
    ApplyCursor();
}

void ToolObject::ResetStroke()
{
    pressSample = SIMD::PointerSample();
    // Swapping with an empty temporary destroys the collected batches together with the
    // container's storage.
    SIMD::PointerSampleBatches().swap(sampleBatches);
}

// ---- Temporary states ----

void ToolObject::PickColor(const std::optional<std::uint32_t>& pixel)
{
    if (!pixel) {
        RefusalBeep();
        return;
    }
    PostPickedColor(to_COLORREF(*pixel));
}

void ToolObject::PostPickedColor(const std::uint32_t& colour)
{
    // Only the three colour bytes travel in the message; the top byte is cleared. With neither a
    // hook nor a main frame the pick is dropped silently.
    const WPARAM value = WPARAM(colour & 0x00FFFFFFu);
    if (frameMessageHook)
        frameMessageHook(WM_PICKED_COLOR, value, 0);
    else if (view && view->mainFrame)
        view->mainFrame->PostMessage(WM_PICKED_COLOR, value, 0);
}

void ToolObject::PickColorAtCurrentPoint()
{
    // A copy is passed, so currentImagePoint keeps the event's value whatever the call does with
    // its argument.
    SIMD::PointF point = currentImagePoint;
    PickColor(view->GetImageColor(point));
}

void ToolObject::RefreshRegisteredViews()
{
    // Iterates over a copy of the set, so a view that registers or leaves during a redraw cannot
    // break the loop.
    for (D2DView* shown : std::set<D2DView*>(currentSet().views)) {
        if (shown->isActive && shown->GetDocument() != nullptr)
            shown->Redraw();
        else
            shown->Invalidate();
    }
}

void ToolObject::HandPan()
{
    handState = HandGrabbing;
    const float inverse = 1.0f / view->scaledData.scale;
    // Measured from the press, not from the previous event, so rounding does not build up. With
    // scale 2, a press at window x 300, the pointer now at 340 and the centre at 100 when pressed,
    // the new centre is 100 - 40 / 2 = 80, and the image follows the pointer.
    const SIMD::PointF centre(pressViewCentre.x() + (pressWindowPoint.x() - currentWindowPoint.x()) * inverse,
                              pressViewCentre.y() + (pressWindowPoint.y() - currentWindowPoint.y()) * inverse);
    view->SetScale(centre, view->scaledData.scale, false, true);
    RefreshRegisteredViews();
    ChooseCursor();
}

bool ToolObject::OnLButtonDrag()
{
    if (!IsBeyondDragThreshold() || !handAllowed)
        return false;
    // This event only arms the hand; the next drag event pans, through RunTemporaryState, and the
    // tool's handler is then bypassed until the release.
    handState = HandArmed;
    ChooseCursor();
    return true;
}

// The qualified call reaches the base version, so a right drag pans even in a tool that overrides
// OnLButtonDrag.
bool ToolObject::OnRButtonDrag() { return ToolObject::OnLButtonDrag(); }

void ToolObject::OnRButtonUp()
{
    if (!IsBeyondDragThreshold())
        PickColorAtCurrentPoint();
}

// ---- Pointer event entries ----

bool ToolObject::HandleLButtonDown(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                   const SIMD::PointF& imagePoint, const SIMD::PointerSample& sample)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, true);
    // Must follow TakeEventPoints, which clears the stroke on a press and would wipe the sample.
    // The entry answers true when a temporary state took the press.
    pressSample = sample;
    if (RunTemporaryState())
        return true;
    OnLButtonDown();
    ChooseCursor();
    return false;
}

bool ToolObject::HandleLButtonDrag(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                   const SIMD::PointF& imagePoint, std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, false);
    // Stored before the tool's handler runs, so that OnLButtonDrag finds this event's samples
    // already in the list.
    if (batch)
        sampleBatches.push_back(std::move(batch));
    if (RunTemporaryState())
        return true;
    view->OnHover(currentImagePoint);
    return OnLButtonDrag();
}

void ToolObject::HandleLButtonUp(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                 const SIMD::PointF& imagePoint, std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, false);
    if (batch)
        sampleBatches.push_back(std::move(batch));
    // A release that ends a pick or a pan never reaches the tool's OnLButtonUp. The samples are
    // dropped afterwards, so a handler that does run can still read them.
    if (!EndTemporaryState())
        OnLButtonUp();
    ResetStroke();
}

void ToolObject::HandleHover(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                             const SIMD::PointF& imagePoint)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, false);
    view->OnHover(currentImagePoint);
    const bool inside = currentImagePoint.x() >= imageMinPoint.x() && currentImagePoint.x() <= imageMaxPoint.x() &&
                        currentImagePoint.y() >= imageMinPoint.y() && currentImagePoint.y() <= imageMaxPoint.y();
    // statusReadout remembers that a colour is on show, so leaving the image clears the status bar
    // once and not on each later move outside.
    if (inside) {
        view->ShowColorInStatusBar(currentImagePoint);
        statusReadout = true;
    } else if (statusReadout) {
        view->ClearStatusBarColor();
        statusReadout = false;
    }
    // A modifier that holds a temporary state uses up the hover; HandleModifierKeys has by then
    // chosen the cursor itself.
    if (HandleModifierKeys(modifierCode))
        return;
    OnHover();
    ChooseCursor();
}

void ToolObject::HandleRButtonDown(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                   const SIMD::PointF& imagePoint)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, true);
    if (RunTemporaryState())
        return;
    OnRButtonDown();
    ChooseCursor();
}

bool ToolObject::HandleRButtonDrag(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                   const SIMD::PointF& imagePoint)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, false);
    if (RunTemporaryState())
        return true;
    view->OnHover(currentImagePoint);
    return OnRButtonDrag();
}

void ToolObject::HandleRButtonUp(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                 const SIMD::PointF& imagePoint)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, false);
    if (!EndTemporaryState())
        OnRButtonUp();
    ResetStroke();
}

void ToolObject::TakeEventPoints(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                 const SIMD::PointF& imagePoint, const bool press)
{
    modifierCode = modifiers;
    currentWindowPoint = windowPoint;
    currentImagePoint = imagePoint;
    // Drag, release, hover and key events keep the earlier press points, against which the drag
    // threshold and the pan are measured.
    if (!press)
        return;
    pressWindowPoint = windowPoint;
    pressImagePoint = imagePoint;
    // HandPan needs the view centre as it was at the press, because panning itself moves
    // scrollPos.
    pressViewCentre = view->scaledData.scrollPos;
    ResetStroke();
}

bool ToolObject::RunTemporaryState()
{
    // While the pick is on, each press, drag and release event posts the colour under the pointer.
    if (pickState) {
        PickColorAtCurrentPoint();
        return true;
    }
    if (handState == HandArmed || handState == HandGrabbing) {
        HandPan();
        return true;
    }
    return false;
}

bool ToolObject::EndTemporaryState()
{
    // Runs the state once more for the release point before ending it.
    if (!RunTemporaryState())
        return false;
    // Tested in the same order as in RunTemporaryState, so the state that has just run is the one
    // that ends.
    if (pickState)
        pickState = false;
    else
        handState = HandNone;
    ChooseCursor();
    return true;
}

bool ToolObject::HandleDoubleClick()
{
    // Unlike EndTemporaryState, this leaves the state without another pick or pan.
    if (pickState) {
        pickState = false;
        ChooseCursor();
        return true;
    }
    if (handState == HandArmed || handState == HandGrabbing) {
        handState = HandNone;
        ChooseCursor();
        return true;
    }
    // No points come with a double click, so the ones stored by the latest event decide.
    if (!IsBeyondDragThreshold())
        return OnDoubleClick();
    return false;
}

bool ToolObject::HandleKeyState(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                                const SIMD::PointF& imagePoint)
{
    TakeEventPoints(modifiers, windowPoint, imagePoint, false);
    return HandleModifierKeys(modifierCode);
}

bool ToolObject::HandleModifierKeys(const std::int32_t& modifiers)
{
    // During an operation the modifiers shape the drag instead, as GetDragRect shows, so they must
    // not switch the tool to the hand or the pick.
    if (!IsIdle())
        return false;
    if (modifiers == 1) {
        if (handState == HandArmed || handState == HandGrabbing)
            return true;
        // Where the hand is not allowed, handState stays as it is, but the answer is still true
        // and a hover stops there.
        if (handAllowed)
            handState = HandArmed;
        ChooseCursor();
        return true;
    }
    // Releasing the keys ends a temporary state, yet the answer is false, so the same hover still
    // goes on to the tool.
    if (modifiers == 0) {
        if (handState == HandArmed || handState == HandGrabbing) {
            handState = HandNone;
            ChooseCursor();
        } else if (pickState) {
            pickState = false;
            ChooseCursor();
        }
        return false;
    }
    if (modifiers < 2 || modifiers > 7)
        return false;
    // The zoom tools keep Ctrl and Alt for themselves.
    if ((GetToolKind() & ToolKinds::ZoomTool) != 0)
        return false;
    if (pickState)
        return true;
    // Codes 2 to 7 lead here. As with the hand, a tool that forbids picking keeps its state but
    // still has the event used up.
    if (pickAllowed)
        pickState = true;
    ChooseCursor();
    return true;
}

// ---- Clipboard and undo commands ----

void ToolObject::RefreshToolBars()
{
    if (view)
        view->UpdateToolBars();
}

bool ToolObject::RunSetOperation(bool (D2DViewBitmap::*operation)())
{
    // The operation is a pointer to a member of the image set. The tool bars are refreshed only
    // when it reports a change.
    const bool changed = (currentSet().*operation)();
    if (changed)
        RefreshToolBars();
    return changed;
}

void ToolObject::NotifyPageImage(const bool& activated) { currentSet().HoldUndoData(activated); }

bool ToolObject::OnEditUndo() { return RunSetOperation(&D2DViewBitmap::Undo); }
bool ToolObject::OnEditRedo() { return RunSetOperation(&D2DViewBitmap::Redo); }
bool ToolObject::OnEditNoUndo() { return RunSetOperation(&D2DViewBitmap::ToggleUndoMode); }
bool ToolObject::OnEditCopy() { return RunSetOperation(&D2DViewBitmap::Copy); }
bool ToolObject::OnEditCopySelection() { return RunSetOperation(&D2DViewBitmap::CopySelectionOnly); }
bool ToolObject::OnEditCut() { return RunSetOperation(&D2DViewBitmap::Cut); }
bool ToolObject::OnEditPaste() { return RunSetOperation(&D2DViewBitmap::Paste); }
bool ToolObject::OnEditPasteSelection() { return RunSetOperation(&D2DViewBitmap::PasteSelectionOnly); }
bool ToolObject::OnClearClipboard() { return RunSetOperation(&D2DViewBitmap::ClearClipboard); }

void ToolObject::OnPasteModeComposite()
{
    prop.toolOptions.compositePaste.set(true);
    // Runs between storing the option and refreshing the tool bars, so the check can see the new
    // mode and the buttons can show its outcome.
    currentSet().CheckPastable();
    RefreshToolBars();
}

void ToolObject::OnPasteModeReplace()
{
    prop.toolOptions.compositePaste.set(false);
    currentSet().CheckPastable();
    RefreshToolBars();
}

void ToolObject::OnUpdateEditUndo(CCmdUI* cmdUI) { setUI(cmdUI, currentSet().undo.CanUndo(), false); }
void ToolObject::OnUpdateEditRedo(CCmdUI* cmdUI) { setUI(cmdUI, currentSet().undo.CanRedo(), false); }
void ToolObject::OnUpdateEditNoUndo(CCmdUI* cmdUI) { setUI(cmdUI, true, false); }
void ToolObject::OnUpdateEditCut(CCmdUI* cmdUI) { setUI(cmdUI, currentSet().canCut, false); }
void ToolObject::OnUpdateEditCopy(CCmdUI* cmdUI) { setUI(cmdUI, currentSet().canCopy, false); }
void ToolObject::OnUpdateEditCopySelection(CCmdUI* cmdUI) { setUI(cmdUI, currentSet().canCopy, false); }
void ToolObject::OnUpdateEditPaste(CCmdUI* cmdUI) { setUI(cmdUI, currentSet().pasteFits, false); }
void ToolObject::OnUpdateEditPasteSelection(CCmdUI* cmdUI) { setUI(cmdUI, currentSet().canPasteRegion, false); }

void ToolObject::UpdatePasteModeCommand(CCmdUI* cmdUI, const bool& composite)
{
    // While the clipboard fits, exactly one of the two mode commands is ticked; otherwise both are
    // greyed and unticked.
    if (currentSet().pasteFits)
        setUI(cmdUI, true, prop.toolOptions.compositePaste.get() == composite);
    else
        setUI(cmdUI, false, false);
}

void ToolObject::OnUpdatePasteModeComposite(CCmdUI* cmdUI) { UpdatePasteModeCommand(cmdUI, true); }
void ToolObject::OnUpdatePasteModeReplace(CCmdUI* cmdUI) { UpdatePasteModeCommand(cmdUI, false); }
void ToolObject::OnUpdateClearClipboard(CCmdUI* cmdUI) { OnUpdateEditPasteSelection(cmdUI); }

// ---- Mask and colour-protection commands ----

void ToolObject::Redisplay()
{
    if (!view)
        return;
    // Marked before Invalidate, so the repaint it asks for finds the scaled bitmap flagged as out
    // of date.
    view->scaledBitmapDirty = true;
    view->Invalidate();
    RefreshToolBars();
}

void ToolObject::SetMaskModeCommand(const std::int32_t& mode)
{
    prop.toolOptions.maskMode.set(mode);
    image->SetMaskMode(mode);
    Redisplay();
}

void ToolObject::OnMaskOn() { SetMaskModeCommand(MaskModeOn); }
void ToolObject::OnMaskInvert() { SetMaskModeCommand(MaskModeInvert); }
void ToolObject::OnMaskOff() { SetMaskModeCommand(MaskModeOff); }

void ToolObject::OnProtectTraceColor(const SIMD::Bgr24u& colour)
{
    {
        // The inner block ends the wait cursor before the redisplay begins.
        WaitCursor wait;
        const std::uint32_t pixel = ToPixelColor(colour);
        // The command is a toggle: a protected colour is released, an unprotected one protected.
        if (image->HasProtectedColor(pixel))
            image->ReleaseProtectedColor(pixel);
        else
            image->ProtectColor(pixel);
    }
    Redisplay();
}

void ToolObject::OnProtectAllTraceColors()
{
    ProtectAllTraceColors(*image);
    Redisplay();
}

void ToolObject::OnReleaseAllTraceColors()
{
    image->ReleaseAllProtectedColors();
    Redisplay();
}

void ToolObject::OnReleaseUserColorProtection()
{
    image->PruneSelectionColors();
    Redisplay();
}

void ToolObject::OnUpdateMaskOn(CCmdUI* cmdUI)
{
    // The image's own mode is the one that counts: the mask update handlers copy it back into the
    // option, so the option follows when the mode was changed elsewhere.
    prop.toolOptions.maskMode.set(image->maskMode);
    setUI(cmdUI, true, image->maskMode == MaskModeOn);
}

void ToolObject::OnUpdateMaskInvert(CCmdUI* cmdUI)
{
    prop.toolOptions.maskMode.set(image->maskMode);
    setUI(cmdUI, true, image->maskMode == MaskModeInvert);
}

void ToolObject::OnUpdateMaskOff(CCmdUI* cmdUI)
{
    prop.toolOptions.maskMode.set(image->maskMode);
    setUI(cmdUI, true, image->maskMode == MaskModeOff);
}

void ToolObject::OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& colour)
{
    const MaskMode mode = image->maskMode;
    prop.toolOptions.maskMode.set(mode);
    const bool enabled = mode == MaskModeOn || mode == MaskModeInvert;
    const bool isProtected = image->HasProtectedColor(ToPixelColor(colour));
    // Inverting the mask turns the meaning of the set around: in MaskModeOn the tick marks a
    // colour in the set, in MaskModeInvert one that is missing from it. In other modes the command
    // is greyed without a tick.
    setUI(cmdUI, enabled, enabled && (mode == MaskModeOn ? isProtected : !isProtected));
}

void ToolObject::UpdateAllTraceColorsCommand(CCmdUI* cmdUI, const bool& wanted)
{
    const MaskMode mode = image->maskMode;
    prop.toolOptions.maskMode.set(mode);
    // The command is enabled while at least one trace colour differs from the target state. In
    // MaskModeOn with six of the seven protected, protecting all is offered; with all seven
    // protected it is greyed. MaskModeInvert swaps the target.
    const bool target = mode == MaskModeInvert ? !wanted : wanted;
    bool found = false;
    for (const SIMD::Bgr24u& colour : traceColors) {
        if (image->HasProtectedColor(ToPixelColor(colour)) != target) {
            found = true;
            break;
        }
    }
    setUI(cmdUI, (mode == MaskModeOn || mode == MaskModeInvert) && found, false);
}

void ToolObject::OnUpdateProtectAllTraceColors(CCmdUI* cmdUI) { UpdateAllTraceColorsCommand(cmdUI, true); }
void ToolObject::OnUpdateReleaseAllTraceColors(CCmdUI* cmdUI) { UpdateAllTraceColorsCommand(cmdUI, false); }

void ToolObject::OnUpdateReleaseUserColorProtection(CCmdUI* cmdUI)
{
    setUI(cmdUI, image->selectedColors.size() > image->protectedColors.size(), false);
}

// ---- Selection commands ----

void ToolObject::ShowSelection()
{
    // The last step of the selection commands: they change the image's selection first, and this
    // hands the result to the set.
    currentSet().SetSelectionRegion(image->selection);
    RefreshToolBars();
}

void ToolObject::SetSelectionStateCommand(const std::uint32_t& state)
{
    // The state counts the other way round from the command names: 0 is selection on, 1 is off.
    prop.toolOptions.selectionOff.set(std::int32_t(state));
    image->SetSelectionActive(state);
    ShowSelection();
}

void ToolObject::OnSelectionOn() { SetSelectionStateCommand(0); }
void ToolObject::OnSelectionOff() { SetSelectionStateCommand(1); }

void ToolObject::OnSelectAll()
{
    image->SelectAll();
    ShowSelection();
}

void ToolObject::OnSelectionInvert()
{
    image->InvertSelection();
    ShowSelection();
}

void ToolObject::OnSelectionRelease()
{
    image->ClearSelection();
    ShowSelection();
}

bool ToolObject::ResizeSelection(const std::int32_t& n, const bool& grow)
{
    // Without a valid selection nothing is computed or refreshed, and the command answers false.
    if (!HasValidSelection(*image))
        return false;
    bool changed = false;
    {
        WaitCursor wait;
        changed = grow ? image->GrowSelection(n) : image->ShrinkSelection(n);
    }
    if (changed)
        ShowSelection();
    return changed;
}

bool ToolObject::OnSelectionGrow() { return ResizeSelection(1, true); }
bool ToolObject::OnSelectionShrink() { return ResizeSelection(1, false); }

bool ToolObject::OnSelectionGrowShrink()
{
    SelectResizeDlg dialog;
    // Leaving the dialog other than by OK keeps the selection as it is.
    if (dialog.DoModal() != IDOK)
        return false;
    return ResizeSelection(dialog.GetPixel(), dialog.IsExpand());
}

void ToolObject::SetSelectModeCommand(const std::int32_t& mode)
{
    // Just stores the mode, 0 to 5 in the order of the commands below; the current selection is
    // not touched.
    prop.toolOptions.selectMode.set(mode);
    RefreshToolBars();
}

void ToolObject::OnSelectModeNew() { SetSelectModeCommand(0); }
void ToolObject::OnSelectModeAdd() { SetSelectModeCommand(1); }
void ToolObject::OnSelectModeSubtract() { SetSelectModeCommand(2); }
void ToolObject::OnSelectModeOutside() { SetSelectModeCommand(3); }
void ToolObject::OnSelectModeIntersect() { SetSelectModeCommand(4); }
void ToolObject::OnSelectModeXor() { SetSelectModeCommand(5); }

void ToolObject::OnUpdateSelectionOn(CCmdUI* cmdUI)
{
    // As with the mask mode, the image's state overwrites the option before the tick is set.
    prop.toolOptions.selectionOff.set(std::int32_t(image->selectionState));
    setUI(cmdUI, true, image->selectionState == 0);
}

void ToolObject::OnUpdateSelectionOff(CCmdUI* cmdUI)
{
    prop.toolOptions.selectionOff.set(std::int32_t(image->selectionState));
    setUI(cmdUI, true, image->selectionState == 1);
}

void ToolObject::OnUpdateSelectAll(CCmdUI* cmdUI) { setUI(cmdUI, true, false); }
void ToolObject::OnUpdateSelectionInvert(CCmdUI* cmdUI) { setUI(cmdUI, HasValidSelection(*image), false); }
void ToolObject::OnUpdateSelectionRelease(CCmdUI* cmdUI) { setUI(cmdUI, HasValidSelection(*image), false); }
void ToolObject::OnUpdateSelectionGrow(CCmdUI* cmdUI) { setUI(cmdUI, HasValidSelection(*image), false); }
void ToolObject::OnUpdateSelectionShrink(CCmdUI* cmdUI) { setUI(cmdUI, HasValidSelection(*image), false); }
void ToolObject::OnUpdateSelectionGrowShrink(CCmdUI* cmdUI) { setUI(cmdUI, HasValidSelection(*image), false); }
// All six mode commands are greyed and unticked here, whichever mode is stored.
void ToolObject::OnUpdateSelectModeNew(CCmdUI* cmdUI) { setUI(cmdUI, false, false); }
void ToolObject::OnUpdateSelectModeAdd(CCmdUI* cmdUI) { setUI(cmdUI, false, false); }
void ToolObject::OnUpdateSelectModeSubtract(CCmdUI* cmdUI) { setUI(cmdUI, false, false); }
void ToolObject::OnUpdateSelectModeOutside(CCmdUI* cmdUI) { setUI(cmdUI, false, false); }
void ToolObject::OnUpdateSelectModeIntersect(CCmdUI* cmdUI) { setUI(cmdUI, false, false); }
void ToolObject::OnUpdateSelectModeXor(CCmdUI* cmdUI) { setUI(cmdUI, false, false); }

// The colour-select bars show the new colour.
void ToolObject::SetPaintColor(const SIMD::Bgr24u& colour)
{
    prop.toolOptions.setPaint(colour);
    FrameCalls::updateColorButtons();
}

// ---- Shared routines ----

SIMD::Rect ToolObject::GetDragRect(SIMD::Rect& rect)
{
    SIMD::Rect result;
    QString text;
    const D2DViewBitmap& set = currentSet();
    const bool ok = RunInErrorLadder(text, {toolSource, lineGetDragRect, set.title, set.path.toQString()}, [&] {
        const auto& source = image->image.source();
        const SIMD::Rect area(0, 0, source.width(), source.height());
        // One end on the image is enough. With both ends outside, the result stays a default
        // rectangle, even if the line between them crosses the image.
        if (!area.contains(truncated(pressImagePoint)) && !area.contains(truncated(currentImagePoint)))
            return;
        // Works on copies, so the stored points survive. A drag from x 10 to 14 moves the larger
        // end to 15 and covers pixels 10 to 14; a click at 10 gives 11 and 10, one pixel wide.
        float px = pressImagePoint.x(), py = pressImagePoint.y();
        float cx = currentImagePoint.x(), cy = currentImagePoint.y();
        // The larger coordinate of each axis covers its end pixel; on a tie
        // the press point's.
        (px >= cx ? px : cx) += 1.0f;
        (py >= cy ? py : cy) += 1.0f;
        const bool ctrl = modifierCode == 2 || modifierCode == 4 || modifierCode == 6 || modifierCode == 7;
        // The remaining codes, 0, 1, 3 and 5, keep the drag on the image. With a width of 100 the
        // limit is 100, one past the last pixel, so a drag out to x 130 ends at 100 and still
        // covers pixel 99.
        if (!ctrl) {
            const float maxX = imageMaxPoint.x() + 1.0f, maxY = imageMaxPoint.y() + 1.0f;
            px = std::clamp(px, imageMinPoint.x(), maxX);
            cx = std::clamp(cx, imageMinPoint.x(), maxX);
            py = std::clamp(py, imageMinPoint.y(), maxY);
            cy = std::clamp(cy, imageMinPoint.y(), maxY);
        }
        const SIMD::Point a(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
        const SIMD::Point b(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
        const SIMD::Point low = truncated(imageMinPoint);
        const SIMD::Point high = truncated(imageMaxPoint);
        // The codes pair up, one kept within the image and one free to leave it: 1 and 4 make a
        // square from the press corner, 3 and 6 a centred rectangle, 5 and 7 a centred square.
        // Codes 0 and 2 take the two corners as they are, so left may exceed right.
        switch (modifierCode) {
        case 1:
        case 4: result.setSquareFrom(a, b); break;
        case 3: result.setCentredWithin(a, b, low, high); break;
        case 5: result.setCentredSquareWithin(a, b, low, high); break;
        case 6: result.setCentred(a, b); break;
        case 7: result.setCentredSquare(a, b); break;
        default: result = SIMD::Rect(a.x(), a.y(), b.x(), b.y()); break;
        }
    });
    theErrDlg.Append(idOpPaintTool, text);
    // A failure part of the way through must not hand out a half-built rectangle.
    if (!ok)
        result = SIMD::Rect();
    rect = result;
    return result;
}

void ToolObject::CommitPaint()
{
    QString text;
    const D2DViewBitmap& named = currentSet();
    RunInErrorLadder(text, {toolSource, lineCommitPaint, named.title, named.path.toQString()}, [&] {
        D2DViewBitmap& set = currentSet();
        // A shape tool's region adds its bounding box to the area already marked dirty; a missing,
        // failed or empty region adds nothing.
        if (shapeRegion.GetSafeHandle() != nullptr) {
            RECT box{};
            const int kind = shapeRegion.GetRgnBox(&box);
            if (kind != ERROR && kind != NULLREGION && !IsRectEmpty(&box))
                dirtyRect = dirtyRect.united(SIMD::Rect::fromRECT(box));
        }
        const SIMD::Rect imageArea = image->image.source().rect();
        dirtyRect = dirtyRect.intersected(imageArea);
        // Nothing was painted on the image, so there is no mask update and no undo step.
        if (!dirtyRect.isValid())
            return;
        // Pasted pixels can bring in many colours, so the update for a single colour used below
        // would not cover them.
        if (set.pasteMode) {
            if (prop.toolOptions.pasteFilter.get() != 1)
                image->UpdateMask(imageArea);
        } else if (!paintedColors[0].isColor()) {
            // With no colour recorded, the stroke's colour is white for an inverted pen and the
            // current paint colour otherwise.
            const SIMD::Bgr24u erased =
                penInverted ? SIMD::Bgr24u::fromRgb(255, 255, 255) : prop.toolOptions.paint.get();
            image->UpdateMaskForColor(ToPixelColor(erased), dirtyRect);
        } else {
            image->UpdateMaskForColor(ToPixelColor(paintedColors[0]), dirtyRect);
            if (paintedColors[1].isColor())
                image->UpdateMaskForColor(ToPixelColor(paintedColors[1]), dirtyRect);
        }
        // Cleared so that the next commit does not update the mask for this stroke's colours.
        paintedColors = {SIMD::Bgr24u::none(), SIMD::Bgr24u::none()};
        set.AddUndo(dirtyRect);
    });
    // Kept outside the ladder so the early return and a failure reset it too, and placed after it
    // because the erased colour above depends on it.
    penInverted = false;
    theErrDlg.Append(idOpPaintTool, text);
}

} // namespace Kestrova
