// The image view window: engine life cycle, message forwarding, the key
// table, activation and first showing, the scroll-bar widgets.
#include "document_view/tolmiview.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/paintview.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/hand_tool.h"
#include "document_view/tool/mask_tool/toolmask.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbucket.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintcolorchange.h"
#include "document_view/tool/paint_tool/drag_tool/toolpaintdrag.h"
#include "document_view/tool/paint_tool/drag_tool/toolpainteraser.h"
#include "document_view/tool/paint_tool/line_tool/toolpaintline.h"
#include "document_view/tool/paint_tool/pen_tool/toolpaintpen.h"
#include "document_view/tool/paint_tool/pen_tool/toolpaintpencil.h"
#include "document_view/tool/toolobject.h"
#include "document_view/tool/toolrgnobject.h"
#include "document_view/tool/zoom_tool.h"
#include "document_view/view_keys.h"
#include "frame_window/mainframe.h"
#include "pane/toolbar/optionbar.h"
#include "resource_ids.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/d2d/window_render.h"
#include "afx/frame/mdi.h"
#include "afx/wnd/input_keys.h"

#include <QWidget>

#include <cmath>

namespace Kestrova {

// Connects a window of the class library to a drawing engine, engine_, which does the real work on
// the image. OnCreate builds the engine over the document's view data, OnInitialUpdate initialises
// it and hides the window, a first activation with a place and scale shows it, and OnDestroy takes
// it down. Between these, messages and commands go almost straight to the engine, and the handlers
// expect it to exist. Whatever moves or scales the image must be followed by SyncScrollBars,
// because the bar widgets hold a copy of the engine's scroll state. Risky calls run through
// guarded, which collects error text that ReportErrors then passes on under an operation id.
IMPLEMENT_DYNCREATE(TolmiView, CView)

namespace {

// Names the source in each error site; together with the line number given to guarded it tells
// which call failed.
constexpr const char* viewSource = "src/document_view/tolmiview";

// Operation-name ids of the window's reports.
enum : unsigned {
    // These ids go to ReportErrors and from there to the error dialog. SetActive and
    // OnActivateView share opActivateView, since one runs inside the other.
    opCreateView = 6787,
    opInitializeView = 6788,
    opDestroyView = 6790,
    opViewTimer = 6799,
    opActivateView = 6800,
    opPreTranslate = 6801,
    opSetCursor = 6817,
    opFollowView = 6880,
};

// The mouse buttons whose being held stops the wheel.
constexpr UINT wheelBlockingButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

// GetKeyState sets the high bit while a key is down and uses the low bit for the toggle state, so
// the mask keeps a toggled but released key from counting as held.
bool held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The kind of the tool a tool command makes (the check marks compare it).
ToolKind toolKindOf(UINT command)
{
    // The pairs must match those in the OnToolButton calls further down: ID_TOOL_COLOR_PENCIL, for
    // example, creates a PaintTracePen there and gives PaintTracePen here. If the two differ, the
    // check mark follows another tool than the one the button makes. An unlisted command gives 0.
    switch (command) {
    case ID_TOOL_RECT_SELECT: return ToolKinds::RgnRect;
    case ID_TOOL_ELLIPSE_SELECT: return ToolKinds::RgnEllipse;
    case ID_TOOL_LASSO_SELECT: return ToolKinds::RgnLosso;
    case ID_TOOL_AUTO_SELECT: return ToolKinds::RgnWand;
    case ID_TOOL_COLOR_PROTECT: return ToolKinds::MaskTool;
    case ID_TOOL_PENCIL: return ToolKinds::PaintPencil;
    case ID_TOOL_COLOR_PENCIL: return ToolKinds::PaintTracePen;
    case ID_TOOL_SOLID_BRUSH: return ToolKinds::PaintSolidBrush;
    case ID_TOOL_BUCKET: return ToolKinds::PaintBucket;
    case ID_TOOL_COLOR_CHANGE: return ToolKinds::PaintColorChange;
    case ID_TOOL_RECT_FILL: return ToolKinds::PaintRect;
    case ID_TOOL_ELLIPSE_FILL: return ToolKinds::PaintEllipse;
    case ID_TOOL_LASSO_FILL: return ToolKinds::PaintLosso;
    case ID_TOOL_POLYLINE: return ToolKinds::PaintLine;
    case ID_TOOL_POLYGON: return ToolKinds::PaintPolygon;
    case ID_TOOL_POLYGON_FILL: return ToolKinds::PaintPolyFill;
    case ID_TOOL_DUST_REMOVAL: return ToolKinds::PaintEraser;
    case ID_TOOL_ZOOM: return ToolKinds::ZoomTool;
    case ID_TOOL_SPOIT: return ToolKinds::SpoitTool;
    case ID_TOOL_HAND: return ToolKinds::HandTool;
    default: return 0;
    }
}

} // namespace

TolmiView::TolmiView() = default;

TolmiView::~TolmiView()
{
    // The last active view and its tab group are remembered beyond a single activation. Both are
    // cleared together here, so that no later SetActive compares against a destroyed view or a
    // group noted along with it.
    if (lastActiveView == this) {
        lastActiveView = nullptr;
        lastActiveTabGroup = nullptr;
    }
}

const MessageMap* TolmiView::GetThisMessageMap()
{
    // One update handler may serve several ids: both registered-window steps share one, and the
    // trace colour button and its switch share another. The drawing tool and edit handlers defined
    // below are not in this table.
    static constexpr MessageMapEntry entries[] = {
        onMessage<&TolmiView::OnDraw2D>(AFX_WM_DRAW2D),
        onCommand<&TolmiView::OnHandTool>(ID_TOOL_HAND),
        onUpdate<&TolmiView::OnUpdateHandTool>(ID_TOOL_HAND),
        onCommand<&TolmiView::OnSpoitTool>(ID_TOOL_SPOIT),
        onUpdate<&TolmiView::OnUpdateSpoitTool>(ID_TOOL_SPOIT),
        onCommand<&TolmiView::OnZoomTool>(ID_TOOL_ZOOM),
        onUpdate<&TolmiView::OnUpdateZoomTool>(ID_TOOL_ZOOM),
        onCommand<&TolmiView::OnBlackMask>(ID_VIEW_BLACK_MASK),
        onUpdate<&TolmiView::OnUpdateBlackMask>(ID_VIEW_BLACK_MASK),
        onCommand<&TolmiView::OnBlackMaskSync>(ID_VIEW_BLACK_MASK_SYNC),
        onUpdate<&TolmiView::OnUpdateBlackMaskSync>(ID_VIEW_BLACK_MASK_SYNC),
        onCommand<&TolmiView::OnZoomIn>(ID_VIEW_ZOOM_IN),
        onUpdate<&TolmiView::OnUpdateZoomIn>(ID_VIEW_ZOOM_IN),
        onCommand<&TolmiView::OnZoomOut>(ID_VIEW_ZOOM_OUT),
        onUpdate<&TolmiView::OnUpdateZoomOut>(ID_VIEW_ZOOM_OUT),
        onCommand<&TolmiView::OnZoom100>(ID_VIEW_ZOOM_100),
        onUpdate<&TolmiView::OnUpdateZoom100>(ID_VIEW_ZOOM_100),
        onCommand<&TolmiView::OnFitWidth>(ID_VIEW_FIT_WIDTH),
        onUpdate<&TolmiView::OnUpdateFitWidth>(ID_VIEW_FIT_WIDTH),
        onCommand<&TolmiView::OnFitHeight>(ID_VIEW_FIT_HEIGHT),
        onUpdate<&TolmiView::OnUpdateFitHeight>(ID_VIEW_FIT_HEIGHT),
        onCommand<&TolmiView::OnFitWindow>(ID_VIEW_FIT_WINDOW),
        onUpdate<&TolmiView::OnUpdateFitWindow>(ID_VIEW_FIT_WINDOW),
        onCommand<&TolmiView::OnPrevNumber>(ID_PREVIOUS_NUMBER),
        onCommand<&TolmiView::OnNextNumber>(ID_NEXT_NUMBER),
        onCommand<&TolmiView::OnShowLineImage>(ID_OPEN_LINE_IMAGE),
        onUpdate<&TolmiView::OnUpdateShowLineImage>(ID_OPEN_LINE_IMAGE),
        onCommand<&TolmiView::OnShowPaintImage>(ID_OPEN_PAINT_IMAGE),
        onUpdate<&TolmiView::OnUpdateShowPaintImage>(ID_OPEN_PAINT_IMAGE),
        onCommand<&TolmiView::OnShowCelImage>(ID_OPEN_CEL_IMAGE),
        onUpdate<&TolmiView::OnUpdateShowCelImage>(ID_OPEN_CEL_IMAGE),
        onCommand<&TolmiView::OnRegisterWindow>(ID_WINDOW_REGISTER),
        onUpdate<&TolmiView::OnUpdateRegisterWindow>(ID_WINDOW_REGISTER),
        onCommand<&TolmiView::OnPrevRegisteredWindow>(ID_WINDOW_REGISTERED_PREVIOUS),
        onUpdate<&TolmiView::OnUpdateStepRegisteredWindow>(ID_WINDOW_REGISTERED_PREVIOUS),
        onCommand<&TolmiView::OnNextRegisteredWindow>(ID_WINDOW_REGISTERED_NEXT),
        onUpdate<&TolmiView::OnUpdateStepRegisteredWindow>(ID_WINDOW_REGISTERED_NEXT),
        onCommand<&TolmiView::OnClearRegisteredWindows>(ID_WINDOW_REGISTERED_CLEAR),
        onUpdate<&TolmiView::OnUpdateClearRegisteredWindows>(ID_WINDOW_REGISTERED_CLEAR),
        onCommand<&TolmiView::OnPaintFinishColor>(ID_FINISH_COLOR),
        onUpdate<&TolmiView::OnUpdateCmd32800>(ID_FINISH_COLOR),
        onCommand<&TolmiView::OnPaintTraceColor>(ID_TRACE_COLOR),
        onUpdate<&TolmiView::OnUpdateCmd32801>(ID_TRACE_COLOR),
        onCommand<&TolmiView::OnPaintTransparent>(ID_TRANSPARENT_COLOR),
        onUpdate<&TolmiView::OnUpdateCmd32802>(ID_TRANSPARENT_COLOR),
        onUpdate<&TolmiView::OnUpdateCmd32801>(ID_TRACE_COLOR_SWITCH),
        onCommand<&TolmiView::OnOptions>(ID_PREFERENCES),
    };
    // A message without an entry here goes on to the table of CView.
    static constexpr MessageMap map{&CView::GetThisMessageMap, entries};
    return &map;
}

// ---- Helpers ----

TolmiDocument* TolmiView::GetTolmiDocument() const { return DynamicDowncast<TolmiDocument>(GetDocument()); }

// Runs the body inside the error ladder and returns false if it failed. Error text stays in
// errorText until ReportErrors is called, so each use is followed by a report. Callers pass their
// own __LINE__, since a line taken in here would be the same for all of them.
template <class Body>
bool TolmiView::guarded(int line, Body&& body)
{
    QString title;
    QString path;
    // Title and path are copied before the body runs, so the report names the image that was shown
    // at the start even if the body changes it. Without an engine, view data or contexts both stay
    // empty.
    if (engine_ && engine_->viewData && !engine_->viewData->contexts.empty()) {
        try {
            // Looking up the names can itself throw. That error is swallowed on purpose: the
            // report then lacks a name, but the body still runs.
            const D2DViewBitmap& set = engine_->currentSet();
            title = set.title;
            path = set.path.toQString();
        } catch (...) {
        }
    }
    return RunInErrorLadder(errorText, ErrorSite{viewSource, line, title, path}, std::forward<Body>(body));
}

void TolmiView::ReportErrors(unsigned id)
{
    // The text is cleared once handed over, so an outer guarded call that reports later does not
    // repeat errors already reported by an inner one.
    theErrDlg.Append(id, errorText);
    errorText.clear();
}

// Kinds are numbered 0 for line, 1 for paint and 2 for cel, as in the ShowImageOfKind calls below;
// 3 is the answer while there is no engine or view data. A compose view answers with the kind of
// the composition, not that of its current set.
std::int32_t TolmiView::CurrentImageKind() const
{
    if (!engine_ || !engine_->viewData)
        return 3;
    const D2DViewData& data = *engine_->viewData;
    return data.isCompose_ ? data.composeKind : engine_->currentSet().kind;
}

std::uint8_t TolmiView::GetShownImageKind() const { return std::uint8_t(CurrentImageKind()); }

CMFCTabCtrl* TolmiView::GetTabGroup() const
{
    // Gives null when there is no main frame or the parent is not an MDI child frame. SetActive
    // compares the result only as a pointer, so null simply counts as one more group.
    MainFrame* frame = GetMainFrame();
    auto* child = DynamicDowncast<CMDIChildWndEx>(GetParentFrame());
    return frame && child ? frame->FindTabGroupOfChild(child) : nullptr;
}

QWidget* TolmiView::CreateViewWidget(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFocusPolicy(Qt::StrongFocus);
    // Without mouse tracking Qt reports moves only while a button is down, and the cursor and tool
    // would not follow a hovering mouse.
    w->setMouseTracking(true);
    bars_.Attach(w, [this](bool vertical, std::uint32_t code, std::uint32_t position) {
        // The widget exists before OnCreate makes the engine and can outlast it, while OnHScroll
        // and OnVScroll use the engine unchecked. Bar events outside its lifetime must therefore
        // stop here.
        if (!engine_)
            return;
        if (vertical)
            OnVScroll(code, position);
        else
            OnHScroll(code, position);
    });
    return w;
}

std::int32_t TolmiView::barThickness() const { return bars_.Thickness(); }

void TolmiView::SyncScrollBars() { bars_.Sync(engine_ ? &engine_->scrollBars : nullptr); }

void TolmiView::ShowScrollBars(bool show)
{
    // Repeating the current state does nothing, which spares a new layout and a repaint.
    if (!engine_ || engine_->showScrollBars == show)
        return;
    engine_->showScrollBars = show;
    // The order matters: the mode is applied first, then the thickness is handed over, and only
    // then does OnSize lay out the image with both. The widgets are synced last, from the finished
    // layout.
    engine_->ApplyScrollBarMode();
    engine_->scrollBarThickness = barThickness();
    engine_->OnSize();
    SyncScrollBars();
    Invalidate(false);
}

// ---- Own virtual operations ----

void TolmiView::BindBars() { engine_->UpdateToolBars(); }

void TolmiView::SetActive(const bool& active)
{
    // Turns the engine's activation on or off. OnActivateView calls this inside its own guard, but
    // errors raised here are caught and reported here first.
    guarded(__LINE__, [&] {
        // Class-library activation and direct calls can both ask for the same state; the second
        // request ends here.
        if (!engine_ || engine_->isActive == active)
            return;
        if (!active) {
            engine_->ActivateView(false, nullptr, this);
            return;
        }
        // The switch blocks only activation. Deactivation has already been handled above, so a
        // view can still be turned off while it is false.
        if (!ViewActivationEnabled)
            return;
        CMFCTabCtrl* group = GetTabGroup();
        const bool otherGroup = group != lastActiveTabGroup;
        // The view follows another only when it was not the last active one or has moved to a
        // different tab group. Going from view A to view B makes B take over a place; when B is
        // merely deactivated and activated again, it keeps its own.
        if (lastActiveView != this || otherGroup) {
            MainFrame* frame = GetMainFrame();
            CView* follow = nullptr;
            // In a changed tab group the previously visible view is the one to follow; in the same
            // group it is another visible view. If none is found, or it is not a TolmiView,
            // SyncWithView receives null and does nothing.
            if (frame)
                follow = otherGroup ? frame->GetPreviousVisibleView(this) : frame->FindOtherVisibleView(this);
            SyncWithView(DynamicDowncast<TolmiView>(follow));
            lastActiveView = this;
            lastActiveTabGroup = group;
        }
        // Comes after the sync, so the engine becomes active with the followed place and scale
        // already set.
        engine_->ActivateView(true, this, nullptr);
    });
    ReportErrors(opActivateView);
}

// The base versions of the pen operations answer false, meaning the pen event was not taken by the
// view.
bool TolmiView::OnViewPenDown(SIMD::PointF&) { return false; }
bool TolmiView::OnViewPenMove(SIMD::PointF&) { return false; }
bool TolmiView::OnViewPenUp(SIMD::PointF&) { return false; }
bool TolmiView::OnViewPenDoubleClick(SIMD::PointF&) { return false; }

// ---- Operations ----

void TolmiView::RecreateTool()
{
    if (engine_)
        engine_->CreateTool();
}

bool TolmiView::IsBlackMaskShown() const { return engine_->blackMask; }

// Brings this view to the centre and scale of another. It does nothing for null, for the view
// itself, or when the other has no initialised engine and so no place to copy.
void TolmiView::SyncWithView(TolmiView* other)
{
    guarded(__LINE__, [&] {
        if (!engine_ || !other || other == this || !other->engine_ || other->engine_->notInitialized)
            return;
        const D2DView& theirs = *other->engine_;
        const SIMD::PointF centre = theirs.scaledData.scrollPos;
        const float scale = theirs.scaledData.scale;
        // A view not painted yet has no place of its own to follow: a new
        // view then takes its own first fit.
        const bool settled = !theirs.firstFitPending;
        // First activation of this view: the window was hidden by OnInitialUpdate and appears only
        // if the engine accepts. Centre (-1, -1) with scale 0 stands for "no place given", the
        // same convention FirstShow uses.
        if (engine_->notInitialized) {
            if (settled ? engine_->OnFirstActivate(centre, scale)
                        : engine_->OnFirstActivate(SIMD::PointF(-1.0f, -1.0f), 0.0f))
                ShowWindow(true);
            return;
        }
        // This view already has a place of its own and must not be moved to one the other has not
        // yet settled.
        if (!settled)
            return;
        const SIMD::PointF mine = engine_->scaledData.scrollPos;
        // The values are compared exactly, so any difference leads to a zoom, and views that
        // already agree are left alone.
        if (mine.x() != centre.x() || mine.y() != centre.y() || engine_->scaledData.scale != scale)
            engine_->ZoomFromView(other, false, false);
    });
    ReportErrors(opFollowView);
}

void TolmiView::FirstShow(SIMD::PointF& centre, float& scale)
{
    // Only the first successful activation counts; once the engine is initialised, later calls
    // change nothing.
    if (!engine_ || !engine_->notInitialized)
        return;
    bool shown = false;
    // A scale other than 0 means the caller chose the place. With 0 the view copies another
    // visible view, provided that one is initialised and its first fit is done, and otherwise asks
    // for its own fit.
    if (scale != 0.0f) {
        shown = engine_->OnFirstActivate(centre, scale);
    } else {
        MainFrame* frame = GetMainFrame();
        auto* other = frame ? DynamicDowncast<TolmiView>(frame->FindOtherVisibleView(this)) : nullptr;
        if (other && other->engine_ && !other->engine_->notInitialized && !other->engine_->firstFitPending)
            shown = engine_->OnFirstActivate(other->engine_->scaledData.scrollPos, other->engine_->scaledData.scale);
        else
            shown = engine_->OnFirstActivate(SIMD::PointF(-1.0f, -1.0f), 0.0f);
    }
    // If the engine refuses, the window stays hidden and a later call may try again while the
    // engine is still uninitialised.
    if (shown)
        ShowWindow(true);
}

// ---- Class-library overrides ----

bool TolmiView::PreTranslateMessage(MSG* msg)
{
    bool taken = false;
    // Success of the guard and the engine's answer are separate: guarded returns true even when
    // the engine did not want the message, hence the extra flag.
    if (!guarded(__LINE__, [&] {
            if (engine_ && engine_->PreTranslateMessage(msg))
                taken = true;
        })) {
        ReportErrors(opPreTranslate);
        // After an error the message counts as handled, so it is not dispatched any further in a
        // half-processed state.
        return true;
    }
    return taken || CView::PreTranslateMessage(msg);
}

void TolmiView::OnDraw(CDC* dc)
{
    // Draws the whole widget area into a given device context. Direct2D painting takes the other
    // way, through OnDraw2D.
    if (!engine_ || dc == nullptr || widget() == nullptr)
        return;
    engine_->DrawToDC(dc, CRect(widget()->rect()));
}

void TolmiView::OnInitialUpdate()
{
    if (guarded(__LINE__, [&] {
            CView::OnInitialUpdate();
            // The close is posted, not sent, so the window is closed only after this update has
            // returned.
            if (engine_ && !engine_->Initialize())
                PostMessage(WM_CLOSE);
        }))
        ShowWindow(false);
    ReportErrors(opInitializeView);
    SyncScrollBars();
}

void TolmiView::OnActivateView(bool activate, CView* activated, CView* deactivated)
{
    guarded(__LINE__, [&] {
        CView::OnActivateView(activate, activated, deactivated);
        SetActive(activate);
    });
    ReportErrors(opActivateView);
}

// ---- Window messages ----

int TolmiView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // The engine works on the view data inside the document, so a view without a TolmiDocument
    // cannot be created. The document must outlive the engine, which keeps a pointer into it.
    TolmiDocument* document = GetTolmiDocument();
    if (!document)
        return -1;
    // Makes the class library send AFX_WM_DRAW2D, which the message map routes to OnDraw2D.
    EnableD2DSupport(true);
    // Stays false both when the engine refuses and when something throws, so either way the
    // function returns -1 and window creation fails.
    bool created = false;
    guarded(__LINE__, [&] {
        engine_ = std::make_unique<TolmiViewPrivate>(this, &document->viewData);
        engine_->scrollBarThickness = barThickness();
        created = engine_->OnCreate();
    });
    if (created)
        return 0;
    ReportErrors(opCreateView);
    return -1;
}

void TolmiView::OnDestroy()
{
    QString title;
    QString path;
    if (engine_) {
        guarded(__LINE__, [&] {
            // The names are saved before the engine shuts down, for use by the second step, when
            // the set can no longer be relied on.
            const D2DViewBitmap& set = engine_->currentSet();
            title = set.title;
            path = set.path.toQString();
            engine_->OnDestroy();
        });
    }
    ReportErrors(opDestroyView);
    // A separate step, so that the engine is released and the base class informed even if the
    // engine's own shutdown failed. It calls the ladder directly with the saved names, because
    // guarded would ask the engine for them.
    RunInErrorLadder(errorText, ErrorSite{viewSource, __LINE__, title, path}, [&] {
        engine_.reset();
        CView::OnDestroy();
    });
    ReportErrors(opDestroyView);
}

void TolmiView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // Size messages can arrive before the engine is created or after it is gone. The thickness is
    // refreshed first because the engine's layout uses it.
    if (engine_) {
        engine_->scrollBarThickness = barThickness();
        engine_->OnSize();
        SyncScrollBars();
    }
}

void TolmiView::OnHScroll(UINT code, UINT position)
{
    engine_->OnHScroll(code, position);
    SyncScrollBars();
}

void TolmiView::OnVScroll(UINT code, UINT position)
{
    engine_->OnVScroll(code, position);
    SyncScrollBars();
}

void TolmiView::OnTimer(UINT_PTR id)
{
    // While a command is being routed the tick is dropped entirely, for the base class too; a
    // periodic timer simply fires again later.
    if (MainFrame::routingCommand)
        return;
    guarded(__LINE__, [&] {
        // Timers the engine does not recognise as its own go on to the base class.
        if (!engine_->OnTimer(id))
            CView::OnTimer(id);
    });
    ReportErrors(opViewTimer);
}

void TolmiView::OnKeyDown(UINT ch, UINT, UINT)
{
    const std::int32_t kind = CurrentImageKind();
    // The last argument tells the key table whether a line or paint image is shown (kind 0 or 1),
    // so the same key may act differently on a cel. The actions call the command handlers
    // directly, without passing through their update handlers.
    switch (ViewKeys::actionOf(ch, held(VK_SHIFT), held(VK_CONTROL), kind == 0 || kind == 1)) {
    case ViewKeys::Action::None: break;
    case ViewKeys::Action::ZoomIn: OnZoomIn(); break;
    case ViewKeys::Action::ZoomOut: OnZoomOut(); break;
    case ViewKeys::Action::Zoom100: OnZoom100(); break;
    case ViewKeys::Action::FitWidth: OnFitWidth(); break;
    case ViewKeys::Action::FitHeight: OnFitHeight(); break;
    case ViewKeys::Action::FitWindow: OnFitWindow(); break;
    case ViewKeys::Action::Copy: OnEditCopy(); break;
    case ViewKeys::Action::Cut: OnEditCut(); break;
    case ViewKeys::Action::Paste: OnEditPaste(); break;
    case ViewKeys::Action::RegisterWindow: OnRegisterWindow(); break;
    case ViewKeys::Action::ClearRegisteredWindows: OnClearRegisteredWindows(); break;
    }
}

void TolmiView::OnChar(UINT ch, UINT, UINT)
{
    // Ctrl+0 shows the image at 100 %, Ctrl+Alt+0 fits it to the window; other characters are
    // ignored.
    if (ch != '0' || !held(VK_CONTROL))
        return;
    if (held(VK_MENU))
        OnFitWindow();
    else
        OnZoom100();
}

// The class library sends WM_SETCURSOR before each mouse message over the
// client area; the window asks the engine at the same moments.
bool TolmiView::OnSetCursor()
{
    // Stays false if the engine throws. The mouse handlers ignore the result and go on to the
    // engine in either case.
    bool set = false;
    guarded(__LINE__, [&] { set = engine_->OnSetCursor(); });
    ReportErrors(opSetCursor);
    return set;
}

void TolmiView::OnLButtonDown(UINT, CPoint point)
{
    OnSetCursor();
    engine_->OnLButtonDown(point);
}

void TolmiView::OnRButtonDown(UINT, CPoint point)
{
    OnSetCursor();
    engine_->OnRButtonDown(point);
}

void TolmiView::OnMouseMove(UINT, CPoint point)
{
    OnSetCursor();
    engine_->OnMouseMove(point);
}

void TolmiView::OnLButtonUp(UINT, CPoint point)
{
    OnSetCursor();
    engine_->OnLButtonUp(point);
}

void TolmiView::OnRButtonUp(UINT, CPoint point)
{
    OnSetCursor();
    engine_->OnRButtonUp(point);
}

void TolmiView::OnLButtonDblClk(UINT, CPoint) { engine_->OnLButtonDblClk(); }

bool TolmiView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // With a mouse button down, for example during a drag, the wheel is left unhandled so that the
    // image does not move under the tool. Shift and Ctrl do not block it and reach the engine in
    // the flags.
    if (delta == 0 || (flags & wheelBlockingButtons) != 0)
        return false;
    const bool handled = engine_->OnMouseWheel(flags, delta, point);
    SyncScrollBars();
    return handled;
}

LRESULT TolmiView::OnDraw2D(WPARAM, LPARAM lParam)
{
    if (!engine_)
        return 1;
    // An inactive view whose child frame is hidden skips drawing. An active view draws without
    // this check.
    if (!engine_->isActive) {
        MainFrame* frame = GetMainFrame();
        auto* child = DynamicDowncast<CMDIChildWndEx>(GetParentFrame());
        if (frame && child && frame->IsChildFrameHidden(child))
            return 1;
    }
    engine_->OnDraw2D(reinterpret_cast<CRenderTarget*>(lParam));
    // The mouse handlers do not sync the bars themselves, so a scroll position changed by a tool
    // reaches the widgets here, with the next drawing.
    SyncScrollBars();
    // Every path returns 1, which tells the class library that the Direct2D request was handled,
    // even when nothing was drawn.
    return 1;
}

// ---- View commands ----

void TolmiView::OnHandTool() { engine_->OnToolButton<HandTool>(ID_TOOL_HAND, 0); }
void TolmiView::OnUpdateHandTool(CCmdUI* cmdUI) { engine_->UpdateToolButton(cmdUI, ToolKinds::HandTool); }
// The eyedropper has its own way of being selected in the engine instead of the general
// OnToolButton.
void TolmiView::OnSpoitTool() { engine_->SelectSpoitTool(); }
void TolmiView::OnUpdateSpoitTool(CCmdUI* cmdUI) { engine_->UpdateToolButton(cmdUI, ToolKinds::SpoitTool); }
void TolmiView::OnZoomTool() { engine_->OnToolButton<ZoomTool>(ID_TOOL_ZOOM, 0); }
void TolmiView::OnUpdateZoomTool(CCmdUI* cmdUI) { engine_->UpdateToolButton(cmdUI, ToolKinds::ZoomTool); }
void TolmiView::OnBlackMask() { engine_->ToggleBlackMask(); }
void TolmiView::OnUpdateBlackMask(CCmdUI* cmdUI) { engine_->OnUpdateBlackMask(cmdUI); }
void TolmiView::OnBlackMaskSync() { engine_->ToggleBlackMaskSync(); }
void TolmiView::OnUpdateBlackMaskSync(CCmdUI* cmdUI) { engine_->OnUpdateBlackMaskSync(cmdUI); }
void TolmiView::OnZoomIn()
{
    // Zoom and fit commands change scale and scroll range, so each is followed by a sync of the
    // bar widgets.
    engine_->ZoomIn();
    SyncScrollBars();
}
void TolmiView::OnUpdateZoomIn(CCmdUI* cmdUI) { engine_->OnUpdateZoomIn(cmdUI); }
void TolmiView::OnZoomOut()
{
    engine_->ZoomOut();
    SyncScrollBars();
}
void TolmiView::OnUpdateZoomOut(CCmdUI* cmdUI) { engine_->OnUpdateZoomOut(cmdUI); }
void TolmiView::OnZoom100()
{
    engine_->Zoom100();
    SyncScrollBars();
}
void TolmiView::OnUpdateZoom100(CCmdUI* cmdUI) { engine_->OnUpdateZoom100(cmdUI); }
void TolmiView::OnFitWidth()
{
    engine_->FitWidth();
    SyncScrollBars();
}
void TolmiView::OnUpdateFitWidth(CCmdUI* cmdUI) { engine_->OnUpdateFitWidth(cmdUI); }
void TolmiView::OnFitHeight()
{
    engine_->FitHeight();
    SyncScrollBars();
}
void TolmiView::OnUpdateFitHeight(CCmdUI* cmdUI) { engine_->OnUpdateFitHeight(cmdUI); }
void TolmiView::OnFitWindow()
{
    engine_->FitWindow();
    SyncScrollBars();
}
void TolmiView::OnUpdateFitWindow(CCmdUI* cmdUI) { engine_->OnUpdateFitWindow(cmdUI); }

void TolmiView::OnPrevNumber() { engine_->OnPrevNumber(); }
void TolmiView::OnNextNumber() { engine_->OnNextNumber(); }
// The argument is the image kind: 0 line, 1 paint, 2 cel. Command and update handler must pass the
// same number, or the button's state would describe a different image.
void TolmiView::OnShowLineImage() { engine_->ShowImageOfKind(0); }
void TolmiView::OnUpdateShowLineImage(CCmdUI* cmdUI) { engine_->OnUpdateShowImageOfKind(cmdUI, 0); }
void TolmiView::OnShowPaintImage() { engine_->ShowImageOfKind(1); }
void TolmiView::OnUpdateShowPaintImage(CCmdUI* cmdUI) { engine_->OnUpdateShowImageOfKind(cmdUI, 1); }
void TolmiView::OnShowCelImage() { engine_->ShowImageOfKind(2); }
void TolmiView::OnUpdateShowCelImage(CCmdUI* cmdUI) { engine_->OnUpdateShowImageOfKind(cmdUI, 2); }
void TolmiView::OnRegisterWindow() { engine_->RegisterWindow(); }
void TolmiView::OnUpdateRegisterWindow(CCmdUI* cmdUI) { engine_->OnUpdateRegisterWindow(cmdUI); }
void TolmiView::OnPrevRegisteredWindow() { engine_->PrevRegisteredWindow(); }
void TolmiView::OnNextRegisteredWindow() { engine_->NextRegisteredWindow(); }
void TolmiView::OnUpdateStepRegisteredWindow(CCmdUI* cmdUI) { engine_->OnUpdateStepRegisteredWindow(cmdUI); }
void TolmiView::OnClearRegisteredWindows() { engine_->ClearRegisteredWindows(); }
void TolmiView::OnUpdateClearRegisteredWindows(CCmdUI* cmdUI) { engine_->OnUpdateClearRegisteredWindows(cmdUI); }
void TolmiView::OnPaintFinishColor() { engine_->PaintFinishColor(); }
void TolmiView::OnUpdateCmd32800(CCmdUI* cmdUI) { engine_->OnUpdatePaintFinishColor(cmdUI); }
void TolmiView::OnPaintTraceColor() { engine_->PaintTraceColor(); }
// Serves both ID_TRACE_COLOR and ID_TRACE_COLOR_SWITCH, so the two controls always show the same
// state.
void TolmiView::OnUpdateCmd32801(CCmdUI* cmdUI) { engine_->OnUpdatePaintTraceColor(cmdUI); }
void TolmiView::OnPaintTransparent() { engine_->PaintTransparent(); }
void TolmiView::OnUpdateCmd32802(CCmdUI* cmdUI) { engine_->OnUpdatePaintTransparent(cmdUI); }
void TolmiView::OnOptions() { engine_->OnOptions(); }

// ---- Tool and edit commands of the paint and line views ----

// Drawing and painting tools become the remembered tool of the image state;
// hand and zoom are one-shot tools and never do.
void TolmiView::OnPencilTool() { engine_->OnToolButton<PaintPencil>(ID_TOOL_PENCIL, 1); }
void TolmiView::OnTracePenTool() { engine_->OnToolButton<PaintTracePen>(ID_TOOL_COLOR_PENCIL, 1); }
void TolmiView::OnSolidBrushTool() { engine_->OnToolButton<PaintSolidBrush>(ID_TOOL_SOLID_BRUSH, 1); }
void TolmiView::OnBucketTool() { engine_->OnToolButton<PaintBucket>(ID_TOOL_BUCKET, 1); }
void TolmiView::OnColorChangeTool() { engine_->OnToolButton<PaintColorChange>(ID_TOOL_COLOR_CHANGE, 1); }
void TolmiView::OnRectSelectTool() { engine_->OnToolButton<RgnRect>(ID_TOOL_RECT_SELECT, 1); }
void TolmiView::OnEllipseSelectTool() { engine_->OnToolButton<RgnEllipse>(ID_TOOL_ELLIPSE_SELECT, 1); }
void TolmiView::OnLassoSelectTool() { engine_->OnToolButton<RgnLosso>(ID_TOOL_LASSO_SELECT, 1); }
void TolmiView::OnAutoSelectTool() { engine_->OnToolButton<RgnWand>(ID_TOOL_AUTO_SELECT, 1); }
void TolmiView::OnMaskTool() { engine_->OnToolButton<MaskTool>(ID_TOOL_COLOR_PROTECT, 1); }
void TolmiView::OnRectFillTool() { engine_->OnToolButton<PaintRect>(ID_TOOL_RECT_FILL, 1); }
void TolmiView::OnEllipseFillTool() { engine_->OnToolButton<PaintEllipse>(ID_TOOL_ELLIPSE_FILL, 1); }
void TolmiView::OnLassoFillTool() { engine_->OnToolButton<PaintLosso>(ID_TOOL_LASSO_FILL, 1); }
void TolmiView::OnPolylineTool() { engine_->OnToolButton<PaintLine>(ID_TOOL_POLYLINE, 1); }
void TolmiView::OnPolygonTool() { engine_->OnToolButton<PaintPolygon>(ID_TOOL_POLYGON, 1); }
void TolmiView::OnPolyFillTool() { engine_->OnToolButton<PaintPolyFill>(ID_TOOL_POLYGON_FILL, 1); }
void TolmiView::OnDustTool() { engine_->OnToolButton<PaintEraser>(ID_TOOL_DUST_REMOVAL, 1); }
// One handler can serve several buttons, since the tool kind is looked up from the id of the
// button being updated.
void TolmiView::OnUpdateSelectTool(CCmdUI* cmdUI) { engine_->UpdateToolButton(cmdUI, toolKindOf(cmdUI->m_nID)); }
void TolmiView::OnUpdateLineTool(CCmdUI* cmdUI) { engine_->UpdateToolButtonProtected(cmdUI, toolKindOf(cmdUI->m_nID)); }
void TolmiView::OnUpdateDustTool(CCmdUI* cmdUI)
{
    // Refusals differ by tool: dust removal is refused in the paste mode and in the trace-line
    // colour mode, the pencil handler below checks only the paste mode. A refusal ends the update,
    // so the normal button state is not set over it.
    if (PaintView::RefuseInPasteMode(*this, cmdUI) || PaintView::RefuseInTraceColorMode(cmdUI))
        return;
    engine_->UpdateToolButtonProtected(cmdUI, toolKindOf(cmdUI->m_nID));
}
void TolmiView::OnUpdatePencilTool(CCmdUI* cmdUI)
{
    if (PaintView::RefuseInPasteMode(*this, cmdUI))
        return;
    engine_->UpdateToolButtonProtected(cmdUI, toolKindOf(cmdUI->m_nID));
}

void TolmiView::OnUpdateFillTool(CCmdUI* cmdUI)
{
    // In the paste or transfer mode the trace-line colour mode does not
    // refuse these tools.
    if (!engine_->currentSet().pasteMode && PaintView::RefuseInTraceColorMode(cmdUI))
        return;
    engine_->UpdateToolButtonProtected(cmdUI, toolKindOf(cmdUI->m_nID));
}
void TolmiView::OnEditCommand(UINT id)
{
    switch (id) {
// The command list expands to one case per entry, each calling the engine method of that name. A
// new entry in the list gets its case automatically; two entries with the same id would not
// compile. The line field is unused here.
#define TOLMIVIEW_EDIT_COMMAND(name, command, line)                                                                    \
    case command: engine_->name(); break;
        D2DEDITVIEW_TOOL_COMMANDS(TOLMIVIEW_EDIT_COMMAND)
#undef TOLMIVIEW_EDIT_COMMAND
    default: break;
    }
}

void TolmiView::OnUpdateEditCommand(CCmdUI* cmdUI)
{
    switch (cmdUI->m_nID) {
// The variadic tail absorbs further fields, so lists with entries of different length can share
// this macro. Unlike the command switch, which ignores unknown ids, the default here shows the
// item as disabled.
#define TOLMIVIEW_EDIT_UPDATE(name, command, ...)                                                                      \
    case command: engine_->name(cmdUI); break;
        D2DEDITVIEW_TOOL_UPDATES(TOLMIVIEW_EDIT_UPDATE)
        D2DEDITVIEW_OPTION_UPDATES(TOLMIVIEW_EDIT_UPDATE)
#undef TOLMIVIEW_EDIT_UPDATE
    default: engine_->OnUpdateDisabled(cmdUI); break;
    }
}

bool TolmiView::OnEditNoUndo(UINT) { return engine_->OnEditNoUndo(); }
void TolmiView::OnEditCopy() { engine_->OnEditCopy(); }
void TolmiView::OnEditCut() { engine_->OnEditCut(); }
void TolmiView::OnEditPaste() { engine_->OnEditPaste(); }
void TolmiView::OnPasteTransfer() { engine_->OnPasteTransfer(); }
void TolmiView::OnUpdatePasteTransfer(CCmdUI* cmdUI) { engine_->OnUpdatePasteTransfer(cmdUI); }
void TolmiView::OnOptionControl(UINT id)
{
    OptionBar* bar = engine_->optionBar;
    // The engine may have no option bar; its controls then have no effect.
    if (bar == nullptr)
        return;
    switch (id) {
    case ID_BRUSH_WIDTH: bar->OnBrushWidth(); break;
    case ID_TRACE_PEN_WIDTH: bar->OnTracePenWidth(); break;
    case ID_PENCIL_DIAMETER: bar->OnPencilDiameter(); break;
    case ID_PENCIL_BLUR: bar->OnPencilBlur(); break;
    case ID_PRESSURE: bar->OnPressure(); break;
    case ID_CHANGE_COLOR_PIXELS: bar->OnChangeColorPixels(); break;
    case ID_CHANGE_COLOR_MODE:
        // The bar takes the new mode first, so the tool bar refresh that follows already works
        // with it.
        bar->OnChangeColorMode();
        engine_->UpdateToolBars();
        break;
    default: break;
    }
}

// The option bar stores the chosen material or transparency, then the
// paste takes it (paste mode only).
void TolmiView::OnPasteContent()
{
    if (engine_->currentSet().pasteMode && engine_->optionBar != nullptr)
        engine_->optionBar->OnPasteMaterial();
    // Called in every mode, with or without an option bar; only the storing step above depends on
    // them.
    engine_->OnPasteContent();
}

void TolmiView::OnPasteTransparency()
{
    if (engine_->currentSet().pasteMode && engine_->optionBar != nullptr)
        engine_->optionBar->OnPasteTransparency();
    engine_->OnPasteTransparency();
}
void TolmiView::OnEndPasteMode() { engine_->OnEndPasteMode(); }

// ---- Tab groups ----

QString TolmiView::sortTitle() const
{
    const TolmiDocument* document = GetTolmiDocument();
    // The sort keys fall back to neutral values when the view has no TolmiDocument: an empty
    // title, an empty path and kind 3, the same number CurrentImageKind gives without an engine.
    return document ? document->GetTitle() : QString();
}

fos::wpath_class TolmiView::sortFilePath() const
{
    const TolmiDocument* document = GetTolmiDocument();
    return document ? document->GetFilePath() : fos::wpath_class();
}

int TolmiView::sortImageKind() const
{
    const TolmiDocument* document = GetTolmiDocument();
    return document ? document->GetImageState() : 3;
}

// A shown view of another class becomes null in the cast, and SyncWithView then leaves this view
// where it is.
void TolmiView::followView(CView& shown) { SyncWithView(DynamicDowncast<TolmiView>(&shown)); }

} // namespace Kestrova
