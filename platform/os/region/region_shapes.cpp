// Ellipse, polygon and widened-path regions: each shape is cut into the
// pixel runs of its rows by the rules of region.h, in exact integer
// arithmetic (64 bits, 128 bits for the squared ellipse and pen terms),
// and the runs become one banded region.
#include "os/region/region_handle.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>

namespace Kestrova::OS::Region {
namespace {

using u128 = unsigned __int128;

// floor(sqrt(v)) for v < 2^120.
std::uint64_t isqrt(u128 v)
{
    auto s = std::uint64_t(std::sqrt(static_cast<long double>(v)));
    while (u128(s) * s > v)
        --s;
    while (u128(s + 1) * (s + 1) <= v)
        ++s;
    return s;
}

// Divisions rounding down and up, for a positive divisor.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

void addSpan(std::vector<RowSpan>& spans, std::int64_t y, std::int64_t first, std::int64_t last)
{
    if (first > last || y < -regionLimit || y >= regionLimit)
        return;
    const std::int32_t x1 = clampCoordinate(first);
    const std::int32_t x2 = clampCoordinate(last + 1);
    if (x1 < x2)
        spans.push_back({std::int32_t(y), x1, x2});
}

HRGN regionOrNoMemory(std::vector<RowSpan>& spans)
{
    try {
        return regionFromRowSpans(spans);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
}

// --- Ellipse ---------------------------------------------------------------
// In doubled coordinates the centre of pixel (x, y) relative to the box's
// centre is X = 2x + 1 - (l + r), Y = 2y + 1 - (t + b), the doubled axes are
// A = r - l and B = b - t, and the pixel belongs when
// X^2 B^2 + Y^2 A^2 <= A^2 B^2.
void ellipseSpans(std::vector<RowSpan>& spans, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b)
{
    const std::int64_t a = r - l;
    const std::int64_t bb = b - t;
    const std::int64_t sumX = l + r;
    const std::int64_t sumY = t + b;
    for (std::int64_t y = t; y < b; ++y) {
        const std::int64_t yy = 2 * y + 1 - sumY;
        const u128 rest = u128(a) * u128(a) * (u128(bb * bb) - u128(yy * yy));
        // Largest m with (m B)^2 <= rest, then of the parity of X.
        std::int64_t m = std::int64_t(isqrt(rest) / std::uint64_t(bb));
        if ((m + sumX - 1) & 1)
            --m;
        if (m < 0)
            continue;
        addSpan(spans, y, (-m + sumX - 1) / 2, (m + sumX - 1) / 2);
    }
}

// --- Polygon ---------------------------------------------------------------
struct Edge {
    std::int64_t x0, y0, x1, y1; // y0 < y1 after ordering
    int direction;               // +1 downwards as given, -1 upwards
};

// The first pixel whose centre lies at or right of the edge's crossing with
// row y's centre line: ceil(crossing - 1/2).
std::int64_t crossingPixel(const Edge& e, std::int64_t y)
{
    const std::int64_t dy = e.y1 - e.y0;
    const std::int64_t n = 2 * e.x0 * dy + (2 * y + 1 - 2 * e.y0) * (e.x1 - e.x0) - dy;
    return ceilDiv(n, 2 * dy);
}

void polygonSpans(std::vector<RowSpan>& spans, const POINT* points, int count, int fillMode)
{
    std::vector<Edge> edges;
    edges.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        const POINT& q = points[(i + 1) % count];
        const std::int64_t px = clampCoordinate(p.x), py = clampCoordinate(p.y);
        const std::int64_t qx = clampCoordinate(q.x), qy = clampCoordinate(q.y);
        // Horizontal edges cross no row centre line.
        if (py < qy)
            edges.push_back({px, py, qx, qy, 1});
        else if (py > qy)
            edges.push_back({qx, qy, px, py, -1});
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::int64_t yEnd = edges.front().y1;
    for (const Edge& e : edges)
        yEnd = std::max(yEnd, e.y1);

    std::vector<const Edge*> active;
    std::vector<std::pair<std::int64_t, int>> crossings;
    std::size_t next = 0;
    for (std::int64_t y = edges.front().y0; y < yEnd; ++y) {
        // An edge crosses row y's centre line when y0 <= y < y1.
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                     active.end());
        while (next < edges.size() && edges[next].y0 <= y)
            active.push_back(&edges[next++]);
        if (active.empty()) {
            if (next == edges.size())
                break;
            y = edges[next].y0 - 1;
            continue;
        }
        crossings.clear();
        for (const Edge* e : active)
            crossings.emplace_back(crossingPixel(*e, y), e->direction);
        std::sort(crossings.begin(), crossings.end());
        // The winding at pixel x sums the crossings at or left of it.
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            const bool inside = fillMode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
            if (inside)
                addSpan(spans, y, crossings[i].first, crossings[i + 1].first - 1);
        }
    }
}

// --- Widened path ----------------------------------------------------------
// Everything in doubled units is avoided by comparing squared distances
// times 4 with w^2: a centre at distance d belongs when 4 d^2 < w^2, or at
// 4 d^2 == w^2 when the outward normal points left or straight up.
struct Range {
    std::int64_t first = 1;
    std::int64_t last = 0;
    void unite(std::int64_t a, std::int64_t b)
    {
        if (a > b)
            return;
        if (first > last) {
            first = a;
            last = b;
        } else {
            first = std::min(first, a);
            last = std::max(last, b);
        }
    }
};

// The pixels of row y within w / 2 of point (px, py).
void discRow(Range& range, std::int64_t px, std::int64_t py, std::int64_t y, std::int64_t w)
{
    const std::int64_t dy = y - py;
    const std::int64_t s = w * w - 4 * dy * dy;
    if (s < 0)
        return;
    const std::int64_t m = std::int64_t(isqrt(u128(s)) / 2);
    std::int64_t lo = -m;
    std::int64_t hi = m;
    if (4 * m * m == s) {
        // On the circle: the left point's normal points left, the right
        // point's right; the top and bottom points' straight up and down.
        if (m > 0)
            hi = m - 1;
        else if (dy > 0)
            return;
    }
    range.unite(px + lo, px + hi);
}

// The pixels of row y whose centres project onto segment a-b and lie within
// w / 2 of its line. Combined with the discs at both ends this is the
// segment's capsule, which is convex: its pixels on a row are one run.
void slabRow(Range& range, std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t y,
             std::int64_t w)
{
    const std::int64_t ux = bx - ax;
    const std::int64_t uy = by - ay;
    const std::int64_t vy = y - ay;
    const std::int64_t length2 = ux * ux + uy * uy;
    if (uy == 0) {
        const std::int64_t d = 4 * vy * vy;
        if (d < w * w || (d == w * w && vy < 0))
            range.unite(std::min(ax, bx), std::max(ax, bx));
        return;
    }
    // Distance to the line: |2 (vx uy - vy ux)| <= w |u|, that is
    // -s <= g vx - c <= s with g = 2 uy, c = 2 vy ux, s = isqrt(w^2 |u|^2).
    // In the form G vx in [C - s, C + s] with G > 0 the upper end is the
    // right-hand side of the stroke, whose ties are left out.
    const u128 k = u128(w) * u128(w) * u128(length2);
    const auto s = std::int64_t(isqrt(k));
    const bool exact = u128(s) * u128(s) == k;
    const std::int64_t g = 2 * (uy < 0 ? -uy : uy);
    const std::int64_t c = (uy < 0 ? -2 : 2) * vy * ux;
    std::int64_t lo = ceilDiv(c - s, g);
    std::int64_t hi = floorDiv(c + s, g);
    if (exact && (c + s) % g == 0)
        --hi;
    // Projection onto the segment: 0 <= vx ux + vy uy <= |u|^2.
    const std::int64_t q = vy * uy;
    if (ux == 0) {
        if (q < 0 || q > length2)
            return;
    } else if (ux > 0) {
        lo = std::max(lo, ceilDiv(-q, ux));
        hi = std::min(hi, floorDiv(length2 - q, ux));
    } else {
        lo = std::max(lo, ceilDiv(q - length2, -ux));
        hi = std::min(hi, floorDiv(q, -ux));
    }
    range.unite(ax + lo, ax + hi);
}

void widenedSpans(std::vector<RowSpan>& spans, const POINT* points, int count, bool closed, std::int64_t w)
{
    const std::int64_t reach = w / 2 + 1;
    auto capsule = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
        const bool dot = ax == bx && ay == by;
        for (std::int64_t y = std::min(ay, by) - reach; y <= std::max(ay, by) + reach; ++y) {
            Range range;
            discRow(range, ax, ay, y, w);
            if (!dot) {
                discRow(range, bx, by, y, w);
                slabRow(range, ax, ay, bx, by, y, w);
            }
            addSpan(spans, y, range.first, range.last);
        }
    };
    const int segments = count == 1 ? 1 : closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const POINT& p = points[i];
        const POINT& q = points[(i + 1) % count];
        capsule(clampCoordinate(p.x), clampCoordinate(p.y), clampCoordinate(q.x), clampCoordinate(q.y));
    }
}

} // namespace
} // namespace Kestrova::OS::Region

using namespace Kestrova::OS::Region;

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const std::int64_t l = clampCoordinate(std::min(left, right));
    const std::int64_t r = clampCoordinate(std::max(left, right));
    const std::int64_t t = clampCoordinate(std::min(top, bottom));
    const std::int64_t b = clampCoordinate(std::max(top, bottom));
    std::vector<RowSpan> spans;
    try {
        if (l < r && t < b)
            ellipseSpans(spans, l, t, r, b);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
    return regionOrNoMemory(spans);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if ((fillMode != ALTERNATE && fillMode != WINDING) || count < 0 || (count > 0 && !points)) {
        errno = EINVAL;
        return nullptr;
    }
    std::vector<RowSpan> spans;
    try {
        if (count >= 3)
            polygonSpans(spans, points, count, fillMode);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
    return regionOrNoMemory(spans);
}

HRGN CreateWidenedPathRgn(const POINT* points, int count, bool closed, int width)
{
    if (width < 1 || count < 1 || !points) {
        errno = EINVAL;
        return nullptr;
    }
    std::vector<RowSpan> spans;
    try {
        widenedSpans(spans, points, count, closed, std::min<std::int64_t>(width, regionLimit));
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
    return regionOrNoMemory(spans);
}
