// The error family on hot paths: the catch ladder without a throw and an
// empty append to the error window (update passes run them on every menu
// and idle pass) beside a plain call; 24 threads stepping one ProgressDlg
// beside std::atomic fetch_add.
#include "common/error/error.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/progress_dlg.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

namespace {

int counter = 0;

[[gnu::noinline]] void body() { benchmark::DoNotOptimize(++counter); }

void PlainCall(benchmark::State& state)
{
    for (auto _ : state)
        body();
}
BENCHMARK(PlainCall);

void LadderWithoutThrow(benchmark::State& state)
{
    QString text;
    const ErrorSite site{"src\\d2d\\d2dresource\\d2deditview", 130, {}, {}};
    for (auto _ : state) {
        RunInErrorLadder(text, site, body);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(LadderWithoutThrow);

void EmptyAppend(benchmark::State& state)
{
    const QString empty;
    for (auto _ : state) {
        body();
        Kestrova::theErrDlg.Append(6895, empty);
    }
}
BENCHMARK(EmptyAppend);

std::atomic<int> shared{0};

void AtomicFetchAdd(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(shared.fetch_add(1));
}
BENCHMARK(AtomicFetchAdd)->Threads(8)->Threads(24)->UseRealTime();

Kestrova::ProgressDlg* progress = nullptr;

void StepIt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(progress->StepIt(true));
}
BENCHMARK(StepIt)->Threads(8)->Threads(24)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Kestrova::ProgressDlg dialog;
    dialog.Create();
    dialog.SetRange(0, 1 << 30);
    progress = &dialog;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
