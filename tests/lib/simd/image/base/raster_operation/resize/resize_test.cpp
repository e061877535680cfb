// The resize entries and kernels: every type of both image classes against
// the scalar reference under this level's multiply-add rule, over widths
// 8k + r and 32k + r, narrow sources, single rows and columns, enlargement
// and reduction, unaligned source views, serial against parallel; the
// worked examples; the entry contract of every entry and the dispatch.
#include "lib/simd/build_level.h"
#include "lib/simd/image/base/raster_operation/resample/weights.h"
#include "lib/simd/image/base/raster_operation/resize/resize_reference.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/resize.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"
#include "support/address_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {
using RasterTest::Grid;
using SIMD::Size;
using SIMD::Raster::Image8;
using SIMD::Raster::ImageARGB32;
using SIMD::Raster::ResizeType;
namespace Ref = ResizeReference;

// The reference has to round as the kernels of this build do, otherwise the exact comparisons
// below would fail on sums close to a half.
bool fusedLevel() { return SIMD::buildSimdLevel() == 3; }
Ref::Arithmetic levelArithmetic() { return {fusedLevel()}; }

// Maps a pixel type to its image class, so one template serves both classes. Other pixel types
// have no definition and do not compile.
template <class T>
struct ImageOf;
template <>
struct ImageOf<std::uint8_t> {
    using type = Image8;
};
template <>
struct ImageOf<std::uint32_t> {
    using type = ImageARGB32;
};

// create comes first because store writes into the buffer that create has sized to the grid.
template <class T>
void fill(typename ImageOf<T>::type& image, const Grid<T>& grid)
{
    image.create(Size(grid.width, grid.height));
    RasterTest::store(grid, image.source());
}

// The destination starts out empty, so each call also covers the making of a new buffer. Both
// images get the same parallel request.
template <class T>
Grid<T> resizedBy(const Grid<T>& src, std::int32_t w, std::int32_t h, int type, double b = 0.0, double c = 0.0,
                  bool parallel = false)
{
    typename ImageOf<T>::type source(parallel), destination(parallel);
    fill<T>(source, src);
    SIMD::Raster::resize(destination, source, Size(w, h), ResizeType(type), b, c);
    return RasterTest::load(destination.source());
}

template <class T>
Grid<T> randomGrid(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    return RasterTest::randomPixels<T>(random, w, h);
}

// Sizes that cross the block and group widths (8k + r, 32k + r), sources
// narrower than the taps, one row or one column.
struct SizeCase {
    std::int32_t sw, sh, dw, dh;
};

// Each entry aims at an edge: 1x1 clamps all taps to one pixel, 71 = 2 · 32 + 7 and 97 = 3 · 32 +
// 1 leave remainders after whole groups, 100x3 to 2x11 shrinks one axis while it enlarges the
// other, and 13x41 keeps its size.
const std::vector<SizeCase>& sizeCases()
{
    static const std::vector<SizeCase> cases{{1, 1, 5, 3},    {2, 1, 4, 1},    {3, 2, 7, 5},     {5, 4, 3, 2},
                                             {7, 3, 17, 9},   {8, 8, 33, 31},  {9, 9, 4, 4},     {16, 1, 71, 1},
                                             {1, 16, 1, 39},  {27, 5, 42, 6},  {40, 12, 65, 23}, {64, 19, 31, 64},
                                             {33, 17, 97, 5}, {100, 3, 2, 11}, {13, 41, 13, 41}, {37, 29, 37, 13}};
    return cases;
}

template <class T>
void expectEveryTypeMatchesReference()
{
    RasterTest::Random random(19);
    for (const SizeCase& s : sizeCases()) {
        const Grid<T> src = randomGrid<T>(random, s.sw, s.sh);
        for (int type = 0; type <= 11; ++type) {
            // Unequal values, so that an exchange of b and c would show in type 2. The other types
            // receive them too and must give the same pixels as a reference that ignores them.
            const double b = 0.3, c = 0.45;
            // Compared without tolerance: kernel and reference must agree in weights, in summation
            // order and in rounding, not just nearly.
            EXPECT_EQ(resizedBy(src, s.dw, s.dh, type, b, c),
                      Ref::resized(src, s.dw, s.dh, type, levelArithmetic(), b, c))
                << "type " << type << ", " << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh;
        }
    }
}

TEST(Resize, EveryType8BitMatchesReference) { expectEveryTypeMatchesReference<std::uint8_t>(); }

TEST(Resize, EveryTypeArgbMatchesReference) { expectEveryTypeMatchesReference<std::uint32_t>(); }

// Stripes over 8 workers give the serial result; the sources are large
// enough (both sides 129 or more) for the parallel flag to hold.
TEST(Resize, ParallelEqualsSerial)
{
    RasterTest::WorkerCount workers(8);
    RasterTest::Random random(7);
    const Grid<std::uint8_t> src8 = randomGrid<std::uint8_t>(random, 150, 140);
    const Grid<std::uint32_t> src32 = randomGrid<std::uint32_t>(random, 140, 150);
    // The destination sides, 131 to 203, are also at least 129. With a smaller side the flag would
    // not hold and this would compare one serial run with another.
    for (int type = 0; type <= 11; ++type) {
        EXPECT_EQ(resizedBy(src8, 203, 171, type, 0.2, 0.4, true), resizedBy(src8, 203, 171, type, 0.2, 0.4, false))
            << type;
        EXPECT_EQ(resizedBy(src32, 131, 197, type, 0.2, 0.4, true), resizedBy(src32, 131, 197, type, 0.2, 0.4, false))
            << type;
        // Two equal results could both be wrong, so the parallel one is also held against the
        // reference.
        EXPECT_EQ(resizedBy(src8, 203, 171, type, 0.2, 0.4, true),
                  Ref::resized(src8, 203, 171, type, levelArithmetic(), 0.2, 0.4))
            << type;
    }
}

// A source that views memory whose rows start anywhere and lie apart by
// more than their width reads as a created buffer does.
TEST(Resize, UnalignedSourceViews)
{
    RasterTest::Random random(3);
    // The two skews run through (0, 0), (1, 1), (3, 0), (5, 2) and (7, 1), and the width grows
    // with the first, from 11 to 18 pixels.
    for (std::int32_t skew : {0, 1, 3, 5, 7}) {
        const Grid<std::uint32_t> src = randomGrid<std::uint32_t>(random, 11 + skew, 6);
        RasterTest::SkewedView view(src, skew, skew % 3);
        // The image is laid over the view's memory by its start, end and stride, so view has to
        // outlive it.
        ImageARGB32 source(view.view->start(), view.view->start() + view.view->byteSize(), view.view->strideBytes(),
                           Size(src.width, src.height), false);
        for (int type = 0; type <= 11; ++type) {
            ImageARGB32 destination(false);
            // A width of 29 is three groups of eight and five single columns, so both the wide and
            // the narrow paths read from the skewed rows.
            SIMD::Raster::resize(destination, source, Size(29, 13), ResizeType(type), 0.0, 0.5);
            EXPECT_EQ(RasterTest::load(destination.source()),
                      Ref::resized(src, 29, 13, type, levelArithmetic(), 0.0, 0.5))
                << "skew " << skew << " type " << type;
        }
    }
}

// Values worked out by hand: exact under the fused rule (the reference and
// level 3), within 1 a channel on the unfused levels.
struct Worked8 {
    const char* what;
    int type;
    Grid<std::uint8_t> src;
    std::int32_t dw, dh;
    std::vector<std::uint8_t> expected;
    // Read by type 2 only; the other cases leave them at 0.
    double b = 0.0, c = 0.0;
};

// The width is taken from values before they are moved away; the pixels then replace the grid's
// own.
Grid<std::uint8_t> row8(std::vector<std::uint8_t> values)
{
    Grid<std::uint8_t> g(std::int32_t(values.size()), 1);
    g.pixels = std::move(values);
    return g;
}

// Values run row by row and must number w · h, as nothing here checks the count.
Grid<std::uint8_t> grid8(std::int32_t w, std::int32_t h, std::vector<std::uint8_t> values)
{
    Grid<std::uint8_t> g(w, h);
    g.pixels = std::move(values);
    return g;
}

// Sets up a tie for a resize by 9/14. Column 3 lies at 3 · 9/14 = 1.92857, so the result is 245 ·
// 0.0714286 + 168 · 0.928571 = 17.5 + 156 = 173.5, and the rounding of the partial sums decides
// between 173 and 174.
Grid<std::uint8_t> twoPixelsAt(std::int32_t width)
{
    Grid<std::uint8_t> g(width, 1);
    g.at(1, 0) = 245;
    g.at(2, 0) = 168;
    return g;
}

// Column 41 of 2 to 82 lies at exactly 1 on paper, but 41 times the single-precision 2/82 stays
// below 1 and truncates to pixel 0. The run of 3s therefore includes index 41.
std::vector<std::uint8_t> nearestOf82()
{
    std::vector<std::uint8_t> v(82, 9);
    for (int i = 0; i <= 41; ++i)
        v[std::size_t(i)] = 3;
    return v;
}

const std::vector<Worked8>& worked8()
{
    // Two of the cases traced. Cubic {0, 100} to 4: column 3 lies at 1.5 with weights -0.125,
    // 0.625, 0.625, -0.125; the first tap reads 0 and the others clamp to 100, giving 112.5, which
    // rounds to the even 112. B-spline at equal size weighs 1/6, 2/3, 1/6, so a lone 255 becomes
    // 170 and its neighbours 42.5, rounded to 42.
    static const std::vector<Worked8> cases{
        {"nearest enlarges", 0, row8({7, 9}), 4, 1, {7, 7, 9, 9}},
        {"nearest of three", 0, row8({1, 2, 3}), 5, 1, {1, 1, 2, 2, 3}},
        {"nearest reduces", 0, row8({10, 20, 30, 40}), 2, 1, {10, 30}},
        {"nearest 3 to 2", 0, row8({10, 20, 30}), 2, 1, {10, 20}},
        {"nearest in single precision", 0, row8({3, 9}), 82, 1, nearestOf82()},
        {"2x2 [0, 100]", 1, row8({0, 100}), 4, 1, {0, 50, 100, 100}},
        {"2x2 halves to even", 1, row8({0, 255}), 4, 1, {0, 128, 255, 255}},
        {"2x2 [0, 1]", 1, row8({0, 1}), 4, 1, {0, 0, 1, 1}},
        {"2x2 [1, 2]", 1, row8({1, 2}), 4, 1, {1, 2, 2, 2}},
        {"2x2 reduces", 1, row8({10, 20, 30, 40}), 2, 1, {10, 30}},
        {"2x2 3 to 2", 1, row8({10, 20, 30}), 2, 1, {10, 25}},
        {"2x2 both axes",
         1,
         grid8(2, 2, {0, 100, 100, 200}),
         4,
         4,
         {0, 50, 100, 100, 50, 100, 150, 150, 100, 150, 200, 200, 100, 150, 200, 200}},
        {"cubic overshoot rounds to even", 3, row8({0, 100}), 4, 1, {0, 50, 100, 112}},
        {"cubic [0, 255]", 3, row8({0, 255}), 4, 1, {0, 128, 255, 255}},
        {"cubic undershoot clamps", 3, row8({100, 0}), 4, 1, {100, 50, 0, 0}},
        {"cubic both axes",
         3,
         grid8(2, 2, {0, 100, 100, 200}),
         4,
         4,
         {0, 50, 100, 112, 50, 100, 150, 162, 100, 150, 200, 212, 112, 162, 212, 225}},
        {"cubic reduces", 3, row8({10, 20, 30, 40}), 2, 1, {10, 30}},
        {"cubic 3 to 2", 3, row8({10, 20, 30}), 2, 1, {10, 26}},
        {"cubic edge", 3, row8({0, 0, 255, 255}), 8, 1, {0, 0, 0, 128, 255, 255, 255, 255}},
        {"Catmull-Rom", 5, row8({0, 100}), 4, 1, {0, 50, 100, 106}},
        {"Lanczos2", 6, row8({0, 100}), 4, 1, {0, 50, 100, 106}},
        {"Spline16", 9, row8({0, 100}), 4, 1, {0, 50, 100, 108}},
        {"Mitchell B = C = 1/3", 2, row8({0, 100}), 4, 1, {6, 50, 94, 103}, 1.0 / 3.0, 1.0 / 3.0},
        {"Mitchell B = 0, C = 0.5", 2, row8({0, 100}), 4, 1, {0, 50, 100, 106}, 0.0, 0.5},
        {"B-spline blurs at the same size", 4, row8({0, 255, 0}), 3, 1, {42, 170, 42}},
        {"Spline16 edge", 9, row8({0, 0, 255, 255}), 8, 1, {0, 0, 0, 128, 255, 255, 255, 255}},
        {"Spline16 tie to even", 9, row8({0, 0, 1, 1}), 8, 1, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"Lanczos3 lobes",
         7,
         row8({0, 0, 0, 0, 200, 200, 200, 200}),
         16,
         1,
         {0, 0, 0, 5, 0, 0, 0, 100, 200, 222, 200, 195, 200, 200, 200, 200}},
        {"Lanczos3 lobes down a column",
         7,
         grid8(1, 8, {0, 0, 0, 0, 200, 200, 200, 200}),
         1,
         16,
         {0, 0, 0, 5, 0, 0, 0, 100, 200, 222, 200, 195, 200, 200, 200, 200}},
        {"Spline64 ringing",
         11,
         row8({0, 0, 0, 0, 255, 255, 255, 255}),
         16,
         1,
         {0, 0, 0, 7, 0, 0, 0, 127, 255, 255, 255, 248, 255, 255, 255, 255}},
        {"Lanczos4 edge to 24",
         8,
         row8({0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255}),
         24,
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 79, 255, 255, 243, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"Spline36 ringing",
         10,
         row8({0, 0, 0, 0, 255, 255, 255, 255}),
         16,
         1,
         {0, 0, 0, 5, 0, 0, 0, 128, 255, 255, 255, 250, 255, 255, 255, 255}},
    };
    return cases;
}

// Compares channel by channel, so that a tolerance of 1 applies to each byte; on packed pixels it
// would cover the lowest channel alone.
void expectWorked(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& expected, bool exact,
                  int channels, const std::string& what)
{
    // The loop indexes both vectors by the first one's size, so unequal sizes must stop here. The
    // ASSERT leaves this function only; the calling test carries on.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        for (int c = 0; c < channels; ++c) {
            const int g = int((got[i] >> (8 * c)) & 0xFF), e = int((expected[i] >> (8 * c)) & 0xFF);
            if (exact)
                EXPECT_EQ(g, e) << what << ", pixel " << i << " channel " << c;
            else
                EXPECT_NEAR(g, e, 1) << what << ", pixel " << i << " channel " << c;
        }
}

// Puts an 8-bit pixel into channel 0 of a 32-bit value, so that expectWorked serves both classes;
// such callers pass channels = 1.
template <class T>
std::vector<std::uint32_t> widened(const std::vector<T>& v)
{
    return std::vector<std::uint32_t>(v.begin(), v.end());
}

TEST(Resize, WorkedExamples8Bit)
{
    for (const Worked8& w : worked8()) {
        const Grid<std::uint8_t> got = resizedBy(w.src, w.dw, w.dh, w.type, w.b, w.c);
        // Nearest uses no multiply-add, so it has to be exact at every level.
        expectWorked(widened(got.pixels), widened(w.expected), fusedLevel() || w.type == 0, 1, w.what);
        // The fused rule is fixed here whatever the build level. This ties the reference itself to
        // the hand-worked values, also in builds whose kernels do not fuse.
        const Grid<std::uint8_t> fused = Ref::resized(w.src, w.dw, w.dh, w.type, {true}, w.b, w.c);
        expectWorked(widened(fused.pixels), widened(w.expected), true, 1, std::string(w.what) + " (fused reference)");
    }
}

// The summation order of the 2 × 2 kernel shows in a tie: column 3 of a
// 27-to-42 resize lies in a block of 32 (B, D, A, C), the same pair at the
// same ratio in a 9-to-14 resize in the tail (A, B, C, D).
TEST(Resize, BilinearOrderShowsInTies8Bit)
{
    // 42 / 32 leaves one whole group, so column 3 is summed in group order; a width of 14 has no
    // whole group and every column is in the tail. Both results stem from the same exact value,
    // 173.5.
    const Grid<std::uint8_t> block = Ref::resized(twoPixelsAt(27), 42, 1, 1, {true});
    const Grid<std::uint8_t> tail = Ref::resized(twoPixelsAt(9), 14, 1, 1, {true});
    EXPECT_EQ(block.at(3, 0), 173);
    EXPECT_EQ(tail.at(3, 0), 174);
    // The tie falls this way through the rounding of the fused steps, so levels that round twice
    // are not held to these numbers.
    if (fusedLevel()) {
        EXPECT_EQ(resizedBy(twoPixelsAt(27), 42, 1, 1).at(3, 0), 173);
        EXPECT_EQ(resizedBy(twoPixelsAt(9), 14, 1, 1).at(3, 0), 174);
    }
}

// Rows with fy = 0 read their top row only, and copy their taps where every
// column has fx = 0 as well; 8-bit steps take their bytes from 16 or 32
// source bytes or one by one. Exact halves, thirds, quarters and fifths
// (taps 15, 22, 29 and 36 bytes apart in a step of eight), 0.6 and 0.45 of
// the width, double size (fy = 0 on every other row), the same size and a
// width-only half; widths 32k + r; noise, and 0 / 254 / 255 for the
// saturating edge.
TEST(Resize, BilinearRowsOnSourceRows)
{
    // Eight taps two pixels apart span 7 · 2 + 1 = 15 bytes, which fit in 16; three and four apart
    // span 22 and 29, which fit in 32; five apart span 36 and fit in neither. The last two cases
    // step by 47/23 and 17/8, so there fx = 0 holds at column 0 alone.
    const std::vector<SizeCase> cases{{130, 6, 65, 3}, {64, 4, 32, 2},   {198, 9, 66, 3},  {260, 8, 65, 2},
                                      {325, 5, 65, 1}, {110, 10, 66, 6}, {160, 20, 72, 9}, {69, 5, 138, 10},
                                      {75, 4, 75, 4},  {66, 3, 33, 3},   {47, 7, 23, 3},   {17, 3, 8, 1}};
    RasterTest::Random random(41);
    // About a third of the pixels become 0 and the rest split between 254 and 255, the values
    // where a sum slightly too large has to saturate.
    auto edgy = [&](auto grid) {
        for (auto& p : grid.pixels)
            p = decltype(+p)(random() % 3 == 0 ? 0 : (random() % 2 == 0 ? 254u : 255u) * 0x01010101u);
        return grid;
    };
    for (const SizeCase& s : cases) {
        const std::string what = std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " + std::to_string(s.dw) +
                                 "x" + std::to_string(s.dh);
        // A braced list is evaluated from left to right, so the noise and the edgy grid draw from
        // the generator in a fixed order.
        for (const Grid<std::uint8_t>& src :
             {randomGrid<std::uint8_t>(random, s.sw, s.sh), edgy(Grid<std::uint8_t>(s.sw, s.sh))})
            EXPECT_EQ(resizedBy(src, s.dw, s.dh, 1), Ref::resized(src, s.dw, s.dh, 1, levelArithmetic())) << what;
        for (const Grid<std::uint32_t>& src :
             {randomGrid<std::uint32_t>(random, s.sw, s.sh), edgy(Grid<std::uint32_t>(s.sw, s.sh))})
            EXPECT_EQ(resizedBy(src, s.dw, s.dh, 1), Ref::resized(src, s.dw, s.dh, 1, levelArithmetic())) << what;
    }
}

// The 32-bit counterpart of row8, with the size read before the move in the same way.
Grid<std::uint32_t> row32(std::vector<std::uint32_t> values)
{
    Grid<std::uint32_t> g(std::int32_t(values.size()), 1);
    g.pixels = std::move(values);
    return g;
}

// Each argument must be at most 255; a larger one would spill into the channel above it.
std::uint32_t bgra(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a)
{
    return b | (g << 8) | (r << 16) | (a << 24);
}

// Alpha takes the value too: grey(255) is 0xFFFFFFFF and grey(0) is fully transparent. An error in
// any one channel shows.
std::uint32_t grey(std::uint32_t v) { return bgra(v, v, v, v); }

TEST(Resize, WorkedExamplesArgb)
{
    struct Case {
        const char* what;
        int type;
        Grid<std::uint32_t> src;
        std::int32_t dw, dh;
        std::vector<std::uint32_t> expected;
    };
    const std::vector<std::uint32_t> stepEdge{grey(0),   grey(0),   grey(0),   grey(0),
                                              grey(255), grey(255), grey(255), grey(255)};
    // To 3x3 the step is 2/3, so the centre lies at 0.667 on both axes: 90 · 2/9 + 180 · 2/9 + 255
    // · 4/9 = 20 + 40 + 113.3, hence the 173 expected.
    Grid<std::uint32_t> square(2, 2);
    square.pixels = {grey(0), grey(90), grey(180), grey(255)};
    // Resized to 14 columns this gives one group of eight and six single pixels. Blue in column 1
    // is (11 · 1 + 3 · 92) / 14 = 20.5 on paper, yet 21 is expected, not the even 20: the
    // single-precision sum ends up just above the half.
    Grid<std::uint32_t> fourteen = row32({bgra(1, 0, 0, 0), bgra(92, 1, 0, 0), bgra(0, 50, 0, 0)});
    // Builds pixels from blue and green alone; red and alpha stay 0.
    auto bg = [](std::vector<std::pair<std::uint32_t, std::uint32_t>> v) {
        std::vector<std::uint32_t> out;
        for (auto [b, g] : v)
            out.push_back(bgra(b, g, 0, 0));
        return out;
    };
    // Colour is not weighted by alpha: a transparent blue of 200 beside opaque black gives 100
    // halfway, with alpha 127.5 rounded to 128. In the bright pixel case, column 3 lies at 1.5 and
    // gives 255 a weight of 0.625, which is 159.4 and rounds to 159.
    const std::vector<Case> cases{
        {"2x2 channels alike",
         1,
         row32({bgra(10, 10, 0, 0), bgra(13, 11, 0, 255)}),
         4,
         1,
         {bgra(10, 10, 0, 0), bgra(12, 10, 0, 128), bgra(13, 11, 0, 255), bgra(13, 11, 0, 255)}},
        {"2x2 transparent beside opaque",
         1,
         row32({bgra(200, 0, 0, 0), bgra(0, 0, 0, 255)}),
         4,
         1,
         {bgra(200, 0, 0, 0), bgra(100, 0, 0, 128), bgra(0, 0, 0, 255), bgra(0, 0, 0, 255)}},
        {"2x2 3 to 3",
         1,
         square,
         3,
         3,
         {grey(0), grey(60), grey(90), grey(120), grey(173), grey(200), grey(180), grey(230), grey(255)}},
        {"2x2 group and single-pixel orders", 1, fourteen, 14, 1,
         bg({{1, 0},
             {21, 0},
             {40, 0},
             {60, 1},
             {79, 1},
             {85, 4},
             {66, 15},
             {46, 26},
             {26, 36},
             {7, 46},
             {0, 50},
             {0, 50},
             {0, 50},
             {0, 50}})},
        {"cubic doubles a step",
         3,
         row32(stepEdge),
         16,
         1,
         {grey(0), grey(0), grey(0), grey(0), grey(0), grey(0), grey(0), grey(128), grey(255), grey(255), grey(255),
          grey(255), grey(255), grey(255), grey(255), grey(255)}},
        {"cubic bright pixel",
         3,
         row32({grey(0), grey(0), grey(255), grey(0), grey(0)}),
         10,
         1,
         {grey(0), grey(0), grey(0), grey(159), grey(255), grey(159), grey(0), grey(0), grey(0), grey(0)}},
    };
    for (const Case& c : cases) {
        const Grid<std::uint32_t> got = resizedBy(c.src, c.dw, c.dh, c.type);
        // No nearest case is listed here, so the build level alone decides between exact and
        // within 1.
        expectWorked(got.pixels, c.expected, fusedLevel(), 4, c.what);
        expectWorked(Ref::resized(c.src, c.dw, c.dh, c.type, {true}).pixels, c.expected, true, 4,
                     std::string(c.what) + " (fused reference)");
    }
}

// A step edge of 8 black and 8 white pixels doubled in width rings, and
// the sums beyond the range saturate.
TEST(Resize, EightTapRingingArgb)
{
    // All three rows are alike and the height does not change, so what shows in row 1 is the
    // horizontal filter.
    Grid<std::uint32_t> edge(16, 3);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 8; x < 16; ++x)
            edge.at(x, y) = 0xFFFFFFFF;
    struct Column {
        int type;
        std::int32_t x;
        std::uint32_t value;
    };
    // Odd columns lie halfway between source pixels. Type 7, column 11 is at 5.5 and reads pixels
    // 3 to 8: only the last is white, 255 · 0.02446 = 6.2, hence 6. Column 13 adds a second white
    // tap with weight -0.1359, the sum turns negative and clamps to 0. Column 19 has one black tap
    // left: 255 · (1 - 0.02446) = 248.8, hence 249.
    const std::vector<Column> columns{{7, 11, 6},   {7, 12, 0},   {7, 13, 0},   {7, 14, 0}, {7, 16, 255},
                                      {7, 17, 255}, {7, 18, 255}, {7, 19, 249}, {8, 9, 0},  {8, 11, 12},
                                      {8, 13, 0},   {8, 17, 255}, {8, 19, 243}};
    for (const Column& c : columns) {
        const Grid<std::uint32_t> fused = Ref::resized(edge, 32, 3, c.type, {true});
        EXPECT_EQ(fused.at(c.x, 1), grey(c.value)) << "type " << c.type << " column " << c.x;
        const Grid<std::uint32_t> got = resizedBy(edge, 32, 3, c.type);
        if (fusedLevel()) {
            EXPECT_EQ(got.at(c.x, 1), grey(c.value)) << "type " << c.type << " column " << c.x;
        } else {
            expectWorked({got.at(c.x, 1)}, {grey(c.value)}, false, 4, "ringing");
        }
    }
    // Even columns 2m lie exactly on source pixel m, so the source value has to come back at every
    // build level, without a tolerance.
    const Grid<std::uint32_t> lanczos4 = resizedBy(edge, 32, 3, 8);
    for (std::int32_t m = 0; m < 16; ++m)
        EXPECT_EQ(lanczos4.at(2 * m, 1), edge.at(m, 1)) << m;
}

// Equal sizes, whole-factor reductions and uniform images come back exact
// for every filter that interpolates; Spline64 among them.
TEST(Resize, IdentitiesOfInterpolatingFilters)
{
    RasterTest::Random random(11);
    const Grid<std::uint8_t> src = randomGrid<std::uint8_t>(random, 23, 18);
    // Types 2 and 4 are left out: B-spline weighs the centre pixel by only 2/3 and blurs even at
    // equal size, and type 2 interpolates only when its b is 0.
    for (int type : {0, 1, 3, 5, 6, 7, 8, 9, 10, 11}) {
        EXPECT_EQ(resizedBy(src, 23, 18, type), src) << type;
        // Half the height puts destination row y on source row 2y with no fraction, so rows 0, 2,
        // up to 16 must come back unaltered.
        const Grid<std::uint8_t> half = resizedBy(src, 23, 9, type);
        for (std::int32_t y = 0; y < 9; ++y)
            for (std::int32_t x = 0; x < 23; ++x)
                EXPECT_EQ(half.at(x, y), src.at(x, 2 * y)) << type << " at " << x << ", " << y;
        // The four bytes differ, so a mix-up of channels would show. Weights that sum to 1 give a
        // constant back, and 0xFF must not move either.
        const Grid<std::uint32_t> uniform(7, 5, 0x80C0FF20);
        EXPECT_EQ(resizedBy(uniform, 19, 3, type), Grid<std::uint32_t>(19, 3, 0x80C0FF20)) << type;
    }
}

TEST(Resize, WeightsOfTheParts)
{
    using namespace SIMD::Raster::Resample;
    // Takes the weights from left to right as the reference does: for t = 0.25 the distances are
    // 1.25, 0.25, 0.75 and 1.75. The sum is added in the same pairs.
    auto four = [](float (*w)(float), float t) {
        std::vector<float> v{w(1 + t), w(t), w(1 - t), w(2 - t)};
        const float sum = (v[0] + v[1]) + (v[2] + v[3]);
        for (float& x : v)
            x /= sum;
        return v;
    };
    // A size mismatch ends only this lambda, before the loop could read past the shorter vector.
    auto expectNear = [](const std::vector<float>& got, const std::vector<float>& expected, const char* what) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-6) << what << " " << i;
    };
    expectNear(four(cubicWeight, 0.25f), {-0.140625f, 0.890625f, 0.296875f, -0.046875f}, "cubic");
    expectNear(four(catmullRomWeight, 0.25f), {-0.0703125f, 0.8671875f, 0.2265625f, -0.0234375f}, "Catmull-Rom");
    expectNear(four(bSplineWeight, 0.25f), {0.0703125f, 0.61197919f, 0.31510416f, 0.0026041667f}, "B-spline");
    expectNear(four(lanczos2Weight, 0.5f), {-0.0625f, 0.5625f, 0.5625f, -0.0625f}, "Lanczos2");
    expectNear(four(spline16Weight, 0.5f), {-0.075f, 0.575f, 0.575f, -0.075f}, "Spline16");
    // The 0.0f takes the place of the two spare lanes, so that the additions follow the eight-lane
    // order.
    auto six = [](float (*w)(float), float t) {
        std::vector<float> v{w(2 + t), w(1 + t), w(t), w(1 - t), w(2 - t), w(3 - t)};
        const float sum = ((v[0] + v[1]) + (v[2] + v[3])) + ((v[4] + v[5]) + 0.0f);
        for (float& x : v)
            x /= sum;
        return v;
    };
    // At t = 0.5 the taps lie symmetrically around the position, so the expected weights mirror
    // each other; the t = 0.25 case below would expose a left-right exchange that this one cannot.
    expectNear(six(lanczos3Weight, 0.5f),
               {0.024456523f, -0.13586958f, 0.61141306f, 0.61141306f, -0.13586958f, 0.024456523f}, "Lanczos3 at 0.5");
    expectNear(six(lanczos3Weight, 0.25f),
               {0.030112287f, -0.13327464f, 0.89277083f, 0.27101058f, -0.067997269f, 0.0073782713f},
               "Lanczos3 at 0.25");
    expectNear(six(spline36Weight, 0.5f),
               {0.019736981f, -0.11842046f, 0.59868348f, 0.59868348f, -0.11842046f, 0.019736981f}, "Spline36 at 0.5");
    // All eight lanes carry a tap here, so unlike in the six-tap sum nothing is filled up with
    // zero.
    auto eight = [](float (*w)(float), float t) {
        std::vector<float> v{w(3 + t), w(2 + t), w(1 + t), w(t), w(1 - t), w(2 - t), w(3 - t), w(4 - t)};
        const float sum = ((v[0] + v[1]) + (v[2] + v[3])) + ((v[4] + v[5]) + (v[6] + v[7]));
        for (float& x : v)
            x /= sum;
        return v;
    };
    expectNear(eight(spline64Weight, 0.5f),
               {-0.0052814372f, 0.031690769f, -0.12676021f, 0.60035086f, 0.60035086f, -0.12676021f, 0.031690769f,
                -0.0052814372f},
               "Spline64 at 0.5");
    expectNear(eight(lanczos4Weight, 0.5f),
               {-0.012630151f, 0.059764087f, -0.16601135f, 0.61887741f, 0.61887741f, -0.16601135f, 0.059764087f,
                -0.012630151f},
               "Lanczos4 at 0.5");
    // Spline36 at t = 0: the raw sum is 1 - 2^-22, not 1, so it divides.
    EXPECT_EQ(spline36Weight(1.0f), 0x1p-24f);
    EXPECT_EQ(spline36Weight(2.0f), 0.0f);
    EXPECT_EQ(spline36Weight(3.0f), -0x1p-22f);
    // The distances at t = 0 are 2, 1, 0, 1, 2, 3. Each 2^-24 is half a step above 1 and is lost
    // when it is added to 1, ties going to even; the -2^-22 at distance 3 survives. Hence 1 -
    // 2^-22, compared exactly because another order or another form of the polynomial could change
    // it.
    EXPECT_EQ(((spline36Weight(2) + spline36Weight(1)) + (spline36Weight(0) + spline36Weight(1))) +
                  ((spline36Weight(2) + spline36Weight(3)) + 0.0f),
              1.0f - 0x1p-22f);
    // Spline64 also leaves small residues at whole distances where the ideal weight is 0. They are
    // pinned bit for bit, since they enter the sum that decides whether the weights are divided.
    EXPECT_EQ(spline64Weight(1.0f), 0x1p-23f);
    EXPECT_EQ(spline64Weight(3.0f), 10 * 0x1p-23f);
    EXPECT_EQ(spline64Weight(4.0f), 0x1p-22f);
    EXPECT_EQ(lanczos3Weight(3.0f), 0.0f);
    EXPECT_EQ(bSplineWeight(0.0f), float(0.6666666666666666));
    // B = 1, C = 0 turns the Mitchell-Netravali family into the B-spline. The two formulas round
    // differently, so their values are compared with a tolerance.
    const MitchellNetravali k = mitchellNetravaliCoefficients(1.0, 0.0);
    for (float d : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 1.99f})
        EXPECT_NEAR(mitchellNetravaliWeight(d, k), bSplineWeight(d), 1e-7) << d;
}

// ---- The entry contract ----------------------------------------------------

template <class Image>
using Entry = std::function<void(Image&, const Image&, const Size&)>;

// Name and line form the start of the error text an entry must report, "name (line) : ". Several
// entries share a name and are told apart by the line alone, so the number has to follow whenever
// the check it refers to moves.
template <class Image>
struct EntryCase {
    std::string name;
    std::int32_t line;
    Entry<Image> run;
};

std::vector<EntryCase<Image8>> entries8()
{
    using namespace SIMD::Raster;
    // Type 2 needs b and c, so a lambda fixes them to give it the signature of the other entries.
    auto type2 = [](Image8& d, const Image8& s, const Size& z) { resize8_4x4(d, s, z, 0.3, 0.4); };
    // The general resize is called without a type and so runs with its defaults; the other rows
    // call their kernel's entry directly. Each template argument selects an overload that reports
    // its own line.
    return {{"resize", 24, [](Image8& d, const Image8& s, const Size& z) { resize(d, s, z); }},
            {"resize8_2x2", 45, resize8_2x2},
            {"resize8_4x4", 66, type2},
            {"resize8_4x4", 87, resize8_4x4<ResizeType::Bicubic>},
            {"resize8_4x4", 93, resize8_4x4<ResizeType::BSpline>},
            {"resize8_4x4", 99, resize8_4x4<ResizeType::CatmullRom>},
            {"resize8_4x4", 105, resize8_4x4<ResizeType::Lanczos2>},
            {"resize8_4x4", 111, resize8_4x4<ResizeType::Spline16>},
            {"resize8_8x8", 134, resize8_8x8<ResizeType::Lanczos3>},
            {"resize8_8x8", 140, resize8_8x8<ResizeType::Lanczos4>},
            {"resize8_8x8", 146, resize8_8x8<ResizeType::Spline36>},
            {"resize8_8x8", 152, resize8_8x8<ResizeType::Spline64>}};
}

// Same order of entries as in entries8, with the names and lines of the ARGB class.
std::vector<EntryCase<ImageARGB32>> entries32()
{
    using namespace SIMD::Raster;
    auto type2 = [](ImageARGB32& d, const ImageARGB32& s, const Size& z) { resize_4x4(d, s, z, 0.3, 0.4); };
    return {{"resize", 52, [](ImageARGB32& d, const ImageARGB32& s, const Size& z) { resize(d, s, z); }},
            {"resize_2x2", 77, resize_2x2},
            {"resize_4x4", 144, type2},
            {"resize_4x4", 165, resize_4x4<ResizeType::Bicubic>},
            {"resize_4x4", 171, resize_4x4<ResizeType::BSpline>},
            {"resize_4x4", 177, resize_4x4<ResizeType::CatmullRom>},
            {"resize_4x4", 183, resize_4x4<ResizeType::Lanczos2>},
            {"resize_4x4", 189, resize_4x4<ResizeType::Spline16>},
            {"resize_8x8", 117, resize_8x8<ResizeType::Lanczos3>},
            {"resize_8x8", 123, resize_8x8<ResizeType::Lanczos4>},
            {"resize_8x8", 129, resize_8x8<ResizeType::Spline36>},
            {"resize_8x8", 135, resize_8x8<ResizeType::Spline64>}};
}

template <class T>
void expectEntryContract(const std::vector<EntryCase<typename ImageOf<T>::type>>& entries)
{
    using Image = typename ImageOf<T>::type;
    RasterTest::Random random(5);
    const Grid<T> pixels = randomGrid<T>(random, 9, 7);
    for (const auto& e : entries) {
        const std::string prefix = e.name + " (" + std::to_string(e.line) + ") : ";
        // Checks in order, nothing touched, the changed flag left alone.
        Image empty(false), dst(false), src(false);
        // empty is never created and so serves as the null source; the other two hold the same 9x7
        // pixels.
        fill<T>(dst, pixels);
        fill<T>(src, pixels);
        // Cleared after the fill, so that a flag found set later can only come from the calls
        // under test.
        dst.changed() = false;
        const auto* start = dst.source().start();
        // Both arguments are wrong here, and the source must be the one reported: this settles the
        // order of the checks.
        EXPECT_EQ(RasterTest::errorOf([&] { e.run(dst, empty, Size(0, 0)); }), prefix + "src.isNull");
        // One side of zero is enough to be empty, and the next call shows that a negative side
        // counts as empty as well.
        EXPECT_EQ(RasterTest::errorOf([&] { e.run(dst, src, Size(0, 5)); }), prefix + "size.isEmpty");
        EXPECT_EQ(RasterTest::errorOf([&] { e.run(dst, src, Size(4, -1)); }), prefix + "size.isEmpty");
        // An unchanged start address shows that the buffer was not made anew, which equal pixels
        // alone would not prove.
        EXPECT_EQ(dst.source().start(), start);
        EXPECT_EQ(RasterTest::load(dst.source()), pixels);
        EXPECT_FALSE(dst.changed()) << e.name;

        // A destination of the requested size that is not the source keeps
        // its buffer; one of another size (also one that differs only in
        // height) and an empty one are made anew.
        Image same(false), other(false), taller(false), none(false);
        fill<T>(same, Grid<T>(13, 4));
        fill<T>(other, Grid<T>(3, 3));
        // Same width as the request but another height: a check of the width alone would keep this
        // buffer and fail.
        fill<T>(taller, Grid<T>(13, 9));
        same.changed() = false;
        const auto* sameStart = same.source().start();
        e.run(same, src, Size(13, 4));
        e.run(other, src, Size(13, 4));
        e.run(taller, src, Size(13, 4));
        e.run(none, src, Size(13, 4));
        EXPECT_EQ(same.source().start(), sameStart) << e.name;
        EXPECT_TRUE(same.changed()) << e.name;
        // The result in same serves as the yardstick from here on. Whether its pixels are right is
        // left to the reference tests; this one asks only that every kind of destination ends up
        // alike.
        EXPECT_EQ(RasterTest::load(other.source()), RasterTest::load(same.source())) << e.name;
        EXPECT_EQ(taller.source().size(), Size(13, 4)) << e.name;
        EXPECT_EQ(RasterTest::load(taller.source()), RasterTest::load(same.source())) << e.name;
        EXPECT_EQ(RasterTest::load(none.source()), RasterTest::load(same.source())) << e.name;

        // In place equals resizing a copy.
        Image self(false);
        fill<T>(self, pixels);
        // The first call changes the size from 9x7 to 13x4, so source and destination cannot share
        // one buffer.
        e.run(self, self, Size(13, 4));
        EXPECT_EQ(RasterTest::load(self.source()), RasterTest::load(same.source())) << e.name;
        // Now the size already fits. Keeping the buffer, as for a separate destination, would
        // overwrite pixels that later taps still have to read, so the result is compared with that
        // of a true copy.
        e.run(self, self, Size(13, 4));
        Image copy(false), again(false);
        fill<T>(copy, RasterTest::load(same.source()));
        e.run(again, copy, Size(13, 4));
        EXPECT_EQ(RasterTest::load(self.source()), RasterTest::load(again.source())) << e.name << " at its own size";

        // Resizing into itself when the new buffer cannot be had: the image
        // keeps its pixels and is marked changed; the error passes on.
        Image kept(false);
        fill<T>(kept, pixels);
        kept.changed() = false;
        const auto* keptStart = kept.source().start();
        // A row of 70000 pixels is modest; it is the total of 4.9 · 10^9 pixels that cannot be
        // had. The check also accepts exceptions derived from std::bad_alloc.
        EXPECT_THROW(e.run(kept, kept, Size(70000, 70000)), std::bad_alloc) << e.name;
        EXPECT_EQ(kept.source().start(), keptStart) << e.name;
        EXPECT_EQ(RasterTest::load(kept.source()), pixels) << e.name;
        // The flag is set although the call failed and the pixels are the old ones, so callers
        // cannot take it as a sign of success.
        EXPECT_TRUE(kept.changed()) << e.name;
    }
}

TEST(Resize, EntryContract8Bit) { expectEntryContract<std::uint8_t>(entries8()); }

TEST(Resize, EntryContractArgb) { expectEntryContract<std::uint32_t>(entries32()); }

// ---- A size no stride states ----------------------------------------------

// Resizes a 9 x 4 image into itself to width x 1 with every entry; each
// must end in the create's refusal (a length no stride states), keep the
// pixels and mark the image changed. Any other end is written to stderr
// and the process exits 1.
template <class T>
bool refusesEveryEntry(const std::vector<EntryCase<typename ImageOf<T>::type>>& entries, std::int32_t width)
{
    using Image = typename ImageOf<T>::type;
    RasterTest::Random random(8);
    const Grid<T> pixels = randomGrid<T>(random, 9, 4);
    // A failure does not end the loop, so one run names every entry that misbehaves.
    bool all = true;
    for (const auto& e : entries) {
        Image kept(false);
        fill<T>(kept, pixels);
        kept.changed() = false;
        // Holds a description of how the call ended; it is emptied only by the expected exception,
        // so whatever text remains is a failure.
        std::string end = "no exception";
        try {
            e.run(kept, kept, Size(width, 1));
        } catch (const std::bad_array_new_length&) {
            end.clear();
        } catch (const std::bad_alloc&) {
            // A plain std::bad_alloc means that something was really requested under the limit
            // before the width was refused.
            end = "std::bad_alloc";
        } catch (const std::exception& error) {
            end = error.what();
        }
        // Looked at only after the right exception, so that an earlier finding is not overwritten.
        if (end.empty() && !(RasterTest::load(kept.source()) == pixels && kept.changed()))
            end = "pixels or changed flag lost";
        if (!end.empty()) {
            // This runs in the child process of a death test, where a failed expectation would not
            // reach the parent; stderr and the exit code carry the result.
            std::fprintf(stderr, "%s (%d) at width %d: %s\n", e.name.c_str(), e.line, width, end.c_str());
            all = false;
        }
    }
    return all;
}

// Marked because the address sanitizer build skips the test and leaves this function without a
// caller.
[[maybe_unused]] void resizeIntoUnstatableWidths()
{
    // Far less than one row of either width, far more than the 9 x 4 work.
    limitAddressSpace(std::size_t(1) << 30);
    // Both classes are run before the results are combined, so a failure in the first does not
    // hide the second.
    const bool argb = refusesEveryEntry<std::uint32_t>(entries32(), 1 << 30);
    const bool gray = refusesEveryEntry<std::uint8_t>(entries8(), std::numeric_limits<std::int32_t>::max());
    // Ends the child at once, without destructors or exit handlers, so that nothing else runs
    // under the limit or alters the code.
    std::_Exit(argb && gray ? 0 : 1);
}

// A width whose padded row no 32-bit stride states (2^30 ARGB pixels or
// 2^31 - 1 bytes, each 2^31 bytes or more once padded) is refused by the
// destination's create before any table of that width is made: under a
// limit of the address space the end is the create's refusal, not a
// failed allocation of a table.
TEST(Resize, AWidthNoStrideStatesIsRefusedBeforeAnythingOfItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    // This style starts the test program afresh for the child instead of only forking it, so
    // threads left from earlier tests do not matter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(resizeIntoUnstatableWidths(), ::testing::ExitedWithCode(0), "");
#endif
}

// The parallel request is the two flags as they stand on entry; the new
// buffer keeps it only when both its sides are 129 or more.
TEST(Resize, ParallelFlagOfAnImageResizedIntoItself)
{
    RasterTest::WorkerCount workers(8);
    ImageARGB32 image(true);
    image.create(Size(140, 140));
    // An ASSERT, since without the flag at the start the checks below would say nothing.
    ASSERT_TRUE(image.source().parallelFlag());
    // Both new sides, 150 and 160, reach 129, so the exchanged buffer still carries the request.
    SIMD::Raster::resize_4x4<ResizeType::Bicubic>(image, image, Size(150, 160));
    EXPECT_TRUE(image.source().parallelFlag());
    // The width of 100 is too small although the height is not, so the flag is lost; one short
    // side suffices.
    SIMD::Raster::resize_4x4<ResizeType::Bicubic>(image, image, Size(100, 160));
    EXPECT_FALSE(image.source().parallelFlag());
}

// A destination that views foreign memory: written at its own size, refused
// with its buffer's error when it would have to be made anew or exchanged.
TEST(Resize, DestinationViewingForeignMemory)
{
    std::vector<std::uint32_t> memory(8 * 4, 0x01020304);
    auto* start = reinterpret_cast<std::uint8_t*>(memory.data());
    // The image owns nothing: it covers 4 rows of 32 bytes, which is all of memory, so the vector
    // must outlive it and must not reallocate.
    ImageARGB32 view(start, start + 4 * memory.size(), 32, Size(8, 4), false);
    ImageARGB32 src(false);
    fill<std::uint32_t>(src, Grid<std::uint32_t>(3, 2, 0xFFFFFFFF));
    SIMD::Raster::resize_2x2(view, src, Size(8, 4));
    // The last of the 32 pixels, read from the vector itself: the result went straight into the
    // foreign memory and not into a new buffer.
    EXPECT_EQ(memory[31], 0xFFFFFFFFu);

    // Restores the pattern after the successful call, so that a stray write by the refused ones
    // would show.
    std::fill(memory.begin(), memory.end(), 0x01020304u);
    view.changed() = false;
    // In place, the result is put into a buffer of its own and then exchanged. A buffer that can
    // create and one that cannot may not be swapped, so the refusal comes at the exchange.
    EXPECT_EQ(RasterTest::errorOf([&] { SIMD::Raster::resize_2x2(view, view, Size(5, 5)); }),
              "ImageSource (259) : swap: can_create_ != pObj->can_create_");
    // After the refusal the image still views the same memory with its old pixels, but it is
    // marked changed, as in the failed in-place resize of the entry contract.
    EXPECT_EQ(view.source().start(), start);
    EXPECT_EQ(memory[0], 0x01020304u);
    EXPECT_TRUE(view.changed());

    // With a separate source there is nothing to exchange: the destination itself would have to be
    // made anew, so the error is create's and not swap's.
    EXPECT_EQ(RasterTest::errorOf([&] { SIMD::Raster::resize_2x2(view, src, Size(5, 5)); }),
              "ImageSource (203) : create: !can_create_");
}

TEST(Resize, DispatchRefusesUnknownTypes)
{
    // The values directly outside the valid range of 0 to 11, one at each end.
    for (const std::int32_t type : {12, -1}) {
        Image8 dst8(false), src8(false);
        fill<std::uint8_t>(src8, Grid<std::uint8_t>(3, 3, 7));
        EXPECT_EQ(
            RasterTest::errorOf([&] { SIMD::Raster::resize(dst8, src8, Size(4, 4), ResizeType(type), 0.0, 0.0); }),
            "resize (63) : invalid ResizeType");
        // The destination is still empty, so the type is refused before a buffer is made for it.
        EXPECT_FALSE(dst8.source().isValid());
        EXPECT_FALSE(dst8.changed());
        ImageARGB32 dst32(false), src32(false);
        fill<std::uint32_t>(src32, Grid<std::uint32_t>(3, 3, 7));
        // Cleared after the fill, so that the check below can tell whether the refused call
        // touched its source.
        src32.changed() = false;
        EXPECT_EQ(
            RasterTest::errorOf([&] { SIMD::Raster::resize(dst32, src32, Size(4, 4), ResizeType(type), 0.0, 0.0); }),
            "resize (111) : invalid ResizeType");
        EXPECT_FALSE(dst32.source().isValid());
        EXPECT_FALSE(src32.changed());
        EXPECT_EQ(RasterTest::load(src32.source()), Grid<std::uint32_t>(3, 3, 7));
    }
}

// Type 2 takes b as B and c as C: B = 0, C = 0.5 is Catmull-Rom, the other
// way round is not.
TEST(Resize, DispatchPassesBThenC)
{
    RasterTest::Random random(2);
    const Grid<std::uint8_t> src = randomGrid<std::uint8_t>(random, 9, 5);
    const Grid<std::uint8_t> catmullRom = resizedBy(src, 17, 9, 5);
    EXPECT_EQ(resizedBy(src, 17, 9, 2, 0.0, 0.5), catmullRom);
    // Guards the comparison above: if b and c had no effect, or were exchanged on the way, this
    // would fail.
    EXPECT_NE(resizedBy(src, 17, 9, 2, 0.5, 0.0), catmullRom);
    const Grid<std::uint32_t> src32 = randomGrid<std::uint32_t>(random, 9, 5);
    // The ARGB dispatch hands the two parameters on in its own code, so the order is checked there
    // as well.
    EXPECT_EQ(resizedBy(src32, 17, 9, 2, 0.0, 0.5), resizedBy(src32, 17, 9, 5));
}

// Resizing leaves the premultiplied flag as it was and filters alpha like
// the colours.
TEST(Resize, PremultipliedFlagLeftAlone)
{
    ImageARGB32 image(false);
    // A blue of 200 under alpha 0 is not a valid premultiplied pixel; the flag is simply set on
    // it, as the resize is expected to carry it along and not to act on it.
    fill<std::uint32_t>(image, row32({bgra(200, 0, 0, 0), bgra(0, 0, 0, 255)}));
    image.premultiplied() = true;
    // From 2x1 to 4x1 in place the buffer has to be replaced, so the flag must survive the
    // exchange.
    SIMD::Raster::resize_4x4<ResizeType::Bicubic>(image, image, Size(4, 1));
    EXPECT_TRUE(image.premultiplied());
}

} // namespace
