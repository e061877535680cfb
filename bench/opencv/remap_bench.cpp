// ImageARGB32::remap (B, G and R through their tables, alpha kept) beside
// OpenCV's LUT on the same 4K pixels with the same tables (alpha through the
// identity), at equal threads. Arguments: threads (0: one, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/class/image_argb32.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <cstring>
#include <random>

using namespace SIMD::Raster;

namespace {

constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

struct RemapScene {
    explicit RemapScene(benchmark::State& state) : image(true)
    {
        allThreads = state.range(0) != 0;
        image.create(SIMD::Size(width, height));
        image.source().setParallel(allThreads);
        // The fixed seed gives both benchmarks the same pixels.
        std::mt19937 random(56);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                image.source().row(y)[x] = std::uint32_t(random());
        for (int v = 0; v < 256; ++v) {
            // Inversion is its own opposite: 200 becomes 55 and then 200 again. Both benchmarks
            // work in place, so repeated iterations swap between two equally random images and
            // never settle on a constant one.
            table[v] = std::uint8_t(255 - v);
            identity[v] = std::uint8_t(v);
        }
        // This setting is global to OpenCV, so each scene sets it for its own row.
        cv::setNumThreads(allThreads ? SIMD::coreCount().load() : 1);
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    void count(benchmark::State& state)
    {
        state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 4);
    }
    ImageARGB32 image;
    std::uint8_t table[256];
    std::uint8_t identity[256];
    bool allThreads;
};

void BM_remap(benchmark::State& state)
{
    RemapScene s(state);
    // Never given a size or pixels; it only fills the last parameter of remap.
    const ImageSource32 noShield(false);
    for (auto _ : state) {
        s.image.remap(s.table, s.table, s.table, nullptr, noShield);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
BENCHMARK(BM_remap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_opencvLut(benchmark::State& state)
{
    RemapScene s(state);
    // Wraps the image's own pixels, so OpenCV changes them in place as remap does.
    cv::Mat pixels(height, width, CV_8UC4, s.image.source().start(), std::size_t(s.image.source().strideBytes()));
    cv::Mat lut(1, 256, CV_8UC4);
    // Entry v holds the result for value v in each channel. For v = 10 it is 245, 245, 245, 10, so
    // the pixel 0x0A0A0A0A becomes 0x0AF5F5F5 with its alpha kept.
    for (int v = 0; v < 256; ++v)
        lut.at<cv::Vec4b>(0, v) = cv::Vec4b(s.table[v], s.table[v], s.table[v], s.identity[v]);
    for (auto _ : state) {
        // Source and destination are the same Mat, so no buffer is allocated inside the timed
        // loop.
        cv::LUT(pixels, lut, pixels);
        benchmark::ClobberMemory();
    }
    s.count(state);
}
BENCHMARK(BM_opencvLut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
