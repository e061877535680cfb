// The ARGB box blur against direct per-channel sums (all four channels, and
// alpha kept with its skip and scale rule), the premultiplied colours again
// before every later alpha-keeping box, and the unsharp masks: the
// sharpening rule's worked values, alpha kept, every byte of 8-bit images,
// the shortcut and the checks.
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/blur/box_radii.h"
#include "lib/simd/image/base/raster_operation/blur/unsharp.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/tone_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;
using RasterTest::Grid;

// The 32-bit result lets callers shift a channel up by 24 bits; a plain byte would be promoted to
// signed int first.
std::uint32_t q(float v) { return ToneReference::byteOf(v); }

// Row means are rounded to bytes in work, but column means stay float until the alpha scaling is
// done, so each channel is rounded once per pass. With keepAlpha the old pixel decides whether
// anything is written and supplies the alpha.
Grid<std::uint32_t> referenceBox(const Grid<std::uint32_t>& in, std::int32_t r, bool keepAlpha)
{
    const float inv = 1.0f / float(2 * r + 1);
    const int w = in.width, h = in.height;
    // Despite its name this returns the mean: the integer sum over 2 * r + 1 clamped samples,
    // times the reciprocal.
    const auto sum = [&](const Grid<std::uint32_t>& g, int x, int y, int c, bool rows) {
        std::int64_t s = 0;
        for (int d = -r; d <= r; ++d) {
            const std::uint32_t p = rows ? g.at(std::clamp(x + d, 0, w - 1), y) : g.at(x, std::clamp(y + d, 0, h - 1));
            // The operators bind as (p >> (8 * c)) & 0xFF, so c runs from B at 0 through G and R
            // to A at 3.
            s += p >> 8 * c & 0xFF;
        }
        return float(s) * inv;
    };
    // Both grids have to start at zero: work is built up with |=, and a pixel skipped below keeps
    // the initial value of out.
    Grid<std::uint32_t> work(w, h), out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                work.at(x, y) |= q(sum(in, x, y, c, true)) << 8 * c;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = sum(work, x, y, c, false);
            if (!keepAlpha) {
                out.at(x, y) = q(v[0]) | q(v[1]) << 8 | q(v[2]) << 16 | q(v[3]) << 24;
                continue;
            }
            const std::uint32_t old = in.at(x, y);
            // The test is on the whole pixel, not on its alpha: a pixel with alpha 0 but some
            // colour is still blurred.
            if (old == 0)
                continue;
            // Dividing by the blurred alpha turns premultiplied means into straight colours: a
            // mean of 60 under an alpha mean of 127.5 becomes 120. The divisor is read again for
            // each lane, which works because v[3] is the last one changed.
            if (v[3] < 255.0f)
                for (float& lane : v)
                    lane *= 255.0f / v[3];
            out.at(x, y) = (old & 0xFF000000u) | q(v[0]) | q(v[1]) << 8 | q(v[2]) << 16;
        }
    return out;
}

TEST(BoxFilterARGB, EveryLevelFollowsTheDirectSums)
{
    RasterTest::Random random(58206);
    const SIMD::Size sizes[] = {{1, 1}, {6, 3}, {29, 31}, {70, 9}, {151, 5}};
    for (const SIMD::Size& size : sizes)
        for (const float radius : {1.0f, 6.0f, 30.0f})
            for (const bool keepAlpha : {false, true}) {
                SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " radius " << radius
                                                << " keepAlpha " << keepAlpha);
                Grid<std::uint32_t> in = RasterTest::randomGrid32(random, size.width(), size.height());
                // Opaque upper rows, whose blurred alpha reaches 255 (no
                // scale), and zero pixels first and second in a pair.
                for (int y = 0; y < size.height() / 2; ++y)
                    for (int x = 0; x < size.width(); ++x)
                        in.at(x, y) |= 0xFF000000u;
                // The zeros go in after the loop above, which would otherwise turn them into
                // opaque black.
                in.pixels[0] = 0;
                in.pixels.back() = 0;
                // Setting the low bit makes the index odd: 18 pixels give 9, which is column 3 of
                // row 1 in the 6 x 3 image. For a single pixel the index would be 1, and the
                // minimum brings it back to 0.
                in.pixels[std::min(in.pixels.size() - 1, in.pixels.size() / 2 | 1)] = 0;
                std::vector<std::int32_t> radii;
                boxRadii(radius, 3, radii);
                Grid<std::uint32_t> expected = in;
                for (std::size_t i = 0; i < radii.size(); ++i) {
                    // An alpha-keeping box leaves straight colours behind, so they are
                    // premultiplied before the next box averages them. The first box needs no such
                    // step because the image is flagged premultiplied below.
                    if (keepAlpha && i > 0)
                        for (std::uint32_t& p : expected.pixels)
                            p = premultiplyColor(p);
                    expected = referenceBox(expected, radii[i], keepAlpha);
                }
                for (const int workers : RasterTest::workerCounts()) {
                    RasterTest::WorkerCount scope(workers);
                    ImageARGB32 image(workers > 1);
                    image.create(size);
                    RasterTest::store(in, image.source());
                    // The random pixels are declared premultiplied, so they enter the first box as
                    // they are, matching the reference.
                    image.premultiplied() = true;
                    image.boxFilter(radius, 3, keepAlpha);
                    EXPECT_TRUE(image.changed());
                    ASSERT_EQ(RasterTest::load(image.source()), expected) << workers << " workers";
                }
            }
}

TEST(BoxFilterARGB, TranslucentImageKeepsItselfAndTheFlagEndsClear)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(30, 20));
    // The premultiplied flag is left alone, so this colour counts as straight and has to be
    // premultiplied for the blur and scaled back.
    image.source().fill(0x80C06040u);
    image.boxFilter(3.0f, 3, true);
    EXPECT_FALSE(image.premultiplied());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const std::uint32_t p = image.source().row(y)[x];
            ASSERT_EQ(p >> 24, 0x80u);
            // Red shows the loss: 192 * 128 / 255 is 96.4, stored as 96, and 96 * 255 / 128 is
            // 191.25, which comes back as 191. Alpha takes no part in this and must match exactly.
            for (int c = 0; c < 3; ++c)
                ASSERT_LE(std::abs(int(p >> 8 * c & 0xFF) - int(0x80C06040u >> 8 * c & 0xFF)), 1)
                    << "only the premultiply round trip may move a colour";
        }
    ImageARGB32 null(false);
    // Radius 0 returns before the null check, while the positive radius below reaches it and
    // throws.
    null.boxFilter(0.0f, 5, true);
    EXPECT_FALSE(null.changed());
    EXPECT_NE(errorOf([&] { null.boxFilter(2.0f, 5, true); }).find("boxFilter ("), std::string::npos);
}

TEST(UnsharpMask, SharpeningRuleWorkedValues)
{
    struct Case {
        std::uint8_t o, b;
        std::int32_t amount;
        std::uint8_t threshold, want;
    };
    // The change is the difference times amount / 100. 100 against 96 at 50 gives 2, applied at
    // threshold 2 and dropped at threshold 3. Halves go to even: 101.5 becomes 102 and 100.5
    // becomes 100. The last case would reach 1200 and is held at 255.
    const Case cases[] = {
        {100, 96, 50, 2, 102}, {100, 96, 50, 3, 100},   {101, 100, 50, 0, 102}, {100, 99, 50, 0, 100},
        {0, 255, 100, 255, 0}, {255, 0, 100, 255, 255}, {7, 7, 1000, 0, 7},     {200, 100, 1000, 0, 255},
    };
    ImageSource8 image(false), blurred(false);
    image.create(SIMD::Size(32, 1));
    blurred.create(SIMD::Size(32, 1));
    for (const Case& c : cases) {
        // Both rows are filled again for each case because unsharpRows writes its result into the
        // image it reads.
        std::fill(image.row(0), image.row(0) + 32, c.o);
        std::fill(blurred.row(0), blurred.row(0) + 32, c.b);
        unsharpRows(image, blurred, c.amount, c.threshold);
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(image.row(0)[x], c.want) << int(c.o) << " against " << int(c.b) << " column " << x;
    }
    ImageSource32 pixels(false), blurredPixels(false);
    pixels.create(SIMD::Size(8, 1));
    blurredPixels.create(SIMD::Size(8, 1));
    // These are the bytes of the first case, 100 against 96, so colours rise to 102, or 0x66.
    // Alpha has the same difference and must still stay at 0x64.
    pixels.fill(0x64646464u);
    blurredPixels.fill(0x60606060u);
    unsharpRows(pixels, blurredPixels, 50, 2);
    EXPECT_EQ(pixels.row(0)[0], 0x64666666u) << "B, G and R sharpened, A kept";
}

TEST(UnsharpMask, EntriesShortcutChecksAndBytes)
{
    Image8 null(false);
    const BlurOptions options;
    // Either an amount of 0 or a radius of 0 ends the call before the null check; with both
    // positive the null image throws.
    unsharpMask8(null, 0, 2.0f, 0, options);
    unsharpMask8(null, 50, 0.0f, 0, options);
    EXPECT_FALSE(null.changed());
    EXPECT_NE(errorOf([&] { unsharpMask8(null, 50, 2.0f, 0, options); }).find("unsharpMask ("), std::string::npos);
    Image8 image(false);
    image.create(SIMD::Size(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.source().row(y)[x] = std::uint8_t((x * 37 + y * 11) % 256);
    const Grid<std::uint8_t> before = RasterTest::load(image.source());
    EXPECT_NE(errorOf([&] { unsharpMask8(image, -1, 2.0f, 0, options); }).find("amount < 0"), std::string::npos);
    EXPECT_NE(errorOf([&] { unsharpMask8(image, 1001, 2.0f, 0, options); }).find("1000 < amount"), std::string::npos);
    // Here a negative radius is an error, unlike in boxFilter8, where it returns quietly.
    EXPECT_NE(errorOf([&] { unsharpMask8(image, 50, -1.0f, 0, options); }).find("radius < 0.f"), std::string::npos);
    EXPECT_EQ(RasterTest::load(image.source()), before);
    unsharpMask8(image, 300, 2.0f, 0, options);
    EXPECT_TRUE(image.changed());
    const Grid<std::uint8_t> after = RasterTest::load(image.source());
    // If four 8-bit pixels were handled as one ARGB pixel, columns 3 and 7 would sit in the alpha
    // place and keep their values. One changed row in each column is enough to rule that out.
    bool column3 = false, column7 = false;
    for (int y = 0; y < 16; ++y) {
        column3 = column3 || after.at(3, y) != before.at(3, y);
        column7 = column7 || after.at(7, y) != before.at(7, y);
    }
    EXPECT_TRUE(column3 && column7) << "every byte of an 8-bit image is sharpened";

    ImageARGB32 flat(false);
    flat.create(SIMD::Size(20, 20));
    flat.source().fill(0xFF336699u);
    BlurOptions scan;
    scan.boxFromRadius = 1.0f;
    // A uniform image equals its own blur, so the difference is 0 and even an amount of 500 adds
    // nothing.
    flat.unsharpMask(500, 3.0f, 0, scan);
    EXPECT_EQ(flat.source().row(10)[10], 0xFF336699u) << "a uniform opaque image stays itself";
}

} // namespace
