// The build settings of a cut beside the bare steps they stand on: loading
// ten takes of 20 named files each (20 cel folders a take) beside the
// settings store reading the same files; SectionFor over 2,000 cel folders beside a std::map lookup of
// the same names; a snapshot push of a 200-effect list beside copying the
// vector.
#include "bench_cut.h"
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

using BuildBench::Cut;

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
