// The load and store entries on a 4K image beside memcpy of the same bytes,
// and countValue beside a plain read of the same bytes, on one thread and
// on all workers. Argument: threads (0: one thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/colors/swap_colors.h"
#include "lib/simd/image/base/raster_operation/count/count_value.h"
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace SIMD::Raster;

namespace {

// Times the conversions between a raw byte buffer and a 32-bit image, and the counting of one
// value, next to plain loops that show the cost of moving or reading the memory alone. Scene owns
// both buffers and describes the raw one through a RawBuffer that the load and store calls
// receive. The single argument decides whether the image keeps its parallel flag, and the
// baselines read the same argument to choose their own threading.
constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

struct Scene {
    // The raw pixel size must fit the entry under test, since it sets both the allocation and the
    // row stride.
    Scene(benchmark::State& state, std::int32_t rawPixelBytes)
        : image(true), raw(std::size_t(width) * height * std::size_t(rawPixelBytes), 0x80)
    {
        image.create(SIMD::Size(width, height));
        image.fill(0xFF808080u);
        if (state.range(0) == 0)
            image.setParallel(false);
        state.counters["threads"] = image.parallelFlag() ? SIMD::coreCount().load() : 1;
        // The view points into raw's storage with rows packed at width * rawPixelBytes, so raw
        // must not be resized while rows is in use.
        rows = RawBuffer(raw.data(), width * rawPixelBytes, rawPixelBytes, std::uint32_t(raw.size()), width, height);
    }
    void count(benchmark::State& state)
    {
        // Counts four bytes per image pixel even when the raw side has one, so rates of all
        // entries compare by pixel.
        state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 4);
    }
    ImageSource32 image;
    std::vector<std::uint8_t> raw;
    RawBuffer rows{nullptr, 0, 0, 0, 0, 0};
};

void threads(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime(); }

void BM_memcpy4K(benchmark::State& state)
{
    Scene s(state, 4);
    const bool all = state.range(0) != 0;
    for (auto _ : state) {
        if (all) {
#pragma omp parallel for schedule(static)
            for (std::int32_t y = 0; y < height; ++y)
                std::memcpy(s.image.row(y), s.raw.data() + std::size_t(y) * width * 4, std::size_t(width) * 4);
        } else {
            // One call for the whole image relies on its rows lying back to back, 15,360 bytes
            // each.
            std::memcpy(s.image.start(), s.raw.data(), s.raw.size());
        }
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The entry is a template argument, so one body serves every load function and the call target is
// fixed at compile time.
template <bool (*Entry)(ImageSource32&, const SIMD::Rect&, const RawBuffer&, const SIMD::Point&, const std::uint32_t*),
          int RawBytes>
void BM_load(benchmark::State& state)
{
    Scene s(state, RawBytes);
    const std::uint32_t zero = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Entry(s.image, s.image.rect(), s.rows, SIMD::Point(0, 0), &zero));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_store32_0RGB(benchmark::State& state)
{
    Scene s(state, 4);
    const std::uint32_t white = 0x00FFFFFFu;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store32_0RGB(s.rows, s.image.rect(), s.image, SIMD::Point(0, 0), &white, &white));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_store8_A000(benchmark::State& state)
{
    Scene s(state, 1);
    const std::uint32_t zero = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store8_A000(s.rows, s.image.rect(), s.image, SIMD::Point(0, 0), &zero));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_readBytes4K(benchmark::State& state)
{
    Scene s(state, 4);
    const bool all = state.range(0) != 0;
    for (auto _ : state) {
        // The sum needs 64 bits: 8,294,400 pixels of 0xFF808080 add up to about 3.6e16. With the
        // reduction each worker adds to its own copy, and the copies are combined after the loop.
        std::uint64_t sum = 0;
#pragma omp parallel for schedule(static) reduction(+ : sum) if (all)
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint32_t* row = s.image.row(y);
            for (std::int32_t x = 0; x < width; ++x)
                sum += row[x];
        }
        benchmark::DoNotOptimize(sum);
    }
    s.count(state);
}

void BM_countValue(benchmark::State& state)
{
    Scene s(state, 4);
    const RectList list(s.image.rect());
    // The image is filled with 0xFF808080, so no pixel equals the value searched for.
    for (auto _ : state)
        benchmark::DoNotOptimize(countValue(s.image, 0xFFFFFFFFu, list));
    s.count(state);
}

} // namespace

BENCHMARK(BM_memcpy4K)->Apply(threads);
BENCHMARK(BM_load<load32_A000, 1>)->Apply(threads);
BENCHMARK(BM_load<load32_FRGB, 4>)->Apply(threads);
BENCHMARK(BM_load<load32_premultiplied, 4>)->Apply(threads);
BENCHMARK(BM_load<load32_ARGB, 4>)->Apply(threads);
BENCHMARK(BM_store32_0RGB)->Apply(threads);
BENCHMARK(BM_store8_A000)->Apply(threads);
BENCHMARK(BM_readBytes4K)->Apply(threads);
BENCHMARK(BM_countValue)->Apply(threads);
