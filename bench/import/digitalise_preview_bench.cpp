// The digitalise page's pane preview of an A4 600 dpi scan with default
// options, restarted at stages 1, 3, 7, 8, 10 and 11, beside the same
// conversion steps on the same rectangle without the panes (as the job
// driver runs them); and the show-again stage 11 beside one QPainter
// drawImage of the three panes' images.
#include "d2d/d2dbmpwnd.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_run.h"
#include "dialog/import/import_page_digitalize.h"

#include "common/property/main.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace Kestrova;

// Draws a synthetic scan into a JPEG, wraps it in an import job with a single entry, and times
// conversions of that entry from a chosen stage. Both conversion benchmarks go through
// Fixture::run on one shared fixture, but each has its own DigitalizeCache, which carries images
// from one run to the next. warmCache has to run stage 1 before a later stage is timed.
QString scan(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("a001.jpg"));
    const int w = 4960, h = 7016;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(250, 248, 244));
    QPainter p(&img);
    p.setPen(QPen(QColor(25, 25, 30), 6));
    p.drawRect(QRectF(240, 320, w - 480, h - 640));
    for (int k = 0; k < 60; ++k) {
        // Spreads the strokes over the page with five slopes. For k = 8 the line goes from 992,
        // 1448 to 1592, 1608.
        const qreal x = 400 + (k * 74) % 4000, y = 600 + (k * 106) % 5600;
        p.drawLine(QPointF(x, y), QPointF(x + 600, y + (k % 5 - 2) * 160));
    }
    p.setPen(QPen(QColor(230, 40, 40), 6));
    p.drawEllipse(QPointF(w / 2.0, h / 2.0), 1000, 1400);
    // The painter must let go of the image before it is saved.
    p.end();
    img.save(path, "JPEG", 90);
    return path;
}

// Members are destroyed in reverse order, so the directory outlives the data that works in it, and
// the host outlives the pane objects. The panes also have to precede the views built on them.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<ImportData> data;
    QWidget host;
    D2DBmpWnd source, middle, right;
    DigitalizePane sourceView{source}, middleView{middle}, rightView{right};
    bool threePanes = false, wholeDisplay = true;
    std::int32_t emphasis = 0, viewChoice = 1;
    std::int32_t cell = 0, number = 0;

    Fixture()
    {
        // The import options are global to the process, so they are reset before the job is built.
        Property::theProp.importOption.reset();
        QDir().mkpath(dir.filePath(QStringLiteral("cut")));
        data = std::make_unique<ImportData>(fos::wpath_class(dir.filePath(QStringLiteral("cut"))));
        data->data.AddCell(QStringLiteral("A"));
        ImportCell& c = data->data.cells[0];
        c.InsertEntries(0, 1);
        c.entries[0].source.path = fos::wpath_class(scan(dir));
        c.entries[0].flags = ImportFlagLine | ImportFlagPaint;
        host.resize(900, 200);
        // Panes 280 wide stand 290 apart, at 0, 290 and 580, and end at 860 within the 900 wide
        // host.
        int x = 0;
        for (D2DBmpWnd* pane : {&source, &middle, &right}) {
            pane->Create(nullptr, 515);
            pane->widget()->setParent(&host);
            pane->widget()->setGeometry(x, 0, 280, 125);
            x += 290;
        }
        host.show();
    }
    // The windows go first, while the host widget they are children of still exists.
    ~Fixture()
    {
        for (D2DBmpWnd* pane : {&source, &middle, &right})
            pane->DestroyWindow();
    }

    // One conversion from stage, with or without the panes.
    bool run(DigitalizeCache& cache, std::int32_t stage, bool panes)
    {
        // Lives on the stack and points at fixture members; params keeps only its address, so it
        // must last until runImportImage returns.
        PreviewWindows windows;
        windows.source = &sourceView;
        windows.paint = &middleView;
        windows.line = &rightView;
        windows.threeViews = &threePanes;
        windows.wholeView = &wholeDisplay;
        windows.emphasis = &emphasis;
        windows.viewChoice = &viewChoice;
        QString errors;
        ImportRunParams params(errors, nullptr);
        params.preview = true;
        params.cell = &cell;
        params.number = &number;
        params.startStep = stage;
        // This pointer is the one parameter that differs between the two benchmarks at the same
        // stage; preview stays true for both.
        params.previewWindows = panes ? &windows : nullptr;
        DigitalizeCache& c = cache;
        // The initialisers are matched by position, so their order must follow the members of
        // ImportRunImages.
        ImportRunImages images{c.scan,  c.balanced, c.toned,      c.unsharp, c.corrected, c.framed,
                               c.paint, c.repaired, c.repairView, c.line,    c.lineWork,  c.lineScratch,
                               c.workA, c.workB,    c.size,       c.rect};
        const bool ok = data->runImportImage(images, params, nullptr);
        // The frame rectangle is carried back by hand, because the next run fills images from
        // c.rect again.
        c.rect = images.frameRect;
        return ok;
    }
};

Fixture& fixture()
{
    // Built on first use, not at program start, because a QWidget needs the application object to
    // exist.
    static Fixture f;
    return f;
}

DigitalizeCache& warmCache(bool panes)
{
    static DigitalizeCache withPanes, without;
    DigitalizeCache& c = panes ? withPanes : without;
    // Stage 1 runs only while the cache holds no scan, so later calls return the warm cache at
    // once. The size equals that of a pane, 280 x 125.
    if (!c.scan.HasBitmap()) {
        c.size = SIMD::Size(280, 125);
        fixture().run(c, 1, panes);
    }
    return c;
}

void BM_PanePreview(benchmark::State& state)
{
    DigitalizeCache& c = warmCache(true);
    for (auto _ : state)
        if (!fixture().run(c, std::int32_t(state.range(0)), true))
            state.SkipWithError("conversion failed");
}

void BM_JobSteps(benchmark::State& state)
{
    DigitalizeCache& c = warmCache(false);
    for (auto _ : state)
        if (!fixture().run(c, std::int32_t(state.range(0)), false))
            state.SkipWithError("conversion failed");
}

// Wall time is reported, since CPU time would leave out work done on threads other than the
// benchmark's own.
BENCHMARK(BM_PanePreview)
    ->Arg(1)
    ->Arg(3)
    ->Arg(7)
    ->Arg(8)
    ->Arg(10)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_JobSteps)->Arg(1)->Arg(3)->Arg(7)->Arg(8)->Arg(10)->Arg(11)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of showing again: the three panes' images drawn once.
void BM_DrawThreePanes(benchmark::State& state)
{
    // Source and target share one pixel format, so drawing needs no conversion, and the positions
    // are those of the fixture's panes.
    QImage target(900, 125, QImage::Format_ARGB32_Premultiplied);
    QImage pane(280, 125, QImage::Format_ARGB32_Premultiplied);
    pane.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&target);
        for (int i = 0; i < 3; ++i)
            p.drawImage(i * 290, 0, pane);
        p.end();
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_DrawThreePanes)->Unit(benchmark::kMicrosecond);

} // namespace
