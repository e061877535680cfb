// Contrast at every level against one scalar rule that takes the
// multiply-add rule as a parameter (each level equals it under its own
// build's rule): the step tables' listed rows and properties over all 1000
// magnitudes, the row choice, the worked values (exact on the fused rule),
// whole strides with alpha kept, serial against striped, the checks.
#include "lib/simd/build_level.h"
#include "lib/simd/image/base/raster_operation/tone/contrast.h"
#include "lib/simd/image/base/raster_operation/tone/contrast_steps.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;

// v x factor + offset, fused or multiplied then added, rounded half to even
// and held to 0 .. 255.
int referenceValue(int v, const ContrastStep& step, bool fused)
{
    // std::fma rounds once, after the addition, while the other arm rounds the product first, so a
    // result close to a half can land one level apart. With factor 1.3333334 and offset
    // -16.000008, v = 128 gives about 154.67 and so 155, and v = 255 gives about 324, which the
    // clamp holds to 255.
    const float y = fused ? std::fma(float(v), step.factor, step.offset) : float(v) * step.factor + step.offset;
    return std::clamp(int(std::nearbyint(y)), 0, 255);
}

// Level 3 is the AVX2 build. The exact comparisons below pass this result to referenceValue, so
// the expected bytes follow the rule the kernels were built with.
bool buildFuses() { return SIMD::buildSimdLevel() == 3; }

TEST(Contrast, StepTablesKeepTheirRowsAndProperties)
{
    // Both sizes are asserted, not just expected, because the index 117 and the loops up to 118
    // below would read past a shorter table.
    ASSERT_EQ(std::size(contrastRaiseSteps), 118u);
    ASSERT_EQ(std::size(contrastLowerSteps), 118u);
    struct Listed {
        bool raise;
        std::uint32_t key;
        float factor, offset;
    };
    // Only a selection of rows is listed, each found by its key, so a failure names the direction
    // and key and not a position in the table.
    const Listed listed[] = {
        {true, 1, 1.0039682f, -0.004967762f},   {true, 2, 1.007868f, 0.0020410512f},
        {true, 3, 1.0119f, -0.0019966867f},     {true, 5, 1.0158643f, 0.003934104f},
        {true, 13, 1.0280668f, 0.0033322498f},  {true, 16, 1.0364853f, -1.0437734f},
        {true, 46, 1.0665106f, -1.0350307f},    {true, 47, 1.0715497f, -2.190601f},
        {true, 95, 1.1130222f, -3.3374193f},    {true, 141, 1.1531883f, -5.7693334f},
        {true, 255, 1.236857f, -9.914991f},     {true, 383, 1.3333334f, -16.000008f},
        {true, 489, 1.4221654f, -22.751621f},   {true, 579, 1.5f, -28.666668f},
        {true, 765, 1.6622177f, -39.885517f},   {true, 985, 1.9105656f, -61.14667f},
        {true, 996, 1.9251196f, -61.616955f},   {true, 1001, 1.9251196f, -61.616955f},
        {false, 1000, 0.51953864f, 31.99935f},  {false, 995, 0.52339834f, 32.00802f},
        {false, 984, 0.5272964f, 31.0072f},     {false, 765, 0.6015936f, 23.998812f},
        {false, 516, 0.6952522f, 17.01202f},    {false, 502, 0.7031573f, 16.003115f},
        {false, 265, 0.80866164f, 7.9923553f},  {false, 101, 0.8984332f, 3.0027676f},
        {false, 78, 0.91408f, 2.0003536f},      {false, 50, 0.9338563f, 1.9671968f},
        {false, 46, 0.937455f, 1.0274886f},     {false, 19, 0.96472687f, 1.0155706f},
        {false, 15, 0.972632f, 0.0046737213f},  {false, 9, 0.98055714f, -0.010230867f},
        {false, 4, 0.9883523f, -0.008143116f},  {false, 2, 0.9921449f, 0.008904589f},
        {false, 1, 0.99604744f, 0.0059522945f}, {false, 0, 0.99604744f, 0.0059522945f},
    };
    for (const Listed& l : listed) {
        const auto& table = l.raise ? contrastRaiseSteps : contrastLowerSteps;
        const auto row =
            std::find_if(std::begin(table), std::end(table), [&](const ContrastStep& s) { return s.key == l.key; });
        // The search result is dereferenced next, so a missing key has to stop the test here.
        ASSERT_NE(row, std::end(table)) << l.key;
        // The floats are compared for exact equality. A table literal that is off in its last bit
        // fails even if no 8-bit result would change.
        EXPECT_EQ(row->factor, l.factor) << (l.raise ? "raise " : "lower ") << l.key;
        EXPECT_EQ(row->offset, l.offset) << (l.raise ? "raise " : "lower ") << l.key;
    }
    // The raise table runs upwards to key 1001, one past the largest accepted change, and the
    // lower table runs downwards to key 0.
    EXPECT_EQ(contrastRaiseSteps[117].key, 1001u);
    EXPECT_EQ(contrastLowerSteps[117].key, 0u);
    for (std::size_t i = 1; i < 118; ++i) {
        EXPECT_GT(contrastRaiseSteps[i].key, contrastRaiseSteps[i - 1].key);
        EXPECT_LT(contrastLowerSteps[i].key, contrastLowerSteps[i - 1].key);
        // The last row is left out of the strict growth check because it repeats its values: raise
        // key 1001 carries the factor and offset of 996, and lower key 0 those of key 1. The keys
        // themselves still have to differ there.
        if (i < 117) {
            EXPECT_GT(contrastRaiseSteps[i].factor, contrastRaiseSteps[i - 1].factor) << i;
            EXPECT_GT(contrastLowerSteps[i].factor, contrastLowerSteps[i - 1].factor) << i;
        }
    }
    for (const ContrastStep& s : contrastRaiseSteps) {
        // The lower bound is the offset of the last raise rows. Small positive offsets are allowed
        // too, as in key 5 with 0.003934104.
        EXPECT_GE(s.offset, -61.616955f);
        EXPECT_LE(s.offset, 0.015708245f);
    }
    for (const ContrastStep& s : contrastLowerSteps) {
        EXPECT_GE(s.offset, -0.010230867f);
        EXPECT_LE(s.offset, 32.00802f);
    }
    // The lower row of every magnitude undoes its raise row.
    for (std::int32_t n = 1; n <= 1000; ++n) {
        // Both maps are straight lines, so the error of applying one after the other is a straight
        // line too, and its largest size lies at 0 or 255. Those two inputs therefore cover the
        // whole range.
        const ContrastStep up = contrastParameters(n), down = contrastParameters(-n);
        for (const double v : {0.0, 255.0}) {
            // The round trip stays in doubles with no clamp, since a raised 255 can leave the byte
            // range. For magnitude 1000 it becomes about 429.29 and comes back as about 255.03,
            // well inside the 0.36 limit.
            const double back = double(down.factor) * (double(up.factor) * v + double(up.offset)) + down.offset;
            EXPECT_LE(std::abs(back - v), 0.36) << "magnitude " << n;
        }
    }
}

TEST(Contrast, RowChoice)
{
    // A raise takes the largest key not above the change, so 382 gives 370 and 995 gives 985. A
    // lowering takes the smallest key not below the magnitude, so -3 gives 4 and -999 gives 1000.
    // Changes beyond 1000 settle on the same rows as 1000 and -1000, and raise key 1001 is not
    // chosen even for 2000.
    const std::pair<std::int32_t, std::uint32_t> choices[] = {
        {1, 1},      {4, 3},  {5, 5},  {382, 370}, {383, 383}, {995, 985},   {996, 996},    {1000, 996},
        {2000, 996}, {-1, 1}, {-3, 4}, {-4, 4},    {-5, 6},    {-999, 1000}, {-1000, 1000}, {-2000, 1000},
    };
    for (const auto& [change, key] : choices)
        EXPECT_EQ(contrastParameters(change).key, key) << change;
}

TEST(Contrast, WorkedValuesExactOnTheFusedRule)
{
    struct Case {
        std::int32_t change;
        std::vector<std::pair<int, int>> values;
    };
    // The cases reach both clamps and near halves. For -1000, v = 128 gives 0.51953864 x 128 +
    // 31.99935, about 98.5003, which rounds to 99. For 1000, v = 0 gives about -61.6 and is held
    // to 0.
    const Case cases[] = {
        {383, {{12, 0}, {48, 48}, {128, 155}, {200, 251}, {255, 255}}},
        {1000, {{0, 0}, {48, 31}, {128, 185}, {200, 255}}},
        {-1000, {{0, 32}, {48, 57}, {128, 99}, {255, 164}}},
        {1, {{128, 129}, {255, 255}}},
    };
    for (const Case& c : cases) {
        const ContrastStep step = contrastParameters(c.change);
        std::uint8_t table[256];
        contrastTable(step, table);
        for (const auto& [v, expected] : c.values) {
            // The reference is checked against the written numbers before the table is, so a
            // mistake shared by the reference and the table would still show.
            EXPECT_EQ(referenceValue(v, step, true), expected) << c.change << " " << v;
            // Unfused, one level off at most.
            EXPECT_LE(std::abs(referenceValue(v, step, false) - expected), 1) << c.change << " " << v;
            if (buildFuses())
                EXPECT_EQ(table[v], expected) << c.change << " " << v;
            else
                EXPECT_LE(std::abs(table[v] - expected), 1) << c.change << " " << v;
        }
    }
}

TEST(Contrast, EveryChangeMatchesTheBuildsRule)
{
    for (std::int32_t change = -1000; change <= 1000; ++change) {
        // Zero has no row to compare: contrast(0) leaves the pixels and the changed flag alone, as
        // the checks at the end show.
        if (change == 0)
            continue;
        const ContrastStep step = contrastParameters(change);
        std::uint8_t table[256];
        contrastTable(step, table);
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(table[v], referenceValue(v, step, buildFuses())) << change << " " << v;
    }
    // Changes that choose one row give one map.
    const std::pair<std::int32_t, std::int32_t> same[] = {{3, 4}, {996, 1000}, {-3, -4}};
    // Comparing keys is enough, because the keys in each table are strictly ordered and so no two
    // rows of one table share a key.
    for (const auto& [a, b] : same)
        EXPECT_EQ(contrastParameters(a).key, contrastParameters(b).key);
}

TEST(Contrast, WholeStridesAlphaKeptSerialAndStriped)
{
    RasterTest::Random random(1804);
    const RasterTest::WorkerCount workers(8);
    // The changes take in both ends of the range, a nearly neutral 1, and middle values in each
    // direction. The odd widths leave a remainder after whole vectors, and serial and striped runs
    // are held to the same scalar result.
    for (const std::int32_t change : {-1000, -517, 1, 383, 1000})
        for (const std::int32_t width : {1, 9, 131})
            for (const bool parallel : {false, true}) {
                const ContrastStep step = contrastParameters(change);
                ImageARGB32 image(parallel);
                image.create(SIMD::Size(width, 140));
                image.source().setParallel(parallel);
                // The byte size covers each row's full stride, so the random fill and the
                // comparison include the spare pixels after the width. Contrast is expected to map
                // those as well.
                const std::size_t bytes = std::size_t(image.source().byteSize());
                std::vector<std::uint8_t> before(bytes);
                for (auto& b : before)
                    b = std::uint8_t(random());
                std::memcpy(image.source().start(), before.data(), bytes);
                image.changed() = false;
                image.contrast(change);
                EXPECT_TRUE(image.changed());
                // In a little-endian ARGB word the bytes lie as B, G, R, A, so every fourth byte,
                // at index 3, 7 and so on, is alpha and must come back unchanged.
                for (std::size_t i = 0; i < bytes; ++i)
                    ASSERT_EQ(image.source().start()[i],
                              i % 4 == 3 ? before[i] : referenceValue(before[i], step, buildFuses()))
                        << change << " width " << width << " byte " << i;

                Image8 image8(parallel);
                image8.create(SIMD::Size(width, 140));
                image8.source().setParallel(parallel);
                const std::size_t bytes8 = std::size_t(image8.source().byteSize());
                // The 8-bit image reuses the start of the same random bytes, so bytes8 must not
                // exceed bytes or this copy would read past the vector. No byte is alpha here, so
                // each one is mapped.
                std::memcpy(image8.source().start(), before.data(), bytes8);
                image8.contrast(change);
                for (std::size_t i = 0; i < bytes8; ++i)
                    ASSERT_EQ(image8.source().start()[i], referenceValue(before[i], step, buildFuses()))
                        << change << " width " << width << " byte " << i;
            }
}

TEST(Contrast, UnalignedViewsOverTheirWholeStride)
{
    RasterTest::Random random(1805);
    for (const std::int32_t skew : {1, 3, 7})
        for (const std::int32_t width : {1, 5, 13}) {
            const auto grid = RasterTest::randomGrid32(random, width, 6);
            RasterTest::SkewedView view(grid, skew, 3, false);
            const std::size_t words = std::size_t(view.view->byteSize()) / 4;
            // The words are copied out first because the contrast below runs in place on the
            // view's own memory.
            const std::vector<std::uint32_t> before(reinterpret_cast<const std::uint32_t*>(view.view->start()),
                                                    reinterpret_cast<const std::uint32_t*>(view.view->start()) + words);
            // The words just past the view stay as they were.
            const std::uint32_t* const past = reinterpret_cast<const std::uint32_t*>(view.view->start()) + words;
            // This reads one word beyond the view, so the buffer behind it must reach at least
            // that far.
            const std::uint32_t after0 = past[0];
            // The image is laid over the view's memory with the view's stride, so its writes are
            // visible through the view and can be checked there.
            ImageARGB32 image(view.view->start(), view.view->start() + view.view->byteSize(), view.view->strideBytes(),
                              SIMD::Size(width, 6), false);
            image.contrast(-517);
            const ContrastStep step = contrastParameters(-517);
            for (std::size_t i = 0; i < words; ++i) {
                const std::uint32_t p = before[i];
                std::uint32_t expected = p & 0xFF000000u;
                // The shift binds tighter than the mask, so c = 0, 1, 2 picks blue, green and red.
                // Each mapped value is at most 255 and fits its byte without touching the alpha
                // already in place.
                for (int c = 0; c < 3; ++c)
                    expected |= std::uint32_t(referenceValue(int(p >> 8 * c & 0xFF), step, buildFuses())) << 8 * c;
                ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(view.view->start())[i], expected)
                    << skew << " " << width << " word " << i;
            }
            EXPECT_EQ(past[0], after0);
        }
}

TEST(Contrast, ChecksInOrder)
{
    ImageARGB32 empty(false);
    Image8 empty8(false);
    // A change of 0 returns before the null check, so even an empty image raises nothing. The next
    // call shows that null is reported ahead of a change out of range.
    EXPECT_EQ(errorOf([&] { empty.contrast(0); }), "");
    EXPECT_EQ(errorOf([&] { empty.contrast(1001); }), "contrast (364) : dst.isNull");
    EXPECT_EQ(errorOf([&] { empty8.contrast(-5); }), "contrast (364) : dst.isNull");
    ImageARGB32 image(false);
    image.create(SIMD::Size(2, 2));
    image.source().fill(0x80808080u);
    image.changed() = false;
    image.contrast(0);
    EXPECT_EQ(errorOf([&] { image.contrast(-1001); }), "contrast (367) : change < -1000");
    EXPECT_EQ(errorOf([&] { image.contrast(1001); }), "contrast (370) : 1000 < change");
    // Neither the neutral change nor the two refused ones may set the flag, and the pixel read
    // next is the last one of the image.
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(image.source().row(1)[1], 0x80808080u);
}

} // namespace
