// The tool view layer beside what it stands on: a mouse move from the Qt
// event to the tool's drag entry beside a bare chain of the same virtual
// calls; 64 tablet moves into a pen tool's batches beside the class
// library's delivery of them alone; a zoom-tool drag step with its repaint
// on a 4K client beside a smooth QImage::scaled of the shown part; and
// panning a 4K paint image by a hand drag at scale 1 and 0.5 (one frame
// per move; items per second are frames per second) beside one
// QPainter::drawImage of the client per frame; a bucket click on a 4K paint
// image from the release to the repainted view beside the bare fill and one
// client repaint.
#include "d2d/d2dresource/d2dtoolview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dwnd.h"
#include "document_view/tool/hand_tool.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbucket.h"
#include "document_view/tool/toolobject.h"
#include "document_view/tool/zoom_tool.h"

#include "afx/app/run_loop.h"
#include "afx/app/winapp.h"
#include "afx/wnd/message_queue.h"
#include "afx/wnd/wnd.h"
#include "common/property/main.h"
#include "lib/image/view_bitmap.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Kestrova;

namespace {

// A tool that only counts its drags.
class QuietTool : public ToolObject {
public:
    QuietTool(D2DView* v, bool pen) : ToolObject(v, v->viewData, &v->currentSet().maskRegion), pen_(pen) {}
    ToolKind GetToolKind() const override { return pen_ ? ToolKinds::PaintPencil : ToolKinds::PaintBucket; }
    bool IsPenTool() const override { return pen_; }
    bool OnLButtonDrag() override
    {
        ++drags;
        return false;
    }
    long drags = 0;

private:
    bool pen_;
};

class Owner : public D2DWnd {
public:
    void Draw(CRenderTarget* target) override
    {
        ++frames;
        if (view)
            view->OnDraw2D(target);
    }
    long frames = 0;
    bool PreTranslateMessage(MSG* msg) override { return view && view->PreTranslateMessage(msg); }
    void OnLButtonDown(UINT, CPoint point) override { view->OnLButtonDown(point); }
    void OnLButtonUp(UINT, CPoint point) override { view->OnLButtonUp(point); }
    void OnMouseMove(UINT, CPoint point) override { view->OnMouseMove(point); }
    bool OnCommand(WPARAM, LPARAM) override { return true; }
    D2DToolView* view = nullptr;
};

// The run-loop hooks of the program, so input goes through pre-translation.
struct Thread {
    Thread()
    {
        MessageQueue::reopen();
        RunLoop::install(thread);
    }
    ~Thread() { RunLoop::uninstall(); }
    CWinThread thread;
};

// An owner of w x h with a tool view over an iw x ih paint image.
struct Scene {
    Scene(int w, int h, std::uint32_t iw, std::uint32_t ih)
    {
        ViewBitmap bitmap;
        ImgOption option;
        option.viewMode = 3;
        option.fillImage = true;
        option.fillValue = 0xFF3070C0u;
        bitmap.Create(iw, ih, &option);
        data.LoadImageFromBitmap(bitmap);
        data.currentSet().kind = D2DViewBitmap::KindPaint;
        data.currentSet().readOnly = false;
        owner.CreateEx(new QWidget);
        owner.widget()->setMouseTracking(true);
        owner.widget()->resize(w, h);
        owner.widget()->show();
        QCoreApplication::processEvents();
        view = std::make_unique<D2DToolView>(&owner, &data, false);
        owner.view = view.get();
        view->Initialize();
        view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f);
        QCoreApplication::sendPostedEvents();
    }
    ~Scene()
    {
        view->OnDestroy();
        owner.view = nullptr;
        owner.DestroyWindow();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* w = owner.widget();
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    Thread thread;
    D2DViewData data{false};
    Owner owner;
    std::unique_ptr<D2DToolView> view;
};

void BM_MouseMoveToDragEntry(benchmark::State& state)
{
    Scene s(400, 300, 800, 600);
    auto* tool = new QuietTool(s.view.get(), false);
    s.view->SetTool(tool, 0, false);
    s.mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    int x = 0;
    for (auto _ : state) {
        // Within the drag threshold, so the default drag arms nothing.
        s.mouse(QEvent::MouseMove, {100 + (x++ & 3), 100}, Qt::LeftButton);
    }
    s.mouse(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
    state.counters["drags"] = double(tool->drags);
}

// The same three virtual steps called directly: window handler, engine
// operation, tool hook.
struct Chain {
    virtual ~Chain() = default;
    virtual void window(int x) { engine(x); }
    virtual void engine(int x) { tool(x); }
    virtual void tool(int x) { benchmark::DoNotOptimize(x); }
};

void BM_BareVirtualChain(benchmark::State& state)
{
    auto chain = std::make_unique<Chain>();
    Chain* volatile c = chain.get();
    int x = 0;
    for (auto _ : state)
        c->window(x++);
}

void sendTabletMoves(QWidget* widget, QPointingDevice& pen, int base)
{
    for (int i = 0; i < 64; ++i) {
        const QPointF local(50 + ((base + i) & 127), 60);
        QTabletEvent event(QEvent::TabletMove, &pen, local, widget->mapToGlobal(local), 0.5, 0, 0, 0, 0, 0,
                           Qt::NoModifier, Qt::NoButton, Qt::LeftButton);
        QApplication::sendEvent(widget, &event);
    }
}

void BM_TabletMovesIntoPenBatches(benchmark::State& state)
{
    Scene s(400, 300, 800, 600);
    auto* tool = new QuietTool(s.view.get(), true);
    s.view->SetTool(tool, 0, false);
    QPointingDevice pen(QStringLiteral("bench pen"), 4400, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure, 1, 3);
    QWidget* w = s.owner.widget();
    const auto press = [&](QEvent::Type type) {
        QTabletEvent event(type, &pen, QPointF(50, 60), w->mapToGlobal(QPointF(50, 60)), 0.5, 0, 0, 0, 0, 0,
                           Qt::NoModifier, Qt::LeftButton, type == QEvent::TabletPress ? Qt::LeftButton : Qt::NoButton);
        QApplication::sendEvent(w, &event);
    };
    press(QEvent::TabletPress);
    int base = 0;
    for (auto _ : state) {
        sendTabletMoves(w, pen, base);
        base += 64;
        // A long stroke keeps its batches: start a new one now and then.
        if ((base & 4095) == 0) {
            state.PauseTiming();
            press(QEvent::TabletRelease);
            press(QEvent::TabletPress);
            state.ResumeTiming();
        }
    }
    press(QEvent::TabletRelease);
    state.SetItemsProcessed(state.iterations() * 64);
}

// The class library's delivery alone: the same events to a window that
// takes the pointer messages and does nothing with them.
void BM_TabletMovesLayerOnly(benchmark::State& state)
{
    struct Plain : CWnd {
        bool OnPointerUpdate(UINT) override { return true; }
    };
    Thread thread;
    Plain wnd;
    wnd.CreateEx(new QWidget);
    wnd.widget()->resize(400, 300);
    wnd.widget()->show();
    QPointingDevice pen(QStringLiteral("bench pen 2"), 4401, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure, 1, 3);
    int base = 0;
    for (auto _ : state) {
        sendTabletMoves(wnd.widget(), pen, base);
        base += 64;
    }
    wnd.DestroyWindow();
    state.SetItemsProcessed(state.iterations() * 64);
}

// One zoom-drag step on a 4K client: the zoom and the repaint it causes.
void BM_ZoomDragStep(benchmark::State& state)
{
    Scene s(3840, 2160, 3840, 2160);
    s.view->OnToolButton<ZoomTool>(ID_TOOL_ZOOM, 0);
    s.mouse(QEvent::MouseButtonPress, {1920, 1080}, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Between about 0.55 and 0.9 of the image's size.
        // The step redraws the view at once.
        s.mouse(QEvent::MouseMove, {1920 - 12 - (step++ % 32), 1080}, Qt::LeftButton);
    }
    state.counters["frames"] = benchmark::Counter(double(s.owner.frames), benchmark::Counter::kAvgIterations);
    s.mouse(QEvent::MouseButtonRelease, {1900, 1080}, Qt::NoButton);
}

// The display such a step makes, by Qt: the shown part smoothly scaled.
void BM_QImageScaledStep(benchmark::State& state)
{
    QImage image(3840, 2160, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFF3070C0u);
    int step = 0;
    for (auto _ : state) {
        const double scale = 0.7 + 0.005 * (step++ % 32);
        benchmark::DoNotOptimize(
            image.scaled(int(3840 * scale), int(2160 * scale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

void BM_HandPan4K(benchmark::State& state)
{
    const float scale = float(state.range(0)) / 100.0f;
    Scene s(3840, 2160, 3840, 2160);
    s.view->SetScale(SIMD::PointF(1920, 1080), scale, false, false);
    s.view->OnToolButton<HandTool>(ID_TOOL_HAND, 0);
    s.mouse(QEvent::MouseButtonPress, {1920, 1080}, Qt::LeftButton);
    s.mouse(QEvent::MouseMove, {1940, 1080}, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth by up to 40 pixels, each move one frame.
        const int dx = (step & 64) ? 40 - (step & 63) / 2 : (step & 63) / 2 + 8;
        ++step;
        // The pan redraws the view at once.
        s.mouse(QEvent::MouseMove, {1920 + dx, 1080}, Qt::LeftButton);
    }
    state.counters["frames"] = benchmark::Counter(double(s.owner.frames), benchmark::Counter::kAvgIterations);
    s.mouse(QEvent::MouseButtonRelease, {1920, 1080}, Qt::NoButton);
    state.SetItemsProcessed(state.iterations());
}

// The fill, its undo step and the repaint of the 1600 x 1000 client at the
// fit (each click fills the whole image with the other colour).
void BM_BucketClickToRepaint(benchmark::State& state)
{
    Scene s(1600, 1000, 3840, 2160);
    D2DViewBitmap& set = s.data.currentSet();
    set.InitUndo();
    s.view->SetTool(new PaintBucket(s.view.get(), &s.data, &set.maskRegion), 32856, false);
    auto& paint = Property::theProp.toolOptions.paint;
    const SIMD::Bgr24u kept = paint.get();
    bool flip = false;
    for (auto _ : state) {
        paint.set(flip ? SIMD::Bgr24u::fromRgb(0x30, 0x70, 0xC0) : SIMD::Bgr24u::fromRgb(0xC0, 0x30, 0x70));
        flip = !flip;
        s.mouse(QEvent::MouseButtonPress, {800, 500}, Qt::LeftButton);
        s.mouse(QEvent::MouseButtonRelease, {800, 500}, Qt::NoButton);
        s.owner.widget()->repaint();
        state.PauseTiming();
        set.undo.Clear(nullptr);
        set.InitUndo();
        state.ResumeTiming();
    }
    paint.set(kept);
    state.counters["frames"] = benchmark::Counter(double(s.owner.frames), benchmark::Counter::kAvgIterations);
}

void BM_BareBucketFillAndClientPaint(benchmark::State& state)
{
    Scene s(1600, 1000, 3840, 2160);
    ViewBitmap& image = s.data.currentSet().image;
    QImage client(1600, 1000, QImage::Format_ARGB32_Premultiplied), to(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    client.fill(0xFF3070C0u);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(image.BucketFill(SIMD::Point(1920, 1080), flip ? 0xFF3070C0u : 0xFFC03070u));
        flip = !flip;
        QPainter p(&to);
        p.drawImage(0, 0, client);
    }
}

void BM_DrawImageOfClient(benchmark::State& state)
{
    QImage from(3840, 2160, QImage::Format_ARGB32_Premultiplied), to(3840, 2160, QImage::Format_ARGB32_Premultiplied);
    from.fill(0xFF3070C0u);
    for (auto _ : state) {
        QPainter p(&to);
        p.drawImage(0, 0, from);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_MouseMoveToDragEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualChain)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TabletMovesIntoPenBatches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabletMovesLayerOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageScaledStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandPan4K)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BucketClickToRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareBucketFillAndClientPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawImageOfClient)->Unit(benchmark::kMillisecond);
