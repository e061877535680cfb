// The motion blurs at every level against one scalar reference under the
// build's multiply-add rule (fused at AVX2 only): every tap clamped into
// the image in its own row, over small and one-pixel-wide images (where
// every pixel is an edge pixel) and larger ones (interior zones), serial
// and striped. The kernel's worked shapes and checks, the reduced-size
// planning and path, keepAlpha, the shortcuts and the checks.
#include "lib/simd/image/base/raster_operation/blur/motion_blur.h"
#include "lib/simd/image/base/raster_operation/blur/motion_kernel.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/resize.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/tone_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;
using RasterTest::Grid;
using ToneReference::madd;

// One kernel tap, as an offset from the centre pixel and a weight. The defaulted comparison is
// exact on the float as well, so two kernels match only when their weights agree bit for bit
// (apart from signed zeros).
struct Tap {
    std::int32_t x, y;
    float w;
    bool operator==(const Tap&) const = default;
};

// Flattens the kernel's runs into single taps in kernel order, the order in which the reference
// adds them up. A run stores one row offset and a starting column, so its tap i sits at dx + i.
std::vector<Tap> tapsOf(const MotionBlurKernel& k)
{
    std::vector<Tap> taps;
    for (std::uint64_t r = 0; r < k.runCount; ++r) {
        const MotionBlurRun& run = k.run(r);
        for (std::int32_t i = 0; i < run.count; ++i) {
            // Each weight is stored four times in a row, once for each lane. The copies are
            // checked here because the rest of the tests read lane 0 only.
            for (int lane = 1; lane < 4; ++lane)
                EXPECT_EQ(run.weights[4 * i + lane], run.weights[4 * i]);
            taps.push_back({run.dx + i, run.dy, run.weights[4 * i]});
        }
    }
    return taps;
}

// Builds a kernel and lists its taps. The 64 only has to pass the check that the line argument is
// positive.
std::vector<Tap> kernelTaps(std::int32_t dim, float angle, std::int32_t type = 0, bool oneSided = false)
{
    MotionBlurKernel k;
    k.build(dim, angle, type, 64, oneSided);
    return tapsOf(k);
}

TEST(MotionBlurKernel, WorkedShapes)
{
    MotionBlurKernel two;
    two.build(2, 0.0f, 0, 32, false);
    ASSERT_TRUE(two.isValid());
    EXPECT_EQ(two.runCount, 1u);
    const float third = float(1.0 / 3.0);
    // Length 2 along the x axis gives three equal taps centred on the pixel, so the kernel is 3
    // wide rather than 2.
    EXPECT_EQ(tapsOf(two), (std::vector<Tap>{{-1, 0, third}, {0, 0, third}, {1, 0, third}}));
    EXPECT_EQ(two.minX, -1);
    EXPECT_EQ(two.maxX, 1);
    EXPECT_EQ(two.minY, 0);
    EXPECT_EQ(two.maxY, 0);
    EXPECT_EQ(two.width, 3);
    EXPECT_EQ(two.height, 1);
    two.clear();
    EXPECT_FALSE(two.isValid());
    EXPECT_EQ(two.width, 0);
    // Asking a cleared kernel for a run has to stay legal and give an empty one, so a loop over
    // its taps does nothing.
    EXPECT_EQ(two.run(0).count, 0) << "the fallback run";

    // The shortest length still blurs: half the weight stays on the pixel and a quarter goes to
    // each neighbour.
    EXPECT_EQ(kernelTaps(1, 0.0f), (std::vector<Tap>{{-1, 0, 0.25f}, {0, 0, 0.5f}, {1, 0, 0.25f}}));

    MotionBlurKernel up;
    up.build(3, 90.0f, 0, 32, false);
    // The bounds span 3 columns by 5 rows, 15 cells, yet only 9 taps exist. The bounds are
    // therefore a box around the runs and not a count of taps.
    EXPECT_EQ(tapsOf(up).size(), 9u);
    EXPECT_EQ(up.minX, -1);
    EXPECT_EQ(up.maxX, 1);
    EXPECT_EQ(up.minY, -2);
    EXPECT_EQ(up.maxY, 2);

    // 360 is not 0: its sine leaves two faint taps off the line.
    const std::vector<Tap> full = kernelTaps(2, 360.0f);
    // Three taps lie on the line, and the other two are the first and last in kernel order, one
    // row above and one row below.
    ASSERT_EQ(full.size(), 5u);
    EXPECT_EQ(full[0].x, -1);
    EXPECT_EQ(full[0].y, -1);
    EXPECT_LT(full[0].w, 1e-12f);
    EXPECT_EQ(full[4].x, 1);
    EXPECT_EQ(full[4].y, 1);
    // Negative angles and whole extra turns have to give the very same weights, not just close
    // ones, as the comparison has no tolerance.
    EXPECT_EQ(kernelTaps(5, -90.0f), kernelTaps(5, 270.0f));
    EXPECT_EQ(kernelTaps(5, 30.0f), kernelTaps(5, 30.0f + 720.0f));
    EXPECT_EQ(kernelTaps(5, 1.0e9f).empty(), false) << "far angles end";

    // Weights add up to one (a one-sided kernel spreads the rest as haze).
    for (const auto& [dim, angle, type, oneSided] : std::vector<std::tuple<int, float, int, bool>>{
             {7, 33.0f, 0, false}, {12, 120.0f, 1, false}, {4, 0.0f, 0, true}, {20, 200.0f, 1, true}}) {
        double sum = 0.0;
        for (const Tap& t : kernelTaps(dim, angle, type, oneSided)) {
            // A tap of weight zero would fail here, so the kernel may store only cells that the
            // line really touches.
            EXPECT_GT(t.w, 0.0f);
            sum += t.w;
        }
        EXPECT_NEAR(sum, 1.0, 1e-5) << dim << " " << angle;
    }
}

TEST(MotionBlurKernel, Checks)
{
    // Runs a build that is expected to fail and cuts the message down to its condition:
    // "motionBlur (n) : dim <= 0" becomes "dim <= 0". A message with another start is returned
    // whole, so that a mismatch shows all of it. The kernel has to be invalid after a failure.
    const auto errorFor = [](std::int32_t dim, float angle, std::int32_t type, std::int32_t line) {
        MotionBlurKernel k;
        const std::string e = errorOf([&] { k.build(dim, angle, type, line, false); });
        EXPECT_FALSE(k.isValid());
        return e.rfind("motionBlur (", 0) == 0 ? e.substr(e.find(" : ") + 3) : e;
    };
    // Both the length and the line are 0 here, and the length is the one reported, which fixes the
    // order of these two checks.
    EXPECT_EQ(errorFor(0, 0.0f, 0, 0), "dim <= 0");
    EXPECT_EQ(errorFor(1001, 0.0f, 0, 8), "1000 < dim");
    EXPECT_EQ(errorFor(3, 0.0f, 0, 0), "line <= 0");
    EXPECT_EQ(errorFor(3, 0.0f, 2, 8), "values.empty");
    EXPECT_EQ(errorFor(3, 0.0f, -1, 8), "values.empty");
    EXPECT_EQ(errorFor(3, std::numeric_limits<float>::quiet_NaN(), 0, 8), "!isfinite(angle)");
    EXPECT_EQ(errorFor(3, std::numeric_limits<float>::infinity(), 0, 8), "!isfinite(angle)");
}

TEST(MotionBlur, ScalePlanning)
{
    // The requested length and the image size, then the length and the size the blur is expected
    // to run with.
    struct Case {
        std::int32_t l, w, h, length, rw, rh;
    };
    // The plan aims at length 10 and scales the image to match: 13 on 1000 x 20 gives 1000 * 10 /
    // 13 = 769 and 20 * 10 / 13 = 15, both cut down. The shorter side stops at 10: 50 on 100 x 30
    // shrinks by 3 only, to 33 x 10 with length 16. Where the length is still too long it is held
    // at 20, as for 100 on 11 x 11.
    for (const Case c :
         {Case{20, 1920, 1080, 10, 960, 540}, Case{40, 1000, 500, 10, 250, 125}, Case{200, 1000, 100, 20, 100, 10},
          Case{15, 12, 12, 12, 10, 10}, Case{100, 11, 11, 20, 10, 10}, Case{13, 1000, 20, 10, 769, 15},
          Case{25, 100, 100, 10, 40, 40}, Case{50, 100, 30, 16, 33, 10}, Case{11, 100, 100, 10, 90, 90}}) {
        std::int32_t length = 0;
        SIMD::Size size;
        motionBlurScale(length, size, c.l, c.w, c.h);
        EXPECT_EQ(length, c.length) << c.l << " on " << c.w << " x " << c.h;
        EXPECT_EQ(size.width(), c.rw) << c.l << " on " << c.w << " x " << c.h;
        EXPECT_EQ(size.height(), c.rh) << c.l << " on " << c.w << " x " << c.h;
    }
}

// The per-pixel rule on lanes: every tap clamped in its own row, one
// multiply-add each in kernel order from 0.
template <class Pixel>
std::vector<float> referenceSum(const Grid<Pixel>& src, const MotionBlurKernel& k, std::int32_t x, std::int32_t y,
                                int lanes, bool fused)
{
    // One accumulator per colour byte. The sum starts from 0, so even the first tap goes through
    // the multiply-add, and the order of the taps matters for a bit-exact result.
    std::vector<float> acc(std::size_t(lanes), 0.0f);
    for (std::uint64_t r = 0; r < k.runCount; ++r) {
        const MotionBlurRun& run = k.run(r);
        // The row is clamped once per run and the column for each tap on its own. A tap left of
        // the image still reads its own row: on a one-pixel-wide image an x of -2 becomes 0 while
        // sy stays as it was.
        const std::int32_t sy = std::clamp(y + run.dy, 0, src.height - 1);
        for (std::int32_t i = 0; i < run.count; ++i) {
            const Pixel p = src.at(std::clamp(x + run.dx + i, 0, src.width - 1), sy);
            // The shift binds tighter than the mask, so lane c is byte c of the pixel. With 8-bit
            // pixels one lane is asked for and c is 0.
            for (int c = 0; c < lanes; ++c)
                acc[c] = madd(fused, run.weights[4 * i], float(p >> (8 * c) & 0xFF), acc[c]);
        }
    }
    return acc;
}

// The 8-bit expectation: one lane summed per pixel, then turned into a byte by the shared rounding
// rule. It reads src and writes a separate grid, so no tap sees a pixel that is already blurred.
Grid<std::uint8_t> reference8(const Grid<std::uint8_t>& src, const MotionBlurKernel& k, bool fused)
{
    Grid<std::uint8_t> out(src.width, src.height);
    for (std::int32_t y = 0; y < src.height; ++y)
        for (std::int32_t x = 0; x < src.width; ++x)
            out.at(x, y) = std::uint8_t(ToneReference::byteOf(referenceSum(src, k, x, y, 1, fused)[0]));
    return out;
}

Grid<std::uint32_t> reference32(const Grid<std::uint32_t>& src, const MotionBlurKernel& k, bool keepAlpha, bool fused)
{
    // Starts as a copy because keepAlpha skips zero pixels, which then hold their source value.
    Grid<std::uint32_t> out = src;
    for (std::int32_t y = 0; y < src.height; ++y)
        for (std::int32_t x = 0; x < src.width; ++x) {
            const std::uint32_t centre = src.at(x, y);
            // The whole word has to be zero. A pixel with alpha 0 but some colour left is still
            // blurred.
            if (keepAlpha && centre == 0)
                continue;
            std::vector<float> acc = referenceSum(src, k, x, y, 4, fused);
            std::uint32_t q = 0;
            if (keepAlpha) {
                // The blurred alpha tells how much of the neighbourhood was covered, and the
                // colours are scaled back up by it. With a = 127.5 the scale is 2, so a colour sum
                // of 50 becomes 100. At 255 or more the sums are used unscaled, and at 0 the
                // colour is set to 0 before the infinite scale could be used.
                const float a = acc[3];
                const float scale = a < 255.0f ? 255.0f / a : 1.0f;
                for (int c = 0; c < 3; ++c)
                    q |= (a == 0.0f ? 0u : ToneReference::byteOf(a < 255.0f ? acc[c] * scale : acc[c])) << (8 * c);
                // The alpha byte comes from the centre pixel. The blurred alpha served only for
                // the scaling.
                q |= centre & 0xFF000000u;
            } else {
                for (int c = 0; c < 4; ++c)
                    q |= ToneReference::byteOf(acc[c]) << (8 * c);
            }
            out.at(x, y) = q;
        }
    return out;
}

struct Shape {
    std::int32_t dim;
    float angle;
    std::int32_t type;
    bool oneSided;
};
// No length is above 10, where the planning would begin to shrink the image. The expectations come
// from a kernel of the full length, so a longer shape would take the reduced path and fail to
// match.
const Shape shapes[] = {{2, 0.0f, 0, false},   {6, 0.0f, 0, false}, {5, 45.0f, 0, false},
                        {9, 120.0f, 1, false}, {4, 90.0f, 0, true}, {10, 300.0f, 1, true}};

TEST(MotionBlur, EveryLevelFollowsTheClampedTaps)
{
    RasterTest::Random random(57112);
    const bool fused = ToneReference::buildFuses();
    // Images one pixel wide have no interior, while 140 x 131 leaves room for it around even the
    // longest shape.
    const SIMD::Size sizes[] = {{1, 1}, {1, 37}, {7, 3}, {37, 23}, {140, 131}};
    for (const SIMD::Size& size : sizes)
        for (const Shape& s : shapes) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " dim " << s.dim << " at "
                                            << s.angle << " type " << s.type << " one-sided " << s.oneSided);
            MotionBlurKernel kernel;
            kernel.build(s.dim, s.angle, s.type, 64, s.oneSided);
            const Grid<std::uint8_t> in8 = RasterTest::randomGrid8(random, size.width(), size.height());
            const Grid<std::uint8_t> expected8 = reference8(in8, kernel, fused);
            // The inputs and expectations are made once per shape, outside the worker loop, so the
            // serial and the striped runs are held to the same bytes.
            Grid<std::uint32_t> in32 = RasterTest::randomGrid32(random, size.width(), size.height());
            for (std::size_t i = 0; i < in32.pixels.size(); i += 5)
                in32.pixels[i] = 0; // zero pixels, kept under keepAlpha
            const Grid<std::uint32_t> expected32 = reference32(in32, kernel, false, fused);
            const Grid<std::uint32_t> expectedKeep = reference32(in32, kernel, true, fused);
            for (const int workers : RasterTest::workerCounts()) {
                RasterTest::WorkerCount scope(workers);
                Image8 image(workers > 1);
                image.create(size);
                RasterTest::store(in8, image.source());
                // Cleared after the store, so that the flag checked below can only come from the
                // blur itself.
                image.changed() = false;
                motionBlur8(image, s.dim, s.angle, s.type, s.oneSided);
                EXPECT_TRUE(image.changed());
                ASSERT_EQ(RasterTest::load(image.source()), expected8) << workers << " workers";

                // A new image for each pass, as the blur works in place and the second pass would
                // otherwise start from blurred pixels.
                for (const bool keepAlpha : {false, true}) {
                    // Flagged premultiplied: the blur takes the pixels as they are.
                    ImageARGB32 argb(workers > 1);
                    argb.create(size);
                    RasterTest::store(in32, argb.source());
                    argb.premultiplied() = true;
                    argb.motionBlur(s.dim, s.angle, s.type, s.oneSided, keepAlpha);
                    ASSERT_EQ(RasterTest::load(argb.source()), keepAlpha ? expectedKeep : expected32)
                        << workers << " workers, keepAlpha " << keepAlpha;
                }
            }
        }
}

TEST(MotionBlur, OnePixelWideTakesEachTapFromItsOwnRow)
{
    // A diagonal blur of one column: every tap reads column 0 of its own
    // row, so a column of rows 0, 10, 20 ... blurs like the vertical sums.
    Grid<std::uint8_t> column(1, 30);
    // The values run from 0 in steps of 8 up to 232, so no row wraps round in its byte.
    for (std::int32_t y = 0; y < 30; ++y)
        column.at(0, y) = std::uint8_t(8 * y);
    MotionBlurKernel kernel;
    kernel.build(8, 45.0f, 0, 32, false);
    // Adds up the weights of each kernel row, with minY moved to index 0. In a single column all
    // taps of a row read the same pixel, so their weights can be merged without changing the
    // result.
    std::vector<float> rowWeights(std::size_t(kernel.height), 0.0f);
    for (const Tap& t : tapsOf(kernel))
        rowWeights[std::size_t(t.y - kernel.minY)] += t.w;
    Image8 image(false);
    image.create(SIMD::Size(1, 30));
    RasterTest::store(column, image.source());
    motionBlur8(image, 8, 45.0f, 0, false);
    for (std::int32_t y = 0; y < 30; ++y) {
        double expected = 0.0;
        for (std::int32_t r = 0; r < kernel.height; ++r)
            expected += rowWeights[std::size_t(r)] * column.at(0, std::clamp(y + kernel.minY + r, 0, 29));
        // The expected value is an unrounded double, while the image holds bytes built from float
        // sums. The tolerance of one level covers that rounding.
        EXPECT_NEAR(image.source().row(y)[0], expected, 1.0) << "row " << y;
    }
}

TEST(MotionBlur, ReducedPathAndUniformImages)
{
    RasterTest::Random random(581);
    const Grid<std::uint8_t> in = RasterTest::randomGrid8(random, 100, 100);
    Image8 image(false), expected(false), reduced(false);
    image.create(SIMD::Size(100, 100));
    RasterTest::store(in, image.source());
    expected.create(SIMD::Size(100, 100));
    RasterTest::store(in, expected.source());
    // Length 11 on 100 x 100 is planned as length 10 on 90 x 90, since 100 * 10 / 11 is 90.9. The
    // next three calls do the same by hand: shrink, blur directly, enlarge again. The bytes have
    // to be equal, so both the resize filter and the order of steps are fixed.
    motionBlur8(image, 11, 30.0f, 0, false);
    resize8_4x4<ResizeType::Bicubic>(reduced, expected, SIMD::Size(90, 90));
    reduced.motionBlurDirect8(10, 30.0f, 0, false);
    resize8_4x4<ResizeType::Bicubic>(expected, reduced, SIMD::Size(100, 100));
    EXPECT_EQ(RasterTest::load(image.source()), RasterTest::load(expected.source()));

    // 30 on 10 x 500 runs directly with 20.
    const Grid<std::uint8_t> narrow = RasterTest::randomGrid8(random, 10, 500);
    Image8 a(false), b(false);
    a.create(SIMD::Size(10, 500));
    b.create(SIMD::Size(10, 500));
    RasterTest::store(narrow, a.source());
    RasterTest::store(narrow, b.source());
    // The width is already 10, so the size stays and only the length is cut. Calling the direct
    // blur with 20 has to give the same bytes.
    motionBlur8(a, 30, 70.0f, 1, true);
    b.motionBlurDirect8(20, 70.0f, 1, true);
    EXPECT_EQ(RasterTest::load(a.source()), RasterTest::load(b.source()));

    // Length 3 runs at full size. The others are reduced: 15 works on 100 x 93 and 60 on 25 x 23.
    // A flat image has to come back unchanged from both paths, which fails if weights or resizing
    // drift by one level.
    for (const std::int32_t dim : {3, 15, 60}) {
        Image8 flat(true);
        flat.create(SIMD::Size(150, 140));
        RasterTest::store(Grid<std::uint8_t>(150, 140, 201), flat.source());
        motionBlur8(flat, dim, 17.0f, 0, false);
        EXPECT_EQ(RasterTest::load(flat.source()), Grid<std::uint8_t>(150, 140, 201)) << dim;
        ImageARGB32 flat32(true);
        flat32.create(SIMD::Size(150, 140));
        // An opaque colour is the same straight or premultiplied, so any difference comes from the
        // blur or the resizing.
        RasterTest::store(Grid<std::uint32_t>(150, 140, 0xFF336699u), flat32.source());
        flat32.motionBlur(dim, 200.0f, 1, true, false);
        EXPECT_EQ(RasterTest::load(flat32.source()), Grid<std::uint32_t>(150, 140, 0xFF336699u)) << dim;
        EXPECT_FALSE(flat32.premultiplied());
    }
}

TEST(MotionBlur, AlphaFlagsShortcutsAndChecks)
{
    // A straight translucent image: blurred premultiplied, back straight;
    // with keepAlpha the alpha bytes stay and the flag is clear.
    Grid<std::uint32_t> in(20, 6, 0x80402010u);
    // A single empty pixel in an even image, so that the effect of the blur on alpha can be seen
    // next to it and ruled out far from it.
    in.at(3, 2) = 0;
    for (const bool keepAlpha : {false, true}) {
        ImageARGB32 image(false);
        image.create(SIMD::Size(20, 6));
        RasterTest::store(in, image.source());
        image.motionBlur(4, 0.0f, 0, false, keepAlpha);
        EXPECT_FALSE(image.premultiplied());
        const Grid<std::uint32_t> out = RasterTest::load(image.source());
        if (keepAlpha) {
            // An empty pixel gets no colour from its neighbours under keepAlpha, though they are
            // inside its reach.
            EXPECT_EQ(out.at(3, 2), 0u);
            for (std::size_t i = 0; i < out.pixels.size(); ++i)
                EXPECT_EQ(out.pixels[i] >> 24, in.pixels[i] >> 24);
        } else {
            // The neighbours bring alpha 0x80 but the pixel itself adds 0, so the weighted mean
            // falls below 0x80.
            EXPECT_LT(out.at(3, 2) >> 24, 0x80u);
            EXPECT_EQ(out.at(15, 5), 0x80402010u) << "far from the hole the colour comes back";
        }
    }

    Image8 null8(false);
    ImageARGB32 null32(false);
    // A length of zero or less returns before the image is looked at, so even a null image raises
    // no error and is not marked as changed.
    motionBlur8(null8, 0, 0.0f, 0, false);
    motionBlur8(null8, -3, 0.0f, 0, false);
    null32.motionBlur(0, 0.0f, 0, false, false);
    null32.motionBlur(-3, 0.0f, 0, false, true);
    EXPECT_FALSE(null8.changed());
    EXPECT_FALSE(null32.changed());
    // With a positive length the null check does apply. It carries the name of the entry function,
    // unlike errors from the kernel, which start with "motionBlur (".
    EXPECT_NE(errorOf([&] { motionBlur8(null8, 3, 0.0f, 0, false); }).find("motionBlur8 ("), std::string::npos);
    EXPECT_NE(errorOf([&] { null32.motionBlur(3, 0.0f, 0, false, false); }).find(") : isNull"), std::string::npos);

    // Translucent and straight, so a conversion to premultiplied that is left behind by a failed
    // call would show in the pixels and in the flag.
    const Grid<std::uint32_t> some(12, 12, 0x80402010u);
    ImageARGB32 image(false);
    image.create(SIMD::Size(12, 12));
    RasterTest::store(some, image.source());
    image.changed() = false;
    const std::string weight = errorOf([&] { image.motionBlur(3, 0.0f, 2, false, false); });
    EXPECT_EQ(weight.rfind("motionBlur (", 0), 0u) << weight;
    EXPECT_NE(weight.find(") : values.empty"), std::string::npos) << weight;
    const std::string angle = errorOf([&] { image.motionBlur(3, std::nanf(""), 0, false, false); });
    EXPECT_NE(angle.find("isfinite"), std::string::npos) << angle;
    // Both failed calls have to leave the image as it was, so a bad type or angle must not end in
    // half-converted pixels.
    EXPECT_EQ(RasterTest::load(image.source()), some);
    EXPECT_FALSE(image.premultiplied());
    Image8 gray(false);
    gray.create(SIMD::Size(5, 5));
    // The type is checked while the kernel is built, so the 8-bit entry reports it under the
    // kernel's name.
    EXPECT_NE(errorOf([&] { motionBlur8(gray, 3, 0.0f, 7, false); }).find("motionBlur ("), std::string::npos);
}

} // namespace
