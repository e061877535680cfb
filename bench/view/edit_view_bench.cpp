// The editing layer's routing frame: one update pass over the 31
// tool-asking and the 8 option routines with a quiet tool (nothing thrown,
// nothing reported), beside the same 39 answers from direct virtual calls
// on the tool (the option rules computed inline). The difference divided
// by 39 is what the frame adds per routine.
//
// The hover overlay of a lasso region of 10^4 rectangles on a 4K image
// (the transfer that rebuilds the outline from the tool's region, the
// region itself copied from a prepared one), beside Qt's own way from a
// QRegion of the same rectangles to a QPainterPath.
#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/render_target.h"
#include "afx/draw/rgn.h"
#include "d2d/d2dresource/d2deditview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>
#include <QPainterPath>
#include <QRegion>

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

// 100 x 100 rectangles of 20 x 10 pixels, 38 and 21 apart, over 4K.
std::vector<QRect> lassoRects()
{
    std::vector<QRect> rects;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            rects.emplace_back(x * 38, y * 21, 20, 10);
    return rects;
}

// A lasso whose shape is a prepared region; a moving one alternates with
// the same shape one pixel to the right.
class LassoTool : public ToolObject {
public:
    LassoTool(D2DView* view, D2DViewData* data) : ToolObject(view, data, nullptr)
    {
        for (int shift = 0; shift < 2; ++shift)
            for (const QRect& r : lassoRects()) {
                const int left = r.left() + shift, right = r.right() + 1 + shift;
                CRgn part;
                part.CreateRectRgn(left, r.top(), right, r.bottom() + 1);
                CRgn& shape = shapes[std::size_t(shift)];
                if (shape.GetSafeHandle() == nullptr)
                    shape.CreateRectRgn(left, r.top(), right, r.bottom() + 1);
                else
                    shape.CombineRgn(&shape, &part, RGN_OR);
            }
    }
    ToolKind GetToolKind() const override { return ToolKinds::PaintLosso; }
    bool MakeShapeRegion(CRgn& region) override
    {
        region.CreateRectRgn(0, 0, 0, 0);
        return region.CopyRgn(&shapes[moving ? (frame++ & 1) : 0]) != ERROR;
    }
    CRgn shapes[2];
    bool moving = false;
    unsigned frame = 0;
};

// The overlay of an unchanged shape (its outline kept), or of one that
// changes every frame (traced each time): range(0) is 1 for moving.
void BM_HoverOverlayLasso10k(benchmark::State& state)
{
    D2DViewData data{false};
    ViewBitmap bitmap;
    bitmap.Create(3840, 2160, nullptr);
    data.LoadImageFromBitmap(bitmap);
    data.currentSet().readOnly = false;
    D2DEditView view(nullptr, &data, false);
    auto* tool = new LassoTool(&view, &data);
    tool->moving = state.range(0) != 0;
    view.currentTool = tool;
    view.isActive = true;
    view.hovering = true;
    CBitmapRenderTarget target;
    target.createPixels(D2D1::SizeU(64, 64));
    target.BeginDraw();
    view.TransferToGpu(&target); // the device bitmaps, once
    for (auto _ : state) {
        view.TransferToGpu(&target);
        benchmark::DoNotOptimize(view.outlineGeometry.get());
    }
    target.EndDraw();
    view.currentTool = nullptr;
    delete tool;
}

void BM_QRegionToPainterPath10k(benchmark::State& state)
{
    QRegion region;
    const std::vector<QRect> rects = lassoRects();
    region.setRects(rects.data(), int(rects.size()));
    for (auto _ : state) {
        QPainterPath path;
        path.addRegion(region);
        benchmark::DoNotOptimize(path.elementCount());
    }
}

} // namespace

BENCHMARK(BM_HoverOverlayLasso10k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QRegionToPainterPath10k)->Unit(benchmark::kMicrosecond);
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
