// minAtPlain8, minAtPlain and xorAtPlain (the undo path) on 4K and 8K
// images, one thread and all workers, beside memcpy of the bytes written, a
// loop the compiler vectorises and OpenCV's min and bitwise_xor.
// Arguments: width, height, threads.
#include "raster_scene.h"

#include "lib/simd/image/base/raster_operation/combine/combine_at.h"

using namespace SIMD::Raster;
using RasterBench::Scene;

namespace {

// Casting to Pixel keeps the low bits of each draw, so an 8-bit image gets the lowest byte. A
// fixed seed gives the library call and its peers the same input.
template <class Image>
void randomise(Image& image, unsigned seed)
{
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            *image.pixel(x, y) = typename Image::Pixel(random());
}

// Both images are filled from different seeds, as equal ones would make min change nothing and xor
// give all zeros. The call works in place and the image is not refilled between iterations: after
// the first, min rewrites the values already there, while xor alternates between two images, as
// 0x5A ^ 0x0F = 0x55 and 0x55 ^ 0x0F = 0x5A.
template <class Image, class Call>
void run(benchmark::State& state, Call&& call)
{
    Scene<Image> s(state);
    randomise(s.image, 1);
    randomise(s.other, 2);
    const RectList list(s.image.rect());
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(s.image, list, s.other));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_minAtPlain8(benchmark::State& state)
{
    run<ImageSource8>(state, [](ImageSource8& d, const RectList& l, const ImageSource8& s) {
        return minAtPlain8(d, l, s, SIMD::Point(0, 0));
    });
}

void BM_minAtPlain(benchmark::State& state)
{
    run<ImageSource32>(state, [](ImageSource32& d, const RectList& l, const ImageSource32& s) {
        return minAtPlain(d, l, s, SIMD::Point(0, 0));
    });
}

void BM_xorAtPlain(benchmark::State& state)
{
    run<ImageSource32>(state, [](ImageSource32& d, const RectList& l, const ImageSource32& s) {
        return xorAtPlain(d, l, s, SIMD::Point(0, 0));
    });
}

// The same combines as loops over bytes the compiler vectorises.
template <bool exclusiveOr>
void BM_vectorisedLoop(benchmark::State& state)
{
    Scene<ImageSource32> s(state);
    randomise(s.image, 1);
    randomise(s.other, 2);
    // Four bytes per pixel, as min works on each channel by itself: for 0x01FF and 0x0200 the byte
    // minimum is 0x0100, which is neither input.
    const std::size_t bytes = std::size_t(s.image.width()) * 4;
    for (auto _ : state) {
        s.rows([&](std::int32_t first, std::int32_t last) {
            for (std::int32_t y = first; y < last; ++y) {
                // __restrict promises that the two rows don't overlap, so the loop needs no
                // overlap check; it holds because image and other are separate images.
                auto* __restrict d = reinterpret_cast<std::uint8_t*>(s.image.row(y));
                const auto* __restrict o = reinterpret_cast<const std::uint8_t*>(s.other.row(y));
#pragma omp simd
                for (std::size_t i = 0; i < bytes; ++i)
                    d[i] = exclusiveOr ? std::uint8_t(d[i] ^ o[i]) : (o[i] < d[i] ? o[i] : d[i]);
            }
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

#ifdef CELVANE_BENCH_OPENCV
template <class Image, bool exclusiveOr>
void BM_opencv(benchmark::State& state)
{
    Scene<Image> s(state);
    randomise(s.image, 1);
    randomise(s.other, 2);
    // Four 8-bit channels rather than one 32-bit value, so that cv::min compares byte by byte like
    // the loop above. For xor the split makes no difference.
    const int type = sizeof(typename Image::Pixel) == 1 ? CV_8UC1 : CV_8UC4;
    cv::Mat dst = RasterBench::matOf(s.image, type), other = RasterBench::matOf(s.other, type);
    for (auto _ : state) {
        // dst is both input and output, which keeps the work in place as in run().
        if (exclusiveOr)
            cv::bitwise_xor(dst, other, dst);
        else
            cv::min(dst, other, dst);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
#endif

} // namespace

BENCHMARK(RasterBench::memcpyPeer<ImageSource32>)->Name("CombineAt/memcpy32")->Apply(RasterBench::sizes);
BENCHMARK(RasterBench::memcpyPeer<ImageSource8>)->Name("CombineAt/memcpy8")->Apply(RasterBench::sizes);
BENCHMARK(BM_minAtPlain8)->Name("CombineAt/minAtPlain8")->Apply(RasterBench::sizes);
BENCHMARK(BM_minAtPlain)->Name("CombineAt/minAtPlain")->Apply(RasterBench::sizes);
BENCHMARK(BM_xorAtPlain)->Name("CombineAt/xorAtPlain")->Apply(RasterBench::sizes);
// The loop peers exist for 32-bit images only, so the row to set beside minAtPlain8 is memcpy8
// and, where built, opencvMin8.
BENCHMARK(BM_vectorisedLoop<false>)->Name("CombineAt/vectorisedMinLoop32")->Apply(RasterBench::sizes);
BENCHMARK(BM_vectorisedLoop<true>)->Name("CombineAt/vectorisedXorLoop32")->Apply(RasterBench::sizes);
#ifdef CELVANE_BENCH_OPENCV
BENCHMARK(BM_opencv<ImageSource8, false>)->Name("CombineAt/opencvMin8")->Apply(RasterBench::sizes);
BENCHMARK(BM_opencv<ImageSource32, false>)->Name("CombineAt/opencvMin32")->Apply(RasterBench::sizes);
BENCHMARK(BM_opencv<ImageSource32, true>)->Name("CombineAt/opencvXor32")->Apply(RasterBench::sizes);
#endif
