// The table window's replace run over the files of a cut in place, on the
// real main frame: 50 paint images of 3840 x 2160 (16 colour bands, 16
// pairs replaced), each opened in a paint view, converted, saved and
// closed, beside the same loads, ReplaceColorMap and 24-bit saves done
// bare. One run of each; the files are put back between runs.
#include "main/celvane_app.h"
#include "pane/dockable/convert/convertdata.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "support/bench_frame.h"
#include "support/panel_bundle.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "common/cut/cut_path.h"
#include "lib/image/img_base.h"
#include "lib/image/view_bitmap.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Kestrova;

constexpr int width = 3840, height = 2160, keyCount = 16, fileCount = 50;

// For i from 0 to 15 the channels stay within a byte: band 0 is (20, 200, 90), band 15 is (215,
// 35, 195). Red grows by 13 each step, so the 16 colours are distinct.
QRgb bandColour(int i) { return qRgb(20 + i * 13, 200 - i * 11, 90 + i * 7); }

// Table words hold red lowest.
std::uint32_t tableWord(QRgb c)
{
    // Band 0, (20, 200, 90), becomes 0x005AC814. The alpha of the QRgb is dropped.
    return std::uint32_t(qRed(c)) | std::uint32_t(qGreen(c)) << 8 | std::uint32_t(qBlue(c)) << 16;
}

// A cut of one cel of 50 paint images and a pristine copy of the picture.
struct RunCut {
    RunCut()
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Columns are 240 pixels wide and strips 540 high, giving 16 columns in 4 strips. Each
            // strip starts one band later, so it still holds all 16 colours, and pixel (0, 0) is
            // band 0, which the check after the replace run relies on.
            for (int x = 0; x < width; ++x)
                row[x] = bandColour((x / 240 + y / 540) % keyCount);
        }
        pristine = dir.filePath(QStringLiteral("pristine.png"));
        image.save(pristine);
        const QString folder = dir.filePath(QStringLiteral("cut/_Paint/A"));
        QDir().mkpath(folder);
        for (int i = 1; i <= fileCount; ++i)
            files.emplace_back(folder + QStringLiteral("/A%1.png").arg(i, 4, 10, QChar(u'0')));
        restore();
    }
    void restore() const
    {
        for (const fos::wpath_class& file : files) {
            // QFile::copy does not overwrite an existing file, so the converted one has to be
            // removed first.
            QFile::remove(file.toQString());
            QFile::copy(pristine, file.toQString());
        }
    }
    fos::wpath_class cutDir() const { return fos::wpath_class(dir.filePath(QStringLiteral("cut"))); }
    QTemporaryDir dir;
    QString pristine;
    std::vector<fos::wpath_class> files;
};

RunCut& runCut()
{
    // Both benchmarks share these files, and each leaves them converted, so each restores them
    // before its timed part.
    static RunCut c;
    return c;
}

struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

void BM_ReplaceFilesInPlace50x4K(benchmark::State& state)
{
    BenchSupport::benchFrame();
    if (!BenchSupport::listPanelBundle()) {
        state.SkipWithError("no icon bundle");
        return;
    }
    RunCut& c = runCut();
    CutPath cut(c.cutDir());
    ConvertData data(&cut, 1);
    data.NewTable();
    for (int i = 0; i < keyCount; ++i) {
        const QRgb from = bandColour(i);
        // Each band is mapped to its negative: band 0 goes to (235, 55, 165). No negative equals
        // another band's colour, so one replacement cannot feed a second, whatever the order of
        // the rows.
        data.table.AddRow(tableWord(from), tableWord(qRgb(255 - qRed(from), 255 - qGreen(from), 255 - qBlue(from))),
                          true, true);
    }
    data.targetMode = 2;
    data.saveAndCloseViews = true;
    Host host;
    ConvertDataWnd wnd(&data, QStringLiteral("bench"));
    if (!wnd.Create(&host)) {
        state.SkipWithError("no table window");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Without the pristine files a run would load pictures in which none of the 16 source
        // colours is left to replace.
        c.restore();
        state.ResumeTiming();
        wnd.OnApplyAll();
    }
    // A run that failed quietly would look fast. Documents still open, or a last file whose corner
    // is still band 0, turn the result into an error.
    if (theApp.GetOpenDocumentCount() != 0 || QImage(c.files.back().toQString()).pixel(0, 0) == bandColour(0))
        state.SkipWithError("the files were not converted, saved and closed");
    state.SetItemsProcessed(state.iterations() * fileCount);
    wnd.DestroyWindow();
}
BENCHMARK(BM_ReplaceFilesInPlace50x4K)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareReplaceFiles50x4K(benchmark::State& state)
{
    RunCut& c = runCut();
    const File::Bound within = File::Bound::held(c.cutDir());
    std::map<std::uint32_t, std::uint32_t> keys;
    for (int i = 0; i < keyCount; ++i) {
        const QRgb from = bandColour(i);
        // These keys are opaque QRgb values with red above blue, unlike the table words: band 0
        // maps 0xFF14C85A to 0xFFEB37A5.
        keys.emplace(0xFF000000u | from, 0xFF000000u | qRgb(255 - qRed(from), 255 - qGreen(from), 255 - qBlue(from)));
    }
    for (auto _ : state) {
        state.PauseTiming();
        c.restore();
        state.ResumeTiming();
        for (const fos::wpath_class& file : c.files) {
            // A new bitmap for each file keeps the load, the replacement and the save independent
            // of the file before.
            ViewBitmap bitmap;
            bitmap.Load(file, nullptr, nullptr);
            benchmark::DoNotOptimize(bitmap.ReplaceColorMap(keys));
            SaveBitmap(&bitmap, file, 24, nullptr, nullptr, nullptr, within);
        }
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}
BENCHMARK(BM_BareReplaceFiles50x4K)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
