// Cels for the build engine tests: drawing helpers, the hand-made cels,
// the seeded generated cels, the settings table that reaches every stage
// instantiation, and runEngine, which passes grids through buildCelImage.
#pragma once

#include "lib/simd/image/class/build/build_cel_image.h"
#include "lib/simd/image/class/build/build_reference.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace BuildTest {

using BuildReference::black;
using BuildReference::Images;
using BuildReference::red;
using BuildReference::Settings;
using BuildReference::white;
using RasterTest::Grid;

// One test input. The three grids share one size, as the reference reads line and alpha at the
// coordinates of paint.
struct Cel {
    std::string name;
    Grid<std::uint32_t> line;
    Grid<std::uint32_t> paint;
    Grid<std::uint8_t> alpha;
};

// The line image starts white, meaning no line, and the alpha map starts at 255, which leaves
// alpha unchanged.
inline Cel blankCel(std::string name, std::int32_t w, std::int32_t h, std::uint32_t paint)
{
    return {std::move(name), Grid<std::uint32_t>(w, h, white), Grid<std::uint32_t>(w, h, paint),
            Grid<std::uint8_t>(w, h, 255)};
}

// Both corners are included and clipped to the grid, so callers may pass rectangles that reach
// outside. T is deduced from the grid and the value alike, which is why byte values need a cast at
// the call.
template <class T>
void fillRect(Grid<T>& g, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, T v)
{
    for (std::int32_t y = std::max(0, y0); y <= std::min(g.height - 1, y1); ++y)
        for (std::int32_t x = std::max(0, x0); x <= std::min(g.width - 1, x1); ++x)
            g.at(x, y) = v;
}

// A straight stroke of the given thickness from (x0, y0) to (x1, y1).
template <class T>
void stroke(Grid<T>& g, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t t, T v)
{
    // One step per pixel of the longer axis leaves no gaps. From (0, 9) to (27, 12) there are 27
    // steps and y rises by one every 9 columns. A single point has n = 0 and skips the division.
    const std::int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (std::int32_t i = 0; i <= n; ++i) {
        const std::int32_t x = n ? x0 + (x1 - x0) * i / n : x0;
        const std::int32_t y = n ? y0 + (y1 - y0) * i / n : y0;
        // The square grows right and down from the point, so the thickness is not centred on the
        // path.
        fillRect(g, x, y, x + t - 1, y + t - 1, v);
    }
}

// An ink stroke: grey level in the line image, red trace paint under it.
inline void inkStroke(Cel& cel, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t t,
                      std::uint8_t grey)
{
    // The product repeats the grey in all three channels: 90 becomes 0xFF5A5A5A. A grey of 255
    // would give white, which the reference reads as no line.
    stroke(cel.line, x0, y0, x1, y1, t, 0xFF000000u | grey * 0x010101u);
    stroke(cel.paint, x0, y0, x1, y1, t, red);
}

inline std::vector<Cel> handMadeCels()
{
    std::vector<Cel> cels;
    {
        // Two colours meet under a vertical ink line, crossed by a sloped one. The greys 0, 90 and
        // 200 lie on both sides of the lineBlack value of 128 in baseSettings.
        Cel c = blankCel("ink lines", 28, 20, 0xFF3366CC);
        fillRect(c.paint, 14, 0, 27, 19, 0xFFCC9933u);
        inkStroke(c, 13, 0, 13, 19, 2, 0);
        inkStroke(c, 0, 9, 27, 12, 1, 90);
        // Three pixels thick, so the inner pixels of its middle row are 2 away from paint and
        // reach the deep case at a traceLineMax of 2.
        inkStroke(c, 3, 3, 9, 3, 3, 200);
        cels.push_back(std::move(c));
    }
    {
        // The line image stays white, so these are trace pixels to fill, not ink.
        Cel c = blankCel("trace colours", 30, 16, 0xFF3366CC);
        fillRect(c.paint, 15, 0, 29, 15, 0xFFEEDDCCu);
        const std::uint32_t traces[] = {red, 0xFF00FF00, 0xFF0000FF, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00, black};
        // Each colour gets two rows, shifted by 0 to 2 columns, so the border between the two
        // paints is stepped.
        for (int i = 0; i < 7; ++i)
            fillRect(c.paint, 12 + i % 3, 2 * i, 14 + i % 3, 2 * i + 1, traces[i]);
        stroke(c.paint, 2, 14, 27, 1, 2, 0xFF00FF00u);
        cels.push_back(std::move(c));
    }
    {
        Cel c = blankCel("white areas", 32, 24, 0xFF66AA44);
        fillRect(c.paint, 4, 4, 7, 6, white);     // closed, small
        fillRect(c.paint, 12, 10, 31, 23, white); // open, large
        inkStroke(c, 11, 9, 31, 9, 1, 40);
        fillRect(c.paint, 20, 2, 21, 3, white);
        // A dark line over plain paint, without trace paint: the reference does not class it as
        // ink, but the line layer still draws it.
        fillRect(c.line, 19, 1, 22, 1, 0xFF202020u);
        // The map value 128 scales the alpha of the paint, while the value 0 in the other corner
        // takes the branch that leaves it alone.
        fillRect(c.alpha, 0, 0, 10, 10, std::uint8_t(128));
        fillRect(c.alpha, 0, 20, 5, 23, std::uint8_t(0));
        cels.push_back(std::move(c));
    }
    {
        // Trace pixels along the edges make rays leave the image at the first step.
        Cel c = blankCel("paint at the border", 20, 14, 0xFF884422);
        fillRect(c.paint, 0, 0, 19, 0, red);
        fillRect(c.paint, 0, 0, 0, 13, 0xFF0000FFu);
        fillRect(c.paint, 10, 7, 19, 13, 0xFF44EE88u);
        // Five white pixels in the last column are one too few for a holeMax of 6, so they count
        // as a closed hole.
        fillRect(c.paint, 19, 0, 19, 4, white);
        stroke(c.paint, 9, 0, 9, 13, 1, red);
        cels.push_back(std::move(c));
    }
    {
        // Only white, trace and ink, so the reference finds no plain paint and turns the whole cel
        // white.
        Cel c = blankCel("no paint", 16, 12, white);
        stroke(c.paint, 0, 5, 15, 5, 2, red);
        inkStroke(c, 3, 0, 3, 11, 1, 0);
        cels.push_back(std::move(c));
    }
    {
        // The same paint lies on both sides of the trace, so no colour pair exists there and its
        // pixels are left for the second sweep.
        Cel c = blankCel("one colour", 18, 18, 0xFF5050A0);
        stroke(c.paint, 0, 0, 17, 17, 2, red);
        fillRect(c.paint, 8, 2, 9, 3, white);
        cels.push_back(std::move(c));
    }
    return cels;
}

// A cel with painted regions, unpainted areas and small holes, trace lines
// of every trace colour and grey ink lines over trace paint.
inline Cel generatedCel(unsigned seed, std::int32_t w, std::int32_t h)
{
    RasterTest::Random random(seed);
    const std::uint32_t palette[] = {0xFF3366CC, 0xFFCC9933, 0xFF66AA44, 0xFFEEDDCC, 0xFF884422, 0xFFAA2266};
    const std::uint32_t traces[] = {red, 0xFF00FF00, 0xFF0000FF, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00, black};
    // Gives 0 to n - 1 and needs n above 0. Since w / 3 and h / 3 are passed below, the cel must
    // be at least 3 pixels each way.
    const auto at = [&](std::int32_t n) { return std::int32_t(random() % std::uint32_t(n)); };
    Cel c = blankCel("generated " + std::to_string(seed), w, h, palette[at(6)]);
    // The order of the layers matters: white areas and specks cut into the paint, and trace and
    // ink go on top of them.
    for (int i = 0; i < 14; ++i) {
        const std::int32_t x = at(w), y = at(h);
        fillRect(c.paint, x, y, x + 10 + at(w / 2), y + 10 + at(h / 2), palette[at(6)]);
    }
    for (int i = 0; i < 3; ++i) {
        const std::int32_t x = at(w), y = at(h);
        fillRect(c.paint, x, y, x + 20 + at(w / 3), y + 20 + at(h / 3), white);
    }
    // Specks of at most 4 by 4 pixels, smaller than a holeMax of 6, so they are closed unless they
    // touch other white.
    for (int i = 0; i < 30; ++i) {
        const std::int32_t x = at(w), y = at(h);
        fillRect(c.paint, x, y, x + at(4), y + at(4), white);
    }
    for (int i = 0; i < 12; ++i)
        stroke(c.paint, at(w), at(h), at(w), at(h), 1 + at(3), traces[at(7)]);
    // The grey stays below 200, so an ink stroke never turns into a white line.
    for (int i = 0; i < 10; ++i)
        inkStroke(c, at(w), at(h), at(w), at(h), 1 + at(3), std::uint8_t(at(200)));
    for (int i = 0; i < 6; ++i) {
        const std::int32_t x = at(w), y = at(h);
        fillRect(c.alpha, x, y, x + at(40), y + at(40), std::uint8_t(at(256)));
    }
    return c;
}

// The name says which table entry was used when a comparison reports a difference.
struct NamedSettings {
    std::string name;
    Settings settings;
};

// Short rays and a few corner and split values, as the tables start from.
inline Settings baseSettings()
{
    Settings s;
    s.lineBlack = 128;
    s.paint2LineLocation = 30;
    s.paintCornerDegree = 100;
    s.paintCornerFlag = 3;
    s.holeMax = 6;
    s.holeDegree = 15;
    s.traceMax = 9;
    s.traceLineMax = 2;
    return s;
}

// 4 fills x 7 rule branches, then the 6 slim variants before the three
// fills that allow them; the line layer, the edge-alpha switch and the
// corner boost alternate.
inline std::vector<NamedSettings> settingsTable()
{
    std::vector<NamedSettings> table;
    const Settings base = baseSettings();
    std::int32_t index = 0;
    // The running index sets the options that are not part of the name, with periods 2, 3, 4 and 7
    // so that they fall into varied combinations. Inserting an entry therefore changes these
    // options for the ones after it.
    const auto add = [&](std::string name, Settings s) {
        s.isLineGrayscale = index % 2 == 0;
        s.isUseLine = index % 3 != 0;
        s.isPaintCorner = index % 4 < 2;
        // Each step divides 180 evenly. The finest, 5, comes at the indexes where isUseLine is
        // off.
        s.traceDegree = index % 3 == 0 ? 5 : index % 3 == 1 ? 12 : 30;
        // Widths run from 10 to 88. In the first 28 entries the period matches the 7 branches, so
        // each branch keeps one width.
        s.paintSlimLineWidth = 10 + 13 * (index % 7);
        ++index;
        table.push_back({std::move(name), s});
    };
    const char* fills[] = {"split", "average", "inverse distance", "hit weighted"};
    for (int fill = 0; fill < 4; ++fill) {
        Settings s = base;
        // These three switches reproduce the fill choice of the reference: split needs isPaint
        // without isPaintMid, and isPaintSmooth matters only without isPaint.
        s.isPaint = fill < 2;
        s.isPaintMid = fill == 1;
        s.isPaintSmooth = fill == 3;
        for (int branch = 0; branch < 7; ++branch) {
            Settings b = s;
            b.isPaintSlimLine = branch != 0;
            // A nonzero pass keeps the slim stage off and puts the band into the blend rule.
            // Branch 0 turns the band off and gives rule 0.
            b.paintSlimLinePass = branch == 0 ? 1 : 2;
            b.paintSlimLineScale = branch >= 4 ? 3 : 0;
            // The value 5 stands for any location other than 0 and 1. Branch 6 has scale 3 and
            // location 5, which the reference maps to rule 6.
            b.paintSlimLineLocation = branch == 0 ? 0 : (branch - 1) % 3 == 2 ? 5 : (branch - 1) % 3;
            add(std::string(fills[fill]) + " branch " + std::to_string(branch), b);
        }
    }
    for (int variant = 0; variant < 6; ++variant) {
        Settings s = base;
        s.isPaint = variant % 3 == 0;
        // With isPaintMid set, isPaint selects the average and not the split fill, so the slim
        // stage runs in all six variants.
        s.isPaintMid = true;
        s.isPaintSmooth = variant % 3 == 2;
        s.isPaintSlimLine = true;
        s.paintSlimLinePass = 0;
        s.paintSlimLineScale = variant >= 3;
        // Again a value other than 0 and 1, here 7, takes the last location case.
        s.paintSlimLineLocation = variant % 3 == 2 ? 7 : variant % 3;
        add("slim " + std::to_string(variant), s);
    }
    // Slim first with the split fill: the slim stage does not run.
    Settings s = base;
    s.isPaint = true;
    s.isPaintSlimLine = true;
    s.paintSlimLinePass = 0;
    add("split after slim first", s);
    return table;
}

// The engine's images made from a cel: line, paint and alpha filled, the
// output image empty.
struct CelImages {
    explicit CelImages(const Cel& cel) : line(false), paint(false), output(false), alpha(false)
    {
        // Each image gets its size first and then its pixels, and output gets neither here.
        line.create(SIMD::Size(cel.line.width, cel.line.height));
        paint.create(SIMD::Size(cel.paint.width, cel.paint.height));
        alpha.create(SIMD::Size(cel.alpha.width, cel.alpha.height));
        RasterTest::store(cel.line, line.source());
        RasterTest::store(cel.paint, paint.source());
        RasterTest::store(cel.alpha, alpha.source());
    }
    // The caller owns the flag, so a test can pass its own value or change it during the run.
    void run(const Settings& settings, const std::atomic<std::uint8_t>& flag)
    {
        SIMD::Raster::Build::buildCelImage(line, paint, output, alpha, settings, flag);
    }
    // Line and paint are read back from the same images that served as input, so the result is
    // meaningful only after run.
    Images result() const
    {
        return {RasterTest::load(line.source()), RasterTest::load(paint.source()), RasterTest::load(output.source())};
    }
    SIMD::Raster::ImageARGB32 line, paint, output;
    SIMD::Raster::Image8 alpha;
};

// Every call builds new images from the cel, so the cel stays unchanged and can be used again for
// the reference. The flag stays at 1 throughout.
inline Images runEngine(const Cel& cel, const Settings& settings)
{
    CelImages images(cel);
    const std::atomic<std::uint8_t> flag{1};
    images.run(settings, flag);
    return images.result();
}

// The braces copy the cel's grids into a new Images value, which build may change freely. Output
// starts empty, because build fills it only on return.
inline Images runReference(const Cel& cel, const Settings& settings)
{
    return BuildReference::build({cel.line, cel.paint, {}}, cel.alpha, settings);
}

} // namespace BuildTest
