// The raster steps of the scan import against plain scalar rules, at this
// program's level: line dust, even density, line density, the paint
// binarisation and dust, and the line repair.
#include "lib/simd/image/import/line_convert.h"
#include "lib/simd/image/import/line_repair.h"
#include "lib/simd/image/import/paint_convert.h"
#include "lib/simd/support/pixel_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

namespace {

using namespace SIMD::Raster;
using namespace SIMD::Raster::Import;
using Kestrova::ImportOption;
using RasterTest::Grid;

constexpr std::uint32_t W = 0xFFFFFFFFu, K = 0xFF000000u, R = 0xFFFF0000u, B = 0xFF0000FFu;

template <class Image, class T>
void put(Image& image, const Grid<T>& grid)
{
    image.release();
    image.create(SIMD::Size(grid.width, grid.height));
    RasterTest::store(grid, image.source());
}

template <class Image>
auto take(const Image& image)
{
    return RasterTest::load(image.source());
}

struct Progress : import_progress_interface {
    std::int32_t steps = 0;
    std::int32_t stopAfter = 1 << 30;
    void step(const std::int32_t& n) override { steps += n; }
    bool goOn() override { return steps < stopAfter; }
};

// ------------------------------------------------------------- line dust

// Naive: 4-connected blobs of non-white, removed when their box is at most
// N x N and they have at most N pixels.
Grid<std::uint8_t> dustReference(Grid<std::uint8_t> g, std::int32_t n)
{
    Grid<std::uint8_t> seen(g.width, g.height, 0);
    for (std::int32_t y = 0; y < g.height; ++y)
        for (std::int32_t x = 0; x < g.width; ++x) {
            if (g.at(x, y) == 255 || seen.at(x, y))
                continue;
            std::vector<std::pair<int, int>> blob{{x, y}};
            seen.at(x, y) = 1;
            for (std::size_t i = 0; i < blob.size(); ++i) {
                const auto [px, py] = blob[i];
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int qx = px + dx, qy = py + dy;
                    if (g.contains(qx, qy) && g.at(qx, qy) != 255 && !seen.at(qx, qy)) {
                        seen.at(qx, qy) = 1;
                        blob.push_back({qx, qy});
                    }
                }
            }
            int x0 = x, x1 = x, y0 = y, y1 = y;
            for (auto [px, py] : blob) {
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
            }
            if (x1 - x0 + 1 <= n && y1 - y0 + 1 <= n && std::int32_t(blob.size()) <= n)
                for (auto [px, py] : blob)
                    g.at(px, py) = 255;
        }
    return g;
}

Grid<std::uint8_t> runDust(const Grid<std::uint8_t>& in, std::int32_t n)
{
    Image8 line(false), scratch(false);
    put(line, in);
    scratch.create(SIMD::Size(in.width, in.height));
    ImportOption o;
    o.lineDustOn = true;
    o.lineDustSize = n;
    lineRemoveDust(line, scratch, o);
    return take(line);
}

TEST(ImportLineSteps, DustRemovesSmallBlobsOnly)
{
    Grid<std::uint8_t> g(20, 12, 255);
    // An L of three pixels (box 2 x 2): removed.
    g.at(1, 1) = g.at(1, 2) = g.at(2, 2) = 10;
    // A straight 4 in an L (box 3 x 2, 4 pixels): stays.
    g.at(5, 1) = g.at(6, 1) = g.at(7, 1) = g.at(7, 2) = 20;
    // A 1 x 4 line: its box exceeds 3.
    for (int x = 10; x < 14; ++x)
        g.at(x, 1) = 30;
    // A 3 x 3 ring of 8 pixels.
    for (int y = 5; y < 8; ++y)
        for (int x = 5; x < 8; ++x)
            if (!(x == 6 && y == 6))
                g.at(x, y) = 40;
    const Grid<std::uint8_t> out = runDust(g, 3);
    EXPECT_EQ(out.at(1, 1), 255);
    EXPECT_EQ(out.at(2, 2), 255);
    EXPECT_EQ(out.at(5, 1), 20);
    EXPECT_EQ(out.at(10, 1), 30);
    EXPECT_EQ(out.at(5, 5), 40);
    EXPECT_EQ(out, dustReference(g, 3));
}

TEST(ImportLineSteps, DustJudgesEveryBlobPastTheLabelLimit)
{
    // 300 blobs in a grid of cells: the labels restart after 254.
    std::mt19937 rng(7);
    Grid<std::uint8_t> g(4 * 20, 4 * 15, 255);
    for (int cy = 0; cy < 15; ++cy)
        for (int cx = 0; cx < 20; ++cx) {
            const int size = 1 + int(rng() % 6);
            for (int i = 0; i < size; ++i)
                g.at(cx * 4 + int(rng() % 3), cy * 4 + int(rng() % 3)) = std::uint8_t(rng() % 200);
        }
    EXPECT_EQ(runDust(g, 3), dustReference(g, 3));
    EXPECT_EQ(runDust(g, 5), dustReference(g, 5));
}

// ---------------------------------------------------------- even density

Grid<std::uint8_t> evenReference(const Grid<std::uint8_t>& g, std::int32_t r)
{
    Grid<std::uint8_t> out = g;
    for (std::int32_t y = 0; y < g.height; ++y)
        for (std::int32_t x = 0; x < g.width; ++x) {
            const std::uint8_t v = g.at(x, y);
            if (v == 255)
                continue;
            std::uint8_t m = 255;
            for (int yy = std::max(0, y - r); yy <= std::min(g.height - 1, y + r); ++yy)
                for (int xx = std::max(0, x - r); xx <= std::min(g.width - 1, x + r); ++xx)
                    m = std::min(m, g.at(xx, yy));
            if (m != 255)
                out.at(x, y) = std::uint8_t(((65280 / (255 - m)) * (v - m)) >> 8);
        }
    return out;
}

TEST(ImportLineSteps, EvenDensityMatchesTheNaiveWindowMinimum)
{
    std::mt19937 rng(11);
    for (std::int32_t unit = 0; unit <= 3; ++unit)
        for (std::int32_t w : {1, 7, 33, 70}) {
            Grid<std::uint8_t> g(w, 23, 255);
            for (auto& p : g.pixels)
                if (rng() % 3 == 0)
                    p = std::uint8_t(rng() % 256);
            Image8 line(false), scratch(false);
            put(line, g);
            scratch.create(SIMD::Size(w, 23));
            ImportOption o;
            o.samplingUnit = unit;
            lineEvenDensity(line, scratch, o);
            EXPECT_EQ(take(line), evenReference(g, unit + 2)) << "unit " << unit << " width " << w;
        }
    // Drawing in a corner of a wide sheet: the squares stop at the drawn
    // bounds and at the image's edges alike.
    for (auto [x0, y0] : {std::pair{0, 0}, {120, 5}, {139, 33}, {64, 17}}) {
        Grid<std::uint8_t> g(140, 34, 255);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = x0 + dx, y = y0 + dy;
                if (x >= 0 && x < g.width && y >= 0 && y < g.height && rng() % 2)
                    g.at(x, y) = std::uint8_t(rng() % 250);
            }
        for (std::int32_t unit = 0; unit <= 3; ++unit) {
            Image8 line(false), scratch(false);
            put(line, g);
            scratch.create(SIMD::Size(g.width, g.height));
            ImportOption o;
            o.samplingUnit = unit;
            lineEvenDensity(line, scratch, o);
            EXPECT_EQ(take(line), evenReference(g, unit + 2)) << "at " << x0 << "," << y0 << " unit " << unit;
        }
    }
    // A sheet with no drawing (a scan's blank margin in the preview) has
    // bounds that hold no pixel: nothing changes, nothing is thrown.
    for (std::int32_t unit = 0; unit <= 3; ++unit) {
        const Grid<std::uint8_t> blank(45, 12, 255);
        Image8 line(false), scratch(false);
        put(line, blank);
        line.changed() = false;
        scratch.create(SIMD::Size(45, 12));
        ImportOption o;
        o.samplingUnit = unit;
        EXPECT_NO_THROW(lineEvenDensity(line, scratch, o)) << "unit " << unit;
        EXPECT_EQ(take(line), blank);
        EXPECT_FALSE(line.changed());
    }
    // A lone grey pixel is its own minimum.
    Grid<std::uint8_t> lone(9, 9, 255);
    lone.at(0, 0) = 200;
    EXPECT_EQ(evenReference(lone, 2).at(0, 0), 0);
}

TEST(ImportLineSteps, LineDensityTable)
{
    struct Case {
        std::int32_t density;
        std::uint8_t in, out;
    };
    for (const Case& c : {Case{1000, 200, 0}, Case{1000, 254, 0}, Case{-1000, 10, 255}, Case{1, 100, 100},
                          Case{5, 100, 100}, Case{6, 100, 99}, Case{-2, 100, 101}}) {
        Grid<std::uint8_t> g(5, 2, 255);
        g.at(2, 1) = c.in;
        Image8 line(false), scratch(false);
        put(line, g);
        scratch.create(SIMD::Size(5, 2));
        ImportOption o;
        o.lineDensity = c.density;
        lineDensity(line, scratch, o);
        const Grid<std::uint8_t> out = take(line);
        EXPECT_EQ(out.at(2, 1), c.out) << "density " << c.density;
        EXPECT_EQ(out.at(0, 0), 255) << "density " << c.density;
    }
}

TEST(ImportLineSteps, SaturatedColoursGiveWhiteAndGreyStays)
{
    Grid<std::uint32_t> scan(4, 1, W);
    scan.at(0, 0) = R;
    scan.at(1, 0) = B;
    scan.at(2, 0) = 0xFF404040u;
    ImageARGB32 s(false);
    put(s, scan);
    Image8 line(false);
    line.create(SIMD::Size(4, 1));
    lineFromScan(line, s);
    ImageARGB32 out(false);
    out.create(SIMD::Size(4, 1));
    lineToARGB(out, line);
    const Grid<std::uint32_t> g = take(out);
    EXPECT_EQ(g.at(0, 0), W);
    EXPECT_EQ(g.at(1, 0), W);
    EXPECT_EQ(g.at(2, 0), 0xFF404040u);
}

// ----------------------------------------------------------------- paint

Grid<std::uint32_t> runBinarize(const Grid<std::uint32_t>& scan, const ImportOption& o)
{
    ImageARGB32 paint(false), a(false), b(false);
    put(paint, scan);
    a.create(SIMD::Size(scan.width, scan.height));
    b.create(SIMD::Size(scan.width, scan.height));
    paintBinarize(paint, a, b, o);
    return take(paint);
}

TEST(ImportPaintSteps, BinarizeWidthsAndChanges)
{
    // A light red (255, 100, 100) that only a wide red pass keeps.
    Grid<std::uint32_t> scan(3, 1, W);
    scan.at(0, 0) = 0xFFFF6464u;
    scan.at(1, 0) = 0xFF202020u;
    ImportOption o;
    for (auto& l : o.lineWidth)
        l.on = false;
    // All widths off: the black pass drops every colour.
    const Grid<std::uint32_t> white = runBinarize(scan, o);
    EXPECT_EQ(white.at(0, 0), W);
    // Red to black, black 50 and red 80 ... red 240: the red pass maps red
    // to white, so the wide red stroke never appears.
    o.lineWidth[0] = {true, 50};
    o.lineWidth[1] = {true, 240};
    o.colorChange[1] = {true, 0};
    const Grid<std::uint32_t> changed = runBinarize(scan, o);
    EXPECT_EQ(changed.at(0, 0), W);
    EXPECT_EQ(changed.at(1, 0), K);
    // Without the change the red pass draws it red.
    o.colorChange[1] = {false, 1};
    EXPECT_EQ(runBinarize(scan, o).at(0, 0), R);
    // Widths 0 and above 256 are held to 1..256.
    EXPECT_EQ(widthThreshold(0), 0);
    EXPECT_EQ(widthThreshold(300), 255);
    EXPECT_EQ(widthThreshold(210), 209);
}

TEST(ImportPaintSteps, DustTakesTheColourOfTheLineItTouches)
{
    // A red speck between a blue and a black line becomes blue; one by
    // black only becomes black; one alone white.
    Grid<std::uint32_t> g(12, 8, W);
    for (int y = 0; y < 5; ++y)
        g.at(0, y) = B, g.at(2, y) = K, g.at(6, y) = K;
    g.at(1, 1) = R;
    g.at(5, 1) = R;
    g.at(9, 7) = R;
    ImportOption o;
    o.paintDustOn = true;
    o.paintDustSize = 2;
    o.dustByTraceLines = 1;
    ImageARGB32 paint(false), a(false);
    put(paint, g);
    a.create(SIMD::Size(12, 8));
    paintRemoveDust(paint, a, o);
    Grid<std::uint32_t> out = take(paint);
    EXPECT_EQ(out.at(1, 1), B);
    EXPECT_EQ(out.at(5, 1), K);
    EXPECT_EQ(out.at(9, 7), W);
    EXPECT_EQ(out.at(2, 0), K);
    // Mode 0 deletes a speck of at most N pixels, keeps one larger.
    Grid<std::uint32_t> h(8, 3, W);
    h.at(1, 1) = h.at(2, 1) = R;
    h.at(5, 1) = h.at(6, 1) = h.at(7, 1) = R;
    o.dustByTraceLines = 0;
    put(paint, h);
    a.release();
    a.create(SIMD::Size(8, 3));
    paintRemoveDust(paint, a, o);
    out = take(paint);
    EXPECT_EQ(out.at(1, 1), W);
    EXPECT_EQ(out.at(6, 1), R);
}

// ---------------------------------------------------------------- repair

// A horizontal line ending gap pixels before a vertical line, on a field
// closed at the top and bottom, so a join divides the white area in two.
Grid<std::uint32_t> gapFixture(std::int32_t gap)
{
    Grid<std::uint32_t> g(40, 30, W);
    for (int x = 0; x < 40; ++x)
        g.at(x, 0) = g.at(x, 29) = K;
    const int wall = 30;
    for (int y = 0; y < 30; ++y)
        g.at(wall, y) = K;
    for (int x = 0; x < wall - gap; ++x)
        g.at(x, 15) = K;
    return g;
}

std::int32_t countColour(const Grid<std::uint32_t>& g, std::uint32_t c)
{
    return std::int32_t(std::count(g.pixels.begin(), g.pixels.end(), c));
}

Grid<std::uint32_t> runRepair(const Grid<std::uint32_t>& in, ImportOption o, Progress& progress)
{
    ImageARGB32 image(false), work(false);
    put(image, in);
    work.create(SIMD::Size(in.width, in.height));
    o.repairOn = true;
    repairLines(image, work, nullptr, o, progress);
    return take(image);
}

TEST(ImportRepair, JoinsAGapWithinTheLimitOnly)
{
    ImportOption o;
    o.gapLength = 2; // gaps of up to 3 pixels
    o.exclusionWidth = 10;
    o.connectColor = Kestrova::TraceYellow;
    Progress p3;
    EXPECT_EQ(countColour(runRepair(gapFixture(3), o, p3), 0xFFFFFF00u), 3);
    EXPECT_EQ(p3.steps, 8);
    Progress p4;
    EXPECT_EQ(countColour(runRepair(gapFixture(4), o, p4), 0xFFFFFF00u), 0);
    // A join that closes a pocket of at most S pixels is not drawn.
    o.exclusionWidth = 100000;
    Progress pocket;
    EXPECT_EQ(countColour(runRepair(gapFixture(3), o, pocket), 0xFFFFFF00u), 0);
}

TEST(ImportRepair, ColoursAndCounts)
{
    EXPECT_EQ(repairJoinColor(5), 0xFFFF00FFu);
    EXPECT_EQ(repairVisitColor(0xFFFF00FFu), 0xFF00FFFFu);
    EXPECT_EQ(repairVisitColor(0xFFFFFF00u), 0xFFFF00FFu);
    EXPECT_EQ(repairJoinColor(9), 0xFFFFFF00u);
    ImportOption o;
    ImageARGB32 image(false);
    EXPECT_EQ(repairStepCount(o, image), 0);
    image.create(SIMD::Size(2, 2));
    o.repairOn = true;
    EXPECT_EQ(repairStepCount(o, image), 8);
    o.showIntermediate = true;
    EXPECT_EQ(repairStepCount(o, image), 9);
    // Magenta joins are visited in cyan and still drawn magenta.
    o.showIntermediate = false;
    o.gapLength = 2;
    o.exclusionWidth = 10;
    o.connectColor = Kestrova::TraceMagenta;
    Progress p;
    EXPECT_EQ(countColour(runRepair(gapFixture(3), o, p), 0xFFFF00FFu), 3);
    // A cancel before the last stage leaves the image untouched.
    Progress stopped;
    stopped.stopAfter = 4;
    EXPECT_EQ(runRepair(gapFixture(3), o, stopped), gapFixture(3));
}

} // namespace
