// The four colour-map replaces against one scalar rule: every width at every
// start column with source images placed off the block grid, the four list
// types with offsets and clipping, mask images holding also values other
// than 0 and all ones, serial and parallel; the result rectangles and the
// worked cases.
#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace SIMD::Raster;

namespace {

using P32 = std::uint32_t;
using Image = ImageSource32;
using Grid = RasterTest::Grid<P32>;

struct Form {
    const char* name;
    bool source;    // the key colour is the source image's
    bool maskImage; // a mask form
    std::function<SIMD::Rect(Image&, const ColorMap&, const RectList&, const Image& source, const SIMD::Point&,
                             const Image& mask)>
        call;
};

using Pt = SIMD::Point;
using L = RectList;

std::vector<Form> forms()
{
    return {
        {"replaceColorMap", false, false,
         [](Image& d, const ColorMap& m, const L& l, const Image&, const Pt&, const Image&) {
             return replaceColorMap(d, m, l);
         }},
        {"replaceColorMapInMask", false, true,
         [](Image& d, const ColorMap& m, const L& l, const Image&, const Pt&, const Image& k) {
             return replaceColorMapInMask(d, m, l, k);
         }},
        {"replaceColorMapAt", true, false,
         [](Image& d, const ColorMap& m, const L& l, const Image& s, const Pt& a, const Image&) {
             return replaceColorMapAt(d, m, l, s, a);
         }},
        {"replaceColorMapAtInMask", true, true,
         [](Image& d, const ColorMap& m, const L& l, const Image& s, const Pt& a, const Image& k) {
             return replaceColorMapAtInMask(d, m, l, s, a, k);
         }},
    };
}

std::string text(const SIMD::Rect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " + std::to_string(r.right()) + ", " +
           std::to_string(r.bottom()) + ")";
}

// The scalar rule: a placed pixel (with a source pixel in the source forms,
// with a 0xFFFFFFFF mask pixel in the mask forms when the mask is given)
// whose key colour, as it was before the call, is a key of the map takes
// that key's colour. In place the result bounds the pixels with a key colour
// (the mask selecting them); the source forms give the area's bounding
// rectangle when the list has a rectangle (without a mask, even one off the
// image) or, masked, once a rectangle reached the mask image.
SIMD::Rect referenceMap(const Form& form, Grid& dst, const Grid& source, const Grid* mask, const ColorMap& map,
                        const RectList& list, const SIMD::Point& at)
{
    const Grid before = dst;
    const bool masked = form.maskImage && mask;
    const SIMD::Size sourceSize(source.width, source.height);
    const SIMD::Size maskSize = mask ? SIMD::Size(mask->width, mask->height) : SIMD::Size(0, 0);
    std::int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    const RasterTest::PlacedResult placed =
        RasterTest::visitPlaced(list, form.source ? at : SIMD::Point(list.rect.left(), list.rect.top()), dst.width,
                                dst.height, form.source ? &sourceSize : nullptr, masked ? &maskSize : nullptr,
                                [&](std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy) {
                                    if (masked && mask->at(x, y) != 0xFFFFFFFFu)
                                        return;
                                    const P32 key = form.source ? source.at(sx, sy) : before.at(x, y);
                                    const auto found = map.find(key);
                                    if (found == map.end())
                                        return;
                                    dst.at(x, y) = found->second;
                                    left = std::min(left, x);
                                    top = std::min(top, y);
                                    right = std::max(right, x);
                                    bottom = std::max(bottom, y);
                                });
    if (form.source) {
        const bool reached = masked ? placed.metMask : placed.listHasRect;
        return reached ? list.boundingRect() : SIMD::Rect();
    }
    return right == INT32_MIN ? SIMD::Rect() : SIMD::Rect(left, top, right, bottom);
}

void expectMapsMatch(const Grid& before, const std::function<SIMD::Rect(const Form&, Image&)>& run,
                     const std::function<SIMD::Rect(const Form&, Grid&)>& rule, const std::string& where)
{
    for (const Form& form : forms()) {
        auto image = RasterTest::makeImage(before, false);
        const SIMD::Rect result = run(form, *image);
        Grid expected = before;
        const SIMD::Rect expectedResult = rule(form, expected);
        ASSERT_EQ(text(result), text(expectedResult)) << form.name << " " << where;
        ASSERT_EQ(RasterTest::load(*image), expected) << form.name << " " << where;
    }
}

// Colours in runs: keys, a colour differing from a key in alpha alone, and
// colours that are no key. The map chains A to B and B to C.
const std::vector<P32> colours = {0xFF102030u, 0x00102030u, 0xFFFFFFFFu, 0u, 0x12345678u, 0xFF0000FFu};
const std::vector<P32> maskValues = {0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0x00FFFFFFu, 0xFF000000u, 0x80000000u};

std::vector<ColorMap> maps()
{
    return {
        {{0xFF102030u, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0xFF0000FFu}},
        {{0u, 0xCAFEF00Du}},
        {{0x12345678u, 0u}, {0xFF0000FFu, 0x12345678u}, {0x00102030u, 0xFF102030u}},
        {},
    };
}

} // namespace

TEST(ColorMapReplace, EveryFormFollowsThePixelRuleAtEveryWidthAndStart)
{
    RasterTest::Random random(41);
    std::vector<std::int32_t> widths = RasterTest::sweepWidths();
    for (std::int32_t w : {1023, 1024, 1025, 1026, 1027, 1100})
        widths.push_back(w);
    const std::vector<ColorMap> all = maps();
    std::int32_t round = 0;
    RasterTest::forEachWidthAndStart(widths, 40, [&](std::int32_t width, std::int32_t start) {
        ++round;
        const std::int32_t w = start + width + 37;
        Grid dstGrid(w, 3), maskGrid(w, 3), sourceGrid(w + 20, 4);
        dstGrid.pixels = RasterTest::randomRuns<P32>(dstGrid.pixels.size(), colours, random);
        sourceGrid.pixels = RasterTest::randomRuns<P32>(sourceGrid.pixels.size(), colours, random);
        if (round % 5 == 0) {
            // Flat rows: whole blocks of one colour.
            dstGrid = Grid(w, 3, colours[std::size_t(round) % colours.size()]);
            sourceGrid = Grid(w + 20, 4, colours[std::size_t(round / 5) % colours.size()]);
        }
        maskGrid.pixels = RasterTest::randomRuns<P32>(maskGrid.pixels.size(), maskValues, random);
        auto source = RasterTest::makeImage(sourceGrid);
        auto mask = RasterTest::makeImage(maskGrid);
        const ColorMap& map = all[std::size_t(round) % all.size()];
        const std::int32_t dx = std::int32_t(round % 23) - 3;
        const RectList list(SIMD::Rect(start, 1, start + width - 1, 2));
        const SIMD::Point at(start + 3 + dx, std::int32_t(round % 3));
        const std::string where = "width " + std::to_string(width) + " start " + std::to_string(start);
        expectMapsMatch(
            dstGrid, [&](const Form& f, Image& dst) { return f.call(dst, map, list, *source, at, *mask); },
            [&](const Form& f, Grid& expected) {
                return referenceMap(f, expected, sourceGrid, &maskGrid, map, list, at);
            },
            where);
    });
}

TEST(ColorMapReplace, RectListsOfEveryTypeAreMovedAndClippedByEveryImage)
{
    RasterTest::Random random(43);
    Grid dstGrid(150, 40), maskGrid(97, 31), sourceGrid(140, 37);
    dstGrid.pixels = RasterTest::randomRuns<P32>(dstGrid.pixels.size(), colours, random);
    sourceGrid.pixels = RasterTest::randomRuns<P32>(sourceGrid.pixels.size(), colours, random);
    maskGrid.pixels = RasterTest::randomRuns<P32>(maskGrid.pixels.size(), maskValues, random);
    auto source = RasterTest::makeImage(sourceGrid);
    auto mask = RasterTest::makeImage(maskGrid);
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        for (const RasterTest::ListCase& c : RasterTest::rectListCases())
            for (const SIMD::Point& at : {SIMD::Point(3, -2), SIMD::Point(-13, 5), SIMD::Point(29, 1)})
                for (const ColorMap& map : maps()) {
                    expectMapsMatch(
                        dstGrid,
                        [&](const Form& f, Image& dst) {
                            auto parallel = RasterTest::makeImage(RasterTest::load(dst), true);
                            const SIMD::Rect r = f.call(*parallel, map, c.list, *source, at, *mask);
                            RasterTest::store(RasterTest::load(*parallel), dst);
                            return r;
                        },
                        [&](const Form& f, Grid& expected) {
                            return referenceMap(f, expected, sourceGrid, &maskGrid, map, c.list, at);
                        },
                        std::string(c.name) + " workers " + std::to_string(workers));
                    if (testing::Test::HasFatalFailure())
                        return;
                }
    }
}

// A to B and B to C turns A into B only, in place and from a source image;
// an alpha-only difference is no match; the in-place result is the key
// bound, the source forms' the area's bound.
TEST(ColorMapReplace, WorkedCases)
{
    const P32 a = 0xFF0000FFu, b = 0xFF00FF00u, c = 0xFFFF0000u;
    const ColorMap map = {{a, b}, {b, c}};
    Grid g(64, 4, 0x11111111u);
    g.at(5, 1) = a;
    g.at(40, 2) = b;
    g.at(7, 0) = 0x000000FFu; // a without alpha
    const RectList all(SIMD::Rect(0, 0, 63, 3));
    {
        auto dst = RasterTest::makeImage(g);
        EXPECT_EQ(text(replaceColorMap(*dst, map, all)), text(SIMD::Rect(5, 1, 40, 2)));
        Grid expected = g;
        expected.at(5, 1) = b;
        expected.at(40, 2) = c;
        EXPECT_EQ(RasterTest::load(*dst), expected);
    }
    {
        // The destination's own colour plays no part in the source forms.
        auto dst = RasterTest::makeImage(Grid(64, 4, a));
        auto source = RasterTest::makeImage(g);
        EXPECT_EQ(text(replaceColorMapAt(*dst, map, all, *source, SIMD::Point(0, 0))), text(SIMD::Rect(0, 0, 63, 3)));
        Grid expected(64, 4, a);
        expected.at(5, 1) = b;
        expected.at(40, 2) = c;
        EXPECT_EQ(RasterTest::load(*dst), expected);
    }
    {
        // No key colour, or an empty map: the empty Rect and nothing written.
        auto dst = RasterTest::makeImage(Grid(64, 4, 0x11111111u));
        EXPECT_EQ(text(replaceColorMap(*dst, map, all)), text(SIMD::Rect()));
        EXPECT_EQ(text(replaceColorMap(*dst, ColorMap(), all)), text(SIMD::Rect()));
        EXPECT_EQ(RasterTest::load(*dst), Grid(64, 4, 0x11111111u));
    }
}

// Mask values other than 0 and 0xFFFFFFFF select nothing, in flat blocks
// (the uniform-block path) as in single pixels, at every start column.
TEST(ColorMapReplace, OnlyAllOnesMaskValuesSelect)
{
    const ColorMap map = {{0xFF102030u, 0xFFFFFFFFu}};
    for (const P32 maskValue : {0x80u, 0xFEu, 0x00FFFFFFu, 0xFF000000u})
        for (std::int32_t start = 0; start < 40; ++start) {
            const RectList list(SIMD::Rect(start, 0, 99, 1));
            auto mask = RasterTest::makeImage(Grid(100, 2, maskValue));
            auto flat = RasterTest::makeImage(Grid(100, 2, 0xFF102030u));
            auto dst = RasterTest::makeImage(Grid(100, 2, 0u));
            EXPECT_EQ(text(replaceColorMapInMask(*flat, map, list, *mask)), text(SIMD::Rect()));
            EXPECT_EQ(RasterTest::load(*flat), Grid(100, 2, 0xFF102030u)) << maskValue << " start " << start;
            replaceColorMapAtInMask(*dst, map, list, *flat, SIMD::Point(start, 0), *mask);
            EXPECT_EQ(RasterTest::load(*dst), Grid(100, 2, 0u)) << maskValue << " start " << start;
        }
}

// An invalid mask runs the form without one; an invalid destination or
// source writes nothing and gives the empty Rect.
TEST(ColorMapReplace, InvalidImages)
{
    const ColorMap map = {{0xFF102030u, 0x01020304u}};
    Grid g(50, 3, 0xFF102030u);
    g.at(4, 1) = 0u;
    const RectList all(SIMD::Rect(0, 0, 49, 2));
    const Image invalid(false);
    const std::vector<Form> allForms = forms();
    for (const Form& f : allForms) {
        if (!f.maskImage)
            continue;
        auto plain = RasterTest::makeImage(g);
        auto masked = RasterTest::makeImage(g);
        auto source = RasterTest::makeImage(g);
        const Form& twin = allForms[f.source ? 2 : 0];
        EXPECT_EQ(text(f.call(*masked, map, all, *source, SIMD::Point(0, 0), invalid)),
                  text(twin.call(*plain, map, all, *source, SIMD::Point(0, 0), invalid)))
            << f.name;
        EXPECT_EQ(RasterTest::load(*masked), RasterTest::load(*plain)) << f.name;
    }
    auto dst = RasterTest::makeImage(g);
    EXPECT_EQ(text(replaceColorMapAt(*dst, map, all, invalid, SIMD::Point(0, 0))), text(SIMD::Rect()));
    EXPECT_EQ(RasterTest::load(*dst), g);
    Image noDestination(false);
    EXPECT_EQ(text(replaceColorMap(noDestination, map, all)), text(SIMD::Rect()));
    EXPECT_EQ(text(replaceColorMapAt(noDestination, map, all, *dst, SIMD::Point(0, 0))), text(SIMD::Rect()));
}
