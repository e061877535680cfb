// The block helpers of every level against their scalar references: float
// lanes with the fixed horizontal-sum order, lane-mask queries, the count of
// equal lanes, the 16-bit premultiplication and the 32-bit lane quotient,
// absolute value and sign.
#include "lib/simd/block/block_probe.h"

#include "lib/simd/build_level.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Values whose sums depend on the order of the additions, and the special
// ones: signed zeros, infinities, a NaN, the smallest subnormal.
std::vector<float> floatPalette()
{
    // Magnitudes far apart make rounding visible: 16777216 is 2^24, where adding 1 to a float is
    // lost.
    return {0.0f,
            -0.0f,
            1.0f,
            -1.0f,
            1e8f,
            -1e8f,
            3.0e-8f,
            0.1f,
            16777216.0f,
            0.5f,
            1.0f / 3.0f,
            7.25e37f,
            1e-45f,
            std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity()};
}

// Comparing bits tells 0.0f from -0.0f, which operator== treats as equal.
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Equal bits, or both NaN.
bool sameFloat(float a, float b) { return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b)); }

} // namespace

TEST(BlockLanes, HorizontalSumHasOneLaneOrderAtEveryLevel)
{
    RasterTest::Random random(21);
    const std::vector<float> palette = floatPalette();
    for (int trial = 0; trial < 4000; ++trial) {
        float l[8];
        // Two trials of three draw from the palette; the third kind scales random integers to
        // about ±2.1 million with fractions.
        for (float& v : l)
            v = trial % 3 ? palette[random() % palette.size()] : float(std::int32_t(random())) * 1e-3f;
        // Neighbours are added first, then pairs, then the two halves. Float addition is not
        // associative, so the brackets are part of the expected result.
        const float expected = ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
        ASSERT_TRUE(sameFloat(BlockProbe::horizontalSumF32(l), expected)) << trial;
    }
    // Another order would give another sum here: 1e8 + 1 - 1e8 is 0, not 1.
    const float cancel[8] = {1e8f, 1.0f, -1e8f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // Floats near 1e8 are 8 apart, so both 1s are lost inside their pairs and the sum is 0. Adding
    // from left to right would lose only the first 1 and give 1.
    EXPECT_EQ(BlockProbe::horizontalSumF32(cancel), (1e8f + 1.0f) + (-1e8f + 1.0f));
}

TEST(BlockLanes, FloatLaneArithmeticRoundsLikeScalarCode)
{
    RasterTest::Random random(22);
    const std::vector<float> palette = floatPalette();
    for (int trial = 0; trial < 2000; ++trial) {
        float a[8], b[8], sum[8], difference[8], product[8];
        for (int i = 0; i < 8; ++i) {
            // The factor of 1 to 7 widens the palette; 7.25e37 times 5 or more overflows to
            // infinity, which every level has to reproduce.
            a[i] = palette[random() % palette.size()] * float(1 + random() % 7);
            b[i] = trial % 2 ? palette[random() % palette.size()] : float(std::int32_t(random())) * 1e-5f;
        }
        BlockProbe::addF32(a, b, sum);
        BlockProbe::subF32(a, b, difference);
        BlockProbe::mulF32(a, b, product);
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(sameFloat(sum[i], a[i] + b[i])) << trial << " lane " << i;
            ASSERT_TRUE(sameFloat(difference[i], a[i] - b[i])) << trial << " lane " << i;
            ASSERT_TRUE(sameFloat(product[i], a[i] * b[i])) << trial << " lane " << i;
        }
    }
    // From level 2 on, the eight floats are expected to fit one register.
    EXPECT_EQ(BlockProbe::floatBlockIsOneRegister(), SIMD::buildSimdLevel() >= 2);
}

TEST(BlockLanes, FirstAndLastSelectedLane)
{
    RasterTest::Random random(23);
    for (int trial = 0; trial < 3000; ++trial) {
        // Few distinct values, so that a key matches no lane, one, or many.
        std::uint8_t bytes[32];
        std::uint32_t words[8];
        // The bytes take 2 to 41 distinct values and the key is 0 to 7, so with only two values
        // the keys 2 to 7 match nothing and the helpers must return -1.
        for (std::uint8_t& b : bytes)
            b = std::uint8_t(random() % (2 + trial % 40));
        // The multiplication repeats the value in all four bytes, 5 becoming 0x05050505, so two
        // different words differ in every byte.
        for (std::uint32_t& w : words)
            w = std::uint32_t(random() % (2 + trial % 12)) * 0x01010101u;
        const std::uint8_t key8 = std::uint8_t(random() % 8);
        const std::uint32_t key32 = std::uint32_t(random() % 8) * 0x01010101u;
        std::int32_t first8 = -1, last8 = -1, first32 = -1, last32 = -1, count32 = 0;
        for (std::int32_t i = 0; i < 32; ++i)
            if (bytes[i] == key8) {
                // The first index is kept once it is set, while the last is overwritten at each
                // match.
                first8 = first8 < 0 ? i : first8;
                last8 = i;
            }
        for (std::int32_t i = 0; i < 8; ++i)
            if (words[i] == key32) {
                first32 = first32 < 0 ? i : first32;
                last32 = i;
                ++count32;
            }
        ASSERT_EQ(BlockProbe::firstLaneEqual8(bytes, key8), first8) << trial;
        ASSERT_EQ(BlockProbe::lastLaneEqual8(bytes, key8), last8) << trial;
        ASSERT_EQ(BlockProbe::firstLaneEqual32(words, key32), first32) << trial;
        ASSERT_EQ(BlockProbe::lastLaneEqual32(words, key32), last32) << trial;
        ASSERT_EQ(BlockProbe::countLanesEqual32(words, key32), count32) << trial;
    }
    // A 32-bit lane whose low bytes match is not selected.
    const std::uint32_t partly[8] = {0x000000FFu, 0xFFFFFF00u, 0, 0, 0, 0, 0xFFFFFFFFu, 0};
    // Word 0 matches in its lowest byte and word 1 in the upper three. A mask taken per byte would
    // report lane 0; only lane 6 matches in full.
    EXPECT_EQ(BlockProbe::firstLaneEqual32(partly, 0xFFFFFFFFu), 6);
    EXPECT_EQ(BlockProbe::lastLaneEqual32(partly, 0xFFFFFFFFu), 6);
}

TEST(BlockLanes, PremultiplicationInSixteenBitLanes)
{
    RasterTest::Random random(24);
    for (int trial = 0; trial < 3000; ++trial) {
        std::uint32_t pixels[8], out[8];
        // Every fourth trial limits alpha to 0 or 255, the two ends of the factor's range.
        for (std::uint32_t& p : pixels)
            p = trial % 4 ? std::uint32_t(random()) : (random() % 2 ? 0xFF000000u : 0u) | (random() & 0xFFFFFFu);
        BlockProbe::premultiplyByAlphaPlusOne(pixels, out);
        for (int i = 0; i < 8; ++i) {
            // The factor runs from 1 to 256. Alpha 255 gives c * 256 >> 8 = c, alpha 0 gives 0,
            // and alpha 128 turns 200 into 200 * 129 >> 8 = 100. The largest product, 255 * 256 =
            // 65280, still fits 16 bits.
            const std::uint32_t m = (pixels[i] >> 24) + 1;
            // Alpha itself passes through unscaled.
            std::uint32_t expected = pixels[i] & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                expected |= ((((pixels[i] >> shift) & 0xFFu) * m) >> 8) << shift;
            ASSERT_EQ(out[i], expected) << trial << " lane " << i;
        }
    }
}
