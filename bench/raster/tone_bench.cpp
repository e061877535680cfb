// The tone operations on a 4K image, on one thread and on all workers: the
// table operations (contrast, level detection and stretch, the white
// balance's global apply and its tiles) to set beside OpenCV's LUT
// (bench/opencv/remap_bench.cpp, the same image and threads), and the
// histograms, the channel minimum and maximum and the HSV stretch to set
// beside memcpy of the same bytes (BM_argbMemcpy). Operations that would
// turn into no-ops on a second run start each iteration from the same
// pixels (copied back outside the timing). Arguments: threads (0: one
// thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/class/image_argb32.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

using namespace SIMD::Raster;

namespace {

constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

// A scanned drawing: paper around (228, 222, 214) with noise, ink strokes.
void paintScan(ImageARGB32& image)
{
    std::mt19937 random(34);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint32_t* row = image.source().row(y);
        for (std::int32_t x = 0; x < image.source().stridePixels(); ++x) {
            const int noise = int(random() % 7) - 3;
            const bool ink = (x / 7 + y / 5) % 23 == 0;
            const int r = ink ? 40 : 228 + noise, g = ink ? 35 : 222 + noise, b = ink ? 60 : 214 + noise;
            row[x] = 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
        }
    }
}

struct ToneScene {
    explicit ToneScene(benchmark::State& state) : image(true), none(false), noShield(false)
    {
        allThreads = state.range(0) != 0;
        image.create(SIMD::Size(width, height));
        image.source().setParallel(allThreads);
        paintScan(image);
        pristine.resize(bytes());
        std::memcpy(pristine.data(), image.source().start(), bytes());
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    std::size_t bytes() const { return std::size_t(image.source().byteSize()); }
    void restore(benchmark::State& state)
    {
        state.PauseTiming();
        std::memcpy(image.source().start(), pristine.data(), bytes());
        state.ResumeTiming();
    }
    void count(benchmark::State& state) { state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes()); }
    ImageARGB32 image;
    ImageARGB32 none;
    ImageSource32 noShield;
    std::vector<std::uint8_t> pristine;
    bool allThreads;
};

void threads(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime(); }

void BM_histogramRGB(benchmark::State& state)
{
    ToneScene s(state);
    std::uint32_t r[256], g[256], b[256];
    for (auto _ : state) {
        s.image.histogram(r, g, b);
        benchmark::DoNotOptimize(r);
    }
    s.count(state);
}
BENCHMARK(BM_histogramRGB)->Apply(threads);

void BM_minMax(benchmark::State& state)
{
    ToneScene s(state);
    std::uint8_t p[8];
    for (auto _ : state) {
        s.image.min_maxWithAlpha(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], s.noShield);
        benchmark::DoNotOptimize(p);
    }
    s.count(state);
}
BENCHMARK(BM_minMax)->Apply(threads);

void BM_contrast(benchmark::State& state)
{
    ToneScene s(state);
    std::int32_t change = 383;
    for (auto _ : state) {
        s.image.contrast(change);
        change = -change;
        benchmark::ClobberMemory();
    }
    s.count(state);
}
BENCHMARK(BM_contrast)->Apply(threads);

void BM_intensityDetect(benchmark::State& state)
{
    ToneScene s(state);
    for (auto _ : state) {
        s.image.intensityDetect(0, 254, s.noShield);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
BENCHMARK(BM_intensityDetect)->Apply(threads);

void BM_stretchIntensity(benchmark::State& state)
{
    ToneScene s(state);
    for (auto _ : state) {
        s.restore(state);
        s.image.stretchIntensity(true, s.noShield);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
BENCHMARK(BM_stretchIntensity)->Apply(threads);

void BM_whiteBalanceGlobal(benchmark::State& state)
{
    ToneScene s(state);
    for (auto _ : state) {
        s.restore(state);
        benchmark::DoNotOptimize(s.image.whiteBalance(0, s.none));
    }
    s.count(state);
}
BENCHMARK(BM_whiteBalanceGlobal)->Apply(threads);

void BM_whiteBalanceTiles16(benchmark::State& state)
{
    ToneScene s(state);
    for (auto _ : state) {
        s.restore(state);
        benchmark::DoNotOptimize(s.image.whiteBalance(16, s.none));
    }
    s.count(state);
}
BENCHMARK(BM_whiteBalanceTiles16)->Apply(threads);

void BM_hsvStretch(benchmark::State& state)
{
    ToneScene s(state);
    for (auto _ : state) {
        s.image.stretchIntensity_hsv(true, true, s.none);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
BENCHMARK(BM_hsvStretch)->Apply(threads);

} // namespace
