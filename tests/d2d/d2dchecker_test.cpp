// The checker tile and brush, the checker colour pair helpers, the contrast
// colour rule, and the path functions over region data.
#include "d2d/contrast_color.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dpath.h"

#include "afx/d2d/bitmap.h"
#include "afx/d2d/render_target.h"
#include "afx/draw/rgn.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Kestrova;

namespace {

const D2D1_BITMAP_PROPERTIES ignoreAlpha =
    D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
// Names neither a pixel format nor an alpha mode. That a tile built with it ends up premultiplied
// is checked in the pattern tile test.
const D2D1_BITMAP_PROPERTIES premultiplied = D2D1::BitmapProperties();
// Wrapping in both directions repeats the tile over the target. Nearest neighbour keeps
// neighbouring cells from blending, which the exact pixel comparison needs.
const D2D1_BITMAP_BRUSH_PROPERTIES wrapNearest{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                               D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};

// The board rule: the cell at the origin has the first colour.
std::uint32_t boardAt(int x, int y, int cell, std::uint32_t first, std::uint32_t second)
{
    // Holds for coordinates from 0 up, since integer division rounds towards zero. With cells of
    // 3, (4, 0) gives 1 + 0, odd, the second colour; (4, 3) gives 1 + 1, even, the first.
    return ((x / cell + y / cell) % 2 == 0) ? first : second;
}

std::uint32_t pixelOf(const QImage& image, int x, int y) { return image.pixel(x, y); }

} // namespace

// The larger of red and blue decides. From 127 up the base comes first and a shade 16 darker
// second. Below that the base comes second, and first a shade lighter by a third of the distance
// to 127, but by at least 16: for 80, 47 / 3 is 15 and becomes 16. Channels stop at 0 and 255.
TEST(CheckerColours, DeriveShadeColors)
{
    struct Case {
        std::uint32_t base;
        // Taken off the alpha of both colours. It has no influence on the shades.
        std::uint8_t reduction;
        std::uint32_t first, second;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0xFFEFEFEFu},  {0xFF000000u, 0, 0xFF2A2A2Au, 0xFF000000u}, // (127 - 0) / 3 = 42
        {0xFF00FF00u, 0, 0xFF2AFF2Au, 0xFF00FF00u},                                              // green takes no part
        {0xFF4F0050u, 0, 0xFF5F1060u, 0xFF4F0050u},  // larger of blue and red 80: step 16
        {0xFF7E007Eu, 0, 0xFF8E108Eu, 0xFF7E007Eu},  // 126: still dark
        {0xFF7F0000u, 0, 0xFF7F0000u, 0xFF6F0000u},  // 127: light, darker shade clamps at 0
        {0xFFFFFFFFu, 80, 0xAFFFFFFFu, 0xAFEFEFEFu}, // alpha 255 - 80 = 175 on both
        {0x40102030u, 80, 0x002A3A4Au, 0x00102030u}, // alpha stops at 0; (127 - 0x30) / 3 = 26
    };
    for (const Case& c : cases) {
        ColorPair pair{};
        DeriveShadeColors(pair, c.base, c.reduction);
        EXPECT_EQ(pair[0], c.first) << std::hex << c.base;
        EXPECT_EQ(pair[1], c.second) << std::hex << c.base;
    }
    ColorPair pair{};
    // Separate channels give the same pair as the packed 0xFF00FF00 above, so the colour counts as
    // opaque before any reduction.
    DeriveShadeColorsRGB(pair, 0x00, 0xFF, 0x00, 0);
    EXPECT_EQ(pair, (ColorPair{0xFF2AFF2Au, 0xFF00FF00u}));
}

TEST(CheckerColours, PremultiplyAndCopy)
{
    std::uint32_t a = 0, b = 0;
    // A channel becomes channel x (alpha + 1) / 256, rounded down. With alpha 0, white gives 255 x
    // 1 / 256 = 0, so a fully transparent colour turns into plain zero.
    PremultiplyColorPair({0x80FF0000u, 0x00FFFFFFu}, a, b, true);
    EXPECT_EQ(a, 0x80800000u); // (255 x 129) / 256 = 128
    EXPECT_EQ(b, 0u);
    // Alpha 255 multiplies by 256 / 256 and leaves the colour exact. For 0x7F the result is 127 x
    // 128 / 256 = 63, which is 0x3F.
    PremultiplyColorPair({0xFF123456u, 0x7F7F7F7Fu}, a, b, true);
    EXPECT_EQ(a, 0xFF123456u);
    EXPECT_EQ(b, 0x7F3F3F3Fu);
    // With the flag off both colours pass through unchanged, including those with a low alpha.
    PremultiplyColorPair({0x80FF0000u, 0x12345678u}, a, b, false);
    EXPECT_EQ(a, 0x80FF0000u);
    EXPECT_EQ(b, 0x12345678u);
    CopyColorPair({1u, 2u}, a, b);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
}

TEST(CheckerTile, SideAndSeamlessWrapByCell)
{
    struct Case {
        int cell;
        int side;
    };
    // The side is the largest multiple of two cells that is not above 128: for 3 it is 21 x 6 =
    // 126, for 5 it is 12 x 10 = 120. Whole pairs are needed, or two cells of one colour would
    // meet where the tile repeats. Cells outside 1 to 64 give 0.
    for (const Case c : {Case{8, 128}, {4, 128}, {3, 126}, {5, 120}, {64, 128}, {1, 128}, {0, 0}, {65, 0}, {-3, 0}})
        EXPECT_EQ(D2DCheckerBitmap::TileSide(c.cell), c.side) << c.cell;

    // Filled through the brush over a target larger than the tile, the board
    // continues across the tile's edges.
    for (int cell : {3, 5, 64}) {
        CBitmapRenderTarget target;
        // More than twice the largest tile in both directions, so at least two seams are crossed
        // each way.
        ASSERT_TRUE(target.createPixels(D2D1::SizeU(300, 260)));
        std::uint32_t first = 0xFF204060u, second = 0xFFC0D0E0u;
        std::int32_t size = cell;
        // Colours and cell size are passed by address and have to live as long as the brush.
        // Create is not called here: the brush is built while drawing, which the IsValid check
        // afterwards confirms.
        D2DCheckerBrush brush(&target, &first, &second, &size, ignoreAlpha, wrapNearest);
        target.BeginDraw();
        target.FillRectangle(D2D1::RectF(0, 0, 300, 260), &brush);
        ASSERT_EQ(target.EndDraw(), S_OK);
        ASSERT_TRUE(brush.IsValid());
        const QImage& image = target.surface()->image;
        // Mismatches are counted and reported once per cell size, because a wrong tile would
        // otherwise print thousands of failures.
        int wrong = 0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 300; ++x)
                wrong += pixelOf(image, x, y) != boardAt(x, y, cell, first, second);
        EXPECT_EQ(wrong, 0) << "cell " << cell;
    }
}

TEST(CheckerTile, CellsOutsideOneToSixtyFourFailTheBuild)
{
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(16, 16)));
    for (std::int32_t cell : {0, 65, -1}) {
        std::uint32_t first = 0xFFFFFFFFu, second = 0xFF000000u;
        D2DCheckerBitmap tile(&target, &first, &second, &cell, ignoreAlpha);
        // The bad size does not show at construction. It comes out when the tile is built, as a
        // failure code together with a text that names the checker pattern.
        EXPECT_EQ(tile.Create(&target), E_FAIL) << cell;
        EXPECT_FALSE(tile.IsValid());
        EXPECT_TRUE(tile.errorText().contains(u"市松模様")) << tile.errorText().toStdString();
        // The brush depends on its tile, so the same size makes its own build fail and leaves it
        // invalid.
        D2DCheckerBrush brush(&target, &first, &second, &cell, ignoreAlpha, wrapNearest);
        EXPECT_EQ(brush.Create(&target), E_FAIL);
        EXPECT_FALSE(brush.IsValid());
    }
}

TEST(CheckerTile, RepaintsOnlyWhenAColourOrTheSideChanged)
{
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(16, 16)));
    // Both colours start out equal. After just one of them changes, the pixels at (0, 0) and (8,
    // 0) show which cells were painted with which colour.
    std::uint32_t first = 0xFFFFFFFFu, second = 0xFFFFFFFFu;
    std::int32_t cell = 8;
    D2DCheckerBrush brush(&target, &first, &second, &cell, ignoreAlpha, wrapNearest);
    ASSERT_EQ(brush.Create(&target), S_OK);
    EXPECT_EQ(brush.checkerBitmap.paintCount, 1u);
    const QImage white = brush.checkerBitmap.Get()->image;
    EXPECT_EQ(white.size(), QSize(128, 128));
    EXPECT_EQ(white.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(white.pixel(8, 0), 0xFFFFFFFFu);
    EXPECT_EQ(brush.Create(&target), S_OK); // idempotent while it exists

    // Same colours after a rebuild of the bitmap alone: the tile is reused.
    brush.checkerBitmap.D2DBitmapBase::Destroy();
    brush.CD2DBrush::Destroy();
    ASSERT_EQ(brush.Create(&target), S_OK);
    EXPECT_EQ(brush.checkerBitmap.paintCount, 1u);

    // Only the first colour changes: repainted.
    first = 0xFF000000u;
    brush.checkerBitmap.D2DBitmapBase::Destroy();
    brush.CD2DBrush::Destroy();
    ASSERT_EQ(brush.Create(&target), S_OK);
    EXPECT_EQ(brush.checkerBitmap.paintCount, 2u);
    EXPECT_EQ(brush.checkerBitmap.Get()->image.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(brush.checkerBitmap.Get()->image.pixel(8, 0), 0xFFFFFFFFu);

    // A new cell of another side: a new tile.
    cell = 5;
    // Here the brush's own Destroy is used, and the next Create reads the new cell size: cells of
    // 5 give a side of 120.
    brush.Destroy();
    ASSERT_EQ(brush.Create(&target), S_OK);
    EXPECT_EQ(brush.checkerBitmap.Get()->image.size(), QSize(120, 120));
}

TEST(CheckerTile, PatternTileKeepsItsPremultipliedValues)
{
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(16, 16)));
    // Both values are already in premultiplied form, with no channel above the alpha, and have to
    // reach the tile without being multiplied again.
    std::uint32_t first = 0x7F000000u, second = 0x7F7F7F7Fu;
    std::int32_t cell = 4;
    D2DCheckerBitmap tile(&target, &first, &second, &cell, premultiplied);
    ASSERT_EQ(tile.Create(&target), S_OK);
    const QImage& image = tile.Get()->image;
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // The row is read as raw memory, because QImage::pixel would divide by the alpha and give back
    // other numbers than the stored ones.
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(0));
    EXPECT_EQ(row[0], 0x7F000000u);
    // With cells of 4, index 4 is the first pixel of the second cell.
    EXPECT_EQ(row[4], 0x7F7F7F7Fu);
}

// The rows stand on both sides of the rule's limits. A largest channel below 0.66 of full gives
// white whatever the hue, as for dark green. Among bright colours, weak saturation or a hue from
// yellowish orange to cyan gives black, and the remaining ones give white.
TEST(ContrastColour, Table)
{
    struct Case {
        int r, g, b;
        bool white;
    };
    const Case cases[] = {
        {0, 0, 0, true},                           // value 0
        {160, 160, 160, true},                     // value 0.627 < 0.66
        {170, 170, 170, false},                    // value 0.667, grey
        {255, 255, 255, false}, {255, 0, 0, true}, // hue 0 saturated: white
        {255, 255, 0, false},                      // yellow, hue 1/6
        {0, 255, 0, false},                        // green, hue 1/3
        {0, 255, 255, false},                      // cyan, hue 1/2
        {0, 0, 255, true},                         // blue, hue 2/3
        {255, 0, 255, true},                       // magenta
        {255, 200, 0, false},                      // orange, hue 0.131
        {255, 100, 0, true},                       // hue 0.065 < 0.12
        {255, 200, 200, false},                    // light red, saturation 0.22
        {0, 128, 0, true},                         // dark green
    };
    for (const Case& c : cases) {
        SIMD::Color32fx4 colour(false, false);
        if (colour.color.setRGBA(c.r, c.g, c.b, 255))
            colour.refresh();
        D2D1_COLOR_F opaque, contrast;
        GetContrastColor(colour, opaque, contrast);
        // The first result is the colour itself as fractions of 255, with alpha forced to 1.
        EXPECT_FLOAT_EQ(opaque.r, float(c.r) / 255.0f);
        EXPECT_FLOAT_EQ(opaque.g, float(c.g) / 255.0f);
        EXPECT_FLOAT_EQ(opaque.b, float(c.b) / 255.0f);
        EXPECT_EQ(opaque.a, 1.0f);
        // The contrast is pure white or pure black, so one level serves for all three channels.
        const float level = c.white ? 1.0f : 0.0f;
        EXPECT_EQ(contrast.r, level) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(contrast.g, level);
        EXPECT_EQ(contrast.b, level);
        EXPECT_EQ(contrast.a, 1.0f);
    }
}

namespace {

// Region data of rectangles (left, top, right, bottom; right and bottom
// outside), owned by the returned buffer.
struct RectList {
    explicit RectList(const std::vector<RECT>& rects)
    {
        // Room for the header and the rectangles plus 16 spare bytes. The new bytes are zero, so
        // header fields that are not set below, such as the bounding rectangle, read as zero.
        bytes.resize(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT) + 16);
        auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = 1;
        data->rdh.nCount = std::uint32_t(rects.size());
        data->rdh.nRgnSize = std::uint32_t(rects.size() * sizeof(RECT));
        // An empty vector may give a null pointer, which memcpy must not be given even for a
        // length of 0.
        if (!rects.empty())
            std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    }
    // Points into this object's buffer. A temporary is good enough for a single call, as it lives
    // to the end of the full expression.
    const RGNDATA* get() const { return reinterpret_cast<const RGNDATA*>(bytes.data()); }
    std::vector<unsigned char> bytes;
};

} // namespace

TEST(PathFunctions, RegionDataBecomesOneClosedFigurePerRectangle)
{
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(8, 8)));
    D2DPathGeometry path(&target);
    QString text;
    // No data at all is a failure, whereas data with zero rectangles succeeds below and gives a
    // valid path without figures.
    EXPECT_EQ(BuildPathFromRegionData(&target, path, nullptr, text), E_FAIL);

    EXPECT_EQ(BuildPathFromRegionData(&target, path, RectList({}).get(), text), S_OK);
    EXPECT_TRUE(path.IsValid());
    EXPECT_EQ(path.GetFigureCount(), 0);

    // The two touch along x = 5 from y = 2 to 4, which gives the outline below an inner edge to
    // remove.
    const RectList two({RECT{1, 2, 5, 6}, RECT{5, 2, 9, 4}});
    ASSERT_EQ(BuildPathFromRegionData(&target, path, two.get(), text), S_OK);
    // The path was already built once, so this also shows that building replaces the old content.
    EXPECT_EQ(path.GetFigureCount(), 2);
    const QPainterPath& p = path.path();
    // (left, top), (right, top), (right, bottom), (left, bottom), back.
    const QPointF first[] = {{1, 2}, {5, 2}, {5, 6}, {1, 6}, {1, 2}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QPointF(p.elementAt(i)), first[i]) << i;

    // Their outline: one figure, no inner edge.
    D2DPathGeometry outline(&target);
    ASSERT_EQ(BuildOutlinePath(&target, outline, path, D2D1::IdentityMatrix(), 0.25f, text), S_OK);
    EXPECT_EQ(outline.GetFigureCount(), 1);
    // (7, 3) lies in the second rectangle. (7, 5) is below its bottom at 4 and to the right of the
    // first, so it would be inside only if the outline had become a bounding box.
    EXPECT_TRUE(outline.path().contains(QPointF(7, 3)));
    EXPECT_FALSE(outline.path().contains(QPointF(7, 5)));
    EXPECT_TRUE(text.isEmpty());

    // Recreating empties a valid path.
    ASSERT_EQ(RecreatePathGeometry(&target, outline, text), S_OK);
    EXPECT_TRUE(outline.IsValid());
    EXPECT_EQ(outline.GetFigureCount(), 0);
}

TEST(PathFunctions, RectCombineWidenTessellateSimplify)
{
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(8, 8)));
    QString text;
    D2DPathGeometry rect(&target), other(&target), out(&target);
    ASSERT_EQ(BuildRectPath(&target, rect, D2D1::RectF(0, 0, 10, 10), text), S_OK);
    EXPECT_EQ(rect.GetFigureCount(), 1);
    EXPECT_EQ(rect.GetSegmentCount(), 4);
    // Covers the lower right quarter of the first rectangle, so excluding it leaves an L shape
    // without (7, 7).
    ASSERT_EQ(BuildRectPath(&target, other, D2D1::RectF(5, 5, 10, 10), text), S_OK);

    ASSERT_EQ(CombinePaths(&target, out, rect, other, D2D1_COMBINE_MODE_EXCLUDE, D2D1::IdentityMatrix(), 1.0f, text),
              S_OK);
    EXPECT_TRUE(out.path().contains(QPointF(2, 2)));
    EXPECT_FALSE(out.path().contains(QPointF(7, 7)));
    // The input's transform applies before combining: scaled by 2 it covers
    // (10, 10)..(20, 20), outside the rectangle.
    ASSERT_EQ(CombinePaths(&target, out, rect, other, D2D1_COMBINE_MODE_INTERSECT, D2D1::Scale(2, 2), 1.0f, text),
              S_OK);
    // The two areas touch at the corner (10, 10) alone, which encloses nothing. The figures of the
    // earlier result in the same path are gone too.
    EXPECT_EQ(out.GetFigureCount(), 0);

    D2DPathGeometry widened(&target);
    // A width of 2 reaches 1 to each side of the edge. The band round x = 0 runs from -1 to 1 and
    // holds 0.5, while the middle of the rectangle stays empty.
    ASSERT_EQ(WidenPath(&target, widened, rect, 2.0f, nullptr, D2D1::IdentityMatrix(), 1.0f, text), S_OK);
    EXPECT_TRUE(widened.path().contains(QPointF(0.5, 5)));
    EXPECT_FALSE(widened.path().contains(QPointF(5, 5)));
    D2DMesh mesh(&target);
    ASSERT_EQ(TessellatePath(&target, mesh, widened, D2D1::IdentityMatrix(), 1.0f, text), S_OK);
    EXPECT_TRUE(mesh.IsValid());
    // The mesh must cover the same band as the widened path it was cut from.
    EXPECT_TRUE(mesh.filledPath().contains(QPointF(0.5, 5)));

    ASSERT_EQ(SimplifyPath(&target, out, rect, D2D1_GEOMETRY_SIMPLIFICATION_OPTION_LINES, D2D1::Scale(0.5f, 0.5f), 1.0f,
                           text),
              S_OK);
    // The transform is applied while simplifying: 10 x 0.5 = 5 on both axes, exact because
    // straight edges need no flattening.
    EXPECT_EQ(out.path().boundingRect(), QRectF(0, 0, 5, 5));
    EXPECT_TRUE(text.isEmpty());

    // A geometry that was never made fails the call without a text.
    D2DPathGeometry unmade(&target);
    EXPECT_EQ(CombinePaths(&target, out, unmade, rect, D2D1_COMBINE_MODE_UNION, D2D1::IdentityMatrix(), 1.0f, text),
              E_OUTOFMEMORY);
    EXPECT_EQ(WidenPath(&target, out, unmade, 1.0f, nullptr, D2D1::IdentityMatrix(), 1.0f, text), E_OUTOFMEMORY);
}
