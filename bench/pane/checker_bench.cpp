// The motion checker: showing the next of four 4K pictures in a tab (the
// picture chosen and the image window painted) beside QPainter drawing the
// same image into a widget of the same size; opening a tab of 100 4K
// pictures beside decoding the files alone; and playback at 30 fps, whose
// mean period over 300 ticks is reported (the counter mean_period_ms).
// Run with --benchmark_enable_random_interleaving=true and repetitions to
// alternate the variants on a loaded machine.
#include "common/property/checker_panel.h"
#include "d2d/d2dspoitwnd.h"
#include "lib/image/img_base.h"
#include "pane/dockable/checker/CheckerTabView.h"
#include "pane/dockable/checker/CheckerTabWnd.h"

#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"
#include "common/fos/wpath.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Kestrova;

namespace {

constexpr int imageWidth = 3840, imageHeight = 2160;
constexpr int viewWidth = 800, viewHeight = 600;

QImage pattern(int seed)
{
    QImage image(imageWidth, imageHeight, QImage::Format_ARGB32);
    for (int y = 0; y < imageHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < imageWidth; ++x)
            row[x] = qRgb((x + seed) & 0xFF, y & 0xFF, (x ^ y ^ seed) & 0xFF);
    }
    return image;
}

// The first count picture files, each written once when first asked for.
std::vector<fos::wpath_class> listOf(int count)
{
    static QTemporaryDir dir;
    static std::vector<fos::wpath_class> files;
    while (int(files.size()) < count) {
        const int i = int(files.size());
        const QString path = dir.path() + QStringLiteral("/A%1.png").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Fast zlib level: the files stay small and quick to make.
        pattern(i * 37).save(path, "PNG", 90);
        files.emplace_back(path);
    }
    return {files.begin(), files.begin() + count};
}

// A tab window on a bare host, message boxes answered No (a new set is
// dropped unsaved).
struct Checker {
    Checker()
    {
        previousHook = AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return int(IDNO); });
        host.CreateEx(new QWidget, nullptr, 1);
        host.widget()->resize(viewWidth, viewHeight);
        tabs.Create(&host);
        tabs.widget()->setGeometry(0, 0, viewWidth, viewHeight);
        host.widget()->show();
    }
    ~Checker()
    {
        tabs.CloseAllTabs();
        tabs.DestroyWindow();
        host.DestroyWindow();
        AfxSetMessageBoxHook(previousHook);
    }
    bool open(int count)
    {
        return tabs.OpenImages(fos::wpath_class(), listOf(count), 0, SIMD::PointF(-1.0f, -1.0f), 0.0f);
    }
    // The active view once four pictures are open and shown, or null (the
    // benchmark skipped) when they did not open.
    CheckerTabView* openFour(benchmark::State& state)
    {
        if (!open(4)) {
            state.SkipWithError("the pictures did not open");
            return nullptr;
        }
        QCoreApplication::processEvents();
        return tabs.activeView();
    }
    AfxMessageBoxHook previousHook;
    D2DView* bound = nullptr;
    CWnd host;
    CheckerTabWnd tabs{&Property::checkerPanelSection(), &bound, nullptr, nullptr, nullptr, nullptr, nullptr};
};

void BM_CheckerGoToPicture4K(benchmark::State& state)
{
    Checker checker;
    CheckerTabView* view = checker.openFour(state);
    if (!view)
        return;
    QWidget* image = view->imageWnd().widget();
    int n = 0;
    for (auto _ : state) {
        view->GoToPicture(++n % 4);
        image->repaint();
    }
    state.counters["view_px"] = double(image->width()) * image->height();
}
BENCHMARK(BM_CheckerGoToPicture4K)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same size as the checker's image window, drawing a 4K image fitted.
class FittedImage : public QWidget {
public:
    explicit FittedImage(const QImage* image) : image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(image_->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.fillRect(rect(), Qt::gray);
        painter.drawImage(target, *image_);
    }

private:
    const QImage* image_;
};

void BM_QPainterDrawImage4K(benchmark::State& state)
{
    // The image window's size in the checker, measured the same way.
    QSize size(viewWidth, viewHeight);
    {
        Checker checker;
        if (checker.open(1)) {
            QCoreApplication::processEvents();
            size = checker.tabs.activeView()->imageWnd().widget()->size();
        }
    }
    std::vector<QImage> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(pattern(i * 37).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    std::vector<std::unique_ptr<FittedImage>> widgets;
    for (auto& image : images) {
        widgets.push_back(std::make_unique<FittedImage>(&image));
        widgets.back()->resize(size);
        widgets.back()->show();
    }
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state)
        widgets[std::size_t(++n % 4)]->repaint();
    state.counters["view_px"] = double(size.width()) * size.height();
}
BENCHMARK(BM_QPainterDrawImage4K)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every picture is a file of its own: the image documents share a file
// opened twice.
void BM_CheckerOpenHundred4K(benchmark::State& state)
{
    listOf(100);
    Checker checker;
    for (auto _ : state) {
        if (!checker.open(100)) {
            state.SkipWithError("the pictures did not open");
            return;
        }
        state.PauseTiming();
        checker.tabs.CloseAllTabs();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckerOpenHundred4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_DecodeHundred4KAlone(benchmark::State& state)
{
    const std::vector<fos::wpath_class> files = listOf(100);
    for (auto _ : state) {
        for (const auto& path : files) {
            ImgBase32 image;
            image.Load(path, nullptr, nullptr);
            benchmark::DoNotOptimize(image);
        }
    }
}
BENCHMARK(BM_DecodeHundred4KAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One iteration is 300 ticks of real timers; its time is the mean period.
void BM_CheckerPlay300TicksAt30Fps(benchmark::State& state)
{
    Property::checkerPanelSection().frameRate.set(30);
    Checker checker;
    CheckerTabView* view = checker.openFour(state);
    if (!view)
        return;
    double total = 0;
    for (auto _ : state) {
        int ticks = 0;
        int shown = view->current();
        checker.tabs.OnPlay();
        QElapsedTimer clock;
        clock.start();
        while (ticks < 300) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (view->current() != shown) {
                shown = view->current();
                ++ticks;
            }
        }
        const double period = double(clock.nsecsElapsed()) / 1e9 / 300;
        checker.tabs.OnStop();
        state.SetIterationTime(period);
        total += period;
    }
    state.counters["mean_period_ms"] = 1000.0 * total / double(state.iterations());
}
BENCHMARK(BM_CheckerPlay300TicksAt30Fps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
