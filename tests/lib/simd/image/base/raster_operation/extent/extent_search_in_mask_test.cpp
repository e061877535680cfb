// The 56 extent searches inside a mask image against the scalar reference
// plus the mask rule (a pixel counts only where its mask pixel has every
// bit set; the work is clipped to the mask's size): widths and starts, the
// list types, stray mask values, smaller masks and mask rows off the 32-byte
// grid; then the column grain, the stop rule, the fallbacks and bad input.
#include "lib/simd/image/base/raster_operation/extent/extent_search_in_mask.h"

#include "lib/simd/image/base/raster_operation/extent/extent_test_support.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using namespace ExtentTest;
using RasterTest::Grid;

// Mask grids: mostly all ones, with holes of 0 and stray values that never
// count (0x80, 0xFE; 0x00FFFFFF, 0xFF000000, 0xFFFFFFFE).
struct Masks {
    Grid<std::uint8_t> mask8;
    Grid<std::uint32_t> mask32;
};

Masks randomMasks(RasterTest::Random& random, std::int32_t w, std::int32_t h, int holes)
{
    static const std::uint8_t stray8[] = {0x00, 0x80, 0xFE, 0x7F};
    static const std::uint32_t stray32[] = {0x00000000u, 0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFEu};
    Masks m{Grid<std::uint8_t>(w, h, 0xFF), Grid<std::uint32_t>(w, h, 0xFFFFFFFFu)};
    for (std::size_t i = 0; i < m.mask8.pixels.size(); ++i) {
        if (int(random() % 100) < holes)
            m.mask8.pixels[i] = stray8[random() % 4];
        if (int(random() % 100) < holes)
            m.mask32.pixels[i] = stray32[random() % 4];
    }
    return m;
}

// A mask image holding grid. 32-bit masks with a skew are views whose rows
// start skew pixels past a 32-byte boundary, strides off the grid (views
// are 32-bit only); the others are created buffers.
template <class T>
struct MaskImage {
    MaskImage(const Grid<T>& grid, std::int32_t skew)
    {
        if (skew == 0 || sizeof(T) != 4) {
            owned = RasterTest::makeImage(grid, false);
            image = owned.get();
            return;
        }
        const std::int32_t stride = std::int32_t(sizeof(T)) * (grid.width + 3);
        buffer.assign(std::size_t(stride) * grid.height + 64, 0);
        auto* base = buffer.data();
        const auto address = reinterpret_cast<std::uintptr_t>(base);
        std::uint8_t* start = base + ((32 - address % 32) % 32) + sizeof(T) * std::size_t(skew);
        if constexpr (sizeof(T) == 4)
            view = std::make_unique<ImageSource<T, 1>>(start, start + std::ptrdiff_t(stride) * grid.height, stride,
                                                       SIMD::Size(grid.width, grid.height), false);
        for (std::int32_t y = 0; y < grid.height; ++y)
            std::memcpy(start + std::ptrdiff_t(stride) * y, &grid.at(0, y), sizeof(T) * std::size_t(grid.width));
        image = view.get();
    }
    std::unique_ptr<ImageSource<T, 1>> owned, view;
    std::vector<std::uint8_t> buffer;
    const ImageSource<T, 1>* image = nullptr;
};

// Every masked form on one set of images, against the reference.
void expectMaskedFormsMatch(const Pixels& pixels, const Masks& masks, std::int32_t maskSkew, std::uint32_t value,
                            std::uint32_t mask, const RectList& list, const SIMD::Point& at, bool parallel,
                            const std::string& where)
{
    auto target8 = RasterTest::makeImage(pixels.target8, parallel);
    auto target32 = RasterTest::makeImage(pixels.target32, parallel);
    auto second8 = RasterTest::makeImage(pixels.second8, false);
    auto second32 = RasterTest::makeImage(pixels.second32, false);
    MaskImage<std::uint8_t> mask8(masks.mask8, maskSkew);
    MaskImage<std::uint32_t> mask32(masks.mask32, maskSkew);
    Images images{target8.get(), target32.get(), second8.get(), second32.get(), mask8.image, mask32.image};
    for (const Form& form : maskedForms()) {
        const Compare c = compareOf(form, value, mask);
        // A trivial channel mask goes to the plain form, whose second-image
        // columns are block edges.
        Form f = form;
        const std::uint32_t ones = f.targetBytes == 1 ? 0xFFu : 0xFFFFFFFFu;
        if (f.second && ((mask & ones) == 0 || (mask & ones) == ones))
            f.exact = false;
        std::int32_t expected;
        if (f.targetBytes == 1 && !f.second)
            expected = reference(f, *target8, pixels.target8, c, list, at, &masks.mask8);
        else if (f.targetBytes == 4 && !f.second)
            expected = reference(f, *target32, pixels.target32, c, list, at, &masks.mask32);
        else if (f.targetBytes == 1 && f.keyBytes == 1)
            expected = reference(f, *target8, pixels.second8, c, list, at, &masks.mask8);
        else if (f.targetBytes == 1)
            expected = reference(f, *target8, pixels.second32, c, list, at, &masks.mask8);
        else
            expected = reference(f, *target32, pixels.second32, c, list, at, &masks.mask32);
        ASSERT_EQ(f.run(images, value, mask, list, at), expected)
            << f.name << " value " << std::hex << value << " mask " << mask << std::dec << " " << where;
    }
}

const std::uint32_t values[] = {0x00000000u, 0xFF000000u, 0x12345678u};
const std::uint32_t channelMasks[] = {0u, 0xFFFFFFFFu, 0x0000000Fu, 0x00FFFFFFu, 0xFFu, 0xF0F0F00Fu};

TEST(ExtentSearchInMask, MatchesReferenceOverWidthsAndStarts)
{
    RasterTest::forEachWidthAndStart(RasterTest::sweepWidths(), 40, [](std::int32_t width, std::int32_t start) {
        RasterTest::Random random(std::uint32_t(width * 64 + start + 5));
        const std::int32_t w = start + width + 3, h = 3;
        const std::uint32_t value = values[std::size_t(width + start) % 3];
        const std::uint32_t mask = channelMasks[std::size_t(width * 7 + start) % 6];
        const bool rareValue = (width + start) % 2 == 0;
        const Pixels pixels = sparsePixels(random, w, h, value, rareValue, rareValue ? 29 : 97);
        // Mostly set masks, with holes; now and then one narrower than the
        // image.
        Masks masks = randomMasks(random, (width + start) % 5 == 0 ? std::max(1, w - 7) : w, h, 20);
        const SIMD::Rect rect(start, 0, start + width - 1, h - 1);
        const std::string where = "width " + std::to_string(width) + " start " + std::to_string(start);
        expectMaskedFormsMatch(pixels, masks, std::int32_t(width % 3), value, mask, RectList(rect),
                               SIMD::Point(start, 0), false, where);
        expectMaskedFormsMatch(pixels, masks, 0, value, mask, RectList(std::vector<SIMD::Rect>{rect}),
                               SIMD::Point(1, 0), false, where + " list");
    });
}

TEST(ExtentSearchInMask, MatchesReferenceOverListTypes)
{
    const SIMD::Point placements[] = {SIMD::Point(0, 0), SIMD::Point(-7, 3), SIMD::Point(13, -5)};
    const std::vector<RasterTest::ListCase> cases = listTypeCases();
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        int trial = 0;
        for (const auto& c : cases)
            for (const SIMD::Point& at : placements) {
                if (workers > 1 && (at.x() != 13 || !parallelCase(c.name)))
                    continue;
                RasterTest::Random random(std::uint32_t(3000 + trial));
                const std::uint32_t value = values[trial % 3];
                const std::uint32_t mask = channelMasks[trial % 6];
                const bool rareValue = trial % 2 == 0;
                ++trial;
                const Pixels pixels = listTypePixels(random, value, rareValue);
                // Full-size masks and smaller ones, rows on and off the grid.
                const bool smaller = trial % 3 == 0;
                const Masks masks = randomMasks(random, smaller ? 120 : 150, smaller ? 25 : 40, 10);
                expectMaskedFormsMatch(pixels, masks, trial % 4, value, mask, c.list, at, workers > 1,
                                       std::string(c.name) + " workers " + std::to_string(workers));
                if (testing::Test::HasFatalFailure())
                    return;
            }
    }
}

// An image of the value with one other pixel in row 2 of a 4-row image
// (masks all set): the masked searches' column grain.
std::int32_t runOnOneHit(const char* form, std::int32_t width, const std::vector<std::int32_t>& hits,
                         const SIMD::Rect& rect)
{
    const Form& f = formNamed(form);
    const std::uint32_t value = 0x11223344u;
    // The differs forms look for hits that differ, the equal forms for hits
    // equal to the value.
    const std::uint32_t base = f.equal ? value + 7 : value;
    const std::uint32_t hit = f.equal ? value : value + 1;
    Grid<std::uint8_t> grid8(width, 4, std::uint8_t(base));
    Grid<std::uint32_t> grid32(width, 4, base);
    for (std::int32_t x : hits) {
        grid8.at(x, 2) = std::uint8_t(hit);
        grid32.at(x, 2) = hit;
    }
    auto image8 = RasterTest::makeImage(grid8, false);
    auto image32 = RasterTest::makeImage(grid32, false);
    auto mask8 = RasterTest::makeImage(Grid<std::uint8_t>(width, 4, 0xFF), false);
    auto mask32 = RasterTest::makeImage(Grid<std::uint32_t>(width, 4, 0xFFFFFFFFu), false);
    Images images{image8.get(), image32.get(), image8.get(), image32.get(), mask8.get(), mask32.get()};
    return f.run(images, value, 0x0F0F0F0Fu, RectList(std::vector<SIMD::Rect>{rect}), SIMD::Point(0, 0));
}

TEST(ExtentSearchInMask, ColumnGrain)
{
    struct Case {
        const char* form;
        std::int32_t width;
        std::vector<std::int32_t> hits;
        SIMD::Rect rect;
        std::int32_t expected;
    };
    const Case cases[] = {
        // With a channel mask, second image: the third of columns 2 and 5
        // of a block; a block's only hit in its last column.
        {"findLeftOtherB8InMask", 64, {37, 34}, SIMD::Rect(0, 0, 63, 3), 34},
        {"findLeftOtherBInMask", 64, {13, 10}, SIMD::Rect(0, 0, 63, 3), 10},
        {"findLeftOtherB8InMask", 64, {63}, SIMD::Rect(0, 0, 63, 3), 63},
        {"findRightOtherB8InMask", 64, {32}, SIMD::Rect(0, 0, 63, 3), 32},
        // With a channel mask, one image: exact.
        {"findLeftEqualInMask8", 64, {63}, SIMD::Rect(0, 0, 63, 3), 63},
        {"findLeftExactInMask", 64, {15}, SIMD::Rect(0, 0, 63, 3), 15},
        {"findRightEqualInMask", 64, {8}, SIMD::Rect(0, 0, 63, 3), 8},
        // One image without a channel mask: exact too.
        {"findLeftEqualPlainInMask8", 64, {34}, SIMD::Rect(0, 0, 63, 3), 34},
        {"findLeftExactPlainInMask", 64, {10}, SIMD::Rect(0, 0, 63, 3), 10},
        {"findRightEqualPlainInMask", 64, {10}, SIMD::Rect(0, 0, 63, 3), 10},
        // Second image without a channel mask: the block's edge, over
        // 0 .. 99 a hit at 40 gives 32 and 63, over 33 .. 99 40, at 97 97.
        {"findLeftOtherB8PlainInMask", 101, {40}, SIMD::Rect(0, 0, 99, 3), 32},
        {"findRightOtherB8PlainInMask", 101, {40}, SIMD::Rect(0, 0, 99, 3), 63},
        {"findLeftOtherB8PlainInMask", 101, {40}, SIMD::Rect(33, 0, 99, 3), 40},
        {"findRightOtherB8PlainInMask", 101, {97}, SIMD::Rect(0, 0, 99, 3), 97},
        {"findLeftOtherBPlainInMask", 101, {13}, SIMD::Rect(0, 0, 99, 3), 8},
        // Rows are exact.
        {"findTopOtherBPlainInMask", 64, {13}, SIMD::Rect(0, 0, 63, 3), 2},
        {"findBottomEqualInMask8", 64, {13}, SIMD::Rect(0, 0, 63, 3), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runOnOneHit(c.form, c.width, c.hits, c.rect), c.expected) << c.form << " " << c.hits[0];
}

// The stop rule, every direction of both families: several rectangles of
// one part in both orders, the extreme hit in the later one; and 20 columns
// on 8 workers (10 strips, three in the last part).
TEST(ExtentSearchInMask, StopRuleOverRectanglesAndStrips)
{
    Grid<std::uint32_t> grid(120, 100, 0);
    for (std::int32_t y = 30; y <= 35; ++y)
        grid.at(70, y) = 1;
    for (std::int32_t y = 70; y <= 80; ++y)
        grid.at(15, y) = 1;
    auto image = RasterTest::makeImage(grid, false);
    auto maskImage = RasterTest::makeImage(Grid<std::uint32_t>(120, 100, 0xFFFFFFFFu), false);
    const SIMD::Rect a(0, 0, 119, 49), b(0, 50, 119, 99);
    for (const auto& rects : {std::vector<SIMD::Rect>{a, b}, std::vector<SIMD::Rect>{b, a}}) {
        const RectList list(rects);
        const SIMD::Point at(0, 0);
        for (std::uint32_t mask : {0u, 0x0000FFFFu}) {
            EXPECT_EQ(findBottomExactInMask(*image, 0, mask, list, *maskImage), 80);
            EXPECT_EQ(findTopExactInMask(*image, 0, mask, list, *maskImage), 30);
            EXPECT_EQ(findLeftExactInMask(*image, 0, mask, list, *maskImage), 15);
            EXPECT_EQ(findRightExactInMask(*image, 0, mask, list, *maskImage), 70);
            EXPECT_EQ(findBottomOtherBInMask(*image, 1, mask, list, *image, at, *maskImage), 80);
            EXPECT_EQ(findTopOtherBInMask(*image, 1, mask, list, *image, at, *maskImage), 30);
            // Without a channel mask the second-image columns are block
            // edges (blocks of 8 columns); with one they are exact.
            const bool exact = mask != 0;
            EXPECT_EQ(findLeftOtherBInMask(*image, 1, mask, list, *image, at, *maskImage), exact ? 15 : 8);
            EXPECT_EQ(findRightOtherBInMask(*image, 1, mask, list, *image, at, *maskImage), exact ? 70 : 71);
        }
    }

    Grid<std::uint32_t> narrow(20, 40, 0);
    narrow.at(14, 10) = 1; // strip 7
    narrow.at(19, 30) = 1; // strip 9
    narrow.at(17, 5) = 1;  // strip 8
    const RectList all(SIMD::Rect(0, 0, 19, 39));
    auto narrowMask = RasterTest::makeImage(Grid<std::uint32_t>(20, 40, 0xFFFFFFFFu), false);
    for (int run = 0; run < 2; ++run) {
        RasterTest::WorkerCount workers(run == 0 ? 1 : 8);
        auto searched = RasterTest::makeImage(narrow, false);
        searched->parallelFlag() = run == 1;
        const SIMD::Point at(0, 0);
        for (std::uint32_t mask : {0u, 0x0000FFFFu}) {
            EXPECT_EQ(findBottomExactInMask(*searched, 0, mask, all, *narrowMask), 30) << run;
            EXPECT_EQ(findTopExactInMask(*searched, 0, mask, all, *narrowMask), 5) << run;
            EXPECT_EQ(findLeftExactInMask(*searched, 0, mask, all, *narrowMask), 14) << run;
            EXPECT_EQ(findRightExactInMask(*searched, 0, mask, all, *narrowMask), 19) << run;
            EXPECT_EQ(findBottomOtherBInMask(*searched, 1, mask, all, *searched, at, *narrowMask), 30) << run;
            EXPECT_EQ(findTopOtherBInMask(*searched, 1, mask, all, *searched, at, *narrowMask), 5) << run;
            EXPECT_EQ(findLeftOtherBInMask(*searched, 1, mask, all, *searched, at, *narrowMask), mask != 0 ? 14 : 8)
                << run;
            EXPECT_EQ(findRightOtherBInMask(*searched, 1, mask, all, *searched, at, *narrowMask), 19) << run;
        }
    }
}

// A mask image that is not valid gives exactly the search without it (the
// same name without InMask, same channel mask), at every form.
TEST(ExtentSearchInMask, InvalidMaskGivesTheUnmaskedSearch)
{
    RasterTest::Random random(99);
    for (std::uint32_t mask : {0u, 0xFFu, 0x0Fu, 0x00FFFFFFu}) {
        const Pixels pixels = sparsePixels(random, 90, 12, 0x12345678u, mask % 2 == 0, 37);
        auto target8 = RasterTest::makeImage(pixels.target8, false);
        auto target32 = RasterTest::makeImage(pixels.target32, false);
        auto second8 = RasterTest::makeImage(pixels.second8, false);
        auto second32 = RasterTest::makeImage(pixels.second32, false);
        Image8 none8(false);
        Image32 none32(false);
        Images images{target8.get(), target32.get(), second8.get(), second32.get(), &none8, &none32};
        const RectList list(SIMD::Rect(3, 1, 80, 10));
        for (const Form& f : maskedForms()) {
            std::string unmasked = f.name;
            unmasked.erase(unmasked.find("InMask"), 6);
            EXPECT_EQ(f.run(images, 0x12345678u, mask, list, SIMD::Point(2, 1)),
                      formNamed(unmasked).run(images, 0x12345678u, mask, list, SIMD::Point(2, 1)))
                << f.name << " mask " << std::hex << mask;
        }
    }
}

// Masks of stray values never count; an invalid searched or second image
// gives INT_MIN even with a valid mask; in the 8/32 forms 0x0F compares the
// low four bits and 0xFF the whole word.
TEST(ExtentSearchInMask, MaskValuesAndBadInput)
{
    Grid<std::uint8_t> grid8(70, 5, 0);
    Grid<std::uint32_t> grid32(70, 5, 0);
    auto image8 = RasterTest::makeImage(grid8, false);
    auto image32 = RasterTest::makeImage(grid32, false);
    Image8 none8(false);
    Image32 none32(false);
    const RectList all(SIMD::Rect(0, 0, 69, 4));
    for (std::uint8_t stray : {std::uint8_t(0x80), std::uint8_t(0xFE), std::uint8_t(0)}) {
        auto m8 = RasterTest::makeImage(Grid<std::uint8_t>(70, 5, stray), false);
        Images images{image8.get(), image32.get(), image8.get(), image32.get(), m8.get(), nullptr};
        for (const Form& f : maskedForms())
            if (f.targetBytes == 1) {
                EXPECT_EQ(f.run(images, f.equal ? 0 : 1, 0x0F, all, SIMD::Point(0, 0)), INT_MIN) << f.name;
            }
    }
    for (std::uint32_t stray : {0x00FFFFFFu, 0xFF000000u, 0x80808080u}) {
        auto m32 = RasterTest::makeImage(Grid<std::uint32_t>(70, 5, stray), false);
        Images images{image8.get(), image32.get(), image8.get(), image32.get(), nullptr, m32.get()};
        for (const Form& f : maskedForms())
            if (f.targetBytes == 4) {
                EXPECT_EQ(f.run(images, f.equal ? 0 : 1, 0x0F, all, SIMD::Point(0, 0)), INT_MIN) << f.name;
            }
    }

    auto ones8 = RasterTest::makeImage(Grid<std::uint8_t>(70, 5, 0xFF), false);
    auto ones32 = RasterTest::makeImage(Grid<std::uint32_t>(70, 5, 0xFFFFFFFFu), false);
    for (std::uint32_t mask : {0u, 0x0Fu}) {
        Images noTarget{&none8, &none32, image8.get(), image32.get(), ones8.get(), ones32.get()};
        Images noSecond{image8.get(), image32.get(), &none8, &none32, ones8.get(), ones32.get()};
        for (const Form& f : maskedForms()) {
            EXPECT_EQ(f.run(noTarget, f.equal ? 0 : 1, mask, all, SIMD::Point(0, 0)), INT_MIN) << f.name;
            if (f.second) {
                EXPECT_EQ(f.run(noSecond, f.equal ? 0 : 1, mask, all, SIMD::Point(0, 0)), INT_MIN) << f.name;
            }
        }
    }

    // 8/32: V = 5, one second-image pixel 0xFFFFFF05, the others 0.
    Grid<std::uint32_t> second(70, 5, 0);
    second.at(33, 3) = 0xFFFFFF05u;
    auto secondImage = RasterTest::makeImage(second, false);
    EXPECT_EQ(findTopOtherBMixedInMask(*image8, 5, 0x0F, all, *secondImage, SIMD::Point(0, 0), *ones8), 3);
    EXPECT_EQ(findTopOtherBMixedInMask(*image8, 5, 0xFF, all, *secondImage, SIMD::Point(0, 0), *ones8), INT_MIN);
    EXPECT_EQ(findTopOtherAInMask(*image8, 0, 0x0F, all, *secondImage, SIMD::Point(0, 0), *ones8), 3);
    EXPECT_EQ(findTopOtherAInMask(*image8, 0xFFFFFF05u, 0xFF, all, *secondImage, SIMD::Point(0, 0), *ones8), 0);

    // A mask smaller than the image limits the search and is not overread.
    Grid<std::uint32_t> hits(70, 5, 1);
    auto hitImage = RasterTest::makeImage(hits, false);
    auto small = RasterTest::makeImage(Grid<std::uint32_t>(30, 2, 0xFFFFFFFFu), false);
    EXPECT_EQ(findBottomExactPlainInMask(*hitImage, 0, all, *small), 1);
    EXPECT_EQ(findRightExactPlainInMask(*hitImage, 0, all, *small), 29);
    EXPECT_EQ(findRightOtherBPlainInMask(*hitImage, 1, all, *hitImage, SIMD::Point(0, 0), *small), 29);
}

} // namespace
