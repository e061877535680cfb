// The colour-set extent searches and their bounding rectangles against a
// scalar reference (membership through std::set, the mask rule, exact
// columns): flat paint and noise, key sets of 1, 2, 20 and 200 colours, the
// four list types with offsets and clipping, stray mask values and smaller
// masks, rows off the 32-byte grid, serial and parallel; then the worked
// cases and the parallel case of ten rectangles on eight workers.
#include "lib/simd/image/base/raster_operation/extent/color_set_extent.h"

#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;

// The order of the enumerators is repeated in dirs and dirNames, which are read with one shared
// index; a change here must be made in all three.
enum class Dir { Bottom, Left, Right, Top };
const Dir dirs[] = {Dir::Bottom, Dir::Left, Dir::Right, Dir::Top};
const char* const dirNames[] = {"bottom", "left", "right", "top"};

// Turns a direction and an optional mask into one of the eight entry points. A null mask selects
// the unmasked function, which is a different case from passing an invalid mask image.
std::int32_t search(Dir d, const ImageSource32& image, const ColorMap& colors, const RectList& list,
                    const ImageSource32* mask)
{
    switch (d) {
    case Dir::Bottom:
        return mask ? findBottomInColorsInMask(image, colors, list, *mask) : findBottomInColors(image, colors, list);
    case Dir::Left:
        return mask ? findLeftInColorsInMask(image, colors, list, *mask) : findLeftInColors(image, colors, list);
    case Dir::Right:
        return mask ? findRightInColorsInMask(image, colors, list, *mask) : findRightInColors(image, colors, list);
    case Dir::Top:
        return mask ? findTopInColorsInMask(image, colors, list, *mask) : findTopInColors(image, colors, list);
    }
    // Reached only by a value outside the four enumerators. It keeps the function from running off
    // its end and reads as "nothing found".
    return INT_MIN;
}

// The reference: every pixel of every moved and clipped rectangle, counted
// where its value is in keys and (with a mask) its mask pixel is all ones.
std::int32_t reference(Dir d, const Grid<std::uint32_t>& image, const std::set<std::uint32_t>& keys,
                       const RectList& list, const Grid<std::uint32_t>* mask)
{
    // The list's offset is added to each rectangle before clipping, so the answers are in image
    // coordinates.
    const SIMD::Point o = RasterTest::listOffsetOf(list);
    std::int32_t extent = INT_MIN;
    for (const SIMD::Rect& r : RasterTest::rectsOf(list)) {
        if (!r.isValid())
            continue;
        // The sums are made in 64 bits, as an edge near the int limit plus an offset could
        // overflow 32 bits. The clamped results fit the grid again, which allows the narrowing
        // casts below.
        std::int64_t left = std::max<std::int64_t>(std::int64_t(r.left()) + o.x(), 0);
        std::int64_t top = std::max<std::int64_t>(std::int64_t(r.top()) + o.y(), 0);
        std::int64_t right = std::min<std::int64_t>(std::int64_t(r.right()) + o.x(), image.width - 1);
        std::int64_t bottom = std::min<std::int64_t>(std::int64_t(r.bottom()) + o.y(), image.height - 1);
        // A mask smaller than the image cuts the work to its own size: pixels beyond its right or
        // bottom edge do not count. This also keeps mask->at within the grid.
        if (mask) {
            right = std::min<std::int64_t>(right, mask->width - 1);
            bottom = std::min<std::int64_t>(bottom, mask->height - 1);
        }
        // A rectangle clipped away entirely has top above bottom or left above right, so the loops
        // do not run. No pixel is skipped by an early exit, which keeps the reference simple at
        // the price of speed.
        for (std::int64_t y = top; y <= bottom; ++y)
            for (std::int64_t x = left; x <= right; ++x) {
                if (mask && mask->at(std::int32_t(x), std::int32_t(y)) != 0xFFFFFFFFu)
                    continue;
                if (!keys.count(image.at(std::int32_t(x), std::int32_t(y))))
                    continue;
                // Top and bottom searches answer with a row, left and right searches with a
                // column.
                const std::int32_t at = std::int32_t(d == Dir::Bottom || d == Dir::Top ? y : x);
                const bool larger = d == Dir::Bottom || d == Dir::Right;
                // The test for INT_MIN is needed by the top and left searches: no coordinate is
                // smaller than INT_MIN, so without it the first match would never be stored.
                if (extent == INT_MIN || (larger ? at > extent : at < extent))
                    extent = at;
            }
    }
    return extent;
}

// Builds the expected rectangle by narrowing the list's bounding rectangle with four reference
// searches. Each edge moves to the outermost match, so a step drops only rows or columns without a
// match.
SIMD::Rect referenceBounds(const Grid<std::uint32_t>& image, const std::set<std::uint32_t>& keys, const RectList& list,
                           const Grid<std::uint32_t>* mask)
{
    SIMD::Rect r = list.boundingRect();
    if (!r.isValid())
        return SIMD::Rect();
    const Dir order[] = {Dir::Top, Dir::Bottom, Dir::Left, Dir::Right};
    for (Dir d : order) {
        // The list is clipped to the rectangle as narrowed so far, so each later search works on
        // what the earlier ones have left.
        const std::int32_t e = reference(d, image, keys, clipRectList(list, r), mask);
        // A search without a match means there is nothing to bound, and the result is the empty
        // Rect instead of a half-narrowed one.
        if (e == INT_MIN)
            return SIMD::Rect();
        if (d == Dir::Top)
            r.setTop(e);
        else if (d == Dir::Bottom)
            r.setBottom(e);
        else if (d == Dir::Left)
            r.setLeft(e);
        else
            r.setRight(e);
        if (!r.isValid())
            return SIMD::Rect();
    }
    return r;
}

// Each key maps to its own complement, never to itself. A search that looked at the mapped value
// instead of the key would therefore give visibly different answers. Repeated keys collapse into
// one entry.
ColorMap mapOf(const std::vector<std::uint32_t>& keys)
{
    ColorMap m;
    for (std::uint32_t k : keys)
        m[k] = ~k;
    return m;
}

// The reference takes its keys from the very map given to the searches, so duplicates dropped by
// the map cannot make the two sides differ.
std::set<std::uint32_t> keysOf(const ColorMap& m)
{
    std::set<std::uint32_t> s;
    for (const auto& [k, v] : m)
        s.insert(k);
    return s;
}

// A palette of 240 colours, some differing from others in alpha only.
std::vector<std::uint32_t> palette(RasterTest::Random& random)
{
    std::vector<std::uint32_t> p;
    // Every fifth colour is the one before it with bit 24 flipped: colours 3 and 4 are such a
    // pair. A comparison that ignored alpha would confuse them. Index 4 is the first of this kind,
    // so back() is not called on an empty vector.
    for (int i = 0; i < 240; ++i)
        p.push_back(i % 5 == 4 ? (p.back() ^ 0x01000000u) : std::uint32_t(random()));
    return p;
}

// Flat paint: long runs of a few colours across blocks and rows; noise:
// every pixel drawn from the palette.
Grid<std::uint32_t> paint(RasterTest::Random& random, std::int32_t w, std::int32_t h,
                          const std::vector<std::uint32_t>& colors, bool flat)
{
    Grid<std::uint32_t> g(w, h);
    std::size_t i = 0;
    while (i < g.pixels.size()) {
        // Flat paint draws from the first 12 colours only, noise from the whole palette.
        const std::uint32_t c = colors[random() % (flat ? 12 : colors.size())];
        // A flat run is 1 to 300 pixels long. In a 150-pixel row the longest one covers two full
        // rows' worth, so uniform stretches cross row ends. The second condition cuts the last run
        // at the end of the grid.
        for (std::size_t run = flat ? 1 + random() % 300 : 1; run > 0 && i < g.pixels.size(); --run)
            g.pixels[i++] = c;
    }
    return g;
}

Grid<std::uint32_t> randomMask(RasterTest::Random& random, std::int32_t w, std::int32_t h)
{
    // None of these has every bit set, so none may let a pixel count. The first lacks the top byte
    // and the second only the lowest bit, which catches tests that look at a part of the mask
    // pixel.
    static const std::uint32_t stray[] = {0x00FFFFFFu, 0xFFFFFFFEu, 0u};
    Grid<std::uint32_t> m(w, h, 0xFFFFFFFFu);
    // About one pixel in five is replaced; the others keep the all-ones value that lets an image
    // pixel count.
    for (auto& p : m.pixels)
        if (random() % 5 == 0)
            p = stray[random() % 3];
    return m;
}

// Compares the four searches and the bounding rectangle, each with and without the mask, against
// the reference. ASSERT_EQ leaves only this helper, so a caller that wants to stop has to check
// for a fatal failure itself.
void expectAllMatch(const Grid<std::uint32_t>& grid, const ImageSource32& image, const ColorMap& colors,
                    const RectList& list, const Grid<std::uint32_t>& maskGrid, const ImageSource32& mask,
                    const std::string& where)
{
    const std::set<std::uint32_t> keys = keysOf(colors);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(search(dirs[i], image, colors, list, nullptr), reference(dirs[i], grid, keys, list, nullptr))
            << dirNames[i] << " " << where;
        ASSERT_EQ(search(dirs[i], image, colors, list, &mask), reference(dirs[i], grid, keys, list, &maskGrid))
            << dirNames[i] << " in mask " << where;
    }
    ASSERT_EQ(boundingRectOfColors(image, colors, list), referenceBounds(grid, keys, list, nullptr)) << where;
    ASSERT_EQ(boundingRectOfColorsInMask(image, colors, list, mask), referenceBounds(grid, keys, list, &maskGrid))
        << "in mask " << where;
}

TEST(ColorSetExtent, MatchesReferenceOverPaintKeysAndLists)
{
    std::vector<RasterTest::ListCase> cases = RasterTest::rectListCases();
    // The added rectangle covers the 150 x 40 images of this test exactly.
    cases.push_back({"whole image", RectList(SIMD::Rect(0, 0, 149, 39))});
    int trial = 0;
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        for (bool flat : {true, false})
            for (std::size_t keyCount : {1u, 2u, 20u, 200u})
                for (const auto& c : cases) {
                    // With more than one worker just two list types are run. Skipped cases do not
                    // advance the trial number and so do not use up a seed.
                    if (workers > 1 && std::string(c.name) != "whole image" && std::string(c.name) != "list")
                        continue;
                    RasterTest::Random random(std::uint32_t(900 + trial));
                    // Every third trial takes a mask of 117 x 29 pixels against an image of 150 x
                    // 40, so the clipping to the mask's size is exercised.
                    const bool smaller = trial % 3 == 2;
                    ++trial;
                    const std::vector<std::uint32_t> colors = palette(random);
                    const Grid<std::uint32_t> grid = paint(random, 150, 40, colors, flat);
                    // Keys from the palette (present or absent), one not in it.
                    std::vector<std::uint32_t> keys;
                    // keyCount is the number of draws; repeats collapse in mapOf. The drawn index
                    // is a multiple of 6 between 0 and 234, so of the 12 colours of flat paint
                    // only numbers 0 and 6 can become keys. With more than one key, the last is
                    // the fixed colour instead of a draw.
                    for (std::size_t k = 0; k < keyCount; ++k)
                        keys.push_back(k + 1 == keyCount && keyCount > 1 ? 0x0BADC0DEu
                                                                         : colors[(random() % 40) * 6 % colors.size()]);
                    const ColorMap map = mapOf(keys);
                    const Grid<std::uint32_t> maskGrid = randomMask(random, smaller ? 117 : 150, smaller ? 29 : 40);
                    auto image = RasterTest::makeImage(grid, false);
                    image->parallelFlag() = workers > 1;
                    auto mask = RasterTest::makeImage(maskGrid, false);
                    expectAllMatch(grid, *image, map, c.list, maskGrid, *mask,
                                   std::string(c.name) + (flat ? " flat" : " noise") + " keys " +
                                       std::to_string(keyCount) + " workers " + std::to_string(workers));
                    // Without this check the loops would go on after a failed assertion inside the
                    // helper and repeat the failure for further cases.
                    if (testing::Test::HasFatalFailure())
                        return;
                }
    }
}

// Rows that start anywhere, strides off the 32-byte grid, every width and
// start column of a narrow rectangle.
TEST(ColorSetExtent, MatchesReferenceOverWidthsStartsAndSkews)
{
    RasterTest::forEachWidthAndStart(RasterTest::sweepWidths(), 20, [](std::int32_t width, std::int32_t start) {
        // This return ends one call of the lambda, not the sweep, so wider sizes are passed over
        // and the rest still run.
        if (width > 200)
            return;
        // The seed is made from width and start, so a failing pair can be repeated by itself.
        RasterTest::Random random(std::uint32_t(width * 31 + start));
        const std::vector<std::uint32_t> colors = palette(random);
        // The grid reaches two columns beyond the rectangle on the right and start columns on the
        // left. Key colours there must not be counted.
        const Grid<std::uint32_t> grid = paint(random, start + width + 2, 3, colors, (width + start) % 2 == 0);
        // Both keys come from the 12 colours that flat paint uses. The two draws may be equal,
        // which leaves a map with one key.
        const ColorMap map = mapOf({colors[random() % 12], colors[random() % 12]});
        RasterTest::SkewedView view(grid, (width + start) % 8, start % 3, false);
        const Grid<std::uint32_t> maskGrid = randomMask(random, grid.width, grid.height);
        auto mask = RasterTest::makeImage(maskGrid, false);
        expectAllMatch(grid, *view.view, map, RectList(SIMD::Rect(start, 0, start + width - 1, 2)), maskGrid, *mask,
                       "width " + std::to_string(width) + " start " + std::to_string(start));
    });
}

TEST(ColorSetExtent, WorkedCases)
{
    Grid<std::uint32_t> grid(100, 100, 0xFF000000u);
    // The two key pixels supply two edges each: this one gives left 10 and top 20, the other right
    // 70 and bottom 80.
    grid.at(10, 20) = 0xFF123456u;
    grid.at(70, 80) = 0xFF123456u;
    auto image = RasterTest::makeImage(grid, false);
    const ColorMap map = mapOf({0xFF123456u});
    const RectList whole(SIMD::Rect(0, 0, 99, 99));
    EXPECT_EQ(findBottomInColors(*image, map, whole), 80);
    EXPECT_EQ(findTopInColors(*image, map, whole), 20);
    EXPECT_EQ(findLeftInColors(*image, map, whole), 10);
    EXPECT_EQ(findRightInColors(*image, map, whole), 70);
    // The offset moves the rectangle to 5 to 99 in both directions, which still holds both pixels.
    // The answers must stay 10, 20, 70 and 80, not values relative to the offset.
    const RectList shifted(SIMD::Point(5, 5), SIMD::Rect(0, 0, 94, 94));
    EXPECT_EQ(findBottomInColors(*image, map, shifted), 80);
    EXPECT_EQ(findTopInColors(*image, map, shifted), 20);
    EXPECT_EQ(findLeftInColors(*image, map, shifted), 10);
    EXPECT_EQ(findRightInColors(*image, map, shifted), 70);
    EXPECT_EQ(boundingRectOfColors(*image, map, whole), SIMD::Rect(10, 20, 70, 80));

    // Matches only in column 57 give 57.
    Grid<std::uint32_t> column(100, 10, 1);
    // Rows 3 to 6 of column 57 match. The column is no multiple of 8, so an answer rounded to an
    // 8-pixel block would show up at once in both directions.
    for (std::int32_t y = 3; y < 7; ++y)
        column.at(57, y) = 2;
    auto columnImage = RasterTest::makeImage(column, false);
    EXPECT_EQ(findLeftInColors(*columnImage, mapOf({2}), RectList(SIMD::Rect(0, 0, 99, 9))), 57);
    EXPECT_EQ(findRightInColors(*columnImage, mapOf({2}), RectList(SIMD::Rect(0, 0, 99, 9))), 57);

    // One key pixel: a one-pixel rectangle. Key 0 is found although the
    // cache starts at colour 0; alpha counts.
    Grid<std::uint32_t> one(64, 16, 0x00FFFFFFu);
    one.at(33, 9) = 0;
    auto oneImage = RasterTest::makeImage(one, false);
    const RectList all(SIMD::Rect(0, 0, 63, 15));
    EXPECT_EQ(boundingRectOfColors(*oneImage, mapOf({0}), all), SIMD::Rect(33, 9, 33, 9));
    // The background 0x00FFFFFF differs from this key in its top byte alone, so a match here would
    // mean that alpha had been ignored.
    EXPECT_EQ(boundingRectOfColors(*oneImage, mapOf({0xFFFFFFFFu}), all), SIMD::Rect());
    Grid<std::uint32_t> zeros(64, 16, 0);
    auto zeroImage = RasterTest::makeImage(zeros, false);
    // When all pixels match, the result must be the full rectangle.
    EXPECT_EQ(boundingRectOfColors(*zeroImage, mapOf({0}), all), SIMD::Rect(0, 0, 63, 15));

    // Absent keys and an empty map: INT_MIN and the empty Rect.
    EXPECT_EQ(findTopInColors(*image, mapOf({0x12345678u}), whole), INT_MIN);
    EXPECT_EQ(findTopInColors(*image, ColorMap(), whole), INT_MIN);
    EXPECT_EQ(boundingRectOfColors(*image, ColorMap(), whole), SIMD::Rect());
    // The image also serves as the mask. With an empty map no pixel can match, so the content of
    // the mask makes no difference.
    EXPECT_EQ(boundingRectOfColorsInMask(*image, ColorMap(), whole, *image), SIMD::Rect());

    // Outside the list's rects but inside their bounding Rect: no count.
    const RectList two(std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 40, 30), SIMD::Rect(60, 70, 99, 99)});
    Grid<std::uint32_t> between = grid;
    between.at(50, 50) = 0xFF123456u;
    auto betweenImage = RasterTest::makeImage(between, false);
    EXPECT_EQ(boundingRectOfColors(*betweenImage, map, two), SIMD::Rect(10, 20, 70, 80));

    // Masks: an invalid one gives the unmasked result; stray values never
    // count; an invalid image gives INT_MIN even with a valid mask.
    ImageSource32 none(false);
    EXPECT_EQ(boundingRectOfColorsInMask(*image, map, whole, none), boundingRectOfColors(*image, map, whole));
    EXPECT_EQ(findRightInColorsInMask(*image, map, whole, none), 70);
    Grid<std::uint32_t> maskGrid(100, 100, 0xFFFFFFFFu);
    // One stray mask pixel lies over the match at (70, 80). It removes that match, so the masked
    // rectangle shrinks to the single pixel (10, 20).
    maskGrid.at(70, 80) = 0x00FFFFFFu;
    auto mask = RasterTest::makeImage(maskGrid, false);
    EXPECT_EQ(boundingRectOfColorsInMask(*image, map, whole, *mask), SIMD::Rect(10, 20, 10, 20));
    // Each pixel of this mask lacks only its lowest bit. None is all ones, so both matches are
    // shut out.
    auto stray = RasterTest::makeImage(Grid<std::uint32_t>(100, 100, 0xFFFFFFFEu), false);
    EXPECT_EQ(findTopInColorsInMask(*image, map, whole, *stray), INT_MIN);
    EXPECT_EQ(findTopInColors(none, map, whole), INT_MIN);
    EXPECT_EQ(findTopInColorsInMask(none, map, whole, *mask), INT_MIN);
    EXPECT_EQ(boundingRectOfColorsInMask(none, map, whole, *mask), SIMD::Rect());
}

// Ten rectangles on eight workers: parts 0 to 6 hold one each, part 7
// three, whose first has a match in row 40 and whose third one in row 75.
TEST(ColorSetExtent, TenRectanglesOnEightWorkers)
{
    Grid<std::uint32_t> grid(200, 100, 5);
    grid.at(171, 40) = 9; // rectangle 7
    grid.at(191, 75) = 9; // rectangle 9
    std::vector<SIMD::Rect> rects;
    // Rectangle i covers columns 20 * i to 20 * i + 19. With i = 8 that is 160 to 179, which holds
    // column 171; with i = 9 it is 180 to 199, which holds column 191.
    for (std::int32_t i = 0; i < 10; ++i)
        rects.push_back(SIMD::Rect(i * 20, 0, i * 20 + 19, 99));
    const RectList list(rects);
    const ColorMap map = mapOf({9});
    // The single worker runs the same expectations serially, so a failure with 8 alone points at
    // how work is split or merged.
    for (int workers : {1, 8}) {
        RasterTest::WorkerCount count(workers);
        auto image = RasterTest::makeImage(grid, false);
        image->parallelFlag() = workers > 1;
        // The mask is all ones, so the masked searches must answer exactly as the unmasked ones.
        auto mask = RasterTest::makeImage(Grid<std::uint32_t>(200, 100, 0xFFFFFFFFu), false);
        // The rows 40 and 75 come from different rectangles. Stopping at the first rectangle with
        // a match, or keeping the wrong partial result, would give 40 here.
        EXPECT_EQ(findBottomInColors(*image, map, list), 75) << workers;
        EXPECT_EQ(findTopInColors(*image, map, list), 40) << workers;
        EXPECT_EQ(findBottomInColorsInMask(*image, map, list, *mask), 75) << workers;
        EXPECT_EQ(findTopInColorsInMask(*image, map, list, *mask), 40) << workers;
        // The left search keeps the smaller matching column, 171 against 191, and the right search
        // below the larger one.
        EXPECT_EQ(findLeftInColors(*image, map, list), 171) << workers;
        EXPECT_EQ(findRightInColorsInMask(*image, map, list, *mask), 191) << workers;
    }
}

} // namespace
