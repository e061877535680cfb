// The six flood fills against one naive 4-connected fill: random images of
// few colours at every width up to 130, seeds everywhere, targets at any
// row alignment; the refused seeds; span queues that outgrow their first
// room (and a growth that fails); one worker against eight on tall images.
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <vector>

using namespace SIMD::Raster;
using RasterTest::Grid;

// Allocations above a size fail while armed: the span queue's growth.
namespace {
std::atomic<std::size_t> failAllocationsAbove{0};
} // namespace

void* operator new(std::size_t size)
{
    const std::size_t limit = failAllocationsAbove.load(std::memory_order_relaxed);
    if (limit != 0 && size > limit)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

enum class Form { Plain, Bounded, Into, BoundedInto };

struct FormCase {
    const char* name;
    Form form;
};

const std::vector<FormCase> forms8{{"solidFill8", Form::Plain}, {"solidFill8Where", Form::Bounded}};
const std::vector<FormCase> forms32{{"solidFill", Form::Plain},
                                    {"solidFillWhere", Form::Bounded},
                                    {"solidFillInto", Form::Into},
                                    {"solidFillIntoWhere", Form::BoundedInto}};

bool isBounded(Form f) { return f == Form::Bounded || f == Form::BoundedInto; }
bool isInto(Form f) { return f == Form::Into || f == Form::BoundedInto; }

template <class Pixel>
struct Scene {
    Grid<Pixel> target, boundary, source;
};

// The naive fill: the seed tests of the entries, then a depth-first walk
// over the 4 neighbours that writes the fill value into every pixel that
// passes the form's test when reached.
template <class Pixel>
SIMD::Rect referenceFill(Form form, Scene<Pixel>& scene, std::int32_t x, std::int32_t y, Pixel fill)
{
    constexpr Pixel allOnes = Pixel(~Pixel(0));
    Grid<Pixel>& d = scene.target;
    if (!d.contains(x, y))
        return SIMD::Rect();
    if (isBounded(form) && scene.boundary.at(x, y) != allOnes)
        return SIMD::Rect();
    const Pixel region = isInto(form) ? scene.source.at(x, y) : d.at(x, y);
    if (isInto(form) ? d.at(x, y) == fill : region == fill)
        return SIMD::Rect();
    const auto passes = [&](std::int32_t px, std::int32_t py) {
        if (isBounded(form) && scene.boundary.at(px, py) != allOnes)
            return false;
        return isInto(form) ? scene.source.at(px, py) == region && d.at(px, py) != fill : d.at(px, py) == region;
    };
    std::int32_t left = x, top = y, right = x, bottom = y;
    std::vector<std::pair<std::int32_t, std::int32_t>> pending{{x, y}};
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        if (!d.contains(px, py) || !passes(px, py))
            continue;
        d.at(px, py) = fill;
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
        pending.insert(pending.end(), {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}});
    }
    return SIMD::Rect(left, top, right, bottom);
}

template <class Pixel>
SIMD::Rect runForm(Form form, ImageSource<Pixel, 1>& target, const SIMD::Point& seed, Pixel fill,
                   const ImageSource<Pixel, 1>& boundary, const ImageSource<Pixel, 1>& source)
{
    if constexpr (sizeof(Pixel) == 1) {
        (void)source;
        return form == Form::Plain ? solidFill8(target, seed, fill) : solidFill8Where(target, seed, fill, boundary);
    } else {
        switch (form) {
        case Form::Plain: return solidFill(target, seed, fill);
        case Form::Bounded: return solidFillWhere(target, seed, fill, boundary);
        case Form::Into: return solidFillInto(target, seed, fill, source);
        case Form::BoundedInto: return solidFillIntoWhere(target, seed, fill, source, boundary);
        }
        return SIMD::Rect();
    }
}

bool sameRect(const SIMD::Rect& a, const SIMD::Rect& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

std::string text(const SIMD::Rect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " + std::to_string(r.right()) + ", " +
           std::to_string(r.bottom()) + ")";
}

// Runs a form on images holding the scene (the 32-bit target as a view whose
// rows start skew pixels past a block boundary) and the naive fill on a
// copy; expects the same pixels and Rect.
template <class Pixel>
void expectFillMatches(const FormCase& form, const Scene<Pixel>& scene, const SIMD::Point& seed, Pixel fill,
                       std::int32_t skew, bool parallel, const std::string& where)
{
    auto boundary = RasterTest::makeImage(scene.boundary, parallel);
    auto source = RasterTest::makeImage(scene.source, parallel);
    SIMD::Rect result;
    Grid<Pixel> after;
    if constexpr (sizeof(Pixel) == 4) {
        RasterTest::SkewedView target(scene.target, skew, 3, parallel);
        result = runForm<Pixel>(form.form, *target.view, seed, fill, *boundary, *source);
        after = RasterTest::load(*target.view);
    } else {
        auto target = RasterTest::makeImage(scene.target, parallel);
        result = runForm<Pixel>(form.form, *target, seed, fill, *boundary, *source);
        after = RasterTest::load(*target);
    }
    Scene<Pixel> expected = scene;
    const SIMD::Rect expectedRect = referenceFill(form.form, expected, seed.x(), seed.y(), fill);
    ASSERT_TRUE(sameRect(result, expectedRect))
        << form.name << " " << where << ": " << text(result) << " instead of " << text(expectedRect);
    ASSERT_EQ(after, expected.target) << form.name << " " << where;
    // Boundary and source are only read.
    ASSERT_EQ(RasterTest::load(*boundary), scene.boundary) << form.name << " " << where;
    ASSERT_EQ(RasterTest::load(*source), scene.source) << form.name << " " << where;
}

// Three region colours in runs (flat areas of every length), boundaries
// mostly all ones with pixels that miss by a bit, sources of two colours.
template <class Pixel>
Scene<Pixel> randomScene(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    const std::vector<Pixel> colours =
        sizeof(Pixel) == 1 ? std::vector<Pixel>{Pixel(3), Pixel(9), Pixel(200)}
                           : std::vector<Pixel>{Pixel(0xFF00FF00u), Pixel(0xFF0000FFu), Pixel(0x00FF0000u)};
    const std::vector<Pixel> boundaryValues =
        sizeof(Pixel) == 1
            ? std::vector<Pixel>{Pixel(0xFF), Pixel(0xFF), Pixel(0xFF), Pixel(0xFF), Pixel(0xFE), Pixel(0x80), Pixel(0)}
            : std::vector<Pixel>{Pixel(0xFFFFFFFFu),
                                 Pixel(0xFFFFFFFFu),
                                 Pixel(0xFFFFFFFFu),
                                 Pixel(0xFFFFFFFFu),
                                 Pixel(0xFFFFFFFEu),
                                 Pixel(0x80808080u),
                                 Pixel(0)};
    Scene<Pixel> scene;
    const std::size_t count = std::size_t(w) * h;
    // Runs of one to four pixels, then stretched so that some runs span
    // several blocks.
    const std::int32_t stretch = 1 + std::int32_t(random() % 12);
    const auto stretched = [&](const std::vector<Pixel>& palette) {
        Grid<Pixel> grid(w, h);
        const std::vector<Pixel> runs = RasterTest::randomRuns(count / std::size_t(stretch) + 1, palette, random);
        for (std::size_t i = 0; i < count; ++i)
            grid.pixels[i] = runs[i / std::size_t(stretch)];
        return grid;
    };
    scene.target = stretched(colours);
    scene.boundary = stretched(boundaryValues);
    scene.source = stretched({colours[0], colours[1]});
    return scene;
}

// The seeds of a w x h image: every corner and edge column, the middle, and
// a few more at random.
std::vector<SIMD::Point> seedsOf(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    std::vector<SIMD::Point> seeds;
    for (std::int32_t y : {0, h / 2, h - 1})
        for (std::int32_t x : {0, 1, w / 2, w - 2, w - 1})
            if (x >= 0)
                seeds.emplace_back(x, y);
    for (int i = 0; i < 6; ++i)
        seeds.emplace_back(std::int32_t(random() % std::uint32_t(w)), std::int32_t(random() % std::uint32_t(h)));
    return seeds;
}

template <class Pixel>
void sweepForms(const std::vector<FormCase>& forms, unsigned seedValue)
{
    RasterTest::Random random(seedValue);
    std::vector<std::int32_t> widths;
    for (std::int32_t w = 1; w <= 130; ++w)
        widths.push_back(w);
    for (std::int32_t w : {255, 256, 257, 300})
        widths.push_back(w);
    for (std::int32_t w : widths) {
        const std::int32_t h = 1 + std::int32_t(random() % 9);
        const Scene<Pixel> scene = randomScene<Pixel>(random, w, h);
        // The fill value: a colour of the image (its regions bound the
        // fill) or a new one; in the into forms also the source's colour.
        const Pixel fill =
            sizeof(Pixel) == 1 ? Pixel(random() % 2 ? 9 : 77) : Pixel(random() % 2 ? 0xFF0000FFu : 0x12345678u);
        for (const SIMD::Point& seed : seedsOf(random, w, h))
            for (const FormCase& form : forms) {
                expectFillMatches(form, scene, seed, fill, w % 8, false,
                                  "width " + std::to_string(w) + " seed " + std::to_string(seed.x()) + "," +
                                      std::to_string(seed.y()));
                if (testing::Test::HasFatalFailure())
                    return;
            }
    }
}

} // namespace

TEST(SolidFlood, EightBitFormsFollowTheNaiveFillAtEveryWidthAndSeed) { sweepForms<std::uint8_t>(forms8, 8); }

TEST(SolidFlood, ThirtyTwoBitFormsFollowTheNaiveFillAtEveryWidthAndSeed) { sweepForms<std::uint32_t>(forms32, 32); }

TEST(SolidFlood, RefusedSeedsAndImagesWriteNothing)
{
    const std::uint32_t a = 0xFF112233u, fill = 0xFFABCDEFu;
    Grid<std::uint32_t> picture(40, 10, a);
    picture.at(5, 5) = fill;
    auto target = RasterTest::makeImage(picture, false);
    Grid<std::uint32_t> ones(40, 10, 0xFFFFFFFFu);
    ones.at(2, 2) = 0xFFFFFFFEu;
    ones.at(3, 3) = 0x80808080u;
    auto boundary = RasterTest::makeImage(ones, false);
    auto other = RasterTest::makeImage(Grid<std::uint32_t>(41, 10, 0xFFFFFFFFu), false);
    ImageSource32 none(false);
    struct Refused {
        const char* name;
        std::function<SIMD::Rect()> run;
    };
    const std::vector<Refused> refused{
        {"seed left of the image", [&] { return solidFill(*target, SIMD::Point(-1, 0), fill); }},
        {"seed below the image", [&] { return solidFill(*target, SIMD::Point(0, 10), fill); }},
        {"seed right of the image", [&] { return solidFillWhere(*target, SIMD::Point(40, 0), fill, *boundary); }},
        {"seed holding the fill value", [&] { return solidFill(*target, SIMD::Point(5, 5), fill); }},
        {"boundary 0xFFFFFFFE at the seed",
         [&] { return solidFillWhere(*target, SIMD::Point(2, 2), fill, *boundary); }},
        {"boundary 0x80808080 at the seed",
         [&] { return solidFillWhere(*target, SIMD::Point(3, 3), fill, *boundary); }},
        {"boundary of another size", [&] { return solidFillWhere(*target, SIMD::Point(0, 0), fill, *other); }},
        {"source of another size", [&] { return solidFillInto(*target, SIMD::Point(0, 0), fill, *other); }},
        {"into: target holds the fill value",
         [&] { return solidFillInto(*target, SIMD::Point(5, 5), fill, *boundary); }},
        {"into: target at the seed is the fill value",
         [&] { return solidFillIntoWhere(*target, SIMD::Point(5, 5), fill, *boundary, *boundary); }},
        {"into: source without a buffer", [&] { return solidFillInto(*target, SIMD::Point(0, 0), fill, none); }},
        {"target without a buffer", [&] { return solidFill(none, SIMD::Point(0, 0), fill); }},
    };
    for (const Refused& r : refused) {
        const SIMD::Rect result = r.run();
        EXPECT_FALSE(result.isValid()) << r.name;
        EXPECT_TRUE(sameRect(result, SIMD::Rect())) << r.name;
        EXPECT_EQ(RasterTest::load(*target), picture) << r.name;
    }
    // The 8-bit forms: a boundary of 0xFE at the seed, a seed holding the
    // fill value.
    Grid<std::uint8_t> bytes(40, 3, 7);
    auto target8 = RasterTest::makeImage(bytes, false);
    Grid<std::uint8_t> edge(40, 3, 0xFF);
    edge.at(0, 0) = 0xFE;
    auto boundary8 = RasterTest::makeImage(edge, false);
    EXPECT_FALSE(solidFill8Where(*target8, SIMD::Point(0, 0), 9, *boundary8).isValid());
    EXPECT_FALSE(solidFill8(*target8, SIMD::Point(1, 1), 7).isValid());
    EXPECT_EQ(RasterTest::load(*target8), bytes);
}

TEST(SolidFlood, BoundaryWithoutBufferRunsThePlainFill)
{
    const std::uint32_t a = 0xFF112233u, fill = 0xFFABCDEFu;
    Grid<std::uint32_t> picture(20, 6, a);
    for (std::int32_t y = 0; y < 6; ++y)
        picture.at(10, y) = 0u;
    ImageSource32 none(false);
    ImageSource8 none8(false);
    auto target = RasterTest::makeImage(picture, false);
    EXPECT_TRUE(sameRect(solidFillWhere(*target, SIMD::Point(3, 3), fill, none), SIMD::Rect(0, 0, 9, 5)));
    Grid<std::uint32_t> expected = picture;
    for (std::int32_t y = 0; y < 6; ++y)
        for (std::int32_t x = 0; x < 10; ++x)
            expected.at(x, y) = fill;
    EXPECT_EQ(RasterTest::load(*target), expected);
    // The into form without boundary: the source decides, the target's fill
    // pixels bound it.
    auto into = RasterTest::makeImage(Grid<std::uint32_t>(20, 6, 0u), false);
    *into->pixel(4, 0) = fill;
    auto source = RasterTest::makeImage(picture, false);
    EXPECT_TRUE(sameRect(solidFillIntoWhere(*into, SIMD::Point(0, 0), fill, *source, none), SIMD::Rect(0, 0, 9, 5)));
    EXPECT_EQ(*into->pixel(9, 5), fill);
    EXPECT_EQ(*into->pixel(10, 5), 0u);
    auto bytes = RasterTest::makeImage(Grid<std::uint8_t>(20, 6, 5), false);
    EXPECT_TRUE(sameRect(solidFill8Where(*bytes, SIMD::Point(19, 5), 6, none8), SIMD::Rect(0, 0, 19, 5)));
}

TEST(SolidFlood, IntoWithTheSourceColourAndOneImageInTwoRoles)
{
    const std::uint32_t a = 0xFF112233u, b = 0xFF445566u;
    // F equal to the source colour: written into the target, stopped by
    // target pixels that already hold it.
    Grid<std::uint32_t> picture(12, 4, a);
    auto source = RasterTest::makeImage(picture, false);
    Grid<std::uint32_t> before(12, 4, b);
    for (std::int32_t y = 0; y < 4; ++y)
        before.at(6, y) = a;
    auto target = RasterTest::makeImage(before, false);
    EXPECT_TRUE(sameRect(solidFillInto(*target, SIMD::Point(0, 0), a, *source), SIMD::Rect(0, 0, 5, 3)));
    EXPECT_EQ(*target->pixel(7, 0), b);
    // One image as target and boundary: the all-ones region fills as the
    // plain fill does.
    Grid<std::uint32_t> mask(300, 140, 0u);
    for (std::int32_t y = 10; y < 130; ++y)
        for (std::int32_t x = 20; x < 280; ++x)
            mask.at(x, y) = 0xFFFFFFFFu;
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        auto both = RasterTest::makeImage(mask, true);
        EXPECT_TRUE(sameRect(solidFillWhere(*both, SIMD::Point(100, 50), 7u, *both), SIMD::Rect(20, 10, 279, 129)));
        Grid<std::uint32_t> expected = mask;
        for (auto& p : expected.pixels)
            p = p ? 7u : 0u;
        EXPECT_EQ(RasterTest::load(*both), expected) << workers;
        // One image as target and source: with F the source colour nothing
        // matches; otherwise the plain fill.
        auto same = RasterTest::makeImage(mask, true);
        EXPECT_FALSE(solidFillInto(*same, SIMD::Point(100, 50), 0xFFFFFFFFu, *same).isValid());
        EXPECT_TRUE(sameRect(solidFillInto(*same, SIMD::Point(100, 50), 7u, *same), SIMD::Rect(20, 10, 279, 129)));
        EXPECT_EQ(RasterTest::load(*same), expected) << workers;
    }
}

namespace {

// A comb of one-pixel teeth on both sides of a spine row, width odd: the
// spine's run queues a span for every tooth above and below it at once,
// more than the queue's first room of max(width, 1000).
Grid<std::uint32_t> twoSidedComb(std::int32_t width, std::int32_t toothLength, std::uint32_t region)
{
    Grid<std::uint32_t> grid(width, 2 * toothLength + 1, 0u);
    for (std::int32_t x = 0; x < width; ++x)
        grid.at(x, toothLength) = region;
    for (std::int32_t x = 0; x < width; x += 2)
        for (std::int32_t y = 0; y < grid.height; ++y)
            grid.at(x, y) = region;
    return grid;
}

} // namespace

TEST(SolidFloodScanStack, GrowsKeepingFirstInFirstOut)
{
    Private::SolidFloodScanStack<std::uint32_t, std::uint32_t, std::uint32_t> queue(10);
    EXPECT_EQ(queue.capacity(), 1000);
    std::uint32_t rows[3];
    std::int32_t next = 0, expected = 0;
    std::int32_t left, right, y, parent;
    // Pops lag pushes, so the ring wraps before each growth.
    for (int round = 0; round < 5000; ++round) {
        queue.target_row_ = rows + next % 3;
        queue.push(next, next + 1, next + 2, next + 3);
        ++next;
        if (round % 3 == 0) {
            ASSERT_TRUE(queue.pop(left, right, y, parent));
            EXPECT_EQ(left, expected);
            EXPECT_EQ(parent, expected + 3);
            EXPECT_EQ(queue.target_row_, rows + expected % 3);
            ++expected;
        }
    }
    EXPECT_GT(queue.capacity(), 1000);
    EXPECT_EQ(queue.size(), next - expected);
    while (queue.pop(left, right, y, parent)) {
        ASSERT_EQ(left, expected);
        ASSERT_EQ(y, expected + 2);
        ++expected;
    }
    EXPECT_EQ(expected, next);
}

TEST(SolidFlood, QueuesThatOutgrowTheirRoomFillCompletely)
{
    const std::uint32_t region = 0xFF00AA00u, fill = 0xFF0000AAu;
    struct Shape {
        const char* name;
        Grid<std::uint32_t> grid;
        SIMD::Point seed;
    };
    const std::vector<Shape> shapes{
        {"comb wider than 1000, seed on the spine", twoSidedComb(2001, 20, region), SIMD::Point(1001, 20)},
        {"comb seeded at a tooth's tip", twoSidedComb(2001, 20, region), SIMD::Point(1000, 0)},
        {"narrow comb", twoSidedComb(1201, 3, region), SIMD::Point(0, 6)},
    };
    for (const Shape& shape : shapes) {
        Scene<std::uint32_t> scene{shape.grid, Grid<std::uint32_t>(shape.grid.width, shape.grid.height, 0xFFFFFFFFu),
                                   shape.grid};
        for (const FormCase& form : forms32) {
            expectFillMatches(form, scene, shape.seed, fill, 0, false, shape.name);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
    }
}

TEST(SolidFlood, AFailingGrowthRaisesBadAlloc)
{
    const std::uint32_t region = 0xFF00AA00u;
    const Grid<std::uint32_t> comb = twoSidedComb(2001, 100, region);
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        auto target = RasterTest::makeImage(comb, true);
        // The first room, 2001 spans, is allowed; twice that is not.
        failAllocationsAbove.store(2001 * sizeof(Private::SolidFloodScan<std::uint32_t, std::uint32_t, std::uint32_t>));
        bool thrown = false;
        try {
            solidFill(*target, SIMD::Point(0, 100), 7u);
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        failAllocationsAbove.store(0);
        // One worker always outgrows the first room. Several workers share
        // the comb between their queues in an order the scheduler decides,
        // so there a failing growth must reach the caller as bad_alloc when
        // it happens, and nothing else may escape.
        if (workers == 1) {
            EXPECT_TRUE(thrown) << workers;
        }
    }
}

TEST(SolidFlood, EightWorkersWriteWhatOneWrites)
{
    constexpr std::int32_t w = 160, h = 1000;
    RasterTest::Random random(1000);
    const std::uint32_t a = 0xFF00AA00u, b = 0xFF0000AAu, fill = 0xFFFFFFFFu - 1;
    // Mostly a: one region reaching almost everywhere, with holes.
    Grid<std::uint32_t> noisy(w, h);
    for (auto& p : noisy.pixels)
        p = random() % 5 == 0 ? b : a;
    const auto withColumnRun = [&](std::int32_t rows) {
        Grid<std::uint32_t> g = noisy;
        for (std::int32_t y = 400; y < 400 + rows; ++y)
            g.at(50, y) = a;
        g.at(50, 399) = b;
        g.at(50, 400 + rows) = b;
        return g;
    };
    Grid<std::uint32_t> line(w, h, b);
    for (std::int32_t y = 0; y < h; ++y)
        line.at(77, y) = a;
    struct Tall {
        const char* name;
        Grid<std::uint32_t> grid;
        SIMD::Point seed;
    };
    const std::vector<Tall> cases{{"vertical run of 14 rows", withColumnRun(14), SIMD::Point(50, 405)},
                                  {"vertical run of 15 rows", withColumnRun(15), SIMD::Point(50, 405)},
                                  {"a region one pixel wide", line, SIMD::Point(77, 500)},
                                  {"seed in row 0", line, SIMD::Point(77, 0)},
                                  {"seed in the last row", line, SIMD::Point(77, h - 1)}};
    Grid<std::uint32_t> ones(w, h, 0xFFFFFFFFu);
    for (std::int32_t y = 0; y < h; y += 7)
        ones.at(y % w, y) = 0u;
    for (const Tall& tall : cases) {
        const Scene<std::uint32_t> scene{tall.grid, ones, tall.grid};
        Grid<std::uint8_t> bytes(w, h);
        for (std::size_t i = 0; i < bytes.pixels.size(); ++i)
            bytes.pixels[i] = tall.grid.pixels[i] == a ? 1 : 2;
        const Scene<std::uint8_t> scene8{bytes, Grid<std::uint8_t>(w, h, 0xFF), bytes};
        for (int workers : RasterTest::workerCounts()) {
            RasterTest::WorkerCount count(workers);
            for (const FormCase& form : forms32) {
                expectFillMatches(form, scene, tall.seed, fill, 1, true,
                                  std::string(tall.name) + " workers " + std::to_string(workers));
                ASSERT_FALSE(testing::Test::HasFatalFailure());
            }
            for (const FormCase& form : forms8) {
                expectFillMatches(form, scene8, tall.seed, std::uint8_t(9), 0, true,
                                  std::string(tall.name) + " workers " + std::to_string(workers));
                ASSERT_FALSE(testing::Test::HasFatalFailure());
            }
        }
    }
}
