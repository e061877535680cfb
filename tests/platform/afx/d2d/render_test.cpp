// The render facade against plain QPainter and per-pixel references: bitmaps
// drawn 1:1 exactly, opacity and transforms, the bitmap brush anchored at the
// target's origin, dash offsets, bitmaps from memory copied or wrapped, the
// resource protocol, text, a grabbed scene, and the device-context target.
#include "afx/d2d/bitmap.h"
#include "afx/d2d/brush.h"
#include "afx/d2d/geometry.h"
#include "afx/d2d/text_format.h"
#include "afx/d2d/window_render.h"
#include "afx/draw/dc.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

// Valid premultiplied words (no colour above its alpha).
std::vector<std::uint32_t> randomPremultiplied(int count, unsigned seed, bool opaque = false)
{
    // The seed makes the words repeatable. A colour is drawn from 0 up to its alpha, so with an
    // alpha of 128 no channel exceeds 128, and with an alpha of 0 the colours are 0 as well.
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(count));
    for (auto& w : words) {
        const std::uint32_t a = opaque ? 255 : rng() % 256;
        const auto c = [&] { return a ? std::uint32_t(rng() % (a + 1)) : 0u; };
        w = (a << 24) | (c() << 16) | (c() << 8) | c();
    }
    return words;
}

struct Target {
    // The checks are EXPECT because the fatal ASSERT forms cannot be used in a constructor. The
    // fill goes straight into the pixels, so the target starts with a known colour and owes no
    // clear.
    explicit Target(int w, int h, std::uint32_t fill = 0xFF204060)
    {
        EXPECT_TRUE(rt.createPixels(D2D1::SizeU(w, h)));
        rt.surface()->image.fill(fill);
    }
    // Goes through surface() on each call, so it shows the pixels as they are now, with an owed
    // clear written.
    QImage& image() { return rt.surface()->image; }
    CBitmapRenderTarget rt;
};

// A bitmap copied from words.
void attachWords(CD2DBitmap& bitmap, CRenderTarget& rt, const std::vector<std::uint32_t>& words, int w, int h)
{
    D2DSurfacePtr surface;
    // The pitch is in bytes, four to a pixel. CreateBitmap copies the words, so the vector may go
    // away before the bitmap does.
    EXPECT_EQ(rt.CreateBitmap(D2D1::SizeU(w, h), words.data(), UINT32(w * 4), D2D1::BitmapProperties(), &surface),
              S_OK);
    bitmap.Attach(surface);
}

QImage qimageOf(const std::vector<std::uint32_t>& words, int w, int h)
{
    // This constructor makes a QImage that only refers to the words; copy() gives it pixels of its
    // own, so the result does not depend on the vector's life.
    return QImage(reinterpret_cast<const uchar*>(words.data()), w, h, w * 4, QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QString grabFolder()
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    return out;
}

} // namespace

TEST(RenderTarget, NearestOneToOneBitmapsAreExactToTheByte)
{
    constexpr int w = 37, h = 23;
    for (bool opaque : {true, false}) {
        const auto words = randomPremultiplied(w * h, 7, opaque);
        Target t(64, 48);
        CD2DBitmap bitmap(nullptr);
        attachWords(bitmap, t.rt, words, w, h);
        t.rt.BeginDraw();
        t.rt.DrawBitmap(&bitmap, D2D1::RectF(5, 7, 5 + w, 7 + h), 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
        ASSERT_EQ(t.rt.EndDraw(), S_OK);
        QImage reference(64, 48, QImage::Format_ARGB32_Premultiplied);
        reference.fill(0xFF204060);
        {
            QPainter p(&reference);
            // The reference blends with QPainter's default source-over, so the translucent round
            // tests blending and the opaque one plain copying.
            p.drawImage(5, 7, qimageOf(words, w, h));
        }
        EXPECT_EQ(t.image(), reference);
        if (opaque) { // an opaque bitmap lands as its own bytes
            for (int y = 0; y < h; ++y) {
                // The row starts 5 pixels in, which is 20 bytes, and is 148 bytes long.
                // Translucent pixels mix with the target's fill, so this check holds for opaque
                // bitmaps alone.
                EXPECT_EQ(std::memcmp(t.image().constScanLine(7 + y) + 20, &words[std::size_t(y * w)], w * 4), 0);
            }
        }
    }
}

// A clear is written by the next drawing, or composed into a nearest 1:1
// copy (the pixels outside it keep the clear): either way the pixels are QPainter's
// fill and drawImage, whatever the clear, the cover, the offsets or widths.
TEST(RenderTarget, AnOwedClearUnderABitmapCopyGivesQPaintersPixels)
{
    struct Case {
        const char* name;
        int targetW, targetH;
        D2D1_COLOR_F clear;
        bool cleared;             // false: the fresh target's transparency
        D2D1_RECT_F dest, source; // dest in the target, source in a 41 x 29 bitmap
        FLOAT opacity;
    };
    const D2D1_COLOR_F black = D2D1::ColorF(0, 0, 0, 1), none = D2D1::ColorF(0, 0, 0, 0),
                       grey = D2D1::ColorF(0.5f, 0.5f, 0.5f, 1);
    // The dest and source of a row have the same size, so the copy stays 1:1 even when cut: from
    // -2 to 31 takes 33 columns of the source, 1 to 34. In "beyond the bitmap" column 0 is not
    // covered and must keep the clear; in "outside the target" nothing is covered.
    const Case cases[] = {
        {"black, whole", 41, 29, black, true, D2D1::RectF(0, 0, 41, 29), D2D1::RectF(0, 0, 41, 29), 1},
        {"black, grown by one", 37, 23, black, true, D2D1::RectF(0, 0, 38, 24), D2D1::RectF(3, 5, 41, 29), 1},
        {"black, odd width from an offset", 33, 21, black, true, D2D1::RectF(-2, -1, 31, 20), D2D1::RectF(1, 2, 34, 23),
         1},
        {"transparent", 39, 27, none, true, D2D1::RectF(0, 0, 39, 27), D2D1::RectF(2, 2, 41, 29), 1},
        {"fresh target", 17, 9, none, false, D2D1::RectF(0, 0, 17, 9), D2D1::RectF(5, 3, 22, 12), 1},
        {"grey: written first", 41, 29, grey, true, D2D1::RectF(0, 0, 41, 29), D2D1::RectF(0, 0, 41, 29), 1},
        {"part of the target", 50, 40, black, true, D2D1::RectF(4, 3, 45, 32), D2D1::RectF(0, 0, 41, 29), 1},
        {"beyond the bitmap", 41, 29, black, true, D2D1::RectF(1, 0, 42, 29), D2D1::RectF(0, 0, 41, 29), 1},
        {"transparent, a corner", 45, 33, none, true, D2D1::RectF(-7, 9, 34, 38), D2D1::RectF(0, 0, 41, 29), 1},
        {"black, a strip", 60, 20, black, true, D2D1::RectF(13, -4, 26, 25), D2D1::RectF(9, 0, 22, 29), 1},
        {"outside the target", 20, 20, black, true, D2D1::RectF(30, 30, 71, 59), D2D1::RectF(0, 0, 41, 29), 1},
        {"half opacity", 41, 29, black, true, D2D1::RectF(0, 0, 41, 29), D2D1::RectF(0, 0, 41, 29), 0.5f},
    };
    constexpr int w = 41, h = 29;
    const auto words = randomPremultiplied(w * h, 23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not the Target helper: its fill would write the pixels and take away the fresh, undrawn
        // state that one of the cases needs.
        CBitmapRenderTarget rt;
        ASSERT_TRUE(rt.createPixels(D2D1::SizeU(c.targetW, c.targetH)));
        CD2DBitmap bitmap(nullptr);
        attachWords(bitmap, rt, words, w, h);
        rt.BeginDraw();
        if (c.cleared)
            rt.Clear(c.clear);
        rt.DrawBitmap(&bitmap, c.dest, c.opacity, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &c.source);
        ASSERT_EQ(rt.EndDraw(), S_OK);
        QImage reference(c.targetW, c.targetH, QImage::Format_ARGB32_Premultiplied);
        reference.fill(0);
        {
            QPainter p(&reference);
            // Source mode replaces the pixels, as a clear does, where source-over would blend. The
            // bitmap is then drawn with source-over again, so its alpha counts.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(reference.rect(), QColor::fromRgbF(c.clear.r, c.clear.g, c.clear.b, c.clear.a));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setOpacity(c.opacity);
            p.drawImage(QPointF(c.dest.left, c.dest.top), qimageOf(words, w, h),
                        QRectF(QPointF(c.source.left, c.source.top), QPointF(c.source.right, c.source.bottom)));
        }
        EXPECT_EQ(rt.surface()->image, reference);
    }
    // A clear with nothing after it, and a fresh target read before any drawing.
    CBitmapRenderTarget rt;
    // Reading the surface must give defined pixels even when nothing was drawn; 4, 2 is the last
    // pixel of a 5 x 3 target.
    ASSERT_TRUE(rt.createPixels(D2D1::SizeU(5, 3)));
    EXPECT_EQ(rt.surface()->image.pixel(4, 2), 0u);
    rt.BeginDraw();
    rt.Clear(grey);
    ASSERT_EQ(rt.EndDraw(), S_OK);
    // The expected word comes from QColor, so the rounding of 0.5 to a byte is the one QPainter
    // would use.
    EXPECT_EQ(rt.surface()->image.pixel(0, 0), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1).rgba());
}

// An owed clear under a fill: the clear is written only around an opaque
// fill of whole pixels, and the pixels are QPainter's clear and fill in
// every case (translucent brushes, fractional edges, a transform).
TEST(RenderTarget, AnOwedClearUnderAFillGivesQPaintersPixels)
{
    std::vector<std::uint32_t> tile(6 * 6);
    // Cells of 3 pixels: column cell plus row cell, even is white and odd is grey. Index 3 has
    // cells 1 and 0 and is grey; index 21, column 3 of row 3, has 1 and 1 and is white.
    for (int i = 0; i < 36; ++i)
        tile[std::size_t(i)] = ((i % 6) / 3 + (i / 6) / 3) % 2 ? 0xFF7F7F7Fu : 0xFFFFFFFFu;
    struct Case {
        const char* name;
        D2D1_COLOR_F clear;
        bool opaqueTile; // else a solid brush of colour
        D2D1_COLOR_F colour;
        D2D1_RECT_F rect;
        float shift; // a translation of the target
    };
    const D2D1_COLOR_F black = D2D1::ColorF(0, 0, 0, 1), none = D2D1::ColorF(0, 0, 0, 0),
                       grey = D2D1::ColorF(0.5f, 0.5f, 0.5f, 1), red = D2D1::ColorF(1, 0, 0, 1),
                       halfRed = D2D1::ColorF(1, 0, 0, 0.5f);
    // The target is 41 x 29. The second rectangle covers it whole, so no clear need show; the last
    // lies wholly outside, so just the clear shows. The shift of 2 moves the transformed fill to
    // 7, 6 up to 32, 21.
    const Case cases[] = {
        {"opaque solid inside", black, false, red, D2D1::RectF(5, 4, 30, 19), 0},
        {"opaque solid over the edges", grey, false, red, D2D1::RectF(-5, -4, 50, 40), 0},
        {"translucent solid", grey, false, halfRed, D2D1::RectF(5, 4, 30, 19), 0},
        {"fractional edges", none, false, red, D2D1::RectF(5.5f, 4, 30, 19.25f), 0},
        {"transformed", black, false, red, D2D1::RectF(5, 4, 30, 19), 2},
        {"opaque tile", grey, true, red, D2D1::RectF(3, 2, 37, 23), 0},
        {"opaque tile outside", none, true, red, D2D1::RectF(50, 40, 60, 50), 0},
    };
    // With the alpha ignored the tile counts as opaque, which is what the opaque tile cases need.
    const D2D1_BITMAP_PROPERTIES ignore =
        D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
    const D2D1_BITMAP_BRUSH_PROPERTIES props{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                             D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
    // The case drawn with the clear owed, or written before the fill (the
    // reference: QPainter's clear, then its fill).
    const auto draw = [&](const Case& c, bool clearFirst) {
        Target t(41, 29);
        CD2DSolidColorBrush solid(&t.rt, c.colour);
        D2DSurfacePtr pixels;
        EXPECT_EQ(t.rt.CreateBitmap(D2D1::SizeU(6, 6), tile.data(), 24, ignore, &pixels), S_OK);
        CD2DBitmap bitmap(nullptr);
        bitmap.Attach(pixels);
        CD2DBitmapBrush tiled(&t.rt, &props);
        tiled.SetBitmap(&bitmap);
        t.rt.BeginDraw();
        t.rt.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
        t.rt.Clear(c.clear);
        // Asking for the surface writes the owed clear, so the fill that follows finds the pixels
        // already cleared.
        if (clearFirst)
            t.rt.surface();
        t.rt.SetTransform(D2D1::Translation(c.shift, c.shift));
        // The cast names the common base class: pointers to two different brush classes have no
        // type that the conditional operator could choose by itself.
        t.rt.FillRectangle(c.rect, c.opaqueTile ? static_cast<CD2DBrush*>(&tiled) : &solid);
        EXPECT_EQ(t.rt.EndDraw(), S_OK);
        return t.image();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(c, false), draw(c, true));
    }
}

TEST(RenderTarget, OpacityTransformsAndSourceRectanglesMatchQPainter)
{
    constexpr int w = 16, h = 12;
    const auto words = randomPremultiplied(w * h, 11);
    struct Case {
        D2D1_MATRIX_3X2_F transform;
        FLOAT opacity;
        D2D1_BITMAP_INTERPOLATION_MODE mode;
    };
    // The second transform scales first and then moves, so corner 3, 4 goes to 10, 13 and corner
    // 15, 14 to 34, 43, inside the 60 x 50 target. The third is a pure rotation plus an offset, as
    // 0.8 and 0.6 squared add up to 1.
    const Case cases[] = {
        {D2D1::IdentityMatrix(), 0.5f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR},
        {D2D1::Multiply(D2D1::Scale(2, 3), D2D1::Translation(4, 1)), 1,
         D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR},
        {D2D1::Matrix3x2F(0.8f, 0.6f, -0.6f, 0.8f, 20, 2), 0.75f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR},
    };
    for (const Case& c : cases) {
        Target t(60, 50);
        CD2DBitmap bitmap(nullptr);
        attachWords(bitmap, t.rt, words, w, h);
        // Source and destination are both 12 x 10, so any change of size comes from the transform.
        // RectF takes edges while QRectF takes a width and height, hence 12 and 10 in the
        // reference.
        const D2D1_RECT_F source = D2D1::RectF(2, 1, 14, 11);
        t.rt.BeginDraw();
        t.rt.SetTransform(c.transform);
        t.rt.DrawBitmap(&bitmap, D2D1::RectF(3, 4, 15, 14), c.opacity, c.mode, &source);
        ASSERT_EQ(t.rt.EndDraw(), S_OK);
        QImage reference(60, 50, QImage::Format_ARGB32_Premultiplied);
        reference.fill(0xFF204060);
        {
            QPainter p(&reference);
            // The target's antialiasing is left at its default here, which smooths edges, so the
            // reference needs the hint; the aliased tests set the mode themselves. Smooth sampling
            // goes with the linear mode alone.
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform, c.mode == D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
            // The six matrix values go over in the same order: both sides multiply a row vector by
            // the matrix, with the offset last.
            p.setWorldTransform(QTransform(c.transform._11, c.transform._12, c.transform._21, c.transform._22,
                                           c.transform._31, c.transform._32));
            p.setOpacity(c.opacity);
            p.drawImage(QRectF(3, 4, 12, 10), qimageOf(words, w, h), QRectF(2, 1, 12, 10));
        }
        EXPECT_EQ(t.image(), reference);
    }
    // Drawing outside BeginDraw / EndDraw is a wrong state, reported by EndDraw's absence.
    Target t(4, 4);
    CD2DBitmap bitmap(nullptr);
    attachWords(bitmap, t.rt, words, w, h);
    t.rt.DrawBitmap(&bitmap, D2D1::RectF(0, 0, 4, 4));
    EXPECT_EQ(t.rt.EndDraw(), D2DERR_WRONG_STATE);
}

TEST(RenderTarget, BitmapBrushIsSeamlessAndAnchoredAtTheTargetOrigin)
{
    // A 126-pixel tile of cells of 3 (the largest multiple of two cells
    // within 128): two colours alternating from the top-left cell.
    constexpr int cell = 3, side = (128 / (2 * cell)) * (2 * cell);
    ASSERT_EQ(side, 126);
    std::vector<std::uint32_t> tile(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            tile[std::size_t(y * side + x)] = ((x / cell + y / cell) % 2) ? 0xFF7F7F7F : 0xFFFFFFFF;
    for (const D2D1_POINT_2F origin : {D2D1::Point2F(0, 0), D2D1::Point2F(10, 5)}) {
        Target t(300, 280);
        CD2DBitmap bitmap(nullptr);
        attachWords(bitmap, t.rt, tile, side, side);
        const D2D1_BITMAP_BRUSH_PROPERTIES props{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                 D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
        CD2DBitmapBrush brush(&t.rt, &props);
        brush.SetBitmap(&bitmap);
        t.rt.BeginDraw();
        t.rt.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
        // The brush moves with the transform, not with the rectangle: the rectangle starts at 3,
        // 2, yet the pattern is counted from the moved origin.
        t.rt.SetTransform(D2D1::Translation(origin.x, origin.y));
        t.rt.FillRectangle(D2D1::RectF(3, 2, 270, 260), &brush);
        ASSERT_EQ(t.rt.EndDraw(), S_OK);
        int wrong = 0;
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 300; ++x) {
                const bool inside = x >= 3 + origin.x && x < 270 + origin.x && y >= 2 + origin.y && y < 260 + origin.y;
                // Pixels left of or above the origin give negative remainders, for example -10 for
                // x 0 with an origin of 10. They lie outside the fill, so the tile is not indexed
                // with them.
                const int tx = (x - int(origin.x)) % side, ty = (y - int(origin.y)) % side;
                const std::uint32_t want = inside ? tile[std::size_t(ty * side + tx)] : 0xFF204060;
                // Mismatches are counted, not asserted one by one, so a failure gives one message
                // and not thousands.
                wrong += reinterpret_cast<const std::uint32_t*>(t.image().constScanLine(y))[x] != want;
            }
        EXPECT_EQ(wrong, 0) << "origin " << origin.x << "," << origin.y;
    }
}

TEST(RenderTarget, DashOffsetsMoveTheDashesByAQuarterPeriod)
{
    // The selection outline's four phases: dashes {4, 6} in widths, square
    // dash caps, offsets 0, 2.5, 5, 7.5. With width 2 each dash covers
    // 4 * 2 + 2 (caps) = 10 pixels of a 20-pixel period, shifted by 2 * offset.
    constexpr int width = 200;
    for (const FLOAT offset : {0.f, 2.5f, 5.f, 7.5f}) {
        Target t(width, 20, 0);
        // Lengths are in stroke widths: at width 2 the dash is 8 pixels and the gap 12, a period
        // of 20. Each square cap adds half a width, 1 pixel, at either end.
        const FLOAT dashes[] = {4, 6};
        D2D1_STROKE_STYLE_PROPERTIES props;
        props.dashCap = D2D1_CAP_STYLE_SQUARE;
        props.lineJoin = D2D1_LINE_JOIN_ROUND;
        props.dashStyle = D2D1_DASH_STYLE_CUSTOM;
        props.dashOffset = offset;
        D2DStrokeStylePtr style;
        ASSERT_EQ(AfxGetD2DState()->GetDirect2dFactory()->CreateStrokeStyle(props, dashes, 2, &style), S_OK);
        CD2DSolidColorBrush white(&t.rt, D2D1::ColorF(1, 1, 1));
        t.rt.BeginDraw();
        t.rt.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
        // A line of width 2 centred on y 10 covers rows 9 and 10; the check below reads row 10.
        t.rt.DrawLine(D2D1::Point2F(0, 10), D2D1::Point2F(width, 10), &white, 2, style.get());
        ASSERT_EQ(t.rt.EndDraw(), S_OK);
        // With offset 0 the shift is 1: pixels 0 to 8 are on, 9 to 18 off, and 19 is on again as
        // the leading cap of the dash that starts at 20. Offset 2.5 gives a shift of 6 and leaves
        // just 0 to 3 of the first dash.
        const int shift = int(2 * offset) + 1; // the offset plus the leading cap
        // The line's last pixels are left out: a dash that would start at
        // the very end has no length.
        for (int x = 0; x < width - 10; ++x) {
            const bool on = ((x + shift) % 20 + 20) % 20 < 10;
            const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(t.image().constScanLine(10))[x];
            ASSERT_EQ(pixel == 0xFFFFFFFF, on) << "offset " << offset << " x " << x;
        }
    }
}

TEST(RenderTarget, BitmapsFromMemoryAreCopiedAndOverRowsShared)
{
    CBitmapRenderTarget rt;
    ASSERT_TRUE(rt.createPixels(D2D1::SizeU(8, 8)));
    D2DSurfacePtr copied;
    {
        auto source = std::make_unique<std::uint32_t[]>(64);
        std::fill_n(source.get(), 64, 0xFF112233u);
        ASSERT_EQ(rt.CreateBitmap(D2D1::SizeU(8, 8), source.get(), 32, D2D1::BitmapProperties(), &copied), S_OK);
    } // the source is freed: the bitmap keeps its own copy (the address sanitiser would see a read after free)
    CD2DBitmap bitmap(nullptr);
    bitmap.Attach(copied);
    rt.BeginDraw();
    rt.DrawBitmap(&bitmap, D2D1::RectF(0, 0, 8, 8), 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    ASSERT_EQ(rt.EndDraw(), S_OK);
    EXPECT_EQ(rt.surface()->image.pixel(7, 7), 0xFF112233u);

    // Over rows: the bitmap is the buffer, and an update from those rows copies nothing.
    std::vector<std::uint32_t> rows(10 * 8, 0xFF000000u); // a pitch of 10 pixels
    D2DSurfacePtr wrapped;
    ASSERT_EQ(rt.CreateBitmapOverRows(D2D1::SizeU(8, 8), rows.data(), 40, D2D1::BitmapProperties(), &wrapped), S_OK);
    CD2DBitmap view(nullptr);
    view.Attach(wrapped);
    // The same address proves that the image lies on the caller's buffer, so the vector must not
    // be resized or destroyed while the surface is in use.
    EXPECT_EQ(static_cast<const void*>(std::as_const(wrapped->image).constBits()), rows.data());
    // Row 3 at 10 pixels a row plus column 2; with the pitch respected it shows up at 2, 3 in the
    // target.
    rows[3 * 10 + 2] = 0xFFABCDEFu;
    EXPECT_EQ(view.CopyFromMemory(rows.data(), 40), S_OK);
    EXPECT_EQ(static_cast<const void*>(std::as_const(wrapped->image).constBits()), rows.data());
    rt.BeginDraw();
    rt.DrawBitmap(&view, D2D1::RectF(0, 0, 8, 8), 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    ASSERT_EQ(rt.EndDraw(), S_OK);
    EXPECT_EQ(rt.surface()->image.pixel(2, 3), 0xFFABCDEFu);

    // A shared bitmap shows the same pixels.
    D2DSurfacePtr shared;
    ASSERT_EQ(rt.CreateSharedBitmap(copied, &shared), S_OK);
    // Sharing hands out the same surface object, not a copy of its pixels.
    EXPECT_EQ(shared, copied);

    // Rows not covered by the pitch or size, no source, an unknown format.
    D2DSurfacePtr none;
    std::uint32_t few[4] = {};
    // Four pixels need 16 bytes, so a pitch of 12 is refused before the rows are read.
    EXPECT_EQ(rt.CreateBitmap(D2D1::SizeU(4, 1), few, 12, D2D1::BitmapProperties(), &none), E_INVALIDARG);
    EXPECT_EQ(rt.CreateBitmapOverRows(D2D1::SizeU(4, 1), nullptr, 16, D2D1::BitmapProperties(), &none), E_INVALIDARG);
    EXPECT_EQ(
        rt.CreateBitmap(D2D1::SizeU(4, 1), few, 16,
                        D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_STRAIGHT)),
                        &none),
        E_INVALIDARG);
    // 60000 x 60000 pixels at 4 bytes are 14.4 billion bytes, more than a 32-bit size can hold.
    // The result must be a failed call, not a small buffer from a wrapped product.
    EXPECT_EQ(rt.CreateBitmap(D2D1::SizeU(60000, 60000), nullptr, 0, D2D1::BitmapProperties(), &none), E_OUTOFMEMORY);
    // None of the refusals above may leave anything in the output pointer.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(view.CopyFromMemory(rows.data(), 16), E_INVALIDARG); // a pitch below a row of 8
    // The right edge, 9, is one past the 8-pixel bitmap, so the whole update is refused and not
    // cut to fit.
    const D2D1_RECT_U outside = D2D1::RectU(4, 4, 9, 8);
    EXPECT_EQ(view.CopyFromMemory(rows.data(), 40, &outside), E_INVALIDARG);
}

namespace {
// Counts living objects in an integer of the test, by reference, so deletions made by the target
// can be seen from outside. That integer has to outlive the resources.
struct CountingResource : CD2DResource {
    CountingResource(CRenderTarget* t, bool autoDestroy, int& alive) : CD2DResource(t, autoDestroy), alive_(alive)
    {
        ++alive_;
    }
    ~CountingResource() override { --alive_; }
    HRESULT Create(CRenderTarget*) override
    {
        ++creates;
        valid = true;
        return S_OK;
    }
    void Destroy() override { valid = false; }
    bool IsValid() const override { return valid; }
    int creates = 0;
    bool valid = false;
    int& alive_;
};
} // namespace

TEST(D2DResource, CreatedOnDemandRebuiltByDestroyAndDeletedOnlyWhenAutomatic)
{
    int alive = 0;
    CountingResource* kept = nullptr;
    {
        CBitmapRenderTarget rt;
        // Not stored anywhere: the resource registers with the target in its constructor, and the
        // target deletes it when it goes.
        new CountingResource(&rt, true, alive);
        // Not automatic, so the test stays its owner and deletes it below, after the target has
        // gone.
        kept = new CountingResource(&rt, false, alive);
        EXPECT_FALSE(kept->IsValid());
        EXPECT_EQ(kept->ReCreate(&rt), S_OK);
        EXPECT_TRUE(kept->IsValid());
        EXPECT_EQ(alive, 2);
    }
    // The target deleted the automatic one and only detached the other.
    EXPECT_EQ(alive, 1);
    // The target cleared the link on its way out, so the resource's destructor has no dead target
    // to sign off from.
    EXPECT_EQ(kept->GetRenderTarget(), nullptr);
    delete kept;
    EXPECT_EQ(alive, 0);

    // A brush made on demand by the first draw that needs it.
    Target t(4, 4);
    CD2DSolidColorBrush red(&t.rt, D2D1::ColorF(1, 0, 0));
    // Constructing a brush merely registers it; the fill creates it. That is why a brush can be
    // made before BeginDraw.
    EXPECT_FALSE(red.IsValid());
    t.rt.BeginDraw();
    t.rt.FillRectangle(D2D1::RectF(0, 0, 4, 4), &red);
    ASSERT_EQ(t.rt.EndDraw(), S_OK);
    EXPECT_TRUE(red.IsValid());
    EXPECT_EQ(t.image().pixel(1, 1), 0xFFFF0000u);
}

TEST(TextFormat, JapaneseTextDrawsInTheFallbackFont)
{
    CD2DTextFormat format(nullptr, QStringLiteral("No Such Family 12345"), 24, DWRITE_FONT_WEIGHT_BOLD);
    // A family that is not installed must end at the CJK fallback, or the Japanese text could come
    // out as empty boxes.
    EXPECT_EQ(format.GetFontFamilyName(), CD2DTextFormat::cjkFamily());
    EXPECT_EQ(format.GetFontSize(), 24.f);
    format.SetTextAlignment(DWRITE_TEXT_ALIGNMENT_CENTER);
    format.SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
    EXPECT_EQ(format.textFlags() & Qt::AlignHCenter, Qt::AlignHCenter);
    Target t(160, 40, 0xFFFFFFFF);
    CD2DSolidColorBrush black(&t.rt, D2D1::ColorF(0, 0, 0));
    t.rt.BeginDraw();
    t.rt.DrawText(QStringLiteral("画面が初期化"), D2D1::RectF(0, 0, 160, 40), &black, &format);
    ASSERT_EQ(t.rt.EndDraw(), S_OK);
    int dark = 0;
    // Counts pixels darker than mid grey on a white ground. A threshold is used because the exact
    // glyph shapes depend on the font installed.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            dark += qGray(t.image().pixel(x, y)) < 128;
    EXPECT_GT(dark, 150); // six glyphs, not boxes or nothing
}

TEST(WindowTarget, PaintsSendDraw2DInDevicePixels)
{
    struct View : CWnd {
        LRESULT OnDraw2D(WPARAM, LPARAM lParam)
        {
            // The message carries the render target in its LPARAM. The brush made on it is local,
            // so it is gone again before the handler returns.
            auto* rt = reinterpret_cast<CRenderTarget*>(lParam);
            size = rt->GetPixelSize();
            CD2DSolidColorBrush green(rt, D2D1::ColorF(0, 0.5f, 0));
            rt->Clear(D2D1::ColorF(1, 1, 1));
            rt->FillRectangle(D2D1::RectF(0, 0, 10, 10), &green);
            ++frames;
            return 1;
        }
        const MessageMap* GetMessageMap() const override
        {
            static constexpr MessageMapEntry entries[] = {onMessage<&View::OnDraw2D>(AFX_WM_DRAW2D)};
            // The link to CWnd's map keeps the messages not listed here going to the base class.
            static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
            return &map;
        }
        D2D1_SIZE_U size{};
        int frames = 0;
    };
    View view;
    ASSERT_TRUE(view.CreateEx(new QWidget));
    view.widget()->resize(64, 48);
    view.EnableD2DSupport();
    ASSERT_TRUE(view.IsD2DSupportEnabled());
    // Grabbing paints the widget into a pixmap without showing it, and that paint sends the draw
    // message. How many paints happen is not fixed, so at least one frame is asked for.
    const QImage grab = view.widget()->grab().toImage();
    EXPECT_GE(view.frames, 1);
    const qreal ratio = view.widget()->devicePixelRatioF();
    // The widget's size is in logical pixels and the target's in device pixels, so the expected
    // size follows the ratio of the screen the test runs on.
    EXPECT_EQ(view.size.width, UINT32(64 * ratio));
    EXPECT_EQ(view.size.height, UINT32(48 * ratio));
    // The DPI stays 96 whatever the ratio, so one target unit is one device pixel.
    EXPECT_EQ(view.GetRenderTarget()->GetDpi().width, 96.f);
    // A green of 0.5 is 127.5 of 255 and rounds to 128.
    EXPECT_EQ(grab.pixel(2, 2), QColor(0, 128, 0).rgb());
    EXPECT_EQ(grab.pixel(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(view.mousePointScale(), ratio);
    view.DestroyWindow();
}

TEST(RenderTarget, GrabbedSceneShowsCheckerBitmapOutlineAndText)
{
    // A view frame as the image views draw it: the checker under the image,
    // the image 1:1, the marching-ants outline of a selection, a message.
    Target t(320, 200, 0xFF000000);
    std::vector<std::uint32_t> tile(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tile[std::size_t(y * 16 + x)] = ((x / 8 + y / 8) % 2) ? 0xFFCCCCCC : 0xFFFFFFFF;
    CD2DBitmap checker(nullptr), picture(nullptr);
    attachWords(checker, t.rt, tile, 16, 16);
    std::vector<std::uint32_t> pixels(200 * 140);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 200; ++x) {
            // A soft red disc on transparency (premultiplied).
            const double d = std::hypot(x - 100.0, y - 70.0);
            // Full alpha up to a distance of 50, then a linear fade to 0 at 65: 57.5 gives 127.
            // Red equals the alpha and the other two are a quarter of it, so the words stay
            // premultiplied.
            const auto a = std::uint32_t(d < 50 ? 255 : d < 65 ? 255 * (65 - d) / 15 : 0);
            pixels[std::size_t(y * 200 + x)] = (a << 24) | (a << 16) | ((a / 4) << 8) | (a / 4);
        }
    attachWords(picture, t.rt, pixels, 200, 140);
    const D2D1_BITMAP_BRUSH_PROPERTIES wrap{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                            D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
    CD2DBitmapBrush checkerBrush(&t.rt, &wrap);
    checkerBrush.SetBitmap(&checker);
    CD2DSolidColorBrush black(&t.rt, D2D1::ColorF(0, 0, 0)), white(&t.rt, D2D1::ColorF(1, 1, 1)),
        yellow(&t.rt, D2D1::ColorF(1, 1, 0));
    CD2DPathGeometry rects(nullptr), outline(nullptr);
    {
        CD2DGeometrySink sink(rects);
        sink.SetFillMode(D2D1_FILL_MODE_WINDING); // the two overlapping rectangles unite
        for (const D2D1_RECT_F r : {D2D1::RectF(40, 40, 120, 100), D2D1::RectF(100, 80, 180, 150)}) {
            sink.BeginFigure(D2D1::Point2F(r.left, r.top));
            const D2D1_POINT_2F corners[] = {{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            sink.AddLines(corners, 3);
            sink.EndFigure(D2D1_FIGURE_END_CLOSED);
        }
    }
    {
        CD2DGeometrySink sink(outline);
        ASSERT_EQ(rects.Outline(D2D1::IdentityMatrix(), sink), S_OK);
    }
    // The rectangles overlap from 100, 80 to 120, 100, so their union is a single loop; without
    // the winding rule the overlap would be cut out.
    ASSERT_EQ(outline.GetFigureCount(), 1);
    D2D1_STROKE_STYLE_PROPERTIES props;
    props.dashCap = D2D1_CAP_STYLE_SQUARE;
    props.dashStyle = D2D1_DASH_STYLE_CUSTOM;
    const FLOAT dashes[] = {4, 6};
    D2DStrokeStylePtr ants;
    ASSERT_EQ(AfxGetD2DState()->GetDirect2dFactory()->CreateStrokeStyle(props, dashes, 2, &ants), S_OK);
    CD2DTextFormat format(&t.rt, QString(), 14);
    t.rt.BeginDraw();
    t.rt.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    t.rt.FillRectangle(D2D1::RectF(20, 20, 220, 160), &checkerBrush);
    t.rt.DrawBitmap(&picture, D2D1::RectF(20, 20, 220, 160), 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
    // The half pixel puts a line of width 1 on pixel centres: the edge at y 40 is drawn at 60.5
    // and covers row 60 exactly, the row counted below.
    t.rt.SetTransform(D2D1::Translation(20.5f, 20.5f));
    // The black line goes first and the white dashes over it, so the gaps show black and the
    // outline is visible on light and dark ground.
    t.rt.DrawGeometry(&outline, &black, 1);
    t.rt.DrawGeometry(&outline, &white, 1, ants.get());
    // The text rectangle is given in target pixels, so the outline's offset has to be taken off
    // first.
    t.rt.SetTransform(D2D1::IdentityMatrix());
    t.rt.DrawText(QStringLiteral("選択範囲 2 か所 / 100%"), D2D1::RectF(10, 170, 310, 195), &yellow, &format);
    ASSERT_EQ(t.rt.EndDraw(), S_OK);
    EXPECT_TRUE(t.image().save(grabFolder() + QStringLiteral("/d2d-scene.png")));
    // Not blank: checker cells, the disc, the ants and the text all show.
    EXPECT_EQ(t.image().pixel(22, 22), 0xFFFFFFFFu); // a white cell, away from the disc
    // The pattern is counted from the target's origin, not from the corner at 20: 30 / 8 is 3 and
    // 22 / 8 is 2, an odd sum, so grey. At 22, 22 the cells are 2 and 2, so white.
    EXPECT_EQ(t.image().pixel(30, 22), 0xFFCCCCCCu); // the next, grey cell
    // The picture starts at 20, 20, so this is its pixel 100, 70, the centre of the disc.
    EXPECT_EQ(qRed(t.image().pixel(120, 90)), 255);  // the disc
    int yellowText = 0, dashWhite = 0;
    // These rows lie below the picture, which ends at 160, so the yellow comes from the text
    // alone. Smoothed glyph edges are other colours and are not counted.
    for (int y = 170; y < 195; ++y)
        for (int x = 10; x < 310; ++x)
            yellowText += t.image().pixel(x, y) == 0xFFFFFF00u;
    // The top edge of the first rectangle. A dash of 4 with its caps covers 5 of each 10 pixels,
    // so about half of these 80 should be white.
    for (int x = 60; x < 140; ++x)
        dashWhite += t.image().pixel(x, 60) == 0xFFFFFFFFu;
    EXPECT_GT(yellowText, 40);
    EXPECT_GT(dashWhite, 10);
}

TEST(WindowTarget, DevicePixelsAtARatioOfTwo)
{
    // A 300 x 200 window at ratio 2 draws into 600 x 400 pixels, and a mouse
    // point lands on the same device pixel that the image was drawn at.
    const D2D1_SIZE_U size = D2DWindowSupport::deviceSize(QSize(300, 200), 2.0);
    EXPECT_EQ(size.width, 600u);
    EXPECT_EQ(size.height, 400u);
    // 20.25 * 2 is 40.5 and becomes 40: a point takes the pixel it lies in, not the nearest
    // corner.
    EXPECT_EQ(D2DWindowSupport::devicePoint(QPointF(10.5, 20.25), 2.0), (CPoint{21, 40}));
    // An empty window still gets one pixel, so a target can be made for it.
    EXPECT_EQ(D2DWindowSupport::deviceSize(QSize(0, 0), 2.0).width, 1u);
    // 301 * 1.5 is 451.5, and the size becomes 452, so the half-covered last column is part of the
    // target.
    EXPECT_EQ(D2DWindowSupport::deviceSize(QSize(301, 1), 1.5).width, 452u);
    // The target of that size draws in device pixels at 96 DPI: a rectangle
    // of 20 x 20 target units covers 20 x 20 pixels, whatever the ratio.
    CHwndRenderTarget target;
    ASSERT_TRUE(target.resize(size));
    target.SetDpi({96, 96});
    EXPECT_EQ(target.GetSize().width, 600.f);
    CD2DSolidColorBrush blue(&target, D2D1::ColorF(0, 0, 1));
    target.BeginDraw();
    target.Clear(D2D1::ColorF(1, 1, 1));
    target.FillRectangle(D2D1::RectF(21, 40, 41, 60), &blue);
    ASSERT_EQ(target.EndDraw(), S_OK);
    EXPECT_EQ(target.surface()->image.pixel(21, 40), 0xFF0000FFu);
    // The right edge at 41 is exclusive: 20 units from 21 end with pixel 40, and the clear shows
    // next to it.
    EXPECT_EQ(target.surface()->image.pixel(41, 40), 0xFFFFFFFFu);
}

TEST(DCTarget, TheFrameGoesOpaqueIntoTheBoundRectangleOnly)
{
    QImage page(40, 30, QImage::Format_ARGB32);
    page.fill(0xFF112233u);
    QPainter painter(&page);
    CDC dc(painter);
    CDCRenderTarget rt;
    // The rectangle runs to 25 and 14 exclusively, 20 x 10 pixels. The target's own origin is the
    // rectangle's corner, so its 0, 0 is the page's 5, 4.
    ASSERT_TRUE(rt.BindDC(dc, CRect(5, 4, 25, 14)));
    EXPECT_EQ(rt.GetPixelSize().width, 20u);
    EXPECT_EQ(rt.GetPixelSize().height, 10u);
    rt.BeginDraw();
    rt.Clear(D2D1::ColorF(0, 0, 0, 0));
    // Half-transparent red over the left half: premultiplied 0x80 red, kept
    // as it stands with the alpha ignored.
    CD2DSolidColorBrush red(&rt, D2D1::ColorF(1, 0, 0, 0.5f));
    rt.FillRectangle(D2D1::RectF(0, 0, 10, 10), &red);
    EXPECT_EQ(rt.EndDraw(), S_OK);
    // Painting has to end before the page is read.
    painter.end();
    // The target's columns 0 to 9 are the page's 5 to 14, so the first two pixels read are
    // opposite corners of the red half, and 15 begins the cleared half.
    EXPECT_EQ(page.pixel(5, 4), 0xFF800000u);
    EXPECT_EQ(page.pixel(14, 13), 0xFF800000u);
    EXPECT_EQ(page.pixel(15, 4), 0xFF000000u) << "the transparent clear shows black";
    EXPECT_EQ(page.pixel(24, 13), 0xFF000000u);
    // The first four points lie one pixel outside the left, right, top and bottom edges; the last
    // two are the page's own corners.
    for (const auto& [x, y] : {std::pair{4, 4}, {25, 4}, {5, 3}, {5, 14}, {0, 0}, {39, 29}})
        EXPECT_EQ(page.pixel(x, y), 0xFF112233u) << x << "," << y;
}

TEST(DCTarget, RefusalsSetTheLastError)
{
    QImage page(8, 8, QImage::Format_ARGB32);
    // A painter that was never begun on a device, which makes the context built on it unusable for
    // binding.
    QPainter idle;
    CDC notDrawing(idle);
    CDCRenderTarget rt;
    // Cleared before each call, because errno keeps its old value and could otherwise satisfy the
    // next check.
    errno = 0;
    EXPECT_FALSE(rt.BindDC(notDrawing, CRect(0, 0, 4, 4)));
    EXPECT_EQ(errno, EINVAL);
    QPainter painter(&page);
    CDC dc(painter);
    errno = 0;
    // Left and right are both 3, so the rectangle has no width, although it has a height.
    EXPECT_FALSE(rt.BindDC(dc, CRect(3, 3, 3, 6)));
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_FALSE(rt.BindDC(dc, CRect(0, 0, 70000, 70000)));
    EXPECT_EQ(errno, ENOMEM);
    // After refused bindings alone the target has no pixels, and so EndDraw reports a wrong state.
    EXPECT_FALSE(rt.IsValid());
    EXPECT_EQ(rt.EndDraw(), D2DERR_WRONG_STATE);
}
