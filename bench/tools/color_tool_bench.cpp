// The colour replace (16 keys) and the colour extraction (8 colours, width
// 2) of a 4K paint image, one thread and all workers, at every level:
// through the tool (begin, one paint step, finish with its undo step)
// beside the bare FindColorsRect plus D2DViewBitmap::AddUndo.
// Arguments: threads (0: one, 1: all workers).
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintextractcolors.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"

#include "common/property/main.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/open_mp.h"
#include "undo/undomanager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace Kestrova;

namespace {

constexpr std::int32_t w = 3840, h = 2160;

class BenchView : public D2DView {
public:
    explicit BenchView(D2DViewData* data) : D2DView(nullptr, data, false) {}
    bool UpdateImageGeometry() override { return true; }
    void Invalidate() override {}
    void Redraw() override {}
};

SIMD::Bgr24u keyColour(int i) { return SIMD::Bgr24u::fromRgb(std::uint8_t(20 + 10 * i), 40, 200); }
SIMD::Bgr24u otherColour(int i) { return SIMD::Bgr24u::fromRgb(std::uint8_t(20 + 10 * i), 200, 40); }

// A writable paint set of 4K: runs of 32 pixels of the 16 key colours and
// of unpainted 0, in random order, as a painted cel.
struct ColourSet {
    explicit ColourSet(bool allThreads) : view(&data)
    {
        undoEnabled = true;
        Property::theProp.mainSection.undoInMemory.set(true);
        transparentColor = SIMD::Bgr24u::none();
        ViewBitmap bitmap;
        ImgOption option;
        option.viewMode = 3;
        option.fillImage = true;
        option.fillValue = 0;
        bitmap.Create(std::uint32_t(w), std::uint32_t(h), &option);
        std::mt19937 random(5);
        auto& source = bitmap.image.source();
        for (std::int32_t y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes());
            for (std::int32_t x = 0; x < w; x += 32) {
                const int k = int(random() % 17);
                const std::uint32_t v = k == 16 ? 0u : ToPixelColor(keyColour(k));
                for (std::int32_t i = x; i < std::min(x + 32, w); ++i)
                    row[i] = v;
            }
        }
        data.LoadImageFromBitmap(bitmap);
        set().readOnly = false;
        set().views.insert(&view);
        SIMD::setCoreCount(allThreads ? 128 : 1);
        const auto& image = set().image.image.source();
        kept.assign(image.start(), image.start() + std::ptrdiff_t(image.strideBytes()) * image.height());
        for (int i = 0; i < 16; ++i) {
            forth[keyColour(i)] = otherColour(i);
        }
        for (int i = 0; i < 8; ++i)
            extract.insert(keyColour(2 * i));
    }
    ~ColourSet()
    {
        set().views.erase(&view);
        SIMD::setCoreCount(128);
    }
    D2DViewBitmap& set() { return data.currentSet(); }
    // The picture back and the undo history empty (not timed).
    void restore()
    {
        const auto& image = set().image.image.source();
        std::memcpy(image.start(), kept.data(), kept.size());
        set().undo.Clear(nullptr);
        set().InitUndo();
    }

    D2DViewData data{false};
    BenchView view;
    std::vector<std::uint8_t> kept;
    PaintReplaceColors::ReplaceTable forth;
    PaintExtractColors::ColorSet extract;
    std::int32_t width = 2;
};

void threads(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime(); }

// One run of the tool, as the paint view's one-shot run drives it.
void runOnce(PaintObject& tool)
{
    tool.BeginPaintOnce();
    tool.ApplyPaint();
    tool.FinishPaint();
}

// The tool that make builds over the set, attached once, run each time.
template <class Make>
void runThroughTheTool(benchmark::State& state, Make&& make)
{
    ColourSet s(state.range(0) != 0);
    CRgn region;
    const std::unique_ptr<PaintObject> tool = make(s, region);
    if (!tool->Attach(&s.view, false)) {
        state.SkipWithError("the tool was not attached");
        return;
    }
    for (auto _ : state) {
        runOnce(*tool);
        state.PauseTiming();
        s.restore();
        state.ResumeTiming();
    }
}

// The shared routine that run calls, with the undo step of its rectangle.
template <class Run>
void runBare(benchmark::State& state, Run&& run)
{
    ColourSet s(state.range(0) != 0);
    s.set().InitUndo();
    for (auto _ : state) {
        s.set().AddUndo(run(s));
        state.PauseTiming();
        s.restore();
        state.ResumeTiming();
    }
}

void BM_replace16ThroughTheTool(benchmark::State& state)
{
    runThroughTheTool(state, [](ColourSet& s, CRgn& region) {
        return std::make_unique<PaintReplaceColors>(&s.view, &s.data, &region, s.forth);
    });
}

void BM_replace16Bare(benchmark::State& state)
{
    runBare(state, [](ColourSet& s) { return PaintReplaceColors::FindColorsRect(s.set().image, s.forth); });
}

void BM_extractThroughTheTool(benchmark::State& state)
{
    runThroughTheTool(state, [](ColourSet& s, CRgn& region) {
        return std::make_unique<PaintExtractColors>(&s.view, &s.data, &region, s.extract, s.width);
    });
}

void BM_extractBare(benchmark::State& state)
{
    runBare(state, [](ColourSet& s) { return PaintExtractColors::FindColorsRect(s.set().image, s.extract, s.width); });
}

} // namespace

BENCHMARK(BM_replace16ThroughTheTool)->Apply(threads);
BENCHMARK(BM_replace16Bare)->Apply(threads);
BENCHMARK(BM_extractThroughTheTool)->Apply(threads);
BENCHMARK(BM_extractBare)->Apply(threads);
