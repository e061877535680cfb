// The source-over and destination-over fills, the layer composite and the
// checker fill at every level against one scalar rule: the worked values,
// every shape (whole image, band, rectangle, ellipse) at every lane offset
// and over odd widths, neighbours and padding kept, serial against striped,
// the shortcuts and the changed flag, the failed preconditions.
#include "lib/simd/coordinate/ellipse.h"
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raster_operation/argb/destination_over.h"
#include "lib/simd/image/base/raster_operation/argb/source_over.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;

// Each argument must be at most 255, since a larger one would spill into the channel above it.
std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// The shifts match argb: 0 is blue, 8 green, 16 red and 24 alpha.
std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// Source-over of s (alpha >= 1) onto d: transparent d takes s; opaque d
// moves by ceil(|delta| x sA / 256); otherwise by |delta| x sA / outA, to
// nearest with halves up.
std::uint32_t overRule(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t dA = d >> 24, sA = s >> 24;
    if (dA == 0)
        return s;
    // The source covers a share of what the destination leaves open, rounded up. With alpha 64
    // under 128, (191 x 128 + 255) >> 8 is 96, so the result has alpha 160. An opaque destination
    // stays at 255.
    const std::uint32_t outA = dA == 255 ? 255 : dA + (((255 - dA) * sA + 255) >> 8);
    std::uint32_t out = outA << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const int dc = int(channel(d, shift)), sc = int(channel(s, shift));
        // The distance is taken without its sign and the direction applied at the end, so moves up
        // and down round the same way.
        const int delta = std::abs(sc - dc);
        int move;
        // Adding 255 before the shift rounds up, so even alpha 1 moves a channel that differs by
        // 1: (1 x 1 + 255) >> 8 is 1. At alpha 128 a distance of 255 gives 32895 >> 8, which is
        // 128.
        if (dA == 255)
            move = (delta * int(sA) + 255) >> 8;
        else
            move = int(std::floor(double(delta) * sA / outA + 0.5));
        // The step goes from the destination towards the source. For 255 at alpha 128 over 0 at
        // alpha 64 the move is 255 x 128 / 160 = 204, so the channel ends at 204.
        out |= std::uint32_t(sc > dc ? dc + move : dc - move) << shift;
    }
    return out;
}

// Adds the two transparent cases that overRule leaves out. The destination is tested first, so
// with both transparent the source word wins, colour bits included: 0x00FFFFFF over 0 gives
// 0x00FFFFFF.
std::uint32_t layerRule(std::uint32_t d, std::uint32_t s)
{
    if ((d >> 24) == 0)
        return s;
    if ((s >> 24) == 0)
        return d;
    return overRule(d, s);
}

// Lays colour c beneath pixel d, so c shows only through what d leaves open. With a transparent d
// the colour needs an alpha of at least 1, or outA would be 0 and the division below would have no
// meaning.
std::uint32_t underRule(std::uint32_t d, std::uint32_t c)
{
    const std::uint32_t dA = d >> 24, a = c >> 24;
    if (dA == 255)
        return d;
    // The weight of the colour, rounded up: alpha 128 under alpha 64 gives (191 x 128 + 255) >> 8
    // = 96, and outA becomes 160.
    const std::uint32_t wS = ((255 - dA) * a + 255) >> 8;
    const std::uint32_t outA = dA + wS;
    // The weight as a fraction of 256, also rounded up: 256 x 96 / 160 is 153.6 and becomes 154.
    const std::uint32_t k = std::uint32_t(std::ceil(256.0 * wS / outA));
    std::uint32_t out = outA << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const int dc = int(channel(d, shift)), cc = int(channel(c, shift));
        // Here the product is cut off and not rounded: from 10 to 250 the distance is 240, 240 x
        // 154 / 256 is 144.4, and the channel moves by 144 to 154.
        const int move = int(std::abs(cc - dc) * k / 256);
        out |= std::uint32_t(cc > dc ? dc + move : dc - move) << shift;
    }
    return out;
}

TEST(SourceOver, WorkedValues)
{
    struct Case {
        const char* what;
        std::uint32_t d, s, out;
    };
    // The results are written out as literals, so each row checks the scalar rule as well as the
    // image code. The other tests rely on the rule after that.
    const Case layer[] = {
        {"transparent takes the word", argb(0, 18, 52, 86), argb(128, 255, 0, 0), argb(128, 255, 0, 0)},
        {"transparent over transparent", argb(0, 0, 0, 0), argb(0, 255, 255, 255), argb(0, 255, 255, 255)},
        {"transparent source", argb(64, 1, 2, 3), argb(0, 200, 200, 200), argb(64, 1, 2, 3)},
        {"opaque source", argb(64, 255, 255, 255), argb(255, 16, 32, 48), argb(255, 16, 32, 48)},
        {"opaque destination", argb(255, 0, 0, 0), argb(128, 255, 255, 255), argb(255, 128, 128, 128)},
        {"alpha 1 up", argb(255, 100, 100, 100), argb(1, 101, 101, 101), argb(255, 101, 101, 101)},
        {"alpha 1 down", argb(255, 100, 100, 100), argb(1, 99, 99, 99), argb(255, 99, 99, 99)},
        {"128 over 128", argb(128, 0, 0, 0), argb(128, 255, 255, 255), argb(192, 170, 170, 170)},
        {"128 over 64", argb(64, 0, 0, 0), argb(128, 255, 255, 255), argb(160, 204, 204, 204)},
        {"1 over 1", argb(1, 9, 9, 9), argb(1, 9, 9, 9), argb(2, 9, 9, 9)},
        {"1 over 254", argb(254, 9, 9, 9), argb(1, 9, 9, 9), argb(255, 9, 9, 9)},
        {"254 over 1", argb(1, 9, 9, 9), argb(254, 9, 9, 9), argb(254, 9, 9, 9)},
        {"fill: 255 at 128 over opaque 0", argb(255, 0, 0, 0), argb(128, 255, 255, 255), argb(255, 128, 128, 128)},
        {"fill: 100 at 64 over opaque 200", argb(255, 200, 200, 200), argb(64, 100, 100, 100),
         argb(255, 175, 175, 175)},
    };
    for (const Case& c : layer) {
        EXPECT_EQ(layerRule(c.d, c.s), c.out) << c.what;
        ImageARGB32 dst(false), src(false);
        dst.create(SIMD::Size(1, 1));
        src.create(SIMD::Size(1, 1));
        *dst.source().row(0) = c.d;
        *src.source().row(0) = c.s;
        // A 1 x 1 image leaves no full block of real pixels, so the result comes from a single
        // pixel with padding beside it.
        dst.layerOver(src);
        EXPECT_EQ(*dst.source().row(0), c.out) << c.what;
        // Rows with a source alpha of 0 are left out because a fill with such a colour changes
        // nothing, while a layer lets a transparent destination take the word. Opaque colours
        // overwrite and are left to other tests.
        if ((c.s >> 24) != 0 && (c.s >> 24) != 255) {
            *dst.source().row(0) = c.d;
            // The destination is set again first, since layerOver has already changed it. The
            // rectangle is the one pixel, its edges being inclusive.
            dst.fillSrcOver(SIMD::Rect(0, 0, 0, 0), c.s);
            EXPECT_EQ(*dst.source().row(0), c.out) << "fill " << c.what;
        }
    }
    // Here s is the colour that goes beneath. White under alpha 128 of black has a weight of 127
    // and a fraction of 128 / 256, so 127.5 is cut to 127.
    const Case under[] = {
        {"white under 128 of 0", argb(128, 0, 0, 0), 0xFFFFFFFFu, argb(255, 127, 127, 127)},
        {"opaque 100 under 128 of 200", argb(128, 200, 200, 200), argb(255, 100, 100, 100), argb(255, 150, 150, 150)},
        {"250 at 128 under 10 at 64", argb(64, 10, 10, 10), argb(128, 250, 250, 250), argb(160, 154, 154, 154)},
        {"transparent takes the colour", argb(0, 1, 2, 3), argb(77, 9, 8, 7), argb(77, 9, 8, 7)},
        {"opaque stays", argb(255, 1, 2, 3), argb(200, 9, 8, 7), argb(255, 1, 2, 3)},
    };
    for (const Case& c : under) {
        EXPECT_EQ(underRule(c.d, c.s), c.out) << c.what;
        ImageARGB32 dst(false);
        dst.create(SIMD::Size(1, 1));
        *dst.source().row(0) = c.d;
        dst.fillDstOver(c.s);
        EXPECT_EQ(*dst.source().row(0), c.out) << c.what;
    }
}

TEST(SourceOver, EveryPairOfTheRules)
{
    // Every destination alpha and channel against a spread of colours; each
    // result between the two values.
    ImageARGB32 image(false);
    // Rows stand for the destination alpha and columns for its red value, so one image holds all
    // 65536 pairs.
    image.create(SIMD::Size(256, 256));
    for (const std::uint32_t a : {1u, 2u, 64u, 127u, 128u, 200u, 254u, 255u})
        for (const std::uint32_t c : {0u, 1u, 100u, 128u, 254u, 255u}) {
            const std::uint32_t colour = argb(a, c, 255 - c, c / 2);
            for (const bool over : {true, false}) {
                // Filled afresh for each colour and direction, because the fill below works in
                // place.
                for (std::int32_t y = 0; y < 256; ++y)
                    for (std::int32_t x = 0; x < 256; ++x)
                        image.source().row(y)[x] = argb(std::uint32_t(y), std::uint32_t(x), 255 - x, x / 3);
                over ? image.fillSrcOver(colour) : image.fillDstOver(colour);
                for (std::int32_t y = 0; y < 256; ++y)
                    for (std::int32_t x = 0; x < 256; ++x) {
                        // Computed again from the position, which saves keeping a copy of the
                        // image before the fill.
                        const std::uint32_t d = argb(std::uint32_t(y), std::uint32_t(x), 255 - x, x / 3);
                        // An opaque colour laid over is a plain overwrite. The alphas in the list
                        // start at 1, so underRule never divides by 0.
                        const std::uint32_t expected =
                            over ? (a == 255 ? colour : overRule(d, colour)) : underRule(d, colour);
                        ASSERT_EQ(image.source().row(y)[x], expected)
                            << (over ? "over" : "under") << " colour " << std::hex << colour << " pixel " << d;
                        // The image already equals the expected word, so testing that word is
                        // enough: no channel may leave the range between the old value and the
                        // colour.
                        for (int shift = 0; shift < 24; shift += 8) {
                            const std::uint32_t lo = std::min(channel(d, shift), channel(colour, shift));
                            const std::uint32_t hi = std::max(channel(d, shift), channel(colour, shift));
                            ASSERT_LE(lo, channel(expected, shift));
                            ASSERT_GE(hi, channel(expected, shift));
                        }
                    }
            }
        }
}

// The pixels of each shape member, as a mask over the image.
enum class Shape { Whole, Band, Rect, Ellipse };

// Builds the expected coverage apart from the fills, with inclusive edges. A band uses only the
// rows of r, and the whole image ignores r.
Grid<std::uint8_t> coverage(Shape shape, const SIMD::Rect& r, std::int32_t w, std::int32_t h)
{
    Grid<std::uint8_t> inside(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            inside.at(x, y) =
                shape == Shape::Whole || (shape == Shape::Band && y >= r.top() && y <= r.bottom()) ||
                (shape == Shape::Rect && x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom());
    // The ellipse takes its spans from SIMD::Ellipse, so this mask tests the blending along them.
    // Their shape is pinned down by the test on rounded halves. The rectangle must lie inside the
    // image, as the spans index the mask directly.
    if (shape == Shape::Ellipse)
        for (const SIMD::ScanLine& span : SIMD::Ellipse(r).scanLines())
            for (std::int32_t x = span.left(); x <= span.right(); ++x)
                inside.at(x, span.row()) = 1;
    return inside;
}

// Maps a shape to the matching overload of either fill. It has to stay in step with coverage,
// which reads the same rectangle in the same way.
void runShape(ImageARGB32& image, Shape shape, const SIMD::Rect& r, bool over, std::uint32_t colour)
{
    switch (shape) {
    case Shape::Whole: over ? image.fillSrcOver(colour) : image.fillDstOver(colour); break;
    case Shape::Band:
        over ? image.fillSrcOver(SIMD::ScanY(r.top(), r.bottom()), colour)
             : image.fillDstOver(SIMD::ScanY(r.top(), r.bottom()), colour);
        break;
    case Shape::Rect: over ? image.fillSrcOver(r, colour) : image.fillDstOver(r, colour); break;
    case Shape::Ellipse:
        over ? image.fillSrcOver(SIMD::Ellipse(r), colour) : image.fillDstOver(SIMD::Ellipse(r), colour);
        break;
    }
}

TEST(SourceOver, ShapesAtEveryOffsetSerialAndStriped)
{
    RasterTest::Random random(1802);
    const std::vector<std::uint32_t> palette = {0u,          0xFF000000u, 0xFFFFFFFFu, 0x80402010u,
                                                0x01FFFFFFu, 0xFE123456u, 0x40C0C0C0u};
    // 150 pixels take 600 bytes and are padded to 608, leaving two spare pixels a row. 140 rows
    // are more than the 128 up to which work stays serial.
    const std::int32_t w = 150, h = 140;
    for (const Shape shape : {Shape::Whole, Shape::Band, Shape::Rect, Shape::Ellipse})
        for (const bool over : {true, false})
            for (const std::uint32_t colour : {0x80FF8040u, 0xFF204080u, 0x01020304u, 0x00FFFFFFu}) {
                std::vector<SIMD::Rect> rects;
                // Starts at each of the eight offsets in a block with changing widths: left 0
                // gives 1 pixel, left 1 gives 8, left 2 gives 2. Each rectangle has four rows.
                for (std::int32_t left = 0; left < 8; ++left)
                    rects.push_back(SIMD::Rect(left, left, left + (left * 7) % 13, left + 3));
                rects.push_back(SIMD::Rect(3, 0, 148, 139)); // 140 rows: striped when parallel
                rects.push_back(SIMD::Rect(5, 5, 5, 5));
                // This one and the next lie on either side of the limit for splitting the work.
                rects.push_back(SIMD::Rect(0, 6, 149, 133)); // 128 rows
                rects.push_back(SIMD::Rect(1, 0, 60, 128));  // 129 rows
                for (const SIMD::Rect& r : rects)
                    for (const bool parallel : {false, true}) {
                        ImageARGB32 image(parallel);
                        image.source().setParallel(parallel);
                        image.create(SIMD::Size(w, h));
                        // The stride in pixels, so that the copy and the comparison below take in
                        // the padding.
                        const std::int32_t perRow = image.source().strideBytes() / 4;
                        std::vector<std::uint32_t> before(std::size_t(perRow) * h);
                        for (auto& p : before)
                            p = palette[random() % palette.size()];
                        std::memcpy(image.source().start(), before.data(), before.size() * 4);
                        // Cleared after the pixels are set up, so that the flag tells of the fill
                        // alone.
                        image.changed() = false;
                        runShape(image, shape, r, over, colour);
                        const Grid<std::uint8_t> inside = coverage(shape, r, w, h);
                        // A colour with alpha 0 must neither write a pixel nor raise the changed
                        // flag, whatever the shape and direction.
                        const bool blends = (colour >> 24) != 0;
                        const std::string where = std::to_string(int(shape)) + (over ? " over " : " under ") +
                                                  std::to_string(r.left()) + "," + std::to_string(r.top()) + ".." +
                                                  std::to_string(r.right()) + "," + std::to_string(r.bottom()) +
                                                  (parallel ? " striped" : " serial");
                        EXPECT_EQ(image.changed(), blends) << where;
                        for (std::int32_t y = 0; y < h; ++y)
                            for (std::int32_t x = 0; x < perRow; ++x) {
                                const std::uint32_t d = before[std::size_t(y) * perRow + x];
                                // Whole rows blend their padding too; the
                                // plain fill of an opaque colour does not.
                                const bool rowShape = shape == Shape::Whole || shape == Shape::Band;
                                // The mask is only w wide, so column 0 answers for the padding of
                                // its row. That works because a whole image or a band covers its
                                // rows completely.
                                const bool in =
                                    x < w ? inside.at(x, y) != 0
                                          : rowShape && inside.at(0, y) != 0 && !(over && (colour >> 24) == 255);
                                std::uint32_t expected = d;
                                // Opaque colours laid over replace the pixel; other colours go
                                // through the scalar rule of their direction.
                                if (in && blends)
                                    expected = over ? ((colour >> 24) == 255 ? colour : overRule(d, colour))
                                                    : underRule(d, colour);
                                ASSERT_EQ(image.source().row(y)[x], expected) << where << " at " << x << "," << y;
                            }
                    }
            }
}

TEST(SourceOver, ClippedRectanglesOverEveryDestinationAlpha)
{
    // Each row holds every destination alpha once in 256 pixels, from a
    // different first alpha a row, under spread channels; every fourth row is
    // opaque, so that whole stretches take the opaque path. Rectangles of odd
    // widths from unaligned starts, clipped at the image's edges, under
    // several translucent colours; the pixels around them stay.
    const std::int32_t w = 263, h = 24;
    // Depends on the position alone, so it serves both to fill the image and to give the old pixel
    // afterwards. The factor 7 is odd, so the channel value also passes through all 256 values in
    // 256 columns.
    const auto before = [](std::int32_t x, std::int32_t y) {
        const std::uint32_t a = y % 4 == 3 ? 255u : std::uint32_t(x + 37 * y) & 255;
        const std::uint32_t v = std::uint32_t(x * 7 + y * 13) & 255;
        return argb(a, v, 255 - v, (v * 3) & 255);
    };
    // Edges are inclusive: the rectangle from column 6 to 12 is 7 pixels wide, less than a block,
    // and the one from 255 to 262 ends in the last column.
    const SIMD::Rect rects[] = {
        SIMD::Rect(0, 0, w - 1, h - 1), SIMD::Rect(1, 0, 257, 5),    SIMD::Rect(3, 2, 261, 9),
        SIMD::Rect(5, 7, 75, 8),        SIMD::Rect(7, 4, 262, 23),   SIMD::Rect(2, 11, 66, 19),
        SIMD::Rect(6, 1, 12, 22),       SIMD::Rect(255, 0, 262, 23),
    };
    ImageARGB32 image(false);
    image.create(SIMD::Size(w, h));
    for (const std::uint32_t colour : {0x01FFFFFFu, 0x02000000u, 0x7F10F080u, 0x80336699u, 0xC8FF0000u, 0xFE00FF7Fu})
        for (const SIMD::Rect& r : rects) {
            // Restored for each rectangle, or the blends of earlier ones would add up.
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x)
                    image.source().row(y)[x] = before(x, y);
            image.fillSrcOver(r, colour);
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x) {
                    const bool in = x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom();
                    const std::uint32_t d = before(x, y);
                    ASSERT_EQ(image.source().row(y)[x], in ? overRule(d, colour) : d)
                        << std::hex << "colour " << colour << std::dec << " rect " << r.left() << "," << r.top() << ".."
                        << r.right() << "," << r.bottom() << " at " << x << "," << y;
                }
        }
}

TEST(SourceOver, EllipseSpansRoundHalvesToEven)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(64, 64));
    // Everything starts at 0 and the colour is opaque, so any word other than 0 marks a covered
    // pixel.
    image.source().fill(0);
    image.fillSrcOver(SIMD::Ellipse(SIMD::Rect(0, 0, 59, 59)), 0xFF112233u);
    // Returns the first and last covered column of a row, or -1 for both when the row is
    // untouched.
    auto span = [&](std::int32_t y) {
        std::int32_t first = -1, last = -1;
        for (std::int32_t x = 0; x < 64; ++x)
            if (image.source().row(y)[x] != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return std::pair(first, last);
    };
    // Rows 24 and 35 mirror each other about the centre 29.5. Their ends fall on 0.5 and 58.5,
    // which go to the even columns 0 and 58, so the span is one column short on the right. Rows 23
    // and 25 have no halves and stay symmetric.
    EXPECT_EQ(span(24), std::pair(0, 58));
    EXPECT_EQ(span(35), std::pair(0, 58));
    EXPECT_EQ(span(23), std::pair(1, 58));
    EXPECT_EQ(span(25), std::pair(0, 59));
}

// Kept at namespace scope because the hook is a plain function and cannot capture a local
// variable.
std::vector<std::string> reports;
void collect(const char* condition, const char*, int) { reports.push_back(condition); }

TEST(SourceOver, FailedPreconditionsChangeNothing)
{
    // The earlier hook is kept and put back before the expectations run.
    const SIMD::AssertionHook previous = SIMD::setAssertionHook(&collect);
    ImageARGB32 image(false);
    image.create(SIMD::Size(10, 10));
    image.source().fill(0x80808080u);
    image.changed() = false;
    // Emptied after the setup, so that only the five calls below are counted.
    reports.clear();
    // The image has columns and rows 0 to 9. The calls fail in turn on a right edge of 10, a right
    // edge left of the left one, a bottom row of 10, and a left edge of -1.
    image.fillSrcOver(SIMD::Rect(5, 5, 10, 6), 0x80FFFFFFu);
    image.fillDstOver(SIMD::Rect(5, 5, 4, 6), 0x80FFFFFFu);
    image.fillSrcOver(SIMD::ScanY(8, 10), 0x80FFFFFFu);
    image.fillDstOver(SIMD::Ellipse(SIMD::Rect(-1, 0, 3, 3)), 0x80FFFFFFu);
    ImageARGB32 empty(false);
    // The last call fails on the image itself, which was never created.
    empty.fillSrcOver(0x80FFFFFFu);
    SIMD::setAssertionHook(previous);
    // One report for each call in call order, so none of them goes on to a second failed check.
    EXPECT_EQ(reports, (std::vector<std::string>{"isValid(rect)", "isValid(rect)", "isValid(area)", "isValid(ellipse)",
                                                 "isValid()"}));
    // A refused fill must leave the flag as well as the pixels alone.
    EXPECT_FALSE(image.changed());
    for (std::int32_t y = 0; y < 10; ++y)
        for (std::int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(image.source().row(y)[x], 0x80808080u);
}

TEST(LayerOver, UnequalSizesAndItself)
{
    RasterTest::Random random(1803);
    ImageARGB32 dst(false), src(false);
    // The two sizes overlap in 80 columns and 50 rows. The destination's last 20 columns and the
    // source's last 10 rows take no part.
    dst.create(SIMD::Size(100, 50));
    src.create(SIMD::Size(80, 60));
    const std::vector<std::uint32_t> palette = {0u, 0x80FFFFFFu, 0xFF102030u, 0x01000000u, 0x40A0B0C0u};
    // Holds the 100 visible columns of each row without padding, hence the index y x 100 + x
    // below.
    std::vector<std::uint32_t> before(100 * 50);
    for (std::int32_t y = 0; y < 50; ++y)
        for (std::int32_t x = 0; x < 100; ++x)
            dst.source().row(y)[x] = before[std::size_t(y) * 100 + x] = palette[random() % palette.size()];
    for (std::int32_t y = 0; y < 60; ++y)
        for (std::int32_t x = 0; x < 80; ++x)
            src.source().row(y)[x] = palette[random() % palette.size()];
    dst.changed() = false;
    dst.layerOver(src);
    // Unlike the fills, layerOver leaves the flag alone even though pixels have changed.
    EXPECT_FALSE(dst.changed());
    for (std::int32_t y = 0; y < 50; ++y)
        for (std::int32_t x = 0; x < 100; ++x) {
            const std::uint32_t d = before[std::size_t(y) * 100 + x];
            ASSERT_EQ(dst.source().row(y)[x], x < 80 ? layerRule(d, src.source().row(y)[x]) : d) << x << "," << y;
        }
    ImageARGB32 self(false);
    self.create(SIMD::Size(3, 1));
    self.source().row(0)[0] = argb(0, 5, 6, 7);
    self.source().row(0)[1] = argb(128, 10, 20, 30);
    self.source().row(0)[2] = argb(255, 10, 20, 30);
    // The source is the destination here. Alpha 128 over itself gives 128 + ((127 x 128 + 255) >>
    // 8) = 192, and the channels stay because their distance is 0.
    self.layerOver(self);
    EXPECT_EQ(self.source().row(0)[0], argb(0, 5, 6, 7));
    EXPECT_EQ(self.source().row(0)[1], argb(192, 10, 20, 30));
    EXPECT_EQ(self.source().row(0)[2], argb(255, 10, 20, 30));
}

TEST(LayerOver, RowsOfAnyWordsAtEveryOffsetMatchTheRule)
{
    // Whole blocks and tails at every start: random words, a third of them
    // with alpha 0 or 255, and spans that alias (a row over itself).
    RasterTest::Random random(55102);
    // One call in six gives alpha 0 and one in six alpha 255, values that plain random words would
    // seldom hit.
    const auto word = [&] {
        const std::uint32_t w = std::uint32_t(random());
        switch (random() % 6) {
        case 0: return w & 0x00FFFFFFu;
        case 1: return w | 0xFF000000u;
        default: return w;
        }
    };
    for (std::int32_t width = 1; width <= 40; ++width)
        for (std::int32_t start = 0; start < 8; ++start) {
            // 64 words are enough: a row starts at 7 at most and is at most 40 long, so at least
            // 17 words after it remain to show a stray write.
            std::vector<std::uint32_t> dst(64), src(64);
            for (std::size_t i = 0; i < 64; ++i)
                dst[i] = word(), src[i] = word();
            const std::vector<std::uint32_t> before = dst;
            LayerMemory memory;
            // The source offset runs from 7 down to 0 as start goes up. The two offsets differ by
            // an odd number each time, so the rows never share a position within a block of eight.
            layerOverRow(dst.data() + start, src.data() + 7 - start % 8, width, memory);
            for (std::int32_t i = 0; i < 64; ++i) {
                // The loop covers the whole buffer, so the words before and after the row are
                // checked to be unchanged.
                const bool inside = i >= start && i < start + width;
                ASSERT_EQ(dst[i], inside ? layerRule(before[i], src[i - start + 7 - start % 8]) : before[i])
                    << "width " << width << " start " << start << " pixel " << i;
            }
            std::vector<std::uint32_t> self = before;
            // Both pointers are the same, so each source word must be read before its place is
            // written. The memory of the previous call is used again, which shows that its
            // leftovers do not affect a new row.
            layerOverRow(self.data() + start, self.data() + start, width, memory);
            for (std::int32_t i = start; i < start + width; ++i)
                ASSERT_EQ(self[i], layerRule(before[i], before[i])) << "itself, width " << width;
            // The fills' spans over the same words with a translucent colour.
            for (const std::uint32_t colour : {0x80336699u, 0x01FFFFFFu, 0xFE000000u}) {
                std::vector<std::uint32_t> over = before, under = before;
                // The spans take a start and an exclusive end, where layerOverRow takes a start
                // and a width.
                sourceOverSpan(over.data() + start, over.data() + start + width, colour);
                destinationOverSpan(under.data() + start, under.data() + start + width, colour);
                for (std::int32_t i = 0; i < 64; ++i) {
                    const bool inside = i >= start && i < start + width;
                    ASSERT_EQ(over[i], inside ? overRule(before[i], colour) : before[i]) << std::hex << colour;
                    ASSERT_EQ(under[i], inside ? underRule(before[i], colour) : before[i]) << std::hex << colour;
                }
            }
        }
}

TEST(LayerOver, EveryAlphaPairAndDifferenceOverAndUnder)
{
    // Each source alpha over rows holding every destination alpha with every
    // difference, downwards in red, upwards in green, both ways in blue; the
    // layer rows, the over-fill spans (alpha 1 .. 254) and the under-fill
    // spans (1 .. 255) start off the block grid and end in a tail.
    std::vector<std::uint32_t> before(256 * 256 + 2);
    // The index is shifted by one, so the first and last words stay 0 as guards. The high byte of
    // i is the alpha and the low byte the channel value.
    for (std::uint32_t i = 0; i < 256 * 256; ++i) {
        const std::uint32_t v = i & 255;
        before[i + 1] = argb(i >> 8, v, 255 - v, v);
    }
    for (std::uint32_t a = 0; a <= 255; ++a) {
        // Against red v the distance down to 0 is v, and against green 255 - v the distance up to
        // 255 is v as well, so both directions meet each distance from 0 to 255.
        const std::uint32_t colour = argb(a, 0, 255, 128);
        // The over-fill spans are called only for alphas 1 to 254; the layer row takes all 256.
        const bool fills = a != 0 && a != 255;
        std::vector<std::uint32_t> layer = before, fill = before, under = before;
        const std::vector<std::uint32_t> source(before.size(), colour);
        LayerMemory memory;
        layerOverRow(layer.data() + 1, source.data() + 1, 256 * 256, memory);
        if (fills)
            sourceOverSpan(fill.data() + 1, fill.data() + 1 + 256 * 256, colour);
        // Alpha 0 is left out because underRule would divide by 0 on a transparent destination.
        if (a != 0)
            destinationOverSpan(under.data() + 1, under.data() + 1 + 256 * 256, colour);
        for (std::size_t i = 1; i <= 256 * 256; ++i) {
            const std::uint32_t expected = layerRule(before[i], colour);
            ASSERT_EQ(layer[i], expected) << "alpha " << a << " over " << std::hex << before[i];
            // For these alphas the fill must agree with the layer exactly, so the same expected
            // word serves both.
            if (fills) {
                ASSERT_EQ(fill[i], expected) << "fill alpha " << a << " over " << std::hex << before[i];
            }
            if (a != 0) {
                ASSERT_EQ(under[i], underRule(before[i], colour))
                    << "alpha " << a << " under " << std::hex << before[i];
            }
        }
        // The guard words beside the spans: index 0 comes before the first pixel, and back() is
        // the one after the last.
        ASSERT_EQ(layer[0], 0u);
        ASSERT_EQ(fill.back(), 0u);
        ASSERT_EQ(under.back(), 0u);
    }
}

TEST(LayerOver, OpaqueDestinationBlocksMatchTheRule)
{
    // Destinations whose blended pixels are all opaque, with transparent
    // pixels (and transparent source words) among them: whole blocks take
    // the opaque rounding only, blocks with one translucent pixel the other.
    RasterTest::Random random(7301);
    // The first pass has no translucent pixel at all; the second puts one of alpha 128 at every
    // thirteenth place.
    for (const std::uint32_t translucentEvery : {0u, 13u}) {
        // Starting at index 1 leaves 202 pixels, which is 25 blocks of eight and a tail of 2.
        std::vector<std::uint32_t> dst(203), src(203);
        for (std::size_t i = 0; i < dst.size(); ++i) {
            const std::uint32_t w = std::uint32_t(random());
            // Every eleventh pixel is transparent and takes the source word, in the middle of
            // opaque neighbours.
            dst[i] = i % 11 == 3 ? w & 0x00FFFFFFu : w | 0xFF000000u;
            // The test against 0 comes first, because the remainder by 0 is undefined. Where both
            // patterns meet, the translucent pixel wins.
            if (translucentEvery != 0 && i % translucentEvery == 5)
                dst[i] = (w & 0x00FFFFFFu) | 0x80000000u;
            // The step of 7 differs from 11 and 13, so transparent source words fall on each kind
            // of destination in turn.
            src[i] = i % 7 == 2 ? std::uint32_t(random()) & 0x00FFFFFFu : std::uint32_t(random());
        }
        const std::vector<std::uint32_t> before = dst;
        LayerMemory memory;
        layerOverRow(dst.data() + 1, src.data() + 1, std::int32_t(dst.size()) - 1, memory);
        for (std::size_t i = 1; i < dst.size(); ++i)
            ASSERT_EQ(dst[i], layerRule(before[i], src[i])) << "pixel " << i << " every " << translucentEvery;
    }
}

TEST(LayerOver, SourcesOverOneOddPixelAmongOpaqueOnes)
{
    // Runs of opaque pixels with at most one pixel of another alpha in each
    // stretch of 64 (the spans choose their opaque path for 64 pixels at a
    // time), at a different place in each, one stretch all opaque, then a
    // block and a tail. Opaque and translucent source words, and the fills'
    // colours, at an unaligned start.
    RasterTest::Random random(8807);
    // The value 255 makes the odd pixel opaque too, which gives rows that are opaque throughout.
    const std::uint32_t oddAlphas[] = {0, 1, 128, 254, 255};
    for (const std::uint32_t odd : oddAlphas)
        for (const std::uint32_t sourceAlpha : {255u, 254u, 128u, 1u, 0u})
            for (const std::int32_t start : {0, 3}) {
                // Ten stretches of 64, one block of 8 and a tail of 5, 653 pixels in all.
                const std::int32_t width = 64 * 10 + 8 + 5;
                std::vector<std::uint32_t> dst(std::size_t(start + width + 1)), src(dst.size());
                for (std::size_t i = 0; i < dst.size(); ++i) {
                    const std::uint32_t w = std::uint32_t(random()) & 0x00FFFFFFu;
                    // Before the start this subtraction wraps to a huge value, so the line below
                    // has to test i against start as well.
                    const std::size_t at = i - std::size_t(start), stretch = at / 64;
                    // The odd pixel moves on by 7 from stretch to stretch, from place 0 to place
                    // 56. Stretch 9 and everything after it stay opaque.
                    const bool isOdd = i >= std::size_t(start) && stretch < 9 && at % 64 == stretch * 7;
                    dst[i] = w | (isOdd ? odd : 255u) << 24;
                    src[i] = (std::uint32_t(random()) & 0x00FFFFFFu) | sourceAlpha << 24;
                }
                const std::vector<std::uint32_t> before = dst;
                LayerMemory memory;
                layerOverRow(dst.data() + start, src.data() + start, width, memory);
                for (std::int32_t i = start; i < start + width; ++i)
                    ASSERT_EQ(dst[std::size_t(i)], layerRule(before[std::size_t(i)], src[std::size_t(i)]))
                        << "odd alpha " << odd << " source alpha " << sourceAlpha << " pixel " << i;
                // The layer row takes any source alpha, while the fill spans are tested with
                // translucent colours only.
                if (sourceAlpha == 0 || sourceAlpha == 255)
                    continue;
                // Any source word would do, since they all have the alpha of this round, which is
                // 1, 128 or 254 here.
                const std::uint32_t colour = src[0];
                std::vector<std::uint32_t> over = before;
                sourceOverSpan(over.data() + start, over.data() + start + width, colour);
                for (std::int32_t i = start; i < start + width; ++i)
                    ASSERT_EQ(over[std::size_t(i)], overRule(before[std::size_t(i)], colour))
                        << "fill: odd alpha " << odd << " colour alpha " << sourceAlpha << " pixel " << i;
            }
}

TEST(SourceOver, SpansOfTranslucentAndOpaqueStretches)
{
    // Stretches of 64 pixels, each all opaque (O) or of mixed alphas (T),
    // in the orders that start, end and break a walk over translucent
    // stretches, from the span's start or shifted off the stretches' grid,
    // with tails of no pixel to more than a block.
    RasterTest::Random random(6421);
    const char* const orders[] = {"T", "TT", "TTTO", "OTTT", "TOTT", "TTOT", "OTOTO", "TTTTT"};
    for (const char* const order : orders)
        for (const std::int32_t shift : {0, 1, 63})
            for (const std::int32_t tail : {0, 1, 8, 13})
                for (const std::uint32_t colour : {0x80336699u, 0x01FFFFFFu, 0xFE00FF7Fu}) {
                    const std::int32_t stretches = std::int32_t(std::strlen(order));
                    // The longest order has five stretches, so a span has between 64 and 333
                    // pixels.
                    const std::int32_t width = 64 * stretches + tail;
                    const std::int32_t start = 5;
                    // Five words before the span and three after it must come through unchanged.
                    std::vector<std::uint32_t> pixels(std::size_t(start + width + 3));
                    for (std::size_t i = 0; i < pixels.size(); ++i) {
                        // The position within the pattern, which begins shift pixels into the
                        // span. With a shift of 63, each stretch counted from the span's start
                        // holds just one pixel of its own letter and 63 of the one before.
                        const std::int32_t at = std::int32_t(i) - start - shift;
                        // The test for at >= 0 is needed because division rounds towards 0: -5 /
                        // 64 is 0 and would count as the first stretch. Past the last letter the
                        // words stay random.
                        const bool opaque = at >= 0 && at / 64 < stretches && order[at / 64] == 'O';
                        const std::uint32_t w = std::uint32_t(random());
                        pixels[i] = opaque ? w | 0xFF000000u : w;
                    }
                    const std::vector<std::uint32_t> before = pixels;
                    sourceOverSpan(pixels.data() + start, pixels.data() + start + width, colour);
                    for (std::size_t i = 0; i < pixels.size(); ++i) {
                        const bool in = std::int32_t(i) >= start && std::int32_t(i) < start + width;
                        ASSERT_EQ(pixels[i], in ? overRule(before[i], colour) : before[i])
                            << order << " shift " << shift << " tail " << tail << std::hex << " colour " << colour
                            << std::dec << " pixel " << i;
                    }
                }
}

TEST(CheckerFill, CellsStripesAndPremultipliedColours)
{
    const std::uint32_t first = 0xFF111111u, second = 0x80FF8040u;
    // Sizes below 1 count as 1, so 0 and -2 must give the same pattern as 1.
    for (const std::int32_t cell : {8, 6, 4, 3, 1, 0, -2})
        for (const bool parallel : {false, true})
            for (const bool premultiplied : {false, true}) {
                ImageARGB32 image(parallel);
                image.source().setParallel(parallel);
                // 133 rows exceed the limit of 128, so the parallel image can really be split. The
                // 131 columns are padded to 136.
                image.create(SIMD::Size(131, 133));
                // Must be set before the fill, which reads the flag to decide whether the colours
                // are to be premultiplied.
                image.premultiplied() = premultiplied;
                image.changed() = false;
                // Both entry points must write the same pattern, so the choice between them does
                // not enter the expected value.
                parallel ? image.fillChecker(first, second, cell) : image.fillCheckerSerial(first, second, cell);
                EXPECT_TRUE(image.changed());
                const std::int32_t c = cell < 1 ? 1 : cell;
                const std::uint32_t one = first;
                // At alpha 128 the channels 255, 128 and 64 scale to 128, 64 and 32. The first
                // colour is opaque and stays the same in both forms.
                const std::uint32_t two = premultiplied ? argb(128, 128, 64, 32) : second;
                const std::int32_t perRow = image.source().strideBytes() / 4;
                // A pixel takes the first colour when both coordinates lie in the same half of
                // their period. For cell 3 at x = 4, y = 1, 4 % 6 is not below 3 but 1 % 6 is, so
                // it takes the second. The padding carries the pattern on.
                for (std::int32_t y = 0; y < 133; ++y)
                    for (std::int32_t x = 0; x < perRow; ++x)
                        ASSERT_EQ(image.source().row(y)[x], ((x % (2 * c) < c) == (y % (2 * c) < c)) ? one : two)
                            << "cell " << cell << " at " << x << "," << y;
            }
    ImageARGB32 empty(false);
    // An image that was never created is passed over without an exception, and its flag stays
    // down.
    empty.fillChecker(first, second, 8);
    EXPECT_FALSE(empty.changed());
}

TEST(FillAll, BandsColumnsAndTheRefusedSplit)
{
    struct Case {
        std::int32_t bands;
        bool parallel, premultiplied;
        bool writes;
    };
    // A band count below 1 is refused only when the fill is parallel; the serial fill writes even
    // with 0. The counts 100 and 150 give one band a row and more bands than rows, and both still
    // fill the image.
    const Case cases[] = {
        {3, true, false, true},  {100, true, false, true}, {150, true, false, true}, {3, false, true, true},
        {0, true, false, false}, {-2, true, false, false}, {0, false, false, true},
    };
    const std::uint32_t colour = argb(128, 255, 128, 64);
    for (const Case& c : cases) {
        ImageARGB32 image(true);
        image.source().setParallel(true);
        image.create(SIMD::Size(13, 100));
        // row(100) is the end of the block, so this sets the padding too and lets the check below
        // see whether it was kept.
        std::fill(image.source().row(0), image.source().row(100), 0x11111111u);
        image.premultiplied() = c.premultiplied;
        image.changed() = false;
        image.fillAll(colour, c.bands, c.parallel);
        // The colour is given in straight form and must be stored premultiplied when the image is
        // flagged so.
        const std::uint32_t written = c.premultiplied ? argb(128, 128, 64, 32) : colour;
        const std::int32_t perRow = image.source().strideBytes() / 4;
        EXPECT_EQ(image.changed(), c.writes) << c.bands;
        // 13 columns take 52 bytes, padded to 64, so each row has three spare pixels. Unlike the
        // checker, this fill stops at the width and leaves them alone.
        for (std::int32_t y = 0; y < 100; ++y)
            for (std::int32_t x = 0; x < perRow; ++x)
                ASSERT_EQ(image.source().row(y)[x], x < 13 && c.writes ? written : 0x11111111u)
                    << c.bands << " bands at " << x << "," << y;
    }
}

} // namespace
