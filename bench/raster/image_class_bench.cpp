// The operations under the image classes on 4K images, on one thread and on
// all workers: the distinct colour collection on a flat paint image and on
// noise beside a sort-and-unique and a hash-set baseline, and the offset
// copy of 32-bit and 8-bit images beside memcpy of the same rows.
// Arguments: picture (0 flat paint, 1 noise) or nothing, threads (0: one
// thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/colors/collect_colors.h"
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <unordered_set>
#include <vector>

using namespace SIMD::Raster;

namespace {

// Times colour collection and image copying against plain standard-library loops, with scene setup
// kept outside the timed loops. The three colour benchmarks build a Picture, which paints the same
// pixels for the same arguments, so their times can be compared. The copy benchmarks and their
// memcpy baseline share CopyScene, which owns both images, holds the thread choice and reports the
// bytes. Thread counts come from the benchmark arguments: Picture takes them from the second,
// CopyScene from the first.
constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

// A paint image: white ground with flat areas of a few dozen colours, or
// noise.
void paint(ImageSource<unsigned int, 1>& image, bool noise)
{
    // The constant seed gives the same palette and noise in every run, so results from separate
    // runs describe the same input.
    std::mt19937 random(1);
    std::vector<std::uint32_t> palette(40);
    // The alpha bits are forced on, so no palette colour can be 0, the value both baselines leave
    // out.
    for (auto& c : palette)
        c = 0xFF000000u | (random() & 0xFFFFFFu);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint32_t* row = image.row(y);
        // Integer division makes the flat areas. At x = 300, y = 100 the sum is 3 + 1 = 4, and 4 %
        // 3 is not 0, so the pixel is not white; its palette index is (1 + 1 * 7) % 40 = 8.
        for (std::int32_t x = 0; x < width; ++x)
            row[x] = noise ? std::uint32_t(random())
                           : ((x / 97 + y / 61) % 3 == 0 ? 0xFFFFFFFFu : palette[(x / 211 + y / 89 * 7) % 40]);
    }
}

// Reads two benchmark arguments, so a benchmark that uses it has to be registered with both.
struct Picture {
    explicit Picture(benchmark::State& state) : image(true)
    {
        image.create(SIMD::Size(width, height));
        paint(image, state.range(0) != 0);
        if (state.range(1) == 0)
            image.setParallel(false);
        state.counters["threads"] = state.range(1) != 0 ? SIMD::coreCount().load() : 1;
    }
    ImageSource<unsigned int, 1> image;
};

void pictures(benchmark::internal::Benchmark* b)
{
    // Registers four runs: both pictures, each with thread argument 0 and 1.
    for (int picture : {0, 1})
        for (int threads : {0, 1})
            b->Args({picture, threads});
    // Wall-clock time is needed because the CPU time of the calling thread leaves out work done by
    // other workers.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_collectColors(benchmark::State& state)
{
    Picture p(state);
    // Declared outside the loop so that its size can still be reported once timing ends.
    std::set<std::uint32_t> colors;
    for (auto _ : state)
        benchmark::DoNotOptimize(collectColors(colors, p.image, RectList(p.image.rect())));
    state.counters["colors"] = double(colors.size());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * width * height);
}
BENCHMARK(BM_collectColors)->Apply(pictures);

// One thread: every pixel into a vector, sorted, made unique, minus 0.
void BM_sortUniqueColors(benchmark::State& state)
{
    Picture p(state);
    std::vector<std::uint32_t> values(std::size_t(width) * height);
    for (auto _ : state) {
        // The sort below reorders the vector, so the pixels are copied in again; otherwise later
        // iterations would sort data already in order.
        for (std::int32_t y = 0; y < height; ++y)
            std::memcpy(&values[std::size_t(y) * width], p.image.row(y), std::size_t(width) * 4);
        std::sort(values.begin(), values.end());
        // std::unique drops adjacent repeats, which is why the sort comes first: 0, 5, 0, 5, 9
        // sorts to 0, 0, 5, 5, 9 and shrinks to 0, 5, 9. Removing 0 then leaves 5, 9.
        auto end = std::unique(values.begin(), values.end());
        benchmark::DoNotOptimize(std::remove(values.begin(), end, 0u));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * width * height);
}
BENCHMARK(BM_sortUniqueColors)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// One thread: every pixel into a hash set.
void BM_hashSetColors(benchmark::State& state)
{
    Picture p(state);
    for (auto _ : state) {
        // A new set per iteration puts its growth and its destruction inside the measured time.
        std::unordered_set<std::uint32_t> colors;
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint32_t* row = p.image.row(y);
            for (std::int32_t x = 0; x < width; ++x)
                if (row[x] != 0)
                    colors.insert(row[x]);
        }
        benchmark::DoNotOptimize(colors.size());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * width * height);
}
BENCHMARK(BM_hashSetColors)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

template <class Pixel>
struct CopyScene {
    explicit CopyScene(benchmark::State& state) : dst(true), src(true)
    {
        dst.create(SIMD::Size(width, height));
        src.create(SIMD::Size(width, height));
        // Writing the whole source beforehand keeps the first touch of its memory out of the
        // timing.
        std::memset(src.start(), 0x5A, std::size_t(src.byteSize()));
        allThreads = state.range(0) != 0;
        // The flag on dst steers the library copies; memcpyRows branches on allThreads instead.
        if (!allThreads)
            dst.setParallel(false);
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    void count(benchmark::State& state)
    {
        // Counts the bytes written, not the read as well: 3840 * 2160 * 4 = 33,177,600 per
        // iteration for 32-bit pixels.
        state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * std::int64_t(sizeof(Pixel)));
    }
    ImageSource<Pixel, 1> dst;
    ImageSource<Pixel, 1> src;
    bool allThreads;
};

void threads(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime(); }

void BM_copyAt32(benchmark::State& state)
{
    CopyScene<unsigned int> s(state);
    const RectList whole(s.dst.rect());
    for (auto _ : state)
        benchmark::DoNotOptimize(copyAt(s.dst, 0, whole, s.src, SIMD::Point(0, 0)));
    s.count(state);
}
BENCHMARK(BM_copyAt32)->Apply(threads);

void BM_copyAt8(benchmark::State& state)
{
    CopyScene<unsigned char> s(state);
    const RectList whole(s.dst.rect());
    for (auto _ : state)
        benchmark::DoNotOptimize(copyAt8(s.dst, 0, whole, s.src, SIMD::Point(0, 0)));
    s.count(state);
}
BENCHMARK(BM_copyAt8)->Apply(threads);

// The same rows by memcpy, one thread or split over the workers.
template <class Pixel>
void memcpyRows(benchmark::State& state)
{
    CopyScene<Pixel> s(state);
    const std::size_t rowBytes = std::size_t(width) * sizeof(Pixel);
    for (auto _ : state) {
        if (s.allThreads) {
#pragma omp parallel for schedule(static)
            // Rows do not overlap, so the workers can copy them without synchronisation.
            for (std::int32_t y = 0; y < height; ++y)
                std::memcpy(s.dst.row(y), s.src.row(y), rowBytes);
        } else {
            for (std::int32_t y = 0; y < height; ++y)
                std::memcpy(s.dst.row(y), s.src.row(y), rowBytes);
        }
        // Tells the compiler that memory may be observed here, so the copies cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_memcpyRows32(benchmark::State& state) { memcpyRows<unsigned int>(state); }
BENCHMARK(BM_memcpyRows32)->Apply(threads);

void BM_memcpyRows8(benchmark::State& state) { memcpyRows<unsigned char>(state); }
BENCHMARK(BM_memcpyRows8)->Apply(threads);

} // namespace
