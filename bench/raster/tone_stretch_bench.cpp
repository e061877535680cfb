// Saturation, the threshold stretches, sharpen and the channel merge and
// extractions on a 4K image, on one thread and on all workers, beside
// memcpy of the same bytes (the memory-bandwidth limit). Arguments:
// threads (0: one thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/tone/threshold_stretch.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/image_channels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

using namespace SIMD::Raster;

namespace {

constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

// A scanned drawing: soft colour noise around a few tones.
struct Scan {
    explicit Scan(benchmark::State& state) : image(true), plane(true)
    {
        allThreads = state.range(0) != 0;
        image.create(SIMD::Size(width, height));
        plane.create(SIMD::Size(width, height));
        image.source().setParallel(allThreads);
        plane.source().setParallel(allThreads);
        std::mt19937 random(56);
        const std::uint32_t tones[] = {0xFFF8F4F0u, 0xFF202428u, 0xFFC04030u, 0xFF5080C0u};
        auto* const words = reinterpret_cast<std::uint32_t*>(image.source().start());
        // The fill covers the whole buffer, row padding included if there is any, because bytes()
        // is the buffer's size and not width times height times 4.
        for (std::size_t i = 0; i < bytes() / 4; ++i)
            words[i] = tones[random() % 4] ^ (random() & 0x070707u);
        // Taken after painting, since restore() copies exactly bytes() back from here; the image
        // must keep its size for the scene's lifetime.
        pristine.assign(image.source().start(), image.source().start() + bytes());
        // A constant plane serves as the merge input. restore() rewrites the image alone, so
        // whatever a run writes here stays for the next iteration.
        std::memset(plane.source().start(), 0x80, std::size_t(plane.source().byteSize()));
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    std::size_t bytes() const { return std::size_t(image.source().byteSize()); }
    void restore() { std::memcpy(image.source().start(), pristine.data(), bytes()); }
    ImageARGB32 image;
    Image8 plane;
    std::vector<std::uint8_t> pristine;
    // Kept as a field because BM_toneMemcpy copies raw memory and has to choose its own threading;
    // setParallel only concerns the image and the plane.
    bool allThreads;
};

// The argument arrives as state.range(0), which Scan reads. Real time is reported because CPU time
// of the calling thread would miss the work done by the other workers.
void threads(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime(); }

// Every run starts from the same pixels: the restore is outside the timing.
template <class Run>
void timed(benchmark::State& state, Scan& s, Run run)
{
    for (auto _ : state) {
        state.PauseTiming();
        s.restore();
        state.ResumeTiming();
        run();
        benchmark::ClobberMemory();
    }
    // Counts the image's bytes once per iteration, also for runs that read or write the plane, so
    // rates compare directly with BM_toneMemcpy.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(s.bytes()));
}

void BM_toneMemcpy(benchmark::State& state)
{
    Scan s(state);
    // The vector zeroes its memory here, so its pages are already touched before the timed loop.
    std::vector<std::uint8_t> target(s.bytes());
    const std::size_t rowBytes = std::size_t(s.image.source().strideBytes());
    for (auto _ : state) {
        if (s.allThreads) {
#pragma omp parallel for schedule(static)
            // Each row goes to its own offset y * rowBytes, so threads never write the same bytes
            // and the target keeps the image's layout.
            for (std::int32_t y = 0; y < height; ++y)
                std::memcpy(target.data() + y * rowBytes, s.image.source().row(y), rowBytes);
        } else {
            std::memcpy(target.data(), s.image.source().start(), s.bytes());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(s.bytes()));
}
BENCHMARK(BM_toneMemcpy)->Apply(threads);

void BM_saturation(benchmark::State& state)
{
    Scan s(state);
    timed(state, s, [&] { s.image.saturation(1000); });
}
BENCHMARK(BM_saturation)->Apply(threads);

void BM_stretchThreshold(benchmark::State& state)
{
    Scan s(state);
    // Must be the second argument: Scan takes range(0) as the thread choice.
    const auto type = StretchThresholdType(state.range(1));
    timed(state, s, [&] { s.image.stretchThreshold(40, 210, type); });
}
BENCHMARK(BM_stretchThreshold)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})
    ->ArgNames({"threads", "type"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_sharpen(benchmark::State& state)
{
    Scan s(state);
    const auto change = std::int32_t(state.range(1));
    timed(state, s, [&] { s.image.sharpen(change); });
}
BENCHMARK(BM_sharpen)
    ->ArgsProduct({{0, 1}, {-1000, 500, 1000}})
    ->ArgNames({"threads", "change"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_mergeGrayIntoRgb(benchmark::State& state)
{
    Scan s(state);
    timed(state, s, [&] { imageARGB32(s.image, s.plane, s.plane, s.plane, keepChannel); });
}
BENCHMARK(BM_mergeGrayIntoRgb)->Apply(threads);

void BM_mergeAlpha(benchmark::State& state)
{
    Scan s(state);
    timed(state, s, [&] { imageARGB32(s.image, keepChannel, keepChannel, keepChannel, s.plane); });
}
BENCHMARK(BM_mergeAlpha)->Apply(threads);

void BM_extractAlpha(benchmark::State& state)
{
    Scan s(state);
    timed(state, s, [&] { ImageARGB32::extractAlpha(s.image, s.plane); });
}
BENCHMARK(BM_extractAlpha)->Apply(threads);

} // namespace
