// The Gaussian blur of 8-bit images at every level against one scalar rule
// (the multiply-add fused in the AVX2 build only): both temporaries, odd
// widths, images shorter than the kernel, one row or column, serial against
// striped; the weights' worked values and errors, the radius and level
// conversions, the entry's shortcut, checks and changed flag.
#include "gaussian_reference.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian8.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;
using RasterTest::Grid;

using GaussianReference::chain;

std::uint8_t toByte(float sum) { return std::uint8_t(ToneReference::byteOf(sum)); }

// The row pass fills temp and the column pass reads it. floatTemp only decides whether the row
// sums are rounded to bytes in between; the output is rounded either way.
Grid<std::uint8_t> referenceBlur(const Grid<std::uint8_t>& in, const std::vector<float>& w, bool floatTemp)
{
    const int width = in.width, height = in.height;
    Grid<float> temp(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Both passes sum through chain. Float sums depend on the order of the additions and
            // on fusing, and the results are compared exactly, so the order here must stay that of
            // the blur.
            const float s = chain(w, [&](int d) { return float(in.at(std::clamp(x + d, 0, width - 1), y)); });
            temp.at(x, y) = floatTemp ? s : float(toByte(s));
        }
    Grid<std::uint8_t> out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.at(x, y) = toByte(chain(w, [&](int d) { return temp.at(x, std::clamp(y + d, 0, height - 1)); }));
    return out;
}

// Each weight is stored eight times in a row, so weight 2 fills entries 16 to 23 and one vector
// load gives it to every lane. The copies are checked before the list is reduced to one value per
// weight.
std::vector<float> kernelWeights(float radius)
{
    GaussianBlurKernel kernel;
    kernel.build(radius);
    for (int i = 0; i < kernel.count; ++i)
        for (int lane = 1; lane < 8; ++lane)
            EXPECT_EQ(kernel.weights[8 * i + lane], kernel.weights[8 * i]);
    return GaussianReference::oneSidedWeights(kernel);
}

TEST(GaussianWeights, WorkedValuesCountsAndErrors)
{
    struct Case {
        float radius;
        std::size_t count;
        std::vector<double> first;
    };
    // The count covers the centre and one side, so 3 weights mean taps from -2 to 2. Cases with an
    // empty list check only the count and the sum. The centre need not be the largest weight: at
    // radius 100 it is below its neighbour.
    const Case cases[] = {
        {0.2f, 2, {0.997356, 0.001322}},
        {0.3f, 2, {0.797885, 0.101058}},
        {1.0f, 3, {0.332452, 0.242901, 0.090873}},
        {2.0f, 6, {}},
        {3.0f, 9, {}},
        {10.0f, 30, {}},
        {15.0f, 44, {}},
        {100.0f, 209, {0.003877, 0.003980}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        std::vector<double> values;
        computeGaussianWeights(values, c.radius);
        ASSERT_EQ(values.size(), c.count);
        for (std::size_t i = 0; i < c.first.size(); ++i)
            EXPECT_NEAR(values[i], c.first[i], 1e-6);
        // Every weight but the centre is used on both sides and counts twice. For radius 1:
        // 0.332452 + 2 * (0.242901 + 0.090873) = 1.
        double total = values[0];
        for (std::size_t i = 1; i < values.size(); ++i)
            total += 2 * values[i];
        EXPECT_NEAR(total, 1.0, 1e-12);
        EXPECT_EQ(kernelWeights(c.radius).size(), c.count);
    }
    const auto failure = [](float radius) {
        return errorOf([&] {
            std::vector<double> values;
            computeGaussianWeights(values, radius);
        });
    };
    EXPECT_NE(failure(0.0f).find("gaussianFilter ("), std::string::npos);
    EXPECT_NE(failure(0.0f).find("radius <= 0.f"), std::string::npos);
    EXPECT_NE(failure(-1.0f).find("radius <= 0.f"), std::string::npos);
    // A positive radius can still be refused: at 0.1 the centre weight comes out above 1, while
    // 0.01 and 780 leave no weights at all.
    EXPECT_NE(failure(0.1f).find("1.0 < values[0]"), std::string::npos);
    EXPECT_NE(failure(0.01f).find("values.empty"), std::string::npos);
    EXPECT_NE(failure(780.0f).find("values.empty"), std::string::npos);
    // NaN passes the radius <= 0 check, since the comparison is false, and is caught only by the
    // check for an empty list.
    EXPECT_NE(failure(std::numeric_limits<float>::quiet_NaN()).find("values.empty"), std::string::npos);
    GaussianBlurKernel empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_NE(errorOf([&] { empty.build(0.01f); }).find("values.empty"), std::string::npos);
    EXPECT_FALSE(empty.isValid()) << "a failed build leaves the kernel empty";
}

TEST(GaussianWeights, LevelAndRadius)
{
    EXPECT_EQ(levelToRadius(0), 1.0f);
    // One level adds 0.062 to the radius, starting from 1 at level 0. The comparison is exact, so
    // the expected value is written as the same float expression.
    EXPECT_EQ(levelToRadius(100), 100.0f * 0.062f + 1.0f);
    EXPECT_LT(levelToRadius(145), 10.0f) << "level 145 still takes the Gaussian";
    EXPECT_GT(levelToRadius(146), 10.0f) << "level 146 takes the box blur";
    EXPECT_NEAR(levelToRadius(145), 9.99f, 1e-5f);
    EXPECT_NEAR(levelToRadius(146), 10.052f, 1e-5f);
    EXPECT_EQ(radiusToLevel(1.0f), 0);
    EXPECT_EQ(radiusToLevel(7.2f), 100);
    // The way back is (radius - 1) / 0.062: 9 / 0.062 is 145.16, giving level 145.
    EXPECT_EQ(radiusToLevel(10.0f), 145);
    // Radius 0.5 would give a negative level and is held at 0. Infinity also gives 0, not some
    // highest level.
    EXPECT_EQ(radiusToLevel(0.5f), 0);
    EXPECT_EQ(radiusToLevel(std::numeric_limits<float>::infinity()), 0);
}

TEST(GaussianFilter8, EveryLevelFollowsTheRuleOverSizesRadiiAndStripes)
{
    RasterTest::Random random(57106);
    // 1300 at radius 9 spans two bands of the column pass's ring.
    const int widths[] = {1, 5, 17, 20, 32, 40, 100, 131, 1300};
    // At radius 9 the taps reach 26 rows each way, so with 1, 2 or 7 rows a single window runs
    // past both ends of the image.
    const int heights[] = {1, 2, 7, 61};
    const float radii[] = {0.3f, 1.0f, 2.5f, 9.0f};
    for (const int width : widths)
        for (const int height : heights)
            for (const float radius : radii)
                for (const bool useFloat : {false, true}) {
                    SCOPED_TRACE(testing::Message() << width << " x " << height << " radius " << radius
                                                    << (useFloat ? " float" : " 8-bit"));
                    const Grid<std::uint8_t> in = RasterTest::randomGrid8(random, width, height);
                    const std::vector<float> w = kernelWeights(radius);
                    // With useFloat the image is blurred twice: first through the float temporary,
                    // then through the 8-bit one. The first blur already ends in bytes, so no
                    // float precision carries over into the second.
                    Grid<std::uint8_t> expected = useFloat ? referenceBlur(in, w, true) : in;
                    expected = referenceBlur(expected, w, false);
                    for (const int workers : RasterTest::workerCounts()) {
                        RasterTest::WorkerCount count(workers);
                        Image8 image(workers > 1);
                        image.create(SIMD::Size(width, height));
                        RasterTest::store(in, image.source());
                        image.changed() = false;
                        image.gaussianFilter8(radius, useFloat);
                        EXPECT_TRUE(image.changed());
                        ASSERT_EQ(RasterTest::load(image.source()), expected) << workers << " workers";
                    }
                }
}

// Tall images: each stripe row-blurs its inner rows a chunk at a time into
// a ring that wraps (a chunk is at least 32 rows), with the rows near the
// stripe's ends taken from the temporary; at radius 9 the taps reach 26
// rows, beyond a neighbouring stripe of 8 workers.
TEST(GaussianFilter8, TallImagesThroughSeveralChunksOfEachStripe)
{
    RasterTest::Random random(57107);
    // The last case has 150 rows, about 19 for each of 8 workers, which is fewer than the 26 rows
    // the taps reach.
    const struct {
        int width, height;
        float radius;
    } cases[] = {{9, 700, 1.0f}, {40, 500, 2.5f}, {33, 700, 9.0f}, {5, 150, 9.0f}};
    for (const auto& c : cases)
        for (const bool useFloat : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.width << " x " << c.height << " radius " << c.radius << (useFloat ? " float" : " 8-bit"));
            const Grid<std::uint8_t> in = RasterTest::randomGrid8(random, c.width, c.height);
            const std::vector<float> w = kernelWeights(c.radius);
            const Grid<std::uint8_t> expected = referenceBlur(useFloat ? referenceBlur(in, w, true) : in, w, false);
            for (const int workers : RasterTest::workerCounts()) {
                RasterTest::WorkerCount count(workers);
                Image8 image(workers > 1);
                image.create(SIMD::Size(c.width, c.height));
                RasterTest::store(in, image.source());
                image.gaussianFilter8(c.radius, useFloat);
                ASSERT_EQ(RasterTest::load(image.source()), expected) << workers << " workers";
            }
        }
}

TEST(GaussianFilter8, ShortcutChecksAndWorkedCases)
{
    Image8 null(false);
    // A radius of 0 or less returns before the null check; the positive radius further down gets
    // as far as that check and throws.
    null.gaussianFilter8(0.0f, false);
    null.gaussianFilter8(-2.0f, true);
    EXPECT_FALSE(null.changed()) << "no change asked: nothing checked, nothing marked";
    const std::string isNull = errorOf([&] { null.gaussianFilter8(1.0f, false); });
    EXPECT_NE(isNull.find("gaussianFilter8 ("), std::string::npos) << isNull;
    EXPECT_NE(isNull.find(") : isNull"), std::string::npos) << isNull;

    Image8 image(false);
    image.create(SIMD::Size(45, 30));
    Grid<std::uint8_t> flat(45, 30, 173);
    RasterTest::store(flat, image.source());
    // The image is valid, so this error comes from building the weights. That has to happen before
    // the first pixel is written, or the comparison below would fail.
    EXPECT_NE(errorOf([&] { image.gaussianFilter8(0.1f, false); }).find("gaussianFilter ("), std::string::npos)
        << "weight errors carry the weights' name";
    EXPECT_EQ(RasterTest::load(image.source()), flat) << "a failed check changes nothing";
    // The weights sum to 1 apart from float error, and rounding to bytes removes that error, so
    // 173 comes back exactly.
    image.gaussianFilter8(6.0f, false);
    EXPECT_EQ(RasterTest::load(image.source()), flat) << "one value stays that value";

    // useFloat blurs twice: a spike spreads further.
    Grid<std::uint8_t> spike(33, 33, 0);
    // The spike sits 16 pixels from each edge, further than two blurs of radius 1.5 reach, so
    // repeated edge pixels do not affect the peak.
    spike.at(16, 16) = 255;
    std::uint8_t peak[2];
    for (const bool useFloat : {false, true}) {
        Image8 s(false);
        s.create(SIMD::Size(33, 33));
        RasterTest::store(spike, s.source());
        s.gaussianFilter8(1.5f, useFloat);
        // The flag serves as the index: entry 0 holds the peak after one blur, entry 1 the peak
        // after two.
        peak[useFloat] = RasterTest::load(s.source()).at(16, 16);
    }
    EXPECT_LT(peak[1], peak[0]);
}

} // namespace
