/*
 * Checks the pencil stamp set and its strokes against a scalar reference, byte by byte and pixel
 * by pixel. The helpers build a set from bitmaps drawn in memory, and stamp a list of points
 * serially with the fixture's rules. The first tests cover the stamps themselves: blend weights,
 * box averages, blur and lightening, clipping and failed loads. The later ones combine stamps with
 * images, run whole strokes at several worker counts, and rebuild the set from a second thread
 * while strokes are drawn. The bitmap loader is shared state that outlives a test, so tests that
 * replace or clear it install the plain one again where a load must succeed.
 */
#include "lib/simd/image/class/pen/pencil_image.h"

#include "lib/simd/image/class/pen/pen_thread.h"
#include "lib/simd/image/class/pen/pencil_fixture.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

using namespace SIMD;
using namespace PencilTest;
using SIMD::Raster::ImageARGB32;

namespace {

// The set is given the addresses of these four fields, so an instance has to outlive the set that
// reads it. By default the value sits on the minimum and the paint is black, which yields hard
// stamps with no lightening.
struct BlurSetting {
    std::int32_t value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 16;
    Bgr24u paint = Bgr24u::fromRgb(0, 0, 0);
};

// Takes the setting by reference because its field addresses go into the set; a temporary would
// leave the set with dangling pointers.
std::unique_ptr<PencilImages> makeSet(BlurSetting& setting)
{
    // The loader has to be in place before init, which fetches the bitmaps through it.
    installDrawingLoader();
    auto set = std::make_unique<PencilImages>();
    // The hard range comes first, 4624 to 4638, then the soft range, 4608 to 4622: 15 bitmaps
    // each, one per size.
    set->init(4624, 4638, 4608, 4622, &setting.value, &setting.minimum, &setting.maximum, &setting.paint);
    // init fills the soft and hard stamps; the effective ones, which depend on blur and paint,
    // come from this call.
    set->update();
    return set;
}

// Copies a stamp into an array so that two can be compared with ==, spare bytes included.
Stamp bytesOf(const PencilImage15x15& s)
{
    // The single copy relies on the rows lying one after another: 15 rows of 16 bytes are 240.
    Stamp out{};
    std::copy_n(s.row(0), 240, out.begin());
    return out;
}

// Serial stamping of every point by the reference rules.
Rect referenceStroke(std::vector<std::uint32_t>& pixels, std::int32_t w, std::int32_t h,
                     const std::vector<std::uint32_t>* mask, const ReferenceSet& ref,
                     const std::vector<PointerSample>& points, float width, bool pressure, bool erase)
{
    // Stays as default-built when no point touches the image; the stroke tests expect the library
    // to return an equal rectangle then.
    Rect covered;
    for (const PointerSample& p : points) {
        int tx = 0, ty = 0;
        // The product may exceed 15: pressure 1.2 at width 15 gives 18, for which the reference
        // picks the largest stamp.
        const Stamp s = ref.imageAt(p.x, p.y, pressure ? p.pressure * width : width, tx, ty);
        // Rect corners are inclusive, so 15 pixels run from tx to tx + 14. A point in pixel 0 has
        // tx = -7 and keeps 0 to 7.
        const Rect clipped = Rect(tx, ty, tx + 14, ty + 14).intersected(Rect(0, 0, w - 1, h - 1));
        if (!clipped.isValid())
            continue;
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x) {
                // A reference into the buffer, so a later point combines with what earlier points
                // left there.
                std::uint32_t& d = pixels[std::size_t(y) * w + x];
                if (mask && (*mask)[std::size_t(y) * w + x] != 0xFFFFFFFFu)
                    continue;
                // Stamp rows are 16 bytes apart although 15 are used. Subtracting tx and ty keeps
                // the right stamp byte when the left or top part is clipped away.
                const std::uint32_t b = s[std::size_t(16 * (y - ty) + (x - tx))];
                d = erase ? erasePixel(d, b) : drawPixel(d, b);
            }
        // The whole clipped stamp area counts, even where the mask or a zero coverage left the
        // pixels unchanged.
        covered = covered.united(clipped);
    }
    return covered;
}

// The caller passes the generator in, so successive calls continue one seeded sequence.
std::vector<PointerSample> randomPoints(std::mt19937& rng, int count, float w, float h)
{
    // A stamp reaches 7 pixels from its point's pixel, so a margin of 10 yields stamps that are
    // whole, cut by an edge or fully outside.
    std::uniform_real_distribution<float> x(-10.0f, w + 10.0f), y(-10.0f, h + 10.0f), p(0.0f, 1.2f);
    std::vector<PointerSample> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(x(rng), y(rng), p(rng));
    return points;
}

} // namespace

// The weight pair is (64 - w, w) with w = value * 64 / limit, rounded down. For 128 of 255 that is
// 8192 / 255, so 32.
TEST(PencilStamps, BlendWeightsAndRowBlend)
{
    const PencilWeights none = pencilBlendWeights(0, 64);
    const PencilWeights all = pencilBlendWeights(64, 64);
    const PencilWeights light = pencilBlendWeights(128, 255);
    EXPECT_EQ(none.bytes[0], 64);
    EXPECT_EQ(none.bytes[1], 0);
    EXPECT_EQ(all.bytes[0], 0);
    EXPECT_EQ(all.bytes[1], 64);
    EXPECT_EQ(light.bytes[1], 32) << "L = 128 gives l = 32";
    EXPECT_EQ(pencilBlendWeights(255, 255).bytes[1], 64);

    // A fixed seed repeats the same bytes on each run.
    std::mt19937 rng(7);
    PencilRow x, y;
    for (int i = 0; i < 16; ++i) {
        x.bytes[i] = std::uint8_t(rng());
        y.bytes[i] = std::uint8_t(rng());
    }
    // Byte 15 is the spare one and holds 255 in the soft and hard stamps; the blend has to keep it
    // so.
    x.bytes[15] = y.bytes[15] = 255;
    // Both ends belong to the range: 0 must return x and 64 must return y exactly. The largest
    // sum, 255 * 64 = 16320, still fits 16 bits.
    for (int w = 0; w <= 64; ++w) {
        const PencilRow out = blendPencilRow(x, y, pencilBlendWeights(w, 64));
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(out.bytes[i], (x.bytes[i] * (64 - w) + y.bytes[i] * w) >> 6) << "w " << w << " byte " << i;
        EXPECT_EQ(out.bytes[15], 255) << "255 blended with 255 stays 255";
    }
}

// Compares the smallest, a middle and the largest size in both ranges with the reference, over all
// 81 sub-pixel variants.
TEST(PencilStamps, BuiltFromTheBitmapsByBoxAverages)
{
    BlurSetting setting;
    auto set = makeSet(setting);
    for (int i : {0, 6, 14})
        for (std::uint32_t first : {4608u, 4624u}) {
            const Variants ref = referenceVariants(first + std::uint32_t(i));
            // Bitmaps from 4608 on feed the soft stamps, those from 4624 on the hard ones.
            const auto& built = first == 4608u ? set->size(i).soft_ : set->size(i).hard_;
            for (std::size_t k = 0; k < 81; ++k)
                ASSERT_EQ(bytesOf(built[k]), ref[k]) << "size " << i << " variant " << k;
        }
    // A bottom-up bitmap walked top first with a negative pitch gives the
    // same stamps.
    installDrawingLoader(0, 144, true);
    // No update() is needed here, since the soft stamps compared below are filled by init alone.
    // Variant 17 is 9 * 1 + 8, so x step 1 and y step 8.
    PencilImages flipped;
    flipped.init(4624, 4638, 4608, 4622, &setting.value, &setting.minimum, &setting.maximum, &setting.paint);
    EXPECT_EQ(bytesOf(flipped.size(3).soft_[17]), bytesOf(set->size(3).soft_[17]));
}

// Effective stamps mix hard and soft by t, lighten by l, then invert to coverage. Blur 9 of 16
// gives t = 36 and red 128 gives l = 32, both out of 64.
TEST(PencilStamps, EffectiveStampsFollowBlurAndPaintColour)
{
    struct Case {
        std::int32_t blur, minimum, maximum;
        std::uint8_t red;
        const char* what;
    };
    // Red 255 gives l = 64, which turns each byte into 255 and its coverage into 0. With equal
    // limits t is taken as 0, without the division.
    const Case cases[] = {
        {0, 0, 16, 0, "minimum: inverted hard"},
        {16, 0, 16, 0, "maximum: inverted soft"},
        {1, 0, 16, 0, "one step above the minimum"},
        {9, 0, 16, 128, "a blend, lightened"},
        {-40, 0, 16, 0, "below the limits: clamped to hard"},
        {1000, 0, 16, 60, "beyond the limits: clamped to soft"},
        {5, 5, 5, 0, "equal limits: hard, no division by zero"},
        {3, 0, 16, 255, "a white paint colour draws nothing"},
    };
    for (const Case& c : cases) {
        // Green and blue are fixed at 10 and 20 while the reference receives red alone, so a match
        // also shows that those two channels do not affect the stamps.
        BlurSetting setting{c.blur, c.minimum, c.maximum, Bgr24u::fromRgb(c.red, 10, 20)};
        auto set = makeSet(setting);
        const ReferenceSet ref(c.red, c.blur, c.minimum, c.maximum);
        for (int i = 0; i < 15; ++i)
            for (int k = 0; k < 81; k += 8) {
                // Steps of 8 run from 0 to 80 and include the four corner variants: 0, 8, 72 and
                // 80.
                const Stamp got = bytesOf(set->effective(i, k));
                ASSERT_EQ(got, ref.effective[std::size_t(i)][std::size_t(k)]) << c.what << " size " << i << " k " << k;
                // The spare byte is 255 before inversion, and blending or lightening 255 leaves it
                // at 255, so its coverage is 0.
                for (int r = 0; r < 15; ++r)
                    ASSERT_EQ(got[std::size_t(16 * r + 15)], 0) << "the spare byte never inks";
                if (c.red == 255) {
                    ASSERT_EQ(got, Stamp{}) << c.what;
                }
            }
    }
}

// Sub-pixel step a spans a/9 to (a + 1)/9 of a pixel. Its middle, measured from the pixel's
// centre, is (a + 0.5)/9 - 0.5 = (a - 4)/9, so step 4 puts the ink on column 7.0.
TEST(PencilStamps, InkCentroidOfEveryVariantSitsOnItsSubPixelPosition)
{
    BlurSetting setting;
    auto set = makeSet(setting);
    for (int i : {0, 4, 14})
        for (int a = 0; a < 9; ++a)
            for (int b = 0; b < 9; ++b) {
                const PencilImage15x15& s = set->effective(i, 9 * a + b);
                double sum = 0, cx = 0, cy = 0;
                for (int r = 0; r < 15; ++r)
                    for (int c = 0; c < 15; ++c) {
                        // Coverage acts as the weight, and the loops stop at column 14 to leave
                        // the spare byte out.
                        sum += s.at(c, r);
                        cx += c * double(s.at(c, r));
                        cy += r * double(s.at(c, r));
                    }
                // A fatal check, because the divisions below need a non-zero sum.
                ASSERT_GT(sum, 0);
                // The tolerance is half a sub-pixel step, 1/18, plus a small allowance.
                EXPECT_NEAR(cx / sum, 7.0 + (a - 4) / 9.0, 1.0 / 18.0 + 0.02) << "size " << i << " a " << a;
                EXPECT_NEAR(cy / sum, 7.0 + (b - 4) / 9.0, 1.0 / 18.0 + 0.02) << "size " << i << " b " << b;
            }
    // The smallest hard stamp at (4, 4) covers only its middle pixel.
    const PencilImage15x15& middle = set->effective(0, 40);
    // Index 40 is 9 * 4 + 4, and the default blur makes this stamp purely hard.
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c)
            EXPECT_EQ(middle.at(c, r) != 0, c == 7 && r == 7) << c << "," << r;
}

// Widths are held between 1 and 15, and NaN ends at 15. None of this needs an initialised set.
TEST(PencilStamps, SetSizeClampsTheWidth)
{
    PencilImages set;
    EXPECT_EQ(set.width(), 1.0f);
    const std::pair<float, float> cases[] = {
        {0.5f, 1.0f}, {20.0f, 15.0f}, {std::numeric_limits<float>::quiet_NaN(), 15.0f}, {7.5f, 7.5f}};
    for (const auto& [in, out] : cases) {
        set.setSize(in, true);
        EXPECT_EQ(set.width(), out) << in;
        EXPECT_TRUE(set.usePressure());
    }
}

// At x = -3 three stamp columns are lost: drawing starts at image column 0 and stamp column 3,
// with 12 left. x = 100 and x = -15 are the first positions that miss the image on either side.
TEST(PencilStamps, ClipToTheImage)
{
    ImageARGB32 image(false);
    image.create(Size(100, 100));
    struct Case {
        std::int32_t x, y;
        bool inside;
        std::int32_t left, top, ox, oy, w, h;
    };
    const Case cases[] = {
        {-3, 5, true, 0, 5, 3, 0, 12, 15},
        {95, 95, true, 95, 95, 0, 0, 5, 5},
        {100, 0, false, 0, 0, 0, 0, 0, 0},
        {-15, 0, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -9, so an output that was never written shows up as a mismatch.
        std::int32_t left = -9, top = -9, ox = -9, oy = -9, w = -9, h = -9;
        EXPECT_EQ(clipPencilStamp(image, Point(c.x, c.y), left, top, ox, oy, w, h), c.inside);
        // When the stamp misses the image, the outputs are left unchecked.
        if (c.inside) {
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(top, c.top);
            EXPECT_EQ(ox, c.ox);
            EXPECT_EQ(oy, c.oy);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

// One bad bitmap is enough to fail the whole init. The cases put one that is a column too wide in
// the soft range and one a column too narrow in the hard range.
TEST(PencilStamps, BadBitmapsFailInitAndTheSetDrawsNothing)
{
    BlurSetting setting;
    struct Case {
        std::uint32_t number;
        std::int32_t width;
    };
    for (const Case& c : {Case{4610, 145}, Case{4630, 143}}) {
        installDrawingLoader(c.number, c.width);
        PencilImages set;
        EXPECT_THROW(
            set.init(4624, 4638, 4608, 4622, &setting.value, &setting.minimum, &setting.maximum, &setting.paint),
            PencilResourceError);
        EXPECT_FALSE(set.isInit());
        // Declared before update() and the stroke, which here run on a set whose init has failed.
        RasterTest::AssertionCatcher catcher;
        set.update();
        // Alpha is 0, so any non-zero coverage would raise it and show up in the comparison.
        auto image = makeImage(40, 40, [](int, int) { return 0x00102030u; });
        const std::vector<PointerSample> points{PointerSample(20.5f, 20.5f, 1.0f), PointerSample(22, 21, 1.0f)};
        set.setSize(9.0f, false);
        set.drawStrokeFixed(*image, points);
        for (std::uint32_t p : pixelsOf(*image))
            ASSERT_EQ(p, 0x00102030u) << "zeroed stamps draw nothing";
    }
    // A missing bitmap, or no loader at all.
    SIMD::setPencilBitmapLoader({});
    EXPECT_THROW(loadPencilBitmap(4608), PencilResourceError);
    // With a working loader back, the failure for 4623 comes from the number itself, which lies in
    // the gap between the two ranges. The loader also stays installed for later tests.
    installDrawingLoader();
    EXPECT_THROW(loadPencilBitmap(4623), PencilResourceError) << "4623 is not a pencil bitmap";
    EXPECT_NO_THROW(loadPencilBitmap(4608 + 0x10000)) << "only the low 16 bits name the bitmap";
}

// A repeated init keeps the loaded stamps and only takes over the four pointers.
TEST(PencilStamps, SecondInitLoadsNothing)
{
    BlurSetting setting;
    auto set = makeSet(setting);
    SIMD::setPencilBitmapLoader({}); // any load would now fail
    // Blur 4 of 16 gives t = 16, a quarter soft. The first setting has blur 0, so a set still
    // reading the old pointers would produce hard stamps and fail below.
    BlurSetting other{4, 0, 16, Bgr24u::fromRgb(0, 0, 0)};
    EXPECT_NO_THROW(set->init(4624, 4638, 4608, 4622, &other.value, &other.minimum, &other.maximum, &other.paint));
    // The new values take effect with this update. The reference draws its bitmaps directly and so
    // needs no loader.
    set->update();
    EXPECT_EQ(bytesOf(set->effective(5, 3)), ReferenceSet(0, 4, 0, 16).effective[5][3]) << "the new pointers are read";
    installDrawingLoader();
}

// Drawing raises alpha to the stamp byte and keeps the colour; erasing subtracts from alpha and
// clears the colour. Pixels are written as 0xAARRGGBB.
TEST(PencilStamping, CombineRulesPerPixel)
{
    PencilImage15x15 stamp;
    // Gives all 15 used columns one coverage value, so any pixel under the stamp can stand for the
    // rule.
    auto fillStamp = [&](std::uint8_t v) {
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 15; ++c)
                stamp.row(r)[c] = v;
    };
    struct Case {
        std::uint32_t pixel;
        std::uint8_t s;
        bool erase;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0x641E140Au, 180, false, 0xB41E140Au}, // (10, 20, 30, 100) under 180 -> alpha 180
        {0xC81E140Au, 50, false, 0xC81E140Au},  // draw never lowers alpha
        {0xC81E140Au, 50, true, 0x96000000u},   // (10, 20, 30, 200) erased by 50 -> (0, 0, 0, 150)
        {0x001E140Au, 50, true, 0x001E140Au},   // alpha 0: untouched
        {0xC81E140Au, 0, true, 0xC81E140Au},    // stamp 0: untouched
        {0x321E140Au, 50, true, 0x00000000u},   // s >= A: the pixel becomes 0
    };
    for (const Case& c : cases) {
        fillStamp(c.s);
        for (int variant = 0; variant < 2; ++variant) {
            // Every column of a 15-wide row, and the block step with it.
            auto image = makeImage(37, 20, [&](int, int) { return c.pixel; });
            Rect out;
            const Rect r = c.erase ? stamp.erase(out, *image, Point(3 + variant * 9, 2))
                                   : stamp.draw(out, *image, Point(3 + variant * 9, 2));
            // The covered rectangle is both returned and written to the first argument.
            EXPECT_EQ(r, out);
            EXPECT_EQ(r, Rect(3 + variant * 9, 2, 17 + variant * 9, 16));
            // Row 9 and column 10 lie under the stamp's centre, 7 in from its corner at (3, 2);
            // column 2 is just left of it. The second round moves all of this 9 columns right.
            EXPECT_EQ(image->source().row(9)[10 + variant * 9], c.expected) << std::hex << c.pixel;
            EXPECT_EQ(image->source().row(9)[2 + variant * 9], c.pixel) << "outside the stamp";
        }
    }
    // A mask pixel of anything but all ones protects.
    fillStamp(200);
    // Column 10 of the mask lacks just its lowest bit, so the full 32-bit value must be compared.
    // Next to it alpha rises from 0x10 to 0xC8, which is 200.
    auto image = makeImage(30, 30, [](int, int) { return 0x10000000u; });
    auto mask = makeImage(30, 30, [](int x, int) { return x == 10 ? 0xFFFFFFFEu : 0xFFFFFFFFu; });
    Rect out;
    stamp.drawInMask(out, *image, *mask, Point(5, 5));
    EXPECT_EQ(image->source().row(8)[10], 0x10000000u);
    EXPECT_EQ(image->source().row(8)[11], 0xC8000000u);
}

// Size selects two neighbouring stamps and a weight, position selects the variant. Size 3.5 mixes
// the third and fourth sizes evenly, with weight 32 of 64.
TEST(PencilStamping, PointsPickStampsBySizeAndPosition)
{
    BlurSetting setting{6, 0, 16, Bgr24u::fromRgb(40, 0, 0)};
    auto set = makeSet(setting);
    const ReferenceSet ref(40, 6, 0, 16);
    PencilImage15x15 scratch;
    // Sizes below 1 blend with an empty stamp, 14.99 gets weight 63 towards the largest, 15 and
    // above use the largest outright, and negatives count as 0.
    const float sizes[] = {0.0f, 0.3f, 1.0f, 3.0f, 3.5f, 14.99f, 15.0f, 22.0f, -2.0f};
    // Coordinates are cut towards zero: -0.5 falls in pixel 0 and -1.5 in pixel -1, both with
    // their negative fraction clamped to step 0.
    const PointF positions[] = {PointF(10.0f, 10.0f), PointF(10.5f, 3.25f), PointF(-0.5f, 7.9f), PointF(-1.5f, 2.0f)};
    for (float v : sizes)
        for (const PointF& p : positions) {
            Point t;
            // Copied at once, because the returned reference may point into scratch, which a later
            // call can overwrite.
            const Stamp got = bytesOf(set->imageAt(scratch, t, p, v));
            int tx = 0, ty = 0;
            EXPECT_EQ(got, ref.imageAt(p.x(), p.y(), v, tx, ty)) << "size " << v << " at " << p.x() << "," << p.y();
            EXPECT_EQ(t, Point(tx, ty));
        }
    // Size 0: the smallest stamp at 1/64 of its coverage.
    Point t;
    const PencilImage15x15& faint = set->imageAt(scratch, t, PointF(5, 5), 0.0f);
    // Weight 0 is raised to 1 for sizes below 1, so a byte is at most 255 >> 6 = 3.
    for (int i = 0; i < 240; ++i)
        EXPECT_LE(faint.row(0)[i], 3);
    // Whole sizes use the stored stamps, not the scratch.
    EXPECT_EQ(&set->imageAt(scratch, t, PointF(5, 5), 3.0f), &set->effective(2, 0));
}

// Runs draw and erase, masked and unmasked, with and without pressure, and requires identical
// pixels and rectangle for 1, 2 and 8 workers.
TEST(PencilStamping, StrokesEqualSerialReferenceAtEveryWorkerCount)
{
    BlurSetting setting{5, 0, 16, Bgr24u::fromRgb(30, 0, 0)};
    auto set = makeSet(setting);
    const ReferenceSet ref(30, 5, 0, 16);
    std::mt19937 rng(26);
    struct Size {
        std::int32_t w, h;
    };
    // The 1 x 1 image is smaller than a stamp, so each stamp that touches it is clipped.
    for (const Size size : {Size{1, 1}, Size{37, 23}, Size{131, 140}}) {
        for (int pointCount : {0, 1, 10, 100, 1000}) {
            const std::vector<PointerSample> points = randomPoints(rng, pointCount, float(size.w), float(size.h));
            // Unsigned arithmetic wraps, which is well defined, and scatters alpha and colour so
            // that neighbouring pixels differ.
            const auto start = [&](int x, int y) { return std::uint32_t(x * 7919u + y * 104729u) * 2654435761u; };
            const auto maskAt = [&](int x, int y) { return (x + 2 * y) % 5 == 0 ? 0xFFFFFFFEu : 0xFFFFFFFFu; };
            auto mask = makeImage(size.w, size.h, maskAt);
            const std::vector<std::uint32_t> maskPixels = pixelsOf(*mask);
            for (float width : {1.0f, 7.5f, 15.0f})
                for (int form = 0; form < 8; ++form) {
                    // The bits of form pick the variant: 5, for instance, is an unmasked erase
                    // with pressure.
                    const bool erase = form & 1, masked = form & 2, pressure = form & 4;
                    set->setSize(width, pressure);
                    auto expectedImage = makeImage(size.w, size.h, start);
                    std::vector<std::uint32_t> expected = pixelsOf(*expectedImage);
                    // The reference gets the width as the set holds it after clamping, and its
                    // result serves all three worker counts.
                    const Rect expectedRect = referenceStroke(expected, size.w, size.h, masked ? &maskPixels : nullptr,
                                                              ref, points, set->width(), pressure, erase);
                    for (int workers : {1, 2, 8}) {
                        RasterTest::WorkerCount count(workers);
                        // Strokes change the image in place, so each run starts from a fresh copy.
                        auto image = makeImage(size.w, size.h, start);
                        Rect got;
                        if (masked)
                            got = erase ? (pressure ? set->eraseStrokeInMask(*image, *mask, points)
                                                    : set->eraseStrokeInMaskFixed(*image, *mask, points))
                                        : (pressure ? set->drawStrokeInMask(*image, *mask, points)
                                                    : set->drawStrokeInMaskFixed(*image, *mask, points));
                        else
                            got = erase ? (pressure ? set->eraseStroke(*image, points)
                                                    : set->eraseStrokeFixed(*image, points))
                                        : (pressure ? set->drawStroke(*image, points)
                                                    : set->drawStrokeFixed(*image, points));
                        ASSERT_EQ(pixelsOf(*image), expected)
                            << size.w << "x" << size.h << " points " << pointCount << " width " << width << " form "
                            << form << " workers " << workers;
                        ASSERT_EQ(got, expectedRect);
                    }
                }
        }
    }
}

// Ten thousand stamps pile up around the middle of the image, so parallel work must combine
// correctly on the same pixels. The run with one worker is the baseline.
TEST(PencilStamping, ManyOverlappingPointsEqualSerialStamping)
{
    BlurSetting setting{16, 0, 16, Bgr24u::fromRgb(0, 0, 0)};
    auto set = makeSet(setting);
    set->setSize(15.0f, true);
    std::mt19937 rng(10);
    std::normal_distribution<float> around(64.0f, 6.0f);
    std::uniform_real_distribution<float> pressure(0.1f, 1.0f);
    std::vector<PointerSample> points;
    for (int i = 0; i < 10000; ++i)
        points.emplace_back(around(rng), around(rng), pressure(rng));
    std::vector<std::vector<std::uint32_t>> results;
    for (int workers : {1, 2, 8}) {
        RasterTest::WorkerCount count(workers);
        // x * 131 + y is at most 16764 and stays below the alpha byte, so all pixels start at
        // alpha 0xF0.
        auto image = makeImage(128, 128, [](int x, int y) { return 0xF0000000u | std::uint32_t(x * 131 + y); });
        // The erase comes first, so the draw that follows works on pixels already lowered or
        // cleared by it.
        set->eraseStroke(*image, points);
        set->drawStroke(*image, std::vector<PointerSample>(points.begin(), points.begin() + 5000));
        results.push_back(pixelsOf(*image));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST(PencilStamping, EdgeCasesOfPlacementAndInput)
{
    BlurSetting setting;
    auto set = makeSet(setting);
    set->setSize(15.0f, false);
    auto image = makeImage(100, 100, [](int, int) { return 0u; });
    // The point lies in pixel 0, so the stamp spans -7 to 7 and 0 to 7 remains. At x = -8 it spans
    // -15 to -1 and misses.
    EXPECT_EQ(set->drawStrokeFixed(*image, {PointerSample(0.5f, 0.5f, 1.0f)}), Rect(0, 0, 7, 7));
    EXPECT_FALSE(set->drawStrokeFixed(*image, {PointerSample(-8.0f, 50.0f, 1.0f)}).isValid())
        << "a stamp wholly outside contributes nothing";
    EXPECT_FALSE(set->drawStrokeFixed(*image, {}).isValid());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A separate image, because the one above has already been drawn on.
    auto clean = makeImage(100, 100, [](int, int) { return 0u; });
    EXPECT_FALSE(set->drawStroke(*clean, {PointerSample(nan, 5, 1), PointerSample(5, inf, 1), PointerSample(5, 5, nan),
                                          PointerSample(3e30f, 5, 1), PointerSample(-3e30f, -3e30f, 1)})
                     .isValid())
        << "non-finite points are dropped; huge ones land far outside";
    for (std::uint32_t p : pixelsOf(*clean))
        ASSERT_EQ(p, 0u);
    // Pixel 50 minus 7 and plus 7 gives 43 to 57: size changes the coverage, not the extent of the
    // stamp.
    EXPECT_EQ(set->drawStroke(*clean, {PointerSample(50, 50, 1e30f)}), Rect(43, 43, 57, 57))
        << "a huge pressure takes the largest stamps";
}

// A second thread switches the set between hard and soft while strokes are drawn; each finished
// image must equal one of the two references completely.
TEST(PencilStamping, RebuildMidStrokeUsesOneSetPerBatch)
{
    BlurSetting setting{0, 0, 16, Bgr24u::fromRgb(0, 0, 0)};
    auto set = makeSet(setting);
    set->setSize(11.0f, false);
    std::vector<PointerSample> points;
    // x runs from 10 to 109.75 and y from 30 to 49.5, so no stamp is clipped by the 128 x 64
    // image.
    for (int i = 0; i < 400; ++i)
        points.emplace_back(10.0f + i * 0.25f, 30.0f + (i % 40) * 0.5f, 1.0f);
    const auto stroke = [&](std::int32_t blur) {
        std::vector<std::uint32_t> px(std::size_t(128) * 64, 0u);
        referenceStroke(px, 128, 64, nullptr, ReferenceSet(0, blur, 0, 16), points, 11.0f, false, false);
        return px;
    };
    // Both references are computed before the thread starts and do not use the shared set.
    const std::vector<std::uint32_t> hard = stroke(0), soft = stroke(16);
    std::atomic<bool> done{false};
    std::thread rebuilder([&] {
        for (int i = 0; i < 200 && !done; ++i) {
            {
                // The lock spans both the new value and the rebuild, so whoever holds it next
                // finds stamps that match the setting.
                std::unique_lock lock(pencilKind().lock);
                setting.value = setting.value == 0 ? 16 : 0;
                set->update();
            }
            // Yields after the lock is released, which gives the drawing thread a chance to take
            // it.
            std::this_thread::yield();
        }
    });
    int mixed = 0;
    for (int round = 0; round < 60; ++round) {
        auto image = makeImage(128, 64, [](int, int) { return 0u; });
        set->drawStrokeFixed(*image, points);
        const std::vector<std::uint32_t> got = pixelsOf(*image);
        // Adds 1 when the image matches neither reference. Only the drawing thread touches this
        // counter, so it needs no atomic.
        mixed += got != hard && got != soft;
    }
    // Ends the rebuild loop early. The join has to come before the captured locals go out of
    // scope, and a std::thread destroyed while still joinable ends the program.
    done = true;
    rebuilder.join();
    EXPECT_EQ(mixed, 0) << "a batch never mixes stamps of two rebuilds";
}
