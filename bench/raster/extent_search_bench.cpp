// The extent searches on 4K and 8K images beside memcpy of the same bytes
// (the bandwidth peer: a search reads what memcpy reads and writes
// nothing): no-hit findTop, findTopPlain8 and boundingRectExactPlain8, and
// a sparse boundingRectExactPlain beside a naive double loop.
// Arguments: image width, height, workers (1 .. N, setCoreCount), start
// column of the searched rectangle (0: aligned, 3: unaligned).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace SIMD::Raster;

namespace {

// Holds one run's image, worker count and searched rectangle. The worker count set here belongs to
// the whole process, so each benchmark builds its Scene first: as the first local it is destroyed
// last, and the old count returns only after everything that ran under the new one is gone.
template <class Image>
struct Scene {
    // savedWorkers is read in the initialiser list, before the body calls setCoreCount; read any
    // later it would hold this run's own count and the destructor would restore nothing.
    explicit Scene(benchmark::State& state) : image(true), savedWorkers(SIMD::coreCount().load())
    {
        workers = std::int32_t(state.range(2));
        SIMD::setCoreCount(workers);
        image.create(SIMD::Size(std::int32_t(state.range(0)), std::int32_t(state.range(1))));
        // Writing every byte maps the pages before timing starts, and leaves an image of zeros in
        // which a search against 0 finds no hit.
        std::memset(image.start(), 0, std::size_t(image.byteSize()));
        image.parallelFlag() = SIMD::coreCount().load() > 1;
        // Right and bottom are inclusive: on 4K with start 3 the rectangle is columns 3 to 3839
        // and rows 0 to 2159.
        rect = SIMD::Rect(std::int32_t(state.range(3)), 0, image.width() - 1, image.height() - 1);
        state.counters["threads"] = SIMD::coreCount().load();
    }
    ~Scene() { SIMD::setCoreCount(savedWorkers); }
    // Counts the whole image for either start column, so rates stay comparable with memcpy, which
    // ignores the rectangle.
    void count(benchmark::State& state) const
    {
        state.SetBytesProcessed(std::int64_t(state.iterations()) * image.byteSize());
    }
    Image image;
    std::int32_t workers;
    std::int32_t savedWorkers;
    SIMD::Rect rect;
};

void arguments(benchmark::internal::Benchmark* b)
{
    std::vector<std::int64_t> workers{1, 2, 4, 8};
    const std::int64_t all = std::max<std::int64_t>(1, SIMD::coreCount().load());
    // Adds the full core count only if it is not listed yet: 16 cores give 1, 2, 4, 8, 16, while 4
    // cores leave the list as it is, with 8 still run.
    if (std::find(workers.begin(), workers.end(), all) == workers.end())
        workers.push_back(all);
    for (std::int64_t start : {0, 3})
        for (std::int64_t w : workers) {
            b->Args({3840, 2160, w, start});
            b->Args({7680, 4320, w, start});
        }
    // Wall time is needed because the main thread's CPU time leaves out work done by other
    // workers.
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// memcpy of the image's bytes, whole on one worker, row by row over all.
template <class Image>
void BM_memcpy(benchmark::State& state)
{
    Scene<Image> s(state);
    // The vector zeroes its storage, so the destination's pages are also mapped before the loop.
    std::vector<std::uint8_t> copy(std::size_t(s.image.byteSize()));
    const std::int32_t h = s.image.height();
    const std::size_t rowBytes = std::size_t(s.image.strideBytes());
    for (auto _ : state) {
        if (s.workers > 1) {
#pragma omp parallel for schedule(static) num_threads(s.workers)
            for (std::int32_t y = 0; y < h; ++y)
                std::memcpy(copy.data() + rowBytes * std::size_t(y), s.image.row(y), rowBytes);
        } else {
            std::memcpy(copy.data(), s.image.start(), copy.size());
        }
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_findTop(benchmark::State& state)
{
    Scene<ImageSource32> s(state);
    // Replaces the constructor's zeros with the value the search is given, so no pixel differs and
    // no early hit ends the scan.
    s.image.fill(0xFF000000u);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(findTop(s.image, 0xFF000000u, 0xFF000000u, list));
    s.count(state);
}

void BM_findTopPlain8(benchmark::State& state)
{
    Scene<ImageSource8> s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(findTopPlain8(s.image, 0, list));
    s.count(state);
}

void BM_boundingRectExactPlain8(benchmark::State& state)
{
    Scene<ImageSource8> s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(boundingRectExactPlain8(s.image, 0, list));
    s.count(state);
}

// A few hits near the centre of a 32-bit image.
template <class Image>
void placeSparseHits(Image& image)
{
    // On 4K the hits run diagonally from (1880, 1050) to (1956, 1102), so the first one fixes left
    // and top and the last one right and bottom.
    const std::int32_t cx = image.width() / 2, cy = image.height() / 2;
    for (std::int32_t i = 0; i < 5; ++i)
        *image.pixel(cx - 40 + 19 * i, cy - 30 + 13 * i) = 0xFF102030u;
}

void BM_boundingRectExactPlainSparse(benchmark::State& state)
{
    Scene<ImageSource32> s(state);
    placeSparseHits(s.image);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(boundingRectExactPlain(s.image, 0, list));
    s.count(state);
}

// The naive double loop over every pixel of the same rectangle.
void BM_naiveBoundsSparse(benchmark::State& state)
{
    // Runs on the calling thread whatever the worker argument.
    Scene<ImageSource32> s(state);
    placeSparseHits(s.image);
    for (auto _ : state) {
        // The start values lie outside the rectangle on the far side, so the first hit replaces
        // all four; without a hit left stays greater than right.
        std::int32_t left = s.rect.right() + 1, top = s.rect.bottom() + 1, right = -1, bottom = -1;
        for (std::int32_t y = s.rect.top(); y <= s.rect.bottom(); ++y) {
            const std::uint32_t* row = s.image.row(y);
            for (std::int32_t x = s.rect.left(); x <= s.rect.right(); ++x)
                if (row[x] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        benchmark::DoNotOptimize(SIMD::Rect(left, top, right, bottom));
    }
    s.count(state);
}

} // namespace

BENCHMARK_TEMPLATE(BM_memcpy, ImageSource32)->Apply(arguments);
BENCHMARK_TEMPLATE(BM_memcpy, ImageSource8)->Apply(arguments);
BENCHMARK(BM_findTop)->Apply(arguments);
BENCHMARK(BM_findTopPlain8)->Apply(arguments);
BENCHMARK(BM_boundingRectExactPlain8)->Apply(arguments);
BENCHMARK(BM_boundingRectExactPlainSparse)->Apply(arguments);
BENCHMARK(BM_naiveBoundsSparse)->Apply(arguments);
