// The editing layer's routing frame: one update pass over the 31
// tool-asking and the 8 option routines with a quiet tool (nothing thrown,
// nothing reported), beside the same 39 answers from direct virtual calls
// on the tool (the option rules computed inline). The difference divided
// by 39 is what the frame adds per routine.
#include "afx/cmd/cmd_ui.h"
#include "d2d/d2dresource/d2deditview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Kestrova;

namespace {

// An item that keeps its state and does nothing else.
class QuietUI : public CCmdUI {
public:
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = 0;
};

struct Scene {
    D2DViewData data{false};
    std::unique_ptr<D2DEditView> view;
    ToolObject* tool = nullptr;
    Scene()
    {
        ViewBitmap bitmap;
        bitmap.Create(64, 64, nullptr);
        data.LoadImageFromBitmap(bitmap);
        data.currentSet().readOnly = false;
        view = std::make_unique<D2DEditView>(nullptr, &data, false);
        tool = new ToolObject(view.get(), &data, nullptr);
        view->currentTool = tool;
    }
    ~Scene()
    {
        view->currentTool = nullptr;
        delete tool;
    }
};

// Made after the application object and gone before it.
std::unique_ptr<Scene> theScene;

Scene& scene() { return *theScene; }

void BM_UpdatePassRouted(benchmark::State& state)
{
    Scene& s = scene();
    D2DEditView& view = *s.view;
    QuietUI ui;
    const SIMD::Bgr24u black(0);
    for (auto _ : state) {
#define ROUTE(name, ...) view.name(&ui);
        D2DEDITVIEW_TOOL_UPDATES(ROUTE)
        D2DEDITVIEW_OPTION_UPDATES(ROUTE)
#undef ROUTE
        view.OnUpdateProtectTraceColor(&ui, black);
        benchmark::DoNotOptimize(ui.enabled);
    }
    state.SetItemsProcessed(state.iterations() * 39);
}

void BM_UpdatePassDirect(benchmark::State& state)
{
    Scene& s = scene();
    ToolObject* tool = s.tool;
    const D2DViewBitmap& set = s.data.currentSet();
    QuietUI ui;
    const SIMD::Bgr24u black(0);
    for (auto _ : state) {
#define CALL(name, ...) tool->name(&ui);
        D2DEDITVIEW_TOOL_UPDATES(CALL)
#undef CALL
        tool->OnUpdateProtectTraceColor(&ui, black);
        const ToolKind kind = tool->GetToolKind();
        ui.Enable((kind & 0x610000u) != 0 && kind != ToolKinds::PaintTracePen);
        ui.Enable(kind == ToolKinds::PaintTracePen);
        ui.Enable(s.view->penInRange && tool->IsPenTool());
        ui.Enable(kind == ToolKinds::PaintColorChange);
        ui.Enable(kind == ToolKinds::PaintColorChange);
        ui.Enable(set.pasteMode);
        ui.Enable(set.pasteMode);
        ui.Enable(set.pasteMode);
        benchmark::DoNotOptimize(ui.enabled);
    }
    state.SetItemsProcessed(state.iterations() * 39);
}

} // namespace

BENCHMARK(BM_UpdatePassRouted)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_UpdatePassDirect)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    theScene = std::make_unique<Scene>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theScene.reset();
    return 0;
}
