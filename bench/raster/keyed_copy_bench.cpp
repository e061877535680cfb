// The Plain keyed copies (8-bit and 32-bit) on 4K and 8K images, one thread
// and all workers, with 1, 2, 16 and 200 key colours, on flat paint and on
// noise, beside memcpy of the bytes written, a loop the compiler
// vectorises (one key), a per-pixel std::set loop (key sets) and OpenCV's
// compare with setTo (one key).
// Arguments: width, height, threads, key count, noise (0: flat paint).
#include "raster_scene.h"

#include "lib/simd/image/base/raster_operation/keyed/keyed_copy.h"

#include <set>

using namespace SIMD::Raster;
using RasterBench::Scene;

namespace {

// Times writes to one image that depend on the colours of a second one. The palette ties the parts
// together: paint draws the second image from its first 240 entries and keysOf takes the keys from
// its start, so key counts up to 200 name colours the painting can use. For 8-bit pixels the
// palette is the values 0 to 255; for 32-bit pixels it is 1024 random opaque colours from a fixed
// seed. The library entries, the loops and OpenCV then work on scenes painted this way.
template <class Pixel>
std::vector<Pixel> palette()
{
    std::vector<Pixel> colours;
    std::mt19937 random(11);
    for (int i = 0; colours.size() < (sizeof(Pixel) == 1 ? 256u : 1024u); ++i) {
        const Pixel c = sizeof(Pixel) == 1 ? Pixel(i) : Pixel(random() | 0xFF000000u);
        colours.push_back(c);
    }
    return colours;
}

// Flat paint: cells of 96 x 64 pixels of one palette colour; noise: every
// pixel a palette colour at random. Key colours are the first palette
// colours, so both show them.
template <class Image>
void paint(Image& image, bool noise)
{
    using Pixel = typename Image::Pixel;
    const std::vector<Pixel> colours = palette<Pixel>();
    std::mt19937 random(5);
    for (std::int32_t y = 0; y < image.height(); ++y) {
        Pixel* row = image.row(y);
        // Noise picks one of 240 colours per pixel, so with 200 keys about 83% of 8-bit pixels
        // match, and with one key about 0.4%. In flat paint the index is constant within a cell: x
        // = 200, y = 70 gives 2 * 7 + 1 * 13 = 27.
        for (std::int32_t x = 0; x < image.width(); ++x)
            row[x] = noise ? colours[random() % 240] : colours[std::size_t((x / 96) * 7 + (y / 64) * 13) % 240];
    }
}

// The count must not exceed the palette size, 256 or 1024, because the end iterator is computed
// without a check. Equal palette entries would merge in the set.
template <class Pixel>
std::set<Pixel> keysOf(std::int64_t count)
{
    const std::vector<Pixel> colours = palette<Pixel>();
    return std::set<Pixel>(colours.begin(), colours.begin() + count);
}

void keyedArgs(benchmark::internal::Benchmark* b)
{
    // Gives 2 * 2 * 4 * 2 = 32 runs. The benchmarks read the arguments by position, with the key
    // count at range(3) and noise at range(4), so the order in Args must stay as it is.
    for (int threads : {0, 1})
        for (int width : {3840, 7680})
            for (int keys : {1, 2, 16, 200})
                for (int noise : {0, 1})
                    b->Args({width, width == 3840 ? 2160 : 4320, threads, keys, noise});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// Fixes the key count at 1 but still passes it, which keeps noise at range(4) for the shared
// benchmark bodies.
void oneKeyArgs(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1})
        for (int width : {3840, 7680})
            for (int noise : {0, 1})
                b->Args({width, width == 3840 ? 2160 : 4320, threads, 1, noise});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// Leaves out the single key, which the vectorised loop covers, and so gives 24 runs.
void setLoopArgs(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1})
        for (int width : {3840, 7680})
            for (int keys : {2, 16, 200})
                for (int noise : {0, 1})
                    b->Args({width, width == 3840 ? 2160 : 4320, threads, keys, noise});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

template <class Image, bool present>
void BM_keyedPlain(benchmark::State& state)
{
    using Pixel = typename Image::Pixel;
    Scene<Image> s(state);
    // Only the image that is tested gets painted. The writes go to s.image, so the share of
    // matching pixels stays the same over the iterations.
    paint(s.other, state.range(4) != 0);
    const std::set<Pixel> keys = keysOf<Pixel>(state.range(3));
    const RectList list(s.image.rect());
    const SIMD::Point at(0, 0);
    for (auto _ : state) {
        // Both choices are compile-time constants: the pixel size selects the 32-bit or 8-bit
        // entries, and present selects between writing on the key colours and writing everywhere
        // except on them.
        if constexpr (sizeof(Pixel) == 4)
            benchmark::DoNotOptimize(present ? fillWhereOtherOnColorsPlain(s.image, 7u, list, s.other, &keys, at)
                                             : fillWhereOtherExceptColorsPlain(s.image, 7u, list, s.other, &keys, at));
        else
            benchmark::DoNotOptimize(present ? fillWhereOtherOnColorsPlain8(s.image, 7, list, s.other, &keys, at)
                                             : fillWhereOtherExceptColorsPlain8(s.image, 7, list, s.other, &keys, at));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The one-key write as a loop the compiler vectorises.
template <class Image>
void BM_vectorisedLoop(benchmark::State& state)
{
    using Pixel = typename Image::Pixel;
    Scene<Image> s(state);
    paint(s.other, state.range(4) != 0);
    // Entry 0 is also what keysOf yields for a count of 1, so this loop tests the same key as the
    // library run.
    const Pixel key = palette<Pixel>()[0], value = 7;
    const std::int32_t w = s.image.width();
    for (auto _ : state) {
        s.rows([&](std::int32_t first, std::int32_t last) {
            for (std::int32_t y = first; y < last; ++y) {
                Pixel* __restrict d = s.image.row(y);
                const Pixel* __restrict o = s.other.row(y);
#pragma omp simd
                // Every pixel is stored, with its old value where the key does not match. That
                // turns the branch into a select, which suits vector code.
                for (std::int32_t x = 0; x < w; ++x)
                    d[x] = o[x] == key ? value : d[x];
            }
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The key-set write pixel by pixel through std::set.
template <class Image>
void BM_stdSetLoop(benchmark::State& state)
{
    using Pixel = typename Image::Pixel;
    Scene<Image> s(state);
    paint(s.other, state.range(4) != 0);
    const std::set<Pixel> keys = keysOf<Pixel>(state.range(3));
    const std::int32_t w = s.image.width();
    for (auto _ : state) {
        s.rows([&](std::int32_t first, std::int32_t last) {
            for (std::int32_t y = first; y < last; ++y) {
                Pixel* d = s.image.row(y);
                const Pixel* o = s.other.row(y);
                // Each pixel costs a tree search, about eight levels for 200 keys, and the store
                // happens only on a match.
                for (std::int32_t x = 0; x < w; ++x)
                    if (keys.count(o[x]))
                        d[x] = 7;
            }
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

#ifdef CELVANE_BENCH_OPENCV
// OpenCV: compare with the key, then setTo under the comparison's mask.
template <class Image>
void BM_opencvCompareSetTo(benchmark::State& state)
{
    using Pixel = typename Image::Pixel;
    Scene<Image> s(state);
    paint(s.other, state.range(4) != 0);
    // One signed 32-bit channel makes the comparison cover the whole pixel; four 8-bit channels
    // would be compared separately.
    const int type = sizeof(Pixel) == 1 ? CV_8UC1 : CV_32SC1;
    cv::Mat dst = RasterBench::matOf(s.image, type), other = RasterBench::matOf(s.other, type), mask;
    // The key has to be read as signed to match CV_32SC1. Its alpha bits are set, so it becomes
    // negative: 0xFF000000 would turn into -16777216.
    const double key = sizeof(Pixel) == 1 ? double(palette<Pixel>()[0]) : double(std::int32_t(palette<Pixel>()[0]));
    for (auto _ : state) {
        // The mask holds 255 where the key matches and 0 elsewhere, and setTo writes where it is
        // not zero.
        cv::compare(other, cv::Scalar(key), mask, cv::CMP_EQ);
        dst.setTo(cv::Scalar(7), mask);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
#endif

} // namespace

BENCHMARK(RasterBench::memcpyPeer<ImageSource32>)->Name("KeyedCopy/memcpy32")->Apply(RasterBench::sizes);
BENCHMARK(RasterBench::memcpyPeer<ImageSource8>)->Name("KeyedCopy/memcpy8")->Apply(RasterBench::sizes);
BENCHMARK(BM_keyedPlain<ImageSource32, true>)->Name("KeyedCopy/fillWhereOtherOnColorsPlain")->Apply(keyedArgs);
// The "except" variants run with one key, while the "on colours" variants run with all four key
// counts.
BENCHMARK(BM_keyedPlain<ImageSource32, false>)->Name("KeyedCopy/fillWhereOtherExceptColorsPlain")->Apply(oneKeyArgs);
BENCHMARK(BM_keyedPlain<ImageSource8, true>)->Name("KeyedCopy/fillWhereOtherOnColorsPlain8")->Apply(keyedArgs);
BENCHMARK(BM_keyedPlain<ImageSource8, false>)->Name("KeyedCopy/fillWhereOtherExceptColorsPlain8")->Apply(oneKeyArgs);
BENCHMARK(BM_vectorisedLoop<ImageSource32>)->Name("KeyedCopy/vectorisedLoop32")->Apply(oneKeyArgs);
BENCHMARK(BM_vectorisedLoop<ImageSource8>)->Name("KeyedCopy/vectorisedLoop8")->Apply(oneKeyArgs);
BENCHMARK(BM_stdSetLoop<ImageSource32>)->Name("KeyedCopy/stdSetLoop32")->Apply(setLoopArgs);
BENCHMARK(BM_stdSetLoop<ImageSource8>)->Name("KeyedCopy/stdSetLoop8")->Apply(setLoopArgs);
#ifdef CELVANE_BENCH_OPENCV
BENCHMARK(BM_opencvCompareSetTo<ImageSource32>)->Name("KeyedCopy/opencvCompareSetTo32")->Apply(oneKeyArgs);
BENCHMARK(BM_opencvCompareSetTo<ImageSource8>)->Name("KeyedCopy/opencvCompareSetTo8")->Apply(oneKeyArgs);
#endif
