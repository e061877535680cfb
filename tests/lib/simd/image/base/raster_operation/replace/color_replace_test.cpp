// The fifteen colour replaces against one scalar rule: every width at every
// start column with second images placed off the block grid, the four list
// types with offsets and clipping by every image, mask images holding also
// values other than 0 and all ones, serial and parallel; the result
// rectangles, the worked cases and the hand-overs.
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace SIMD::Raster;

namespace {

using P8 = std::uint8_t;
using P32 = std::uint32_t;
template <class Pixel>
using Image = ImageSource<Pixel, 1>;
using RasterTest::Grid;

template <class Pixel>
constexpr Pixel allOnes = Pixel(~Pixel(0));

// One replace: destination pixels D, tested pixels T (the destination's own
// in the forms without a second image).
template <class D, class T>
struct Form {
    const char* name;
    bool equals;      // written where the tested pixel equals the key
    bool second;      // the tested pixel is the second image's
    bool maskImage;   // a mask form
    bool exactResult; // the result is the passing pixels' bounding rectangle
    std::function<SIMD::Rect(Image<D>&, T key, D value, const RectList&, const Image<T>& other, const SIMD::Point&,
                             const Image<D>& mask)>
        call;
};

using Pt = SIMD::Point;
using L = RectList;

std::vector<Form<P8, P8>> forms8()
{
    using I = Image<P8>;
    return {
        {"replaceColor8", true, false, false, true,
         [](I& d, P8 k, P8 v, const L& l, const I&, const Pt&, const I&) { return replaceColor8(d, k, v, l); }},
        {"replaceColorInMask8", true, false, true, true,
         [](I& d, P8 k, P8 v, const L& l, const I&, const Pt&, const I& m) {
             return replaceColorInMask8(d, k, v, l, m);
         }},
        {"replaceOtherColors8", false, false, false, true,
         [](I& d, P8 k, P8 v, const L& l, const I&, const Pt&, const I&) { return replaceOtherColors8(d, k, v, l); }},
        {"replaceWhereOtherDiffers8", false, true, false, true,
         [](I& d, P8 k, P8 v, const L& l, const I& o, const Pt& a, const I&) {
             return replaceWhereOtherDiffers8(d, k, v, l, o, a);
         }},
        {"replaceWhereOtherEquals8", true, true, false, true,
         [](I& d, P8 k, P8 v, const L& l, const I& o, const Pt& a, const I&) {
             return replaceWhereOtherEquals8(d, k, v, l, o, a);
         }},
        {"replaceWhereOtherEqualsInMask8", true, true, true, true,
         [](I& d, P8 k, P8 v, const L& l, const I& o, const Pt& a, const I& m) {
             return replaceWhereOtherEqualsInMask8(d, k, v, l, o, a, m);
         }},
    };
}

std::vector<Form<P32, P32>> forms32()
{
    using I = Image<P32>;
    return {
        {"replaceColor", true, false, false, true,
         [](I& d, P32 k, P32 v, const L& l, const I&, const Pt&, const I&) { return replaceColor(d, k, v, l); }},
        {"replaceColorInMask", true, false, true, true,
         [](I& d, P32 k, P32 v, const L& l, const I&, const Pt&, const I& m) {
             return replaceColorInMask(d, k, v, l, m);
         }},
        {"replaceOtherColors", false, false, false, true,
         [](I& d, P32 k, P32 v, const L& l, const I&, const Pt&, const I&) { return replaceOtherColors(d, k, v, l); }},
        {"replaceColorWhereOtherEquals", true, true, false, true,
         [](I& d, P32 k, P32 v, const L& l, const I& o, const Pt& a, const I&) {
             return replaceColorWhereOtherEquals(d, k, v, l, o, a);
         }},
        {"replaceColorWhereOtherEqualsInMask", true, true, true, true,
         [](I& d, P32 k, P32 v, const L& l, const I& o, const Pt& a, const I& m) {
             return replaceColorWhereOtherEqualsInMask(d, k, v, l, o, a, m);
         }},
    };
}

std::vector<Form<P8, P32>> forms8x32()
{
    using I = Image<P8>;
    using O = Image<P32>;
    return {
        {"replaceWhereOtherDiffers", false, true, false, true,
         [](I& d, P32 k, P8 v, const L& l, const O& o, const Pt& a, const I&) {
             return replaceWhereOtherDiffers(d, k, v, l, o, a);
         }},
        {"replaceWhereOtherDiffersInMask", false, true, true, true,
         [](I& d, P32 k, P8 v, const L& l, const O& o, const Pt& a, const I& m) {
             return replaceWhereOtherDiffersInMask(d, k, v, l, o, a, m);
         }},
        {"replaceWhereOtherEquals", true, true, false, true,
         [](I& d, P32 k, P8 v, const L& l, const O& o, const Pt& a, const I&) {
             return replaceWhereOtherEquals(d, k, v, l, o, a);
         }},
        {"replaceWhereOtherEqualsInMask", true, true, true, true,
         [](I& d, P32 k, P8 v, const L& l, const O& o, const Pt& a, const I& m) {
             return replaceWhereOtherEqualsInMask(d, k, v, l, o, a, m);
         }},
    };
}

std::string text(const SIMD::Rect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " + std::to_string(r.right()) + ", " +
           std::to_string(r.bottom()) + ")";
}

// The scalar rule: a placed pixel (with a second-image pixel in the forms
// that read one; with an all-ones mask pixel in the mask forms when the mask
// is given) whose tested pixel, as it was before the call, passes takes the
// value; the result is the bounding rectangle of the passing pixels.
template <class D, class T>
SIMD::Rect referenceReplace(const Form<D, T>& form, Grid<D>& dst, const Grid<T>& other, const Grid<D>* mask, T key,
                            D value, const RectList& list, const SIMD::Point& at)
{
    const Grid<D> before = dst;
    const bool masked = form.maskImage && mask;
    const SIMD::Size otherSize(other.width, other.height);
    const SIMD::Size maskSize = mask ? SIMD::Size(mask->width, mask->height) : SIMD::Size(0, 0);
    std::int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    RasterTest::visitPlaced(list, form.second ? at : SIMD::Point(list.rect.left(), list.rect.top()), dst.width,
                            dst.height, form.second ? &otherSize : nullptr, masked ? &maskSize : nullptr,
                            [&](std::int32_t x, std::int32_t y, std::int32_t ox, std::int32_t oy) {
                                if (masked && mask->at(x, y) != allOnes<D>)
                                    return;
                                const T tested = form.second ? other.at(ox, oy) : T(before.at(x, y));
                                if ((tested == key) != form.equals)
                                    return;
                                dst.at(x, y) = value;
                                left = std::min(left, x);
                                top = std::min(top, y);
                                right = std::max(right, x);
                                bottom = std::max(bottom, y);
                            });
    return right == INT32_MIN ? SIMD::Rect() : SIMD::Rect(left, top, right, bottom);
}

// Runs every form on an image holding before and the rule on a copy:
// the same pixels, and the same result where the form's result is exact.
template <class D, class T, class Run, class Rule>
void expectReplacesMatch(const std::vector<Form<D, T>>& forms, const Grid<D>& before, Run&& run, Rule&& rule,
                         const std::string& where)
{
    for (const Form<D, T>& form : forms) {
        auto image = RasterTest::makeImage(before, false);
        const SIMD::Rect result = run(form, *image);
        Grid<D> expected = before;
        const SIMD::Rect expectedResult = rule(form, expected);
        if (form.exactResult) {
            ASSERT_EQ(text(result), text(expectedResult)) << form.name << " " << where;
        }
        ASSERT_EQ(RasterTest::load(*image), expected) << form.name << " " << where;
    }
}

// The colours the sweeps draw from: few, so that keys occur in runs.
template <class D, class T>
struct Palette {
    std::vector<D> colors;
    std::vector<T> otherColors;
    std::vector<D> maskValues;
    std::vector<T> keys;
    D value;
};

Palette<P8, P8> palette8()
{
    return {{0x35, 0xC9, 0x00, 0xFF, 0x80},
            {0x35, 0xC9, 0x00, 0xFF, 0x80},
            {0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFE},
            {0x35, 0xFF, 0x00, 0x80},
            0xA5};
}

Palette<P32, P32> palette32()
{
    // 0xFF102030 and 0x00102030 differ in alpha alone.
    return {{0xFF102030u, 0x00102030u, 0xFFFFFFFFu, 0u, 0x12345678u},
            {0xFF102030u, 0x00102030u, 0xFFFFFFFFu, 0u, 0x12345678u},
            {0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0x00FFFFFFu, 0xFF000000u, 0x80000000u},
            {0xFF102030u, 0x00102030u, 0u, 0xFFFFFFFFu},
            0xCAFEF00Du};
}

Palette<P8, P32> palette8x32()
{
    return {{0x35, 0xC9, 0x00, 0xFF},
            {0xFF000000u, 0xFE000000u, 0u, 0x000000FFu, 0xFFFFFFFFu},
            {0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFE},
            {0xFF000000u, 0u, 0x000000FFu, 0xFFFFFFFFu},
            0xA5};
}

// Every form at every width and start column, the second image placed off
// the block grid, one rectangle of two rows; the key is sparse or dense by
// turns.
template <class D, class T>
void checkEveryWidthAndStart(const std::vector<Form<D, T>>& forms, const Palette<D, T>& p)
{
    RasterTest::Random random(19);
    const std::vector<std::int32_t> widths = RasterTest::sweepWidthsWith({1023, 1024, 1025, 1026, 1027, 1100});
    std::int32_t round = 0;
    RasterTest::forEachWidthAndStart(widths, 40, [&](std::int32_t width, std::int32_t start) {
        ++round;
        const std::int32_t w = start + width + 37;
        Grid<D> dstGrid(w, 3), maskGrid(w, 3);
        Grid<T> otherGrid(w + 20, 4);
        const T key = p.keys[std::size_t(round) % p.keys.size()];
        if (round % 4 == 0) {
            // A sparse key: one passing pixel somewhere in the row.
            dstGrid = Grid<D>(w, 3, p.colors[1]);
            otherGrid = Grid<T>(w + 20, 4, p.otherColors[1]);
            const std::int32_t x = start + std::int32_t(random() % std::uint32_t(width));
            dstGrid.at(x, 1 + round % 2) = D(key);
            for (std::int32_t y = 0; y < 4; ++y)
                otherGrid.at(std::min(w + 19, x + 3 + round % 23 - 3), y) = key;
        } else {
            dstGrid.pixels = RasterTest::randomRuns<D>(dstGrid.pixels.size(), p.colors, random);
            otherGrid.pixels = RasterTest::randomRuns<T>(otherGrid.pixels.size(), p.otherColors, random);
        }
        maskGrid.pixels = RasterTest::randomRuns<D>(maskGrid.pixels.size(), p.maskValues, random);
        auto other = RasterTest::makeImage(otherGrid);
        auto mask = RasterTest::makeImage(maskGrid);
        // Second-image column offsets mostly off the 8 and 32 pixel grid.
        const std::int32_t dx = std::int32_t(round % 23) - 3;
        const RectList list(SIMD::Rect(start, 1, start + width - 1, 2));
        const SIMD::Point at(start + 3 + dx, std::int32_t(round % 3));
        const std::string where = "width " + std::to_string(width) + " start " + std::to_string(start);
        expectReplacesMatch(
            forms, dstGrid,
            [&](const Form<D, T>& f, Image<D>& dst) { return f.call(dst, key, p.value, list, *other, at, *mask); },
            [&](const Form<D, T>& f, Grid<D>& expected) {
                return referenceReplace(f, expected, otherGrid, &maskGrid, key, p.value, list, at);
            },
            where);
    });
}

} // namespace

TEST(ColorReplace, EightBitFormsFollowThePixelRuleAtEveryWidthAndStart)
{
    checkEveryWidthAndStart(forms8(), palette8());
}

TEST(ColorReplace, ThirtyTwoBitFormsFollowThePixelRuleAtEveryWidthAndStart)
{
    checkEveryWidthAndStart(forms32(), palette32());
}

TEST(ColorReplace, EightBitFormsOverThirtyTwoBitSecondImagesFollowThePixelRuleAtEveryWidthAndStart)
{
    checkEveryWidthAndStart(forms8x32(), palette8x32());
}

namespace {

// The four list types with offsets and clipping by the destination, a
// smaller second image at several placements and a smaller mask image,
// every key, serial and parallel.
template <class D, class T>
void checkRectListTypes(const std::vector<Form<D, T>>& forms, const Palette<D, T>& p)
{
    RasterTest::Random random(29);
    Grid<D> dstGrid(150, 40), maskGrid(97, 31);
    Grid<T> otherGrid(140, 37);
    dstGrid.pixels = RasterTest::randomRuns<D>(dstGrid.pixels.size(), p.colors, random);
    otherGrid.pixels = RasterTest::randomRuns<T>(otherGrid.pixels.size(), p.otherColors, random);
    maskGrid.pixels = RasterTest::randomRuns<D>(maskGrid.pixels.size(), p.maskValues, random);
    auto other = RasterTest::makeImage(otherGrid);
    auto mask = RasterTest::makeImage(maskGrid);
    RasterTest::forEachPlacedListCase([&](const RasterTest::ListCase& c, const SIMD::Point& at, int workers) {
        for (const T key : p.keys) {
            expectReplacesMatch(
                forms, dstGrid,
                [&](const Form<D, T>& f, Image<D>& dst) {
                    auto parallel = RasterTest::makeImage(RasterTest::load(dst), true);
                    const SIMD::Rect r = f.call(*parallel, key, p.value, c.list, *other, at, *mask);
                    RasterTest::store(RasterTest::load(*parallel), dst);
                    return r;
                },
                [&](const Form<D, T>& f, Grid<D>& expected) {
                    return referenceReplace(f, expected, otherGrid, &maskGrid, key, p.value, c.list, at);
                },
                std::string(c.name) + " workers " + std::to_string(workers));
            if (testing::Test::HasFatalFailure())
                return;
        }
    });
}

} // namespace

TEST(ColorReplace, RectListsOfEveryTypeAreMovedAndClippedByEveryImage)
{
    checkRectListTypes(forms8(), palette8());
    checkRectListTypes(forms32(), palette32());
    checkRectListTypes(forms8x32(), palette8x32());
}

namespace {

// One passing pixel at column x of row 5, in an image of its own width
// whose other pixels fail; every form (mask forms with an all-ones mask)
// gives (x, 5, x, 5) and writes that pixel only.
template <class D, class T>
void checkOnePassingPixel(const std::vector<Form<D, T>>& forms, T key, D fail, T otherFail, std::int32_t x)
{
    for (const Form<D, T>& f : forms) {
        // A differs form passes where the tested pixel is not the key.
        Grid<D> dstGrid(100, 12, f.second || f.equals ? fail : D(key));
        Grid<T> otherGrid(100, 12, f.equals ? otherFail : key);
        if (!f.second)
            dstGrid.at(x, 5) = f.equals ? D(key) : fail;
        else
            otherGrid.at(x, 5) = f.equals ? key : otherFail;
        auto dst = RasterTest::makeImage(dstGrid);
        auto other = RasterTest::makeImage(otherGrid);
        auto mask = RasterTest::makeImage(Grid<D>(100, 12, allOnes<D>));
        const D value = D(0x5A);
        const SIMD::Rect r =
            f.call(*dst, key, value, RectList(SIMD::Rect(0, 0, 99, 11)), *other, SIMD::Point(0, 0), *mask);
        Grid<D> expected = dstGrid;
        expected.at(x, 5) = value;
        EXPECT_EQ(RasterTest::load(*dst), expected) << f.name << " column " << x;
        if (f.exactResult) {
            EXPECT_EQ(text(r), text(SIMD::Rect(x, 5, x, 5))) << f.name << " column " << x;
        }
    }
}

} // namespace

TEST(ColorReplace, OnePassingPixelGivesItsOwnRectangle)
{
    for (std::int32_t x : {0, 13, 31, 32, 37, 63, 99}) {
        checkOnePassingPixel(forms8(), P8(0x35), P8(0xC9), P8(0xC9), x);
        checkOnePassingPixel(forms32(), 0xFF102030u, 0x00102030u, 0x00102030u, x);
        checkOnePassingPixel(forms8x32(), 0xFF000000u, P8(0xC9), 0xFE000000u, x);
    }
}

// A to B and then B to C turns A into B only; an alpha-only difference is
// no match; replaceOtherColors (0xFF000000 to 0xFFFFFFFF) whitens
// 0xFE000000 and 0 and keeps 0xFF000000.
TEST(ColorReplace, WorkedCases)
{
    const P32 a = 0xFF0000FFu, b = 0xFF00FF00u, c = 0xFFFF0000u;
    {
        Grid<P32> g(40, 3, 0u);
        g.at(5, 1) = a;
        g.at(30, 2) = a;
        g.at(7, 0) = 0x000000FFu; // a without alpha
        auto dst = RasterTest::makeImage(g);
        const RectList all(SIMD::Rect(0, 0, 39, 2));
        EXPECT_EQ(text(replaceColor(*dst, a, b, all)), text(SIMD::Rect(5, 1, 30, 2)));
        auto once = RasterTest::load(*dst);
        EXPECT_EQ(text(replaceColor(*dst, c, a, all)), text(SIMD::Rect()));
        EXPECT_EQ(RasterTest::load(*dst), once);
        EXPECT_EQ(once.at(5, 1), b);
        EXPECT_EQ(once.at(30, 2), b);
        EXPECT_EQ(once.at(7, 0), 0x000000FFu);
    }
    {
        Grid<P32> g(50, 2, 0xFF000000u);
        g.at(3, 0) = 0xFE000000u;
        g.at(44, 1) = 0u;
        auto dst = RasterTest::makeImage(g);
        EXPECT_EQ(text(replaceOtherColors(*dst, 0xFF000000u, 0xFFFFFFFFu, RectList(SIMD::Rect(0, 0, 49, 1)))),
                  text(SIMD::Rect(3, 0, 44, 1)));
        Grid<P32> expected = g;
        expected.at(3, 0) = 0xFFFFFFFFu;
        expected.at(44, 1) = 0xFFFFFFFFu;
        EXPECT_EQ(RasterTest::load(*dst), expected);
        // Every pixel the key: nothing passes.
        auto flat = RasterTest::makeImage(Grid<P32>(50, 2, 0xFF000000u));
        EXPECT_EQ(text(replaceOtherColors(*flat, 0xFF000000u, 0u, RectList(SIMD::Rect(0, 0, 49, 1)))),
                  text(SIMD::Rect()));
    }
    // Type 0 (10, 20, 59, 69) at (0, 0) pairs (10, 20) with (0, 0) and
    // (59, 69) with (49, 49).
    {
        Grid<P32> o(60, 60, 0u);
        o.at(0, 0) = 7u;
        o.at(49, 49) = 7u;
        auto other = RasterTest::makeImage(o);
        auto dst = RasterTest::makeImage(Grid<P8>(80, 80, 0));
        EXPECT_EQ(
            text(replaceWhereOtherEquals(*dst, 7u, 9, RectList(SIMD::Rect(10, 20, 59, 69)), *other, SIMD::Point(0, 0))),
            text(SIMD::Rect(10, 20, 59, 69)));
        Grid<P8> expected(80, 80, 0);
        expected.at(10, 20) = 9;
        expected.at(59, 69) = 9;
        EXPECT_EQ(RasterTest::load(*dst), expected);
    }
    // A second image over part of the area: a differs form writes only
    // where it lies.
    {
        auto other = RasterTest::makeImage(Grid<P8>(10, 10, 1));
        auto dst = RasterTest::makeImage(Grid<P8>(40, 40, 0));
        EXPECT_EQ(
            text(replaceWhereOtherDiffers8(*dst, 0, 5, RectList(std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 39, 39)}),
                                           *other, SIMD::Point(-20, -25))),
            text(SIMD::Rect(20, 25, 29, 34)));
    }
}

// Differs and equals are complementary: the two over one image write every
// pixel exactly once between them.
TEST(ColorReplace, DiffersAndEqualsAreComplementary)
{
    RasterTest::Random random(5);
    const Palette<P8, P32> p = palette8x32();
    Grid<P32> o(133, 9);
    o.pixels = RasterTest::randomRuns<P32>(o.pixels.size(), p.otherColors, random);
    auto other = RasterTest::makeImage(o);
    auto dst = RasterTest::makeImage(Grid<P8>(120, 9, 0));
    const RectList all(SIMD::Rect(0, 0, 119, 8));
    replaceWhereOtherEquals(*dst, 0xFF000000u, 1, all, *other, SIMD::Point(7, 0));
    replaceWhereOtherDiffers(*dst, 0xFF000000u, 2, all, *other, SIMD::Point(7, 0));
    const Grid<P8> g = RasterTest::load(*dst);
    for (std::int32_t y = 0; y < 9; ++y)
        for (std::int32_t x = 0; x < 120; ++x)
            ASSERT_EQ(g.at(x, y), o.at(x + 7, y) == 0xFF000000u ? 1 : 2) << x << ", " << y;
}

namespace {

// An invalid mask image gives the unmasked form's pixels and result.
template <class D, class T>
void checkInvalidMask(const std::vector<Form<D, T>>& forms, const Palette<D, T>& p)
{
    RasterTest::Random random(37);
    Grid<D> dstGrid(90, 7);
    Grid<T> otherGrid(90, 7);
    dstGrid.pixels = RasterTest::randomRuns<D>(dstGrid.pixels.size(), p.colors, random);
    otherGrid.pixels = RasterTest::randomRuns<T>(otherGrid.pixels.size(), p.otherColors, random);
    auto other = RasterTest::makeImage(otherGrid);
    const Image<D> none(false);
    const RectList list(SIMD::Rect(3, 1, 80, 5));
    for (const Form<D, T>& masked : forms) {
        if (!masked.maskImage)
            continue;
        for (const Form<D, T>& plain : forms)
            if (!plain.maskImage && plain.equals == masked.equals && plain.second == masked.second) {
                auto a = RasterTest::makeImage(dstGrid), b = RasterTest::makeImage(dstGrid);
                const SIMD::Rect ra = masked.call(*a, p.keys[0], p.value, list, *other, SIMD::Point(5, 0), none);
                const SIMD::Rect rb = plain.call(*b, p.keys[0], p.value, list, *other, SIMD::Point(5, 0), none);
                EXPECT_EQ(text(ra), text(rb)) << masked.name;
                EXPECT_EQ(RasterTest::load(*a), RasterTest::load(*b)) << masked.name;
            }
    }
}

} // namespace

TEST(ColorReplace, InvalidMaskImageRunsTheUnmaskedForm)
{
    checkInvalidMask(forms8(), palette8());
    checkInvalidMask(forms32(), palette32());
    checkInvalidMask(forms8x32(), palette8x32());
}

// Mask values other than 0 and all ones select nothing, at every alignment.
TEST(ColorReplace, OnlyAllOnesMaskValuesSelect)
{
    for (std::int32_t start = 0; start < 40; ++start) {
        for (const P8 v : {P8(0x80), P8(0xFE)}) {
            auto dst = RasterTest::makeImage(Grid<P8>(140, 2, 0x35));
            auto mask = RasterTest::makeImage(Grid<P8>(140, 2, v));
            replaceColorInMask8(*dst, 0x35, 0x11, RectList(SIMD::Rect(start, 0, 139, 1)), *mask);
            EXPECT_EQ(RasterTest::load(*dst), Grid<P8>(140, 2, 0x35)) << int(v) << " start " << start;
        }
        for (const P32 v : {0x00FFFFFFu, 0xFF000000u}) {
            auto dst = RasterTest::makeImage(Grid<P32>(80, 2, 7u));
            auto mask = RasterTest::makeImage(Grid<P32>(80, 2, v));
            replaceColorInMask(*dst, 7u, 9u, RectList(SIMD::Rect(start, 0, 79, 1)), *mask);
            EXPECT_EQ(RasterTest::load(*dst), Grid<P32>(80, 2, 7u)) << v << " start " << start;
        }
    }
}

// Bad input: invalid destination or second image, an area off the image,
// a key no pixel passes: the empty Rect and nothing written.
TEST(ColorReplace, BadInputGivesTheEmptyRectAndWritesNothing)
{
    auto dst = RasterTest::makeImage(Grid<P32>(30, 4, 1u));
    auto other = RasterTest::makeImage(Grid<P32>(30, 4, 1u));
    Image<P32> none(false);
    const RectList all(SIMD::Rect(0, 0, 29, 3));
    EXPECT_EQ(text(replaceColor(none, 1u, 2u, all)), text(SIMD::Rect()));
    EXPECT_EQ(text(replaceColorWhereOtherEquals(*dst, 1u, 2u, all, none, SIMD::Point(0, 0))), text(SIMD::Rect()));
    EXPECT_EQ(text(replaceColor(*dst, 1u, 2u, RectList(SIMD::Rect(40, 0, 50, 3)))), text(SIMD::Rect()));
    EXPECT_EQ(text(replaceColor(*dst, 3u, 2u, all)), text(SIMD::Rect()));
    EXPECT_EQ(text(replaceColorWhereOtherEquals(*dst, 1u, 2u, all, *other, SIMD::Point(100, 0))), text(SIMD::Rect()));
    EXPECT_EQ(RasterTest::load(*dst), Grid<P32>(30, 4, 1u));
}
