// The time sheet's help page: building it from its template (style block,
// the key rows of every command list, the escaping) and setting it on a
// text browser, beside setting the finished text alone.
#include "document_view/tsview_usage.h"

#include <benchmark/benchmark.h>

#include <QTextBrowser>

using namespace Kestrova;

namespace {

void BM_UsagePageBuildAndSet(benchmark::State& state)
{
    QTextBrowser browser;
    for (auto _ : state) {
        browser.setHtml(TsViewUsage::BuildPage());
        benchmark::DoNotOptimize(browser.document());
    }
}
BENCHMARK(BM_UsagePageBuildAndSet)->Unit(benchmark::kMillisecond);

void BM_UsagePageSetOnly(benchmark::State& state)
{
    QTextBrowser browser;
    const QString page = TsViewUsage::BuildPage();
    for (auto _ : state) {
        browser.setHtml(page);
        benchmark::DoNotOptimize(browser.document());
    }
}
BENCHMARK(BM_UsagePageSetOnly)->Unit(benchmark::kMillisecond);

void BM_UsagePageBuildOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TsViewUsage::BuildPage());
}
BENCHMARK(BM_UsagePageBuildOnly)->Unit(benchmark::kMicrosecond);

} // namespace
