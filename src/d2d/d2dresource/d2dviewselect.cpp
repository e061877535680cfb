/*
 * Keeps a selection's outline and draws it as a line with moving dashes. The area lives in
 * outlinePath in image coordinates; displayPath is the same area scaled by the zoom and cut to the
 * image. Update or SetRectList brings both up to date and drops cached pictures that no longer
 * fit, after which Draw shows the picture of the current phase and makes it if it is missing.
 * RenderPhase paints one phase. The flags areaPending, displayPending and lookChanged carry what
 * is out of date from one call to the next, so an update belongs between a change and the next
 * Draw.
 */
#include "d2d/d2dresource/d2dviewselect.h"

#include "afx/d2d/render_target.h"
#include "common/error/message_box.h"
#include "common/error/result.h"
#include "d2d/contrast_color.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dscaledselectbitmap.h"

#include <new>
#include <utility>

namespace Kestrova {

namespace {

constexpr const char* selectSource = "src\\d2d\\d2dresource\\d2dviewselect";

// Dashes of 4 line widths with gaps of 6; each phase moves them a quarter
// of the period along the outline.
constexpr FLOAT dashPattern[2] = {4.0f, 6.0f};
// The period is 4 + 6 = 10 line widths, so steps of 2.5 come back to the start after four phases.
// That is why a phase index can be reduced with & 3.
constexpr FLOAT phaseOffsets[4] = {0.0f, 2.5f, 5.0f, 7.5f};

constexpr D2D1_BITMAP_PROPERTIES patternTileProperties =
    D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
constexpr D2D1_BITMAP_BRUSH_PROPERTIES wrapNearest{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                   D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};

// The flattening tolerance that follows the zoom: coarser when enlarged.
FLOAT zoomTolerance(float scale) { return scale < 0.0f ? 1.0f : scale; }

// A missing or invalid path counts as having no figures and is therefore treated as empty.
std::int32_t figuresOf(const std::unique_ptr<D2DPathGeometry>& path)
{
    return path && path->IsValid() ? path->GetFigureCount() : 0;
}

// A resource that was not made yet passes; only one that exists and is invalid fails.
bool absentOrValid(const CD2DResource* resource) { return resource == nullptr || resource->IsValid(); }

} // namespace

D2DViewSelect::D2DViewSelect(CRenderTarget* target, D2DScaledBitmapData* zoom)
    : baseMesh(target), scaledData(zoom), identity(D2D1::IdentityMatrix()),
      baseBrush(target, D2D1::ColorF(0, 0, 0, 1), nullptr, false),
      dashBrush(target, D2D1::ColorF(1, 1, 1, 1), nullptr, false),
      fillBrush(target, D2D1::ColorF(1, 1, 1, 0.5f), nullptr, false),
      patternBrush(target, &patternColor1, &patternColor2, &patternCell, patternTileProperties, wrapNearest)
{
    for (auto* path : {&scratchPathA, &outlinePath, &displayPath, &scratchPathB, &clipPath}) {
        *path = std::make_unique<D2DPathGeometry>(target);
        (*path)->Create(target);
    }
    baseMesh.Create(target);
    for (auto& mesh : phaseMeshes) {
        mesh = std::make_unique<D2DMesh>(target);
        mesh->Create(target);
    }
    _AFX_D2D_STATE* state = AfxGetD2DState();
    if (state == nullptr) {
        ShowMessageBox(QStringLiteral("Error : AfxGetD2DState()"), 0);
        return;
    }
    state->InitD2D();
    D2DFactory* factory = state->GetDirect2dFactory();
    if (factory == nullptr) {
        ShowMessageBox(QStringLiteral("Error : GetDirect2dFactory()"), 0);
        return;
    }
    // Stroke styles belong to the factory, not to a render target, so Reset does not have to make
    // them again.
    for (std::size_t i = 0; i < strokeStyles.size(); ++i) {
        D2D1_STROKE_STYLE_PROPERTIES properties;
        properties.startCap = D2D1_CAP_STYLE_FLAT;
        properties.endCap = D2D1_CAP_STYLE_FLAT;
        // Square caps add half a line width to both ends of a dash, so the dashes look 5 long with
        // gaps of 5.
        properties.dashCap = D2D1_CAP_STYLE_SQUARE;
        properties.lineJoin = D2D1_LINE_JOIN_ROUND;
        properties.miterLimit = 10.0f;
        properties.dashStyle = D2D1_DASH_STYLE_CUSTOM;
        properties.dashOffset = phaseOffsets[i];
        // A failure throws, so a finished object has all its styles, or none when the constructor
        // returned early above.
        if (IsFailedFunc(factory->CreateStrokeStyle(properties, dashPattern, 2, &strokeStyles[i]), selectSource,
                         __LINE__))
            throw std::bad_alloc();
    }
}

D2DViewSelect::~D2DViewSelect()
{
    // The bitmaps were given pointers to this object and its phase, so they go while it is still
    // whole.
    DropPhaseBitmaps();
    patternBrush.Destroy();
}

void D2DViewSelect::DropPhaseBitmaps()
{
    // An empty slot makes the next Draw create that phase anew.
    for (auto& bitmap : phaseBitmaps)
        bitmap.reset();
}

void D2DViewSelect::countFigures()
{
    // The counts are stored so that IsEmpty need not ask the geometries. They must be renewed
    // after each change to either path, including a swap.
    outlineFigures_ = figuresOf(outlinePath);
    displayFigures_ = figuresOf(displayPath);
}

std::int32_t D2DViewSelect::OutlineFigureCount() const { return outlineFigures_; }

HRESULT D2DViewSelect::Reset(CRenderTarget* target, QString& errorText)
{
    DropPhaseBitmaps();
    // Advances here, after a newly built outline and after a shrink, so a holder of an earlier
    // value can see that the area was replaced.
    ++areaGeneration_;
    for (auto* path : {&outlinePath, &displayPath}) {
        const HRESULT hr = RecreatePathGeometry(target, **path, errorText);
        // Renewed before the result is tested, so that the counts match the paths after a failure
        // too.
        countFigures();
        if (FAILED(hr))
            return hr;
    }
    HRESULT hr = RecreateResource(target, baseMesh, errorText);
    for (auto& mesh : phaseMeshes) {
        if (SUCCEEDED(hr))
            hr = RecreateResource(target, *mesh, errorText);
    }
    if (FAILED(hr))
        return hr;
    // Cleared only once everything was recreated; a failed reset leaves both flags as they were.
    areaPending = false;
    displayPending = false;
    return S_OK;
}

HRESULT D2DViewSelect::SetFromRectList(CRenderTarget* target, const RGNDATA* list, QString& errorText)
{
    // No rectangles means no selection, which takes the same way as clearing it.
    if (list == nullptr || list->rdh.nCount == 0)
        return Reset(target, errorText);
    // Set before the build and cleared at its end, so after a failure the next update tries again.
    areaPending = true;
    HRESULT hr = BuildPathFromRegionData(target, *scratchPathA, list, errorText);
    if (FAILED(hr))
        return hr;
    // The union of the rectangles without their inner edges.
    hr = BuildOutlinePath(target, *outlinePath, *scratchPathA, identity, 0.25f, errorText);
    countFigures();
    if (FAILED(hr))
        return hr;
    ++areaGeneration_;
    areaPending = false;
    return S_OK;
}

HRESULT D2DViewSelect::SetFromRegion(CRenderTarget* target, const CRgn* region, QString& errorText)
{
    if (region == nullptr || !region->GetSafeHandle())
        return Reset(target, errorText);
    RGNDATA* list = nullptr;
    // On success the list belongs to this function and is freed whatever the build returns. The
    // build's result is kept in hr so that freeing cannot replace it.
    const HRESULT listed = RegionToRectList(list, *region, errorText);
    if (FAILED(listed))
        return listed;
    const HRESULT hr = SetFromRectList(target, list, errorText);
    FreeRectList(list, errorText);
    return hr;
}

namespace {

// The common steps of Update and SetRectList once the area's own build is
// known.
template <class BuildArea>
HRESULT bringUpToDate(D2DViewSelect& display, CRenderTarget* target, QString& errorText, BuildArea&& buildArea)
{
    // The area comes before the display path, because the display path is cut from the outline.
    bool rebuilt = display.lookChanged;
    if (display.areaPending) {
        const HRESULT hr = buildArea();
        if (FAILED(hr)) {
            // The paths may be partly changed, so the cached pictures go. The flags stay set,
            // lookChanged included, and the next call repeats the work.
            display.DropPhaseBitmaps();
            return hr;
        }
        rebuilt = true;
    }
    // A change of zoom alone is enough to rebuild the display path, even with the area untouched.
    if (display.displayPending || display.scaledData->scale != display.displayScale) {
        const HRESULT hr = display.RebuildDisplayPath(target, errorText);
        if (FAILED(hr)) {
            display.DropPhaseBitmaps();
            return hr;
        }
        rebuilt = true;
    }
    // When nothing changed the bitmaps stay, so stepping through the phases only draws cached
    // pictures.
    if (rebuilt)
        display.DropPhaseBitmaps();
    display.lookChanged = false;
    return S_OK;
}

} // namespace

HRESULT D2DViewSelect::Update(CRenderTarget* target, const CRgn* region, QString& errorText)
{
    // The region is read only while areaPending is set; passing a different one without setting
    // the flag changes nothing.
    return bringUpToDate(*this, target, errorText, [&] { return SetFromRegion(target, region, errorText); });
}

HRESULT D2DViewSelect::SetRectList(CRenderTarget* target, const RGNDATA* list, QString& errorText)
{
    // As in Update, the list is looked at only while areaPending is set.
    return bringUpToDate(*this, target, errorText, [&] { return SetFromRectList(target, list, errorText); });
}

HRESULT D2DViewSelect::RebuildDisplayPath(CRenderTarget* target, QString& errorText)
{
    if (outlineFigures_ == 0) {
        displayPending = false;
        return S_OK;
    }
    // Stays set until the end, so a failed rebuild is repeated at the next update.
    displayPending = true;
    const float scale = scaledData->scale;
    // One scaled pixel inside the image's edge, so a line on the border is
    // drawn over the image.
    const SIMD::RectF& image = scaledData->imageRectF;
    // An image of 100 by 50 at scale 2 gives a clip from (1, 1) to (199, 99).
    const D2D1_RECT_F clip = D2D1::RectF(image.left() * scale + 1.0f, image.top() * scale + 1.0f,
                                         image.right() * scale - 1.0f, image.bottom() * scale - 1.0f);
    HRESULT hr = BuildRectPath(target, *clipPath, clip, errorText);
    if (FAILED(hr))
        return hr;
    // The scale applies to the outline, which is in image coordinates; the clip was already
    // computed in scaled pixels.
    hr = CombinePaths(target, *displayPath, *clipPath, *outlinePath, D2D1_COMBINE_MODE_INTERSECT,
                      D2D1::Scale(scale, scale), zoomTolerance(scale), errorText);
    countFigures();
    if (FAILED(hr))
        return hr;
    // The meshes were cut from the former display path and have to be built again before use.
    baseMeshReady = false;
    phaseMeshReady.fill(false);
    displayScale = scale;
    displayPending = false;
    return S_OK;
}

HRESULT D2DViewSelect::Shrink(CRenderTarget* target, const RGNDATA* list, QString& errorText)
{
    // Cuts the listed rectangles out of both existing paths, without going back to the whole
    // region. The pictures go first because they show the old area.
    DropPhaseBitmaps();
    if (outlineFigures_ == 0)
        return E_FAIL;
    HRESULT hr = BuildPathFromRegionData(target, *scratchPathA, list, errorText);
    // scratchPathA holds the raw rectangles and scratchPathB their union. The next step may then
    // overwrite scratchPathA with the outline minus that union.
    if (SUCCEEDED(hr))
        hr = BuildOutlinePath(target, *scratchPathB, *scratchPathA, identity, 0.25f, errorText);
    if (SUCCEEDED(hr))
        hr = CombinePaths(target, *scratchPathA, *outlinePath, *scratchPathB, D2D1_COMBINE_MODE_EXCLUDE, identity, 1.0f,
                          errorText);
    if (FAILED(hr))
        return hr;
    // The result becomes the outline without a copy, and the old outline becomes scratch space. A
    // failure before this point leaves the outline as it was.
    std::swap(scratchPathA, outlinePath);
    ++areaGeneration_;
    countFigures();
    const float scale = scaledData->scale;
    // Here the scale applies to the rectangles to remove, since displayPath is in scaled pixels
    // already.
    hr = CombinePaths(target, *scratchPathA, *displayPath, *scratchPathB, D2D1_COMBINE_MODE_EXCLUDE,
                      D2D1::Scale(scale, scale), zoomTolerance(scale), errorText);
    if (FAILED(hr))
        return hr;
    std::swap(scratchPathA, displayPath);
    countFigures();
    baseMeshReady = false;
    phaseMeshReady.fill(false);
    return S_OK;
}

// The outline can have figures while the display path has none, as when the area lies wholly
// outside the image.
bool D2DViewSelect::IsEmpty() const { return outlineFigures_ == 0 || displayFigures_ == 0; }

HRESULT D2DViewSelect::Draw(CRenderTarget* target, QString& errorText)
{
    if (IsEmpty())
        return S_OK;
    // Keeps the index within 0 to 3: phase 5 uses slot 1.
    auto& slot = phaseBitmaps[std::size_t(phase & 3)];
    if (slot) {
        const HRESULT hr = slot->Refresh(target);
        if (FAILED(hr)) {
            errorText += slot->TakeErrorText().first;
            return hr;
        }
    } else {
        slot = std::make_unique<D2DScaledSelectBitmap>(target, this, &phase);
        const HRESULT hr = slot->Create(target);
        if (FAILED(hr)) {
            errorText += slot->TakeErrorText().first;
            // Leaves no half-made bitmap behind, and lookChanged makes the next update count as a
            // rebuild.
            DropPhaseBitmaps();
            lookChanged = true;
            return hr;
        }
    }
    const D2D1_MATRIX_3X2_F saved = target->GetTransform();
    // The picture covers the whole target pixel for pixel, so it is drawn without the view's
    // transform, which is put back afterwards.
    target->SetTransform(identity);
    const D2D1_SIZE_F size = target->GetSize();
    target->DrawBitmap(slot.get(), D2D1::RectF(0, 0, size.width, size.height), 1.0f,
                       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    target->SetTransform(saved);
    return S_OK;
}

void D2DViewSelect::SetColors(const std::uint32_t& colour)
{
    // The colour is read as red, green and blue from the high byte down: 0xFF8000 gives 255, 128
    // and 0.
    SIMD::Color32fx4 shown(false, false);
    if (shown.color.setRGBA(std::int32_t((colour >> 16) & 0xFF), std::int32_t((colour >> 8) & 0xFF),
                            std::int32_t(colour & 0xFF), 255))
        shown.refresh();
    D2D1_COLOR_F opaque, contrast;
    GetContrastColor(shown, opaque, contrast);
    dashBrush.SetColor(opaque);
    baseBrush.SetColor(contrast);
    fillBrush.SetColor(D2D1::ColorF(opaque.r, opaque.g, opaque.b, 0.5f));
    phase = 0;
    // Bitmaps in the old colours are not dropped here but at the next update, which this flag
    // tells to do so.
    lookChanged = true;
}

void D2DViewSelect::RenderPhase(CRenderTarget* target, const std::int32_t& phaseIndex, const bool& captured,
                                QString& errorText)
{
    const std::size_t p = std::size_t(phaseIndex & 3);
    const D2DStrokeStyle* style = strokeStyles[p].get();
    // Cleared to fully transparent, so that the image shows through wherever the selection paints
    // nothing.
    target->Clear(D2D1::ColorF(0, 0, 0, 0));
    if (fillOn) {
        if (fillWithPattern) {
            // The pattern brush is made when first needed. If that fails the error is noted, the
            // fill is left out and the outline is still drawn.
            if (!patternBrush.IsValid())
                IsSucceededFuncAddMsg(patternBrush.Create(target), errorText, selectSource, __LINE__);
            if (patternBrush.IsValid())
                target->FillGeometry(displayPath.get(), &patternBrush);
        } else {
            target->FillGeometry(displayPath.get(), &fillBrush);
        }
    }
    if (!outlineOn)
        return;
    // Without animation the line is solid and looks the same in each phase.
    if (!animated) {
        target->DrawGeometry(displayPath.get(), &dashBrush, lineWidth);
        return;
    }
    if (captured) {
        // No meshes are built while the mouse is captured (a drag).
        if (baseMeshReady)
            target->FillMesh(&baseMesh, &baseBrush);
        // A phase without its mesh is stroked straight from the path, here with baseBrush.
        if (phaseMeshReady[p])
            target->FillMesh(phaseMeshes[p].get(), &dashBrush);
        else
            target->DrawGeometry(displayPath.get(), &baseBrush, lineWidth, style);
        return;
    }
    const FLOAT tolerance = zoomTolerance(scaledData->scale);
    // Widened once and kept as a mesh; a failure strokes the path instead.
    auto meshOrStroke = [&](bool& ready, D2DMesh& mesh, CD2DBrush* brush, const D2DStrokeStyle* dashes) {
        if (!ready) {
            // Widening turns the line into an area, which is then split into triangles.
            // Tessellation is tried only if widening succeeded, and ready is set only after both.
            // scratchPathA is overwritten, so nothing may be kept in it between calls.
            const HRESULT widened =
                WidenPath(target, *scratchPathA, *displayPath, lineWidth, dashes, identity, tolerance, errorText);
            if (IsSucceededFuncAddMsg(widened, errorText, selectSource, __LINE__) &&
                IsSucceededFuncAddMsg(TessellatePath(target, mesh, *scratchPathA, identity, tolerance, errorText),
                                      errorText, selectSource, __LINE__))
                ready = true;
        }
        if (ready)
            target->FillMesh(&mesh, brush);
        else
            target->DrawGeometry(displayPath.get(), brush, lineWidth, dashes);
    };
    // The solid line goes first; the dashes lie over it, and their gaps show its colour.
    meshOrStroke(baseMeshReady, baseMesh, &baseBrush, nullptr);
    meshOrStroke(phaseMeshReady[p], *phaseMeshes[p], &dashBrush, style);
}

std::uint32_t D2DViewSelect::CountResources() const
{
    std::uint32_t count = 0;
    for (const auto* path : {&scratchPathA, &outlinePath, &displayPath, &scratchPathB, &clipPath})
        count += absentOrValid(path->get()) ? 1 : 0;
    count += absentOrValid(&baseMesh) ? 1 : 0;
    std::uint32_t meshes = 0;
    for (const auto& mesh : phaseMeshes)
        meshes += absentOrValid(mesh.get()) ? 1 : 0;
    // Integer division: the phase meshes add 1 only when all four pass, and three give 0.
    count += meshes / 4;
    // Each bitmap weighs 4, absent ones included. The full count is 5 paths + 1 base mesh + 1 for
    // the phase meshes + 16 = 23.
    for (const auto& bitmap : phaseBitmaps)
        count += absentOrValid(bitmap.get()) ? 4 : 0;
    return count;
}

} // namespace Kestrova
