// The dialogs that prepare builds and exports: the export dialog's colour-key
// list filled with 500 keys and their swatches beside a bare QComboBox given
// the same icons and texts; 200 cuts added to the batch build dialog beside
// loading their BuildOptions directly; the export dialog's full refresh
// beside setting the same controls' states directly.
#include "afx/dlg/controls.h"
#include "common/file/file.h"
#include "dialog/build/build_dirs_dlg.h"
#include "dialog/export/export_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Kestrova;

// Three pairs of benchmarks set a dialog's own methods against direct calls on the same kind of
// data. The export dialogs live in host objects that own a temporary folder, the settings and the
// dialog, and create the window before the timed loop starts. The batch build pair shares one set
// of cut folders, made on first use. Each loop starts from emptied lists or refreshes the same
// controls again, so passes do not pile up.
constexpr int keyCount = 500, cutCount = 200;

Export::Settings keySettings(const fos::wpath_class& ini)
{
    Export::Settings s(ini);
    s.setMode(Export::Settings::ColorFill);
    // This inserts 499 keys, so the list reaches 500 only with a key the settings already hold.
    // The mask keeps products within 24 bits: for i = 499 the product 0x1F6EBD9 becomes 0xF6EBD9.
    for (int i = 1; i < keyCount; ++i)
        s.insertBgKey(SIMD::Bgr24u(std::uint32_t(i * 0x010203) & 0xFFFFFFu), QStringLiteral("key %1").arg(i));
    return s;
}

struct ExportHost {
    QTemporaryDir dir;
    // The member order matters: the settings need the folder's path and the dialog keeps a pointer
    // to the settings. Destruction runs in reverse, so the dialog goes before what it points to.
    Export::Settings settings = keySettings(fos::wpath_class(dir.path()) / "Export.ini");
    const int fromBatch = 0, common = 0;
    CExportDlg dlg{&settings, nullptr, fromBatch, common};
    ExportHost() { dlg.Create(6912, nullptr); }
    // The destructor body runs before any member is destroyed, so the window closes while the
    // settings and the folder still exist.
    ~ExportHost() { dlg.DestroyWindow(); }
};

void BM_ColorKeyListFill(benchmark::State& state)
{
    ExportHost host;
    for (auto _ : state)
        host.dlg.FillColorKeyList();
}
BENCHMARK(BM_ColorKeyListFill)->Unit(benchmark::kMillisecond);

void BM_BareComboFill(benchmark::State& state)
{
    QTemporaryDir dir;
    const Export::Settings s = keySettings(fos::wpath_class(dir.path()) / "Export.ini");
    QComboBox combo;
    combo.show();
    const int width = 30, height = combo.sizeHint().height();
    combo.setIconSize(QSize(width, height));
    std::vector<QIcon> icons;
    for (auto _ : state) {
        combo.clear();
        icons.clear();
        for (std::size_t i = 0; i < s.bgKeys().size(); ++i) {
            QPixmap swatch(width, height);
            swatch.fill(Qt::transparent);
            QPainter painter(&swatch);
            const std::uint32_t v = s.bgKeys()[i].value;
            // The low byte is drawn as red, so 0x010203 gives red 3, green 2, blue 1. QRect built
            // from two points includes both corners: with a width of 30 the colour covers x from 3
            // to 29, leaving a transparent margin at the left, top and bottom.
            painter.fillRect(QRect(QPoint(3, 3), QPoint(width - 1, height - 4)),
                             QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
            // Painting must end before the pixmap is handed to the icon, since an active painter
            // still holds it as its device.
            painter.end();
            icons.emplace_back(swatch);
            combo.addItem(icons.back(), s.bgNames()[i]);
        }
        combo.setCurrentIndex(0);
    }
}
BENCHMARK(BM_BareComboFill)->Unit(benchmark::kMillisecond);

struct Cuts {
    QTemporaryDir dir;
    std::vector<fos::wpath_class> folders;
    Cuts()
    {
        for (int i = 0; i < cutCount; ++i) {
            const fos::wpath_class cut = fos::wpath_class(dir.path()) / QStringLiteral("cut%1").arg(i);
            const fos::wpath_class image = cut / "_Paint" / "A" / "a001.png";
            File::makeFolder(image.parent_path(), File::Bound::held(fos::wpath_class(dir.path())));
            // Opening for writing creates an empty file, and the temporary QFile closes it at the
            // end of the statement. The image exists by name only and has no pixels to decode.
            QFile(image.toQString()).open(QIODevice::WriteOnly);
            folders.push_back(cut);
        }
    }
};

Cuts& cuts()
{
    static Cuts c;
    return c;
}

void BM_BuildDirsAdd(benchmark::State& state)
{
    const bool updateOnly = true;
    // Makes the 200 folders before the clock starts. BM_BuildOptionsDirect does the same, since a
    // filter can run either one alone.
    cuts();
    BuildDirsDlg dlg(updateOnly, {}, nullptr);
    dlg.Create(6671, nullptr);
    for (auto _ : state) {
        // Without this, each pass would start with the cuts the pass before had added.
        dlg.cuts.clear();
        for (const fos::wpath_class& cut : cuts().folders)
            dlg.AddFolder(cut);
        // The list and the buttons are brought up to date once per pass, after all the folders are
        // added.
        dlg.FillList({});
        dlg.SetButtons();
        benchmark::DoNotOptimize(dlg.cuts.size());
    }
    dlg.DestroyWindow();
}
BENCHMARK(BM_BuildDirsAdd)->Unit(benchmark::kMillisecond);

void BM_BuildOptionsDirect(benchmark::State& state)
{
    cuts();
    for (auto _ : state) {
        // The vector lives inside the loop, so freeing the 200 objects is timed as well.
        std::vector<std::unique_ptr<BuildOptions>> loaded;
        for (const fos::wpath_class& cut : cuts().folders)
            loaded.push_back(std::make_unique<BuildOptions>(cut));
        benchmark::DoNotOptimize(loaded.size());
    }
}
BENCHMARK(BM_BuildOptionsDirect)->Unit(benchmark::kMillisecond);

// A few keys: the refresh of a usual cut, where the controls dominate.
struct RefreshHost {
    QTemporaryDir dir;
    Export::Settings settings{fos::wpath_class(dir.path()) / "Export.ini"};
    const int fromBatch = 0, common = 0;
    CExportDlg dlg{&settings, nullptr, fromBatch, common};
    RefreshHost()
    {
        // The dialog object already points to these settings, but its window is created only after
        // the mode and the seven keys are in.
        settings.setMode(Export::Settings::ColorFill);
        for (int i = 1; i < 8; ++i)
            settings.insertBgKey(SIMD::Bgr24u(std::uint32_t(i * 0x102030) & 0xFFFFFFu), QStringLiteral("k%1").arg(i));
        dlg.Create(6912, nullptr);
    }
    ~RefreshHost() { dlg.DestroyWindow(); }
};

void BM_ExportFullRefresh(benchmark::State& state)
{
    RefreshHost host;
    for (auto _ : state)
        host.dlg.FullRefresh();
}
BENCHMARK(BM_ExportFullRefresh)->Unit(benchmark::kMicrosecond);

void BM_ExportControlsDirect(benchmark::State& state)
{
    RefreshHost host;
    CExportDlg& d = host.dlg;
    const Export::Settings& s = host.settings;
    // Fetched once outside the loop, so building the format names is not part of the direct time.
    const QStringList formats = d.model.formatTexts(false);
    for (auto _ : state) {
        // The same lists with the same texts and choices, the same swatches
        // and the same shown and hidden groups, without the dialog's rules.
        QComboBox* path = d.pathList->combo();
        path->clear();
        for (const QString& entry : s.exportPathHistory())
            path->addItem(entry);
        // Set after the entries are added: the first item put into an empty combo box becomes
        // current and would replace the edit text.
        path->setEditText(s.exportPath());
        const std::pair<UINT, QStringList> lists[] = {
            {768u, formats}, {769u, s.format().encodeTypeNames}, {770u, s.format().compressionTypeNames}};
        for (const auto& [id, names] : lists) {
            QComboBox* c = d.item<CComboBox>(id)->combo();
            c->clear();
            c->addItems(names);
            c->setCurrentIndex(0);
            // A list with one choice or none is disabled.
            c->setEnabled(names.size() > 1);
        }
        QComboBox* keys = d.keyList->combo();
        keys->clear();
        const int height = keys->height();
        for (std::size_t i = 0; i < s.bgKeys().size(); ++i) {
            QPixmap swatch(30, height);
            swatch.fill(Qt::transparent);
            QPainter painter(&swatch);
            const std::uint32_t v = s.bgKeys()[i].value;
            painter.fillRect(QRect(QPoint(3, 3), QPoint(29, height - 4)),
                             QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
            painter.end();
            keys->addItem(QIcon(swatch), s.bgNames()[i]);
        }
        keys->setCurrentIndex(0);
        // The ids are fixed and do not follow the settings, so another mode in RefreshHost would
        // not change them. Each must exist in the dialog, as the result of GetDlgItem is used
        // unchecked.
        for (UINT id : {771u, 772u, 773u, 512u, 1796u, 1797u})
            d.GetDlgItem(id)->ShowWindow(false);
        for (UINT id : {514u, 774u, 1280u})
            d.GetDlgItem(id)->ShowWindow(true);
        d.CheckDlgButton(1796, BST_UNCHECKED);
        d.CheckDlgButton(1797, BST_UNCHECKED);
    }
}
BENCHMARK(BM_ExportControlsDirect)->Unit(benchmark::kMicrosecond);

} // namespace
