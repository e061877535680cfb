/*
 * Draws two off-screen pictures for the navigator: the image stretched to twice the client size,
 * and the selection or mask display over it. Each is painted into a compatible render target,
 * which TakePicture then receives while its drawing is still open. The selection picture works
 * from a snapshot of the display's settings: Refresh compares that snapshot with the live display
 * and redraws only on a difference. The snapshot has to be taken before the drawing, which reads
 * line width, colours and switches from it but fetches the outline path live. Failures leave text
 * in the bitmap's error record and return a failing HRESULT.
 */
#include "d2d/d2dresource/d2dnavibmp.h"

#include "common/error/ladder.h"
#include "common/error/result.h"
#include "d2d/d2d_brush.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewselect.h"

namespace Kestrova {

namespace {

constexpr const char* selectBitmapSource = "src\\d2d\\d2dresource\\d2dnaviselectbmp";

// Alpha is left out, so a colour that changes only in opacity counts as unchanged in Refresh.
bool sameRgb(const D2D1_COLOR_F& a, const D2D1_COLOR_F& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

} // namespace

D2DNaviBmp::D2DNaviBmp(CRenderTarget* target) : D2DBitmapBase(target, QStringLiteral("D2DNaviBmp")) {}

HRESULT D2DNaviBmp::CreateScaled(CRenderTarget* target, const std::unique_ptr<D2DSharedBmp32>* source,
                                 const std::int32_t& width, const std::int32_t& height)
{
    if (!PrepareTarget(target))
        return E_FAIL;
    // Tested while still signed: a negative size cast to UINT32 below would turn into a huge one.
    if (width <= 0 || height <= 0) {
        AppendErrorId(idNaviClientEmpty);
        return E_FAIL;
    }
    // The source is a pointer to the owner's unique_ptr, so either level can be null; both cases
    // report the same error.
    if (source == nullptr || !*source) {
        AppendErrorId(idNaviSourceNull);
        return E_FAIL;
    }
    D2DSharedBmp32& shared = **source;
    if (!shared.IsValid()) {
        AppendErrorId(idNaviSourceInvalid);
        return E_FAIL;
    }
    const D2D1_SIZE_F sourceSize = shared.GetSize();
    if (sourceSize.width == 0.0f || sourceSize.height == 0.0f) {
        AppendErrorId(idNaviSourceEmpty);
        return E_FAIL;
    }
    // A client of 200 by 150 gives a picture of 400 by 300. The doubling cannot wrap, since the
    // largest int32 value, 2147483647, becomes 4294967294.
    const D2D1_SIZE_U size = D2D1::SizeU(2u * UINT32(width), 2u * UINT32(height));
    if (size.width == 0 || size.height == 0) {
        AppendErrorId(idNaviDoubleClientEmpty);
        return E_FAIL;
    }
    CBitmapRenderTarget picture;
    // The same numbers serve as size in units and in pixels, so one drawing unit is one pixel
    // here, whatever the DPI of the parent target.
    if (!target->CreateCompatibleRenderTarget(picture, D2D1::SizeF(FLOAT(size.width), FLOAT(size.height)), size)) {
        SetError(GetLastErrorResult());
        return E_FAIL;
    }
    picture.BeginDraw();
    picture.Clear(D2D1::ColorF(0, 0, 0, 0));
    // Stretched to the doubled client: the image's aspect is not kept here.
    picture.DrawBitmap(&shared, D2D1::RectF(0, 0, FLOAT(size.width), FLOAT(size.height)), 1.0f,
                       D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    return TakePicture(picture);
}

// Looks the display up through the caller's view pointer on every call, so a replaced view or
// display is noticed. The result still belongs to the view; it is null when either pointer level
// or the chosen display is missing.
D2DViewSelect* GetSelect(D2DView* const* view, const bool& isMask)
{
    if (view == nullptr || *view == nullptr)
        return nullptr;
    return isMask ? (*view)->maskDisplay.get() : (*view)->selectDisplay.get();
}

// The pointers to the flags, sizes and scale are dereferenced here and must not be null. The view
// may be null or empty, in which case the snapshot takes its defaults.
D2DNaviSelectBmp::D2DNaviSelectBmp(CRenderTarget* target, D2DView* const* view, const bool* isMask,
                                   const D2DStrokeStyle* style, const D2D1_MATRIX_3X2_F& transform,
                                   const std::int32_t* clientWidth, const std::int32_t* clientHeight,
                                   const float* scale, const bool* keepUntransformed)
    : D2DBitmapBase(target, QStringLiteral("D2DNaviSelectBmp")), d2dView_(view), isMask_(*isMask), strokeStyle(style),
      naviTransform(transform), width(*clientWidth), height(*clientHeight), lineScale(*scale),
      untransformed(*keepUntransformed), identity(D2D1::IdentityMatrix())
{
    TakeSnapshot();
}

void D2DNaviSelectBmp::TakeSnapshot()
{
    display = GetSelect(d2dView_, isMask_);
    // Without a display the fill and outline switches are off and the counts are zero, so no value
    // of an earlier display stays behind.
    if (display == nullptr) {
        figureCount = 0;
        lineWidth = 0.0f;
        fillOn = fillWithPattern = outlineOn = animated = false;
        baseColor = D2D1::ColorF(0, 0, 0, 1);
        dashColor = D2D1::ColorF(1, 1, 1, 1);
        fillColor = D2D1::ColorF(0, 0, 1, 1);
        areaGeneration = 0;
        return;
    }
    figureCount = display->OutlineFigureCount();
    lineWidth = display->lineWidth;
    fillOn = display->fillOn;
    fillWithPattern = display->fillWithPattern;
    outlineOn = display->outlineOn;
    animated = display->animated;
    baseColor = display->baseBrush.GetColor();
    dashColor = display->dashBrush.GetColor();
    fillColor = display->fillBrush.GetColor();
    areaGeneration = display->areaGeneration();
}

// Brings the display's outline into navigator coordinates, or leaves that to the target's
// transform, then paints fill and outline with the snapshot's settings. Only the display pointer
// is looked up anew, so the settings are those of the last TakeSnapshot.
HRESULT D2DNaviSelectBmp::Create(CRenderTarget* target)
{
    if (!PrepareTarget(target))
        return E_FAIL;
    CBitmapRenderTarget picture;
    if (!target->CreateCompatibleRenderTarget(picture, target->GetSize(), target->GetPixelSize())) {
        SetError(GetLastErrorResult());
        return E_FAIL;
    }
    display = GetSelect(d2dView_, isMask_);
    if (display == nullptr) {
        AppendErrorText(QStringLiteral("error : GetSelect(d2dView_, isMask_)"));
        return E_FAIL;
    }
    D2DPathGeometry outline(&picture);
    outline.Create(&picture);
    QString pathText;
    // Captures pathText by reference, so it reports whatever the failing path helper has just
    // written, then passes the HRESULT on for the caller to return.
    auto failed = [&](HRESULT hr, unsigned id) {
        AppendErrorId(id);
        AppendErrorText(pathText);
        AppendErrorText(GetErrorMessage(hr));
        return hr;
    };
    if (display->outlinePath && display->outlinePath->IsValid()) {
        if (untransformed) {
            // The navigator transform is applied when drawing.
            const HRESULT hr = SimplifyPath(&picture, outline, *display->outlinePath,
                                            D2D1_GEOMETRY_SIMPLIFICATION_OPTION_LINES, identity, 1.0f, pathText);
            if (FAILED(hr))
                return failed(hr, idSimplifyFailed);
        } else {
            D2DPathGeometry simplified(&picture);
            D2DPathGeometry clip(&picture);
            // The view can be dereferenced here because GetSelect returned a display, which it
            // does only when both pointer levels are set.
            const float scale = (*d2dView_)->scaledData.scale;
            HRESULT hr = SimplifyPath(&picture, simplified, *display->outlinePath,
                                      D2D1_GEOMETRY_SIMPLIFICATION_OPTION_LINES, naviTransform, scale, pathText);
            if (FAILED(hr))
                return failed(hr, idSimplifyFailed);
            // Cuts off what lies outside the client: at 200 by 150 the outline is kept from 1 to
            // 200 across and 1 to 150 down.
            hr = BuildRectPath(&picture, clip, D2D1::RectF(1.0f, 1.0f, FLOAT(width), FLOAT(height)), pathText);
            if (FAILED(hr))
                return failed(hr, idLinePathFailed);
            // Identity, because the simplified path already carries the navigator transform;
            // applying it again would shift and scale the outline twice.
            hr = CombinePaths(&picture, outline, clip, simplified, D2D1_COMBINE_MODE_INTERSECT, identity, 1.0f,
                              pathText);
            if (FAILED(hr))
                return failed(hr, idCombineFailed);
        }
    }
    std::uint32_t pattern1 = 0x7F000000u, pattern2 = 0x7F7F7F7Fu;
    std::int32_t patternCell = 4;
    // Wrapping repeats the small tile over the whole area, and nearest-neighbour sampling keeps
    // the cell edges sharp.
    D2DCheckerBrush patternBrush(
        &picture, &pattern1, &pattern2, &patternCell,
        D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED)),
        D2D1_BITMAP_BRUSH_PROPERTIES{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                     D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR});
    // A target transform scales strokes as well: lineWidth 1 with lineScale 4 under a scaling of
    // 0.25 comes out one unit wide.
    const float width2 = lineWidth * lineScale;
    picture.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    // The counterpart of the branch above: the transform goes either into the geometry or onto the
    // target, never both.
    picture.SetTransform(untransformed ? naviTransform : identity);
    picture.BeginDraw();
    picture.Clear(D2D1::ColorF(0, 0, 0, 0));
    QString drawText;
    QString caught;
    // An exception while drawing ends up as text in caught, so control still reaches the EndDraw
    // below.
    if (!RunInErrorLadder(caught, {selectBitmapSource, __LINE__, QString(), QString()}, [&] {
            if (fillOn) {
                if (fillWithPattern) {
                    // If the pattern brush cannot be made, the fill is skipped and the message
                    // lands in drawText, which later rejects the whole picture.
                    if (IsSucceededFuncAddMsg(patternBrush.Create(&picture), drawText, selectBitmapSource, __LINE__))
                        picture.FillGeometry(&outline, &patternBrush);
                } else {
                    D2DSolidColorBrush fill(&picture, fillColor, nullptr, false);
                    picture.FillGeometry(&outline, &fill);
                }
            }
            if (outlineOn) {
                D2DSolidColorBrush dash(&picture, dashColor, nullptr, false);
                // The solid line goes first, so its colour shows through the gaps of the dashes
                // drawn over it. Without animation a single undashed line in the dash colour is
                // enough.
                if (animated) {
                    D2DSolidColorBrush base(&picture, baseColor, nullptr, false);
                    picture.DrawGeometry(&outline, &base, width2);
                    picture.DrawGeometry(&outline, &dash, width2, strokeStyle);
                } else {
                    picture.DrawGeometry(&outline, &dash, width2);
                }
            }
        }))
        drawText += caught;
    // Any collected text discards the picture, even if part of it was drawn; EndDraw closes the
    // open BeginDraw before leaving.
    if (!drawText.isEmpty()) {
        picture.EndDraw();
        AppendErrorText(drawText);
        return E_FAIL;
    }
    return TakePicture(picture);
}

// Transform, client size and line scale are not compared, so a change in those alone keeps the
// existing picture.
HRESULT D2DNaviSelectBmp::Refresh(CRenderTarget* target)
{
    if (!IsValid())
        return Create(target);
    // The stored pointer is compared with the live one before it is dereferenced, as the view may
    // have replaced its display since the snapshot.
    if (display != nullptr && display == GetSelect(d2dView_, isMask_)) {
        const bool same = display->OutlineFigureCount() == figureCount && display->areaGeneration() == areaGeneration &&
                          display->lineWidth == lineWidth && display->fillOn == fillOn &&
                          display->fillWithPattern == fillWithPattern && display->outlineOn == outlineOn &&
                          display->animated == animated && sameRgb(display->baseBrush.GetColor(), baseColor) &&
                          sameRgb(display->dashBrush.GetColor(), dashColor) &&
                          sameRgb(display->fillBrush.GetColor(), fillColor);
        if (same)
            return S_OK;
    }
    // Must precede the redraw; otherwise the old settings would be painted and the next comparison
    // would differ again.
    TakeSnapshot();
    return ReCreate(target);
}

} // namespace Kestrova
