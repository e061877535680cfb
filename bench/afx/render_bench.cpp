// The render facade beside its peers: a 4K view frame on one core (checker
// fill, the display bitmap 1:1, a selection outline); a wrapped 4K bitmap
// drawn 1:1 beside QPainter::drawImage and memcpy; CopyFromMemory of
// 256 x 256 beside memcpy of its rows; the outline of 10^5 rectangles beside
// QPainterPath::simplified; widen and fill beside QPainterPathStroker with
// fillPath.
#include "afx/d2d/bitmap.h"
#include "afx/d2d/brush.h"
#include "afx/d2d/geometry.h"
#include "os/types/win_records.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPathStroker>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int W = 3840, H = 2160;

std::vector<std::uint32_t> pixels(int w, int h)
{
    std::vector<std::uint32_t> p(std::size_t(w) * h);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    return p;
}

std::vector<RECT> wandRects(int count)
{
    // Scattered speckles and runs, as a magic-wand selection of a noisy image.
    std::mt19937 rng(9);
    std::vector<RECT> rects;
    rects.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int row = i / 100, x = (i % 100) * 30 + int(rng() % 10);
        rects.push_back({x, row, x + 1 + int(rng() % 25), row + 1});
    }
    return rects;
}

void addRects(CD2DPathGeometry& path, const std::vector<RECT>& rects)
{
    CD2DGeometrySink sink(path);
    for (const RECT& r : rects) {
        sink.BeginFigure(D2D1::Point2F(FLOAT(r.left), FLOAT(r.top)));
        const D2D1_POINT_2F corners[] = {
            {FLOAT(r.right), FLOAT(r.top)}, {FLOAT(r.right), FLOAT(r.bottom)}, {FLOAT(r.left), FLOAT(r.bottom)}};
        sink.AddLines(corners, 3);
        sink.EndFigure(D2D1_FIGURE_END_CLOSED);
    }
}

struct Scene {
    CBitmapRenderTarget rt;
    std::vector<std::uint32_t> image = pixels(W, H);
    std::vector<std::uint32_t> tile = std::vector<std::uint32_t>(128 * 128);
    CD2DBitmap display{nullptr}, checker{nullptr};
    std::unique_ptr<CD2DBitmapBrush> checkerBrush;
    std::unique_ptr<CD2DSolidColorBrush> black, white;
    CD2DPathGeometry outline{nullptr};
    D2DStrokeStylePtr dashes;
    Scene()
    {
        rt.createPixels(D2D1::SizeU(W, H));
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                tile[std::size_t(y * 128 + x)] = ((x / 8 + y / 8) % 2) ? 0xFFCCCCCC : 0xFFFFFFFF;
        D2DSurfacePtr s;
        rt.CreateBitmapOverRows(D2D1::SizeU(W, H), image.data(), W * 4, D2D1::BitmapProperties(), &s);
        display.Attach(s);
        rt.CreateBitmap(D2D1::SizeU(128, 128), tile.data(), 512,
                        D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE)),
                        &s);
        checker.Attach(s);
        const D2D1_BITMAP_BRUSH_PROPERTIES props{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                 D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
        checkerBrush = std::make_unique<CD2DBitmapBrush>(&rt, &props, nullptr, false);
        checkerBrush->SetBitmap(&checker);
        black = std::make_unique<CD2DSolidColorBrush>(&rt, D2D1::ColorF(0, 0, 0), nullptr, false);
        white = std::make_unique<CD2DSolidColorBrush>(&rt, D2D1::ColorF(1, 1, 1), nullptr, false);
        CD2DPathGeometry rects(nullptr);
        addRects(rects, {{200, 200, 1800, 1200}, {1000, 900, 3000, 2000}, {2500, 300, 3500, 800}});
        CD2DGeometrySink sink(outline);
        rects.Outline(D2D1::IdentityMatrix(), sink);
        D2D1_STROKE_STYLE_PROPERTIES p;
        p.dashCap = D2D1_CAP_STYLE_SQUARE;
        p.dashStyle = D2D1_DASH_STYLE_CUSTOM;
        const FLOAT d[] = {4, 6};
        AfxGetD2DState()->GetDirect2dFactory()->CreateStrokeStyle(p, d, 2, &dashes);
    }
};

void ViewFrame4K(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.rt.BeginDraw();
        scene.rt.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
        scene.rt.FillRectangle(D2D1::RectF(0, 0, W, H), scene.checkerBrush.get());
        scene.rt.DrawBitmap(&scene.display, D2D1::RectF(0, 0, W, H), 1,
                            D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
        scene.rt.DrawGeometry(&scene.outline, scene.black.get(), 1);
        scene.rt.DrawGeometry(&scene.outline, scene.white.get(), 1, scene.dashes.get());
        scene.rt.EndDraw();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ViewFrame4K)->Unit(benchmark::kMillisecond)->UseRealTime();

void WrappedBitmap4K_DrawBitmap(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.rt.BeginDraw();
        scene.rt.DrawBitmap(&scene.display, D2D1::RectF(0, 0, W, H), 1,
                            D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
        scene.rt.EndDraw();
    }
}
BENCHMARK(WrappedBitmap4K_DrawBitmap)->Unit(benchmark::kMillisecond);

void WrappedBitmap4K_QPainterDrawImage(benchmark::State& state)
{
    std::vector<std::uint32_t> source = pixels(W, H);
    QImage target(W, H, QImage::Format_ARGB32_Premultiplied);
    const QImage image(reinterpret_cast<const uchar*>(source.data()), W, H, W * 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(0, 0, image);
    }
}
BENCHMARK(WrappedBitmap4K_QPainterDrawImage)->Unit(benchmark::kMillisecond);

void WrappedBitmap4K_Memcpy(benchmark::State& state)
{
    std::vector<std::uint32_t> source = pixels(W, H), target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * 4);
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(WrappedBitmap4K_Memcpy)->Unit(benchmark::kMillisecond);

void CopyFromMemory256(benchmark::State& state)
{
    CBitmapRenderTarget rt;
    rt.createPixels(D2D1::SizeU(4, 4));
    D2DSurfacePtr s;
    rt.CreateBitmap(D2D1::SizeU(256, 256), nullptr, 0, D2D1::BitmapProperties(), &s);
    CD2DBitmap bitmap(nullptr);
    bitmap.Attach(s);
    const std::vector<std::uint32_t> source = pixels(300, 256); // rows with a pitch of 300 pixels
    for (auto _ : state) {
        bitmap.CopyFromMemory(source.data(), 300 * 4);
        benchmark::DoNotOptimize(bitmap.Get()->image.constBits());
    }
}
BENCHMARK(CopyFromMemory256)->Unit(benchmark::kMicrosecond);

void CopyFromMemory256_MemcpyRows(benchmark::State& state)
{
    const std::vector<std::uint32_t> source = pixels(300, 256);
    std::vector<std::uint32_t> target(256 * 256);
    for (auto _ : state) {
        for (int y = 0; y < 256; ++y)
            std::memcpy(&target[std::size_t(y) * 256], &source[std::size_t(y) * 300], 256 * 4);
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(CopyFromMemory256_MemcpyRows)->Unit(benchmark::kMicrosecond);

void OutlineOf1e5Rectangles(benchmark::State& state)
{
    CD2DPathGeometry rects(nullptr);
    addRects(rects, wandRects(100000));
    for (auto _ : state) {
        CD2DPathGeometry outline(nullptr);
        CD2DGeometrySink sink(outline);
        rects.Outline(D2D1::IdentityMatrix(), sink);
        benchmark::DoNotOptimize(outline.path().elementCount());
    }
}
BENCHMARK(OutlineOf1e5Rectangles)->Unit(benchmark::kMillisecond);

void OutlineOf1e5Rectangles_QtSimplified(benchmark::State& state)
{
    CD2DPathGeometry rects(nullptr);
    addRects(rects, wandRects(100000));
    for (auto _ : state)
        benchmark::DoNotOptimize(rects.path().simplified().elementCount());
}
BENCHMARK(OutlineOf1e5Rectangles_QtSimplified)->Unit(benchmark::kMillisecond)->Iterations(1);

QPainterPath starPath()
{
    QPainterPath p;
    for (int i = 0; i < 400; ++i) {
        const double a = i * 0.05, r = 200 + 150 * std::sin(i * 0.7);
        const QPointF q(1000 + r * std::cos(a), 1000 + r * std::sin(a));
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    return p;
}

void WidenAndFill(benchmark::State& state)
{
    CBitmapRenderTarget rt;
    rt.createPixels(D2D1::SizeU(2000, 2000));
    CD2DSolidColorBrush brush(&rt, D2D1::ColorF(0, 0, 0));
    CD2DPathGeometry path(nullptr);
    {
        CD2DGeometrySink sink(path);
        sink.addPath(starPath());
    }
    for (auto _ : state) {
        CD2DPathGeometry widened(nullptr);
        {
            CD2DGeometrySink sink(widened);
            path.Widen(3, nullptr, D2D1::IdentityMatrix(), sink);
        }
        rt.BeginDraw();
        rt.FillGeometry(&widened, &brush);
        rt.EndDraw();
    }
}
BENCHMARK(WidenAndFill)->Unit(benchmark::kMillisecond);

void WidenAndFill_QPainterPathStroker(benchmark::State& state)
{
    QImage target(2000, 2000, QImage::Format_ARGB32_Premultiplied);
    const QPainterPath path = starPath();
    for (auto _ : state) {
        QPainterPathStroker stroker;
        stroker.setWidth(3);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(stroker.createStroke(path), Qt::black);
    }
}
BENCHMARK(WidenAndFill_QPainterPathStroker)->Unit(benchmark::kMillisecond);

} // namespace
