// The twelve keyed copies against one scalar rule: every width at every
// start column with second images placed off the block grid, key sets of
// one colour, of several, empty and missing, channel masks of 0, all ones
// and partial, mask images holding also values other than 0 and all ones,
// the four list types with clipping by every image, serial and parallel.
#include "lib/simd/image/base/raster_operation/keyed/keyed_copy.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace SIMD::Raster;

namespace {

template <class Pixel>
using Image = ImageSource<Pixel, 1>;
// A std::set keeps a colour once however often it is inserted, so size() counts distinct colours.
// The loops in KeySetsOfEverySize that insert until a size is reached depend on this.
template <class Pixel>
using Keys = std::set<Pixel>;
using RasterTest::Grid;

// The outer cast is needed for bytes: ~ promotes a std::uint8_t to int, so ~0 is -1 and must be
// cut back to 0xFF before it can be compared with a pixel.
template <class Pixel>
constexpr Pixel allOnes = Pixel(~Pixel(0));

// One row of the form tables. The flags tell referenceKeyed which rule applies and call runs the
// real function, so the two must describe the same form: a wrong flag shows up as a pixel
// mismatch, not as a compile error.
template <class Pixel>
struct Form {
    const char* name;
    bool present; // On: written where the second-image pixel is a key colour
    // When false, referenceKeyed ignores Params::channel and writes all bits, so a sweep can hand
    // the same parameters to Plain and masked forms alike.
    bool channelMask;
    bool maskImage;
    // One signature that takes the arguments of every form. The lambdas in the tables leave
    // unnamed what their function does not take, which lets a single loop run functions with
    // different parameter lists.
    std::function<bool(Image<Pixel>&, Pixel value, Pixel channel, const RectList&, const Image<Pixel>& other,
                       const Keys<Pixel>*, const SIMD::Point&, const Image<Pixel>& mask)>
        call;
};

// Eight rows, one for each combination of the three flags. A new form needs its row here to be
// reached by the sweeps.
std::vector<Form<std::uint32_t>> forms32()
{
    using P = std::uint32_t;
    using I = Image<P>;
    using K = Keys<P>;
    using Pt = SIMD::Point;
    return {
        {"fillWhereOtherExceptColorsInMask", false, true, true,
         [](I& d, P v, P c, const RectList& l, const I& o, const K* k, const Pt& a, const I& m) {
             return fillWhereOtherExceptColorsInMask(d, v, c, l, o, k, a, m);
         }},
        {"fillWhereOtherExceptColors", false, true, false,
         [](I& d, P v, P c, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherExceptColors(d, v, c, l, o, k, a);
         }},
        {"fillWhereOtherExceptColorsPlainInMask", false, false, true,
         [](I& d, P v, P, const RectList& l, const I& o, const K* k, const Pt& a, const I& m) {
             // The channel mask parameter is unnamed and dropped here, since the Plain functions
             // take none. This matches channelMask being false in the same row.
             return fillWhereOtherExceptColorsPlainInMask(d, v, l, o, k, a, m);
         }},
        {"fillWhereOtherExceptColorsPlain", false, false, false,
         [](I& d, P v, P, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherExceptColorsPlain(d, v, l, o, k, a);
         }},
        {"fillWhereOtherOnColorsInMask", true, true, true,
         [](I& d, P v, P c, const RectList& l, const I& o, const K* k, const Pt& a, const I& m) {
             return fillWhereOtherOnColorsInMask(d, v, c, l, o, k, a, m);
         }},
        {"fillWhereOtherOnColors", true, true, false,
         [](I& d, P v, P c, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherOnColors(d, v, c, l, o, k, a);
         }},
        {"fillWhereOtherOnColorsPlainInMask", true, false, true,
         [](I& d, P v, P, const RectList& l, const I& o, const K* k, const Pt& a, const I& m) {
             return fillWhereOtherOnColorsPlainInMask(d, v, l, o, k, a, m);
         }},
        {"fillWhereOtherOnColorsPlain", true, false, false,
         [](I& d, P v, P, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherOnColorsPlain(d, v, l, o, k, a);
         }},
    };
}

// No byte form takes a mask image, so maskImage is false in all four rows. The image that the
// sweeps still pass is ignored, which is why palette8 can leave its mask values empty.
std::vector<Form<std::uint8_t>> forms8()
{
    using P = std::uint8_t;
    using I = Image<P>;
    using K = Keys<P>;
    using Pt = SIMD::Point;
    return {
        {"fillWhereOtherExceptColors8", false, true, false,
         [](I& d, P v, P c, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherExceptColors8(d, v, c, l, o, k, a);
         }},
        {"fillWhereOtherExceptColorsPlain8", false, false, false,
         [](I& d, P v, P, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherExceptColorsPlain8(d, v, l, o, k, a);
         }},
        {"fillWhereOtherOnColors8", true, true, false,
         [](I& d, P v, P c, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherOnColors8(d, v, c, l, o, k, a);
         }},
        {"fillWhereOtherOnColorsPlain8", true, false, false,
         [](I& d, P v, P, const RectList& l, const I& o, const K* k, const Pt& a, const I&) {
             return fillWhereOtherOnColorsPlain8(d, v, l, o, k, a);
         }},
    };
}

// The parameters of one run: value, channel mask, key set (null: missing).
template <class Pixel>
struct Params {
    Pixel value;
    Pixel channel;
    // Points at a set owned by the caller, which must outlive the run. Null and a pointer to an
    // empty set are separate inputs that must give the same pixels.
    const Keys<Pixel>* keys;
};

// The scalar rule: a pixel of the placed rectangles with a second-image
// pixel o is written when (mask-image forms with a valid mask image) its
// mask pixel is all ones and o is (On) or is not (Except) in the key set;
// it then takes the value under the channel mask (0 and Plain: all bits).
template <class Pixel>
bool referenceKeyed(const Form<Pixel>& form, Grid<Pixel>& dst, const Grid<Pixel>& other, const Grid<Pixel>* mask,
                    const Params<Pixel>& p, const RectList& list, const SIMD::Point& at)
{
    // A null mask turns a mask-image form into the form without one, for the pixel test as well as
    // for the returned result.
    const bool masked = form.maskImage && mask;
    // A channel mask of 0 means all bits, not none. For bytes, channel 0 gives m = 0xFF in a
    // masked form, and a Plain form gets 0xFF whatever the channel is.
    Pixel m = form.channelMask && p.channel != 0 ? p.channel : allOnes<Pixel>;
    const SIMD::Size otherSize(other.width, other.height);
    // The 0 by 0 size is a filler for the case without a mask. Its address is passed on only when
    // masked is true, so it does not clip anything.
    const SIMD::Size maskSize = mask ? SIMD::Size(mask->width, mask->height) : SIMD::Size(0, 0);
    // The callback gets a destination position and the second-image position paired with it. The
    // mask is read at the destination position, so the placement point shifts the second image but
    // not the mask.
    const RasterTest::PlacedResult placed =
        RasterTest::visitPlaced(list, at, dst.width, dst.height, &otherSize, masked ? &maskSize : nullptr,
                                [&](std::int32_t x, std::int32_t y, std::int32_t ox, std::int32_t oy) {
                                    // The comparison is exact: 0xFFFFFFFE or 0x80000000 in the
                                    // mask leaves the pixel alone, just as 0 does.
                                    if (masked && mask->at(x, y) != allOnes<Pixel>)
                                        return;
                                    // With a null or empty set member is false for every pixel. On
                                    // forms then write nothing, and Except forms write each pixel
                                    // that reaches this line.
                                    const bool member = p.keys && p.keys->count(other.at(ox, oy)) > 0;
                                    if (member != form.present)
                                        return;
                                    Pixel& d = dst.at(x, y);
                                    // Bits outside m keep the old pixel. With d = 0xFFFFFFFF,
                                    // value 0xCAFEF00D and m = 0x00FFFFFF, this gives 0xFF000000 |
                                    // 0x00FEF00D = 0xFFFEF00D. The inner cast drops the high bits
                                    // that ~ adds when a byte is promoted to int.
                                    d = Pixel((d & Pixel(~m)) | (p.value & m));
                                });
    // The result does not say whether a pixel was written. It comes from the placement alone, so a
    // run in which no key matches can still return true.
    return masked ? placed.metMask : placed.listHasRect;
}

// The colours the images are drawn from, the key sets and the channel masks
// of the sweeps.
template <class Pixel>
struct Palette {
    std::vector<Pixel> colors;
    // Left empty when none of the forms takes a mask image. The sweeps test for this before
    // drawing, because there would be no values to draw from.
    std::vector<Pixel> maskValues;
    // One key, two, five (compared lane by lane in blocks of several
    // colours), eleven (searched pixel by pixel there), none.
    std::vector<Keys<Pixel>> keySets;
    // Holds 0 and all ones, which must act like the Plain forms, next to partial masks that have
    // to keep some of the destination's bits.
    std::vector<Pixel> channels;
    Pixel value;
};

// The mask values mix 0 and all ones with near misses such as 0xFFFFFFFE, which differs from a
// selecting value in one bit. Keys such as 0x7 and 0x11 are not among the image colours, so the
// larger sets hold members that cannot match.
Palette<std::uint32_t> palette32()
{
    // 0xFF102030 and 0x00102030 differ in alpha alone.
    return {{0xFF102030u, 0x00102030u, 0xFFFFFFFFu, 0u, 0x12345678u, 0xFF0000FFu},
            {0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0x80000000u, 0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFEu},
            {{0xFF102030u},
             {0xFF102030u, 0x12345678u},
             {0u, 0xFFFFFFFFu, 0xFF0000FFu, 0x7u, 0x11u},
             {0x00102030u, 0xFFFFFFFFu, 0x12345678u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u},
             {}},
            {0u, 0xFFFFFFFFu, 0x00FFFFFFu, 0x7F7F7F7Fu, 0x0F0F0F0Fu},
            0xCAFEF00Du};
}

Palette<std::uint8_t> palette8()
{
    // The key sets have the same sizes as in palette32: 1, 2, 5, 11 and 0. The keys 1 to 8, 0x11
    // and 0x22 are not among the image colours.
    return {{0x35, 0xC9, 0x00, 0xFF, 0x80, 0x7F},
            {},
            {{0x35}, {0x35, 0xFF}, {0x00, 0x7F, 0x80, 0x11, 0x22}, {0xC9, 0x00, 0x80, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
            {0, 0xFF, 0x0F, 0x7F, 0xF0},
            0xA5};
}

// The caller owns the returned image. Several tests pass a temporary grid that is gone after the
// call, so the image must not depend on the grid's storage.
template <class Pixel>
std::unique_ptr<Image<Pixel>> imageOf(const Grid<Pixel>& grid, bool parallel = false)
{
    return RasterTest::makeImage(grid, parallel);
}

// Every form at every width and start column, the second image placed off
// the block grid, one rectangle of two rows.
template <class Pixel>
void checkEveryWidthAndStart(const std::vector<Form<Pixel>>& forms, const Palette<Pixel>& p)
{
    RasterTest::Random random(17);
    // The added widths lie around 1024, with 1100 well past it, so rows just below, at and just
    // above that length are all run.
    const std::vector<std::int32_t> widths = RasterTest::sweepWidthsWith({1023, 1024, 1025, 1026, 1027, 1100});
    // Drives the placement, the key set and the channel mask below. They change with different
    // periods, so their combinations vary from one width and start to the next.
    std::int32_t round = 0;
    RasterTest::forEachWidthAndStart(widths, 40, [&](std::int32_t width, std::int32_t start) {
        ++round;
        // Leaves 37 columns to the right of the rectangle. A write that runs past the rectangle's
        // end lands inside the image, where the comparison can see it.
        const std::int32_t w = start + width + 37;
        // The rectangle covers rows 1 and 2, so row 0 of the destination has to stay as it was.
        // The second image is larger to leave room for the shifts chosen below.
        Grid<Pixel> dstGrid(w, 3), otherGrid(w + 20, 4), maskGrid(w, 3);
        dstGrid.pixels = RasterTest::randomRuns<Pixel>(dstGrid.pixels.size(), p.colors, random);
        otherGrid.pixels = RasterTest::randomRuns<Pixel>(otherGrid.pixels.size(), p.colors, random);
        if (!p.maskValues.empty())
            maskGrid.pixels = RasterTest::randomRuns<Pixel>(maskGrid.pixels.size(), p.maskValues, random);
        auto other = imageOf(otherGrid);
        auto mask = imageOf(maskGrid);
        // Second-image column offsets mostly off the 8 and 32 pixel grid.
        const std::int32_t dx = std::int32_t(round % 23) - 3;
        const RectList list(SIMD::Rect(start, 1, start + width - 1, 2));
        // The column comes to start + round % 23, a shift of 0 to 22 against the destination. The
        // last column read is at most start + width + 21 and the image ends at start + width + 56;
        // rows reach at most 2 + 1 = 3 of its four. So the second image cuts nothing off here.
        const SIMD::Point at(start + 3 + dx, std::int32_t(round % 3));
        // Rounds with remainder 8 modulo 9 run without a key set; the others step through the
        // sets. Round 13 takes set 13 % 5 = 3, the one with eleven keys.
        const Keys<Pixel>* keys = round % 9 == 8 ? nullptr : &p.keySets[std::size_t(round) % p.keySets.size()];
        // The channel index moves on once in five rounds while the key set moves on every round,
        // so a set does not stay tied to one channel mask. Round 13 uses index 13 / 5 = 2, which
        // is 0x00FFFFFF at 32 bits.
        const Params<Pixel> params{p.value, p.channels[std::size_t(round / 5) % p.channels.size()], keys};
        const std::string where = "width " + std::to_string(width) + " start " + std::to_string(start);
        // The first callback runs the function under test on an image, the second applies the
        // scalar rule to a grid. Both must get the same list, point and parameters, or a mismatch
        // would say nothing about the function.
        RasterTest::expectMatchesReference(
            forms, dstGrid,
            [&](const Form<Pixel>& f, Image<Pixel>& dst) {
                return f.call(dst, params.value, params.channel, list, *other, params.keys, at, *mask);
            },
            [&](const Form<Pixel>& f, Grid<Pixel>& expected) {
                return referenceKeyed(f, expected, otherGrid, &maskGrid, params, list, at);
            },
            where);
    });
}

} // namespace

TEST(KeyedCopy, ThirtyTwoBitFormsFollowThePixelRuleAtEveryWidthAndStart)
{
    checkEveryWidthAndStart(forms32(), palette32());
}

TEST(KeyedCopy, EightBitFormsFollowThePixelRuleAtEveryWidthAndStart) { checkEveryWidthAndStart(forms8(), palette8()); }

namespace {

// The four list types with offsets and clipping by the destination, a
// smaller second image at several placements and a smaller mask image
// (also unaligned), every key set and channel mask, serial and parallel.
template <class Pixel>
void checkRectListTypes(const std::vector<Form<Pixel>>& forms, const Palette<Pixel>& p)
{
    RasterTest::Random random(23);
    // Each image is smaller than the one before in both directions, so each adds a limit of its
    // own: columns 97 to 149 of the destination, for example, have no mask pixel.
    Grid<Pixel> dstGrid(150, 40), otherGrid(140, 37), maskGrid(97, 31);
    dstGrid.pixels = RasterTest::randomRuns<Pixel>(dstGrid.pixels.size(), p.colors, random);
    otherGrid.pixels = RasterTest::randomRuns<Pixel>(otherGrid.pixels.size(), p.colors, random);
    if (!p.maskValues.empty())
        maskGrid.pixels = RasterTest::randomRuns<Pixel>(maskGrid.pixels.size(), p.maskValues, random);
    auto other = imageOf(otherGrid);
    auto mask = imageOf(maskGrid);
    // Index 0 is the missing set, so the numbers in failure messages are shifted by one: "key set
    // 3" is p.keySets[2].
    std::vector<const Keys<Pixel>*> keySets{nullptr};
    // Must bind by reference. The addresses are kept after the loop, and a copy in the loop
    // variable would be gone by then.
    for (const Keys<Pixel>& k : p.keySets)
        keySets.push_back(&k);
    RasterTest::forEachPlacedListCase([&](const RasterTest::ListCase& c, const SIMD::Point& at, int) {
        for (std::size_t k = 0; k < keySets.size(); ++k) {
            // Set and channel move together. Index 0, the missing set, runs with channel 0, and
            // index 5, the empty set, wraps round to channel 0 again; the sets between them take
            // the other four channels.
            const Params<Pixel> params{p.value, p.channels[k % p.channels.size()], keySets[k]};
            RasterTest::expectMatchesReference(
                forms, dstGrid,
                [&](const Form<Pixel>& f, Image<Pixel>& dst) {
                    return f.call(dst, params.value, params.channel, c.list, *other, params.keys, at, *mask);
                },
                [&](const Form<Pixel>& f, Grid<Pixel>& expected) {
                    return referenceKeyed(f, expected, otherGrid, &maskGrid, params, c.list, at);
                },
                std::string(c.name) + " key set " + std::to_string(k));
            // A fatal assertion inside a helper returns from that helper alone, so the failure has
            // to be asked for here. The return leaves this list case and skips its remaining key
            // sets.
            if (testing::Test::HasFatalFailure())
                return;
        }
    });
}

} // namespace

TEST(KeyedCopy, RectListsOfEveryTypeAreMovedAndClippedByEveryImage)
{
    checkRectListTypes(forms32(), palette32());
    checkRectListTypes(forms8(), palette8());
}

// Unaligned mask and second-image rows (views that start off the 32-byte
// grid, with their own strides) give the pixels of aligned ones.
TEST(KeyedCopy, UnalignedSecondAndMaskImages)
{
    RasterTest::Random random(31);
    const Palette<std::uint32_t> p = palette32();
    Grid<std::uint32_t> dstGrid(300, 3), otherGrid(310, 3), maskGrid(300, 3);
    dstGrid.pixels = RasterTest::randomRuns<std::uint32_t>(dstGrid.pixels.size(), p.colors, random);
    otherGrid.pixels = RasterTest::randomRuns<std::uint32_t>(otherGrid.pixels.size(), p.colors, random);
    maskGrid.pixels = RasterTest::randomRuns<std::uint32_t>(maskGrid.pixels.size(), p.maskValues, random);
    // Eight 32-bit pixels fill 32 bytes, so skews 0 to 7 cover every pixel start within such a
    // block.
    for (std::int32_t skew = 0; skew < 8; ++skew) {
        // The mask takes 7 - skew, so the two views never share a skew: 0 goes with 7, 3 with 4.
        // Code that applied one image's alignment to the other would meet a case where that is
        // wrong.
        RasterTest::SkewedView other(otherGrid, skew, 3, false), mask(maskGrid, 7 - skew, 1, false);
        // The left edge moves with the skew too. Placed at skew + 5, column x reads column x + 5,
        // at most 295 of 310, so the second image does not clip the rectangle.
        const RectList list(SIMD::Rect(skew, 0, 290, 2));
        for (const Keys<std::uint32_t>& keys : p.keySets) {
            // A partial channel mask keeps the masked forms on their own path, since 0 or all ones
            // would make them behave as the Plain ones. The top byte of each pixel must survive.
            const Params<std::uint32_t> params{p.value, 0x00FFFFFFu, &keys};
            RasterTest::expectMatchesReference(
                forms32(), dstGrid,
                [&](const Form<std::uint32_t>& f, Image<std::uint32_t>& dst) {
                    return f.call(dst, params.value, params.channel, list, *other.view, params.keys,
                                  SIMD::Point(skew + 5, 0), *mask.view);
                },
                [&](const Form<std::uint32_t>& f, Grid<std::uint32_t>& expected) {
                    return referenceKeyed(f, expected, otherGrid, &maskGrid, params, list, SIMD::Point(skew + 5, 0));
                },
                "skew " + std::to_string(skew));
        }
    }
}

// Hand-overs and results as one table: channel masks 0 and all ones run the
// Plain forms, an invalid mask image the form without one; false for
// invalid images, empty lists and mask forms whose rectangles miss the mask
// image; true when nothing changed.
TEST(KeyedCopy, HandOversAndResults)
{
    using P = std::uint32_t;
    RasterTest::Random random(41);
    const Palette<P> p = palette32();
    Grid<P> dstGrid(60, 20), otherGrid(60, 20);
    dstGrid.pixels = RasterTest::randomRuns<P>(dstGrid.pixels.size(), p.colors, random);
    otherGrid.pixels = RasterTest::randomRuns<P>(otherGrid.pixels.size(), p.colors, random);
    auto other = imageOf(otherGrid);
    auto fullMask = imageOf(Grid<P>(60, 20, 0xFFFFFFFFu));
    auto smallMask = imageOf(Grid<P>(4, 4, 0xFFFFFFFFu));
    const Image<P> none(false);
    const Keys<P> keys{0xFF102030u, 0x12345678u};
    // This colour is not in the palette, so no pixel of the second image can match it.
    const Keys<P> absentColour{0xABCDEF01u};
    // Leaves a border of two columns and one row unwritten on each side of the 60 by 20 image.
    // With the point equal to the rectangle's corner, each pixel is paired with the second-image
    // pixel at its own coordinates.
    const RectList list(SIMD::Rect(2, 1, 57, 18));
    const SIMD::Point at(2, 1);

    // Builds a new destination for each call, so no case sees what an earlier one wrote, and
    // returns the function's result together with the final pixels.
    auto run = [&](auto call) {
        auto dst = imageOf(dstGrid);
        const bool result = call(*dst);
        return std::make_pair(result, RasterTest::load(*dst));
    };
    const auto exceptPlain =
        run([&](Image<P>& d) { return fillWhereOtherExceptColorsPlain(d, p.value, list, *other, &keys, at); });
    const auto onPlain =
        run([&](Image<P>& d) { return fillWhereOtherOnColorsPlain(d, p.value, list, *other, &keys, at); });
    // Guards the table below. If the two Plain runs had changed nothing, the cases that compare
    // with them would also pass for a function that does no work.
    ASSERT_TRUE(exceptPlain.first);
    ASSERT_NE(exceptPlain.second, dstGrid);
    ASSERT_NE(onPlain.second, dstGrid);

    struct Case {
        const char* name;
        std::function<bool(Image<P>&)> call;
        bool result;
        // Points into exceptPlain or onPlain, which therefore have to stay alive and unchanged
        // until the loop over the cases is done.
        const Grid<P>* pixels; // null: unchanged
    };
    const Case cases[] = {
        {"channel 0 is Plain",
         [&](Image<P>& d) { return fillWhereOtherExceptColors(d, p.value, 0u, list, *other, &keys, at); }, true,
         &exceptPlain.second},
        {"channel all ones is Plain",
         [&](Image<P>& d) { return fillWhereOtherOnColors(d, p.value, 0xFFFFFFFFu, list, *other, &keys, at); }, true,
         &onPlain.second},
        {"in-mask channel 0 is Plain",
         [&](Image<P>& d) {
             // The mask image is all ones and as large as the destination, so it selects
             // everything and the result must equal that of the form without a mask.
             return fillWhereOtherExceptColorsInMask(d, p.value, 0u, list, *other, &keys, at, *fullMask);
         },
         true, &exceptPlain.second},
        {"invalid mask image: no mask",
         [&](Image<P>& d) { return fillWhereOtherOnColorsPlainInMask(d, p.value, list, *other, &keys, at, none); },
         true, &onPlain.second},
        {"invalid mask image, channel all ones",
         [&](Image<P>& d) {
             return fillWhereOtherOnColorsInMask(d, p.value, 0xFFFFFFFFu, list, *other, &keys, at, none);
         },
         true, &onPlain.second},
        {"invalid destination",
         [&](Image<P>&) {
             // Works on a local invalid image and ignores the one that run supplies, so the pixel
             // check afterwards just confirms that the supplied image is untouched.
             Image<P> n(false);
             return fillWhereOtherExceptColorsPlain(n, p.value, list, *other, &keys, at);
         },
         false, nullptr},
        {"invalid second image",
         [&](Image<P>& d) { return fillWhereOtherExceptColorsPlain(d, p.value, list, none, &keys, at); }, false,
         nullptr},
        {"invalid second image, in mask",
         [&](Image<P>& d) {
             return fillWhereOtherExceptColorsPlainInMask(d, p.value, list, none, &keys, at, *fullMask);
         },
         false, nullptr},
        {"empty list",
         [&](Image<P>& d) {
             return fillWhereOtherExceptColorsPlain(d, p.value, RectList(std::vector<SIMD::Rect>{}), *other, &keys, at);
         },
         false, nullptr},
        {"rectangles miss the mask image",
         [&](Image<P>& d) {
             // The small mask covers columns and rows 0 to 3 and the rectangle starts at 10, so
             // they share no pixel. For a mask form this alone makes the result false.
             return fillWhereOtherExceptColorsPlainInMask(d, p.value, RectList(SIMD::Rect(10, 10, 20, 15)), *other,
                                                          &keys, at, *smallMask);
         },
         false, nullptr},
        {"rectangle outside the destination",
         [&](Image<P>& d) {
             // Columns 100 to 120 lie beyond the 60 columns of the destination. Nothing is
             // written, yet the result is true: missing the destination is not treated like
             // missing the mask image.
             return fillWhereOtherExceptColorsPlain(d, p.value, RectList(SIMD::Rect(100, 0, 120, 5)), *other, &keys,
                                                    at);
         },
         true, nullptr},
        {"second image placed beside the area",
         [&](Image<P>& d) {
             // Reading would start at column 500 of a second image 60 wide, so no pixel has a
             // partner. Even an Except form writes nothing then, as it needs an actual pixel that
             // is not a key.
             return fillWhereOtherExceptColorsPlain(d, p.value, list, *other, &keys, SIMD::Point(500, 0));
         },
         true, nullptr},
        {"no key colour shows",
         [&](Image<P>& d) { return fillWhereOtherOnColorsPlain(d, p.value, list, *other, &absentColour, at); }, true,
         nullptr},
    };
    for (const Case& c : cases) {
        const auto outcome = run(c.call);
        EXPECT_EQ(outcome.first, c.result) << c.name;
        EXPECT_EQ(outcome.second, c.pixels ? *c.pixels : dstGrid) << c.name;
    }
}

// The worked cases.
TEST(KeyedCopy, WorkedCases)
{
    using P = std::uint32_t;
    // Channel mask 0x0F writes 0x35 over 0xC9 as 0xC5.
    {
        // At one byte a pixel, 70 columns make two blocks of 32 bytes and six pixels over, so the
        // same result is asked of blocks and of the row's end.
        auto dst = imageOf(Grid<std::uint8_t>(70, 1, 0xC9));
        auto other = imageOf(Grid<std::uint8_t>(70, 1, 0x10));
        const Keys<std::uint8_t> k{0x10};
        EXPECT_TRUE(fillWhereOtherOnColors8(*dst, 0x35, 0x0F, RectList(SIMD::Rect(0, 0, 69, 0)), *other, &k,
                                            SIMD::Point(0, 0)));
        EXPECT_EQ(RasterTest::load(*dst), Grid<std::uint8_t>(70, 1, 0xC5));
    }
    // {K1, K2} writes on K1 and K2 only, or everywhere else; an alpha-only
    // difference is no match; one key alone and inside a larger set agree.
    {
        const P k1 = 0xFF112233u, k2 = 0xFF445566u, alphaOnly = 0x7F112233u, otherColour = 0xFF000000u;
        Grid<P> otherGrid(64, 1);
        const P pattern[] = {k1, k2, alphaOnly, otherColour};
        // Colours come in runs of three and repeat after twelve. Columns 0 to 7 hold k1, k2 and
        // alphaOnly, so a block of eight pixels has to decide pixel by pixel.
        for (std::int32_t x = 0; x < 64; ++x)
            otherGrid.at(x, 0) = pattern[(x / 3) % 4];
        auto other = imageOf(otherGrid);
        const RectList row(SIMD::Rect(0, 0, 63, 0));
        // The second key of oneInLarger does not occur in the image. It may change how the keys
        // are searched but must not change the pixels.
        const Keys<P> both{k1, k2}, one{k1}, oneInLarger{k1, 0xABCDEF01u};
        for (const bool present : {true, false}) {
            auto a = imageOf(Grid<P>(64, 1, 0u)), b = imageOf(Grid<P>(64, 1, 0u)), c = imageOf(Grid<P>(64, 1, 0u));
            auto call = [&](Image<P>& d, const Keys<P>& k) {
                return present ? fillWhereOtherOnColorsPlain(d, 9u, row, *other, &k, SIMD::Point(0, 0))
                               : fillWhereOtherExceptColorsPlain(d, 9u, row, *other, &k, SIMD::Point(0, 0));
            };
            call(*a, both);
            call(*b, one);
            call(*c, oneInLarger);
            for (std::int32_t x = 0; x < 64; ++x) {
                const P o = otherGrid.at(x, 0);
                // Comparing membership with present covers both kinds in one line. Column 6 holds
                // alphaOnly, which is no key: the On form leaves 0 there and the Except form
                // writes 9.
                EXPECT_EQ(*a->pixel(x, 0), ((o == k1 || o == k2) == present) ? 9u : 0u) << x;
                EXPECT_EQ(*b->pixel(x, 0), ((o == k1) == present) ? 9u : 0u) << x;
            }
            EXPECT_EQ(RasterTest::load(*b), RasterTest::load(*c));
        }
    }
    // Placement: type 0 (10, 20, 49, 59) at (10, 20) pairs (x, y) with
    // (x, y); type 1 (10, 20, 49, 59), offset (100, 0), point (0, 0):
    // (110, 20) reads (100, 0).
    {
        // Three single key pixels on a ground of 0, so a written pixel shows exactly which
        // second-image position was read for it.
        Grid<P> otherGrid(200, 100, 0u);
        otherGrid.at(10, 20) = 1u;
        otherGrid.at(49, 59) = 1u;
        otherGrid.at(100, 0) = 1u;
        auto other = imageOf(otherGrid);
        const Keys<P> k{1u};
        auto dst = imageOf(Grid<P>(200, 100, 0u));
        EXPECT_TRUE(fillWhereOtherOnColorsPlain(*dst, 7u, RectList(SIMD::Rect(10, 20, 49, 59)), *other, &k,
                                                SIMD::Point(10, 20)));
        EXPECT_EQ(*dst->pixel(10, 20), 7u);
        // The right and bottom edges belong to the rectangle, so its last corner must be written
        // as well.
        EXPECT_EQ(*dst->pixel(49, 59), 7u);
        EXPECT_EQ(*dst->pixel(11, 20), 0u);
        RectList moved(SIMD::Rect(10, 20, 49, 59));
        // The offset moves the written area to columns 110 to 149, but second-image positions are
        // still counted from the unmoved corner: 110 - 10 + 0 = 100 and 20 - 20 + 0 = 0.
        moved.type = RectList::OneRectWithOffset;
        moved.offset = SIMD::Point(100, 0);
        auto dst2 = imageOf(Grid<P>(200, 100, 0u));
        EXPECT_TRUE(fillWhereOtherOnColorsPlain(*dst2, 7u, moved, *other, &k, SIMD::Point(0, 0)));
        EXPECT_EQ(*dst2->pixel(110, 20), 7u);
        EXPECT_EQ(*dst2->pixel(111, 20), 0u);
    }
}

// No colour is a key of an empty or missing key set: the On forms write
// nothing, the Except forms every selected pixel that has a second-image
// pixel.
TEST(KeyedCopy, EmptyAndMissingKeySetsHoldNoColour)
{
    using P = std::uint32_t;
    RasterTest::Random random(7);
    const Grid<P> otherGrid = RasterTest::randomGrid32(random, 50, 4);
    auto other = imageOf(otherGrid);
    Grid<std::uint8_t> other8Grid = RasterTest::randomGrid8(random, 50, 4);
    auto other8 = imageOf(other8Grid);
    const Keys<P> empty;
    const Keys<std::uint8_t> empty8;
    const RectList list(SIMD::Rect(0, 0, 49, 3));
    // With the point at (5, 0), column x reads column x + 5 of an image 50 wide. Columns 45 to 49
    // would read 50 to 54, which do not exist, so they stay 0 even in the Except form.
    Grid<P> onlyPlaced(50, 4, 0u);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 45; ++x)
            onlyPlaced.at(x, y) = 9u;
    // The cast gives both list entries the same pointer type; with a plain nullptr the element
    // type of the braced list could not be deduced.
    for (const Keys<P>* keys : {static_cast<const Keys<P>*>(nullptr), &empty}) {
        auto on = imageOf(Grid<P>(50, 4, 0u));
        EXPECT_TRUE(fillWhereOtherOnColorsPlain(*on, 9u, list, *other, keys, SIMD::Point(5, 0)));
        EXPECT_EQ(RasterTest::load(*on), Grid<P>(50, 4, 0u));
        auto except = imageOf(Grid<P>(50, 4, 0u));
        // The value 9 lies wholly within the mask 0x0000FFFF and the destination is 0, so the
        // masked write gives the plain 9 that onlyPlaced holds.
        EXPECT_TRUE(fillWhereOtherExceptColors(*except, 9u, 0x0000FFFFu, list, *other, keys, SIMD::Point(5, 0)));
        EXPECT_EQ(RasterTest::load(*except), onlyPlaced);
    }
    for (const Keys<std::uint8_t>* keys : {static_cast<const Keys<std::uint8_t>*>(nullptr), &empty8}) {
        auto on = imageOf(Grid<std::uint8_t>(50, 4, 0));
        EXPECT_TRUE(fillWhereOtherOnColors8(*on, 9, 0x0F, list, *other8, keys, SIMD::Point(0, 0)));
        EXPECT_EQ(RasterTest::load(*on), Grid<std::uint8_t>(50, 4, 0));
        auto except = imageOf(Grid<std::uint8_t>(50, 4, 0));
        EXPECT_TRUE(fillWhereOtherExceptColorsPlain8(*except, 9, list, *other8, keys, SIMD::Point(0, 0)));
        // This run uses the point (0, 0), so every column has a second-image pixel and the whole
        // image is written, unlike the 32-bit case above.
        EXPECT_EQ(RasterTest::load(*except), Grid<std::uint8_t>(50, 4, 9));
    }
}

// Mask values other than all ones select nothing at any alignment, and
// channel masks whose bytes lack their top bit write in blocks as in single
// pixels (a block is skipped only when no bit of its write mask is set).
TEST(KeyedCopy, ExactMaskValuesAndPartialChannelMasksInBlocks)
{
    using P = std::uint32_t;
    // Every second-image pixel is the one key, so the key test passes everywhere and the mask
    // image or channel mask alone decides what changes.
    auto other = imageOf(Grid<P>(300, 2, 5u));
    const Keys<P> k{5u};
    // These words have some bits or whole bytes set but are not all ones. A test of a single byte,
    // or of the bytes' top bits, would accept some of them. The nine left edges take in every
    // start within a block of eight pixels, and one more.
    for (const P word : {0x80u, 0xFEu, 0x00FFFFFFu, 0xFF000000u, 0x80808080u})
        for (std::int32_t left = 0; left < 9; ++left) {
            auto mask = imageOf(Grid<P>(300, 2, word));
            auto dst = imageOf(Grid<P>(300, 2, 0x11111111u));
            // The result is true although no pixel is selected: the rectangle meets the mask
            // image, and that is what counts.
            EXPECT_TRUE(fillWhereOtherOnColorsPlainInMask(*dst, 0u, RectList(SIMD::Rect(left, 0, 299, 1)), *other, &k,
                                                          SIMD::Point(left, 0), *mask));
            EXPECT_EQ(RasterTest::load(*dst), Grid<P>(300, 2, 0x11111111u)) << std::hex << word << " " << left;
        }
    // Writing all ones over 0 leaves exactly the channel mask in the pixel, so the expected image
    // can be filled with the mask itself.
    for (const P channel : {0x7Fu, 0x0F0F0F0Fu, 0x7F7F7F7Fu}) {
        auto dst = imageOf(Grid<P>(300, 2, 0u));
        EXPECT_TRUE(fillWhereOtherOnColors(*dst, 0xFFFFFFFFu, channel, RectList(SIMD::Rect(0, 0, 299, 1)), *other, &k,
                                           SIMD::Point(0, 0)));
        EXPECT_EQ(RasterTest::load(*dst), Grid<P>(300, 2, channel)) << std::hex << channel;
    }
    const Keys<std::uint8_t> k8{5};
    auto other8 = imageOf(Grid<std::uint8_t>(1100, 2, 5));
    for (const std::uint8_t channel : {std::uint8_t(0x0F), std::uint8_t(0x7F)}) {
        auto dst = imageOf(Grid<std::uint8_t>(1100, 2, 0x80));
        EXPECT_TRUE(fillWhereOtherOnColors8(*dst, 0x35, channel, RectList(SIMD::Rect(0, 0, 1099, 1)), *other8, &k8,
                                            SIMD::Point(0, 0)));
        // The old value 0x80 has the very bit that both masks lack, so it must survive: 0x0F gives
        // 0x80 | 0x05 = 0x85, and 0x7F gives 0x80 | 0x35 = 0xB5.
        EXPECT_EQ(RasterTest::load(*dst),
                  Grid<std::uint8_t>(1100, 2, std::uint8_t((0x80 & ~channel) | (0x35 & channel))));
    }
}

// A second image, or a mask image, that is the destination itself reads
// the pixels as they were before the write.
TEST(KeyedCopy, SecondOrMaskImageThatIsTheDestination)
{
    using P = std::uint32_t;
    RasterTest::Random random(12);
    // One image plays all three parts, so its colours must serve each of them: 0xFFFFFFFF is a key
    // and also the mask value that selects, while 1 is a key that does not select.
    const std::vector<P> colors{1u, 2u, 0xFFFFFFFFu, 0u};
    const Keys<P> keys{1u, 0xFFFFFFFFu};
    for (const int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        // A pixel reads its right neighbour in the first placement and the pixel below in the
        // second. In the second, rows worked on at the same time depend on each other.
        for (const SIMD::Point& at : {SIMD::Point(1, 0), SIMD::Point(0, 1)}) {
            Grid<P> grid(200, 150);
            grid.pixels = RasterTest::randomRuns<P>(grid.pixels.size(), colors, random);
            const RectList list(SIMD::Rect(0, 0, 199, 149));
            for (const auto& form : forms32()) {
                auto image = imageOf(grid, true);
                auto copy = imageOf(grid, true);
                Grid<P> expected = grid;
                // The rule writes into expected but reads grid for both other images, so it sees
                // the old pixels throughout. A late read would differ: 0xFFFFFFFF becomes
                // 0xFF000002 under this channel mask, which is neither a key nor a selecting mask
                // value.
                referenceKeyed(form, expected, grid, &grid, Params<P>{2u, 0x00FFFFFFu, &keys}, list, at);
                EXPECT_TRUE(form.call(*image, 2u, 0x00FFFFFFu, list, *image, &keys, at, *image)) << form.name;
                EXPECT_EQ(RasterTest::load(*image), expected) << form.name << " at " << at.x() << "," << at.y();
            }
        }
    }
}

// coreCount 8 and 1 on 1000-row images give the same pixels and results.
TEST(KeyedCopy, SerialAndParallelRunsAgree)
{
    using P = std::uint32_t;
    RasterTest::Random random(3);
    const Palette<P> p = palette32();
    Grid<P> dstGrid(300, 1000), otherGrid(300, 1000), maskGrid(300, 1000);
    dstGrid.pixels = RasterTest::randomRuns<P>(dstGrid.pixels.size(), p.colors, random);
    otherGrid.pixels = RasterTest::randomRuns<P>(otherGrid.pixels.size(), p.colors, random);
    maskGrid.pixels = RasterTest::randomRuns<P>(maskGrid.pixels.size(), p.maskValues, random);
    auto other = imageOf(otherGrid, true);
    auto mask = imageOf(maskGrid, true);
    const RectList list(SIMD::Rect(0, 0, 299, 999));
    for (const auto& form : forms32()) {
        Grid<P> results[2];
        bool flags[2];
        for (int run = 0; run < 2; ++run) {
            // Must come before the destination is made. The check on parallelFlag below expects
            // the image to have taken its flag from the worker count in force at that moment.
            RasterTest::WorkerCount count(run == 0 ? 1 : 8);
            auto dst = imageOf(dstGrid, true);
            EXPECT_EQ(dst->parallelFlag(), run == 1);
            // The point (3, 1) leaves the last three columns and the last row without a
            // second-image pixel, so both runs also have to clip alike.
            flags[run] = form.call(*dst, p.value, 0x00FFFFFFu, list, *other, &p.keySets[2], SIMD::Point(3, 1), *mask);
            results[run] = RasterTest::load(*dst);
        }
        EXPECT_EQ(flags[0], flags[1]) << form.name;
        // Compares the two runs with each other, not with the scalar rule. Using EXPECT_TRUE on
        // the comparison keeps the contents of two 300,000-pixel grids out of a failure message.
        EXPECT_TRUE(results[0] == results[1]) << form.name;
    }
}

// Key sets of every size from 2 to 40, and of 200, drawn from a pool of
// colours that the second image holds in turn: exactly the members are
// written (On) or left alone (Except), whatever the set's size.
TEST(KeyedCopy, KeySetsOfEverySize)
{
    using P = std::uint32_t;
    RasterTest::Random random(71);
    std::vector<P> pool(256);
    for (P& c : pool)
        c = P(random());
    Grid<P> otherGrid(1024, 2);
    // 7 and 256 have no common factor, so 256 consecutive pixels visit every pool entry once. The
    // 2048 pixels hold each entry eight times, and every key drawn from the pool is sure to occur.
    for (std::size_t i = 0; i < otherGrid.pixels.size(); ++i)
        otherGrid.pixels[i] = pool[(i * 7) % pool.size()];
    auto other = imageOf(otherGrid);
    const RectList list(SIMD::Rect(0, 0, 1023, 1));
    std::vector<std::size_t> sizes;
    for (std::size_t n = 2; n <= 40; ++n)
        sizes.push_back(n);
    sizes.push_back(200);
    for (const std::size_t n : sizes) {
        Keys<P> keys;
        // Repeated draws do not grow the set, so this ends only if the pool has at least n
        // distinct colours. The largest n is 200, against 256 entries; a larger size needs a
        // larger pool.
        while (keys.size() < n)
            keys.insert(pool[random() % pool.size()]);
        for (const bool present : {true, false}) {
            auto dst = imageOf(Grid<P>(1024, 2, 0u));
            present ? fillWhereOtherOnColorsPlain(*dst, 1u, list, *other, &keys, SIMD::Point(0, 0))
                    : fillWhereOtherExceptColorsPlain(*dst, 1u, list, *other, &keys, SIMD::Point(0, 0));
            Grid<P> expected(1024, 2, 0u);
            // The same index serves both grids because they have the same shape and the second
            // image is placed at (0, 0).
            for (std::size_t i = 0; i < expected.pixels.size(); ++i)
                expected.pixels[i] = (keys.count(otherGrid.pixels[i]) > 0) == present ? 1u : 0u;
            ASSERT_EQ(RasterTest::load(*dst), expected) << n << (present ? " On" : " Except");
        }
    }
    // Byte keys: every size up to all 256 values.
    Grid<std::uint8_t> bytes(256, 1);
    // Column x holds the value x, so the result row reads as a membership table: column 0x35 is
    // written exactly when 0x35 is a key.
    for (std::int32_t x = 0; x < 256; ++x)
        bytes.at(x, 0) = std::uint8_t(x);
    auto other8 = imageOf(bytes);
    // Steps of 17 give the sizes 2, 19, 36 and so on up to 240. A size above 256 would make the
    // loop below endless, as a byte has no more distinct values.
    for (std::size_t n = 2; n <= 256; n += 17) {
        Keys<std::uint8_t> keys;
        while (keys.size() < n)
            keys.insert(std::uint8_t(random()));
        auto dst = imageOf(Grid<std::uint8_t>(256, 1, 0));
        fillWhereOtherOnColorsPlain8(*dst, 1, RectList(SIMD::Rect(0, 0, 255, 0)), *other8, &keys, SIMD::Point(0, 0));
        for (std::int32_t x = 0; x < 256; ++x)
            ASSERT_EQ(*dst->pixel(x, 0), keys.count(std::uint8_t(x)) ? 1 : 0) << n << " " << x;
    }
}
