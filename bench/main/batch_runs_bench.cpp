// The batch runs beside their bare message traffic: 1000 queued build jobs
// on folders without build settings (each job posts its end, which starts
// the next) beside 1000 posted round trips to the frame; eight threads
// posting 1000 file-written messages each to the frame beside bare posted
// events to a QObject.
#include "common/property/frame_settings.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "support/bench_frame.h"

#include "afx/app/winapp.h"
#include "afx/cmd/message_types.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

using namespace Kestrova;

constexpr int jobCount = 1000, threadCount = 8, postsPerThread = 1000;

MainFrame& theFrame() { return BenchSupport::benchFrame(false); }

// One cel, so that every queued cut carries a cel list.
const CellData& oneCel()
{
    // dir must be declared before cels, whose initialiser writes into it.
    static QTemporaryDir dir;
    static CellData cels = [] {
        const QString paint = dir.filePath(QStringLiteral("cut/_Paint/A"));
        QDir().mkpath(paint);
        // Opening for writing creates an empty file. A name in the folder is enough for the cel
        // list, as no image is decoded for it here.
        QFile(paint + QStringLiteral("/a001.png")).open(QIODevice::WriteOnly);
        CellData c(fos::wpath_class(dir.filePath(QStringLiteral("cut"))));
        c.addAll();
        return c;
    }();
    return cels;
}

void BM_QueuedJobs(benchmark::State& state)
{
    theFrame();
    const CellData& cels = oneCel();
    // Answers the finished box and the summary.
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    for (auto _ : state) {
        // Called before the queues are filled, so that a round doesn't start from what the last
        // one left.
        theApp.EndBatch();
        for (int i = 0; i < jobCount; ++i) {
            // Both queues grow together, so entry i of one belongs to entry i of the other. The
            // folders don't exist, which keeps build work out of the measurement.
            theApp.cutQueue.push_back(fos::wpath_class(QStringLiteral("/no/cut/%1").arg(i)));
            theApp.celQueue.push_back(cels);
        }
        theApp.batchMultiCut = true;
        // Starts the first job; the rest follow as processEvents delivers each posted end. The
        // wait ends when batchCutDir is empty, so it relies on this call having set it before it
        // returns.
        theApp.RunNextBatchJob(1);
        while (!theApp.batchCutDir.empty())
            QCoreApplication::processEvents();
    }
    // Removes the hook, so later benchmarks don't inherit its answers.
    AfxSetMessageBoxHook(nullptr);
    state.SetItemsProcessed(state.iterations() * jobCount);
}
BENCHMARK(BM_QueuedJobs)->Unit(benchmark::kMillisecond);

void BM_PostedRoundTrips(benchmark::State& state)
{
    const HWND frame = theFrame().GetSafeHwnd();
    // A message no handler takes: only the post and its delivery.
    constexpr UINT unused = 0x7F00;
    for (auto _ : state)
        for (int i = 0; i < jobCount; ++i) {
            PostMessage(frame, unused, 0, 0);
            // Delivers each message before the next is posted, so only one is under way, as in the
            // job queue, where a job's end starts the next.
            QCoreApplication::processEvents();
        }
    state.SetItemsProcessed(state.iterations() * jobCount);
}
BENCHMARK(BM_PostedRoundTrips)->Unit(benchmark::kMillisecond);

// Times the making of 8000 payloads, the posting from eight threads at once and the delivery on
// the main thread.
void BM_FileChangedFromEightThreads(benchmark::State& state)
{
    const HWND frame = theFrame().GetSafeHwnd();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back([frame, t] {
                for (int i = 0; i < postsPerThread; ++i)
                    PostMessage(frame, WM_FILE_CHANGED, 0, 0,
                                std::make_unique<PathsPayload>(
                                    QStringLiteral("/no/file/%1/%2.png").arg(t).arg(i).toStdU16String()));
            });
        for (auto& thread : threads)
            thread.join();
        // Runs after all threads are joined, so the whole load of 8000 messages is waiting and is
        // delivered on this thread.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * threadCount * postsPerThread);
}
BENCHMARK(BM_FileChangedFromEightThreads)->Unit(benchmark::kMillisecond);

class Sink : public QObject {
public:
    // Takes only the posted User events; all others go on to QObject, which needs them for its own
    // work.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++count;
        return true;
    }
    // Needs no atomic: Qt delivers posted events on the receiver's thread, so only the main thread
    // counts.
    int count = 0;
};

void BM_BarePostedEventsFromEightThreads(benchmark::State& state)
{
    // Stands outside the loop, so it outlives every event posted to it.
    Sink sink;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back([&sink, t] {
                for (int i = 0; i < postsPerThread; ++i) {
                    // The same path text a message carries.
                    const std::u16string path = QStringLiteral("/no/file/%1/%2.png").arg(t).arg(i).toStdU16String();
                    // Keeps the compiler from dropping the string, which nothing else reads.
                    benchmark::DoNotOptimize(path.data());
                    // postEvent may be called from any thread and takes ownership of the event, so
                    // it must come from new and isn't deleted here.
                    QCoreApplication::postEvent(&sink, new QEvent(QEvent::User));
                }
            });
        for (auto& thread : threads)
            thread.join();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * threadCount * postsPerThread);
}
BENCHMARK(BM_BarePostedEventsFromEightThreads)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which reads the variable when it is constructed. The final 0
    // keeps a platform the user has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Registered before any benchmark runs, as those create the frame.
    Property::registerFrameSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // theApp is declared outside main and outlives app, so it must not keep a pointer to the frame
    // past this point.
    theApp.m_pMainWnd = nullptr;
    return 0;
}
