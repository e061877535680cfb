// The grayscale conversions at every level against one scalar rule: every
// type and calculation type over odd widths and the stride's spare pixels,
// serial against striped; the worked values, gray pixels and alpha kept,
// the brightest channel in place and into 8-bit images, the checks.
#include "lib/simd/build_level.h"
#include "lib/simd/image/base/raster_operation/tone/grayscale.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;

using RasterTest::errorOf;

// Weights R, G, B of the nine types: float, 7-bit, 14-bit.
struct TypeRow {
    float r, g, b;
    int r7, g7, b7, r14, g14, b14;
};
// The index is the type number. Types 1 and 8 share one set of weights, and so do 5 and 7. The
// 14-bit weights do not always add up to 16384: type 3 reaches 16386, yet 255 in all channels
// still gives (255 x 16386 + 8192) >> 14 = 255.
constexpr TypeRow typeRows[9] = {
    {0.1769f, 0.8124f, 0.0107f, 23, 104, 1, 2898, 13310, 175},
    {0.2126f, 0.7152f, 0.0722f, 27, 92, 9, 3483, 11718, 1183},
    {0.2989f, 0.5866f, 0.1144f, 38, 75, 15, 4897, 9611, 1874},
    {0.307f, 0.617f, 0.0761f, 39, 79, 10, 5030, 10109, 1247},
    {0.299f, 0.5864f, 0.1146f, 38, 75, 15, 4899, 9608, 1878},
    {0.299f, 0.587f, 0.114f, 38, 75, 15, 4899, 9617, 1868},
    {0.3f, 0.59f, 0.11f, 38, 76, 14, 4915, 9667, 1802},
    {0.299f, 0.587f, 0.114f, 38, 75, 15, 4899, 9617, 1868},
    {0.2126f, 0.7152f, 0.0722f, 27, 92, 9, 3483, 11718, 1183},
};

// The gray level by the rule; the float form's first step is fused only in
// the AVX2 build.
int referenceLevel(std::uint32_t p, int type, int calc)
{
    const TypeRow& t = typeRows[type];
    const int b = int(p & 0xFF), g = int(p >> 8 & 0xFF), r = int(p >> 16 & 0xFF);
    // Adding 64, half of 128, rounds to nearest before the shift. For R, G, B = 10, 200, 30 and
    // type 1 the sum is 270 + 18400 + 270 + 64 = 19004, and 19004 >> 7 is 148. The 14-bit form
    // gives 147 for the same pixel.
    if (calc == 0)
        return (b * t.b7 + g * t.g7 + r * t.r7 + 64) >> 7;
    if (calc == 1)
        return (b * t.b14 + g * t.g14 + r * t.r14 + 8192) >> 14;
    // The order of the float steps is part of the rule, since each one rounds: green is multiplied
    // first, red is added to it, then blue and the 0.5. A different order could change the last
    // bit and tip a level.
    const float product = float(g) * t.g;
    const float s = SIMD::buildSimdLevel() == 3 ? std::fma(float(r), t.r, product) : float(r) * t.r + product;
    const float total = s + float(b) * t.b + 0.5f;
    // The total is not negative, so the cast simply drops the fraction, and the 0.5 already added
    // makes that a rounding to nearest.
    return std::min(255, int(total));
}

std::uint32_t referencePixel(std::uint32_t p, int type, int calc)
{
    // A pixel whose three channels are equal comes back whole and is not weighed, so its level
    // cannot drift through rounded weights.
    const std::uint32_t b = p & 0xFF;
    if ((p >> 8 & 0xFF) == b && (p >> 16 & 0xFF) == b)
        return p;
    // The level is at most 255, so the multiplication copies it into the three colour bytes
    // without a carry: 54 is 0x36 and becomes 0x363636. Alpha is masked out of the source and put
    // back.
    return (p & 0xFF000000u) | std::uint32_t(referenceLevel(p, type, calc)) * 0x010101u;
}

std::uint32_t brightestOf(std::uint32_t p) { return std::max({p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF}); }

std::uint32_t argb(int a, int r, int g, int b) { return std::uint32_t(a << 24 | r << 16 | g << 8 | b); }

TEST(Grayscale, FixedWeightsFromTheFloatWeights)
{
    for (int type = 0; type < 9; ++type) {
        const TypeRow& t = typeRows[type];
        const GrayWeights w = grayWeights(type);
        EXPECT_EQ(w.r, t.r);
        EXPECT_EQ(w.g, t.g);
        EXPECT_EQ(w.b, t.b);
        // Scaling by 128 and by 16384 must give the nearest whole weights: for type 1, 0.7152 x
        // 128 is about 91.55 and becomes 92.
        EXPECT_EQ(grayFixedWeight(w.r, 128.0f), t.r7) << type;
        EXPECT_EQ(grayFixedWeight(w.g, 128.0f), t.g7) << type;
        EXPECT_EQ(grayFixedWeight(w.b, 128.0f), t.b7) << type;
        // A sum of exactly 128 keeps the 7-bit level within a byte: (255 x 128 + 64) >> 7 is 255.
        EXPECT_EQ(t.r7 + t.g7 + t.b7, 128) << type;
        EXPECT_EQ(grayFixedWeight(w.r, 16384.0f), t.r14) << type;
        EXPECT_EQ(grayFixedWeight(w.g, 16384.0f), t.g14) << type;
        EXPECT_EQ(grayFixedWeight(w.b, 16384.0f), t.b14) << type;
    }
}

TEST(Grayscale, WorkedValues)
{
    struct Case {
        std::uint32_t pixel;
        int type;
        int levels[3]; // calculation types 0, 1, 2
    };
    // Some cases separate the calculation types. Pure green with type 8 gives (255 x 92 + 64) >> 7
    // = 183 in 7 bits, but (255 x 11718 + 8192) >> 14 = 182 in 14 bits, because 92/128 lies a
    // little above 0.7152.
    const Case cases[] = {
        {argb(0, 255, 0, 0), 8, {54, 54, 54}},       {argb(200, 255, 0, 0), 1, {54, 54, 54}},
        {argb(255, 0, 255, 0), 8, {183, 182, 182}},  {argb(255, 0, 0, 255), 8, {18, 18, 18}},
        {argb(255, 255, 0, 0), 0, {46, 45, 45}},     {argb(255, 10, 200, 30), 1, {148, 147, 147}},
        {argb(0, 200, 100, 50), 8, {118, 118, 118}},
    };
    for (const Case& c : cases)
        for (int calc = 0; calc < 3; ++calc) {
            ImageARGB32 image(false);
            image.create(SIMD::Size(3, 1));
            image.source().fill(c.pixel);
            image.grayscale(GrayScaleType(c.type), GrayScaleCalcType(calc));
            const std::uint32_t level = std::uint32_t(c.levels[calc]);
            EXPECT_EQ(*image.source().row(0), (c.pixel & 0xFF000000u) | level * 0x010101u)
                << std::hex << c.pixel << std::dec << " type " << c.type << " calc " << calc;
        }
    // (1, 0, 0) with type 8 in floats rounds to 0.
    EXPECT_EQ(grayLevel(argb(255, 1, 0, 0), grayWeights(8), 2), 0);
}

TEST(Grayscale, EveryTypeMatchesTheRuleOverTheWholeStride)
{
    RasterTest::Random random(1802);
    for (int type = 0; type < 9; ++type)
        for (int calc = 0; calc < 3; ++calc)
            for (const std::int32_t width : {1, 9, 131})
                for (const bool parallel : {false, true}) {
                    ImageARGB32 image(parallel);
                    image.create(SIMD::Size(width, 140));
                    image.source().setParallel(parallel);
                    // The count comes from the byte size and not from the width, so the spare
                    // pixels of each stride are filled here and compared below as well.
                    const std::size_t words = std::size_t(image.source().byteSize()) / 4;
                    std::vector<std::uint32_t> before(words);
                    for (std::size_t i = 0; i < words; ++i) {
                        before[i] = random();
                        // Random pixels are almost never gray, so every fifth one is made so by
                        // copying its blue byte into green and red. Five shares no factor with a
                        // vector of 4 or 8 pixels, so over the image the gray ones fall in each
                        // lane, next to coloured ones.
                        if (i % 5 == 0) // gray already, any alpha
                            before[i] = (before[i] & 0xFF0000FFu) | (before[i] & 0xFF) * 0x010100u;
                    }
                    std::memcpy(image.source().start(), before.data(), words * 4);
                    image.changed() = false;
                    image.grayscale(GrayScaleType(type), GrayScaleCalcType(calc));
                    EXPECT_TRUE(image.changed());
                    const auto* const after = reinterpret_cast<const std::uint32_t*>(image.source().start());
                    // Serial and striped runs are both compared with the scalar rule, so they must
                    // agree with each other too.
                    for (std::size_t i = 0; i < words; ++i)
                        ASSERT_EQ(after[i], referencePixel(before[i], type, calc))
                            << "type " << type << " calc " << calc << " width " << width << " pixel " << i;
                }
}

TEST(Grayscale, BrightestChannelInPlaceAndIntoEightBits)
{
    RasterTest::Random random(1803);
    for (const std::int32_t width : {1, 9, 131})
        for (const bool parallel : {false, true}) {
            ImageARGB32 image(parallel);
            image.create(SIMD::Size(width, 140));
            image.source().setParallel(parallel);
            const std::size_t words = std::size_t(image.source().byteSize()) / 4;
            std::vector<std::uint32_t> before(words);
            for (auto& w : before)
                w = random();
            std::memcpy(image.source().start(), before.data(), words * 4);

            // Into 8 bits: the destination's width only, spare bytes kept.
            Image8 line(parallel);
            line.create(SIMD::Size(width, 140));
            const std::int32_t stride = line.source().strideBytes();
            // The fill value marks the bytes beyond the width. A kernel that writes a full vector
            // at the end of a row would overwrite it and fail the comparison.
            std::memset(line.source().start(), 0x5A, std::size_t(line.source().byteSize()));
            line.changed() = false;
            // The 8-bit conversion and its comparison have to come before the in-place call below,
            // which overwrites the pixels they read as their source.
            line.grayscale(image);
            EXPECT_TRUE(line.changed());
            for (std::int32_t y = 0; y < 140; ++y)
                for (std::int32_t x = 0; x < stride; ++x)
                    ASSERT_EQ(line.source().row(y)[x],
                              x < width ? brightestOf(image.source().row(y)[x]) : std::uint32_t(0x5A))
                        << "width " << width << " at " << x << ", " << y;

            image.changed() = false;
            image.grayscale();
            EXPECT_TRUE(image.changed());
            const auto* const after = reinterpret_cast<const std::uint32_t*>(image.source().start());
            // Unlike the 8-bit form, the in-place form is expected to convert the spare pixels of
            // the stride too. Alpha stays as it was and takes no part in finding the brightest
            // channel.
            for (std::size_t i = 0; i < words; ++i)
                ASSERT_EQ(after[i], (before[i] & 0xFF000000u) | brightestOf(before[i]) * 0x010101u)
                    << "width " << width << " pixel " << i;
        }
    ImageARGB32 one(false);
    one.create(SIMD::Size(1, 1));
    one.source().fill(argb(77, 10, 200, 30));
    // This destination is never created, so the conversion has to make it with the source's size
    // before writing the 200.
    Image8 line(false);
    line.grayscale(one);
    EXPECT_EQ(line.source().row(0)[0], 200);
    one.grayscale();
    EXPECT_EQ(*one.source().row(0), argb(77, 200, 200, 200));
}

TEST(Grayscale, EightBitDestinationMadeOnlyWhenItsSizeDiffers)
{
    ImageARGB32 source(false);
    source.create(SIMD::Size(7, 5));
    source.source().fill(argb(0, 1, 2, 3));
    Image8 line(false);
    line.create(SIMD::Size(7, 5));
    // The row address is remembered to show that a destination of matching size is written in
    // place and not allocated again.
    const unsigned char* const kept = line.source().row(0);
    line.grayscale(source);
    EXPECT_EQ(line.source().row(0), kept);
    // The last pixel of the last row is read, where the brightest of 1, 2 and 3 is 3.
    EXPECT_EQ(line.source().row(4)[6], 3);

    Image8 other(false);
    // The width alone differs here, which is enough for the destination to be made again as 7 x 5.
    other.create(SIMD::Size(8, 5));
    other.grayscale(source);
    EXPECT_EQ(other.source().width(), 7);
    EXPECT_EQ(other.source().height(), 5);
    EXPECT_EQ(other.source().row(4)[6], 3);
}

TEST(Grayscale, ChecksInOrder)
{
    ImageARGB32 empty(false);
    Image8 line(false);
    // The type and the calculation type are both invalid here too, yet the null check must answer
    // first.
    EXPECT_EQ(errorOf([&] { empty.grayscale(GrayScaleType(9), GrayScaleCalcType(3)); }), "grayscale (307) : isNull");
    EXPECT_EQ(errorOf([&] { empty.grayscale(); }), "grayscale (441) : isNull");
    EXPECT_EQ(errorOf([&] { line.grayscale(empty); }), "grayscale (522) : src.isNull");
    // The refused conversion must not have created the destination on its way.
    EXPECT_FALSE(line.source().isValid());

    ImageARGB32 image(false);
    image.create(SIMD::Size(4, 4));
    image.source().fill(argb(1, 2, 3, 4));
    image.changed() = false;
    // With both arguments invalid the type is reported first. The calculation type's own message
    // needs a valid type, which is why the later calls pass 8.
    EXPECT_EQ(errorOf([&] { image.grayscale(GrayScaleType(9), GrayScaleCalcType(3)); }),
              "grayscale (340) : invalid GrayScaleType");
    EXPECT_EQ(errorOf([&] { image.grayscale(GrayScaleType(-1), GrayScaleCalcType(0)); }),
              "grayscale (340) : invalid GrayScaleType");
    EXPECT_EQ(errorOf([&] { image.grayscale(GrayScaleType(8), GrayScaleCalcType(3)); }),
              "grayscale (364) : invalid GrayScaleCalcType");
    EXPECT_EQ(errorOf([&] { image.grayscale(GrayScaleType(8), GrayScaleCalcType(-1)); }),
              "grayscale (364) : invalid GrayScaleCalcType");
    // All of the refused calls must fail before touching the flag or a pixel.
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(*image.source().row(3), argb(1, 2, 3, 4));
}

} // namespace
