// The colour replaces replaceColor, replaceColor8, replaceOtherColors and
// replaceWhereOtherEquals on 4K images, one thread and all workers, and
// their bound searches alone, beside memcpy of the bytes (memset where
// every pixel is written), two read passes over the image and naive loops.
// Scenes: flat paint with the key in 10% of its cells, flat paint that is
// the key everywhere, and noise (every pixel one of ten colours, one of
// them the key), and one cell of the key at the centre (where the bound
// searches read most of the image).
// Arguments: width, height, threads, scene (0: paint 10%, 1: paint all,
// 2: noise, 3: one cell).
#include "raster_scene.h"

#include <cstdlib>

#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"

using namespace SIMD::Raster;
using RasterBench::Scene;

namespace {

constexpr std::uint32_t key32 = 0xFF336699u;
constexpr std::uint8_t key8 = 0x5A;

template <class Pixel>
Pixel keyOf()
{
    if constexpr (sizeof(Pixel) == 1)
        return key8;
    else
        return key32;
}

// Ten colours, the key first.
template <class Pixel>
Pixel colourOf(std::uint32_t i)
{
    if constexpr (sizeof(Pixel) == 1)
        return i == 0 ? key8 : Pixel(0x10 + i);
    else
        return i == 0 ? key32 : 0xFF000000u | (i * 0x00101010u);
}

// Cells of 96 x 64 pixels, one in ten the key (scene 0); the key everywhere
// (scene 1); noise (scene 2).
template <class Image>
void paint(Image& image, std::int64_t scene)
{
    using Pixel = typename Image::Pixel;
    std::mt19937 random(3);
    for (std::int32_t y = 0; y < image.height(); ++y) {
        Pixel* row = image.row(y);
        for (std::int32_t x = 0; x < image.width(); ++x) {
            const std::uint32_t cell = std::uint32_t((x / 96) * 7 + (y / 64) * 13) % 10;
            const bool centre = std::abs(x - image.width() / 2) < 48 && std::abs(y - image.height() / 2) < 32;
            if (scene == 3)
                row[x] = centre ? keyOf<Pixel>() : colourOf<Pixel>(1);
            else
                row[x] = scene == 1 ? keyOf<Pixel>() : colourOf<Pixel>(scene == 2 ? random() % 10 : cell);
        }
    }
}

void args(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1})
        for (int scene : {0, 1, 2, 3})
            b->Args({3840, 2160, threads, scene});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// The replaces keep their work from one iteration to the next: equal
// forms write the key itself, differs forms a value that is not the key,
// keyed forms test the second image, which never changes.
template <class Image>
void BM_replaceColor(benchmark::State& state)
{
    using Pixel = typename Image::Pixel;
    Scene<Image> s(state);
    paint(s.image, state.range(3));
    const RectList list(s.image.rect());
    const Pixel key = keyOf<Pixel>();
    for (auto _ : state) {
        if constexpr (sizeof(Pixel) == 1)
            benchmark::DoNotOptimize(replaceColor8(s.image, key, key, list));
        else
            benchmark::DoNotOptimize(replaceColor(s.image, key, key, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_replaceOtherColors(benchmark::State& state)
{
    Scene<ImageSource32> s(state);
    paint(s.image, state.range(3));
    const RectList list(s.image.rect());
    for (auto _ : state) {
        benchmark::DoNotOptimize(replaceOtherColors(s.image, key32, 0xFFFFFFFFu, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_replaceWhereOtherEquals(benchmark::State& state)
{
    Scene<ImageSource8> s(state);
    ImageSource32 second(s.allThreads);
    second.create(s.image.size());
    paint(second, state.range(3));
    const RectList list(s.image.rect());
    for (auto _ : state) {
        benchmark::DoNotOptimize(replaceWhereOtherEquals(s.image, key32, 7, list, second, SIMD::Point(0, 0)));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The bound searches alone.
template <class Image>
void BM_boundingRectEqualPlain(benchmark::State& state)
{
    using Pixel = typename Image::Pixel;
    Scene<Image> s(state);
    paint(s.image, state.range(3));
    const RectList list(s.image.rect());
    for (auto _ : state) {
        if constexpr (sizeof(Pixel) == 1)
            benchmark::DoNotOptimize(boundingRectEqualPlain8(s.image, key8, list));
        else
            benchmark::DoNotOptimize(boundingRectEqualPlain(s.image, key32, list));
    }
    s.count(state);
}

// Peers: memset of the image (every pixel written), two read passes (an
// OR over every word, twice) and the naive replace loop.
template <class Image>
void BM_memsetPeer(benchmark::State& state)
{
    Scene<Image> s(state);
    const std::size_t rowBytes = std::size_t(s.image.strideBytes());
    for (auto _ : state) {
        s.rows([&](std::int32_t first, std::int32_t last) {
            std::memset(s.image.row(first), 0x5A, rowBytes * std::size_t(last - first));
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

template <class Image>
void BM_twoReadPasses(benchmark::State& state)
{
    Scene<Image> s(state);
    paint(s.image, state.range(3));
    const std::size_t words = std::size_t(s.image.strideBytes()) / sizeof(std::uint64_t);
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass)
            s.rows([&](std::int32_t first, std::int32_t last) {
                const auto* p = reinterpret_cast<const std::uint64_t*>(s.image.row(first));
                std::uint64_t any = 0;
                const std::size_t n = words * std::size_t(last - first);
#pragma omp simd reduction(| : any)
                for (std::size_t i = 0; i < n; ++i)
                    any |= p[i];
                benchmark::DoNotOptimize(any);
            });
    }
    s.count(state);
}

template <class Image>
void BM_naiveLoop(benchmark::State& state)
{
    using Pixel = typename Image::Pixel;
    Scene<Image> s(state);
    paint(s.image, state.range(3));
    const Pixel key = keyOf<Pixel>();
    // The value is the key, as in BM_replaceColor, hidden from the compiler
    // so that the loop is not folded away.
    Pixel value = key;
    benchmark::DoNotOptimize(value);
    const std::int32_t w = s.image.width();
    for (auto _ : state) {
        s.rows([&](std::int32_t first, std::int32_t last) {
            for (std::int32_t y = first; y < last; ++y) {
                Pixel* d = s.image.row(y);
#pragma omp simd
                for (std::int32_t x = 0; x < w; ++x)
                    d[x] = d[x] == key ? value : d[x];
            }
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

} // namespace

BENCHMARK(RasterBench::memcpyPeer<ImageSource32>)->Name("ColorReplace/memcpy32")->Apply(args);
BENCHMARK(RasterBench::memcpyPeer<ImageSource8>)->Name("ColorReplace/memcpy8")->Apply(args);
BENCHMARK(BM_memsetPeer<ImageSource32>)->Name("ColorReplace/memset32")->Apply(args);
BENCHMARK(BM_memsetPeer<ImageSource8>)->Name("ColorReplace/memset8")->Apply(args);
BENCHMARK(BM_twoReadPasses<ImageSource32>)->Name("ColorReplace/twoReadPasses32")->Apply(args);
BENCHMARK(BM_twoReadPasses<ImageSource8>)->Name("ColorReplace/twoReadPasses8")->Apply(args);
BENCHMARK(BM_naiveLoop<ImageSource32>)->Name("ColorReplace/naiveLoop32")->Apply(args);
BENCHMARK(BM_naiveLoop<ImageSource8>)->Name("ColorReplace/naiveLoop8")->Apply(args);
BENCHMARK(BM_replaceColor<ImageSource32>)->Name("ColorReplace/replaceColor")->Apply(args);
BENCHMARK(BM_replaceColor<ImageSource8>)->Name("ColorReplace/replaceColor8")->Apply(args);
BENCHMARK(BM_replaceOtherColors)->Name("ColorReplace/replaceOtherColors")->Apply(args);
BENCHMARK(BM_replaceWhereOtherEquals)->Name("ColorReplace/replaceWhereOtherEquals")->Apply(args);
BENCHMARK(BM_boundingRectEqualPlain<ImageSource32>)->Name("ColorReplace/boundingRectEqualPlain")->Apply(args);
BENCHMARK(BM_boundingRectEqualPlain<ImageSource8>)->Name("ColorReplace/boundingRectEqualPlain8")->Apply(args);
