// The shape builders of the shape tools, written once for the paint tools
// and the selection tools. Each fills a region object with its shape in
// image pixels (whatever the object held is freed on success) and answers
// whether it made one; the drag builders answer false while the tool runs
// no operation (ToolObject::IsIdle).
//
// Pixels follow the region layer's rules (os/region/region.h): rectangles
// cover [left, right) x [top, bottom), ellipses the pixel centres inside the
// box's inscribed ellipse, polygons the centres inside by the fill rule,
// widened paths the centres within half the pen width of the path.
#pragma once

#include "afx/draw/rgn.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <vector>

namespace Kestrova {

class ToolObject;

// An image point's pixel: each coordinate truncated toward zero.
SIMD::Point ImagePixel(const SIMD::PointF& point);

// The rectangle of ToolObject::GetDragRect as it comes.
bool MakeRectShape(ToolObject& tool, CRgn& region);
// The ellipse over the drag rectangle with its corners ordered and 1 added
// to right and bottom, so a drag and the same drag backwards give one box.
bool MakeEllipseShape(ToolObject& tool, CRgn& region);
// The polygon of every lasso point in order, closed, under the even-odd
// rule (fewer than three points: the empty region).
bool MakeLassoShape(const ToolObject& tool, const std::vector<SIMD::Point>& points, CRgn& region);

// The shape of a line tool's vertices: filled, the inside under fillMode
// (two points: their one-pixel stroke; one point: none); otherwise the
// stroke of penWidth with round caps and joins, closed back to the first
// point for a polygon (one point: a dot). A width below 1 makes none.
bool MakeLineShape(const std::vector<SIMD::Point>& points, bool closed, bool filled, int penWidth, int fillMode,
                   CRgn& region);

} // namespace Kestrova
