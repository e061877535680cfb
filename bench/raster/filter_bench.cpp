// The image filters on a 4K image, 8-bit and ARGB, on one thread and on all
// workers: the Gaussian blurs (radius 3 and 9), the box blurs (radius 20,
// five boxes), the unsharp mask as the scan import runs it, the motion blur
// (length 20 at 30 degrees) and the histogram equalisation. Beside OpenCV at
// equal work and threads: GaussianBlur with ksize 2 x count - 1 and the same
// spread, blur once per box radius, and LUT for the equalisation's remap.
// Arguments: bytes per pixel (1 or 4), threads (0: one, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/blur/box_radii.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"
#include "lib/simd/image/class/histo_equalize.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <benchmark/benchmark.h>
#if CELVANE_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <random>
#include <vector>

using namespace SIMD::Raster;

namespace {

constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

// A scanned drawing: soft noise around a few tones, alpha mostly opaque.
template <class Image>
struct Scene {
    explicit Scene(benchmark::State& state) : image(true)
    {
        allThreads = state.range(1) != 0;
        image.create(SIMD::Size(width, height));
        image.source().setParallel(allThreads);
        std::mt19937 random(58);
        auto* const bytes = image.source().start();
        for (std::ptrdiff_t i = 0; i < image.source().byteSize(); ++i)
            bytes[i] = std::uint8_t((i % 4 == 3 && sizeof(*image.source().row(0)) == 4) ? 255 - (random() % 2) * 80
                                                                                        : 40 + random() % 160);
        pristine.assign(bytes, bytes + image.source().byteSize());
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    void restore() { std::memcpy(image.source().start(), pristine.data(), pristine.size()); }
    Image image;
    std::vector<std::uint8_t> pristine;
    bool allThreads;
};

template <class Image, class Run>
void timed(benchmark::State& state, Run run)
{
    Scene<Image> s(state);
    for (auto _ : state) {
        state.PauseTiming();
        s.restore();
        state.ResumeTiming();
        run(s.image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(s.pristine.size()));
}

void arguments(benchmark::internal::Benchmark* b)
{
    for (int bytes : {1, 4})
        for (int threads : {0, 1})
            b->Args({bytes, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

template <class Run8, class Run32>
void byKind(benchmark::State& state, Run8 run8, Run32 run32)
{
    if (state.range(0) == 1)
        timed<Image8>(state, run8);
    else
        timed<ImageARGB32>(state, run32);
}

void BM_Gaussian(benchmark::State& state)
{
    const float radius = float(state.range(2));
    byKind(
        state, [&](Image8& i) { i.gaussianFilter8(radius, false); },
        [&](ImageARGB32& i) { i.gaussianFilter(radius, false, true); });
}
BENCHMARK(BM_Gaussian)->Apply([](benchmark::internal::Benchmark* b) {
    for (int bytes : {1, 4})
        for (int threads : {0, 1})
            for (int radius : {3, 9})
                b->Args({bytes, threads, radius});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
});

void BM_Box(benchmark::State& state)
{
    byKind(
        state, [](Image8& i) { i.boxFilter8(20.0f, 5); }, [](ImageARGB32& i) { i.boxFilter(20.0f, 5, true); });
}
BENCHMARK(BM_Box)->Apply(arguments);

void BM_Unsharp(benchmark::State& state)
{
    BlurOptions scan;
    scan.boxFromRadius = 1.0f;
    byKind(
        state, [&](Image8& i) { unsharpMask8(i, 80, 2.0f, 3, scan); },
        [&](ImageARGB32& i) { i.unsharpMask(80, 2.0f, 3, scan); });
}
BENCHMARK(BM_Unsharp)->Apply(arguments);

void BM_Motion(benchmark::State& state)
{
    byKind(
        state, [](Image8& i) { motionBlur8(i, 20, 30.0f, 0, false); },
        [](ImageARGB32& i) { i.motionBlur(20, 30.0f, 0, false, true); });
}
BENCHMARK(BM_Motion)->Apply(arguments);

void BM_Equalize(benchmark::State& state)
{
    byKind(
        state, [](Image8& i) { histoEqualize(i, false); }, [](ImageARGB32& i) { histoEqualize(i, false); });
}
BENCHMARK(BM_Equalize)->Apply(arguments);

#if CELVANE_BENCH_OPENCV
template <class Run>
void timedCv(benchmark::State& state, Run run)
{
    const int type = state.range(0) == 1 ? CV_8UC1 : CV_8UC4;
    cv::Mat src(height, width, type), dst;
    cv::randu(src, 40, 200);
    cv::setNumThreads(state.range(1) != 0 ? SIMD::coreCount().load() : 1);
    for (auto _ : state) {
        run(src, dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(src.total() * src.elemSize()));
}

void BM_OpenCV_GaussianBlur(benchmark::State& state)
{
    GaussianBlurKernel kernel;
    const float radius = float(state.range(2));
    kernel.build(radius);
    const int ksize = 2 * kernel.count - 1;
    const double sigma = radius < 10.0f ? double(radius) + 0.2 : 10.2 + (double(radius) - 10.0) * 1.03;
    timedCv(state, [&](const cv::Mat& src, cv::Mat& dst) {
        cv::GaussianBlur(src, dst, cv::Size(ksize, ksize), sigma, sigma, cv::BORDER_REPLICATE);
    });
}
BENCHMARK(BM_OpenCV_GaussianBlur)->Apply([](benchmark::internal::Benchmark* b) {
    for (int bytes : {1, 4})
        for (int threads : {0, 1})
            for (int radius : {3, 9})
                b->Args({bytes, threads, radius});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
});

void BM_OpenCV_BoxBlur(benchmark::State& state)
{
    std::vector<std::int32_t> radii;
    boxRadii(20.0f, 5, radii);
    timedCv(state, [&](const cv::Mat& src, cv::Mat& dst) {
        cv::Mat from = src;
        for (const std::int32_t r : radii) {
            cv::blur(from, dst, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
            from = dst;
        }
    });
}
BENCHMARK(BM_OpenCV_BoxBlur)->Apply(arguments);

void BM_OpenCV_EqualizeLut(benchmark::State& state)
{
    cv::Mat table(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        table.at<std::uint8_t>(i) = std::uint8_t(255 - i);
    timedCv(state, [&](const cv::Mat& src, cv::Mat& dst) { cv::LUT(src, table, dst); });
}
BENCHMARK(BM_OpenCV_EqualizeLut)->Apply(arguments);
#endif

} // namespace
