// The luma equalisation at every level against a scalar reference under
// the build's multiply-add rule (fused at AVX2 only), both matrices, odd
// widths, serial and striped; gray and white images, alpha, the checks.
#include "lib/simd/image/class/histo_equalize.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/tone_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;
using ToneReference::madd;

// Y, U, V rows; then red from V, green from U and V, blue from U.
struct Matrix {
    // The three weights of a row stand in the order red, green, blue, the order in which weigh
    // pairs them with its arguments.
    float y[3], u[3], v[3];
    float rv, gu, gv, bu;
};
// Indexed directly by the type value, so entry 0 must stay the matrix of YUV_RGB(0) and entry 1
// that of YUV_RGB(1). The u and v rows sum to about zero, which is why a gray pixel gets
// practically no colour difference.
const Matrix matrices[2] = {
    {{0.299f, 0.587f, 0.114f},
     {-0.14713f, -0.28886f, 0.436f},
     {0.615f, -0.51499f, -0.10001f},
     1.13983f,
     -0.39465f,
     -0.5806f,
     2.03211f},
    {{0.2126f, 0.7152f, 0.0722f},
     {-0.09991f, -0.33609f, 0.436f},
     {0.615f, -0.55861f, -0.05639f},
     1.28033f,
     -0.21482f,
     -0.38059f,
     2.12798f},
};

float weigh(bool fused, float r, float g, float b, const float (&k)[3])
{
    // The order red, green, blue is part of the expected result: each step rounds in float, so
    // another order could move a value across a half and change a byte. Fused, the g and b steps
    // round once instead of twice.
    return madd(fused, b, k[2], madd(fused, g, k[1], r * k[0]));
}

std::int32_t clampByte(std::int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Works in two passes, because the table needs the counts of the whole image before a single pixel
// can be written. The luma grid carries the rounded level from the first pass to the second. The
// type must be 0 or 1 here, since it indexes the matrices unchecked.
Grid<std::uint32_t> reference(const Grid<std::uint32_t>& in, int type, bool ignoreMinimum, bool fused)
{
    const Matrix& m = matrices[type];
    Grid<std::uint8_t> luma(in.width, in.height);
    std::uint32_t counts[256] = {};
    for (std::size_t i = 0; i < in.pixels.size(); ++i) {
        const std::uint32_t p = in.pixels[i];
        const float y = weigh(fused, float(p >> 16 & 0xFF), float(p >> 8 & 0xFF), float(p & 0xFF), m.y);
        // nearbyint rounds halves to even in the default rounding mode. The cap at 255 comes
        // before the narrowing, where 256 would wrap to 0.
        luma.pixels[i] = std::uint8_t(std::min(255.0f, std::nearbyint(y)));
        ++counts[luma.pixels[i]];
    }
    std::uint8_t table[256];
    equalizationTable(counts, in.width * in.height, ignoreMinimum, table);
    float k[3][3];
    for (int c = 0; c < 3; ++c) {
        // Folds RGB to U, V and back into one weight row per output channel, so a pixel needs no U
        // or V of its own. Pure red 127 with type 0 has luma 37.97, so 38, and a red difference of
        // 0.701 x 127, so 89. If the table leaves 38 alone, 38 + 89 gives 127 back.
        k[0][c] = m.rv * m.v[c];
        const float a = m.gu * m.u[c];
        const float b = m.gv * m.v[c];
        k[1][c] = a + b;
        k[2][c] = m.bu * m.u[c];
    }
    Grid<std::uint32_t> out = in;
    for (std::size_t i = 0; i < in.pixels.size(); ++i) {
        const std::uint32_t p = in.pixels[i];
        const float r = float(p >> 16 & 0xFF), g = float(p >> 8 & 0xFF), b = float(p & 0xFF);
        // Alpha is carried over from the input; the colour bytes are then ORed into the zero bits
        // below it.
        std::uint32_t q = p & 0xFF000000u;
        // Channel c lands at bit 16, 8 or 0. The sum of table value and difference can leave
        // 0..255, and without the clamp it would spill into the neighbouring bytes.
        for (int c = 0; c < 3; ++c)
            q |= std::uint32_t(
                     clampByte(table[luma.pixels[i]] + std::int32_t(std::nearbyint(weigh(fused, r, g, b, k[c])))))
                 << (16 - 8 * c);
        out.pixels[i] = q;
    }
    return out;
}

Grid<std::uint32_t> run(const Grid<std::uint32_t>& in, int type, bool ignoreMinimum, bool parallel = false)
{
    // The image is equalised in place, so each run builds a fresh one and the caller's grid stays
    // usable for the next worker count.
    ImageARGB32 image(parallel);
    image.create(SIMD::Size(in.width, in.height));
    RasterTest::store(in, image.source());
    histoEqualize(image, YUV_RGB(type), ignoreMinimum);
    return RasterTest::load(image.source());
}

TEST(HistoEqualizeLuma, EveryLevelFollowsTheReference)
{
    RasterTest::Random random(57104);
    const bool fused = ToneReference::buildFuses();
    for (const SIMD::Size& size : {SIMD::Size(1, 1), SIMD::Size(13, 3), SIMD::Size(37, 150), SIMD::Size(133, 131)})
        for (const int type : {0, 1})
            for (const bool ignoreMinimum : {false, true}) {
                SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " type " << type);
                Grid<std::uint32_t> in = RasterTest::randomGrid32(random, size.width(), size.height());
                // Clearing the top bit of each colour byte holds the channels, and so the luma, at
                // 127 or less; alpha stays random.
                for (auto& p : in.pixels)
                    p &= 0xFF7F7F7Fu; // dark colours, so the equalisation moves them
                // Computed once, outside the loop over worker counts: the striped runs must match
                // the same pixels as the serial one, bit for bit.
                const Grid<std::uint32_t> expected = reference(in, type, ignoreMinimum, fused);
                for (const int workers : RasterTest::workerCounts()) {
                    RasterTest::WorkerCount scope(workers);
                    EXPECT_EQ(run(in, type, ignoreMinimum, workers > 1), expected) << workers << " workers";
                }
            }
}

TEST(HistoEqualizeLuma, GrayWhiteAlphaAndChecks)
{
    // Gray pixels come back gray, each channel by the 8-bit form's table.
    Grid<std::uint32_t> gray(4, 1);
    // The lumas are 10, 10, 20, 30, so the running counts are 2, 3, 4. Less the lowest level's 2
    // they become 0, 1, 2 of 2: 0, 127.5 cut to 127, and 255. The four alphas differ to show that
    // they pass through.
    gray.pixels = {0x800A0A0Au, 0x000A0A0Au, 0xFF141414u, 0x401E1E1Eu};
    for (const int type : {0, 1}) {
        EXPECT_EQ(run(gray, type, false).pixels,
                  (std::vector<std::uint32_t>{0x80000000u, 0x00000000u, 0xFF7F7F7Fu, 0x40FFFFFFu}));
        // With ignoreMinimum the running counts are taken of all 4 pixels: 2/4 gives 127, 3/4
        // gives 191 (0xBF), 4/4 gives 255.
        EXPECT_EQ(run(gray, type, true).pixels,
                  (std::vector<std::uint32_t>{0x807F7F7Fu, 0x007F7F7Fu, 0xFFBFBFBFu, 0x40FFFFFFu}));
        // One luma without ignoreMinimum: untouched (not turned black).
        const Grid<std::uint32_t> white(41, 2, 0xFFFFFFFFu);
        EXPECT_EQ(run(white, type, false), white);
        EXPECT_EQ(run(Grid<std::uint32_t>(40, 2, 0xFFFFFFFFu), type, true), Grid<std::uint32_t>(40, 2, 0xFFFFFFFFu));
        // 254 and not 255 fits a float scale of 255 / total whose product is truncated. 255 / 80 =
        // 3.1875 is exact and reaches 255, while 255 / 41 is rounded down and 41 times it falls
        // just short.
        EXPECT_EQ(run(Grid<std::uint32_t>(41, 1, 0xFFFFFFFFu), type, true), Grid<std::uint32_t>(41, 1, 0xFFFEFEFEu));
    }

    ImageARGB32 image(false);
    const Grid<std::uint32_t> some(5, 2, 0x12345678u);
    image.create(SIMD::Size(5, 2));
    RasterTest::store(some, image.source());
    // Cleared after the pixels are stored, so that a set flag at the end could come only from the
    // refused calls.
    image.changed() = false;
    // The values next to the valid range 0..1 on either side.
    for (const int type : {2, -1}) {
        const std::string error = RasterTest::errorOf([&] { histoEqualize(image, YUV_RGB(type), true); });
        // rfind from position 0 finds the text at the very start or not at all, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind("histoEqualize (", 0), 0u) << error;
        EXPECT_NE(error.find(") : invalid YUV_RGB"), std::string::npos) << error;
    }
    EXPECT_EQ(RasterTest::load(image.source()), some);
    EXPECT_FALSE(image.changed());
    ImageARGB32 null(false);
    // The type 5 is invalid as well; the isNull message shows that the image is checked before the
    // type.
    const std::string error = RasterTest::errorOf([&] { histoEqualize(null, YUV_RGB(5), true); });
    EXPECT_NE(error.find(") : isNull"), std::string::npos) << error;
}

} // namespace
