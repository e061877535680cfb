// The view's display share beside the Qt calls it stands for: a 10^5-
// rectangle wand selection at 4K (outline, display path and one phase
// bitmap) beside QPainterPath::simplified of the same rectangles; a repaint
// with a kept phase bitmap beside one drawImage of the client; the checker
// under a 4K client beside a QPainter fill with a QBrush of the same tile;
// the paste overlay at 50 % over a 4K client beside drawImage at that
// opacity.
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dpastemode.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dscaledselectbitmap.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"

#include "afx/d2d/render_target.h"
#include "afx/draw/rgn.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace Kestrova;

namespace {

// Each benchmark does its setup before the state loop, so what is inside the loop is what gets
// timed. Lazily built statics feed them: one seeded list of rectangles goes as region data to the
// view's selection and as a QPainterPath to Qt, and one render target is shared by the benchmarks
// that draw through the view's classes. The library may call a benchmark function several times
// while it picks an iteration count, so setup outside the statics runs again on each call. Results
// pair up by registration order, the view's case first and its Qt counterpart next.
constexpr int clientWidth = 3840, clientHeight = 2160;

// A wand selection of a noisy 4K image: runs of 20..60 pixels with gaps of
// 20..60 along every row, 10^5 rectangles in all.
const std::vector<RECT>& wandRects()
{
    static const std::vector<RECT> rects = [] {
        std::vector<RECT> list;
        // The fixed seed gives the same list on every run with one standard library, so timings of
        // separate runs compare.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(20, 60);
        // 100000 / 2160 is 46, and 46 runs a row would give only 99360; with 47 the rows can hold
        // 101520, so the size tests in both loops do the stopping.
        const int perRow = 100000 / clientHeight + 1;
        for (int y = 0; y < clientHeight && list.size() < 100000; ++y) {
            int x = length(random) / 2;
            // A run starts at 3778 at the latest and is at most 60 wide, so its right edge is at
            // most 3838 and stays inside the client.
            for (int i = 0; i < perRow && list.size() < 100000 && x < clientWidth - 61; ++i) {
                const int w = length(random);
                list.push_back(RECT{x, y, x + w, y + 1});
                // The step past a run is 7 to 21 pixels, never zero, so two runs of a row cannot
                // touch and merge into one rectangle.
                x += w + length(random) / 3 + 1;
            }
        }
        return list;
    }();
    return rects;
}

// Owns the region data as raw bytes, header first and rectangles behind it. The pointer from get()
// holds only while the vector is neither resized nor destroyed.
struct WandData {
    std::vector<unsigned char> bytes;
    const RGNDATA* get() const { return reinterpret_cast<const RGNDATA*>(bytes.data()); }
};

const WandData& wandData()
{
    static const WandData data = [] {
        const auto& rects = wandRects();
        WandData d;
        // A 32-byte header and 16 bytes a rectangle: 100000 rectangles take 1600032 bytes.
        d.bytes.resize(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
        auto* header = reinterpret_cast<RGNDATA*>(d.bytes.data());
        // Type 1 marks a list of rectangles. The bound is the whole client, not the tight box of
        // the runs.
        header->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), 1, std::uint32_t(rects.size()),
                                    std::uint32_t(rects.size() * sizeof(RECT)), RECT{0, 0, clientWidth, clientHeight}};
        std::memcpy(header->Buffer, rects.data(), rects.size() * sizeof(RECT));
        return d;
    }();
    return data;
}

// A view at scale 1 whose image is as large as the client, with the scroll position on the client
// centre, (1920, 1080). The layout is updated last, once the sizes, centre and scale are set.
struct Zoom {
    D2DScaledBitmapData data;
    Zoom()
    {
        data.SetImageSize(clientWidth, clientHeight);
        data.clientSize = SIMD::SizeF(clientWidth, clientHeight);
        data.clientCentre = SIMD::PointF(clientWidth / 2.0f, clientHeight / 2.0f);
        data.clientRectF = D2D1::RectF(0, 0, clientWidth + 1.0f, clientHeight + 1.0f);
        data.scrollPos = SIMD::PointF(clientWidth / 2.0f, clientHeight / 2.0f);
        data.SetScaleValue(1.0f);
        data.UpdateLayout();
    }
};

CBitmapRenderTarget& client()
{
    // Allocated once and kept for the whole run, so a benchmark draws over whatever the one before
    // it left there.
    static CBitmapRenderTarget target;
    static const bool made = target.createPixels(D2D1::SizeU(clientWidth, clientHeight));
    (void)made;
    return target;
}

void BM_WandOutlineDisplayAndPhase(benchmark::State& state)
{
    Zoom zoom;
    CBitmapRenderTarget& target = client();
    for (auto _ : state) {
        // Made anew in each iteration so that no outline or bitmap is carried over; its
        // construction and destruction, and the BeginDraw and EndDraw pair, count in the time.
        D2DViewSelect display(&target, &zoom.data);
        QString text;
        display.areaPending = display.displayPending = display.lookChanged = true;
        benchmark::DoNotOptimize(display.SetRectList(&target, wandData().get(), text));
        target.BeginDraw();
        benchmark::DoNotOptimize(display.Draw(&target, text));
        target.EndDraw();
    }
}

void BM_QPainterPathSimplified(benchmark::State& state)
{
    QPainterPath rects;
    for (const RECT& r : wandRects())
        rects.addRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    for (auto _ : state)
        benchmark::DoNotOptimize(rects.simplified());
}

void BM_RepaintWithKeptPhaseBitmap(benchmark::State& state)
{
    Zoom zoom;
    CBitmapRenderTarget& target = client();
    D2DViewSelect display(&target, &zoom.data);
    QString text;
    display.areaPending = display.displayPending = display.lookChanged = true;
    display.SetRectList(&target, wandData().get(), text);
    target.BeginDraw();
    // This untimed first draw does the work left pending by the flags, so the loop measures
    // repeats on the same object.
    display.Draw(&target, text);
    for (auto _ : state)
        benchmark::DoNotOptimize(display.Draw(&target, text));
    target.EndDraw();
}

// The same phase picture drawn with one bare drawImage of the client.
void BM_DrawImageOfClient(benchmark::State& state)
{
    Zoom zoom;
    CBitmapRenderTarget& target = client();
    D2DViewSelect display(&target, &zoom.data);
    QString text;
    display.areaPending = display.displayPending = display.lookChanged = true;
    display.SetRectList(&target, wandData().get(), text);
    target.BeginDraw();
    display.Draw(&target, text);
    target.EndDraw();
    // Valid only after the Draw above, which has to have filled the first phase. Copying a QImage
    // shares its pixels, so no client-sized copy is made here.
    const QImage layer = display.phaseBitmaps[0]->Get()->image;
    QImage frame(clientWidth, clientHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(0);
    QPainter painter(&frame);
    for (auto _ : state) {
        painter.drawImage(QPointF(0, 0), layer);
        benchmark::ClobberMemory();
    }
}

void BM_CheckerUnderClient(benchmark::State& state)
{
    CBitmapRenderTarget& target = client();
    // These locals are passed by address and declared before the brush, so they outlive it.
    std::uint32_t first = 0xFFFFFFFFu, second = 0xFFEFEFEFu;
    std::int32_t cell = 8;
    D2DCheckerBrush brush(&target, &first, &second, &cell,
                          D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE)),
                          D2D1_BITMAP_BRUSH_PROPERTIES{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                       D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR});
    target.BeginDraw();
    brush.Create(&target);
    for (auto _ : state)
        target.FillRectangle(D2D1::RectF(0, 0, clientWidth, clientHeight), &brush);
    target.EndDraw();
}

void BM_QPainterFillWithTileBrush(benchmark::State& state)
{
    QImage tile(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            tile.setPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xFFEFEFEFu : 0xFFFFFFFFu);
    QImage frame(clientWidth, clientHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    const QBrush brush(tile);
    for (auto _ : state) {
        painter.fillRect(QRectF(0, 0, clientWidth, clientHeight), brush);
        benchmark::ClobberMemory();
    }
}

struct PasteSet {
    D2DViewData data{false};
    PasteSet()
    {
        ViewBitmap bitmap;
        ImgOption option;
        option.viewMode = 1;
        option.fillImage = true;
        // The same colour as the layer in BM_DrawImageAtHalfOpacity, so both overlays blend equal
        // pixels.
        option.fillValue = 0xFF3070C0u;
        bitmap.Create(clientWidth, clientHeight, &option);
        data.LoadImageFromBitmap(bitmap);
        bool clear = false;
        data.currentSet().pasteImage.CopyFrom(bitmap, clear);
    }
};

void BM_PasteOverlayHalf(benchmark::State& state)
{
    static PasteSet set;
    Zoom zoom;
    CBitmapRenderTarget& target = client();
    std::unique_ptr<D2DBmp32> pasted;
    bool blackMask = false;
    D2DPasteMode paste(&target, &set.data, &pasted, &zoom.data, &blackMask);
    QString text;
    bool device = false;
    paste.Update(&target, false, text, device);
    // A static member: it stays at 0.5 after this benchmark ends.
    D2DViewBitmap::pasteOpacity = 0.5f;
    target.BeginDraw();
    const D2D1_RECT_F& area = zoom.data.clientRectF;
    for (auto _ : state)
        target.DrawBitmap(paste.displayBitmap.get(), area, D2DViewBitmap::pasteOpacity,
                          D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &area);
    target.EndDraw();
}

void BM_DrawImageAtHalfOpacity(benchmark::State& state)
{
    QImage frame(clientWidth, clientHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(0xFF204060u);
    QImage layer(clientWidth, clientHeight, QImage::Format_ARGB32_Premultiplied);
    layer.fill(0xFF3070C0u);
    // Declared after the frame, so the painter is destroyed first, as Qt requires of a paint
    // device.
    QPainter painter(&frame);
    painter.setOpacity(0.5);
    for (auto _ : state) {
        // The first pass turns 204060 into about 285890, and later passes draw nearer to the
        // layer's colour.
        painter.drawImage(QPointF(0, 0), layer);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_WandOutlineDisplayAndPhase)->Unit(benchmark::kMillisecond);
// Fixed at one iteration, so this figure is a single run and not an average.
BENCHMARK(BM_QPainterPathSimplified)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepaintWithKeptPhaseBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageOfClient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerUnderClient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterFillWithTileBrush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteOverlayHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageAtHalfOpacity)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to precede QApplication, which reads it on construction. The final 0 keeps a platform
    // already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    wandData(); // made before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
