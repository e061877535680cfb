// The ARGB operations on 4K and 8K images, on one thread and on all
// workers, beside memcpy of the same bytes (the memory-bandwidth limit):
// layerOver, the whole-image and rectangle fills, the checker fill,
// premultiply and unpremultiply, premultiply beside QImage::convertToFormat
// (Qt converts on its own threads). pixman's OVER (and OVER_REVERSE of a
// solid colour) on the same pictures stands beside layerOver and the two
// whole-image fills; it composites premultiplied colour, so only the speed
// compares. Arguments: width, height, threads (0: one thread, 1: all workers).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/class/image_argb32.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

using namespace SIMD::Raster;

namespace {

// Translucent paint: flat runs of a few colours, as cel layers hold.
void paint(ImageARGB32& image, unsigned seed)
{
    // A fixed seed gives the same picture in every run, so timings of different operations stay
    // comparable.
    std::mt19937 random(seed);
    // The five colours mix the alpha cases that blending code may treat differently: fully
    // transparent, fully opaque, and partial values from 0x40 up to 0xFE, just short of opaque.
    const std::uint32_t palette[] = {0x00000000u, 0x80FF8040u, 0xFF204060u, 0x40C0C0C0u, 0xFE102030u};
    for (std::int32_t y = 0; y < image.source().height(); ++y) {
        std::uint32_t* row = image.source().row(y);
        // Goes up to the stride rather than the width, so any padding at the end of a row holds
        // defined pixels too. Whole-buffer copies then never read unset memory.
        for (std::int32_t x = 0; x < image.source().stridePixels();) {
            const std::uint32_t p = palette[random() % 5];
            // Runs are 1 to 16 pixels long and are cut off at the end of the row.
            for (std::int32_t run = 1 + std::int32_t(random() % 16); run > 0 && x < image.source().stridePixels();
                 --run)
                row[x++] = p;
        }
    }
}

// The data of one benchmark: image is the destination, other the source layer, and copy the
// untouched pixels of image. Only image is ever put back, so an operation under test must leave
// other as it is.
struct Scene {
    explicit Scene(benchmark::State& state)
        : width(std::int32_t(state.range(0))), height(std::int32_t(state.range(1))), image(true), other(true)
    {
        allThreads = state.range(2) != 0;
        image.create(SIMD::Size(width, height));
        other.create(SIMD::Size(width, height));
        // Set on the destination only; other keeps its own setting.
        image.source().setParallel(allThreads);
        paint(image, 1);
        paint(other, 2);
        std::memcpy(pristine(), image.source().start(), bytes());
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    std::size_t bytes() const { return std::size_t(image.source().byteSize()); }
    // Sizes the copy and returns it for the caller to fill. restore() reads from it, so it must
    // have been filled before the first restore.
    std::uint8_t* pristine()
    {
        copy.resize(bytes());
        return copy.data();
    }
    void restore() { std::memcpy(image.source().start(), copy.data(), bytes()); }
    // Counts the destination once per iteration, whatever else the operation reads. The rates
    // therefore compare between benchmarks, but they are not the full memory traffic.
    void count(benchmark::State& state) { state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes()); }
    // Wraps the pixels without copying them: pixman reads and writes the scene's own memory. The
    // caller must unref the result, and must not use it once the scene is gone.
    pixman_image_t* pixmanOf(ImageARGB32& from)
    {
        return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, from.source().row(0),
                                        from.source().strideBytes());
    }
    std::int32_t width, height;
    ImageARGB32 image;
    ImageARGB32 other;
    std::vector<std::uint8_t> copy;
    bool allThreads;
};

void sizes(benchmark::internal::Benchmark* b, std::initializer_list<std::int64_t> threadCases)
{
    // Both picture sizes run for each thread case. Wall time is reported because parallel work
    // also runs on threads whose CPU time the calling thread doesn't see.
    for (std::int64_t threads : threadCases) {
        b->Args({3840, 2160, threads});
        b->Args({7680, 4320, threads});
    }
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}
void threads(benchmark::internal::Benchmark* b) { sizes(b, {0, 1}); }
void oneThread(benchmark::internal::Benchmark* b) { sizes(b, {0}); }

void BM_argbMemcpy(benchmark::State& state)
{
    Scene s(state);
    const std::int32_t rows = s.height;
    const std::size_t rowBytes = std::size_t(s.image.source().strideBytes());
    for (auto _ : state) {
        // The parallel branch copies row by row with the full stride, so it moves the padding as
        // well, like the single call in the other branch.
        if (s.allThreads) {
#pragma omp parallel for schedule(static)
            for (std::int32_t y = 0; y < rows; ++y)
                std::memcpy(s.image.source().row(y), s.other.source().row(y), rowBytes);
        } else {
            std::memcpy(s.image.source().start(), s.other.source().start(), s.bytes());
        }
        benchmark::ClobberMemory();
    }
    s.count(state);
}
BENCHMARK(BM_argbMemcpy)->Apply(threads);

// Every run starts from the same pixels: the restore is outside the timing.
template <class Run>
void timed(benchmark::State& state, Scene& s, Run run)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Without it each run would work on its own last result. After one fillDstOver with opaque
        // white, for example, every pixel is opaque and the next run would have nothing left to
        // fill in.
        s.restore();
        state.ResumeTiming();
        run();
        benchmark::ClobberMemory();
    }
    s.count(state);
}

void BM_layerOver(benchmark::State& state)
{
    Scene s(state);
    timed(state, s, [&] { s.image.layerOver(s.other); });
}
BENCHMARK(BM_layerOver)->Apply(oneThread);

// pixman composites on the calling thread; on all workers each takes a band
// of rows, as the fills share theirs out.
template <class Composite>
void pixmanBands(Scene& s, Composite composite)
{
    if (!s.allThreads) {
        composite(0, s.height);
        return;
    }
    const std::int32_t parts = SIMD::coreCount().load();
#pragma omp parallel for schedule(static)
    for (std::int32_t i = 0; i < parts; ++i) {
        // The bottom of one band is the top of the next, so the bands meet without gap or overlap,
        // and the last ends at the full height. With 2160 rows and 7 parts the first two bands are
        // 0 to 308 and 308 to 617, 308 and 309 rows.
        const std::int32_t top = s.height * i / parts, bottom = s.height * (i + 1) / parts;
        composite(top, bottom - top);
    }
}

void BM_pixmanOver(benchmark::State& state)
{
    Scene s(state);
    pixman_image_t* dst = s.pixmanOf(s.image);
    pixman_image_t* src = s.pixmanOf(s.other);
    timed(state, s, [&] {
        pixmanBands(s, [&](std::int32_t top, std::int32_t rows) {
            // The band's top is given for both source and destination, so each band blends the
            // matching rows of the layer.
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, top, 0, 0, 0, top, s.width, rows);
        });
    });
    // Drops only pixman's wrappers; the pixels stay with the scene.
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_pixmanOver)->Apply(threads);

// A solid colour over (OVER) or under (OVER_REVERSE) the image.
void pixmanSolid(benchmark::State& state, pixman_op_t op, std::uint32_t colour)
{
    Scene s(state);
    pixman_image_t* dst = s.pixmanOf(s.image);
    // Widens each 8-bit channel to the 16 bits pixman takes. Multiplying by 0x101 repeats the
    // byte, so 0x80 becomes 0x8080 and 0xFF becomes exactly 0xFFFF. The fields are in the order
    // red, green, blue, alpha.
    const pixman_color_t solid = {std::uint16_t((colour >> 16 & 0xFF) * 0x101),
                                  std::uint16_t((colour >> 8 & 0xFF) * 0x101), std::uint16_t((colour & 0xFF) * 0x101),
                                  std::uint16_t((colour >> 24) * 0x101)};
    pixman_image_t* src = pixman_image_create_solid_fill(&solid);
    timed(state, s, [&] {
        pixmanBands(s, [&](std::int32_t top, std::int32_t rows) {
            // The source position stays at 0 for every band, since a solid colour is the same
            // everywhere.
            pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, top, s.width, rows);
        });
    });
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
void BM_pixmanFillSrcOver(benchmark::State& state) { pixmanSolid(state, PIXMAN_OP_OVER, 0x80336699u); }
BENCHMARK(BM_pixmanFillSrcOver)->Apply(threads);

void BM_pixmanFillDstOver(benchmark::State& state) { pixmanSolid(state, PIXMAN_OP_OVER_REVERSE, 0xFFFFFFFFu); }
BENCHMARK(BM_pixmanFillDstOver)->Apply(threads);

void BM_fillSrcOver(benchmark::State& state)
{
    Scene s(state);
    timed(state, s, [&] { s.image.fillSrcOver(0x80336699u); });
}
BENCHMARK(BM_fillSrcOver)->Apply(threads);

void BM_fillDstOver(benchmark::State& state)
{
    Scene s(state);
    timed(state, s, [&] { s.image.fillDstOver(0xFFFFFFFFu); });
}
BENCHMARK(BM_fillDstOver)->Apply(threads);

void BM_fillSrcOverRect(benchmark::State& state)
{
    Scene s(state);
    // The left edge at 3 lies 12 bytes into the row, so the fill can't begin on a 16-byte boundary
    // that the row itself may start on. The rate still counts the bytes of the whole picture.
    timed(state, s, [&] { s.image.fillSrcOver(SIMD::Rect(3, 0, s.width - 4, s.height - 1), 0x80336699u); });
}
BENCHMARK(BM_fillSrcOverRect)->Apply(threads);

// fillSrcOver and layerOver beside pixman's OVER of the same colour or
// layer, alternated in every iteration (one thread, every run from the
// same pixels): over translucent paint (scene 0) and over opaque paint
// (scene 1: the same runs with every alpha 255). Counters: the medians
// ours_ms and pixman_ms, and their ratio. Arguments: width, height, scene.
struct PairScene : Scene {
    explicit PairScene(benchmark::State& state) : Scene(state)
    {
        // The third argument picks the scene here, while the base constructor has already read it
        // as the thread choice. That is why parallel work is switched off and the counter set to 1
        // further down, for both scenes.
        if (state.range(2) == 1) {
            for (std::int32_t y = 0; y < height; ++y)
                for (std::int32_t x = 0; x < image.source().stridePixels(); ++x)
                    image.source().row(y)[x] |= 0xFF000000u;
            // The base constructor saved the translucent pixels, so the copy is taken again;
            // otherwise the first restore() would undo the change.
            std::memcpy(pristine(), image.source().start(), bytes());
        }
        image.source().setParallel(false);
        state.counters["threads"] = 1;
    }
};

double medianOf(std::vector<double> v)
{
    // Sorts its own copy, so the caller's samples keep their order. With an even count it takes
    // the upper of the two middle values: of four samples, the third smallest.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class Ours, class Peer>
void alternated(benchmark::State& state, PairScene& s, Ours ours, Peer peer)
{
    std::vector<double> oursMs, peerMs;
    for (auto _ : state) {
        // The number of samples so far decides who starts: ours in the first iteration, the peer
        // in the second, and so on. Neither side always gains or loses by running second.
        const bool oursFirst = (oursMs.size() & 1) == 0;
        for (const bool runOurs : {oursFirst, !oursFirst}) {
            // Done before the clock starts and before both runs, so each side meets the same
            // pixels with the same copy just behind it.
            s.restore();
            const auto start = std::chrono::steady_clock::now();
            runOurs ? ours() : peer();
            benchmark::ClobberMemory();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (runOurs ? oursMs : peerMs).push_back(ms);
        }
        // Only our run is reported as the iteration's time, in seconds. The library picks the
        // iteration count from it, so the benchmark takes longer in reality than the reported
        // times add up to.
        state.SetIterationTime(oursMs.back() * 1e-3);
    }
    state.counters["ours_ms"] = medianOf(oursMs);
    state.counters["pixman_ms"] = medianOf(peerMs);
    // Below 1 our code is faster: 4 ms against 8 ms gives 0.5. The check keeps a zero median from
    // being divided by.
    state.counters["ratio"] = medianOf(peerMs) > 0 ? medianOf(oursMs) / medianOf(peerMs) : 0;
}

void pairSizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t scene : {0, 1}) {
        b->Args({3840, 2160, scene});
        b->Args({7680, 4320, scene});
    }
    // Manual time is needed for the value passed to SetIterationTime to be used.
    b->ArgNames({"w", "h", "scene"})->Unit(benchmark::kMillisecond)->UseManualTime();
}

void BM_fillSrcOverBesidePixman(benchmark::State& state)
{
    PairScene s(state);
    pixman_image_t* dst = s.pixmanOf(s.image);
    // The same colour as 0x80336699 in the fill below, with each byte doubled to 16 bits; change
    // both together.
    const pixman_color_t solid = {0x3333, 0x6666, 0x9999, 0x8080};
    pixman_image_t* src = pixman_image_create_solid_fill(&solid);
    alternated(
        state, s, [&] { s.image.fillSrcOver(0x80336699u); },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, s.width, s.height); });
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_fillSrcOverBesidePixman)->Apply(pairSizes);

void BM_layerOverBesidePixman(benchmark::State& state)
{
    PairScene s(state);
    // PairScene switches off parallel work on the destination only, so the source layer is set
    // here.
    s.other.source().setParallel(false);
    pixman_image_t* dst = s.pixmanOf(s.image);
    pixman_image_t* src = s.pixmanOf(s.other);
    alternated(
        state, s, [&] { s.image.layerOver(s.other); },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, s.width, s.height); });
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_layerOverBesidePixman)->Apply(pairSizes);

void BM_fillChecker(benchmark::State& state)
{
    Scene s(state);
    timed(state, s, [&] { s.image.fillChecker(0xFFFFFFFFu, 0xFFC0C0C0u, 8); });
}
BENCHMARK(BM_fillChecker)->Apply(threads);

void BM_premultiplyPixels(benchmark::State& state)
{
    Scene s(state);
    // Works in place, so the restored pixels matter: a red of 0xFF at alpha 0x80 becomes 0x80, and
    // a second pass over it would give 0x40.
    timed(state, s, [&] { premultiplyPixels(s.image.source()); });
}
BENCHMARK(BM_premultiplyPixels)->Apply(threads);

void BM_unpremultiplyPixels(benchmark::State& state)
{
    Scene s(state);
    timed(state, s, [&] { unpremultiplyPixels(s.image.source()); });
}
BENCHMARK(BM_unpremultiplyPixels)->Apply(threads);

// Qt's conversion of the same pixels into a premultiplied image.
void BM_qtConvertToPremultiplied(benchmark::State& state)
{
    Scene s(state);
    // Wraps the saved copy without taking it over, so the scene must outlive this image. The
    // conversion writes to a new image, so nothing has to be restored between passes, but
    // allocating the result is part of the time.
    const QImage straight(s.copy.data(), s.width, s.height, s.image.source().strideBytes(), QImage::Format_ARGB32);
    for (auto _ : state) {
        QImage converted = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(converted.constBits());
    }
    s.count(state);
}
BENCHMARK(BM_qtConvertToPremultiplied)->Apply(oneThread);

} // namespace
