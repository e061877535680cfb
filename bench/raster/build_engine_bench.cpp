// The cel build engine on generated cels at 1080p and 4K, per fill
// variant, beside the scalar reference of the tests; N engines on N
// threads beside one; and the passes without search rays beside memcpy of
// the bytes they read and write.
// Arguments: fill (0 split, 1 average, 2 inverse distance, 3 hit weighted),
// width, height; for the thread rows the engine count.
#include "lib/simd/image/class/build/build_cel_image.h"
#include "lib/simd/image/class/build/build_maps.h"
#include "lib/simd/image/class/build/build_test_cels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace SIMD::Raster;

namespace {

// Realistic rays: radius 16, a line every 6 degrees.
BuildTest::Settings benchSettings(std::int64_t fill)
{
    BuildTest::Settings s = BuildTest::baseSettings();
    s.isPaint = fill < 2;
    s.isPaintMid = fill == 1;
    s.isPaintSmooth = fill == 3;
    s.isUseLine = true;
    s.isPaintCorner = true;
    s.paint2LineLocation = 50;
    s.holeMax = 8;
    s.traceMax = 16;
    s.traceDegree = 6;
    return s;
}

void countPixels(benchmark::State& state, std::int64_t pixelsPerIteration)
{
    state.counters["MPix/s"] =
        benchmark::Counter(double(pixelsPerIteration) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_buildCelImage(benchmark::State& state)
{
    const auto w = std::int32_t(state.range(1)), h = std::int32_t(state.range(2));
    const BuildTest::Cel cel = BuildTest::generatedCel(5, w, h);
    const BuildTest::Settings settings = benchSettings(state.range(0));
    const std::atomic<std::uint8_t> flag{1};
    for (auto _ : state) {
        state.PauseTiming();
        BuildTest::CelImages images(cel);
        state.ResumeTiming();
        images.run(settings, flag);
        benchmark::DoNotOptimize(images.paint.source().start());
    }
    countPixels(state, std::int64_t(w) * h);
}

void BM_reference(benchmark::State& state)
{
    const auto w = std::int32_t(state.range(1)), h = std::int32_t(state.range(2));
    const BuildTest::Cel cel = BuildTest::generatedCel(5, w, h);
    const BuildTest::Settings settings = benchSettings(state.range(0));
    for (auto _ : state) {
        BuildTest::Images out = BuildTest::runReference(cel, settings);
        benchmark::DoNotOptimize(out.paint.pixels.data());
    }
    countPixels(state, std::int64_t(w) * h);
}

void fillsAndSizes(benchmark::internal::Benchmark* b)
{
    for (int fill = 0; fill < 4; ++fill) {
        b->Args({fill, 1920, 1080});
        b->Args({fill, 3840, 2160});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void fillsAt1080p(benchmark::internal::Benchmark* b)
{
    for (int fill = 0; fill < 4; ++fill)
        b->Args({fill, 1920, 1080});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// N engines at once, each on its own copy of a 1080p cel; MPix/s counts
// all of them.
void BM_enginesOnThreads(benchmark::State& state)
{
    const auto engines = std::int32_t(state.range(0));
    // The same cel for every engine, so the slowest cel does not decide.
    const std::vector<BuildTest::Cel> cels(std::size_t(engines), BuildTest::generatedCel(5, 1920, 1080));
    const BuildTest::Settings settings = benchSettings(3);
    const std::atomic<std::uint8_t> flag{1};
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<BuildTest::CelImages>> images;
        for (const auto& cel : cels)
            images.push_back(std::make_unique<BuildTest::CelImages>(cel));
        state.ResumeTiming();
        std::vector<std::thread> threads;
        for (auto& image : images)
            threads.emplace_back([&] { image->run(settings, flag); });
        for (auto& t : threads)
            t.join();
    }
    countPixels(state, std::int64_t(engines) * 1920 * 1080);
}

// The ray-free passes of one run: colour map construction, final colour
// pass, alpha map and threshold line layer.
void BM_passesWithoutRays(benchmark::State& state)
{
    const auto w = std::int32_t(state.range(0)), h = std::int32_t(state.range(1));
    const BuildTest::Cel cel = BuildTest::generatedCel(5, w, h);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildTest::CelImages images(cel);
        state.ResumeTiming();
        Build::BuildLineMap lineMap(images.line);
        Build::BuildColorMap colorMap(images.paint, images.output, lineMap);
        colorMap.finalColorOpaque();
        const Build::BuildAlphaMap alphaMap(images.alpha);
        colorMap.applyAlphaMap(alphaMap);
        lineMap.thresholdLineLayer(Build::ColorBlack, 128, colorMap);
        benchmark::DoNotOptimize(images.paint.source().start());
    }
    // Bytes read and written per pixel: construction 4 + 4 read, 4 + 1 + 1
    // + 4 written; final pass 4 + 4; alpha 1 + 4 + 4; line layer 4 + 1 + 4.
    bytes = std::int64_t(w) * h * (18 + 8 + 9 + 9);
    state.SetBytesProcessed(bytes * std::int64_t(state.iterations()));
}

// memcpy of as many bytes (half read, half written).
void BM_memcpyOfPassBytes(benchmark::State& state)
{
    const auto w = std::int32_t(state.range(0)), h = std::int32_t(state.range(1));
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 44;
    std::vector<std::uint8_t> from(bytes / 2, 1), to(bytes / 2, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes / 2);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(std::int64_t(bytes) * std::int64_t(state.iterations()));
}

void passSizes(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080});
    b->Args({3840, 2160});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_buildCelImage)->Apply(fillsAndSizes);
BENCHMARK(BM_reference)->Apply(fillsAt1080p);
BENCHMARK(BM_enginesOnThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_passesWithoutRays)->Apply(passSizes);
BENCHMARK(BM_memcpyOfPassBytes)->Apply(passSizes);
