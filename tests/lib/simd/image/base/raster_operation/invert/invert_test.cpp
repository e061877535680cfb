// The eight inverts against one scalar rule: every width at every start
// column, channel masks of 0, all ones and partial, mask images holding
// also values other than 0 and all ones, the four list types with clipping,
// a mask image that is the destination, serial and parallel.
#include "lib/simd/image/base/raster_operation/invert/invert.h"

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

// The outer cast is needed because ~ promotes an 8-bit value to int: ~0 is -1 there, and the cast
// brings it back to 0xFF.
template <class Pixel>
constexpr Pixel allOnes = Pixel(~Pixel(0));

// One invert behind a signature shared by the whole family, so the same checks can run over a list
// of them. The two flags tell referenceInvert which of the arguments the wrapped function really
// uses; they must agree with the lambda in call.
template <class Pixel>
struct Form {
    const char* name;
    bool channelMask;
    bool maskImage;
    std::function<bool(Image<Pixel>&, Pixel channel, const RectList&, const Image<Pixel>& mask)> call;
};

std::vector<Form<std::uint8_t>> forms8()
{
    using P = std::uint8_t;
    using I = Image<P>;
    return {
        {"invert8", true, false, [](I& d, P c, const RectList& l, const I&) { return invert8(d, c, l); }},
        {"invertInMask8", true, true,
         [](I& d, P c, const RectList& l, const I& m) { return invertInMask8(d, c, l, m); }},
        {"invertPlain8", false, false, [](I& d, P, const RectList& l, const I&) { return invertPlain8(d, l); }},
        {"invertPlainInMask8", false, true,
         [](I& d, P, const RectList& l, const I& m) { return invertPlainInMask8(d, l, m); }},
    };
}

// The order matters: the shared-memory test takes element 3 as invertPlainInMask.
std::vector<Form<std::uint32_t>> forms32()
{
    using P = std::uint32_t;
    using I = Image<P>;
    return {
        {"invert", true, false, [](I& d, P c, const RectList& l, const I&) { return invert(d, c, l); }},
        {"invertInMask", true, true, [](I& d, P c, const RectList& l, const I& m) { return invertInMask(d, c, l, m); }},
        {"invertPlain", false, false, [](I& d, P, const RectList& l, const I&) { return invertPlain(d, l); }},
        {"invertPlainInMask", false, true,
         [](I& d, P, const RectList& l, const I& m) { return invertPlainInMask(d, l, m); }},
    };
}

// The scalar rule: a pixel p of the placed rectangles (and, mask-image forms
// with a valid mask image, with a mask pixel of all ones) becomes p XOR m
// (0 and Plain: all bits). True when a rectangle meets the destination (and
// the mask image).
template <class Pixel>
bool referenceInvert(const Form<Pixel>& form, Grid<Pixel>& dst, const Grid<Pixel>* mask, Pixel channel,
                     const RectList& list)
{
    // A mask-image form given no mask falls back to whole rectangles, as the form without a mask
    // image does.
    const bool masked = form.maskImage && mask;
    // Channel 0 stands for all bits, not for an XOR that changes nothing.
    const Pixel m = form.channelMask && channel != 0 ? channel : allOnes<Pixel>;
    // Copied before the first write, so the mask is read in its old state even if it is the grid
    // being inverted.
    const Grid<Pixel> maskBefore = mask ? *mask : Grid<Pixel>();
    const SIMD::Size maskSize(maskBefore.width, maskBefore.height);
    const RasterTest::PlacedResult placed =
        RasterTest::visitPlaced(list, SIMD::Point(0, 0), dst.width, dst.height, nullptr, masked ? &maskSize : nullptr,
                                [&](std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
                                    if (!masked || maskBefore.at(x, y) == allOnes<Pixel>)
                                        dst.at(x, y) = Pixel(dst.at(x, y) ^ m);
                                });
    // The result tells whether a rectangle met the area, not whether a pixel changed: a mask of
    // zeros still gives true.
    return masked ? placed.metMask : placed.metDestination;
}

template <class Pixel>
std::unique_ptr<Image<Pixel>> imageOf(const Grid<Pixel>& grid, bool parallel = false)
{
    return RasterTest::makeImage(grid, parallel);
}

// Runs of 0 and all ones, and values that only look selected.
template <class Pixel>
Grid<Pixel> maskPixels(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    // The last two values catch a kernel that tests too little of a pixel: 0x80 has just its top
    // bit set, 0xFE lacks one bit, and the 32-bit pair has some bytes all ones and the others 0.
    const std::vector<Pixel> values =
        sizeof(Pixel) == 1
            ? std::vector<Pixel>{0, allOnes<Pixel>, allOnes<Pixel>, 0, Pixel(0x80), Pixel(0xFE)}
            : std::vector<Pixel>{0, allOnes<Pixel>, allOnes<Pixel>, 0, Pixel(0x00FFFFFFu), Pixel(0xFF000000u)};
    Grid<Pixel> grid(w, h);
    grid.pixels = RasterTest::randomRuns<Pixel>(grid.pixels.size(), values, random);
    return grid;
}

// Runs the forms over one rectangle for each pair of width and start column and compares the whole
// image with referenceInvert, so writes outside the rectangle are found as well as wrong pixels
// inside it.
template <class Pixel>
void checkEveryWidthAndStart(const std::vector<Form<Pixel>>& forms, const std::vector<Pixel>& channels)
{
    RasterTest::Random random(47);
    const std::vector<std::int32_t> widths = RasterTest::sweepWidthsWith({1025, 1026, 1027, 1100});
    std::int32_t round = 0;
    RasterTest::forEachWidthAndStart(widths, 40, [&](std::int32_t width, std::int32_t start) {
        ++round;
        // Leaves 37 columns to the right of the rectangle, where a kernel that writes past the
        // last pixel would leave a trace.
        const std::int32_t w = start + width + 37;
        const Grid<Pixel> dstGrid = randomPixels<Pixel>(random, w, 3);
        const Grid<Pixel> maskGrid = maskPixels<Pixel>(random, w, 3);
        auto mask = imageOf(maskGrid);
        // Edges are inclusive, hence the - 1: start 3 and width 5 cover columns 3 to 7. Row 0
        // stays outside the rectangle and must not change.
        const RectList list(SIMD::Rect(start, 1, start + width - 1, 2));
        // The channel changes every three rounds instead of being crossed with every width. With
        // five channels, rounds 3 to 5 use the second one and round 16 is back at the first (16 /
        // 3 = 5, 5 % 5 = 0).
        const Pixel channel = channels[std::size_t(round / 3) % channels.size()];
        RasterTest::expectMatchesReference(
            forms, dstGrid, [&](const Form<Pixel>& f, Image<Pixel>& dst) { return f.call(dst, channel, list, *mask); },
            [&](const Form<Pixel>& f, Grid<Pixel>& expected) {
                return referenceInvert(f, expected, &maskGrid, channel, list);
            },
            "width " + std::to_string(width) + " start " + std::to_string(start));
    });
}

template <class Pixel>
void checkRectListTypes(const std::vector<Form<Pixel>>& forms, const std::vector<Pixel>& channels)
{
    RasterTest::Random random(53);
    const Grid<Pixel> dstGrid = randomPixels<Pixel>(random, 150, 40);
    // Smaller than the 150 by 40 destination, so rectangles reaching past column 96 or row 30 are
    // cut by the mask in the in-mask forms and by the destination alone in the others.
    const Grid<Pixel> maskGrid = maskPixels<Pixel>(random, 97, 31);
    auto mask = imageOf(maskGrid);
    RasterTest::forEachListCase([&](const RasterTest::ListCase& c, int) {
        for (const Pixel channel : channels) {
            RasterTest::expectMatchesReference(
                forms, dstGrid,
                [&](const Form<Pixel>& f, Image<Pixel>& dst) { return f.call(dst, channel, c.list, *mask); },
                [&](const Form<Pixel>& f, Grid<Pixel>& expected) {
                    return referenceInvert(f, expected, &maskGrid, channel, c.list);
                },
                c.name);
            // A fatal failure only leaves the function it occurs in, so the loop has to look for
            // it. The return ends this list case, not the whole walk over the cases.
            if (testing::Test::HasFatalFailure())
                return;
        }
    });
}

// 0 and 0xFF must give the same pixels, since 0 is taken as all bits; the rest are partial masks
// that leave some bits alone.
const std::vector<std::uint8_t> channels8{0, 0xFF, 0x0F, 0x80, 0x7F};
const std::vector<std::uint32_t> channels32{0u, 0xFFFFFFFFu, 0x00FFFFFFu, 0x7F7F7F7Fu, 0x00FF0000u};

} // namespace

TEST(Invert, EightBitFormsFollowThePixelRuleAtEveryWidthAndStart) { checkEveryWidthAndStart(forms8(), channels8); }

TEST(Invert, ThirtyTwoBitFormsFollowThePixelRuleAtEveryWidthAndStart)
{
    checkEveryWidthAndStart(forms32(), channels32);
}

TEST(Invert, RectListsOfEveryTypeAreMovedAndClipped)
{
    checkRectListTypes(forms8(), channels8);
    checkRectListTypes(forms32(), channels32);
}

// The worked cases.
TEST(Invert, WorkedCases)
{
    using P = std::uint32_t;
    const RectList row(SIMD::Rect(0, 0, 599, 0));
    auto g8 = imageOf(Grid<std::uint8_t>(600, 1, 0x35));
    // 0x35 is 0011 0101; flipping the low four bits gives 0011 1010, which is 0x3A.
    EXPECT_TRUE(invert8(*g8, 0x0F, row));
    EXPECT_EQ(RasterTest::load(*g8), Grid<std::uint8_t>(600, 1, 0x3A));
    auto p8 = imageOf(Grid<std::uint8_t>(600, 1, 0x35));
    // Every bit flips: 0x35 becomes 0xCA.
    EXPECT_TRUE(invertPlain8(*p8, row));
    EXPECT_EQ(RasterTest::load(*p8), Grid<std::uint8_t>(600, 1, 0xCA));
    auto red = imageOf(Grid<P>(150, 1, 0x80102030u));
    // Only the byte 0x10 under the mask changes, to 0xEF; the bytes 0x80, 0x20 and 0x30 stay.
    EXPECT_TRUE(invert(*red, 0x00FF0000u, RectList(SIMD::Rect(0, 0, 149, 0))));
    EXPECT_EQ(RasterTest::load(*red), Grid<P>(150, 1, 0x80EF2030u));
    auto all = imageOf(Grid<P>(150, 1, 0x80102030u));
    EXPECT_TRUE(invertPlain(*all, RectList(SIMD::Rect(0, 0, 149, 0))));
    EXPECT_EQ(RasterTest::load(*all), Grid<P>(150, 1, 0x7FEFDFCFu));

    // A kind 1 area (0, 0, 9, 9) at (5, 3) inverts x 5 to 14, y 3 to 12.
    RectList moved(SIMD::Rect(0, 0, 9, 9));
    moved.type = RectList::OneRectWithOffset;
    moved.offset = SIMD::Point(5, 3);
    auto image = imageOf(Grid<std::uint8_t>(20, 20, 0));
    EXPECT_TRUE(invertPlain8(*image, moved));
    // Checks the surroundings too, so an area that is moved wrongly or grows by a pixel fails.
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 20; ++x)
            EXPECT_EQ(*image->pixel(x, y), (x >= 5 && x <= 14 && y >= 3 && y <= 12) ? 0xFF : 0) << x << "," << y;

    // Twice restores.
    RasterTest::Random random(9);
    const Grid<P> before = RasterTest::randomGrid32(random, 77, 5);
    auto twice = imageOf(before);
    // XOR with the same mask undoes itself, (p ^ m) ^ m = p. The rectangle starts at column 1 and
    // ends before the last column, so the image edges are left out.
    EXPECT_TRUE(invert(*twice, 0x7F7F7F7Fu, RectList(SIMD::Rect(1, 1, 70, 4))));
    EXPECT_TRUE(invert(*twice, 0x7F7F7F7Fu, RectList(SIMD::Rect(1, 1, 70, 4))));
    EXPECT_EQ(RasterTest::load(*twice), before);
}

// Hand-overs and results as one table.
TEST(Invert, HandOversAndResults)
{
    using P = std::uint32_t;
    RasterTest::Random random(59);
    const Grid<P> dstGrid = RasterTest::randomGrid32(random, 60, 20);
    auto fullMask = imageOf(Grid<P>(60, 20, 0xFFFFFFFFu));
    auto smallMask = imageOf(Grid<P>(4, 4, 0xFFFFFFFFu));
    auto noneSelected = imageOf(Grid<P>(60, 20, 0u));
    const Image<P> none(false);
    const RectList list(SIMD::Rect(2, 1, 57, 18));
    // Each call gets a new destination built from dstGrid, so no case sees the pixels of the one
    // before. The lambda returns the call's result together with the pixels it left.
    auto run = [&](auto call) {
        auto dst = imageOf(dstGrid);
        const bool result = call(*dst);
        return std::make_pair(result, RasterTest::load(*dst));
    };
    // These two outcomes come from the functions under test, so the table shows only that one call
    // hands over to another. Whether the pixels themselves are right is settled by the reference
    // checks above.
    const auto plain = run([&](Image<P>& d) { return invertPlain(d, list); });
    const auto colours = run([&](Image<P>& d) { return invert(d, 0x00FFFFFFu, list); });
    // If the invert did nothing, the rows that expect plain.second would pass without proving
    // anything, so the test stops here.
    ASSERT_NE(plain.second, dstGrid);
    struct Case {
        const char* name;
        std::function<bool(Image<P>&)> call;
        bool result;
        const Grid<P>* pixels; // null: unchanged
    };
    // The result and the pixels are separate questions. A list that meets no area gives false,
    // while a mask that selects nothing gives true although no pixel changes.
    const Case cases[] = {
        {"channel 0 is Plain", [&](Image<P>& d) { return invert(d, 0u, list); }, true, &plain.second},
        {"channel all ones is Plain", [&](Image<P>& d) { return invert(d, 0xFFFFFFFFu, list); }, true, &plain.second},
        {"in-mask channel 0 is Plain in mask", [&](Image<P>& d) { return invertInMask(d, 0u, list, *fullMask); }, true,
         &plain.second},
        {"empty mask image: whole rectangles", [&](Image<P>& d) { return invertInMask(d, 0x00FFFFFFu, list, none); },
         true, &colours.second},
        {"empty mask image, Plain", [&](Image<P>& d) { return invertPlainInMask(d, list, none); }, true, &plain.second},
        {"invalid destination",
         [&](Image<P>&) {
             // The case ignores the destination it is handed and inverts an invalid image of its
             // own, so only the result is telling here.
             Image<P> n(false);
             return invertPlain(n, list);
         },
         false, nullptr},
        {"empty list", [&](Image<P>& d) { return invertPlain(d, RectList(std::vector<SIMD::Rect>{})); }, false,
         nullptr},
        {"rectangle not valid", [&](Image<P>& d) { return invertPlain(d, RectList(SIMD::Rect())); }, false, nullptr},
        {"rectangle outside the destination",
         [&](Image<P>& d) { return invertPlain(d, RectList(SIMD::Rect(100, 0, 120, 5))); }, false, nullptr},
        {"rectangles miss the mask image",
         [&](Image<P>& d) { return invertPlainInMask(d, RectList(SIMD::Rect(10, 10, 20, 15)), *smallMask); }, false,
         nullptr},
        {"mask selects nothing", [&](Image<P>& d) { return invertInMask(d, 0x00FF0000u, list, *noneSelected); }, true,
         nullptr},
    };
    // A null pixels entry is compared with dstGrid, which makes the refused calls prove that they
    // wrote nothing.
    for (const Case& c : cases) {
        const auto outcome = run(c.call);
        EXPECT_EQ(outcome.first, c.result) << c.name;
        EXPECT_EQ(outcome.second, c.pixels ? *c.pixels : dstGrid) << c.name;
    }
}

// Mask values other than all ones select nothing, at every alignment.
TEST(Invert, OnlyAllOnesMaskValuesSelect)
{
    // The right edge stays at 299 while left moves from 0 to 8, so both the start column and the
    // width vary: 300 pixels down to 292.
    for (const std::uint32_t value : {0x80u, 0xFEu, 0x00FFFFFFu, 0xFF000000u})
        for (std::int32_t left = 0; left < 9; ++left) {
            auto mask = imageOf(Grid<std::uint32_t>(300, 2, value));
            auto dst = imageOf(Grid<std::uint32_t>(300, 2, 0x12345678u));
            // Both calls use the same destination, which works because neither may change it. They
            // still return true, as the rectangle lies inside the mask.
            EXPECT_TRUE(invertPlainInMask(*dst, RectList(SIMD::Rect(left, 0, 299, 1)), *mask));
            EXPECT_TRUE(invertInMask(*dst, 0x0F0F0F0Fu, RectList(SIMD::Rect(left, 0, 299, 1)), *mask));
            EXPECT_EQ(RasterTest::load(*dst), Grid<std::uint32_t>(300, 2, 0x12345678u)) << std::hex << value;
        }
    // The same for 8-bit pixels over 33 start columns, with widths from 1100 down to 1068.
    for (const std::uint8_t value : {std::uint8_t(0x80), std::uint8_t(0xFE)})
        for (std::int32_t left = 0; left < 33; ++left) {
            auto mask = imageOf(Grid<std::uint8_t>(1100, 2, value));
            auto dst = imageOf(Grid<std::uint8_t>(1100, 2, 0x5A));
            EXPECT_TRUE(invertPlainInMask8(*dst, RectList(SIMD::Rect(left, 0, 1099, 1)), *mask));
            EXPECT_EQ(RasterTest::load(*dst), Grid<std::uint8_t>(1100, 2, 0x5A)) << int(value);
        }
}

// A mask image that is the destination, or a view one row above it in the
// same memory, is read as it was before the invert.
TEST(Invert, MaskImageThatSharesTheDestinationsMemory)
{
    RasterTest::Random random(61);
    for (const int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        Grid<std::uint32_t> grid(200, 150);
        // 0x00FFFFFF is mixed in as a value that must be neither selected nor changed when the
        // image serves as its own mask.
        grid.pixels = RasterTest::randomRuns<std::uint32_t>(grid.pixels.size(), {0u, 0xFFFFFFFFu, 0x00FFFFFFu}, random);
        const RectList list(SIMD::Rect(0, 0, 199, 149));
        // The forms without a mask image run as well; they ignore the last argument and invert the
        // whole rectangle.
        for (const auto& form : forms32()) {
            auto image = imageOf(grid, true);
            Grid<std::uint32_t> expected = grid;
            // grid itself is never written, so it can serve as the mask while expected changes.
            referenceInvert(form, expected, &grid, 0x0000FFFFu, list);
            // Reading a pixel again after its invert would go wrong: an all-ones pixel becomes
            // 0xFFFF0000, or 0 in the Plain form, and no longer counts as selected.
            EXPECT_TRUE(form.call(*image, 0x0000FFFFu, list, *image)) << form.name;
            EXPECT_EQ(RasterTest::load(*image), expected) << form.name;
        }
        // Two views over one block: the mask one row above the destination.
        std::vector<std::uint32_t> memory(200 * 151 + 8, 0);
        for (std::size_t i = 0; i < memory.size(); ++i)
            memory[i] = random() % 2 ? 0xFFFFFFFFu : 0u;
        auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
        Image<std::uint32_t> maskView(base, base + 200 * 4 * 150, 200 * 4, SIMD::Size(200, 150), true);
        // Destination row y is the same memory as mask row y + 1. Working downwards without
        // keeping the old mask would therefore select from pixels that were just inverted.
        Image<std::uint32_t> dstView(base + 200 * 4, base + 200 * 4 * 151, 200 * 4, SIMD::Size(200, 150), true);
        // Both views must be loaded before the invert, since writing through dstView also changes
        // what maskView shows.
        const Grid<std::uint32_t> maskBefore = RasterTest::load(maskView);
        Grid<std::uint32_t> expected = RasterTest::load(dstView);
        // Element 3 is invertPlainInMask, the function called next. It takes no channel, so the 0
        // has no effect.
        referenceInvert(forms32()[3], expected, &maskBefore, 0u, list);
        EXPECT_TRUE(invertPlainInMask(dstView, list, maskView));
        EXPECT_EQ(RasterTest::load(dstView), expected);
    }
}

// coreCount 8 and 1 on 1000-row images give the same pixels and results.
TEST(Invert, SerialAndParallelRunsAgree)
{
    RasterTest::Random random(67);
    const Grid<std::uint8_t> dstGrid = randomPixels<std::uint8_t>(random, 300, 1000);
    auto mask = imageOf(maskPixels<std::uint8_t>(random, 300, 1000), true);
    const RectList list(SIMD::Rect(0, 0, 299, 999));
    for (const auto& form : forms8()) {
        bool flags[2];
        Grid<std::uint8_t> results[2];
        for (int run = 0; run < 2; ++run) {
            // Lives for one pass of the loop. It must be set before the destination is made,
            // because the parallel flag checked below depends on the worker count.
            RasterTest::WorkerCount count(run == 0 ? 1 : 8);
            auto dst = imageOf(dstGrid, true);
            // Makes sure the two runs really differ. If both were serial, the comparison after the
            // loop would prove nothing.
            EXPECT_EQ(dst->parallelFlag(), run == 1);
            flags[run] = form.call(*dst, 0x0F, list, *mask);
            results[run] = RasterTest::load(*dst);
        }
        EXPECT_EQ(flags[0], flags[1]) << form.name;
        // Compared through EXPECT_TRUE, so a mismatch does not print two grids of 300,000 pixels.
        EXPECT_TRUE(results[0] == results[1]) << form.name;
    }
}
