// D2DToolView: the layer of the view engine that owns the view's current
// tool. It installs and deletes tools, remembers per image state which tool
// command was chosen last (process-wide tables), runs the owner window's
// timers 20 (tool-bar refresh) and 23 (replay of a press that came before
// the tool), and turns the owner's mouse messages and the pen's pointer
// messages into calls of the tool's event entries.
//
// Points: window points are device pixels of the owner's client area (the
// owner's mouse points); image points come from the mapping
// (window point - window centre) / scale + centre, per axis in float.
//
// A tool is never made here: a tool command makes it and hands it to
// SetTool. To get a tool back, CreateTool posts the remembered tool command
// of the image state to the owner window, so every tool comes along the
// same command route.
//
// Pen input arrives on the class library's pointer road only: its
// WM_POINTERDOWN / UPDATE / UP / ENTER messages are taken in
// PreTranslateMessage, calibrated at the pen's press from its HIMETRIC
// location, and handed to the tool as PointerSample batches, oldest first.
#pragma once

#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "lib/simd/image/class/pen/pointer_sample.h"
#include "resource_ids.h"

#include "common/error/ladder.h"

#include <QCursor>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace Kestrova {

class ToolObject;

// Operation-name ids of the tool layer and the pointer routing.
enum : unsigned {
    idOpInitializeToolView = 6788,
    idOpActivateToolView = 6800,
    idOpEditState = 6802,
    idOpToolButton = 6810,
    idOpSetCursor = 6817,
    idOpLButtonDblClk = 6818,
    idOpLButtonDown = 6819,
    idOpRButtonDown = 6820,
    idOpMouseMove = 6821,
    idOpLButtonUp = 6822,
    idOpRButtonUp = 6823,
    idOpPointerDown = 6824,
    idOpPointerUpdate = 6825,
    idOpPointerUp = 6826,
    idOpCreateTool = 6850,
};

// Timers of the owner window that the tool layer runs.
enum : UINT_PTR { toolBarTimerId = 20, replayTimerId = 23 };

// The tool tables shared by every tool view, indexed by the image state
// 0..7 (D2DView::GetImageState).
struct ToolTables {
    static constexpr std::size_t stateCount = 8;
    std::array<std::set<std::uint32_t>, stateCount> allowed;
    std::array<std::uint32_t, stateCount> defaultCommand{};
    std::array<std::uint32_t, stateCount> lastKind{};
    std::array<std::optional<QCursor>, stateCount> cursor;
    std::array<std::optional<QCursor>, stateCount> secondCursor;
    // The command last chosen with remembering; 0 is in no allowed set.
    std::uint32_t lastCommand = 0;
    bool built = false;
};

class D2DToolView : public D2DView {
public:
    D2DToolView(CWnd* ownerWnd, D2DViewData* viewData, const bool& showScrollBars);
    ~D2DToolView() override;

    // ---- Overrides of D2DView, in its slot order ----
    void OnDestroy() override;
    bool Initialize() override;
    bool OnTimer(const UINT_PTR& id) override;
    bool ActivateView(const bool& activate, CWnd* activatedWnd, CWnd* deactivatedWnd) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool HasTool() override { return currentTool != nullptr; }
    // Posts the tool command of the image state to the owner window.
    void CreateTool() override;
    void DeleteTool() override;
    bool SetEditState(const bool& state) override;
    // A press under way (mouse, right button or pen) is released at the
    // current points, as if the button had come up there.
    void CommitPendingEdit() override;
    void KillTimers() override;

    // ---- Operations appended to D2DView's, in slot order ----
    // True when the hover activated another frame and the move ends there.
    virtual bool ActivateFrameOnHover() { return false; }
    virtual bool OnSetCursor();
    virtual bool OnLButtonDblClk();
    virtual bool OnLButtonDown(const CPoint& point);
    virtual bool OnRButtonDown(const CPoint& point);
    virtual bool OnMouseMove(const CPoint& point);
    virtual bool OnLButtonUp(const CPoint& point);
    virtual bool OnRButtonUp(const CPoint& point);
    virtual void OnPenDown(const SIMD::PointerSample& sample, const bool& eraser);
    virtual void OnPenMove(std::unique_ptr<SIMD::PointerSampleBatch> batch);
    virtual void OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> batch);
    virtual void OnPenDoubleClick();

    // ---- Tools ----
    // A tool command: while the view is edited, makes a tool of class T
    // (the engine, its view data, the current image set's mask region) and
    // installs it; a failure is recorded under 6810.
    template <class T>
    void OnToolButton(const std::uint32_t& commandId, const std::uint8_t& remember)
    {
        RunToolButton([this]() -> ToolObject* { return new T(this, viewData, &currentSet().maskRegion); }, commandId,
                      remember != 0);
    }
    // Installs a newly made tool, which the view owns from now on (null
    // changes nothing); a tool the image refuses is deleted and the view is
    // left without one. With remember and a command id the command becomes
    // the image state's remembered tool. Every installed tool's command id
    // (0 for none) becomes the current tool command of the settings, in a
    // preview view too.
    void SetTool(ToolObject* tool, const std::uint32_t& commandId, const bool& remember);
    // Update handlers of the tool commands: enabled, checked when the
    // current tool is of kind; the protected form disables while the image
    // set is view-only.
    void UpdateToolButton(CCmdUI* cmdUI, const std::uint32_t& kind);
    void UpdateToolButtonProtected(CCmdUI* cmdUI, const std::uint32_t& kind);
    // Fills the process-wide tables once.
    static void BuildToolTables();

    void StartToolBarTimer();
    void StopToolBarTimer();
    void StartReplayTimer();
    void StopReplayTimer();

    // ---- Pointer road (pen) ----
    bool OnPointerDown(const WPARAM& wParam);
    void OnPointerUpdate(const WPARAM& wParam);
    void OnPointerUp(const WPARAM& wParam);
    // The samples of the pointer message for a pen tool (oldest first), or
    // none; updates the current points either way.
    std::unique_ptr<SIMD::PointerSampleBatch> BuildPointerBatch(const WPARAM& wParam);
    // At a pen release of a tool that is no pen tool: true when this tap
    // is the second of a double tap (the current points then become the
    // first tap's).
    bool DetectPenDoubleTap();
    // Stores whether the pen is in range; a change restarts timer 20.
    void UpdatePenSource(const bool& pen);
    // The current mouse message was made from a pen (its extra information).
    static bool MouseFromPen();

    // The image point of a window point.
    SIMD::PointF ClientToImage(const SIMD::PointF& windowPoint) const;

    // ---- Members ----
    // Owned; deleted by DeleteTool (OnDestroy deletes it before the view).
    ToolObject* currentTool = nullptr;
    bool rememberTools = true;
    bool keptSpoit = false;
    bool stylusStroke = false;
    bool leftDrag = false;
    bool skipNextMove = false;
    bool firstTap = false;
    bool rightDrag = false;
    bool penInRange = false;
    QCursor arrowCursor;
    QCursor ctrlCursor;
    QCursor shiftCursor;
    SIMD::PointF currentWindowPoint;
    SIMD::PointF currentImagePoint;
    SIMD::PointF firstTapWindowPoint;
    SIMD::PointF firstTapImagePoint;
    SIMD::PointF pointerScale;
    SIMD::PointF pointerOffset;
    std::int64_t firstTapTime = 0;
    // No stylus service exists on this platform: the flag stays false and
    // every pen reaches the view on the pointer road.
    bool stylusAttached = false;
    CPoint savedPressPoint;

    static ToolTables toolTables;
    // The modifier code last handed to a tool (-1 at start), shared by all
    // views.
    static std::int32_t lastModifierCode;
    // The milliseconds clock of the double taps; tests put their own here.
    static std::int64_t (*tapClock)();

protected:
    static constexpr const char* toolViewSource = "src/d2d/d2dresource/d2dtoolview";
    // The catch ladder's sites: without context, and with the current
    // image's title and path.
    ErrorSite site(int line) const;
    ErrorSite imageSite(int line) const;
    // The table row of an image state (other images for a state outside
    // the tables).
    static std::size_t StateIndex(const std::int32_t& state);
    // The mask display's fill and outline for a tool of kind.
    void ApplyMaskDisplayLook(const std::uint32_t& kind);
    // The body of OnToolButton with the tool's maker.
    void RunToolButton(const std::function<ToolObject*()>& make, const std::uint32_t& commandId, const bool& remember);
    // The current window point and its image point from a mouse point.
    void SetCurrentPoints(const CPoint& point);
    // The window point of a HIMETRIC location by the pen's calibration.
    SIMD::PointF PointerWindowPoint(const CPoint& himetric) const;
    // The cursor of a view without a tool: what the image state's next
    // tool will show.
    void ShowNoToolCursor(const CPoint& point);
    // Hands a change of the modifier code to the tool (key messages).
    void ForwardModifierKeys(const MSG& msg);
    // Shows cursor in the owner window.
    void ShowCursor(const QCursor& cursor);
    // Cancels the tool's operation under way (its failure to the error
    // window under 6895), clears the press flags and releases the capture.
    void CancelPress();
};

} // namespace Kestrova
