// The maps of a cel build and the radial search over them: classing and
// trace colours, the hole search, the line layers, the final passes, the
// alpha map, the search's lines, pairs and blocks, and the hit recorder.
#include "lib/simd/image/class/build/build_color_mix.h"
#include "lib/simd/image/class/build/build_test_cels.h"
#include "lib/simd/image/class/build/stage_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace BuildTest;
using namespace SIMD::Raster::Build;
using SIMD::Raster::Image8;
using SIMD::Raster::ImageARGB32;

// The line and colour maps over a cel's images.
struct Maps {
    explicit Maps(const Cel& cel) : line(false), paint(false), output(false)
    {
        line.create(SIMD::Size(cel.line.width, cel.line.height));
        paint.create(SIMD::Size(cel.paint.width, cel.paint.height));
        RasterTest::store(cel.line, line.source());
        RasterTest::store(cel.paint, paint.source());
        lineMap = std::make_unique<BuildLineMap>(line);
        colorMap = std::make_unique<BuildColorMap>(paint, output, *lineMap);
    }
    std::uint8_t classAt(std::int32_t x, std::int32_t y) { return *colorMap->classMap().pixel(x, y); }
    std::uint32_t mixedAt(std::int32_t x, std::int32_t y) { return *colorMap->mixedColors().pixel(x, y); }
    std::uint32_t nearestAt(std::int32_t x, std::int32_t y) { return *colorMap->nearestColors().pixel(x, y); }

    ImageARGB32 line, paint, output;
    std::unique_ptr<BuildLineMap> lineMap;
    std::unique_ptr<BuildColorMap> colorMap;
};

constexpr std::uint32_t blue = 0xFF2040C0, sand = 0xFFD0C090;

TEST(BuildColorMap, ClassesPixelsAndTurnsTraceColoursRed)
{
    Cel cel = blankCel("classes", 8, 1, sand);
    const std::uint32_t paint[] = {0xFF00FF00, 0xFF00FFFF, black, red, red, white, 0xFFFF00FE, sand};
    for (std::int32_t x = 0; x < 8; ++x)
        cel.paint.at(x, 0) = paint[x];
    cel.line.at(4, 0) = 0xFF808080; // a grey line over red
    cel.line.at(6, 0) = 0xFF10FF33;
    Maps maps(cel);
    const std::uint8_t classes[] = {2, 2, 2, 2, 1, 4, 0, 0};
    const std::uint32_t colors[] = {red, red, red, red, black, white, 0xFFFF00FE, sand};
    for (std::int32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(maps.classAt(x, 0), classes[x]) << x;
        EXPECT_EQ(maps.mixedAt(x, 0), colors[x]) << x;
        EXPECT_EQ(maps.nearestAt(x, 0), colors[x]) << x;
    }
    EXPECT_EQ(*maps.colorMap->lineLevels().pixel(4, 0), 0x80);
    EXPECT_EQ(*maps.colorMap->lineLevels().pixel(6, 0), 0x33);
    EXPECT_EQ(maps.colorMap->minimumLineLevel(), 0x33);
    EXPECT_TRUE(maps.paint.changed());
}

// A 3 x 2 and a 12 x 6 white box closed by paint: a pixel is open when
// some ray finds holeMax - 1 white pixels.
TEST(BuildColorMap, HoleSearchFillsClosedWhiteAreas)
{
    struct Case {
        const char* what;
        std::int32_t holeMax;
        bool smallFilled;
        bool largeFilled;
    };
    const Case cases[] = {
        {"holeMax 5: the small box is closed, the large one open", 5, true, false},
        {"holeMax 3: two free pixels open the small box's edge", 3, false, false},
        {"holeMax 14: both closed", 14, true, true},
        {"holeMax 1: nothing tested", 1, false, false},
        {"holeMax 0: nothing tested", 0, false, false},
    };
    for (const Case& c : cases) {
        Cel cel = blankCel("holes", 24, 10, blue);
        fillRect(cel.paint, 2, 2, 4, 3, white);
        fillRect(cel.paint, 10, 2, 21, 7, white);
        Maps maps(cel);
        maps.colorMap->holeSearch(c.holeMax, 10);
        EXPECT_EQ(maps.classAt(2, 2) == ClassHole && maps.mixedAt(2, 2) == red, c.smallFilled) << c.what;
        EXPECT_EQ(maps.classAt(15, 5) == ClassHole && maps.nearestAt(15, 5) == red, c.largeFilled) << c.what;
        EXPECT_EQ(maps.classAt(0, 0), 0) << c.what;
    }
}

TEST(BuildColorMap, NoPaintMakesEverythingUnpainted)
{
    Cel cel = blankCel("no paint", 10, 6, white);
    stroke(cel.paint, 0, 3, 9, 3, 1, 0xFFFFFF00u);
    inkStroke(cel, 5, 0, 5, 5, 1, 0);
    Maps maps(cel);
    maps.colorMap->holeSearch(4, 30);
    for (std::int32_t y = 0; y < 6; ++y)
        for (std::int32_t x = 0; x < 10; ++x) {
            ASSERT_EQ(maps.classAt(x, y), ClassUnpainted);
            ASSERT_EQ(maps.mixedAt(x, y), white);
            ASSERT_EQ(maps.nearestAt(x, y), white);
        }
}

TEST(BuildLineMap, LineLayers)
{
    struct Case {
        const char* what;
        bool grayscale;
        std::uint8_t threshold;
        std::uint32_t first, second; // line pixels at (0, 0) and (1, 0); (2, 0) stays white
        std::uint32_t expectedFirst, expectedSecond;
    };
    const Case cases[] = {
        {"greyscale, darkest 0: black with alpha 255 - level", true, 0, 0xFF000000, 0xFF808080, 0xFF000000, 0x7F000000},
        {"greyscale, darkest 0x40: lightened", true, 0, 0xFF404040, 0xFF808080, 0xBF404040, 0x7F404040},
        {"greyscale, darkest 255: white, transparent", true, 0, 0xFF0000FF, 0xFF1234FF, 0x00FFFFFF, 0x00FFFFFF},
        {"threshold 0: nothing drawn", false, 0, 0xFF000000, 0xFF808080, 0, 0},
        {"threshold 255: all but level 255", false, 255, 0xFF1010FE, 0xFF0000FF, 0xFF000000, 0},
        {"threshold 0x80: below only", false, 0x80, 0xFF10107F, 0xFF808080, 0xFF000000, 0},
    };
    for (const Case& c : cases) {
        Cel cel = blankCel("line", 3, 1, sand);
        cel.line.at(0, 0) = c.first;
        cel.line.at(1, 0) = c.second;
        Maps maps(cel);
        if (c.grayscale)
            maps.lineMap->grayscaleLineLayer(black, *maps.colorMap);
        else
            maps.lineMap->thresholdLineLayer(black, c.threshold, *maps.colorMap);
        EXPECT_EQ(*maps.line.source().pixel(0, 0), c.expectedFirst) << c.what;
        EXPECT_EQ(*maps.line.source().pixel(1, 0), c.expectedSecond) << c.what;
        EXPECT_EQ(*maps.line.source().pixel(2, 0), 0u) << c.what;
    }
}

TEST(BuildColorMap, FinalPassesAndAlphaMap)
{
    Cel cel = blankCel("final", 4, 1, 0x00336699);
    cel.paint.at(1, 0) = white;
    cel.line.at(3, 0) = 0xFF404040;
    Maps maps(cel);
    *maps.colorMap->classMap().pixel(2, 0) |= ClassEdge;
    *maps.colorMap->lineLevels().pixel(2, 0) = 0x55;
    maps.colorMap->finalColorEdgeAlpha();
    EXPECT_EQ(maps.mixedAt(0, 0), 0xFF336699u);
    EXPECT_EQ(maps.mixedAt(1, 0), 0u);
    EXPECT_EQ(maps.nearestAt(1, 0), white);
    EXPECT_EQ(maps.mixedAt(2, 0), 0x55336699u);

    Image8 alpha(false);
    alpha.create(SIMD::Size(4, 1));
    const std::uint8_t values[] = {128, 77, 0, 255};
    for (std::int32_t x = 0; x < 4; ++x)
        *alpha.source().pixel(x, 0) = values[x];
    const BuildAlphaMap alphaMap(alpha);
    maps.colorMap->applyAlphaMap(alphaMap);
    EXPECT_EQ(maps.mixedAt(0, 0), 0x80336699u); // 255 x 128 / 255
    EXPECT_EQ(maps.mixedAt(1, 0), 0u);
    EXPECT_EQ(maps.mixedAt(2, 0), 0x55336699u); // 0 changes nothing
    EXPECT_EQ(maps.mixedAt(3, 0) >> 24, 0xFFu);
}

TEST(BuildMaps, ConstructorChecks)
{
    ImageARGB32 empty(false), paint(false), output(false), line(false);
    Image8 noAlpha(false);
    const auto errorOf = [](auto&& make) -> std::string {
        try {
            make();
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(errorOf([&] { BuildLineMap map(empty); }), "BuildLineMap (33) : !src.isValid");
    EXPECT_EQ(errorOf([&] { BuildAlphaMap map(noAlpha); }), "BuildAlphaMap (33) : !src.isValid");
    line.create(SIMD::Size(2, 2));
    const BuildLineMap lineMap(line);
    EXPECT_EQ(errorOf([&] { BuildColorMap map(empty, output, lineMap); }), "BuildColorMap (40) : !src1.isValid");
    paint.create(SIMD::Size(2, 2));
    output.create(SIMD::Size(1, 1));
    EXPECT_EQ(errorOf([&] { BuildColorMap map(paint, output, lineMap); }), "BuildColorMap (42) : src2.isValid");
}

// A search context over maps; the settings give the radius and the step.
struct Search {
    Search(const Cel& cel, std::int32_t radius, std::int32_t step, ContextKind kind = ContextKind::FirstPass)
        : maps(cel)
    {
        settings.traceMax = radius;
        settings.traceDegree = step;
        context = std::make_unique<StageContext>(StageArguments{*maps.colorMap, settings, flag}, kind);
    }
    Maps maps;
    Settings settings;
    const std::atomic<std::uint8_t> flag{1};
    std::unique_ptr<StageContext> context;
};

// A hole pixel inside one colour: every line meets it on both sides, so
// each adds the step to the blocked-angle sum.
TEST(RadialSearch, LineCountsFollowTheAngleStep)
{
    const std::pair<std::int32_t, std::int32_t> steps[] = {{1, 181}, {2, 90}, {6, 30}, {10, 19}, {180, 2}, {181, 1}};
    for (const auto& [step, lines] : steps) {
        Cel cel = blankCel("one colour", 7, 7, blue);
        cel.paint.at(3, 3) = red;
        Search search(cel, 3, step);
        EXPECT_EQ(search.context->rays.lineCount(), lines) << step;
        radialSearch(*search.context, 3, 3);
        EXPECT_EQ(search.context->blockedAngleSum, lines * step) << step;
        EXPECT_EQ(search.context->slotB.color, blue) << step;
        EXPECT_EQ(search.context->colorCount(), 1) << step;
        EXPECT_EQ(search.context->pair.firstDistance, 3) << step; // no pair
    }
}

// One row: colours at the two ends, hole pixels between.
Cel rowCel(std::uint32_t left, std::int32_t holes, std::uint32_t right)
{
    Cel cel = blankCel("row", holes + 2, 1, red);
    cel.paint.at(0, 0) = left;
    cel.paint.at(holes + 1, 0) = right;
    return cel;
}

TEST(RadialSearch, PairsBlocksAndTheRadius)
{
    {
        // Colours at exactly the radius are recorded but do not count.
        Search search(rowCel(blue, 5, sand), 3, 45);
        radialSearch(*search.context, 3, 0);
        EXPECT_EQ(search.context->colorCount(), 0);
        EXPECT_EQ(search.context->pair.firstDistance, 3);
    }
    {
        Search search(rowCel(blue, 5, sand), 4, 45);
        radialSearch(*search.context, 3, 0);
        EXPECT_EQ(search.context->colorCount(), 2);
        EXPECT_EQ(search.context->pair.firstColor, sand); // side A looks toward +x
        EXPECT_EQ(search.context->pair.secondColor, blue);
        EXPECT_EQ(search.context->pair.firstDistance + search.context->pair.secondDistance, 6);
        EXPECT_EQ(search.context->blockedAngleSum, 0);
    }
    {
        // A line pixel against nothing adds nothing; against a colour it
        // adds the step.
        Cel cel = rowCel(red, 5, red);
        cel.line.at(0, 0) = black;
        Search empty(cel, 3, 45);
        radialSearch(*empty.context, 2, 0);
        EXPECT_EQ(empty.context->blockedAngleSum, 0);
        EXPECT_EQ(empty.context->colorCount(), 0);
        // The row is walked at 0 and at pi: twice the step.
        cel.paint.at(4, 0) = sand;
        Search colour(cel, 3, 45);
        radialSearch(*colour.context, 2, 0);
        EXPECT_EQ(colour.context->blockedAngleSum, 90);
        EXPECT_EQ(colour.context->colorCount(), 1);
    }
    {
        // Unpainted on one side: no pair, no block, both recorded.
        Search search(rowCel(white, 3, sand), 5, 90);
        radialSearch(*search.context, 2, 0);
        EXPECT_EQ(search.context->pair.firstDistance, 5);
        EXPECT_EQ(search.context->blockedAngleSum, 0);
        EXPECT_EQ(search.context->colorCount(), 2);
    }
}

TEST(RadialSearch, HitRecorder)
{
    Search search(rowCel(blue, 1, sand), 10, 90);
    StageContext& c = *search.context;
    resetSearch(c);
    // Both empty: a new colour goes to slot B.
    EXPECT_EQ(recordHit(c, blue, 4), 10);
    EXPECT_EQ(c.slotB.color, blue);
    // The weaker slot is A (nearest 10 > 4).
    EXPECT_EQ(recordHit(c, sand, 6), 6);
    EXPECT_EQ(c.slotA.color, sand);
    // A third colour farther than the weaker slot's nearest: not recorded.
    recordHit(c, white, 7);
    EXPECT_EQ(c.slotA.color, sand);
    // Equal distances count rays; entries stay in order; the sixth drops.
    for (std::int32_t d : {4, 2, 9, 3, 8, 4})
        recordHit(c, blue, d);
    const std::pair<std::int32_t, std::int32_t> entries[] = {{2, 1}, {3, 1}, {4, 3}, {8, 1}, {9, 1}};
    for (std::int32_t i = 0; i < SlotEntries; ++i) {
        EXPECT_EQ(c.slotB.entries[i].distance, entries[i].first) << i;
        EXPECT_EQ(c.slotB.entries[i].rays, entries[i].second) << i;
    }
    recordHit(c, blue, 1);
    EXPECT_EQ(c.slotB.entries[4].distance, 8);
    // A third colour as near as the weaker slot replaces it.
    recordHit(c, white, 6);
    EXPECT_EQ(c.slotA.color, white);
    EXPECT_EQ(c.slotA.entries[0].rays, 1);
    EXPECT_EQ(c.slotA.entries[1].distance, 10);
}

// Split fill between two colours at equal distances: f = W x S / 100 for
// the lighter first colour; at 50 % f = d1 takes the first colour.
TEST(BuildColorMix, SplitFillAtHalf)
{
    const std::pair<std::int32_t, std::uint32_t> splits[] = {{50, sand}, {49, blue}, {100, sand}, {0, blue}};
    for (const auto& [split, expected] : splits) {
        Search search(rowCel(blue, 1, sand), 4, 90);
        search.settings.paint2LineLocation = split;
        StageContext context(StageArguments{*search.maps.colorMap, search.settings, search.flag},
                             ContextKind::FirstPass);
        BuildColorMix::runFirstPass(context, FillVariant::Split);
        EXPECT_EQ(search.maps.mixedAt(1, 0), expected) << split;
        EXPECT_EQ(search.maps.nearestAt(1, 0), expected) << split;
    }
}

} // namespace
