// The HSV intensity stretch at every level against one scalar rule: the
// split, the plane stretches (whole-plane range, the shield's blue bytes
// limiting the change) and the rebuild, for each flag pair with and without
// a shield, odd widths, serial against striped; the round trips, the
// shortcut and the check.
#include "lib/simd/image/base/raster_operation/tone/hsv_stretch.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;

// Packs without masking, so each argument must already lie in 0 .. 255 or it would spill into the
// next channel; argb(1, 50, 50, 50) gives 0x01323232.
std::uint32_t argb(int a, int r, int g, int b) { return std::uint32_t(a << 24 | r << 16 | g << 8 | b); }

// The negated comparison sends NaN to 0 along with the negative values. The fraction is cut off,
// not rounded: 127.5 gives 127.
int held(float v) { return !(v >= 0.0f) ? 0 : v > 255.0f ? 255 : int(v); }

// h counts sixths of the colour circle, from 0 up to just below 6, or is exactly -1 for a grey. s
// and v lie in 0 .. 255 but are held as int, so the stretch can work on them without narrowing.
struct Split {
    float h;
    int s, v;
};

Split referenceSplit(std::uint32_t p)
{
    // The alpha byte is dropped here; callers put it back when they rebuild.
    const int b = int(p & 0xFF), g = int(p >> 8 & 0xFF), r = int(p >> 16 & 0xFF);
    // Greys must leave first: the difference d would be 0 below, and for black so would the
    // divisor mx.
    if (r == g && g == b)
        return {-1.0f, 0, r};
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = float(mx - mn);
    // When two channels share the maximum, either branch gives the same hue. For 255, 0, 255 the
    // red branch gives -1, wrapped to 5 below, and the blue branch would give 1 + 4 = 5.
    float h = mx == r   ? (float(g) - float(b)) / d
              : mx == g ? (float(b) - float(r)) / d + 2.0f
                        : (float(r) - float(g)) / d + 4.0f;
    // Just the red branch can go negative, as the others are centred on 2 and 4. For 200, 50, 100
    // the quotient is -50 / 150, and adding 6 gives 17 / 3.
    if (mx == r && h < 0.0f)
        h += 6.0f;
    // For 200, 100, 50 the saturation is 150 / 200 * 255 = 191.25, cut to 191. This loss is one
    // reason why a rebuilt pixel can differ from its source.
    return {h, held(d / float(mx) * 255.0f), mx};
}

std::uint32_t referenceRebuild(const Split& x, std::uint32_t alpha)
{
    // The exact float comparison holds because the split stores this very constant. A grey takes
    // no notice of its saturation, so a stretched saturation cannot colour it.
    if (x.h == -1.0f)
        return alpha | std::uint32_t(x.v) * 0x010101u;
    const float v = float(x.v);
    // The constant is close to 1 / 255, so c is the spread between the largest and smallest
    // channel. With s 191 and v 200 it is about 149.8.
    const float c = float(x.s) * 0.003921569f * v;
    // t runs from -1 to 1 over each two sectors, so side is 0 at the even hues, where one channel
    // stands alone, and reaches c at the odd ones, where two are equal.
    const float t = std::fmod(x.h, 2.0f) - 1.0f;
    const float m = v - c, side = c * (1.0f - std::fabs(t));
    float rgb[3] = {m, m, m};                                                  // r, g, b
    const int raised[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}}; // channel + c, channel + side
    // The sector indexes a table of six rows, so the hue must lie in 0 .. below 6 here. The split
    // keeps to that, and -1 has already returned above.
    const int sector = int(x.h);
    // Hue 1/3, saturation 191 and value 200 fall in sector 0: m is about 50.2, red gets m + 149.8
    // and green m + 49.9, which cut to 200, 100, 50.
    rgb[raised[sector][0]] += c;
    rgb[raised[sector][1]] += side;
    return alpha | std::uint32_t(held(rgb[0])) << 16 | std::uint32_t(held(rgb[1])) << 8 | std::uint32_t(held(rgb[2]));
}

// The level stretch of a plane: its whole range onto 0 .. 255, changed
// where the shield passes.
void referenceStretch(std::vector<int>& plane, const std::vector<bool>& passes)
{
    // Both ends are read before any entry changes, and blocked entries count too. The plane must
    // not be empty, since the iterators are dereferenced at once.
    const int lo = *std::min_element(plane.begin(), plane.end()), hi = *std::max_element(plane.begin(), plane.end());
    for (std::size_t i = 0; i < plane.size(); ++i) {
        if (!passes[i])
            continue;
        // A reference, so the assignments below write into the plane itself.
        int& v = plane[i];
        // A flat plane has no range to divide by and keeps its value.
        if (lo == hi)
            v = v == lo ? lo : 0;
        else if (v >= hi)
            v = 255;
        else
            v = std::min(255, int(float(v - lo) * (255.0f / float(hi - lo))));
    }
}

// Three steps: worked colours through the two pixel functions, a sweep of the colour cube against
// the reference, then the worked colours again through the whole-image operation.
TEST(HsvStretch, RoundTripsOfTheSplit)
{
    struct Case {
        std::uint32_t pixel;
        float hue;
        int saturation;
        std::uint32_t back;
    };
    // The 255, 0, 128 case does not survive the trip: its blue comes back as 127, because the
    // rebuilt channel lands just short of 128 and is cut. The grey has hue -1 and saturation 0.
    const Case cases[] = {
        {argb(0, 255, 0, 0), 0.0f, 255, argb(0, 255, 0, 0)},
        {argb(0, 255, 0, 255), 5.0f, 255, argb(0, 255, 0, 255)},
        {argb(0, 200, 100, 50), 1.0f / 3.0f, 191, argb(0, 200, 100, 50)},
        {argb(0, 200, 50, 100), 17.0f / 3.0f, 191, argb(0, 200, 50, 100)},
        {argb(0, 255, 0, 128), 5.498039f, 255, argb(0, 255, 0, 127)},
        {argb(0, 90, 90, 90), -1.0f, 0, argb(0, 90, 90, 90)},
    };
    for (const Case& c : cases) {
        const HsvPixel p = hsvOf(c.pixel);
        // A tolerance is needed for the hues written as decimals; the sweep below compares hues
        // exactly.
        EXPECT_NEAR(p.hue, c.hue, 1e-6) << std::hex << c.pixel;
        EXPECT_EQ(p.saturation, c.saturation) << std::hex << c.pixel;
        EXPECT_EQ(rgbOfHsv(p.hue, p.saturation, p.value), c.back) << std::hex << c.pixel;
    }
    // Every hue the split makes, rebuilt with its own planes and with other
    // ones, against the rule (fmod from the library).
    RasterTest::Random random(1811);
    // Steps of 3 reach both 0 and 255, so the sweep takes in black, white, the greys and the ties
    // between channels: 86 values a channel.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                const std::uint32_t pixel = argb(0, r, g, b);
                const HsvPixel p = hsvOf(pixel);
                const Split x = referenceSplit(pixel);
                ASSERT_EQ(p.hue, x.h) << std::hex << pixel;
                ASSERT_EQ(p.saturation, x.s) << std::hex << pixel;
                ASSERT_EQ(p.value, x.v) << std::hex << pixel;
                // The comparison is with the reference rebuild and not with the source pixel,
                // since truncation may lose a step on the way back.
                ASSERT_EQ(rgbOfHsv(p.hue, p.saturation, p.value), referenceRebuild(x, 0)) << std::hex << pixel;
                // Stretched planes pair a hue with saturations and values that it did not have in
                // its source pixel, so random ones are tried here. For a grey the random
                // saturation must make no difference.
                const Split other{x.h, int(random() % 256), int(random() % 256)};
                ASSERT_EQ(rgbOfHsv(other.h, std::uint8_t(other.s), std::uint8_t(other.v)), referenceRebuild(other, 0))
                    << std::hex << pixel;
            }
    // Through the operation with planes left as they are (a shield of blue
    // bytes 0): the same, alpha kept.
    ImageARGB32 image(false);
    image.create(SIMD::Size(std::int32_t(std::size(cases)), 1));
    // The worked pixels have alpha 0, so the OR gives each one its own alpha, 1 upwards, and a
    // lost or swapped alpha would show.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        image.source().row(0)[i] = cases[i].pixel | std::uint32_t(i + 1) << 24;
    ImageARGB32 shield(false);
    shield.create(image.source().size());
    // The blue byte is the one that is 0 while the other three are 255, so a shield read through
    // another byte would let the stretch through.
    shield.source().fill(0xFFFFFF00u);
    // Both flags are on, so the pixels are still split and rebuilt although no plane may change.
    // That is why the expected result is the rebuilt colour, 127 for 128 included.
    image.stretchIntensity_hsv(true, true, shield);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(image.source().row(0)[i], cases[i].back | std::uint32_t(i + 1) << 24) << i;
}

// Works the expected image out with the scalar reference from the same grid the operation gets,
// then compares pixel by pixel, so serial and striped runs are held to one result.
TEST(HsvStretch, EveryFlagPairMatchesTheRuleSerialAndStriped)
{
    RasterTest::Random random(1812);
    const RasterTest::WorkerCount workers(8);
    for (const std::int32_t width : {1, 9, 131})
        for (const int flags : {1, 2, 3})
            for (const int shieldKind : {0, 1, 2}) // none, valid, of another rect
                for (const bool parallel : {false, true}) {
                    // Muted colours and greys, so both planes have room to stretch.
                    RasterTest::Grid<std::uint32_t> grid(width, 140);
                    for (auto& p : grid.pixels) {
                        // Coloured channels lie in 40 .. 218, short of both ends of the range.
                        // About one pixel in six is made grey to send hue -1 through the same run.
                        const int base = 40 + int(random() % 120);
                        p = random() % 6 == 0 ? argb(int(random() % 256), base, base, base)
                                              : argb(int(random() % 256), base + int(random() % 60),
                                                     base + int(random() % 60), base + int(random() % 60));
                    }
                    ImageARGB32 image(parallel);
                    image.create(SIMD::Size(width, 140));
                    image.source().setParallel(parallel);
                    RasterTest::store(grid, image.source());
                    ImageARGB32 shield(false);
                    if (shieldKind != 0) {
                        // Kind 2 is one row taller than the image, so its size does not match.
                        shield.create(SIMD::Size(width, shieldKind == 1 ? 140 : 141));
                        for (std::int32_t y = 0; y < shield.source().height(); ++y)
                            for (std::int32_t x = 0; x < width; ++x)
                                shield.source().row(y)[x] = random() % 3 ? 0x000000FFu : 0xFFFFFF00u;
                    }
                    // Bit 0 asks for the saturation stretch and bit 1 for the value stretch. The
                    // pair with neither is left to the shortcut test.
                    const bool s = flags & 1, v = flags & 2;

                    std::vector<Split> split;
                    std::vector<int> sat, val;
                    std::vector<bool> passes;
                    for (std::int32_t y = 0; y < 140; ++y)
                        for (std::int32_t x = 0; x < width; ++x) {
                            // The vectors are filled row by row, which the index y * width + x
                            // relies on when the results are compared.
                            split.push_back(referenceSplit(grid.at(x, y)));
                            sat.push_back(split.back().s);
                            val.push_back(split.back().v);
                            // A shield of another size counts as no shield, so all pixels pass.
                            // With a matching one the blue byte decides: 0x000000FF passes and
                            // 0xFFFFFF00 does not.
                            passes.push_back(shieldKind != 1 || (shield.source().row(y)[x] & 0xFF) != 0);
                        }
                    if (s)
                        referenceStretch(sat, passes);
                    if (v)
                        referenceStretch(val, passes);

                    // Cleared first, so that finding it set afterwards is the operation's doing.
                    image.changed() = false;
                    image.stretchIntensity_hsv(s, v, shield);
                    EXPECT_TRUE(image.changed());
                    for (std::int32_t y = 0; y < 140; ++y)
                        for (std::int32_t x = 0; x < width; ++x) {
                            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
                            // The hue is taken from the unstretched split; the two planes are the
                            // sole parts that may have changed.
                            const Split stretched{split[i].h, sat[i], val[i]};
                            ASSERT_EQ(image.source().row(y)[x],
                                      referenceRebuild(stretched, grid.at(x, y) & 0xFF000000u))
                                << "width " << width << " flags " << flags << " shield " << shieldKind << " at " << x
                                << "," << y;
                        }
                }
}

// Values 50 .. 150 go onto 0 .. 255, so 100 becomes 127.5, cut to 127. The three channels stay
// equal and each pixel keeps its own alpha.
TEST(HsvStretch, GreysStayGreyWithTheirStretchedValue)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(3, 1));
    image.source().row(0)[0] = argb(1, 50, 50, 50);
    image.source().row(0)[1] = argb(2, 150, 150, 150);
    image.source().row(0)[2] = argb(3, 100, 100, 100);
    const ImageARGB32 none(false);
    image.stretchIntensity_hsv(false, true, none);
    EXPECT_EQ(image.source().row(0)[0], argb(1, 0, 0, 0));
    EXPECT_EQ(image.source().row(0)[1], argb(2, 255, 255, 255));
    EXPECT_EQ(image.source().row(0)[2], argb(3, 127, 127, 127));
}

// With both flags off the call returns before its null check, so even an empty image raises no
// error; with either flag on, the check is reached.
TEST(HsvStretch, ShortcutAndCheck)
{
    ImageARGB32 empty(false);
    const ImageARGB32 none(false);
    EXPECT_EQ(errorOf([&] { empty.stretchIntensity_hsv(false, false, none); }), "");
    EXPECT_EQ(errorOf([&] { empty.stretchIntensity_hsv(true, false, none); }), "stretchIntensity_hsv (293) : isNull");
    EXPECT_EQ(errorOf([&] { empty.stretchIntensity_hsv(false, true, none); }), "stretchIntensity_hsv (293) : isNull");
    ImageARGB32 image(false);
    image.create(SIMD::Size(2, 2));
    // This colour would come back with blue 127 if it were split and rebuilt, so finding 128
    // afterwards shows that the shortcut skipped the work.
    image.source().fill(argb(1, 255, 0, 128));
    image.changed() = false;
    image.stretchIntensity_hsv(false, false, none);
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(image.source().row(1)[1], argb(1, 255, 0, 128));
}

} // namespace
