// ToolObject: the one interface through which an image view drives its
// current tool. Every editing tool derives from it, directly or through
// PaintObject (paint_tool/toolpaintobject.h). The base holds what every tool
// shares: its view, the view data and images, the press and current points,
// the drag threshold, the samples of a pen stroke, the modifier keys, the
// temporary hand and colour-pick states and the cursors; it gives a default
// for every virtual operation (the clipboard, undo, selection, mask and
// protection commands with their update handlers, empty pointer hooks).
//
// The view calls the non-virtual Handle* entries for pointer events: they
// record the event, let the colour-pick and hand states take it first, and
// otherwise call the tool's own hook. Points are given by the view (window
// pixels and image pixels); the entries never convert coordinates.
//
// The tool keeps, but does not own, its view, the view data, the images and
// the creator's region; it owns its shape region and the sample batches.
// User-interface thread only.
#pragma once

#include "afx/cmd/message_types.h"
#include "afx/draw/rgn.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/class/pen/pointer_sample.h"
#include "os/types/bgr24u.h"

#include <QCursor>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CCmdUI;

namespace Kestrova {

class D2DView;
class D2DViewData;
class D2DViewBitmap;

namespace Property {
class Main;
}

// The code of a tool's class: one hexadecimal digit a family, its value the
// member. A family is tested with its digit's mask, a tool by equality.
using ToolKind = std::uint32_t;

namespace ToolKinds {
inline constexpr ToolKind HandTool = 0x1;
inline constexpr ToolKind SpoitTool = 0x2;
inline constexpr ToolKind MaskTool = 0x3;
inline constexpr ToolKind ZoomTool = 0x4;
inline constexpr ToolKind SpoitZoomTool = 0x5;
inline constexpr ToolKind PaintBucket = 0x10;
inline constexpr ToolKind PaintColorChange = 0x20;
inline constexpr ToolKind PaintBucketTest = 0x30;
inline constexpr ToolKind PaintColorRgn = 0x100;
inline constexpr ToolKind PaintReplaceColors = 0x200;
inline constexpr ToolKind PaintExtractColors = 0x400;
inline constexpr ToolKind PaintDrag = 0x1000;
inline constexpr ToolKind PaintEllipse = 0x2000;
inline constexpr ToolKind PaintEraser = 0x3000;
inline constexpr ToolKind PaintLosso = 0x4000;
inline constexpr ToolKind PaintRect = 0x5000;
inline constexpr ToolKind PaintLine = 0x10000;
inline constexpr ToolKind PaintPolyFill = 0x20000;
inline constexpr ToolKind PaintPolygon = 0x30000;
inline constexpr ToolKind PaintPencil = 0x100000;
inline constexpr ToolKind PaintPen = 0x200000;
inline constexpr ToolKind PaintTracePen = 0x400000;
inline constexpr ToolKind PaintSolidBrush = 0x600000;
inline constexpr ToolKind RgnEllipse = 0x1000000;
inline constexpr ToolKind RgnLosso = 0x2000000;
inline constexpr ToolKind RgnObject = 0x3000000;
inline constexpr ToolKind RgnRect = 0x4000000;
inline constexpr ToolKind RgnWand = 0x5000000;
inline constexpr ToolKind ToolObject = 0x10000000;
// PaintObject: the union of the painting families' digits.
inline constexpr ToolKind PaintObject = 0xFFFFF0;
// Digit masks of the families other code tests.
inline constexpr ToolKind RegionFamily = 0xF000000;
inline constexpr ToolKind PenFamily = 0xF00000;
} // namespace ToolKinds

// Operation-name id of the tools' reports in the error window.
inline constexpr unsigned idOpPaintTool = 6895;

// The hand state of the temporary hand tool.
enum HandState : std::int32_t { HandNone = 0, HandArmed = 1, HandGrabbing = 2 };

// The seven trace colours, in the order the protect-all and release-all
// updates walk them: black, red, green, yellow, blue, magenta, cyan.
extern const std::array<SIMD::Bgr24u, 7> traceColors;

// Releases every protected colour of the image, protects the seven trace
// colours and rebuilds the mask once.
void ProtectAllTraceColors(ViewBitmap& image);

class ToolObject {
public:
    ToolObject(D2DView* view, D2DViewData* viewData, CRgn* creatorRegion);
    virtual ~ToolObject();
    ToolObject(const ToolObject&) = delete;
    ToolObject& operator=(const ToolObject&) = delete;

    // ---- Virtual operations, in table order ----
    virtual ToolKind GetToolKind() const { return ToolKinds::ToolObject; }
    // No operation under way; the modifier keys change the temporary states
    // only while it holds.
    virtual bool IsIdle() const { return true; }
    virtual bool IsPenTool() const { return false; }
    virtual bool UsesPaintColor() const { return IsPenTool(); }
    virtual void NotifyPageImage(const bool& activated);

    // Clipboard and undo commands: true when the image set's operation
    // changed something (the tool bars were refreshed then).
    virtual bool OnEditUndo();
    virtual bool OnEditRedo();
    virtual bool OnEditNoUndo();
    virtual bool OnEditCopy();
    virtual bool OnEditCopySelection();
    virtual bool OnEditCut();
    virtual bool OnEditPaste();
    virtual bool OnEditPasteSelection();
    virtual void OnPasteModeComposite();
    virtual void OnPasteModeReplace();
    virtual bool OnClearClipboard();
    virtual void OnUpdateEditUndo(CCmdUI* cmdUI);
    virtual void OnUpdateEditRedo(CCmdUI* cmdUI);
    virtual void OnUpdateEditNoUndo(CCmdUI* cmdUI);
    virtual void OnUpdateEditCut(CCmdUI* cmdUI);
    virtual void OnUpdateEditCopy(CCmdUI* cmdUI);
    virtual void OnUpdateEditCopySelection(CCmdUI* cmdUI);
    virtual void OnUpdateEditPaste(CCmdUI* cmdUI);
    virtual void OnUpdateEditPasteSelection(CCmdUI* cmdUI);
    virtual void OnUpdatePasteModeComposite(CCmdUI* cmdUI);
    virtual void OnUpdatePasteModeReplace(CCmdUI* cmdUI);
    virtual void OnUpdateClearClipboard(CCmdUI* cmdUI);

    // Mask and colour-protection commands (ID_MASK_ON to ID_RELEASE_USER_COLOR_PROTECTION).
    virtual void OnMaskOn();
    virtual void OnMaskInvert();
    virtual void OnMaskOff();
    virtual void OnProtectTraceColor(const SIMD::Bgr24u& colour);
    virtual void OnProtectAllTraceColors();
    virtual void OnReleaseAllTraceColors();
    virtual void OnReleaseUserColorProtection();
    virtual void OnUpdateMaskOn(CCmdUI* cmdUI);
    virtual void OnUpdateMaskInvert(CCmdUI* cmdUI);
    virtual void OnUpdateMaskOff(CCmdUI* cmdUI);
    virtual void OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& colour);
    virtual void OnUpdateProtectAllTraceColors(CCmdUI* cmdUI);
    virtual void OnUpdateReleaseAllTraceColors(CCmdUI* cmdUI);
    virtual void OnUpdateReleaseUserColorProtection(CCmdUI* cmdUI);

    // Selection commands (ID_SELECTION_ON to ID_SELECT_MODE_XOR).
    virtual void OnSelectionOn();
    virtual void OnSelectionOff();
    virtual void OnSelectAll();
    virtual void OnSelectionInvert();
    virtual void OnSelectionRelease();
    virtual bool OnSelectionGrow();
    virtual bool OnSelectionShrink();
    virtual bool OnSelectionGrowShrink();
    virtual void OnSelectModeNew();
    virtual void OnSelectModeAdd();
    virtual void OnSelectModeSubtract();
    virtual void OnSelectModeOutside();
    virtual void OnSelectModeIntersect();
    virtual void OnSelectModeXor();
    virtual void OnUpdateSelectionOn(CCmdUI* cmdUI);
    virtual void OnUpdateSelectionOff(CCmdUI* cmdUI);
    virtual void OnUpdateSelectAll(CCmdUI* cmdUI);
    virtual void OnUpdateSelectionInvert(CCmdUI* cmdUI);
    virtual void OnUpdateSelectionRelease(CCmdUI* cmdUI);
    virtual void OnUpdateSelectionGrow(CCmdUI* cmdUI);
    virtual void OnUpdateSelectionShrink(CCmdUI* cmdUI);
    virtual void OnUpdateSelectionGrowShrink(CCmdUI* cmdUI);
    virtual void OnUpdateSelectModeNew(CCmdUI* cmdUI);
    virtual void OnUpdateSelectModeAdd(CCmdUI* cmdUI);
    virtual void OnUpdateSelectModeSubtract(CCmdUI* cmdUI);
    virtual void OnUpdateSelectModeOutside(CCmdUI* cmdUI);
    virtual void OnUpdateSelectModeIntersect(CCmdUI* cmdUI);
    virtual void OnUpdateSelectModeXor(CCmdUI* cmdUI);

    virtual void SetPaintColor(const SIMD::Bgr24u& colour);
    // Fills region with the tool's shape in image pixels; false: no shape.
    virtual bool MakeShapeRegion(CRgn& /*region*/) { return false; }
    virtual bool IsOutlinePreview() const { return false; }
    // False refuses the current image (Attach then fails).
    virtual bool Activate() { return true; }

    // Pointer hooks; the entries below call them with the fields updated.
    virtual void OnLButtonDown() {}
    virtual void OnRButtonDown() {}
    virtual void OnHover() {}
    // Default: after a drag beyond the threshold the hand state is armed;
    // answers whether it switched.
    virtual bool OnLButtonDrag();
    virtual bool OnRButtonDrag();
    virtual void OnLButtonUp() {}
    // Default: a click within the threshold picks the colour under the
    // pointer (message WM_PICKED_COLOR), a beep where there is none.
    virtual void OnRButtonUp();
    virtual void Cancel() {}
    virtual bool OnDoubleClick() { return false; }

    // ---- Activation, cursors, thresholds ----
    // Called once by the view after installing the tool; false makes the
    // view drop it.
    bool Attach(D2DView* newView, const bool& lineImageFlag);
    // The tool-box command of a kind; -1 for a kind without a button.
    static std::int32_t CommandIdOf(const ToolKind& kind);
    // The pointer moved at least the threshold from the press on an axis.
    bool IsBeyondDragThreshold() const;
    // The view's cancel path: ends the pick or hand state, else Cancel();
    // then drops the press sample, the batches and the pen-inverted flag.
    void CancelOperation();
    // Sets the current cursor again (nothing when there is none).
    void ApplyCursor();
    // The cursor choice after a state change: hand, grab, pick, the
    // alternate cursor over pixels GetColorAt refuses, else the normal one.
    void ChooseCursor();

    // ---- Pointer event entries ----
    bool HandleLButtonDown(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                           const SIMD::PointF& imagePoint, const SIMD::PointerSample& sample);
    bool HandleLButtonDrag(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                           const SIMD::PointF& imagePoint, std::unique_ptr<SIMD::PointerSampleBatch> batch);
    void HandleLButtonUp(const std::int32_t& modifiers, const SIMD::PointF& windowPoint, const SIMD::PointF& imagePoint,
                         std::unique_ptr<SIMD::PointerSampleBatch> batch);
    void HandleHover(const std::int32_t& modifiers, const SIMD::PointF& windowPoint, const SIMD::PointF& imagePoint);
    void HandleRButtonDown(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                           const SIMD::PointF& imagePoint);
    bool HandleRButtonDrag(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                           const SIMD::PointF& imagePoint);
    void HandleRButtonUp(const std::int32_t& modifiers, const SIMD::PointF& windowPoint,
                         const SIMD::PointF& imagePoint);
    bool HandleDoubleClick();
    bool HandleKeyState(const std::int32_t& modifiers, const SIMD::PointF& windowPoint, const SIMD::PointF& imagePoint);
    // The modifier state machine of the temporary states.
    bool HandleModifierKeys(const std::int32_t& modifiers);
    // Takes an event's modifier code and points; a press also keeps them as
    // the press and starts a new stroke.
    void TakeEventPoints(const std::int32_t& modifiers, const SIMD::PointF& windowPoint, const SIMD::PointF& imagePoint,
                         bool press);
    // A temporary pick or hand state takes the event: true when one did.
    bool RunTemporaryState();
    // A release ends the temporary state that took it: true when one did.
    bool EndTemporaryState();

    // ---- Shared routines ----
    // The image rectangle the drag spans under the modifier code (the empty
    // rectangle when both points lie outside the image); also written to
    // rect.
    SIMD::Rect GetDragRect(SIMD::Rect& rect);
    // Ends a paint operation: dirty area, mask refresh, one undo step.
    void CommitPaint();
    // The protect-all (wanted true) and release-all (false) update rule.
    void UpdateAllTraceColorsCommand(CCmdUI* cmdUI, const bool& wanted);

    // The current image set of the view data, looked up afresh.
    D2DViewBitmap& currentSet() const;
    // The warning beep of a refused click or pick, while the view's beep
    // flag is set.
    void RefusalBeep() const;

    // A hook in place of posting to the main frame (tests); null: post to
    // the view's main frame when there is one.
    static void (*frameMessageHook)(UINT message, WPARAM wParam, LPARAM lParam);
    // True while the status bar shows a colour readout written by a hover.
    static bool statusReadout;

    // ---- Fields, in declaration order ----
    Property::Main& prop;
    D2DView* view;
    D2DViewData* viewData;
    ViewBitmap* image;
    ViewBitmap* backupImage;
    CRgn* creatorRegion;
    bool active = false;
    bool lineImage = false;
    bool regionTool = false;
    bool pickAllowed = true;
    bool pickState = false;
    std::uint32_t toolFlags = 0;
    std::int32_t toolCommand = -1;
    bool handAllowed = true;
    std::int32_t handState = HandNone;
    std::optional<QCursor> normalCursor;
    std::optional<QCursor> alternateCursor;
    std::optional<QCursor> currentCursor;
    QCursor handCursor;
    QCursor grabCursor;
    QCursor pickCursor;
    std::array<SIMD::Bgr24u, 2> paintedColors{SIMD::Bgr24u::none(), SIMD::Bgr24u::none()};
    std::int32_t modifierCode = 0;
    SIMD::PointF pressWindowPoint;
    SIMD::PointF currentWindowPoint;
    SIMD::PointF pressImagePoint;
    SIMD::PointF currentImagePoint;
    SIMD::PointF pressViewCentre;
    SIMD::PointF imageMinPoint;
    SIMD::PointF imageMaxPoint;
    SIMD::PointF dragThreshold;
    bool penInverted = false;
    SIMD::PointerSample pressSample;
    SIMD::PointerSampleBatches sampleBatches;
    CRgn shapeRegion;
    SIMD::Rect dirtyRect;

protected:
    // Posts a picked colour (a packed pixel) as WM_PICKED_COLOR, or beeps for none.
    void PickColor(const std::optional<std::uint32_t>& pixel);
    // Posts a colour (red in the low byte) as WM_PICKED_COLOR; the top byte is dropped.
    void PostPickedColor(const std::uint32_t& colour);
    // The colour under the current image point, as the view reads it.
    void PickColorAtCurrentPoint();
    // Pans by the pointer's movement since the press (hand states 1 and 2).
    void HandPan();
    // Redraws or invalidates every view of the current image set.
    void RefreshRegisteredViews();
    // Display rebuild, invalidation and the tool bars (mask commands).
    void Redisplay();
    // The selection shown in every view, then the tool bars.
    void ShowSelection();
    void RefreshToolBars();
    // The press sample back to its default and every batch dropped.
    void ResetStroke();
    // Grows (or shrinks) the selection by n pixels; true when it changed.
    bool ResizeSelection(const std::int32_t& n, const bool& grow);
    void SetMaskModeCommand(const std::int32_t& mode);
    void SetSelectionStateCommand(const std::uint32_t& state);
    void SetSelectModeCommand(const std::int32_t& mode);
    void UpdatePasteModeCommand(CCmdUI* cmdUI, const bool& composite);
    // Runs one of the image set's clipboard or undo operations; refreshes
    // the tool bars when it answered true.
    bool RunSetOperation(bool (D2DViewBitmap::*operation)());
};

} // namespace Kestrova
