// Every fill against one scalar statement of its pixel rule, over rows of
// many widths at every start column of a 32-byte block and beyond, with and
// without channel masks, mask images (holding also values other than 0 and
// all ones) and colour sets, for each rectangle-list type.
#include "lib/simd/image/base/raster_operation/fill/fill.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

using namespace SIMD::Raster;

namespace {

// Which destination pixels a fill selects by their own colour, judged before the write: Any
// ignores the set, InSet takes members, NotInSet takes the rest.
enum class Colors { Any, InSet, NotInSet };

template <class Pixel>
using Image = ImageSource<Pixel, 1>;

// One fill behind a call signature shared by its whole table. The flags tell referenceFill which
// arguments the fill heeds, so they must agree with what the lambda passes on; a wrong flag makes
// the reference compute another rule.
template <class Pixel>
struct Variant {
    const char* name;
    bool channelMask;
    bool maskImage;
    Colors colors;
    // Arguments in order: destination, value, channel mask, colour set, rectangles, mask image.
    // Callers pass all six to each form and the lambda drops those its fill does not take.
    std::function<bool(Image<Pixel>&, Pixel, Pixel, const std::set<Pixel>*, const RectList&, const Image<Pixel>&)> call;
};

// The 8-bit table has colour-set forms for members only, and none of them takes a mask image as
// well.
std::vector<Variant<std::uint8_t>> variants8()
{
    using P = std::uint8_t;
    using S = std::set<P>;
    return {
        {"fill8", true, false, Colors::Any,
         [](Image<P>& d, P v, P m, const S*, const RectList& l, const Image<P>&) { return fill8(d, v, m, l); }},
        {"fillInMask8", true, true, Colors::Any,
         [](Image<P>& d, P v, P m, const S*, const RectList& l, const Image<P>& k) {
             return fillInMask8(d, v, m, l, k);
         }},
        {"fillPlain8", false, false, Colors::Any,
         [](Image<P>& d, P v, P, const S*, const RectList& l, const Image<P>&) { return fillPlain8(d, v, l); }},
        {"fillPlainInMask8", false, true, Colors::Any,
         [](Image<P>& d, P v, P, const S*, const RectList& l, const Image<P>& k) {
             return fillPlainInMask8(d, v, l, k);
         }},
        {"fillColorSet8", true, false, Colors::InSet,
         [](Image<P>& d, P v, P m, const S* s, const RectList& l, const Image<P>&) {
             return fillColorSet8(d, v, m, s, l);
         }},
        {"fillColorSet8Plain", false, false, Colors::InSet,
         [](Image<P>& d, P v, P, const S* s, const RectList& l, const Image<P>&) {
             return fillColorSet8Plain(d, v, s, l);
         }},
    };
}

// The 32-bit table adds the NotInSet rule and the InSet forms combined with a mask image. A new
// fill added here is run by the width sweep, the list-type check and the serial/parallel
// comparison.
std::vector<Variant<std::uint32_t>> variants32()
{
    using P = std::uint32_t;
    using S = std::set<P>;
    return {
        {"fill", true, false, Colors::Any,
         [](Image<P>& d, P v, P m, const S*, const RectList& l, const Image<P>&) { return fill(d, v, m, l); }},
        {"fillInMask", true, true, Colors::Any,
         [](Image<P>& d, P v, P m, const S*, const RectList& l, const Image<P>& k) {
             return fillInMask(d, v, m, l, k);
         }},
        {"fillPlain", false, false, Colors::Any,
         [](Image<P>& d, P v, P, const S*, const RectList& l, const Image<P>&) { return fillPlain(d, v, l); }},
        {"fillPlainInMask", false, true, Colors::Any,
         [](Image<P>& d, P v, P, const S*, const RectList& l, const Image<P>& k) {
             return fillPlainInMask(d, v, l, k);
         }},
        {"fillExceptColors", true, false, Colors::NotInSet,
         [](Image<P>& d, P v, P m, const S* s, const RectList& l, const Image<P>&) {
             return fillExceptColors(d, v, m, s, l);
         }},
        {"fillExceptColorsPlain", false, false, Colors::NotInSet,
         [](Image<P>& d, P v, P, const S* s, const RectList& l, const Image<P>&) {
             return fillExceptColorsPlain(d, v, s, l);
         }},
        {"fillOnColors", true, false, Colors::InSet,
         [](Image<P>& d, P v, P m, const S* s, const RectList& l, const Image<P>&) {
             return fillOnColors(d, v, m, s, l);
         }},
        {"fillOnColorsInMask", true, true, Colors::InSet,
         [](Image<P>& d, P v, P m, const S* s, const RectList& l, const Image<P>& k) {
             return fillOnColorsInMask(d, v, m, s, l, k);
         }},
        {"fillOnColorsPlain", false, false, Colors::InSet,
         [](Image<P>& d, P v, P, const S* s, const RectList& l, const Image<P>&) {
             return fillOnColorsPlain(d, v, s, l);
         }},
        {"fillOnColorsPlainInMask", false, true, Colors::InSet,
         [](Image<P>& d, P v, P, const S* s, const RectList& l, const Image<P>& k) {
             return fillOnColorsPlainInMask(d, v, s, l, k);
         }},
    };
}

using RasterTest::pixelsOf;

using RasterTest::setPixels;

// The outer cast matters for 8-bit pixels: ~ promotes to int and gives -1, which the cast brings
// back to 0xFF.
template <class Pixel>
constexpr Pixel allOnes = Pixel(~Pixel(0));

// The values the images are drawn from: a few colours so that colour runs
// and set members occur, and mask values that are neither 0 nor all ones.
template <class Pixel>
struct Palette {
    std::vector<Pixel> colors;
    std::vector<Pixel> maskValues;
    // Members are drawn from colors but do not cover them, so InSet and NotInSet both meet pixels
    // to take and pixels to leave.
    std::set<Pixel> set;
    Pixel value, channelMask;
};

Palette<std::uint8_t> palette8()
{
    // The mask values 0x80, 0xFE, 0x7F and 0x01 must all count as unselected; a test of the high
    // bit alone, or for nonzero, would wrongly take some of them. The fill value 0xA5 is not in
    // the set, so a written pixel differs from every member.
    return {{0, 255, 0x0F, 0x80, 0x37, 0xC4}, {0, 255, 255, 0, 0x80, 0xFE, 0x7F, 0x01}, {0, 255, 0x37}, 0xA5, 0x0F};
}

Palette<std::uint32_t> palette32()
{
    // 0xFFFFFFFF and 0x00FFFFFF, like 0xFF0000FF and 0x000000FF, differ in the top byte alone, and
    // just the first of each pair is in the set. A colour match that skipped the top byte would
    // select the wrong pixels.
    return {{0xFFFFFFFFu, 0x00FFFFFFu, 0xFF0000FFu, 0x000000FFu, 0x12345678u, 0xFF00FF00u},
            {0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0x80000000u, 0xFFFFFF7Fu, 0x80808080u, 0x7FFFFFFFu},
            {0xFFFFFFFFu, 0xFF0000FFu, 0x12345678u},
            0xCAFEF00Du,
            0x00FF0F0Fu};
}

// The scalar statement of every fill: the rectangles moved by the offset,
// clipped to the destination and, for the in-mask forms, to the mask image;
// a pixel selected by the mask (all ones only) and the colour rule takes
// the whole value or the value under the channel mask.
template <class Pixel>
bool referenceFill(std::vector<Pixel>& dst, std::int32_t width, std::int32_t height, const Variant<Pixel>& variant,
                   Pixel value, Pixel channelMask, const std::set<Pixel>* set, const std::vector<SIMD::Rect>& rects,
                   std::int32_t dx, std::int32_t dy, const std::vector<Pixel>* mask, std::int32_t maskWidth,
                   std::int32_t maskHeight)
{
    // Forms without a channel mask are still handed one by the caller; replacing it with all ones
    // here lets a single merge expression serve both kinds.
    Pixel m = variant.channelMask ? channelMask : allOnes<Pixel>;
    // A zero channel mask means the whole value is written, not that nothing is.
    if (m == 0)
        m = allOnes<Pixel>;
    // The result says whether any rectangle survived clipping, not whether a pixel changed: a fill
    // whose colour set matches nothing still returns true.
    bool visited = false;
    for (const SIMD::Rect& r : rects) {
        // Edges are inclusive and widened to 64 bits before the offset is added, since an extreme
        // 32-bit edge plus an offset could overflow.
        std::int64_t left = std::int64_t(r.left()) + dx, right = std::int64_t(r.right()) + dx;
        std::int64_t top = std::int64_t(r.top()) + dy, bottom = std::int64_t(r.bottom()) + dy;
        left = std::max<std::int64_t>(left, 0);
        top = std::max<std::int64_t>(top, 0);
        right = std::min<std::int64_t>(right, width - 1);
        bottom = std::min<std::int64_t>(bottom, height - 1);
        // Mask pixels pair with destination pixels at the same coordinates, after the offset has
        // moved the rectangle. With a 97 x 31 mask on a 150 x 40 image, nothing right of column 96
        // or below row 30 is touched.
        if (mask) {
            right = std::min<std::int64_t>(right, maskWidth - 1);
            bottom = std::min<std::int64_t>(bottom, maskHeight - 1);
        }
        if (left > right || top > bottom)
            continue;
        visited = true;
        for (std::int64_t y = top; y <= bottom; ++y) {
            for (std::int64_t x = left; x <= right; ++x) {
                // A pixel covered by two overlapping rectangles ends the same as if visited once:
                // the second visit either repeats the same merge or skips the pixel. The order of
                // the rectangles therefore does not matter.
                Pixel& d = dst[std::size_t(y * width + x)];
                if (mask && (*mask)[std::size_t(y * maskWidth + x)] != allOnes<Pixel>)
                    continue;
                // The whole pixel is looked up, whatever the channel mask is. A null set has no
                // members, so InSet then selects nothing and NotInSet selects everything.
                const bool member = set && set->count(d) > 0;
                if (variant.colors == Colors::InSet && !member)
                    continue;
                if (variant.colors == Colors::NotInSet && member)
                    continue;
                // Bits outside m stay and bits inside come from the value. With the 8-bit palette,
                // 0x37 under mask 0x0F and value 0xA5 becomes 0x30 | 0x05 = 0x35.
                d = Pixel((d & Pixel(~m)) | (value & m));
            }
        }
    }
    return visited;
}

// One destination, one mask image and one list, run through a fill and
// through the reference.
template <class Pixel>
struct Scene {
    std::int32_t width, height;
    // Row by row without padding, width * height pixels; maskPixels is laid out the same way by
    // its own width and height. referenceFill indexes both on that basis.
    std::vector<Pixel> before;
    std::vector<Pixel> maskPixels;
    std::int32_t maskWidth, maskHeight;
    std::size_t maskByteOffset = 0; // > 0: the mask image is a view at that misalignment
};

// Provides the mask image either as a created buffer or as a view into memory held here, at a
// chosen misalignment. The object must outlive the fill call, since the view points into memory_.
template <class Pixel>
class MaskImage {
public:
    MaskImage(const Scene<Pixel>& scene)
    {
        // Only 4-byte pixels can take the view path; for 8-bit pixels the offset is ignored and
        // the mask is a created buffer.
        if constexpr (sizeof(Pixel) == 4) {
            if (scene.maskByteOffset) {
                // One spare pixel ends each row, so the stride differs from the packed row size
                // and code that assumed packed rows would read the wrong pixels.
                const std::int32_t stride = scene.maskWidth * 4 + 4;
                // The 64 extra bytes cover up to 31 lost to alignment plus the byte offset.
                // memory_ must not be resized after this, or the view would dangle.
                memory_.resize(std::size_t(stride) * scene.maskHeight + 64);
                // Rounds up to a 32-byte boundary, then steps off it by the offset. An address
                // that is 20 past a boundary moves by 12; the outer % 32 makes an already aligned
                // address move by 0 instead of 32.
                std::uint8_t* start = memory_.data() +
                                      (32 - reinterpret_cast<std::uintptr_t>(memory_.data()) % 32) % 32 +
                                      scene.maskByteOffset;
                view_ = std::make_unique<Image<Pixel>>(start, start + std::size_t(stride) * scene.maskHeight, stride,
                                                       SIMD::Size(scene.maskWidth, scene.maskHeight), false);
                setPixels(*view_, scene.maskPixels);
                return;
            }
        }
        owned_.create(SIMD::Size(scene.maskWidth, scene.maskHeight));
        setPixels(owned_, scene.maskPixels);
    }
    // When the view path was taken, owned_ was never created, so the view has to win.
    const Image<Pixel>& image() const { return view_ ? *view_ : owned_; }

private:
    Image<Pixel> owned_{false};
    std::vector<std::uint8_t> memory_;
    std::unique_ptr<Image<Pixel>> view_;
};

template <class Pixel>
void expectFillMatchesReference(const Variant<Pixel>& variant, const Scene<Pixel>& scene, const Palette<Pixel>& p,
                                const RectList& list, const char* where)
{
    Image<Pixel> dst(false);
    dst.create(SIMD::Size(scene.width, scene.height));
    setPixels(dst, scene.before);
    MaskImage<Pixel> mask(scene);

    const bool result = variant.call(dst, p.value, p.channelMask, &p.set, list, mask.image());

    // The expectation starts as a copy of the whole image and the whole image is compared, so a
    // write outside the rectangles fails as surely as a missed pixel.
    std::vector<Pixel> expected = scene.before;
    const std::vector<SIMD::Rect> rects = RasterTest::rectsOf(list);
    const SIMD::Point offset = RasterTest::listOffsetOf(list);
    // Forms without a mask image get a null mask here; passing the mask would also clip them to
    // its size.
    const bool expectedResult =
        referenceFill(expected, scene.width, scene.height, variant, p.value, p.channelMask, &p.set, rects, offset.x(),
                      offset.y(), variant.maskImage ? &scene.maskPixels : nullptr, scene.maskWidth, scene.maskHeight);
    ASSERT_EQ(result, expectedResult) << variant.name << " " << where;
    ASSERT_EQ(pixelsOf(dst), expected) << variant.name << " " << where;
}

template <class Pixel>
void checkEveryWidthAndStart(const std::vector<Variant<Pixel>>& variants, const Palette<Pixel>& p)
{
    // One generator runs through the whole sweep, so the pixels of a case depend on the cases
    // before it; a width and start tried alone would draw other pixels.
    RasterTest::Random random(1234);
    RasterTest::forEachWidthAndStart(RasterTest::sweepWidths(), 40, [&](std::int32_t width, std::int32_t start) {
        Scene<Pixel> scene;
        // Leaves 37 columns to the right of the rectangle, and rows 0 and 3 outside it, to show
        // overruns. Width 5 at start 3 fills columns 3 to 7 of rows 1 and 2 in a 45 x 4 image.
        scene.width = start + width + 37;
        scene.height = 4;
        scene.before = RasterTest::randomRuns<Pixel>(std::size_t(scene.width) * scene.height, p.colors, random);
        scene.maskWidth = scene.width;
        scene.maskHeight = scene.height;
        scene.maskPixels = RasterTest::randomRuns<Pixel>(std::size_t(scene.width) * scene.height, p.maskValues, random);
        // At odd start columns the 32-bit mask rows begin 4 bytes past a 32-byte boundary, so the
        // mask is also read from an unaligned base.
        scene.maskByteOffset = sizeof(Pixel) == 4 && (start % 2) ? 4 : 0;
        const RectList list(SIMD::Rect(start, 1, start + width - 1, 2));
        const std::string where = "width " + std::to_string(width) + " start " + std::to_string(start);
        for (const Variant<Pixel>& variant : variants) {
            expectFillMatchesReference(variant, scene, p, list, where.c_str());
            // A failed ASSERT returns from the helper only, so the loop has to ask for the failure
            // itself to skip the remaining variants.
            if (testing::Test::HasFatalFailure())
                return;
        }
    });
}

template <class Pixel>
void checkRectListTypes(const std::vector<Variant<Pixel>>& variants, const Palette<Pixel>& p)
{
    RasterTest::Random random(99);
    // The scene is built once and only read: each comparison loads a new destination from before,
    // so no variant sees the result of another.
    Scene<Pixel> scene;
    scene.width = 150;
    scene.height = 40;
    scene.before = RasterTest::randomRuns<Pixel>(std::size_t(scene.width) * scene.height, p.colors, random);
    // A mask image smaller than the destination: the in-mask forms clip to it.
    scene.maskWidth = 97;
    scene.maskHeight = 31;
    scene.maskPixels =
        RasterTest::randomRuns<Pixel>(std::size_t(scene.maskWidth) * scene.maskHeight, p.maskValues, random);
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        for (const RasterTest::ListCase& c : RasterTest::rectListCases())
            for (const Variant<Pixel>& variant : variants) {
                expectFillMatchesReference(variant, scene, p, c.list, c.name);
                if (testing::Test::HasFatalFailure())
                    return;
            }
    }
}

} // namespace

TEST(Fill, EightBitFillsFollowThePixelRuleAtEveryWidthAndStart) { checkEveryWidthAndStart(variants8(), palette8()); }

TEST(Fill, ThirtyTwoBitFillsFollowThePixelRuleAtEveryWidthAndStart)
{
    checkEveryWidthAndStart(variants32(), palette32());
}

TEST(Fill, RectListsOfEveryTypeAreMovedAndClipped)
{
    checkRectListTypes(variants8(), palette8());
    checkRectListTypes(variants32(), palette32());
}

TEST(Fill, TrivialMasksAndInvalidMaskImagesRunTheSimplerForm)
{
    Image<std::uint32_t> a(false), b(false), noMask(false);
    a.create(SIMD::Size(40, 3));
    b.create(SIMD::Size(40, 3));
    // Columns 0 and 39 lie outside the rectangle, so the comparisons also cover pixels that must
    // stay as they were.
    const RectList list(SIMD::Rect(1, 0, 38, 2));
    for (std::uint32_t m : {0u, 0xFFFFFFFFu}) {
        a.fill(0x01020304u);
        b.fill(0x01020304u);
        EXPECT_TRUE(fill(a, 0xAABBCCDDu, m, list));
        EXPECT_TRUE(fillPlain(b, 0xAABBCCDDu, list));
        EXPECT_EQ(pixelsOf(a), pixelsOf(b));
    }
    // A mask image that was never created: every pixel under the channel
    // mask.
    a.fill(0x01020304u);
    // Value 0 under 0x00FFFFFF clears the low three bytes and keeps the top one: 0x01020304
    // becomes 0x01000000. Column 0 is outside the list and keeps its value.
    EXPECT_TRUE(fillInMask(a, 0, 0x00FFFFFFu, list, noMask));
    EXPECT_EQ(*a.pixel(5, 1), 0x01000000u);
    EXPECT_EQ(*a.pixel(0, 1), 0x01020304u);

    Image<std::uint8_t> g(false), none(false);
    g.create(SIMD::Size(40, 3));
    const RectList whole(SIMD::Rect(0, 0, 39, 2));
    fillPlain8(g, 0x30, whole);
    // The high four bits of 0x30 stay and the low four come from 0xFF, which gives 0x3F.
    EXPECT_TRUE(fillInMask8(g, 0xFF, 0x0F, whole, none));
    EXPECT_EQ(*g.pixel(17, 2), 0x3F);
    EXPECT_TRUE(fill8(g, 0x11, 0, whole));
    EXPECT_EQ(*g.pixel(39, 0), 0x11);
}

TEST(Fill, ColourSetsMatchEveryBitAndAMissingSetHoldsNothing)
{
    Image<std::uint32_t> image(false);
    image.create(SIMD::Size(4, 1));
    const RectList list(SIMD::Rect(0, 0, 3, 0));
    // Fills work in place, so the row is put back before each independent check.
    auto load = [&] {
        const std::uint32_t row[] = {0xFFFFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0x12u};
        std::memcpy(image.row(0), row, sizeof row);
    };
    const ColorSet32 white{0xFFFFFFFFu};
    load();
    // 0x00FFFFFF differs from white in its top byte alone and must not be taken for it.
    EXPECT_TRUE(fillOnColorsPlain(image, 7u, &white, list));
    EXPECT_EQ(pixelsOf(image), (std::vector<std::uint32_t>{7u, 0x00FFFFFFu, 7u, 0x12u}));
    load();
    EXPECT_TRUE(fillExceptColorsPlain(image, 7u, &white, list));
    EXPECT_EQ(pixelsOf(image), (std::vector<std::uint32_t>{0xFFFFFFFFu, 7u, 0xFFFFFFFFu, 7u}));
    // A value that is itself a member does not change which pixels are
    // selected; a second run selects the same pixels again.
    load();
    // This turns pixels 1 and 3 white, so all four are now members. The next call finds nothing to
    // write but still returns true, because its rectangle meets the image.
    EXPECT_TRUE(fillExceptColorsPlain(image, 0xFFFFFFFFu, &white, list));
    EXPECT_TRUE(fillExceptColorsPlain(image, 5u, &white, list));
    EXPECT_EQ(pixelsOf(image), std::vector<std::uint32_t>(4, 0xFFFFFFFFu));
    const ColorSet32 empty;
    // The cast gives both list elements the same pointer type; a bare nullptr beside &empty would
    // not let the type of the list be deduced.
    for (const ColorSet32* set : {static_cast<const ColorSet32*>(nullptr), &empty}) {
        load();
        EXPECT_TRUE(fillOnColorsPlain(image, 7u, set, list));
        EXPECT_EQ(pixelsOf(image), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0x12u}));
        // No reload is needed, as the fill before it must have left the row unchanged.
        EXPECT_TRUE(fillExceptColorsPlain(image, 7u, set, list));
        EXPECT_EQ(pixelsOf(image), std::vector<std::uint32_t>(4, 7u));
    }
}

TEST(Fill, InvalidDestinationGivesFalseAndWritesNothing)
{
    Image<std::uint32_t> never(false);
    EXPECT_FALSE(fillPlain(never, 1u, RectList(SIMD::Rect(0, 0, 9, 9))));
    Image<std::uint8_t> never8(false);
    EXPECT_FALSE(fill8(never8, 1, 3, RectList(SIMD::Rect(0, 0, 9, 9))));
}

namespace {

template <class Pixel>
void expectSerialAndParallelAgree(const std::vector<Variant<Pixel>>& variants, const Palette<Pixel>& p)
{
    RasterTest::Random random(5);
    // 100 stays below the size that is shared out over workers, 600 is above
    // it for both pixel sizes.
    for (std::int32_t side : {100, 300, 600}) {
        const std::vector<Pixel> before = RasterTest::randomRuns<Pixel>(std::size_t(side) * side, p.colors, random);
        const std::vector<Pixel> maskPixels =
            RasterTest::randomRuns<Pixel>(std::size_t(side) * side, p.maskValues, random);
        std::vector<SIMD::Rect> strips;
        // Strips of 37 rows, the last one cut at the image edge: side 100 gives rows 0-36, 37-73
        // and 74-99. Columns 0 to 2 and the last four stay unfilled.
        for (std::int32_t y = 0; y < side; y += 37)
            strips.push_back(SIMD::Rect(3, y, side - 5, std::min(side - 1, y + 36)));
        // A rectangle with an unset edge writes nothing, in bands or whole.
        const SIMD::Rect unsetTop(0, SIMD::unsetCoordinate, 10, side - 1);
        std::vector<SIMD::Rect> stripsAndUnset = strips;
        stripsAndUnset.push_back(unsetTop);
        const std::vector<RectList> lists{RectList(SIMD::Rect(0, 0, side - 1, side - 1)), RectList(strips),
                                          RectList(unsetTop), RectList(stripsAndUnset)};
        for (const auto& variant : variants) {
            for (const RectList& list : lists) {
                std::vector<Pixel> results[2];
                bool flags[2];
                for (int run = 0; run < 2; ++run) {
                    // The worker count has to be set before the images are created, because the
                    // parallel flag checked below depends on it.
                    RasterTest::WorkerCount count(run == 0 ? 1 : 8);
                    Image<Pixel> dst(true), mask(true);
                    dst.create(SIMD::Size(side, side));
                    mask.create(SIMD::Size(side, side));
                    // Images of side 100 stay serial even with eight workers, while 300 and 600
                    // get the flag only in the second run.
                    EXPECT_EQ(dst.parallelFlag(), run == 1 && side > 128);
                    setPixels(dst, before);
                    setPixels(mask, maskPixels);
                    flags[run] = variant.call(dst, p.value, p.channelMask, &p.set, list, mask);
                    results[run] = pixelsOf(dst);
                }
                // The two runs are compared with each other, not with referenceFill; the pixel
                // rule itself is checked by the tests above.
                EXPECT_EQ(flags[0], flags[1]) << variant.name;
                EXPECT_TRUE(results[0] == results[1]) << variant.name << " side " << side;
            }
        }
    }
}

} // namespace

TEST(Fill, SerialAndParallelRunsWriteTheSameImage)
{
    expectSerialAndParallelAgree(variants8(), palette8());
    expectSerialAndParallelAgree(variants32(), palette32());
}

TEST(Fill, FillsLargerThanTheCachesWriteTheSamePixels)
{
    // Above 48 MiB a whole-value fill stores past the caches.
    auto check = [](auto& image, auto before, auto value, auto fillCall) {
        using Pixel = std::remove_cvref_t<decltype(before)>;
        for (std::int32_t y = 0; y < image.height(); ++y)
            std::fill(image.row(y), image.row(y) + image.width(), before);
        // Leaves three columns on the left, one on the right and one row at top and bottom, so
        // large stores that run over the rectangle's edges are noticed.
        const SIMD::Rect inner(3, 1, image.width() - 2, image.height() - 2);
        EXPECT_TRUE(fillCall(image, RectList(inner)));
        // Mismatches are counted and checked once, which avoids an assertion for each of many
        // millions of pixels.
        std::size_t wrong = 0;
        for (std::int32_t y = 0; y < image.height(); ++y)
            for (std::int32_t x = 0; x < image.width(); ++x) {
                const bool inside = x >= inner.left() && x <= inner.right() && y >= inner.top() && y <= inner.bottom();
                wrong += image.row(y)[x] != Pixel(inside ? value : before);
            }
        EXPECT_EQ(wrong, 0u);
    };
    Image<std::uint32_t> image32(false);
    // The inner rectangle is 3997 x 3201 pixels of 4 bytes, 51,177,588 bytes, just above 48 MiB
    // (50,331,648). A smaller image could drop below that size and no longer reach the large-fill
    // path.
    image32.create(SIMD::Size(4001, 3203));
    check(image32, 0x01020304u, 0xA0B0C0D0u,
          [](Image<std::uint32_t>& d, const RectList& l) { return fillPlain(d, 0xA0B0C0D0u, l); });
    Image<std::uint8_t> image8(false);
    // Here the inner rectangle holds 6999 x 7203 = 50,413,797 bytes, only about 82,000 above 48
    // MiB, so even slightly smaller dimensions would fall under it.
    image8.create(SIMD::Size(7003, 7205));
    check(image8, std::uint8_t(0x11), std::uint8_t(0xEE),
          [](Image<std::uint8_t>& d, const RectList& l) { return fillPlain8(d, 0xEE, l); });
}
