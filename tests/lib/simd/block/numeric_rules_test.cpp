// The numeric rules of the float kernels at every level: madd fuses in the
// AVX2 build only, and the float-to-integer conversion has the processor's
// semantics (halves to even, INT_MIN for NaN, infinities and values outside
// int32) in scalar and lane form.
#include "lib/simd/block/block_probe.h"

#include "lib/simd/build_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();

TEST(NumericRules, MaddFusesOnlyInTheAvx2Build)
{
    // 1 + 2^-12 squared minus its rounded square: the fused form keeps the
    // 2^-24 that the rounded product loses.
    const float a = 1.0f + std::ldexp(1.0f, -12);
    const float product = a * a;
    const float fused = std::fma(a, a, -product);
    ASSERT_NE(fused, 0.0f);
    const bool fusedBuild = SIMD::buildSimdLevel() == 3;
    EXPECT_EQ(BlockProbe::madd(a, a, -product), fusedBuild ? fused : 0.0f);

    float as[8], bs[8], cs[8], out[8];
    for (int i = 0; i < 8; ++i) {
        as[i] = a + float(i);
        bs[i] = a - float(i) * 0.25f;
        cs[i] = -(as[i] * bs[i]);
    }
    BlockProbe::maddF32(as, bs, cs, out);
    for (int i = 0; i < 8; ++i) {
        const float expected = fusedBuild ? std::fma(as[i], bs[i], cs[i]) : as[i] * bs[i] + cs[i];
        EXPECT_EQ(out[i], expected) << "lane " << i;
        EXPECT_EQ(BlockProbe::madd(as[i], bs[i], cs[i]), expected) << "lane " << i;
    }
}

TEST(NumericRules, ConversionHasTheProcessorsSemantics)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        std::int32_t rounded;
        std::int32_t truncated;
        std::int32_t held;
    };
    const std::vector<Case> cases = {
        {0.5f, 0, 0, 0},
        {1.5f, 2, 1, 2},
        {2.5f, 2, 2, 2},
        {-0.5f, 0, 0, 0},
        {-1.5f, -2, -1, 0},
        {254.5f, 254, 254, 254},
        {255.5f, 256, 255, 255},
        {127.49999f, 127, 127, 127},
        {nan, intMin, intMin, 0},
        {inf, intMin, intMin, 0},
        {-inf, intMin, intMin, 0},
        {3e9f, intMin, intMin, 0},
        {-3e9f, intMin, intMin, 0},
        {2147483520.0f, 2147483520, 2147483520, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockProbe::roundToInt32(c.value), c.rounded) << c.value;
        EXPECT_EQ(BlockProbe::truncateToInt32(c.value), c.truncated) << c.value;
    }
    for (std::size_t first = 0; first < cases.size(); first += 8) {
        float lanes[8];
        std::int32_t rounded[8], held[8];
        for (std::size_t i = 0; i < 8; ++i)
            lanes[i] = cases[(first + i) % cases.size()].value;
        BlockProbe::roundToLanes32(lanes, rounded);
        BlockProbe::roundToByteLanes32(lanes, held);
        for (std::size_t i = 0; i < 8; ++i) {
            const Case& c = cases[(first + i) % cases.size()];
            EXPECT_EQ(rounded[i], c.rounded) << c.value;
            EXPECT_EQ(held[i], c.held) << c.value;
        }
    }
}

} // namespace
