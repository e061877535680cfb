// The flood fills on 4K and 8K paint images (flat regions of a few hundred
// colours bounded by one-pixel lines): one large region, many small ones,
// and a comb of one-pixel teeth on both sides of a spine; one thread and all
// workers. Beside them OpenCV's floodFill (4-connected, zero tolerance) on
// the same buffers, when OpenCV is found; each peer first checks that both
// fills wrote the same pixels.
// Arguments: width, height, threads (0: one thread, 1: all workers), scene
// (0: one large region, 1: many small regions, 2: comb).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"

#include <benchmark/benchmark.h>
#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <random>
#include <vector>

using namespace SIMD::Raster;

namespace {

enum SceneKind { LargeRegion = 0, SmallRegions = 1, Comb = 2 };

constexpr std::uint32_t line32 = 0xFF000000u;
// Region colours have bit 23 clear; a fill sets it, the next fill clears it.
constexpr std::uint32_t flip32 = 0x00800000u;
constexpr std::uint8_t line8 = 0;
constexpr std::uint8_t flip8 = 0x80;

// A paint image in both pixel sizes: cells of a jittered grid in 300
// colours with one-pixel lines between them; the large-region scene joins
// the middle cells into one region around a few islands; the comb has one
// line row with teeth every other column above and below it.
struct PaintScene {
    explicit PaintScene(benchmark::State& state)
        : width(std::int32_t(state.range(0))), height(std::int32_t(state.range(1))), allThreads(state.range(2) != 0),
          kind(SceneKind(state.range(3))), image(true), image8(true), boundary(true)
    {
        const SIMD::Size size(width, height);
        image.create(size);
        image8.create(size);
        boundary.create(size);
        std::mt19937 random(42);
        std::vector<std::uint32_t> colours(300);
        for (auto& c : colours)
            c = 0xFF010101u | (std::uint32_t(random()) & 0x007F7F7Fu);
        const std::int32_t cellW = width / 40, cellH = height / 40;
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint32_t* row = image.row(y);
            std::uint8_t* row8 = image8.row(y);
            std::uint32_t* b = boundary.row(y);
            for (std::int32_t x = 0; x < width; ++x) {
                std::uint32_t p;
                if (kind == Comb) {
                    p = (y == height / 2 || x % 2 == 0) ? colours[0] : line32;
                } else {
                    // Lines wobble with the row and column, so cells differ.
                    const std::int32_t cx = (x + (y / 37) % 5) / cellW, cy = (y + (x / 41) % 5) / cellH;
                    const bool onLine = (x + (y / 37) % 5) % cellW == 0 || (y + (x / 41) % 5) % cellH == 0;
                    const bool middle = kind == LargeRegion && cx >= 5 && cx < 35 && cy >= 5 && cy < 35;
                    const bool island = middle && cx % 7 == 3 && cy % 7 == 3;
                    if (middle && !island)
                        p = colours[1];
                    else if (onLine)
                        p = line32;
                    else
                        p = colours[std::size_t(cx * 131 + cy * 17) % colours.size()];
                }
                row[x] = p;
                row8[x] = p == line32 ? line8 : std::uint8_t(1 + (p & 0x7F) % 120);
                // The boundary keeps a vertical stripe out every 500 columns.
                b[x] = x % 500 == 250 ? 0u : 0xFFFFFFFFu;
            }
        }
        if (kind == Comb)
            seeds.emplace_back(0, height / 2);
        else if (kind == LargeRegion)
            seeds.emplace_back(width / 2 + 1, height / 2 + 1);
        else
            for (std::int32_t cy = 0; cy < 40; cy += 2)
                for (std::int32_t cx = 0; cx < 40; cx += 1)
                    seeds.emplace_back(cx * cellW + cellW / 2, cy * cellH + cellH / 2);
        if (!allThreads) {
            image.setParallel(false);
            image8.setParallel(false);
            boundary.setParallel(false);
        }
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }

    // The fill value that flips the seed's colour: fills alternate, so every
    // iteration fills the same region.
    std::uint32_t flipped(const SIMD::Point& p) const { return *image.pixelAtPoint(p) ^ flip32; }
    std::uint8_t flipped8(const SIMD::Point& p) const { return std::uint8_t(*image8.pixelAtPoint(p) ^ flip8); }

    std::int32_t width, height;
    bool allThreads;
    SceneKind kind;
    ImageSource32 image;
    ImageSource8 image8;
    ImageSource32 boundary;
    std::vector<SIMD::Point> seeds;
};

void sizes(benchmark::internal::Benchmark* b)
{
    for (int scene : {LargeRegion, SmallRegions, Comb})
        for (int threads : {0, 1}) {
            b->Args({3840, 2160, threads, scene});
            b->Args({7680, 4320, threads, scene});
        }
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
}

void sizesOneThread(benchmark::internal::Benchmark* b)
{
    for (int scene : {LargeRegion, SmallRegions, Comb}) {
        b->Args({3840, 2160, 0, scene});
        b->Args({7680, 4320, 0, scene});
    }
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2);
}

void BM_solidFill(benchmark::State& state)
{
    PaintScene s(state);
    for (auto _ : state)
        for (const SIMD::Point& seed : s.seeds)
            benchmark::DoNotOptimize(solidFill(s.image, seed, s.flipped(seed)));
}

void BM_solidFill8(benchmark::State& state)
{
    PaintScene s(state);
    for (auto _ : state)
        for (const SIMD::Point& seed : s.seeds)
            benchmark::DoNotOptimize(solidFill8(s.image8, seed, s.flipped8(seed)));
}

void BM_solidFillWhere(benchmark::State& state)
{
    PaintScene s(state);
    for (auto _ : state)
        for (const SIMD::Point& seed : s.seeds)
            benchmark::DoNotOptimize(solidFillWhere(s.image, seed, s.flipped(seed), s.boundary));
}

#ifdef CELVANE_BENCH_OPENCV

cv::Mat matOf(ImageSource32& image)
{
    return cv::Mat(image.height(), image.width(), CV_32SC1, image.start(), image.strideBytes());
}
cv::Mat matOf(ImageSource8& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC1, image.start(), image.strideBytes());
}

constexpr int cvFlags = 4 | cv::FLOODFILL_FIXED_RANGE;

// The boundary as OpenCV's blocking mask with its one-pixel frame: 2 where
// the boundary is not all ones (and on the frame); the fill marks 1.
cv::Mat cvMaskOf(const ImageSource32& boundary)
{
    cv::Mat mask(boundary.height() + 2, boundary.width() + 2, CV_8UC1, cv::Scalar(2));
    for (std::int32_t y = 0; y < boundary.height(); ++y) {
        const std::uint32_t* b = boundary.row(y);
        std::uint8_t* m = mask.ptr<std::uint8_t>(y + 1) + 1;
        for (std::int32_t x = 0; x < boundary.width(); ++x)
            m[x] = b[x] == 0xFFFFFFFFu ? 0 : 2;
    }
    return mask;
}

// Clears the fill's marks inside its rectangle, so the next fill sees the
// blocking mask alone.
void clearMarks(cv::Mat& mask, const cv::Rect& r)
{
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::uint8_t* m = mask.ptr<std::uint8_t>(y + 1) + 1;
        for (int x = r.x; x < r.x + r.width; ++x)
            if (m[x] == 1)
                m[x] = 0;
    }
}

template <class Image>
bool samePixels(const Image& a, const Image& b)
{
    for (std::int32_t y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), std::size_t(a.width()) * sizeof(typename Image::Pixel)) != 0)
            return false;
    return true;
}

// Our fill and OpenCV's, once each on copies of the scene: the same pixels.
template <class Image, class Ours, class Theirs>
bool bothFillAlike(Image& image, Ours&& ours, Theirs&& theirs)
{
    Image a(false), b(false);
    a.cloneImageSource(image);
    b.cloneImageSource(image);
    ours(a);
    theirs(b);
    return samePixels(a, b);
}

void BM_cvFloodFill32(benchmark::State& state)
{
    PaintScene s(state);
    const auto ours = [&](ImageSource32& img) {
        for (const SIMD::Point& seed : s.seeds)
            solidFill(img, seed, *img.pixelAtPoint(seed) ^ flip32);
    };
    const auto theirs = [&](ImageSource32& img) {
        cv::Mat m = matOf(img);
        for (const SIMD::Point& seed : s.seeds)
            cv::floodFill(m, cv::Point(seed.x(), seed.y()), cv::Scalar(int(*img.pixelAtPoint(seed) ^ flip32)), nullptr,
                          cv::Scalar(), cv::Scalar(), cvFlags);
    };
    if (!bothFillAlike(s.image, ours, theirs)) {
        state.SkipWithError("OpenCV wrote other pixels");
        return;
    }
    for (auto _ : state)
        theirs(s.image);
}

void BM_cvFloodFill8(benchmark::State& state)
{
    PaintScene s(state);
    const auto ours = [&](ImageSource8& img) {
        for (const SIMD::Point& seed : s.seeds)
            solidFill8(img, seed, std::uint8_t(*img.pixelAtPoint(seed) ^ flip8));
    };
    const auto theirs = [&](ImageSource8& img) {
        cv::Mat m = matOf(img);
        for (const SIMD::Point& seed : s.seeds)
            cv::floodFill(m, cv::Point(seed.x(), seed.y()), cv::Scalar(*img.pixelAtPoint(seed) ^ flip8), nullptr,
                          cv::Scalar(), cv::Scalar(), cvFlags);
    };
    if (!bothFillAlike(s.image8, ours, theirs)) {
        state.SkipWithError("OpenCV wrote other pixels");
        return;
    }
    for (auto _ : state)
        theirs(s.image8);
}

void BM_cvFloodFillMasked(benchmark::State& state)
{
    PaintScene s(state);
    cv::Mat mask = cvMaskOf(s.boundary);
    const int flags = cvFlags | (1 << 8);
    const auto ours = [&](ImageSource32& img) {
        for (const SIMD::Point& seed : s.seeds)
            solidFillWhere(img, seed, *img.pixelAtPoint(seed) ^ flip32, s.boundary);
    };
    const auto theirs = [&](ImageSource32& img, bool timed) {
        cv::Mat m = matOf(img);
        for (const SIMD::Point& seed : s.seeds) {
            cv::Rect r;
            cv::floodFill(m, mask, cv::Point(seed.x(), seed.y()), cv::Scalar(int(*img.pixelAtPoint(seed) ^ flip32)), &r,
                          cv::Scalar(), cv::Scalar(), flags);
            if (timed)
                state.PauseTiming();
            clearMarks(mask, r);
            if (timed)
                state.ResumeTiming();
        }
    };
    if (!bothFillAlike(s.image, ours, [&](ImageSource32& img) { theirs(img, false); })) {
        state.SkipWithError("OpenCV wrote other pixels");
        return;
    }
    for (auto _ : state)
        theirs(s.image, true);
}

#endif

} // namespace

BENCHMARK(BM_solidFill)->Apply(sizes);
BENCHMARK(BM_solidFill8)->Apply(sizes);
BENCHMARK(BM_solidFillWhere)->Apply(sizes);
#ifdef CELVANE_BENCH_OPENCV
BENCHMARK(BM_cvFloodFill32)->Apply(sizesOneThread);
BENCHMARK(BM_cvFloodFill8)->Apply(sizesOneThread);
BENCHMARK(BM_cvFloodFillMasked)->Apply(sizesOneThread);
#endif
