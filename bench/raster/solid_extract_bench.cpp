// The colour extraction solidExtract on 4K images, one thread and all
// workers, with 1, 4 and 10 grow passes, beside a scalar reference (one
// ordered-set lookup per pixel, the index from an ordered map, the passes
// on one thread) and memcpy of the bytes. Every iteration starts from the
// same picture (copied in untimed).
// Scenes: flat paint (cells of 96 x 64 pixels: one in ten kept, half of the
// others of a restorable colour) and noise (pixels drawn from the same ten
// colours).
// Arguments: width, height, threads, scene (0: flat, 1: noise), passes.
#include "raster_scene.h"

#include "lib/simd/image/base/raster_operation/colors/solid_extract.h"

#include <map>
#include <set>

using namespace SIMD::Raster;
using RasterBench::Scene;

namespace {

std::uint32_t colourOf(std::uint32_t i) { return 0xFF000000u | ((i + 1) * 0x00101010u); }

// Colour 0 is kept, colours 1 to 5 restorable, 6 to 9 neither.
const std::set<std::uint32_t> keepColours = {colourOf(0)};
const std::set<std::uint32_t> restoreColours = {colourOf(1), colourOf(2), colourOf(3), colourOf(4), colourOf(5)};

struct ExtractScene : Scene<ImageSource32> {
    explicit ExtractScene(benchmark::State& state) : Scene<ImageSource32>(state)
    {
        std::mt19937 random(9);
        for (std::int32_t y = 0; y < image.height(); ++y) {
            std::uint32_t* row = other.row(y);
            for (std::int32_t x = 0; x < image.width(); ++x) {
                const std::uint32_t cell = std::uint32_t((x / 96) * 7 + (y / 64) * 13) % 10;
                row[x] = colourOf(state.range(3) == 0 ? cell : std::uint32_t(random() % 10));
            }
        }
    }
    void reset(benchmark::State& state)
    {
        state.PauseTiming();
        std::memcpy(image.start(), other.start(), std::size_t(image.byteSize()));
        state.ResumeTiming();
    }
};

void args(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1})
        for (int scene : {0, 1})
            for (int passes : {1, 4, 10})
                b->Args({3840, 2160, threads, scene, passes});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void BM_solidExtract(benchmark::State& state)
{
    ExtractScene s(state);
    const std::int32_t passes = std::int32_t(state.range(4));
    for (auto _ : state) {
        s.reset(state);
        benchmark::DoNotOptimize(solidExtract(s.image, s.image.rect(), 0u, keepColours, restoreColours, passes));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The scalar reference on one thread: the per-pixel rule, then the passes
// with the marks in the index's top bit.
void scalarExtract(ImageSource32& image, std::uint32_t clear, std::uint32_t passes)
{
    const std::int32_t w = image.width(), h = image.height();
    std::map<std::uint32_t, std::uint32_t> indexOf;
    std::vector<std::uint32_t> colours;
    for (std::uint32_t c : restoreColours)
        if (!keepColours.contains(c)) {
            indexOf.emplace(c, std::uint32_t(colours.size()));
            colours.push_back(c);
        }
    std::vector<std::uint32_t> index(static_cast<std::size_t>(w) * h, 0xFFFFFFFFu);
    for (std::int32_t y = 0; y < h; ++y) {
        std::uint32_t* p = image.row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            const auto found = indexOf.find(p[x]);
            if (found != indexOf.end())
                index[std::size_t(y) * w + x] = found->second;
            if (!keepColours.contains(p[x]))
                p[x] = clear;
        }
    }
    constexpr std::uint32_t mark = 0x80000000u;
    const auto restorable = [&](std::uint32_t i) { return (i & ~mark) < colours.size(); };
    const auto marked = [&](std::uint32_t i) { return i != 0xFFFFFFFFu && (i & mark) != 0; };
    std::vector<std::uint32_t> refs(static_cast<std::size_t>(w));
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        for (std::int32_t y = 0; y < h; ++y) {
            const std::uint32_t* p = image.row(y);
            std::uint32_t* m = &index[std::size_t(y) * w];
            for (std::int32_t x = 1; x < w; ++x)
                if (p[x] != p[x - 1]) {
                    if (p[x] == clear && restorable(m[x]))
                        m[x] |= mark;
                    else if (p[x - 1] == clear && restorable(m[x - 1]))
                        m[x - 1] |= mark;
                }
        }
        for (std::int32_t y = 0; y < h; ++y) {
            std::uint32_t* p = image.row(y);
            std::uint32_t* m = &index[std::size_t(y) * w];
            for (std::int32_t x = 0; x < w; ++x) {
                const std::uint32_t b = p[x];
                std::uint32_t& ref = refs[std::size_t(x)];
                if (marked(m[x])) {
                    m[x] &= ~mark;
                    p[x] = colours[m[x]];
                    if (y == 0)
                        ref = ~clear;
                } else if (y == 0) {
                    ref = b;
                } else if (b != ref) {
                    if (b == clear && restorable(m[x]))
                        p[x] = colours[m[x]];
                    else if (ref == clear && restorable(m[x - w]))
                        image.row(y - 1)[x] = colours[m[x - w] & ~mark];
                    ref = b;
                }
            }
        }
    }
}

void BM_scalarReference(benchmark::State& state)
{
    ExtractScene s(state);
    for (auto _ : state) {
        s.reset(state);
        scalarExtract(s.image, 0u, std::uint32_t(state.range(4)));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

} // namespace

BENCHMARK(RasterBench::memcpyPeer<ImageSource32>)->Name("SolidExtract/memcpy")->Apply(args);
BENCHMARK(BM_solidExtract)->Name("SolidExtract/solidExtract")->Apply(args);
BENCHMARK(BM_scalarReference)->Name("SolidExtract/scalarReference")->Apply(args);
