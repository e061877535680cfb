// The build settings of a cut beside the bare steps they stand on: loading
// ten takes of 20 named files each (20 cel folders a take) beside the
// settings store reading the same files; SectionFor over 2,000 cel folders beside a std::map lookup of
// the same names; a snapshot push of a 200-effect list beside copying the
// vector.
#include "common/file/file.h"
#include "common/property/build_section.h"
#include "common/property/settings_store_ini.h"
#include "dialog/build/build_options.h"
#include "pane/dockable/build/build_data.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace Kestrova;

namespace {

constexpr int kTakes = 10;
constexpr int kNamed = 20;

void touch(const fos::wpath_class& path)
{
    File::makeFolder(path.parent_path());
    QFile f(path.toQString());
    f.open(QIODevice::WriteOnly);
}

QString celFolder(int take, int cel)
{
    const QString name = QStringLiteral("C%1").arg(cel, 3, 10, QLatin1Char('0'));
    return take == 0 ? name : name + QStringLiteral(".R%1").arg(take);
}

// A cut of ten takes of cels cel folders each; 20 named files per take,
// each claiming a twentieth of the take's folders.
struct Cut {
    QTemporaryDir dir;
    fos::wpath_class root{dir.path()};
    std::vector<fos::wpath_class> files;
    std::vector<QString> folders;
    explicit Cut(int kCels)
    {
        const int share = kCels / kNamed;
        static const bool useLine = false;
        for (int t = 0; t < kTakes; ++t) {
            for (int c = 0; c < kCels; ++c) {
                folders.push_back(celFolder(t, c));
                touch(root / "_Paint" / fos::wpath_class(folders.back()) / "a001.png");
            }
            for (int n = 0; n < kNamed; ++n) {
                const fos::wpath_class path =
                    root / fos::wpath_class(QStringLiteral("Build_n%1").arg(n) + buildFileSuffixes()[std::size_t(t)]);
                Property::BuildSection s(useLine, buildSectionName(), {}, path);
                Property::BuildSection::TargetSet targets;
                for (int c = n * share; c < (n + 1) * share; ++c)
                    targets.insert(fos::wpath_class(celFolder(t, c)));
                s.setTargets(targets);
                s.addGaussianEffect(true, SIMD::Bgr24u::fromRgb(1, 2, 3));
                s.save(true);
                files.push_back(path);
            }
        }
        BuildOptions seed(root); // writes the ten default files
        for (int t = 0; t < kTakes; ++t)
            files.push_back(seed.defaultPath(std::size_t(t)));
    }
};

// Loading: a cut of 20 cels a take. Lookup: 200 a take, 2,000 in all.
Cut& cut()
{
    static Cut c(20);
    return c;
}
Cut& bigCut()
{
    static Cut c(200);
    return c;
}

void BM_LoadTenTakes(benchmark::State& state)
{
    cut();
    for (auto _ : state) {
        BuildOptions o(cut().root);
        benchmark::DoNotOptimize(o.latestTake());
    }
}
BENCHMARK(BM_LoadTenTakes)->Unit(benchmark::kMillisecond);

void BM_BareStoreReadsTheFiles(benchmark::State& state)
{
    cut();
    for (auto _ : state)
        for (const fos::wpath_class& f : cut().files) {
            const Property::SettingsStoreINI store(f, Property::SettingsStoreINI::Read, QString());
            benchmark::DoNotOptimize(store.hasSection(buildSectionName()));
        }
}
BENCHMARK(BM_BareStoreReadsTheFiles)->Unit(benchmark::kMillisecond);

void BM_SectionFor(benchmark::State& state)
{
    static const BuildOptions o(bigCut().root);
    std::vector<fos::wpath_class> names(bigCut().folders.begin(), bigCut().folders.end());
    for (auto _ : state)
        for (const fos::wpath_class& n : names)
            benchmark::DoNotOptimize(o.SectionFor(n));
    state.SetItemsProcessed(state.iterations() * std::int64_t(names.size()));
}
BENCHMARK(BM_SectionFor);

void BM_MapLookup(benchmark::State& state)
{
    static const BuildOptions o(bigCut().root);
    const BuildOptions::TargetMap map = o.MapTargetsToSections();
    std::vector<fos::wpath_class> names(bigCut().folders.begin(), bigCut().folders.end());
    for (auto _ : state)
        for (const fos::wpath_class& n : names)
            benchmark::DoNotOptimize(map.find(n));
    state.SetItemsProcessed(state.iterations() * std::int64_t(names.size()));
}
BENCHMARK(BM_MapLookup);

Property::BuildSection& bigSection()
{
    static const bool useLine = false;
    static Property::BuildSection s = [] {
        Property::BuildSection b(useLine, buildSectionName(), {}, {});
        for (int i = 0; i < 199; ++i) {
            const int row = b.addGradientEffect(true, SIMD::Bgr24u::fromRgb(std::uint8_t(i), 0, 0));
            b.addSelectEffect(row, true, SIMD::Bgr24u::fromRgb(0, std::uint8_t(i), 0), 0);
        }
        return b;
    }();
    return s;
}

void BM_SnapshotPush(benchmark::State& state)
{
    EditHistory<BuildSnapshot> history;
    const Property::BuildSection& s = bigSection();
    for (auto _ : state)
        history.Push(BuildSnapshot::Make(&s, {0}, {}, 1, -1), false);
    benchmark::DoNotOptimize(history.Count());
}
BENCHMARK(BM_SnapshotPush)->Unit(benchmark::kMicrosecond);

void BM_CopyTheVector(benchmark::State& state)
{
    const Property::BuildSection& s = bigSection();
    for (auto _ : state) {
        auto copy = std::make_unique<std::vector<Property::EffectParam>>(s.effect());
        benchmark::DoNotOptimize(copy->data());
    }
}
BENCHMARK(BM_CopyTheVector)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
