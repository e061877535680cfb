// The conversion rules, each on a small table of pixels, and the rounding
// rules over every input.
#include "os/image/pixel_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Kestrova::OS::Image;

TEST(PixelConvert, SixteenBitSamplesRoundToNearest)
{
    // The exact quotient is v / 257, and since 257 is odd it never lies halfway between two
    // integers. No tie rule is involved, and the distance to a half is far larger than the error
    // of a double.
    for (unsigned v = 0; v <= 65535; ++v)
        ASSERT_EQ(sample16To8(std::uint16_t(v)), std::lround(v * 255.0 / 65535.0)) << v;
    EXPECT_EQ(scaleTo8(31, 31), 255);
    EXPECT_EQ(scaleTo8(15, 31), 123); // 123.39
    EXPECT_EQ(scaleTo8(16, 31), 132); // 131.6
    EXPECT_EQ(scaleTo8(40, 31), 255); // above the maximum saturates
    // The largest sample of a depth must reach 255, so the divisor is the maximum value, not the
    // number of values: two bits give 0, 85, 170 and 255.
    for (unsigned bits : {1u, 2u, 4u})
        for (unsigned v = 0; v < (1u << bits); ++v)
            EXPECT_EQ(sampleLowBitTo8(v, bits), scaleTo8(v, (1u << bits) - 1)) << bits << " " << v;
}

// The rule is c * (a + 1) / 256, rounded down. For 128 over 128 that is 16512 / 256 = 64.5, so 64.
TEST(PixelConvert, PremultiplyUsesAlphaPlusOneOver256)
{
    // The first two cases tell this rule from its neighbours. Rounding 1 * 254 / 255 to nearest
    // would give 1 instead of 0, and cutting off 2 * 127 / 255 would give 0 instead of 1.
    struct Case {
        int c, a, expected;
    } cases[] = {{1, 254, 0}, {2, 127, 1},     {128, 128, 64}, {255, 128, 128}, {255, 1, 1},
                 {200, 0, 0}, {200, 255, 200}, {0, 255, 0},    {255, 255, 255}};
    for (const Case& k : cases)
        EXPECT_EQ(premultiply(std::uint8_t(k.c), std::uint8_t(k.a)), k.expected) << k.c << " " << k.a;
}

// Stops at p = a because full colour, 255, premultiplies to exactly a, so no larger value can
// arise. The opposite round trip is not tested, since at low alpha many straight colours share one
// premultiplied value.
TEST(PixelConvert, UnpremultiplyInvertsPremultiply)
{
    // Every valid premultiplied value comes back after a straight round trip.
    for (int a = 0; a < 256; ++a)
        for (int p = 0; p <= a; ++p)
            ASSERT_EQ(premultiply(unpremultiply(std::uint8_t(p), std::uint8_t(a)), std::uint8_t(a)), p)
                << p << " " << a;
    // Zero alpha has no colour to recover and must give zero.
    EXPECT_EQ(unpremultiply(0, 0), 0);
    EXPECT_EQ(unpremultiply(64, 128), 128);
    EXPECT_EQ(unpremultiply(128, 255), 128);
    EXPECT_EQ(unpremultiply(200, 100), 255); // colour above alpha saturates
}

// grayOf takes blue, green, red, in the order the pixels store them, so the first single-channel
// check below is red in the last argument.
TEST(PixelConvert, GrayWeightsAndWhitePaper)
{
    EXPECT_EQ(grayOf(255, 255, 255), 255);
    EXPECT_EQ(grayOf(0, 0, 0), 0);
    EXPECT_EQ(grayOf(0, 0, 255), 77);  // red
    EXPECT_EQ(grayOf(0, 255, 0), 149); // green
    EXPECT_EQ(grayOf(255, 0, 0), 29);  // blue
    // Equal channels must come back unchanged, which means the weights may not darken or brighten
    // neutral pixels.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(grayOf(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)), v);
    // onWhite takes a premultiplied gray and its alpha and adds the paper showing through: 64 +
    // (255 - 128) = 191. Without the clamp, 200 over alpha 10 would reach 445 and wrap to 189 in a
    // byte.
    EXPECT_EQ(onWhite(0, 0), 255);
    EXPECT_EQ(onWhite(0, 255), 0);
    EXPECT_EQ(onWhite(64, 128), 191);
    EXPECT_EQ(onWhite(200, 10), 255); // colour above alpha counts as alpha: no wrap
}

namespace {

// src must hold whole pixels of the from layout, because the row width is derived from its size.
struct RowCase {
    const char* what;
    PixelFormat from;
    std::vector<std::uint8_t> src;
    PixelFormat to;
    std::vector<std::uint8_t> expected;
};

} // namespace

TEST(PixelConvert, RowsBetweenLayouts)
{
    using F = PixelFormat;
    // Rows into Gray8 with alpha are composed on white. The same-layout case has a colour of 200
    // above its alpha of 100, so it also shows that a plain copy does not clamp.
    const RowCase cases[] = {
        {"gray to BGRA", F::Gray8, {0, 128, 255}, F::BGRA32, {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
        {"gray+alpha to BGRA", F::GrayAlpha8, {10, 0, 200, 128}, F::BGRA32, {10, 10, 10, 0, 200, 200, 200, 128}},
        {"gray+alpha to PBGRA", F::GrayAlpha8, {200, 128}, F::PBGRA32, {100, 100, 100, 128}},
        {"BGR to PBGRA is opaque", F::BGR24, {1, 2, 3}, F::PBGRA32, {1, 2, 3, 255}},
        {"BGR32 ignores its fourth byte", F::BGR32, {1, 2, 3, 0}, F::BGRA32, {1, 2, 3, 255}},
        {"BGR32 to BGR32 writes 255", F::BGR32, {1, 2, 3, 7}, F::BGR32, {1, 2, 3, 255}},
        {"straight to premultiplied",
         F::BGRA32,
         {255, 128, 1, 128, 9, 9, 9, 0},
         F::PBGRA32,
         {128, 64, 0, 128, 0, 0, 0, 0}},
        {"premultiplied to straight",
         F::PBGRA32,
         {64, 64, 0, 128, 0, 0, 0, 0},
         F::BGRA32,
         {128, 128, 0, 128, 0, 0, 0, 0}},
        {"premultiplied to BGR drops alpha of the straight colour", F::PBGRA32, {64, 0, 0, 128}, F::BGR24, {128, 0, 0}},
        {"colour to gray", F::BGR24, {0, 0, 255, 255, 255, 255}, F::Gray8, {77, 255}},
        // Transparent paper becomes white, not black; half-transparent black is mid gray.
        {"premultiplied to gray on white",
         F::PBGRA32,
         {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 128},
         F::Gray8,
         {255, 0, 127}},
        {"straight to gray on white",
         F::BGRA32,
         {9, 9, 9, 0, 0, 0, 0, 128, 255, 255, 255, 128},
         F::Gray8,
         {255, 127, 255}},
        {"premultiplied colour above alpha to gray stays white", F::PBGRA32, {50, 100, 200, 10}, F::Gray8, {255}},
        {"gray+alpha to gray on white", F::GrayAlpha8, {0, 0, 0, 255, 0, 128}, F::Gray8, {255, 0, 127}},
        {"BGRA to gray+alpha", F::BGRA32, {0, 0, 255, 40}, F::GrayAlpha8, {77, 40}},
        {"same layout copies", F::PBGRA32, {200, 1, 2, 100}, F::PBGRA32, {200, 1, 2, 100}},
    };
    for (const RowCase& c : cases) {
        const std::size_t width = c.src.size() / bytesPerPixel(c.from);
        // The 0xCD filler occurs in no expected row, so a byte the conversion leaves unwritten
        // shows up as a mismatch.
        std::vector<std::uint8_t> out(width * bytesPerPixel(c.to), 0xCD);
        convertRow(c.from, c.src.data(), c.to, out.data(), width);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(PixelConvert, PaletteIndicesBeyondThePaletteAreOpaqueBlack)
{
    // Entries are in blue, green, red, alpha order. Entry 1 has zero alpha yet must keep its
    // colour, so the expansion gives straight rather than premultiplied pixels; index 7 lies past
    // the count of 2.
    const PaletteEntry palette[2] = {{{10, 20, 30, 255}}, {{1, 2, 3, 0}}};
    const std::uint8_t idx[3] = {1, 0, 7};
    std::uint8_t out[12];
    expandPaletteRow(idx, 3, palette, 2, out);
    const std::uint8_t expected[12] = {1, 2, 3, 0, 10, 20, 30, 255, 0, 0, 0, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 12), std::vector<std::uint8_t>(expected, expected + 12));
}

// Checks the row conversions against the single-value functions. At each alpha every colour
// channel runs through all 256 values in its own order, so swapped channels would also be noticed.
TEST(PixelConvert, RowPremultiplyAndUnpremultiplyFollowTheRulesForEveryPair)
{
    // Each pixel holds a different value in each channel, every (value, alpha) pair appears.
    std::vector<std::uint8_t> straight, premultiplied;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            straight.insert(straight.end(),
                            {std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c ^ 0x5A), std::uint8_t(a)});
    const std::size_t n = straight.size() / 4;
    std::vector<std::uint8_t> out(straight.size());
    convertRow(PixelFormat::BGRA32, straight.data(), PixelFormat::PBGRA32, out.data(), n);
    for (std::size_t i = 0; i < straight.size(); ++i) {
        // Pixels start at multiples of four, so i | 3 is the index of the alpha byte of the same
        // pixel: 5 becomes 7.
        const std::uint8_t a = straight[i | 3];
        ASSERT_EQ(out[i], (i & 3) == 3 ? a : premultiply(straight[i], a)) << i;
    }
    // The first result is the second input, copied because out is overwritten next. It therefore
    // holds only values that premultiplying can produce.
    premultiplied = out;
    convertRow(PixelFormat::PBGRA32, premultiplied.data(), PixelFormat::BGRA32, out.data(), n);
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const std::uint8_t a = premultiplied[i | 3];
        ASSERT_EQ(out[i], (i & 3) == 3 ? a : unpremultiply(premultiplied[i], a)) << i;
    }
}
