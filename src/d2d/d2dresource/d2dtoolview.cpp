// The tool view layer: tool installation, the remembered tools per image
// state, the layer's timers, activation and edit state.
#include "d2d/d2dresource/d2dtoolview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "document_view/tool/toolobject.h"
#include "resource_ids.h"

#include <chrono>

namespace Kestrova {

namespace {

// A steady clock never runs backwards, so setting the system time cannot change the measured gap
// between two taps.
std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The launcher's cursors of a view without a tool: with Shift, with Ctrl.
constexpr unsigned shiftCursorId = IDC_OPEN_HAND;
constexpr unsigned ctrlCursorId = IDC_EYEDROPPER;

} // namespace

ToolTables D2DToolView::toolTables;
std::int32_t D2DToolView::lastModifierCode = -1;
std::int64_t (*D2DToolView::tapClock)() = &steadyMilliseconds;

D2DToolView::D2DToolView(CWnd* owner, D2DViewData* data, const bool& scrollBarsShown)
    : D2DView(owner, data, scrollBarsShown), arrowCursor(Qt::ArrowCursor), ctrlCursor(AfxLoadCursor(ctrlCursorId)),
      shiftCursor(AfxLoadCursor(shiftCursorId))
{
    BuildToolTables();
}

// OnDestroy deleted the tool already; a view that was never destroyed
// through it still frees its tool.
D2DToolView::~D2DToolView() { delete std::exchange(currentTool, nullptr); }

ErrorSite D2DToolView::site(int line) const { return ErrorSite{toolViewSource, line, QString(), QString()}; }

ErrorSite D2DToolView::imageSite(int line) const
{
    const D2DViewBitmap& set = currentSet();
    return ErrorSite{toolViewSource, line, set.title, set.path.toQString()};
}

std::size_t D2DToolView::StateIndex(const std::int32_t& state)
{
    // The sign is tested before the cast to an unsigned type. State 7 gives row 7, while 8 and -1
    // both give row 3.
    return state >= 0 && std::size_t(state) < ToolTables::stateCount ? std::size_t(state) : 3u;
}

// Fills the allowed commands, the start commands and the start kinds of the eight image states.
// The constructor calls it for each view, and once built is set it returns at once.
void D2DToolView::BuildToolTables()
{
    if (toolTables.built)
        return;
    // Both ends are included. The ranges rest on the numeric order of the resource ids, so
    // renumbering a command or putting a new one between two others changes which tools a state
    // allows.
    const auto span = [](std::uint32_t first, std::uint32_t last) {
        std::set<std::uint32_t> ids;
        for (std::uint32_t id = first; id <= last; ++id)
            ids.insert(id);
        return ids;
    };
    const auto join = [](std::set<std::uint32_t> a, const std::set<std::uint32_t>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::set<std::uint32_t> viewTools{ID_TOOL_ZOOM, ID_TOOL_SPOIT, ID_TOOL_HAND};
    const std::set<std::uint32_t> regionTools{ID_TOOL_RECT_SELECT, ID_TOOL_ELLIPSE_SELECT, ID_TOOL_LASSO_SELECT};
    auto& allowed = toolTables.allowed;
    allowed[0] =
        join(join(regionTools, {ID_TOOL_PENCIL, ID_TOOL_SOLID_BRUSH, ID_TOOL_POLYLINE, ID_TOOL_POLYGON}), viewTools);
    allowed[1] = join(span(ID_TOOL_RECT_SELECT, ID_TOOL_COLOR_PROTECT), span(ID_TOOL_SOLID_BRUSH, ID_TOOL_HAND));
    allowed[2] = viewTools;
    allowed[3] = viewTools;
    allowed[4] = join(join(regionTools, {ID_TOOL_PENCIL, ID_TOOL_SOLID_BRUSH}), span(ID_TOOL_RECT_FILL, ID_TOOL_HAND));
    allowed[5] = join(join(regionTools, {ID_TOOL_AUTO_SELECT, ID_TOOL_COLOR_PENCIL, ID_TOOL_POLYLINE, ID_TOOL_POLYGON}),
                      viewTools);
    allowed[6] = join(join(regionTools, span(ID_TOOL_RECT_FILL, ID_TOOL_POLYGON_FILL)), viewTools);
    allowed[7] = join(
        join(span(ID_TOOL_RECT_SELECT, ID_TOOL_COLOR_PROTECT), span(ID_TOOL_BUCKET, ID_TOOL_POLYGON_FILL)), viewTools);
    // Start values only: SetTool overwrites the row of the current state when a tool is
    // remembered.
    toolTables.defaultCommand = {ID_TOOL_PENCIL,     ID_TOOL_BUCKET,       ID_TOOL_SPOIT,      ID_TOOL_SPOIT,
                                 ID_TOOL_LASSO_FILL, ID_TOOL_COLOR_PENCIL, ID_TOOL_LASSO_FILL, ID_TOOL_LASSO_FILL};
    // Same row order as above; SetTool replaces an entry with the GetToolKind value of the tool it
    // installs.
    toolTables.lastKind = {0x100000, 0x10, 0x2, 0x2, 0x4000, 0x400000, 0x4000, 0x4000};
    // Set last, so that a build broken off by an exception is done again by the next view.
    toolTables.built = true;
}

// ---- Tools ----

void D2DToolView::RunToolButton(const std::function<ToolObject*()>& make, const std::uint32_t& commandId,
                                const bool& remember)
{
    // Tested before the tool is made, so a command to an inactive view leaves its current tool
    // alone.
    if (!isActive)
        return;
    QString text;
    // The maker runs inside the ladder too, so a throwing tool constructor is reported like a
    // failed installation.
    RunInErrorLadder(text, site(__LINE__), [&] { SetTool(make(), commandId, remember); });
    AddError(idOpToolButton, text, true);
}

void D2DToolView::SetTool(ToolObject* tool, const std::uint32_t& commandId, const bool& remember)
{
    if (tool == nullptr)
        return;
    // Ownership is taken at once: a refusal or an exception before the release below deletes the
    // new tool.
    std::unique_ptr<ToolObject> given(tool);
    bool refused = false;
    QString text;
    RunInErrorLadder(text, site(__LINE__), [&] {
        // The old tool goes before the new one is tried, which is why a refusal leaves the view
        // without a tool.
        if (HasTool())
            DeleteTool();
        // The tool is attached before it becomes current, so a tool whose
        // attachment fails or throws never stays installed half made.
        D2DViewBitmap& set = currentSet();
        // Attach is not called when there is no image.
        if (!set.HasImage() || !given->Attach(this, ShownKind() == D2DViewBitmap::KindLine)) {
            refused = true;
            return;
        }
        currentTool = given.release();
        ApplyMaskDisplayLook(currentTool->GetToolKind());
        // A view can opt out as a whole through rememberTools, as D2DSpoitView does; its
        // eyedropper then leaves the remembered tools of the documents unchanged.
        if (commandId != 0 && remember && rememberTools) {
            const std::size_t state = StateIndex(GetImageState());
            // lastCommand is one value for all states, the other entries belong to the current
            // state's row. CreateTool tries the first and falls back on the second.
            toolTables.lastCommand = commandId;
            toolTables.defaultCommand[state] = commandId;
            toolTables.lastKind[state] = currentTool->GetToolKind();
            toolTables.cursor[state] = currentTool->normalCursor;
            // A tool without an alternate cursor stores its normal one twice, so the previous
            // tool's second cursor does not linger in the row.
            toolTables.secondCursor[state] =
                currentTool->alternateCursor ? currentTool->alternateCursor : std::optional(currentTool->normalCursor);
        }
        // Every installed tool is the current tool command, also one without
        // a command (0) and one of a view outside the shared tool state.
        Property::theProp.toolOptions.toolCommand.set(std::int32_t(commandId));
    });
    // A refused tool is no error: the view stays without a tool, nothing
    // else changes.
    if (refused)
        return;
    // An exception also leads here, since refused is then still false: the error is recorded and
    // the view is redrawn with whatever tool it has now.
    AddError(idOpToolButton, text, true);
    InvalidateAll();
    D2DViewBitmap& set = currentSet();
    set.SetSelectionRegion(set.image.selection);
    Invalidate();
    UpdateToolBars();
}

void D2DToolView::ApplyMaskDisplayLook(const std::uint32_t& kind)
{
    if (!maskDisplay)
        return;
    // The dust tool shows its area as a still, wide outline; the colour
    // protection as a patterned fill; every other tool as marching ants.
    const bool fill = kind == ToolKinds::MaskTool;
    const bool outline = !fill;
    const bool animate = kind != ToolKinds::PaintEraser && kind != ToolKinds::MaskTool;
    const float width = kind == ToolKinds::PaintEraser ? 2.0f : 1.0f;
    D2DViewSelect& display = *maskDisplay;
    // Each pair is written only when it differs, so choosing a tool of the
    // same kind again keeps the dash phase.
    if (display.fillOn != fill || display.fillWithPattern != fill) {
        display.fillOn = display.fillWithPattern = fill;
        display.phase = 0;
        display.lookChanged = true;
    }
    // From a PaintEraser tool to one that is neither PaintEraser nor MaskTool, the fill pair stays
    // false, but animated becomes true and the width goes from 2 to 1, so the phase starts again
    // at 0.
    if (display.outlineOn != outline || display.animated != animate || display.lineWidth != width) {
        display.outlineOn = outline;
        display.animated = animate;
        display.lineWidth = width;
        display.phase = 0;
        display.lookChanged = true;
    }
}

void D2DToolView::DeleteTool()
{
    // The pointer is cleared before the deletion starts, so code reached from the tool's
    // destructor already sees a view without a tool.
    delete std::exchange(currentTool, nullptr);
    keptSpoit = false;
}

void D2DToolView::CreateTool()
{
    QString text;
    RunInErrorLadder(text, site(__LINE__), [&] {
        // Example: a polygon tool remembered in state 5 comes back in state 0, whose row allows it
        // too. State 2 allows only the view tools, so there its own default command is posted. The
        // start value 0 is in no row and also leads to the default.
        const std::size_t state = StateIndex(GetImageState());
        const std::uint32_t command = toolTables.allowed[state].count(toolTables.lastCommand) != 0
                                          ? toolTables.lastCommand
                                          : toolTables.defaultCommand[state];
        // Posted: the tool arrives after the current message.
        if (ownerWnd != nullptr)
            ownerWnd->PostMessage(WM_COMMAND, WPARAM(command), 0);
    });
    AddError(idOpCreateTool, text, true);
}

void D2DToolView::UpdateToolButton(CCmdUI* cmdUI, const std::uint32_t& kind)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(currentTool != nullptr && currentTool->GetToolKind() == kind ? 1 : 0);
}

void D2DToolView::UpdateToolButtonProtected(CCmdUI* cmdUI, const std::uint32_t& kind)
{
    // The check mark is not set here for a view-only image set, even when the current tool is of
    // this kind.
    if (currentSet().readOnly)
        OnUpdateDisabled(cmdUI);
    else
        UpdateToolButton(cmdUI, kind);
}

// ---- Activation, edit state, life cycle ----

bool D2DToolView::SetEditState(const bool& state)
{
    if (!D2DView::SetEditState(state))
        return false;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        if (state) {
            // An eyedropper kept from the last edit state is still installed, so no command is
            // posted; only the setting is brought back to it. In the other cases CreateTool asks
            // for a tool.
            if (!HasTool() || !keptSpoit)
                CreateTool();
            else
                Property::theProp.toolOptions.toolCommand.set(std::int32_t(ID_TOOL_SPOIT));
        } else if (currentTool != nullptr && currentTool->GetToolKind() == ToolKinds::SpoitTool) {
            // The eyedropper outlives the end of editing and other tools are deleted. The flag
            // holds until DeleteTool clears it, which SetTool also calls when it replaces the
            // tool.
            keptSpoit = true;
        } else {
            DeleteTool();
        }
    });
    if (done)
        return true;
    // After a failure the view is left without a tool rather than with one in an unclear state.
    DeleteTool();
    UpdateToolBars();
    AddError(idOpEditState, text, true);
    return false;
}

bool D2DToolView::ActivateView(const bool& activate, CWnd* activatedWnd, CWnd* deactivatedWnd)
{
    if (!D2DView::ActivateView(activate, activatedWnd, deactivatedWnd))
        return false;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        if (currentTool == nullptr)
            return;
        QString toolText;
        // The inner ladder keeps a failing tool from failing the activation: its text goes to the
        // error window and the function still returns true.
        RunInErrorLadder(toolText, imageSite(__LINE__), [&] { currentTool->NotifyPageImage(activate); });
        theErrDlg.Append(idOpPaintTool, toolText);
    });
    if (done)
        return true;
    AddError(idOpActivateToolView, text, true);
    return false;
}

bool D2DToolView::Initialize()
{
    bool ready = false;
    QString text;
    RunInErrorLadder(text, imageSite(__LINE__), [&] {
        ready = D2DView::Initialize();
        // No stylus service on this platform: the pen takes the pointer
        // road.
        stylusAttached = false;
    });
    theErrDlg.Append(idOpInitializeToolView, text);
    return ready && text.isEmpty();
}

void D2DToolView::OnDestroy()
{
    QString text;
    // The tool is deleted while the base view still stands. The base's OnDestroy lies outside the
    // ladder, so a caught failure here does not skip it.
    RunInErrorLadder(text, imageSite(__LINE__), [&] {
        DeleteTool();
        stylusAttached = false;
    });
    theErrDlg.Append(idOpDestroyView, text);
    D2DView::OnDestroy();
}

// ---- Timers ----

void D2DToolView::StartToolBarTimer()
{
    // A call while the timer runs starts the 500 ms afresh, so several calls in quick succession
    // end in one refresh.
    StopToolBarTimer();
    if (ownerWnd != nullptr)
        ownerWnd->SetTimer(toolBarTimerId, 500);
}

void D2DToolView::StopToolBarTimer()
{
    if (ownerWnd != nullptr)
        ownerWnd->KillTimer(toolBarTimerId);
}

void D2DToolView::StartReplayTimer()
{
    StopReplayTimer();
    if (ownerWnd != nullptr)
        ownerWnd->SetTimer(replayTimerId, 1);
}

void D2DToolView::StopReplayTimer()
{
    if (ownerWnd != nullptr)
        ownerWnd->KillTimer(replayTimerId);
}

bool D2DToolView::OnTimer(const UINT_PTR& id)
{
    // Only the two timers of this layer are handled here; the others belong to the base.
    if (id != toolBarTimerId && id != replayTimerId)
        return D2DView::OnTimer(id);
    QString text;
    RunInErrorLadder(text, site(__LINE__), [&] {
        if (id == toolBarTimerId) {
            // A window timer repeats until it is killed. Stopping it before the work makes it fire
            // once, even if UpdateToolBars throws.
            StopToolBarTimer();
            UpdateToolBars();
            return;
        }
        // Stopped before the replay, so that a timer started again from within OnLButtonDown stays
        // alive. If the tool has still not arrived, the saved press is dropped.
        StopReplayTimer();
        if (currentTool != nullptr)
            OnLButtonDown(savedPressPoint);
    });
    AddError(idOpTimer, text, true);
    // True after a failure as well, because the timer was this layer's own and has been dealt
    // with.
    return true;
}

void D2DToolView::KillTimers()
{
    StopToolBarTimer();
    StopReplayTimer();
    D2DView::KillTimers();
}

} // namespace Kestrova
