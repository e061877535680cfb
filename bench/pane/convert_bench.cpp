// The colour conversion's data beside its bare work: a 10⁴-row table file
// read and written beside fread and fwrite of the same bytes; the cel and
// file lists and the output plan of a cut of 50 cels of 60 paint images
// beside a walk of the same folders with stat.
#include "pane/dockable/convert/convertdata.h"

#include "common/cut/cut_path.h"
#include "common/file/file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace {

using namespace Kestrova;

constexpr int tableRows = 10000;
constexpr int celCount = 50;
constexpr int imagesPerCel = 60;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

fos::wpath_class tableFile()
{
    const fos::wpath_class path = fos::wpath_class(folder().path()) / "table.tolmi_convert";
    if (!fos::exists(path)) {
        ConvertData data(nullptr, 1);
        for (int i = 0; i < tableRows; ++i)
            data.table.AddRow(std::uint32_t(i) * 131u & 0x00FFFFFFu, std::uint32_t(i), true, true);
        data.SaveAs(path);
    }
    return path;
}

// A cut of 50 cels with 60 small paint files each (the bytes are not read).
fos::wpath_class cutFolder()
{
    const fos::wpath_class cut = fos::wpath_class(folder().path()) / "cut";
    if (!fos::exists(cut)) {
        for (int c = 0; c < celCount; ++c)
            for (int i = 1; i <= imagesPerCel; ++i) {
                const fos::wpath_class file = cut / "_Paint" / fos::wpath_class(QStringLiteral("C%1").arg(c)) /
                                              fos::wpath_class(QStringLiteral("c%1.png").arg(i, 4, 10, QChar(u'0')));
                File::makeFolder(file.parent_path(), File::Bound::held(fos::wpath_class(folder().path())));
                QFile f(file.toQString());
                f.open(QIODevice::WriteOnly);
                f.write("x");
            }
    }
    return cut;
}

void TableRead(benchmark::State& state)
{
    const fos::wpath_class path = tableFile();
    for (auto _ : state) {
        ConvertData data(nullptr, 1);
        data.Open(path);
        benchmark::DoNotOptimize(data.table.rows.data());
    }
}
BENCHMARK(TableRead)->Unit(benchmark::kMicrosecond);

void TableReadBare(benchmark::State& state)
{
    const fos::wpath_class path = tableFile();
    std::vector<char> bytes(18 + 16 * tableRows);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(TableReadBare)->Unit(benchmark::kMicrosecond);

void TableWrite(benchmark::State& state)
{
    ConvertData data(nullptr, 1);
    data.Open(tableFile());
    data.path = fos::wpath_class(folder().path()) / "written.tolmi_convert";
    std::uint32_t flip = 0;
    for (auto _ : state) {
        // A content that differs each time, so the file is replaced.
        data.targetMode = int(flip++ & 1u) + 2;
        benchmark::DoNotOptimize(data.Save());
    }
}
BENCHMARK(TableWrite)->Unit(benchmark::kMicrosecond);

void TableWriteBare(benchmark::State& state)
{
    const std::vector<char> bytes(18 + 16 * tableRows, 1);
    const fos::wpath_class path = fos::wpath_class(folder().path()) / "bare.bin";
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        benchmark::DoNotOptimize(std::fwrite(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(TableWriteBare)->Unit(benchmark::kMicrosecond);

// The cel list from scratch, every cel checked (mode 2), with its files.
void RefreshCels(benchmark::State& state)
{
    CutPath cut(cutFolder());
    for (auto _ : state) {
        ConvertData data(&cut, 1);
        data.targetMode = 2;
        benchmark::DoNotOptimize(data.RefreshCels());
    }
}
BENCHMARK(RefreshCels)->Unit(benchmark::kMillisecond);

// The once-a-second re-check of 3000 files that did not change.
void RefreshFiles(benchmark::State& state)
{
    CutPath cut(cutFolder());
    ConvertData data(&cut, 1);
    data.targetMode = 2;
    data.RefreshCels();
    data.targetMode = 4;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.RefreshFiles());
}
BENCHMARK(RefreshFiles)->Unit(benchmark::kMillisecond);

void RebuildJobs(benchmark::State& state)
{
    CutPath cut(cutFolder());
    ConvertData data(&cut, 1);
    data.outputToOtherCel = true;
    data.targetMode = 2;
    data.RefreshCels();
    for (int c = 0; c < celCount; ++c)
        data.outputNames[fos::wpath_class(QStringLiteral("C%1").arg(c))] =
            fos::wpath_class(QStringLiteral("O%1").arg(c));
    for (auto _ : state) {
        data.RebuildJobs();
        benchmark::DoNotOptimize(data.jobs.size());
    }
}
BENCHMARK(RebuildJobs)->Unit(benchmark::kMillisecond);

// The peer: list the 50 folders and stat every file in them.
void WalkWithStat(benchmark::State& state)
{
    const std::string paint = (cutFolder() / "_Paint").native();
    for (auto _ : state) {
        std::size_t regular = 0;
        DIR* top = ::opendir(paint.c_str());
        while (dirent* cel = ::readdir(top)) {
            if (cel->d_name[0] == '.')
                continue;
            const std::string celPath = paint + '/' + cel->d_name;
            DIR* files = ::opendir(celPath.c_str());
            while (dirent* f = ::readdir(files)) {
                struct stat st {};
                if (f->d_name[0] != '.' && ::stat((celPath + '/' + f->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    ++regular;
            }
            ::closedir(files);
        }
        ::closedir(top);
        benchmark::DoNotOptimize(regular);
    }
}
BENCHMARK(WalkWithStat)->Unit(benchmark::kMillisecond);

} // namespace
