// Histogram equalisation at every level against the table rule computed
// here: the worked values, the truncation of 41 pixels, the ARGB form's
// channels and alpha, the uniform image (left as it is without
// ignoreMinimum), the check.
#include "lib/simd/image/class/histo_equalize.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;

// The table rule over plain values: cumulative counts from the lowest
// value's count (or zero), truncated single-precision steps; a channel of
// one value without ignoreMinimum stays as it is.
std::array<std::uint8_t, 256> referenceTable(const std::vector<std::uint8_t>& values, bool ignoreMinimum)
{
    std::array<std::int32_t, 256> c{};
    for (const std::uint8_t v : values)
        ++c[v];
    const std::int32_t n = std::int32_t(values.size());
    // Stays 0 with ignoreMinimum, as the loop below then never runs. Otherwise it becomes the
    // count of the lowest value present, which makes that value map to 0.
    std::int32_t base = 0;
    for (int v = 0; v < 256 && !ignoreMinimum; ++v)
        if (c[v]) {
            base = c[v];
            break;
        }
    std::array<std::uint8_t, 256> table{};
    // True when a single value holds all the pixels and ignoreMinimum is off. Returning the
    // identity here also keeps n - base from being a zero divisor below.
    if (n == base) {
        for (int v = 0; v < 256; ++v)
            table[v] = std::uint8_t(v);
        return table;
    }
    const float scale = 1.0f / float(n - base);
    std::int32_t cum = 0;
    for (int v = 0; v < 256; ++v) {
        // Absent values keep 0 in the table; no pixel looks them up.
        if (!c[v])
            continue;
        cum += c[v];
        // The reciprocal is multiplied in first and 255 last, all in float. Dividing instead, or
        // using double, could round differently and move a result across a whole number, so the
        // exact comparisons would fail.
        const float t = float(cum - base) * scale * 255.0f;
        // The cast drops the fraction, so 127.5 becomes 127; the test before it caps the value at
        // 255.
        table[v] = t >= 255.0f ? 255 : std::uint8_t(t);
    }
    return table;
}

// Works on a fresh image each time, so the caller's grid stays intact and can be reused for other
// settings.
Grid<std::uint8_t> equalized8(const Grid<std::uint8_t>& in, bool ignoreMinimum, bool parallel = false)
{
    Image8 image(parallel);
    image.create(SIMD::Size(in.width, in.height));
    RasterTest::store(in, image.source());
    histoEqualize(image, ignoreMinimum);
    return RasterTest::load(image.source());
}

TEST(HistoEqualize, WorkedValuesAndTruncation)
{
    const Grid<std::uint8_t> four{4, 1};
    Grid<std::uint8_t> in = four;
    in.pixels = {10, 10, 20, 30};
    // The counts are 2, 1 and 1, and the base is 2. The running counts 2, 3 and 4 give 0/2, 1/2
    // and 2/2 of 255: 0, 127.5 and 255.
    EXPECT_EQ(equalized8(in, false).pixels, (std::vector<std::uint8_t>{0, 0, 127, 255}));
    // With a base of 0 the same running counts are divided by 4: 127.5, 191.25 and 255, so the
    // lowest value no longer lands on 0.
    EXPECT_EQ(equalized8(in, true).pixels, (std::vector<std::uint8_t>{127, 127, 191, 255}));

    // 41 x (1 / 41) stays below 1: the highest value reaches only 254.
    Grid<std::uint8_t> odd(41, 1, 0);
    // Spreads 0, 50 and 100 over 14, 14 and 13 pixels; column 2 holds 100, the highest, whose
    // running count is all 41.
    for (std::int32_t x = 0; x < 41; ++x)
        odd.at(x, 0) = std::uint8_t(x % 3 * 50);
    EXPECT_EQ(equalized8(odd, true).at(2, 0), 254);
}

TEST(HistoEqualize, UniformImages)
{
    // One value without ignoreMinimum has nothing to spread: unchanged
    // (not turned black); with it, the table rule.
    for (const std::uint8_t value : {std::uint8_t(255), std::uint8_t(0), std::uint8_t(77)}) {
        const Grid<std::uint8_t> flat(40, 3, value);
        EXPECT_EQ(equalized8(flat, false), flat) << int(value);
        // 120 pixels of one value: the full count times its reciprocal rounds to 1, giving 255,
        // whereas the 41 pixels below fall just short and give 254.
        EXPECT_EQ(equalized8(flat, true), Grid<std::uint8_t>(40, 3, 255)) << int(value);
    }
    EXPECT_EQ(equalized8(Grid<std::uint8_t>(41, 1, 200), true), Grid<std::uint8_t>(41, 1, 254));

    Image8 white(false);
    white.create(SIMD::Size(9, 9));
    RasterTest::store(Grid<std::uint8_t>(9, 9, 255), white.source());
    // Filling has set the flag, so it is cleared to show whether the equalisation sets it.
    white.changed() = false;
    histoEqualize(white, false);
    EXPECT_FALSE(white.changed()) << "an identity table touches nothing";
}

TEST(HistoEqualize, EveryLevelFollowsTheTables)
{
    RasterTest::Random random(57103);
    // The 1 x 1 image is always a single value, so it takes the identity without ignoreMinimum and
    // becomes 255 with it.
    for (const SIMD::Size& size : {SIMD::Size(1, 1), SIMD::Size(37, 5), SIMD::Size(131, 140), SIMD::Size(200, 3)})
        for (const bool ignoreMinimum : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " " << ignoreMinimum);
            Grid<std::uint8_t> in = RasterTest::randomGrid8(random, size.width(), size.height());
            for (auto& p : in.pixels)
                p = std::uint8_t(p % 61 + 40); // leaves values absent at both ends
            // Built once, outside the loop over worker counts: the table depends on the pixels
            // alone, so every split of the work must give the same image.
            const auto table = referenceTable(in.pixels, ignoreMinimum);
            Grid<std::uint8_t> expected = in;
            for (auto& p : expected.pixels)
                p = table[p];
            for (const int workers : RasterTest::workerCounts()) {
                RasterTest::WorkerCount scope(workers);
                EXPECT_EQ(equalized8(in, ignoreMinimum, workers > 1), expected) << workers << " workers";
            }

            const Grid<std::uint32_t> in32 = RasterTest::randomGrid32(random, size.width(), size.height());
            // Index 0 is the low byte, blue, then green and red. Each channel is counted on its
            // own and gets its own table.
            std::vector<std::uint8_t> channel[3];
            for (const std::uint32_t p : in32.pixels)
                for (int c = 0; c < 3; ++c)
                    channel[c].push_back(std::uint8_t(p >> (8 * c)));
            std::array<std::uint8_t, 256> tables[3];
            for (int c = 0; c < 3; ++c)
                tables[c] = referenceTable(channel[c], ignoreMinimum);
            Grid<std::uint32_t> expected32 = in32;
            for (auto& p : expected32.pixels) {
                // The result is gathered in q, starting from the alpha byte, so p still holds the
                // old channels while they are looked up.
                std::uint32_t q = p & 0xFF000000u;
                for (int c = 0; c < 3; ++c)
                    q |= std::uint32_t(tables[c][p >> (8 * c) & 0xFF]) << (8 * c);
                p = q;
            }
            for (const int workers : RasterTest::workerCounts()) {
                RasterTest::WorkerCount scope(workers);
                // A new image per worker count, because equalising replaces the pixels and create
                // throws on an image that already has some.
                ImageARGB32 image(workers > 1);
                image.create(size);
                RasterTest::store(in32, image.source());
                histoEqualize(image, ignoreMinimum);
                EXPECT_EQ(RasterTest::load(image.source()), expected32) << workers << " workers";
            }
        }
}

TEST(HistoEqualize, ChannelOfOneValueAndCheck)
{
    // Blue holds one value; red and green spread. Blue stays, alpha stays.
    ImageARGB32 image(false);
    image.create(SIMD::Size(4, 1));
    Grid<std::uint32_t> in(4, 1);
    // Red and green hold 10, 10, 20 and 30, the worked values above, so they become 0, 0, 0x7F and
    // 0xFF. Blue is 0x33 in all four pixels and takes the identity table.
    in.pixels = {0x800A0A33u, 0x000A0A33u, 0xFF141433u, 0x401E1E33u};
    RasterTest::store(in, image.source());
    histoEqualize(image, false);
    EXPECT_EQ(RasterTest::load(image.source()).pixels,
              (std::vector<std::uint32_t>{0x80000033u, 0x00000033u, 0xFF7F7F33u, 0x40FFFF33u}));

    Image8 null8(false);
    ImageARGB32 null32(false);
    // Neither image was created, and both pixel types must refuse with the same wording.
    for (const std::string& error : {RasterTest::errorOf([&] { histoEqualize(null8, true); }),
                                     RasterTest::errorOf([&] { histoEqualize(null32, false); })}) {
        EXPECT_EQ(error.rfind("histoEqualize (", 0), 0u) << error;
        EXPECT_NE(error.find(") : isNull"), std::string::npos) << error;
    }
    // The refusal comes without marking the image as changed.
    EXPECT_FALSE(null8.changed());
}

} // namespace
