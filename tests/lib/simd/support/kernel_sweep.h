// The shared harness of the raster kernel tests: pixel grids that the scalar
// rules work on and their transfer into and out of images (created buffers
// and 32-bit views at any misalignment), one seeded generator, the widths x
// start columns sweep, the four RectList types with offsets and clipping,
// the worker counts, raw rows with guard bytes, and expectMatchesReference.
// A family's test brings its forms table, its scalar rule, its worked
// examples and its mended faults.
#pragma once

#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"
#include "lib/simd/support/pixel_grid.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace RasterTest {

// A created buffer holding grid.
template <class T>
std::unique_ptr<SIMD::Raster::ImageSource<T, 1>> makeImage(const Grid<T>& grid, bool parallel = true)
{
    auto image = std::make_unique<SIMD::Raster::ImageSource<T, 1>>(parallel);
    image->create(SIMD::Size(grid.width, grid.height));
    store(grid, *image);
    return image;
}

// A 32-bit view holding grid whose rows start skew pixels past a 32-byte
// boundary and lie padding pixels apart beyond the width, so that no row
// need be aligned.
struct SkewedView {
    SkewedView(const Grid<std::uint32_t>& grid, std::int32_t skew, std::int32_t padding, bool parallel = true)
        : memory(std::size_t(grid.width + padding) * grid.height + skew + 16)
    {
        auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
        const auto address = reinterpret_cast<std::uintptr_t>(base);
        std::uint8_t* aligned = base + ((32 - address % 32) % 32);
        std::uint8_t* start = aligned + 4 * skew;
        const std::int32_t stride = 4 * (grid.width + padding);
        view = std::make_unique<SIMD::Raster::ImageSource<unsigned int, 1>>(
            start, start + std::ptrdiff_t(stride) * grid.height, stride, SIMD::Size(grid.width, grid.height), parallel);
        store(grid, *view);
    }
    std::vector<std::uint32_t> memory;
    std::unique_ptr<SIMD::Raster::ImageSource<unsigned int, 1>> view;
};

// Pixels from a small palette (flat areas, repeated values) or noise.
inline Grid<std::uint32_t> randomGrid32(RasterTest::Random& random, std::int32_t w, std::int32_t h,
                                        const std::vector<std::uint32_t>& palette = {})
{
    Grid<std::uint32_t> grid(w, h);
    for (auto& p : grid.pixels)
        p = palette.empty() ? std::uint32_t(random()) : palette[random() % palette.size()];
    return grid;
}

inline Grid<std::uint8_t> randomGrid8(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    Grid<std::uint8_t> grid(w, h);
    for (auto& p : grid.pixels)
        p = std::uint8_t(random());
    return grid;
}

// count pixels drawn from palette in runs of one to four equal pixels, as
// flat colours give.
template <class Pixel>
std::vector<Pixel> randomRuns(std::size_t count, const std::vector<Pixel>& palette, Random& random)
{
    std::vector<Pixel> all(count);
    for (std::size_t i = 0; i < count;) {
        const Pixel p = palette[random() % palette.size()];
        for (std::size_t run = 1 + random() % 4; run > 0 && i < count; --run)
            all[i++] = p;
    }
    return all;
}

// Every pixel of image drawn from palette, seeded by seed.
template <class Pixel>
void fillFromPalette(SIMD::Raster::ImageSource<Pixel, 1>& image, unsigned seed, const std::vector<Pixel>& palette)
{
    Random random(seed);
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            *image.pixel(x, y) = palette[random() % palette.size()];
}

// The image's pixels set from all, row by row, width pixels each.
template <class Pixel>
void setPixels(SIMD::Raster::ImageSource<Pixel, 1>& image, const std::vector<Pixel>& all)
{
    for (std::int32_t y = 0; y < image.height(); ++y)
        std::memcpy(image.row(y), all.data() + std::size_t(y) * image.width(), sizeof(Pixel) * image.width());
}

// The widths of the width x start sweep: every width up to 80, then the
// widths around the passes of the row walk (16, 4 and 1 blocks).
inline std::vector<std::int32_t> sweepWidths()
{
    std::vector<std::int32_t> widths;
    for (std::int32_t w = 1; w <= 80; ++w)
        widths.push_back(w);
    for (std::int32_t w : {95,  96,  97,  127, 128, 129, 130, 131, 136, 137, 138, 200, 255,
                           256, 257, 300, 511, 512, 513, 514, 515, 543, 544, 545, 546, 600})
        widths.push_back(w);
    return widths;
}

// Runs check(width, start) for every width of widths and start column 0 ..
// lastStart; stops at the first fatal failure.
template <class Check>
void forEachWidthAndStart(const std::vector<std::int32_t>& widths, std::int32_t lastStart, Check&& check)
{
    for (std::int32_t width : widths)
        for (std::int32_t start = 0; start <= lastStart; ++start) {
            check(width, start);
            if (testing::Test::HasFatalFailure())
                return;
        }
}

// The worker counts every kernel runs with: serial and parallel.
inline const std::vector<int>& workerCounts()
{
    static const std::vector<int> counts{1, 8};
    return counts;
}

struct ListCase {
    const char* name;
    SIMD::Raster::RectList list;
};

// Lists of the four RectList types over a destination of about 150 x 40,
// with rectangles partly and wholly outside, offsets that move them in and
// out, and the empty list.
inline std::vector<ListCase> rectListCases()
{
    using SIMD::Raster::RectList;
    const std::vector<SIMD::Rect> rects{SIMD::Rect(-5, -5, 4, 4),    SIMD::Rect(20, 3, 140, 9),
                                        SIMD::Rect(90, 12, 200, 35), SIMD::Rect(-50, 36, -1, 39),
                                        SIMD::Rect(7, 20, 7, 20),    SIMD::Rect(30, 25, 60, 29)};
    RectList one(SIMD::Rect(3, 2, 120, 30));
    RectList oneOffset(SIMD::Rect(0, 0, 9, 9));
    oneOffset.type = RectList::OneRectWithOffset;
    oneOffset.offset = SIMD::Point(10, 20);
    RectList outside(SIMD::Rect(150, 0, 160, 10));
    return {
        {"one rectangle", one},
        {"one rectangle with offset", oneOffset},
        {"one rectangle outside", outside},
        {"list", RectList(rects)},
        {"list with offset", RectList(SIMD::Point(-13, 7), rects)},
        {"list outside after offset", RectList(SIMD::Point(500, 0), rects)},
        {"empty list", RectList(std::vector<SIMD::Rect>{})},
    };
}

// The rectangles of a list and the offset they are moved by, as a scalar
// rule reads them.
inline std::vector<SIMD::Rect> rectsOf(const SIMD::Raster::RectList& list)
{
    using SIMD::Raster::RectList;
    return list.type == RectList::Rects || list.type == RectList::RectsWithOffset ? list.rects
                                                                                  : std::vector<SIMD::Rect>{list.rect};
}

inline SIMD::Point listOffsetOf(const SIMD::Raster::RectList& list)
{
    using SIMD::Raster::RectList;
    return list.type == RectList::OneRectWithOffset || list.type == RectList::RectsWithOffset ? list.offset
                                                                                              : SIMD::Point(0, 0);
}

// Runs each form on an image holding before and the scalar rule on a copy of
// before, and expects the same answer and the same pixels:
//   bool run(const Form&, ImageSource<Pixel, 1>& image)
//   bool rule(const Form&, Grid<Pixel>& pixels)
// Stops at the first difference.
template <class Pixel, class Form, class Run, class Rule>
void expectMatchesReference(const std::vector<Form>& forms, const Grid<Pixel>& before, Run&& run, Rule&& rule,
                            const std::string& where)
{
    for (const Form& form : forms) {
        auto image = makeImage(before, false);
        const bool result = run(form, *image);
        Grid<Pixel> expected = before;
        const bool expectedResult = rule(form, expected);
        ASSERT_EQ(result, expectedResult) << form.name << " " << where;
        ASSERT_EQ(load(*image), expected) << form.name << " " << where;
    }
}

// Raw rows inside a byte vector with guard bytes around them.
struct RawRows {
    RawRows(std::int32_t width, std::int32_t height, std::int32_t pixByte, std::int32_t pad, bool bottomUp,
            std::size_t misalignment, unsigned seed)
        : width(width), height(height), pixByte(pixByte), rowBytes(width * pixByte + pad),
          stride(bottomUp ? -rowBytes : rowBytes)
    {
        memory.resize(std::size_t(rowBytes) * height + 128);
        const std::size_t base = (32 - reinterpret_cast<std::uintptr_t>(memory.data()) % 32) % 32 + 32 + misalignment;
        first = memory.data() + base;
        // The bytes depend on their place relative to the rows, not on where
        // the vector happens to lie.
        for (std::size_t i = 0; i < memory.size(); ++i) {
            std::uint32_t h = (std::uint32_t(i - base) + 0x9E3779B9u * (seed + 1)) * 2654435761u;
            memory[i] = std::uint8_t(h >> 24);
        }
        original = memory;
    }
    std::uint8_t* y0() { return stride > 0 ? first : first + std::size_t(rowBytes) * (height - 1); }
    SIMD::Raster::RawBuffer buffer()
    {
        return SIMD::Raster::RawBuffer(y0(), stride, pixByte, std::uint32_t(rowBytes * height), width, height);
    }
    std::size_t offsetOf(std::int32_t x, std::int32_t y)
    {
        return std::size_t(y0() - memory.data() + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * pixByte);
    }
    std::int32_t width, height, pixByte, rowBytes, stride;
    std::vector<std::uint8_t> memory, original;
    std::uint8_t* first;
};

} // namespace RasterTest

namespace RasterTest {

// What the framework answers for a list: it holds a rectangle; one of them,
// moved and clipped, meets the destination; one meets the mask image too.
struct PlacedResult {
    bool listHasRect = false;
    bool metDestination = false;
    bool metMask = false;
};

// The scalar rules' walk over a list: every rectangle moved by the list's
// offset, clipped to the destination of width x height and, when mask is
// not null, to a mask image of that size at the origin; visit(x, y, sx, sy)
// for each of its pixels, sx, sy being its second-image pixel (x + s.x,
// y + s.y), s = the offset the framework takes from at (the top-left
// corner's second-image pixel for one rectangle, the displacement itself for
// a list). When source is not null only pixels whose second-image pixel lies
// inside a second image of that size are visited.
template <class Visit>
PlacedResult visitPlaced(const SIMD::Raster::RectList& list, const SIMD::Point& at, std::int32_t width,
                         std::int32_t height, const SIMD::Size* source, const SIMD::Size* mask, Visit&& visit)
{
    using SIMD::Raster::RectList;
    const bool single = list.type == RectList::OneRect || list.type == RectList::OneRectWithOffset;
    const std::vector<SIMD::Rect> rects = rectsOf(list);
    const SIMD::Point moved = listOffsetOf(list);
    const std::int64_t sx = single ? std::int64_t(at.x()) - list.rect.left() : at.x();
    const std::int64_t sy = single ? std::int64_t(at.y()) - list.rect.top() : at.y();
    PlacedResult result;
    result.listHasRect = !rects.empty();
    for (const SIMD::Rect& r : rects) {
        if (!r.isValid())
            continue;
        std::int64_t left = std::max<std::int64_t>(std::int64_t(r.left()) + moved.x(), 0);
        std::int64_t top = std::max<std::int64_t>(std::int64_t(r.top()) + moved.y(), 0);
        std::int64_t right = std::min<std::int64_t>(std::int64_t(r.right()) + moved.x(), width - 1);
        std::int64_t bottom = std::min<std::int64_t>(std::int64_t(r.bottom()) + moved.y(), height - 1);
        if (left > right || top > bottom)
            continue;
        result.metDestination = true;
        if (mask) {
            right = std::min<std::int64_t>(right, mask->width() - 1);
            bottom = std::min<std::int64_t>(bottom, mask->height() - 1);
            if (left > right || top > bottom)
                continue;
            result.metMask = true;
        }
        for (std::int64_t y = top; y <= bottom; ++y)
            for (std::int64_t x = left; x <= right; ++x) {
                const std::int64_t px = x + sx, py = y + sy;
                if (source && (px < 0 || py < 0 || px >= source->width() || py >= source->height()))
                    continue;
                visit(std::int32_t(x), std::int32_t(y), std::int32_t(px), std::int32_t(py));
            }
    }
    return result;
}

// The sweep parts the raster kernel tests share.

// sweepWidths and the given longer widths (past the 8-bit rows of 1024
// pixels).
inline std::vector<std::int32_t> sweepWidthsWith(std::initializer_list<std::int32_t> more)
{
    std::vector<std::int32_t> widths = sweepWidths();
    widths.insert(widths.end(), more.begin(), more.end());
    return widths;
}

// A grid of random pixels.
template <class Pixel>
Grid<Pixel> randomPixels(Random& random, std::int32_t w, std::int32_t h)
{
    Grid<Pixel> grid(w, h);
    for (Pixel& p : grid.pixels)
        p = Pixel(random());
    return grid;
}

// Runs check(listCase, workers) for every list of rectListCases, serial and
// parallel; stops at the first fatal failure.
template <class Check>
void forEachListCase(Check&& check)
{
    for (int workers : workerCounts()) {
        WorkerCount count(workers);
        for (const ListCase& c : rectListCases()) {
            check(c, workers);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

// forEachListCase with a second image placed off the rectangles on each
// side: check(listCase, at, workers).
template <class Check>
void forEachPlacedListCase(Check&& check)
{
    forEachListCase([&](const ListCase& c, int workers) {
        for (const SIMD::Point& at : {SIMD::Point(3, -2), SIMD::Point(-13, 5), SIMD::Point(29, 1)}) {
            check(c, at, workers);
            if (testing::Test::HasFatalFailure())
                return;
        }
    });
}

} // namespace RasterTest

namespace RasterTest {

// The text of the argument error that run throws; empty when it throws none.
inline std::string errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

} // namespace RasterTest
