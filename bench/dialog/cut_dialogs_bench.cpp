// The cut cel dialogs' polls on a cut of 50 cel folders with 3,000 paint
// and line images beside a walk of the same trees with a stat of every
// entry, and the copy plan of all 3,000 drawings beside a plan of the same
// paths mapped to themselves.
#include "dialog/cut/cut_cel_tables.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

using namespace Kestrova;

constexpr int folderCount = 50, drawingsPerFolder = 60;

struct BenchCut {
    BenchCut()
    {
        for (int f = 0; f < folderCount; ++f) {
            const QString folder = QStringLiteral("C%1").arg(f);
            for (const char* tree : {"_Paint", "_Line"}) {
                const QString dir = root() + u'/' + QLatin1String(tree) + u'/' + folder;
                QDir().mkpath(dir);
                for (int d = 0; d < drawingsPerFolder / 2; ++d) {
                    QFile file(dir + QStringLiteral("/%1%2.png").arg(folder).arg(d + 1, 4, 10, QLatin1Char('0')));
                    file.open(QIODevice::WriteOnly);
                }
            }
        }
        cut.setDir(fos::wpath_class(root()));
    }
    QString root() const { return dir.filePath(QStringLiteral("cut")); }
    QTemporaryDir dir;
    CutPath cut;
};

BenchCut& benchCut()
{
    static BenchCut c;
    return c;
}

// Every folder checked and named, so the numbers poll visits every image.
CutCelTables fullTables()
{
    CutCelTables t(&benchCut().cut, CutCelTables::Mode::Copy, QStringLiteral(" ⇒ "));
    t.RefreshCelNames();
    int n = 0;
    for (auto& [folder, entry] : t.celNames) {
        entry.checked = true;
        entry.newName = QStringLiteral("N%1").arg(n++);
    }
    t.RefreshCelNumbers();
    return t;
}

void BM_CelNamesPoll(benchmark::State& state)
{
    CutCelTables t = fullTables();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.RefreshCelNames());
}
BENCHMARK(BM_CelNamesPoll)->Unit(benchmark::kMicrosecond);

void BM_CelNumbersPoll(benchmark::State& state)
{
    CutCelTables t = fullTables();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.RefreshCelNumbers());
}
BENCHMARK(BM_CelNumbersPoll)->Unit(benchmark::kMicrosecond);

// The peer: the three trees walked with a stat of every entry.
void BM_TreeWalkWithStat(benchmark::State& state)
{
    const std::filesystem::path root = benchCut().root().toStdString();
    for (auto _ : state) {
        std::size_t regular = 0;
        for (const char* tree : {"_Line", "_Paint", "_Cell"}) {
            std::error_code error;
            for (std::filesystem::recursive_directory_iterator it(root / tree, error), end; !error && it != end;
                 it.increment(error)) {
                struct stat st {};
                if (::stat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    ++regular;
            }
        }
        benchmark::DoNotOptimize(regular);
    }
}
BENCHMARK(BM_TreeWalkWithStat)->Unit(benchmark::kMicrosecond);

void BM_CopyPlan3000(benchmark::State& state)
{
    CutCelTables t = fullTables();
    MovePlan plan;
    for (auto _ : state) {
        t.GetCopyPlan(plan);
        benchmark::DoNotOptimize(plan.size());
    }
    state.counters["files"] = double(plan.size());
}
BENCHMARK(BM_CopyPlan3000)->Unit(benchmark::kMicrosecond);

// The container's floor: the same 3,000 sources mapped to copies of
// themselves.
void BM_PlanOfTheSamePaths(benchmark::State& state)
{
    CutCelTables t = fullTables();
    std::vector<fos::wpath_class> sources;
    for (const auto& [key, item] : t.celNumbers)
        sources.insert(sources.end(), item.files.begin(), item.files.end());
    MovePlan plan;
    for (auto _ : state) {
        plan.clear();
        for (const fos::wpath_class& f : sources)
            plan.emplace(f, f);
        benchmark::DoNotOptimize(plan.size());
    }
}
BENCHMARK(BM_PlanOfTheSamePaths)->Unit(benchmark::kMicrosecond);

} // namespace
