/*
 * Turns paths into pixel regions and back, and clips paths to a rectangle. Both directions of use
 * begin by splitting the path into transformed figures; regionOf then imports rectangles in one go
 * where it can and otherwise combines one region per figure. An empty optional means that the path
 * does not fit the method, or that a region call failed, and the caller has to go another way.
 * pathOf writes a region's outline as closed loops.
 */
#include "afx/d2d/path_regions.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace PathRegions {
namespace {

// The figures of a path as point lists (curves flattened by Qt), each
// without the repeated closing point.
std::vector<QPolygonF> figuresOf(const QPainterPath& path, const QTransform& transform)
{
    std::vector<QPolygonF> figures;
    // Without curves the elements are read directly, one point each; Qt's flattening is used only
    // when a curve is present.
    const bool curves = [&] {
        for (int i = 0; i < path.elementCount(); ++i)
            if (path.elementAt(i).type == QPainterPath::CurveToElement)
                return true;
        return false;
    }();
    if (curves) {
        for (const QPolygonF& p : path.toSubpathPolygons(transform))
            figures.push_back(p);
    } else {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            // The second test guards the back() below in case a path does not begin with a start
            // point.
            if (e.isMoveTo() || figures.empty())
                figures.emplace_back();
            figures.back().push_back(transform.map(QPointF(e.x, e.y)));
        }
    }
    for (QPolygonF& f : figures)
        if (f.size() > 1 && f.front() == f.back())
            f.pop_back();
    // Fewer than three points enclose no area. This also removes lone start points, which would
    // otherwise spoil the count in singleRect.
    std::erase_if(figures, [](const QPolygonF& f) { return f.size() < 3; });
    return figures;
}

// Accepts a value within 1/1024 of a whole number, which absorbs the rounding of a transform:
// 10.0005 becomes 10, while 10.01 is refused. The limit is tested before the conversion to int,
// and out is left alone on failure.
bool whole(qreal v, int& out)
{
    const qreal r = std::round(v);
    if (std::abs(v - r) > 1.0 / 1024 || std::abs(r) > regionLimit)
        return false;
    out = int(r);
    return true;
}

// An axis-aligned rectangle figure: four corners, alternate steps; its
// turning direction in *clockwise (y down).
bool rectFigure(const QPolygonF& f, QRectF& rect, bool* clockwise)
{
    if (f.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = f[i], b = f[(i + 1) % 4];
        const bool horizontal = a.y() == b.y(), vertical = a.x() == b.x();
        // Both true means an edge of no length, both false a slanting one; neither belongs to a
        // rectangle.
        if (horizontal == vertical)
            return false;
        if (i > 0) {
            const QPointF p = f[i - 1];
            // The previous edge must run the other way, so two horizontal edges in a row are
            // refused.
            if ((p.y() == a.y()) == horizontal)
                return false;
        }
    }
    rect = QRectF(f[0], f[2]).normalized();
    if (clockwise) {
        const QPointF d1 = f[1] - f[0], d2 = f[2] - f[1];
        *clockwise = d1.x() * d2.y() - d1.y() * d2.x() > 0;
    }
    return true;
}

// Exclusive-or of the regions, pairwise so that n figures cost n log n.
std::optional<CRgn> xorAll(std::vector<CRgn> parts)
{
    if (parts.empty()) {
        CRgn empty;
        if (!empty.CreateRectRgn(0, 0, 0, 0))
            return std::nullopt;
        return empty;
    }
    // Each round halves the list and an odd last region moves on unchanged: 5, 3, 2, 1. The
    // grouping is free because exclusive-or gives the same result in any order.
    while (parts.size() > 1) {
        std::vector<CRgn> next;
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            if (parts[i].CombineRgn(&parts[i], &parts[i + 1], RGN_XOR) == ERROR)
                return std::nullopt;
            next.push_back(std::move(parts[i]));
        }
        if (parts.size() % 2 == 1)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return std::move(parts.front());
}

} // namespace

std::optional<CRgn> regionOf(const QPainterPath& path, const QTransform& transform)
{
    const std::vector<QPolygonF> figures = figuresOf(path, transform);
    const bool winding = path.fillRule() == Qt::WindingFill;
    // Rectangles first: one import unites them all.
    std::vector<RECT> rects;
    rects.reserve(figures.size());
    bool allRects = true, firstDirection = true, sameDirection = true;
    double areaSum = 0;
    for (const QPolygonF& f : figures) {
        QRectF r;
        bool clockwise = false;
        RECT whole_{};
        if (!rectFigure(f, r, &clockwise) || !whole(r.left(), whole_.left) || !whole(r.top(), whole_.top) ||
            !whole(r.right(), whole_.right) || !whole(r.bottom(), whole_.bottom)) {
            allRects = false;
            break;
        }
        if (rects.empty())
            firstDirection = clockwise;
        sameDirection = sameDirection && clockwise == firstDirection;
        areaSum += double(whole_.right - whole_.left) * double(whole_.bottom - whole_.top);
        rects.push_back(whole_);
    }
    // Under winding, figures that turn the same way only add up, so their union is the filled
    // area. Opposite turns can cancel, +1 and -1 making a hole, and a plain union would fill it.
    if (allRects && (!winding || sameDirection)) {
        std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
        // The rectangles follow the header directly, 16 bytes each for four 32-bit edges, so the
        // buffer has to match the count given here.
        RGNDATAHEADER header{32, RDH_RECTANGLES, std::uint32_t(rects.size()), std::uint32_t(16 * rects.size()), {}};
        std::memcpy(data.data(), &header, sizeof header);
        std::memcpy(data.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
        CRgn united;
        if (!united.CreateFromData(nullptr, int(data.size()), reinterpret_cast<const RGNDATA*>(data.data())))
            return std::nullopt;
        if (winding)
            return united;
        // Alternate: the union is the answer when no two rectangles overlap.
        std::vector<std::uint8_t> out(united.GetRegionData(nullptr, 0));
        if (out.size() < sizeof(RGNDATAHEADER))
            return std::nullopt;
        united.GetRegionData(reinterpret_cast<RGNDATA*>(out.data()), int(out.size()));
        RGNDATAHEADER h;
        std::memcpy(&h, out.data(), sizeof h);
        // The region's own rectangles do not overlap, so their sum is the true area. Two 10 x 10
        // squares offset by (5, 5) sum to 200 but cover 175, so they overlap and need the
        // exclusive-or below; squares that merely touch give equal sums.
        double unionArea = 0;
        for (std::uint32_t i = 0; i < h.nCount; ++i) {
            RECT r;
            std::memcpy(&r, out.data() + sizeof h + i * sizeof r, sizeof r);
            unionArea += double(r.right - r.left) * double(r.bottom - r.top);
        }
        if (unionArea == areaSum)
            return united;
    }
    // The exclusive-or below gives alternate filling, which differs from winding where several
    // figures overlap.
    if (winding && figures.size() > 1)
        return std::nullopt;
    std::vector<CRgn> parts;
    parts.reserve(figures.size());
    std::vector<POINT> points;
    for (const QPolygonF& f : figures) {
        points.clear();
        for (const QPointF& p : f) {
            POINT q;
            if (!whole(p.x(), q.x) || !whole(p.y(), q.y))
                return std::nullopt;
            points.push_back(q);
        }
        CRgn part;
        QRectF r;
        if (rectFigure(f, r, nullptr)
                ? !part.CreateRectRgn(int(r.left()), int(r.top()), int(r.right()), int(r.bottom()))
                : !part.CreatePolygonRgn(points.data(), int(points.size()), ALTERNATE))
            return std::nullopt;
        parts.push_back(std::move(part));
    }
    // A pixel stays set when an odd number of figures cover it, which is the alternate rule. No
    // figures at all give an empty region, not a failure.
    return xorAll(std::move(parts));
}

QPainterPath pathOf(const CRgn& region)
{
    QPainterPath path;
    std::vector<std::vector<POINT>> loops;
    if (!region.GetSafeHandle() || !GetRgnOutline(region, loops))
        return path;
    for (const auto& loop : loops) {
        if (loop.empty())
            continue;
        path.moveTo(loop.front().x, loop.front().y);
        for (std::size_t i = 1; i < loop.size(); ++i)
            path.lineTo(loop[i].x, loop[i].y);
        path.closeSubpath();
    }
    return path;
}

// The edges need not lie on whole pixels, unlike in regionOf, so this also serves rectangles at
// fractional positions.
std::optional<QRectF> singleRect(const QPainterPath& path, const QTransform& transform)
{
    const std::vector<QPolygonF> figures = figuresOf(path, transform);
    QRectF r;
    if (figures.size() != 1 || !rectFigure(figures.front(), r, nullptr))
        return std::nullopt;
    return r;
}

namespace {

// Keeps the part of a polygon on one side of a line. Where an edge changes sides the crossing
// point is added, before the end point if that one is inside, so the corners stay in order.
template <typename Inside, typename Cross>
QPolygonF clipEdge(const QPolygonF& in, Inside inside, Cross cross)
{
    QPolygonF out;
    if (in.isEmpty())
        return out;
    // Starting from the last point makes the closing edge the first one tested, since the figures
    // do not repeat their first point.
    QPointF prev = in.back();
    bool prevIn = inside(prev);
    for (const QPointF& cur : in) {
        const bool curIn = inside(cur);
        if (curIn != prevIn)
            out.push_back(cross(prev, cur));
        if (curIn)
            out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

} // namespace

QPainterPath clippedToRect(const QPainterPath& path, const QTransform& transform, const QRectF& rect)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // Finds the height at which an edge meets a vertical line: from (0, 0) to (10, 20) at x = 4 it
    // is 20 * 4 / 10 = 8. clipEdge asks only for edges with ends on different sides, so the
    // divisor is not zero.
    auto atX = [](qreal x) {
        return
            [x](QPointF p, QPointF q) { return QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x())); };
    };
    auto atY = [](qreal y) {
        return
            [y](QPointF p, QPointF q) { return QPointF(p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y); };
    };
    for (const QPolygonF& f : figuresOf(path, transform)) {
        // Each pass clips the result of the one before against the next side. Figures are clipped
        // one by one, so a hole stays a figure of its own and the fill rule still cuts it out.
        QPolygonF c = clipEdge(
            f, [l](QPointF p) { return p.x() >= l; }, atX(l));
        c = clipEdge(
            c, [r](QPointF p) { return p.x() <= r; }, atX(r));
        c = clipEdge(
            c, [t](QPointF p) { return p.y() >= t; }, atY(t));
        c = clipEdge(
            c, [b](QPointF p) { return p.y() <= b; }, atY(b));
        // A figure wholly outside the rectangle has no points left and is dropped.
        if (c.size() < 3)
            continue;
        out.moveTo(c.front());
        for (int i = 1; i < c.size(); ++i)
            out.lineTo(c[i]);
        out.closeSubpath();
    }
    return out;
}

} // namespace PathRegions
