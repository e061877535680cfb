// What the benchmarks of the keyed copy, the combines at an offset and the
// inverts share: the 4K and 8K sizes on one thread and on all workers, an
// image pair with every page touched, memcpy of the bytes written as the
// memory-limit peer, and the OpenCV view of an image.
// Arguments of every benchmark: width, height, threads (0: one thread, 1:
// all workers), then the benchmark's own.
#pragma once

#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/image_source.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/core.hpp>
#endif

namespace RasterBench {

template <class Image>
struct Scene {
    explicit Scene(benchmark::State& state) : image(true), other(true)
    {
        const SIMD::Size size(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
        image.create(size);
        other.create(size);
        std::memset(image.start(), 0, std::size_t(image.byteSize()));
        std::memset(other.start(), 0, std::size_t(other.byteSize()));
        allThreads = state.range(2) != 0;
        if (!allThreads) {
            image.setParallel(false);
            other.setParallel(false);
        }
        threads = allThreads ? SIMD::coreCount().load() : 1;
        state.counters["threads"] = threads;
#ifdef CELVANE_BENCH_OPENCV
        cv::setNumThreads(threads);
#endif
    }
    // Bytes written: the destination's pixels.
    void count(benchmark::State& state) const
    {
        state.SetBytesProcessed(std::int64_t(state.iterations()) * image.byteSize());
    }
    // Calls body(first, last) on row bands, on one thread or all workers.
    template <class Body>
    void rows(Body&& body) const
    {
        const std::int32_t h = image.height();
        if (!allThreads) {
            body(0, h);
            return;
        }
#pragma omp parallel for schedule(static) num_threads(threads)
        for (std::int32_t part = 0; part < threads; ++part)
            body(std::int32_t(std::int64_t(h) * part / threads), std::int32_t(std::int64_t(h) * (part + 1) / threads));
    }
    Image image, other;
    bool allThreads;
    int threads;
};

template <class Image>
void memcpyPeer(benchmark::State& state)
{
    Scene<Image> s(state);
    const std::size_t rowBytes = std::size_t(s.image.strideBytes());
    for (auto _ : state) {
        s.rows([&](std::int32_t first, std::int32_t last) {
            std::memcpy(s.image.row(first), s.other.row(first), rowBytes * std::size_t(last - first));
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

inline void sizes(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1})
        for (int width : {3840, 7680})
            b->Args({width, width == 3840 ? 2160 : 4320, threads});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

#ifdef CELVANE_BENCH_OPENCV
// The image as an OpenCV matrix of its rows: channels bytes a pixel.
template <class Image>
cv::Mat matOf(const Image& image, int type)
{
    return cv::Mat(image.height(), image.width(), type, image.start(), std::size_t(image.strideBytes()));
}
#endif

} // namespace RasterBench
