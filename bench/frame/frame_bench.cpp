// The main frame beside its peers: a menu update pass of 300 items through
// the frame's routing (the active child, the pane menus, its own map, the
// focused panel, the cut panel, the status bar, the application) beside
// calling the same update handler directly; CopyImageToClipboard of a 4K
// selection beside encoding the same pixels as PNG.
#include "common/property/frame_settings.h"
#include "frame_window/mainframe.h"
#include "lib/image/view_bitmap.h"
#include "main/celvane_app.h"
#include "os/clipboard/clipboard.h"
#include "support/bench_frame.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Kestrova;

// An update request that records nothing beyond its state.
struct CountingUi : CCmdUI {
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = 0;
};

MainFrame& theFrame() { return BenchSupport::benchFrame(); }

// 300 menu items: ids the frame's own map updates and ids nobody does, as
// a menu's update pass meets them.
std::vector<UINT> menuIds()
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < 300; ++i)
        ids.push_back(i % 3 == 0 ? 32818 : i % 3 == 1 ? 32995 : 40000 + i);
    return ids;
}

void BM_MenuUpdatePass_Routed(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    const std::vector<UINT> ids = menuIds();
    for (auto _ : state) {
        for (UINT id : ids) {
            CountingUi ui;
            ui.m_nID = id;
            frame.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
            benchmark::DoNotOptimize(ui.enabled);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(ids.size()));
}
BENCHMARK(BM_MenuUpdatePass_Routed);

void BM_MenuUpdatePass_Direct(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    const std::vector<UINT> ids = menuIds();
    for (auto _ : state) {
        for (UINT id : ids) {
            CountingUi ui;
            ui.m_nID = id;
            frame.OnUpdateToggleUndo(&ui);
            benchmark::DoNotOptimize(ui.enabled);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(ids.size()));
}
BENCHMARK(BM_MenuUpdatePass_Direct);

// A 3840 x 2160 image with a selection of its middle half.
ViewBitmap& selectedImage()
{
    static ViewBitmap image;
    if (!image.HasBitmap()) {
        ImgOption option;
        option.fillImage = true;
        option.fillValue = 0xFF336699u;
        image.Create(3840, 2160, &option);
        auto& pixels = image.image.source();
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.row(y)[x] = 0xFF000000u | std::uint32_t(x * 7 + y * 13);
        image.SelectRect(SIMD::Rect(960, 540, 2879, 1619), RegionReplace);
    }
    return image;
}

void BM_CopyImageToClipboard4K(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    ViewBitmap& image = selectedImage();
    for (auto _ : state)
        frame.CopyImageToClipboard(image);
}
BENCHMARK(BM_CopyImageToClipboard4K)->Unit(benchmark::kMillisecond);

void BM_PlainPngEncode4K(benchmark::State& state)
{
    ViewBitmap& image = selectedImage();
    int bits = 32;
    const QImage pixels = MainFrame::ClipboardPixels(image, bits);
    for (auto _ : state)
        benchmark::DoNotOptimize(OS::Clipboard::encodeImage(pixels, bits));
}
BENCHMARK(BM_PlainPngEncode4K)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Property::registerFrameSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theApp.m_pMainWnd = nullptr;
    return 0;
}
