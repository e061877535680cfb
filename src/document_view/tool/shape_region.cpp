/*
 * Makes the GDI regions of the drag, lasso and line shapes in the caller's CRgn, returning false
 * when there is none. The drag and lasso makers ask the tool whether an operation is running; the
 * line maker sees only its point list and so also works while a tool is idle.
 */
#include "document_view/tool/shape_region.h"

#include "document_view/tool/toolobject.h"

#include <algorithm>
#include <optional>

namespace Kestrova {

namespace {

// GetDragRect's answer when both points lie outside the image.
bool isNoDrag(const SIMD::Rect& rect)
{
    const SIMD::Rect none;
    return rect.left() == none.left() && rect.top() == none.top() && rect.right() == none.right() &&
           rect.bottom() == none.bottom();
}

// A null handle is never attached; on success the region owns the handle.
bool attach(CRgn& region, HRGN made) { return made != nullptr && region.Attach(made); }

std::vector<POINT> toPoints(const std::vector<SIMD::Point>& points)
{
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const SIMD::Point& p : points)
        out.push_back(POINT{p.x(), p.y()});
    return out;
}

// The drag rectangle of a running operation; false while the tool is idle.
// With both points outside the image it stays unset (the empty shape).
bool runningDragRect(ToolObject& tool, std::optional<SIMD::Rect>& rect)
{
    // False means no operation at all, while true with rect unset means a drag that misses the
    // image; callers turn the second into an empty region and report success.
    if (tool.IsIdle())
        return false;
    SIMD::Rect drag;
    tool.GetDragRect(drag);
    if (!isNoDrag(drag))
        rect = drag;
    return true;
}

} // namespace

SIMD::Point ImagePixel(const SIMD::PointF& point)
{
    // The cast cuts towards zero: 12.9 becomes 12, and -0.5 becomes 0, not -1.
    return SIMD::Point(std::int32_t(point.x()), std::int32_t(point.y()));
}

bool MakeRectShape(ToolObject& tool, CRgn& region)
{
    std::optional<SIMD::Rect> rect;
    if (!runningDragRect(tool, rect))
        return false;
    if (!rect)
        return region.CreateRectRgn(0, 0, 0, 0);
    return region.CreateRectRgn(rect->left(), rect->top(), rect->right(), rect->bottom());
}

bool MakeEllipseShape(ToolObject& tool, CRgn& region)
{
    std::optional<SIMD::Rect> rect;
    if (!runningDragRect(tool, rect))
        return false;
    if (!rect)
        return region.CreateRectRgn(0, 0, 0, 0);
    const std::int32_t left = std::min(rect->left(), rect->right()), right = std::max(rect->left(), rect->right());
    const std::int32_t top = std::min(rect->top(), rect->bottom()), bottom = std::max(rect->top(), rect->bottom());
    // GDI leaves out the right and bottom edges, hence the + 1: corners (30, 40) and (10, 20) give
    // 10, 20, 31, 41, which spans columns 10 to 30.
    return region.CreateEllipticRgn(left, top, right + 1, bottom + 1);
}

bool MakeLassoShape(const ToolObject& tool, const std::vector<SIMD::Point>& points, CRgn& region)
{
    if (tool.IsIdle())
        return false;
    const std::vector<POINT> corners = toPoints(points);
    return region.CreatePolygonRgn(corners.data(), int(corners.size()), ALTERNATE);
}

bool MakeLineShape(const std::vector<SIMD::Point>& points, bool closed, bool filled, int penWidth, int fillMode,
                   CRgn& region)
{
    // One point is enough for a pen-width dot but not for a fill, so an idle poly-fill has no
    // shape.
    if (points.empty() || (filled && points.size() == 1))
        return false;
    std::vector<POINT> path = toPoints(points);
    if (filled && path.size() >= 3)
        return region.CreatePolygonRgn(path.data(), int(path.size()), fillMode);
    // A lone point is doubled to give the path a segment that can be widened.
    if (path.size() == 1)
        path.push_back(path.front());
    // A fill gets here only with two points, which enclose no area; it becomes an open line one
    // pixel wide.
    const int width = filled ? 1 : penWidth;
    return attach(region, CreateWidenedPathRgn(path.data(), int(path.size()), closed && !filled, width));
}

} // namespace Kestrova
