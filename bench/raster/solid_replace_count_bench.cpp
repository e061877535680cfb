// The size-limited colour change on a 4K scan (black lines on white paper
// with 10^4 black specks of 1 to 6 pixels): the specks below 10 pixels are
// recoloured, the lines are not. One thread and all workers; beside it, when
// OpenCV is found, cv::connectedComponentsWithStats over the colour plus a
// relabelling pass, first checked to change the same pixels. Both recolour
// with the examined colour while timed, so every iteration sees the same
// scan. Arguments: width, height, threads (0: one thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/flood/solid_replace_count.h"

#include <benchmark/benchmark.h>
#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <random>

using namespace SIMD::Raster;

namespace {

constexpr std::uint32_t ink = 0xFF000000u, paper = 0xFFFFFFFFu;
constexpr std::uint64_t minimum = 0, maximum = 10;

struct ScanScene {
    explicit ScanScene(benchmark::State& state) : image(true), none(false)
    {
        const std::int32_t w = std::int32_t(state.range(0)), h = std::int32_t(state.range(1));
        image.create(SIMD::Size(w, h));
        for (std::int32_t y = 0; y < h; ++y) {
            std::uint32_t* row = image.row(y);
            for (std::int32_t x = 0; x < w; ++x)
                row[x] = (x + y / 3) % 211 < 2 || (y + x / 5) % 173 < 2 ? ink : paper;
        }
        std::mt19937 random(16);
        for (int i = 0; i < 10000; ++i) {
            const std::int32_t x = std::int32_t(random() % std::uint32_t(w - 3)),
                               y = std::int32_t(random() % std::uint32_t(h - 3));
            const std::uint32_t shape = random() % 6;
            for (std::uint32_t k = 0; k <= shape; ++k)
                *image.pixel(x + std::int32_t(k % 3), y + std::int32_t(k / 3)) = ink;
        }
        if (state.range(2) == 0)
            image.setParallel(false);
        state.counters["threads"] = state.range(2) != 0 ? SIMD::coreCount().load() : 1;
    }
    ImageSource32 image;
    ImageSource32 none;
};

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160, 0})->Args({3840, 2160, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
}

void BM_solidReplaceCount(benchmark::State& state)
{
    ScanScene s(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(solidReplaceCount(s.image, ink, ink, minimum, maximum, s.none));
}

#ifdef CELVANE_BENCH_OPENCV

// The regions of the colour labelled by OpenCV, then every pixel of a
// region of the right size recoloured.
void cvReplaceCount(ImageSource32& image, std::uint32_t newColour)
{
    const cv::Mat m(image.height(), image.width(), CV_32SC1, image.start(), image.strideBytes());
    cv::Mat binary, labels, stats, centroids;
    cv::compare(m, cv::Scalar(int(ink)), binary, cv::CMP_EQ);
    cv::connectedComponentsWithStats(binary, labels, stats, centroids, 4, CV_32S);
    for (std::int32_t y = 0; y < image.height(); ++y) {
        const std::int32_t* l = labels.ptr<std::int32_t>(y);
        std::uint32_t* row = image.row(y);
        for (std::int32_t x = 0; x < image.width(); ++x) {
            if (l[x] == 0)
                continue;
            const std::uint64_t area = std::uint64_t(stats.at<std::int32_t>(l[x], cv::CC_STAT_AREA));
            if (minimum < area && area < maximum)
                row[x] = newColour;
        }
    }
}

void BM_cvConnectedComponentsRelabel(benchmark::State& state)
{
    ScanScene s(state);
    cv::setNumThreads(state.range(2) != 0 ? SIMD::coreCount().load() : 1);
    ImageSource32 a(false), b(false);
    a.cloneImageSource(s.image);
    b.cloneImageSource(s.image);
    solidReplaceCount(a, ink, paper, minimum, maximum, s.none);
    cvReplaceCount(b, paper);
    for (std::int32_t y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), std::size_t(a.width()) * 4) != 0) {
            state.SkipWithError("OpenCV changed other pixels");
            return;
        }
    for (auto _ : state)
        cvReplaceCount(s.image, ink);
    cv::setNumThreads(-1);
}

#endif

} // namespace

BENCHMARK(BM_solidReplaceCount)->Apply(sizes);
#ifdef CELVANE_BENCH_OPENCV
BENCHMARK(BM_cvConnectedComponentsRelabel)->Apply(sizes);
#endif
