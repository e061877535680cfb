// The rotations of ARGB and 8-bit images at every level against one scalar
// reference (rotation_reference.h): every type, angles at and near the
// right angles, odd sizes, one-pixel sources, with and without expand, in
// place, serial against striped; the worked values, the errors and the
// mended faults.
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"
#include "rotation_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;
using RasterTest::Grid;
using RotationTest::rotated;

// The type numbers the dispatching entries accept. The gaps count too: ErrorsInTheirOrder passes
// 0, 2, 7 and 10 and expects each to be refused. A number added here also needs its row in
// typeStripes, or the map tests leave it out.
constexpr int allTypes[] = {1, 3, 4, 5, 6, 9};

template <class Image, class Pixel>
void fill(Image& image, const Grid<Pixel>& grid)
{
    // The image takes the grid's size first, since store writes into the buffer that source() then
    // describes.
    image.create(SIMD::Size(grid.width, grid.height));
    RasterTest::store(grid, image.source());
}

// Draws from the caller's generator, so a fixed seed repeats the same pixels on each run while
// successive grids in one sweep still differ. Alpha bytes are random as well, not just the
// colours.
template <class Pixel>
Grid<Pixel> randomGrid(RasterTest::Random& random, int w, int h)
{
    Grid<Pixel> grid(w, h);
    for (auto& p : grid.pixels)
        p = Pixel(random());
    return grid;
}

// dst = src rotated through the type's dispatching entry.
void rotateInto(ImageARGB32& dst, const ImageARGB32& src, float angle, int type, bool expand, std::uint32_t bg)
{
    rotate(dst, src, angle, RotateType(type), expand, bg);
}
void rotateInto(Image8& dst, const Image8& src, float angle, int type, bool expand, std::uint8_t bg)
{
    dst.rotate8(src, angle, RotateType(type), expand, bg);
}

// Builds the set-up from the normalised angle and the source's own stride, then lets the scalar
// reference sample the grid with it. The expected pixels thus rest on buildRotationSetup; the
// tests with literal pixels and index formulas below check the direction and placement without it.
template <class Image, class Pixel>
Grid<Pixel> referenceOf(const Grid<Pixel>& grid, const Image& src, float angle, int type, bool expand, Pixel bg)
{
    RotationSetup setup;
    buildRotationSetup(setup, normalisedAngle(angle), SIMD::Size(grid.width, grid.height), expand,
                       src.source().stridePixels());
    return rotated(grid, setup, type, bg);
}

// Runs 7 sizes x 15 angles x 2 expand settings x 6 types, 1260 rotations for each pixel format.
// The first mismatch ends the sweep, and the trace names its size, angle, expand and type.
template <class Image, class Pixel>
void sweepAgainstReference(Pixel background)
{
    RasterTest::Random random(21);
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {1, 7}, {9, 1}, {2, 2}, {33, 17}, {70, 45}, {140, 131}};
    const float angles[] = {0.01f, 1.5f, 30, 45, 89.99f, 90, 90.01f, 135, 180, 200.5f, 270, 300, -30, 359.9f, 720};
    for (const auto& [w, h] : sizes) {
        const Grid<Pixel> grid = randomGrid<Pixel>(random, w, h);
        Image src(true);
        fill(src, grid);
        for (float angle : angles)
            for (bool expand : {false, true})
                for (int type : allTypes) {
                    SCOPED_TRACE(::testing::Message()
                                 << w << "x" << h << " angle " << angle << " expand " << expand << " type " << type);
                    const Grid<Pixel> expected = referenceOf(grid, src, angle, type, expand, background);
                    // A new destination for each rotation, so its size and its changed flag can
                    // come from this call alone.
                    Image dst(true);
                    rotateInto(dst, src, angle, type, expand, background);
                    ASSERT_EQ(RasterTest::load(dst.source()), expected);
                    EXPECT_TRUE(dst.changed());
                    // Of the sizes above, 70 x 45 (3150 pixels) and 140 x 131 (18340) pass this
                    // limit; 33 x 17 (561) does not.
                    if (w * h > 1000) {
                        // One stripe on the calling thread gives the same.
                        RasterTest::WorkerCount one(1);
                        Image serial(true);
                        rotateInto(serial, src, angle, type, expand, background);
                        EXPECT_EQ(RasterTest::load(serial.source()), expected);
                    }
                }
    }
}

// The background's alpha byte is 0. QuarterTurnOntoTheSourceSizeTakesTheBackgroundOutside shows
// that rotate writes such a background with alpha 0xFF, so the reference has to do the same to
// match.
TEST(Rotate, ArgbEveryTypeMatchesTheReference) { sweepAgainstReference<ImageARGB32, std::uint32_t>(0x00FFFFFFu); }

// 200 lies away from both 0 and 255, so a background weighed wrongly can show as too dark or too
// bright instead of vanishing in a clamp.
TEST(Rotate, EightBitEveryTypeMatchesTheReference) { sweepAgainstReference<Image8, std::uint8_t>(std::uint8_t(200)); }

// A set-up of the given inverse map {xx, xy, tx, yx, yy, ty} and sizes with
// no edge lines: every column of every row is interior, so blocks start at
// column 0 and the row ends in a tail of single pixels.
void mapSetup(RotationSetup& s, SIMD::Size src, SIMD::Size dst, std::int32_t stride, const float (&map)[6])
{
    using C = RotationSetup;
    // Fills in everything the map does not cover, such as the source size and stride. The 30
    // degrees do not matter in the end: the coefficients, target size and edges that follow from
    // them are all replaced below, so this call has to come first.
    buildRotationSetup(s, 30, src, false, stride);
    s.invXX = map[0], s.invXY = map[1], s.invTX = map[2], s.invYX = map[3], s.invYY = map[4], s.invTY = map[5];
    // Lists the coefficient rows in the same order as map, so index i means the same coefficient
    // in both. Reordering one list without the other would swap coefficients in the vector copies
    // but not in the scalar ones.
    const int lanes[6] = {C::InvXX, C::InvXY, C::InvTX, C::InvYX, C::InvYY, C::InvTY};
    for (int i = 0; i < 6; ++i)
        for (int lane = 0; lane < 8; ++lane) {
            // Each coefficient exists three times: as a scalar, in four lanes and in eight lanes.
            // All copies must agree, or pixels done in blocks and pixels done singly would sample
            // different source positions within one row.
            s.coef8[lanes[i]][lane] = map[i];
            if (lane < 4)
                s.coef4[lanes[i]][lane] = map[i];
        }
    // Replaces the size that the 30 degree set-up worked out, so a test can pick any row width
    // regardless of the source.
    s.dstSize = dst;
    s.edges = RotatedEdges();
}

using Stripes32 = void (*)(ImageARGB32&, const ImageARGB32&, const RotationSetup&, const std::uint32_t&);
using Stripes8 = void (*)(Image8&, const Image8&, const RotationSetup&, const std::uint8_t&);
// Ties a type number to its stripe function for each pixel format. The runStripes overloads pick
// the member from the image type, which lets one test template serve both formats.
struct TypeStripes {
    int type;
    Stripes32 argb;
    Stripes8 eightBit;
};
// The first row must stay type 1: bilinearBlockOrderMatchesTheReference runs typeStripes[0] and
// compares it with the reference for type 1.
constexpr TypeStripes typeStripes[] = {
    {1, rotateStripesType1, rotate8StripesType1}, {3, rotateStripesType3, rotate8StripesType3},
    {4, rotateStripesType4, rotate8StripesType4}, {5, rotateStripesType5, rotate8StripesType5},
    {6, rotateStripesType6, rotate8StripesType6}, {9, rotateStripesType9, rotate8StripesType9},
};
// Calls the stripes directly, past the angle handling and type check of rotate, so a hand-made map
// reaches the kernel unchanged. The background is 0 in both overloads and must equal the Pixel(0)
// the callers give the reference.
void runStripes(const TypeStripes& t, ImageARGB32& dst, const ImageARGB32& src, const RotationSetup& s)
{
    t.argb(dst, src, s, 0);
}
void runStripes(const TypeStripes& t, Image8& dst, const Image8& src, const RotationSetup& s)
{
    t.eightBit(dst, src, s, 0);
}

// Runs every map at every width through all six types and compares with the scalar reference,
// using the very set-up the stripes received.
template <class Image, class Pixel>
void mapsMatchTheReference()
{
    // Maps whose positions make the block path's exact cases: whole columns
    // (distances exactly 0, 1 and 2), row fractions in eighths (the pixels
    // of a pair k, k + 4 weigh a row 0 and not), fractions that round to 1
    // or whose distances round to 1 and 2, and taps clamped on every side.
    struct Map {
        const char* name;
        float map[6];
        int srcWidth, srcHeight, dstHeight;
    };
    // In the second map the source x is 0.125 * x - 3, running from -3 to 8.75 at width 95 over
    // columns 0 .. 8, and y is 9 - 0.5 * y, from 9 down to -1.5 over rows 0 .. 6, so all four
    // sides are passed. In the third, y = -1e-9 floors to -1 and its fraction, 1 - 1e-9, rounds to
    // 1.0f.
    const Map maps[] = {
        {"whole columns, rows in eighths", {1, 0, 0, 0.125f, 1, 0}, 40, 30, 9},
        {"magnified past every side", {0.125f, 0, -3, 0, -0.5f, 9}, 9, 7, 22},
        {"just off whole positions", {0.99999994f, 0, 1e-9f, 0, 0, -1e-9f}, 40, 5, 3},
        {"slanted, half steps", {0.5f, 0.25f, -0.5f, -0.25f, 0.5f, 3}, 40, 30, 9},
    };
    RasterTest::Random random(31);
    for (const Map& m : maps) {
        const Grid<Pixel> grid = randomGrid<Pixel>(random, m.srcWidth, m.srcHeight);
        Image src(false);
        fill(src, grid);
        // Counted in blocks of eight lanes: 5 is a tail alone, 8 one block, 15 a block and 7
        // singles, 32 four blocks, 37 four and 5 singles, 95 eleven and 7. The second map passes
        // the right side of its source at width 95 only.
        for (int width : {5, 8, 15, 32, 37, 95})
            for (const TypeStripes& t : typeStripes) {
                SCOPED_TRACE(::testing::Message() << m.name << " width " << width << " type " << t.type);
                RotationSetup s;
                mapSetup(s, SIMD::Size(m.srcWidth, m.srcHeight), SIMD::Size(width, m.dstHeight),
                         src.source().stridePixels(), m.map);
                Image dst(false);
                runStripes(t, dst, src, s);
                ASSERT_EQ(RasterTest::load(dst.source()), rotated(grid, s, t.type, Pixel(0)));
            }
    }
}

TEST(Rotate, BlocksAndTailsOfExactPositionsMatchTheReference)
{
    mapsMatchTheReference<ImageARGB32, std::uint32_t>();
    mapsMatchTheReference<Image8, std::uint8_t>();
}

// One position for every pixel whose bilinear total is 110.5 when added
// p00, p10, p01, p11 (single pixels) and 110.500008 when added p10, p11,
// p00, p01 (blocks): a block that keeps the single order, or any other,
// rounds differently even without fused multiply-adds.
template <class Image, class Pixel>
void bilinearBlockOrderMatchesTheReference(Pixel (*of)(int))
{
    Grid<Pixel> grid(5, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            grid.at(x, y) = of(0);
    // At x = 2.364, y = 3.825 the weights are about 0.111, 0.064, 0.525 and 0.300, so the total is
    // 28.31 + 6.23 + 35.70 + 40.26 = 110.50. That is on the edge between 110 and 111, where the
    // last bit of the sum decides. The other pixels are 0, so a tap from a wrong place shows too.
    grid.at(2, 3) = of(255), grid.at(3, 3) = of(98), grid.at(2, 4) = of(68), grid.at(3, 4) = of(134);
    Image src(false);
    fill(src, grid);
    // Width 8 is a single eight-lane block; 37 and 95 also leave a tail, so both orders of adding
    // occur in one row although each pixel has the same position.
    for (int width : {8, 37, 95}) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        RotationSetup s;
        // The four factors of x and y are 0, which leaves the two offsets as the source position
        // of each destination pixel.
        mapSetup(s, SIMD::Size(5, 6), SIMD::Size(width, 2), src.source().stridePixels(),
                 {0, 0, 2.36401987f, 0, 0, 3.8254199f});
        Image dst(false);
        runStripes(typeStripes[0], dst, src, s);
        ASSERT_EQ(RasterTest::load(dst.source()), rotated(grid, s, 1, Pixel(0)));
    }
}

TEST(Rotate, BilinearBlocksAddInTheirOwnOrder)
{
    // The ARGB value is repeated in all four bytes, so each channel meets the same rounding case.
    bilinearBlockOrderMatchesTheReference<ImageARGB32, std::uint32_t>(
        [](int v) { return std::uint32_t(v) * 0x01010101u; });
    bilinearBlockOrderMatchesTheReference<Image8, std::uint8_t>([](int v) { return std::uint8_t(v); });
}

// Expand is on, so the rotated size differs from the source: at 90 degrees 150 x 133 becomes 133 x
// 150. In place, the result cannot simply go over the pixels still being read.
template <class Image, class Pixel>
void inPlaceMatchesIntoAnother()
{
    RasterTest::Random random(5);
    const Grid<Pixel> grid = randomGrid<Pixel>(random, 150, 133);
    for (int type : allTypes)
        for (float angle : {1.5f, 30.0f, 90.0f}) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " angle " << angle);
            // Filled again on each pass, because the in-place rotation below replaces the pixels.
            Image src(true);
            fill(src, grid);
            Image other(true);
            // Has to run before the in-place call, while src still holds the unrotated grid.
            rotateInto(other, src, angle, type, true, Pixel(0xFFFFFFFFu));
            rotateInto(src, src, angle, type, true, Pixel(0xFFFFFFFFu));
            EXPECT_EQ(RasterTest::load(src.source()), RasterTest::load(other.source()));
            EXPECT_TRUE(src.changed());
        }
}

TEST(Rotate, InPlaceEqualsIntoAnotherImage)
{
    inPlaceMatchesIntoAnother<ImageARGB32, std::uint32_t>();
    inPlaceMatchesIntoAnother<Image8, std::uint8_t>();
}

// Packs the channels with blue in the lowest byte and alpha in the highest, so bgra(255, 0, 0,
// 255) is 0xFF0000FF, opaque blue.
std::uint32_t bgra(int b, int g, int r, int a) { return std::uint32_t(b | g << 8 | r << 16 | a << 24); }

TEST(Rotate, TwoByTwoBilinearTable)
{
    // Black and blue on top, green and red below. Each colour channel is 255 in one pixel and 0 in
    // the other three, so a result channel shows the weight of one source pixel plus the share of
    // the white background.
    const Grid<std::uint32_t> grid = [] {
        Grid<std::uint32_t> g(2, 2);
        g.at(0, 0) = bgra(0, 0, 0, 255), g.at(1, 0) = bgra(255, 0, 0, 255);
        g.at(0, 1) = bgra(0, 255, 0, 255), g.at(1, 1) = bgra(0, 0, 255, 255);
        return g;
    }();
    ImageARGB32 src(false);
    fill(src, grid);
    ImageARGB32 dst(false);
    rotateType1(dst, src, 45, true, 0x00FFFFFFu);
    // The centre weighs all four pixels equally, and 255 / 4 = 63.75 rounds to 64 in each colour.
    // The corners lie mostly outside the square and so come out nearly white.
    const std::uint32_t at45[9] = {bgra(233, 244, 233, 255), bgra(95, 95, 95, 255),  bgra(244, 233, 233, 255),
                                   bgra(95, 255, 95, 255),   bgra(64, 64, 64, 255),  bgra(255, 95, 95, 255),
                                   bgra(233, 244, 244, 255), bgra(95, 95, 255, 255), bgra(244, 233, 244, 255)};
    ASSERT_EQ(dst.source().width(), 3);
    ASSERT_EQ(dst.source().height(), 3);
    // The table holds the values of the fused multiply-add levels. Elsewhere the intermediate
    // rounding differs, so a channel may be off by one.
    const bool fused = RotationTest::fusedLevel();
    for (int i = 0; i < 9; ++i)
        for (int c = 0; c < 4; ++c) {
            const int got = int(*dst.source().pixel(i % 3, i / 3) >> (8 * c) & 0xFF);
            const int want = int(at45[i] >> (8 * c) & 0xFF);
            if (fused)
                EXPECT_EQ(got, want) << "pixel " << i << " channel " << c;
            else
                EXPECT_NEAR(got, want, 1) << "pixel " << i << " channel " << c;
        }
    // A clockwise quarter turn: the left column, read from the bottom up, becomes the top row, so
    // green, black stand over red, blue. The same dst shrinks here from 3 x 3 to 2 x 2.
    rotateType1(dst, src, 90, true, 0x00FFFFFFu);
    EXPECT_EQ(RasterTest::load(dst.source()).pixels,
              (std::vector<std::uint32_t>{bgra(0, 255, 0, 255), bgra(0, 0, 0, 255), bgra(0, 0, 255, 255),
                                          bgra(255, 0, 0, 255)}));
}

TEST(Rotate, QuarterTurnsAndHalfTurnsAreExact)
{
    RasterTest::Random random(9);
    const Grid<std::uint32_t> grid = randomGrid<std::uint32_t>(random, 100, 50);
    ImageARGB32 src(true);
    fill(src, grid);
    // The B-spline (type 4) smooths even at whole positions.
    for (int type : {1, 3, 5, 6, 9}) {
        ImageARGB32 dst(true);
        rotate(dst, src, 90, RotateType(type), true, 0);
        ASSERT_EQ(dst.source().width(), 50);
        ASSERT_EQ(dst.source().height(), 100);
        // Pixel (0, 0) comes from (0, 49), the bottom left of the source, and (49, 0) from (0, 0),
        // its top left: a clockwise turn, checked by index without the reference.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(*dst.source().pixel(x, y), grid.at(y, 49 - x)) << "type " << type;
        // Angles a whole turn apart must give identical pixels: -90 against 270 and then 450
        // against 90. dst still holds the 90 degree result for the second pair, so it must not be
        // reused in between.
        ImageARGB32 same(true);
        rotate(same, src, -90, RotateType(type), true, 0);
        ImageARGB32 other(true);
        rotate(other, src, 270, RotateType(type), true, 0);
        EXPECT_EQ(RasterTest::load(same.source()), RasterTest::load(other.source()));
        rotate(same, src, 450, RotateType(type), true, 0);
        EXPECT_EQ(RasterTest::load(same.source()), RasterTest::load(dst.source()));
    }
    // 8-bit half turns are exact at every type but 4, whose weights smooth.
    const Grid<std::uint8_t> grid8 = randomGrid<std::uint8_t>(random, 37, 21);
    Image8 src8(false);
    fill(src8, grid8);
    for (int type : {1, 3, 5, 6, 9}) {
        Image8 dst8(false);
        dst8.rotate8(src8, 180, RotateType(type), false, 0);
        // Both coordinates are mirrored. With odd sides the middle pixel (18, 10) maps onto
        // itself.
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(*dst8.source().pixel(x, y), grid8.at(36 - x, 20 - y)) << "type " << type;
    }
}

TEST(Rotate, BSplineSmoothsASinglePixel)
{
    Grid<std::uint32_t> grid(5, 5, 0);
    grid.at(2, 2) = 0xFFFFFFFFu;
    ImageARGB32 src(false);
    fill(src, grid);
    ImageARGB32 dst(false);
    rotateType4(dst, src, 180, false, 0);
    // At a whole position the cubic B-spline weighs the neighbours 1/6, 4/6, 1/6 along each axis.
    // The centre keeps 4/9 of 255 = 113.3, a side neighbour gets 1/9 = 28.3 and a diagonal one
    // 1/36 = 7.1, rounded to 113, 28 and 7.
    EXPECT_EQ(*dst.source().pixel(2, 2), 113u * 0x01010101u);
    EXPECT_EQ(*dst.source().pixel(1, 2), 28u * 0x01010101u);
    EXPECT_EQ(*dst.source().pixel(1, 1), 7u * 0x01010101u);
}

TEST(Rotate, QuarterTurnOntoTheSourceSizeTakesTheBackgroundOutside)
{
    // 100 x 50 at 90 degrees without expand: the rotated image covers
    // columns 25 .. 74; the rest is background at every type and level.
    Grid<std::uint32_t> grid(100, 50, 0xFF102030u);
    ImageARGB32 src(false);
    fill(src, grid);
    Grid<std::uint8_t> grid8(100, 50, 7);
    Image8 src8(false);
    fill(src8, grid8);
    for (int type : allTypes) {
        ImageARGB32 dst(false);
        rotate(dst, src, 90, RotateType(type), false, 0x00ABCDEFu);
        Image8 dst8(false);
        dst8.rotate8(src8, 90, RotateType(type), false, 255);
        // Columns 24 and 75, next to the image's border, are left out of the list; 23 and 76 are
        // the nearest ones checked.
        for (int y = 0; y < 50; ++y)
            for (int x : {0, 10, 23, 76, 90, 99}) {
                // The colour is the caller's, but the alpha byte comes out as 0xFF although 0 was
                // passed.
                EXPECT_EQ(*dst.source().pixel(x, y), 0xFFABCDEFu) << type << " " << x << "," << y;
                // 254 is accepted as well as 255, unlike the exact comparison for ARGB.
                EXPECT_GE(*dst8.source().pixel(x, y), 254) << type << " " << x << "," << y;
            }
        // The source has one colour, so any weights that sum to 1 must give it back, those of type
        // 4 included. The border columns 25 and 74 are left out.
        for (int x = 26; x <= 73; ++x) {
            EXPECT_EQ(*dst.source().pixel(x, 25), 0xFF102030u);
            EXPECT_EQ(*dst8.source().pixel(x, 25), 7);
        }
    }
}

TEST(Rotate, ErrorsInTheirOrder)
{
    // These images are shared by all the cases through reference captures, so the checks after the
    // loop cover the whole table.
    ImageARGB32 empty(false), dst(false);
    Image8 empty8(false), dst8(false);
    // text is the complete message expected from run; an empty text stands for a call that throws
    // nothing.
    struct Case {
        std::function<void()> run;
        std::string text;
    };
    // The rows fix the order of the checks. Type 7 at angle 0 is refused, so the type is checked
    // before the angle; type 3 at angle 0 passes with an empty source, so the angle is checked
    // before the source. The number in a src.isNull message differs by type and shows which branch
    // refused.
    const std::vector<Case> cases = {
        {[&] { rotate(dst, empty, 30, RotateType(2), true, 0); }, "rotate (143) : invalid RotateType"},
        {[&] { rotate(dst, empty, 0, RotateType(7), true, 0); }, "rotate (143) : invalid RotateType"},
        {[&] { rotate(dst, empty, 30, RotateType(1), true, 0); }, "rotate (152) : src.isNull"},
        {[&] { rotate(dst, empty, 30, RotateType(3), true, 0); }, "rotate (160) : src.isNull"},
        {[&] { rotate(dst, empty, 30, RotateType(4), true, 0); }, "rotate (168) : src.isNull"},
        {[&] { rotate(dst, empty, 30, RotateType(5), true, 0); }, "rotate (176) : src.isNull"},
        {[&] { rotate(dst, empty, 30, RotateType(6), true, 0); }, "rotate (184) : src.isNull"},
        {[&] { rotate(dst, empty, 30, RotateType(9), true, 0); }, "rotate (192) : src.isNull"},
        {[&] { rotate(dst, empty, 0, RotateType(3), true, 0); }, ""},
        {[&] { dst8.rotate8(empty8, 0, RotateType(0), true, 0); }, "rotate8 (134) : invalid RotateType"},
        {[&] { dst8.rotate8(empty8, 0, RotateType(10), true, 0); }, "rotate8 (134) : invalid RotateType"},
        {[&] { dst8.rotate8(empty8, 1, RotateType(1), true, 0); }, "rotate8 (143) : src.isNull"},
        {[&] { dst8.rotate8(empty8, 1, RotateType(3), true, 0); }, "rotate8 (151) : src.isNull"},
        {[&] { dst8.rotate8(empty8, 1, RotateType(4), true, 0); }, "rotate8 (159) : src.isNull"},
        {[&] { dst8.rotate8(empty8, 1, RotateType(5), true, 0); }, "rotate8 (167) : src.isNull"},
        {[&] { dst8.rotate8(empty8, 1, RotateType(6), true, 0); }, "rotate8 (175) : src.isNull"},
        {[&] { dst8.rotate8(empty8, 1, RotateType(9), true, 0); }, "rotate8 (183) : src.isNull"},
        {[&] { dst8.rotate8(empty8, std::numeric_limits<float>::quiet_NaN(), RotateType(9), true, 0); }, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.run), c.text);
    // Neither the refused calls nor the two that rotate nothing may create a destination or set
    // the flag checked here.
    EXPECT_FALSE(dst.source().isValid());
    EXPECT_FALSE(dst.changed());
    EXPECT_FALSE(dst8.source().isValid());
}

TEST(Rotate, AnglesThatRotateNothingCopyIntoAnotherImage)
{
    RasterTest::Random random(3);
    const Grid<std::uint32_t> grid = randomGrid<std::uint32_t>(random, 13, 7);
    ImageARGB32 src(false);
    fill(src, grid);
    const float infinity = std::numeric_limits<float>::infinity();
    for (float angle : {0.0f, -0.0f, 360.0f, -360.0f, std::numeric_limits<float>::quiet_NaN(), infinity, -infinity}) {
        ImageARGB32 dst(false);
        // Starts with another size and other pixels, so the copy has to resize the destination and
        // overwrite it.
        fill(dst, Grid<std::uint32_t>(4, 4, 1));
        // Cleared after fill so that the check below sees what the rotation did to the flag.
        dst.changed() = false;
        rotateType3(dst, src, angle, true, 0);
        EXPECT_EQ(RasterTest::load(dst.source()), grid) << angle;
        EXPECT_TRUE(dst.changed());
        // In place nothing changes, the flag included.
        src.changed() = false;
        // The start address is kept to show that the in-place call leaves the very same buffer,
        // not an equal copy.
        const auto* pixels = src.source().start();
        rotateType3(src, src, angle, true, 0);
        EXPECT_EQ(src.source().start(), pixels);
        EXPECT_FALSE(src.changed());
    }
    // 720 goes through the kernel and copies exactly.
    ImageARGB32 dst(false);
    rotateType3(dst, src, 720, true, 0);
    EXPECT_EQ(RasterTest::load(dst.source()), grid);
    // Huge angles end: 3.6e10 is a whole number of turns.
    rotateType1(dst, src, 3.6e10f, false, 0);
    // Without expand the size stays that of the source at any angle, so this checks that the call
    // returns and keeps the size, not which pixels it gives.
    EXPECT_EQ(dst.source().width(), 13);
}

TEST(Rotate, AFailedAllocationInPlaceKeepsThePixels)
{
    // 47000 x 1 ARGB (94000 x 1 8-bit) pixels at 45 degrees with expand ask
    // for more bytes than a buffer may hold: create throws bad_alloc.
    Grid<std::uint32_t> grid(47000, 1, 0xFF00FF00u);
    // One pixel that differs from the rest, so restored pixels that are shifted would not compare
    // equal.
    grid.at(5, 0) = 0x12345678u;
    ImageARGB32 image(false);
    fill(image, grid);
    // Cleared here because the flag is checked after the throw: it ends up set although the pixels
    // are the old ones.
    image.changed() = false;
    // Each side of the rotated image is about 47000 * 0.7071 = 33234 pixels, which at 4 bytes each
    // makes roughly 4.42e9 bytes. The 8-bit row is twice as long to reach the same total with one
    // byte per pixel.
    EXPECT_THROW(rotateType3(image, image, 45, true, 0), std::bad_alloc);
    EXPECT_EQ(RasterTest::load(image.source()), grid);
    EXPECT_TRUE(image.changed());
    Grid<std::uint8_t> grid8(94000, 1, 9);
    Image8 image8(false);
    fill(image8, grid8);
    EXPECT_THROW(image8.rotate8Type1(image8, 45, true, 0), std::bad_alloc);
    EXPECT_EQ(RasterTest::load(image8.source()), grid8);
}

TEST(Rotate, ADestinationOfTheTargetSizeKeepsItsBuffer)
{
    RasterTest::Random random(4);
    const Grid<std::uint32_t> grid = randomGrid<std::uint32_t>(random, 20, 10);
    ImageARGB32 src(false);
    fill(src, grid);
    ImageARGB32 dst(false);
    dst.create(SIMD::Size(20, 10));
    // An equal address after the first rotation shows that a destination already of the right size
    // is written where it is. With expand the target is larger than 20 x 10, so the second call
    // has to create it anew.
    const auto* pixels = dst.source().start();
    rotateType1(dst, src, 30, false, 0);
    EXPECT_EQ(dst.source().start(), pixels);
    rotateType1(dst, src, 30, true, 0);
    EXPECT_NE(dst.source().width(), 20);
    // A view over foreign memory cannot take the rotated buffer: the swap's
    // own error, and the view keeps its pixels.
    RasterTest::SkewedView view(grid, 1, 3, false);
    // viewed does not own this memory; view does, and must outlive it. The end pointer is the
    // start plus the view's whole byte size, and the stride is passed on because the rows need not
    // be packed.
    ImageARGB32 viewed(reinterpret_cast<std::uint8_t*>(view.view->start()),
                       reinterpret_cast<std::uint8_t*>(view.view->start()) + view.view->byteSize(),
                       view.view->strideBytes(), SIMD::Size(20, 10), false);
    // The sizes agree here, so no create in a new size is needed; it is the exchange of buffers at
    // the end of an in-place rotation that fails.
    EXPECT_EQ(errorOf([&] { rotateType3(viewed, viewed, 30, false, 0); }),
              "ImageSource (259) : swap: can_create_ != pObj->can_create_");
    EXPECT_EQ(RasterTest::load(viewed.source()), grid);
}

TEST(Rotate, AViewOfAnotherSizeRefusesBeforeAnyPixelChanges)
{
    // A view over caller memory keeps its buffer through release, so it must
    // still refuse to be created in the rotated size, also for the copy of
    // an angle that rotates nothing; the memory it views is never written.
    RasterTest::Random random(5);
    const Grid<std::uint32_t> grid = randomGrid<std::uint32_t>(random, 20, 10);
    ImageARGB32 src(false);
    fill(src, grid);
    const Grid<std::uint32_t> held = randomGrid<std::uint32_t>(random, 11, 7);
    struct Case {
        int type;
        float angle;
        bool expand;
    };
    // These three rotate nothing and take the copying path. The source is 20 x 10 and the view 11
    // x 7, so even a plain copy needs another size.
    std::vector<Case> cases = {{3, 0, true}, {1, 360, false}, {3, std::numeric_limits<float>::quiet_NaN(), true}};
    for (int type : allTypes)
        for (bool expand : {true, false})
            cases.push_back({type, 30, expand});
    for (const Case& c : cases) {
        RasterTest::SkewedView view(held, 3, 5, false);
        ImageARGB32 viewed(reinterpret_cast<std::uint8_t*>(view.view->start()),
                           reinterpret_cast<std::uint8_t*>(view.view->start()) + view.view->byteSize(),
                           view.view->strideBytes(), SIMD::Size(11, 7), false);
        EXPECT_EQ(errorOf([&] { rotate(viewed, src, c.angle, RotateType(c.type), c.expand, 0xFF0000FFu); }),
                  "ImageSource (203) : create: !can_create_")
            << c.type << " " << c.angle << " " << c.expand;
        // Reads the memory through the view that owns it, not through viewed, so a change to the
        // pixels shows whatever state viewed was left in.
        EXPECT_EQ(RasterTest::load(*view.view), held) << c.type << " " << c.angle;
    }
    // A view of the rotated size is written in place.
    RasterTest::SkewedView view(Grid<std::uint32_t>(20, 10, 7), 1, 2, false);
    ImageARGB32 viewed(reinterpret_cast<std::uint8_t*>(view.view->start()),
                       reinterpret_cast<std::uint8_t*>(view.view->start()) + view.view->byteSize(),
                       view.view->strideBytes(), SIMD::Size(20, 10), false);
    // Angle 0 with a view of the source's own size: no create in another size is needed, so the
    // copy goes straight into the caller's memory, and the next check reads it there.
    rotateType3(viewed, src, 0, true, 0);
    EXPECT_EQ(RasterTest::load(*view.view), grid);
}

} // namespace
