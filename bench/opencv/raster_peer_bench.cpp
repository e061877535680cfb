// The landed raster entries beside OpenCV doing the same work and beside the
// memory limit of the machine (memset, and a copy with streaming stores), on
// 4K and 8K 32-bit images, on one thread and on all workers. Built only when
// OpenCV is found.
// Arguments: image width, height, threads (0: one thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"

#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <vector>

using namespace SIMD::Raster;

namespace {

// A destination, a source with some transparent words, a 32-bit mask image
// (0 / all ones) and the same mask in 8 bits as OpenCV reads it, and raw
// rows of the same size.
struct Scene {
    // Arguments 0, 1 and 2 are width, height and the thread choice. Building the images lies
    // outside the timed loops, since each benchmark makes its scene before its loop.
    explicit Scene(benchmark::State& state)
        : width(std::int32_t(state.range(0))), height(std::int32_t(state.range(1))), allThreads(state.range(2) != 0),
          dst(true), src(true), mask(true)
    {
        const SIMD::Size size(width, height);
        dst.create(size);
        src.create(size);
        mask.create(size);
        mask8 = cv::Mat(height, width, CV_8UC1);
        // Width is widened to size_t before the product, so it is not computed in 32 bits: 3840 x
        // 2160 x 4 gives 33177600 bytes.
        raw.resize(std::size_t(width) * height * 4);
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint32_t* d = dst.row(y);
            std::uint32_t* s = src.row(y);
            std::uint32_t* m = mask.row(y);
            std::uint8_t* m8 = mask8.ptr<std::uint8_t>(y);
            for (std::int32_t x = 0; x < width; ++x) {
                d[x] = 0xFF102030u;
                // Blocks of 37 by 23 pixels, one in five fully zero: x = 0, y = 0 gives 0, while x
                // = 37, y = 0 gives 1 and so a varied word. The set top bit keeps alpha at 0x80 or
                // more there, so no word outside the zero blocks is transparent. The product wraps
                // as unsigned.
                s[x] = (x / 37 + y / 23) % 5 == 0 ? 0u : 0x80000000u | std::uint32_t(x * 2654435761u + y);
                // A checkerboard of 64 by 32 cells. Both widths hold an even number of cells (60
                // and 120), so exactly half of each row is on.
                const bool on = (x / 64 + y / 32) % 2 == 0;
                m[x] = on ? 0xFFFFFFFFu : 0u;
                m8[x] = on ? 255 : 0;
            }
        }
        // Copied row by row because raw is packed at width * 4 bytes a row, while an image row
        // advances by the image's own stride.
        for (std::int32_t y = 0; y < height; ++y)
            std::memcpy(raw.data() + std::size_t(y) * width * 4, src.row(y), std::size_t(width) * 4);
        if (!allThreads) {
            dst.setParallel(false);
            src.setParallel(false);
            mask.setParallel(false);
        }
        // OpenCV gets the same thread count as the project's workers, so both sides of a
        // comparison run with equal threads.
        const int threads = allThreads ? SIMD::coreCount().load() : 1;
        cv::setNumThreads(threads);
        state.counters["threads"] = threads;
    }
    // The thread count is global to OpenCV; a negative value puts its default back, so one row's
    // setting does not reach the next.
    ~Scene() { cv::setNumThreads(-1); }

    // Wraps the image's memory without copying or owning it, so writes through the Mat land in the
    // image, and the image must outlive the Mat.
    cv::Mat matOf(ImageSource32& image) { return cv::Mat(height, width, CV_8UC4, image.start(), image.strideBytes()); }
    void count(benchmark::State& state)
    {
        // Counts four bytes for each pixel of the image in every row, also where a mask leaves
        // half unwritten or the output is one byte a pixel, so the rates compare pixel for pixel.
        state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 4);
    }

    std::int32_t width, height;
    bool allThreads;
    ImageSource32 dst, src, mask;
    cv::Mat mask8;
    std::vector<std::uint8_t> raw;
};

void sizes(benchmark::internal::Benchmark* b)
{
    // Four rows for each benchmark: 4K and 8K on one thread, then both on all workers. Real time
    // is used because CPU time of the main thread would miss the work of the others.
    for (int threads : {0, 1}) {
        b->Args({3840, 2160, threads});
        b->Args({7680, 4320, threads});
    }
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// The memory limit: a copy of the same rows with streaming stores, one band
// per worker.
void BM_streamingCopy(benchmark::State& state)
{
    Scene s(state);
    const std::int32_t h = s.height;
    // Blocks of 16 bytes, four pixels each: 3840 * 4 / 16 = 960. A width that is not a multiple of
    // 4 would lose its last pixels.
    const std::size_t blocks = std::size_t(s.width) * 4 / 16;
    for (auto _ : state) {
#pragma omp parallel for schedule(static) if (s.allThreads)
        for (std::int32_t y = 0; y < h; ++y) {
            // The aligned load and the streaming store both fault unless the row starts lie on
            // 16-byte boundaries.
            const __m128i* from = reinterpret_cast<const __m128i*>(s.src.row(y));
            __m128i* to = reinterpret_cast<__m128i*>(s.dst.row(y));
            for (std::size_t i = 0; i < blocks; ++i)
                _mm_stream_si128(to + i, _mm_load_si128(from + i));
        }
        // Streaming stores are weakly ordered and wait in write-combining buffers; the fence
        // completes the calling thread's before the iteration ends.
        _mm_sfence();
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_fillPlain(benchmark::State& state)
{
    Scene s(state);
    const RectList list(s.dst.rect());
    for (auto _ : state)
        benchmark::DoNotOptimize(fillPlain(s.dst, 0xFF336699u, list));
    s.count(state);
}

void BM_cvSetTo(benchmark::State& state)
{
    Scene s(state);
    cv::Mat d = s.matOf(s.dst);
    for (auto _ : state) {
        // Channels go in memory order, lowest byte first: 99, 66, 33, FF is the word 0xFF336699
        // that fillPlain writes.
        d.setTo(cv::Scalar(0x99, 0x66, 0x33, 0xFF));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_fillPlainInMask(benchmark::State& state)
{
    Scene s(state);
    const RectList list(s.dst.rect());
    for (auto _ : state)
        benchmark::DoNotOptimize(fillPlainInMask(s.dst, 0xFF336699u, list, s.mask));
    s.count(state);
}

void BM_cvSetToMasked(benchmark::State& state)
{
    Scene s(state);
    cv::Mat d = s.matOf(s.dst);
    for (auto _ : state) {
        // OpenCV writes where the 8-bit mask is not zero, which is the same set of pixels as the
        // all-ones words of the 32-bit mask.
        d.setTo(cv::Scalar(0x99, 0x66, 0x33, 0xFF), s.mask8);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_copyAt(benchmark::State& state)
{
    Scene s(state);
    const RectList list(s.dst.rect());
    for (auto _ : state)
        benchmark::DoNotOptimize(copyAt(s.dst, 0, list, s.src, SIMD::Point(0, 0)));
    s.count(state);
}

void BM_copyAtPlainTransparent(benchmark::State& state)
{
    Scene s(state);
    const RectList list(s.dst.rect());
    for (auto _ : state)
        benchmark::DoNotOptimize(copyAtPlainTransparent(s.dst, list, s.src, SIMD::Point(0, 0)));
    s.count(state);
}

void BM_cvCopyTo(benchmark::State& state)
{
    Scene s(state);
    cv::Mat d = s.matOf(s.dst);
    const cv::Mat from = s.matOf(s.src);
    for (auto _ : state) {
        // d already has the size and type of the source, so copyTo keeps the wrapped buffer and
        // writes into dst instead of allocating.
        from.copyTo(d);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_copyAtPlainInMask(benchmark::State& state)
{
    Scene s(state);
    const RectList list(s.dst.rect());
    for (auto _ : state)
        benchmark::DoNotOptimize(copyAtPlainInMask(s.dst, list, s.src, SIMD::Point(0, 0), s.mask));
    s.count(state);
}

void BM_cvCopyToMasked(benchmark::State& state)
{
    Scene s(state);
    cv::Mat d = s.matOf(s.dst);
    const cv::Mat from = s.matOf(s.src);
    for (auto _ : state) {
        from.copyTo(d, s.mask8);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The entry is a template argument, so one body serves each load function of this signature, and
// the call is bound at compile time.
template <bool (*Entry)(ImageSource32&, const SIMD::Rect&, const RawBuffer&, const SIMD::Point&, const std::uint32_t*)>
void BM_load(benchmark::State& state)
{
    Scene s(state);
    const RawBuffer rows(s.raw.data(), s.width * 4, 4, std::uint32_t(s.raw.size()), s.width, s.height);
    const std::uint32_t zero = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Entry(s.dst, s.dst.rect(), rows, SIMD::Point(0, 0), &zero));
    s.count(state);
}

void BM_cvRawCopyTo(benchmark::State& state)
{
    Scene s(state);
    cv::Mat d = s.matOf(s.dst);
    // No step is given, so OpenCV takes the rows as packed, which is how raw was filled.
    const cv::Mat from(s.height, s.width, CV_8UC4, s.raw.data());
    for (auto _ : state) {
        from.copyTo(d);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_cvPremultiply(benchmark::State& state)
{
    Scene s(state);
    cv::Mat d = s.matOf(s.dst);
    const cv::Mat from(s.height, s.width, CV_8UC4, s.raw.data());
    for (auto _ : state) {
        // Each colour is multiplied by channel 3, the alpha; the other three are treated alike, so
        // it does not matter that they lie in B, G, R order.
        cv::cvtColor(from, d, cv::COLOR_RGBA2mRGBA);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_store8_A000(benchmark::State& state)
{
    Scene s(state);
    // Here raw is the destination, described with one byte a pixel, so the image needs only the
    // first quarter of it. The pixels come from src, so overwriting raw does not change the input.
    const RawBuffer rows(s.raw.data(), s.width, 1, std::uint32_t(s.raw.size()), s.width, s.height);
    const std::uint32_t zero = 0;
    // The rectangle is given by its last column and row, 3839 and 2159 for 4K, not by its size.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            store8_A000(rows, SIMD::Rect(0, 0, s.width - 1, s.height - 1), s.src, SIMD::Point(0, 0), &zero));
    s.count(state);
}

void BM_cvExtractInvertAlpha(benchmark::State& state)
{
    Scene s(state);
    const cv::Mat from = s.matOf(s.src);
    cv::Mat alpha(s.height, s.width, CV_8UC1, s.raw.data());
    for (auto _ : state) {
        // Two passes over the plane: channel 3 is the top byte of the word, and the inversion then
        // runs in place, so alpha 0x80 ends as 0x7F and a transparent pixel as 255.
        cv::extractChannel(from, alpha, 3);
        cv::bitwise_not(alpha, alpha);
        benchmark::ClobberMemory();
    }
    s.count(state);
}

} // namespace

BENCHMARK(BM_streamingCopy)->Apply(sizes);
BENCHMARK(BM_fillPlain)->Name("BM_peer_fillPlain")->Apply(sizes);
BENCHMARK(BM_cvSetTo)->Apply(sizes);
BENCHMARK(BM_fillPlainInMask)->Apply(sizes);
BENCHMARK(BM_cvSetToMasked)->Apply(sizes);
BENCHMARK(BM_copyAt)->Apply(sizes);
BENCHMARK(BM_copyAtPlainTransparent)->Apply(sizes);
BENCHMARK(BM_cvCopyTo)->Apply(sizes);
BENCHMARK(BM_copyAtPlainInMask)->Apply(sizes);
BENCHMARK(BM_cvCopyToMasked)->Apply(sizes);
// Name replaces the template spelling that the report would otherwise show.
BENCHMARK(BM_load<load32_ARGB>)->Name("BM_load32_ARGB")->Apply(sizes);
BENCHMARK(BM_load<load32_premultiplied>)->Name("BM_load32_premultiplied")->Apply(sizes);
BENCHMARK(BM_cvRawCopyTo)->Apply(sizes);
BENCHMARK(BM_cvPremultiply)->Apply(sizes);
BENCHMARK(BM_store8_A000)->Name("BM_peer_store8_A000")->Apply(sizes);
BENCHMARK(BM_cvExtractInvertAlpha)->Apply(sizes);
