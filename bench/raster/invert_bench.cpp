// invertPlain8 and invertPlain on 4K and 8K images, one thread and all
// workers, beside memcpy of the bytes written, a loop the compiler
// vectorises and OpenCV's bitwise_not.
// Arguments: width, height, threads.
#include "raster_scene.h"

#include "lib/simd/image/base/raster_operation/invert/invert.h"

using namespace SIMD::Raster;
using RasterBench::Scene;

namespace {

// Times in-place inversion through the library entries, a hand-written loop and, when enabled,
// OpenCV. Each benchmark builds a Scene from the arguments, rewrites its image in every iteration
// and lets the scene report the amount of work. The registrations at the end put them under one
// "Invert/" prefix with the same size arguments as the memcpy baselines.
template <class Image>
void BM_invertPlain(benchmark::State& state)
{
    Scene<Image> s(state);
    const RectList list(s.image.rect());
    for (auto _ : state) {
        // The pixel size is known at compile time, so a template instance contains just the call
        // for its own image type.
        if constexpr (sizeof(typename Image::Pixel) == 1)
            benchmark::DoNotOptimize(invertPlain8(s.image, list));
        else
            benchmark::DoNotOptimize(invertPlain(s.image, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_vectorisedLoop(benchmark::State& state)
{
    Scene<ImageSource32> s(state);
    const std::int32_t w = s.image.width();
    for (auto _ : state) {
        // The callback handles rows from first up to but not including last, so neighbouring
        // ranges do not write the same row.
        s.rows([&](std::int32_t first, std::int32_t last) {
            for (std::int32_t y = first; y < last; ++y) {
                std::uint32_t* __restrict d = s.image.row(y);
#pragma omp simd
                for (std::int32_t x = 0; x < w; ++x)
                    d[x] = ~d[x];
            }
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

#ifdef CELVANE_BENCH_OPENCV
template <class Image>
void BM_opencvNot(benchmark::State& state)
{
    Scene<Image> s(state);
    // Inversion acts on bits, so viewing a 32-bit pixel as four 8-bit channels gives the same
    // result.
    cv::Mat dst = RasterBench::matOf(s.image, sizeof(typename Image::Pixel) == 1 ? CV_8UC1 : CV_8UC4);
    for (auto _ : state) {
        cv::bitwise_not(dst, dst);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
#endif

} // namespace

BENCHMARK(RasterBench::memcpyPeer<ImageSource32>)->Name("Invert/memcpy32")->Apply(RasterBench::sizes);
BENCHMARK(RasterBench::memcpyPeer<ImageSource8>)->Name("Invert/memcpy8")->Apply(RasterBench::sizes);
BENCHMARK(BM_invertPlain<ImageSource8>)->Name("Invert/invertPlain8")->Apply(RasterBench::sizes);
BENCHMARK(BM_invertPlain<ImageSource32>)->Name("Invert/invertPlain")->Apply(RasterBench::sizes);
BENCHMARK(BM_vectorisedLoop)->Name("Invert/vectorisedLoop32")->Apply(RasterBench::sizes);
#ifdef CELVANE_BENCH_OPENCV
BENCHMARK(BM_opencvNot<ImageSource8>)->Name("Invert/opencvNot8")->Apply(RasterBench::sizes);
BENCHMARK(BM_opencvNot<ImageSource32>)->Name("Invert/opencvNot32")->Apply(RasterBench::sizes);
#endif
