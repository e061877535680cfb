// The job dialog: cels per second of a 48-cel 1080p cut built under
// BuildMsgDlg with 1, 2, 4 ... workers, beside the same runBuild calls on
// bare threads; and one refresh tick with every worker writing its status
// text, beside setting as many edit texts directly.
#include "common/cut/cell_data.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "dialog/build/build_core.h"
#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/build_options.h"
#include "dialog/other/process_binding.h"
#include "lib/simd/coordinate/open_mp.h"

#include "afx/dlg/controls.h"
#include "afx/wnd/wnd.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using namespace Kestrova;

constexpr int celCount = 48;

// A cut of 48 cels with paint and line images, and its loaded settings.
struct Cut {
    // dir exists before the body runs, as members are constructed first. The body then writes the
    // files, lists them into cells and loads the options, in that order, since each step needs the
    // one before.
    Cut()
    {
        const fos::wpath_class cut = fos::wpath_class(dir.path()) / "cut";
        QImage paint(1920, 1080, QImage::Format_RGB888), line(1920, 1080, QImage::Format_Grayscale8);
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) {
                // Fields of 97 x 61 pixels alternate like a chessboard: x = 100, y = 0 gives 1 +
                // 0, which is odd, so the second colour.
                const bool left = (x / 97 + y / 61) % 2 == 0;
                paint.setPixel(x, y, left ? qRgb(200, 100, 50) : qRgb(30, 160, 90));
                // Draws dark lines two pixels wide along the left and top edges of the same
                // fields, so lines and colour borders meet. Grayscale8 has one byte per pixel, so
                // x indexes the row directly.
                line.scanLine(y)[x] = (x % 97 < 2 || y % 61 < 2) ? 20 : 255;
            }
        File::makeFolder(cut, File::Bound::held(fos::wpath_class(dir.path())));
        for (int i = 0; i < celCount; ++i) {
            const QString name = QStringLiteral("a%1.png").arg(i + 1, 3, 10, QLatin1Char('0'));
            const fos::wpath_class p = cut / "_Paint" / "A" / fos::wpath_class(name);
            const fos::wpath_class l = cut / "_Line" / "A" / fos::wpath_class(name);
            // QImage::save makes no folders, so both must exist before the images are saved.
            File::makeFolder(p.parent_path(), File::Bound::held(cut));
            File::makeFolder(l.parent_path(), File::Bound::held(cut));
            paint.save(p.toQString(), "PNG");
            line.save(l.toQString(), "PNG");
        }
        cells = CellData(cut);
        cells.addAll();
        options = std::make_unique<BuildOptions>(cut);
        options->Load();
    }
    // Declared first and so destroyed last: cells and options are gone before the folder is
    // removed.
    QTemporaryDir dir;
    CellData cells;
    std::unique_ptr<BuildOptions> options;
};

// Both benchmarks call this before their loops, so writing the 96 PNG files is never timed and
// both build the same cels.
Cut& theCut()
{
    static Cut cut;
    return cut;
}

// n workers: the setting, and processors enough for them.
void useWorkers(int n)
{
    // The list holds n + 1 processors, 0 to 4 for n = 4, so that one is left for the user
    // interface. The lambda keeps its own copy of cpus because it is called after this function
    // has returned.
    Property::theProp.mainSection.batchThreadCount.set(n);
    std::vector<int> cpus;
    for (int i = 0; i <= n; ++i)
        cpus.push_back(i);
    setProcessorSource([cpus] { return cpus; });
}

// Second argument 0: no processor list, so nothing is bound.
void BM_BuildUnderDialog(benchmark::State& state)
{
    Cut& cut = theCut();
    const int workers = int(state.range(0));
    useWorkers(workers);
    if (state.range(1) == 0) {
        Property::theProp.mainSection.batchThreadCount.set(workers);
        setProcessorSource([] { return std::vector<int>(); });
    }
    for (auto _ : state) {
        // The test clock skips the half second before the start, then keeps
        // time with the 10 ms ticks; the dialog ends as soon as the job has.
        AfxTimerClock clock;
        // Declared after clock, so the dialog is created under the test clock and destroyed before
        // it.
        BuildMsgDlg job(cut.cells, *cut.options, false, nullHwnd);
        // With fewer workers the rate would stand under the wrong row. The break goes on to the
        // reset of the processor source below the loop.
        if (job.workerCount() != workers) {
            state.SkipWithError("not enough processors");
            break;
        }
        // DoModal blocks in its own event loop, so this timer has to run before it and drives the
        // dialog from inside. A clock starting at 0 reads 500, 510 and 520 after three ticks. The
        // end of the job is seen at a tick, which can add about 10 ms to the measured time.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            clock.advance(clock.now() < 500 ? 500 : 10);
            if (job.isDone())
                job.OnCancel();
        });
        driver.start(10);
        job.DoModal();
        if (job.errorLogWritten())
            state.SkipWithError("build failed");
    }
    // The source is global; without the reset, later rows would keep this list.
    setProcessorSource({});
    // The rate is for one iteration's work: 48 cels in 2 s show as 24.
    state.counters["cels/s"] = benchmark::Counter(double(celCount), benchmark::Counter::kIsIterationInvariantRate);
}

// Gives each thread its share of the cels through copy(w, workers) and runs them one after
// another, with no window, timer or binding to a processor. What BM_BuildUnderDialog takes longer
// is the price of the dialog.
void BM_BuildOnBareThreads(benchmark::State& state)
{
    Cut& cut = theCut();
    const int workers = int(state.range(0));
    // Each cel is built in one part, as the threads already share out the work. The setting is
    // global and is put back after the loop.
    SIMD::setCoreCount(1);
    for (auto _ : state) {
        std::vector<std::thread> threads;
        std::atomic<std::uint8_t> running{1};
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&, w] {
                const CellData share = cut.cells.copy(w, workers);
                // These belong to one thread, so no other worker contends for the mutexes. They
                // stand outside the loop over the cels and keep their state from one cel to the
                // next; only running is shared by all threads.
                std::mutex textMutex, previewMutex;
                QString status, error;
                ViewBitmap preview;
                std::uint8_t first = 1;
                const HWND none = nullHwnd;
                for (int i = 0; i < share.size(); ++i) {
                    // The section is looked up by the name of the folder holding the paint image,
                    // so _Paint/A/a001.png asks for A.
                    const Property::BuildSection* section =
                        cut.options->SectionFor(share.paintPath(i).parent_path().filename());
                    BuildCore core(textMutex, status, previewMutex, preview, first, share, i, *section, running, error,
                                   none, nullptr);
                    core.runBuild();
                }
            });
        for (std::thread& t : threads)
            t.join();
    }
    SIMD::setCoreCount(SIMD::maxParts);
    state.counters["cels/s"] = benchmark::Counter(double(celCount), benchmark::Counter::kIsIterationInvariantRate);
}

// One processor stays for the user interface.
std::vector<int> workerCounts()
{
    // At least 2 processors are assumed, as hardware_concurrency may return 0, so most is never
    // below 1.
    const int most = std::min(24, int(std::max(2u, std::thread::hardware_concurrency())) - 1);
    std::vector<int> counts;
    for (int n = 1; n <= most; n *= 2)
        counts.push_back(n);
    // Adds the top count when doubling has missed it. With 8 processors most is 7, and 7 & 6 is
    // not 0, so the counts are 1, 2, 4, 7. With 5 it is 4, and 4 & 3 is 0, as 4 is already listed.
    if ((most & (most - 1)) != 0)
        counts.push_back(most);
    return counts;
}
// The order within a pair is fixed by BM_BuildUnderDialog, which reads the worker count first and
// the binding second.
void dialogArgs(benchmark::internal::Benchmark* b)
{
    for (int bound : {1, 0})
        for (int n : workerCounts())
            b->Args({n, bound});
}
// The same counts as for the dialog, so that each of its rows has a bare one to compare with.
void bareArgs(benchmark::internal::Benchmark* b)
{
    for (int n : workerCounts())
        b->Arg(n);
}
BENCHMARK(BM_BuildUnderDialog)->Apply(dialogArgs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOnBareThreads)->Apply(bareArgs)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A job that only writes status texts, for the refresh tick.
class TextJob : public BaseMsgDlg {
public:
    TextJob() : BaseMsgDlg(0, false, nullHwnd) {}
    // Does nothing, so the status texts come only from the threads the benchmark starts itself.
    void ProcessItems(const std::int32_t&, JobWorkerSlot&, IWICImagingFactory*) override {}
};

// The most workers the setting allows here (24 on a machine of 24
// processors or more).
int tickWorkers()
{
    // The smaller of 24 and the setting's maximum. Both text benchmarks use it, so they set the
    // same number of edits.
    return Property::theProp.mainSection.batchThreadCount.maximum() >= 24
               ? 24
               : Property::theProp.mainSection.batchThreadCount.maximum();
}

// Measures one refresh of texts and previews while a thread per slot keeps changing that slot's
// text under its lock.
void BM_RefreshTickBusyWorkers(benchmark::State& state)
{
    const int n = tickWorkers();
    std::vector<int> cpus;
    for (int i = 0; i <= 24; ++i)
        cpus.push_back(i);
    setProcessorSource([cpus] { return cpus; });
    Property::theProp.mainSection.batchThreadCount.set(n);
    AfxTimerClock clock; // no timer fires
    TextJob job;
    job.Create();
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < job.workerCount(); ++w)
        writers.emplace_back([&, w] {
            JobWorkerSlot& slot = job.slot(w);
            int k = 0;
            while (!stop.load()) {
                {
                    // The block ends the lock before the sleep; held longer, it would make the
                    // refresh wait out the 200 microseconds as well. The rising k makes every text
                    // differ from the last.
                    std::lock_guard<std::mutex> hold(slot.textMutex);
                    slot.statusText = QStringLiteral("/cut/folder 処理中... %1").arg(++k);
                    slot.settingsName = QStringLiteral("Build.ini");
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    for (auto _ : state) {
        // Every worker writes again before the tick, as in 10 ms they do.
        state.PauseTiming();
        // Long enough for a few writes per thread, which sleeps 200 microseconds between them.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        job.RefreshTexts();
        job.RefreshPreviews();
    }
    // The writers use slots inside job, so they must be stopped and joined before the window is
    // destroyed.
    stop = true;
    for (std::thread& t : writers)
        t.join();
    setProcessorSource({});
    state.counters["workers"] = double(job.workerCount());
    job.DestroyWindow();
}
BENCHMARK(BM_RefreshTickBusyWorkers)->Unit(benchmark::kMicrosecond);

void BM_SetEditTextsDirectly(benchmark::State& state)
{
    const int n = tickWorkers();
    CDialog window(JobTemplateFor(n), nullptr);
    window.Create();
    std::vector<CEdit*> edits;
    // The edits have consecutive ids from 592, so 24 workers use 592 to 615, and the template for
    // n must contain them.
    for (int i = 0; i < n; ++i)
        edits.push_back(window.item<CEdit>(592 + UINT(i)));
    int k = 0;
    for (auto _ : state) {
        // A new number each round, so that setText always has a change to show.
        ++k;
        for (CEdit* e : edits) {
            e->edit()->setText(QStringLiteral("/cut/folder 処理中... %1").arg(k));
            // repaint draws at once. update would only queue the drawing, and as no event loop
            // runs here, its cost would go missing.
            e->widget()->repaint();
        }
    }
    state.counters["workers"] = double(n);
    window.DestroyWindow();
}
BENCHMARK(BM_SetEditTextsDirectly)->Unit(benchmark::kMicrosecond);

} // namespace
