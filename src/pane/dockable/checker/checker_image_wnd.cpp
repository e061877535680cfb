/*
 * Hosts a D2DView engine inside a window and passes window messages, timers, paints and commands
 * on to it. view_ owns the engine for the object's whole life, while boundView_ points to it only
 * from a successful OnCreate until OnDestroy, so handlers test boundView_ before using it. Most of
 * them run their engine calls through guarded. A mouse press records a start point and centre,
 * from which moves scroll the picture in hand-scroll mode; the release decides whether the gesture
 * was a colour pick.
 */
#include "pane/dockable/checker/checker_image_wnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/d2d/render_target.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/signal_color.h"
#include "frame_window/mainframe.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\pane\\dockable\\checker\\CheckerImageWnd";

enum : UINT {
    cmdZoom100 = 33696,
    cmdFitWindow = 33697,
    cmdFitWidth = 33698,
    cmdFitHeight = 33699,
    cmdHandScroll = 33701,
    cmdScrollBars = 33702,
    // The same commands of the image window's own menu.
    cmdMenuFitWindow = 33590,
    cmdMenuFitWidth = 33591,
    cmdMenuFitHeight = 33592,
    cmdMenuZoom100 = 33593,
    cmdMenuHandScroll = 33594,
    cmdMenuScrollBars = 33595,
};

// Folds the menu ids onto the other set, so the command and update switches need one case per
// action. The two sets are ordered differently, so no fixed offset would do: 33590 becomes 33697,
// but 33593 becomes 33696.
UINT canonical(UINT id)
{
    switch (id) {
    case cmdMenuFitWindow: return cmdFitWindow;
    case cmdMenuFitWidth: return cmdFitWidth;
    case cmdMenuFitHeight: return cmdFitHeight;
    case cmdMenuZoom100: return cmdZoom100;
    case cmdMenuHandScroll: return cmdHandScroll;
    case cmdMenuScrollBars: return cmdScrollBars;
    default: return id;
    }
}

// Runs body with this source name and the caller's line attached. A return inside a body leaves
// only that lambda, and the callers here ignore the bool, so a result has to travel through a
// captured variable, as made does in Create.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

} // namespace

const MessageMap* CheckerImageWnd::GetThisMessageMap()
{
    // The ranges rely on the enum's numbering: 33590 to 33593 and 33696 to 33699 must stay
    // contiguous and hold only view commands. The scroll-bar ids use a range of one because their
    // handler needs the id.
    static constexpr MessageMapEntry entries[] = {
        onCommandRange<&CheckerImageWnd::OnViewCommand>(cmdMenuFitWindow, cmdMenuZoom100),
        onUpdateRange<&CheckerImageWnd::OnUpdateViewCommand>(cmdMenuFitWindow, cmdMenuZoom100),
        onCommand<&CheckerImageWnd::OnToggleHandScroll>(cmdMenuHandScroll),
        onUpdate<&CheckerImageWnd::OnUpdateHandScroll>(cmdMenuHandScroll),
        onCommandRange<&CheckerImageWnd::OnViewCommand>(cmdMenuScrollBars, cmdMenuScrollBars),
        onUpdateRange<&CheckerImageWnd::OnUpdateViewCommand>(cmdMenuScrollBars, cmdMenuScrollBars),
        onCommandRange<&CheckerImageWnd::OnViewCommand>(cmdZoom100, cmdFitHeight),
        onUpdateRange<&CheckerImageWnd::OnUpdateViewCommand>(cmdZoom100, cmdFitHeight),
        onCommand<&CheckerImageWnd::OnToggleHandScroll>(cmdHandScroll),
        onUpdate<&CheckerImageWnd::OnUpdateHandScroll>(cmdHandScroll),
        onCommandRange<&CheckerImageWnd::OnViewCommand>(cmdScrollBars, cmdScrollBars),
        onUpdateRange<&CheckerImageWnd::OnUpdateViewCommand>(cmdScrollBars, cmdScrollBars),
    };
    static constexpr MessageMap map{&D2DWnd::GetThisMessageMap, entries};
    return &map;
}

CheckerImageWnd::CheckerImageWnd(D2DViewData* viewData, SignalColor* colorTarget, ScaleSlider* slider,
                                 NavigatorBar* zoomBar)
    : view_(std::make_unique<D2DView>(this, viewData, false)), colorTarget_(colorTarget), slider_(slider),
      zoomBar_(zoomBar)
{
}

CheckerImageWnd::~CheckerImageWnd()
{
    // The window has to go here, while view_ still exists for OnDestroy; members are destroyed
    // only after this body ends.
    if (GetSafeHwnd() != nullHwnd)
        DestroyWindow();
}

bool CheckerImageWnd::Create(CWnd* parent, UINT id)
{
    // Stays false if the body ends before CreateEx has succeeded.
    bool made = false;
    guarded(__LINE__, [&] {
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setObjectName(QStringLiteral("D2DSpoitWnd"));
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        made = CreateEx(widget, parent, id);
        if (made)
            widget->show();
    });
    return made;
}

D2DView* CheckerImageWnd::GetView() const { return boundView_; }

SIMD::PointF CheckerImageWnd::GetCenter() const
{
    // (-1, -1) means there is no engine to ask; GetScale answers 0 in that case.
    return boundView_ ? boundView_->scaledData.scrollPos : SIMD::PointF(-1.0f, -1.0f);
}

float CheckerImageWnd::GetScale() const { return boundView_ ? boundView_->scaledData.scale : 0.0f; }

int CheckerImageWnd::OnCreate(CREATESTRUCT* cs)
{
    // The base window is set up before the engine, and boundView_ is set only when both succeed,
    // so no handler sees a half-made engine. Returning -1 makes window creation fail.
    if (D2DWnd::OnCreate(cs) == -1 || !view_->OnCreate())
        return -1;
    boundView_ = view_.get();
    return 0;
}

void CheckerImageWnd::OnDestroy()
{
    if (boundView_) {
        // Cleared before the teardown, so a message arriving during it finds no engine and a
        // repeated call skips this block. The engine object itself lives on in view_.
        boundView_ = nullptr;
        guarded(__LINE__, [&] { view_->OnDestroy(); });
    }
    D2DWnd::OnDestroy();
}

void CheckerImageWnd::OnSize(UINT type, int cx, int cy)
{
    D2DWnd::OnSize(type, cx, cy);
    if (boundView_)
        guarded(__LINE__, [&] { boundView_->OnSize(); });
}

void CheckerImageWnd::OnTimer(UINT_PTR id)
{
    // Nothing while the frame routes a command.
    if (MainFrame::routingCommand || !boundView_)
        return;
    guarded(__LINE__, [&] {
        // The engine has first claim on a timer; the base gets only the ids it declines.
        if (!boundView_->OnTimer(id))
            D2DWnd::OnTimer(id);
    });
}

void CheckerImageWnd::Draw(CRenderTarget* target)
{
    guarded(__LINE__, [&] {
        // Until the engine is initialised the window is filled with a flat grey, so a paint still
        // covers it.
        if (boundView_ && !boundView_->notInitialized)
            boundView_->OnDraw2D(target);
        else
            target->Clear(D2D1_COLOR_F{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f});
    });
}

void CheckerImageWnd::RefreshControls()
{
    if (zoomBar_ && zoomBar_->GetSafeHwnd() != nullHwnd)
        zoomBar_->ShowZoom();
    if (slider_ && slider_->GetSafeHwnd() != nullHwnd)
        slider_->UpdateFromView();
}

void CheckerImageWnd::OnViewCommand(UINT id)
{
    guarded(__LINE__, [&] {
        if (!boundView_ || boundView_->notInitialized)
            return;
        switch (canonical(id)) {
        case cmdZoom100: boundView_->Zoom100(); break;
        case cmdFitWindow: boundView_->FitWindow(); break;
        case cmdFitWidth: boundView_->FitWidth(); break;
        case cmdFitHeight: boundView_->FitHeight(); break;
        case cmdScrollBars: boundView_->ToggleScrollBars(); break;
        // An unknown id leaves the lambda here and skips the refresh of the zoom controls.
        default: return;
        }
        RefreshControls();
    });
}

void CheckerImageWnd::OnUpdateViewCommand(CCmdUI* cmdUI)
{
    // Matches the early return in OnViewCommand: a command that would do nothing shows as
    // disabled.
    if (!boundView_ || boundView_->notInitialized) {
        cmdUI->Enable(false);
        return;
    }
    switch (canonical(cmdUI->m_nID)) {
    case cmdZoom100: boundView_->OnUpdateZoom100(cmdUI); break;
    case cmdFitWindow: boundView_->OnUpdateFitWindow(cmdUI); break;
    case cmdFitWidth: boundView_->OnUpdateFitWidth(cmdUI); break;
    case cmdFitHeight: boundView_->OnUpdateFitHeight(cmdUI); break;
    case cmdScrollBars: boundView_->OnUpdateToggleScrollBars(cmdUI); break;
    default: cmdUI->Enable(false); break;
    }
}

void CheckerImageWnd::OnToggleHandScroll() { handScroll_ = !handScroll_; }

void CheckerImageWnd::OnUpdateHandScroll(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(handScroll_ ? 1 : 0);
}

void CheckerImageWnd::OnLButtonDown(UINT flags, CPoint point)
{
    D2DWnd::OnLButtonDown(flags, point);
    if (!boundView_ || boundView_->notInitialized)
        return;
    // Recorded even with hand scroll off, because the release needs it to recognise a click.
    dragging_ = true;
    dragStart_ = point;
    dragCentre_ = boundView_->scaledData.scrollPos;
    // Capture keeps moves and the release coming here when the pointer leaves the window.
    SetCapture();
}

void CheckerImageWnd::OnMouseMove(UINT flags, CPoint point)
{
    D2DWnd::OnMouseMove(flags, point);
    if (!dragging_ || !handScroll_ || !boundView_)
        return;
    guarded(__LINE__, [&] {
        const float inverse = boundView_->scaledData.inverseScale;
        // Measured from the centre at the press, not from the last move, so rounding does not
        // build up. With a start centre of 500 and an inverse scale of 0.5, dragging 40 pixels
        // right gives 500 - 20 = 480, and the picture follows the hand.
        const SIMD::PointF centre(dragCentre_.x() - float(point.x - dragStart_.x) * inverse,
                                  dragCentre_.y() - float(point.y - dragStart_.y) * inverse);
        boundView_->SetScale(centre, boundView_->scaledData.scale, false, true);
    });
}

void CheckerImageWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // Cleared before any early return, so a release cannot leave a drag running.
    const bool wasDragging = std::exchange(dragging_, false);
    if (GetCapture() == this)
        ReleaseCapture();
    D2DWnd::OnLButtonUp(flags, point);
    if (!wasDragging || !boundView_ || boundView_->notInitialized)
        return;
    // Horizontal and vertical travel are added: 6 across and 5 down count as 11. Only in
    // hand-scroll mode does a long move cancel the pick; otherwise the colour at the release point
    // is taken.
    const int distance = std::abs(point.x - dragStart_.x) + std::abs(point.y - dragStart_.y);
    if (handScroll_ && distance >= QApplication::startDragDistance())
        return;
    // A click picks the colour under the pointer; outside the image it beeps.
    guarded(__LINE__, [&] {
        const D2DScaledBitmapData& d = boundView_->scaledData;
        // Window to image coordinates: with a client centre of 400, inverse scale 0.5 and scroll
        // position 500, x = 480 gives 80 * 0.5 + 500 = 540.
        SIMD::PointF image((float(point.x) - d.clientCentre.x()) * d.inverseScale + d.scrollPos.x(),
                           (float(point.y) - d.clientCentre.y()) * d.inverseScale + d.scrollPos.y());
        // The far edges are excluded: in an image 640 wide, 639.9 is inside and 640 is not.
        const bool inside = image.x() >= 0.0f && image.y() >= 0.0f && image.x() < float(d.imageSize.width()) &&
                            image.y() < float(d.imageSize.height());
        const std::optional<std::uint32_t> colour = inside ? boundView_->GetImageColor(image) : std::nullopt;
        if (!colour) {
            QApplication::beep();
            return;
        }
        // The mask drops the top byte, so 0xFF102030 is passed on as 0x102030.
        if (colorTarget_)
            colorTarget_->SetColor(*colour & 0x00FFFFFFu);
    });
}

} // namespace Kestrova
