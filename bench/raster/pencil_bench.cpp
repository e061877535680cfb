// Pencil stamping of a stroke of 10^5 points at sizes 1, 7.5 and 15, draw and erase,
// with and without a mask, on one thread and on all workers, beside a naive
// scalar stamp loop and memcpy of the touched rectangles; the rebuild of all
// sizes beside a scalar rebuild. Arguments of the stroke benchmarks: size x
// 10, form (bit 0 erase, bit 1 masked), threads (0 one, 1 all).
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/class/pen/pencil_image.h"
#include "tools/src/pencil_bitmaps/pencil_bitmap_drawing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

using namespace SIMD;
using SIMD::Raster::ImageARGB32;

namespace {

// Image coordinates run from 0 to 2047 on both axes, and the naive loop clips against this same
// value.
constexpr std::int32_t side = 2048;

// The pencil set is handed pointers to these fields, not copies, so an instance must live as long
// as the set that uses it.
struct Settings {
    std::int32_t blur = 6, minimum = 0, maximum = 16;
    Bgr24u paint = Bgr24u::fromRgb(20, 0, 0);
};

// Builds the set on the first call and returns that same object afterwards. Size and settings are
// therefore shared state: what one benchmark leaves in them, the next one finds.
PencilImages& pencils()
{
    static Settings settings;
    static std::unique_ptr<PencilImages> set = [] {
        setPencilBitmapLoader([](std::uint32_t number, PencilBitmap& bitmap) {
            auto rows = std::make_shared<std::vector<std::uint8_t>>(PencilBitmapDrawing::draw(number));
            // An empty drawing means there is no bitmap for this number, which the loader reports
            // with false.
            if (rows->empty())
                return false;
            // The raw pointer leads into the vector, so the shared pointer travels with it to keep
            // the bytes alive after the lambda returns.
            bitmap = PencilBitmap{rows->data(), 144, 144, 144, rows};
            return true;
        });
        auto s = std::make_unique<PencilImages>();
        s->init(4624, 4638, 4608, 4622, &settings.blur, &settings.minimum, &settings.maximum, &settings.paint);
        s->update();
        return s;
    }();
    return *set;
}

// A long wandering stroke: one point a pixel apart, turning slowly, kept
// inside the image.
std::vector<PointerSample> strokePoints()
{
    // The fixed seed gives every benchmark in a build the same stroke, so their times compare.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> turn(-0.2f, 0.2f), pressure(0.2f, 1.0f);
    std::vector<PointerSample> points;
    float x = side / 2.0f, y = side / 2.0f, angle = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        angle += turn(rng);
        // Cosine and sine of one angle make a step of length 1.
        x += std::cos(angle);
        y += std::sin(angle);
        // On leaving, the heading turns by about half a circle and the point is pulled back to the
        // edge: x = 2048.3 becomes 2047.
        if (x < 0 || x >= side || y < 0 || y >= side) {
            angle += 3.14159f;
            x = std::clamp(x, 0.0f, float(side - 1));
            y = std::clamp(y, 0.0f, float(side - 1));
        }
        points.emplace_back(x, y, pressure(rng));
    }
    return points;
}

// Everything costly or random is prepared here, before the timed loop starts. The constructor also
// sets the size of the shared pencil set, so a stroke benchmark needs its Scene before it stamps.
struct Scene {
    explicit Scene(benchmark::State& state) : image(true), mask(true), points(strokePoints())
    {
        image.create(Size(side, side));
        mask.create(Size(side, side));
        // Half-covered pixels give both forms work: drawing can still raise the alpha and erasing
        // can still lower it.
        std::memset(image.source().start(), 0x80, std::size_t(image.source().byteSize()));
        // A mask of all ones lets every pixel through, so a masked run pays for reading the mask
        // but stamps the same area.
        std::memset(mask.source().start(), 0xFF, std::size_t(mask.source().byteSize()));
        size = float(state.range(0)) / 10.0f;
        // Form 3 sets both flags, an erase under the mask; form 2 is a masked draw.
        erase = state.range(1) & 1;
        masked = state.range(1) & 2;
        all = state.range(2) != 0;
        pencils().setSize(size, false);
        state.counters["threads"] = all ? coreCount().load() : 1;
        state.SetLabel(std::string(erase ? "erase" : "draw") + (masked ? " masked" : ""));
    }
    ImageARGB32 image;
    ImageARGB32 mask;
    std::vector<PointerSample> points;
    float size;
    bool erase, masked, all;
};

// The worker count is global to the process. Without the restore, a one-thread run would leave 1
// behind for the benchmarks after it.
struct Threads {
    explicit Threads(bool all) : saved(coreCount().load()) { setCoreCount(all ? 128 : 1); }
    ~Threads() { setCoreCount(saved); }
    std::int32_t saved;
};

// Gives 3 x 4 x 2 = 24 runs. Wall time is used because the CPU time of the calling thread would
// miss work done by the others.
void strokeArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {10, 75, 150})
        for (int form : {0, 1, 2, 3})
            for (int threads : {0, 1})
                b->Args({size, form, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_PencilStroke(benchmark::State& state)
{
    Scene scene(state);
    // Must follow the scene, whose flag it reads.
    Threads threads(scene.all);
    PencilImages& set = pencils();
    for (auto _ : state) {
        Rect r = scene.masked ? (scene.erase ? set.eraseStrokeInMaskFixed(scene.image, scene.mask, scene.points)
                                             : set.drawStrokeInMaskFixed(scene.image, scene.mask, scene.points))
                              : (scene.erase ? set.eraseStrokeFixed(scene.image, scene.points)
                                             : set.drawStrokeFixed(scene.image, scene.points));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_PencilStroke)->Apply(strokeArgs);

// The stamp of each point picked by the set, then applied pixel by pixel.
void BM_PencilStrokeNaive(benchmark::State& state)
{
    Scene scene(state);
    PencilImages& set = pencils();
    PencilImage15x15 scratch;
    for (auto _ : state) {
        for (const PointerSample& p : scene.points) {
            Point t;
            // The call also fills t, the image position of the stamp's top left cell: cell (c, r)
            // lands on pixel (t.x() + c, t.y() + r).
            const PencilImage15x15& s = set.imageAt(scratch, t, PointF(p.x, p.y), scene.size);
            for (int r = 0; r < 15; ++r) {
                // A stamp near the border may hang over it; with t.y() = -3 the rows 0 to 2 are
                // skipped.
                const int y = t.y() + r;
                if (y < 0 || y >= side)
                    continue;
                std::uint32_t* row = scene.image.source().row(y);
                const std::uint32_t* m = scene.mask.source().row(y);
                for (int c = 0; c < 15; ++c) {
                    const int x = t.x() + c;
                    // The range test comes first because it guards m[x]. Only a mask pixel of
                    // exactly 0xFFFFFFFF lets the stamp through.
                    if (x < 0 || x >= side || (scene.masked && m[x] != 0xFFFFFFFFu))
                        continue;
                    // The stamp value b is weighed against the pixel's alpha a. With a = 0x80,
                    // erasing by 0x30 leaves alpha 0x50 and clears the colour bits; drawing 0xC0
                    // raises alpha to 0xC0 and keeps the colour, while drawing 0x40 changes
                    // nothing.
                    const std::uint32_t b = s.at(c, r), d = row[x], a = d >> 24;
                    if (scene.erase)
                        row[x] = (a == 0 || b == 0) ? d : a > b ? (a - b) << 24 : 0u;
                    else
                        row[x] = a < b ? (d & 0xFFFFFFu) | (b << 24) : d;
                }
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PencilStrokeNaive)
    ->Args({10, 0, 0})
    ->Args({75, 0, 0})
    ->Args({150, 0, 0})
    ->Args({150, 3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// memcpy of the clipped 15 x 15 squares of every point.
void BM_PencilStrokeMemcpy(benchmark::State& state)
{
    Scene scene(state);
    for (auto _ : state) {
        for (const PointerSample& p : scene.points) {
            // Both corners are inclusive, hence 7 on each side for 15 pixels. For a point at x = 3
            // the left edge -4 is clipped to 0, leaving columns 0 to 10, or 44 bytes a row.
            const Rect r =
                Rect(int(p.x) - 7, int(p.y) - 7, int(p.x) + 7, int(p.y) + 7).intersected(scene.image.source().rect());
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(scene.image.source().row(y) + r.left(), scene.mask.source().row(y) + r.left(),
                            std::size_t(r.width()) * 4);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PencilStrokeMemcpy)->Args({150, 0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// The rebuild of all 15 sizes (the blur alternates, so every size is made).
void BM_PencilUpdate(benchmark::State& state)
{
    // Static because the shared set keeps using these addresses after this function returns.
    static Settings settings;
    PencilImages& set = pencils();
    set.init(4624, 4638, 4608, 4622, &settings.blur, &settings.minimum, &settings.maximum, &settings.paint);
    const bool all = state.range(0) != 0;
    Threads threads(all);
    for (auto _ : state) {
        // The first pass goes from 6 to 3, then 9, 3 and so on, so no update meets the blur of the
        // one before.
        settings.blur = settings.blur == 3 ? 9 : 3;
        set.update();
    }
    // Read while the Threads object is alive, so it shows the count this run used.
    state.counters["threads"] = all ? coreCount().load() : 1;
}
BENCHMARK(BM_PencilUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rebuild, byte by byte.
void BM_PencilUpdateScalar(benchmark::State& state)
{
    PencilImages& set = pencils();
    std::vector<std::uint8_t> out(15 * 81 * 240);
    unsigned t = 12;
    for (auto _ : state) {
        // Changing the weight on each pass keeps the blend from being the same work with the same
        // result.
        t = t == 12 ? 36 : 12;
        // Integer division: 1280 / 255 gives a weight of 5 out of 64.
        const unsigned l = 20 * 64 / 255;
        std::size_t o = 0;
        for (int i = 0; i < 15; ++i)
            for (int k = 0; k < 81; ++k) {
                const std::uint8_t* h = set.size(i).hard_[std::size_t(k)].row(0);
                const std::uint8_t* s = set.size(i).soft_[std::size_t(k)].row(0);
                for (int b = 0; b < 240; ++b) {
                    // The two weights add up to 64, so the shift by 6 keeps the result within 0 to
                    // 255. With h = 200, s = 100 and t = 12 this gives 11600 >> 6 = 181.
                    unsigned x = (h[b] * (64 - t) + s[b] * t) >> 6;
                    // Moves the value towards 255: 181 becomes (181 x 59 + 255 x 5) >> 6 = 186,
                    // stored inverted as 69.
                    x = (x * (64 - l) + 255 * l) >> 6;
                    out[o++] = std::uint8_t(255 - x);
                }
            }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PencilUpdateScalar)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
