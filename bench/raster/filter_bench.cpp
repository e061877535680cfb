// The image filters on a 4K image and an A4 page at 600 dpi, 8-bit and
// ARGB, on one thread and on all workers: the Gaussian blurs (radius 3 and
// 9; ARGB at radius 3 also through the float planes), the box blurs
// (radius 20, five boxes), the unsharp mask as the scan import runs it,
// the motion blur (length 20 at 30 degrees, through the reduced copy, and
// directly at full size) and the histogram equalisation.
// Beside OpenCV at equal work and threads: GaussianBlur with ksize
// 2 x count - 1 and the same spread, blur once per box radius, filter2D
// with the motion kernel's grid (for the reduced path between two bicubic
// resizes), and LUT for the equalisation's remap; beside libvips gaussblur
// with a mask of the same taps. Pillow's BoxBlur and UnsharpMask run from
// bench/filter_pillow.py (one thread).
// Arguments: bytes per pixel (1 or 4), threads (0: one, 1: all workers),
// size (0: 4K, 1: A4), and for the Gaussians the radius. BM_GaussianMultiplyAddFloor
// times the Gaussian's multiply-adds alone, the floor under its exact rule.
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/blur/box_radii.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"
#include "lib/simd/image/class/histo_equalize.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <benchmark/benchmark.h>
#ifdef CELVANE_BENCH_OPENCV
#include "lib/simd/image/base/raster_operation/blur/motion_blur.h"
#include "lib/simd/image/base/raster_operation/blur/motion_kernel.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#ifdef CELVANE_BENCH_VIPS
#include <vips/vips.h>
#endif

#include <cmath>
#include <cstring>
#include <random>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <vector>

using namespace SIMD::Raster;

namespace {

// 4K, or an A4 page at 600 dpi.
SIMD::Size sizeOf(const benchmark::State& state)
{
    return state.range(2) == 0 ? SIMD::Size(3840, 2160) : SIMD::Size(4960, 7016);
}

// A scanned drawing: soft noise around a few tones, alpha mostly opaque.
template <class Image>
struct Scene {
    explicit Scene(benchmark::State& state) : image(true)
    {
        allThreads = state.range(1) != 0;
        image.create(sizeOf(state));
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
            for (int size : {0, 1})
                b->Args({bytes, threads, size});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void gaussianArguments(benchmark::internal::Benchmark* b)
{
    for (int bytes : {1, 4})
        for (int threads : {0, 1})
            for (int size : {0, 1})
                for (int radius : {3, 9})
                    b->Args({bytes, threads, size, radius});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The spread the Gaussian weights of radius use.
double sigmaOf(float radius) { return radius < 10.0f ? double(radius) + 0.2 : 10.2 + (double(radius) - 10.0) * 1.03; }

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
    const float radius = float(state.range(3));
    byKind(
        state, [&](Image8& i) { i.gaussianFilter8(radius, false); },
        [&](ImageARGB32& i) { i.gaussianFilter(radius, false, true); });
}
BENCHMARK(BM_Gaussian)->Apply(gaussianArguments);

// The Gaussian's multiply-adds alone, on one thread: the row and the column
// chain of every channel value of the image, 2 x count - 1 taps each (one
// multiply, the rest multiply-adds), run as eight-lane fused multiply-adds
// over sixteen independent registers with no memory traffic. No exact
// blur of the same rule can be faster on this processor; set beside
// BM_Gaussian and BM_OpenCV_GaussianBlur of the same arguments.
#if defined(__x86_64__)
[[gnu::target("avx2,fma"), gnu::noinline]] float multiplyAdds(std::int64_t blocks)
{
    __m256 acc[16];
    for (int i = 0; i < 16; ++i)
        acc[i] = _mm256_set1_ps(float(i));
    const __m256 w = _mm256_set1_ps(0.5f), v = _mm256_set1_ps(1.0f);
    for (std::int64_t n = 0; n < blocks; n += 16) {
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i)
            acc[i] = _mm256_fmadd_ps(w, acc[i], v);
    }
    __m256 total = acc[0];
    for (int i = 1; i < 16; ++i)
        total = _mm256_add_ps(total, acc[i]);
    return _mm256_cvtss_f32(total);
}

void BM_GaussianMultiplyAddFloor(benchmark::State& state)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        state.SkipWithError("no AVX2 and FMA");
        return;
    }
    GaussianBlurKernel kernel;
    kernel.build(float(state.range(3)));
    const SIMD::Size size = sizeOf(state);
    const std::int64_t values = std::int64_t(size.width()) * size.height() * state.range(0);
    const std::int64_t blocks = values * 2 * (2 * kernel.count - 1) / 8;
    for (auto _ : state) {
        std::int64_t n = blocks;
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(multiplyAdds(n));
    }
    state.counters["multiply-adds"] = double(blocks) * 8;
}
BENCHMARK(BM_GaussianMultiplyAddFloor)->Apply([](benchmark::internal::Benchmark* b) {
    for (int bytes : {1, 4})
        for (int size : {0, 1})
            for (int radius : {3, 9})
                b->Args({bytes, 0, size, radius});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
});
#endif

// The ARGB blur through the float planes (useFloat); the fifth argument is
// keepAlpha.
void BM_GaussianFloat(benchmark::State& state)
{
    const float radius = float(state.range(3));
    const bool keepAlpha = state.range(4) != 0;
    timed<ImageARGB32>(state, [&](ImageARGB32& i) { i.gaussianFilter(radius, true, keepAlpha); });
}
BENCHMARK(BM_GaussianFloat)->Apply([](benchmark::internal::Benchmark* b) {
    for (int threads : {0, 1})
        for (int size : {0, 1})
            for (int keepAlpha : {0, 1})
                b->Args({4, threads, size, 3, keepAlpha});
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

void BM_MotionDirect(benchmark::State& state)
{
    byKind(
        state, [](Image8& i) { i.motionBlurDirect8(20, 30.0f, 0, false); },
        [](ImageARGB32& i) { i.motionBlur(20, 30.0f, 0, false, true); });
}
BENCHMARK(BM_MotionDirect)->Apply([](benchmark::internal::Benchmark* b) {
    // The ARGB blur has no direct entry: 8-bit only.
    for (int threads : {0, 1})
        for (int size : {0, 1})
            b->Args({1, threads, size});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
});

void BM_Equalize(benchmark::State& state)
{
    byKind(
        state, [](Image8& i) { histoEqualize(i, false); }, [](ImageARGB32& i) { histoEqualize(i, false); });
}
BENCHMARK(BM_Equalize)->Apply(arguments);

#ifdef CELVANE_BENCH_OPENCV
template <class Run>
void timedCv(benchmark::State& state, Run run)
{
    const int type = state.range(0) == 1 ? CV_8UC1 : CV_8UC4;
    const SIMD::Size size = sizeOf(state);
    cv::Mat src(size.height(), size.width(), type), dst;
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
    const float radius = float(state.range(3));
    kernel.build(radius);
    const int ksize = 2 * kernel.count - 1;
    const double sigma = sigmaOf(radius);
    timedCv(state, [&](const cv::Mat& src, cv::Mat& dst) {
        cv::GaussianBlur(src, dst, cv::Size(ksize, ksize), sigma, sigma, cv::BORDER_REPLICATE);
    });
}
BENCHMARK(BM_OpenCV_GaussianBlur)->Apply(gaussianArguments);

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

// The motion kernel of length at 30 degrees as filter2D's grid: each run's
// taps at (dx, dy) around the anchor.
cv::Mat motionGrid(std::int32_t length)
{
    MotionBlurKernel kernel;
    kernel.build(length, 30.0f, 0, 1 << 20, false);
    cv::Mat grid = cv::Mat::zeros(kernel.maxY - kernel.minY + 1, kernel.maxX - kernel.minX + 1, CV_32F);
    for (std::uint64_t i = 0; i < kernel.runCount; ++i) {
        const MotionBlurRun& run = kernel.run(i);
        for (std::int32_t k = 0; k < run.count; ++k)
            grid.at<float>(run.dy - kernel.minY, run.dx + k - kernel.minX) = run.weights[4 * k];
    }
    return grid;
}

cv::Point anchorOf(std::int32_t length)
{
    MotionBlurKernel kernel;
    kernel.build(length, 30.0f, 0, 1 << 20, false);
    return {-kernel.minX, -kernel.minY};
}

// The direct blur of length 20 at full size.
void BM_OpenCV_MotionDirect(benchmark::State& state)
{
    const cv::Mat grid = motionGrid(20);
    const cv::Point anchor = anchorOf(20);
    timedCv(state, [&](const cv::Mat& src, cv::Mat& dst) {
        cv::filter2D(src, dst, -1, grid, anchor, 0.0, cv::BORDER_REPLICATE);
    });
}
BENCHMARK(BM_OpenCV_MotionDirect)->Apply(arguments);

// The reduced path: a bicubic resize to motionBlurScale's size, filter2D
// with the reduced length's grid, and a bicubic resize back.
void BM_OpenCV_MotionReduced(benchmark::State& state)
{
    const SIMD::Size size = sizeOf(state);
    std::int32_t reducedLength = 0;
    SIMD::Size reducedSize;
    motionBlurScale(reducedLength, reducedSize, 20, size.width(), size.height());
    const cv::Mat grid = motionGrid(reducedLength);
    const cv::Point anchor = anchorOf(reducedLength);
    timedCv(state, [&](const cv::Mat& src, cv::Mat& dst) {
        cv::Mat reduced, blurred;
        cv::resize(src, reduced, cv::Size(reducedSize.width(), reducedSize.height()), 0, 0, cv::INTER_CUBIC);
        cv::filter2D(reduced, blurred, -1, grid, anchor, 0.0, cv::BORDER_REPLICATE);
        cv::resize(blurred, dst, src.size(), 0, 0, cv::INTER_CUBIC);
    });
}
BENCHMARK(BM_OpenCV_MotionReduced)->Apply(arguments);

void BM_OpenCV_EqualizeLut(benchmark::State& state)
{
    cv::Mat table(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        table.at<std::uint8_t>(i) = std::uint8_t(255 - i);
    timedCv(state, [&](const cv::Mat& src, cv::Mat& dst) { cv::LUT(src, table, dst); });
}
BENCHMARK(BM_OpenCV_EqualizeLut)->Apply(arguments);
#endif

#ifdef CELVANE_BENCH_VIPS
// gaussblur with the same spread and a mask of the same 2 x count - 1 taps:
// min_ampl between the Gaussian's values at count - 1 and count (the mask
// width is checked and reported as "taps"), at libvips' default precision.
void BM_Vips_GaussBlur(benchmark::State& state)
{
    static const bool started = VIPS_INIT("filter_bench") == 0;
    if (!started) {
        state.SkipWithError("libvips did not start");
        return;
    }
    vips_cache_set_max(0);
    GaussianBlurKernel kernel;
    const float radius = float(state.range(3));
    kernel.build(radius);
    const double sigma = sigmaOf(radius), reach = double(kernel.count) - 0.5;
    const double minAmpl = std::exp(-reach * reach / (2.0 * sigma * sigma));
    VipsImage* mask = nullptr;
    if (vips_gaussmat(&mask, sigma, minAmpl, "separable", TRUE, nullptr) != 0) {
        state.SkipWithError("vips_gaussmat failed");
        return;
    }
    state.counters["taps"] = mask->Xsize;
    g_object_unref(mask);
    const int bands = int(state.range(0));
    const SIMD::Size size = sizeOf(state);
    std::vector<std::uint8_t> pixels(std::size_t(size.width()) * std::size_t(size.height()) * std::size_t(bands));
    std::mt19937 random(58);
    for (std::uint8_t& p : pixels)
        p = std::uint8_t(40 + random() % 160);
    const int threads = state.range(1) != 0 ? SIMD::coreCount().load() : 1;
    vips_concurrency_set(threads);
    VipsImage* in =
        vips_image_new_from_memory(pixels.data(), pixels.size(), size.width(), size.height(), bands, VIPS_FORMAT_UCHAR);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        vips_gaussblur(in, &out, sigma, "min_ampl", minAmpl, nullptr);
        std::size_t length = 0;
        void* memory = vips_image_write_to_memory(out, &length);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(out);
    }
    g_object_unref(in);
    state.counters["threads"] = threads;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size()));
}
BENCHMARK(BM_Vips_GaussBlur)->Apply(gaussianArguments);
#endif

} // namespace
