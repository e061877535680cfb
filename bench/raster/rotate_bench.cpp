// Rotation types 3 (bicubic) and 1 (bilinear) of an A4 page at 600 dpi
// (4960 x 7016), ARGB and 8-bit, in place with expand and a white
// background, at 1.5 and 30 degrees, on one thread and on all workers;
// beside OpenCV's warpAffine (INTER_CUBIC with a = -0.75 or INTER_LINEAR,
// constant white border, the opposite angle sign) at equal threads.
// Arguments: type, angle in tenths of a degree, threads (0: one, 1: all),
// bytes per pixel (4 or 1).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include <benchmark/benchmark.h>
#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <random>
#include <vector>

using namespace SIMD::Raster;

namespace {

constexpr std::int32_t pageWidth = 4960;
constexpr std::int32_t pageHeight = 7016;

// A scanned page: white paper with dark strokes of varying grey.
template <class Image>
void paintPage(Image& image)
{
    std::mt19937 random(21);
    using Pixel = std::remove_reference_t<decltype(*image.source().row(0))>;
    for (std::int32_t y = 0; y < pageHeight; ++y) {
        Pixel* row = image.source().row(y);
        for (std::int32_t x = 0; x < pageWidth; ++x) {
            const bool ink = ((x / 7 + y / 11) % 13) == 0 || random() % 97 == 0;
            const std::uint32_t v = ink ? random() % 90 : 235 + random() % 21;
            row[x] = Pixel(sizeof(Pixel) == 4 ? 0xFF000000u | v * 0x010101u : v);
        }
    }
}

template <class Image>
struct PageScene {
    explicit PageScene(benchmark::State& state) : page(true), work(true)
    {
        type = std::int32_t(state.range(0));
        angle = float(state.range(1)) / 10;
        allThreads = state.range(2) != 0;
        page.create(SIMD::Size(pageWidth, pageHeight));
        page.source().setParallel(allThreads);
        paintPage(page);
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    // The page again in the work image, as the import holds it before it
    // turns it in place.
    void reset()
    {
        work.release();
        work.copyFrom(page);
        work.source().setParallel(allThreads);
    }
    void count(benchmark::State& state)
    {
        state.SetItemsProcessed(std::int64_t(state.iterations()) * work.source().width() * work.source().height());
    }
    Image page;
    Image work;
    std::int32_t type = 3;
    float angle = 0;
    bool allThreads = false;
};

void BM_rotateArgbInPlace(benchmark::State& state)
{
    PageScene<ImageARGB32> s(state);
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        rotate(s.work, s.work, s.angle, RotateType(s.type), true, 0xFFFFFFFFu);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_rotate8InPlace(benchmark::State& state)
{
    PageScene<Image8> s(state);
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        s.work.rotate8(s.work, s.angle, RotateType(s.type), true, 255);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void pageArgs(benchmark::internal::Benchmark* b)
{
    for (int type : {3, 1})
        for (int angle : {15, 300})
            for (int threads : {0, 1})
                b->Args({type, angle, threads});
}
// Lanczos-2 (type 6) of the 8-bit kernel, whose interior runs in eight-lane
// passes at AVX2.
void lanczosArgs(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1})
        b->Args({6, 30, threads});
}
BENCHMARK(BM_rotateArgbInPlace)->Apply(pageArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_rotate8InPlace)->Apply(pageArgs)->Apply(lanczosArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef CELVANE_BENCH_OPENCV
// warpAffine into the expanded size; its matrix maps source to destination
// (OpenCV inverts it), its positive angles turn counter-clockwise.
template <class Image>
void warpPage(benchmark::State& state, int cvType)
{
    PageScene<Image> s(state);
    cv::setNumThreads(s.allThreads ? SIMD::coreCount().load() : 1);
    RotationSetup setup;
    buildRotationSetup(setup, s.angle, SIMD::Size(pageWidth, pageHeight), true, pageWidth);
    const cv::Mat src(pageHeight, pageWidth, cvType, s.page.source().start(),
                      std::size_t(s.page.source().strideBytes()));
    const cv::Mat forward =
        (cv::Mat_<double>(2, 3) << setup.fwdXX, setup.fwdXY, setup.fwdTX, setup.fwdYX, setup.fwdYY, setup.fwdTY);
    const cv::Size size(setup.dstSize.width(), setup.dstSize.height());
    const int interpolation = s.type == 3 ? cv::INTER_CUBIC : cv::INTER_LINEAR;
    cv::Mat dst;
    for (auto _ : state) {
        cv::warpAffine(src, dst, forward, size, interpolation, cv::BORDER_CONSTANT, cv::Scalar::all(255));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * size.width * size.height);
    cv::setNumThreads(-1);
}

void BM_opencvWarpAffineArgb(benchmark::State& state) { warpPage<ImageARGB32>(state, CV_8UC4); }
void BM_opencvWarpAffine8(benchmark::State& state) { warpPage<Image8>(state, CV_8UC1); }
BENCHMARK(BM_opencvWarpAffineArgb)->Apply(pageArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_opencvWarpAffine8)->Apply(pageArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
