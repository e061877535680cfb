/*
 * Turns GDI regions into rectangle lists and Direct2D geometries into new paths or meshes. The
 * path functions share one pattern: the output is made anew, then the geometry call runs inside
 * guardedPath, which turns a caught exception into text and a failure code. Because the output is
 * destroyed before the source is read, it must never be the same object as an input. A failure
 * past that point leaves the output without its earlier figures.
 */
#include "d2d/d2dresource/d2dpath.h"

#include "common/error/ladder.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"

#include <cstdlib>
#include <cstring>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\d2d\\d2dresource\\d2dpath";

} // namespace

HRESULT RegionToRectList(RGNDATA*& list, const CRgn& region, QString& errorText)
{
    HRESULT result = E_FAIL;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), QString()}, [&] {
        // The first call, without a buffer, only asks for the size; the second one fills the
        // buffer and must report the same size.
        const int size = region.GetRegionData(nullptr, 0);
        if (size <= 0) {
            result = E_FAIL;
            return;
        }
        // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding: 48
        // bytes of data get a buffer of 64, and so do 50.
        void* buffer = std::aligned_alloc(16, RectListBufferSize(std::size_t(size)));
        if (!buffer) {
            result = E_OUTOFMEMORY;
            return;
        }
        // The list is still untouched here, so the buffer has to be freed before leaving; the
        // caller gets ownership only on full success.
        if (region.GetRegionData(static_cast<RGNDATA*>(buffer), size) != size) {
            std::free(buffer);
            result = E_OUTOFMEMORY;
            return;
        }
        list = static_cast<RGNDATA*>(buffer);
        result = S_OK;
    });
    return result;
}

void FreeRectList(RGNDATA*& list, QString& errorText)
{
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), QString()}, [&] {
        // Freeing null does nothing, and the pointer is nulled afterwards, so a second call on the
        // same list has no effect.
        std::free(list);
        list = nullptr;
    });
}

// Runs a path function's body in the catch ladder: a caught exception adds
// its text and gives E_FAIL.
namespace {

// The line is a parameter so that the position handed to the ladder is that of the calling path
// function and not of this shared template.
template <class Body>
HRESULT guardedPath(QString& errorText, int line, Body&& body)
{
    HRESULT result = E_FAIL;
    if (!RunInErrorLadder(errorText, {sourceName, line, QString(), QString()}, [&] { result = body(); }))
        return E_FAIL;
    return result;
}

} // namespace

// A Direct2D path geometry can be opened for writing only once, so one that already holds figures
// must be destroyed and created again before a new sink can fill it.
HRESULT RecreatePathGeometry(CRenderTarget* target, CD2DPathGeometry& geometry, QString& errorText)
{
    return guardedPath(errorText, __LINE__, [&] {
        if (geometry.IsValid())
            geometry.Destroy();
        return geometry.Create(target);
    });
}

// The same renewal for resources that are not paths, such as the mesh TessellatePath fills.
HRESULT RecreateResource(CRenderTarget* target, CD2DResource& resource, QString& errorText)
{
    return guardedPath(errorText, __LINE__, [&] {
        if (resource.IsValid())
            resource.Destroy();
        return resource.Create(target);
    });
}

HRESULT BuildOutlinePath(CRenderTarget* target, CD2DPathGeometry& destination, const CD2DGeometry& source,
                         const D2D1_MATRIX_3X2_F& transform, const FLOAT& tolerance, QString& errorText)
{
    // Renewal runs under its own ladder and its result is passed on unchanged, so an exception
    // there adds its text just once.
    const HRESULT made = RecreatePathGeometry(target, destination, errorText);
    if (FAILED(made))
        return made;
    return guardedPath(errorText, __LINE__, [&] {
        CD2DGeometrySink sink(destination);
        const HRESULT hr = source.Outline(transform, sink, tolerance);
        // The sink is closed before the result is looked at, so a failed call does not leave it
        // open; a path can be read or drawn only after its sink is closed.
        sink.Close();
        return FAILED(hr) ? E_OUTOFMEMORY : S_OK;
    });
}

HRESULT BuildPathFromRegionData(CRenderTarget* target, CD2DPathGeometry& geometry, const RGNDATA* data,
                                QString& errorText)
{
    if (data == nullptr)
        return E_FAIL;
    const HRESULT made = RecreatePathGeometry(target, geometry, errorText);
    if (FAILED(made))
        return made;
    return guardedPath(errorText, __LINE__, [&] {
        CD2DGeometrySink sink(geometry);
        if (!sink.IsValid())
            return E_OUTOFMEMORY;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data->Buffer);
        for (std::uint32_t i = 0; i < data->rdh.nCount; ++i) {
            RECT r;
            // The rectangles lie in a plain byte buffer, so each is copied out instead of being
            // read through a cast pointer.
            std::memcpy(&r, bytes + std::size_t(i) * sizeof(RECT), sizeof(RECT));
            const auto left = FLOAT(r.left), top = FLOAT(r.top), right = FLOAT(r.right), bottom = FLOAT(r.bottom);
            sink.BeginFigure(D2D1::Point2F(left, top), D2D1_FIGURE_BEGIN_FILLED);
            // The fourth corner returns to the start. A rectangle 10, 20, 30, 40 begins at (10,
            // 20) and runs over (30, 20), (30, 40) and (10, 40) back to (10, 20). A region leaves
            // out its right and bottom pixels, which fits geometry edges: 10 to 30 covers 20
            // pixels.
            const D2D1_POINT_2F corners[4] = {{right, top}, {right, bottom}, {left, bottom}, {left, top}};
            sink.AddLines(corners, 4);
            sink.EndFigure(D2D1_FIGURE_END_CLOSED);
        }
        sink.Close();
        return S_OK;
    });
}

// Neither geometry nor input may be the output, which is emptied before they are combined. The
// transform applies to input alone.
HRESULT CombinePaths(CRenderTarget* target, CD2DPathGeometry& output, const CD2DGeometry& geometry, CD2DGeometry& input,
                     const D2D1_COMBINE_MODE& mode, const D2D1_MATRIX_3X2_F& inputTransform, const FLOAT& tolerance,
                     QString& errorText)
{
    const HRESULT made = RecreatePathGeometry(target, output, errorText);
    if (FAILED(made))
        return made;
    return guardedPath(errorText, __LINE__, [&] {
        CD2DGeometrySink sink(output);
        const HRESULT hr = geometry.Combine(&input, mode, inputTransform, sink, tolerance);
        sink.Close();
        return FAILED(hr) ? E_OUTOFMEMORY : S_OK;
    });
}

HRESULT BuildRectPath(CRenderTarget* target, CD2DPathGeometry& output, const D2D1_RECT_F& rect, QString& errorText)
{
    const HRESULT made = RecreatePathGeometry(target, output, errorText);
    if (FAILED(made))
        return made;
    return guardedPath(errorText, __LINE__, [&] {
        CD2DGeometrySink sink(output);
        if (!sink.IsValid())
            return E_OUTOFMEMORY;
        sink.BeginFigure(D2D1::Point2F(rect.left, rect.top), D2D1_FIGURE_BEGIN_FILLED);
        // Three lines are enough, as the closed figure end adds the left edge back to the top-left
        // corner.
        const D2D1_POINT_2F corners[3] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
        sink.AddLines(corners, 3);
        sink.EndFigure(D2D1_FIGURE_END_CLOSED);
        sink.Close();
        return S_OK;
    });
}

HRESULT WidenPath(CRenderTarget* target, CD2DPathGeometry& output, const CD2DGeometry& geometry, const FLOAT& width,
                  const D2DStrokeStyle* style, const D2D1_MATRIX_3X2_F& transform, const FLOAT& tolerance,
                  QString& errorText)
{
    const HRESULT made = RecreatePathGeometry(target, output, errorText);
    if (FAILED(made))
        return made;
    return guardedPath(errorText, __LINE__, [&] {
        CD2DGeometrySink sink(output);
        const HRESULT hr = geometry.Widen(width, style, transform, sink, tolerance);
        sink.Close();
        return FAILED(hr) ? E_OUTOFMEMORY : S_OK;
    });
}

HRESULT TessellatePath(CRenderTarget* target, CD2DMesh& output, const CD2DGeometry& geometry,
                       const D2D1_MATRIX_3X2_F& transform, const FLOAT& tolerance, QString& errorText)
{
    const HRESULT made = RecreateResource(target, output, errorText);
    if (FAILED(made))
        return made;
    return guardedPath(errorText, __LINE__, [&] {
        // Tessellate takes the mesh itself, so unlike the path functions there is no sink to open
        // or close here.
        return FAILED(geometry.Tessellate(transform, output, tolerance)) ? E_OUTOFMEMORY : S_OK;
    });
}

// The option decides what happens to curves: they become lines only with the lines option, while
// the other one keeps them as cubic Béziers.
HRESULT SimplifyPath(CRenderTarget* target, CD2DPathGeometry& output, const CD2DGeometry& geometry,
                     const D2D1_GEOMETRY_SIMPLIFICATION_OPTION& option, const D2D1_MATRIX_3X2_F& transform,
                     const FLOAT& tolerance, QString& errorText)
{
    const HRESULT made = RecreatePathGeometry(target, output, errorText);
    if (FAILED(made))
        return made;
    return guardedPath(errorText, __LINE__, [&] {
        CD2DGeometrySink sink(output);
        const HRESULT hr = geometry.Simplify(option, transform, sink, tolerance);
        sink.Close();
        return FAILED(hr) ? E_OUTOFMEMORY : S_OK;
    });
}

bool HasValidSelection(const ViewBitmap& bitmap)
{
    const HRGN region = bitmap.selection.GetSafeHandle();
    // The handle is tested first, so no bounding rectangle is asked for without a region.
    return region && bitmap.RegionBoundingRect(region).isValid();
}

void ImageContentRect(ViewBitmap& bitmap, SIMD::Rect& rect)
{
    // Reset before the early return, so a wrapper without a bitmap gives the default rectangle and
    // not the caller's old one.
    rect = SIMD::Rect();
    if (!bitmap.HasBitmap())
        return;
    auto& source = bitmap.image.source();
    rect = SIMD::Raster::boundingRectOf(source, 0u, 0u, SIMD::Raster::RectList(source.rect()));
}

} // namespace Kestrova
