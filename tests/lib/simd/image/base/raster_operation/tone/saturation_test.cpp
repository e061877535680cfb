// The saturation at every level against one scalar rule that takes the
// multiply-add rule as a parameter: odd widths over the whole stride, serial
// against striped, gray pixels and alpha kept; the worked values (exact
// under the fused rule), the checks in order and the shortcut.
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/tone/saturation.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/tone_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using namespace ToneReference;

using RasterTest::errorOf;

std::uint32_t referenceSaturated(std::uint32_t p, std::int32_t change, bool fused)
{
    // Scale of the spread between the largest and smallest channel: -1000 gives 0 (gray), -500
    // gives 0.5, 0 gives 1 and 1000 gives 2.
    const float s = float(change + 1000) / 1000.0f;
    float v[3] = {float(p & 0xFF), float(p >> 8 & 0xFF), float(p >> 16 & 0xFF)}; // B, G, R
    const float mn = std::min({v[0], v[1], v[2]}), mx = std::max({v[0], v[1], v[2]});
    // Gray has no spread to scale, and going on would divide by d = 0 below.
    if (mn == mx)
        return p;
    const float d = mx - mn, lightness = (mx + mn) * 0.5f;
    // The scaled spread is capped at 255. For pure red at change 1000, d * s is 510 and becomes
    // 255, so half is 127.5 and hi and lo land on 255 and 0. The cap does not keep hi in range by
    // itself: (250, 200, 200) gives hi = 275, which byteOf has to limit to 255.
    const float half = std::min(d * s, 255.0f) * 0.5f;
    const float hi = lightness + half, lo = lightness - half, nd = hi - lo, inv = 1.0f / d;
    float out[3] = {v[0], v[1], v[2]};
    // Case order B, R, G; in each, the two others in the rule's order.
    const int cases[3][3] = {{0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    // When two channels share the minimum, two cases run and the later one overwrites the earlier.
    // For (150, 100, 100) both the B and the G case apply; each sets red to hi and the other two
    // to lo, so the result agrees.
    for (const auto& c : cases) {
        if (v[c[0]] != mn)
            continue;
        out[c[0]] = lo;
        // Signed distance between the two other channels as a share of the spread; it places the
        // middle channel between lo and hi. For (200, 150, 100) at 1000, blue is the minimum, lo =
        // 50, hi = 250 and f = (150 - 200) / 100 = -0.5, so green becomes 0.5 * 200 + 50 = 150.
        const float f = (v[c[2]] - v[c[1]]) * inv;
        if (v[c[1]] < v[c[2]]) {
            out[c[1]] = madd(fused, 1.0f - f, nd, lo);
            out[c[2]] = hi;
        } else {
            out[c[2]] = madd(fused, f + 1.0f, nd, lo);
            out[c[1]] = hi;
        }
    }
    return (p & 0xFF000000u) | byteOf(out[2]) << 16 | byteOf(out[1]) << 8 | byteOf(out[0]);
}

std::uint32_t saturatedOnce(std::uint32_t p, std::int32_t change)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(1, 1));
    image.source().fill(p);
    image.saturation(change);
    return *image.source().row(0);
}

TEST(Saturation, WorkedValues)
{
    struct Case {
        std::int32_t change;
        std::uint32_t pixel, expected;
    };
    // Several rows end on exact halves, which round to the even value: (150, 100, 100) at -500
    // gives hi = 137.5 and lo = 112.5, so 138 and 112. In the same way 127.5 becomes 128 and 0.5
    // becomes 0.
    const Case cases[] = {
        {-1000, argb(255, 255, 0, 0), argb(255, 128, 128, 128)},
        {-1000, argb(255, 1, 0, 0), argb(255, 0, 0, 0)},
        {1000, argb(255, 150, 100, 100), argb(255, 175, 75, 75)},
        {1000, argb(255, 255, 0, 0), argb(255, 255, 0, 0)},
        {1000, argb(255, 250, 200, 200), argb(255, 255, 175, 175)},
        {-500, argb(255, 150, 100, 100), argb(255, 138, 112, 112)},
        {1000, argb(255, 200, 150, 100), argb(255, 250, 150, 50)},
        {1000, argb(0, 200, 150, 100), argb(0, 250, 150, 50)}, // alpha 0 still adjusted
        {700, argb(9, 77, 77, 77), argb(9, 77, 77, 77)},       // gray stays
    };
    for (const Case& c : cases) {
        // The reference is itself checked against the hand-worked values, under the fused rule
        // whatever the build, before the other tests rely on it.
        EXPECT_EQ(referenceSaturated(c.pixel, c.change, true), c.expected) << std::hex << c.pixel;
        const std::uint32_t got = saturatedOnce(c.pixel, c.change);
        if (buildFuses()) {
            EXPECT_EQ(got, c.expected) << std::hex << c.pixel << std::dec << " change " << c.change;
        } else {
            // Without fused multiply-add a value near a half may round the other way, so each byte
            // may be off by one.
            for (int k = 0; k < 32; k += 8)
                EXPECT_LE(std::abs(int(got >> k & 0xFF) - int(c.expected >> k & 0xFF)), 1) << std::hex << c.pixel;
        }
    }
}

TEST(Saturation, EveryChangeMatchesTheRuleOverTheWholeStride)
{
    RasterTest::Random random(56105);
    const bool fused = buildFuses();
    for (const std::int32_t change : {-1000, -999, -500, -1, 1, 333, 999, 1000})
        for (const std::int32_t width : {1, 9, 131})
            for (const bool parallel : {false, true}) {
                ImageARGB32 image(parallel);
                image.create(SIMD::Size(width, 140));
                image.source().setParallel(parallel);
                // Asking for stripes is not enough: the flag holds only for images wider than 128
                // with more than one core, so of these widths just 131 can run striped.
                EXPECT_EQ(image.source().parallelFlag(), parallel && width > 128 && SIMD::coreCount().load() > 1);
                // Counts the words of the whole buffer, including any padding at the row ends. The
                // padding is filled and compared as well, so the kernel must treat it like pixels.
                const std::size_t words = std::size_t(image.source().byteSize()) / 4;
                std::vector<std::uint32_t> before(words);
                for (std::size_t i = 0; i < words; ++i) {
                    before[i] = random();
                    // Purely random words would seldom be gray or have equal channels, so these
                    // are forced. Multiplying the blue byte by 0x010100 copies it into green and
                    // red: 0x12 gives 0x121200.
                    if (i % 7 == 0) // gray
                        before[i] = (before[i] & 0xFF0000FFu) | (before[i] & 0xFF) * 0x010100u;
                    else if (i % 7 == 1) // two channels equal
                        before[i] = (before[i] & 0xFFFF00FFu) | (before[i] & 0xFF) << 8;
                }
                std::memcpy(image.source().start(), before.data(), words * 4);
                image.changed() = false;
                image.saturation(change);
                EXPECT_TRUE(image.changed());
                const auto* const after = reinterpret_cast<const std::uint32_t*>(image.source().start());
                for (std::size_t i = 0; i < words; ++i)
                    ASSERT_EQ(after[i], referenceSaturated(before[i], change, fused))
                        << "change " << change << " width " << width << " pixel " << i << std::hex << " was "
                        << before[i];
            }
}

TEST(Saturation, EveryColourAtTheEnds)
{
    // Every B, G, R in steps of 5 at both ends and a middle change.
    const bool fused = buildFuses();
    ImageARGB32 image(false);
    // Steps of 5 from 0 to 255 make 52 values per channel. Each row holds one red value with all
    // 52 * 52 pairs of green (x / 52) and blue (x % 52), so the image contains every combination
    // once.
    image.create(SIMD::Size(52 * 52, 52));
    for (const std::int32_t change : {-1000, 271, 1000}) {
        // Refilled for each change, because saturation overwrites the image it reads.
        for (std::int32_t y = 0; y < 52; ++y)
            for (std::int32_t x = 0; x < 52 * 52; ++x)
                image.source().row(y)[x] = argb(255, 5 * y, 5 * (x / 52), 5 * (x % 52));
        image.saturation(change);
        for (std::int32_t y = 0; y < 52; ++y)
            for (std::int32_t x = 0; x < 52 * 52; ++x)
                ASSERT_EQ(image.source().row(y)[x],
                          referenceSaturated(argb(255, 5 * y, 5 * (x / 52), 5 * (x % 52)), change, fused))
                    << change << " " << x << " " << y;
    }
}

TEST(Saturation, ChecksInOrderAndTheShortcut)
{
    ImageARGB32 null(false);
    // A change of 0 returns before any check, so even a null image raises no error.
    EXPECT_EQ(errorOf([&] { null.saturation(0); }), "");
    // The change is out of range too, so this shows that the null image is reported first.
    EXPECT_EQ(errorOf([&] { null.saturation(5000); }), "saturation (316) : isNull");
    ImageARGB32 image(false);
    image.create(SIMD::Size(3, 3));
    image.source().fill(argb(255, 10, 20, 30));
    image.changed() = false;
    EXPECT_EQ(errorOf([&] { image.saturation(-1001); }), "saturation (319) : change < -1000");
    EXPECT_EQ(errorOf([&] { image.saturation(1001); }), "saturation (322) : 1000 < change");
    EXPECT_EQ(errorOf([&] { image.saturation(0); }), "");
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(*image.source().row(1), argb(255, 10, 20, 30));
}

} // namespace
