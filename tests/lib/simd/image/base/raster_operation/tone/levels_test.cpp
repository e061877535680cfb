// The level stretch and level detection at every level against one scalar
// rule: every 32-bit form (each channel or one range) and the 8-bit forms,
// with and without a shield, serial against striped; the worked values,
// the identity that keeps the changed flag, the checks.
#include "lib/simd/image/base/raster_operation/tone/levels.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;

using Table = std::array<std::uint8_t, 256>;

// The stretch table by the rule, worked in double where the float steps
// are exact enough to decide the truncation (checked against float below).
Table referenceStretch(int m1, int m2)
{
    // The two limits may come in either order.
    const int lo = std::min(m1, m2), hi = std::max(m1, m2);
    Table t{};
    // A flat range would divide by zero. The one value present maps to itself, and the other
    // entries stay 0 because no pixel of such a range can look them up.
    if (lo == hi) {
        t[std::size_t(lo)] = std::uint8_t(lo);
        return t;
    }
    // The factor is rounded to float before it is multiplied. Multiplying by 255 first and
    // dividing afterwards could truncate to a different byte.
    const float f = 255.0f / float(hi - lo);
    for (int v = 0; v < 256; ++v) {
        const float x = float(v - lo) * f;
        // Values below lo are settled first, as their product would be negative, and hi is settled
        // without the product. For 10 .. 20 the factor is 25.5: 15 gives 127.5, cut to 127, and 19
        // gives 229.
        t[std::size_t(v)] = v < lo ? 0 : v >= hi ? 255 : x > 255.0f ? 255 : std::uint8_t(int(x));
    }
    return t;
}

// Both limits belong to the range: a value inside it becomes 0 and a value outside becomes 255.
Table referenceDetection(int low, int high)
{
    Table t;
    for (int v = 0; v < 256; ++v)
        t[std::size_t(v)] = v >= low && v <= high ? 0 : 255;
    return t;
}

TEST(Levels, Tables)
{
    std::uint8_t table[256];
    // The limits are passed in falling order on purpose; the table must be that of 10 .. 20.
    levelStretchTable(20, 10, table);
    EXPECT_EQ(table[9], 0);
    EXPECT_EQ(table[10], 0);
    EXPECT_EQ(table[15], 127);
    EXPECT_EQ(table[19], 229);
    EXPECT_EQ(table[20], 255);
    EXPECT_EQ(table[200], 255);
    // hi starts at lo, so each round begins with a flat range, which takes the separate branch.
    for (int lo = 0; lo < 256; lo += 7)
        for (int hi = lo; hi < 256; hi += 5) {
            levelStretchTable(std::uint8_t(lo), std::uint8_t(hi), table);
            const Table expected = referenceStretch(lo, hi);
            ASSERT_TRUE(std::equal(table, table + 256, expected.begin())) << lo << " " << hi;
        }
    // The full range has factor 1 and maps each value to itself. This is the identity for which
    // the image operations keep the changed flag.
    levelStretchTable(0, 255, table);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(table[v], v);
    // Equal limits are a valid range of one value, not an empty one.
    levelDetectionTable(128, 128, table);
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(table[v], v == 128 ? 0 : 255);
}

using Stretch = void (ImageARGB32::*)(const bool&, const ImageSource32&);
using Detect = void (ImageARGB32::*)(const std::uint8_t&, const std::uint8_t&, const ImageSource32&);
// Ties the two operations of a form to the bytes they may touch. The bits serve twice below: to
// choose the channels whose range is joined, and the bytes that may differ in the result.
struct FormCase {
    const char* name;
    Stretch stretch;
    Detect detect;
    unsigned channels; // bit c: byte c
};
// Bytes run B, G, R, A from the lowest, so 7 is the three colours without alpha and 15 is all four
// channels.
const FormCase forms[] = {
    {"Blue", &ImageARGB32::stretchIntensityBlue, &ImageARGB32::intensityDetectBlue, 1},
    {"Green", &ImageARGB32::stretchIntensityGreen, &ImageARGB32::intensityDetectGreen, 2},
    {"Red", &ImageARGB32::stretchIntensityRed, &ImageARGB32::intensityDetectRed, 4},
    {"", &ImageARGB32::stretchIntensity, &ImageARGB32::intensityDetect, 7},
    {"Alpha", &ImageARGB32::stretchIntensityAlpha, &ImageARGB32::intensityDetectAlpha, 8},
    {"WithAlpha", &ImageARGB32::stretchIntensityWithAlpha, &ImageARGB32::intensityDetectWithAlpha, 15},
};

// One loop covers stretch and detection, because both come down to a table per channel applied to
// the pixels that the shield lets through.
TEST(Levels, EveryThirtyTwoBitFormMatchesTheRule)
{
    RasterTest::Random random(1808);
    const RasterTest::WorkerCount workers(8);
    for (const FormCase& f : forms)
        for (const std::int32_t width : {1, 9, 131})
            for (const bool withShield : {false, true})
                for (const int mode : {0, 1, 2}) { // stretch each channel, one range, detection
                    // Just the width of 131 runs striped; widths 1 and 9 run serially.
                    const bool parallel = width > 128;
                    // Each channel in its own range, so the stretch is never the identity.
                    RasterTest::Grid<std::uint32_t> grid(width, 140);
                    // In byte order this gives B 40 .. 70, G 10 .. 110, R 60 .. 110 and A 90 ..
                    // 110, so a table used for the wrong channel shows up.
                    const int lows[4] = {40, 10, 60, 90}, spans[4] = {30, 100, 50, 20};
                    // The bytes are added with OR, which needs pixels that start at 0.
                    for (auto& p : grid.pixels)
                        for (int c = 0; c < 4; ++c)
                            p |= std::uint32_t(lows[c] + int(random() % std::uint32_t(spans[c] + 1))) << 8 * c;
                    ImageARGB32 image(parallel);
                    image.create(SIMD::Size(width, 140));
                    image.source().setParallel(parallel);
                    RasterTest::store(grid, image.source());
                    ImageSource32 shield(false);
                    if (withShield) {
                        shield.create(SIMD::Size(width, 140));
                        // A blocked pixel has 0 in the alpha byte alone, with its colour bytes
                        // still 255. It must stay whole in every form, even one that changes just
                        // blue, so the shield works by pixel and not by byte.
                        for (std::int32_t y = 0; y < 140; ++y)
                            for (std::int32_t x = 0; x < width; ++x)
                                shield.row(y)[x] = random() % 2 ? 0xFFFFFFFFu : 0x00FFFFFFu;
                    }
                    // The range comes from every pixel, shielded or not.
                    int mins[4] = {255, 255, 255, 255}, maxs[4] = {0, 0, 0, 0};
                    for (const std::uint32_t p : grid.pixels)
                        for (int c = 0; c < 4; ++c) {
                            mins[c] = std::min(mins[c], int(p >> 8 * c & 0xFF));
                            maxs[c] = std::max(maxs[c], int(p >> 8 * c & 0xFF));
                        }
                    // The joined range takes in the form's own channels and no others, so for the
                    // colour form alpha has no say in it. For a form of one channel it equals that
                    // channel's own range, and modes 0 and 1 must agree.
                    int low = 255, high = 0;
                    for (int c = 0; c < 4; ++c)
                        if (f.channels >> c & 1) {
                            low = std::min(low, mins[c]);
                            high = std::max(high, maxs[c]);
                        }
                    Table tables[4];
                    for (int c = 0; c < 4; ++c)
                        tables[c] = mode == 0   ? referenceStretch(mins[c], maxs[c])
                                    : mode == 1 ? referenceStretch(low, high)
                                                : referenceDetection(50, 120);
                    // Cleared first; none of these ranges is the full 0 .. 255, so each stretch
                    // must set it again.
                    image.changed() = false;
                    // The first argument of the stretch chooses between a range for each channel
                    // (true) and one joined range (false).
                    if (mode == 2)
                        (image.*f.detect)(50, 120, shield);
                    else
                        (image.*f.stretch)(mode == 0, shield);
                    EXPECT_TRUE(image.changed());
                    for (std::int32_t y = 0; y < 140; ++y)
                        for (std::int32_t x = 0; x < width; ++x) {
                            // Replacing the bytes one after another in p is sound, since step c
                            // reads and writes byte c alone.
                            std::uint32_t p = grid.at(x, y);
                            if (!withShield || shield.row(y)[x] == 0xFFFFFFFFu)
                                for (int c = 0; c < 4; ++c)
                                    if (f.channels >> c & 1)
                                        p = (p & ~(0xFFu << 8 * c)) | std::uint32_t(tables[c][p >> 8 * c & 0xFF])
                                                                          << 8 * c;
                            ASSERT_EQ(image.source().row(y)[x], p)
                                << f.name << " mode " << mode << " width " << width << " at " << x << "," << y;
                        }
                }
}

// Runs the 8-bit forms on values small enough to check by hand; the range 10 .. 20 has the factor
// 25.5.
TEST(Levels, EightBitWorkedValuesAndShields)
{
    const ImageSource8 none(false);
    Image8 image(false);
    image.create(SIMD::Size(6, 1));
    // The value 12 appears twice so that one copy can be shielded: the free one becomes 2 * 25.5 =
    // 51 and the blocked one stays 12.
    const std::uint8_t values[6] = {10, 15, 19, 20, 12, 12};
    std::copy(values, values + 6, image.source().row(0));
    // The shield keeps the last pixel, which still counts for the range.
    ImageSource8 shield(false);
    shield.create(SIMD::Size(6, 1));
    std::fill(shield.row(0), shield.row(0) + 6, std::uint8_t(1));
    shield.row(0)[5] = 0;
    image.stretchIntensity(shield);
    const std::uint8_t stretched[6] = {0, 127, 229, 255, 51, 12};
    EXPECT_TRUE(std::equal(stretched, stretched + 6, image.source().row(0)));

    // 0 .. 255 already: the identity, the changed flag kept.
    image.source().row(0)[0] = 0;
    // Together with the 0 just written the image now spans the full range.
    image.source().row(0)[1] = 255;
    image.changed() = false;
    image.stretchIntensity(none);
    EXPECT_FALSE(image.changed());

    // A flat image keeps its value, and the flag is set.
    Image8 flat(false);
    flat.create(SIMD::Size(3, 3));
    // The fill covers the whole buffer, spare bytes included.
    std::fill(flat.source().start(), flat.source().start() + flat.source().byteSize(), std::uint8_t(77));
    flat.changed() = false;
    flat.stretchIntensity(none);
    EXPECT_TRUE(flat.changed());
    EXPECT_EQ(flat.source().row(2)[2], 77);

    // Detection: 0 .. 254 gives 0 and keeps 255; 0 .. 255 gives 0 everywhere.
    Image8 detect(false);
    detect.create(SIMD::Size(3, 1));
    detect.source().row(0)[0] = 0;
    detect.source().row(0)[1] = 254;
    detect.source().row(0)[2] = 255;
    detect.intensityDetect(0, 254, none);
    EXPECT_EQ(detect.source().row(0)[0], 0);
    EXPECT_EQ(detect.source().row(0)[1], 0);
    EXPECT_EQ(detect.source().row(0)[2], 255);
    // This runs on the result of the first detection, 0, 0, 255, where the last value now falls
    // inside the range too.
    detect.intensityDetect(0, 255, none);
    EXPECT_EQ(detect.source().row(0)[2], 0);
}

TEST(Levels, ThirtyTwoBitWorkedValues)
{
    const ImageSource32 none(false);
    // B in 50 .. 100, G in 0 .. 200, R in 20 .. 30.
    auto make = [](ImageARGB32& image) {
        // Two pixels are enough: the first holds the minimum of each colour channel and the second
        // the maximum, so the ranges can be read straight from the constants.
        image.create(SIMD::Size(2, 1));
        image.source().row(0)[0] = 0x7F140032u; // A 127, R 20, G 0, B 50
        image.source().row(0)[1] = 0x801EC864u; // A 128, R 30, G 200, B 100
    };
    ImageARGB32 common(false);
    make(common);
    // The joined range is 0 .. 200 with factor 1.275: red 30 gives 38.25, green 200 is the top,
    // and blue 100 gives 127.5. Alpha is not part of this form and stays 0x80.
    common.stretchIntensity(false, none);
    EXPECT_EQ(common.source().row(0)[1], 0x8026FF7Fu); // R 38, G 255, B 127
    ImageARGB32 each(false);
    make(each);
    // Each channel now runs from its own minimum to its own maximum, so the first pixel drops to 0
    // and the second rises to 255 in all three colours.
    each.stretchIntensity(true, none);
    EXPECT_EQ(each.source().row(0)[0], 0x7F000000u);
    EXPECT_EQ(each.source().row(0)[1], 0x80FFFFFFu);

    // Detection never changes alpha, and always sets the flag.
    ImageARGB32 detect(false);
    make(detect);
    detect.changed() = false;
    detect.intensityDetect(0, 254, none);
    EXPECT_TRUE(detect.changed());
    // 20, 0 and 50 all lie in 0 .. 254 and become 0, while alpha 127 is kept.
    EXPECT_EQ(detect.source().row(0)[0], 0x7F000000u);
}

// Each call breaks one or more conditions; the message shows which was tested first, and the
// pixels and flags are checked once at the end, after all the calls.
TEST(Levels, ChecksInOrderChangeNothing)
{
    Image8 empty8(false);
    ImageARGB32 empty(false);
    const ImageSource8 none8(false);
    const ImageSource32 none(false);
    EXPECT_EQ(errorOf([&] { empty8.stretchIntensity(none8); }), "stretchIntensity (24) : isNull");
    // The limits are in the wrong order as well, but the null check comes first. The loop below
    // shows the same for the 32-bit forms.
    EXPECT_EQ(errorOf([&] { empty8.intensityDetect(20, 10, none8); }), "intensityDetect (33) : isNull");
    for (const FormCase& f : forms) {
        EXPECT_EQ(errorOf([&] { (empty.*f.stretch)(true, none); }), "stretchIntensity (40) : isNull") << f.name;
        EXPECT_EQ(errorOf([&] { (empty.*f.detect)(20, 10, none); }), "intensityDetect (50) : isNull") << f.name;
    }

    Image8 image8(false);
    image8.create(SIMD::Size(2, 2));
    std::fill(image8.source().start(), image8.source().start() + image8.source().byteSize(), std::uint8_t(15));
    image8.changed() = false;
    EXPECT_EQ(errorOf([&] { image8.intensityDetect(20, 10, none8); }), "intensityDetect (36) : high < low");
    ImageARGB32 image(false);
    image.create(SIMD::Size(2, 2));
    image.source().fill(0x0F0F0F0Fu);
    image.changed() = false;
    ImageSource32 other(false);
    // One row taller than the image, so the shield does not match. The stretch refuses it and does
    // not go on without a shield.
    other.create(SIMD::Size(2, 3));
    for (const FormCase& f : forms) {
        // Unlike the stretch table, detection does not swap its limits: 20, 10 is an error.
        EXPECT_EQ(errorOf([&] { (image.*f.detect)(20, 10, none); }), "intensityDetect (53) : high < low") << f.name;
        // The remap's own check passes out.
        EXPECT_EQ(errorOf([&] { (image.*f.stretch)(true, other); }), "remap (111) : hasSH && rect != shield.rect")
            << f.name;
    }
    // A single look is enough, since no call in between resets the flags: any failing call that
    // set one would still show here.
    EXPECT_FALSE(image8.changed());
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(image8.source().row(1)[1], 15);
    EXPECT_EQ(image.source().row(1)[1], 0x0F0F0F0Fu);
}

} // namespace
