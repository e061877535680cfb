// The tool base's commit beside the whole rebuild it avoids: a paint
// operation that changed 64 x 64 pixels refreshes the selection mask of the
// painted colour over that rectangle only (ToolObject::CommitPaint with the
// undo capture off, so the figure is the refresh and its bookkeeping),
// beside UpdateMask over the whole 4K and 8K image. One program per
// processor level.
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"
#include "lib/image/view_bitmap.h"
#include "undo/undomanager.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Kestrova;

namespace {

constexpr std::uint32_t colours[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF808080u};

// A paint image of flat areas in a few colours with three of them keyed
// into the mask (protection on), in an image set of its own.
struct Scene {
    D2DViewData data{false};
    Scene(std::uint32_t w, std::uint32_t h)
    {
        ViewBitmap bitmap;
        bitmap.Create(w, h, nullptr);
        for (std::uint32_t y = 0; y < h; ++y) {
            std::uint32_t* row = bitmap.image.source().row(std::int32_t(y));
            for (std::uint32_t x = 0; x < w; ++x)
                row[x] = colours[(x / 97 + (y / 61) * 3) % 5];
        }
        data.LoadImageFromBitmap(bitmap);
        ViewBitmap& image = data.currentSet().image;
        image.AddSelectedColor(colours[0]);
        image.AddSelectedColor(colours[1]);
        image.AddSelectedColor(colours[2]);
        image.SetMaskMode(MaskModeOn);
    }
};

// The 4K and 8K scenes, made by main before any timing and destroyed before
// it returns, while the application object and the wrappers' thread state
// still exist.
struct Scenes {
    Scene s4{3840, 2160};
    Scene s8{7680, 4320};
};
Scenes* scenes = nullptr;

Scene& scene(int k) { return k == 8 ? scenes->s8 : scenes->s4; }

void BM_CommitMaskRefresh64(benchmark::State& state)
{
    Scene& s = scene(int(state.range(0)));
    const bool undo = undoEnabled;
    undoEnabled = false;
    ToolObject tool(nullptr, &s.data, nullptr);
    for (auto _ : state) {
        tool.paintedColors[0] = SIMD::Bgr24u(0x0000FFu); // red, keyed
        tool.dirtyRect = SIMD::Rect(1000, 700, 1063, 763);
        tool.CommitPaint();
        benchmark::DoNotOptimize(s.data.currentSet().image.mask.source().row(700));
    }
    undoEnabled = undo;
}

void BM_WholeMaskRebuild(benchmark::State& state)
{
    ViewBitmap& image = scene(int(state.range(0))).data.currentSet().image;
    for (auto _ : state) {
        image.UpdateMask(image.image.source().rect());
        benchmark::DoNotOptimize(image.mask.source().row(0));
    }
}

} // namespace

BENCHMARK(BM_CommitMaskRefresh64)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeMaskRebuild)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Scenes made;
    scenes = &made;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scenes = nullptr;
    return 0;
}
