// Regions as the rectangle lists the outline displays take, the selection
// and content bounds the image sets test before copying and pasting, and the
// path functions that turn region data into outlines to draw.
//
// Each path function makes its output new first and answers an HRESULT:
// E_OUTOFMEMORY when a geometry call fails, E_FAIL with the message added to
// errorText when an exception is caught.
#pragma once

#include "afx/d2d/geometry.h"
#include "afx/draw/rgn.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "os/types/hresult.h"

#include <QString>

namespace Kestrova {

// The region data of region (header and rectangles, as GetRegionData
// writes it) in a 16-byte aligned buffer of (size / 16 + 1) * 16 bytes,
// owned by the caller until FreeRectList. S_OK with list set; E_FAIL for a
// region without data; E_OUTOFMEMORY when the buffer cannot be had or the
// data does not fit. A caught exception is reported into errorText (E_FAIL).
HRESULT RegionToRectList(RGNDATA*& list, const CRgn& region, QString& errorText);
// Frees the buffer and sets list to null.
void FreeRectList(RGNDATA*& list, QString& errorText);
// The buffer size RegionToRectList allocates for region data of size bytes.
constexpr std::size_t RectListBufferSize(std::size_t size) { return (size / 16 + 1) * 16; }

// The path geometry of the outlines (its own type, nothing added).
class D2DPathGeometry : public CD2DPathGeometry {
public:
    explicit D2DPathGeometry(CRenderTarget* target, bool autoDestroy = false) : CD2DPathGeometry(target, autoDestroy) {}
};

// The mesh of a tessellated outline (its own type, nothing added).
class D2DMesh : public CD2DMesh {
public:
    explicit D2DMesh(CRenderTarget* target, bool autoDestroy = false) : CD2DMesh(target, autoDestroy) {}
};

// Destroys a valid geometry and creates it again, empty.
HRESULT RecreatePathGeometry(CRenderTarget* target, CD2DPathGeometry& geometry, QString& errorText);
// Destroys a valid resource and creates it again.
HRESULT RecreateResource(CRenderTarget* target, CD2DResource& resource, QString& errorText);
// destination = the outline of source under transform: the area it covers,
// without crossings or inner edges.
HRESULT BuildOutlinePath(CRenderTarget* target, CD2DPathGeometry& destination, const CD2DGeometry& source,
                         const D2D1_MATRIX_3X2_F& transform, const FLOAT& tolerance, QString& errorText);
// One closed, filled figure per rectangle of the region data, in order:
// (left, top), (right, top), (right, bottom), (left, bottom). E_FAIL
// without region data; no rectangles give an empty, valid path.
HRESULT BuildPathFromRegionData(CRenderTarget* target, CD2DPathGeometry& geometry, const RGNDATA* data,
                                QString& errorText);
// output = geometry combined by mode with input under inputTransform.
HRESULT CombinePaths(CRenderTarget* target, CD2DPathGeometry& output, const CD2DGeometry& geometry, CD2DGeometry& input,
                     const D2D1_COMBINE_MODE& mode, const D2D1_MATRIX_3X2_F& inputTransform, const FLOAT& tolerance,
                     QString& errorText);
// One filled, closed figure: top-left, top-right, bottom-right,
// bottom-left.
HRESULT BuildRectPath(CRenderTarget* target, CD2DPathGeometry& output, const D2D1_RECT_F& rect, QString& errorText);
// The area a stroke of width (with style, or solid) along the transformed
// geometry covers.
HRESULT WidenPath(CRenderTarget* target, CD2DPathGeometry& output, const CD2DGeometry& geometry, const FLOAT& width,
                  const D2DStrokeStyle* style, const D2D1_MATRIX_3X2_F& transform, const FLOAT& tolerance,
                  QString& errorText);
HRESULT TessellatePath(CRenderTarget* target, CD2DMesh& output, const CD2DGeometry& geometry,
                       const D2D1_MATRIX_3X2_F& transform, const FLOAT& tolerance, QString& errorText);
// The geometry in lines (curves flattened), transformed.
HRESULT SimplifyPath(CRenderTarget* target, CD2DPathGeometry& output, const CD2DGeometry& geometry,
                     const D2D1_GEOMETRY_SIMPLIFICATION_OPTION& option, const D2D1_MATRIX_3X2_F& transform,
                     const FLOAT& tolerance, QString& errorText);

// The wrapper has a selection region whose bounding rectangle is not empty.
bool HasValidSelection(const ViewBitmap& bitmap);
// The bounding rectangle of the wrapper's pixels that are not 0 (fully
// transparent black), over the whole image; empty when there are none.
void ImageContentRect(ViewBitmap& bitmap, SIMD::Rect& rect);

} // namespace Kestrova
