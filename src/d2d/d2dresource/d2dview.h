// D2DView: the engine that draws one image document (or a time sheet's
// layers) in a window through the drawing facade. It is not a window: the
// owner window passes itself and forwards its messages to the virtual
// operations. The engine keeps the device bitmaps of the current image, the
// zoom and scroll state (scaledData), the checker under the image, the
// outline displays of the selection and of the mask, the display switches,
// the owner's timers 10 to 13, the scroll-bar values, and the errors
// collected while drawing, which the next paint shows as an overlay over the
// view.
//
// Coordinates: image pixels for image points; client points are device
// pixels of the owner's render target (the facade's mouse points).
#pragma once

#include "d2d/d2dresource/d2dbmp32.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "os/types/bgr24u.h"

#include "afx/cmd/message_types.h"
#include "common/property/tool_options.h"
#include "resource_ids.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

class CWnd;
class CCmdUI;
class CDC;
struct CRect;
class CDocument;
class CRenderTarget;
struct MSG;
struct RGNDATA;

namespace Kestrova {

class D2DViewData;
class D2DViewBitmap;
class TolmiDocument;
class D2DViewSelect;
class D2DCheckerBrush;
class D2DCenterTextFormat;
class ColorBrushSet;
class MainFrame;

// Operation-name ids of the view's error list.
enum : unsigned {
    idOpFirstActivate = 6789,
    idOpDestroyView = 6790,
    idOpTransferToGpu = 6791,
    idBuildFullBitmapFailed = 6793,
    idBuildDisplayBitmapFailed = 6794,
    idBuildSelectionBitmapFailed = 6795,
    idOpShowOnGpu = IDS_OP_VIEW_GPU_DISPLAY,
    idScreenNotInitialized = 6797,
    idOpTimer = 6799,
    idOpPreTranslate = 6801,
    idOpBackgroundColor = 6803,
    idOpScrollByKey = 6805,
    idOpHScroll = 6806,
    idOpVScroll = 6807,
    idOpFitWidth = 6808,
    idOpFitHeight = 6809,
    idOpMouseWheel = IDS_CHECKER_WHEEL_ACTION,
    idOpDrawToDC = 6813,
    idOpCloseImage = IDS_OP_VIEW_IMAGE_CLOSE,
    idOpBackgroundAll = 6836,
    idOpPaintColorAll = 6837,
    idOpLineColorAll = 6838,
    idOpImageColor = 6840,
    idOpShowStatusColor = 6841,
    idOpClearStatusColor = 6842,
    idOpCenterAndScale = 6843,
    idOpZoomAtPoint = 6844,
    idOpZoomToRect = 6845,
    idOpRedrawImageRect = 6846,
    idOpShrinkSelectionDisplay = IDS_OP_VIEW_SELECTION_DISPLAY,
    idOpSetSelectionDisplay = 6868,
    idErrorsCaught = 6768,
    idBannerMemory = 6769,
    idBannerGpuMemory = 6770,
    idRecoveryAdvice = 6771,
};

// Timers of the owner window.
enum : UINT_PTR { selectTimerId = 10, maskTimerId = 11, hoverTimerId = 12, errorTimerId = 13 };

// The scroll codes of WM_HSCROLL and WM_VSCROLL that OnHScroll and
// OnVScroll take.
struct ScrollCode {
    enum : std::uint32_t {
        lineUp = 0,
        lineDown = 1,
        pageUp = 2,
        pageDown = 3,
        thumbPosition = 4,
        thumbTrack = 5,
        top = 6,
        bottom = 7,
        endScroll = 8,
    };
};

// One scroll bar's values as the view sets them on its owner window.
struct ViewScrollBar {
    bool visible = false;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t page = 0;
    std::int32_t position = 0;
};

class D2DView {
public:
    D2DView(CWnd* ownerWnd, D2DViewData* viewData, const bool& showScrollBars);
    virtual ~D2DView();
    D2DView(const D2DView&) = delete;
    D2DView& operator=(const D2DView&) = delete;

    // ---- Virtual operations, in slot order ----
    virtual std::uint32_t CountDisplayResources();
    virtual CDocument* GetDocument() { return nullptr; }
    virtual CDocument* GetImageDocument() { return nullptr; }
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy();
    virtual bool Initialize();
    virtual void OnViewChanged() {}
    virtual bool OnFirstActivate(const SIMD::PointF& scrollPos, const float& scale);
    virtual bool RestartView(const SIMD::PointF& scrollPos, const float& scale);
    virtual bool UpdateImageGeometry();
    virtual bool CloseImage();
    virtual void OnImageLoading() {}
    virtual void OnImageLoaded(const bool& /*succeeded*/) {}
    virtual void OnImageSaving() {}
    virtual void OnImageSaved(const bool& /*succeeded*/) {}
    virtual void OnImageSavingAs() {}
    virtual void OnImageSavedAs(const bool& /*succeeded*/) {}
    virtual void OnImageClosing() {}
    virtual void OnImageClosed() {}
    virtual bool TransferToGpu(CRenderTarget* target);
    virtual bool OnDraw2D(CRenderTarget* target);
    virtual bool OnTimer(const UINT_PTR& id);
    virtual bool OnActivate(const bool& activate);
    virtual bool ActivateView(const bool& activate, CWnd* activatedWnd, CWnd* deactivatedWnd);
    virtual bool PreTranslateMessage(MSG* msg);
    virtual bool HasTool() { return false; }
    // The shown kind, as ShownKind; an editing view adds its editing
    // states (D2DEditView).
    virtual std::int32_t GetImageState() const;
    // The kind of the shown image: the composition's kind when the view
    // composes, else the current image set's (0 line, 1 paint, 2 cel,
    // 3 other). The outlines, the black mask by kind, the checker colours,
    // the canvas and the display resources go by it, whatever the editing
    // state.
    std::int32_t ShownKind() const;
    virtual void CreateTool() {}
    virtual void DeleteTool() {}
    virtual void RecreateTool();
    // Finishes the operation the view's tool has under way (a press not yet
    // released); nothing here, and nothing when none is under way.
    virtual void CommitPendingEdit() {}
    virtual bool SetEditState(const bool& state);
    virtual void SetBackgroundColor();
    virtual void ToggleShowPaint() {}
    virtual void InvalidateAll();
    virtual void ToggleShowLine() {}
    // The display-invalidation place that the edit layer replaces.
    virtual void RefreshPaintColor() { InvalidateAll(); }
    virtual void ScrollByKey(const float& dx, const float& dy);
    virtual void OnHScroll(const std::uint32_t& code, const std::uint32_t& position);
    virtual void OnVScroll(const std::uint32_t& code, const std::uint32_t& position);
    virtual void OnUpdateDisabled(CCmdUI* cmdUI);
    virtual void OnUpdateEnabledChecked(CCmdUI* cmdUI);
    virtual void ToggleBlackMask();
    virtual void ToggleBlackMaskSync();
    virtual void OnUpdateBlackMask(CCmdUI* cmdUI);
    virtual void OnUpdateBlackMaskSync(CCmdUI* cmdUI);
    virtual void ZoomIn();
    virtual void ZoomOut();
    virtual void Zoom100();
    virtual void OnUpdateZoomIn(CCmdUI* cmdUI);
    virtual void OnUpdateZoomOut(CCmdUI* cmdUI);
    virtual void OnUpdateZoom100(CCmdUI* cmdUI);
    virtual void FitWidth();
    virtual void FitHeight();
    virtual void FitWindow();
    virtual void OnUpdateFitWidth(CCmdUI* cmdUI);
    virtual void OnUpdateFitHeight(CCmdUI* cmdUI);
    virtual void OnUpdateFitWindow(CCmdUI* cmdUI);
    virtual void InvalidateRect(const SIMD::Rect& clientRect);
    virtual void Invalidate();
    virtual void RedrawRect(const SIMD::Rect& clientRect);
    virtual void Redraw();
    virtual void OnFullBitmapUpdated() {}
    virtual void OnDisplayOptionsChanged() {}
    // The display (selectDisplay or maskDisplay) takes the rectangle list
    // (image pixels; none or an empty one clears it) and its outline timer
    // restarts; false without a render target or on failure (failed set,
    // the text under 6868).
    virtual bool SetSelectionDisplay(D2DViewSelect* display, bool& failed, const RGNDATA* list);
    // Removes the rectangles from the display's area; true when it did (a
    // failure under 6867).
    virtual bool ShrinkSelectionDisplay(D2DViewSelect* display, const RGNDATA* list);
    virtual void OnHover(const SIMD::PointF& /*point*/) {}
    virtual void ReleaseDeviceBitmaps();
    virtual void KillTimers();
    virtual void OnSize();
    // Run after the engine took over a new client size and its fit scales;
    // nothing here.
    virtual void OnViewResized() {}
    virtual bool OnMouseWheel(const std::uint32_t& flags, const std::int16_t& delta, const CPoint& screenPoint);
    // Refreshes the tool box and the option bar; nothing here.
    virtual void UpdateToolBars() {}

    // ---- Device bitmaps and redraw ----
    void ReloadBitmaps();
    // Every live view but skip (none: all) that holds a full bitmap
    // releases its device bitmaps.
    static void ReloadOtherViews(const D2DView* skip);
    bool EnsureFullBitmap();
    bool BuildFullBitmap(CRenderTarget* target, const bool& quiet);
    // The whole image fitted and centred in rect of dc over the checker (a
    // printout or copy of the view); false when the full bitmap cannot be
    // made. A failure of the drawing goes to the shared error window under
    // 6813.
    bool DrawToDC(CDC* dc, const CRect& rect);
    // The drawing of DrawToDC: its error text, empty on success.
    QString RenderToDC(CDC* dc, const CRect& rect);
    void RedrawImageRect(const SIMD::Rect& rect, const bool& deferred);
    // The colour at an image point (clamped in place); nothing where no
    // pixel can be read (the far edge), apart from every colour.
    std::optional<std::uint32_t> GetImageColor(SIMD::PointF& point);
    static std::uint32_t DisplayResourceCountOfKind(const std::int32_t& kind, const bool& readOnly);
    static std::int32_t GetModifierKeyState();
    bool IsPointInClient(const CPoint& screenPoint) const;
    void ClearStatusBarColor();
    void ShowColorInStatusBar(const SIMD::PointF& point);
    void ApplyScrollBarMode();
    void UpdateScrollBars();
    void ToggleScrollBars();
    void OnUpdateToggleScrollBars(CCmdUI* cmdUI);

    // Paste and undo queries of the command updates: the image document's
    // answers when the view has one (a time sheet answers for its sheet),
    // else the current image set's flags.
    bool HasClipboardImage() const;
    bool CanPasteImage() const;
    bool IsClipboardSameSize() const;
    bool CanPasteSelection() const;
    bool HasClipboardRegion() const;
    bool CanPasteTransfer() const;
    bool IsUndoEnabled() const;
    bool HasUndoHistory() const;
    const TolmiDocument* QueryDocument() const;

    // ---- Zoom ----
    void SetScale(const SIMD::PointF& centre, const float& scale, const bool& animate, const bool& redrawNow);
    void ZoomAtPoint(const float& scale, const SIMD::PointF& clientPoint, const SIMD::PointF& imagePoint,
                     const bool& animate);
    void ZoomToRect(const SIMD::RectF& rect, const bool& animate, const bool& fitInside);
    bool CalcCenterAndScale(const SIMD::RectF& rect, const bool& fit, SIMD::PointF& centre, float& scale);
    SIMD::RectF CalcVisibleRect(const SIMD::RectF& rect, const bool& fit);
    float GetScrollStep(const std::int32_t& kind) const;

    // ---- Errors ----
    void AddError(const unsigned& id, const QString& text, const bool& startTimer);
    void DrawErrorMessages(CRenderTarget* target, const bool& clearFirst);
    // The overlay's text (empty without errors).
    QString ErrorOverlayText();

    // ---- Display state, timers, colours ----
    void SetBlackMask(const bool& on);
    static void SetBlackMaskForKind(const std::int32_t& kind, const bool& on);
    bool SetLineColor(const SIMD::Bgr24u& colour);
    // The editing layer gives the eraser and the pencil their own rule.
    virtual bool SetPaintColor(const SIMD::Bgr24u& colour);
    // The active view stores colour with store and follows the tool mode.
    bool SetToolColor(bool (Property::ToolOptionsSection::*store)(const SIMD::Bgr24u&), const SIMD::Bgr24u& colour);
    static bool SetLineColorForAllViews(const SIMD::Bgr24u& colour);
    static bool SetPaintColorForAllViews(const SIMD::Bgr24u& colour);
    static bool SetBackgroundColorForAllViews(const SIMD::Bgr24u& colour);
    static void RedrawEditingViews();
    static void RedrawAll();
    // Timer 10 runs while the selection is switched on and its display has
    // an outline; timer 11 while the set has a mask region and its display
    // an outline.
    void StartSelectTimer();
    void StartMaskTimer();
    void StartHoverTimer();
    void StartErrorTimer();
    void KillSelectTimer();
    void KillMaskTimer();
    void KillHoverTimer();
    void KillErrorTimer();

    // The system's free memory (bytes, second output) and the held
    // modifier keys (Shift 1, Ctrl 2, Alt 4); tests put their own here.
    static bool (*freeMemoryQuery)(std::uint64_t& total, std::uint64_t& free);
    static std::int32_t (*modifierQuery)();

    // The current image set of the view data.
    D2DViewBitmap& currentSet() const;

    // ---- Members ----
    std::unique_ptr<D2DBmp32> fullBitmap;
    std::unique_ptr<D2DScaledBitmap> scaledBitmap;
    // Owned; the slot that EnsureCenterTextFormat keeps.
    D2DCenterTextFormat* errorTextFormat = nullptr;
    std::unique_ptr<D2DViewSelect> selectDisplay;
    std::unique_ptr<D2DViewSelect> maskDisplay;
    // On backgroundColor1, backgroundColor2 and checkerSize.
    std::unique_ptr<D2DCheckerBrush> checkerBrush;
    std::unique_ptr<ColorBrushSet> brushes;
    CWnd* ownerWnd;
    MainFrame* mainFrame;
    D2DViewData* viewData;
    bool notInitialized = true;
    // The first activation chose the fit to the window, whose size may not
    // be its own yet (hidden, its frame not laid out): the fit follows the
    // window's size changes until the first paint; any zoom ends it.
    bool firstFitPending = false;
    // The view shows the fit the engine chose itself, neither zoomed nor
    // scrolled since: a change of the client's size fits it again.
    bool engineFit = false;
    bool isActive = false;
    bool showScrollBars;
    bool blackMask = false;
    bool fullBitmapDirty = false;
    bool scaledBitmapDirty = false;
    bool selectDisplayDirty = false;
    bool maskDisplayDirty = false;
    bool redrawAll = false;
    bool hovering = false;
    bool sizeChanged = false;
    bool gpuMemoryShortage = false;
    bool hasNewErrors = false;
    // Refused clicks and picks of the tools beep only while it is set.
    std::uint8_t beepEnabled = 1;
    SIMD::Rect pendingRect;
    // The image point whose colour the status bar shows for this view, until
    // the readout is cleared: a change of the image reads it out again.
    std::optional<SIMD::PointF> statusReadoutPoint;
    std::uint32_t backgroundColor1 = 0xFFFFFFFFu;
    std::uint32_t backgroundColor2 = 0xFFFFFFFFu;
    std::int32_t checkerSize = 8;
    SIMD::SizeF scrollBarClientSize;
    D2DScaledBitmapData scaledData;
    std::map<unsigned, std::set<QString>> errors;
    // The horizontal and vertical bar.
    std::array<ViewScrollBar, 2> scrollBars;
    // Device pixels a shown bar takes from the client (an owner whose bar
    // widgets stand over its right and bottom edges sets it).
    std::int32_t scrollBarThickness = 0;

protected:
    // The outline displays a paint draws and TransferToGpu keeps current,
    // by the shown kind: line and paint images the mask's and the
    // selection's, other images the selection's, cel images none.
    bool ShowsMaskDisplay() const;
    bool ShowsSelectDisplay() const;
    // Draws the checker under the image, the display bitmap and the outline
    // displays; the outline failures' text.
    QString DrawImageLayers(CRenderTarget* target);
    // The shown image size (the composition's or the current set's).
    SIMD::Size ShownImageSize() const;
    void ApplyLargeImageRule(const SIMD::Size& size);
    // The owner's size in device pixels less the room of the shown bars.
    D2D1_SIZE_U ClientDeviceSize() const;
    void UpdateClientGeometry();
    // While the first fit is pending: the fit to the client as it is now.
    void TakePendingFit();
    // The client's new size; a view at the engine's own fit fits again.
    void TakeSizeChange();
    // The clamp, inverse scales and the centre kept inside the image.
    void applyScaleAndCentre(const SIMD::PointF& centre, float scale);
    // Runs body in the catch ladder of this file; the text of a failure.
    template <class Body>
    QString guarded(int line, Body&& body);

private:
    float scrollStepScale_ = 0.0f;
};

// Every initialised view, and those whose owner is an image view.
extern std::set<D2DView*> liveViews;
extern std::set<D2DView*> liveImageViews;
// The black-mask state of each image kind (line, paint, cel, other).
extern std::array<bool, 4> blackMaskByKind;

} // namespace Kestrova
