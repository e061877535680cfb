// The shape builders on a 4K paint image at every level: the lasso
// selection's shape of 5,000 points (the views rebuild it on every move)
// beside QRegion of the same QPolygon under the odd-even rule, and a
// 200-vertex polyline of width 20 beside QPainterPathStroker (round caps
// and joins) turned into a QRegion.
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/shape_region.h"
#include "document_view/tool/toolrgnobject.h"

#include "lib/image/view_bitmap.h"

#include <benchmark/benchmark.h>

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygon>
#include <QRegion>

#include <cmath>
#include <random>
#include <vector>

using namespace Kestrova;

namespace {

class ShapeBenchView : public D2DView {
public:
    explicit ShapeBenchView(D2DViewData* data) : D2DView(nullptr, data, false) {}
    bool UpdateImageGeometry() override { return true; }
    void Invalidate() override {}
    void Redraw() override {}
};

constexpr int imageW = 3840, imageH = 2160;

// n points round the image's centre with a random radius: a ragged outline
// that crosses itself, as a hand-drawn lasso does.
std::vector<SIMD::Point> raggedOutline(int n)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(300.0, 1000.0);
    std::vector<SIMD::Point> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n, r = radius(random);
        points.emplace_back(std::int32_t(imageW / 2 + r * std::cos(a)), std::int32_t(imageH / 2 + r * std::sin(a)));
    }
    return points;
}

std::vector<SIMD::Point> zigzag(int n)
{
    std::vector<SIMD::Point> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(100 + i * 18, i % 2 == 0 ? 200 : 1900);
    return points;
}

QPolygon toPolygon(const std::vector<SIMD::Point>& points)
{
    QPolygon polygon;
    for (const SIMD::Point& p : points)
        polygon << QPoint(p.x(), p.y());
    return polygon;
}

void BM_lassoShapeRegion(benchmark::State& state)
{
    ViewBitmap bitmap;
    ImgOption option;
    option.viewMode = 3;
    option.fillImage = true;
    option.fillValue = 0xFFFFFFFFu;
    bitmap.Create(imageW, imageH, &option);
    D2DViewData data{false};
    data.LoadImageFromBitmap(bitmap);
    ShapeBenchView view(&data);
    CRgn region;
    RgnLosso tool(&view, &data, &region);
    tool.running = true;
    tool.lassoPoints = raggedOutline(5000);
    for (auto _ : state) {
        CRgn shape;
        benchmark::DoNotOptimize(tool.MakeShapeRegion(shape));
    }
}

void BM_lassoQRegion(benchmark::State& state)
{
    const QPolygon polygon = toPolygon(raggedOutline(5000));
    for (auto _ : state) {
        QRegion region(polygon, Qt::OddEvenFill);
        benchmark::DoNotOptimize(region.rectCount());
    }
}

void BM_polylineShapeRegion(benchmark::State& state)
{
    const std::vector<SIMD::Point> points = zigzag(200);
    for (auto _ : state) {
        CRgn shape;
        benchmark::DoNotOptimize(MakeLineShape(points, false, false, 20, WINDING, shape));
    }
}

void BM_polylineQtStroker(benchmark::State& state)
{
    const QPolygon polygon = toPolygon(zigzag(200));
    QPainterPath path;
    path.addPolygon(QPolygonF(polygon));
    QPainterPathStroker stroker;
    stroker.setWidth(20);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (auto _ : state) {
        const QPainterPath stroke = stroker.createStroke(path).simplified();
        QRegion region(stroke.toFillPolygon().toPolygon(), Qt::WindingFill);
        benchmark::DoNotOptimize(region.rectCount());
    }
}

} // namespace

BENCHMARK(BM_lassoShapeRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lassoQRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_polylineShapeRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_polylineQtStroker)->Unit(benchmark::kMillisecond);
