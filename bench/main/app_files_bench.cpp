// The application's file services beside their bare work: loading 10^4
// colour keys beside reading and splitting the same lines; upgrading an
// old cut of 300 files beside decoding and encoding the same files; and
// opening 50 images at once beside opening them one by one with no loop
// around them (progress, cancel, upgrade check, status refresh).
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/ui/file_dialogs.h"
#include "common/wic/wic.h"
#include "frame_window/mainframe.h"
#include "lib/image/view_bitmap.h"
#include "main/celvane_app.h"
#include "main/color_key_list.h"
#include "support/bench_frame.h"

#include "afx/app/winapp.h"
#include "afx/file/stdio_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Kestrova;

MainFrame& theFrame() { return BenchSupport::benchFrame(); }

// All benchmarks here work below this one temporary folder, each under its own names: keys.csv,
// upgrade0, bare0 and cut.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// 10^4 distinct keys, as the export dialog would save them.
QString keyFile()
{
    // The lambda runs only on the first call, so the file is written once and both key benchmarks
    // read the same lines.
    static const QString path = [] {
        const QString file = scratch().filePath(QStringLiteral("keys.csv"));
        std::vector<std::uint32_t> colors;
        QStringList names;
        for (int i = 0; i < 10000; ++i) {
            // The largest product, 9999 * 1637 = 16368363, is below 0x1000000, so the mask cuts
            // nothing off and all colours stay distinct.
            colors.push_back(std::uint32_t(i * 1637) & 0xFFFFFF);
            names.push_back(QStringLiteral("色 %1").arg(i));
        }
        // Answers the file dialog with the path at once. The hook stays set after the save, and
        // BM_ColorKeys_Load depends on that: it passes no path to LoadColorKeyList. file is
        // captured by value because the hook outlives this lambda.
        Dialog::setFileDialogHook([file](const Dialog::FileRequest&) {
            return std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{{file}, 0});
        });
        // Without the key file neither key benchmark has anything to measure, so the program stops
        // here.
        if (SaveColorKeyList(colors, names, nullptr) != 1)
            std::abort();
        return file;
    }();
    return path;
}

void BM_ColorKeys_Load(benchmark::State& state)
{
    const QString file = keyFile();
    // Message boxes get No at once, so the run never waits for a user.
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return int(IDNO); });
    for (auto _ : state) {
        std::vector<std::uint32_t> colors;
        QStringList names;
        // 10001 is the 10000 saved keys and one more for the white entry passed in. The lists are
        // new in each round, so the count can't grow from round to round.
        if (LoadColorKeyList(colors, names, 0xFFFFFF, QStringLiteral("白"), nullptr) != 1 || names.size() != 10001)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ColorKeys_Load)->Unit(benchmark::kMillisecond);

// The floor for BM_ColorKeys_Load: reads the same file through the same file class but checks
// nothing and asks nothing.
void BM_ColorKeys_ReadAndSplit(benchmark::State& state)
{
    const QString file = keyFile();
    for (auto _ : state) {
        CStdioFile in;
        if (!in.Open(file, CFile::modeRead | CFile::typeText))
            state.SkipWithError("open failed");
        QString line;
        std::vector<std::uint32_t> colors;
        QStringList names;
        while (in.ReadString(line)) {
            const QStringList fields = line.split(u',');
            // mid(1).chopped(1) drops the first and last character, the quotes around a field. A
            // plain split at commas is enough because no name that keyFile writes contains one.
            names.push_back(fields.value(0).mid(1).chopped(1));
            colors.push_back(fields.value(1).mid(1).chopped(1).toUInt(nullptr, 16));
        }
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ColorKeys_ReadAndSplit)->Unit(benchmark::kMillisecond);

// An old cut of 300 BMP files (250 line, 50 paint) of 512 x 512.
void writeOldCut(const QString& cut)
{
    QDir().mkpath(cut);
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int i = 0; i < 300; ++i) {
        const bool line = i < 250;
        // The letter cycles from A to E while the number runs on: file 7 is C0007.tln and file 250
        // is A0250.cvp. QImage can't tell the format from these endings, so save is told BMP.
        const QString name = QStringLiteral("%1%2.%3")
                                 .arg(QChar(u'A' + i % 5))
                                 .arg(i, 4, 10, QChar(u'0'))
                                 .arg(line ? QStringLiteral("tln") : QStringLiteral("cvp"));
        image.save(cut + u'/' + name, "BMP");
    }
}

void BM_Upgrade_OldCut300(benchmark::State& state)
{
    // Creates the frame before the loop if no earlier benchmark has, so that its cost isn't timed.
    MainFrame& frame = theFrame();
    (void)frame;
    // The hook is shared by the whole program and may still answer No from BM_ColorKeys_Load, so
    // it is set again here.
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return int(IDYES); });
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The upgrade changes the cut, so each round needs a fresh one under a new name, written
        // while the timer is paused.
        const QString cut = scratch().filePath(QStringLiteral("upgrade%1").arg(round++));
        writeOldCut(cut);
        std::vector<fos::wpath_class> files;
        state.ResumeTiming();
        if (!theApp.UpgradeOldCut(fos::wpath_class(cut), files))
            state.SkipWithError("upgrade refused");
    }
}
BENCHMARK(BM_Upgrade_OldCut300)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Upgrade_BareDecodeAndEncode300(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cut = scratch().filePath(QStringLiteral("bare%1").arg(round++));
        writeOldCut(cut);
        // The names are fixed before the loop deletes files, and QDir::Files leaves the out folder
        // out of the list.
        const QStringList names = QDir(cut).entryList(QDir::Files, QDir::Name);
        QDir().mkpath(cut + QStringLiteral("/out"));
        const File::Bound within = File::Bound::held(fos::wpath_class(cut));
        state.ResumeTiming();
        for (const QString& name : names) {
            const fos::wpath_class from(cut + u'/' + name);
            const fos::wpath_class to(cut + QStringLiteral("/out/") + QFileInfo(name).completeBaseName() +
                                      QStringLiteral(".png"));
            WIC::Data data;
            WIC::GetFileInfo(data, from);
            // Line files go through the 8 bit bitmap and the rest through the colour one, saved
            // with 24 bits. C0007.tln becomes out/C0007.png, and the source is then deleted, so
            // the floor includes that too.
            if (name.endsWith(QStringLiteral(".tln"))) {
                ViewBitmap8 image;
                image.LoadBitmapSource(data.source.get(), nullptr, nullptr);
                SaveBitmap8(&image, to, 8, nullptr, nullptr, nullptr, within);
            } else {
                ViewBitmap image;
                image.LoadBitmapSource(data.source.get(), nullptr, nullptr);
                SaveBitmap(&image, to, 24, nullptr, nullptr, nullptr, within);
            }
            QFile::remove(from.toQString());
        }
    }
}
BENCHMARK(BM_Upgrade_BareDecodeAndEncode300)->Unit(benchmark::kMillisecond)->Iterations(3);

// 50 4K paint images of a cut, written once.
std::vector<fos::wpath_class> fourKImages()
{
    // Written once and kept for all rows, since the benchmarks only open and close them.
    static const std::vector<fos::wpath_class> paths = [] {
        const QString folder = scratch().filePath(QStringLiteral("cut/_Paint/A"));
        QDir().mkpath(folder);
        QImage image(3840, 2160, QImage::Format_RGB32);
        image.fill(Qt::white);
        std::vector<fos::wpath_class> made;
        for (int i = 1; i <= 50; ++i) {
            const QString path = folder + QStringLiteral("/a%1.png").arg(i, 4, 10, QChar(u'0'));
            // For PNG, Qt takes quality 100 to mean no compression, so the files are large and
            // opening them reads far more data than a white image would otherwise need.
            image.save(path, "PNG", 100);
            made.emplace_back(path);
        }
        return made;
    }();
    return paths;
}

// The flags are cleared first, so that no document counts as modified when it is closed.
void closeAll()
{
    theApp.ClearModifiedFlags();
    theApp.CloseAllDocuments(false);
}

// state.range(0): 1 repaints the views only after the last file.
void BM_MultiOpen_50x4K(benchmark::State& state)
{
    theFrame();
    // The setting has to be in place before OpenImageFiles runs; the two rows differ in nothing
    // else.
    Property::frameSettings().updateViewsAfterMultiOpen.set(state.range(0) != 0);
    const std::vector<fos::wpath_class> paths = fourKImages();
    for (auto _ : state) {
        theApp.OpenImageFiles(paths);
        state.PauseTiming();
        // As every round closes its documents, exactly 50 means that all files opened and none
        // were left over. The check and the closing are not timed.
        if (theApp.GetOpenDocumentCount() != 50)
            state.SkipWithError("not every file opened");
        closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MultiOpen_50x4K)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opens the same files with one call each, outside OpenImageFiles, so the difference to
// BM_MultiOpen_50x4K is the cost or gain of the shared loop.
void BM_MultiOpen_50x4K_OneByOne(benchmark::State& state)
{
    theFrame();
    const std::vector<fos::wpath_class> paths = fourKImages();
    for (auto _ : state) {
        for (const fos::wpath_class& path : paths)
            theApp.OpenImageDocument(path);
        state.PauseTiming();
        if (theApp.GetOpenDocumentCount() != 50)
            state.SkipWithError("not every file opened");
        closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MultiOpen_50x4K_OneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
