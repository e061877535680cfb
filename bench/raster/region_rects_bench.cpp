// The region listing of a 4K line image, one thread and all workers, beside
// one read of its bytes and a naive per-pixel listing into the same maps.
// Arguments: width, height, threads (0: one thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/flood/region_rects.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace SIMD::Raster;

namespace {

// A 4K line image: dark lines on white paper.
struct LineScene {
    explicit LineScene(benchmark::State& state) : image(true)
    {
        const std::int32_t w = std::int32_t(state.range(0)), h = std::int32_t(state.range(1));
        image.create(SIMD::Size(w, h));
        for (std::int32_t y = 0; y < h; ++y) {
            std::uint32_t* row = image.row(y);
            for (std::int32_t x = 0; x < w; ++x) {
                const bool ink = (x + y / 3) % 97 < 2 || (y + x / 5) % 131 < 2;
                row[x] = ink ? 0xFF000000u : paper;
            }
        }
        if (state.range(2) == 0)
            image.setParallel(false);
        state.counters["threads"] = state.range(2) != 0 ? SIMD::coreCount().load() : 1;
    }
    static constexpr std::uint32_t paper = 0xFFFFFFFFu;
    ImageSource32 image;
};

void lineSizes(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160, 0})->Args({3840, 2160, 1})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void BM_regionRectsExcept(benchmark::State& state)
{
    LineScene s(state);
    RegionRectBands bands;
    for (auto _ : state)
        benchmark::DoNotOptimize(regionRectsExcept(bands, s.image, LineScene::paper, SIMD::Rect()));
    std::size_t rects = 0;
    for (const auto& map : bands)
        rects += map.size();
    state.counters["rects"] = double(rects);
}

// One read of every byte of the image: the memory's pace.
void BM_readLineImage(benchmark::State& state)
{
    LineScene s(state);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::int32_t y = 0; y < s.image.height(); ++y) {
            const std::uint32_t* row = s.image.row(y);
            for (std::int32_t x = 0; x < s.image.width(); ++x)
                sum += row[x];
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The naive listing: pixel by pixel, a map search per run.
void BM_naiveRegionRects(benchmark::State& state)
{
    LineScene s(state);
    for (auto _ : state) {
        RegionRectBands bands(1);
        RegionRectMap& map = bands[0];
        for (std::int32_t y = 0; y < s.image.height(); ++y) {
            const std::uint32_t* row = s.image.row(y);
            std::int32_t x = 0;
            while (x < s.image.width()) {
                if (row[x] == LineScene::paper) {
                    ++x;
                    continue;
                }
                const std::int32_t x0 = x;
                while (x < s.image.width() && row[x] != LineScene::paper)
                    ++x;
                auto above = map.find(regionRectKey(y - 1, x0));
                if (above != map.end() && above->second.right == x) {
                    RegionRect r = above->second;
                    map.erase(above);
                    r.bottom = y + 1;
                    map.emplace(regionRectKey(y, x0), r);
                } else {
                    map.emplace(regionRectKey(y, x0), RegionRect{x0, y, x, y + 1});
                }
            }
        }
        benchmark::DoNotOptimize(bands);
    }
}

} // namespace

BENCHMARK(BM_regionRectsExcept)->Apply(lineSizes);
BENCHMARK(BM_readLineImage)->Apply(lineSizes);
BENCHMARK(BM_naiveRegionRects)->Apply(lineSizes);
