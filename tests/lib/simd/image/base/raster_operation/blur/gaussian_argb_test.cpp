// The Gaussian blur of ARGB images at every level against one scalar rule
// per channel (the multiply-add fused in the AVX2 build only): all four
// drivers, odd widths and heights, serial against striped; a straight
// image as its premultiplied copy; the guard's flags, alpha kept, colour
// that never bleeds from transparent pixels, and the checks.
#include "gaussian_reference.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"
#include "support/address_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
using namespace SIMD::Raster;
using RasterTest::errorOf;
using RasterTest::Grid;

using GaussianReference::chain;
using ToneReference::byteOf;

Grid<std::uint32_t> referenceBlur(const Grid<std::uint32_t>& in, const std::vector<float>& w, bool useFloat,
                                  bool keepAlpha)
{
    const int width = in.width, height = in.height;
    const auto channel = [](std::uint32_t p, int c) { return float(p >> 8 * c & 0xFF); };
    std::vector<Grid<float>> temp(4, Grid<float>(width, height));
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float s = chain(w, [&](int d) { return channel(in.at(std::clamp(x + d, 0, width - 1), y), c); });
                temp[c].at(x, y) = useFloat ? s : float(byteOf(s));
            }
    Grid<std::uint32_t> out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float s[4];
            for (int c = 0; c < 4; ++c)
                s[c] = chain(w, [&](int d) { return temp[c].at(x, std::clamp(y + d, 0, height - 1)); });
            std::uint32_t p = 0;
            if (keepAlpha) {
                const float q = 255.0f / s[3];
                for (int c = 0; c < 3; ++c)
                    p |= byteOf(s[c] * q) << 8 * c;
                p |= in.at(x, y) & 0xFF000000u;
            } else {
                for (int c = 0; c < 4; ++c)
                    p |= byteOf(s[c]) << 8 * c;
            }
            out.at(x, y) = p;
        }
    return out;
}

std::vector<float> kernelWeights(float radius)
{
    GaussianBlurKernel kernel;
    kernel.build(radius);
    return GaussianReference::oneSidedWeights(kernel);
}

TEST(GaussianFilterARGB, EveryDriverFollowsTheRuleOverSizesAndStripes)
{
    RasterTest::Random random(58102);
    // 720 x 3 at radius 4 spans several bands of the column pass's ring.
    const SIMD::Size sizes[] = {{1, 1}, {3, 19}, {17, 2}, {33, 40}, {130, 7}, {720, 3}};
    for (const SIMD::Size& size : sizes)
        for (const float radius : {0.3f, 1.0f, 4.0f})
            for (const bool useFloat : {false, true})
                for (const bool keepAlpha : {false, true}) {
                    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " radius " << radius
                                                    << " float " << useFloat << " keepAlpha " << keepAlpha);
                    // Flagged premultiplied, so the guard converts nothing and
                    // the passes alone make the result.
                    const Grid<std::uint32_t> in = RasterTest::randomGrid32(random, size.width(), size.height());
                    const Grid<std::uint32_t> expected = referenceBlur(in, kernelWeights(radius), useFloat, keepAlpha);
                    for (const int workers : RasterTest::workerCounts()) {
                        RasterTest::WorkerCount scope(workers);
                        ImageARGB32 image(workers > 1);
                        image.create(size);
                        RasterTest::store(in, image.source());
                        image.premultiplied() = true;
                        image.changed() = false;
                        image.gaussianFilter(radius, useFloat, keepAlpha);
                        EXPECT_TRUE(image.changed());
                        EXPECT_TRUE(image.premultiplied());
                        ASSERT_EQ(RasterTest::load(image.source()), expected) << workers << " workers";
                    }
                }
}

// Through the striped passes: rows long enough that one stripe takes two
// chunks of its ring, and taps (radius 9: 26 rows) that reach past a
// neighbouring stripe. A float-plane row is four times a pixel row, so its
// chunks are shorter: 2100 x 400 wraps the ring of one stripe and takes
// two chunks a stripe of 8 workers; 12 x 1300 at radius 9 takes three
// chunks of 512 rows on one worker; 5 x 150 at radius 9 has taps beyond
// the next stripe of 8 workers.
TEST(GaussianFilterARGB, LargeImagesThroughSeveralChunksOfEachStripe)
{
    RasterTest::Random random(58105);
    const struct {
        int width, height;
        float radius;
        bool useFloat;
    } cases[] = {{2100, 150, 1.0f, false},
                 {12, 450, 9.0f, false},
                 {2100, 400, 1.0f, true},
                 {12, 1300, 9.0f, true},
                 {5, 150, 9.0f, true}};
    for (const auto& c : cases)
        for (const bool keepAlpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " radius " << c.radius << " float "
                                            << c.useFloat << " keepAlpha " << keepAlpha);
            const Grid<std::uint32_t> in = RasterTest::randomGrid32(random, c.width, c.height);
            const Grid<std::uint32_t> expected = referenceBlur(in, kernelWeights(c.radius), c.useFloat, keepAlpha);
            for (const int workers : RasterTest::workerCounts()) {
                RasterTest::WorkerCount scope(workers);
                ImageARGB32 image(workers > 1);
                image.create(SIMD::Size(c.width, c.height));
                RasterTest::store(in, image.source());
                image.premultiplied() = true;
                image.gaussianFilter(c.radius, c.useFloat, keepAlpha);
                ASSERT_EQ(RasterTest::load(image.source()), expected) << workers << " workers";
            }
        }
}

// A straight image blurred with its alpha kept gives what its
// premultiplied copy gives, whether the rows are premultiplied as the row
// pass widens them or the image first: translucent, transparent and
// opaque pixels mixed, odd widths, several chunks of a stripe, and the
// float planes (through the guard) beside them.
TEST(GaussianFilterARGB, AStraightImageBlursAsItsPremultipliedCopy)
{
    RasterTest::Random random(58107);
    const struct {
        int width, height;
        float radius;
    } cases[] = {{1, 1, 1.0f}, {3, 19, 4.0f}, {33, 40, 1.0f}, {300, 7, 4.0f}, {2100, 150, 1.0f}, {12, 450, 9.0f}};
    for (const auto& c : cases)
        for (const bool useFloat : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.width << " x " << c.height << " radius " << c.radius << " float " << useFloat);
            Grid<std::uint32_t> in = RasterTest::randomGrid32(random, c.width, c.height);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const std::uint32_t kind = random() % 4;
                    if (kind == 0)
                        in.at(x, y) |= 0xFF000000u;
                    else if (kind == 1)
                        in.at(x, y) &= 0x00FFFFFFu;
                }
            for (const int workers : RasterTest::workerCounts()) {
                RasterTest::WorkerCount scope(workers);
                ImageARGB32 copy(workers > 1);
                copy.create(SIMD::Size(c.width, c.height));
                RasterTest::store(in, copy.source());
                premultiplyPixels(copy.source());
                copy.premultiplied() = true;
                copy.gaussianFilter(c.radius, useFloat, true);

                ImageARGB32 image(workers > 1);
                image.create(SIMD::Size(c.width, c.height));
                RasterTest::store(in, image.source());
                image.changed() = false;
                image.gaussianFilter(c.radius, useFloat, true);
                EXPECT_TRUE(image.changed());
                EXPECT_FALSE(image.premultiplied());
                ASSERT_EQ(RasterTest::load(image.source()), RasterTest::load(copy.source())) << workers << " workers";
            }
        }
}

TEST(GaussianFilterARGB, GuardFlagsAlphaAndChecks)
{
    // A straight image with transparent pixels: keepAlpha keeps every
    // alpha, no colour comes from transparent pixels, and the flag ends
    // clear although the guard premultiplied the image.
    ImageARGB32 image(false);
    image.create(SIMD::Size(40, 9));
    image.source().fill(0x00FF00FFu);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 10; ++x)
            image.source().row(y)[x] = 0x80204060u;
    image.gaussianFilter(2.0f, false, true);
    EXPECT_FALSE(image.premultiplied());
    for (int y = 0; y < 9; ++y) {
        EXPECT_EQ(image.source().row(y)[0] >> 24, 0x80u);
        EXPECT_EQ(image.source().row(y)[39], 0x00000000u) << "no neighbour with alpha: colour 0";
        EXPECT_EQ(image.source().row(y)[12] & 0xFF000000u, 0u) << "alpha kept";
        EXPECT_EQ(image.source().row(y)[12] & 0x00FFFFFFu, image.source().row(y)[0] & 0x00FFFFFFu)
            << "transparent neighbours take the colour of the pixels with alpha";
    }
    // Without keepAlpha the guard converts back: still straight.
    ImageARGB32 blurred(false);
    blurred.create(SIMD::Size(16, 16));
    blurred.source().fill(0x40808080u);
    blurred.gaussianFilter(3.0f, true, false);
    EXPECT_FALSE(blurred.premultiplied());
    EXPECT_EQ(blurred.source().row(8)[8] >> 24, 0x40u) << "a uniform alpha stays";

    ImageARGB32 null(false);
    null.gaussianFilter(0.0f, false, false);
    null.gaussianFilter(-1.0f, true, true);
    EXPECT_FALSE(null.changed());
    EXPECT_NE(errorOf([&] { null.gaussianFilter(1.0f, false, false); }).find(") : dst.isNull"), std::string::npos);
    const std::uint32_t before = blurred.source().row(3)[3];
    blurred.changed() = false;
    EXPECT_NE(errorOf([&] { blurred.gaussianFilter(0.1f, false, false); }).find("gaussianFilter ("), std::string::npos);
    EXPECT_EQ(blurred.source().row(3)[3], before);
    EXPECT_FALSE(blurred.changed()) << "a failed check changes nothing";
}

// A straight image with translucent pixels blurred with its alpha kept, in
// a child whose address space has no room for the blur's temporary: the
// blur throws before it writes a pixel, and the colours it premultiplied
// are straight again, as the image's flag says.
[[maybe_unused]] void keptAlphaBlurWithoutRoom(bool useFloat)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(1024, 1024));
    image.source().fill(0x80FF00FFu);
    image.source().row(5)[7] = 0xFF102030u;
    limitAddressSpace(std::size_t(64) << 10);
    bool threw = false;
    try {
        image.gaussianFilter(3.0f, useFloat, true);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    bool kept = !image.premultiplied();
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            kept = kept && image.source().row(y)[x] == (x == 7 && y == 5 ? 0xFF102030u : 0x80FF00FFu);
    std::_Exit(!threw ? 3 : kept ? 0 : 1);
}

TEST(GaussianFilterARGB, AKeptAlphaBlurThatCannotStartLeavesTheStraightColours)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool useFloat : {false, true})
        EXPECT_EXIT(keptAlphaBlurWithoutRoom(useFloat), ::testing::ExitedWithCode(0), "") << useFloat;
#endif
}

} // namespace
