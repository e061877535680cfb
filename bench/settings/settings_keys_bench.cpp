// Many keys of one settings section removed or rewritten, as a list that
// shrank is stored back (a cut that held half a million palette tabs, two
// keys each, and keeps a hundred): the document's removeValue and setValue
// on every key, and the palette pane's section stored into a store over
// such a file and written. The argument is the number of keys. The section
// lies before another one, as in a cut's file, so that a key's removal
// moves the keys after it.
#include "common/property/ini_document.h"
#include "common/property/palette_panel.h"
#include "common/property/settings_store_ini.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

using Kestrova::Property::IniDocument;
using Kestrova::Property::PalettePanelSection;
using Kestrova::Property::SettingsStoreINI;

namespace {

const QString section = QStringLiteral("Celvane/PalettePanel1");

QByteArray tabsFile(std::int64_t tabs)
{
    QByteArray out = "[Celvane/PalettePanel1]\r\n";
    out.reserve(qsizetype(tabs) * 64 + 64);
    for (std::int64_t i = 0; i < tabs; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "tabPath." + n + "=p" + n + ".tolmi_palette\r\n";
        out += "tabState." + n + "=0,1,100,100,100,0,0\r\n";
    }
    out += "tabPath.size=" + QByteArray::number(tabs) + "\r\ntabState.size=" + QByteArray::number(tabs) + "\r\n";
    out += "\r\n[Cut]\r\nname=A\r\n";
    return out;
}

// Each of the tabs' two keys edited once in a document read from the file,
// then the document written, as the store that follows reads its keys in
// order.
template <typename Edit>
void EditEveryKey(benchmark::State& state, Edit edit)
{
    const std::int64_t tabs = state.range(0) / 2;
    const QByteArray file = tabsFile(tabs);
    for (auto _ : state) {
        state.PauseTiming();
        IniDocument doc = IniDocument::fromBytes(file);
        state.ResumeTiming();
        for (std::int64_t i = 0; i < tabs; ++i)
            edit(doc, i);
        benchmark::DoNotOptimize(doc.keyCount(section));
        benchmark::DoNotOptimize(doc.toBytes().size());
    }
    state.SetItemsProcessed(state.iterations() * tabs * 2);
    state.counters["file_MiB"] = double(file.size()) / (1 << 20);
}

void BM_RemoveEveryKey(benchmark::State& state)
{
    EditEveryKey(state, [](IniDocument& doc, std::int64_t i) {
        doc.removeValue(section, QStringLiteral("tabPath.%1").arg(i));
        doc.removeValue(section, QStringLiteral("tabState.%1").arg(i));
    });
}

void BM_RewriteEveryKey(benchmark::State& state)
{
    EditEveryKey(state, [](IniDocument& doc, std::int64_t i) {
        doc.setValue(section, QStringLiteral("tabPath.%1").arg(i), QStringLiteral("q%1.kpl").arg(i));
        doc.setValue(section, QStringLiteral("tabState.%1").arg(i), QStringLiteral("1,2,100,100,100,0,0"));
    });
}

// The exit's store of a pane that keeps a hundred of the stored tabs: the
// file read, the section stored, the file written.
void BM_StoreAHundredOfManyTabs(benchmark::State& state)
{
    const std::int64_t tabs = state.range(0) / 2;
    const QByteArray file = tabsFile(tabs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cut.ini"));
    PalettePanelSection panel(section);
    for (int i = 0; i < 100; ++i)
        panel.add(Kestrova::fos::wpath_class(dir.filePath(QStringLiteral("p%1.tolmi_palette").arg(i))),
                  panel.defaultValues());
    for (auto _ : state) {
        state.PauseTiming();
        {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
                state.SkipWithError("cannot write the settings file");
        }
        state.ResumeTiming();
        SettingsStoreINI store{Kestrova::fos::wpath_class(path), SettingsStoreINI::Write, section};
        panel.save(store);
        store.flush();
    }
    state.SetItemsProcessed(state.iterations() * tabs * 2);
}

} // namespace

BENCHMARK(BM_RemoveEveryKey)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RewriteEveryKey)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreAHundredOfManyTabs)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
