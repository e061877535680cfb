// The region layer beside its peers: bare pixman (what the layer stands on)
// and Qt's QRegion and path stroker. The large regions are the rectangles of
// 4K noise (runs of random length on 3840-pixel rows), as a magic-wand
// selection of a noisy scan gives them.
#include "os/region/region.h"

#include <pixman.h>

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygon>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The frame the noise rows and the drawn shapes below are laid out on: columns 0 to 3839, rows 0
// to 2159.
constexpr int width4k = 3840;
constexpr int height4k = 2160;

// count rectangles of noise runs in band order, starting at row top.
std::vector<RECT> noiseRects(std::size_t count, unsigned seed, int top = 0)
{
    // The generator is seeded from the argument alone, so equal arguments give equal rectangles.
    // The peers of a group depend on this: each union benchmark passes seed 1 and measures the
    // same input.
    std::mt19937 rng(seed);
    // With p = 0.125 a draw averages 7 and may be 0, so a run (1 + draw) averages 8 pixels and so
    // does a gap. A row then holds about 240 rectangles, and 100000 of them fill about 417 rows.
    std::geometric_distribution<int> run(0.125);
    std::vector<RECT> rects;
    // Past row 2159 the rows would start again at 0 and break the band order that setRects needs.
    // The counts used here stay far from that: 100000 rectangles from row 100 end near row 517.
    for (int y = top; rects.size() < count; y = (y + 1) % height4k) {
        int x = run(rng);
        while (rects.size() < count) {
            const int length = 1 + run(rng);
            // A run that would pass the right edge is dropped, not cut, and ends its row; one that
            // ends exactly at 3840 is kept.
            if (x + length > width4k)
                break;
            rects.push_back({x, y, x + length, y + 1});
            // The added 1 keeps at least one blank pixel between runs, so neighbours on a row
            // never touch and cannot merge. With x = 3, length = 5 and a draw of 2, the rectangle
            // covers columns 3 to 7 and the next starts at 11.
            x += length + 1 + run(rng);
        }
    }
    return rects;
}

// Lays the rectangles out as one RGNDATA block: a 32-byte header, then 16 bytes per rectangle, so
// 10000 rectangles take 160032 bytes.
std::vector<unsigned char> regionData(const std::vector<RECT>& rects)
{
    std::vector<unsigned char> bytes(32 + 16 * rects.size());
    // The bound spans the whole 32-bit range instead of being computed from the rectangles. The
    // count and the byte size must agree with what the second memcpy puts behind the header.
    const RGNDATAHEADER h{32,
                          RDH_RECTANGLES,
                          std::uint32_t(rects.size()),
                          std::uint32_t(16 * rects.size()),
                          {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}};
    std::memcpy(bytes.data(), &h, 32);
    std::memcpy(bytes.data() + 32, rects.data(), 16 * rects.size());
    return bytes;
}

HRGN regionOf(const std::vector<RECT>& rects)
{
    const auto bytes = regionData(rects);
    // The block only has to live through this call. The caller owns the handle and ends it with
    // DeleteObject.
    return ExtCreateRegion(nullptr, std::uint32_t(bytes.size()), reinterpret_cast<const RGNDATA*>(bytes.data()));
}

std::vector<QRect> qrects(const std::vector<RECT>& rects)
{
    std::vector<QRect> q;
    q.reserve(rects.size());
    // A RECT's right and bottom lie outside it, while QRect's corner points are both inside, hence
    // the - 1. The RECT {3, 7, 8, 8} becomes the corners (3, 7) and (7, 7), still 5 wide and 1
    // high.
    for (const RECT& r : rects)
        q.emplace_back(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    return q;
}

QRegion qregionOf(const std::vector<RECT>& rects)
{
    const auto q = qrects(rects);
    QRegion r;
    // setRects takes the list as already sorted by row and column, without overlaps; noiseRects
    // delivers it that way, and any other source must too.
    r.setRects(q.data(), int(q.size()));
    return r;
}

// Initialises the region, so it must be given raw storage: a region already in use would leak its
// data. The caller ends it with pixman_region32_fini. The cast relies on RECT having the four
// 32-bit fields of a pixman box in the same order.
void pixmanOf(pixman_region32_t* region, const std::vector<RECT>& rects)
{
    pixman_region32_init_rects(region, reinterpret_cast<const pixman_box32_t*>(rects.data()), int(rects.size()));
}

// --- Union of many rectangles ----------------------------------------------

void BM_Union_ExtCreateRegion(benchmark::State& state)
{
    // The block is built before the loop, so only making and deleting the region is timed.
    const auto bytes = regionData(noiseRects(std::size_t(state.range(0)), 1));
    for (auto _ : state) {
        HRGN r = ExtCreateRegion(nullptr, std::uint32_t(bytes.size()), reinterpret_cast<const RGNDATA*>(bytes.data()));
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_Union_ExtCreateRegion)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Union_PixmanInitRects(benchmark::State& state)
{
    const auto rects = noiseRects(std::size_t(state.range(0)), 1);
    for (auto _ : state) {
        pixman_region32_t r;
        pixmanOf(&r, rects);
        benchmark::DoNotOptimize(r);
        // The release is timed here as well, as DeleteObject and QRegion's destructor are in the
        // peers.
        pixman_region32_fini(&r);
    }
}
BENCHMARK(BM_Union_PixmanInitRects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Union_QRegionSetRects(benchmark::State& state)
{
    const auto q = qrects(noiseRects(std::size_t(state.range(0)), 1));
    for (auto _ : state) {
        QRegion r;
        r.setRects(q.data(), int(q.size()));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Union_QRegionSetRects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One CombineRgn per rectangle, as a rectangle-by-rectangle builder would.
void BM_Union_OneByOne(benchmark::State& state)
{
    const auto rects = noiseRects(std::size_t(state.range(0)), 1);
    for (auto _ : state) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& x : rects) {
            HRGN part = CreateRectRgn(x.left, x.top, x.right, x.bottom);
            // The region is both operand and result, so each call works on everything gathered so
            // far, up to 9999 rectangles at the last of 10000.
            CombineRgn(r, r, part, RGN_OR);
            DeleteObject(part);
        }
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_Union_OneByOne)->Arg(10000)->Unit(benchmark::kMillisecond);

// --- Combining two 10^5-rectangle regions ----------------------------------

struct TwoRegions {
    std::vector<RECT> a = noiseRects(100000, 2);
    // Another seed and a start at row 100 make the two regions overlap only in part: a fills about
    // rows 0 to 417, b about rows 100 to 517. Every mode thus meets rows of one region alone and
    // rows of both.
    std::vector<RECT> b = noiseRects(100000, 3, 100);
};
const TwoRegions& twoRegions()
{
    // Built on the first call and then shared by the combining benchmarks. They call it before
    // their loops, so the generation is not timed.
    static const TwoRegions regions;
    return regions;
}

void BM_Combine_CombineRgn(benchmark::State& state)
{
    const int mode = int(state.range(0));
    HRGN a = regionOf(twoRegions().a);
    HRGN b = regionOf(twoRegions().b);
    // CombineRgn needs an existing region to write into. This one is reused by every iteration, so
    // its making and final release stay out of the time.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(CombineRgn(out, a, b, mode));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
}
BENCHMARK(BM_Combine_CombineRgn)->ArgName("mode")->DenseRange(RGN_AND, RGN_COPY)->Unit(benchmark::kMillisecond);

void BM_Combine_Pixman(benchmark::State& state)
{
    const int mode = int(state.range(0));
    pixman_region32_t a, b, out, t1, t2;
    pixmanOf(&a, twoRegions().a);
    pixmanOf(&b, twoRegions().b);
    pixman_region32_init(&out);
    pixman_region32_init(&t1);
    pixman_region32_init(&t2);
    for (auto _ : state) {
        switch (mode) {
        case RGN_AND: pixman_region32_intersect(&out, &a, &b); break;
        case RGN_OR: pixman_region32_union(&out, &a, &b); break;
        // Built from two differences, which is what t1 and t2 are for: columns 0-3 against 2-5
        // leave 0-1 and 4-5, and their union is the result.
        case RGN_XOR:
            pixman_region32_subtract(&t1, &a, &b);
            pixman_region32_subtract(&t2, &b, &a);
            pixman_region32_union(&out, &t1, &t2);
            break;
        case RGN_DIFF: pixman_region32_subtract(&out, &a, &b); break;
        default: pixman_region32_copy(&out, &a);
        }
        benchmark::DoNotOptimize(out);
    }
    // All five were initialised, so all five are released, also in the modes that never touched t1
    // and t2.
    for (auto* r : {&a, &b, &out, &t1, &t2})
        pixman_region32_fini(r);
}
BENCHMARK(BM_Combine_Pixman)->ArgName("mode")->DenseRange(RGN_AND, RGN_COPY)->Unit(benchmark::kMillisecond);

void BM_Combine_QRegion(benchmark::State& state)
{
    const int mode = int(state.range(0));
    const QRegion a = qregionOf(twoRegions().a);
    const QRegion b = qregionOf(twoRegions().b);
    for (auto _ : state) {
        // The result is a new object in each iteration, so its release is timed, unlike in the two
        // peers, which write into a kept region.
        QRegion out = mode == RGN_AND   ? a.intersected(b)
                      : mode == RGN_OR  ? a.united(b)
                      : mode == RGN_XOR ? a.xored(b)
                                        : a.subtracted(b);
        benchmark::DoNotOptimize(out);
    }
}
// The range must end at RGN_DIFF: RGN_COPY would fall into the last branch above and be measured
// as a subtraction.
BENCHMARK(BM_Combine_QRegion)->ArgName("mode")->DenseRange(RGN_AND, RGN_DIFF)->Unit(benchmark::kMillisecond);

// --- Region data ------------------------------------------------------------

void BM_Data_GetRegionData(benchmark::State& state)
{
    HRGN r = regionOf(noiseRects(100000, 4));
    // The call without a buffer answers the size needed, and the loop then fills a buffer of just
    // that size.
    std::vector<unsigned char> buffer(GetRegionData(r, 0, nullptr));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GetRegionData(r, std::uint32_t(buffer.size()), reinterpret_cast<RGNDATA*>(buffer.data())));
    state.SetBytesProcessed(std::int64_t(state.iterations() * buffer.size()));
    DeleteObject(r);
}
BENCHMARK(BM_Data_GetRegionData)->Unit(benchmark::kMicrosecond);

void BM_Data_Memcpy(benchmark::State& state)
{
    HRGN r = regionOf(noiseRects(100000, 4));
    std::vector<unsigned char> source(GetRegionData(r, 0, nullptr));
    // Fills the source once with the same region's data, so the copy moves as many bytes as
    // GetRegionData writes and the two throughputs compare directly.
    GetRegionData(r, std::uint32_t(source.size()), reinterpret_cast<RGNDATA*>(source.data()));
    std::vector<unsigned char> buffer(source.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), source.data(), source.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * buffer.size()));
    DeleteObject(r);
}
BENCHMARK(BM_Data_Memcpy)->Unit(benchmark::kMicrosecond);

// --- 4K shapes ----------------------------------------------------------------

// A lasso-like closed outline over the 4K frame: a wobbly star of n points.
std::vector<POINT> lasso(int n)
{
    std::vector<POINT> p;
    for (int i = 0; i < n; ++i) {
        // The angle stops one step short of the full turn, so the first point is not repeated and
        // the polygon's fill closes the outline.
        const double a = 2 * M_PI * i / n;
        // The base radius is 972, and the two waves keep it between 583 and 1361. Point 0 has
        // angle 0 and radius 972, which the 1.6 stretch puts at (3475, 1080).
        const double r = 0.45 * height4k * (1 + 0.3 * std::sin(7 * a) + 0.1 * std::sin(31 * a));
        p.push_back({int(width4k / 2 + 1.6 * r * std::cos(a)), int(height4k / 2 + r * std::sin(a))});
    }
    return p;
}

// An open pen polyline across the frame.
std::vector<POINT> polyline(int n)
{
    std::vector<POINT> p;
    for (int i = 0; i < n; ++i) {
        // Runs from 0 to 1 with both ends included, so n must be at least 2. Over that span x goes
        // from 40 to 3800, and y swings four and a half waves within 216 to 1944.
        const double t = double(i) / (n - 1);
        p.push_back({int(40 + t * (width4k - 80)), int(height4k / 2 + 0.4 * height4k * std::sin(9 * M_PI * t))});
    }
    return p;
}

QPolygon qpolygon(const std::vector<POINT>& p)
{
    QPolygon q;
    for (const POINT& x : p)
        q << QPoint(x.x, x.y);
    return q;
}

void BM_Shape_Ellipse(benchmark::State& state)
{
    for (auto _ : state) {
        HRGN r = CreateEllipticRgn(0, 0, width4k, height4k);
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_Shape_Ellipse)->Unit(benchmark::kMicrosecond);

void BM_Shape_QRegionEllipse(benchmark::State& state)
{
    for (auto _ : state) {
        QRegion r(QRect(0, 0, width4k, height4k), QRegion::Ellipse);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Shape_QRegionEllipse)->Unit(benchmark::kMicrosecond);

void BM_Shape_Polygon(benchmark::State& state)
{
    const auto p = lasso(2000);
    for (auto _ : state) {
        HRGN r = CreatePolygonRgn(p.data(), int(p.size()), ALTERNATE);
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_Shape_Polygon)->Unit(benchmark::kMicrosecond);

void BM_Shape_QRegionPolygon(benchmark::State& state)
{
    const QPolygon q = qpolygon(lasso(2000));
    for (auto _ : state) {
        // Odd-even is the counterpart of ALTERNATE in the benchmark above; the two rules must
        // change together.
        QRegion r(q, Qt::OddEvenFill);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Shape_QRegionPolygon)->Unit(benchmark::kMicrosecond);

void BM_Shape_Widened(benchmark::State& state)
{
    const auto p = polyline(500);
    for (auto _ : state) {
        HRGN r = CreateWidenedPathRgn(p.data(), int(p.size()), false, int(state.range(0)));
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_Shape_Widened)->ArgName("width")->Arg(5)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_Shape_QPainterPathStroker(benchmark::State& state)
{
    const QPolygon q = qpolygon(polyline(500));
    QPainterPath path;
    // addPolygon leaves the path open, so the stroke gets a round cap at each end instead of a
    // joining segment.
    path.addPolygon(QPolygonF(q));
    QPainterPathStroker stroker;
    stroker.setWidth(double(state.range(0)));
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (auto _ : state) {
        const QPainterPath stroke = stroker.createStroke(path);
        // The stroke's outline can overlap itself at joins and tight bends. The winding rule keeps
        // those places filled, where odd-even would punch holes. Turning the outline into an
        // integer polygon is part of the time.
        QRegion r(stroke.toFillPolygon().toPolygon(), Qt::WindingFill);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Shape_QPainterPathStroker)->ArgName("width")->Arg(5)->Arg(40)->Unit(benchmark::kMicrosecond);

// --- Outlines -------------------------------------------------------------------

void BM_Outline_GetRgnOutline(benchmark::State& state)
{
    // The same seed as in the QPainterPath peer below, so both trace the same rectangles.
    HRGN r = regionOf(noiseRects(std::size_t(state.range(0)), 5));
    std::vector<std::vector<POINT>> loops;
    for (auto _ : state) {
        GetRgnOutline(r, loops);
        benchmark::DoNotOptimize(loops.data());
    }
    DeleteObject(r);
}
BENCHMARK(BM_Outline_GetRgnOutline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Outline_QPainterPathSimplified(benchmark::State& state)
{
    QPainterPath path;
    for (const RECT& x : noiseRects(std::size_t(state.range(0)), 5))
        path.addRect(x.left, x.top, x.right - x.left, x.bottom - x.top);
    for (auto _ : state) {
        QPainterPath outline = path.simplified();
        benchmark::DoNotOptimize(outline);
    }
}
// One iteration per size, so each reported time is a single sample and not an average.
BENCHMARK(BM_Outline_QPainterPathSimplified)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
