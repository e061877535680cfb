// The fills on 4K and 8K images, on one thread and on all workers, beside
// memset / std::fill of the same bytes and a naive per-pixel loop.
// Arguments: image width, height, threads (0: one thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <set>

using namespace SIMD::Raster;

namespace {

// Holds one run's image and its thread choice. Unlike a worker count, that choice is set on the
// image alone, so nothing has to be restored afterwards.
template <class Image>
struct Scene {
    Scene(benchmark::State& state) : image(true)
    {
        image.create(SIMD::Size(std::int32_t(state.range(0)), std::int32_t(state.range(1))));
        // Touch every page once, so no run pays for first-touch faults.
        std::memset(image.start(), 0, std::size_t(image.byteSize()));
        allThreads = state.range(2) != 0;
        // Parallel work is only ever switched off here; for the all-workers runs the image keeps
        // the setting it already has.
        if (!allThreads)
            image.setParallel(false);
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    void count(benchmark::State& state)
    {
        state.SetBytesProcessed(std::int64_t(state.iterations()) * image.byteSize());
    }
    Image image;
    bool allThreads;
};

using Scene32 = Scene<ImageSource32>;
using Scene8 = Scene<ImageSource8>;

void sizes(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1}) {
        b->Args({3840, 2160, threads});
        b->Args({7680, 4320, threads});
    }
    // Wall time is reported because the main thread's CPU time would miss what the other workers
    // do.
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// For the loops without a threaded path, where a second thread setting would only repeat the same
// measurement.
void sizesOneThread(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160, 0});
    b->Args({7680, 4320, 0});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// memset of the same bytes, whole or row by row over all threads.
template <class Scene>
void BM_memset(benchmark::State& state)
{
    // Scene is the template parameter here and hides the struct template of that name; it is given
    // as Scene32 or Scene8. One repeated byte suits both pixel sizes.
    Scene s(state);
    const std::int32_t h = s.image.height();
    const std::size_t rowBytes = std::size_t(s.image.strideBytes());
    for (auto _ : state) {
        // There is no num_threads clause, so OpenMP's current default sets the team size. The
        // static schedule gives each thread one block of rows, 270 of 2160 with eight threads.
        if (s.allThreads) {
#pragma omp parallel for schedule(static)
            for (std::int32_t y = 0; y < h; ++y)
                std::memset(s.image.row(y), 0x5A, rowBytes);
        } else {
            std::memset(s.image.start(), 0x5A, std::size_t(s.image.byteSize()));
        }
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_stdFill32(benchmark::State& state)
{
    Scene32 s(state);
    auto* first = reinterpret_cast<std::uint32_t*>(s.image.start());
    // Counts 32-bit words over the whole buffer, any row padding included, so the fill covers the
    // same bytes as memset.
    auto* last = first + s.image.byteSize() / 4;
    for (auto _ : state) {
        std::fill(first, last, 0xFF336699u);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_naiveLoop32(benchmark::State& state)
{
    Scene32 s(state);
    for (auto _ : state) {
        for (std::int32_t y = 0; y < s.image.height(); ++y) {
            // volatile forces one store per pixel; without it the compiler could merge the loop
            // into vector stores and it would no longer be a naive baseline.
            volatile std::uint32_t* row = s.image.row(y);
            for (std::int32_t x = 0; x < s.image.width(); ++x)
                row[x] = 0xFF336699u;
        }
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_fillPlain(benchmark::State& state)
{
    Scene32 s(state);
    const RectList list(s.image.rect());
    for (auto _ : state) {
        // The returned value is kept alive here, and the clobber after it keeps the pixel writes
        // from being treated as dead.
        benchmark::DoNotOptimize(fillPlain(s.image, 0xFF336699u, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_fillChannelMask(benchmark::State& state)
{
    Scene32 s(state);
    const RectList list(s.image.rect());
    for (auto _ : state) {
        // The top byte is clear in both the value and the mask, so this run takes a partial mask
        // where BM_fillPlain passes none.
        benchmark::DoNotOptimize(fill(s.image, 0x00336699u, 0x00FFFFFFu, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_fillOnColorsPlain(benchmark::State& state)
{
    Scene32 s(state);
    s.image.fill(0xFFFFFFFFu);
    const RectList list(s.image.rect());
    // The set holds both the starting white and the colour being written, so every pixel is a
    // member before the first iteration and after it. Without 0xFF336699 later iterations could
    // meet pixels outside the set and time different work.
    const ColorSet32 set{0xFFFFFFFFu, 0xFF336699u, 0xFF000000u};
    for (auto _ : state) {
        benchmark::DoNotOptimize(fillOnColorsPlain(s.image, 0xFF336699u, &set, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_fillPlain8(benchmark::State& state)
{
    Scene8 s(state);
    const RectList list(s.image.rect());
    for (auto _ : state) {
        // Uses the same byte as BM_memset8, so both write equal content.
        benchmark::DoNotOptimize(fillPlain8(s.image, 0x5A, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

} // namespace

// The explicit name replaces the template spelling in reports and in name filters.
BENCHMARK(BM_memset<Scene32>)->Name("BM_memset32")->Apply(sizes);
BENCHMARK(BM_stdFill32)->Apply(sizesOneThread);
BENCHMARK(BM_naiveLoop32)->Apply(sizesOneThread);
BENCHMARK(BM_fillPlain)->Apply(sizes);
BENCHMARK(BM_fillChannelMask)->Apply(sizes);
BENCHMARK(BM_fillOnColorsPlain)->Apply(sizes);
BENCHMARK(BM_memset<Scene8>)->Name("BM_memset8")->Apply(sizes);
BENCHMARK(BM_fillPlain8)->Apply(sizes);
