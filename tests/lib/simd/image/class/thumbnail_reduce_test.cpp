// The thumbnail reductions at every level against the per-pixel rules
// written here: the maps and the pure-colour test over the width x start
// sweep on skewed views, the block averages and subsampling against a
// scalar block walk over odd sizes, and the worked examples of the
// thumbnails (blocks of 20 x 20 over 240, one red pixel in 400, a 4x4
// enlargement, a centred copy, white of any alpha).
#include "lib/simd/image/class/thumbnail_reduce.h"

#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;

std::uint8_t rounded(float v) { return std::uint8_t(std::min(255.0f, std::nearbyint(v))); }

// The alpha of the input never decides the case: 0x00FFFFFF and 0x80FFFFFF both become 0, while
// any other pixel is made opaque, so 0x12345678 becomes 0xFF345678.
std::uint32_t whiteRule(std::uint32_t p)
{
    const bool white = (p & 0xFF) == 255 && (p >> 8 & 0xFF) == 255 && (p >> 16 & 0xFF) == 255;
    return white ? 0 : p | 0xFF000000u;
}

// Only the three colour bytes are judged. 0x8000FF00 passes in spite of its half alpha, and one
// byte of 0xFE anywhere fails the whole grid.
bool pureRule(const Grid<std::uint32_t>& g)
{
    for (std::uint32_t p : g.pixels)
        for (int shift : {0, 8, 16}) {
            const std::uint32_t c = p >> shift & 0xFF;
            if (c != 0 && c != 255)
                return false;
        }
    return true;
}

template <class Pixel>
Grid<Pixel> blockRule(const Grid<Pixel>& g, std::int32_t w, std::int32_t h, float divisor)
{
    // Starting from a copy keeps every pixel outside the top-left w x h as it was, so comparing
    // whole grids also checks that the reduction writes nothing beyond its result.
    Grid<Pixel> out = g;
    // Block sizes round down, while the block starts below are spread over the full picture. For
    // 61 columns into 7 a block is 8 wide and the starts run 0, 8, 17, so column 16 belongs to no
    // block.
    const std::int64_t bx = g.width / w, by = g.height / h;
    // A divisor below 1 brightens the result: a 20 x 20 block with 0.6 divides by 240 instead of
    // 400.
    const float D = float(bx * by) * divisor;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int64_t left = std::int64_t(x) * g.width / w, top = std::int64_t(y) * g.height / h;
            if constexpr (sizeof(Pixel) == 1) {
                std::uint32_t s = 0;
                for (std::int64_t j = 0; j < by; ++j)
                    for (std::int64_t i = 0; i < bx; ++i)
                        s += g.at(std::int32_t(left + i), std::int32_t(top + j));
                out.at(x, y) = rounded(float(s) / D);
            } else {
                std::uint32_t n = 0, c[4] = {};
                for (std::int64_t j = 0; j < by; ++j)
                    for (std::int64_t i = 0; i < bx; ++i) {
                        const std::uint32_t p = g.at(std::int32_t(left + i), std::int32_t(top + j));
                        // Only a pixel that is zero in all four bytes is left out of the count.
                        // 0x00FFFFFF has no alpha but still adds to n and to the colour sums.
                        if (p == 0)
                            continue;
                        ++n;
                        for (int k = 0; k < 4; ++k)
                            c[k] += p >> (8 * k) & 0xFF;
                    }
                std::uint32_t v = 0;
                // The colours are averaged over the non-zero pixels, so empty ones do not darken
                // them, while alpha is divided by the scaled block area and thus falls with
                // coverage. A block of zeros stays 0, which also avoids dividing by n = 0.
                if (n > 0)
                    for (int k = 0; k < 4; ++k)
                        v |= std::uint32_t(rounded(k == 3 ? float(c[k]) / D : float(c[k]) / float(n))) << (8 * k);
                out.at(x, y) = v;
            }
        }
    return out;
}

template <class Pixel>
Grid<Pixel> subsampleRule(const Grid<Pixel>& g, std::int32_t w, std::int32_t h)
{
    // The result lies in the top-left of a grid of the picture's own size, so w and h must not
    // exceed it. Each target pixel takes the source pixel at its rounded-down position: column 2
    // of 7 over 61 columns reads column 17.
    Grid<Pixel> out = g;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            out.at(x, y) =
                g.at(std::int32_t(std::int64_t(g.width) * x / w), std::int32_t(std::int64_t(g.height) * y / h));
    return out;
}

template <class ImageT, class Pixel>
void put(ImageT& image, const Grid<Pixel>& g)
{
    image.create(SIMD::Size(g.width, g.height));
    RasterTest::store(g, image.source());
}

} // namespace

TEST(ThumbnailReduce, MapsAndPureColourTestMatchTheRuleAtEveryWidthAndStart)
{
    RasterTest::Random random(11);
    // White with every alpha, pure colours and noise.
    const std::vector<std::uint32_t> palette = {0x00FFFFFF, 0x80FFFFFF, 0xFFFFFFFF, 0x01FFFFFF, 0xFF000000,
                                                0x00FF00FF, 0xFFFEFFFF, 0x12345678, 0xFF00FF00};
    RasterTest::forEachWidthAndStart(RasterTest::sweepWidths(), 7, [&](std::int32_t width, std::int32_t start) {
        const Grid<std::uint32_t> g = RasterTest::randomGrid32(random, width, 3, palette);
        RasterTest::SkewedView view(g, start, 3);
        whiteToTransparent(*view.view);
        Grid<std::uint32_t> expected = g;
        for (auto& p : expected.pixels)
            p = whiteRule(p);
        ASSERT_EQ(RasterTest::load(*view.view), expected) << width << " at " << start;

        // Every palette entry has colour bytes of 0 or 255 under differing alphas, so this grid
        // must pass.
        const Grid<std::uint32_t> pure =
            RasterTest::randomGrid32(random, width, 2, {0, 0xFFFFFFFF, 0x00FF00FF, 0x8000FF00});
        Grid<std::uint32_t> oneOff = pure;
        // The single impure pixel moves left from the row's end as start grows, so a test that
        // skips some columns would miss it at some start. The modulo keeps it inside narrow rows:
        // width 5 and start 7 give column 2.
        oneOff.at(width - 1 - start % width, 1) = 0x00FE0000;
        RasterTest::SkewedView pureView(pure, start, 1), offView(oneOff, start, 1);
        ASSERT_EQ(isPureColourImage(*pureView.view), pureRule(pure));
        ASSERT_FALSE(isPureColourImage(*offView.view));

        Grid<std::uint8_t> g8 = RasterTest::randomGrid8(random, width, 2);
        // Random bytes may hold no 255, so one is planted to make sure the white case occurs at
        // each width.
        g8.at(start % width, 0) = 255;
        auto image8 = RasterTest::makeImage(g8);
        maskNonWhite8(*image8);
        for (auto& p : g8.pixels)
            p = p == 255 ? 0 : 255;
        ASSERT_EQ(RasterTest::load(*image8), g8);

        // Clipped to the top-left min of picture and size: a size narrower
        // than the picture, and one taller. (8-bit rows start aligned.)
        Grid<std::uint8_t> b8 = RasterTest::randomGrid8(random, width, 3);
        b8.at(start % width, 1) = 0;
        auto b8View = RasterTest::makeImage(b8);
        // The size is 0 to 2 columns narrower than the picture but at least 1. Its height of 5
        // exceeds the 3 rows, so the height must be clipped, and columns from w on must keep their
        // bytes.
        const std::int32_t w = std::max(1, width - start % 3);
        binarizeNonZero8(*b8View, SIMD::Size(w, 5));
        Grid<std::uint8_t> expected8 = b8;
        for (std::int32_t y = 0; y < 3; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                expected8.at(x, y) = b8.at(x, y) == 0 ? 0 : 255;
        ASSERT_EQ(RasterTest::load(*b8View), expected8) << width << " at " << start;
        // Rows below the size stay.
        Grid<std::uint8_t> once = b8;
        auto lower = RasterTest::makeImage(b8);
        binarizeNonZero8(*lower, SIMD::Size(width, 1));
        for (std::int32_t x = 0; x < width; ++x)
            once.at(x, 0) = b8.at(x, 0) == 0 ? 0 : 255;
        ASSERT_EQ(RasterTest::load(*lower), once) << width << " at " << start;
    });
}

TEST(ThumbnailReduce, BlockAverageAndSubsampleMatchTheBlockWalk)
{
    RasterTest::Random random(5);
    // Each row is picture width and height, then target width and height. The set covers uneven
    // divisions, an unchanged size with blocks of one pixel, a single target row, and even 20 x 20
    // blocks.
    const std::int32_t sizes[][4] = {
        {61, 37, 7, 5}, {33, 19, 33, 19}, {100, 3, 9, 1}, {17, 29, 4, 6}, {640, 360, 32, 18}};
    for (const auto& s : sizes) {
        // With 0.6 bright blocks run past 255 and test the cap; with 1.0 the result is the plain
        // average.
        for (float divisor : {0.6f, 1.0f}) {
            Grid<std::uint32_t> g32 =
                RasterTest::randomGrid32(random, s[0], s[1], {0, 0xFF0000FF, 0x80402010, 0x00FFFFFF});
            ImageARGB32 image32(false);
            // The reductions overwrite their input, so the picture is stored anew for each
            // divisor.
            put(image32, g32);
            blockAverage32(image32, SIMD::Size(s[2], s[3]), divisor);
            EXPECT_EQ(RasterTest::load(image32.source()), blockRule(g32, s[2], s[3], divisor));

            const Grid<std::uint8_t> g8 = RasterTest::randomGrid8(random, s[0], s[1]);
            Image8 image8(false);
            put(image8, g8);
            blockAverage8(image8, SIMD::Size(s[2], s[3]), divisor);
            EXPECT_EQ(RasterTest::load(image8.source()), blockRule(g8, s[2], s[3], divisor));
        }
        const Grid<std::uint32_t> g = RasterTest::randomGrid32(random, s[0], s[1]);
        ImageARGB32 image(false);
        put(image, g);
        subsample32(image, SIMD::Size(s[2], s[3]));
        EXPECT_EQ(RasterTest::load(image.source()), subsampleRule(g, s[2], s[3]));
    }
}

TEST(ThumbnailReduce, WorkedExamples)
{
    // A line mask of 640 x 360 into 32 x 18: blocks of 20 x 20 over 240.
    Image8 line(false);
    put(line, Grid<std::uint8_t>(640, 360, 255));
    line.source().row(0)[0] = 0; // one uncovered pixel in the first block
    blockAverage8(line, SIMD::Size(32, 18), 0.6f);
    // 399 * 255 / 240 is about 424, which is capped to 255: one uncovered pixel does not dim a
    // block, since 240 covered pixels out of 400 already give the full value.
    EXPECT_EQ(line.source().row(0)[0], rounded(float(399 * 255) / 240.0f));
    EXPECT_EQ(line.source().row(0)[1], 255);

    // One opaque red pixel among 399 zero ones: red at alpha 1; zeros: 0.
    Grid<std::uint32_t> red(40, 20, 0);
    red.at(3, 4) = 0xFFFF0000u;
    ImageARGB32 paint(false);
    put(paint, red);
    blockAverage32(paint, SIMD::Size(2, 1), 1.0f);
    // Alpha is 255 / 400, about 0.64, which rounds to 1. Red is divided by the one non-zero pixel
    // and stays 255.
    EXPECT_EQ(paint.source().row(0)[0], 0x01FF0000u);
    EXPECT_EQ(paint.source().row(0)[1], 0u);

    // A 100 x 50 picture for a 640 x 320 fit is enlarged by the 4x4 filter.
    Image8 small(false);
    put(small, Grid<std::uint8_t>(100, 50, 77));
    subsample8(small, SIMD::Size(640, 320));
    EXPECT_EQ(small.source().width(), 640);
    EXPECT_EQ(small.source().height(), 320);
    // A flat picture must stay flat when enlarged, so an inner pixel still reads 77.
    EXPECT_EQ(small.source().row(100)[300], 77);

    // The frame lies around the smaller of picture and size.
    Image8 framed(false);
    put(framed, Grid<std::uint8_t>(6, 4, 0));
    // The 6 x 4 picture and the 5 x 9 size give a frame of 5 x 4: its right edge is column 4 and
    // its bottom edge row 3, and column 5 is left alone.
    drawFrame8(framed.source(), SIMD::Size(5, 9));
    const Grid<std::uint8_t> f = RasterTest::load(framed.source());
    EXPECT_EQ(f.at(0, 0), 36);
    EXPECT_EQ(f.at(4, 2), 36);
    EXPECT_EQ(f.at(2, 2), 0);
    EXPECT_EQ(f.at(5, 0), 0);
    EXPECT_EQ(f.at(2, 3), 36);
    // Frames of one row or one column, and a size past the picture.
    for (const auto& [w, h] : {std::pair{7, 1}, std::pair{1, 5}, std::pair{2, 2}, std::pair{9, 9}}) {
        ImageARGB32 thin(false);
        put(thin, Grid<std::uint32_t>(7, 5, 1));
        drawFrame32(thin.source(), SIMD::Size(w, h));
        const Grid<std::uint32_t> t = RasterTest::load(thin.source());
        const std::int32_t fw = std::min(w, 7), fh = std::min(h, 5);
        for (std::int32_t y = 0; y < 5; ++y)
            for (std::int32_t x = 0; x < 7; ++x) {
                // With one row or column the opposite edges coincide, and at 2 x 2 every pixel is
                // edge. Pixels off the frame must keep the fill value 1.
                const bool edge = x < fw && y < fh && (y == 0 || y == fh - 1 || x == 0 || x == fw - 1);
                ASSERT_EQ(t.at(x, y), edge ? 0xFFC8C8C8u : 1u) << w << 'x' << h << " at " << x << ',' << y;
            }
    }

    // A 32 x 16 picture in a 32 x 18 bitmap: row offset 1, cleared around;
    // premultiplied by alpha.
    ImageARGB32 picture(false);
    put(picture, Grid<std::uint32_t>(32, 16, 0x80FF8000u));
    // The filler is neither 0 nor the expected colour, so a pixel the copy failed to write would
    // show.
    std::vector<std::uint32_t> bits(32 * 18, 0xDEADBEEF);
    copyArgbToBitmap(picture.source(), SIMD::Size(32, 16),
                     {reinterpret_cast<std::uint8_t*>(bits.data()), 32 * 4, 32, 18});
    EXPECT_EQ(bits[0], 0u);
    // Alpha is 128, so red 255 becomes 128 and green 128 becomes 64 (from 64.25), giving
    // 0x80804000.
    const std::uint32_t premultiplied = 0x80000000u | std::uint32_t(rounded(255.0f * 128 / 255)) << 16 |
                                        std::uint32_t(rounded(128.0f * 128 / 255)) << 8;
    EXPECT_EQ(bits[32], premultiplied);
    // The 16 picture rows fill bitmap rows 1 to 16, so this is their last pixel and the next index
    // begins the cleared bottom row.
    EXPECT_EQ(bits[32 * 17 - 1], premultiplied);
    EXPECT_EQ(bits[32 * 17], 0u);

    Image8 mask(false);
    put(mask, Grid<std::uint8_t>(4, 4, 36));
    std::vector<std::uint32_t> maskBits(4 * 4, 1);
    copyMaskToBitmap(mask.source(), SIMD::Size(4, 4), {reinterpret_cast<std::uint8_t*>(maskBits.data()), 16, 4, 4});
    // The mask byte lands in alpha with the colour bytes at zero, replacing the filler 1. Index 5
    // is column 1 of row 1.
    EXPECT_EQ(maskBits[5], 36u << 24);
}
