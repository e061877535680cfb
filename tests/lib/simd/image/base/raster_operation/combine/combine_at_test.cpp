// The minimum and exclusive-or combines against one scalar rule: every width
// at every start column with sources placed off the block grid, channel
// masks of 0, all ones and partial, 8-bit mask images holding also values
// other than 0 and 255, the four list types with clipping by every image,
// sources and masks that are the destination, serial and parallel.
#include "lib/simd/image/base/raster_operation/combine/combine_at.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace SIMD::Raster;

namespace {

template <class Pixel>
using Image = ImageSource<Pixel, 1>;
using RasterTest::Grid;
using RasterTest::randomPixels;

// The outer cast is needed because ~ promotes a byte to int: ~Pixel(0) is then -1, and only the
// conversion back gives 0xFF.
template <class Pixel>
constexpr Pixel allOnes = Pixel(~Pixel(0));

enum class Combine { Minimum, ExclusiveOr };

// One row of the form tables. The entries take different parameter lists, so call gives them one
// signature and the lambda drops what its entry does not take. channelMask and maskImage tell
// referenceCombine which of the arguments count, so they must agree with what the lambda passes
// on.
template <class Pixel>
struct Form {
    const char* name;
    Combine combine;
    bool channelMask;
    bool maskImage;
    std::function<bool(Image<Pixel>&, Pixel channel, const RectList&, const Image<Pixel>& src, const SIMD::Point&,
                       const Image<Pixel>& mask)>
        call;
};

// The 8-bit entries, which are minimum only. They are the only forms here with a mask image, so
// the mask rules are tested through this table alone.
std::vector<Form<std::uint8_t>> forms8()
{
    using P = std::uint8_t;
    using I = Image<P>;
    using Pt = SIMD::Point;
    return {
        {"minAtInMask8", Combine::Minimum, true, true,
         [](I& d, P c, const RectList& l, const I& s, const Pt& a, const I& m) {
             return minAtInMask8(d, c, l, s, a, m);
         }},
        {"minAtPlainInMask8", Combine::Minimum, false, true,
         [](I& d, P, const RectList& l, const I& s, const Pt& a, const I& m) {
             return minAtPlainInMask8(d, l, s, a, m);
         }},
        {"minAt8", Combine::Minimum, true, false,
         [](I& d, P c, const RectList& l, const I& s, const Pt& a, const I&) { return minAt8(d, c, l, s, a); }},
        {"minAtPlain8", Combine::Minimum, false, false,
         [](I& d, P, const RectList& l, const I& s, const Pt& a, const I&) { return minAtPlain8(d, l, s, a); }},
    };
}

// No 32-bit form takes a mask image: the lambdas ignore that argument, and callers may hand in
// whatever image is at hand, even the destination.
std::vector<Form<std::uint32_t>> forms32()
{
    using P = std::uint32_t;
    using I = Image<P>;
    using Pt = SIMD::Point;
    return {
        {"minAt", Combine::Minimum, true, false,
         [](I& d, P c, const RectList& l, const I& s, const Pt& a, const I&) { return minAt(d, c, l, s, a); }},
        {"minAtPlain", Combine::Minimum, false, false,
         [](I& d, P, const RectList& l, const I& s, const Pt& a, const I&) { return minAtPlain(d, l, s, a); }},
        {"xorAt", Combine::ExclusiveOr, true, false,
         [](I& d, P c, const RectList& l, const I& s, const Pt& a, const I&) { return xorAt(d, c, l, s, a); }},
        {"xorAtPlain", Combine::ExclusiveOr, false, false,
         [](I& d, P, const RectList& l, const I& s, const Pt& a, const I&) { return xorAtPlain(d, l, s, a); }},
    };
}

// Takes the minimum of each byte lane on its own, with no borrow between lanes. 0x80FF0010 and
// 0x7F00FF20 give, from the low byte up, 10, 00, 00 and 7F, so 0x7F000010, although the second
// word is the smaller as a whole number. A byte pixel makes a single pass.
template <class Pixel>
Pixel minimumOfBytes(Pixel d, Pixel s)
{
    Pixel r = 0;
    for (unsigned shift = 0; shift < 8 * sizeof(Pixel); shift += 8)
        r |= Pixel(std::min<Pixel>(Pixel(d >> shift) & 0xFF, Pixel(s >> shift) & 0xFF) << shift);
    return r;
}

// The scalar rule: a pixel of the placed rectangles with a source pixel s
// (and, mask-image forms, a mask pixel of all ones) becomes r = min(d, s)
// per byte or d XOR s, under the channel mask (0 and Plain: all bits).
template <class Pixel>
bool referenceCombine(const Form<Pixel>& form, Grid<Pixel>& dst, const Grid<Pixel>& src, const Grid<Pixel>* mask,
                      Pixel channel, const RectList& list, const SIMD::Point& at)
{
    // A null mask stands for a run without a mask image; it then neither clips nor selects, and
    // the result rule changes with it in the return below.
    const bool masked = form.maskImage && mask;
    // Channel 0 would otherwise mean that no bit may change. It is taken as all bits, like a form
    // without a channel.
    const Pixel m = form.channelMask && channel != 0 ? channel : allOnes<Pixel>;
    // The source is copied before the first write, so a caller may pass the destination grid as
    // source and still read the pixels from before the combine.
    const Grid<Pixel> source = src;
    const SIMD::Size srcSize(src.width, src.height);
    const SIMD::Size maskSize = mask ? SIMD::Size(mask->width, mask->height) : SIMD::Size(0, 0);
    // Copied for the same reason as the source: a written pixel must not change which pixels are
    // selected.
    const Grid<Pixel> maskBefore = mask ? *mask : Grid<Pixel>();
    // The mask size is passed only when the mask counts, so forms that ignore a mask image are not
    // clipped by it.
    const RasterTest::PlacedResult placed =
        RasterTest::visitPlaced(list, at, dst.width, dst.height, &srcSize, masked ? &maskSize : nullptr,
                                [&](std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy) {
                                    // An exact comparison with all ones. A mask byte of 0xFE or
                                    // 0x80 leaves the destination pixel as it was.
                                    if (masked && maskBefore.at(x, y) != allOnes<Pixel>)
                                        return;
                                    Pixel& d = dst.at(x, y);
                                    const Pixel s = source.at(sx, sy);
                                    const Pixel r =
                                        form.combine == Combine::Minimum ? minimumOfBytes(d, s) : Pixel(d ^ s);
                                    // The minimum is taken on whole bytes and the channel mask
                                    // picks bits of the result afterwards. With d 0x35, s 0x1F and
                                    // m 0x0F the minimum is 0x1F, and 0x30 | 0x0F gives 0x3F.
                                    // Masking first would compare 5 with F and leave 0x35.
                                    d = Pixel((d & Pixel(~m)) | (r & m));
                                });
    // The result is about rectangles, not about changed pixels: with a mask image one rectangle
    // has to meet it, without one the list only has to hold a rectangle.
    return masked ? placed.metMask : placed.listHasRect;
}

template <class Pixel>
std::unique_ptr<Image<Pixel>> imageOf(const Grid<Pixel>& grid, bool parallel = false)
{
    return RasterTest::makeImage(grid, parallel);
}

// Mask values: runs of 0 and all ones, and values that only look selected.
template <class Pixel>
Grid<Pixel> maskPixels(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    // 0x80 and 0xFE have the top bit set and 0x7F has all the bits below it, so a kernel that
    // tests one bit or nonzero instead of equality with all ones would select pixels that
    // referenceCombine leaves alone.
    const std::vector<Pixel> values{0, allOnes<Pixel>, allOnes<Pixel>, 0, Pixel(0x80), Pixel(0xFE), Pixel(0x7F)};
    Grid<Pixel> grid(w, h);
    grid.pixels = RasterTest::randomRuns<Pixel>(grid.pixels.size(), values, random);
    return grid;
}

// Runs every form once for each width and start column on fresh random images. Source placement
// and channel mask are derived from the round number, so they vary along the sweep without
// multiplying the number of runs.
template <class Pixel>
void checkEveryWidthAndStart(const std::vector<Form<Pixel>>& forms, const std::vector<Pixel>& channels)
{
    RasterTest::Random random(29);
    const std::vector<std::int32_t> widths = RasterTest::sweepWidthsWith({1025, 1026, 1027, 1100});
    // Counts the calls of the lambda from 1 on; the source column, source row and channel below
    // are all taken from it.
    std::int32_t round = 0;
    RasterTest::forEachWidthAndStart(widths, 40, [&](std::int32_t width, std::int32_t start) {
        ++round;
        // Leaves start columns to the left of the rectangle and 37 to the right. Together with row
        // 0, which the rectangle also leaves out, they show a write that goes past an edge.
        const std::int32_t w = start + width + 37;
        const Grid<Pixel> dstGrid = randomPixels<Pixel>(random, w, 3);
        const Grid<Pixel> srcGrid = randomPixels<Pixel>(random, w + 20, 4);
        const Grid<Pixel> maskGrid = maskPixels<Pixel>(random, w, 3);
        auto src = imageOf(srcGrid);
        auto mask = imageOf(maskGrid);
        // Runs from -3 to 19, so at.x() below runs from start to start + 22. The last column read
        // is then at most start + width + 21, inside the source width of start + width + 57, and
        // source clipping stays out of this sweep.
        const std::int32_t dx = std::int32_t(round % 23) - 3;
        const RectList list(SIMD::Rect(start, 1, start + width - 1, 2));
        const SIMD::Point at(start + 3 + dx, std::int32_t(round % 3));
        // The source row changes each round and the channel only every third, so a channel meets
        // source rows 0, 1 and 2 before the next one takes over.
        const Pixel channel = channels[std::size_t(round / 3) % channels.size()];
        RasterTest::expectMatchesReference(
            forms, dstGrid,
            [&](const Form<Pixel>& f, Image<Pixel>& dst) { return f.call(dst, channel, list, *src, at, *mask); },
            [&](const Form<Pixel>& f, Grid<Pixel>& expected) {
                // The mask grid goes in for every form; referenceCombine drops it where the form
                // has no mask image.
                return referenceCombine(f, expected, srcGrid, &maskGrid, channel, list, at);
            },
            "width " + std::to_string(width) + " start " + std::to_string(start));
    });
}

// Runs the placed list cases under each channel. The three images differ in size, so each cuts the
// rectangles at its own edge.
template <class Pixel>
void checkRectListTypes(const std::vector<Form<Pixel>>& forms, const std::vector<Pixel>& channels)
{
    RasterTest::Random random(37);
    const Grid<Pixel> dstGrid = randomPixels<Pixel>(random, 150, 40);
    const Grid<Pixel> srcGrid = randomPixels<Pixel>(random, 140, 37);
    // Narrower and lower than the destination of 150 x 40: columns 97 to 149 and rows 31 to 39 lie
    // beyond the mask image, where a masked form must write nothing and the others still combine.
    const Grid<Pixel> maskGrid = maskPixels<Pixel>(random, 97, 31);
    auto src = imageOf(srcGrid);
    auto mask = imageOf(maskGrid);
    RasterTest::forEachPlacedListCase([&](const RasterTest::ListCase& c, const SIMD::Point& at, int) {
        for (const Pixel channel : channels) {
            RasterTest::expectMatchesReference(
                forms, dstGrid,
                [&](const Form<Pixel>& f, Image<Pixel>& dst) { return f.call(dst, channel, c.list, *src, at, *mask); },
                [&](const Form<Pixel>& f, Grid<Pixel>& expected) {
                    return referenceCombine(f, expected, srcGrid, &maskGrid, channel, c.list, at);
                },
                c.name);
            // This return leaves only the lambda, not the walk over the cases. The failure state
            // lasts for the rest of the test, so later cases stop after their first channel.
            if (testing::Test::HasFatalFailure())
                return;
        }
    });
}

// 0 and 0xFF are the two values that mean whole bytes; the other three split a byte, so a merge by
// whole bytes would fail.
const std::vector<std::uint8_t> channels8{0, 0xFF, 0x0F, 0x7F, 0xF0};
// The last mask has the bytes 0F, 0F, 00 and F0: two keep the high half of the destination byte,
// one keeps the whole byte and one keeps the low half.
const std::vector<std::uint32_t> channels32{0u, 0xFFFFFFFFu, 0x00FFFFFFu, 0x7F7F7F7Fu, 0x0F0F00F0u};

} // namespace

TEST(CombineAt, EightBitFormsFollowThePixelRuleAtEveryWidthAndStart) { checkEveryWidthAndStart(forms8(), channels8); }

TEST(CombineAt, ThirtyTwoBitFormsFollowThePixelRuleAtEveryWidthAndStart)
{
    checkEveryWidthAndStart(forms32(), channels32);
}

TEST(CombineAt, RectListsOfEveryTypeAreMovedAndClippedByEveryImage)
{
    // The 8-bit run covers clipping by the mask image as well; the 32-bit forms are clipped by
    // destination and source only.
    checkRectListTypes(forms8(), channels8);
    checkRectListTypes(forms32(), channels32);
}

// The worked cases.
TEST(CombineAt, WorkedCases)
{
    using P = std::uint32_t;
    const RectList row8(SIMD::Rect(0, 0, 599, 0));
    // Fills both images with one value and covers the whole row, so the expected image is uniform
    // too. Comparing all 600 pixels asks the same answer of the row's ends and of its middle.
    auto check8 = [&](auto call, std::uint8_t d, std::uint8_t s, std::uint8_t expected) {
        auto dst = imageOf(Grid<std::uint8_t>(600, 1, d));
        auto src = imageOf(Grid<std::uint8_t>(600, 1, s));
        EXPECT_TRUE(call(*dst, *src));
        EXPECT_EQ(RasterTest::load(*dst), Grid<std::uint8_t>(600, 1, expected));
    };
    // Minimum under 0x0F of 0x35 and 0x1F is 0x3F; whole, 0x1F.
    check8([&](Image<std::uint8_t>& d,
               const Image<std::uint8_t>& s) { return minAt8(d, 0x0F, row8, s, SIMD::Point(0, 0)); },
           0x35, 0x1F, 0x3F);
    check8([&](Image<std::uint8_t>& d,
               const Image<std::uint8_t>& s) { return minAtPlain8(d, row8, s, SIMD::Point(0, 0)); },
           0x35, 0x1F, 0x1F);
    // minAtInMask8 (15, mask 255) of 0x5A and 0x33 is 0x53.
    auto mask = imageOf(Grid<std::uint8_t>(600, 1, 0xFF));
    // The minimum of the whole bytes is 0x33. Mask 15 keeps the high half of 0x5A and takes the
    // low half of 0x33, hence 0x53.
    check8([&](Image<std::uint8_t>& d,
               const Image<std::uint8_t>& s) { return minAtInMask8(d, 15, row8, s, SIMD::Point(0, 0), *mask); },
           0x5A, 0x33, 0x53);

    const RectList row(SIMD::Rect(0, 0, 149, 0));
    auto check32 = [&](auto call, P d, P s, P expected) {
        auto dst = imageOf(Grid<P>(150, 1, d));
        auto src = imageOf(Grid<P>(150, 1, s));
        EXPECT_TRUE(call(*dst, *src));
        EXPECT_EQ(RasterTest::load(*dst), Grid<P>(150, 1, expected)) << std::hex << d << " " << s;
    };
    // 80FF0010 and 7F00FF20 give 7F000010, under 00FFFFFF 80000010.
    check32([&](Image<P>& d, const Image<P>& s) { return minAtPlain(d, row, s, SIMD::Point(0, 0)); }, 0x80FF0010u,
            0x7F00FF20u, 0x7F000010u);
    // Only the lower three bytes of the minimum 7F000010 are taken; the top byte stays 80 although
    // 7F is smaller.
    check32([&](Image<P>& d, const Image<P>& s) { return minAt(d, 0x00FFFFFFu, row, s, SIMD::Point(0, 0)); },
            0x80FF0010u, 0x7F00FF20u, 0x80000010u);
    // 12345678 XOR FF00FF00 is ED34A978; under 00FFFFFF 1234A978.
    check32([&](Image<P>& d, const Image<P>& s) { return xorAtPlain(d, row, s, SIMD::Point(0, 0)); }, 0x12345678u,
            0xFF00FF00u, 0xED34A978u);
    // By bytes, 12, 34, 56 and 78 against FF, 00, FF and 00 give ED, 34, A9 and 78. The channel
    // mask then puts the old top byte 12 back.
    check32([&](Image<P>& d, const Image<P>& s) { return xorAt(d, 0x00FFFFFFu, row, s, SIMD::Point(0, 0)); },
            0x12345678u, 0xFF00FF00u, 0x1234A978u);

    // The exclusive or applied twice restores the destination bit for bit.
    RasterTest::Random random(4);
    const Grid<P> before = RasterTest::randomGrid32(random, 157, 9);
    auto dst = imageOf(before);
    auto src = imageOf(RasterTest::randomGrid32(random, 160, 12));
    // Smaller than the 157 x 9 image on the left, the right and the top, so the comparison after
    // the second call also covers pixels outside the area.
    const RectList area(SIMD::Rect(2, 1, 150, 8));
    EXPECT_TRUE(xorAtPlain(*dst, area, *src, SIMD::Point(7, 3)));
    // Without this check an entry that does nothing would pass the round trip.
    EXPECT_NE(RasterTest::load(*dst), before);
    EXPECT_TRUE(xorAtPlain(*dst, area, *src, SIMD::Point(7, 3)));
    EXPECT_EQ(RasterTest::load(*dst), before);
}

// Hand-overs and results as one table.
TEST(CombineAt, HandOversAndResults)
{
    using P8 = std::uint8_t;
    RasterTest::Random random(43);
    const Grid<P8> dstGrid = randomPixels<P8>(random, 60, 20);
    const Grid<P8> srcGrid = randomPixels<P8>(random, 60, 20);
    auto src = imageOf(srcGrid);
    auto fullMask = imageOf(Grid<P8>(60, 20, 0xFF));
    // Ends at column 3 and row 3, so a rectangle from (10, 10) on cannot meet it.
    auto smallMask = imageOf(Grid<P8>(4, 4, 0xFF));
    const Image<P8> none(false);
    const RectList list(SIMD::Rect(2, 1, 57, 18));
    const SIMD::Point at(3, 1);
    // Each call gets a fresh copy of the destination, so no case depends on the one before it. The
    // pair holds the entry's result and the pixels it left.
    auto run = [&](auto call) {
        auto dst = imageOf(dstGrid);
        const bool result = call(*dst);
        return std::make_pair(result, RasterTest::load(*dst));
    };
    // These two references come from the entries themselves, not from referenceCombine. The table
    // below only asks whether one call equals another; the pixel rule is tested above.
    const auto plain = run([&](Image<P8>& d) { return minAtPlain8(d, list, *src, at); });
    const auto masked = run([&](Image<P8>& d) { return minAt8(d, 0x0F, list, *src, at); });
    // If the plain minimum changed nothing, the rows that expect its pixels could not be told from
    // those that expect an unchanged image.
    ASSERT_NE(plain.second, dstGrid);
    struct Case {
        const char* name;
        std::function<bool(Image<P8>&)> call;
        bool result;
        const Grid<P8>* pixels; // null: unchanged
    };
    // The rows separate result from effect. A rectangle outside the destination or a source placed
    // beside the area still gives true with no pixel changed; false is for an invalid destination
    // or source, an empty list, or rectangles that miss the mask image. An invalid mask image is
    // not refused: the call acts as the form without one.
    const Case cases[] = {
        {"channel 0 is Plain", [&](Image<P8>& d) { return minAt8(d, 0, list, *src, at); }, true, &plain.second},
        {"channel 0xFF is Plain", [&](Image<P8>& d) { return minAt8(d, 0xFF, list, *src, at); }, true, &plain.second},
        {"in-mask channel 0 is Plain in mask",
         [&](Image<P8>& d) { return minAtInMask8(d, 0, list, *src, at, *fullMask); }, true, &plain.second},
        {"invalid mask image, channel 0", [&](Image<P8>& d) { return minAtInMask8(d, 0, list, *src, at, none); }, true,
         &plain.second},
        {"invalid mask image, channel 0x0F", [&](Image<P8>& d) { return minAtInMask8(d, 0x0F, list, *src, at, none); },
         true, &masked.second},
        {"invalid mask image, Plain", [&](Image<P8>& d) { return minAtPlainInMask8(d, list, *src, at, none); }, true,
         &plain.second},
        {"invalid destination",
         [&](Image<P8>&) {
             Image<P8> n(false);
             return minAtPlain8(n, list, *src, at);
         },
         false, nullptr},
        {"invalid source", [&](Image<P8>& d) { return minAtPlain8(d, list, none, at); }, false, nullptr},
        {"empty list", [&](Image<P8>& d) { return minAt8(d, 0x0F, RectList(std::vector<SIMD::Rect>{}), *src, at); },
         false, nullptr},
        {"rectangles miss the mask image",
         [&](Image<P8>& d) { return minAtPlainInMask8(d, RectList(SIMD::Rect(10, 10, 20, 15)), *src, at, *smallMask); },
         false, nullptr},
        {"rectangle outside the destination",
         [&](Image<P8>& d) { return minAtPlain8(d, RectList(SIMD::Rect(100, 0, 120, 5)), *src, at); }, true, nullptr},
        {"source placed beside the area",
         [&](Image<P8>& d) { return minAtPlain8(d, list, *src, SIMD::Point(-500, 0)); }, true, nullptr},
    };
    for (const Case& c : cases) {
        const auto outcome = run(c.call);
        EXPECT_EQ(outcome.first, c.result) << c.name;
        EXPECT_EQ(outcome.second, c.pixels ? *c.pixels : dstGrid) << c.name;
    }

    using P = std::uint32_t;
    const Grid<P> d32 = RasterTest::randomGrid32(random, 40, 10);
    auto s32 = imageOf(RasterTest::randomGrid32(random, 40, 10));
    // Both values must make the channel forms equal to their Plain partners, for the minimum and
    // for the exclusive or alike.
    for (const P channel : {0u, 0xFFFFFFFFu}) {
        auto a = imageOf(d32), b = imageOf(d32), c = imageOf(d32), e = imageOf(d32);
        EXPECT_TRUE(minAt(*a, channel, RectList(SIMD::Rect(0, 0, 39, 9)), *s32, SIMD::Point(0, 0)));
        EXPECT_TRUE(minAtPlain(*b, RectList(SIMD::Rect(0, 0, 39, 9)), *s32, SIMD::Point(0, 0)));
        EXPECT_TRUE(xorAt(*c, channel, RectList(SIMD::Rect(0, 0, 39, 9)), *s32, SIMD::Point(0, 0)));
        EXPECT_TRUE(xorAtPlain(*e, RectList(SIMD::Rect(0, 0, 39, 9)), *s32, SIMD::Point(0, 0)));
        EXPECT_EQ(RasterTest::load(*a), RasterTest::load(*b));
        EXPECT_EQ(RasterTest::load(*c), RasterTest::load(*e));
    }
}

// Mask values other than 255 select nothing at any alignment.
TEST(CombineAt, OnlyMaskValue255Selects)
{
    using P8 = std::uint8_t;
    // A source of 0 is the minimum of any pair, so a wrongly selected pixel would show: 0x5A would
    // become 0x00, or 0x50 under the channel mask 0x0F.
    auto src = imageOf(Grid<P8>(1100, 2, 0x00));
    for (const P8 value : {P8(0x80), P8(0xFE), P8(0x7F), P8(0x01)})
        for (std::int32_t left = 0; left < 33; ++left) {
            auto mask = imageOf(Grid<P8>(1100, 2, value));
            auto dst = imageOf(Grid<P8>(1100, 2, 0x5A));
            // True although no pixel is selected, because the rectangle meets the mask image. The
            // second call runs on the same destination, which must still hold 0x5A.
            EXPECT_TRUE(
                minAtPlainInMask8(*dst, RectList(SIMD::Rect(left, 0, 1099, 1)), *src, SIMD::Point(left, 0), *mask));
            EXPECT_TRUE(
                minAtInMask8(*dst, 0x0F, RectList(SIMD::Rect(left, 0, 1099, 1)), *src, SIMD::Point(left, 0), *mask));
            EXPECT_EQ(RasterTest::load(*dst), Grid<P8>(1100, 2, 0x5A)) << int(value) << " " << left;
        }
}

// A source, or for minAtInMask8 a mask image, that is the destination
// itself reads the pixels as they were before the combine.
TEST(CombineAt, SourceOrMaskImageThatIsTheDestination)
{
    RasterTest::Random random(13);
    for (const int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        // The first point makes each pixel read its right neighbour, the second the pixel one row
        // below, which another worker may already have written. Column 199 or row 149 then has no
        // source pixel and keeps its value.
        for (const SIMD::Point& at : {SIMD::Point(1, 0), SIMD::Point(0, 1)}) {
            const RectList list(SIMD::Rect(0, 0, 199, 149));
            const Grid<std::uint32_t> grid = RasterTest::randomGrid32(random, 200, 150);
            for (const auto& form : forms32()) {
                auto image = imageOf(grid, true);
                Grid<std::uint32_t> expected = grid;
                // The template argument is spelled out because nullptr gives the compiler no grid
                // type to deduce Pixel from. No mask is needed, as the 32-bit forms ignore the
                // image passed for it below.
                referenceCombine<std::uint32_t>(form, expected, grid, nullptr, 0x00FFFFFFu, list, at);
                EXPECT_TRUE(form.call(*image, 0x00FFFFFFu, list, *image, at, *image)) << form.name;
                EXPECT_EQ(RasterTest::load(*image), expected) << form.name;
            }
            // Bytes of 0 and 255 only, so the destination is a mask image of
            // its own that changes as the minimum writes it.
            Grid<std::uint8_t> grid8(200, 150);
            grid8.pixels = RasterTest::randomRuns<std::uint8_t>(grid8.pixels.size(), {0, 255}, random);
            const Grid<std::uint8_t> src8Grid = randomPixels<std::uint8_t>(random, 200, 150);
            auto src8 = imageOf(src8Grid);
            for (const auto& form : forms8()) {
                auto image = imageOf(grid8, true);
                Grid<std::uint8_t> expected = grid8;
                // One image is destination, source and mask at once. For minAtInMask8 a 255 that
                // meets a source of 0 under 0x0F becomes 0xF0, which would no longer select if the
                // mask were read again after the write.
                referenceCombine(form, expected, grid8, &grid8, std::uint8_t(0x0F), list, at);
                EXPECT_TRUE(form.call(*image, 0x0F, list, *image, at, *image)) << form.name;
                EXPECT_EQ(RasterTest::load(*image), expected) << form.name;
                auto withMask = imageOf(grid8, true);
                expected = grid8;
                // With a separate source only the mask image overlaps the destination, so a
                // failure here points at the mask handling. expected has to be reset first, as the
                // previous check wrote to it.
                referenceCombine(form, expected, src8Grid, &grid8, std::uint8_t(0x0F), list, at);
                EXPECT_TRUE(form.call(*withMask, 0x0F, list, *src8, at, *withMask)) << form.name;
                EXPECT_EQ(RasterTest::load(*withMask), expected) << form.name << " as its own mask";
            }
        }
    }
}

// coreCount 8 and 1 on 1000-row images give the same pixels and results.
TEST(CombineAt, SerialAndParallelRunsAgree)
{
    RasterTest::Random random(6);
    const Grid<std::uint8_t> dstGrid = randomPixels<std::uint8_t>(random, 300, 1000);
    auto src = imageOf(randomPixels<std::uint8_t>(random, 300, 1000), true);
    auto mask = imageOf(maskPixels<std::uint8_t>(random, 300, 1000), true);
    const Grid<std::uint32_t> dst32Grid = RasterTest::randomGrid32(random, 300, 1000);
    auto src32 = imageOf(RasterTest::randomGrid32(random, 300, 1000), true);
    const RectList list(SIMD::Rect(0, 0, 299, 999));
    // Compares the two runs with each other, not with the scalar rule. The mask captured here is
    // 8-bit, which is why the 32-bit forms need their own loop below.
    auto agree = [&](const auto& forms, const auto& grid, const auto& source, auto channel) {
        for (const auto& form : forms) {
            bool flags[2];
            // decltype(grid) is a reference to const, and arrays of references are not allowed;
            // stripping both gives a grid type that can be assigned to.
            std::remove_cvref_t<decltype(grid)> results[2];
            for (int run = 0; run < 2; ++run) {
                // Has to come before the destination is made: the image's parallel flag is
                // expected to be set with 8 workers and clear with 1, though imageOf gets true
                // both times.
                RasterTest::WorkerCount count(run == 0 ? 1 : 8);
                auto dst = imageOf(grid, true);
                EXPECT_EQ(dst->parallelFlag(), run == 1);
                flags[run] = form.call(*dst, channel, list, source, SIMD::Point(3, 1), *mask);
                results[run] = RasterTest::load(*dst);
            }
            EXPECT_EQ(flags[0], flags[1]) << form.name;
            // Compared inside EXPECT_TRUE, so a failure names the form and does not print two
            // grids of 300,000 pixels.
            EXPECT_TRUE(results[0] == results[1]) << form.name;
        }
    };
    agree(forms8(), dstGrid, *src, std::uint8_t(0x0F));
    for (const auto& form : forms32()) {
        bool flags[2];
        Grid<std::uint32_t> results[2];
        for (int run = 0; run < 2; ++run) {
            RasterTest::WorkerCount count(run == 0 ? 1 : 8);
            auto dst = imageOf(dst32Grid, true);
            // The destination is passed as the mask only to fill the parameter; the 32-bit forms
            // do not look at it.
            flags[run] = form.call(*dst, 0x00FFFFFFu, list, *src32, SIMD::Point(3, 1), *dst);
            results[run] = RasterTest::load(*dst);
        }
        EXPECT_EQ(flags[0], flags[1]) << form.name;
        EXPECT_TRUE(results[0] == results[1]) << form.name;
    }
}
