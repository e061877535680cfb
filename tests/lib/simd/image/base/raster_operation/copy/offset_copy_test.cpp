// The offset copy against its per-pixel rule, for all ten entries, over
// rectangle lists of the four types, odd sizes, unaligned rows, clipping
// against destination, source and mask image, serial and parallel.
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"

#include "lib/simd/block/streaming.h"

#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;
using Image32 = ImageSource<unsigned int, 1>;
using Image8 = ImageSource<unsigned char, 1>;

// What referenceCopy has to know about an entry: whether it takes a channel mask, skips source
// words of 0, and takes a mask image.
struct Form {
    const char* name;
    bool channel;
    bool transparent;
    bool maskImage;
};

// Indexes both the forms table and the switch in run32, so the order here and in the table has to
// be the same. FormCount sizes the table and ends the loops and the test range.
enum FormIndex {
    At,
    AtPlain,
    AtInMask,
    AtPlainInMask,
    AtTransparent,
    AtPlainTransparent,
    AtTransparentInMask,
    AtPlainTransparentInMask,
    FormCount
};

// Row n describes enumerator n: AtInMask is 2, and row 2 is copyAtInMask. A row out of place would
// hold one entry to the rule of another.
const Form forms[FormCount] = {
    {"copyAt", true, false, false},
    {"copyAtPlain", false, false, false},
    {"copyAtInMask", true, false, true},
    {"copyAtPlainInMask", false, false, true},
    {"copyAtTransparent", true, true, false},
    {"copyAtPlainTransparent", false, true, false},
    {"copyAtTransparentInMask", true, true, true},
    {"copyAtPlainTransparentInMask", false, true, true},
};

// Gives the eight 32-bit entries one signature. Arguments that an entry does not take are dropped
// here, so callers can pass a channel and a mask image for every form.
bool run32(FormIndex form, Image32& dst, std::uint32_t channel, const RectList& rects, const Image32& src,
           const SIMD::Point& at, const Image32& mask)
{
    switch (form) {
    case At: return copyAt(dst, channel, rects, src, at);
    case AtPlain: return copyAtPlain(dst, rects, src, at);
    case AtInMask: return copyAtInMask(dst, channel, rects, src, at, mask);
    case AtPlainInMask: return copyAtPlainInMask(dst, rects, src, at, mask);
    case AtTransparent: return copyAtTransparent(dst, channel, rects, src, at);
    case AtPlainTransparent: return copyAtPlainTransparent(dst, rects, src, at);
    case AtTransparentInMask: return copyAtTransparentInMask(dst, channel, rects, src, at, mask);
    case AtPlainTransparentInMask: return copyAtPlainTransparentInMask(dst, rects, src, at, mask);
    default: return false;
    }
}

// A rectangle with inclusive edges, so left equal to right is one column wide. The edges are
// 64-bit so that adding an offset to 32-bit coordinates cannot overflow.
struct Area {
    std::int64_t left, top, right, bottom;
    bool valid() const { return left <= right && top <= bottom; }
};

// Areas that do not meet give an area with left above right or top above bottom. It is not
// normalised: the caller asks valid() or lets its loops run zero times.
Area intersect(const Area& a, const Area& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The per-pixel rule of every form, over the rectangles of list. mask is
// null when the form runs without a (valid) mask image; channel is all ones
// for whole pixels.
template <class T>
bool referenceCopy(Grid<T>& dst, const Grid<T>& src, const Grid<std::uint32_t>* mask, T channel, bool transparent,
                   const RectList& list, const SIMD::Point& at)
{
    // The four list types are reduced to a vector of rectangles, an offset and one source shift,
    // so the loop below needs no cases by type.
    const bool single = list.type == RectList::OneRect || list.type == RectList::OneRectWithOffset;
    const bool moved = list.type == RectList::OneRectWithOffset || list.type == RectList::RectsWithOffset;
    std::vector<SIMD::Rect> rects = single ? std::vector<SIMD::Rect>{list.rect} : list.rects;
    const std::int64_t ox = moved ? list.offset.x() : 0, oy = moved ? list.offset.y() : 0;
    // For a single rectangle, at names the source pixel for its top left corner before the offset
    // is added; for several it is a plain shift. With rectangle (10, 20), offset (30, 5) and at
    // (0, 0), the shift is (-10, -20), so destination pixel (40, 25) reads source pixel (30, 5).
    const std::int64_t sx = single ? at.x() - list.rect.left() : at.x();
    const std::int64_t sy = single ? at.y() - list.rect.top() : at.y();
    // A copy taken before any write, so that overlapping source and destination read the old
    // pixels.
    const Grid<T> source = src;
    bool result = false;
    for (const SIMD::Rect& r : rects) {
        // An invalid rectangle does not count for the result either; a list that holds nothing
        // else gives false.
        if (!r.isValid())
            continue;
        // The offset moves the rectangle before it is clipped. Clipping does not touch the source
        // shift, so the pixels that remain keep their source pixels.
        Area d = intersect({r.left() + ox, r.top() + oy, r.right() + ox, r.bottom() + oy},
                           {0, 0, dst.width - 1, dst.height - 1});
        // Without a mask image a valid rectangle gives true even if it lies wholly outside the
        // destination. With one, something must be left after clipping by destination and mask
        // image.
        if (!mask) {
            result = true;
        } else {
            d = intersect(d, {0, 0, mask->width - 1, mask->height - 1});
            if (!d.valid())
                continue;
            result = true;
        }
        for (std::int64_t y = d.top; y <= d.bottom; ++y)
            for (std::int64_t x = d.left; x <= d.right; ++x) {
                // Source clipping is done by pixel: where the source has none, the destination
                // pixel stays, and the result is not affected.
                if (!source.contains(x + sx, y + sy))
                    continue;
                if (mask && mask->at(std::int32_t(x), std::int32_t(y)) != 0xFFFFFFFFu)
                    continue;
                const T s = source.at(std::int32_t(x + sx), std::int32_t(y + sy));
                // Tests the whole source word before the channel mask is applied. 0xFF000000 under
                // 0x00FFFFFF is therefore copied and clears the lower three bytes, although its
                // masked part is 0.
                if (transparent && s == 0)
                    continue;
                T& p = dst.at(std::int32_t(x), std::int32_t(y));
                // Takes the channel bits from the source and keeps the others: 0x11223344 with
                // source 0x00FFFFFF under 0x00FFFFFF becomes 0x11FFFFFF. The inner cast trims
                // ~channel, which is an int for byte pixels.
                p = T((p & T(~channel)) | (s & channel));
            }
    }
    return result;
}

SIMD::Rect randomRect(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    // Gives -20 to extent + 19, for example -20 to 56 for an extent of 37, so rectangles can cross
    // an edge or miss the image. The cast precedes the subtraction so that the result can be
    // negative.
    auto coordinate = [&](std::int32_t extent) { return std::int32_t(random() % (extent + 40)) - 20; };
    std::int32_t l = coordinate(w), r = coordinate(w), t = coordinate(h), b = coordinate(h);
    // Sorting the edges makes each random rectangle valid; at least one pixel wide and high.
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return SIMD::Rect(l, t, r, b);
}

// Builds a list of the wanted type around random rectangles. The offset, -10 to 10 each way, is
// drawn even for the types that do not use it.
RectList randomList(RasterTest::Random& random, std::int32_t type, std::int32_t w, std::int32_t h)
{
    const SIMD::Point offset(std::int32_t(random() % 21) - 10, std::int32_t(random() % 21) - 10);
    if (type == RectList::OneRect || type == RectList::OneRectWithOffset) {
        RectList list(randomRect(random, w, h));
        // The constructor from a single rectangle takes no offset, so type and offset are set by
        // hand. Both have to be set together.
        if (type == RectList::OneRectWithOffset) {
            list.type = RectList::OneRectWithOffset;
            list.offset = offset;
        }
        return list;
    }
    std::vector<SIMD::Rect> rects;
    // One to four rectangles, which may overlap. That does no harm to the comparison: within a
    // list a destination pixel has one source pixel, and copying it twice gives the same word.
    const int count = 1 + int(random() % 4);
    for (int i = 0; i < count; ++i)
        rects.push_back(randomRect(random, w, h));
    return type == RectList::Rects ? RectList(rects) : RectList(offset, rects);
}

// Source pixels rich in the values the transparent forms single out.
Grid<std::uint32_t> sourceGrid(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    Grid<std::uint32_t> grid = RasterTest::randomGrid32(random, w, h);
    for (auto& p : grid.pixels) {
        // About half of the pixels become one of three special words. Only 0 is transparent;
        // 0x00FFFFFF and 0xFF000000 each have a part that is 0, and catch a test that looks at
        // some of the bytes.
        switch (random() % 6) {
        case 0: p = 0; break;
        case 1: p = 0x00FFFFFFu; break;
        case 2: p = 0xFF000000u; break;
        default: break;
        }
    }
    return grid;
}

// Mask words: mostly 0 and all ones, with some that only look like a set
// word (top bits set) and must not select.
Grid<std::uint32_t> maskGrid(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    // Three entries are all ones, two are 0 and three are look-alikes. 0xFFFFFFFE differs from a
    // selecting word in its lowest bit only, 0x80808080 has just the top bit of each byte.
    const std::vector<std::uint32_t> words = {0,           0xFFFFFFFFu, 0xFFFFFFFFu, 0,
                                              0xFFFFFFFFu, 0xFF000000u, 0x80808080u, 0xFFFFFFFEu};
    Grid<std::uint32_t> grid(w, h);
    // Runs of one word, so that whole blocks are selected or skipped.
    std::uint32_t word = 0;
    // A new run word is drawn about once in 12 pixels. About one pixel in 9 gets a word of its own
    // without ending the run, so blocks with mixed selection occur too.
    for (auto& p : grid.pixels) {
        if (random() % 12 == 0)
            word = words[random() % words.size()];
        p = (random() % 9 == 0) ? words[random() % words.size()] : word;
    }
    return grid;
}

// Sizes of destination, source and mask image in that order, and whether the run uses four workers
// or one. The 8-bit test leaves the mask size at 0, as its forms take no mask image.
struct Layout {
    std::int32_t dw, dh, sw, sh, mw, mh;
    bool parallel;
};

class OffsetCopy32 : public testing::TestWithParam<int> {};

// Every 32-bit form on random images, lists of the four types, channel
// masks that hand over and that do not, with created buffers and skewed
// views, serial and with four workers.
TEST_P(OffsetCopy32, MatchesPerPixelRule)
{
    const FormIndex form = FormIndex(GetParam());
    RasterTest::Random random(1234 + GetParam());
    // The fourth layout has a mask image smaller than its destination, 40 x 6 against 67 x 9, and
    // the last a smaller source, 70 x 60 against 131 x 133, so those two clip by different images.
    const Layout layouts[] = {
        {37, 11, 29, 17, 37, 11, false}, {1, 1, 1, 1, 1, 1, false},          {150, 140, 160, 131, 150, 140, true},
        {67, 9, 80, 12, 40, 6, false},   {131, 133, 70, 60, 131, 133, true},
    };
    const std::uint32_t channels[] = {0x00FFFFFFu, 0xFF000000u, 0x0F0F00F0u, 0u, 0xFFFFFFFFu};
    for (const Layout& layout : layouts) {
        RasterTest::WorkerCount workers(layout.parallel ? 4 : 1);
        for (int trial = 0; trial < 12; ++trial) {
            // The cycles of 4, 5 and 3 run side by side. In 12 trials each list type is met once
            // at each step of the cycle of 3, so once with skewed views and twice with created
            // images.
            const std::int32_t type = trial % 4;
            const std::uint32_t channel = channels[trial % 5];
            const Grid<std::uint32_t> dstGrid = RasterTest::randomGrid32(random, layout.dw, layout.dh);
            const Grid<std::uint32_t> srcGrid = sourceGrid(random, layout.sw, layout.sh);
            const Grid<std::uint32_t> mGrid = maskGrid(random, layout.mw, layout.mh);
            const RectList list = randomList(random, type, layout.dw, layout.dh);
            // From -20 to 20 in each direction, so the source can start before, at or after its
            // own edge.
            const SIMD::Point at(std::int32_t(random() % 41) - 20, std::int32_t(random() % 41) - 20);

            const bool skewed = trial % 3 == 1;
            // Views and created images are both built in each trial, and the references below pick
            // one set. All of them live to the end of the trial, which the references rely on.
            RasterTest::SkewedView dstView(dstGrid, 3, 5), srcView(srcGrid, 1, 2), maskView(mGrid, 6, 1);
            auto dstCreated = RasterTest::makeImage(dstGrid);
            auto srcCreated = RasterTest::makeImage(srcGrid);
            auto maskCreated = RasterTest::makeImage(mGrid);
            Image32& dst = skewed ? *dstView.view : *dstCreated;
            const Image32& src = skewed ? *srcView.view : *srcCreated;
            const Image32& mask = skewed ? *maskView.view : *maskCreated;

            Grid<std::uint32_t> expected = dstGrid;
            // The value the entry has to work with: a form without a channel, or a channel of 0,
            // copies whole words. The entry itself still gets the raw channel.
            const std::uint32_t effective = forms[form].channel && channel != 0 ? channel : 0xFFFFFFFFu;
            // The grid of the mask is passed only for forms that take a mask image; a null pointer
            // also switches the reference to the other result rule.
            const bool expectedResult =
                referenceCopy<std::uint32_t>(expected, srcGrid, forms[form].maskImage ? &mGrid : nullptr, effective,
                                             forms[form].transparent, list, at);
            const bool result = run32(form, dst, channel, list, src, at, mask);
            // The result is checked before the pixels. ASSERT ends the test for this form at the
            // first mismatch, while the other forms run as tests of their own.
            ASSERT_EQ(result, expectedResult) << forms[form].name << " trial " << trial << " type " << type;
            ASSERT_EQ(RasterTest::load(dst), expected)
                << forms[form].name << " trial " << trial << " type " << type << " channel " << std::hex << channel;
        }
    }
}

// Names each instance after its entry, so a failure shows as copyAtInMask and not as 2. The names
// have to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllForms, OffsetCopy32, testing::Range(0, int(FormCount)),
                         [](const testing::TestParamInfo<int>& info) { return std::string(forms[info.param].name); });

// The two 8-bit forms against the same rule.
TEST(OffsetCopy8, MatchesPerPixelRule)
{
    RasterTest::Random random(99);
    const Layout layouts[] = {{37, 11, 29, 17, 0, 0, false},
                              {600, 3, 640, 4, 0, 0, false},
                              {150, 140, 160, 131, 0, 0, true},
                              {1, 1, 1, 1, 0, 0, false}};
    // The odd trials use copyAt8 and take the channels at 1, 3, 0, 2, 4, 1, 3 and 0, so it meets
    // each of the five in every layout.
    const std::uint8_t channels[] = {0x0F, 0xF0, 0x5A, 0, 0xFF};
    for (const Layout& layout : layouts) {
        RasterTest::WorkerCount workers(layout.parallel ? 4 : 1);
        for (int trial = 0; trial < 16; ++trial) {
            const std::int32_t type = trial % 4;
            const bool plain = trial % 2 == 0;
            const std::uint8_t channel = channels[trial % 5];
            const Grid<std::uint8_t> dstGrid = RasterTest::randomGrid8(random, layout.dw, layout.dh);
            const Grid<std::uint8_t> srcGrid = RasterTest::randomGrid8(random, layout.sw, layout.sh);
            const RectList list = randomList(random, type, layout.dw, layout.dh);
            // Wider sideways, -40 to 40, than up and down, -5 to 5, since some layouts are only a
            // few rows high.
            const SIMD::Point at(std::int32_t(random() % 81) - 40, std::int32_t(random() % 11) - 5);
            auto dst = RasterTest::makeImage(dstGrid);
            auto src = RasterTest::makeImage(srcGrid);

            Grid<std::uint8_t> expected = dstGrid;
            // As in the 32-bit test, the plain entry and a channel of 0 stand for whole pixels.
            const std::uint8_t effective = !plain && channel != 0 ? channel : std::uint8_t(0xFF);
            const bool expectedResult =
                referenceCopy<std::uint8_t>(expected, srcGrid, nullptr, effective, false, list, at);
            const bool result = plain ? copyAtPlain8(*dst, list, *src, at) : copyAt8(*dst, channel, list, *src, at);
            ASSERT_EQ(result, expectedResult) << "trial " << trial;
            ASSERT_EQ(RasterTest::load(*dst), expected) << "trial " << trial;
        }
    }
}

// Long rows cross every pass of the row walk (16, 4 and 1 blocks, head and
// tail) at every start column within a block and every source phase.
TEST(OffsetCopy, EveryColumnPhaseOfLongRows)
{
    RasterTest::Random random(5);
    const Grid<std::uint32_t> srcGrid = sourceGrid(random, 300, 2);
    const Grid<std::uint32_t> mGrid = maskGrid(random, 300, 2);
    auto src = RasterTest::makeImage(srcGrid);
    auto mask = RasterTest::makeImage(mGrid);
    // Every combination of start, width and source shift runs for all eight forms. The largest
    // right edge is 8 + 291 - 1 = 298, so the rectangles stay within the 300 columns.
    for (std::int32_t left = 0; left < 9; ++left)
        for (std::int32_t width : {9, 10, 33, 34, 129, 130, 131, 200, 291}) {
            const std::int32_t right = std::min(left + width - 1, 299);
            for (std::int32_t dx : {0, 1, 7, 8}) {
                for (int f = 0; f < FormCount; ++f) {
                    const Grid<std::uint32_t> dstGrid = RasterTest::randomGrid32(random, 300, 2);
                    auto dst = RasterTest::makeImage(dstGrid);
                    const RectList list(SIMD::Rect(left, 0, right, 1));
                    // The source column lies dx to the left of the destination column, so the two
                    // rows differ in alignment. Where left is smaller than dx it is held at 0:
                    // left 3 and dx 7 give a shift of 3.
                    const SIMD::Point at(std::max(0, left - dx), 0);
                    Grid<std::uint32_t> expected = dstGrid;
                    // The Plain forms are compared under a full mask, though run32 below is given
                    // 0x00FFFFFF for every form and drops it for them.
                    referenceCopy<std::uint32_t>(expected, srcGrid, forms[f].maskImage ? &mGrid : nullptr,
                                                 forms[f].channel ? 0x00FFFFFFu : 0xFFFFFFFFu, forms[f].transparent,
                                                 list, at);
                    run32(FormIndex(f), *dst, 0x00FFFFFFu, list, *src, at, *mask);
                    ASSERT_EQ(RasterTest::load(*dst), expected)
                        << forms[f].name << " left " << left << " width " << width << " dx " << dx;
                }
            }
        }
}

// The placements the run works out from the list type and the point.
TEST(OffsetCopy, PlacementOfTheListTypes)
{
    // Each source word carries its own position, y in the second byte and x in the lowest; both
    // stay below 200 and fit. Pixel (39, 39) is 0x01002727, so a wrong value tells where it was
    // read. The top byte keeps pixel (0, 0) apart from the destination's fill of 0.
    Grid<std::uint32_t> srcGrid(200, 200);
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 200; ++x)
            srcGrid.at(x, y) = 0x01000000u | std::uint32_t(y << 8 | x);
    auto src = RasterTest::makeImage(srcGrid);
    struct Case {
        RectList list;
        SIMD::Point at;
        std::int32_t dx, dy; // a destination pixel
        std::int32_t sx, sy; // the source pixel it receives
    };
    RectList moved(SIMD::Rect(10, 20, 49, 59));
    moved.type = RectList::OneRectWithOffset;
    moved.offset = SIMD::Point(30, 5);
    // The rows show when at is tied to the rectangle. For one rectangle its corner (10, 20) gets
    // source (0, 0); for several, (90, 90) with at (5, 5) gets (95, 95) whatever the corner. In
    // the last row the offset moves the pixel to (2, 3) first, and at is added to that, giving (3,
    // 4).
    const Case cases[] = {
        {RectList(SIMD::Rect(10, 20, 49, 59)), SIMD::Point(0, 0), 10, 20, 0, 0},
        {RectList(SIMD::Rect(10, 20, 49, 59)), SIMD::Point(0, 0), 49, 59, 39, 39},
        {moved, SIMD::Point(0, 0), 40, 25, 30, 5},
        {moved, SIMD::Point(30, 5), 40, 25, 60, 10},
        {RectList(std::vector<SIMD::Rect>{{0, 0, 9, 9}, {90, 90, 119, 119}}), SIMD::Point(5, 5), 0, 0, 5, 5},
        {RectList(std::vector<SIMD::Rect>{{0, 0, 9, 9}, {90, 90, 119, 119}}), SIMD::Point(5, 5), 90, 90, 95, 95},
        {RectList(std::vector<SIMD::Rect>{{-20, -10, 9, 9}}), SIMD::Point(3, 4), 0, 0, 3, 4},
        {RectList(SIMD::Point(2, 3), std::vector<SIMD::Rect>{{0, 0, 4, 4}}), SIMD::Point(1, 1), 2, 3, 3, 4},
    };
    for (const Case& c : cases) {
        auto dst = RasterTest::makeImage(Grid<std::uint32_t>(100, 100, 0));
        // The destination is 100 x 100, so the rectangle that reaches to 119 is clipped, and the
        // one starting at (-20, -10) loses its first columns and rows without shifting the source.
        EXPECT_TRUE(copyAtPlain(*dst, c.list, *src, c.at));
        EXPECT_EQ(*dst->pixel(c.dx, c.dy), srcGrid.at(c.sx, c.sy)) << c.dx << "," << c.dy;
    }
}

// The transparent forms skip the whole word 0 only; a mask word selects only
// when it is all ones.
TEST(OffsetCopy, TransparentWordAndExactMaskWords)
{
    // The words repeat every four columns, so x % 4 tells which one a column received: 0 is the
    // transparent one, the other three must be copied.
    const std::uint32_t sourceWords[] = {0x00000000u, 0x00FFFFFFu, 0xFF000000u, 0x12345678u};
    Grid<std::uint32_t> srcGrid(64, 1), mGrid(64, 1, 0xFFFFFFFFu);
    for (std::int32_t x = 0; x < 64; ++x)
        srcGrid.at(x, 0) = sourceWords[x % 4];
    auto src = RasterTest::makeImage(srcGrid);
    auto mask = RasterTest::makeImage(mGrid);
    auto dst = RasterTest::makeImage(Grid<std::uint32_t>(64, 1, 0xAAAAAAAAu));
    EXPECT_TRUE(copyAtPlainTransparent(*dst, RectList(SIMD::Rect(0, 0, 63, 0)), *src, SIMD::Point(0, 0)));
    for (std::int32_t x = 0; x < 64; ++x)
        EXPECT_EQ(*dst->pixel(x, 0), x % 4 == 0 ? 0xAAAAAAAAu : sourceWords[x % 4]) << x;

    // Under 0x00FFFFFF opaque black is not transparent: it clears the colour
    // bytes and keeps the alpha byte.
    auto dst2 = RasterTest::makeImage(Grid<std::uint32_t>(64, 1, 0x11223344u));
    copyAtTransparent(*dst2, 0x00FFFFFFu, RectList(SIMD::Rect(0, 0, 63, 0)), *src, SIMD::Point(0, 0));
    // Column 2 holds 0xFF000000, column 0 the skipped word 0, and column 1 holds 0x00FFFFFF, whose
    // clear top byte must not reach the destination.
    EXPECT_EQ(*dst2->pixel(2, 0), 0x11000000u);
    EXPECT_EQ(*dst2->pixel(0, 0), 0x11223344u);
    EXPECT_EQ(*dst2->pixel(1, 0), 0x11FFFFFFu);

    // Mask words with their top bits set but not all ones never select, in
    // blocks and single pixels alike.
    for (const std::uint32_t word : {0xFF000000u, 0x80808080u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
        auto partial = RasterTest::makeImage(Grid<std::uint32_t>(64, 1, word));
        auto target = RasterTest::makeImage(Grid<std::uint32_t>(64, 1, 0xAAAAAAAAu));
        // True even though no word selects: the rectangle meets the mask image, and that alone
        // decides the result.
        EXPECT_TRUE(copyAtPlainInMask(*target, RectList(SIMD::Rect(0, 0, 63, 0)), *src, SIMD::Point(0, 0), *partial));
        EXPECT_EQ(RasterTest::load(*target), Grid<std::uint32_t>(64, 1, 0xAAAAAAAAu)) << std::hex << word;
    }
}

// Hand-overs: a channel mask of 0 or all ones is a whole-pixel copy; a mask
// image that is not valid is no mask image; images that are not valid and
// empty lists give false and change nothing.
TEST(OffsetCopy, HandOversAndRefusals)
{
    RasterTest::Random random(3);
    const Grid<std::uint32_t> srcGrid = sourceGrid(random, 40, 30);
    const Grid<std::uint32_t> dstGrid = RasterTest::randomGrid32(random, 40, 30);
    auto src = RasterTest::makeImage(srcGrid);
    const Image32 noImage(true);
    const RectList list(SIMD::Rect(3, 2, 38, 27));
    const SIMD::Point at(1, 0);

    // The whole-pixel copy that the channel values 0 and all ones have to reproduce, with and
    // without the invalid mask image.
    auto plain = RasterTest::makeImage(dstGrid);
    ASSERT_TRUE(copyAtPlain(*plain, list, *src, at));
    for (const std::uint32_t channel : {0u, 0xFFFFFFFFu}) {
        auto dst = RasterTest::makeImage(dstGrid);
        EXPECT_TRUE(copyAt(*dst, channel, list, *src, at));
        EXPECT_EQ(RasterTest::load(*dst), RasterTest::load(*plain));
        auto inMask = RasterTest::makeImage(dstGrid);
        EXPECT_TRUE(copyAtInMask(*inMask, channel, list, *src, at, noImage));
        EXPECT_EQ(RasterTest::load(*inMask), RasterTest::load(*plain));
    }
    // Here the channel mask is partial, so this pair shows that an invalid mask image drops only
    // the mask and keeps both the channel and the transparent rule.
    auto masked = RasterTest::makeImage(dstGrid);
    auto unmasked = RasterTest::makeImage(dstGrid);
    EXPECT_TRUE(copyAtTransparentInMask(*masked, 0x0000FFFFu, list, *src, at, noImage));
    EXPECT_TRUE(copyAtTransparent(*unmasked, 0x0000FFFFu, list, *src, at));
    EXPECT_EQ(RasterTest::load(*masked), RasterTest::load(*unmasked));

    // One destination serves all the refused calls; the comparison after them shows that none of
    // them wrote.
    auto dst = RasterTest::makeImage(dstGrid);
    Image32 emptyDst(true);
    EXPECT_FALSE(copyAtPlain(*dst, list, noImage, at));
    EXPECT_FALSE(copyAt(emptyDst, 0x00FF00FFu, list, *src, at));
    EXPECT_FALSE(copyAtPlain(*dst, RectList(std::vector<SIMD::Rect>{}), *src, at));
    EXPECT_EQ(RasterTest::load(*dst), dstGrid);

    // The mask-image forms answer false when no rectangle meets the mask
    // image; those without a mask image answer true for a rectangle whose
    // source lies wholly outside the source.
    auto smallMask = RasterTest::makeImage(Grid<std::uint32_t>(4, 4, 0xFFFFFFFFu));
    EXPECT_FALSE(copyAtPlainInMask(*dst, RectList(SIMD::Rect(10, 10, 20, 20)), *src, at, *smallMask));
    EXPECT_TRUE(copyAtPlain(*dst, RectList(SIMD::Rect(10, 10, 20, 20)), *src, SIMD::Point(500, 500)));
    // Covers the call that gave true as well: with no source pixel under the rectangle the
    // destination stays as it was.
    EXPECT_EQ(RasterTest::load(*dst), dstGrid);
}

// Source (or mask image) and destination in one buffer: the copy equals a
// copy through a temporary image, in both directions of overlap.
TEST(OffsetCopy, OverlappingSourceReadsThePixelsBeforeTheCopy)
{
    RasterTest::Random random(8);
    for (const bool parallel : {false, true}) {
        RasterTest::WorkerCount workers(parallel ? 4 : 1);
        // The points read from below right, from the same place, from above left and from above
        // right. No single order of rows and columns would read every source pixel before it is
        // overwritten in all of them.
        for (const SIMD::Point& at : {SIMD::Point(3, 2), SIMD::Point(0, 0), SIMD::Point(-5, -1), SIMD::Point(9, -4)}) {
            const Grid<std::uint32_t> grid = sourceGrid(random, 160, 150);
            auto image = RasterTest::makeImage(grid);
            Grid<std::uint32_t> expected = grid;
            const RectList list(std::vector<SIMD::Rect>{{0, 0, 159, 149}});
            // The reference works on two separate grids, which gives the result of a copy through
            // a temporary image.
            referenceCopy<std::uint32_t>(expected, grid, nullptr, 0xFFFFFFFFu, true, list, at);
            EXPECT_TRUE(copyAtPlainTransparent(*image, list, *image, at));
            EXPECT_EQ(RasterTest::load(*image), expected);
        }
    }

    // Two views over one memory block, the source two rows below the
    // destination.
    std::vector<std::uint32_t> memory(64 * 40 + 8);
    auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = std::uint32_t(random());
    // The rows are 64 words long in both views. The destination covers rows 0 to 29 of the memory
    // and the source rows 2 to 31, so writing destination row 2 changes source row 0.
    Image32 dstView(base, base + 64 * 4 * 30, 64 * 4, SIMD::Size(64, 30), false);
    Image32 srcView(base + 2 * 64 * 4, base + 2 * 64 * 4 + 64 * 4 * 30, 64 * 4, SIMD::Size(64, 30), false);
    // Both grids have to be read before the copy, since it changes the rows that the views share.
    const Grid<std::uint32_t> srcBefore = RasterTest::load(srcView);
    Grid<std::uint32_t> expected = RasterTest::load(dstView);
    const RectList list(SIMD::Rect(0, 0, 63, 29));
    referenceCopy<std::uint32_t>(expected, srcBefore, nullptr, 0x00FFFF00u, false, list, SIMD::Point(0, 0));
    EXPECT_TRUE(copyAt(dstView, 0x00FFFF00u, list, srcView, SIMD::Point(0, 0)));
    EXPECT_EQ(RasterTest::load(dstView), expected);

    // The destination as its own mask image.
    Grid<std::uint32_t> selfMask(70, 3);
    // Every third word selects, counted on across the rows. As 70 is not a multiple of 3, the
    // pattern shifts: row 0 starts at column 0, row 1 at column 2.
    for (std::size_t i = 0; i < selfMask.pixels.size(); ++i)
        selfMask.pixels[i] = i % 3 == 0 ? 0xFFFFFFFFu : 0u;
    auto dst = RasterTest::makeImage(selfMask);
    const Grid<std::uint32_t> srcGrid = RasterTest::randomGrid32(random, 70, 3);
    auto src = RasterTest::makeImage(srcGrid);
    Grid<std::uint32_t> expectedSelf = selfMask;
    // referenceCopy copies its source but not its mask, so selfMask is passed and not
    // expectedSelf, which is written. In the entry under test the same image plays both parts.
    referenceCopy<std::uint32_t>(expectedSelf, srcGrid, &selfMask, 0xFFFFFFFFu, false,
                                 RectList(SIMD::Rect(0, 0, 69, 2)), SIMD::Point(0, 0));
    EXPECT_TRUE(copyAtPlainInMask(*dst, RectList(SIMD::Rect(0, 0, 69, 2)), *src, SIMD::Point(0, 0), *dst));
    EXPECT_EQ(RasterTest::load(*dst), expectedSelf);
}

} // namespace

// Copies that cover more than streamingStoreBytes store their whole blocks
// past the caches: the same pixels, also where transparent source words sit
// between copied ones, and nothing outside the rectangle.
TEST(OffsetCopy, CopiesLargerThanTheCachesWriteTheSamePixels)
{
    // A pixel takes four bytes, so the division turns the byte limit into pixels; 4096 more put
    // the count above it.
    const std::int64_t pixels = SIMD::streamingStoreBytes() / 4 + 4096;
    const std::int32_t w = 2999;
    // The division drops a part row and the rectangle below leaves out the first and last row, so
    // the three extra rows leave it pixels / w + 1 rows.
    const std::int32_t h = std::int32_t(pixels / w) + 3;
    Grid<std::uint32_t> srcGrid(w, h);
    // In a row every thirteenth word is 0, since 7 and 13 share no factor, so transparent words
    // fall at changing places within the blocks. In the others the factor 4099 is larger than the
    // width, which keeps words of neighbouring rows apart.
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            srcGrid.at(x, y) = (x * 7 + y) % 13 == 0 ? 0u : 0x01000000u + std::uint32_t(y) * 4099u + std::uint32_t(x);
    auto src = RasterTest::makeImage(srcGrid);
    // Its corner (3, 1) is also the point passed as at, so the source shift is 0 and a pixel is
    // compared with the source word at the same position.
    const RectList list(SIMD::Rect(3, 1, w - 2, h - 2));
    for (const bool transparent : {false, true}) {
        for (int workers : RasterTest::workerCounts()) {
            RasterTest::WorkerCount count(workers);
            auto dst = RasterTest::makeImage(Grid<std::uint32_t>(w, h, 0xAAAAAAAAu));
            EXPECT_TRUE(transparent ? copyAtPlainTransparent(*dst, list, *src, SIMD::Point(3, 1))
                                    : copyAtPlain(*dst, list, *src, SIMD::Point(3, 1)));
            // Mismatches are counted and reported once for each run; an expectation for each pixel
            // could print millions of lines.
            std::size_t wrong = 0;
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x) {
                    // Pixels on the border must still hold the fill value, which shows a block
                    // store that runs past the rectangle.
                    const bool inside = x >= 3 && x <= w - 2 && y >= 1 && y <= h - 2;
                    const std::uint32_t s = srcGrid.at(x, y);
                    // The plain copy has to write the zero words too; only the transparent one
                    // leaves the fill value there.
                    const std::uint32_t expected = inside && !(transparent && s == 0) ? s : 0xAAAAAAAAu;
                    wrong += *dst->pixel(x, y) != expected;
                }
            EXPECT_EQ(wrong, 0u) << (transparent ? "transparent" : "plain") << " workers " << workers;
        }
    }
}
