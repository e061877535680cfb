// Ellipse, polygon and widened-path regions against per-pixel references
// of their rules, each pixel decided on its own.
#include "region_grid.h"

#include <cerrno>
#include <random>

using namespace regiontest;

namespace {

using i128 = __int128;

// --- Ellipse: centre inside or on the inscribed ellipse of [l, r) x [t, b).
Grid ellipseReference(const Grid& window, int l, int t, int r, int b)
{
    Grid g = window;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            // (2x + 1 - l - r)^2 / (r - l)^2 + (2y + 1 - t - b)^2 / (b - t)^2 <= 1
            const i128 dx = 2 * x + 1 - l - r, dy = 2 * y + 1 - t - b, a = r - l, c = b - t;
            if (dx * dx * c * c + dy * dy * a * a <= a * a * c * c)
                g.fill({x, y, x + 1, y + 1});
        }
    return g;
}

// --- Polygon: the winding at a pixel centre counts the edges crossed at or
// left of it; vertices are pixel corners.
Grid polygonReference(const Grid& window, const std::vector<POINT>& p, int mode)
{
    Grid g = window;
    if (p.size() < 3)
        return g;
    for (int y = window.y0; y < window.y0 + window.height; ++y)
        for (int x = window.x0; x < window.x0 + window.width; ++x) {
            int winding = 0;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const POINT a = p[i], b = p[(i + 1) % p.size()];
                if (a.y == b.y)
                    continue;
                const bool down = a.y < b.y;
                const POINT lo = down ? a : b, hi = down ? b : a;
                // Centre (x + 1/2, y + 1/2) in doubled units.
                const i128 cy = 2 * y + 1, cx = 2 * x + 1;
                if (!(2 * lo.y < cy && cy < 2 * hi.y))
                    continue;
                // crossing x (doubled) = 2 lo.x + (cy - 2 lo.y) (hi.x - lo.x) / (hi.y - lo.y) <= cx
                const i128 dyv = hi.y - lo.y;
                if (2 * lo.x * dyv + (cy - 2 * lo.y) * (hi.x - lo.x) <= cx * dyv)
                    winding += down ? 1 : -1;
            }
            if (mode == ALTERNATE ? (winding & 1) : winding != 0)
                g.fill({x, y, x + 1, y + 1});
        }
    return g;
}

// --- Widened path: the pixel centre p lies within w / 2 of a segment; at
// exactly w / 2 it belongs when the normal p - q (q the nearest point)
// points left, or straight up.
bool nearSegment(i128 px, i128 py, POINT a, POINT b, i128 w)
{
    const i128 ux = b.x - a.x, uy = b.y - a.y, vx = px - a.x, vy = py - a.y;
    const i128 l2 = ux * ux + uy * uy, dot = vx * ux + vy * uy;
    i128 lhs, rhs, nx, ny; // compare 4 d^2 * den with w^2 * den
    if (l2 == 0 || dot <= 0) {
        lhs = 4 * (vx * vx + vy * vy);
        rhs = w * w;
        nx = vx;
        ny = vy;
    } else if (dot >= l2) {
        const i128 bx = px - b.x, by = py - b.y;
        lhs = 4 * (bx * bx + by * by);
        rhs = w * w;
        nx = bx;
        ny = by;
    } else {
        const i128 cross = vx * uy - vy * ux;
        lhs = 4 * cross * cross;
        rhs = w * w * l2;
        // p - q scaled by l2: v l2 - dot u.
        nx = vx * l2 - dot * ux;
        ny = vy * l2 - dot * uy;
    }
    return lhs < rhs || (lhs == rhs && (nx < 0 || (nx == 0 && ny < 0)));
}

Grid widenReference(const Grid& window, const std::vector<POINT>& p, bool closed, int w)
{
    Grid g = window;
    const std::size_t segments = p.size() == 1 ? 1 : closed ? p.size() : p.size() - 1;
    for (int y = window.y0; y < window.y0 + window.height; ++y)
        for (int x = window.x0; x < window.x0 + window.width; ++x)
            for (std::size_t i = 0; i < segments; ++i)
                if (nearSegment(x, y, p[i], p[(i + 1) % p.size()], w)) {
                    g.fill({x, y, x + 1, y + 1});
                    break;
                }
    return g;
}

} // namespace

TEST(EllipseRegion, MatchesThePixelCentreRule)
{
    const Grid window(-2, -2, 40, 40);
    struct Box {
        int l, t, r, b;
    };
    std::vector<Box> boxes{{5, 5, 6, 6},   {5, 5, 7, 7},  {0, 0, 11, 2}, {0, 0, 2, 11}, {3, 3, 10, 10},
                           {3, 3, 11, 11}, {1, 2, 30, 9}, {2, 3, 8, 10}, {7, 9, 3, 4},  {0, 0, 38, 37},
                           {4, 4, 4, 9},   {4, 4, 9, 4},  {9, 9, 4, 4}};
    std::mt19937 rng(109);
    std::uniform_int_distribution<int> coord(-2, 40);
    for (int i = 0; i < 60; ++i)
        boxes.push_back({coord(rng), coord(rng), coord(rng), coord(rng)});
    for (const Box& box : boxes) {
        Owned region(CreateEllipticRgn(box.l, box.t, box.r, box.b));
        ASSERT_NE(region.h, nullptr);
        const Grid expected = ellipseReference(window, box.l, box.t, box.r, box.b);
        const Grid got = gridOf(region, window);
        EXPECT_EQ(got, expected) << box.l << "," << box.t << "," << box.r << "," << box.b << "\n" << got.picture();
    }
}

TEST(EllipseRegion, TheDragBoxesOfTheEllipseTool)
{
    const Grid window(0, 0, 12, 12);
    // The forward drag (2, 3) to (6, 8) builds the box (2, 3, 8, 10), the
    // backward one (7, 9, 3, 4), which is the box (3, 4, 7, 9).
    Owned forward(CreateEllipticRgn(2, 3, 8, 10));
    Owned backward(CreateEllipticRgn(7, 9, 3, 4));
    Owned ordered(CreateEllipticRgn(3, 4, 7, 9));
    EXPECT_EQ(gridOf(backward, window), gridOf(ordered, window));
    RECT r{};
    EXPECT_NE(GetRgnBox(forward, &r), NULLREGION);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.bottom, 10);
    // Tiny boxes: one pixel, and 2 x 2 is the full square.
    Owned one(CreateEllipticRgn(5, 5, 6, 6));
    EXPECT_EQ(gridOf(one, window).count(), 1);
    Owned four(CreateEllipticRgn(5, 5, 7, 7));
    EXPECT_EQ(gridOf(four, window).count(), 4);
}

TEST(PolygonRegion, MatchesTheFillRules)
{
    const Grid window(-2, -2, 42, 42);
    std::vector<std::vector<POINT>> shapes{
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{20, 0}, {31, 36}, {1, 14}, {39, 14}, {8, 36}}, // pentagram
        {{0, 0}, {7, 3}, {2, 9}},
        {{5, 1}, {30, 1}, {30, 30}, {5, 30}, {5, 10}, {20, 10}, {20, 20}, {12, 20}, {12, 5}, {5, 5}},
        {{0, 0}, {20, 20}, {20, 0}, {0, 20}}, // bow tie
        {{3, 3}, {3, 3}, {9, 9}},             // degenerate
    };
    std::mt19937 rng(13109);
    std::uniform_int_distribution<int> coord(-2, 42);
    for (int i = 0; i < 40; ++i) {
        std::vector<POINT> p(std::size_t(3 + i % 9));
        for (POINT& q : p)
            q = {coord(rng), coord(rng)};
        shapes.push_back(p);
    }
    for (const auto& p : shapes)
        for (int mode : {ALTERNATE, WINDING}) {
            Owned region(CreatePolygonRgn(p.data(), int(p.size()), mode));
            ASSERT_NE(region.h, nullptr);
            const Grid got = gridOf(region, window);
            EXPECT_EQ(got, polygonReference(window, p, mode)) << "mode " << mode << "\n" << got.picture();
        }
}

TEST(PolygonRegion, PartsCasesAndRefusals)
{
    const Grid window(-2, -2, 42, 42);
    // The square (0, 0)-(10, 10) gives the box (0, 0, 10, 10).
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    Owned sq(CreatePolygonRgn(square, 4, ALTERNATE));
    RECT r{};
    EXPECT_EQ(GetRgnBox(sq, &r), SIMPLEREGION);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 10);

    // The pentagram's centre: empty under ALTERNATE, full under WINDING.
    const POINT star[] = {{20, 0}, {31, 36}, {1, 14}, {39, 14}, {8, 36}};
    Owned even(CreatePolygonRgn(star, 5, ALTERNATE));
    Owned winding(CreatePolygonRgn(star, 5, WINDING));
    EXPECT_FALSE(gridOf(even, window).get(20, 20));
    EXPECT_TRUE(gridOf(winding, window).get(20, 20));
    EXPECT_TRUE(gridOf(even, window).get(20, 5));

    // Fewer than three points give the empty region.
    for (int n : {0, 1, 2}) {
        Owned few(CreatePolygonRgn(square, n, ALTERNATE));
        ASSERT_NE(few.h, nullptr);
        EXPECT_TRUE(regionRects(few).empty());
    }
    errno = 0;
    EXPECT_EQ(CreatePolygonRgn(square, 4, 3), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST(WidenedRegion, MatchesTheDistanceRule)
{
    const Grid window(-6, -6, 46, 46);
    const std::vector<std::vector<POINT>> paths{
        {{5, 20}, {35, 20}},                     // horizontal
        {{20, 5}, {20, 35}},                     // vertical
        {{5, 5}, {35, 35}},                      // diagonal
        {{5, 30}, {35, 13}},                     // shallow
        {{20, 20}},                              // dot
        {{20, 20}, {20, 20}},                    // zero-length segment
        {{5, 5}, {35, 35}, {35, 5}, {5, 35}},    // self-crossing
        {{10, 10}, {30, 12}, {25, 30}, {8, 26}}, // turns
    };
    for (const auto& p : paths)
        for (int w = 1; w <= 6; ++w)
            for (bool closed : {false, true}) {
                Owned region(CreateWidenedPathRgn(p.data(), int(p.size()), closed, w));
                ASSERT_NE(region.h, nullptr);
                const Grid got = gridOf(region, window);
                EXPECT_EQ(got, widenReference(window, p, closed, w))
                    << "width " << w << " closed " << closed << " from " << p[0].x << "," << p[0].y << "\n"
                    << got.picture();
            }
}

TEST(WidenedRegion, StraightStrokesAreExactlyTheWidthAcross)
{
    const Grid window(-10, -10, 50, 50);
    const POINT h[] = {{0, 20}, {30, 20}};
    const POINT v[] = {{20, 0}, {20, 30}};
    for (int w = 1; w <= 9; ++w) {
        Owned hr(CreateWidenedPathRgn(h, 2, false, w));
        Owned vr(CreateWidenedPathRgn(v, 2, false, w));
        const Grid hg = gridOf(hr, window), vg = gridOf(vr, window);
        int across = 0, along = 0;
        for (int y = -10; y < 50; ++y)
            across += hg.get(15, y);
        for (int x = -10; x < 50; ++x)
            along += vg.get(x, 15);
        EXPECT_EQ(across, w);
        EXPECT_EQ(along, w);
    }
    // Width 1 is the one-pixel line, and a single point a single pixel.
    const POINT d[] = {{0, 0}, {10, 10}};
    Owned diagonal(CreateWidenedPathRgn(d, 2, false, 1));
    EXPECT_EQ(gridOf(diagonal, window).count(), 11);
    Owned dot(CreateWidenedPathRgn(d, 1, false, 1));
    EXPECT_EQ(gridOf(dot, window).count(), 1);
}

TEST(WidenedRegion, CrossingsHaveNoHolesAndClosedPolygonsAreHollow)
{
    const Grid window(-6, -6, 46, 46);
    const POINT cross[] = {{5, 5}, {35, 35}, {35, 5}, {5, 35}};
    Owned crossing(CreateWidenedPathRgn(cross, 4, false, 3));
    EXPECT_TRUE(gridOf(crossing, window).get(20, 20));
    const POINT square[] = {{5, 5}, {35, 5}, {35, 35}, {5, 35}};
    Owned outline(CreateWidenedPathRgn(square, 4, true, 4));
    const Grid g = gridOf(outline, window);
    EXPECT_FALSE(g.get(20, 20));
    EXPECT_TRUE(g.get(5, 20));  // the closing edge is there
    EXPECT_TRUE(g.get(20, 35)); // and the others
    errno = 0;
    EXPECT_EQ(CreateWidenedPathRgn(square, 4, true, 0), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(CreateWidenedPathRgn(square, 0, true, 3), nullptr);
}
