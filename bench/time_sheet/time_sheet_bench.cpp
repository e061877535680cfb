// A full sheet (26 layers of 32689 frames, a cel every third frame): the
// clip text reader beside strtol over the same bytes, the sheet file beside
// the settings store alone, each export beside writing its bytes, a
// snapshot beside memcpy of the cells, and the undo list's memory after
// 1000 cel entries; the settings dialog's size refresh with a warm size
// cache (aim: under 50 ms).
#include "common/file/atomic_file.h"
#include "common/property/ini_document.h"
#include "common/property/settings_store_ini.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_export.h"
#include "time_sheet/time_sheet_settings_dlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <set>

using namespace Kestrova;

namespace {

constexpr int kLayers = 26;

// Made at the first call and kept until the program ends, when QTemporaryDir removes the folder
// with the cut, the sheet files and the exports in it.
QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

// Each layer's cel folder holds one paint image, numbered 999, so that every
// cel 1 to 999 has a material number and the layer a size.
void fillFullSheet(TimeSheetData& sheet)
{
    // The cut need not exist yet: the mkpath in the loop makes it along with each layer's folder,
    // which must be there before the image is saved because QImage::save makes no folders.
    const fos::wpath_class cut(dir().path() + QStringLiteral("/cut"));
    TimeSheetClip clip;
    for (int l = 0; l < kLayers; ++l) {
        const QString name = QStringLiteral("L%1").arg(l);
        QDir().mkpath(cut.toQString() + QStringLiteral("/_Paint/") + name);
        QImage(4, 3, QImage::Format_RGB32)
            .save(cut.toQString() + QStringLiteral("/_Paint/") + name + QStringLiteral("/l999.png"));
        sheet.InsertLayerAt(l, cut, fos::wpath_class(name));
        // Every frame starts as the hold cell {-1, 0}; the loop below then puts a cel on every
        // third frame.
        TimeSheetLayer::Column column(kTimeSheetFrameCount, TimeSheetCell{-1, 0});
        // Numbers stay within 1 to 999, and the letter alternates because a step of 3 flips the
        // parity of f. In layer 2, frame 3 gives 1 + (1 + 2) % 999 = 4 with the letter a, and
        // frame 6 gives 5 with none.
        for (int f = 0; f < kTimeSheetFrameCount; f += 3)
            column[std::size_t(f)] = {1 + (f / 3 + l) % 999, char(f % 2 ? 'a' : 0)};
        clip.columns.push_back(std::move(column));
    }
    // Paste takes its cells from this shared clip, so it is set first; the selection of the single
    // cell at layer 0, frame 0 gives the paste its place.
    TimeSheetData::clip() = clip;
    sheet.SetSelection(0, 0, 0, 0);
    sheet.Paste();
    sheet.ClearSelection();
    sheet.UpdateSheetSize();
}

// One sheet shared by the benchmarks through a reference, so a benchmark that edits cells has to
// work on a copy, as the undo one does.
TimeSheetData& fullSheet()
{
    static TimeSheetData sheet(nullptr);
    // The comma expression turns the fill into the initialiser of a static, so it runs once, after
    // the sheet above it exists; later calls return the filled sheet at once.
    static const bool filled = (fillFullSheet(sheet), true);
    (void)filled;
    return sheet;
}

// Built from the sheet's own columns at the first call and then kept, so a caller that asks for it
// before its loop leaves the building out of the timing.
QString& fullClipText()
{
    static QString text = [] {
        TimeSheetData& sheet = fullSheet();
        TimeSheetClip clip;
        for (int l = 0; l < kLayers; ++l)
            clip.columns.push_back(sheet.GetLayer(l).cells());
        return TimeSheetData::ClipText(clip);
    }();
    return text;
}

void BM_ParseClipText(benchmark::State& state)
{
    const QString& text = fullClipText();
    for (auto _ : state)
        benchmark::DoNotOptimize(TimeSheetData::ParseClipText(text));
    // A QString holds UTF-16, two bytes for each unit that size() counts.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size() * 2);
}

void BM_StrtolOverClipBytes(benchmark::State& state)
{
    // Latin-1 gives strtol the char text it needs, and the terminating null of a QByteArray stops
    // the last number at the end of the data.
    const QByteArray bytes = fullClipText().toLatin1();
    for (auto _ : state) {
        long sum = 0;
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        while (p < end) {
            char* next = nullptr;
            sum += std::strtol(p, &next, 10);
            // strtol leaves next at p when it finds no number there; stepping over one character
            // then keeps the loop from standing still.
            p = next == p ? p + 1 : next;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Doubled although these are one-byte characters, so that the rate counts the same text as
    // BM_ParseClipText does and the two compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size() * 2);
}

// Saves the full sheet once and hands out its path; the read benchmarks call it before their
// loops, so the save is not timed.
fos::wpath_class sheetFile()
{
    static const fos::wpath_class path = [] {
        const fos::wpath_class p(dir().path() + QStringLiteral("/full.tolmi_ts"));
        fullSheet().SaveFile(p, File::Bound::held(fos::wpath_class(dir().path())));
        return p;
    }();
    return path;
}

void BM_SaveFile(benchmark::State& state)
{
    const fos::wpath_class path(dir().path() + QStringLiteral("/save.tolmi_ts"));
    const File::Bound within = File::Bound::held(fos::wpath_class(dir().path()));
    for (auto _ : state)
        benchmark::DoNotOptimize(fullSheet().SaveFile(path, within));
}

void BM_LoadFile(benchmark::State& state)
{
    const fos::wpath_class path = sheetFile();
    TimeSheetData sheet(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.LoadFile(path));
}

// The store alone: the same file read into its document and written back.
void BM_SettingsStoreRead(benchmark::State& state)
{
    const fos::wpath_class path = sheetFile();
    for (auto _ : state) {
        bool existed = false;
        benchmark::DoNotOptimize(Property::readSettingsFile(path.path(), existed));
    }
}

void BM_SettingsStoreWrite(benchmark::State& state)
{
    // The document is read once, ahead of the loop, which leaves only the writing in the timing.
    bool existed = false;
    const Property::IniDocument doc = Property::readSettingsFile(sheetFile().path(), existed);
    const std::filesystem::path target = (dir().path() + QStringLiteral("/store.ini")).toStdString();
    const File::Bound within = File::Bound::held(fos::wpath_class(dir().path()));
    for (auto _ : state)
        Property::writeSettingsFile(target, doc, within);
}

// The index is the benchmark argument: exportBytes switches on the same order and DenseRange(0, 4)
// runs through it, so a new format changes all three. Argument 2, for example, is xps in each.
const char* kExports[] = {"ard", "ardj", "xps", "tsh", "csv"};

QByteArray exportBytes(const TimeSheetExport& table, int format)
{
    switch (format) {
    case 0: return table.ArdBytes();
    case 1: return table.ArdjBytes();
    case 2: return table.XpsBytes();
    case 3: return table.TshBytes();
    default: return table.CsvBytes();
    }
}

void BM_Export(benchmark::State& state)
{
    const int format = int(state.range(0));
    const fos::wpath_class path(dir().path() + QStringLiteral("/e.") + QLatin1String(kExports[format]));
    const TimeSheetData& sheet = fullSheet();
    const File::Bound within = File::Bound::held(fos::wpath_class(dir().path()));
    for (auto _ : state) {
        // Table, bytes and write are all inside the loop; BM_WriteExportBytes times the write
        // alone, so the difference between the two is the cost of making the export.
        const TimeSheetExport table(path, 1715072703, sheet, format == 2 ? QStringLiteral("X") : QStringLiteral("0"),
                                    within);
        const QByteArray bytes = exportBytes(table, format);
        File::writeFileAtomically(path.path(), bytes.constData(), std::size_t(bytes.size()), within);
    }
    state.SetLabel(kExports[format]);
}

void BM_WriteExportBytes(benchmark::State& state)
{
    const int format = int(state.range(0));
    const fos::wpath_class path(dir().path() + QStringLiteral("/w.") + QLatin1String(kExports[format]));
    const File::Bound within = File::Bound::held(fos::wpath_class(dir().path()));
    const TimeSheetExport table(path, 1715072703, fullSheet(), format == 2 ? QStringLiteral("X") : QStringLiteral("0"),
                                within);
    const QByteArray bytes = exportBytes(table, format);
    for (auto _ : state)
        File::writeFileAtomically(path.path(), bytes.constData(), std::size_t(bytes.size()), within);
    state.SetLabel(kExports[format]);
}

void BM_Snapshot(benchmark::State& state)
{
    const TimeSheetData& sheet = fullSheet();
    for (auto _ : state) {
        // The copy is also destroyed within the iteration, so its release is part of the time.
        TimeSheetData copy(sheet);
        benchmark::DoNotOptimize(copy.layerCount());
    }
}

void BM_MemcpyCells(benchmark::State& state)
{
    const TimeSheetData& sheet = fullSheet();
    // Allocated before the loop so that only the copying is timed. Each buffer has
    // kTimeSheetFrameCount cells, the length fillFullSheet gives its columns and the amount memcpy
    // moves.
    std::vector<std::vector<TimeSheetCell>> copies(kLayers, std::vector<TimeSheetCell>(kTimeSheetFrameCount));
    for (auto _ : state) {
        for (int l = 0; l < kLayers; ++l)
            std::memcpy(copies[std::size_t(l)].data(), sheet.GetLayer(l).cells().data(),
                        sizeof(TimeSheetCell) * kTimeSheetFrameCount);
        benchmark::DoNotOptimize(copies.data());
    }
}

// Memory of the undo list after 1000 cel entries (101 snapshots, 900
// steps): the cell buffers the snapshots hold, each counted once, beside
// what 101 full copies would hold.
void BM_UndoListAfter1000Edits(benchmark::State& state)
{
    std::size_t snapshots = 0, bytes = 0;
    for (auto _ : state) {
        TimeSheetDocument doc;
        // A copy goes into the document, so the edits below leave the shared sheet as it was.
        doc.ReplaceSheet(std::make_unique<TimeSheetData>(fullSheet()));
        doc.PushUndoSnapshot();
        for (int i = 0; i < 1000; ++i) {
            // One cell an edit, moving a layer and a frame on each time: edit 27 sets cel 28 at
            // layer 1, frame 27.
            doc.sheet().SetSelection(i % kLayers, i, i % kLayers, i);
            doc.sheet().SetSelectedCells(1 + i % 999, 0);
            doc.RecordChange(1 + i % 999, 0, 7);
        }
        snapshots = bytes = 0;
        std::set<const TimeSheetCell*> buffers;
        for (const auto& entry : doc.undoList()) {
            // Entries that record a step carry no snapshot and are passed over.
            if (!entry->snapshot_)
                continue;
            ++snapshots;
            for (std::int32_t l = 0; l < entry->snapshot_->layerCount(); ++l) {
                const auto& cells = entry->snapshot_->GetLayer(l).cells();
                // Snapshots that share a layer's cells return the same data pointer, and insert
                // reports true only for the first. All the snapshots are alive during the count,
                // so equal addresses do mean one buffer.
                if (buffers.insert(cells.data()).second)
                    bytes += cells.size() * sizeof(TimeSheetCell);
            }
        }
    }
    // The comparison figure: every snapshot with its own 26 x 32689 = 849914 cells.
    const double full = double(sizeof(TimeSheetCell)) * kLayers * kTimeSheetFrameCount * double(snapshots);
    state.counters["snapshots"] = double(snapshots);
    state.counters["cells_MiB"] = double(bytes) / 1048576.0;
    state.counters["full_copies_MiB"] = full / 1048576.0;
}

BENCHMARK(BM_ParseClipText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrtolOverClipBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsStoreWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsStoreRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteExportBytes)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyCells)->Unit(benchmark::kMillisecond);
// One iteration is enough, since the result is the counters of the finished list and not the time.
BENCHMARK(BM_UndoListAfter1000Edits)->Unit(benchmark::kMillisecond)->Iterations(1);

// The settings dialog's RefreshSizes on a full sheet whose image sizes are
// cached: every layer's cels looked up again, no file read.
void BM_SettingsRefreshSizes(benchmark::State& state)
{
    TimeSheetData& sheet = fullSheet();
    CutPath cut;
    TimeSheetSettingsDlg dialog(&sheet, &cut, nullptr);
    // This untimed call fills the size cache, so that the loop measures warm refreshes from its
    // first iteration.
    dialog.RefreshSizes();
    for (auto _ : state) {
        dialog.RefreshSizes();
        benchmark::DoNotOptimize(sheet.sheetSize());
    }
}
BENCHMARK(BM_SettingsRefreshSizes)->Unit(benchmark::kMillisecond);

} // namespace
