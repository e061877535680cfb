// The cut pane on the real main frame beside the layer's work: the tab
// strip's compact-mode update and tab placement on a resize beside the tab
// control's own layout alone; opening a 2,000-image cut to its first
// painted list beside rebuilding the list alone; a cut of 2,000 and 6,000
// images closed and opened again with nothing changed on disk beside the
// same list rebuild. The machine is shared, so
// each benchmark alternates its two variants in one run and reports both
// times and their ratio as counters.
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/cut/cuttabview.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "support/bench_frame.h"

#include "afx/app/winapp.h"
#include "afx/dlg/list_ctrl.h"
#include "afx/frame/mfc_tab_ctrl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <sys/resource.h>

namespace {

using namespace Kestrova;
using Clock = std::chrono::steady_clock;

MainFrame& theFrame()
{
    MainFrame& frame = BenchSupport::benchFrame();
    frame.widget()->resize(1200, 800);
    return frame;
}

// A cut of count paint images (small PNGs) under _Paint/A.
struct BenchCut {
    explicit BenchCut(int count)
    {
        const QString folder = dir.filePath(QStringLiteral("cut/_Paint/A"));
        QDir().mkpath(folder);
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int i = 1; i <= count; ++i)
            picture.save(folder + QStringLiteral("/a%1.png").arg(i, 4, 10, QLatin1Char('0')), "PNG");
    }
    fos::wpath_class root() const { return fos::wpath_class(dir.filePath(QStringLiteral("cut"))); }
    QTemporaryDir dir;
};

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The process's resident set now, and the heap in use, in MiB.
double residentMiB()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
// The process's peak resident set, in MiB.
double peakMiB()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, double ours, double layer, const char* oursName, const char* layerName)
{
    const double n = double(state.iterations());
    state.counters[oursName] = ours / n;
    state.counters[layerName] = layer / n;
    state.counters["ratio"] = layer > 0 ? ours / layer : 0.0;
}

// One resize by a pixel: UpdateTabMode and PlaceTabs beside
// CMFCTabCtrl::RecalcLayout with the owner's placement switched off. Arg 0:
// the strip keeps its mode (every label shows at both widths); arg 1: it
// turns compact and back (a pixel short of every label), relabelling tabs.
void BM_TabStripResize(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    CutPanel* pane = frame.GetCutPanel();
    static BenchCut cut(3);
    pane->OpenCut(cut.root());
    CutTabWnd& tabs = pane->tabWnd();
    CutTabWndPrivate& d = tabs.d();
    const bool flips = state.range(0) != 0;
    const int widths[2] = {d.totalWidth + 1, flips ? d.totalWidth - 1 : d.totalWidth};
    double ours = 0, layer = 0;
    int turn = 0;
    for (auto _ : state) {
        const int width = widths[turn++ & 1];
        auto start = Clock::now();
        d.UpdateTabMode(width, false);
        tabs.PlaceTabs();
        ours += microseconds(Clock::now() - start);

        d.suppressTabLayout = true;
        start = Clock::now();
        tabs.CMFCTabCtrl::RecalcLayout();
        layer += microseconds(Clock::now() - start);
        d.suppressTabLayout = false;
    }
    report(state, ours, layer, "strip_us", "recalc_us");
    pane->CloseCut();
}
BENCHMARK(BM_TabStripResize)->Arg(0)->Arg(1)->Iterations(2000);

// Opening a cut of 2,000 images until its list has painted once, beside
// CutDataWnd::RebuildList of the open cut alone.
void BM_OpenLargeCut(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    CutPanel* pane = frame.GetCutPanel();
    static BenchCut cut(2000);
    CutTabWnd& tabs = pane->tabWnd();
    double ours = 0, layer = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        pane->OpenCut(cut.root());
        CutDataWnd& list = tabs.d().view.listWindow();
        list.list().widget()->repaint();
        ours += microseconds(Clock::now() - start);

        start = Clock::now();
        list.RebuildList({}, LVIS_SELECTED | LVIS_FOCUSED);
        layer += microseconds(Clock::now() - start);

        state.PauseTiming();
        pane->CloseCut();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, ours, layer, "open_us", "rebuild_us");
}
BENCHMARK(BM_OpenLargeCut)->Iterations(10)->Unit(benchmark::kMillisecond);

// A cut of state.range(0) images, its thumbnails made by a first open, closed
// and opened again with nothing changed on disk until its list has painted
// once, beside CutDataWnd::RebuildList of the open cut alone. Counted too:
// the first open's time until its worker has made the thumbnails, the heap
// in use and the resident set at the first idle (the first open's
// thumbnails made) and the heap once reopened, above what they were before
// the first open, and the process's peak resident set (run one size a
// process for its own peak).
void BM_ReopenLargeCut(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    CutPanel* pane = frame.GetCutPanel();
    BenchCut cut(int(state.range(0)));
    CutTabWnd& tabs = pane->tabWnd();
    QCoreApplication::processEvents();
    malloc_trim(0);
    const double heapBefore = heapMiB(), residentBefore = residentMiB();
    QElapsedTimer made;
    made.start();
    pane->OpenCut(cut.root());
    tabs.d().view.listWindow().list().widget()->repaint();
    while (tabs.d().cut.thumbnail.hasWorker() && made.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The first open until its worker has made every thumbnail.
    state.counters["first_open_ms"] = double(made.elapsed());
    // The first idle: the thumbnails made and shown.
    QCoreApplication::processEvents();
    tabs.d().view.listWindow().list().widget()->repaint();
    malloc_trim(0);
    state.counters["idle_heap_MiB"] = heapMiB() - heapBefore;
    state.counters["idle_rss_MiB"] = residentMiB() - residentBefore;
    double ours = 0, layer = 0;
    int builds = 0;
    CutDataWndTestHooks::rowsBuilt = [&builds] { ++builds; };
    for (auto _ : state) {
        state.PauseTiming();
        pane->CloseCut();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        auto start = Clock::now();
        pane->OpenCut(cut.root());
        CutDataWnd& list = tabs.d().view.listWindow();
        list.list().widget()->repaint();
        ours += microseconds(Clock::now() - start);

        state.PauseTiming();
        CutDataWndTestHooks::rowsBuilt = nullptr;
        state.ResumeTiming();
        start = Clock::now();
        list.RebuildList({}, LVIS_SELECTED | LVIS_FOCUSED);
        layer += microseconds(Clock::now() - start);
        state.PauseTiming();
        CutDataWndTestHooks::rowsBuilt = [&builds] { ++builds; };
        state.ResumeTiming();
    }
    CutDataWndTestHooks::rowsBuilt = nullptr;
    report(state, ours, layer, "reopen_us", "rebuild_us");
    // The reopen's own rebuilds of the rows.
    state.counters["row_builds"] = double(builds) / double(state.iterations());
    QCoreApplication::processEvents();
    malloc_trim(0);
    state.counters["reopened_heap_MiB"] = heapMiB() - heapBefore;
    state.counters["peak_rss_MiB"] = peakMiB();
    pane->CloseCut();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_ReopenLargeCut)->Arg(2000)->Arg(6000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
