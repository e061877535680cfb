// The 8-bit box blur at every level against direct clamped sums: the box
// radii table, sizes smaller than a box, one pixel, serial against
// striped, the worked row, the shortcut and the check.
#include "lib/simd/image/base/raster_operation/blur/box8.h"
#include "lib/simd/image/base/raster_operation/blur/box_radii.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;
using RasterTest::Grid;

// The vector starts with one stray element, so the exact comparisons below also prove that
// boxRadii replaces the contents instead of appending to them.
std::vector<std::int32_t> radiiOf(float radius, std::int32_t count)
{
    std::vector<std::int32_t> radii{99};
    boxRadii(radius, count, radii);
    return radii;
}

TEST(BoxRadii, WorkedTable)
{
    using V = std::vector<std::int32_t>;
    // In the expected lists the radii never decrease and differ by at most one, so a larger box
    // comes last.
    EXPECT_EQ(radiiOf(0.5f, 3), (V{0, 0, 1}));
    EXPECT_EQ(radiiOf(1.0f, 3), (V{0, 1, 1}));
    EXPECT_EQ(radiiOf(1.5f, 3), (V{1, 1, 1}));
    EXPECT_EQ(radiiOf(3.0f, 3), (V{2, 2, 3}));
    EXPECT_EQ(radiiOf(12.9f, 3), (V{12, 12, 13}));
    EXPECT_EQ(radiiOf(3.7f, 5), (V{2, 2, 2, 3, 3}));
    // Round brackets matter: V(5, 77) is five copies of 77, while V{5, 77} would be the two values
    // 5 and 77.
    EXPECT_EQ(radiiOf(100.0f, 5), (V(5, 77)));
    EXPECT_EQ(radiiOf(2.0f, 5), (V(5, 1))) << "m = 4.5 rounds away from zero";
    EXPECT_EQ(radiiOf(3.0f, 1), radiiOf(3.0f, 3)) << "counts below 3 act as 3";
    EXPECT_EQ(radiiOf(3.0f, 25).size(), 20u) << "counts above 20 act as 20";
    const std::string error = errorOf([] { radiiOf(0.0f, 3); });
    EXPECT_NE(error.find("boxFilter ("), std::string::npos) << error;
    EXPECT_NE(error.find("radius <= 0.f"), std::string::npos) << error;
}

// One box along rows then columns, each output the direct sum of its
// window with the ends repeated.
Grid<std::uint8_t> referenceBox(const Grid<std::uint8_t>& in, std::int32_t b)
{
    // The mean is taken by multiplying with the rounded reciprocal. Results are compared byte for
    // byte, and a division could round some means differently.
    const float c = 1.0f / float(2 * b + 1);
    const auto pass = [&](const Grid<std::uint8_t>& g, bool rows) {
        Grid<std::uint8_t> out(g.width, g.height);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                // Clamping the coordinate keeps 2 * b + 1 samples at the ends too, so one factor c
                // fits every pixel, even where the image is smaller than the box.
                std::int64_t sum = 0;
                for (int d = -b; d <= b; ++d)
                    sum +=
                        rows ? g.at(std::clamp(x + d, 0, g.width - 1), y) : g.at(x, std::clamp(y + d, 0, g.height - 1));
                // In the default rounding mode nearbyint takes halves to the even neighbour, so
                // 2.5 becomes 2.
                out.at(x, y) = std::uint8_t(std::clamp(std::nearbyint(float(sum) * c), 0.0f, 255.0f));
            }
        return out;
    };
    // The row pass has already rounded to bytes when the columns are summed, so swapping the two
    // passes could change the result.
    return pass(pass(in, true), false);
}

TEST(BoxFilter8, EveryLevelFollowsTheDirectSums)
{
    RasterTest::Random random(57111);
    // 150 and 1003 columns give column stripes with unaligned starts, whole
    // blocks of eight, a lone group of four and a tail of one to three.
    const SIMD::Size sizes[] = {{1, 1}, {5, 3}, {37, 23}, {64, 70}, {131, 9}, {150, 11}, {1003, 13}};
    for (const SIMD::Size& size : sizes)
        for (const float radius : {0.5f, 3.0f, 12.9f, 40.0f})
            for (const std::int32_t count : {3, 5}) {
                SCOPED_TRACE(testing::Message()
                             << size.width() << " x " << size.height() << " radius " << radius << " boxes " << count);
                const Grid<std::uint8_t> in = RasterTest::randomGrid8(random, size.width(), size.height());
                Grid<std::uint8_t> expected = in;
                // Each box reads the rounded bytes of the one before. Radius 0.5 with 3 boxes
                // gives 0, 0, 1: two plain copies, then one real blur.
                for (const std::int32_t b : radiiOf(radius, count))
                    expected = referenceBox(expected, b);
                for (const int workers : RasterTest::workerCounts()) {
                    RasterTest::WorkerCount scope(workers);
                    Image8 image(workers > 1);
                    image.create(size);
                    RasterTest::store(in, image.source());
                    // Cleared after the image is filled, so the flag seen below can come only from
                    // the filter. It must be set even for 1 x 1, whose pixel cannot change.
                    image.changed() = false;
                    image.boxFilter8(radius, count);
                    EXPECT_TRUE(image.changed());
                    ASSERT_EQ(RasterTest::load(image.source()), expected) << workers << " workers";
                }
            }
}

TEST(BoxFilter8, WorkedRowShortcutAndCheck)
{
    ImageSource8 row(false), out(false);
    row.create(SIMD::Size(5, 1));
    out.create(SIMD::Size(5, 1));
    const Grid<std::uint8_t> values(5, 1, 0);
    RasterTest::store(values, row);
    row.row(0)[0] = 90;
    boxBlurRows8(out, row, 1);
    // Column 0 sees its own value twice because the end is repeated: (90 + 90 + 0) / 3 = 60.
    // Column 1 gets (90 + 0 + 0) / 3 = 30, and the rest see only zeros.
    EXPECT_EQ(std::vector<std::uint8_t>(out.row(0), out.row(0) + 5), (std::vector<std::uint8_t>{60, 30, 0, 0, 0}));
    // The output still holds 60 from the call above, so reading 90 proves that the row was written
    // again.
    boxBlurRows8(out, row, 0);
    EXPECT_EQ(out.row(0)[0], 90) << "a box of radius 0 copies";

    Image8 null(false);
    null.boxFilter8(0.0f, 5);
    null.boxFilter8(-1.0f, 5);
    // Every comparison with NaN is false, so a plain radius <= 0 test would let it through to the
    // null check and throw.
    null.boxFilter8(std::numeric_limits<float>::quiet_NaN(), 5);
    EXPECT_FALSE(null.changed());
    const std::string error = errorOf([&] { null.boxFilter8(12.0f, 5); });
    EXPECT_NE(error.find("boxFilter8 ("), std::string::npos) << error;
    EXPECT_NE(error.find(") : isNull"), std::string::npos) << error;

    Image8 flat(false);
    flat.create(SIMD::Size(40, 17));
    const Grid<std::uint8_t> grey(40, 17, 77);
    RasterTest::store(grey, flat.source());
    flat.boxFilter8(25.0f, 5);
    EXPECT_EQ(RasterTest::load(flat.source()), grey);
}

} // namespace
