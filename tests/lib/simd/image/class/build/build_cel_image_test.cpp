// The cel build engine against its scalar reference, its argument checks,
// the stop flag and engines on several threads.
#include "lib/simd/image/class/build/build_test_cels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using namespace BuildTest;
using SIMD::Raster::Image8;
using SIMD::Raster::ImageARGB32;

void expectEqualsReference(const Cel& cel, const NamedSettings& named)
{
    const Images engine = runEngine(cel, named.settings);
    const Images reference = runReference(cel, named.settings);
    const auto firstDifference = [](const Grid<std::uint32_t>& a, const Grid<std::uint32_t>& b) {
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i])
                return std::to_string(i % std::size_t(a.width)) + "," + std::to_string(i / std::size_t(a.width));
        return std::string("none");
    };
    EXPECT_TRUE(engine.line == reference.line) << cel.name << " / " << named.name << ": line layer differs at "
                                               << firstDifference(engine.line, reference.line);
    EXPECT_TRUE(engine.paint == reference.paint) << cel.name << " / " << named.name << ": paint layer differs at "
                                                 << firstDifference(engine.paint, reference.paint);
    EXPECT_TRUE(engine.output == reference.output) << cel.name << " / " << named.name << ": nearest colours differ at "
                                                   << firstDifference(engine.output, reference.output);
}

TEST(BuildCelImage, EqualsReferenceOnHandMadeCels)
{
    for (const Cel& cel : handMadeCels())
        for (const NamedSettings& named : settingsTable())
            expectEqualsReference(cel, named);
}

// Even and odd widths, and one narrower than any vector: every row loop's
// tail and the class sweep's eight-byte skip at the row's end.
TEST(BuildCelImage, EqualsReferenceOnGeneratedCels)
{
    struct Case {
        unsigned seed;
        std::int32_t width, height;
    };
    for (const Case& c : {Case{1, 300, 200}, Case{2, 300, 200}, Case{3, 157, 101}, Case{4, 7, 5}, Case{5, 33, 9}}) {
        const Cel cel = generatedCel(c.seed, c.width, c.height);
        for (const NamedSettings& named : settingsTable())
            expectEqualsReference(cel, named);
    }
}

// Wide angle steps and a long radius on a generated cel: the search limit
// and the ray tables at their far ends; hole rays longer than the image.
TEST(BuildCelImage, EqualsReferenceWithLongRays)
{
    const Cel cel = generatedCel(7, 120, 90);
    bool longHoleRays = false;
    for (NamedSettings named : settingsTable()) {
        named.settings.traceMax = 60;
        named.settings.traceDegree = named.settings.traceDegree == 5 ? 1 : 181;
        named.settings.holeMax = longHoleRays ? 1000 : 40;
        longHoleRays = !longHoleRays;
        named.settings.holeDegree = 7;
        expectEqualsReference(cel, named);
    }
}

std::string errorOf(CelImages& images, const Settings& settings)
{
    const std::atomic<std::uint8_t> flag{1};
    try {
        images.run(settings, flag);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "";
}

Settings plainSettings() { return settingsTable().front().settings; }

// The map checks in the order they are tested; nothing is changed.
TEST(BuildCelImage, MapChecksInOrder)
{
    const Cel cel = handMadeCels().front();
    struct Case {
        const char* text;
        void (*spoil)(CelImages&);
    };
    const Case cases[] = {
        {"BuildLineMap (33) : !src.isValid", [](CelImages& i) { i.line.release(); }},
        {"BuildColorMap (40) : !src1.isValid", [](CelImages& i) { i.paint.release(); }},
        {"BuildColorMap (42) : src2.isValid", [](CelImages& i) { i.output.create(SIMD::Size(2, 2)); }},
        {"BuildAlphaMap (33) : !src.isValid", [](CelImages& i) { i.alpha.release(); }},
    };
    for (const Case& c : cases) {
        CelImages images(cel);
        c.spoil(images);
        EXPECT_EQ(errorOf(images, plainSettings()), c.text);
        // The alpha map is checked last, after the stages ran.
        const bool beforeStages = std::string(c.text).rfind("BuildAlphaMap", 0) != 0;
        if (beforeStages && images.line.source().isValid()) {
            EXPECT_TRUE(RasterTest::load(images.line.source()) == cel.line) << c.text;
        }
        if (beforeStages && images.paint.source().isValid()) {
            EXPECT_TRUE(RasterTest::load(images.paint.source()) == cel.paint) << c.text;
        }
    }
}

// Angle steps of 0 would never end; a negative corner factor can make a
// ray count 0; a band width above 100 leaves the rules' range; images of
// other sizes would be read out of bounds. Each is refused before any
// image changes.
TEST(BuildCelImage, RefusesBadSettingsAndSizes)
{
    const Cel cel = handMadeCels().front();
    struct Case {
        const char* condition;
        void (*spoil)(Settings&, CelImages&);
    };
    const Case cases[] = {
        {"holeDegree < 1", [](Settings& s, CelImages&) { s.holeDegree = 0; }},
        {"traceDegree < 1", [](Settings& s, CelImages&) { s.traceDegree = 0; }},
        {"traceDegree < 1", [](Settings& s, CelImages&) { s.traceDegree = -3; }},
        {"paintSlimLineWidth < 0 || paintSlimLineWidth > 100",
         [](Settings& s, CelImages&) { s.paintSlimLineWidth = 101; }},
        {"paintSlimLineWidth < 0 || paintSlimLineWidth > 100",
         [](Settings& s, CelImages&) { s.paintSlimLineWidth = -1; }},
        {"paintCornerFlag < 0", [](Settings& s, CelImages&) { s.paintCornerFlag = -1; }},
        {"line.size != paint.size",
         [](Settings&, CelImages& i) {
             i.line.release();
             i.line.create(SIMD::Size(5, 5));
         }},
        {"alpha.size != paint.size",
         [](Settings&, CelImages& i) {
             i.alpha.release();
             i.alpha.create(SIMD::Size(28, 21));
         }},
    };
    for (const Case& c : cases) {
        CelImages images(cel);
        Settings s = plainSettings();
        c.spoil(s, images);
        const Grid<std::uint32_t> lineBefore = RasterTest::load(images.line.source());
        const std::string error = errorOf(images, s);
        EXPECT_THAT(error, testing::StartsWith("buildCelImage ("));
        EXPECT_THAT(error, testing::EndsWith(std::string(") : ") + c.condition));
        EXPECT_TRUE(RasterTest::load(images.paint.source()) == cel.paint) << c.condition;
        EXPECT_TRUE(RasterTest::load(images.line.source()) == lineBefore) << c.condition;
        EXPECT_FALSE(images.output.source().isValid()) << c.condition;
    }
}

TEST(BuildCelImage, ClearedFlagOnEntryTouchesNothing)
{
    const Cel cel = handMadeCels().front();
    CelImages images(cel);
    Settings s = plainSettings();
    s.holeDegree = 0; // not even checked
    const std::atomic<std::uint8_t> flag{0};
    images.run(s, flag);
    EXPECT_TRUE(RasterTest::load(images.paint.source()) == cel.paint);
    EXPECT_TRUE(RasterTest::load(images.line.source()) == cel.line);
    EXPECT_FALSE(images.output.source().isValid());
}

// A flag cleared from another thread ends the run at the next row: the
// line layer, which comes after both passes, is never made.
TEST(BuildCelImage, FlagClearedFromAnotherThreadEndsTheRun)
{
    const Cel cel = generatedCel(11, 600, 400);
    CelImages images(cel);
    Settings s = settingsTable()[27].settings; // hit weighted, a band rule
    s.traceDegree = 1;
    s.traceMax = 40;
    std::atomic<std::uint8_t> flag{1};
    std::thread stopper([&] {
        while (!images.output.source().isValid())
            std::this_thread::yield();
        flag.store(0);
    });
    images.run(s, flag);
    stopper.join();
    EXPECT_TRUE(RasterTest::load(images.line.source()) == cel.line);
}

TEST(BuildCelImage, EnginesOnEightThreadsEqualTheirSingleRuns)
{
    const std::vector<NamedSettings> table = settingsTable();
    std::vector<Cel> cels;
    std::vector<Images> single;
    for (unsigned i = 0; i < 8; ++i) {
        cels.push_back(generatedCel(20 + i, 160, 120));
        single.push_back(runEngine(cels.back(), table[i * 4].settings));
    }
    std::vector<Images> parallel(8);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { parallel[i] = runEngine(cels[i], table[i * 4].settings); });
    for (auto& t : threads)
        t.join();
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_TRUE(parallel[i].line == single[i].line) << i;
        EXPECT_TRUE(parallel[i].paint == single[i].paint) << i;
        EXPECT_TRUE(parallel[i].output == single[i].output) << i;
    }
}

} // namespace
