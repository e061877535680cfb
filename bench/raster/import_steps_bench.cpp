// The raster steps of the scan import on an A4 drawing at 300 dpi (2480 x
// 3508): even density at r = 2..5 beside a naive (2r+1)^2 minimum, line dust
// beside a naive breadth-first labelling, the paint binarisation beside
// memcpy of the bytes its passes move, and the line repair. With OpenCV,
// even density beside cv::erode with the same square and the same density
// rule (its result checked equal to ours), and line dust beside
// cv::connectedComponentsWithStats with an area filter; both on one thread.
#include "lib/simd/image/import/line_convert.h"
#include "lib/simd/image/import/line_repair.h"
#include "lib/simd/image/import/paint_convert.h"

#include <benchmark/benchmark.h>
#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using namespace SIMD::Raster;
using namespace SIMD::Raster::Import;

namespace {

constexpr std::int32_t kWidth = 2480, kHeight = 3508;

// Strokes and specks on white, the same every run.
void drawLines(Image8& image)
{
    image.create(SIMD::Size(kWidth, kHeight));
    std::mt19937 rng(5);
    for (std::int32_t y = 0; y < kHeight; ++y)
        std::memset(image.source().row(y), 255, std::size_t(kWidth));
    for (int s = 0; s < 400; ++s) {
        const int x0 = int(rng() % kWidth), y0 = int(rng() % kHeight), len = 50 + int(rng() % 400);
        const bool across = rng() % 2;
        for (int i = 0; i < len; ++i) {
            const int x = across ? std::min(x0 + i, kWidth - 1) : x0, y = across ? y0 : std::min(y0 + i, kHeight - 1);
            image.source().row(y)[x] = std::uint8_t(rng() % 160);
        }
    }
    for (int s = 0; s < 20000; ++s)
        image.source().row(int(rng() % kHeight))[rng() % kWidth] = std::uint8_t(rng() % 200);
}

struct Progress : import_progress_interface {
    void step(const std::int32_t&) override {}
    bool goOn() override { return true; }
};

void BM_EvenDensity(benchmark::State& state)
{
    Image8 source(false), line(false), scratch(false);
    drawLines(source);
    line.create(SIMD::Size(kWidth, kHeight));
    scratch.create(SIMD::Size(kWidth, kHeight));
    Kestrova::ImportOption o;
    o.samplingUnit = std::int32_t(state.range(0)) - 2;
    for (auto _ : state) {
        line.copyOverlap(source);
        lineEvenDensity(line, scratch, o);
        benchmark::DoNotOptimize(line.source().start());
    }
}
BENCHMARK(BM_EvenDensity)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

void BM_EvenDensityNaive(benchmark::State& state)
{
    Image8 source(false);
    drawLines(source);
    const std::int32_t r = std::int32_t(state.range(0));
    std::vector<std::uint8_t> out(std::size_t(kWidth) * kHeight);
    for (auto _ : state) {
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x) {
                const std::uint8_t v = source.source().row(y)[x];
                std::uint8_t m = 255;
                if (v != 255)
                    for (int yy = std::max(0, y - r); yy <= std::min(kHeight - 1, y + r); ++yy)
                        for (int xx = std::max(0, x - r); xx <= std::min(kWidth - 1, x + r); ++xx)
                            m = std::min(m, source.source().row(yy)[xx]);
                out[std::size_t(y) * kWidth + x] =
                    v == 255 || m == 255 ? v : std::uint8_t(((65280 / (255 - m)) * (v - m)) >> 8);
            }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_EvenDensityNaive)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

#ifdef CELVANE_BENCH_OPENCV
cv::Mat viewOf(Image8& image)
{
    return cv::Mat(kHeight, kWidth, CV_8UC1, image.source().row(0),
                   std::size_t(image.source().row(1) - image.source().row(0)));
}

// The minimum of the (2r + 1)² square by cv::erode (replicated borders are
// the naive window clamped at the edges), then the same density rule.
void BM_EvenDensityOpenCV(benchmark::State& state)
{
    cv::setNumThreads(1);
    Image8 source(false), ours(false), scratch(false);
    drawLines(source);
    const std::int32_t r = std::int32_t(state.range(0));
    const cv::Mat input = viewOf(source);
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * r + 1, 2 * r + 1));
    cv::Mat minimum, out(kHeight, kWidth, CV_8UC1);
    for (auto _ : state) {
        cv::erode(input, minimum, square, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        for (std::int32_t y = 0; y < kHeight; ++y) {
            const std::uint8_t* v = input.ptr<std::uint8_t>(y);
            const std::uint8_t* m = minimum.ptr<std::uint8_t>(y);
            std::uint8_t* o = out.ptr<std::uint8_t>(y);
            for (std::int32_t x = 0; x < kWidth; ++x)
                o[x] = v[x] == 255 || m[x] == 255 ? v[x] : std::uint8_t(((65280 / (255 - m[x])) * (v[x] - m[x])) >> 8);
        }
        benchmark::DoNotOptimize(out.data);
    }
    ours.create(SIMD::Size(kWidth, kHeight));
    scratch.create(SIMD::Size(kWidth, kHeight));
    ours.copyOverlap(source);
    Kestrova::ImportOption o;
    o.samplingUnit = r - 2;
    lineEvenDensity(ours, scratch, o);
    if (cv::countNonZero(viewOf(ours) != out) != 0)
        state.SkipWithError("the OpenCV result differs from ours");
}
BENCHMARK(BM_EvenDensityOpenCV)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

// Non-white pixels labelled 8-connected with their areas; components of at
// most three pixels become white.
void BM_LineDustOpenCV(benchmark::State& state)
{
    cv::setNumThreads(1);
    Image8 source(false);
    drawLines(source);
    const cv::Mat input = viewOf(source);
    cv::Mat line, inked, labels, stats, centroids;
    for (auto _ : state) {
        input.copyTo(line);
        cv::compare(line, 255, inked, cv::CMP_NE);
        cv::connectedComponentsWithStats(inked, labels, stats, centroids, 8, CV_32S);
        for (std::int32_t y = 0; y < kHeight; ++y) {
            const std::int32_t* l = labels.ptr<std::int32_t>(y);
            std::uint8_t* p = line.ptr<std::uint8_t>(y);
            for (std::int32_t x = 0; x < kWidth; ++x)
                if (l[x] != 0 && stats.at<std::int32_t>(l[x], cv::CC_STAT_AREA) <= 3)
                    p[x] = 255;
        }
        benchmark::DoNotOptimize(line.data);
    }
}
BENCHMARK(BM_LineDustOpenCV)->Unit(benchmark::kMillisecond);
#endif

void BM_LineDust(benchmark::State& state)
{
    Image8 source(false), line(false), scratch(false);
    drawLines(source);
    line.create(SIMD::Size(kWidth, kHeight));
    scratch.create(SIMD::Size(kWidth, kHeight));
    Kestrova::ImportOption o;
    o.lineDustSize = 3;
    for (auto _ : state) {
        line.copyOverlap(source);
        lineRemoveDust(line, scratch, o);
        benchmark::DoNotOptimize(line.source().start());
    }
}
BENCHMARK(BM_LineDust)->Unit(benchmark::kMillisecond);

void paintScene(ImageARGB32& paint)
{
    Image8 lines(false);
    drawLines(lines);
    paint.create(SIMD::Size(kWidth, kHeight));
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const std::uint32_t v = lines.source().row(y)[x];
            paint.source().row(y)[x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
}

void BM_PaintBinarize(benchmark::State& state)
{
    ImageARGB32 source(true), paint(true), a(true), b(true);
    paintScene(source);
    paint.create(SIMD::Size(kWidth, kHeight));
    a.create(SIMD::Size(kWidth, kHeight));
    b.create(SIMD::Size(kWidth, kHeight));
    Kestrova::ImportOption o;
    for (auto _ : state) {
        paint.source().copyPixelsFrom(source.source());
        paintBinarize(paint, a, b, o);
        benchmark::DoNotOptimize(paint.source().start());
    }
}
BENCHMARK(BM_PaintBinarize)->Unit(benchmark::kMillisecond);

// The bytes of the default options' passes: the copy in, the white fill,
// and per pass (three distinct widths: black 210, red and blue 220 share
// one) a copy, the threshold and the minimum, each a read and a write.
void BM_PaintBinarizeMemcpyFloor(benchmark::State& state)
{
    std::vector<std::uint8_t> from(std::size_t(kWidth) * kHeight * 4, 1), to(from.size());
    const int moves = 2 + 2 * 3;
    for (auto _ : state) {
        for (int i = 0; i < moves; ++i)
            std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_PaintBinarizeMemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_Repair(benchmark::State& state)
{
    ImageARGB32 source(false), image(false), work(false);
    paintScene(source);
    image.create(SIMD::Size(kWidth, kHeight));
    work.create(SIMD::Size(kWidth, kHeight));
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x) {
            std::uint32_t& p = source.source().row(y)[x];
            p = p == 0xFFFFFFFFu ? p : 0xFF000000u;
        }
    Kestrova::ImportOption o;
    o.repairOn = true;
    Progress progress;
    for (auto _ : state) {
        image.source().copyPixelsFrom(source.source());
        repairLines(image, work, nullptr, o, progress);
        benchmark::DoNotOptimize(image.source().start());
    }
}
BENCHMARK(BM_Repair)->Unit(benchmark::kMillisecond);

} // namespace
