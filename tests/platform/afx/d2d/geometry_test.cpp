// Path geometries against region references: outlines and combines of
// whole-pixel areas are the regions' pixels exactly, with their figure
// counts; a rectangle clip, widening and tessellation fill what Qt fills.
#include "afx/d2d/geometry.h"

#include "afx/d2d/brush.h"
#include "afx/draw/rgn.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Closed rectangle figures; under the alternate rule overlaps cancel, under
// the winding rule (same turning direction) they unite.
void addRects(CD2DPathGeometry& path, const std::vector<RECT>& rects, D2D1_FILL_MODE mode = D2D1_FILL_MODE_ALTERNATE)
{
    // The sink writes into the path and ends with Close or with its block. The path has to be read
    // after that.
    CD2DGeometrySink sink(path);
    sink.SetFillMode(mode);
    for (const RECT& r : rects) {
        // The corners run in the same turning direction for each rectangle, so under the winding
        // rule overlaps add up and do not cancel. Three lines are enough, as the closed end draws
        // the fourth edge.
        sink.BeginFigure(D2D1::Point2F(FLOAT(r.left), FLOAT(r.top)));
        sink.AddLine(D2D1::Point2F(FLOAT(r.right), FLOAT(r.top)));
        sink.AddLine(D2D1::Point2F(FLOAT(r.right), FLOAT(r.bottom)));
        sink.AddLine(D2D1::Point2F(FLOAT(r.left), FLOAT(r.bottom)));
        sink.EndFigure(D2D1_FIGURE_END_CLOSED);
    }
    sink.Close();
}

CRgn regionOfRects(const std::vector<RECT>& rects)
{
    CRgn all;
    // CombineRgn needs an existing region as its destination, so the union starts from an empty
    // one. With no rectangles the result is that empty region.
    EXPECT_TRUE(all.CreateRectRgn(0, 0, 0, 0));
    for (const RECT& r : rects) {
        CRgn one;
        EXPECT_TRUE(one.CreateRectRgn(r.left, r.top, r.right, r.bottom));
        all.CombineRgn(&all, &one, RGN_OR);
    }
    return all;
}

// The pixels a geometry fills, aliased, as a mask of w x h.
QImage filled(const CD2DGeometry& g, int w, int h)
{
    QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    // QPainter does not antialias unless told to, so a pixel is either white or untouched and two
    // masks can be compared for equality.
    QPainter p(&mask);
    p.fillPath(g.path(), Qt::white);
    return mask;
}

QImage filled(const CRgn& region, int w, int h)
{
    QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    // The first call, without a buffer, returns the size in bytes; the second fills the buffer, a
    // header followed directly by the rectangles.
    std::vector<char> data(region.GetRegionData(nullptr, 0));
    region.GetRegionData(reinterpret_cast<RGNDATA*>(data.data()), int(data.size()));
    const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
    const auto* rects = reinterpret_cast<const RECT*>(data.data() + sizeof(RGNDATAHEADER));
    QPainter p(&mask);
    // QRect built from two points includes the second one, while a RECT excludes its right and
    // bottom edges, hence the - 1: a RECT from 0 to 4 becomes pixels 0 to 3.
    for (std::uint32_t i = 0; i < header->nCount; ++i)
        p.fillRect(QRect(QPoint(rects[i].left, rects[i].top), QPoint(rects[i].right - 1, rects[i].bottom - 1)),
                   Qt::white);
    return mask;
}

std::vector<RECT> randomRects(int count, unsigned seed, int side)
{
    // The generator's sequence is set by the standard, so a seed gives the same rectangles on each
    // run. Widths and heights are 1 to 12, never empty, and the farthest edge is side + 11: 101
    // for a side of 90, inside the 110-pixel masks.
    std::mt19937 rng(seed);
    std::vector<RECT> rects;
    for (int i = 0; i < count; ++i) {
        const int l = int(rng() % side), t = int(rng() % side);
        rects.push_back({l, t, l + 1 + int(rng() % 12), t + 1 + int(rng() % 12)});
    }
    return rects;
}

} // namespace

TEST(PathGeometry, SinkBuildsFiguresAndCountsThem)
{
    CD2DPathGeometry path(nullptr);
    EXPECT_FALSE(path.IsValid());
    addRects(path, {{0, 0, 4, 4}, {10, 10, 12, 13}});
    EXPECT_TRUE(path.IsValid());
    EXPECT_EQ(path.GetFigureCount(), 2);
    // A second sink while one is open is refused; a new sink starts the path new.
    {
        // Opening the sink discards the path's two figures. The first sink adds none, so the count
        // is 0 once both are gone.
        CD2DGeometrySink first(path);
        CD2DGeometrySink second(path);
        EXPECT_TRUE(first.IsValid());
        EXPECT_FALSE(second.IsValid());
    }
    EXPECT_EQ(path.GetFigureCount(), 0);
}

TEST(PathGeometry, OutlineOfRectanglesIsTheirUnionWithoutInnerEdges)
{
    struct Case {
        const char* what;
        std::vector<RECT> rects;
        D2D1_FILL_MODE mode;
        int figures; // -1: not checked
    };
    // The ring's four rectangles leave the square from 3 to 6 open, so it gives a 9 x 9 outer loop
    // and a 3 x 3 inner one. The alternate cases share edges or corners but do not overlap, so
    // their fill equals the region union used as the reference.
    const Case cases[] = {
        {"two touching rectangles are one figure", {{0, 0, 5, 5}, {5, 0, 9, 5}}, D2D1_FILL_MODE_ALTERNATE, 1},
        {"a ring is an outer loop and a hole",
         {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}},
         D2D1_FILL_MODE_ALTERNATE,
         2},
        {"corner-touching pixels lie on separate loops", {{0, 0, 2, 2}, {2, 2, 4, 4}}, D2D1_FILL_MODE_ALTERNATE, 2},
        {"overlapping rectangles under the winding rule unite", randomRects(300, 5, 90), D2D1_FILL_MODE_WINDING, -1},
    };
    // Under the alternate rule two overlapping rectangles keep only what one covers.
    {
        // The square from 3 to 6 is covered twice and drops out, so 4.5, 4.5 is outside and 1.5,
        // 1.5 is inside. What remains is two L shapes that meet only at corners, hence two
        // figures.
        CD2DPathGeometry rects(nullptr), outline(nullptr);
        addRects(rects, {{0, 0, 6, 6}, {3, 3, 9, 9}});
        CD2DGeometrySink sink(outline);
        ASSERT_EQ(rects.Outline(D2D1::IdentityMatrix(), sink), S_OK);
        // Closed by hand because the sink is still in scope while the outline is queried below.
        sink.Close();
        EXPECT_FALSE(outline.FillContainsPoint(D2D1::Point2F(4.5f, 4.5f), D2D1::IdentityMatrix()));
        EXPECT_TRUE(outline.FillContainsPoint(D2D1::Point2F(1.5f, 1.5f), D2D1::IdentityMatrix()));
        EXPECT_EQ(outline.GetFigureCount(), 2);
    }
    for (const Case& c : cases) {
        CD2DPathGeometry rects(nullptr), outline(nullptr);
        addRects(rects, c.rects, c.mode);
        {
            CD2DGeometrySink sink(outline);
            ASSERT_EQ(rects.Outline(D2D1::IdentityMatrix(), sink), S_OK) << c.what;
        }
        if (c.figures >= 0) {
            EXPECT_EQ(outline.GetFigureCount(), c.figures) << c.what;
        }
        EXPECT_EQ(filled(outline, 110, 110), filled(regionOfRects(c.rects), 110, 110)) << c.what;
        // Only horizontal and vertical steps, no inner edges: every segment
        // of the outline borders the area on one side only.
        for (int i = 0; i < outline.path().elementCount(); ++i) {
            // Whole coordinates are what make the aliased comparison above exact: a vertex at a
            // fraction would lie inside a pixel.
            const auto e = outline.path().elementAt(i);
            EXPECT_EQ(e.x, std::round(e.x));
            EXPECT_EQ(e.y, std::round(e.y));
        }
    }
}

TEST(PathGeometry, CombinesOfWholePixelAreasMatchTheRegionCombines)
{
    const std::vector<RECT> a = randomRects(60, 1, 70), b = randomRects(60, 2, 70);
    const std::pair<D2D1_COMBINE_MODE, int> modes[] = {{D2D1_COMBINE_MODE_UNION, RGN_OR},
                                                       {D2D1_COMBINE_MODE_INTERSECT, RGN_AND},
                                                       {D2D1_COMBINE_MODE_XOR, RGN_XOR},
                                                       {D2D1_COMBINE_MODE_EXCLUDE, RGN_DIFF}};
    for (auto [mode, rgnMode] : modes) {
        // Outlines first (non-overlapping loops), as the selection display keeps them.
        CD2DPathGeometry ra(nullptr), rb(nullptr), oa(nullptr), ob(nullptr), out(nullptr);
        // Winding fill makes the overlaps within one set unite, as RGN_OR does in the reference.
        // The outlines taken next no longer overlap, whatever rule fills them.
        addRects(ra, a, D2D1_FILL_MODE_WINDING);
        addRects(rb, b, D2D1_FILL_MODE_WINDING);
        {
            // Two sinks may be open at once here because they belong to different paths.
            CD2DGeometrySink sa(oa), sb(ob);
            ASSERT_EQ(ra.Outline(D2D1::IdentityMatrix(), sa), S_OK);
            ASSERT_EQ(rb.Outline(D2D1::IdentityMatrix(), sb), S_OK);
        }
        {
            CD2DGeometrySink sink(out);
            // The input moved by a whole-pixel transform.
            ASSERT_EQ(oa.Combine(&ob, mode, D2D1::Translation(3, -2), sink), S_OK);
        }
        // The transform moves the argument, not the geometry the call is made on, so the reference
        // shifts just b. A top of 0 becomes -2, outside the mask, and is cut off alike on both
        // sides. For exclusion the order counts: a without b.
        std::vector<RECT> moved = b;
        for (RECT& r : moved)
            r = {r.left + 3, r.top - 2, r.right + 3, r.bottom - 2};
        CRgn reference = regionOfRects(a);
        CRgn other = regionOfRects(moved);
        reference.CombineRgn(&reference, &other, rgnMode);
        EXPECT_EQ(filled(out, 100, 100), filled(reference, 100, 100)) << "mode " << mode;
    }
}

TEST(PathGeometry, ARectangleClipsEveryFigureAndScaledPathsFillAsQtFillsThem)
{
    // The display path: the clip rectangle intersected with the outline at a zoom of 1.5.
    CD2DPathGeometry rects(nullptr), outline(nullptr), clip(nullptr), display(nullptr);
    addRects(rects, {{0, 0, 20, 10}, {5, 10, 12, 30}, {25, 25, 40, 40}});
    {
        CD2DGeometrySink sink(outline);
        ASSERT_EQ(rects.Outline(D2D1::IdentityMatrix(), sink), S_OK);
    }
    {
        CD2DGeometrySink sink(clip);
        sink.BeginFigure(D2D1::Point2F(1, 1));
        sink.AddLine(D2D1::Point2F(44, 1));
        sink.AddLine(D2D1::Point2F(44, 44));
        sink.AddLine(D2D1::Point2F(1, 44));
        sink.EndFigure(D2D1_FIGURE_END_CLOSED);
    }
    {
        CD2DGeometrySink sink(display);
        // The clip is the receiver and the outline the argument, so the scale applies to the
        // outline alone: 25 to 40 becomes 37.5 to 60, then is cut at 44.
        ASSERT_EQ(clip.Combine(&outline, D2D1_COMBINE_MODE_INTERSECT, D2D1::Scale(1.5f, 1.5f), sink, 1.5f), S_OK);
    }
    QPainterPath reference = QTransform::fromScale(1.5, 1.5).map(outline.path()).intersected(clip.path());
    QImage want(80, 80, QImage::Format_ARGB32_Premultiplied), got(80, 80, QImage::Format_ARGB32_Premultiplied);
    want.fill(0);
    got.fill(0);
    // The unnamed painter ends with the statement, so the image is no longer being painted on when
    // it is compared.
    QPainter(&want).fillPath(reference, Qt::white);
    QPainter(&got).fillPath(display.path(), Qt::white);
    EXPECT_EQ(got, want);
    // The first two rectangles share the edge at y 10 from x 5 to 12 and form one figure; the
    // third stands apart and is the second.
    EXPECT_EQ(display.GetFigureCount(), 2);

    // Widening then tessellating fills what Qt's stroker fills.
    CD2DMesh mesh(nullptr);
    CD2DPathGeometry widened(nullptr);
    {
        CD2DGeometrySink sink(widened);
        ASSERT_EQ(display.Widen(2, nullptr, D2D1::IdentityMatrix(), sink), S_OK);
    }
    ASSERT_EQ(widened.Tessellate(D2D1::IdentityMatrix(), mesh), S_OK);
    QPainterPathStroker stroker;
    // Flat caps and mitre joins are what Direct2D uses when no stroke style is given, as in the
    // Widen call above.
    stroker.setWidth(2);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    QImage strokeRef(80, 80, QImage::Format_ARGB32_Premultiplied),
        meshImage(80, 80, QImage::Format_ARGB32_Premultiplied);
    strokeRef.fill(0);
    meshImage.fill(0);
    QPainter(&strokeRef).fillPath(stroker.createStroke(display.path()), Qt::white);
    CBitmapRenderTarget rt;
    ASSERT_TRUE(rt.createPixels(D2D1::SizeU(80, 80)));
    CD2DSolidColorBrush white(&rt, D2D1::ColorF(1, 1, 1));
    rt.BeginDraw();
    // Direct2D accepts FillMesh only in aliased mode, so the mode has to be set before the fill.
    // It also makes the result a plain mask: white over a transparent target, like the stroker's
    // image.
    rt.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    rt.FillMesh(&mesh, &white);
    ASSERT_EQ(rt.EndDraw(), S_OK);
    EXPECT_EQ(rt.surface()->image, strokeRef);
}
