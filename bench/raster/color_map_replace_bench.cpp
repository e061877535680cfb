// The in-place colour-map replace replaceColorMap on 4K images, one thread
// and all workers, with maps of 2, 16 and 200 keys, beside memcpy of the
// bytes and per-pixel loops over a std::map and a std::unordered_map.
// Scenes: flat paint (cells of 96 x 64 pixels) and noise, each drawn from a
// palette of twice as many colours as the map has keys, so that half of the
// pixels hold a key. Every key maps to itself, so each iteration does the
// same work.
// Arguments: width, height, threads, scene (0: flat, 1: noise), keys.
#include "raster_scene.h"

#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"

#include <map>
#include <unordered_map>

using namespace SIMD::Raster;
using RasterBench::Scene;

namespace {

std::uint32_t paletteColour(std::uint32_t i) { return 0xFF000000u | (i * 0x00030507u); }

void paint(ImageSource32& image, std::int64_t scene, std::uint32_t colours)
{
    std::mt19937 random(5);
    for (std::int32_t y = 0; y < image.height(); ++y) {
        std::uint32_t* row = image.row(y);
        for (std::int32_t x = 0; x < image.width(); ++x) {
            const std::uint32_t cell = std::uint32_t((x / 96) * 7 + (y / 64) * 13);
            row[x] = paletteColour((scene == 0 ? cell : std::uint32_t(random())) % colours);
        }
    }
}

ColorMap mapOf(std::uint32_t keys)
{
    ColorMap map;
    for (std::uint32_t i = 0; i < keys; ++i)
        map.emplace(paletteColour(i), paletteColour(i));
    return map;
}

struct MapScene : Scene<ImageSource32> {
    explicit MapScene(benchmark::State& state) : Scene<ImageSource32>(state), map(mapOf(std::uint32_t(state.range(4))))
    {
        paint(image, state.range(3), 2 * std::uint32_t(state.range(4)));
    }
    ColorMap map;
};

void args(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1})
        for (int scene : {0, 1})
            for (int keys : {2, 16, 200})
                b->Args({3840, 2160, threads, scene, keys});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void BM_replaceColorMap(benchmark::State& state)
{
    MapScene s(state);
    const RectList list(s.image.rect());
    for (auto _ : state) {
        benchmark::DoNotOptimize(replaceColorMap(s.image, s.map, list));
        benchmark::ClobberMemory();
    }
    s.count(state);
}

// The per-pixel loop over a map type: one lookup a pixel, the mapped colour
// written where found.
template <class Map>
void BM_mapLoop(benchmark::State& state)
{
    MapScene s(state);
    const Map map(s.map.begin(), s.map.end());
    const std::int32_t w = s.image.width();
    for (auto _ : state) {
        s.rows([&](std::int32_t first, std::int32_t last) {
            for (std::int32_t y = first; y < last; ++y) {
                std::uint32_t* d = s.image.row(y);
                for (std::int32_t x = 0; x < w; ++x) {
                    const auto found = map.find(d[x]);
                    if (found != map.end())
                        d[x] = found->second;
                }
            }
        });
        benchmark::ClobberMemory();
    }
    s.count(state);
}

} // namespace

BENCHMARK(RasterBench::memcpyPeer<ImageSource32>)->Name("ColorMapReplace/memcpy")->Apply(args);
BENCHMARK(BM_replaceColorMap)->Name("ColorMapReplace/replaceColorMap")->Apply(args);
BENCHMARK(BM_mapLoop<std::map<std::uint32_t, std::uint32_t>>)->Name("ColorMapReplace/stdMapLoop")->Apply(args);
BENCHMARK(BM_mapLoop<std::unordered_map<std::uint32_t, std::uint32_t>>)
    ->Name("ColorMapReplace/unorderedMapLoop")
    ->Apply(args);
