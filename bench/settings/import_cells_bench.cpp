// The import cell data file of 26 cells x 999 drawings, each linked to a
// drawing of the next cell and to a parent item: the model's save and load
// beside the settings store writing and reading the same keys as plain
// texts, the floor the model's own work adds to.
#include "dialog/import/data/import_all_cell_data.h"

#include "common/property/main.h"
#include "common/property/property_io.h"
#include "common/property/settings_store_ini.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <utility>
#include <vector>

using namespace Kestrova;

namespace {

// The directory is declared first because both file paths are built from it; it is also destroyed
// last, and takes the files with it.
struct Fixture {
    QTemporaryDir dir;
    fos::wpath_class modelFile{dir.filePath(QStringLiteral("Import_std.ini"))};
    fos::wpath_class plainFile{dir.filePath(QStringLiteral("plain.ini"))};
    ImportAllCellData model{fos::wpath_class()};
    // Every key of the written cell section with its text, in file order.
    std::vector<std::pair<QString, QString>> keys;
    QString section;

    Fixture()
    {
        // theProp is shared by the whole process, so the names stay cleared for every benchmark
        // that follows.
        Property::theProp.mainSection.defaultCellNames.set({});
        for (int c = 0; c < 26; ++c) {
            const std::int32_t cell = model.AddCell(QString(QChar(u'A' + c)));
            ImportCell& ic = model.cells[std::size_t(cell)];
            ic.InsertEntries(0, key_CellNoMax);
            ic.InsertParents(0, 1);
            ic.parents[0].path = fos::wpath_class(QStringLiteral("/scan/%1/bg.png").arg(QChar(u'A' + c)));
            for (int e = 0; e < key_CellNoMax; ++e) {
                ImportCellEntry& entry = ic.entries[std::size_t(e)];
                // For c = 1 and e = 7 this gives /scan/B/B0007.png: the first arg fills both %1,
                // the second pads the number to four digits.
                entry.source.path = fos::wpath_class(
                    QStringLiteral("/scan/%1/%1%2.png").arg(QChar(u'A' + c)).arg(e, 4, 10, QChar(u'0')));
                // Links go by cell index, which takes the cells to be numbered 0 to 25 in the
                // order added. The last cell links back to the first, closing a ring, and cell 0
                // names cell 1 before the loop has added it.
                entry.AddCellLink((c + 1) % 26, e);
                entry.AddParentLink(c, 0);
            }
        }
        // The model must write its file first: the keys are then collected from it, so the plain
        // runs handle exactly the keys and texts the model produced.
        model.WriteSettingsFile(modelFile);
        section = Property::theProp.importOption.key_section() + QStringLiteral("/cells");
        Property::SettingsStoreINI store(modelFile, Property::SettingsStoreINI::Read, QString());
        Property::IO io(section);
        io.open(store);
        const Property::IniDocument& doc = store.document();
        for (std::size_t s = 0; s < doc.sectionCount(); ++s)
            if (doc.sectionName(s) == section)
                for (std::size_t e = 0; e < doc.entryCount(s); ++e)
                    keys.emplace_back(doc.entryKey(s, e), store.value(section, doc.entryKey(s, e)).value_or(QString()));
        // Needs the collected keys, and leaves a plain file in place so that the plain load works
        // even when it is the only benchmark run.
        writePlain();
    }

    // fresh: the section is removed first, as the model's save does so that
    // no key of a longer list survives.
    void writePlain(bool fresh = false) const
    {
        Property::SettingsStoreINI store(plainFile, Property::SettingsStoreINI::Write, section);
        if (fresh)
            store.DeleteKey(section);
        Property::IO io(section);
        io.create(store);
        for (const auto& [key, text] : keys)
            io.write(store, key, text);
        store.close();
    }
};

Fixture& fixture()
{
    // Built by the first benchmark that asks, before its timed loop, and shared by the rest.
    static Fixture f;
    return f;
}

void BM_ImportCellsSave(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.model.WriteSettingsFile(f.modelFile);
    state.counters["keys"] = double(f.keys.size());
}

// The fixture has already written these keys, so every pass sets them over a file that holds the
// same ones; the fresh variant removes the section first.
void BM_ImportCellsSavePlainKeys(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.writePlain();
}

void BM_ImportCellsSavePlainKeysFresh(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.writePlain(true);
}

void BM_ImportCellsLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    // Kept across iterations, so each read after the first goes into a model that has already been
    // through one.
    ImportAllCellData d{fos::wpath_class()};
    for (auto _ : state) {
        d.ReadSettingsFile(f.modelFile);
        benchmark::DoNotOptimize(d.cells.size());
    }
}

void BM_ImportCellsLoadPlainKeys(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Opening the store belongs to the timed work, since the model's load also starts from the
        // file.
        Property::SettingsStoreINI store(f.plainFile, Property::SettingsStoreINI::Read, QString());
        Property::IO io(f.section);
        io.open(store);
        std::size_t total = 0;
        QString text;
        for (const auto& [key, value] : f.keys) {
            io.read(store, key, text, QString());
            total += std::size_t(text.size());
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_ImportCellsSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCellsSavePlainKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCellsSavePlainKeysFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCellsLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCellsLoadPlainKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
