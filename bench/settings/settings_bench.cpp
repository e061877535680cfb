// The settings reader's memory and time on large files of three shapes:
// broken "[" headers (a line each), many small sections, many keys. Each
// read runs in a child process; peak_per_byte is its peak resident memory,
// less what the child holds before reading, over the file's size.
#include "common/property/ini_document.h"

#include "support/child_peak.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

using Kestrova::Property::IniDocument;

namespace {

QByteArray brokenHeaders(qsizetype bytes) { return QByteArray("[\n").repeated(bytes / 2); }

QByteArray smallSections(qsizetype bytes)
{
    QByteArray out;
    for (int i = 0; out.size() < bytes; ++i)
        out += "[s" + QByteArray::number(i) + "]\nk=v\n";
    return out;
}

QByteArray manyKeys(qsizetype bytes)
{
    QByteArray out = "[S]\n";
    for (int i = 0; out.size() < bytes; ++i)
        out += "key" + QByteArray::number(i) + "=value\n";
    return out;
}

void read(benchmark::State& state, QByteArray (*make)(qsizetype))
{
    const QByteArray file = make(qsizetype(state.range(0)) << 20);
    double peak = 0, base = 0;
    for (auto _ : state) {
        peak = peakInChild([&] {
                   const IniDocument doc = IniDocument::fromBytes(file);
                   benchmark::DoNotOptimize(doc.sectionCount());
                   return true;
               }).first;
    }
    base = peakInChild([] { return true; }).first;
    state.counters["file_MiB"] = double(file.size()) / (1 << 20);
    state.counters["peak_MiB"] = peak;
    state.counters["peak_per_byte"] = (peak - base) * (1 << 20) / double(file.size());
}

void BM_ReadBrokenHeaders(benchmark::State& s) { read(s, brokenHeaders); }
void BM_ReadSmallSections(benchmark::State& s) { read(s, smallSections); }
void BM_ReadManyKeys(benchmark::State& s) { read(s, manyKeys); }

} // namespace

BENCHMARK(BM_ReadBrokenHeaders)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadSmallSections)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadManyKeys)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
