/*
 * Holds shapes as QPainterPath and writes the result of each area operation through a
 * CD2DGeometrySink into a path geometry. Opening a sink empties its geometry and blocks a second
 * sink until Close or the destructor, so a result needs a geometry that is not also an operand.
 * Combine and Outline try exact pixel regions first and fall back on Qt's path operations.
 * Tessellate fills a CD2DMesh instead of a sink. An operation on a geometry that is not valid
 * fails without writing.
 */
#include "afx/d2d/geometry.h"

#include "afx/d2d/path_regions.h"

#include <QPainterPathStroker>

namespace {

QTransform qtTransform(const D2D1_MATRIX_3X2_F& m) { return {m._11, m._12, m._21, m._22, m._31, m._32}; }

// The path with every curve flattened into lines.
QPainterPath flattened(const QPainterPath& path, const QTransform& transform)
{
    QPainterPath out;
    // The fill rule is carried over by hand because a new path starts as odd-even; a winding path
    // would otherwise lose areas where its figures overlap.
    out.setFillRule(path.fillRule());
    for (const QPolygonF& p : path.toSubpathPolygons(transform)) {
        if (p.isEmpty())
            continue;
        out.moveTo(p.front());
        for (int i = 1; i < p.size(); ++i)
            out.lineTo(p[i]);
    }
    return out;
}

// Qt's boolean operations on paths; xor is what lies in one but not both.
QPainterPath qtCombine(const QPainterPath& a, const QPainterPath& b, D2D1_COMBINE_MODE mode)
{
    switch (mode) {
    case D2D1_COMBINE_MODE_UNION: return a.united(b);
    case D2D1_COMBINE_MODE_INTERSECT: return a.intersected(b);
    case D2D1_COMBINE_MODE_EXCLUDE: return a.subtracted(b);
    // Qt has no exclusive-or for paths, so it is built from two differences. For the spans 0..10
    // and 5..15 they are 0..5 and 10..15, and these are united.
    case D2D1_COMBINE_MODE_XOR: return a.subtracted(b).united(b.subtracted(a));
    }
    return {};
}

int regionMode(D2D1_COMBINE_MODE mode)
{
    switch (mode) {
    case D2D1_COMBINE_MODE_UNION: return RGN_OR;
    case D2D1_COMBINE_MODE_INTERSECT: return RGN_AND;
    case D2D1_COMBINE_MODE_XOR: return RGN_XOR;
    case D2D1_COMBINE_MODE_EXCLUDE: return RGN_DIFF;
    }
    return RGN_OR;
}

} // namespace

// ---- geometry ----

CD2DGeometry::CD2DGeometry(CRenderTarget* target, bool autoDestroy) : CD2DResource(target, autoDestroy) {}

// Leaves the geometry invalid, so the operations answer E_FAIL until it is created again.
void CD2DGeometry::Destroy()
{
    path_ = QPainterPath();
    valid_ = false;
}

D2D1_FILL_MODE CD2DGeometry::fillMode() const
{
    return path_.fillRule() == Qt::WindingFill ? D2D1_FILL_MODE_WINDING : D2D1_FILL_MODE_ALTERNATE;
}

HRESULT CD2DGeometry::Combine(CD2DGeometry* input, D2D1_COMBINE_MODE mode, const D2D1_MATRIX_3X2_F& inputTransform,
                              CD2DGeometrySink& sink, FLOAT /*tolerance*/) const
{
    // A sink is not valid once closed, or when its geometry was already open in another sink.
    if (!valid_ || !input || !input->IsValid() || !sink.IsValid())
        return E_FAIL;
    const QTransform t = qtTransform(inputTransform);
    // Whole-pixel areas combine exactly as regions.
    if (auto a = PathRegions::regionOf(path_, {})) {
        if (auto b = PathRegions::regionOf(input->path_, t)) {
            // The result replaces region a, which is also the first source. On ERROR nothing has
            // reached the sink yet, so the slower ways below can still be tried.
            if (a->CombineRgn(&*a, &*b, regionMode(mode)) != ERROR) {
                sink.addPath(PathRegions::pathOf(*a));
                return S_OK;
            }
        }
    }
    // An intersection with one rectangle clips figure by figure.
    if (mode == D2D1_COMBINE_MODE_INTERSECT) {
        // Intersection is symmetric, so either operand may serve as the clipping rectangle. The
        // input's transform goes with the input in both cases: to the clipped path here, to the
        // rectangle below.
        if (auto r = PathRegions::singleRect(path_, {})) {
            sink.addPath(PathRegions::clippedToRect(input->path_, t, *r));
            return S_OK;
        }
        if (auto r = PathRegions::singleRect(input->path_, t)) {
            sink.addPath(PathRegions::clippedToRect(path_, {}, *r));
            return S_OK;
        }
    }
    sink.addPath(qtCombine(flattened(path_, {}), flattened(input->path_, t), mode));
    return S_OK;
}

HRESULT CD2DGeometry::Outline(const D2D1_MATRIX_3X2_F& transform, CD2DGeometrySink& sink, FLOAT /*tolerance*/) const
{
    if (!valid_ || !sink.IsValid())
        return E_FAIL;
    const QTransform t = qtTransform(transform);
    if (auto region = PathRegions::regionOf(path_, t)) {
        sink.addPath(PathRegions::pathOf(*region));
        return S_OK;
    }
    // Reached when the figures are not exact on the pixel grid; simplified() then removes the
    // crossings and inner edges of the flattened path.
    sink.addPath(flattened(path_, t).simplified());
    return S_OK;
}

HRESULT CD2DGeometry::Widen(FLOAT width, const D2DStrokeStyle* style, const D2D1_MATRIX_3X2_F& transform,
                            CD2DGeometrySink& sink, FLOAT /*tolerance*/) const
{
    // Written as a negated comparison so that a NaN width is refused as well as a negative one.
    if (!valid_ || !sink.IsValid() || !(width >= 0))
        return E_FAIL;
    const QPen pen = d2dPen(QBrush(Qt::black), width, style);
    QPainterPathStroker stroker(pen);
    const QTransform t = qtTransform(transform);
    // The path is transformed before it is stroked, so the transform does not scale the stroke: a
    // width of 3 under a scale of 2 stays 3.
    QPainterPath widened = stroker.createStroke(t.isIdentity() ? path_ : t.map(path_));
    widened.setFillRule(Qt::WindingFill);
    // A stroke outline can overlap itself at joins, and alternate filling would turn the overlaps
    // into holes. addPath keeps the sink's rule and not that of the path, so winding has to be set
    // on the sink too.
    sink.SetFillMode(D2D1_FILL_MODE_WINDING);
    sink.addPath(widened);
    return S_OK;
}

HRESULT CD2DGeometry::Simplify(D2D1_GEOMETRY_SIMPLIFICATION_OPTION /*option*/, const D2D1_MATRIX_3X2_F& transform,
                               CD2DGeometrySink& sink, FLOAT /*tolerance*/) const
{
    if (!valid_ || !sink.IsValid())
        return E_FAIL;
    sink.SetFillMode(fillMode());
    sink.addPath(flattened(path_, qtTransform(transform)));
    return S_OK;
}

HRESULT CD2DGeometry::Tessellate(const D2D1_MATRIX_3X2_F& transform, CD2DMesh& mesh, FLOAT /*tolerance*/) const
{
    if (!valid_)
        return E_FAIL;
    // A mesh that was never created is created here; one that is valid is reused and its old area
    // replaced.
    if (!mesh.IsValid())
        if (HRESULT hr = mesh.Create(GetRenderTarget()); FAILED(hr))
            return hr;
    const QTransform t = qtTransform(transform);
    // The triangles are kept as the area they cover: the filled path itself.
    mesh.setFilledPath(t.isIdentity() ? path_ : t.map(path_));
    return S_OK;
}

bool CD2DGeometry::GetBounds(const D2D1_MATRIX_3X2_F& transform, D2D1_RECT_F* bounds) const
{
    if (!valid_ || !bounds)
        return false;
    // The path is mapped before its bounds are taken, so a rotated shape gets its own tight box
    // and not the box around a rotated box.
    const QRectF r = qtTransform(transform).map(path_).boundingRect();
    *bounds = {FLOAT(r.left()), FLOAT(r.top()), FLOAT(r.right()), FLOAT(r.bottom())};
    return true;
}

bool CD2DGeometry::FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F& transform) const
{
    if (!valid_)
        return false;
    // The point is in the space after the transform. The test follows the path's fill rule, so a
    // point in a hole is outside.
    return qtTransform(transform).map(path_).contains(QPointF(point.x, point.y));
}

// ---- path geometry and its sink ----

CD2DPathGeometry::CD2DPathGeometry(CRenderTarget* target, bool autoDestroy) : CD2DGeometry(target, autoDestroy) {}

CD2DPathGeometry::~CD2DPathGeometry() = default;

HRESULT CD2DPathGeometry::Create(CRenderTarget* /*target*/)
{
    path_ = QPainterPath();
    path_.setFillRule(Qt::OddEvenFill);
    valid_ = true;
    open_ = false;
    return S_OK;
}

int CD2DPathGeometry::GetFigureCount() const
{
    // A figure is a start point with at least one segment (Qt keeps a lone
    // start point in a path whose fill rule was set).
    int count = 0;
    // Looks at each start point together with the element after it. The sequence move, line, line,
    // move counts one figure, since the last start has no segment.
    for (int i = 0; i + 1 < path_.elementCount(); ++i)
        if (path_.elementAt(i).isMoveTo() && !path_.elementAt(i + 1).isMoveTo())
            ++count;
    return count;
}

int CD2DPathGeometry::GetSegmentCount() const
{
    int count = 0;
    for (int i = 0; i < path_.elementCount(); ++i) {
        const auto type = path_.elementAt(i).type;
        // Qt stores a cubic as one CurveToElement and two data elements; only the first is
        // counted, so each curve is one segment. A line that closing a figure adds back to its
        // start counts too.
        if (type == QPainterPath::LineToElement || type == QPainterPath::CurveToElement)
            ++count;
    }
    return count;
}

CD2DGeometrySink::CD2DGeometrySink(CD2DPathGeometry& geometry) : geometry_(&geometry)
{
    // One sink at a time; opening starts the path new and empty.
    if (geometry.open_) {
        geometry_ = nullptr;
        return;
    }
    // Create clears open_, so the flag is raised only after this call.
    geometry.Create(geometry.GetRenderTarget());
    geometry.open_ = true;
}

CD2DGeometrySink::~CD2DGeometrySink() { Close(); }

void CD2DGeometrySink::SetFillMode(D2D1_FILL_MODE mode)
{
    if (geometry_)
        geometry_->path_.setFillRule(mode == D2D1_FILL_MODE_WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void CD2DGeometrySink::BeginFigure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN /*begin*/)
{
    if (!geometry_)
        return;
    geometry_->path_.moveTo(start.x, start.y);
    inFigure_ = true;
}

void CD2DGeometrySink::AddLine(D2D1_POINT_2F point)
{
    if (geometry_ && inFigure_)
        geometry_->path_.lineTo(point.x, point.y);
}

void CD2DGeometrySink::AddLines(const D2D1_POINT_2F* points, UINT32 count)
{
    // Points outside a figure are dropped: lineTo needs a start point, and without BeginFigure Qt
    // would draw from the origin or from the previous figure.
    if (!geometry_ || !inFigure_ || !points)
        return;
    for (UINT32 i = 0; i < count; ++i)
        geometry_->path_.lineTo(points[i].x, points[i].y);
}

void CD2DGeometrySink::AddBezier(const D2D1_BEZIER_SEGMENT& b)
{
    if (geometry_ && inFigure_)
        geometry_->path_.cubicTo(b.point1.x, b.point1.y, b.point2.x, b.point2.y, b.point3.x, b.point3.y);
}

void CD2DGeometrySink::EndFigure(D2D1_FIGURE_END end)
{
    if (!geometry_ || !inFigure_)
        return;
    if (end == D2D1_FIGURE_END_CLOSED)
        geometry_->path_.closeSubpath();
    inFigure_ = false;
}

void CD2DGeometrySink::addPath(const QPainterPath& path)
{
    if (!geometry_)
        return;
    // Read first, because assigning the whole path below would bring in that path's own fill rule.
    const Qt::FillRule rule = geometry_->path_.fillRule();
    // isEmpty is also true for a path with just a lone start point, which setting the fill rule
    // can leave behind; assigning drops that point instead of keeping it before the new figures.
    if (geometry_->path_.isEmpty()) {
        geometry_->path_ = path;
        geometry_->path_.setFillRule(rule);
    } else {
        geometry_->path_.addPath(path);
    }
}

bool CD2DGeometrySink::Close()
{
    if (!geometry_)
        return false;
    // The geometry is released before the pointer is cleared. From then on the sink ignores
    // drawing calls, and a second Close, such as the destructor's, does nothing.
    geometry_->open_ = false;
    geometry_ = nullptr;
    return true;
}

// ---- mesh ----

CD2DMesh::CD2DMesh(CRenderTarget* target, bool autoDestroy) : CD2DResource(target, autoDestroy) {}

CD2DMesh::~CD2DMesh() = default;

HRESULT CD2DMesh::Create(CRenderTarget* /*target*/)
{
    path_ = QPainterPath();
    path_.setFillRule(Qt::WindingFill);
    valid_ = true;
    return S_OK;
}

void CD2DMesh::Destroy()
{
    path_ = QPainterPath();
    valid_ = false;
}
