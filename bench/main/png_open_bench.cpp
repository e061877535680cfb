// Opening one 4K paint PNG in the running program, from the open call to
// the end of the view's first paint, beside a bare viewer: QImage reads the
// file and a plain widget of the view's size shows it fitted, from the load
// to the end of its first paint. The two alternate in every iteration; the
// bare load alone is timed in the same round. The file is opaque RGB with
// flat paint, antialiased lines and a little grain, about what a scanned
// and painted cel compresses to.
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "support/bench_frame.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using namespace Kestrova;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

fos::wpath_class paintFile()
{
    static const fos::wpath_class path = [] {
        const QString folder = scratch().filePath(QStringLiteral("cut/_Paint/A"));
        QDir().mkpath(folder);
        QImage image(3840, 2160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QRandomGenerator random(91);
        {
            QPainter p(&image);
            for (int i = 0; i < 60; ++i) {
                const QRect r(random.bounded(3600), random.bounded(2000), 100 + random.bounded(900),
                              80 + random.bounded(700));
                p.fillRect(r, QColor::fromRgb(random.generate() | 0xFF000000u));
            }
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 3));
            for (int i = 0; i < 400; ++i) {
                QPainterPath stroke(QPointF(random.bounded(3840), random.bounded(2160)));
                stroke.cubicTo(random.bounded(3840), random.bounded(2160), random.bounded(3840), random.bounded(2160),
                               random.bounded(3840), random.bounded(2160));
                p.drawPath(stroke);
            }
        }
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (random.bounded(8) == 0)
                    row[x] ^= 0x010101u;
        }
        const QString file = folder + QStringLiteral("/a0001.png");
        if (!image.save(file, "PNG"))
            std::abort();
        return fos::wpath_class(file);
    }();
    return path;
}

// Notes every widget that receives a paint event while it is installed.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_.insert(watched);
        return false;
    }

    // Runs the event loop until the widget has had its paint; the filter
    // sees the event just before the widget draws, and processEvents
    // returns after the drawing.
    bool waitForPaint(QWidget* widget)
    {
        for (int round = 0; round < 100000; ++round) {
            if (painted_.count(widget) != 0)
                return true;
            QApplication::processEvents(QEventLoop::AllEvents);
        }
        return false;
    }

    void clear() { painted_.clear(); }

private:
    std::set<QObject*> painted_;
};

// The bare viewer's window: the image fitted into the widget, smoothed.
class BareViewer : public QWidget {
public:
    explicit BareViewer(QImage image) : image_(std::move(image)) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::gray);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.drawImage(target, image_);
    }

private:
    QImage image_;
};

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void closeAll()
{
    theApp.ClearModifiedFlags();
    theApp.CloseAllDocuments(false);
    QApplication::processEvents();
}

void BM_OpenPng4K_BesideBareViewer(benchmark::State& state)
{
    MainFrame& frame = BenchSupport::benchFrame();
    (void)frame;
    const fos::wpath_class path = paintFile();
    QApplication::processEvents();
    std::vector<double> appMs, callMs, bareMs, loadMs;
    QSize viewSize(1024, 768);
    PaintWatch watch;
    for (auto _ : state) {
        const bool appFirst = (appMs.size() & 1) == 0;
        for (const bool runApp : {appFirst, !appFirst}) {
            watch.clear();
            if (runApp) {
                const auto start = std::chrono::steady_clock::now();
                TolmiDocument* document = theApp.OpenImageDocument(path);
                callMs.push_back(msSince(start));
                TolmiView* view = document ? theApp.GetViewOfDocument(document) : nullptr;
                if (!view || !watch.waitForPaint(view->widget())) {
                    state.SkipWithError("the program did not open and paint the file");
                    return;
                }
                appMs.push_back(msSince(start));
                viewSize = view->widget()->size();
                closeAll();
            } else {
                const auto start = std::chrono::steady_clock::now();
                QImage image(path.toQString());
                loadMs.push_back(msSince(start));
                if (image.isNull()) {
                    state.SkipWithError("QImage did not load the file");
                    return;
                }
                auto* viewer = new BareViewer(std::move(image));
                viewer->resize(viewSize);
                viewer->show();
                if (!watch.waitForPaint(viewer)) {
                    state.SkipWithError("the bare viewer did not paint");
                    return;
                }
                bareMs.push_back(msSince(start));
                delete viewer;
                QApplication::processEvents();
            }
        }
        state.SetIterationTime(appMs.back() * 1e-3);
    }
    state.counters["app_ms"] = medianOf(appMs);
    state.counters["app_call_ms"] = medianOf(callMs);
    state.counters["bare_ms"] = medianOf(bareMs);
    state.counters["load_ms"] = medianOf(loadMs);
    state.counters["ratio"] = medianOf(bareMs) > 0 ? medianOf(appMs) / medianOf(bareMs) : 0;
    state.counters["view_w"] = viewSize.width();
    state.counters["view_h"] = viewSize.height();
}
BENCHMARK(BM_OpenPng4K_BesideBareViewer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace
