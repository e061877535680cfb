/*
 * Runs an image preview on top of D2DToolView: it fits the image to the client, gives it the tool
 * chosen by toolMode and tells the owner window about view, selection and click changes. A draw
 * starts with AdjustLayout, which does work only when the client size has changed; TransferToGpu
 * prepares the tool outline that OnDraw2D paints. Pointer handlers store releasePoint and end in
 * NotifyOwner, which compares the state with the last report. Navigation keeps the fit flag
 * current, and a 100 ms timer refreshes the slider and navigator.
 */
#include "d2d/d2dresource/d2dbmpview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/window_render.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "d2d/color_brush_set.h"
#include "d2d/d2d_brush.h"
#include "d2d/d2dbmpwnd.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "document_view/tool/hand_tool.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbuckettest.h"
#include "document_view/tool/spoit_tool.h"
#include "document_view/tool/toolrgnobject.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Kestrova {

namespace {

constexpr const char* bmpViewSource = "src/d2d/d2dresource/d2dbmpview";
// A rectangle with this value in any edge counts as not set.
constexpr std::int32_t unsetCoordinate = std::numeric_limits<std::int32_t>::min();
// The buttons that keep the wheel from zooming: left, right, middle.
constexpr std::uint32_t heldButtons = 0x13;
// The tools whose shape is outlined while they drag (the drag paint
// shapes and the region tools).
constexpr std::uint32_t outlinedKinds = 0x0F0FF000u;

// Positions in the brush set that the guides and the outline draw with.
enum : std::size_t { whiteBrush = 0, redBrush = 1, blueBrush = 3, halfWhiteBrush = 8 };

// The trace colours a test fill never floods: black, red, green, blue,
// cyan, magenta, yellow.
constexpr std::uint32_t traceColours[] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                          0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFF00u};

// Marks a point as absent. NaN differs from every number, itself included, so a != test against it
// is true, while range tests fail.
float nan() { return std::numeric_limits<float>::quiet_NaN(); }

// The empty selection (0, 0, -1, -1) also fails here, because its right edge lies left of its left
// edge.
bool isSet(const SIMD::Rect& r)
{
    return r.left() != unsetCoordinate && r.top() != unsetCoordinate && r.right() != unsetCoordinate &&
           r.bottom() != unsetCoordinate && r.right() >= r.left() && r.bottom() >= r.top();
}

bool sameRect(const SIMD::Rect& a, const SIMD::Rect& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

// Inside the image rectangle, edges included.
bool insideImage(const D2DScaledBitmapData& d, const SIMD::PointF& p)
{
    return !std::isnan(p.x()) && !std::isnan(p.y()) && p.x() >= 0.0f && p.y() >= 0.0f && p.x() <= d.imageSize.width() &&
           p.y() <= d.imageSize.height();
}

// A maximum of 0 means the view has no limit of its own and follows the global one.
float effectiveMaxZoom(const D2DScaledBitmapData& d)
{
    return d.maxZoom != 0.0f ? d.maxZoom : D2DScaledBitmapData::globalMaxZoom();
}

} // namespace

// The starting values mean "nothing yet": a laid-out size of -1 matches no client, so the first
// AdjustLayout runs, and the NaN centre makes the first view report count as a change.
D2DBmpView::D2DBmpView(D2DBmpWnd* ownerWindow, D2DViewData* data, std::unique_ptr<ScaleSlider>* slider,
                       std::unique_ptr<NavigatorBar>* navigator)
    : D2DToolView(ownerWindow, data, false), owner(ownerWindow), sliderSlot(slider), navigatorSlot(navigator),
      laidOutSize(-1.0f, -1.0f), reportedCentre(nan(), nan()), selection(0, 0, -1, -1), releasePoint(nan(), nan()),
      requestedCentre(nan(), nan())
{
    // The layout keeps a scale below the zoom minimum (the fit of a large
    // image), and previews keep no remembered tools.
    scaledData.ignoreMinZoom = true;
    rememberTools = false;
}

D2DBmpView::~D2DBmpView() = default;

// ---- Switches and tool mode ----

void D2DBmpView::SetNavigable(const bool& on)
{
    if (navigable == on)
        return;
    navigable = on;
    // CreateTool reads the switch, both to decide whether there is a hand tool and to set
    // handAllowed, so an existing tool has to be rebuilt.
    if (HasTool())
        DeleteTool();
    CreateTool();
}

void D2DBmpView::SetWheelZoom(const bool& on)
{
    if (wheelZoom == on)
        return;
    wheelZoom = on;
    if (HasTool())
        DeleteTool();
    CreateTool();
}

// Stores the mode and sets up the image's mask for it. The present tool stays until CreateTool
// runs, which then builds the one for the new mode.
void D2DBmpView::SetToolMode(const PreviewToolMode& mode)
{
    toolMode = mode;
    D2DViewBitmap& set = currentSet();
    if (!set.HasImage())
        return;
    ViewBitmap& image = set.image;
    image.PruneSelectionColors();
    if (mode != PreviewBucketTest) {
        image.SetMaskMode(MaskModeOff);
        return;
    }
    // The test fill stops at the trace lines: their colours are shielded.
    image.SetMaskMode(MaskModeOn);
    bool added = false;
    for (const std::uint32_t colour : traceColours) {
        // Colours already shielded, or absent from the image, need no entry; if that holds for all
        // seven, the mask is not rebuilt.
        if (image.HasSelectedColor(colour) || !image.ContainsAnyColor({colour}))
            continue;
        // The call stands before the || on purpose: the other way round, the first success would
        // short-circuit the rest and leave their colours unshielded.
        added = image.AddSelectedColor(colour) || added;
    }
    // One update after the loop covers every added colour, as each runs over the whole image.
    if (added)
        image.UpdateMask(image.image.source().rect());
}

// Builds the tool for the current mode inside the error ladder. A view without an image gets none,
// and neither does hand mode when the preview is not navigable.
void D2DBmpView::CreateTool()
{
    QString text;
    RunInErrorLadder(text, imageSite(__LINE__), [&] {
        D2DViewBitmap& set = currentSet();
        if (!set.HasImage())
            return;
        CRgn* region = &set.maskRegion;
        std::unique_ptr<ToolObject> tool;
        switch (toolMode) {
        case PreviewHand:
            if (navigable)
                tool = std::make_unique<HandTool>(this, viewData, region);
            break;
        case PreviewSpoit: {
            auto spoit = std::make_unique<SpoitTool>(this, viewData, region);
            // The picker gets the set's preview settings before it is handed over as a general
            // tool, while its own type is still known.
            spoit->replacePreview = set.replacePreview;
            spoit->extractPreview = set.extractPreview;
            tool = std::move(spoit);
            break;
        }
        case PreviewBucketTest: tool = std::make_unique<PaintBucketTest>(this, viewData, region); break;
        case PreviewRectSelect: tool = std::make_unique<RgnRect>(this, viewData, region); break;
        default: break;
        }
        if (!tool)
            return;
        // Dragging scrolls only a navigable preview; the key-held pick is off.
        tool->handAllowed = navigable;
        tool->pickAllowed = false;
        // Ownership leaves the unique_ptr here; the flags are set beforehand, so the tool is
        // complete when the view receives it.
        SetTool(tool.release(), 0, true);
    });
    // After an error a tool may be installed but only partly set up, so it is removed and the view
    // goes on without one.
    if (!text.isEmpty() && HasTool())
        DeleteTool();
    AddError(idOpCreateTool, text, true);
}

// ---- Navigator refresh ----

void D2DBmpView::StartNavigatorTimer()
{
    if (ownerWnd == nullptr || ownerWnd->GetSafeHwnd() == nullHwnd)
        return;
    // Stopping the timer first restarts the wait, so a burst of zoom or layout changes leads to
    // one refresh, 100 ms after the last of them.
    ownerWnd->KillTimer(navigatorTimerId);
    ownerWnd->SetTimer(navigatorTimerId, 100);
}

void D2DBmpView::StopNavigatorTimer()
{
    if (ownerWnd != nullptr && ownerWnd->GetSafeHwnd() != nullHwnd)
        ownerWnd->KillTimer(navigatorTimerId);
}

void D2DBmpView::ApplyZoomText()
{
    // The slot points at the owner's unique_ptr, so both the slot and the panel in it can be
    // missing and each is tested.
    if (navigatorSlot && *navigatorSlot)
        (*navigatorSlot)->ApplyZoomText();
}

void D2DBmpView::OnUpdateZoomCombo(CCmdUI* cmdUI)
{
    if (navigatorSlot && *navigatorSlot)
        (*navigatorSlot)->OnUpdateZoomCombo(cmdUI);
}

bool D2DBmpView::OnTimer(const UINT_PTR& id)
{
    if (id != navigatorTimerId)
        return D2DToolView::OnTimer(id);
    // A zoom range changed during a drag is shown once the drag is over.
    if (zoomRangeChanged && CWnd::GetCapture() != nullptr)
        return true;
    // The timer is left running while the window is hidden or disabled, so the refresh happens on
    // a later tick once it can be seen and used.
    if (ownerWnd == nullptr || ownerWnd->GetSafeHwnd() == nullHwnd || !ownerWnd->IsWindowVisible() ||
        !ownerWnd->IsWindowEnabled())
        return true;
    // Makes the timer a one-shot; StartNavigatorTimer arms it again at the next change.
    StopNavigatorTimer();
    if (sliderSlot && *sliderSlot)
        (*sliderSlot)->UpdateFromView();
    if (navigatorSlot && *navigatorSlot) {
        // A changed range alters the zoom entries themselves, so the list is rebuilt; otherwise
        // the current zoom is shown in the existing list.
        if (zoomRangeChanged)
            (*navigatorSlot)->UpdateZoomList();
        else
            (*navigatorSlot)->ShowZoom();
    }
    zoomRangeChanged = false;
    return true;
}

// ---- Life cycle and layout ----

bool D2DBmpView::OnCreate()
{
    bool created = false;
    QString text;
    RunInErrorLadder(text, imageSite(__LINE__), [&] { created = Initialize(); });
    theErrDlg.Append(idOpCreateView, text);
    // Initialize may return false without a message or throw with one; the view counts as created
    // only when neither happened.
    return created && text.isEmpty();
}

bool D2DBmpView::OnFirstActivate(const SIMD::PointF& centre, const float& scale)
{
    // Forgets the last layout, so AdjustLayout below does not return early on an unchanged client
    // size.
    laidOutSize = SIMD::SizeF(-1.0f, -1.0f);
    // Written as a negation so that a NaN also asks for the fit. Centre (200, 150) at 0.5 is kept
    // as a request, while a centre of (0, 0) or a scale of 0 fits the window.
    fit = !(centre.x() > 0.0f && centre.y() > 0.0f && scale > 0.0f);
    requestedCentre = fit ? SIMD::PointF(nan(), nan()) : centre;
    requestedScale = fit ? 0.0f : scale;
    if (!D2DToolView::OnFirstActivate(centre, scale))
        return false;
    QString text;
    RunInErrorLadder(text, imageSite(__LINE__), [&] {
        AdjustLayout();
        if (!HasTool())
            CreateTool();
        StartNavigatorTimer();
    });
    if (text.isEmpty())
        return true;
    theErrDlg.Append(idOpFirstActivate, text);
    return false;
}

bool D2DBmpView::RestartView(const SIMD::PointF& centre, const float& scale)
{
    if (!D2DToolView::RestartView(centre, scale))
        return false;
    StartNavigatorTimer();
    return true;
}

void D2DBmpView::AdjustLayout()
{
    // Returns before laidOutSize is recorded, so the layout is still done at a later call, once
    // the window is ready.
    if (notInitialized || ownerWnd == nullptr || ownerWnd->widget() == nullptr)
        return;
    // Shown or hidden scroll bars change the client as a resize does.
    const D2D1_SIZE_U client = ClientDeviceSize();
    if (float(client.width) == laidOutSize.width() && float(client.height) == laidOutSize.height())
        return;
    laidOutSize = SIMD::SizeF(float(client.width), float(client.height));
    D2DScaledBitmapData& d = scaledData;
    const float top = effectiveMaxZoom(d);
    // The fit scales are measured without a lower bound, then the fit to
    // the window becomes the least zoom.
    d.minZoom = 0.01f;
    d.maxZoom = top;
    UpdateClientGeometry();
    // Takes the value UpdateClientGeometry has just measured, so it has to follow that call; it
    // holds until the client size changes again.
    d.minZoom = d.fitWindowScale;
    // Three choices in rising priority: keep the present position, use the requested start, or fit
    // the window. The scale is capped in each, so a request of 10 under a maximum of 8 gives 8.
    SIMD::PointF centre = d.scrollPos;
    float scale = std::min(d.scale, top);
    if (requestedScale > 0.0f && !std::isnan(requestedCentre.x()) && !std::isnan(requestedCentre.y())) {
        centre = requestedCentre;
        scale = std::min(requestedScale, top);
        // The request is used once. If it stayed, every later resize would throw the user back to
        // the starting position.
        requestedCentre = SIMD::PointF(nan(), nan());
        requestedScale = 0.0f;
    }
    if (fit) {
        centre = d.imageCentre;
        scale = std::min(d.fitWindowScale, top);
    }
    applyScaleAndCentre(centre, scale);
    // The layout is this view's own: the base's size and first-fit rules
    // have nothing left to do.
    firstFitPending = false;
    sizeChanged = false;
    engineFit = fit;
    // The least zoom follows the window size, so OnTimer has to rebuild the zoom list and not just
    // show the current value.
    zoomRangeChanged = true;
    StartNavigatorTimer();
}

void D2DBmpView::OnSize()
{
    AdjustLayout();
    Invalidate();
}

// The exact comparison works because a fit assigns these very values. Any scroll or zoom away from
// them clears the flag, and while it is set, AdjustLayout fits the image again on each resize.
void D2DBmpView::updateFit()
{
    const D2DScaledBitmapData& d = scaledData;
    fit = d.scale == d.fitWindowScale && d.scrollPos.x() == d.imageCentre.x() && d.scrollPos.y() == d.imageCentre.y();
}

// ---- Painting ----

void D2DBmpView::updateOutline(CRenderTarget* target, QString& errorText)
{
    CRgn region;
    if ((currentTool->GetToolKind() & outlinedKinds) == 0 || !currentTool->MakeShapeRegion(region)) {
        outline.reset();
        return;
    }
    if (!outline)
        outline = std::make_unique<D2DPathGeometry>(target);
    // A temporary step: the region is first a list of rectangles, then a path of them, and from
    // that the final outline is built.
    D2DPathGeometry rectangles(target);
    RGNDATA* data = nullptr;
    HRESULT hr = RegionToRectList(data, region, errorText);
    if (SUCCEEDED(hr))
        hr = BuildPathFromRegionData(target, rectangles, data, errorText);
    // Runs whether or not the path was built, so the list is released on failure as well.
    FreeRectList(data, errorText);
    if (SUCCEEDED(hr))
        hr = BuildOutlinePath(target, *outline, rectangles, D2D1::IdentityMatrix(), 0.25f, errorText);
    // The outline is drawn through the image-to-client transform, which scales the stroke too. At
    // scale 4 a width of 0.25 comes out as one pixel.
    if (IsSucceededFuncAddMsg(hr, errorText, bmpViewSource, __LINE__))
        outlineWidth = 1.0f / scaledData.scale;
    else
        outline.reset();
}

bool D2DBmpView::TransferToGpu(CRenderTarget* target)
{
    // Read before the base call, since building the bitmaps there may reset these flags.
    const bool rebuild = scaledData.layoutDirty || scaledBitmapDirty || fullBitmapDirty || !fullBitmap || !scaledBitmap;
    if (!D2DToolView::TransferToGpu(target))
        return false;
    QString text;
    RunInErrorLadder(text, imageSite(__LINE__), [&] {
        // Decided here and kept for OnDraw2D, so the drawing uses the same decision that the
        // geometry was prepared under.
        outlineShown = currentTool != nullptr && isActive && hovering;
        if (outlineShown)
            updateOutline(target, text);
        if (rebuild) {
            updateFit();
            StartNavigatorTimer();
        }
    });
    if (text.isEmpty())
        return true;
    AddError(idOpTransferToGpu, text, true);
    return false;
}

void D2DBmpView::drawGuides(CRenderTarget* target)
{
    const D2DScaledBitmapData& d = scaledData;
    // Puts the guide through the middle of a pixel: a centre of 50 or of 50.5 both give 50.5. With
    // scrollPos 40, scale 2 and a client centre of 300, x is (50.5 - 40) * 2 + 300 = 321.
    const float px = std::trunc(d.imageCentre.x()) + 0.5f;
    const float py = std::trunc(d.imageCentre.y()) + 0.5f;
    const float x = (px - d.scrollPos.x()) * d.scale + d.clientCentre.x();
    const float y = (py - d.scrollPos.y()) * d.scale + d.clientCentre.y();
    const float w = d.clientSize.width(), h = d.clientSize.height();
    // Skipped only when both lines are off the client; if one is visible, both are drawn and the
    // other falls outside the target.
    if (!((x >= 0.0f && x < w) || (y >= 0.0f && y < h)))
        return;
    // Below 100 % the lines get thinner with the image; above it they stay one unit wide.
    const float width = std::min(d.scale, 1.0f);
    target->DrawLine(D2D1::Point2F(0.0f, y), D2D1::Point2F(w, y), &(*brushes)[redBrush], width);
    target->DrawLine(D2D1::Point2F(x, 0.0f), D2D1::Point2F(x, h), &(*brushes)[redBrush], width);
}

void D2DBmpView::drawOutline(CRenderTarget* target)
{
    const D2D1_ANTIALIAS_MODE keptMode = target->GetAntialiasMode();
    // Without smoothing, the outline's edges stay sharp on the pixel grid; the former mode is put
    // back at the end for whatever is drawn next.
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    ColorBrushSet& colours = *brushes;
    if (!currentTool->IsOutlinePreview()) {
        if (currentTool->penInverted) {
            target->FillGeometry(outline.get(), &colours[halfWhiteBrush]);
        } else {
            D2DSolidColorBrush fill(target, outlineFill);
            target->FillGeometry(outline.get(), &fill);
        }
    }
    // The low two bits of the phase pick one of four dash patterns, so a growing phase runs
    // through them in a circle. Without a selection display the blue line is solid.
    const D2DStrokeStyle* dashes =
        selectDisplay ? selectDisplay->strokeStyles[std::size_t(selectDisplay->phase & 3)].get() : nullptr;
    // The solid white line goes first so that it shows through the gaps of the blue dashes, which
    // keeps the outline visible on dark and light images.
    target->DrawGeometry(outline.get(), &colours[whiteBrush], outlineWidth);
    target->DrawGeometry(outline.get(), &colours[blueBrush], outlineWidth, dashes);
    target->SetAntialiasMode(keptMode);
}

bool D2DBmpView::OnDraw2D(CRenderTarget* target)
{
    // Comes before the base draws, so the picture is made for the present client size even if no
    // size event arrived.
    AdjustLayout();
    if (!D2DToolView::OnDraw2D(target))
        return false;
    QString text;
    RunInErrorLadder(text, imageSite(__LINE__), [&] {
        // The guides are computed in client coordinates, so they are drawn before the image
        // transform is set.
        if (toolMode == PreviewRectSelect && brushes)
            drawGuides(target);
        if (!outlineShown)
            return;
        const D2D1_MATRIX_3X2_F kept = target->GetTransform();
        target->SetTransform(scaledData.imageToClient);
        // An inner catch, so the transform below is restored even if the outline fails. The
        // failure is dropped: a missing outline does not make the draw fail.
        try {
            if (outline && currentTool != nullptr && brushes)
                drawOutline(target);
        } catch (...) {
            QString ignored;
            ErrorLadder::reportCurrent(ignored, imageSite(__LINE__));
        }
        target->SetTransform(kept);
    });
    if (text.isEmpty())
        return true;
    AddError(idOpTransferToGpu, text, true);
    return false;
}

// ---- Navigation, only while navigable ----

void D2DBmpView::ScrollByKey(const float& dx, const float& dy)
{
    // The navigation commands do nothing in a fixed preview. Otherwise the base moves the view,
    // and updateFit then checks whether it still shows the fit.
    if (!navigable)
        return;
    D2DToolView::ScrollByKey(dx, dy);
    updateFit();
}

void D2DBmpView::OnHScroll(const std::uint32_t& code, const std::uint32_t& position)
{
    if (!navigable)
        return;
    D2DToolView::OnHScroll(code, position);
    updateFit();
}

void D2DBmpView::OnVScroll(const std::uint32_t& code, const std::uint32_t& position)
{
    if (!navigable)
        return;
    D2DToolView::OnVScroll(code, position);
    updateFit();
}

void D2DBmpView::ZoomIn()
{
    if (!navigable)
        return;
    D2DToolView::ZoomIn();
    updateFit();
}

void D2DBmpView::ZoomOut()
{
    if (!navigable)
        return;
    D2DToolView::ZoomOut();
    updateFit();
}

void D2DBmpView::Zoom100()
{
    if (!navigable)
        return;
    // Keeps the present centre and changes the scale alone.
    SetScale(scaledData.scrollPos, 1.0f, true, true);
    updateFit();
}

void D2DBmpView::FitWidth()
{
    if (!navigable)
        return;
    D2DToolView::FitWidth();
    updateFit();
}

void D2DBmpView::FitHeight()
{
    if (!navigable)
        return;
    D2DToolView::FitHeight();
    updateFit();
}

void D2DBmpView::FitWindow()
{
    if (!navigable)
        return;
    // Set outright instead of being measured by updateFit, so the next resize fits the window
    // again.
    fit = true;
    D2DToolView::FitWindow();
}

void D2DBmpView::OnUpdateZoomIn(CCmdUI* cmdUI)
{
    // The command states follow the same switch as the commands, so a fixed preview shows its zoom
    // controls greyed out.
    navigable ? D2DToolView::OnUpdateZoomIn(cmdUI) : OnUpdateDisabled(cmdUI);
}

void D2DBmpView::OnUpdateZoomOut(CCmdUI* cmdUI)
{
    navigable ? D2DToolView::OnUpdateZoomOut(cmdUI) : OnUpdateDisabled(cmdUI);
}

void D2DBmpView::OnUpdateZoom100(CCmdUI* cmdUI)
{
    navigable ? D2DToolView::OnUpdateZoom100(cmdUI) : OnUpdateDisabled(cmdUI);
}

void D2DBmpView::OnUpdateFitWidth(CCmdUI* cmdUI)
{
    navigable ? D2DToolView::OnUpdateFitWidth(cmdUI) : OnUpdateDisabled(cmdUI);
}

void D2DBmpView::OnUpdateFitHeight(CCmdUI* cmdUI)
{
    navigable ? D2DToolView::OnUpdateFitHeight(cmdUI) : OnUpdateDisabled(cmdUI);
}

void D2DBmpView::OnUpdateFitWindow(CCmdUI* cmdUI)
{
    navigable ? D2DToolView::OnUpdateFitWindow(cmdUI) : OnUpdateDisabled(cmdUI);
}

// ---- Pointer ----

bool D2DBmpView::OnMouseWheel(const std::uint32_t& flags, const std::int16_t& delta, const CPoint& screenPoint)
{
    // False tells the caller that the wheel was not used. A held Ctrl key (0x08) is not in the
    // mask, so it does not block zooming.
    if (!wheelZoom || delta == 0 || (flags & heldButtons) != 0)
        return false;
    if (!currentSet().HasImage() || !D2DToolView::OnMouseWheel(flags, delta, screenPoint))
        return false;
    const QWidget* widget = ownerWnd != nullptr ? ownerWnd->widget() : nullptr;
    if (widget != nullptr) {
        // The wheel reports a screen position, while ClientToImage takes device pixels of the
        // client. A local x of 100 at a pixel ratio of 1.5 becomes 150.
        const QPointF local =
            QPointF(widget->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y))) * widget->devicePixelRatioF();
        releasePoint = ClientToImage(SIMD::PointF(float(local.x()), float(local.y())));
    }
    updateFit();
    NotifyOwner();
    return true;
}

bool D2DBmpView::OnMouseMove(const CPoint& point)
{
    if (!D2DToolView::OnMouseMove(point))
        return false;
    // With a tool installed, the cursor and the colour display are left to the base's handling.
    if (HasTool())
        return true;
    QString text;
    const bool done = RunInErrorLadder(text, site(__LINE__), [&] {
        const SIMD::PointF at = ClientToImage(SIMD::PointF(float(point.x), float(point.y)));
        // Outside the image there is no colour to show, and the cursor goes back to the arrow.
        if (currentSet().HasImage() && insideImage(scaledData, at)) {
            ShowCursor(imageCursor ? *imageCursor : arrowCursor);
            ShowColorInStatusBar(at);
        } else {
            ShowCursor(arrowCursor);
        }
    });
    if (done)
        return true;
    AddError(idOpMouseMove, text, true);
    return false;
}

bool D2DBmpView::OnLButtonUp(const CPoint& point)
{
    // The base goes first so that the tool has finished its drag, and NotifyOwner then sees the
    // final selection and position.
    if (!D2DToolView::OnLButtonUp(point))
        return false;
    releasePoint = ClientToImage(SIMD::PointF(float(point.x), float(point.y)));
    NotifyOwner();
    return true;
}

void D2DBmpView::OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    if (!batch || batch->empty())
        return;
    // Copied before the batch is moved into the base call, after which it can no longer be read.
    // The sample's coordinates are used as image coordinates without conversion.
    const SIMD::PointerSample last = batch->back();
    releasePoint = SIMD::PointF(last.x, last.y);
    D2DToolView::OnPenUp(std::move(batch));
    NotifyOwner();
}

// Sends up to three independent reports: the view position, the selection box and the click point.
// The first two go out only when they differ from the last report, so it may be called after any
// pointer action.
void D2DBmpView::NotifyOwner()
{
    updateFit();
    const D2DScaledBitmapData& d = scaledData;
    if (reportView && navigable && toolMode == PreviewHand &&
        (d.scrollPos.x() != reportedCentre.x() || d.scrollPos.y() != reportedCentre.y() || d.scale != reportedScale)) {
        // Stored before the owner is told, and the owner receives pointers to these stored values.
        reportedCentre = d.scrollPos;
        reportedScale = d.scale;
        if (owner != nullptr)
            owner->NotifyViewChange(&reportedScale, &reportedCentre);
    }
    if (toolMode == PreviewRectSelect && currentSet().HasImage()) {
        ViewBitmap& image = currentSet().image;
        const HRGN region = image.selection.GetSafeHandle();
        // A selection that has gone is reported once, as the empty rectangle; after that isSet
        // fails and further calls stay silent.
        if (region == nullptr) {
            if (isSet(selection)) {
                selection = SIMD::Rect(0, 0, -1, -1);
                if (owner != nullptr)
                    owner->NotifySelection(&selection);
            }
        } else {
            // The owner is given the bounding box, so a change of shape within the same box is not
            // reported.
            const SIMD::Rect box = image.RegionBoundingRect(region);
            if (box.isValid() && !sameRect(box, selection)) {
                selection = box;
                if (owner != nullptr)
                    owner->NotifySelection(&selection);
            }
        }
    }
    // An absent release point is NaN and fails insideImage, so no click is reported for it.
    if (reportClick && toolMode == PreviewHand && insideImage(d, releasePoint) && owner != nullptr) {
        // The owner gets the address of this local copy, which is valid only during the call.
        SIMD::PointF point = releasePoint;
        owner->NotifyClick(&point);
    }
    // Used up here, so a later call without a new release does not repeat the click.
    releasePoint = SIMD::PointF(nan(), nan());
}

} // namespace Kestrova
