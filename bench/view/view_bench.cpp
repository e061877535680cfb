// The view engine beside the calls it stands on: the whole-image bitmap
// build and a rectangle redraw of 4K and 8K images beside memcpy of the
// bytes, the display bitmap of a 4K client of an 8K image at scales 1, 0.7
// and 0.3 beside QImage::scaled of that part (and memcpy of the client at
// 1), an animated-zoom frame, black-mask updates beside memcpy of the rows,
// one paint of a 4K client beside a bare drawImage, and UpdateLayout.
#include "d2d/d2dresource/d2dbmp32.h"
#include "d2d/d2dresource/d2dscaledbitmapdata.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"

#include "afx/d2d/render_target.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kestrova;

namespace {

// Holds one opaque, single-colour image loaded into view data, so that the timings depend on the
// size and not on the picture.
struct Image {
    D2DViewData data{false};
    Image(std::uint32_t w, std::uint32_t h)
    {
        ViewBitmap bitmap;
        ImgOption option;
        option.viewMode = 3;
        option.fillImage = true;
        option.fillValue = 0xFF3070C0u;
        bitmap.Create(w, h, &option);
        data.LoadImageFromBitmap(bitmap);
    }
    // The loaded pixels themselves. The memcpy and Qt baselines read them and the byte counts come
    // from them, so both sides of a comparison use the same storage.
    const auto& source() { return data.currentSet().image.image.source(); }
};

// The 4K and 8K images, made by main before any timing and destroyed before
// it returns, while the application object and the wrappers' thread state
// still exist.
struct Images {
    Image k4{3840, 2160};
    Image k8{7680, 4320};
};
// Points at a local of main, so it is valid only while the benchmarks run; a benchmark body may
// use it, a static initialiser may not.
Images* images = nullptr;

// Only 8 selects the 8K image; any other value falls back to the 4K one.
Image& image(int which) { return which == 8 ? images->k8 : images->k4; }

// The wrapper is made and destroyed in each iteration, so the time covers creating and releasing
// the bitmap as well as filling it.
void BM_BuildFullBitmap(benchmark::State& state)
{
    Image& im = image(int(state.range(0)));
    CBitmapRenderTarget target;
    target.createPixels(D2D1::SizeU(64, 64));
    bool mask = false;
    for (auto _ : state) {
        D2DBmp32 bitmap(&target, &im.data, &mask, false);
        benchmark::DoNotOptimize(bitmap.Create(&target));
    }
    state.SetBytesProcessed(state.iterations() * im.source().byteSize());
}

// Here the bitmap is built once before the loop, so only the redraw of the full rectangle is
// timed.
void BM_RedrawImageRectWhole(benchmark::State& state)
{
    Image& im = image(int(state.range(0)));
    CBitmapRenderTarget target;
    target.createPixels(D2D1::SizeU(64, 64));
    bool mask = false;
    D2DBmp32 bitmap(&target, &im.data, &mask, false);
    bitmap.Create(&target);
    const SIMD::Rect whole = im.source().rect();
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmap.UpdateRect(whole));
    state.SetBytesProcessed(state.iterations() * im.source().byteSize());
}

void BM_MemcpyOfImage(benchmark::State& state)
{
    Image& im = image(int(state.range(0)));
    // The vector zeroes its bytes on construction, so its pages are already touched before the
    // timing starts.
    std::vector<std::uint8_t> to(std::size_t(im.source().byteSize()));
    for (auto _ : state) {
        std::memcpy(to.data(), im.source().start(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * im.source().byteSize());
}

// A 4K client on the middle of the 8K image, ready for display bitmaps to be built from it. The
// full bitmap is given the addresses of client and mask, so an object must stay where it was made.
// Members are destroyed in reverse order, which releases the full bitmap before the client target.
struct Display {
    CBitmapRenderTarget client;
    std::unique_ptr<D2DBmp32> full;
    D2DScaledBitmapData zoom;
    bool mask = false;
    explicit Display(float scale)
    {
        client.createPixels(D2D1::SizeU(3840, 2160));
        full = std::make_unique<D2DBmp32>(&client, &image(8).data, &mask, false);
        full->Create(&client);
        zoom.SetImageSize(7680, 4320);
        zoom.clientSize = SIMD::SizeF(3840, 2160);
        zoom.clientCentre = SIMD::PointF(1920, 1080);
        // Half of 7680 x 4320, the image's centre, paired with the client's own centre above.
        zoom.scrollPos = SIMD::PointF(3840, 2160);
        zoom.SetScaleValue(scale);
        zoom.UpdateLayout();
    }
};

// The argument is the scale in tenths: 10, 7 and 3 give 1, 0.7 and 0.3.
void BM_ScaledBitmapCreate(benchmark::State& state)
{
    Display d(float(state.range(0)) / 10.0f);
    for (auto _ : state) {
        D2DScaledBitmap display(&d.client, &d.full, &d.zoom);
        benchmark::DoNotOptimize(display.Create(&d.client));
    }
}

void BM_QImageScaledOfPart(benchmark::State& state)
{
    const float scale = float(state.range(0)) / 10.0f;
    const auto& source = image(8).source();
    // This constructor wraps the existing pixels without copying them, and the stride is passed so
    // that rows are found even if they are padded.
    const QImage whole(source.start(), source.width(), source.height(), source.strideBytes(),
                       QImage::Format_ARGB32_Premultiplied);
    // The part of the image the client shows, limited to the image. At 0.7 it is 5485 x 3085; at
    // 0.3 the client would need 12800 x 7200, so the whole 7680 x 4320 is taken and scales to 2304
    // x 1296.
    const int w = std::min(source.width(), int(3840 / scale)), h = std::min(source.height(), int(2160 / scale));
    for (auto _ : state) {
        const QImage part = whole.copy((source.width() - w) / 2, (source.height() - h) / 2, w, h);
        benchmark::DoNotOptimize(
            part.scaled(int(w * scale), int(h * scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

void BM_MemcpyOfClient(benchmark::State& state)
{
    std::vector<std::uint32_t> from(3840u * 2160u, 0xFF3070C0u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::ClobberMemory();
    }
}

// One frame of an animated zoom: the layout and the display bitmap at an
// in-between scale.
void BM_AnimatedZoomFrame(benchmark::State& state)
{
    Display d(0.7f);
    int i = 0;
    for (auto _ : state) {
        // k runs through 0, 1/8 up to 7/8 and starts again, so the scale falls from 0.7 to 0.35 in
        // steps of 0.05 and does not reach 0.3.
        const float k = float(i++ % 8) / 8.0f;
        d.zoom.SetScaleValue(0.7f * (1 - k) + 0.3f * k);
        d.zoom.UpdateLayout();
        D2DScaledBitmap display(&d.client, &d.full, &d.zoom);
        benchmark::DoNotOptimize(display.Create(&d.client));
    }
}

void BM_UpdateRectBlackMask(benchmark::State& state)
{
    const int side = int(state.range(0));
    Image& im = image(4);
    CBitmapRenderTarget target;
    target.createPixels(D2D1::SizeU(64, 64));
    // The flag is passed by address and is true here, while the other benchmarks keep it false.
    bool mask = true;
    D2DBmp32 bitmap(&target, &im.data, &mask, false);
    bitmap.Create(&target);
    // The right and bottom edges are inclusive: side 64 covers 100 to 163, which is 64 pixels each
    // way.
    const SIMD::Rect rect(100, 100, 100 + side - 1, 100 + side - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmap.UpdateRect(rect));
    state.SetBytesProcessed(state.iterations() * std::int64_t(side) * side * 4);
}

void BM_MemcpyOfRows(benchmark::State& state)
{
    const int side = int(state.range(0));
    const auto& source = image(4).source();
    std::vector<std::uint8_t> to(std::size_t(side) * side * 4);
    for (auto _ : state) {
        // Copies the same square as the mask benchmark: from row 100, and from byte 400, which is
        // pixel 100 at 4 bytes each. The source advances by its stride while the target rows are
        // packed, so one single memcpy would not do.
        for (int y = 0; y < side; ++y)
            std::memcpy(to.data() + std::size_t(y) * side * 4,
                        source.start() + std::ptrdiff_t(100 + y) * source.strideBytes() + 400, std::size_t(side) * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(side) * side * 4);
}

// A paint's bitmap step: the display bitmap copied over a 4K client.
void BM_OnDraw2DCopy(benchmark::State& state)
{
    Display d(1.0f);
    D2DScaledBitmap display(&d.client, &d.full, &d.zoom);
    display.Create(&d.client);
    CBitmapRenderTarget window;
    window.createPixels(D2D1::SizeU(3840, 2160));
    // Serves as both destination and source rectangle, so the copy is one to one.
    const D2D1_RECT_F rect = D2D1::RectF(0, 0, 3841, 2161);
    for (auto _ : state) {
        window.BeginDraw();
        window.Clear(D2D1::ColorF(0, 0, 0, 1));
        window.DrawBitmap(&display, rect, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &rect);
        benchmark::DoNotOptimize(window.EndDraw());
    }
}

void BM_BareDrawImage(benchmark::State& state)
{
    QImage from(3840, 2160, QImage::Format_ARGB32_Premultiplied), to(3840, 2160, QImage::Format_ARGB32_Premultiplied);
    from.fill(0xFF3070C0u);
    for (auto _ : state) {
        // The painter lives for one iteration, so beginning and ending the painting are part of
        // the time.
        QPainter p(&to);
        p.drawImage(0, 0, from);
    }
}

void BM_UpdateLayout(benchmark::State& state)
{
    D2DScaledBitmapData zoom;
    zoom.SetImageSize(7680, 4320);
    zoom.clientSize = SIMD::SizeF(3840, 2160);
    zoom.clientCentre = SIMD::PointF(1920, 1080);
    zoom.scrollPos = SIMD::PointF(3840, 2160);
    float s = 0.3f;
    for (auto _ : state) {
        zoom.SetScaleValue(s);
        zoom.UpdateLayout();
        // Alternating gives each layout a changed scale. The exact float comparison works because
        // s only ever holds these two literals.
        s = s == 0.3f ? 0.7f : 0.3f;
        benchmark::DoNotOptimize(zoom.displayRect);
    }
}

} // namespace

BENCHMARK(BM_BuildFullBitmap)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawImageRectWhole)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfImage)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledBitmapCreate)->Arg(10)->Arg(7)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageScaledOfPart)->Arg(10)->Arg(7)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfClient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedZoomFrame)->Unit(benchmark::kMillisecond);
// The argument here is the side of the square in pixels, shared with the memcpy baseline below so
// the rows compare directly.
BENCHMARK(BM_UpdateRectBlackMask)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfRows)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnDraw2DCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDrawImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateLayout)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform when constructed; the final 0
    // keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Declared after the application so that it is destroyed first.
    Images made;
    images = &made;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    images = nullptr;
    return 0;
}
