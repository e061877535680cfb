/*
 * Draws a reduced picture of the current view's bitmap with a frame around the visible part, or a
 * magnified loupe around a point, and turns mouse input into scrolling and zooming of that view.
 * D2DNaviWnd receives the window messages and passes them to D2DNaviWndPrivate, which holds the
 * caches and the drag state. Draw takes the view's full bitmap through a shared bitmap to a scaled
 * picture, rebuilding only what a changed view, bitmap or window size made stale. Failures are
 * queued as texts, clear the caches and start a timer; the next Draw shows them or tries again.
 */
#include "d2d/d2dnaviwnd.h"

#include "d2d/d2dnaviwnd_private.h"

#include "afx/d2d/window_render.h"
#include "afx/dock/docking.h"
#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "common/property/navigator_panel.h"
#include "common/strings/string_table.h"
#include "d2d/center_text_format.h"
#include "d2d/d2dresource/d2deditview.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "document_view/tool/toolobject.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

#include <QApplication>
#include <QDockWidget>
#include <QWidget>

#include <cmath>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\d2d\\d2dnaviwnd";
constexpr unsigned loupeCursorId = IDC_LOUPE;
constexpr unsigned openHandCursorId = IDC_OPEN_HAND;
constexpr unsigned grabbingCursorId = IDC_GRABBING_HAND;
// Timer periods in milliseconds: the wait before a failed or not yet possible draw is tried again,
// the time in which errors are dropped silently, and the step of the moving outlines.
constexpr UINT retryPeriod = 500;
constexpr UINT gracePeriod = 500;
constexpr UINT outlinePeriod = 1000;

// Positions in ColorBrushSet; they have to follow the order in which that set holds its brushes.
constexpr std::size_t brushWhite = 0, brushRed = 1, brushBlue = 3, brushBlack = 7, brushHalfWhite = 8;

constexpr D2D1_BITMAP_PROPERTIES checkerTileProperties =
    D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
// Wrapping on both axes repeats one small tile over the whole area, and nearest neighbour keeps
// the cell edges sharp.
constexpr D2D1_BITMAP_BRUSH_PROPERTIES checkerBrushProperties{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                              D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};

D2D1_STROKE_STYLE_PROPERTIES dashProperties(float offset)
{
    D2D1_STROKE_STYLE_PROPERTIES p{};
    p.startCap = D2D1_CAP_STYLE_FLAT;
    p.endCap = D2D1_CAP_STYLE_FLAT;
    p.dashCap = D2D1_CAP_STYLE_SQUARE;
    p.lineJoin = D2D1_LINE_JOIN_ROUND;
    p.miterLimit = 10.0f;
    p.dashStyle = D2D1_DASH_STYLE_CUSTOM;
    p.dashOffset = offset;
    return p;
}

// Makes a pattern of 4 on and 6 off, measured in line widths, so it repeats every 10. A failure is
// reported and then thrown, so callers get a usable style or none at all.
D2DStrokeStylePtr makeDashStyle(float offset, int line)
{
    static const FLOAT dashes[] = {4.0f, 6.0f};
    D2DStrokeStylePtr style;
    const HRESULT hr = D2DFactory().CreateStrokeStyle(dashProperties(offset), dashes, 2, &style);
    if (FAILED(hr) || !style) {
        IsFailedFunc(FAILED(hr) ? hr : E_FAIL, sourceName, line);
        throw std::bad_alloc();
    }
    return style;
}

bool hasOutline(const D2DViewSelect* display) { return display != nullptr && display->OutlineFigureCount() > 0; }

QString textOf(unsigned id) { return LoadStringToWstr(id); }
} // namespace

// Indexes outside 1 to 3, such as 0 or a negative one, give twofold magnification.
float LoupeMagnificationOf(std::int32_t index)
{
    switch (index) {
    case 1: return 4.0f;
    case 2: return 8.0f;
    case 3: return 16.0f;
    default: return 2.0f;
    }
}

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
float RoundEven(float v) { return std::nearbyint(v); }

// Works out the visible part of the image in navigator pixels. With centre (400, 202), a 400 x 200
// window, halfInverseScale 0.5 and a picture scale of 0.25, the centre becomes (100, 50), the half
// extents 50 and 25, and the frame runs from (50, 25) to (150, 75).
ViewFrame ComputeViewFrame(const SIMD::PointF& centre, const SIMD::SizeF& windowSize, float halfInverseScale,
                           const SIMD::SizeF& pictureScale)
{
    const float cx = RoundEven(centre.x() * pictureScale.width());
    const float cy = RoundEven(centre.y() * pictureScale.height());
    const float hx = windowSize.width() * halfInverseScale * pictureScale.width();
    const float hy = windowSize.height() * halfInverseScale * pictureScale.height();
    ViewFrame f;
    f.rect = D2D1::RectF(RoundEven(cx - hx), RoundEven(cy - hy), RoundEven(cx + hx), RoundEven(cy + hy));
    // The order is left, top, right, bottom: points 0 and 2 make the horizontal line, 1 and 3 the
    // vertical one.
    f.cross = {D2D1::Point2F(f.rect.left, cy), D2D1::Point2F(cx, f.rect.top), D2D1::Point2F(f.rect.right, cy),
               D2D1::Point2F(cx, f.rect.bottom)};
    return f;
}

// Cuts the magnified area to the image and shrinks the target by the same amount times m, so the
// scale stays m. With p.x = 10, a half width of 25 and m = 4, the source would start at -15; it
// starts at 0 instead, and the target's left edge moves to 60.
LoupePlacement PlaceLoupe(const SIMD::PointF& p, const SIMD::SizeF& half, float m, const D2D1_RECT_F& client,
                          const SIMD::SizeF& imageSize)
{
    LoupePlacement l;
    l.target = client;
    l.source = D2D1::RectF(p.x() - half.width(), p.y() - half.height(), p.x() + half.width(), p.y() + half.height());
    // Each side by itself: what lies beyond the image stays black.
    if (l.source.left < 0) {
        // Assigned, not added, which relies on the client rectangle starting at 0.
        l.target.left = -l.source.left * m;
        l.source.left = 0;
        l.outside = true;
    }
    if (l.source.top < 0) {
        l.target.top = -l.source.top * m;
        l.source.top = 0;
        l.outside = true;
    }
    if (l.source.right > imageSize.width()) {
        l.target.right -= (l.source.right - imageSize.width()) * m;
        l.source.right = imageSize.width();
        l.outside = true;
    }
    if (l.source.bottom > imageSize.height()) {
        l.target.bottom -= (l.source.bottom - imageSize.height()) * m;
        l.source.bottom = imageSize.height();
        l.outside = true;
    }
    // False when the point is so far outside that nothing of the image is left to show.
    l.shown = l.target.left < l.target.right && l.target.top < l.target.bottom;
    return l;
}

// Finds the largest rectangle with the view window's proportions that fits the dragged one, around
// the same centre. Dragging from (10, 10) to (110, 60) at picture scale 0.5 for an 800 x 600
// window gives 200 x 100 image pixels and m = 1/6, so the zoom rectangle is (27, 10) to (93, 60).
ZoomBand ComputeZoomBand(const D2D1_POINT_2F& press, const D2D1_POINT_2F& pointer, const SIMD::SizeF& pictureScale,
                         const SIMD::SizeF& viewWindowSize)
{
    ZoomBand band;
    // Sorted first, so a drag may run in any direction.
    const float ax = std::min(press.x, pointer.x), ay = std::min(press.y, pointer.y);
    const float bx = std::max(press.x, pointer.x), by = std::max(press.y, pointer.y);
    band.drag = D2D1::RectF(ax, ay, bx, by);
    const float cx = (ax + bx) / 2, cy = (ay + by) / 2;
    const float rx = RoundEven((bx - ax) / pictureScale.width());
    const float ry = RoundEven((by - ay) / pictureScale.height());
    // The smaller ratio wins; the larger one would push the rectangle out of the drag on the other
    // axis.
    const float m = std::min(rx / viewWindowSize.width(), ry / viewWindowSize.height());
    const float hx = viewWindowSize.width() * m * pictureScale.width() / 2;
    const float hy = viewWindowSize.height() * m * pictureScale.height() / 2;
    band.zoom = D2D1::RectF(RoundEven(cx - hx), RoundEven(cy - hy), RoundEven(cx + hx), RoundEven(cy + hy));
    return band;
}

// ---- the private part ----------------------------------------------------------

D2DNaviWndPrivate::D2DNaviWndPrivate(CRenderTarget* target, D2DNaviWnd* owner_, D2DView* const* slot, UINT id)
    : owner(owner_), viewSlot(slot), controlId(id), settings(Property::navigatorPanelSection()),
      clickThreshold(10.0f * OS::dpiMulX(), 10.0f * OS::dpiMulY())
{
    // The brush is given the addresses of the colour and cell size members, so SyncChecker can
    // change them in place and then only has to destroy the built brush.
    checkerBrush = std::make_unique<D2DCheckerBrush>(target, &checkerColor1, &checkerColor2, &checkerCellSize,
                                                     checkerTileProperties, checkerBrushProperties);
    rubberBandBrush = std::make_unique<D2DSolidColorBrush>(target, D2D1::ColorF(0, 0, 0, 0.2f), nullptr, false);
    brushes = std::make_unique<ColorBrushSet>(target);
    dashStyle = makeDashStyle(0.0f, 203);
    // Offsets 0, 3.33 and 6.67 split the dash period of 10 in three equal steps, so going from the
    // last phase back to the first continues the movement evenly.
    for (int i = 0; i < 3; ++i)
        phaseStyles[std::size_t(i)] = makeDashStyle(10.0f * float(i) / 3.0f, 211);
    arrowCursor = QCursor(Qt::ArrowCursor);
    // Without an application object the three resource cursors are left unloaded.
    if (QCoreApplication::instance()) {
        loupeCursor = AfxLoadCursor(loupeCursorId);
        openHandCursor = AfxLoadCursor(openHandCursorId);
        grabbingCursor = AfxLoadCursor(grabbingCursorId);
    }
}

// messageFormat is a plain pointer that DrawMessage has filled on demand, so it is deleted by
// hand.
D2DNaviWndPrivate::~D2DNaviWndPrivate() { delete messageFormat; }

// Runs body in the error ladder; on failure it keeps the text and hands it to ReportError, which
// resets the navigator. Calls may be nested: a failure inside an inner one is dealt with there,
// and the outer body goes on after it. The line argument is only a tag for the report.
template <class Body>
void D2DNaviWndPrivate::guarded(int line, Body&& body)
{
    QString text;
    if (!RunInErrorLadder(text, {sourceName, line, {}, {}}, body)) {
        errorText = text;
        ReportError();
    }
}

// Resets at most once per Draw. The flag also tells later steps of the same pass that the caches
// are already empty.
void D2DNaviWndPrivate::resetOnce()
{
    if (resetInPass_)
        return;
    resetInPass_ = true;
    Reset();
}

void D2DNaviWndPrivate::setCursor(const QCursor& cursor)
{
    if (owner && owner->widget())
        owner->widget()->setCursor(cursor);
}

void D2DNaviWndPrivate::ReleaseBitmaps()
{
    sharedImage.reset();
    ReleasePictures();
    ReleaseMaskOutlines();
    ReleaseSelectionOutlines();
}

// Drops what is derived from the shared image, and the paste bitmaps, but keeps sharedImage
// itself, because Draw calls this while it is about to fill that object again.
void D2DNaviWndPrivate::ReleasePictures()
{
    picture.reset();
    sharedPaste.reset();
    ReleasePastePicture();
}

void D2DNaviWndPrivate::ReleasePastePicture() { pastePicture.reset(); }

// Covers the outlines of the three dash phases and the one made for the loupe.
void D2DNaviWndPrivate::ReleaseMaskOutlines()
{
    for (auto& entry : maskOutlines)
        entry.reset();
    loupeMaskOutline.reset();
}

void D2DNaviWndPrivate::ReleaseSelectionOutlines()
{
    for (auto& entry : selectionOutlines)
        entry.reset();
    loupeSelectionOutline.reset();
}

// Puts the cached state back to where it was before a first draw. The zeroed client size makes the
// next Draw run its whole size setup again. waitingErrors and failed are left alone, so errors
// queued before the reset are still shown.
void D2DNaviWndPrivate::Reset()
{
    ReleaseBitmaps();
    clientWidth = clientHeight = 0;
    lastView = nullptr;
    lastImageBitmap = lastPasteBitmap = nullptr;
    imagePixelSize = pastePixelSize = D2D1::SizeU(0, 0);
    if (checkerBrush && checkerBrush->IsValid())
        checkerBrush->Destroy();
    loupeShown = false;
    loupeOutside = false;
    errorText.clear();
    // A running drag ends too, since its coordinates depend on the picture just dropped. The later
    // button release is then ignored.
    if (drag) {
        if (CWnd::GetCapture())
            CWnd::ReleaseCapture();
        drag = false;
    }
}

void D2DNaviWndPrivate::SyncChecker()
{
    guarded(303, [&] {
        D2DView* v = view();
        if (!v)
            return;
        checkerColor1 = v->backgroundColor1;
        checkerColor2 = v->backgroundColor2;
        checkerCellSize = v->checkerSize;
        // The built brush still has the old colours and cell size, so it has to go.
        if (checkerBrush && checkerBrush->IsValid())
            checkerBrush->Destroy();
    });
}

void D2DNaviWndPrivate::UpdateViewFrame()
{
    guarded(336, [&] {
        D2DView* v = view();
        if (!v)
            return;
        const ViewFrame f = ComputeViewFrame(v->scaledData.scrollPos, v->scaledData.clientSize,
                                             v->scaledData.halfInverseScale, pictureScale);
        viewFrame = f.rect;
        frameCross = f.cross;
        const float smaller = std::min(pictureScale.width(), pictureScale.height());
        // The edit path is drawn through frameTransform, which scales line widths as well. At a
        // scale of 0.25 a width of 4 comes out as one pixel. The test avoids dividing by zero
        // before the first draw has set the scale.
        frameLineWidth = smaller > 0 ? 1.0f / smaller : 0.0f;
        frameTransform = D2D1::Scale(pictureScale.width(), pictureScale.height());
        // Moving the view brings back the normal picture with its new frame.
        loupeShown = false;
    });
}

// Builds the message from a string resource and an optional second line of detail. An id of 0
// means there is nothing to record; if building the text fails, the ladder's own text takes its
// place.
void D2DNaviWndPrivate::RecordError(unsigned id, const QString& detail)
{
    if (id == 0)
        return;
    QString text;
    const bool done = RunInErrorLadder(text, {sourceName, detail.isEmpty() ? 274 : 289, {}, {}}, [&] {
        errorText = textOf(id);
        if (!detail.isEmpty())
            errorText += QLatin1Char('\n') + detail;
    });
    if (!done)
        errorText = text;
    ReportError();
}

// Queues errorText, sets failed to block mouse input until a later Draw, and resets the caches.
void D2DNaviWndPrivate::ReportError()
{
    if (errorText.isEmpty())
        return;
    RunInErrorLadderBox({sourceName, 264, {}, {}}, [&] {
        // The same text waits only once, however often it occurs before the next draw.
        if (waitingErrors.insert(errorText).second) {
            failed = true;
            ScheduleRetry();
        }
    });
    // Comes after the insertion, because Reset clears errorText.
    Reset();
}

// Restarts the full period, so repeated calls lead to one repaint, 500 ms after the last of them.
void D2DNaviWndPrivate::ScheduleRetry()
{
    if (!owner || owner->GetSafeHwnd() == nullHwnd)
        return;
    owner->KillTimer(naviRetryTimerId);
    owner->SetTimer(naviRetryTimerId, retryPeriod);
}

// Handles the queued errors in up to three steps: one immediate new attempt after a device error,
// silent dropping during the grace time, and otherwise a message. After the last two the retry
// timer is started again.
void D2DNaviWndPrivate::DrawErrors(CRenderTarget* target)
{
    D2DView* v = view();
    if (!v)
        return;
    if (deviceError && !retried) {
        // Once: the other views give up their device bitmaps and the picture
        // is tried again at once.
        D2DView::ReloadOtherViews(v);
        // Has to be empty before the nested Draw, which would otherwise turn back here instead of
        // drawing the picture.
        waitingErrors.clear();
        // Makes a second device error go on to the message; it is cleared at the end, so a later
        // round may try at once again.
        retried = true;
        Draw(target);
        return;
    }
    if (grace) {
        owner->KillTimer(naviGraceTimerId);
        waitingErrors.clear();
        owner->SetTimer(naviGraceTimerId, gracePeriod);
    }
    if (!waitingErrors.empty()) {
        QString message = textOf(deviceError ? idBannerGpuMemory : idBannerMemory);
        for (const QString& e : waitingErrors)
            message += QLatin1Char('\n') + e;
        // Emptied so that the Draw started by the retry timer attempts the picture rather than the
        // message.
        waitingErrors.clear();
        DrawMessage(target, message);
    }
    ScheduleRetry();
    retried = false;
}

void D2DNaviWndPrivate::DrawMessage(CRenderTarget* target, const QString& text)
{
    shownMessage = text;
    const D2D1_SIZE_U pixels = target->GetPixelSize();
    const D2D1_RECT_F rect = D2D1::RectF(0, 0, FLOAT(pixels.width), FLOAT(pixels.height));
    target->SetDpi(D2D1::SizeF(96, 96));
    target->FillRectangle(rect, &(*brushes)[brushBlack]);
    target->FillRectangle(rect, &(*brushes)[brushHalfWhite]);
    // The Windows interface face is not on Linux: the interface's font, bold.
    const FLOAT size = FLOAT(int(10.0f * float(iconSizes[0]) / 16.0f + 0.5f));
    EnsureCenterTextFormat(messageFormat, *target, QApplication::font().family(), size > 0 ? size : 10.0f,
                           DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                           DWRITE_WORD_WRAPPING_WRAP);
    target->DrawText(text, rect, &(*brushes)[brushHalfWhite], messageFormat);
}

// A missing or invalid outline draws nothing. The target's transform is put back, since the lines
// drawn afterwards are in window pixels.
void D2DNaviWndPrivate::DrawOutlinePicture(CRenderTarget* target, D2DNaviSelectBmp* outline)
{
    if (!target || !outline || !outline->IsValid())
        return;
    const D2D1_MATRIX_3X2_F kept = target->GetTransform();
    target->SetTransform(outlineTransform);
    target->DrawBitmap(outline, clientRect, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    target->SetTransform(kept);
}

// Does nothing unless the view is a D2DEditView. The width is measured before the transform, so
// callers pass the inverse of their scale to get thin lines.
void D2DNaviWndPrivate::DrawEditPath(CRenderTarget* target, const D2D1_MATRIX_3X2_F& transform, float width)
{
    auto* edit = dynamic_cast<D2DEditView*>(view());
    if (!target || !edit)
        return;
    const D2D1_MATRIX_3X2_F kept = target->GetTransform();
    target->SetTransform(transform);
    edit->DrawEditPath(target, *brushes, width);
    target->SetTransform(kept);
}

// Keeps one outline bitmap per dash phase, made when the phase first comes up. After a full round
// the animation only switches between cached bitmaps. Returns false after recording an error.
bool D2DNaviWndPrivate::drawOutline(CRenderTarget* target, bool isMask)
{
    D2DView* v = view();
    auto& cache = isMask ? maskOutlines : selectionOutlines;
    const std::int32_t phase = isMask ? maskPhase : selectionPhase;
    auto& entry = cache[std::size_t(phase)];
    if (!entry) {
        const bool mask = isMask, loupe = false;
        const float lineScale = 1.0f;
        entry = std::make_unique<D2DNaviSelectBmp>(target, viewSlot, &mask, phaseStyles[std::size_t(phase)].get(),
                                                   frameTransform, &clientWidth, &clientHeight, &lineScale, &loupe);
    }
    if (FAILED(entry->Refresh(target))) {
        // Taken first: RecordError resets the cache and this entry with it.
        const QString detail = entry->TakeErrorText().first;
        RecordError(idNaviOutlineFailed, detail);
        return false;
    }
    Q_UNUSED(v);
    DrawOutlinePicture(target, entry.get());
    return true;
}

// Paints from bottom to top: checker, picture, pasted picture, outlines, edit path, the frame with
// its cross, and last the rectangles of a zoom drag.
void D2DNaviWndPrivate::drawNormal(CRenderTarget* target, bool pasteMode)
{
    const float s = OS::dpiMulX();
    target->FillRectangle(clientRect, checkerBrush.get());
    target->DrawBitmap(picture.get(), clientRect, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    if (pasteMode && pastePicture)
        target->DrawBitmap(pastePicture.get(), clientRect, D2DViewBitmap::pasteOpacity,
                           D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    if (maskOutlinePresent) {
        // A failed outline has reset the navigator, so the remaining layers must not be drawn from
        // its state.
        if (!drawOutline(target, true))
            return;
    } else if (!resetInPass_) {
        ReleaseMaskOutlines();
    }
    if (selectionOutlinePresent) {
        if (!drawOutline(target, false))
            return;
    } else if (!resetInPass_) {
        ReleaseSelectionOutlines();
    }
    if (editPathPresent)
        DrawEditPath(target, frameTransform, frameLineWidth);
    auto& b = *brushes;
    // The wider pale lines lie under the thin red ones, so that the marks stand out on light and
    // dark pictures.
    target->DrawLine(frameCross[0], frameCross[2], &b[brushHalfWhite], 3 * s);
    target->DrawLine(frameCross[1], frameCross[3], &b[brushHalfWhite], 3 * s);
    target->DrawRectangle(viewFrame, &b[brushHalfWhite], 4 * s);
    target->DrawLine(frameCross[0], frameCross[2], &b[brushRed], s, dashStyle.get());
    target->DrawLine(frameCross[1], frameCross[3], &b[brushRed], s, dashStyle.get());
    target->DrawRectangle(viewFrame, &b[brushRed], 2 * s);
    // In hand scroll mode a drag moves the view at once, so there are no rectangles to show.
    if (drag && !settings.handScroll.get()) {
        target->DrawRectangle(dragRect, rubberBandBrush.get(), 3 * s);
        target->DrawRectangle(zoomRect, &b[brushWhite], 3 * s);
        target->DrawRectangle(zoomRect, &b[brushBlue], s);
    }
}

void D2DNaviWndPrivate::drawLoupe(CRenderTarget* target, bool pasteMode)
{
    const float s = OS::dpiMulX();
    // The loupe makes its own outlines for its own transform; those cached for the normal picture
    // are given up here.
    if (!resetInPass_) {
        ReleaseMaskOutlines();
        ReleaseSelectionOutlines();
    }
    // Makes a new outline for each draw, because loupeTransform changes with the point shown.
    auto makeOutline = [&](bool isMask) -> bool {
        const bool loupe = true;
        const std::int32_t phase = isMask ? maskPhase : selectionPhase;
        auto made =
            std::make_unique<D2DNaviSelectBmp>(target, viewSlot, &isMask, phaseStyles[std::size_t(phase)].get(),
                                               loupeTransform, &clientWidth, &clientHeight, &loupeLineWidth, &loupe);
        if (FAILED(made->Create(target))) {
            RecordError(idNaviLoupeOutlineFailed, made->TakeErrorText().first);
            return false;
        }
        (isMask ? loupeMaskOutline : loupeSelectionOutline) = std::move(made);
        return true;
    };
    // The outlines are made before anything is painted. If one fails, RecordError has released
    // sharedImage, which the drawing below uses, so leave at once.
    if (maskOutlinePresent && !makeOutline(true))
        return;
    if (selectionOutlinePresent && !makeOutline(false))
        return;
    auto& b = *brushes;
    // Black shows where the loupe reaches beyond the image; loupeTarget covers the rest.
    if (loupeOutside)
        target->FillRectangle(clientRect, &b[brushBlack]);
    target->FillRectangle(loupeTarget, checkerBrush.get());
    // Takes the full-size shared image rather than the reduced picture, and nearest neighbour
    // shows its pixels as sharp squares.
    target->DrawBitmap(sharedImage.get(), loupeTarget, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                       &loupeSource);
    if (pasteMode && sharedPaste)
        target->DrawBitmap(sharedPaste.get(), loupeTarget, D2DViewBitmap::pasteOpacity,
                           D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &loupeSource);
    if (maskOutlinePresent)
        DrawOutlinePicture(target, loupeMaskOutline.get());
    if (selectionOutlinePresent)
        DrawOutlinePicture(target, loupeSelectionOutline.get());
    if (editPathPresent)
        DrawEditPath(target, loupeTransform, loupeLineWidth);
    target->DrawLine(loupeCross[0], loupeCross[2], &b[brushHalfWhite], 3 * s);
    target->DrawLine(loupeCross[1], loupeCross[3], &b[brushHalfWhite], 3 * s);
    target->DrawLine(loupeCross[0], loupeCross[2], &b[brushRed], s, dashStyle.get());
    target->DrawLine(loupeCross[1], loupeCross[3], &b[brushRed], s, dashStyle.get());
    if (brushCircle) {
        target->DrawEllipse(brushCircleBox, &b[brushHalfWhite], 4 * s);
        target->DrawEllipse(brushCircleBox, &b[brushRed], 2 * s);
    }
}

// Checks what the view offers, then refreshes the caches in order of dependence: view, image
// bitmap, paste bitmap, window size, shared bitmaps, scaled pictures. Only then does it paint, and
// at the end it starts or stops the outline timer.
void D2DNaviWndPrivate::Draw(CRenderTarget* target)
{
    if (!target)
        return;
    resetInPass_ = false;
    // This draw is itself the attempt the timer was waiting for.
    owner->KillTimer(naviRetryTimerId);
    if (!waitingErrors.empty()) {
        DrawErrors(target);
        return;
    }
    // Mouse input is accepted again from here on, unless this pass records a new error.
    failed = false;
    deviceError = false;
    D2DView* v = view();
    if (!v) {
        Reset();
        DrawMessage(target, textOf(idNaviNoData));
        return;
    }
    guarded(983, [&] {
        if (!v->errors.empty()) {
            // Set before DrawErrors runs, which uses it to choose the immediate new attempt and
            // the message's heading.
            deviceError = v->gpuMemoryShortage;
            RecordError(idNaviViewErrors);
            return;
        }
        // A bitmap that is not built yet is no error: the window just looks again after the retry
        // period.
        if (!v->fullBitmap || !v->fullBitmap->IsValid()) {
            ScheduleRetry();
            return;
        }
        const bool pasteMode = v->currentSet().pasteMode;
        auto* edit = dynamic_cast<D2DEditView*>(v);
        D2DBmp32* paste = pasteMode && edit ? edit->pasteBitmap.get() : nullptr;
        if (pasteMode) {
            // A missing paste bitmap is waited for as well, while one that exists but is invalid
            // is reported.
            if (!paste) {
                ScheduleRetry();
                return;
            }
            if (!paste->IsValid()) {
                RecordError(idNaviPasteNotBuilt);
                return;
            }
        }
        if (v != lastView) {
            resetOnce();
            // Set after the reset, which clears it. The later checks restore the fields they
            // depend on in the same way.
            lastView = v;
        }
        const D2D1_SIZE_U bitmapSize = v->fullBitmap->GetPixelSize();
        // The size is compared too, since the same bitmap object can hold a picture of another
        // size.
        if (v->fullBitmap.get() == lastImageBitmap) {
            if (bitmapSize.width != imagePixelSize.width || bitmapSize.height != imagePixelSize.height) {
                resetOnce();
                lastView = v;
                lastImageBitmap = v->fullBitmap.get();
                imagePixelSize = bitmapSize;
            }
        } else {
            resetOnce();
            lastView = v;
            lastImageBitmap = v->fullBitmap.get();
            imagePixelSize = bitmapSize;
        }
        if (pasteMode) {
            const D2D1_SIZE_U size = paste->GetPixelSize();
            if (paste != lastPasteBitmap || size.width != pastePixelSize.width ||
                size.height != pastePixelSize.height) {
                resetOnce();
                lastView = v;
                lastImageBitmap = v->fullBitmap.get();
                imagePixelSize = bitmapSize;
                lastPasteBitmap = paste;
                pastePixelSize = size;
            }
        }
        const D2D1_SIZE_U pixels = target->GetPixelSize();
        const auto w = std::int32_t(pixels.width), h = std::int32_t(pixels.height);
        // Also true after a reset in this pass, because Reset sets the client size to 0.
        if (w != clientWidth || h != clientHeight) {
            clientWidth = w;
            clientHeight = h;
            if (!resetInPass_)
                ReleaseBitmaps();
            clientRect = D2D1::RectF(0, 0, FLOAT(w), FLOAT(h));
            loupeCross = {D2D1::Point2F(0, FLOAT(h) / 2), D2D1::Point2F(FLOAT(w) / 2, 0),
                          D2D1::Point2F(FLOAT(w), FLOAT(h) / 2), D2D1::Point2F(FLOAT(w) / 2, FLOAT(h))};
            imageSize = v->scaledData.imageSize;
            // Navigator pixels per image pixel: a 200 pixel wide window for an 800 pixel wide
            // image gives 0.25. The axes are scaled separately.
            pictureScale = SIMD::SizeF(FLOAT(w) / imageSize.width(), FLOAT(h) / imageSize.height());
            SyncChecker();
            // Needs the new pictureScale, as ApplyLoupeZoom needs the new client size, so both
            // follow the assignments above.
            UpdateViewFrame();
            ApplyLoupeZoom();
            loupeShown = false;
        }
        if (!sharedImage)
            sharedImage = std::make_unique<D2DSharedBmp32>(target);
        if (!sharedImage->IsValid()) {
            // Pictures scaled from the former shared bitmap are out of date once it has to be made
            // anew.
            if (!resetInPass_)
                ReleasePictures();
            if (FAILED(sharedImage->CreateShared(target, &v->fullBitmap))) {
                // Detail and device flag are taken before RecordError, whose reset destroys
                // sharedImage.
                auto [detail, device] = sharedImage->TakeErrorText();
                deviceError = device;
                RecordError(idNaviShareFailed, detail);
                return;
            }
        }
        if (!picture)
            picture = std::make_unique<D2DNaviBmp>(target);
        // Scaled once and then reused until something releases the picture, so ordinary repaints
        // are cheap.
        if (!picture->IsValid() && FAILED(picture->CreateScaled(target, &sharedImage, clientWidth, clientHeight))) {
            auto [detail, device] = picture->TakeErrorText();
            deviceError = device;
            RecordError(idNaviPictureFailed, detail);
            return;
        }
        if (pasteMode) {
            if (!sharedPaste)
                sharedPaste = std::make_unique<D2DSharedBmp32>(target);
            if (!sharedPaste->IsValid()) {
                if (!resetInPass_)
                    ReleasePastePicture();
                if (FAILED(sharedPaste->CreateShared(target, &edit->pasteBitmap))) {
                    auto [detail, device] = sharedPaste->TakeErrorText();
                    deviceError = device;
                    RecordError(idNaviShareFailed, detail);
                    return;
                }
            }
            if (!pastePicture)
                pastePicture = std::make_unique<D2DNaviBmp>(target);
            if (!pastePicture->IsValid() &&
                FAILED(pastePicture->CreateScaled(target, &sharedPaste, clientWidth, clientHeight))) {
                auto [detail, device] = pastePicture->TakeErrorText();
                deviceError = device;
                RecordError(idNaviPictureFailed, detail);
                return;
            }
        } else if (!resetInPass_) {
            ReleasePastePicture();
        }
        // Kept as members because the outline timer reads them between draws.
        maskOutlinePresent = hasOutline(v->maskDisplay.get());
        selectionOutlinePresent = hasOutline(v->selectDisplay.get());
        editPathPresent = edit && edit->HasEditPath();
        if (loupeShown)
            drawLoupe(target, pasteMode);
        else
            drawNormal(target, pasteMode);
        // drawLoupe or drawNormal recorded an error, so the outline timer is left as it is.
        if (!waitingErrors.empty())
            return;
        const bool animated = v->selectDisplay && v->selectDisplay->animated;
        if (animated && (maskOutlinePresent || selectionOutlinePresent)) {
            // A running timer is not set again; otherwise frequent repaints would keep putting off
            // its next tick.
            if (outlineTimerOn)
                return;
            owner->SetTimer(naviOutlineTimerId, outlinePeriod);
            outlineTimerOn = true;
        } else {
            owner->KillTimer(naviOutlineTimerId);
            outlineTimerOn = false;
        }
    });
}

// ---- input ----------------------------------------------------------------------

bool D2DNaviWndPrivate::IsClick() const
{
    // False without a view or after an error, so such a release is not taken for a click. The
    // threshold is 10 pixels times the DPI factor, 15 at a factor of 1.5, and the movement must be
    // smaller on both axes.
    if (!view() || failed)
        return false;
    return std::fabs(pointerPoint.x - pressPoint.x) < clickThreshold.width() &&
           std::fabs(pointerPoint.y - pressPoint.y) < clickThreshold.height();
}

void D2DNaviWndPrivate::beginDrag()
{
    guarded(1142, [&] {
        D2DView* v = view();
        drag = true;
        // Until the first move the distance is zero, so IsClick holds.
        pointerPoint = pressPoint;
        owner->SetCapture();
        // What cancelDrag goes back to. The scale is kept only for a zoom drag; in hand scroll
        // mode cancelling uses the view's present scale.
        savedViewCentre = v->scaledData.scrollPos;
        if (settings.handScroll.get()) {
            setCursor(grabbingCursor);
        } else {
            savedViewScale = v->scaledData.scale;
            setCursor(loupeCursor);
        }
    });
}

void D2DNaviWndPrivate::OnLButtonDown(const D2D1_POINT_2F& point)
{
    guarded(1053, [&] {
        if (!view() || failed)
            return;
        // Set before beginDrag, which copies it into pointerPoint.
        pressPoint = point;
        beginDrag();
    });
}

// Adds the whole distance since the press to the centre saved at the press, so rounding does not
// build up over many moves. A drag of 20 pixels at a picture scale of 0.25 moves the centre by 80
// image pixels.
void D2DNaviWndPrivate::handDrag()
{
    guarded(1234, [&] {
        D2DView* v = view();
        const SIMD::PointF centre(savedViewCentre.x() + (pointerPoint.x - pressPoint.x) / pictureScale.width(),
                                  savedViewCentre.y() + (pointerPoint.y - pressPoint.y) / pictureScale.height());
        v->SetScale(centre, v->scaledData.scale, false, true);
    });
}

void D2DNaviWndPrivate::trackZoomRect()
{
    guarded(1309, [&] {
        // While the movement still counts as a click no rectangle is computed.
        if (IsClick())
            return;
        const ZoomBand band = ComputeZoomBand(pressPoint, pointerPoint, pictureScale, view()->scaledData.clientSize);
        dragRect = band.drag;
        zoomRect = band.zoom;
        owner->Invalidate(false);
        // Paints at once, so the rectangle keeps up with the pointer.
        owner->UpdateWindow();
    });
}

void D2DNaviWndPrivate::continueDrag()
{
    guarded(1160, [&] {
        if (settings.handScroll.get()) {
            handDrag();
            setCursor(grabbingCursor);
        } else {
            trackZoomRect();
            setCursor(loupeCursor);
        }
    });
}

void D2DNaviWndPrivate::OnMouseMove(const D2D1_POINT_2F& point)
{
    guarded(1042, [&] {
        if (!view() || failed) {
            setCursor(arrowCursor);
            return;
        }
        if (drag) {
            pointerPoint = point;
            continueDrag();
            return;
        }
        setCursor(settings.handScroll.get() ? openHandCursor : loupeCursor);
    });
}

// Centres the view on the clicked spot at its present scale, if the setting allows it. A click at
// (50, 30) with a picture scale of 0.25 means image point (200, 120).
void D2DNaviWndPrivate::moveToPoint(const D2D1_POINT_2F& point)
{
    guarded(1122, [&] {
        if (!settings.moveByClick.get())
            return;
        D2DView* v = view();
        v->SetScale(SIMD::PointF(point.x / pictureScale.width(), point.y / pictureScale.height()), v->scaledData.scale,
                    true, true);
    });
}

// Ends the drag by mode: a click centres the view in both, a longer drag either scrolls to the
// release point or zooms to the dragged rectangle.
void D2DNaviWndPrivate::endDrag()
{
    guarded(1180, [&] {
        if (CWnd::GetCapture())
            CWnd::ReleaseCapture();
        drag = false;
        if (settings.handScroll.get()) {
            guarded(1246, [&] {
                if (IsClick())
                    moveToPoint(pointerPoint);
                else
                    handDrag();
                setCursor(openHandCursor);
            });
            return;
        }
        guarded(1327, [&] {
            if (IsClick()) {
                moveToPoint(pointerPoint);
            } else {
                // Converted from window to image coordinates. The dragged corners are passed on,
                // not the fitted zoomRect.
                const SIMD::RectF rect(pressPoint.x / pictureScale.width(), pressPoint.y / pictureScale.height(),
                                       pointerPoint.x / pictureScale.width(), pointerPoint.y / pictureScale.height());
                view()->ZoomToRect(rect, true, false);
            }
            setCursor(loupeCursor);
        });
    });
}

void D2DNaviWndPrivate::OnLButtonUp(const D2D1_POINT_2F& point)
{
    guarded(1064, [&] {
        // Without drag there is nothing to end: the press was refused, or a reset or a right click
        // has already stopped it.
        if (!view() || failed || !drag)
            return;
        pointerPoint = point;
        endDrag();
    });
}

// Gives up the drag and puts the view back to the centre, and after a zoom drag also the scale,
// saved in beginDrag.
void D2DNaviWndPrivate::cancelDrag()
{
    guarded(1199, [&] {
        if (CWnd::GetCapture())
            CWnd::ReleaseCapture();
        drag = false;
        D2DView* v = view();
        if (settings.handScroll.get()) {
            guarded(1257, [&] {
                v->SetScale(savedViewCentre, v->scaledData.scale, true, true);
                setCursor(openHandCursor);
            });
        } else {
            guarded(1338, [&] {
                v->SetScale(savedViewCentre, savedViewScale, true, true);
                setCursor(loupeCursor);
            });
        }
        // Removes the drag rectangles from the window.
        owner->Invalidate(false);
    });
}

// Returns true only when it cancelled a drag; otherwise the window passes the click on to its base
// class.
bool D2DNaviWndPrivate::OnRButtonDown()
{
    bool handled = false;
    guarded(1075, [&] {
        if (!view() || failed || !drag)
            return;
        cancelDrag();
        handled = true;
    });
    return handled;
}

bool D2DNaviWndPrivate::OnRButtonUp()
{
    bool handled = false;
    guarded(1087, [&] {
        if (!view() || failed || !drag)
            return;
        cancelDrag();
        handled = true;
    });
    return handled;
}

bool D2DNaviWndPrivate::OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    // Only a pointer outside the window makes the turn count as unused. Without a view, or after
    // an error, it is taken but has no effect.
    bool used = true;
    guarded(1107, [&] {
        D2DView* v = view();
        if (!v || failed)
            return;
        QWidget* w = owner->widget();
        const QPoint local = w->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
        if (!w->rect().contains(local)) {
            used = false;
            return;
        }
        const qreal scale = owner->mousePointScale();
        // From widget coordinates to window pixels by mousePointScale, then to image pixels by
        // pictureScale.
        const SIMD::PointF p(float(local.x() * scale) / pictureScale.width(),
                             float(local.y() * scale) / pictureScale.height());
        // Small turns gather in the view's state until a step is due.
        const float next = v->scaledData.ZoomByWheel(v->scaledData.scale, flags, std::int16_t(delta));
        v->SetScale(p, next, false, true);
    });
    return used;
}

void D2DNaviWndPrivate::ApplyLoupeZoom()
{
    guarded(355, [&] {
        const std::int32_t index = settings.loupeMagnification.get();
        loupeIndex = index;
        loupeMagnification = LoupeMagnificationOf(index);
        // Half of the image area that fills the window: 200 pixels at fourfold magnification show
        // 50 image pixels, 25 on each side of the point.
        loupeHalfExtent =
            SIMD::SizeF(FLOAT(clientWidth) / (2 * loupeMagnification), FLOAT(clientHeight) / (2 * loupeMagnification));
    });
}

// Prepares the loupe around an image point; the drawing follows with the next Draw. It uses the
// client size and image size from the last Draw.
void D2DNaviWndPrivate::ShowLoupe(const SIMD::PointF& p)
{
    guarded(420, [&] {
        // Cleared first, so that each early return leaves the normal picture showing.
        loupeShown = false;
        loupeOutside = false;
        D2DView* v = view();
        if (!v || !settings.loupeShown.get())
            return;
        ToolKind kind = 0;
        if (auto* toolView = dynamic_cast<D2DToolView*>(v); toolView && toolView->currentTool)
            kind = toolView->currentTool->GetToolKind();
        brushCircle = (kind & 0xF00000u) != 0;
        // The setting may have changed since the extent was computed.
        if (settings.loupeMagnification.get() != loupeIndex)
            ApplyLoupeZoom();
        const LoupePlacement l = PlaceLoupe(p, loupeHalfExtent, loupeMagnification, clientRect, imageSize);
        loupeTarget = l.target;
        loupeSource = l.source;
        loupeOutside = l.outside;
        if (!l.shown)
            return;
        if (brushCircle) {
            const auto& options = Property::theProp.toolOptions;
            const float diameter =
                kind == ToolKinds::PaintPencil ? options.pencilDiameter.get() : float(options.penWidth.get());
            // The tool's size as it appears in the loupe: a diameter of 6 at fourfold
            // magnification gives a radius of 12 pixels.
            const float radius = diameter * loupeMagnification * 0.5f;
            // The loupe's point lies in the middle of the window, so the circle is centred there.
            const float cx = FLOAT(clientWidth) / 2, cy = FLOAT(clientHeight) / 2;
            brushCircleBox = D2D1::RectF(std::trunc(cx - radius), std::trunc(cy - radius), std::trunc(cx + radius),
                                         std::trunc(cy + radius));
        }
        // Applied from left to right: move the source corner to the origin, magnify, move to the
        // target corner. With source left 10, target left 0 and fourfold magnification, image x =
        // 12 lands at 8.
        loupeTransform = D2D1::Multiply(D2D1::Multiply(D2D1::Translation(-loupeSource.left, -loupeSource.top),
                                                       D2D1::Scale(loupeMagnification, loupeMagnification)),
                                        D2D1::Translation(loupeTarget.left, loupeTarget.top));
        // The transform multiplies line widths by the magnification, so this gives lines one pixel
        // wide.
        loupeLineWidth = 1.0f / loupeMagnification;
        loupeShown = true;
    });
}

// Returns true for its own three timers, even if there was nothing to do; other ids go to the base
// class.
bool D2DNaviWndPrivate::OnTimer(UINT_PTR id)
{
    bool handled = false;
    guarded(1025, [&] {
        switch (id) {
        case naviOutlineTimerId: {
            handled = true;
            D2DView* v = view();
            // The outlines stand still while the mouse is captured, but the timer runs on.
            if (!v || CWnd::GetCapture())
                return;
            const bool animated = v->selectDisplay && v->selectDisplay->animated;
            bool moved = false;
            if (maskOutlinePresent && animated) {
                // Goes 0, 1, 2, 0 and so on, matching the three entries of phaseStyles and of the
                // outline caches.
                maskPhase = (maskPhase + 1) % 3;
                moved = true;
            }
            if (selectionOutlinePresent && animated && v->currentSet().image.selection.GetSafeHandle() != nullptr) {
                selectionPhase = (selectionPhase + 1) % 3;
                moved = true;
            }
            if (moved)
                owner->Invalidate(false);
            return;
        }
        case naviRetryTimerId:
            handled = true;
            // Timers repeat by themselves; stopping it here makes this a single retry per request.
            owner->KillTimer(naviRetryTimerId);
            owner->Invalidate(true);
            return;
        case naviGraceTimerId:
            handled = true;
            owner->KillTimer(naviGraceTimerId);
            grace = false;
            return;
        default: return;
        }
    });
    return handled;
}

// ---- the window -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(D2DNaviWnd, D2DWnd)

D2DNaviWnd::D2DNaviWnd(D2DView* const* viewSlot, const UINT* controlId)
    : d_(std::make_unique<D2DNaviWndPrivate>(GetRenderTarget(), this, viewSlot, controlId ? *controlId : 0))
{
}

D2DNaviWnd::~D2DNaviWnd() = default;

// Makes the child widget and shows it. For a docking pane with a content widget, that widget
// becomes the host instead of the pane's own.
bool D2DNaviWnd::Create(CWnd* parent)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, 1365, {}, {}}, [&] {
        if (!d_)
            return;
        QWidget* host = parent ? parent->widget() : nullptr;
        if (auto* pane = dynamic_cast<CDockablePane*>(parent); pane && pane->dockWidget()->widget())
            host = pane->dockWidget()->widget();
        auto* child = new QWidget(host);
        child->setObjectName(QStringLiteral("D2DNaviWnd"));
        // Tells Qt that painting covers the whole widget, so it does not clear the background
        // first, which could flicker.
        child->setAttribute(Qt::WA_OpaquePaintEvent);
        // The cursor has to follow the pointer without a pressed button too.
        child->setMouseTracking(true);
        if (!CreateEx(child, parent, d_->controlId))
            return;
        child->show();
        made = true;
    });
    return made;
}

void D2DNaviWnd::Draw(CRenderTarget* target)
{
    RunInErrorLadderBox({sourceName, 1452, {}, {}}, [&] {
        if (d_)
            d_->Draw(target);
    });
}

void D2DNaviWnd::OnDestroy()
{
    // Releases the caches, brushes and cursors before the base class handles the message. Calls
    // that come later find d_ null.
    d_.reset();
    D2DWnd::OnDestroy();
}

// Drops the cached state without asking for a repaint; the next Draw builds it again.
void D2DNaviWnd::Clear()
{
    RunInErrorLadderBox({sourceName, 1373, {}, {}}, [&] {
        if (d_)
            d_->Reset();
    });
}

namespace {
// The common path of the calls by which other code reports a change: run body on the private part,
// then ask for a repaint. Without a window the state still changes and only the repaint is left
// out.
template <class Body>
void forward(D2DNaviWnd& wnd, D2DNaviWndPrivate* d, int line, Body&& body)
{
    RunInErrorLadderBox({sourceName, line, {}, {}}, [&] {
        if (!d)
            return;
        body(*d);
        if (wnd.GetSafeHwnd() != nullHwnd)
            wnd.Invalidate(false);
    });
}
} // namespace

// Releases the bitmaps only; the repaint that forward asks for builds them again from the view's
// present bitmap.
void D2DNaviWnd::RebuildPicture()
{
    forward(*this, d_.get(), 1382, [](D2DNaviWndPrivate& d) { d.ReleaseBitmaps(); });
}
void D2DNaviWnd::RefreshChecker()
{
    forward(*this, d_.get(), 1391, [](D2DNaviWndPrivate& d) { d.SyncChecker(); });
}
void D2DNaviWnd::UpdateViewFrame()
{
    forward(*this, d_.get(), 1400, [](D2DNaviWndPrivate& d) { d.UpdateViewFrame(); });
}
void D2DNaviWnd::ShowLoupe(const SIMD::PointF& point)
{
    forward(*this, d_.get(), 1409, [&](D2DNaviWndPrivate& d) { d.ShowLoupe(point); });
}
// For a changed selection: the next draw that shows one makes its outline anew.
void D2DNaviWnd::DropSelectionOutline()
{
    forward(*this, d_.get(), 1418, [](D2DNaviWndPrivate& d) { d.ReleaseSelectionOutlines(); });
}
void D2DNaviWnd::DropMaskOutline()
{
    forward(*this, d_.get(), 1427, [](D2DNaviWndPrivate& d) { d.ReleaseMaskOutlines(); });
}

bool D2DNaviWnd::HandleMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    bool used = false;
    RunInErrorLadderBox({sourceName, 1438, {}, {}}, [&] {
        if (d_ && d_->OnMouseWheel(flags, delta, screenPoint)) {
            // The view may have a new centre or scale, so the navigator is repainted.
            Invalidate(false);
            used = true;
        }
    });
    return used;
}

void D2DNaviWnd::OnTimer(UINT_PTR id)
{
    bool handled = false;
    RunInErrorLadderBox({sourceName, 1470, {}, {}}, [&] { handled = d_ && d_->OnTimer(id); });
    // Called outside the ladder, and only for timers the navigator does not know.
    if (!handled)
        D2DWnd::OnTimer(id);
}

void D2DNaviWnd::OnMouseMove(UINT, CPoint point)
{
    RunInErrorLadderBox({sourceName, 1478, {}, {}}, [&] {
        if (d_)
            d_->OnMouseMove(D2D1::Point2F(FLOAT(point.x), FLOAT(point.y)));
    });
}

void D2DNaviWnd::OnLButtonDown(UINT, CPoint point)
{
    RunInErrorLadderBox({sourceName, 1488, {}, {}}, [&] {
        if (widget() && !widget()->hasFocus())
            widget()->setFocus(Qt::MouseFocusReason);
        if (d_)
            d_->OnLButtonDown(D2D1::Point2F(FLOAT(point.x), FLOAT(point.y)));
    });
}

void D2DNaviWnd::OnLButtonUp(UINT, CPoint point)
{
    RunInErrorLadderBox({sourceName, 1496, {}, {}}, [&] {
        if (d_)
            d_->OnLButtonUp(D2D1::Point2F(FLOAT(point.x), FLOAT(point.y)));
    });
}

void D2DNaviWnd::OnRButtonDown(UINT flags, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox({sourceName, 1505, {}, {}}, [&] { handled = d_ && d_->OnRButtonDown(); });
    if (!handled)
        D2DWnd::OnRButtonDown(flags, point);
}

void D2DNaviWnd::OnRButtonUp(UINT flags, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox({sourceName, 1514, {}, {}}, [&] { handled = d_ && d_->OnRButtonUp(); });
    if (!handled)
        D2DWnd::OnRButtonUp(flags, point);
}

} // namespace Kestrova
