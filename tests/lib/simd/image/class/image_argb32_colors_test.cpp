// The whole-image colour replace and colour extraction of ARGB images: the
// operations they run on the pixel view, the colours premultiplied for a
// premultiplied image, the changed flag and the parallel flag.
#include "lib/simd/image/base/raster_operation/colors/solid_extract.h"
#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace SIMD::Raster;
using Grid = RasterTest::Grid<std::uint32_t>;

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

std::unique_ptr<ImageARGB32> imageOf(const Grid& grid, bool parallel)
{
    auto image = std::make_unique<ImageARGB32>(parallel);
    image->create(SIMD::Size(grid.width, grid.height));
    RasterTest::store(grid, image->source());
    image->changed() = false;
    return image;
}

const std::set<std::uint32_t> traceColors = {0x00000000u, 0x000000FFu, 0x0000FF00u, 0x0000FFFFu,
                                             0x00FF0000u, 0x00FF00FFu, 0x00FFFF00u};

std::string text(const SIMD::Rect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " + std::to_string(r.right()) + ", " +
           std::to_string(r.bottom()) + ")";
}

} // namespace

// A straight image gives what the operations give on its pixel view.
TEST(ImageARGB32Colors, StraightImagesRunTheOperationsOnTheirPixels)
{
    RasterTest::Random random(81);
    const std::vector<std::uint32_t> palette = {argb(255, 10, 20, 30), 0x000000FFu, 0x00FFFFFFu,
                                                argb(255, 0, 0, 0),    0x00FF0000u, argb(128, 1, 2, 3)};
    Grid g(150, 140);
    g.pixels = RasterTest::randomRuns<std::uint32_t>(g.pixels.size(), palette, random);
    for (bool parallel : {false, true}) {
        const std::map<std::uint32_t, std::uint32_t> map = {{palette[0], palette[5]}, {palette[3], 0u}};
        auto image = imageOf(g, false);
        auto view = RasterTest::makeImage(g);
        const SIMD::Rect expected = replaceColorMap(*view, map, RectList(view->rect()));
        EXPECT_EQ(text(image->replaceColors(map, parallel)), text(expected));
        EXPECT_EQ(RasterTest::load(image->source()), RasterTest::load(*view));
        EXPECT_TRUE(image->changed());
        EXPECT_FALSE(image->source().parallelFlag());

        const std::set<std::uint32_t> keep = {palette[0], palette[5]};
        image = imageOf(g, false);
        view = RasterTest::makeImage(g);
        const SIMD::Rect extracted = solidExtract(*view, view->rect(), 0x00FFFFFFu, keep, traceColors, 3);
        EXPECT_EQ(text(image->extractColors(keep, 3, parallel)), text(extracted));
        EXPECT_EQ(RasterTest::load(image->source()), RasterTest::load(*view));
        EXPECT_TRUE(image->changed());
        EXPECT_FALSE(image->source().parallelFlag());
    }
}

// The map and the kept set are premultiplied for a premultiplied image;
// the trace colours and the clear value (alpha 0) pass as they are.
TEST(ImageARGB32Colors, PremultipliedImagesMatchPremultipliedColours)
{
    Grid g(20, 3, argb(128, 128, 0, 0));
    g.at(4, 1) = 0x000000FFu; // a trace colour beside a kept pixel
    g.at(5, 1) = argb(255, 0, 255, 0);
    auto owner = imageOf(g, true);
    ImageARGB32& image = *owner;
    image.premultiplied() = true;
    EXPECT_EQ(text(image.replaceColors({{argb(128, 255, 0, 0), argb(128, 0, 0, 255)}}, false)),
              text(SIMD::Rect(0, 0, 19, 2)));
    EXPECT_EQ(image.source().row(0)[0], argb(128, 0, 0, 128));
    EXPECT_EQ(image.source().row(1)[4], 0x000000FFu);

    // (128, 0, 0, 128) is the premultiplied (128, 0, 0, 255): kept.
    EXPECT_EQ(text(image.extractColors({argb(128, 0, 0, 255)}, 1, false)), text(SIMD::Rect(0, 0, 19, 2)));
    EXPECT_EQ(image.source().row(0)[7], argb(128, 0, 0, 128));
    EXPECT_EQ(image.source().row(1)[5], 0x00FFFFFFu);
    EXPECT_EQ(image.source().row(1)[4], 0x000000FFu); // restored beside a kept pixel
}

// An invalid answer leaves the changed flag as it was, a one-pixel answer
// sets it; the parallel flag is back afterwards.
TEST(ImageARGB32Colors, ChangedAndParallelFlags)
{
    Grid g(200, 200, 0x00FFFFFFu);
    auto owner = imageOf(g, true);
    ImageARGB32& image = *owner;
    image.source().setParallel(true);
    const bool before = image.source().parallelFlag();
    EXPECT_FALSE(image.replaceColors({{1u, 2u}}, false).isValid());
    EXPECT_FALSE(image.extractColors({}, 2, false).isValid());
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(image.source().parallelFlag(), before);

    g.at(17, 33) = 1u;
    owner = imageOf(g, true);
    ImageARGB32& other = *owner;
    other.source().setParallel(false);
    EXPECT_EQ(text(other.replaceColors({{1u, 1u}}, true)), text(SIMD::Rect(17, 33, 17, 33)));
    EXPECT_TRUE(other.changed());
    EXPECT_FALSE(other.source().parallelFlag());
    other.changed() = false;
    EXPECT_EQ(text(other.extractColors({1u}, 2, true)), text(SIMD::Rect(17, 33, 17, 33)));
    EXPECT_TRUE(other.changed());
    EXPECT_FALSE(other.source().parallelFlag());
}
