// The image view window panning a 4K paint image at scales 1 and 0.5: one
// frame is a thumb drag step of the horizontal scroll bar through the
// window (the engine's scroll, the bars set again) and the window's paint
// message into its 1920 x 1080 render target; beside one
// QPainter::drawImage of the client per frame. Offscreen, one thread.
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/paintview.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiviewprivate.h"

#include "afx/d2d/render_target.h"
#include "afx/d2d/window_render.h"
#include "afx/doc/view.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Kestrova;

namespace {

constexpr int clientWidth = 1920;
constexpr int clientHeight = 1080;

// A paint view over an in-memory 4K image, shown at its own size.
struct PanFixture {
    PanFixture()
    {
        ViewBitmap bitmap;
        ImgOption option;
        option.viewMode = 3;
        option.fillImage = true;
        option.fillValue = 0xFF3070C0u;
        bitmap.Create(3840, 2160, &option);
        document.viewData.LoadImageFromBitmap(bitmap);
        CCreateContext context;
        context.m_pCurrentDoc = &document;
        view = new PaintView;
        view->Create(nullptr, nullptr, 0, &context);
        view->widget()->resize(clientWidth, clientHeight);
        view->OnInitialUpdate();
        view->widget()->show();
        SIMD::PointF centre(1920.0f, 1080.0f);
        float scale = 1.0f;
        view->FirstShow(centre, scale);
        view->widget()->grab(); // sizes the window's render target
        if (!view->widget()->isVisible() || view->GetPrivate()->notInitialized)
            std::fprintf(stderr, "the view was not shown\n");
    }
    ~PanFixture() { view->DestroyWindow(); }
    TolmiDocument document;
    PaintView* view = nullptr;
};

// Made at the first use, ended before the application.
std::unique_ptr<PanFixture> panFixture;

PanFixture& fixture()
{
    if (!panFixture)
        panFixture = std::make_unique<PanFixture>();
    return *panFixture;
}

void BM_ImageViewPanFrame(benchmark::State& state)
{
    PanFixture& f = fixture();
    const float scale = float(state.range(0)) / 100.0f;
    f.view->GetPrivate()->SetScale(SIMD::PointF(1920.0f, 1080.0f), scale, false, true);
    CHwndRenderTarget* target = f.view->GetRenderTarget();
    UINT x = 1600;
    for (auto _ : state) {
        x = x == 1600 ? 2200 : 1600;
        f.view->OnHScroll(5, x); // SB_THUMBTRACK
        target->BeginDraw();
        f.view->SendMessage(AFX_WM_DRAW2D, 0, LPARAM(static_cast<CRenderTarget*>(target)));
        target->EndDraw();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawImageOfTheClient(benchmark::State& state)
{
    QImage source(3840, 2160, QImage::Format_ARGB32_Premultiplied);
    source.fill(0xFF3070C0u);
    QImage target(clientWidth, clientHeight, QImage::Format_ARGB32_Premultiplied);
    int x = 0;
    for (auto _ : state) {
        x = x == 0 ? 600 : 0;
        QPainter p(&target);
        p.drawImage(QPoint(0, 0), source, QRect(x, 0, clientWidth, clientHeight));
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ImageViewPanFrame)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawImageOfTheClient)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("OMP_NUM_THREADS", "1", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    panFixture.reset();
    benchmark::Shutdown();
    return 0;
}
