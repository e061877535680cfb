// The threshold stretches at every level against one scalar rule that takes
// the multiply-add rule as a parameter: the table (its running sum), every
// type over odd widths and the whole stride, serial against striped, alpha
// kept; the worked values (exact under the fused rule), the 8-bit form, and
// the checks in order with the image left as it was.
#include "lib/simd/image/base/raster_operation/tone/threshold_stretch.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/tone_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using namespace ToneReference;

using RasterTest::errorOf;

using Type = StretchThresholdType;

// Adds the step 255 / (hi - lo) once per entry instead of multiplying, because the rounding of
// that running sum is part of the expected result. For the bounds 50 and 200 the step is 1.7, so
// entry 51 is 1, entry 52 is 3 and entry 100 is 85.
std::vector<int> buildTable(int lo, int hi)
{
    std::vector<int> t(256, 0);
    // Equal bounds divide by zero and give infinity in IEEE arithmetic, but the next loop then has
    // no entry to fill, so v goes unused.
    double v = 255.0 / (hi - lo);
    for (int j = lo + 1; j < hi; ++j, v += 255.0 / (hi - lo))
        t[j] = v > 255.0 ? 255 : int(std::trunc(v));
    for (int j = hi; j < 256; ++j)
        t[j] = 255;
    return t;
}

// The table of (lo, hi), built once per pair.
const std::vector<int>& referenceTable(int lo, int hi)
{
    // A map keeps its nodes in place, so a reference handed out earlier stays valid while later
    // pairs are added.
    static std::map<std::pair<int, int>, std::vector<int>> tables;
    auto [at, made] = tables.try_emplace({lo, hi});
    if (made)
        at->second = buildTable(lo, hi);
    return at->second;
}

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 126.5 gives 126, 127.5 gives 128.
int roundHalfEven(float v) { return int(std::nearbyint(v)); }

// B, G, R of the models, as the rule states them step by step.
std::uint32_t referencePixel(std::uint32_t p, Type type, int nMin, int nMax, bool fused)
{
    // RGB and CMYK return early. The three hue models share the rest: hue is found once, each
    // model then sets C and m, and the channels are rebuilt from those.
    const int B = int(p & 0xFF), G = int(p >> 8 & 0xFF), R = int(p >> 16 & 0xFF), A = int(p >> 24);
    const std::uint32_t alpha = p & 0xFF000000u;
    if (type == Type::RGB) {
        const std::vector<int>& t = referenceTable(nMin, nMax);
        return alpha | std::uint32_t(t[R] << 16 | t[G] << 8 | t[B]);
    }
    if (type == Type::CMYK) {
        // This table is applied to the key, the complement of the largest channel, so the bounds
        // are mirrored too: 50 and 200 become 55 and 205.
        const std::vector<int>& t = referenceTable(255 - nMax, 255 - nMin);
        const int top = std::max({B, G, R});
        // Black has key 255, which would make the divisor 255 - key zero below. Leaving here also
        // keeps black black under the bounds 0 and 0.
        if (top == 0)
            return alpha;
        const int key = 255 - top, newKey = t[key];
        std::uint32_t out = alpha;
        const int channel[3] = {B, G, R};
        for (int c = 0; c < 3; ++c) {
            // With both bounds 128 and B, G, R of 100, 50, 129, the key is 126 and the new key 0.
            // B has f = 29 / 129 and gives 197.7, hence 198; G gives 99 and R 255.
            const float f = float(255 - channel[c] - key) / float(255 - key);
            out |= byteOf((1.0f - f) * float(255 - newKey)) << 8 * c;
        }
        return out;
    }
    const std::vector<int>& t = referenceTable(nMin, nMax);
    const float k = 1.0f / 255.0f;
    const float r = float(R) * k, g = float(G) * k, b = float(B) * k;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    // A pixel with alpha 0 is treated as having no hue even when its channels differ, so it comes
    // out gray.
    const bool hue = A != 0 && d != 0.0f;
    float h = 0.0f, z = 0.0f;
    if (hue) {
        // The order of the tests settles ties: red wins over green and green over blue, which
        // fixes the sector for pixels with two equal top channels.
        h = mx == r ? (g - b) / d : mx == g ? (b - r) / d + 2.0f : (r - g) / d + 4.0f;
        if (mx == r && h < 0.0f)
            h += 6.0f;
        // z is a triangle wave, 0 at even h and 1 at odd h. For B, G, R of 100, 20, 200, h is -80
        // / 180 + 6 = 5.556, wrapped is 1.556 and z is 0.444.
        const float wrapped = h - 2.0f * std::floor(h * 0.5f); // exact either way
        z = 1.0f - std::fabs(wrapped - 1.0f);
    }
    float C = 0.0f, m = 0.0f;
    if (type == Type::HSV) {
        const float S = mx == 0.0f ? 0.0f : d / mx;
        const float x = float(t[std::max({R, G, B})]) * k;
        C = x * S;
        m = x - C;
    } else if (type == Type::HLS) {
        const float L = (mx + mn) * 0.5f;
        // White would divide by zero and gets S = 0. For black the division is 0 / 0, a NaN that
        // carries on into C and m; the worked values expect black there even when entry 0 of the
        // table is 255.
        const float S = L == 1.0f ? 0.0f : d / (1.0f - std::fabs(L * 2.0f - 1.0f));
        const float x = float(t[roundHalfEven(L * 255.0f)]) * k;
        C = (1.0f - std::fabs(x * 2.0f - 1.0f)) * S;
        m = x - C * 0.5f;
    } else {
        // The order of the additions and the product with 1/3 are part of the rule, since another
        // order can round differently in float.
        const float I = ((r + g) + b) * (1.0f / 3.0f);
        const float S = I == 0.0f ? 0.0f : 1.0f - mn / I;
        const int index = roundHalfEven(I * 255.0f);
        // Cross-checks the float index against integer arithmetic. A sum of 320 gives 106.67, so
        // 107, and 321 / 3 is 107 as well; thirds can't land on a half.
        EXPECT_EQ(index, (B + G + R + 1) / 3);
        const float x = float(t[index]) * k;
        // Dividing by 1 + z keeps the mean of the three rebuilt channels at x, because they add up
        // to 3 * m + C * (1 + z).
        C = ((3.0f * x) * S) / (1.0f + z);
        m = (1.0f - S) * x;
    }
    float out[3] = {m, m, m}; // R, G, B
    if (hue) {
        const float X = z * C;
        // Both arrays map a sector to an index in out. Sector 5 puts the largest value in R and
        // the middle one in B, and the channel in neither array keeps m.
        static const int big[6] = {0, 1, 1, 2, 2, 0}, mid[6] = {1, 0, 2, 1, 0, 2};
        const int sector = int(std::floor(std::min(h, 5.0f)));
        out[big[sector]] = m + C;
        out[mid[sector]] = m + X;
    }
    // Near a rounding boundary the multiply-add rule can decide the last unit of a byte, so exact
    // comparisons have to pass the rule of the build. The added 0.5 also shows in the results:
    // under HSV with 0 and 255, channel 100 becomes 101.
    const auto byte = [&](float v) { return byteOf(madd(fused, v, 255.0f, 0.5f)); };
    return alpha | byte(out[0]) << 16 | byte(out[1]) << 8 | byte(out[2]);
}

std::uint32_t stretchedOnce(std::uint32_t p, int nMin, int nMax, Type type)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(1, 1));
    image.source().fill(p);
    image.stretchThreshold(std::uint8_t(nMin), std::uint8_t(nMax), type);
    return *image.source().row(0);
}

TEST(ThresholdStretch, TableIsARunningSum)
{
    // Seven steps of 255 / 21 are 85 on paper, but the running sum ends just below and truncates
    // to 84. A table built by multiplication could miss this.
    EXPECT_EQ(thresholdTable(0, 21)[7], 84);
    // hi starts at lo, so equal bounds, where no ramp exists, are covered for each lo.
    for (int lo = 0; lo < 256; lo += 3)
        for (int hi = lo; hi < 256; hi += 7) {
            const ThresholdTable table = thresholdTable(std::uint8_t(lo), std::uint8_t(hi));
            const std::vector<int> expected = referenceTable(lo, hi);
            for (int j = 0; j < 256; ++j)
                ASSERT_EQ(table[j], expected[j]) << lo << ".." << hi << " entry " << j;
        }
    const ThresholdTable identity = thresholdTable(0, 255);
    const ThresholdTable all = thresholdTable(0, 0);
    for (int j = 0; j < 256; ++j) {
        EXPECT_EQ(identity[j], j);
        EXPECT_EQ(all[j], 255);
    }
    // Pure thresholds: n itself 255 for (n, n), 0 for (n, n + 1).
    EXPECT_EQ(thresholdTable(9, 9)[9], 255);
    EXPECT_EQ(thresholdTable(9, 9)[8], 0);
    EXPECT_EQ(thresholdTable(9, 10)[9], 0);
    EXPECT_EQ(thresholdTable(9, 10)[10], 255);
}

TEST(ThresholdStretch, WorkedValues)
{
    struct Case {
        int nMin, nMax;
        Type type;
        std::uint32_t pixel, expected; // B, G, R in the low bytes
    };
    // Takes the channels in memory order and hands them to argb in the reverse order.
    const auto bgr = [](int b, int g, int r, int a = 255) { return argb(a, r, g, b); };
    const std::uint32_t black = bgr(0, 0, 0), white = bgr(255, 255, 255);
    // The gray 90 under 50 and 200 shows the mirrored table: RGB takes 40 steps of 1.7 and gives
    // 68, while CMYK looks up key 165, gets 186 from a sum just below 187, and gives 255 - 186 =
    // 69.
    const Case cases[] = {
        {0, 21, Type::RGB, bgr(7, 7, 7), bgr(84, 84, 84)},
        {128, 128, Type::RGB, bgr(127, 128, 129), bgr(0, 255, 255)},
        {128, 128, Type::CMYK, bgr(128, 128, 128), black},
        {128, 128, Type::CMYK, bgr(129, 129, 129), white},
        {128, 128, Type::CMYK, bgr(100, 50, 129), bgr(198, 99, 255)},
        {0, 0, Type::RGB, bgr(0, 7, 200, 3), bgr(255, 255, 255, 3)},
        {0, 0, Type::HSV, black, white},
        {0, 0, Type::HSI, black, white},
        {0, 0, Type::CMYK, black, black},
        {0, 0, Type::HLS, black, black},
        {255, 255, Type::RGB, bgr(255, 254, 0), bgr(255, 0, 0)},
        {255, 255, Type::CMYK, white, black},
        {0, 0, Type::CMYK, bgr(10, 20, 40), bgr(64, 128, 255)},
        {0, 0, Type::CMYK, bgr(1, 0, 0), bgr(255, 0, 0)},
        {0, 255, Type::RGB, bgr(100, 20, 200), bgr(100, 20, 200)},
        {0, 255, Type::CMYK, bgr(100, 20, 200), bgr(100, 20, 200)},
        {0, 255, Type::HSV, bgr(100, 20, 200), bgr(101, 20, 201)},
        {0, 255, Type::HLS, bgr(100, 20, 200), bgr(101, 20, 201)},
        {0, 255, Type::HSI, bgr(100, 20, 200), bgr(101, 21, 201)},
        {0, 255, Type::HSV, bgr(100, 20, 200, 0), bgr(20, 20, 20, 0)},
        {0, 255, Type::HLS, bgr(100, 20, 200, 0), bgr(20, 20, 20, 0)},
        {0, 255, Type::HSI, bgr(100, 20, 200, 0), bgr(21, 21, 21, 0)},
        {50, 200, Type::RGB, bgr(90, 90, 90), bgr(68, 68, 68)},
        {50, 200, Type::HSV, bgr(90, 90, 90), bgr(68, 68, 68)},
        {50, 200, Type::HLS, bgr(90, 90, 90), bgr(68, 68, 68)},
        {50, 200, Type::HSI, bgr(90, 90, 90), bgr(68, 68, 68)},
        {50, 200, Type::CMYK, bgr(90, 90, 90), bgr(69, 69, 69)},
        {0, 255, Type::HSV, bgr(20, 100, 200), bgr(20, 100, 201)},
    };
    for (const Case& c : cases) {
        // The reference itself is held to the worked values first, so the sweeps below don't rest
        // on an unchecked rule.
        EXPECT_EQ(referencePixel(c.pixel, c.type, c.nMin, c.nMax, true), c.expected)
            << std::hex << c.pixel << std::dec << " type " << int(c.type) << " " << c.nMin << ".." << c.nMax;
        const std::uint32_t got = stretchedOnce(c.pixel, c.nMin, c.nMax, c.type);
        // The expected values assume the fused rule. RGB and CMYK don't go through madd in the
        // reference, so they must match in each build; the hue models may differ by 1 per byte
        // without fusing.
        if (buildFuses() || c.type == Type::RGB || c.type == Type::CMYK) {
            EXPECT_EQ(got, c.expected) << std::hex << c.pixel << std::dec << " type " << int(c.type);
        } else {
            for (int k = 0; k < 32; k += 8)
                EXPECT_LE(std::abs(int(got >> k & 0xFF) - int(c.expected >> k & 0xFF)), 1) << std::hex << c.pixel;
        }
    }
}

TEST(ThresholdStretch, WhiteAndBlackUnderEveryBound)
{
    const std::uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u;
    for (int type = 0; type < 5; ++type)
        for (const auto& [lo, hi] : {std::pair{0, 0}, {0, 255}, {3, 9}, {128, 128}, {254, 255}, {255, 255}}) {
            const Type t = Type(type);
            // White has key 0. Bounds of 255 and 255 mirror to 0 and 0, whose entry 0 is 255, so
            // the new key is full and the pixel turns black.
            const bool whiteKept = !(t == Type::CMYK && lo == 255 && hi == 255);
            // Entry 0 is 255 only when hi is 0. RGB, HSV and HSI then turn black to white, while
            // CMYK and HLS keep it.
            const bool blackKept = !((t == Type::RGB || t == Type::HSV || t == Type::HSI) && lo == 0 && hi == 0);
            EXPECT_EQ(stretchedOnce(white, lo, hi, t) == white, whiteKept) << type << " " << lo << ".." << hi;
            EXPECT_EQ(stretchedOnce(black, lo, hi, t) == black, blackKept) << type << " " << lo << ".." << hi;
        }
}

TEST(ThresholdStretch, EveryTypeMatchesTheRuleOverTheWholeStride)
{
    RasterTest::Random random(56110);
    const bool fused = buildFuses();
    for (int type = 0; type < 5; ++type)
        for (const auto& [lo, hi] : {std::pair{0, 255}, {50, 200}, {0, 21}, {128, 128}, {0, 0}})
            for (const std::int32_t width : {1, 9, 131})
                for (const bool parallel : {false, true}) {
                    ImageARGB32 image(parallel);
                    image.create(SIMD::Size(width, 140));
                    image.source().setParallel(parallel);
                    // Counts the whole storage, so spare words after each row are filled and
                    // checked like pixels.
                    const std::size_t words = std::size_t(image.source().byteSize()) / 4;
                    std::vector<std::uint32_t> before(words);
                    for (std::size_t i = 0; i < words; ++i) {
                        before[i] = random();
                        // Multiplying the low byte by 0x010100 copies blue into green and red:
                        // 0x5A becomes 0x5A5A00.
                        if (i % 6 == 0) // gray
                            before[i] = (before[i] & 0xFF0000FFu) | (before[i] & 0xFF) * 0x010100u;
                        else if (i % 6 == 1) // ties at the top
                            before[i] = (before[i] & 0xFF00FFFFu) | (before[i] & 0xFF00) << 8;
                        else if (i % 6 == 2) // alpha 0
                            before[i] &= 0x00FFFFFFu;
                    }
                    std::memcpy(image.source().start(), before.data(), words * 4);
                    image.changed() = false;
                    image.stretchThreshold(std::uint8_t(lo), std::uint8_t(hi), Type(type));
                    EXPECT_TRUE(image.changed());
                    const auto* const after = reinterpret_cast<const std::uint32_t*>(image.source().start());
                    for (std::size_t i = 0; i < words; ++i)
                        ASSERT_EQ(after[i], referencePixel(before[i], Type(type), lo, hi, fused))
                            << "type " << type << " " << lo << ".." << hi << " width " << width << " pixel " << i
                            << std::hex << " was " << before[i];
                }
}

TEST(ThresholdStretch, EveryColourInTheHueModels)
{
    // B, G, R in steps of 3 under two bounds, for the three hue models.
    const bool fused = buildFuses();
    ImageARGB32 image(false);
    // Each channel has 86 levels, 0 to 255 in steps of 3. The row carries red and x packs green
    // and blue, which makes 636056 colours.
    image.create(SIMD::Size(86 * 86, 86));
    for (int type = 2; type < 5; ++type)
        for (const auto& [lo, hi] : {std::pair{0, 255}, {40, 210}}) {
            // The stretch works in place, so the colours are painted again before each run.
            for (std::int32_t y = 0; y < 86; ++y)
                for (std::int32_t x = 0; x < 86 * 86; ++x)
                    image.source().row(y)[x] = argb(255, 3 * y, 3 * (x / 86), 3 * (x % 86));
            image.stretchThreshold(std::uint8_t(lo), std::uint8_t(hi), Type(type));
            for (std::int32_t y = 0; y < 86; ++y)
                for (std::int32_t x = 0; x < 86 * 86; ++x)
                    ASSERT_EQ(image.source().row(y)[x],
                              referencePixel(argb(255, 3 * y, 3 * (x / 86), 3 * (x % 86)), Type(type), lo, hi, fused))
                        << type << " " << x << " " << y;
        }
}

TEST(ThresholdStretch, EightBitFormOverTheWholeStride)
{
    Image8 image(false);
    image.create(SIMD::Size(7, 2));
    const std::uint8_t bytes[7] = {0, 50, 51, 100, 199, 200, 255}, expected[7] = {0, 0, 1, 85, 253, 255, 255};
    std::memcpy(image.source().row(0), bytes, 7);
    // Lies beyond the width of 7 but inside the stride, and must go through the table like a
    // pixel: 50 steps of 1.7 give 85.
    image.source().row(1)[31] = 100; // a spare byte
    image.changed() = false;
    image.stretchThreshold(50, 200);
    EXPECT_TRUE(image.changed());
    EXPECT_EQ(std::memcmp(image.source().row(0), expected, 7), 0);
    EXPECT_EQ(image.source().row(1)[31], 85);
}

TEST(ThresholdStretch, ChecksInOrderLeaveTheImage)
{
    ImageARGB32 null(false);
    Image8 null8(false);
    const auto type = [](int t) { return Type(t); };
    // The bounds and the type are wrong here too, so the message shows that the null check comes
    // first.
    EXPECT_EQ(errorOf([&] { null.stretchThreshold(101, 100, type(9)); }), "stretchThreshold (259) : isNull");
    EXPECT_EQ(errorOf([&] { null8.stretchThreshold(101, 100); }), "stretchThreshold (240) : isNull");
    ImageARGB32 image(false);
    image.create(SIMD::Size(3, 3));
    image.source().fill(0x80406080u);
    image.changed() = false;
    Image8 image8(false);
    image8.create(SIMD::Size(3, 3));
    image8.changed() = false;
    EXPECT_EQ(errorOf([&] { image.stretchThreshold(101, 100, type(0)); }), "stretchThreshold (262) : nMax < nMin");
    EXPECT_EQ(errorOf([&] { image8.stretchThreshold(101, 100); }), "stretchThreshold (243) : nMax < nMin");
    // The values just outside 0 to 4 on either side, with valid bounds so that the type check is
    // the one reached.
    for (const int bad : {5, -1})
        EXPECT_EQ(errorOf([&] { image.stretchThreshold(0, 255, type(bad)); }),
                  "stretchThreshold (291) : invalid StretchThresholdType");
    EXPECT_FALSE(image.changed());
    EXPECT_FALSE(image8.changed());
    EXPECT_EQ(image.source().row(2)[2], 0x80406080u);
    // The bounds 0 and 255 still run and mark the image.
    image.stretchThreshold(0, 255, type(0));
    EXPECT_TRUE(image.changed());
}

} // namespace
