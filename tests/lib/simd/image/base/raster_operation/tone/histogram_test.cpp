// The histograms at every level against one scalar count: every entry with
// and without a shield over odd widths, serial against striped, counts
// replaced rather than added; the worked values, the luma rule, the checks.
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;

using Counts = std::array<std::uint32_t, 256>;

// Kinds by slot: red, green, blue, alpha, luma.
std::uint32_t valueOf(std::uint32_t p, int kind)
{
    // The kind numbers double as slot indices and must match the values of HistogramChannel, since
    // the single-channel entries index their slot by the enum value.
    switch (kind) {
    case 0: return p >> 16 & 0xFF;
    case 1: return p >> 8 & 0xFF;
    case 2: return p & 0xFF;
    case 3: return p >> 24;
    // The weights 2, 5 and 1 add up to 8, and the 4 rounds a half up. The largest sum is 8 x 255 +
    // 4 = 2044, and 2044 >> 3 is 255, so the result always fits a table of 256 counts.
    default: return (2 * (p >> 16 & 0xFF) + 5 * (p >> 8 & 0xFF) + (p & 0xFF) + 4) >> 3;
    }
}

Counts referenceCounts(const RasterTest::Grid<std::uint32_t>& grid, const RasterTest::Grid<std::uint32_t>* shield,
                       int kind)
{
    Counts c{};
    // A pixel counts when its shield word is not zero, whichever bits are set, and a null shield
    // lets all pixels count.
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            if (!shield || shield->at(x, y) != 0)
                ++c[valueOf(grid.at(x, y), kind)];
    return c;
}

Counts garbage()
{
    Counts c;
    // The filler serves two checks: an entry that adds to old counts instead of replacing them
    // ends up too high, and a slot that an entry should leave alone must still equal this pattern.
    c.fill(0xDEADu);
    return c;
}

std::uint32_t argb(int a, int r, int g, int b) { return std::uint32_t(a << 24 | r << 16 | g << 8 | b); }

// The 32-bit entries: which slots each fills, run on an image and a shield
// (null: the entry without one).
struct Entry32 {
    const char* name;
    // Lists the slots that run is expected to fill. The test demands real counts in these and the
    // untouched filler in the others.
    std::vector<int> kinds;
    std::function<void(const ImageARGB32&, Counts*, const ImageSource32*)> run;
};

template <HistogramChannel C>
Entry32 single(const char* name)
{
    // The lambda needs no capture, because the channel comes from the template argument. It
    // receives the whole array of slots and writes to its own one, and a null shield selects the
    // overload without a shield.
    return {name, {int(C)}, [](const ImageARGB32& image, Counts* c, const ImageSource32* shield) {
                if (shield)
                    image.histogram<C>(c[int(C)].data(), *shield);
                else
                    image.histogram<C>(c[int(C)].data());
            }};
}

std::vector<Entry32> entries32()
{
    // The two combined entries pass their slots in the order red, green, blue and then alpha, the
    // same order valueOf uses, so the reference counts line up by index.
    return {
        {"rgb",
         {0, 1, 2},
         [](const ImageARGB32& image, Counts* c, const ImageSource32* shield) {
             if (shield)
                 image.histogram(c[0].data(), c[1].data(), c[2].data(), *shield);
             else
                 image.histogram(c[0].data(), c[1].data(), c[2].data());
         }},
        {"rgba",
         {0, 1, 2, 3},
         [](const ImageARGB32& image, Counts* c, const ImageSource32* shield) {
             if (shield)
                 image.histogram(c[0].data(), c[1].data(), c[2].data(), c[3].data(), *shield);
             else
                 image.histogram(c[0].data(), c[1].data(), c[2].data(), c[3].data());
         }},
        single<HistogramChannel::Red>("red"),
        single<HistogramChannel::Green>("green"),
        single<HistogramChannel::Blue>("blue"),
        single<HistogramChannel::Alpha>("alpha"),
        single<HistogramChannel::Luma>("luma"),
    };
}

TEST(Histogram, EveryEntryMatchesTheCountSerialAndStriped)
{
    RasterTest::Random random(1803);
    const RasterTest::WorkerCount workers(8);
    // The widths fall on both sides of whole vectors, and each entry runs with and without a
    // shield, serial and striped, always against the same scalar count.
    for (const Entry32& e : entries32())
        for (const std::int32_t width : {1, 7, 33, 131})
            for (const bool withShield : {false, true})
                for (const bool parallel : {false, true}) {
                    const auto grid = RasterTest::randomGrid32(random, width, 140);
                    ImageARGB32 image(parallel);
                    image.create(SIMD::Size(width, 140));
                    image.source().setParallel(parallel);
                    RasterTest::store(grid, image.source());
                    RasterTest::Grid<std::uint32_t> shieldGrid(width, 140);
                    // About a third of the shield words are 0 and the rest are split between 1 and
                    // all bits set. The value 1 matters because its upper three bytes are 0, so a
                    // test of a single byte such as alpha would drop pixels that have to count.
                    for (auto& w : shieldGrid.pixels)
                        w = random() % 3 == 0 ? 0u : (random() % 2 ? 1u : 0xFFFFFFFFu);
                    const auto shield = RasterTest::makeImage(shieldGrid);
                    image.changed() = false;
                    Counts counts[5] = {garbage(), garbage(), garbage(), garbage(), garbage()};
                    e.run(image, counts, withShield ? shield.get() : nullptr);
                    // Counting only reads, so the changed flag must stay down, and the pixels are
                    // compared with the grid again at the end.
                    EXPECT_FALSE(image.changed());
                    for (int k = 0; k < 5; ++k) {
                        // All five slots are examined for every entry, so a write into a slot the
                        // entry does not own fails as surely as a wrong count.
                        const bool filled = std::find(e.kinds.begin(), e.kinds.end(), k) != e.kinds.end();
                        EXPECT_EQ(counts[k],
                                  filled ? referenceCounts(grid, withShield ? &shieldGrid : nullptr, k) : garbage())
                            << e.name << " slot " << k << " width " << width << " shield " << withShield << " parallel "
                            << parallel;
                    }
                    EXPECT_EQ(RasterTest::load(image.source()), grid);
                }
}

TEST(Histogram, UnalignedViewsCountOnlyTheirPixels)
{
    RasterTest::Random random(1805);
    for (const std::int32_t skew : {1, 3, 7})
        for (const std::int32_t width : {1, 5, 13}) {
            const auto grid = RasterTest::randomGrid32(random, width, 6);
            RasterTest::SkewedView view(grid, skew, 3, false);
            // The three spare pixels of each row are set to white with full alpha, which has the
            // value 255 in all five kinds. Counting them would add 3 x 6 = 18 to entry 255 of each
            // slot.
            for (std::int32_t y = 0; y < 6; ++y)
                for (std::int32_t x = width; x < width + 3; ++x)
                    view.view->row(y)[x] = 0xFFFFFFFFu;
            // The image is laid over the view's memory at its skewed address, so the kernels read
            // from there directly with the view's stride.
            const ImageARGB32 image(view.view->start(), view.view->start() + view.view->byteSize(),
                                    view.view->strideBytes(), SIMD::Size(width, 6), false);
            Counts c[5] = {garbage(), garbage(), garbage(), garbage(), garbage()};
            // This call and the luma call after it fill the five slots between them, so one loop
            // can compare them all.
            image.histogram(c[0].data(), c[1].data(), c[2].data(), c[3].data());
            image.histogram<HistogramChannel::Luma>(c[4].data());
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(c[k], referenceCounts(grid, nullptr, k)) << skew << " " << width << " slot " << k;
        }
}

TEST(Histogram, EightBitCountsWhereTheShieldIs255)
{
    RasterTest::Random random(1804);
    const RasterTest::WorkerCount workers(8);
    for (const std::int32_t width : {1, 31, 33, 131})
        for (const bool parallel : {false, true}) {
            const auto grid = RasterTest::randomGrid8(random, width, 140);
            Image8 image(parallel);
            image.create(SIMD::Size(width, 140));
            image.source().setParallel(parallel);
            RasterTest::store(grid, image.source());
            RasterTest::Grid<std::uint8_t> shieldGrid(width, 140);
            // About half of the shield bytes are 255, and the others are 254 or 0. The 254
            // separates this rule from the 32-bit one: here a shield value that is merely not zero
            // must not count.
            for (auto& b : shieldGrid.pixels)
                b = std::uint8_t(random() % 2 ? 255 : (random() % 2 ? 254 : 0));
            const auto shield = RasterTest::makeImage(shieldGrid);
            Counts all{}, shielded{};
            for (std::size_t i = 0; i < grid.pixels.size(); ++i) {
                ++all[grid.pixels[i]];
                if (shieldGrid.pixels[i] == 255)
                    ++shielded[grid.pixels[i]];
            }
            Counts counts = garbage();
            image.histogram(counts.data());
            EXPECT_EQ(counts, all) << width << " " << parallel;
            // The filler is put back so that the shielded call is tested on its own and cannot
            // pass on counts left by the call before it.
            counts = garbage();
            image.histogram(counts.data(), *shield);
            EXPECT_EQ(counts, shielded) << width << " " << parallel;
        }
}

TEST(Histogram, WorkedValuesAndTheLumaRule)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(1, 1));
    image.source().fill(argb(0x80, 0xFF, 0x40, 0x20));
    Counts c[5] = {garbage(), garbage(), garbage(), garbage(), garbage()};
    image.histogram(c[0].data(), c[1].data(), c[2].data(), c[3].data());
    image.histogram<HistogramChannel::Luma>(c[4].data());
    // The slots are red, green, blue, alpha and luma. The luma is (2 x 255 + 5 x 64 + 32 + 4) >> 3
    // = 866 >> 3 = 108.
    const int at[5] = {255, 64, 32, 128, 108};
    // A single pixel must leave one count of 1 and 255 zeros in each slot, which also shows that
    // the filler was cleared from every entry.
    for (int k = 0; k < 5; ++k)
        for (int v = 0; v < 256; ++v)
            EXPECT_EQ(c[k][std::size_t(v)], v == at[k] ? 1u : 0u) << "slot " << k << " value " << v;

    // The luma rule equals 0.25 R + 0.625 G + 0.125 B + 0.5 truncated.
    for (std::uint32_t r = 0; r < 256; r += 5)
        for (std::uint32_t g = 0; g < 256; g += 3)
            for (std::uint32_t b = 0; b < 256; ++b) {
                // The three weights are multiples of 1/8, so floats hold these sums exactly and
                // the comparison has no rounding of its own. The steps of 5 and 3 still reach both
                // 0 and 255.
                const float luma = 0.25f * float(r) + 0.625f * float(g) + 0.125f * float(b) + 0.5f;
                ASSERT_EQ(lumaOf(r << 16 | g << 8 | b), std::uint32_t(luma));
            }
    // The blue values 4 and 3 sit on either side of the rounding step: (4 + 4) >> 3 is 1 and (3 +
    // 4) >> 3 is 0.
    const std::pair<std::uint32_t, std::uint32_t> lumas[] = {
        {argb(0, 255, 255, 255), 255}, {argb(0, 0, 0, 0), 0}, {argb(0, 0, 0, 4), 1}, {argb(0, 0, 0, 3), 0}};
    for (const auto& [pixel, luma] : lumas)
        EXPECT_EQ(lumaOf(pixel), luma) << std::hex << pixel;
}

TEST(Histogram, ChecksInOrderLeaveTheArrays)
{
    ImageARGB32 empty(false);
    Image8 empty8(false);
    ImageARGB32 image(false);
    image.create(SIMD::Size(4, 3));
    Image8 image8(false);
    image8.create(SIMD::Size(4, 3));
    // Each of these shields differs from its image in one dimension only, the 32-bit one in height
    // and the 8-bit one in width. A shield that was never created is reported as a size mismatch,
    // not as null.
    ImageSource32 otherShield(false);
    otherShield.create(SIMD::Size(4, 2));
    const ImageSource32 noShield(false);
    ImageSource8 otherShield8(false);
    otherShield8.create(SIMD::Size(3, 3));
    const ImageSource8 noShield8(false);
    Counts c = garbage();
    // One array stands in for all the outputs, which works because each call below must be refused
    // before it writes anything.
    std::uint32_t* p = c.data();
    // The empty images are also given shields, to show that a null image is reported before the
    // sizes are compared.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { empty8.histogram(p); }, "histogram (41) : isNull"},
        {[&] { empty8.histogram(p, otherShield8); }, "histogram (89) : isNull"},
        {[&] { image8.histogram(p, otherShield8); }, "histogram (92) : rect != shield.rect"},
        {[&] { image8.histogram(p, noShield8); }, "histogram (92) : rect != shield.rect"},
        {[&] { empty.histogram(p, p, p); }, "histogram (256) : isNull"},
        {[&] { empty.histogram(p, p, p, otherShield); }, "histogram (268) : isNull"},
        {[&] { image.histogram(p, p, p, otherShield); }, "histogram (271) : rect != shield.rect"},
        {[&] { image.histogram(p, p, p, noShield); }, "histogram (271) : rect != shield.rect"},
        {[&] { empty.histogram(p, p, p, p); }, "histogram (283) : src.isNull"},
        {[&] { empty.histogram(p, p, p, p, otherShield); }, "histogram (296) : src.isNull"},
        {[&] { image.histogram(p, p, p, p, otherShield); }, "histogram (299) : rect != shield.rect"},
        {[&] { empty.histogram<HistogramChannel::Green>(p); }, "histogram (209) : isNull"},
        {[&] { empty.histogram<HistogramChannel::Luma>(p, otherShield); }, "histogram (230) : isNull"},
        {[&] { image.histogram<HistogramChannel::Alpha>(p, noShield); }, "histogram (233) : rect != shield.rect"},
    };
    for (const auto& [run, text] : cases) {
        EXPECT_EQ(errorOf(run), text);
        // The array is checked after each call, so the message text identifies the entry that
        // wrote before its checks were done.
        EXPECT_EQ(c, garbage()) << text;
    }
}

} // namespace
