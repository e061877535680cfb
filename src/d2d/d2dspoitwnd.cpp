// The reference-image window: messages and view commands to its engine.
#include "d2d/d2dspoitwnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/d2d/render_target.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dspoitview.h"
#include "frame_window/mainframe.h"

#include <QScrollBar>
#include <QWidget>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\d2d\\d2dspoitwnd";

} // namespace

IMPLEMENT_DYNAMIC(D2DSpoitWnd, D2DWnd)

const MessageMap* D2DSpoitWnd::GetThisMessageMap()
{
    // The eyedropper pane and the checker have their own id for each command, and both ids lead to
    // the same handler. A new view command therefore needs four entries: a command and an update
    // for each id.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&D2DSpoitWnd::OnFitWindow>(ID_SPOIT_FIT_WINDOW),
        onCommand<&D2DSpoitWnd::OnFitWindow>(ID_CHECKER_FIT_WINDOW),
        onUpdate<&D2DSpoitWnd::OnUpdateFitWindow>(ID_SPOIT_FIT_WINDOW),
        onUpdate<&D2DSpoitWnd::OnUpdateFitWindow>(ID_CHECKER_FIT_WINDOW),
        onCommand<&D2DSpoitWnd::OnFitWidth>(ID_SPOIT_FIT_WIDTH),
        onCommand<&D2DSpoitWnd::OnFitWidth>(ID_CHECKER_FIT_WIDTH),
        onUpdate<&D2DSpoitWnd::OnUpdateFitWidth>(ID_SPOIT_FIT_WIDTH),
        onUpdate<&D2DSpoitWnd::OnUpdateFitWidth>(ID_CHECKER_FIT_WIDTH),
        onCommand<&D2DSpoitWnd::OnFitHeight>(ID_SPOIT_FIT_HEIGHT),
        onCommand<&D2DSpoitWnd::OnFitHeight>(ID_CHECKER_FIT_HEIGHT),
        onUpdate<&D2DSpoitWnd::OnUpdateFitHeight>(ID_SPOIT_FIT_HEIGHT),
        onUpdate<&D2DSpoitWnd::OnUpdateFitHeight>(ID_CHECKER_FIT_HEIGHT),
        onCommand<&D2DSpoitWnd::OnZoom100>(ID_SPOIT_ZOOM_100),
        onCommand<&D2DSpoitWnd::OnZoom100>(ID_CHECKER_ZOOM_100),
        onUpdate<&D2DSpoitWnd::OnUpdateZoom100>(ID_SPOIT_ZOOM_100),
        onUpdate<&D2DSpoitWnd::OnUpdateZoom100>(ID_CHECKER_ZOOM_100),
        onCommand<&D2DSpoitWnd::OnToggleHandScroll>(ID_SPOIT_HAND_SCROLL),
        onCommand<&D2DSpoitWnd::OnToggleHandScroll>(ID_CHECKER_HAND_SCROLL),
        onUpdate<&D2DSpoitWnd::OnUpdateHandScroll>(ID_SPOIT_HAND_SCROLL),
        onUpdate<&D2DSpoitWnd::OnUpdateHandScroll>(ID_CHECKER_HAND_SCROLL),
        onCommand<&D2DSpoitWnd::OnToggleScrollBars>(idScrollBars),
        onCommand<&D2DSpoitWnd::OnToggleScrollBars>(ID_CHECKER_SCROLL_BARS),
        onUpdate<&D2DSpoitWnd::OnUpdateScrollBars>(idScrollBars),
        onUpdate<&D2DSpoitWnd::OnUpdateScrollBars>(ID_CHECKER_SCROLL_BARS),
    };
    // Messages without an entry here go on to the base map, which is where the draw message is
    // turned into a call of Draw.
    static constexpr MessageMap map{&D2DWnd::GetThisMessageMap, entries};
    return &map;
}

// The engine exists from construction, before there is a window; its own CreateView waits for
// OnCreate.
D2DSpoitWnd::D2DSpoitWnd(D2DViewData* viewData, SignalColor* colorReceiver, ScaleSlider* slider, NavigatorBar* zoomBar)
    : view_(std::make_unique<D2DSpoitView>(this, viewData, colorReceiver, slider, zoomBar))
{
}

D2DSpoitWnd::~D2DSpoitWnd()
{
    // The window has to go while the object is still a D2DSpoitWnd: once the base destructor runs,
    // a virtual call no longer reaches this class's OnDestroy, and the engine would miss its own.
    if (GetSafeHwnd() != nullHwnd)
        DestroyWindow();
    // A window that was never created still frees its engine.
    view_.reset();
}

// Callers pass their own __LINE__, so a report points at the handler and not at this helper.
// Without an engine the body is skipped silently, so a result the body was to set keeps the value
// the caller gave it, such as handled = false in OnTimer.
template <class Body>
void D2DSpoitWnd::withView(int line, Body&& body)
{
    if (view_)
        RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, [&] { body(*view_); });
}

bool D2DSpoitWnd::Create(CWnd* parent, UINT id)
{
    // Starts false so that an error leaving CreateChild early still reads as a failure.
    bool made = false;
    RunInErrorLadderBox(ErrorSite{sourceName, __LINE__, QString(), QString()},
                        [&] { made = CreateChild(parent, id, QStringLiteral("D2DSpoitWnd")); });
    return made;
}

int D2DSpoitWnd::OnCreate(CREATESTRUCT* cs)
{
    if (D2DWnd::OnCreate(cs) == -1)
        return -1;
    // Only the constructor makes an engine and OnDestroy frees it, so an object whose window was
    // destroyed can't be created a second time.
    if (!view_)
        return -1;
    // The bars are attached first, so the engine already knows their thickness when CreateView
    // runs.
    if (widget() != nullptr) {
        bars_.AttachTo(widget(), *this);
        view_->scrollBarThickness = bars_.Thickness();
    }
    return view_->CreateView() ? 0 : -1;
}

void D2DSpoitWnd::SyncScrollBars()
{
    if (view_)
        view_->scrollBarThickness = bars_.Thickness();
    // Without an engine the bars are handed null in place of values.
    bars_.Sync(view_ ? &view_->scrollBars : nullptr);
}

void D2DSpoitWnd::OnDestroy()
{
    // The engine is told first, while the base has not yet handled the destruction, and is then
    // freed. Messages that still arrive find view_ null, which each handler here allows for.
    if (view_) {
        withView(__LINE__, [](D2DSpoitView& v) { v.OnDestroy(); });
        view_.reset();
    }
    D2DWnd::OnDestroy();
}

void D2DSpoitWnd::Draw(CRenderTarget* target)
{
    withView(__LINE__, [&](D2DSpoitView& v) {
        // Before its image is shown (a tab being opened) the window is a
        // plain grey, not the engine's "not initialised" report.
        if (v.notInitialized)
            target->Clear(D2D1_COLOR_F{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f});
        else
            v.OnDraw2D(target);
    });
    // The drawing's transfer moved the engine's bar values.
    SyncScrollBars();
}

void D2DSpoitWnd::OnSize(UINT type, int cx, int cy)
{
    D2DWnd::OnSize(type, cx, cy);
    // The thickness is refreshed before the engine's OnSize so that its sizing works with the
    // current value; the update inside SyncScrollBars below would come too late for that.
    if (view_)
        view_->scrollBarThickness = bars_.Thickness();
    withView(__LINE__, [](D2DSpoitView& v) { v.OnSize(); });
    SyncScrollBars();
}

void D2DSpoitWnd::OnHScroll(UINT code, UINT position)
{
    // The engine does the scrolling and the bars are then set from its values, so they show where
    // the image went and not merely where the thumb was dragged.
    withView(__LINE__, [&](D2DSpoitView& v) { v.OnHScroll(code, position); });
    SyncScrollBars();
}

void D2DSpoitWnd::OnVScroll(UINT code, UINT position)
{
    withView(__LINE__, [&](D2DSpoitView& v) { v.OnVScroll(code, position); });
    SyncScrollBars();
}

void D2DSpoitWnd::OnTimer(UINT_PTR id)
{
    // While a command is being routed the tick is dropped altogether: neither the engine nor the
    // base sees it.
    if (MainFrame::routingCommand)
        return;
    bool handled = false;
    withView(__LINE__, [&](D2DSpoitView& v) { handled = v.OnTimer(id); });
    // The base gets only the ticks the engine did not claim; with no engine, handled stays false
    // and the base gets them.
    if (!handled)
        D2DWnd::OnTimer(id);
}

bool D2DSpoitWnd::PreTranslateMessage(MSG* msg)
{
    bool handled = false;
    withView(__LINE__, [&](D2DSpoitView& v) { handled = v.PreTranslateMessage(msg); });
    // A message the engine claims is not offered to the base, because the || stops at the first
    // true.
    return handled || D2DWnd::PreTranslateMessage(msg);
}

void D2DSpoitWnd::SetEngineCursor()
{
    withView(__LINE__, [](D2DSpoitView& v) { v.OnSetCursor(); });
}

void D2DSpoitWnd::OnLButtonDown(UINT, CPoint point)
{
    SetEngineCursor();
    withView(__LINE__, [&](D2DSpoitView& v) { v.OnLButtonDown(point); });
}

void D2DSpoitWnd::OnMouseMove(UINT, CPoint point)
{
    SetEngineCursor();
    withView(__LINE__, [&](D2DSpoitView& v) { v.OnMouseMove(point); });
}

void D2DSpoitWnd::OnLButtonUp(UINT flags, CPoint point)
{
    SetEngineCursor();
    withView(__LINE__, [&](D2DSpoitView& v) { v.OnLButtonUp(point); });
    // The base takes the keyboard focus.
    D2DWnd::OnLButtonUp(flags, point);
}

void D2DSpoitWnd::OnLButtonDblClk(UINT, CPoint)
{
    withView(__LINE__, [](D2DSpoitView& v) { v.OnLButtonDblClk(); });
}

void D2DSpoitWnd::OnFitWindow()
{
    withView(__LINE__, [](D2DSpoitView& v) { v.FitWindow(); });
}
void D2DSpoitWnd::OnFitWidth()
{
    withView(__LINE__, [](D2DSpoitView& v) { v.FitWidth(); });
}
void D2DSpoitWnd::OnFitHeight()
{
    withView(__LINE__, [](D2DSpoitView& v) { v.FitHeight(); });
}
void D2DSpoitWnd::OnZoom100()
{
    withView(__LINE__, [](D2DSpoitView& v) { v.Zoom100(); });
}
void D2DSpoitWnd::OnToggleHandScroll()
{
    // Any non-zero value counts as on and turns to 0; 0 turns to 1. OnUpdateHandScroll reads the
    // same field for the check mark.
    withView(__LINE__, [](D2DSpoitView& v) { v.m_handScroll = v.m_handScroll != 0 ? 0 : 1; });
}
void D2DSpoitWnd::OnToggleScrollBars()
{
    withView(__LINE__, [](D2DSpoitView& v) {
        v.ToggleScrollBars();
        // Shown or hidden bars change the client, as a resize does: the
        // fit and the bars' pages follow at the next drawing.
        v.OnSize();
        // Requests the drawing that the sizing above waits for; Draw then syncs the bars once more
        // with the values it produced.
        v.Invalidate();
    });
    // Runs outside the body, so the bars are brought in line at once, before the repaint.
    SyncScrollBars();
}

// The update handlers test view_ themselves because a missing engine needs an answer here: the
// command is disabled, where withView would do nothing and leave its state as it was.
void D2DSpoitWnd::OnUpdateFitWindow(CCmdUI* cmdUI)
{
    if (view_)
        view_->OnUpdateFitWindow(cmdUI);
    else
        cmdUI->Enable(false);
}
void D2DSpoitWnd::OnUpdateFitWidth(CCmdUI* cmdUI)
{
    if (view_)
        view_->OnUpdateFitWidth(cmdUI);
    else
        cmdUI->Enable(false);
}
void D2DSpoitWnd::OnUpdateFitHeight(CCmdUI* cmdUI)
{
    if (view_)
        view_->OnUpdateFitHeight(cmdUI);
    else
        cmdUI->Enable(false);
}
void D2DSpoitWnd::OnUpdateZoom100(CCmdUI* cmdUI)
{
    if (view_)
        view_->OnUpdateZoom100(cmdUI);
    else
        cmdUI->Enable(false);
}
void D2DSpoitWnd::OnUpdateHandScroll(CCmdUI* cmdUI)
{
    cmdUI->Enable(view_ != nullptr);
    // view_ is tested before the field is read, so without an engine the item is unchecked as well
    // as disabled.
    cmdUI->SetCheck(view_ && view_->m_handScroll != 0 ? 1 : 0);
}
void D2DSpoitWnd::OnUpdateScrollBars(CCmdUI* cmdUI)
{
    if (view_)
        view_->OnUpdateToggleScrollBars(cmdUI);
    else
        cmdUI->Enable(false);
}

} // namespace Kestrova
