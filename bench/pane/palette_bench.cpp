// The palette list's files beside their bare work: loading and saving 10⁴
// colours in 100 groups in both forms beside reading or writing the same
// bytes with one text conversion; an edit round trip (lock, check, write,
// flush, unlock) beside open, lock, pwrite, fdatasync and close; and the
// name index of a 10⁴-colour group.
#include "pane/dockable/palette/colordata.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace Kestrova;

constexpr int groupCount = 100;
constexpr int entriesPerGroup = 100;

// The folder is made on the first call and lives until the process ends, when its files go with
// it. All the benchmarks share it, which lets one find a file that another has written.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Appends to the list and never clears it, so callers pass a fresh ColorData.
void fill(ColorData& list, int groups, int entries)
{
    for (int g = 0; g < groups; ++g) {
        ColorGroup& group = list.groups.emplace_back();
        group.name = QStringLiteral("グループ%1").arg(g);
        // The product binds before the mask. Group 1, entry 2 of 100 gives 102 * 97 = 9894, or
        // 0x0026A6. The highest of the 10⁴ indices gives 9999 * 97 = 969903, which still fits in
        // 24 bits, so no two entries share a colour.
        for (int e = 0; e < entries; ++e)
            group.AddEntry(std::uint32_t(g * entries + e) * 97u & 0x00FFFFFFu, QStringLiteral("色%1-%2").arg(g).arg(e));
    }
}

// The file of 10⁴ colours in that form, written once.
QString sample(const char* extension)
{
    const QString path = folder().filePath(QStringLiteral("sample.") + QLatin1String(extension));
    // The library may call a benchmark function several times while it settles the iteration
    // count; the check keeps those calls, and the other benchmarks of the same form, from building
    // the file again.
    if (!QFile::exists(path)) {
        ColorData list;
        fill(list, groupCount, entriesPerGroup);
        list.SaveTo(fos::wpath_class(path));
    }
    return path;
}

// Called before the timed loops, so that the bare writers put out as many bytes as the real file
// holds. A file that can't be opened gives an empty array.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void load(benchmark::State& state, const char* extension)
{
    const QString path = sample(extension);
    for (auto _ : state) {
        // A new list for every pass, so nothing piles up from the last one; making and freeing its
        // groups is part of the measured time.
        ColorData list;
        list.LoadFrom(fos::wpath_class(path));
        benchmark::DoNotOptimize(list.groups.size());
    }
}

// Reads the bytes and converts them to text once (UTF-16 for the archive's
// strings, CP932-range UTF-8 for the CSV form's).
void bareRead(benchmark::State& state, const char* extension)
{
    const QString path = sample(extension);
    const bool archive = QLatin1String(extension) == QLatin1String("kpl");
    for (auto _ : state) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
        // The size comes from seeking to the end. pread takes its own offset, so no seek back is
        // needed, and the uninitialized buffer spares a zero fill that would count as reading
        // time.
        QByteArray bytes(qsizetype(::lseek(fd, 0, SEEK_END)), Qt::Uninitialized);
        benchmark::DoNotOptimize(::pread(fd, bytes.data(), std::size_t(bytes.size()), 0));
        ::close(fd);
        // The whole archive is taken as UTF-16 units, whatever its bytes mean. Only the cost of
        // the conversion matters here, not the text.
        const QString text =
            archive ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                    : QString::fromUtf8(bytes);
        benchmark::DoNotOptimize(text.size());
    }
}

void save(benchmark::State& state, const char* extension)
{
    ColorData list;
    fill(list, groupCount, entriesPerGroup);
    const QString path = folder().filePath(QStringLiteral("saved.") + QLatin1String(extension));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.SaveTo(fos::wpath_class(path)));
}

void bareWrite(benchmark::State& state, const char* extension)
{
    const QByteArray bytes = bytesOf(sample(extension));
    const QByteArray path = folder().filePath(QStringLiteral("bare.") + QLatin1String(extension)).toLocal8Bit();
    for (auto _ : state) {
        // Truncating makes each pass write a file that starts empty. fdatasync is inside the
        // timing, so the figure includes the wait for the storage.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), 0));
        ::fdatasync(fd);
        ::close(fd);
    }
}

void BM_LoadArchive(benchmark::State& s) { load(s, "kpl"); }
void BM_LoadArchiveBare(benchmark::State& s) { bareRead(s, "kpl"); }
void BM_LoadCsv(benchmark::State& s) { load(s, "csv"); }
void BM_LoadCsvBare(benchmark::State& s) { bareRead(s, "csv"); }
void BM_SaveArchive(benchmark::State& s) { save(s, "kpl"); }
void BM_SaveArchiveBare(benchmark::State& s) { bareWrite(s, "kpl"); }
void BM_SaveCsv(benchmark::State& s) { save(s, "csv"); }
void BM_SaveCsvBare(benchmark::State& s) { bareWrite(s, "csv"); }

// One colour changed under the edit lock of a small shared list.
void BM_EditRoundTrip(benchmark::State& state)
{
    const QString path = folder().filePath(QStringLiteral("edit.kpl"));
    {
        // The seed is saved and gone before the measured list opens the same path.
        ColorData seed;
        fill(seed, 1, 16);
        seed.SaveTo(fos::wpath_class(path));
    }
    ColorData list;
    list.SetPath(fos::wpath_class(path));
    list.Reload();
    std::uint32_t color = 0;
    for (auto _ : state) {
        // BeginEdit reports through this flag and EndEdit takes it back, so both calls of one pass
        // must share the same variable.
        bool locked = false;
        if (!list.BeginEdit(locked)) {
            state.SkipWithError("edit refused");
            break;
        }
        // The seed's first colour is 0 and the first pass writes 1, so every edit stores a value
        // other than the one before.
        list.groups[0].entries[0].color = ++color & 0x00FFFFFFu;
        // The colour is assigned straight to the entry, so the change is flagged by hand before
        // EndEdit.
        list.modified = true;
        list.EndEdit(locked);
    }
}

void BM_EditRoundTripBare(benchmark::State& state)
{
    const QByteArray bytes = bytesOf(folder().filePath(QStringLiteral("edit.kpl")));
    const QByteArray path = folder().filePath(QStringLiteral("edit-bare.kpl")).toLocal8Bit();
    for (auto _ : state) {
        // Without O_TRUNC, unlike bareWrite: each pass overwrites the same bytes in place. There
        // is no explicit unlock, since closing the only descriptor releases the flock.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0644);
        ::flock(fd, LOCK_EX);
        benchmark::DoNotOptimize(::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), 0));
        ::fdatasync(fd);
        ::close(fd);
    }
}

void BM_BuildNameIndex(benchmark::State& state)
{
    ColorData list;
    // One group holds all 10⁴ entries, so the index of group 0 covers every name, and the entry
    // number makes each name different.
    fill(list, 1, groupCount * entriesPerGroup);
    for (auto _ : state) {
        list.BuildNameIndex(0);
        benchmark::DoNotOptimize(list.currentGroupNames.size());
    }
}

} // namespace

BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArchiveBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCsvBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveArchiveBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCsvBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditRoundTrip)->Unit(benchmark::kMicrosecond);
// Must stay after BM_EditRoundTrip, which writes the edit.kpl whose bytes this one reads.
BENCHMARK(BM_EditRoundTripBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildNameIndex)->Unit(benchmark::kMicrosecond);
