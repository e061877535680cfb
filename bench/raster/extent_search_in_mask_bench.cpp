// The extent searches inside a mask image on 4K and 8K 32-bit images beside
// memcpy of the image's and the mask's bytes (the bandwidth peer: a masked
// search reads both and writes nothing) and beside the same search without
// a mask image: no-hit findTopExactInMask and findLeftExactInMask under an
// all-ones mask, and the bounding rectangle of a small selection on 4K.
// Arguments: image width, height, workers (1 .. N, setCoreCount).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search_in_mask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace SIMD::Raster;

namespace {

struct MaskedScene {
    explicit MaskedScene(benchmark::State& state) : image(true), mask(true), savedWorkers(SIMD::coreCount().load())
    {
        workers = std::int32_t(state.range(2));
        SIMD::setCoreCount(workers);
        const SIMD::Size size(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
        image.create(size);
        mask.create(size);
        image.fill(0xFF000000u);
        mask.fill(0xFFFFFFFFu);
        image.parallelFlag() = SIMD::coreCount().load() > 1;
        rect = SIMD::Rect(0, 0, image.width() - 1, image.height() - 1);
        state.counters["threads"] = SIMD::coreCount().load();
    }
    ~MaskedScene() { SIMD::setCoreCount(savedWorkers); }
    void count(benchmark::State& state, bool withMask = true) const
    {
        state.SetBytesProcessed(std::int64_t(state.iterations()) *
                                (image.byteSize() + (withMask ? mask.byteSize() : 0)));
    }
    ImageSource32 image, mask;
    std::int32_t workers;
    std::int32_t savedWorkers;
    SIMD::Rect rect;
};

void arguments(benchmark::internal::Benchmark* b)
{
    std::vector<std::int64_t> workers{1, 2, 4, 8};
    const std::int64_t all = std::max<std::int64_t>(1, SIMD::coreCount().load());
    if (std::find(workers.begin(), workers.end(), all) == workers.end())
        workers.push_back(all);
    for (std::int64_t w : workers) {
        b->Args({3840, 2160, w});
        b->Args({7680, 4320, w});
    }
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void small(benchmark::internal::Benchmark* b)
{
    std::vector<std::int64_t> workers{1, 2, 4, 8};
    const std::int64_t all = std::max<std::int64_t>(1, SIMD::coreCount().load());
    if (std::find(workers.begin(), workers.end(), all) == workers.end())
        workers.push_back(all);
    for (std::int64_t w : workers)
        b->Args({3840, 2160, w});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// memcpy of the image's and the mask's bytes, whole on one worker, row by
// row over all.
void BM_memcpyImageAndMask(benchmark::State& state)
{
    MaskedScene s(state);
    std::vector<std::uint8_t> copy(std::size_t(s.image.byteSize()));
    const std::int32_t h = s.image.height();
    const std::size_t rowBytes = std::size_t(s.image.strideBytes());
    for (auto _ : state) {
        for (const ImageSource32* from : {&s.image, &s.mask}) {
            if (s.workers > 1) {
#pragma omp parallel for schedule(static) num_threads(s.workers)
                for (std::int32_t y = 0; y < h; ++y)
                    std::memcpy(copy.data() + rowBytes * std::size_t(y), from->row(y), rowBytes);
            } else {
                std::memcpy(copy.data(), from->start(), copy.size());
            }
        }
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_findTopExactInMask(benchmark::State& state)
{
    MaskedScene s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(findTopExactInMask(s.image, 0xFF000000u, 0xFF000000u, list, s.mask));
    s.count(state);
}

// The same search without the mask image (bytes: the image's only).
void BM_findTopExactUnmasked(benchmark::State& state)
{
    MaskedScene s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(findTopExact(s.image, 0xFF000000u, 0xFF000000u, list));
    s.count(state, false);
}

void BM_findLeftExactInMask(benchmark::State& state)
{
    MaskedScene s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(findLeftExactInMask(s.image, 0xFF000000u, 0xFF000000u, list, s.mask));
    s.count(state);
}

void BM_findLeftExactUnmasked(benchmark::State& state)
{
    MaskedScene s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(findLeftExact(s.image, 0xFF000000u, 0xFF000000u, list));
    s.count(state, false);
}

// A selection of 300x200 pixels, differing pixels inside it and outside.
void BM_boundingRectExactPlainInMaskSmallSelection(benchmark::State& state)
{
    MaskedScene s(state);
    s.mask.fill(0);
    for (std::int32_t y = 900; y < 1100; ++y)
        std::fill(s.mask.row(y) + 1700, s.mask.row(y) + 2000, 0xFFFFFFFFu);
    *s.image.pixel(1750, 950) = 1;
    *s.image.pixel(1900, 1050) = 1;
    *s.image.pixel(100, 100) = 1;
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(boundingRectExactPlainInMask(s.image, 0xFF000000u, list, s.mask));
    s.count(state);
}

} // namespace

BENCHMARK(BM_memcpyImageAndMask)->Apply(arguments);
BENCHMARK(BM_findTopExactInMask)->Apply(arguments);
BENCHMARK(BM_findTopExactUnmasked)->Apply(arguments);
BENCHMARK(BM_findLeftExactInMask)->Apply(arguments);
BENCHMARK(BM_findLeftExactUnmasked)->Apply(arguments);
BENCHMARK(BM_boundingRectExactPlainInMaskSmallSelection)->Apply(small);
