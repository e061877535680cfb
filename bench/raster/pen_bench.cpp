// Pen strokes: a 1000-sample stroke of 500-pixel tips stamped as one fill
// of row spans, beside one fill per sample and a non-antialiased round-cap
// QPainter polyline of the same width; the stroke curve's build of 10^4
// samples beside a naive per-point cubic; and the round trip of a mouse
// position through the stroke worker.
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/class/pen/catmull_rom.h"
#include "lib/simd/image/class/pen/pen_image.h"
#include "lib/simd/image/class/pen/pen_thread.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>

using namespace SIMD;
using SIMD::Raster::ImageARGB32;

namespace {

// Times three stages of pen drawing: stamping a stroke into an image, building the curve points
// between samples, and handing a position to the worker. The stroke benchmarks share the
// sine-shaped samples made here, so the library and QPainter draw the same path. PenScene also
// sets the pen size and pressure flag in the object returned by thePenImages(), which is state
// outside the scene. The curve benchmarks use a longer sample list of their own.
std::vector<PointerSample> wave(int count, float width)
{
    std::vector<PointerSample> samples;
    for (int i = 0; i < count; ++i) {
        // Keeps 300 pixels free on both sides: for width 4096, x runs from 300 to 3796. The count
        // must be above 1, or the division is by zero.
        const float x = 300.0f + (width - 600.0f) * float(i) / float(count - 1);
        samples.emplace_back(x, 1000.0f + 600.0f * std::sin(float(i) * 0.01f), 1.0f);
    }
    return samples;
}

struct PenScene {
    PenScene() : image(true)
    {
        image.create(Size(4096, 2048));
        std::memset(image.source().start(), 0, std::size_t(image.source().byteSize()));
        // Runs before the two assignments below, so the size and pressure set there are the values
        // in force for the strokes.
        updatePenImages();
        thePenImages().penSize_ = 500.0f;
        thePenImages().usePressure_ = false;
    }
    ImageARGB32 image;
    std::vector<PointerSample> samples = wave(1000, 4096.0f);
};

void BM_PenStroke(benchmark::State& state)
{
    PenScene scene;
    if (state.range(0) == 0)
        scene.image.source().setParallel(false);
    state.counters["threads"] = scene.image.source().parallelFlag() ? coreCount().load() : 1;
    std::uint32_t color = 1;
    // The colour changes with every stroke, so a stroke does not repaint the value the previous
    // one left.
    for (auto _ : state)
        benchmark::DoNotOptimize(stampStroke(scene.image, scene.samples, ++color));
}
BENCHMARK(BM_PenStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PenStrokeFillPerSample(benchmark::State& state)
{
    PenScene scene;
    std::uint32_t color = 1;
    for (auto _ : state) {
        // Changes once per stroke, not per sample, so all 1000 stamps share a colour. Samples are
        // about 3.5 pixels apart in x, so 500-pixel tips overlap heavily and rewrite many pixels.
        ++color;
        for (const PointerSample& s : scene.samples)
            benchmark::DoNotOptimize(stampPoint(scene.image, s, color));
    }
}
BENCHMARK(BM_PenStrokeFillPerSample)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PenStrokeQPainter(benchmark::State& state)
{
    QImage image(4096, 2048, QImage::Format_ARGB32);
    image.fill(0);
    QPolygonF line;
    for (const PointerSample& s : wave(1000, 4096.0f))
        line << QPointF(s.x, s.y);
    int shade = 0;
    for (auto _ : state) {
        // Creating the painter and ending it at the close of the scope are part of the measured
        // time.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(++shade % 256, 0, 0), 500.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    }
}
BENCHMARK(BM_PenStrokeQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<PointerSample> curveSamples()
{
    std::vector<PointerSample> samples;
    for (int i = 0; i < 10000; ++i)
        samples.emplace_back(100.0f + float(i) * 3.0f, 500.0f + 300.0f * std::sin(float(i) * 0.05f), 0.9f);
    return samples;
}

void BM_CurveBuild(benchmark::State& state)
{
    const std::vector<PointerSample> samples = curveSamples();
    CatmullRom curve(100000, 100000);
    curve.setParameters(8.0f, 100000.0f, 100000.0f);
    std::size_t points = 0;
    for (auto _ : state) {
        // The order matters: reset starts a new stroke, the batch supplies its samples, endStroke
        // closes it, and build then produces the points. The batch is handed over by unique_ptr,
        // so each iteration makes a new one.
        curve.reset(true);
        curve.pushBatch(std::make_unique<PointerSampleBatch>(samples));
        curve.endStroke();
        points = curve.build().size();
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_CurveBuild)->Unit(benchmark::kMillisecond);

// Every point evaluates the basis matrix times the four samples again.
void BM_CurveBuildNaive(benchmark::State& state)
{
    const std::vector<PointerSample> samples = curveSamples();
    // Rows belong to u cubed, u squared, u and 1, columns to the four samples. At u = 0 the last
    // row alone counts and gives p[1]; at u = 1 the columns sum to 0, 0, 1, 0 and give p[2].
    static constexpr float m[4][4] = {{-0.5f, 1.5f, -1.5f, 0.5f}, {1, -2.5f, 2, -0.5f}, {-0.5f, 0, 0.5f, 0}, {0, 1, 0, 0}};
    std::vector<PointerSample> out;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations do not pay for growth again.
        out.clear();
        // A segment needs a neighbour on both sides, so i runs from 1 to 9997 and the first and
        // last intervals get no points.
        for (std::size_t i = 1; i + 2 < samples.size(); ++i) {
            const PointerSample* p[4] = {&samples[i - 1], &samples[i], &samples[i + 1], &samples[i + 2]};
            const float dx = p[2]->x - p[1]->x, dy = p[2]->y - p[1]->y;
            const float length = std::sqrt(dx * dx + dy * dy);
            const float step = std::fmax(0.5f, 0.9f * 2.0f);
            // The step is the larger of 0.5 and 1.8, so a segment of length 3.2 gets points at 0
            // and 1.8. A length of 0 skips the loop, and with it the division by length.
            for (float d = 0; d < length; d += step) {
                const float u = d / length;
                const float pw[4] = {u * u * u, u * u, u, 1};
                float x = 0, y = 0;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c) {
                        x += pw[r] * m[r][c] * p[c]->x;
                        y += pw[r] * m[r][c] * p[c]->y;
                    }
                out.emplace_back(x, y, 0.9f);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CurveBuildNaive)->Unit(benchmark::kMillisecond);

// One mouse position queued and waited for: wake-up, build, stamp, drain.
void BM_QueueSampleAndWait(benchmark::State& state)
{
    // Declared before the worker, which receives its address, and therefore destroyed after it.
    bool erase = false;
    PenThreadBase<PenImages> worker(&erase, 100000, 100000);
    ImageARGB32 image(true), mask(true);
    image.create(Size(1024, 1024));
    updatePenImages();
    worker.start(image, mask);
    worker.setPenParameters(3.0f, false, 1024.0f, 1024.0f);
    Rect r;
    worker.beginStroke(r, PointerSample(10, 10, 1), false, false);
    float x = 10;
    for (auto _ : state) {
        // Moves one pixel per iteration and returns to 10 once x has passed 1000, which keeps the
        // positions inside the 1024-pixel image.
        x = x > 1000 ? 10 : x + 1;
        worker.queueSampleAndWait(r, PointF(x, 500));
    }
    worker.endStroke(r, PointF(x, 500));
    worker.stop();
}
BENCHMARK(BM_QueueSampleAndWait)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true)->ComputeStatistics("median", [](const std::vector<double>& v) {
        // The input is const, so a copy is sorted. With five repetitions the index is 5 / 2 = 2,
        // the middle value.
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    });

} // namespace
