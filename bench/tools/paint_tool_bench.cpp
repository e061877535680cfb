// The paint tools on 4K and 8K paint images, one thread and all workers,
// at every level: a bucket click through the tool (press, release, the
// fill and the commit with its undo capture) beside the bare BucketFill,
// the bare fill with its undo capture, and OpenCV's floodFill (4-connected,
// zero difference) when it is found; the colour change (mode 2, N = 5) of
// a 4K scan with 10^4 specks through the tool beside the bare ChangeColor;
// a 1,000-move mouse stroke of the solid brush, width 20, on 4K through the
// tool beside the stroke worker's bare calls, with the longest wait of one
// move as a counter.
// Arguments: width, height, threads (0: one, 1: all workers).
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbucket.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintcolorchange.h"
#include "document_view/tool/paint_tool/pen_tool/toolpaintpen.h"

#include "common/product/product.h"
#include "common/property/main.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/class/pen/pen_thread.h"
#include "undo/undomanager.h"

#include <benchmark/benchmark.h>
#ifdef CELVANE_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <QApplication>

#include <chrono>
#include <cstring>
#include <random>

using namespace Kestrova;

namespace {

// A view engine without a window.
class BenchView : public D2DView {
public:
    explicit BenchView(D2DViewData* data) : D2DView(nullptr, data, false) {}
    bool UpdateImageGeometry() override { return true; }
    void Invalidate() override {}
    void Redraw() override {}
};

// Two paint colours: each click fills the same area with the other one.
constexpr SIMD::Bgr24u colourA = SIMD::Bgr24u::fromRgb(200, 30, 40);
constexpr SIMD::Bgr24u colourB = SIMD::Bgr24u::fromRgb(30, 200, 40);
constexpr std::uint32_t pixelA = 0xFFC81E28u;
constexpr std::uint32_t pixelB = 0xFF1EC828u;

// An in-memory writable paint set of w x h: one large area of colour A
// inside a black frame with a few black islands, as a painted cel.
struct PaintSet {
    PaintSet(std::int32_t w, std::int32_t h, bool allThreads) : view(&data)
    {
        undoEnabled = true;
        Property::theProp.mainSection.undoInMemory.set(true);
        ViewBitmap bitmap;
        ImgOption option;
        option.viewMode = 3;
        option.fillImage = true;
        option.fillValue = pixelA;
        bitmap.Create(std::uint32_t(w), std::uint32_t(h), &option);
        auto& source = bitmap.image.source();
        for (std::int32_t y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes());
            for (std::int32_t x = 0; x < w; ++x)
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || (x % 400 < 3 && y % 300 < 200))
                    row[x] = 0xFF000000u;
        }
        data.LoadImageFromBitmap(bitmap);
        set().readOnly = false;
        set().views.insert(&view);
        SIMD::setCoreCount(allThreads ? 128 : 1);
    }
    ~PaintSet()
    {
        set().views.erase(&view);
        SIMD::setCoreCount(128);
    }
    D2DViewBitmap& set() { return data.currentSet(); }

    D2DViewData data{false};
    BenchView view;
};

void sizes(benchmark::internal::Benchmark* b)
{
    for (int threads : {0, 1}) {
        b->Args({3840, 2160, threads});
        b->Args({7680, 4320, threads});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

const SIMD::PointF seedPoint(100.5f, 100.5f);

void BM_bucketClickThroughTheTool(benchmark::State& state)
{
    PaintSet s(std::int32_t(state.range(0)), std::int32_t(state.range(1)), state.range(2) != 0);
    CRgn region;
    PaintBucket tool(&s.view, &s.data, &region);
    if (!tool.Attach(&s.view, false)) {
        state.SkipWithError("the tool was not attached");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        Property::theProp.toolOptions.paint.set(flip ? colourA : colourB);
        flip = !flip;
        tool.HandleLButtonDown(0, seedPoint, seedPoint, SIMD::PointerSample());
        tool.HandleLButtonUp(0, seedPoint, seedPoint, nullptr);
        state.PauseTiming();
        s.set().undo.Clear(nullptr);
        s.set().InitUndo();
        state.ResumeTiming();
    }
}

void BM_bareBucketFill(benchmark::State& state)
{
    PaintSet s(std::int32_t(state.range(0)), std::int32_t(state.range(1)), state.range(2) != 0);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.set().image.BucketFill(SIMD::Point(100, 100), flip ? pixelA : pixelB));
        flip = !flip;
    }
}

void BM_bareBucketFillWithUndoCapture(benchmark::State& state)
{
    PaintSet s(std::int32_t(state.range(0)), std::int32_t(state.range(1)), state.range(2) != 0);
    s.set().InitUndo();
    bool flip = false;
    for (auto _ : state) {
        const SIMD::Rect changed = s.set().image.BucketFill(SIMD::Point(100, 100), flip ? pixelA : pixelB);
        s.set().undo.addUndoStep(changed);
        flip = !flip;
        state.PauseTiming();
        s.set().undo.Clear(nullptr);
        s.set().InitUndo();
        state.ResumeTiming();
    }
}

#ifdef CELVANE_BENCH_OPENCV
void BM_cvFloodFill(benchmark::State& state)
{
    PaintSet s(std::int32_t(state.range(0)), std::int32_t(state.range(1)), state.range(2) != 0);
    auto& source = s.set().image.image.source();
    // One 32-bit channel a pixel: OpenCV fills 1- or 3-channel images.
    cv::Mat m(source.height(), source.width(), CV_32SC1, source.start(), std::size_t(source.strideBytes()));
    bool flip = false;
    for (auto _ : state) {
        const std::uint32_t v = flip ? pixelA : pixelB;
        cv::floodFill(m, cv::Point(100, 100), cv::Scalar(double(std::int32_t(v))), nullptr, cv::Scalar(), cv::Scalar(),
                      4 | cv::FLOODFILL_FIXED_RANGE);
        flip = !flip;
    }
}
BENCHMARK(BM_cvFloodFill)->Apply(sizes);
#endif

// A 4K scan: grey noise of two close greys with 10^4 specks of the key
// colour of 1 to 9 pixels, and a few large areas of the key.
constexpr std::uint32_t speckPixel = 0xFF102030u;
constexpr SIMD::Bgr24u speckColour = SIMD::Bgr24u::fromRgb(0x10, 0x20, 0x30);

void scatterSpecks(ViewBitmap& image)
{
    auto& source = image.image.source();
    const int w = source.width(), h = source.height();
    std::mt19937 random(7);
    const auto px = [&](int x, int y) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px(x, y) = (random() & 1) ? 0xFFE0E0E0u : 0xFFE8E8E8u;
    for (int i = 0; i < 10000; ++i) {
        const int x = int(random() % unsigned(w - 4)), y = int(random() % unsigned(h - 4));
        const int n = 1 + int(random() % 9);
        for (int k = 0; k < n; ++k)
            px(x + k % 3, y + k / 3) = speckPixel;
    }
    for (int y = 500; y < 900; ++y)
        for (int x = 500; x < 1500; ++x)
            px(x, y) = speckPixel;
}

void BM_colorChangeThroughTheTool(benchmark::State& state)
{
    PaintSet s(3840, 2160, state.range(0) != 0);
    scatterSpecks(s.set().image);
    Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    options.changeColorMode.set(2);
    options.changeColorPixels.set(5);
    CRgn region;
    PaintColorChange tool(&s.view, &s.data, &region);
    if (!tool.Attach(&s.view, false)) {
        state.SkipWithError("the tool was not attached");
        return;
    }
    const SIMD::PointF seed(700.0f, 700.0f);
    for (auto _ : state) {
        state.PauseTiming();
        scatterSpecks(s.set().image);
        s.set().undo.Clear(nullptr);
        s.set().InitUndo();
        options.paint.set(colourB);
        state.ResumeTiming();
        tool.HandleLButtonDown(0, seed, seed, SIMD::PointerSample());
        tool.HandleLButtonUp(0, seed, seed, nullptr);
    }
}

void BM_bareChangeColor(benchmark::State& state)
{
    PaintSet s(3840, 2160, state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        scatterSpecks(s.set().image);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.set().image.ChangeColor(speckPixel, pixelB, 0, 6));
    }
}

void threadsOnly(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime(); }

// 1,000 mouse moves along a zigzag across a 4K image.
SIMD::PointF strokePoint(int i) { return SIMD::PointF(100.0f + float(i) * 3.6f, 200.0f + float((i * 37) % 1600)); }

void BM_penStrokeThroughTheTool(benchmark::State& state)
{
    PaintSet s(3840, 2160, state.range(0) != 0);
    SIMD::updatePenImages();
    Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    options.penWidth.set(20);
    options.paint.set(colourB);
    CRgn region;
    PaintSolidBrush tool(&s.view, &s.data, &region);
    if (!tool.Attach(&s.view, false)) {
        state.SkipWithError("the tool was not attached");
        return;
    }
    double longestMove = 0.0;
    for (auto _ : state) {
        tool.HandleLButtonDown(0, strokePoint(0), strokePoint(0), SIMD::PointerSample());
        for (int i = 1; i < 1000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            tool.HandleLButtonDrag(0, strokePoint(i), strokePoint(i), nullptr);
            longestMove =
                std::max(longestMove,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        tool.HandleLButtonUp(0, strokePoint(999), strokePoint(999), nullptr);
        state.PauseTiming();
        s.set().undo.Clear(nullptr);
        s.set().InitUndo();
        state.ResumeTiming();
    }
    state.counters["longest_move_ms"] = longestMove;
}

void BM_bareWorkerStroke(benchmark::State& state)
{
    PaintSet s(3840, 2160, state.range(0) != 0);
    SIMD::updatePenImages();
    const bool erase = false;
    SIMD::PenThreadBase<SIMD::PenImages> worker(&erase, key_Celvane_MaxBitmapPixel, key_Celvane_MaxBitmapPixel);
    ViewBitmap& image = s.set().image;
    worker.start(image.image, image.mask);
    double longestMove = 0.0;
    for (auto _ : state) {
        SIMD::Rect r;
        worker.setColor(pixelB);
        worker.setPenParameters(20.0f, false, 3840.0f, 2160.0f);
        const SIMD::PointF p0 = strokePoint(0);
        worker.beginStroke(r, SIMD::PointerSample(p0.x(), p0.y(), 1.0f), false, false);
        for (int i = 1; i < 1000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            worker.queueSampleAndWait(r, strokePoint(i));
            longestMove =
                std::max(longestMove,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        worker.endStroke(r, strokePoint(999));
    }
    state.counters["longest_move_ms"] = longestMove;
}

} // namespace

BENCHMARK(BM_bucketClickThroughTheTool)->Apply(sizes);
BENCHMARK(BM_bareBucketFill)->Apply(sizes);
BENCHMARK(BM_bareBucketFillWithUndoCapture)->Apply(sizes);
BENCHMARK(BM_colorChangeThroughTheTool)->Apply(threadsOnly);
BENCHMARK(BM_bareChangeColor)->Apply(threadsOnly);
BENCHMARK(BM_penStrokeThroughTheTool)->Apply(threadsOnly);
BENCHMARK(BM_bareWorkerStroke)->Apply(threadsOnly);
