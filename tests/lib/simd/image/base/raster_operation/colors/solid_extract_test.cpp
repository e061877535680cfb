// The colour extraction against one scalar rule, the one-band passes with a
// marker no pixel can hold: every width at every start column, masks that
// also hold values other than 0 and all ones, any worker count; the worked
// cases of the grow passes and the result rectangles.
#include "lib/simd/image/base/raster_operation/colors/solid_extract.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace SIMD::Raster;

namespace {

using P32 = std::uint32_t;
using Image = ImageSource32;
using Grid = RasterTest::Grid<P32>;
using ColorSet = std::set<P32>;

struct Extraction {
    SIMD::Rect area;
    P32 clearColor;
    ColorSet keep;
    ColorSet restore;
    std::int32_t growCount;
};

struct Form {
    const char* name;
    bool bounded;
    bool maskImage;
    std::function<SIMD::Rect(Image&, const Extraction&, const Image& mask)> call;
};

std::vector<Form> forms()
{
    return {
        {"solidExtract", true, false,
         [](Image& image, const Extraction& e, const Image&) {
             return solidExtract(image, e.area, e.clearColor, e.keep, e.restore, e.growCount);
         }},
        {"solidExtractInMask", true, true,
         [](Image& image, const Extraction& e, const Image& mask) {
             return solidExtractInMask(image, e.area, e.clearColor, e.keep, e.restore, e.growCount, mask);
         }},
        {"solidExtractUnbounded", false, false,
         [](Image& image, const Extraction& e, const Image&) {
             return solidExtractUnbounded(image, e.area, e.clearColor, e.keep, e.restore, e.growCount);
         }},
    };
}

std::string text(const SIMD::Rect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " + std::to_string(r.right()) + ", " +
           std::to_string(r.bottom()) + ")";
}

SIMD::Rect intersect(const SIMD::Rect& a, std::int32_t width, std::int32_t height)
{
    return SIMD::Rect(std::max(a.left(), 0), std::max(a.top(), 0), std::min(a.right(), width - 1),
                      std::min(a.bottom(), height - 1));
}

// The scalar rule. mask, when not null, selects the pixels inside it that
// hold 0xFFFFFFFF. The passes are those of one band, with a marker no pixel
// can hold (a 33-bit value); a marked first pixel of a column is a
// reference that no pixel equals.
SIMD::Rect referenceExtract(Grid& g, const Extraction& e, const Grid* mask, bool bounded)
{
    const auto selected = [&](std::int32_t x, std::int32_t y) {
        return !mask || (x < mask->width && y < mask->height && mask->at(x, y) == 0xFFFFFFFFu);
    };
    SIMD::Rect area = e.area;
    if (bounded) {
        if (!area.isValid())
            return SIMD::Rect();
        const SIMD::Rect r = intersect(area, g.width, g.height);
        std::int32_t l = INT32_MAX, t = INT32_MAX, rt = INT32_MIN, b = INT32_MIN;
        for (std::int32_t y = r.top(); y <= r.bottom(); ++y)
            for (std::int32_t x = r.left(); x <= r.right(); ++x)
                if (g.at(x, y) != e.clearColor && selected(x, y)) {
                    l = std::min(l, x), t = std::min(t, y), rt = std::max(rt, x), b = std::max(b, y);
                }
        if (rt == INT32_MIN)
            return SIMD::Rect();
        area = SIMD::Rect(l, t, rt, b);
    }
    if (!area.isValid())
        return SIMD::Rect();
    const SIMD::Rect clip = intersect(area, g.width, g.height);
    if (!clip.isValid())
        return SIMD::Rect();
    const bool meetsMask = !mask || (clip.left() < mask->width && clip.top() < mask->height);
    if (!meetsMask)
        return SIMD::Rect();

    const std::uint32_t passes = e.growCount < 0 ? 0u : std::uint32_t(e.growCount);
    std::vector<P32> restoreList;
    for (P32 c : e.restore)
        if (!e.keep.contains(c))
            restoreList.push_back(c);
    const bool indexed = passes > 0 && !e.restore.empty();
    RasterTest::Grid<std::uint32_t> index(g.width, g.height, 0xFFFFFFFFu);
    for (std::int32_t y = clip.top(); y <= clip.bottom(); ++y)
        for (std::int32_t x = clip.left(); x <= clip.right(); ++x) {
            if (!selected(x, y))
                continue;
            const auto found = std::find(restoreList.begin(), restoreList.end(), g.at(x, y));
            if (indexed && found != restoreList.end())
                index.at(x, y) = std::uint32_t(found - restoreList.begin());
            if (!e.keep.contains(g.at(x, y)))
                g.at(x, y) = e.clearColor;
        }
    if (!indexed)
        return clip;

    const std::uint64_t marker = std::uint64_t(1) << 32, clear = e.clearColor;
    RasterTest::Grid<std::uint64_t> v(g.width, g.height);
    for (std::size_t i = 0; i < g.pixels.size(); ++i)
        v.pixels[i] = g.pixels[i];
    const auto restorable = [&](std::int32_t x, std::int32_t y) { return index.at(x, y) < restoreList.size(); };
    const auto restore = [&](std::int32_t x, std::int32_t y) { v.at(x, y) = restoreList.at(index.at(x, y)); };
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        for (std::int32_t y = clip.top(); y <= clip.bottom(); ++y) {
            std::uint64_t ref = v.at(clip.left(), y);
            for (std::int32_t x = clip.left() + 1; x <= clip.right(); ++x) {
                const std::uint64_t w = v.at(x, y);
                if (w != ref) {
                    if (w == clear && restorable(x, y))
                        v.at(x, y) = marker;
                    else if (ref == clear && restorable(x - 1, y))
                        v.at(x - 1, y) = marker;
                }
                ref = w;
            }
        }
        for (std::int32_t x = clip.left(); x <= clip.right(); ++x) {
            std::uint64_t ref = v.at(x, clip.top());
            if (ref == marker)
                restore(x, clip.top());
            for (std::int32_t y = clip.top() + 1; y <= clip.bottom(); ++y) {
                const std::uint64_t b = v.at(x, y);
                if (b == marker) {
                    restore(x, y);
                } else if (b != ref) {
                    if (b == clear && restorable(x, y))
                        restore(x, y);
                    else if (ref == clear && restorable(x, y - 1))
                        restore(x, y - 1);
                    ref = b;
                }
            }
        }
    }
    for (std::size_t i = 0; i < g.pixels.size(); ++i) {
        EXPECT_NE(v.pixels[i], marker) << "a marker is left";
        g.pixels[i] = P32(v.pixels[i]);
    }
    return clip;
}

void expectExtractsMatch(const Grid& before, const Extraction& e, const Grid* maskGrid, const std::string& where,
                         bool parallel = false)
{
    const auto mask = maskGrid ? RasterTest::makeImage(*maskGrid) : std::make_unique<Image>(false);
    for (const Form& form : forms()) {
        auto image = RasterTest::makeImage(before, parallel);
        const SIMD::Rect result = form.call(*image, e, *mask);
        Grid expected = before;
        const SIMD::Rect expectedResult =
            referenceExtract(expected, e, form.maskImage && maskGrid ? maskGrid : nullptr, form.bounded);
        ASSERT_EQ(text(result), text(expectedResult)) << form.name << " " << where;
        ASSERT_EQ(RasterTest::load(*image), expected) << form.name << " " << where;
    }
}

const P32 clearColour = 0u;
// Kept, restorable, both, neither, and colours that differ from them in
// alpha alone.
const std::vector<P32> colours = {0u,          0xFF102030u, 0xFF0000FFu, 0x00102030u, 0xFFFFFFFFu,
                                  0x12345678u, 0xFF00FF00u, 0x7F00FF00u, 0x00000005u};
const ColorSet keepSet = {0xFF102030u, 0xFF00FF00u};
const ColorSet restoreSet = {0xFF0000FFu, 0xFF00FF00u, 0x12345678u, 0x00000005u};
const std::vector<P32> maskValues = {0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0x00FFFFFFu, 0xFF000000u, 0x80u};

} // namespace

TEST(SolidExtract, EveryFormFollowsTheRuleAtEveryWidthAndStart)
{
    RasterTest::Random random(61);
    std::int32_t round = 0;
    RasterTest::forEachWidthAndStart(
        RasterTest::sweepWidthsWith({1023, 1024, 1025, 1026, 1027, 1100}), 40,
        [&](std::int32_t width, std::int32_t start) {
            ++round;
            const std::int32_t w = start + width + 37;
            Grid g(w, 7), maskGrid(w, 7);
            g.pixels = RasterTest::randomRuns<P32>(g.pixels.size(), colours, random);
            if (round % 7 == 0)
                for (std::int32_t x = 0; x < w; ++x)
                    g.at(x, 3) = colours[std::size_t(round / 7) % colours.size()]; // a flat row
            if (round % 3 == 0)
                for (std::int32_t x = 0; x < w; ++x)
                    g.at(x, 4) = colours[1 + std::size_t(x % 2)]; // kept and restorable by turns
            maskGrid.pixels = RasterTest::randomRuns<P32>(maskGrid.pixels.size(), maskValues, random);
            const Extraction e{SIMD::Rect(start, 1, start + width - 1, 5), clearColour, keepSet, restoreSet,
                               std::int32_t(round % 5) - 1};
            expectExtractsMatch(g, e, &maskGrid, "width " + std::to_string(width) + " start " + std::to_string(start));
        });
}

// Areas partly or wholly off the image, empty and unset ones; sets that
// are empty, nested or shared.
TEST(SolidExtract, AreasAndSetsAtTheEdges)
{
    RasterTest::Random random(67);
    Grid g(90, 30);
    g.pixels = RasterTest::randomRuns<P32>(g.pixels.size(), colours, random);
    Grid maskGrid(70, 20);
    maskGrid.pixels = RasterTest::randomRuns<P32>(maskGrid.pixels.size(), maskValues, random);
    const std::vector<SIMD::Rect> areas = {SIMD::Rect(0, 0, 89, 29),
                                           SIMD::Rect(-10, -4, 40, 12),
                                           SIMD::Rect(60, 10, 200, 90),
                                           SIMD::Rect(75, 25, 80, 26),
                                           SIMD::Rect(100, 0, 120, 5),
                                           SIMD::Rect(10, 10, 9, 20),
                                           SIMD::Rect(),
                                           SIMD::Rect(5, 3, 5, 3)};
    const std::vector<std::pair<ColorSet, ColorSet>> sets = {
        {keepSet, restoreSet}, {{}, restoreSet}, {keepSet, {}}, {restoreSet, keepSet}, {{0u}, {0xFF0000FFu, 0u}}};
    for (const SIMD::Rect& area : areas)
        for (const auto& [keep, restore] : sets)
            for (std::int32_t grow : {0, 1, 3, 40})
                for (const Grid* mask : {static_cast<const Grid*>(&maskGrid), static_cast<const Grid*>(nullptr)}) {
                    expectExtractsMatch(g, Extraction{area, clearColour, keep, restore, grow}, mask,
                                        "area " + text(area) + " grow " + std::to_string(grow));
                    if (testing::Test::HasFatalFailure())
                        return;
                }
}

// The passes share rows, then columns, over the workers: any worker count
// gives the one-band result.
TEST(SolidExtract, EveryWorkerCountGivesTheOneBandResult)
{
    RasterTest::Random random(71);
    Grid g(333, 701);
    g.pixels = RasterTest::randomRuns<P32>(g.pixels.size(), colours, random);
    Grid maskGrid(333, 701);
    maskGrid.pixels = RasterTest::randomRuns<P32>(maskGrid.pixels.size(), maskValues, random);
    for (int workers : {1, 2, 3, 8, 16}) {
        RasterTest::WorkerCount count(workers);
        for (std::int32_t grow : {1, 4, 10}) {
            const Extraction e{SIMD::Rect(3, 2, 331, 700), clearColour, keepSet, restoreSet, grow};
            expectExtractsMatch(g, e, &maskGrid, "workers " + std::to_string(workers) + " grow " + std::to_string(grow),
                                true);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

namespace {

// A picture from text: '#' kept (colour K), 'r' restorable and cleared by the
// extraction (colour R), '.' clearColor, 'o' neither (colour O, cleared).
constexpr P32 K = 0xFF00FF00u, R = 0xFF0000FFu, O = 0xFF808080u;

Grid picture(const std::vector<std::string>& rows)
{
    Grid g(std::int32_t(rows[0].size()), std::int32_t(rows.size()));
    for (std::int32_t y = 0; y < g.height; ++y)
        for (std::int32_t x = 0; x < g.width; ++x)
            g.at(x, y) = rows[std::size_t(y)][std::size_t(x)] == '#'   ? K
                         : rows[std::size_t(y)][std::size_t(x)] == 'r' ? R
                         : rows[std::size_t(y)][std::size_t(x)] == 'o' ? O
                                                                       : 0u;
    return g;
}

// The picture after the extraction: '#' and 'r' as above, '.' clearColor.
Grid extracted(const Grid& before, std::int32_t grow)
{
    auto image = RasterTest::makeImage(before);
    solidExtract(*image, image->rect(), 0u, {K}, {R}, grow);
    return RasterTest::load(*image);
}

} // namespace

// The worked cases of the passes.
TEST(SolidExtract, GrowPassesRestoreOneLayerOfFourNeighbours)
{
    // One kept pixel: its four neighbours come back, not the diagonal ones.
    EXPECT_EQ(extracted(picture({"rrrrr", "rrrrr", "rr#rr", "rrrrr", "rrrrr"}), 1),
              picture({".....", "..r..", ".r#r.", "..r..", "....."}));
    // P (row 1, column 1) has a kept pixel to its right and above it, Q
    // below it: P is marked by the row scan and Q restored in the same pass
    // (the column scan compares Q with the pixel above the marked P).
    EXPECT_EQ(extracted(picture({"o#..", ".r#.", ".r..", "...."}), 1), picture({".#..", ".r#.", ".r..", "...."}));
    // With a cleared pixel above P instead, Q stays cleared after that pass.
    EXPECT_EQ(extracted(picture({"o...", ".r#.", ".r..", "...."}), 1), picture({"....", ".r#.", "....", "...."}));
    // Extra passes change nothing; pixels of no restorable colour stay
    // cleared, also between restorable ones.
    EXPECT_EQ(extracted(picture({"rrorr#"}), 100), picture({"...rr#"}));
    // A restorable pixel in the first row beside a kept pixel.
    EXPECT_EQ(extracted(picture({"r#rr", "oooo"}), 1), picture({"r#r.", "...."}));
    // Nothing kept: nothing is restored.
    EXPECT_EQ(extracted(picture({"rrr", "ror", "rrr"}), 5), picture({"...", "...", "..."}));
}

TEST(SolidExtract, ManyRestorableColoursAllHaveAnIndex)
{
    ColorSet restore;
    Grid g(600, 3, 0u);
    for (std::int32_t x = 0; x < 600; ++x) {
        g.at(x, 0) = 0xFF000000u + P32(x);
        g.at(x, 1) = K;
        restore.insert(0xFF000000u + P32(x));
    }
    auto image = RasterTest::makeImage(g);
    EXPECT_EQ(text(solidExtract(*image, image->rect(), 0u, {K}, restore, 1)), text(SIMD::Rect(0, 0, 599, 1)));
    EXPECT_EQ(RasterTest::load(*image), g);
}

// The result is the processed rectangle, also when nothing changed; the
// empty Rect where nothing is processed.
TEST(SolidExtract, ResultRectangles)
{
    Grid g(40, 10, 0u);
    g.at(7, 2) = K;
    g.at(30, 6) = R;
    {
        auto image = RasterTest::makeImage(g);
        EXPECT_EQ(text(solidExtract(*image, image->rect(), 0u, {K, R}, {R}, 3)), text(SIMD::Rect(7, 2, 30, 6)));
        EXPECT_EQ(RasterTest::load(*image), g);
    }
    {
        auto image = RasterTest::makeImage(Grid(40, 10, 0x11u));
        EXPECT_EQ(text(solidExtract(*image, image->rect(), 0x11u, {K}, {R}, 3)), text(SIMD::Rect()));
        EXPECT_EQ(text(solidExtractUnbounded(*image, SIMD::Rect(-5, 8, 50, 20), 0x11u, {K}, {R}, 3)),
                  text(SIMD::Rect(0, 8, 39, 9)));
        EXPECT_EQ(text(solidExtractUnbounded(*image, SIMD::Rect(40, 0, 50, 9), 0x11u, {K}, {R}, 3)),
                  text(SIMD::Rect()));
        EXPECT_EQ(RasterTest::load(*image), Grid(40, 10, 0x11u));
    }
    {
        // A mask image that meets no processed pixel.
        auto image = RasterTest::makeImage(g);
        auto mask = RasterTest::makeImage(Grid(5, 5, 0xFFFFFFFFu));
        EXPECT_EQ(text(solidExtractInMask(*image, SIMD::Rect(10, 0, 39, 9), 0u, {}, {R}, 1, *mask)),
                  text(SIMD::Rect()));
        EXPECT_EQ(RasterTest::load(*image), g);
    }
    Image invalid(false);
    EXPECT_EQ(text(solidExtract(invalid, SIMD::Rect(0, 0, 9, 9), 0u, {K}, {R}, 1)), text(SIMD::Rect()));
    EXPECT_EQ(text(solidExtractUnbounded(invalid, SIMD::Rect(0, 0, 9, 9), 0u, {K}, {R}, 1)), text(SIMD::Rect()));
}

// A negative count runs no pass: only the clearing happens.
TEST(SolidExtract, NegativeGrowCountRunsNoPass)
{
    const Grid before = picture({"rrrrr", "rr#rr", "rrrrr"});
    for (std::int32_t grow : {-1, -2147483647 - 1})
        EXPECT_EQ(extracted(before, grow), extracted(before, 0)) << grow;
    EXPECT_EQ(extracted(before, 0), picture({".....", "..#..", "....."}));
}

// Pixels outside the mask keep any colour, the values a random marker
// could have taken included, and count only as neighbours; an invalid mask
// gives the result without one.
TEST(SolidExtract, PixelsOutsideTheMaskNeverChange)
{
    RasterTest::Random random(73);
    Grid g(64, 16), maskGrid(64, 16, 0u);
    std::vector<P32> values = colours;
    for (P32 v = 0; v < 40; ++v)
        values.push_back(v * 800u);
    g.pixels = RasterTest::randomRuns<P32>(g.pixels.size(), values, random);
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            maskGrid.at(x, y) = (x / 5 + y / 3) % 2 ? 0xFFFFFFFFu : 0u;
    ColorSet restore = restoreSet;
    restore.insert(values.begin() + 12, values.end());
    auto image = RasterTest::makeImage(g);
    auto mask = RasterTest::makeImage(maskGrid);
    solidExtractInMask(*image, image->rect(), 0u, keepSet, restore, 6, *mask);
    const Grid after = RasterTest::load(*image);
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            if (maskGrid.at(x, y) != 0xFFFFFFFFu) {
                ASSERT_EQ(after.at(x, y), g.at(x, y)) << x << ", " << y;
            }

    auto plain = RasterTest::makeImage(g);
    auto masked = RasterTest::makeImage(g);
    const Image invalid(false);
    EXPECT_EQ(text(solidExtractInMask(*masked, masked->rect(), 0u, keepSet, restore, 3, invalid)),
              text(solidExtract(*plain, plain->rect(), 0u, keepSet, restore, 3)));
    EXPECT_EQ(RasterTest::load(*masked), RasterTest::load(*plain));
}

// Mask values other than 0 and all ones select nothing, in blocks of one
// colour as in single pixels, at every start column: only the two selected
// corners of the area are cleared.
TEST(SolidExtract, OnlyAllOnesMaskValuesSelect)
{
    for (const P32 maskValue : {0x80u, 0xFEu, 0x00FFFFFFu, 0xFF000000u})
        for (std::int32_t start = 0; start < 40; ++start) {
            const Grid g(100, 3, O);
            Grid maskGrid(100, 3, maskValue);
            maskGrid.at(start, 0) = 0xFFFFFFFFu;
            maskGrid.at(99, 2) = 0xFFFFFFFFu;
            auto image = RasterTest::makeImage(g);
            auto mask = RasterTest::makeImage(maskGrid);
            EXPECT_EQ(text(solidExtractInMask(*image, SIMD::Rect(start, 0, 99, 2), 0u, {K}, {}, 0, *mask)),
                      text(SIMD::Rect(start, 0, 99, 2)));
            Grid expected = g;
            expected.at(start, 0) = 0u;
            expected.at(99, 2) = 0u;
            EXPECT_EQ(RasterTest::load(*image), expected) << maskValue << " start " << start;
        }
}
