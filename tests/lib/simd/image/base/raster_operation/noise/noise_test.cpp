// Brightness noise: the checks in order before any change, the draws of a
// seeded serial run against the rule, shields that mark only with all ones,
// saturation, ranges that move nothing, and the bounds of a striped run.
#include "lib/simd/image/base/raster_operation/noise/noise.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;
using RasterTest::Grid;

// Reproduces the generator's sequence independently. The state wraps modulo 2^32 and each draw is
// bits 16 to 30, so it lies in 0 to 32767. From state 1 the next state is 214013 + 2531011 =
// 2745024, and the first draw is 41.
struct Draws {
    std::uint32_t state = 1;
    std::int32_t next()
    {
        state = state * 214013u + 2531011u;
        return std::int32_t(state >> 16 & 0x7FFF);
    }
};

// Even draws darken and odd draws brighten, held to 0 and 255. The amount grows with the draw up
// to range * 255 / 1000, cut to a whole number: the top draw 32767 gives 25 for range 100 and 255
// for range 1000.
std::int32_t moved(std::int32_t byte, std::int32_t r, std::int32_t range)
{
    const float scale = float(range) * 255.0f / 32767000.0f;
    const std::int32_t amount = std::int32_t(float(r) * scale);
    return r % 2 == 0 ? std::max(byte - amount, 0) : std::min(byte + amount, 255);
}

TEST(Noise, ChecksComeFirstInOrder)
{
    Image8 null(false);
    ImageSource8 noShield(false);
    addNoise8(null, NoiseOptions{0}, noShield);
    EXPECT_FALSE(null.changed()) << "a range of 0 checks nothing";
    EXPECT_NE(errorOf([&] { addNoise8(null, NoiseOptions{5}, noShield); }).find("addNoise ("), std::string::npos);
    // The image is null and the range negative; the text shows that the image is checked first.
    EXPECT_NE(errorOf([&] { addNoise8(null, NoiseOptions{-1}, noShield); }).find("dst.isNull"), std::string::npos);
    ImageARGB32 image(false);
    image.create(SIMD::Size(9, 4));
    image.source().fill(0x80808080u);
    // Cleared after the set-up, so that the last expectation sees only what the failing calls do
    // to the flag.
    image.changed() = false;
    ImageSource32 none(false), small(false);
    small.create(SIMD::Size(8, 4));
    small.fill(0xFFFFFFFFu);
    EXPECT_NE(errorOf([&] { addNoiseBGR(image, NoiseOptions{-1}, none); }).find("range < 0"), std::string::npos);
    EXPECT_NE(errorOf([&] { addNoiseBGR(image, NoiseOptions{1001}, none); }).find("1000 < range"), std::string::npos);
    // The range is valid here, so the shield's width of 8 against the image's 9 is the one thing
    // wrong.
    EXPECT_NE(errorOf([&] { addNoiseBGR(image, NoiseOptions{500}, small); }).find("rect != shield.rect"),
              std::string::npos);
    EXPECT_EQ(image.source().row(0)[0], 0x80808080u);
    EXPECT_FALSE(image.changed()) << "a failed check changes nothing";
}

TEST(Noise, SeededSerialRunFollowsTheRule)
{
    RasterTest::Random random(57113);
    const Grid<std::uint8_t> in = RasterTest::randomGrid8(random, 37, 11);
    for (const std::int32_t range : {1, 3, 4, 100, 500, 1000}) {
        SCOPED_TRACE(range);
        Image8 image(false);
        image.create(SIMD::Size(37, 11));
        RasterTest::store(in, image.source());
        image.changed() = false;
        // Must match the start state of Draws. The image is serial, so draws are used one per
        // pixel in row order, and the loop over expected.pixels relies on that.
        seedNoiseRandom(1);
        addNoise8(image, NoiseOptions{range}, ImageSource8(false));
        EXPECT_TRUE(image.changed());
        Draws draws;
        Grid<std::uint8_t> expected = in;
        for (std::uint8_t& v : expected.pixels)
            v = std::uint8_t(moved(v, draws.next(), range));
        EXPECT_EQ(RasterTest::load(image.source()), expected);
        // Even the top draw moves by 3 * 255 / 1000 = 0.765, which is cut to 0. Range 4 is the
        // first to reach 1, and only for draws from 32125 up.
        if (range <= 3) {
            EXPECT_EQ(expected, in) << "ranges 1 to 3 move nothing";
        }
    }
    // Only shield pixels of all ones mark: B, G and R move by one amount, A
    // stays, and 0 and 255 saturate.
    ImageARGB32 image(false);
    image.create(SIMD::Size(6, 2));
    const std::uint32_t pixels[12] = {0x11FF0080u, 0x2200FF80u, 0x33808080u, 0x44010203u, 0x55FEFDFCu, 0x66000000u,
                                      0x77FFFFFFu, 0x88123456u, 0x99ABCDEFu, 0xAA7F7F7Fu, 0xBB000000u, 0xCCFFFFFFu};
    for (int i = 0; i < 12; ++i)
        image.source().row(i / 6)[i % 6] = pixels[i];
    ImageSource32 shield(false);
    shield.create(SIMD::Size(6, 2));
    // Every third pixel gets a shield value one bit short of all ones, which must not mark it.
    for (int i = 0; i < 12; ++i)
        shield.row(i / 6)[i % 6] = i % 3 == 1 ? 0xFFFFFFFEu : 0xFFFFFFFFu;
    seedNoiseRandom(7);
    addNoiseBGR(image, NoiseOptions{1000}, shield);
    Draws draws{7};
    for (int i = 0; i < 12; ++i) {
        std::uint32_t want = pixels[i];
        if (i % 3 != 1) {
            // Only marked pixels take a draw. If skipped pixels used one as well, all later
            // expectations would be off by one draw. The same draw then serves B, G and R.
            const std::int32_t r = draws.next();
            want = pixels[i] & 0xFF000000u;
            for (int k = 0; k < 3; ++k)
                want |= std::uint32_t(moved(std::int32_t(pixels[i] >> 8 * k & 0xFF), r, 1000)) << 8 * k;
        }
        EXPECT_EQ(image.source().row(i / 6)[i % 6], want) << i;
    }
}

TEST(Noise, StripedRunsStayWithinTheAmount)
{
    for (const int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount scope(workers);
        ImageARGB32 image(true);
        image.create(SIMD::Size(70, 300));
        image.source().fill(0x80808080u);
        addNoiseG(image, NoiseOptions{100}, ImageSource32(false));
        int changed = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 70; ++x) {
                const std::uint32_t p = image.source().row(y)[x];
                // The mask drops the G byte alone, so A, R and B must come through untouched.
                EXPECT_EQ(p & 0xFFFF00FFu, 0x80800080u);
                const int g = int(p >> 8 & 0xFF);
                // 100 * 255 / 1000 = 25.5 is cut to 25. From 0x80 neither direction saturates, so
                // the bound holds on both sides.
                EXPECT_LE(std::abs(g - 0x80), 25);
                changed += g != 0x80;
            }
        // The bounds above would also hold if nothing moved at all; this rules that out.
        EXPECT_GT(changed, 0);
    }
}

} // namespace
