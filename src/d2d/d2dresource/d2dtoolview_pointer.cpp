// Pointer event routing of the tool view: the mouse operations that turn
// the owner window's mouse messages into calls of the current tool's event
// entries, the pen operations, and the pen's double tap.
#include "d2d/d2dresource/d2dtoolview.h"

#include "afx/wnd/pointer.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

#include <cmath>

namespace Kestrova {

namespace {

// The drag shapes (PaintDrag .. PaintRect) and the lasso selection: no
// temporary hand or eyedropper cursor over a view without a tool.
constexpr std::uint32_t dragShapeBits = 0xF000, lassoSelectBits = 0xA000000;

} // namespace

// The window point is measured from the client centre, scaled by inverseScale and moved by
// scrollPos, so scrollPos is the image point shown at the centre of the client area. With
// clientCentre.x 400, inverseScale 0.5 and scrollPos.x 100, window x 500 gives (500 - 400) * 0.5 +
// 100 = 150. The result is not clamped and may lie outside the image.
SIMD::PointF D2DToolView::ClientToImage(const SIMD::PointF& windowPoint) const
{
    const D2DScaledBitmapData& d = scaledData;
    return SIMD::PointF((windowPoint.x() - d.clientCentre.x()) * d.inverseScale + d.scrollPos.x(),
                        (windowPoint.y() - d.clientCentre.y()) * d.inverseScale + d.scrollPos.y());
}

// Both points are set together, so the image point handed to the tool belongs to the same position
// as the window point.
void D2DToolView::SetCurrentPoints(const CPoint& point)
{
    currentWindowPoint = SIMD::PointF(float(point.x), float(point.y));
    currentImagePoint = ClientToImage(currentWindowPoint);
}

void D2DToolView::ShowCursor(const QCursor& cursor)
{
    if (ownerWnd != nullptr && ownerWnd->widget() != nullptr)
        ownerWnd->widget()->setCursor(cursor);
}

void D2DToolView::CancelPress()
{
    // The tool's cancel has its own ladder, so a failure caught there still lets the flags be
    // cleared and the capture released below.
    if (currentTool != nullptr) {
        QString toolText;
        RunInErrorLadder(toolText, imageSite(__LINE__), [&] { currentTool->CancelOperation(); });
        theErrDlg.Append(idOpPaintTool, toolText);
    }
    stylusStroke = leftDrag = rightDrag = false;
    CWnd::ReleaseCapture();
}

void D2DToolView::CommitPendingEdit()
{
    // A pen's stroke comes on the pointer road, which marks it in the tool
    // options instead of leftDrag.
    const bool penDown = Property::theProp.toolOptions.penStroke.get();
    // With none of the four marks set no press is open, and the tool must not get a release
    // without one.
    if (currentTool == nullptr || !(leftDrag || rightDrag || stylusStroke || penDown))
        return;
    QString text;
    RunInErrorLadder(text, imageSite(__LINE__), [&] {
        const std::int32_t code = GetModifierKeyState();
        // No message brings a new position here, so the release goes to the last known points.
        // Left, stylus and pen strokes all end through the left-button entry, without a batch.
        if (rightDrag)
            currentTool->HandleRButtonUp(code, currentWindowPoint, currentImagePoint);
        else
            currentTool->HandleLButtonUp(code, currentWindowPoint, currentImagePoint, nullptr);
    });
    theErrDlg.Append(idOpPaintTool, text);
    // The pen's later samples belong to no stroke.
    if (penDown)
        Property::theProp.toolOptions.penStroke.set(false);
    // The marks are cleared even when the tool's release failed, so the same stroke is not ended
    // twice.
    stylusStroke = leftDrag = rightDrag = false;
    CWnd::ReleaseCapture();
}

// ---- Mouse ----

bool D2DToolView::OnLButtonDown(const CPoint& point)
{
    // While hasNewErrors is set the press is swallowed but still reported as handled.
    if (hasNewErrors)
        return true;
    if (currentTool == nullptr) {
        // The tool the activation asked for is on its way: the press is
        // replayed once it is there.
        savedPressPoint = point;
        StartReplayTimer();
        return true;
    }
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        // A press that comes while another is open cancels that one and starts nothing itself; the
        // next press starts afresh.
        if (stylusStroke || leftDrag || rightDrag) {
            CancelPress();
            return;
        }
        // No stylus is attached, so the press is a mouse press, also one
        // the system made of a pen press the pointer road left to it.
        UpdatePenSource(MouseFromPen());
        SetCurrentPoints(point);
        if (ownerWnd != nullptr)
            ownerWnd->SetCapture();
        currentTool->HandleLButtonDown(GetModifierKeyState(), currentWindowPoint, currentImagePoint,
                                       SIMD::PointerSample());
        // Set only after the tool has taken the press without an error. When it fails, the code
        // below goes through CancelPress, which also gives back the capture taken above.
        leftDrag = true;
    });
    if (done)
        return true;
    AddError(idOpLButtonDown, text, true);
    CancelPress();
    return false;
}

bool D2DToolView::OnMouseMove(const CPoint& point)
{
    // The pointer road sets this flag at the pen's release, so exactly one following mouse move is
    // dropped and neither hovers nor drags.
    if (skipNextMove) {
        skipNextMove = false;
        return true;
    }
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        if (currentTool == nullptr) {
            ShowNoToolCursor(point);
            return;
        }
        SetCurrentPoints(point);
        const std::int32_t code = GetModifierKeyState();
        if (leftDrag) {
            currentTool->HandleLButtonDrag(code, currentWindowPoint, currentImagePoint, nullptr);
        } else if (rightDrag) {
            currentTool->HandleRButtonDrag(code, currentWindowPoint, currentImagePoint);
        } else if (!hovering) {
            // The first move over the view only starts hovering.
            if (ActivateFrameOnHover())
                return;
            // Reached only when ActivateFrameOnHover returned false; otherwise hovering stays
            // false and the next move asks it again.
            hovering = true;
            StartHoverTimer();
        } else {
            currentTool->HandleHover(code, currentWindowPoint, currentImagePoint);
            // The pen or mouse source is followed here only while hovering, so it does not change
            // in the middle of a drag.
            UpdatePenSource(MouseFromPen());
        }
    });
    if (done)
        return true;
    AddError(idOpMouseMove, text, true);
    return false;
}

void D2DToolView::ShowNoToolCursor(const CPoint& point)
{
    if (!rememberTools) {
        ShowCursor(arrowCursor);
        return;
    }
    if (ActivateFrameOnHover())
        return;
    const std::int32_t code = GetModifierKeyState();
    const std::size_t state = StateIndex(GetImageState());
    // With no tool present, the kind last recorded for this image state stands in for it when the
    // modifier cursors are chosen.
    const std::uint32_t kind = toolTables.lastKind[state];
    // Code 1 is Shift alone and code 2 is Ctrl alone; Shift+Ctrl is 4 and passes both tests to the
    // ordinary cursor. A last kind of 0x2000 meets dragShapeBits, so it gets no Shift cursor but
    // can still get the Ctrl cursor.
    if (code == 1 && (kind & dragShapeBits) == 0 && (kind & lassoSelectBits) == 0) {
        ShowCursor(shiftCursor);
        return;
    }
    if (code == 2 && (kind & lassoSelectBits) == 0) {
        ShowCursor(ctrlCursor);
        return;
    }
    const SIMD::PointF at = ClientToImage(SIMD::PointF(float(point.x), float(point.y)));
    const D2DViewBitmap& set = currentSet();
    // A set without an image counts as outside, and testing that first keeps the mask from being
    // asked. The conversion cuts toward zero, so -0.5 is looked up as pixel 0.
    const bool outside =
        !set.HasImage() || set.image.IsMaskedOut(SIMD::Point(std::int32_t(at.x()), std::int32_t(at.y())));
    const std::optional<QCursor>& cursor = outside ? toolTables.secondCursor[state] : toolTables.cursor[state];
    ShowCursor(cursor ? *cursor : arrowCursor);
}

bool D2DToolView::OnLButtonUp(const CPoint& point)
{
    // The button is up: a press waiting for its replay is dropped, so no
    // drag (and no capture) can start after the release.
    StopReplayTimer();
    // This test comes after the timer is stopped because a press is put off only while there is no
    // tool, the very case that returns here.
    if (currentTool == nullptr)
        return true;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        // Without an open drag the tool gets no release, yet the one-shot check below still runs.
        if (leftDrag) {
            SetCurrentPoints(point);
            currentTool->HandleLButtonUp(GetModifierKeyState(), currentWindowPoint, currentImagePoint, nullptr);
            leftDrag = false;
            CWnd::ReleaseCapture();
        }
        // The flag is good for one release: it keeps the tool this time and is then used up.
        if (keptSpoit) {
            keptSpoit = false;
            return;
        }
        // The tool's release handler may have run since the test at the top, and the pointer is
        // dereferenced next.
        if (currentTool == nullptr)
            return;
        // One-shot tools give the view back to the remembered tool; cel and
        // other images and view-only sets keep the eyedropper.
        const std::uint32_t kind = currentTool->GetToolKind();
        const std::int32_t rawState = ShownKind();
        if (kind == ToolKinds::HandTool || kind == ToolKinds::ZoomTool ||
            (kind == ToolKinds::SpoitTool && !currentSet().readOnly && rawState != D2DViewBitmap::KindCel &&
             rawState != D2DViewBitmap::KindOther))
            RecreateTool();
    });
    if (done)
        return true;
    AddError(idOpLButtonUp, text, true);
    return false;
}

bool D2DToolView::OnRButtonDown(const CPoint& point)
{
    // Unlike the left button, a right press without a tool is not saved for a replay.
    if (hasNewErrors || currentTool == nullptr)
        return true;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        if (rightDrag || leftDrag || stylusStroke) {
            CancelPress();
            return;
        }
        if (ownerWnd != nullptr)
            ownerWnd->SetCapture();
        SetCurrentPoints(point);
        currentTool->HandleRButtonDown(GetModifierKeyState(), currentWindowPoint, currentImagePoint);
        rightDrag = true;
    });
    if (done)
        return true;
    AddError(idOpRButtonDown, text, true);
    CancelPress();
    return false;
}

bool D2DToolView::OnRButtonUp(const CPoint& point)
{
    // A release whose press was cancelled or never delivered finds rightDrag false and ends here.
    if (currentTool == nullptr || !rightDrag)
        return true;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        SetCurrentPoints(point);
        currentTool->HandleRButtonUp(GetModifierKeyState(), currentWindowPoint, currentImagePoint);
        rightDrag = false;
        CWnd::ReleaseCapture();
    });
    if (done)
        return true;
    AddError(idOpRButtonUp, text, true);
    return false;
}

bool D2DToolView::OnLButtonDblClk()
{
    if (hasNewErrors || currentTool == nullptr)
        return true;
    QString text;
    if (RunInErrorLadder(text, site(__LINE__), [&] { currentTool->HandleDoubleClick(); }))
        return true;
    AddError(idOpLButtonDblClk, text, true);
    return false;
}

// The answer is true on every path, a failure included; the failure itself goes to the collected
// errors.
bool D2DToolView::OnSetCursor()
{
    if (hasNewErrors || currentTool == nullptr)
        return true;
    QString text;
    RunInErrorLadder(text, site(__LINE__), [&] {
        currentTool->ApplyCursor();
        ActivateFrameOnHover();
    });
    AddError(idOpSetCursor, text, true);
    return true;
}

// ---- Pen ----

void D2DToolView::OnPenDown(const SIMD::PointerSample& sample, const bool& eraser)
{
    if (currentTool == nullptr)
        return;
    // Set before the press is delivered, so the tool knows which end of the pen is down when its
    // stroke begins. The current points must already be set by the caller.
    currentTool->penInverted = eraser;
    currentTool->HandleLButtonDown(GetModifierKeyState(), currentWindowPoint, currentImagePoint, sample);
}

// A null batch leaves the current points as the only position. A given batch passes to the tool,
// or is freed on return when there is none.
void D2DToolView::OnPenMove(std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    if (currentTool != nullptr)
        currentTool->HandleLButtonDrag(GetModifierKeyState(), currentWindowPoint, currentImagePoint, std::move(batch));
}

void D2DToolView::OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    if (currentTool != nullptr)
        currentTool->HandleLButtonUp(GetModifierKeyState(), currentWindowPoint, currentImagePoint, std::move(batch));
}

void D2DToolView::OnPenDoubleClick()
{
    if (currentTool == nullptr)
        return;
    // The second tap has already opened a press, so its release is delivered before the double
    // click.
    currentTool->HandleLButtonUp(GetModifierKeyState(), currentWindowPoint, currentImagePoint, nullptr);
    currentTool->HandleDoubleClick();
}

bool D2DToolView::DetectPenDoubleTap()
{
    const auto clear = [this] {
        firstTap = false;
        firstTapWindowPoint = SIMD::PointF(0, 0);
        firstTapImagePoint = SIMD::PointF(0, 0);
        firstTapTime = 0;
    };
    if (currentTool == nullptr) {
        clear();
        return false;
    }
    // Pen tools take no double taps, so two quick short strokes stay two strokes.
    if (currentTool->IsPenTool())
        return false;
    const SIMD::PointF threshold = currentTool->dragThreshold;
    const auto within = [&](const SIMD::PointF& a, const SIMD::PointF& b) {
        // The comparison is strict on both axes: with a threshold of 4, a distance of 3.5 is
        // within and 4 is not.
        return std::abs(a.x() - b.x()) < threshold.x() && std::abs(a.y() - b.y()) < threshold.y();
    };
    // These are the tool's own points: the tap counts only if it ended near where it was pressed.
    const bool stayed = within(currentTool->currentWindowPoint, currentTool->pressWindowPoint);
    if (firstTap) {
        const std::int64_t interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // With an interval of 500 and a first tap at 1000, a tap at 1500 still counts and one at
        // 1501 does not.
        const bool second =
            tapClock() - firstTapTime <= interval && stayed && within(currentWindowPoint, firstTapWindowPoint);
        if (second) {
            // The second tap is moved onto the first, so the release and the double click act on
            // the same spot.
            currentWindowPoint = firstTapWindowPoint;
            currentImagePoint = firstTapImagePoint;
        }
        // Cleared whether or not the pair matched: a second tap that failed is not taken as a new
        // first one.
        clear();
        return second;
    }
    if (!stayed) {
        clear();
        return false;
    }
    firstTap = true;
    firstTapWindowPoint = currentWindowPoint;
    firstTapImagePoint = currentImagePoint;
    firstTapTime = tapClock();
    return false;
}

bool D2DToolView::MouseFromPen()
{
    // The system's pen signature, sign-extended, and no touch.
    const auto info = std::uint64_t(GetMessageExtraInfo());
    const std::uint64_t signature = 0xFFFFFFFFFF515700ull;
    // The low byte is not part of the signature, but its bit 0x80 marks touch: 0xFFFFFFFFFF515705
    // is a pen, 0xFFFFFFFFFF515785 is touch.
    return (info & signature) == signature && (info & 0x80) == 0;
}

void D2DToolView::UpdatePenSource(const bool& pen)
{
    // Hovering calls this on move after move; the early return starts the tool bar timer only when
    // the source changes.
    if (pen == penInRange)
        return;
    penInRange = pen;
    StartToolBarTimer();
}

} // namespace Kestrova
