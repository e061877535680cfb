// The sharpen at every level against one scalar rule that takes the
// multiply-add rule as a parameter: every pass over sizes down to one pixel
// wide or high, serial against striped, alpha kept; the step tables and the
// row each change takes; the 3 x 3 worked case (exact under the fused rule),
// the columns and rows of one pixel, the ties; the checks in order and the
// shortcut.
#include "lib/simd/image/base/raster_operation/tone/sharpen.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/tone_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using namespace ToneReference;

using RasterTest::errorOf;
using RasterTest::Grid;

// The sample positions of (x, y), with repetition.
std::vector<std::pair<int, int>> samplesOf(int x, int y, int w, int h)
{
    std::vector<std::pair<int, int>> s;
    // A column one pixel wide always gives four samples: the pixel twice, then one above and one
    // below. At an end the missing neighbour is replaced by the one on the other side, so the top
    // of {0, 100, 200} samples 0, 0, 100, 100 and averages 50. With a height of 1 all four are the
    // pixel itself.
    if (w == 1) {
        s = {{0, y}, {0, y}};
        const int above = y > 0 ? y - 1 : (h > 1 ? 1 : 0);
        const int below = y < h - 1 ? y + 1 : (h > 1 ? h - 2 : 0);
        s.push_back({0, above});
        s.push_back({0, below});
        return s;
    }
    // Rows outside the image are dropped, not repeated, except that a single row counts twice.
    // With the columns clipped in the same way, a 3 x 3 image has 4 samples at a corner, 6 at an
    // edge and 9 in the centre.
    std::vector<int> rows;
    if (h == 1)
        rows = {0, 0};
    else if (y == 0)
        rows = {0, 1};
    else if (y == h - 1)
        rows = {h - 2, h - 1};
    else
        rows = {y - 1, y, y + 1};
    for (const int r : rows)
        for (int c = x - 1; c <= x + 1; ++c)
            if (c >= 0 && c < w)
                s.push_back({c, r});
    return s;
}

Grid<std::uint32_t> referenceSharpen(const Grid<std::uint32_t>& in, std::int32_t change, bool fused)
{
    // The pass and weights come from the code under test, so this reference checks the filter and
    // the blend. The weights themselves are checked against literals in the step table test.
    const SharpenWeights wt = sharpenWeights(change);
    // Samples are read from in while results go to out; filtering in place would feed finished
    // pixels into their neighbours.
    Grid<std::uint32_t> out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const auto samples = samplesOf(x, y, in.width, in.height);
            const int n = int(samples.size());
            // Alpha is taken over unchanged, and the loop below covers only the three colour
            // bytes.
            std::uint32_t pixel = in.at(x, y) & 0xFF000000u;
            for (int k = 0; k < 24; k += 8) {
                int sum = 0;
                for (const auto& [sx, sy] : samples)
                    sum += int(in.at(sx, sy) >> k & 0xFF);
                const int c = int(in.at(x, y) >> k & 0xFF);
                float v = 0.0f;
                if (wt.pass == SharpenPass::SmoothFull)
                    v = float(sum) / float(n);
                else if (wt.pass == SharpenPass::SharpenFull)
                    v = float((n + 1) * c - sum);
                else {
                    // The sharpened value is c plus the sum of its differences from all samples.
                    // For a centre of 200 among 100s, n = 9 and sum = 1000, so it is 10 * 200 -
                    // 1000 = 1000. It must not be limited to 255 before the blend: at 500 the
                    // result is 0.972398 * 200 + 0.027746 * 1000, about 222, while a limited value
                    // would give about 202.
                    const float filtered =
                        wt.pass == SharpenPass::SmoothBlend ? float(sum) / float(n) : float((n + 1) * c - sum);
                    // Only the product with keepWeight can be fused; the filtered product is
                    // rounded first. The order matters for an exact match with the kernels.
                    v = madd(fused, wt.keepWeight, float(c), filtered * wt.effectWeight);
                }
                pixel |= byteOf(v) << k;
            }
            out.at(x, y) = pixel;
        }
    return out;
}

// Runs the real sharpen on a copy of the grid and reads the result back. It expects the changed
// flag to be set, so it must not be called with a change of 0, which takes the shortcut.
Grid<std::uint32_t> sharpened(const Grid<std::uint32_t>& in, std::int32_t change, bool parallel = false)
{
    ImageARGB32 image(parallel);
    image.create(SIMD::Size(in.width, in.height));
    image.source().setParallel(parallel);
    RasterTest::store(in, image.source());
    image.changed() = false;
    image.sharpen(change);
    EXPECT_TRUE(image.changed());
    return RasterTest::load(image.source());
}

// Takes one value per pixel and uses it for all three colours. The list must hold at least w * h
// values, since the iterator advances without a check.
Grid<std::uint32_t> grayGrid(int w, int h, std::initializer_list<int> values, int alpha = 255)
{
    Grid<std::uint32_t> g(w, h);
    auto it = values.begin();
    for (auto& p : g.pixels)
        p = argb(alpha, *it, *it, *it), ++it;
    return g;
}

TEST(Sharpen, StepTablesAndTheRowOfEachChange)
{
    const SharpenStep* const neg = sharpenNegativeSteps();
    const SharpenStep* const pos = sharpenPositiveSteps();
    EXPECT_EQ(neg[0].key, 1000);
    EXPECT_EQ(neg[72].key, 0);
    EXPECT_EQ(pos[0].key, 1);
    EXPECT_EQ(pos[72].key, 1000);
    // Stops at 71 because each step reads row + 1; the last row, 72, is reached only as that
    // neighbour. Negative keys fall and positive keys rise without repeats, so no two rows of a
    // table share a key.
    for (int row = 0; row < 72; ++row) {
        EXPECT_GT(neg[row].key, neg[row + 1].key);
        EXPECT_LT(pos[row].key, pos[row + 1].key);
        if (row > 0) {
            EXPECT_LT(neg[row].effectWeight, neg[row - 1].effectWeight) << row;
            EXPECT_GT(pos[row].effectWeight, pos[row - 1].effectWeight) << row;
        }
        for (const SharpenStep* s : {neg + row, pos + row}) {
            // The two weights add up to almost exactly 1. The excess of at most 0.0014 adds less
            // than 0.36 to a value of 255, too little to move a flat area to the next integer.
            const double total = double(s->effectWeight) + double(s->keepWeight);
            EXPECT_GE(total, 0.99999997) << row;
            EXPECT_LE(total, 1.0014) << row;
        }
    }
    struct Case {
        std::int32_t change;
        SharpenPass pass;
        float effect, keep;
    };
    // Pairs such as -2 and -15, or 2 and 15, pin down that a range of changes shares one row,
    // while -1 and 1 have rows of their own. At the ends, -999 still blends with weight 1 and only
    // -1000 takes the full smoothing pass, but full sharpening already starts at 986.
    const Case cases[] = {
        {-1, SharpenPass::SmoothBlend, 0.11251f, 0.8875f},      {-2, SharpenPass::SmoothBlend, 0.1141f, 0.886f},
        {-15, SharpenPass::SmoothBlend, 0.1141f, 0.886f},       {-500, SharpenPass::SmoothBlend, 0.2046f, 0.7955f},
        {-986, SharpenPass::SmoothBlend, 1.0f, 0.0f},           {-999, SharpenPass::SmoothBlend, 1.0f, 0.0f},
        {-1000, SharpenPass::SmoothFull, 1.0f, 0.0f},           {1, SharpenPass::SharpenBlend, 0.01385f, 0.98632f},
        {2, SharpenPass::SharpenBlend, 0.01407f, 0.98603f},     {15, SharpenPass::SharpenBlend, 0.01407f, 0.98603f},
        {500, SharpenPass::SharpenBlend, 0.027746f, 0.972398f}, {972, SharpenPass::SharpenBlend, 1.0f, 0.0f},
        {985, SharpenPass::SharpenBlend, 1.0f, 0.0f},           {986, SharpenPass::SharpenFull, 1.0f, 0.0f},
        {1000, SharpenPass::SharpenFull, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const SharpenWeights w = sharpenWeights(c.change);
        EXPECT_EQ(w.pass, c.pass) << c.change;
        // For 972 and 985 the effect weight is compared with the table row itself, which shows
        // that both changes use row 70; the literals listed for them are not read.
        if (c.change != 972 && c.change != 985) {
            EXPECT_EQ(w.effectWeight, c.effect) << c.change;
            EXPECT_EQ(w.keepWeight, c.keep) << c.change;
        } else {
            EXPECT_EQ(w.effectWeight, pos[70].effectWeight) << c.change; // row 70, key 972
        }
    }
}

TEST(Sharpen, WorkedValues)
{
    struct Case {
        std::int32_t change;
        int corner, edge, centre;
    };
    // At -1000 the values are plain means: 500 / 4 = 125 at a corner, 700 / 6 = 116.7 at an edge
    // and 1000 / 9 = 111.1 in the centre. At 1000 a corner gives 5 * 100 - 500 = 0 and the centre
    // 1000, limited to 255.
    const Case cases[] = {{-1000, 125, 117, 111}, {-500, 105, 103, 182}, {-1, 103, 102, 190},
                          {1, 99, 99, 211},       {500, 97, 97, 222},    {1000, 0, 0, 255}};
    const Grid<std::uint32_t> in = grayGrid(3, 3, {100, 100, 100, 100, 200, 100, 100, 100, 100});
    for (const Case& c : cases) {
        const Grid<std::uint32_t> expected =
            grayGrid(3, 3, {c.corner, c.edge, c.corner, c.edge, c.centre, c.edge, c.corner, c.edge, c.corner});
        EXPECT_EQ(referenceSharpen(in, c.change, true), expected) << c.change;
        const Grid<std::uint32_t> got = sharpened(in, c.change);
        if (buildFuses()) {
            EXPECT_EQ(got, expected) << c.change;
        } else {
            for (std::size_t i = 0; i < got.pixels.size(); ++i)
                for (int k = 0; k < 32; k += 8)
                    EXPECT_LE(std::abs(int(got.pixels[i] >> k & 0xFF) - int(expected.pixels[i] >> k & 0xFF)), 1)
                        << c.change << " pixel " << i;
        }
    }
    // A column or a row one pixel across; the ties of a 2 x 2 image.
    EXPECT_EQ(sharpened(grayGrid(1, 3, {0, 100, 200}), -1000), grayGrid(1, 3, {50, 100, 150}));
    // The bottom pixel gives 5 * 200 - 600 = 400, limited to 255, the middle stays at 100, and the
    // top gives 0 - 200, limited to 0.
    EXPECT_EQ(sharpened(grayGrid(1, 3, {0, 100, 200}), 1000), grayGrid(1, 3, {0, 100, 255}));
    EXPECT_EQ(sharpened(grayGrid(3, 1, {0, 100, 200}), -1000), grayGrid(3, 1, {50, 100, 150}));
    EXPECT_EQ(sharpened(grayGrid(3, 1, {0, 100, 200}), 1000), grayGrid(3, 1, {0, 100, 255}));
    Grid<std::uint32_t> ties(2, 2, argb(255, 0, 0, 0));
    // In a 2 x 2 image every pixel averages all four. The sums 10, 6 and 2 give 2.5, 1.5 and 0.5,
    // which round to the even values 2, 2 and 0.
    ties.at(0, 0) = ties.at(1, 0) = argb(255, 5, 3, 1);
    EXPECT_EQ(sharpened(ties, -1000), Grid<std::uint32_t>(2, 2, argb(255, 2, 2, 0)));
}

// On a flat area both filters return the pixel: the mean is c, and (n + 1) * c - n * c is c. Only
// the blend weights could shift it, and their sum is close enough to 1 to round back.
TEST(Sharpen, UniformImagesAndOnePixelStay)
{
    for (const std::int32_t change : {-1000, -999, -500, -1, 1, 500, 985, 1000}) {
        const Grid<std::uint32_t> flat(7, 5, argb(3, 90, 140, 211));
        EXPECT_EQ(sharpened(flat, change), flat) << change;
        const Grid<std::uint32_t> one(1, 1, argb(0, 1, 2, 3));
        EXPECT_EQ(sharpened(one, change), one) << change;
    }
}

TEST(Sharpen, EveryPassMatchesTheRuleSerialAndStriped)
{
    RasterTest::Random random(56111);
    const bool fused = buildFuses();
    struct Size {
        int w, h;
    };
    // The small sizes reach the special cases for one or two rows and columns; the two large ones
    // are there for the striped run and for long rows with a remainder.
    const Size sizes[] = {{1, 1}, {1, 2}, {1, 9}, {2, 1}, {9, 1}, {2, 2}, {5, 3}, {131, 140}, {140, 131}};
    // The changes cover all four passes: full smoothing at -1000, its blend from -990 to -1, the
    // sharpening blend from 1 to 980 and full sharpening at 1000.
    for (const std::int32_t change : {-1000, -990, -500, -7, -1, 1, 9, 500, 980, 1000})
        for (const Size& s : sizes)
            for (const bool parallel : {false, true}) {
                Grid<std::uint32_t> in(s.w, s.h);
                // About a third of the pixels get alpha 0, so a kernel that skipped transparent
                // pixels or altered alpha would be caught.
                for (auto& p : in.pixels)
                    p = random() % 3 == 0 ? std::uint32_t(random()) & 0x00FFFFFFu : std::uint32_t(random());
                // One channel 0 everywhere stays 0.
                for (auto& p : in.pixels)
                    p &= 0xFFFF00FFu;
                const Grid<std::uint32_t> got = sharpened(in, change, parallel);
                ASSERT_EQ(got, referenceSharpen(in, change, fused))
                    << "change " << change << " size " << s.w << "x" << s.h << " parallel " << parallel;
                // Green is 0 in the whole input, so any other value here would have leaked in from
                // a neighbouring channel.
                for (const std::uint32_t p : got.pixels)
                    ASSERT_EQ(p & 0xFF00u, 0u);
            }
}

TEST(Sharpen, ChecksInOrderAndTheShortcut)
{
    ImageARGB32 null(false);
    // The shortcut for 0 comes before the null check, while the next call, also out of range,
    // shows that null is reported before the range.
    EXPECT_EQ(errorOf([&] { null.sharpen(0); }), "");
    EXPECT_EQ(errorOf([&] { null.sharpen(-5000); }), "sharpen (533) : isNull");
    ImageARGB32 image(false);
    image.create(SIMD::Size(3, 3));
    image.source().fill(argb(255, 10, 20, 30));
    // One pixel differs from the rest because a uniform image would survive any sharpen, and the
    // final comparison would then prove nothing.
    image.source().row(1)[1] = argb(255, 200, 20, 30);
    image.changed() = false;
    EXPECT_EQ(errorOf([&] { image.sharpen(-1001); }), "sharpen (536) : change < -1000");
    EXPECT_EQ(errorOf([&] { image.sharpen(1001); }), "sharpen (539) : 1000 < change");
    EXPECT_EQ(errorOf([&] { image.sharpen(0); }), "");
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(image.source().row(1)[1], argb(255, 200, 20, 30));
}

} // namespace
