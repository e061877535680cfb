// The palette colour list window: its list filled with 5,000 entries (again,
// and in a font not measured before) beside a QStandardItemModel of as many
// named items set into a QListView; a page of its drawn tiles painted
// beside the same page with the default delegate; and NotifyChanged over
// twelve windows of one file.
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/colordatas.h"
#include "pane/dockable/palette/colordatawnd.h"
#include "support/plain_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Kestrova;

constexpr int entryCount = 5000;

QString entryName(int i) { return QStringLiteral("colour %1").arg(i, 4, 10, QLatin1Char('0')); }

// A palette file of one group of count entries in a temporary folder.
struct PaletteFile {
    explicit PaletteFile(int count)
    {
        path = fos::wpath_class(dir.filePath(QStringLiteral("bench.kpl")));
        ColorData data;
        ColorGroup& group = data.GetGroup(data.FindOrAddGroup(QStringLiteral("all")));
        for (int i = 0; i < count; ++i)
            group.AddEntry(std::uint32_t(0x102030 + i * 7) & 0x7F7F7Fu, entryName(i));
        data.SaveTo(path);
    }
    QTemporaryDir dir;
    fos::wpath_class path;
};

struct Window {
    Window(ColorDatas& registry, const fos::wpath_class& path) : access(registry)
    {
        host.CreateEx(new QWidget);
        host.widget()->resize(320, 400);
        access.Open(path);
        wnd = std::make_unique<ColorDataWnd>(access);
        wnd->Create(&host, 3272);
        wnd->widget()->resize(320, 400);
        wnd->SetState(PaletteTabState{});
    }
    ~Window()
    {
        wnd->DestroyWindow();
        wnd.reset();
        host.DestroyWindow();
    }
    CWnd host;
    ColorDataAccess access;
    std::unique_ptr<ColorDataWnd> wnd;
};

void BM_ColorDataFillItems(benchmark::State& state)
{
    PaletteFile file(entryCount);
    ColorDatas registry;
    Window w(registry, file.path);
    for (auto _ : state)
        w.wnd->FillItems({}, LVIS_SELECTED | LVIS_FOCUSED);
    state.SetItemsProcessed(state.iterations() * entryCount);
}
BENCHMARK(BM_ColorDataFillItems)->Unit(benchmark::kMillisecond);

// A fill in a font the window has not measured its names in: every name is
// shaped again (the list's font changes between two sizes untimed).
void BM_ColorDataFirstFill(benchmark::State& state)
{
    PaletteFile file(entryCount);
    ColorDatas registry;
    Window w(registry, file.path);
    QWidget* list = w.wnd->items().widget();
    QFont font = list->font();
    const int points = font.pointSize();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        font.setPointSize(points + (++step % 2));
        list->setFont(font);
        state.ResumeTiming();
        w.wnd->FillItems({}, LVIS_SELECTED | LVIS_FOCUSED);
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}
BENCHMARK(BM_ColorDataFirstFill)->Unit(benchmark::kMillisecond);

void BM_StandardModelNamedItems(benchmark::State& state)
{
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setGridSize(QSize(58, 38));
    view.resize(320, 400);
    std::vector<QString> names;
    for (int i = 0; i < entryCount; ++i)
        names.push_back(entryName(i));
    for (auto _ : state) {
        BenchSupport::setPlainListModel(view, names);
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}
BENCHMARK(BM_StandardModelNamedItems)->Unit(benchmark::kMillisecond);

// One page of tiles painted into an image: the window's drawing, and the
// same items, names and grid with Qt's own delegate.
void BM_ColorDataTilePage(benchmark::State& state)
{
    PaletteFile file(200);
    ColorDatas registry;
    Window w(registry, file.path);
    QWidget* viewport = w.wnd->items().view()->viewport();
    QImage page(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        viewport->render(&page);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_ColorDataTilePage)->Unit(benchmark::kMicrosecond);

void BM_DefaultDelegatePage(benchmark::State& state)
{
    PaletteFile file(200);
    ColorDatas registry;
    Window w(registry, file.path);
    auto* source = qobject_cast<QListView*>(w.wnd->items().view());
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setGridSize(source->gridSize());
    view.setUniformItemSizes(true);
    view.resize(source->size());
    auto* model = new QStandardItemModel(0, 1, &view);
    for (int i = 0; i < 200; ++i)
        model->appendRow(new QStandardItem(entryName(i)));
    view.setModel(model);
    QImage page(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.viewport()->render(&page);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_DefaultDelegatePage)->Unit(benchmark::kMicrosecond);

// An edit's refresh: eleven other windows of the file refill, keeping their
// selections, with a realistic palette of 300 entries.
void BM_NotifyChangedTwelveWindows(benchmark::State& state)
{
    PaletteFile file(300);
    ColorDatas registry;
    std::vector<std::unique_ptr<Window>> windows;
    for (int i = 0; i < 12; ++i)
        windows.push_back(std::make_unique<Window>(registry, file.path));
    for (auto _ : state)
        windows.front()->wnd->NotifyChanged();
}
BENCHMARK(BM_NotifyChangedTwelveWindows)->Unit(benchmark::kMillisecond);

} // namespace
