// The wrappers' pixel operations beside the bare raster call each forwards
// to, with the same arguments, on a 4K paint image: the flood fill of one
// large region, the copy of a whole image inside a selection mask, the
// colour-map replace with 16 keys, the RGB remap and the RGB noise; and
// UsedColors with the image's colour set cached beside walking that set.
// The wrapper adds an error frame, the choice of form and the changed flag,
// never a pass over the pixels: each pair should take the same time.
// Arguments: threads (0: one thread, 1: all workers).
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"
#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace Kestrova;
using SIMD::Raster::ImageSource32;
using SIMD::Raster::RectList;

namespace {

constexpr std::int32_t width = 3840;
constexpr std::int32_t height = 2160;

// 16 flat colours in blocks of 97 x 61 pixels, as a painted cel holds.
std::uint32_t paintColor(std::uint32_t i) { return 0xFF000000u | ((i * 0x0F1E2Du + 0x102030u) & 0x00FFFFFFu); }

void paintBlocks(ViewBitmap& w)
{
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint32_t* row = w.image.source().row(y);
        for (std::int32_t x = 0; x < width; ++x)
            row[x] = paintColor(std::uint32_t(x / 97 + (y / 61) * 7) % 16);
    }
}

struct Scene {
    explicit Scene(benchmark::State& state)
    {
        const bool allThreads = state.range(0) != 0;
        w.Create(width, height, nullptr);
        w.image.source().setParallel(allThreads);
        paintBlocks(w);
        other.create(SIMD::Size(width, height));
        std::memset(other.source().start(), 0x5A, std::size_t(other.source().byteSize()));
        state.counters["threads"] = allThreads ? SIMD::coreCount().load() : 1;
    }
    ViewBitmap w;
    SIMD::Raster::ImageARGB32 other{true};
};

void countPixels(benchmark::State& state)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 4);
}

// A selection of a few hundred rectangles and its mask image.
void selectRects(ViewBitmap& w)
{
    std::vector<RECT> rects;
    for (int i = 0; i < 300; ++i)
        rects.push_back(RECT{(i * 211) % 3600, (i * 97) % 2000, (i * 211) % 3600 + 200, (i * 97) % 2000 + 120});
    std::vector<unsigned char> bytes(32 + 16 * rects.size());
    const RGNDATAHEADER header{32, 1, std::uint32_t(rects.size()), std::uint32_t(16 * rects.size()), {}};
    std::memcpy(bytes.data(), &header, 32);
    std::memcpy(bytes.data() + 32, rects.data(), 16 * rects.size());
    w.selection.Attach(ExtCreateRegion(nullptr, std::uint32_t(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data())));
    w.maskMode = MaskModeOn;
    w.UpdateMask(SIMD::Rect());
}

// One region of one colour over the whole image, with a dot of another
// colour every 8 pixels each way for the fill to walk around.
void floodScene(ViewBitmap& w, std::uint32_t background)
{
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint32_t* row = w.image.source().row(y);
        for (std::int32_t x = 0; x < width; ++x)
            row[x] = (x % 8 == 4 && y % 8 == 4) ? 0xFF000000u : background;
    }
}

void threads(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime(); }

constexpr std::uint32_t floodA = 0xFFFFFFFFu, floodB = 0xFFFF0000u;

// Each run fills the region back with the other colour.
void BM_BucketFill(benchmark::State& state)
{
    Scene s(state);
    floodScene(s.w, floodA);
    std::uint32_t value = floodB;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.w.BucketFill(SIMD::Point(0, 0), value));
        value = value == floodA ? floodB : floodA;
    }
    countPixels(state);
}
BENCHMARK(BM_BucketFill)->Apply(threads);

void BM_BucketFillBare(benchmark::State& state)
{
    Scene s(state);
    floodScene(s.w, floodA);
    std::uint32_t value = floodB;
    const ImageSource32 none(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SIMD::Raster::solidFillWhere(s.w.image.source(), SIMD::Point(0, 0), value, none));
        value = value == floodA ? floodB : floodA;
    }
    countPixels(state);
}
BENCHMARK(BM_BucketFillBare)->Apply(threads);

void BM_CopyRectAtMasked(benchmark::State& state)
{
    Scene s(state);
    selectRects(s.w);
    const SIMD::Rect whole(0, 0, width - 1, height - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.w.CopyRectAt(whole, s.other, SIMD::Point(0, 0)));
    countPixels(state);
}
BENCHMARK(BM_CopyRectAtMasked)->Apply(threads);

void BM_CopyRectAtMaskedBare(benchmark::State& state)
{
    Scene s(state);
    selectRects(s.w);
    const SIMD::Rect whole(0, 0, width - 1, height - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(SIMD::Raster::copyAtInMask(s.w.image.source(), 0, RectList(whole), s.other.source(),
                                                            SIMD::Point(0, 0), s.w.mask.source()));
    countPixels(state);
}
BENCHMARK(BM_CopyRectAtMaskedBare)->Apply(threads);

// Each of the 16 colours takes the next one: every pixel changes each run.
std::map<std::uint32_t, std::uint32_t> sixteenKeys()
{
    std::map<std::uint32_t, std::uint32_t> colors;
    for (std::uint32_t i = 0; i < 16; ++i)
        colors[paintColor(i)] = paintColor((i + 1) % 16);
    return colors;
}

void BM_ReplaceColorMap(benchmark::State& state)
{
    Scene s(state);
    const auto colors = sixteenKeys();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.w.ReplaceColorMap(colors));
    countPixels(state);
}
BENCHMARK(BM_ReplaceColorMap)->Apply(threads);

void BM_ReplaceColorMapBare(benchmark::State& state)
{
    Scene s(state);
    const auto colors = sixteenKeys();
    const RectList area(SIMD::Rect(0, 0, width - 1, height - 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(SIMD::Raster::replaceColorMap(s.w.image.source(), colors, area));
    countPixels(state);
}
BENCHMARK(BM_ReplaceColorMapBare)->Apply(threads);

struct Curve {
    Curve()
    {
        for (int i = 0; i < 256; ++i)
            table[i] = std::uint8_t(255 - i);
    }
    std::uint8_t table[256];
};

void BM_RemapRGB(benchmark::State& state)
{
    Scene s(state);
    const Curve curve;
    for (auto _ : state) {
        s.w.RemapRGB(curve.table);
        benchmark::ClobberMemory();
    }
    countPixels(state);
}
BENCHMARK(BM_RemapRGB)->Apply(threads);

void BM_RemapRGBBare(benchmark::State& state)
{
    Scene s(state);
    const Curve curve;
    const ImageSource32 none(true);
    const std::uint8_t* t = curve.table;
    for (auto _ : state) {
        s.w.image.remap(t, t, t, t, none);
        benchmark::ClobberMemory();
    }
    countPixels(state);
}
BENCHMARK(BM_RemapRGBBare)->Apply(threads);

void BM_AddNoiseRGB(benchmark::State& state)
{
    Scene s(state);
    SIMD::Raster::seedNoiseRandom(7);
    ViewBitmap::Noise noise;
    noise.range = 24;
    for (auto _ : state) {
        s.w.AddNoiseRGB(noise);
        benchmark::ClobberMemory();
    }
    countPixels(state);
}
BENCHMARK(BM_AddNoiseRGB)->Apply(threads);

void BM_AddNoiseRGBBare(benchmark::State& state)
{
    Scene s(state);
    SIMD::Raster::seedNoiseRandom(7);
    ViewBitmap::Noise noise;
    noise.range = 24;
    const ImageSource32 none(true);
    for (auto _ : state) {
        SIMD::Raster::addNoiseBGR(s.w.image, noise, none);
        benchmark::ClobberMemory();
    }
    countPixels(state);
}
BENCHMARK(BM_AddNoiseRGBBare)->Apply(threads);

// The flat paint image's 16 colours, its colour set collected once before
// the runs.
void BM_UsedColors(benchmark::State& state)
{
    Scene s(state);
    s.w.image.colorSet();
    std::set<PaletteColor> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.w.UsedColors(out));
}
BENCHMARK(BM_UsedColors)->Arg(0)->Unit(benchmark::kNanosecond);

// Walking the cached set into the same output.
void BM_UsedColorsWalkSet(benchmark::State& state)
{
    Scene s(state);
    const std::set<std::uint32_t>& cached = s.w.image.colorSet();
    std::set<PaletteColor> out;
    for (auto _ : state) {
        out.clear();
        for (const std::uint32_t value : cached)
            if (s.w.viewModeColors.count(value) == 0)
                out.insert(
                    PaletteColor::fromRgb(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)));
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_UsedColorsWalkSet)->Arg(0)->Unit(benchmark::kNanosecond);

} // namespace
