// The colour-set bounding rectangles on a 4K 32-bit image of flat paint or
// noise, with 2, 20 and 200 keys, beside memcpy of the same bytes (the
// bandwidth peer), a per-pixel std::map::find loop and a std::unordered_set
// loop over the same pixels. The keys are present in the image only near
// its centre, so the searches read most of the image.
// Arguments: noise (0 flat paint, 1 noise), key count, workers (1 .. N).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/extent/color_set_extent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <unordered_set>
#include <vector>

using namespace SIMD::Raster;

namespace {

// The constructor sets the process up for one benchmark row and the destructor undoes it, so a
// benchmark keeps its ColorScene alive until its timed loop and count() are done. The generator
// has a fixed seed, so rows with the same arguments get the same pixels and keys.
struct ColorScene {
    // savedWorkers is read here, before the body calls setCoreCount; read later it would hold the
    // row's own count and the destructor would restore nothing.
    explicit ColorScene(benchmark::State& state) : image(true), mask(true), savedWorkers(SIMD::coreCount().load())
    {
        workers = std::int32_t(state.range(2));
        SIMD::setCoreCount(workers);
        const SIMD::Size size(3840, 2160);
        image.create(size);
        mask.create(size);
        mask.fill(0xFFFFFFFFu);
        image.parallelFlag() = SIMD::coreCount().load() > 1;
        std::mt19937 random(7);
        // The image's colours are never keys; keys are other colours, one of
        // them painted in a small patch near the centre.
        std::vector<std::uint32_t> paint(state.range(0) ? 4096 : 16);
        // The lowest bit is set in every paint colour and cleared in every key below, which keeps
        // the two sets apart: a draw of 0x1234 becomes paint 0x1235, while a draw of 0x1235
        // becomes key 0x1234.
        for (auto& c : paint)
            c = std::uint32_t(random()) | 1u;
        for (std::int32_t y = 0; y < image.height(); ++y) {
            std::uint32_t* row = image.row(y);
            for (std::int32_t x = 0; x < image.width();) {
                const std::uint32_t c = paint[random() % paint.size()];
                // Flat paint runs 200 to 799 pixels, about eight runs to a 3840 pixel row, and the
                // inner loop cuts the last run at the row's end. Noise draws a new colour for each
                // pixel.
                const std::int32_t run = state.range(0) ? 1 : std::int32_t(200 + random() % 600);
                for (std::int32_t i = 0; i < run && x < image.width(); ++i)
                    row[x++] = c;
            }
        }
        // A key drawn twice is stored once, so the argument is an upper limit on the size of the
        // map.
        for (std::int64_t k = 0; k < state.range(1); ++k)
            colors[std::uint32_t(random()) & ~1u] = 0;
        // One key is enough to give a result. The patch is written after the background, over
        // columns 1900 to 1919 and rows 1000 to 1009, so the rectangle to find is (1900, 1000,
        // 1919, 1009).
        const std::uint32_t key = colors.begin()->first;
        for (std::int32_t y = 1000; y < 1010; ++y)
            for (std::int32_t x = 1900; x < 1920; ++x)
                *image.pixel(x, y) = key;
        for (const auto& [k, v] : colors)
            keys.insert(k);
        // Right and bottom are inclusive, hence the minus one: 3839 and 2159.
        rect = SIMD::Rect(0, 0, image.width() - 1, image.height() - 1);
        state.counters["threads"] = SIMD::coreCount().load();
    }
    // The worker count outlives the scene, so without this the next benchmark would start from
    // this row's count.
    ~ColorScene() { SIMD::setCoreCount(savedWorkers); }
    void count(benchmark::State& state) const
    {
        // Counts the colour image once per iteration, also where a mask is passed or a copy is
        // written, so that the rates of all rows compare directly.
        state.SetBytesProcessed(std::int64_t(state.iterations()) * image.byteSize());
    }
    ImageSource32 image, mask;
    ColorMap colors;
    std::unordered_set<std::uint32_t> keys;
    std::int32_t workers;
    std::int32_t savedWorkers;
    SIMD::Rect rect;
};

void arguments(benchmark::internal::Benchmark* b)
{
    std::vector<std::int64_t> workers{1, 2, 4, 8};
    const std::int64_t all = std::max<std::int64_t>(1, SIMD::coreCount().load());
    // Adds the full worker count only if it is not in the list yet: 6 gives 1, 2, 4, 8, 6, while 8
    // adds no second row of the same name.
    if (std::find(workers.begin(), workers.end(), all) == workers.end())
        workers.push_back(all);
    for (std::int64_t noise : {0, 1})
        for (std::int64_t keys : {2, 20, 200})
            for (std::int64_t w : workers)
                b->Args({noise, keys, w});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// The peers loop on the calling thread alone, so one worker row per scene and key count is enough.
// The third argument must still be there, as ColorScene reads range(2).
void peers(benchmark::internal::Benchmark* b)
{
    for (std::int64_t noise : {0, 1})
        for (std::int64_t keys : {2, 20, 200})
            b->Args({noise, keys, 1});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void BM_boundingRectOfColors(benchmark::State& state)
{
    ColorScene s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(boundingRectOfColors(s.image, s.colors, list));
    s.count(state);
}

void BM_boundingRectOfColorsInMask(benchmark::State& state)
{
    ColorScene s(state);
    const RectList list(s.rect);
    for (auto _ : state)
        benchmark::DoNotOptimize(boundingRectOfColorsInMask(s.image, s.colors, list, s.mask));
    s.count(state);
}

void BM_memcpyColorImage(benchmark::State& state)
{
    ColorScene s(state);
    std::vector<std::uint8_t> copy(std::size_t(s.image.byteSize()));
    for (auto _ : state) {
        // The target is allocated before the loop, so only the copy is timed; ClobberMemory then
        // makes the compiler treat the copied bytes as read.
        std::memcpy(copy.data(), s.image.start(), copy.size());
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The bounding rectangle by one std::map::find (or unordered_set::count)
// per pixel.
template <class Found>
SIMD::Rect loopBounds(const ColorScene& s, Found&& found)
{
    // Starts inverted, so the first hit sets all four sides: a hit at (1900, 1000) gives left =
    // right = 1900 and top = bottom = 1000. With no hit the result keeps left > right.
    std::int32_t left = s.image.width(), top = s.image.height(), right = -1, bottom = -1;
    for (std::int32_t y = 0; y < s.image.height(); ++y) {
        const std::uint32_t* row = s.image.row(y);
        for (std::int32_t x = 0; x < s.image.width(); ++x)
            if (found(row[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return SIMD::Rect(left, top, right, bottom);
}

void BM_mapFindLoop(benchmark::State& state)
{
    ColorScene s(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(loopBounds(s, [&](std::uint32_t p) { return s.colors.find(p) != s.colors.end(); }));
    s.count(state);
}

void BM_unorderedSetLoop(benchmark::State& state)
{
    ColorScene s(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(loopBounds(s, [&](std::uint32_t p) { return s.keys.count(p) != 0; }));
    s.count(state);
}

} // namespace

BENCHMARK(BM_boundingRectOfColors)->Apply(arguments);
BENCHMARK(BM_boundingRectOfColorsInMask)->Apply(arguments);
BENCHMARK(BM_memcpyColorImage)->Apply(peers);
BENCHMARK(BM_mapFindLoop)->Apply(peers);
BENCHMARK(BM_unorderedSetLoop)->Apply(peers);
