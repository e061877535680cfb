// Premultiplied alpha at every level against one scalar rule: every channel
// and alpha pair of both forms, the unpremultiply ties, opaque blocks not
// stored, the stride's spare pixels, views at any skew, serial against
// striped, the set and map collapses, the image-level flags and the guard.
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"

#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// The channel rules: C x A / 255 rounded (exact halves never arise), and
// C x (255 / A) in single precision rounded to even, held in 0 .. 255.
std::uint32_t premultipliedChannel(std::uint32_t c, std::uint32_t a) { return (c * a + 127) / 255; }

std::uint32_t unpremultipliedChannel(std::uint32_t c, std::uint32_t a)
{
    if (a == 0)
        return 0;
    const float v = float(c) * (255.0f / float(a));
    const float r = std::nearbyint(v);
    return r > 255.0f ? 255u : std::uint32_t(r);
}

// One pixel of a converted block.
std::uint32_t convertedPixel(std::uint32_t p, bool premultiply)
{
    const std::uint32_t a = p >> 24;
    std::uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        out |= (premultiply ? premultipliedChannel(c, a) : unpremultipliedChannel(c, a)) << shift;
    }
    return out;
}

// The image rule: rows over their whole stride in blocks of eight, a block
// of opaque pixels left alone; answers whether a block was converted.
bool convertReference(std::uint32_t* start, std::int32_t strideBytes, std::int32_t rows, bool premultiply)
{
    bool converted = false;
    const std::int32_t perRow = strideBytes / 4;
    for (std::int32_t y = 0; y < rows; ++y) {
        std::uint32_t* row = start + std::ptrdiff_t(y) * perRow;
        for (std::int32_t x = 0; x < perRow; x += 8) {
            const std::int32_t end = std::min(x + 8, perRow);
            bool opaque = true;
            for (std::int32_t i = x; i < end; ++i)
                opaque = opaque && (row[i] >> 24) == 255;
            if (opaque)
                continue;
            converted = true;
            for (std::int32_t i = x; i < end; ++i)
                row[i] = convertedPixel(row[i], premultiply);
        }
    }
    return converted;
}

TEST(PremultipliedAlpha, EveryChannelAndAlphaPairInBothForms)
{
    // 256 alphas x 256 channel values; each image row is one alpha.
    ImageSource32 image(false);
    image.create(SIMD::Size(256, 256));
    for (const bool premultiply : {true, false}) {
        for (std::uint32_t a = 0; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c)
                image.row(std::int32_t(a))[c] = argb(a, c, 255 - c, c);
        premultiply ? premultiplyPixels(image) : unpremultiplyPixels(image);
        for (std::uint32_t a = 0; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c) {
                const std::uint32_t color = argb(a, c, 255 - c, c);
                const std::uint32_t expected = a == 255 ? color : convertedPixel(color, premultiply);
                ASSERT_EQ(image.row(std::int32_t(a))[c], expected) << "A " << a << " C " << c;
                // The colour forms: the same values, but a transparent
                // colour is 0 premultiplied and kept unpremultiplied.
                const std::uint32_t single = premultiply ? premultiplyColor(color) : unpremultiplyColor(color);
                const std::uint32_t expectedSingle = a == 0 ? (premultiply ? 0u : color) : expected;
                ASSERT_EQ(single, expectedSingle) << "A " << a << " C " << c;
            }
    }
}

TEST(PremultipliedAlpha, WorkedValues)
{
    struct Case {
        const char* what;
        std::uint32_t in, out;
        bool premultiply;
    };
    const Case cases[] = {
        {"premultiply", argb(128, 255, 128, 64), argb(128, 128, 64, 32), true},
        {"opaque", argb(255, 18, 52, 86), argb(255, 18, 52, 86), true},
        {"transparent", argb(0, 18, 52, 86), 0, true},
        {"low alpha", argb(1, 100, 100, 100), argb(1, 0, 0, 0), true},
        {"tie below the half", argb(14, 7, 7, 7), argb(14, 127, 127, 127), false},
        {"tie to even", argb(2, 1, 1, 1), argb(2, 128, 128, 128), false},
        {"above alpha saturates", argb(100, 200, 200, 200), argb(100, 255, 255, 255), false},
        {"there and back", argb(100, 78, 78, 78), argb(100, 199, 199, 199), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.premultiply ? premultiplyColor(c.in) : unpremultiplyColor(c.in), c.out) << c.what;
        ImageSource32 image(false);
        image.create(SIMD::Size(1, 1));
        *image.row(0) = c.in;
        c.premultiply ? premultiplyPixels(image) : unpremultiplyPixels(image);
        EXPECT_EQ(*image.row(0), c.out) << c.what;
    }
    EXPECT_EQ(premultiplyColor(argb(100, 200, 200, 200)), argb(100, 78, 78, 78));
    // A transparent colour keeps its channels; the same pixel in a
    // converted block becomes 0.
    EXPECT_EQ(unpremultiplyColor(argb(0, 18, 52, 86)), argb(0, 18, 52, 86));
}

TEST(PremultipliedAlpha, ImagesAndViewsMatchTheRuleSerialAndStriped)
{
    RasterTest::Random random(1801);
    const std::vector<std::uint32_t> palette = {0xFF102030u, 0xFFFFFFFFu, 0x80FF8040u, 0x00000000u,
                                                0x01FFFFFFu, 0x7F7F7F7Fu, 0xFE010203u, 0x40C0C0C0u};
    for (const bool premultiply : {true, false})
        for (const std::int32_t width : {1, 7, 8, 9, 31, 33, 130})
            for (const std::int32_t height : {1, 3, 140})
                for (const bool parallel : {false, true}) {
                    const std::string where = std::to_string(width) + "x" + std::to_string(height) +
                                              (parallel ? " striped" : " serial") +
                                              (premultiply ? " premultiply" : " unpremultiply");
                    ImageSource32 image(parallel);
                    image.setParallel(parallel);
                    image.create(SIMD::Size(width, height));
                    // Rows over the whole stride, padding included.
                    std::vector<std::uint32_t> all(std::size_t(image.strideBytes() / 4) * height);
                    for (auto& p : all)
                        p = random() % 3 == 0 ? std::uint32_t(random()) : palette[random() % palette.size()];
                    std::memcpy(image.start(), all.data(), all.size() * 4);
                    const bool expected = convertReference(all.data(), image.strideBytes(), height, premultiply);
                    const bool answer = premultiply ? premultiplyPixels(image) : unpremultiplyPixels(image);
                    EXPECT_EQ(answer, expected) << where;
                    EXPECT_EQ(std::memcmp(image.start(), all.data(), all.size() * 4), 0) << where;
                }
    // Views whose rows start off the block grid and whose stride is not a
    // whole number of blocks.
    RasterTest::forEachWidthAndStart({1, 5, 8, 13, 40}, 7, [&](std::int32_t width, std::int32_t skew) {
        const Grid<std::uint32_t> grid = RasterTest::randomGrid32(random, width, 5, palette);
        RasterTest::SkewedView view(grid, skew, 3, false);
        std::vector<std::uint32_t> all(std::size_t(view.view->strideBytes() / 4) * 5);
        std::memcpy(all.data(), view.view->start(), all.size() * 4);
        const bool expected = convertReference(all.data(), view.view->strideBytes(), 5, true);
        EXPECT_EQ(premultiplyPixels(*view.view), expected);
        EXPECT_EQ(std::memcmp(view.view->start(), all.data(), all.size() * 4), 0) << width << " skew " << skew;
    });
}

TEST(PremultipliedAlpha, OpaqueBlocksAreNotStoredAndBlackCounts)
{
    ImageSource32 image(false);
    image.create(SIMD::Size(16, 2));
    image.fill(0xFF336699u);
    EXPECT_FALSE(premultiplyPixels(image));
    EXPECT_FALSE(unpremultiplyPixels(image));
    // Seven opaque pixels and one of alpha 128 convert as one block.
    image.row(1)[3] = argb(128, 255, 128, 64);
    EXPECT_TRUE(premultiplyPixels(image));
    EXPECT_EQ(image.row(1)[3], argb(128, 128, 64, 32));
    EXPECT_EQ(image.row(1)[2], 0xFF336699u);
    image.fill(0);
    EXPECT_TRUE(premultiplyPixels(image));
    EXPECT_EQ(*image.row(0), 0u);
}

TEST(PremultipliedAlpha, InvalidViewThrowsItsText)
{
    ImageSource32 empty(false);
    for (const bool premultiply : {true, false}) {
        try {
            premultiply ? premultiplyPixels(empty) : unpremultiplyPixels(empty);
            ADD_FAILURE() << "no throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), premultiply ? "premultipliedAlpha (96) : dst.isNull"
                                               : "premultipliedAlpha (201) : dst.isNull");
        }
    }
    ImageARGB32 image(false);
    EXPECT_THROW(ConvPremultipliedAlpha::premultiply(image), std::invalid_argument);
    EXPECT_FALSE(image.premultiplied());
    EXPECT_FALSE(image.changed());
}

TEST(PremultipliedAlpha, SetsAndMapsCollapse)
{
    const std::set<std::uint32_t> colors = {argb(0, 1, 2, 3), argb(0, 9, 9, 9), argb(255, 1, 2, 3),
                                            argb(128, 255, 128, 64)};
    std::set<std::uint32_t> out = {42};
    premultiplyColorSet(out, colors);
    EXPECT_EQ(out, (std::set<std::uint32_t>{0u, argb(255, 1, 2, 3), argb(128, 128, 64, 32)}));
    unpremultiplyColorSet(out, {argb(0, 1, 2, 3), argb(2, 1, 1, 1)});
    EXPECT_EQ(out, (std::set<std::uint32_t>{argb(0, 1, 2, 3), argb(2, 128, 128, 128)}));

    std::map<std::uint32_t, std::uint32_t> map = {{42, 42}};
    premultiplyColorMap(map, {{argb(0, 0, 0, 16), argb(255, 0, 0, 0)}, {argb(0, 0, 0, 32), argb(255, 255, 255, 255)}});
    EXPECT_EQ(map, (std::map<std::uint32_t, std::uint32_t>{{0u, argb(255, 0, 0, 0)}}));
    unpremultiplyColorMap(map, {{argb(2, 1, 1, 1), argb(14, 7, 7, 7)}});
    EXPECT_EQ(map, (std::map<std::uint32_t, std::uint32_t>{{argb(2, 128, 128, 128), argb(14, 127, 127, 127)}}));
}

TEST(PremultipliedAlpha, ImageFlagsAndTheGuard)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(9, 3));
    // Opaque over the whole stride, padding included: converted in name
    // only.
    std::fill(image.source().row(0), image.source().row(3), 0xFFFFFFFFu);
    image.changed() = false;
    ConvPremultipliedAlpha::premultiply(image);
    EXPECT_TRUE(image.premultiplied());
    EXPECT_FALSE(image.changed());
    ConvPremultipliedAlpha::unpremultiply(image);
    EXPECT_FALSE(image.premultiplied());
    // Twice scales once; unpremultiplying a straight image does nothing.
    image.source().row(1)[4] = argb(100, 200, 200, 200);
    ConvPremultipliedAlpha::unpremultiply(image);
    EXPECT_EQ(image.source().row(1)[4], argb(100, 200, 200, 200));
    ConvPremultipliedAlpha::premultiply(image);
    ConvPremultipliedAlpha::premultiply(image);
    EXPECT_EQ(image.source().row(1)[4], argb(100, 78, 78, 78));
    EXPECT_TRUE(image.changed());
    ConvPremultipliedAlpha::unpremultiply(image);
    EXPECT_EQ(image.source().row(1)[4], argb(100, 199, 199, 199));

    // The guard converts an image with a translucent pixel and converts it
    // back unless kept; an opaque image is left alone.
    {
        ConvPremultipliedAlpha guard(image, false);
        EXPECT_TRUE(image.premultiplied());
    }
    EXPECT_FALSE(image.premultiplied());
    {
        ConvPremultipliedAlpha guard(image, true);
    }
    EXPECT_TRUE(image.premultiplied());
    ImageARGB32 opaque(false);
    opaque.create(SIMD::Size(4, 4));
    opaque.source().fill(0xFF000000u);
    {
        ConvPremultipliedAlpha guard(opaque, true);
    }
    EXPECT_FALSE(opaque.premultiplied());
}

} // namespace
