// The extent searches against one scalar reference (the per-pixel predicate
// and the column grain placed from the rectangle's top-row address), for all
// 88 entries: every width and start column, the four list types with
// offsets and clipping, channel masks that hand over and that do not,
// created buffers and unaligned 32-bit rows, serial and parallel; then the
// worked examples and the stop rule over the strips of one part.
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"

#include "lib/simd/image/base/raster_operation/extent/extent_test_support.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;

using namespace ExtentTest;
using RasterTest::Grid;

// Every form on images holding pixels, against the reference; target32 is
// used as given (a created buffer or a view).
void expectFormsMatch(const Pixels& pixels, Image32& target32, std::uint32_t value, std::uint32_t mask,
                      const RectList& list, const SIMD::Point& at, const std::string& where)
{
    auto target8 = RasterTest::makeImage(pixels.target8, target32.parallelFlag());
    auto second8 = RasterTest::makeImage(pixels.second8, false);
    auto second32 = RasterTest::makeImage(pixels.second32, false);
    Images images{target8.get(), &target32, second8.get(), second32.get()};
    for (const Form& f : allForms()) {
        const Compare c = compareOf(f, value, mask);
        std::int32_t expected;
        if (f.targetBytes == 1 && !f.second)
            expected = reference(f, *target8, pixels.target8, c, list, at);
        else if (f.targetBytes == 4 && !f.second)
            expected = reference(f, target32, pixels.target32, c, list, at);
        else if (f.targetBytes == 1 && f.keyBytes == 1)
            expected = reference(f, *target8, pixels.second8, c, list, at);
        else if (f.targetBytes == 1)
            expected = reference(f, *target8, pixels.second32, c, list, at);
        else
            expected = reference(f, target32, pixels.second32, c, list, at);
        ASSERT_EQ(f.run(images, value, mask, list, at), expected)
            << f.name << " value " << std::hex << value << " mask " << mask << std::dec << " " << where;
    }
}

const std::uint32_t values[] = {0x00000000u, 0xFF000000u, 0x12345678u};
const std::uint32_t masks[] = {0u, 0xFFFFFFFFu, 0x0000000Fu, 0x00FFFFFFu, 0xFFu, 0xF0F0F00Fu};

// Every width 1 .. 600 and start column 0 .. 40 of one rectangle three rows
// high, in created buffers, with one-rectangle and list placements.
TEST(ExtentSearch, MatchesReferenceOverWidthsAndStarts)
{
    RasterTest::forEachWidthAndStart(RasterTest::sweepWidths(), 40, [](std::int32_t width, std::int32_t start) {
        RasterTest::Random random(std::uint32_t(width * 64 + start));
        const std::int32_t w = start + width + 3, h = 3;
        const std::uint32_t value = values[std::size_t(width + start) % 3];
        const std::uint32_t mask = masks[std::size_t(width * 7 + start) % 6];
        const bool rareValue = (width + start) % 2 == 0;
        const Pixels pixels = sparsePixels(random, w, h, value, rareValue, rareValue ? 29 : 97);
        auto target32 = RasterTest::makeImage(pixels.target32, false);
        const SIMD::Rect rect(start, 0, start + width - 1, h - 1);
        const std::string where = "width " + std::to_string(width) + " start " + std::to_string(start);
        expectFormsMatch(pixels, *target32, value, mask, RectList(rect), SIMD::Point(start, 0), where);
        expectFormsMatch(pixels, *target32, value, mask, RectList(std::vector<SIMD::Rect>{rect}), SIMD::Point(1, 0),
                         where + " list");
    });
}

// The four list types with offsets and clipping, second images placed off
// the rectangles, serial and over eight workers (a rectangle of the whole
// image is cut into strips and bands).
TEST(ExtentSearch, MatchesReferenceOverListTypes)
{
    const SIMD::Point placements[] = {SIMD::Point(0, 0), SIMD::Point(-7, 3), SIMD::Point(13, -5), SIMD::Point(400, 0)};
    const std::vector<RasterTest::ListCase> cases = listTypeCases();
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        int trial = 0;
        for (const auto& c : cases)
            for (const SIMD::Point& at : placements) {
                // The parallel pass: one placement of the cases that share
                // work out.
                if (workers > 1 && (at.x() != 13 || !parallelCase(c.name)))
                    continue;
                RasterTest::Random random(std::uint32_t(1000 + trial));
                const std::uint32_t value = values[trial % 3];
                const std::uint32_t mask = masks[trial % 6];
                const bool rareValue = trial % 2 == 0;
                ++trial;
                const Pixels pixels = listTypePixels(random, value, rareValue);
                auto target32 = RasterTest::makeImage(pixels.target32, false);
                target32->parallelFlag() = workers > 1;
                expectFormsMatch(pixels, *target32, value, mask, c.list, at,
                                 std::string(c.name) + " workers " + std::to_string(workers));
                if (testing::Test::HasFatalFailure())
                    return;
            }
    }
}

// 32-bit rows that start anywhere and lie apart by strides off the 32-byte
// grid: blocks follow each rectangle's top-row address.
TEST(ExtentSearch, MatchesReferenceOnUnalignedRows)
{
    for (std::int32_t skew = 0; skew < 8; ++skew)
        for (std::int32_t padding : {0, 1, 3, 5}) {
            RasterTest::Random random(std::uint32_t(77 + skew * 8 + padding));
            const std::uint32_t value = values[std::size_t(skew) % 3];
            const std::uint32_t mask = masks[std::size_t(skew + padding) % 6];
            const bool rareValue = padding % 2 == 1;
            const Pixels pixels = sparsePixels(random, 61, 9, value, rareValue, 53);
            RasterTest::SkewedView view(pixels.target32, skew, padding, false);
            const std::vector<SIMD::Rect> rects{SIMD::Rect(3, 1, 57, 8), SIMD::Rect(0, 0, 20, 3),
                                                SIMD::Rect(30, 4, 60, 6)};
            const std::string where = "skew " + std::to_string(skew) + " padding " + std::to_string(padding);
            expectFormsMatch(pixels, *view.view, value, mask, RectList(rects), SIMD::Point(0, 0), where);
            expectFormsMatch(pixels, *view.view, value, mask, RectList(SIMD::Rect(2, 2, 58, 7)), SIMD::Point(1, 1),
                             where);
            if (testing::Test::HasFatalFailure())
                return;
        }
}

// Worked examples: one hit (or one miss) in an image of one value.
struct Example {
    const char* form;
    std::int32_t width;     // pixels of a 1-row-high... image, 4 rows high
    std::int32_t hitColumn; // the one qualifying column, in row 2
    SIMD::Rect rect;
    std::int32_t expected;
};

TEST(ExtentSearch, WorkedExamples)
{
    const Example examples[] = {
        // An aligned 8-bit image 64 wide with one differing pixel at 37.
        {"findLeftExact8", 64, 37, SIMD::Rect(0, 0, 63, 3), 37},
        {"findRightExact8", 64, 37, SIMD::Rect(0, 0, 63, 3), 37},
        {"findLeft8", 64, 37, SIMD::Rect(0, 0, 63, 3), 32},
        {"findRight8", 64, 37, SIMD::Rect(0, 0, 63, 3), 63},
        // Narrower than a block: exact.
        {"findLeft8", 64, 37, SIMD::Rect(30, 0, 40, 3), 37},
        {"findRight8", 64, 37, SIMD::Rect(30, 0, 40, 3), 37},
        // Columns 0 to 99, hit at 40; at 97 no block holds it.
        {"findLeft8", 101, 40, SIMD::Rect(0, 0, 99, 3), 32},
        {"findRight8", 101, 40, SIMD::Rect(0, 0, 99, 3), 63},
        {"findLeftExact8", 101, 40, SIMD::Rect(0, 0, 99, 3), 40},
        {"findRightExact8", 101, 40, SIMD::Rect(0, 0, 99, 3), 40},
        {"findLeft8", 101, 97, SIMD::Rect(0, 0, 100, 3), 97},
        {"findRight8", 101, 97, SIMD::Rect(0, 0, 100, 3), 97},
        // The unaligned head: columns 5 to 99, hit at 10.
        {"findLeft8", 101, 10, SIMD::Rect(5, 0, 99, 3), 10},
        {"findRight8", 101, 10, SIMD::Rect(5, 0, 99, 3), 10},
        // 32-bit: hit at 43 gives 40 and 47; at 13, 8.
        {"findLeft", 101, 43, SIMD::Rect(0, 0, 100, 3), 40},
        {"findRight", 101, 43, SIMD::Rect(0, 0, 100, 3), 47},
        {"findLeftExact", 101, 43, SIMD::Rect(0, 0, 100, 3), 43},
        {"findLeftPlain", 101, 13, SIMD::Rect(0, 0, 100, 3), 8},
        {"findLeftExactPlain", 101, 13, SIMD::Rect(0, 0, 100, 3), 13},
        // Rows are exact.
        {"findTop8", 64, 37, SIMD::Rect(0, 0, 63, 3), 2},
        {"findBottomExact", 64, 37, SIMD::Rect(0, 0, 63, 3), 2},
        // Second image at the same place (list type 2): the same grain.
        {"findLeftOtherA8", 64, 37, SIMD::Rect(0, 0, 63, 3), 32},
        {"findRightOtherA8", 64, 37, SIMD::Rect(0, 0, 63, 3), 63},
        {"findLeftOtherA8", 64, 37, SIMD::Rect(30, 0, 40, 3), 37},
        {"findRightOtherA8", 64, 37, SIMD::Rect(30, 0, 40, 3), 37},
    };
    for (const Example& e : examples) {
        const Form& f = formNamed(e.form);
        const std::uint32_t value = 0x11223344u;
        Grid<std::uint8_t> grid8(e.width, 4, 0x44);
        Grid<std::uint32_t> grid32(e.width, 4, value);
        grid8.at(e.hitColumn, 2) = 0x45;
        grid32.at(e.hitColumn, 2) = value + 1;
        auto image8 = RasterTest::makeImage(grid8, false);
        auto image32 = RasterTest::makeImage(grid32, false);
        Images images{image8.get(), image32.get(), image8.get(), image32.get()};
        const std::uint32_t mask = f.targetBytes == 1 ? 0xFFu : 0xFFFFFFFFu;
        EXPECT_EQ(f.run(images, value, mask, RectList(std::vector<SIMD::Rect>{e.rect}), SIMD::Point(0, 0)), e.expected)
            << e.form << " " << e.hitColumn;
    }
}

// The equal group and OtherB on the inverse image: 32 and 63 again; an
// image all of the value gives the rectangle's edges.
TEST(ExtentSearch, EqualGroupWorkedExamples)
{
    Grid<std::uint8_t> grid(64, 2, 0x10);
    grid.at(37, 1) = 0x44;
    auto image = RasterTest::makeImage(grid, false);
    const RectList whole(std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 63, 1)});
    EXPECT_EQ(findLeftEqual8(*image, 0x44, 0xFF, whole), 32);
    EXPECT_EQ(findRightEqual8(*image, 0x44, 0xFF, whole), 63);
    EXPECT_EQ(findLeftOtherB8(*image, 0x44, 0xFF, whole, *image, SIMD::Point(0, 0)), 32);
    EXPECT_EQ(findRightOtherB8(*image, 0x44, 0xFF, whole, *image, SIMD::Point(0, 0)), 63);
    EXPECT_EQ(findLeftEqual8(*image, 0x10, 0, RectList(SIMD::Rect(3, 0, 50, 1))), 3);
    EXPECT_EQ(findRightEqual8(*image, 0x10, 0, RectList(SIMD::Rect(3, 0, 50, 1))), 50);
}

// Channel masks: bits outside the mask play no part; in the 8/32 forms
// 0x0F compares the low four bits of the low byte and 0xFF the whole word.
TEST(ExtentSearch, ChannelMasks)
{
    Grid<std::uint8_t> grid8(40, 3, 0x12);
    grid8.at(5, 1) = 0x22;
    auto image8 = RasterTest::makeImage(grid8, false);
    const RectList all(SIMD::Rect(0, 0, 39, 2));
    EXPECT_EQ(findTop8(*image8, 0x12, 0xF0, all), 1);
    EXPECT_EQ(findTop8(*image8, 0x10, 0xF0, all), 1);
    EXPECT_EQ(findTop8(*image8, 0x02, 0x0F, all), INT_MIN);

    Grid<std::uint32_t> second(40, 3, 0xAABBCC38u);
    second.at(7, 2) = 0x00000039u;
    second.at(9, 0) = 0x77777738u;
    auto secondImage = RasterTest::makeImage(second, false);
    const SIMD::Point at(0, 0);
    // Lowest byte 0x38 under 0x0F: every pixel with 8 in its low bits.
    EXPECT_EQ(findBottomOtherBMixed(*image8, 0x12345678u, 0x0F, all, *secondImage, at), 2);
    EXPECT_EQ(findTopOtherA(*image8, 0x12345678u, 0x0F, all, *secondImage, at), 2);
    // Column 7 lies in the tested block 0 .. 31.
    EXPECT_EQ(findLeftOtherA(*image8, 0x12345678u, 0x0F, all, *secondImage, at), 0);
    // 0xFF and 0 compare the whole word.
    EXPECT_EQ(findTopOtherBMixed(*image8, 0x77777738u, 0xFF, all, *secondImage, at), 0);
    EXPECT_EQ(findBottomOtherBMixed(*image8, 0x77777738u, 0, all, *secondImage, at), 0);
    EXPECT_EQ(findBottomOtherBMixed(*image8, 0x00000038u, 0xFF, all, *secondImage, at), INT_MIN);

    Grid<std::uint32_t> grid32(40, 3, 0xFF102030u);
    grid32.at(11, 2) = 0x7F102030u;
    auto image32 = RasterTest::makeImage(grid32, false);
    EXPECT_EQ(findTop(*image32, 0xFF000000u, 0xFF000000u, all), 2);
    EXPECT_EQ(findTopEqual(*image32, 0x00102030u, 0x00FFFFFFu, all), 0);
    EXPECT_EQ(findBottomExact(*image32, 0xFF102030u, 0x00FFFFFFu, all), INT_MIN);
}

// Pairing: a type 0 list puts second-image pixel at on the rectangle's
// top-left, a type 2 list takes at as the displacement; pixels without a
// pair never count; the searched image's own pixels never do.
TEST(ExtentSearch, SecondImagePairing)
{
    Grid<std::uint8_t> target(40, 40, 0);
    Grid<std::uint8_t> other(20, 20, 5);
    other.at(0, 0) = 9;
    other.at(10, 10) = 9;
    auto targetImage = RasterTest::makeImage(target, false);
    auto otherImage = RasterTest::makeImage(other, false);
    const SIMD::Rect rect(10, 10, 19, 19);
    EXPECT_EQ(findTopOtherB8(*targetImage, 9, 0xFF, RectList(rect), *otherImage, SIMD::Point(0, 0)), 10);
    EXPECT_EQ(findBottomOtherB8(*targetImage, 9, 0xFF, RectList(rect), *otherImage, SIMD::Point(0, 0)), 10);
    EXPECT_EQ(
        findLeftOtherB8Plain(*targetImage, 9, RectList(std::vector<SIMD::Rect>{rect}), *otherImage, SIMD::Point(0, 0)),
        10);
    EXPECT_EQ(
        findTopOtherB8(*targetImage, 9, 0xFF, RectList(std::vector<SIMD::Rect>{rect}), *otherImage, SIMD::Point(0, 0)),
        10);
    // A second image placed off the rectangle: nothing to pair.
    EXPECT_EQ(findTopOtherA8(*targetImage, 5, 0xFF, RectList(rect), *otherImage, SIMD::Point(100, 0)), INT_MIN);
    // The searched image's content does not matter.
    target.at(15, 12) = 9;
    auto changed = RasterTest::makeImage(target, false);
    EXPECT_EQ(findTopOtherB8(*changed, 9, 0xFF, RectList(rect), *otherImage, SIMD::Point(0, 0)), 10);
}

// Images that are not valid, empty lists and rectangles off the image give
// INT_MIN and throw nothing.
TEST(ExtentSearch, BadInput)
{
    Image8 none8(false);
    Image32 none32(false);
    Grid<std::uint8_t> grid(8, 8, 1);
    auto image = RasterTest::makeImage(grid, false);
    Grid<std::uint32_t> grid32(8, 8, 1);
    auto image32 = RasterTest::makeImage(grid32, false);
    const RectList all(SIMD::Rect(0, 0, 7, 7));
    EXPECT_EQ(findTop8(none8, 0, 0, all), INT_MIN);
    EXPECT_EQ(findLeftExact(none32, 0, 0, all), INT_MIN);
    EXPECT_EQ(findTop8(*image, 0, 0, RectList(std::vector<SIMD::Rect>{})), INT_MIN);
    EXPECT_EQ(findTop8(*image, 0, 0, RectList(SIMD::Rect(20, 20, 30, 30))), INT_MIN);
    EXPECT_EQ(findTop8(*image, 0, 0, RectList(SIMD::Rect())), INT_MIN);
    EXPECT_EQ(findTopOtherA8(*image, 0, 0, all, none8, SIMD::Point(0, 0)), INT_MIN);
    EXPECT_EQ(findTopOtherA(*image, 0, 0, all, none32, SIMD::Point(0, 0)), INT_MIN);
    EXPECT_EQ(findTopOtherA8(none8, 0, 0, all, *image, SIMD::Point(0, 0)), INT_MIN);
    EXPECT_EQ(findTopOtherBPlain(*image32, 1, all, *image32, SIMD::Point(0, 0)), 0);
    EXPECT_EQ(findTop8(*image, 0, 0, all), 0);
}

// The stop rule over the strips of one part: 20 columns on 8 workers make
// 10 strips, three of them in the last part; a lower hit in a later strip
// of that part wins the bottom search (and a higher one the top search),
// as with one worker and the parallel flag off.
TEST(ExtentSearch, StopRuleOverStripsOfOnePart)
{
    Grid<std::uint32_t> grid(20, 40, 0);
    grid.at(14, 10) = 1; // strip 7
    grid.at(19, 30) = 1; // strip 9
    grid.at(17, 5) = 1;  // strip 8
    const RectList all(SIMD::Rect(0, 0, 19, 39));
    std::int32_t serial[4] = {};
    for (int run = 0; run < 2; ++run) {
        RasterTest::WorkerCount workers(run == 0 ? 1 : 8);
        auto image = RasterTest::makeImage(grid, false);
        image->parallelFlag() = run == 1;
        const std::int32_t answers[4] = {findBottomExact(*image, 0, 0, all), findTopExact(*image, 0, 0, all),
                                         findLeftExact(*image, 0, 0, all), findRightExact(*image, 0, 0, all)};
        EXPECT_EQ(answers[0], 30);
        EXPECT_EQ(answers[1], 5);
        EXPECT_EQ(answers[2], 14);
        EXPECT_EQ(answers[3], 19);
        for (int i = 0; i < 4; ++i) {
            if (run == 0)
                serial[i] = answers[i];
            else
                EXPECT_EQ(answers[i], serial[i]) << i;
        }
    }
}

// Several rectangles of one part, each with its extreme hit in a later
// rectangle, in both orders.
TEST(ExtentSearch, StopRuleOverRectanglesOfOnePart)
{
    Grid<std::uint8_t> grid(120, 100, 0);
    for (std::int32_t y = 30; y <= 35; ++y)
        grid.at(70, y) = 1;
    for (std::int32_t y = 70; y <= 80; ++y)
        grid.at(15, y) = 1;
    auto image = RasterTest::makeImage(grid, false);
    const SIMD::Rect a(0, 0, 119, 49), b(0, 50, 119, 99);
    for (const auto& rects : {std::vector<SIMD::Rect>{a, b}, std::vector<SIMD::Rect>{b, a}}) {
        const RectList list(rects);
        EXPECT_EQ(findBottom8(*image, 0, 0xFF, list), 80);
        EXPECT_EQ(findTop8(*image, 0, 0xFF, list), 30);
        EXPECT_EQ(findLeftExact8(*image, 0, 0xFF, list), 15);
        EXPECT_EQ(findRightExact8(*image, 0, 0xFF, list), 70);
    }
}

} // namespace
