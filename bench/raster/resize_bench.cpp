// The resize entries on 4K images, 8-bit and ARGB, reduced to half size and
// enlarged to double size, and the thumbnail cases (type 3: a 4K image
// reduced to 160 x 90, and a small image enlarged into itself), on one
// thread and on all workers; beside OpenCV's resize at the same taps (no
// widening): INTER_NEAREST for type 0, INTER_LINEAR for 1, INTER_CUBIC for
// 3 (a = -0.75 against our -1), INTER_LANCZOS4 for 8, and INTER_AREA beside
// the thumbnail reduction (it reads every source pixel, so it is reported
// apart). OpenCV places pixel centres half a pixel in, so only the speed
// compares. libvips' resize widens its filter when reducing, so it is the
// peer of the enlargements only: NEAREST for type 0, LINEAR for 1, CUBIC
// (Catmull-Rom) for 5, LANCZOS2 for 6, LANCZOS3 for 7.
// Bilinear also reduces by factors that are not whole: 0.6 (taps of eight
// columns within 16 bytes) and 0.45 (within 32 bytes).
// Arguments: bytes per pixel (1 or 4), type, target (0 half, 1 double,
// 2 thumbnail, 3 in place, 4 to 0.6, 5 to 0.45), threads (0: one, 1: all
// workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/resize.h"

#include <benchmark/benchmark.h>
#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef CELVANE_BENCH_VIPS
#include <vips/vips.h>
#endif

#include <cstdint>
#include <vector>

using namespace SIMD::Raster;

namespace {

constexpr std::int32_t sourceWidth = 3840, sourceHeight = 2160;

SIMD::Size sourceSizeOf(std::int64_t target)
{
    return target == 3 ? SIMD::Size(96, 54) : SIMD::Size(sourceWidth, sourceHeight);
}

SIMD::Size targetSizeOf(std::int64_t target)
{
    switch (target) {
    case 0: return SIMD::Size(sourceWidth / 2, sourceHeight / 2);
    case 1: return SIMD::Size(sourceWidth * 2, sourceHeight * 2);
    case 4: return SIMD::Size(sourceWidth * 3 / 5, sourceHeight * 3 / 5);
    case 5: return SIMD::Size(sourceWidth * 9 / 20, sourceHeight * 9 / 20);
    default: return SIMD::Size(160, 90);
    }
}

template <class Image>
void fillScene(Image& image, const SIMD::Size& size)
{
    image.release();
    image.create(size);
    for (std::int32_t y = 0; y < size.height(); ++y) {
        auto* row = image.source().row(y);
        for (std::int32_t x = 0; x < size.width(); ++x)
            row[x] = decltype(+row[0])(std::uint32_t(x * 2654435761u) ^ std::uint32_t(y * 40503u) ^
                                       std::uint32_t((x / 16 + y / 16) * 0x01010101u));
    }
}

int threadsOf(const benchmark::State& state) { return state.range(3) != 0 ? SIMD::coreCount().load() : 1; }

template <class Image>
void resizeOurs(benchmark::State& state)
{
    const bool all = state.range(3) != 0;
    const std::int64_t target = state.range(2);
    const ResizeType type = ResizeType(state.range(1));
    Image src(all), dst(all);
    fillScene(src, sourceSizeOf(target));
    const SIMD::Size size = targetSizeOf(target);
    for (auto _ : state) {
        if (target == 3) {
            state.PauseTiming();
            fillScene(dst, sourceSizeOf(target));
            state.ResumeTiming();
            resize(dst, dst, size, type, 0.0, 0.5);
        } else {
            resize(dst, src, size, type, 0.0, 0.5);
        }
        benchmark::DoNotOptimize(dst.source().start());
    }
    state.counters["threads"] = threadsOf(state);
    state.counters["Mpx/s"] =
        benchmark::Counter(double(size.width()) * size.height() * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void resize8(benchmark::State& state) { resizeOurs<Image8>(state); }
void resize32(benchmark::State& state) { resizeOurs<ImageARGB32>(state); }

void sizes(benchmark::internal::Benchmark* b, std::int64_t kind, const std::vector<std::int64_t>& types)
{
    for (std::int64_t threads : {0, 1})
        for (std::int64_t type : types)
            for (std::int64_t target : {0, 1})
                b->Args({kind, type, target, threads});
    for (std::int64_t threads : {0, 1}) {
        b->Args({kind, 3, 2, threads});
        b->Args({kind, 3, 3, threads});
        b->Args({kind, 1, 4, threads});
        b->Args({kind, 1, 5, threads});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(resize8)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, 1, {0, 1, 3, 5, 6, 7, 8, 11}); });
BENCHMARK(resize32)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, 4, {0, 1, 3, 5, 6, 7, 8, 11}); });

#ifdef CELVANE_BENCH_OPENCV
int interpolationOf(std::int64_t type)
{
    switch (type) {
    case 0: return cv::INTER_NEAREST;
    case 1: return cv::INTER_LINEAR;
    case 3: return cv::INTER_CUBIC;
    case 8: return cv::INTER_LANCZOS4;
    default: return cv::INTER_AREA;
    }
}

void resizeOpenCv(benchmark::State& state)
{
    const int kind = state.range(0) == 1 ? CV_8UC1 : CV_8UC4;
    const std::int64_t target = state.range(2);
    const SIMD::Size from = sourceSizeOf(target), to = targetSizeOf(target);
    cv::Mat src(from.height(), from.width(), kind), dst;
    cv::randu(src, 0, 255);
    cv::setNumThreads(threadsOf(state));
    for (auto _ : state) {
        cv::resize(src, dst, cv::Size(to.width(), to.height()), 0, 0, interpolationOf(state.range(1)));
        benchmark::DoNotOptimize(dst.data);
    }
    state.counters["threads"] = threadsOf(state);
    state.counters["Mpx/s"] =
        benchmark::Counter(double(to.width()) * to.height() * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// Type 12 stands for INTER_AREA.
BENCHMARK(resizeOpenCv)->Apply([](benchmark::internal::Benchmark* b) {
    for (std::int64_t kind : {1, 4})
        for (std::int64_t threads : {0, 1}) {
            for (std::int64_t type : {0, 1, 3, 8})
                for (std::int64_t target : {0, 1})
                    b->Args({kind, type, target, threads});
            b->Args({kind, 3, 2, threads});
            b->Args({kind, 12, 2, threads});
            b->Args({kind, 3, 3, threads});
            b->Args({kind, 1, 4, threads});
            b->Args({kind, 1, 5, threads});
        }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
});
#endif

#ifdef CELVANE_BENCH_VIPS
VipsKernel vipsKernelOf(std::int64_t type)
{
    switch (type) {
    case 0: return VIPS_KERNEL_NEAREST;
    case 1: return VIPS_KERNEL_LINEAR;
    case 5: return VIPS_KERNEL_CUBIC;
    case 6: return VIPS_KERNEL_LANCZOS2;
    default: return VIPS_KERNEL_LANCZOS3;
    }
}

void resizeVips(benchmark::State& state)
{
    static const bool started = VIPS_INIT("resize_bench") == 0;
    if (!started) {
        state.SkipWithError("libvips did not start");
        return;
    }
    vips_cache_set_max(0);
    const int bands = int(state.range(0));
    const SIMD::Size from = sourceSizeOf(0), to = targetSizeOf(1);
    std::vector<std::uint8_t> pixels(std::size_t(from.width()) * from.height() * bands);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 2654435761u >> 24);
    vips_concurrency_set(threadsOf(state));
    VipsImage* in =
        vips_image_new_from_memory(pixels.data(), pixels.size(), from.width(), from.height(), bands, VIPS_FORMAT_UCHAR);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        vips_resize(in, &out, 2.0, "kernel", vipsKernelOf(state.range(1)), nullptr);
        std::size_t length = 0;
        void* memory = vips_image_write_to_memory(out, &length);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(out);
    }
    g_object_unref(in);
    state.counters["threads"] = threadsOf(state);
    state.counters["Mpx/s"] =
        benchmark::Counter(double(to.width()) * to.height() * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// Enlargements to double size only; the second argument is our type.
BENCHMARK(resizeVips)->Apply([](benchmark::internal::Benchmark* b) {
    for (std::int64_t kind : {1, 4})
        for (std::int64_t threads : {0, 1})
            for (std::int64_t type : {0, 1, 5, 6, 7})
                b->Args({kind, type, 1, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
});
#endif

} // namespace
