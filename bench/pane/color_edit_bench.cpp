// The colour editor's picker rebuilt at 400 x 400 (the 100-row table on the
// workers and the bitmap), its marker-only refresh, and the colour-table
// list refilled with 5,000 rows beside a QStandardItemModel of as many rows
// set into a QListView.
#include "afx/d2d/render_target.h"
#include "d2d/d2dresource/d2dcolorpicker.h"
#include "lib/list/color_list_ctrl.h"
#include "lib/simd/color/color32fx4.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace Kestrova;

constexpr int rowCount = 5000;

void BM_PickerRebuild(benchmark::State& state)
{
    CBitmapRenderTarget target;
    target.createPixels(D2D1::SizeU(400, 400));
    SIMD::Color32fx4 colour(false, false);
    colour.setColorHSVA(0.3f, 0.5f, 0.5f, 1.0f);
    // The picker gets mode once, at construction, and the loop then changes only this variable, so
    // the benchmark relies on the picker still referring to it. Keep it declared before picker, so
    // that it is destroyed later.
    std::uint32_t mode = 9;
    int size[2] = {400, 400};
    D2DColorPicker picker(nullptr, size, colour, mode);
    for (auto _ : state) {
        // The first pass sets 10, the next 9, and so on, so no two passes in a row share a
        // channel.
        mode = mode == 9 ? 10 : 9; // a new bar channel rebuilds the table
        picker.Update();
        benchmark::DoNotOptimize(picker.Create(&target));
    }
}
BENCHMARK(BM_PickerRebuild)->Unit(benchmark::kMillisecond);

void BM_PickerMarkerOnly(benchmark::State& state)
{
    SIMD::Color32fx4 colour(false, false);
    colour.setColorHSVA(0.3f, 0.5f, 0.5f, 1.0f);
    std::uint32_t mode = 8;
    int size[2] = {400, 400};
    D2DColorPicker picker(nullptr, size, colour, mode);
    // One call ahead of the loop keeps the work of a first Update out of the timing; mode and
    // colour then stay as they are.
    picker.Update();
    for (auto _ : state)
        benchmark::DoNotOptimize(picker.Update());
}
BENCHMARK(BM_PickerMarkerOnly)->Unit(benchmark::kMicrosecond);

struct Rows : ColorListCtrl::Interface {
    QString GetTableTitle() const override { return QString(); }
    int GetRowCount() const override { return rowCount; }
    SIMD::Bgr24u GetSourceColor(const int& row) const override
    {
        // The row number becomes the colour: row 4999 is 0x1387 and gives red 135, green 19, blue
        // 7. Two bytes reach 65,535, so all 5,000 rows differ.
        return SIMD::Bgr24u::fromRgb(std::uint8_t(row), std::uint8_t(row >> 8), 7);
    }
    // Edits are refused and adding a row answers -1, so the list has the same 5,000 rows in each
    // pass.
    bool SetSourceColor(const int&, const SIMD::Bgr24u&) override { return false; }
    int AddRowWithColor(const SIMD::Bgr24u&, const bool&) override { return -1; }
    void AppendRows(const int&) override {}
    void InsertRow(const int&) override {}
    void DeleteRow(const int&) override {}
    void NotifyEdit(const bool&) override {}
};

void BM_ColorListReload(benchmark::State& state)
{
    CWnd host;
    host.CreateEx(new QWidget);
    host.widget()->resize(500, 400);
    Rows rows;
    ColorListCtrl list(&rows);
    list.Create(&host, 1, 0);
    list.widget()->resize(500, 400);
    list.FitTileSize();
    for (auto _ : state)
        list.Reload({{3, 2}});
    state.SetItemsProcessed(state.iterations() * rowCount);
    list.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_ColorListReload)->Unit(benchmark::kMillisecond);

void BM_StandardModelTiles(benchmark::State& state)
{
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setGridSize(QSize(120, 28));
    view.resize(500, 400);
    for (auto _ : state) {
        auto* model = new QStandardItemModel(0, 1, &view);
        for (int i = 0; i < rowCount; ++i) {
            auto* item = new QStandardItem;
            item->setData(i, Qt::UserRole);
            item->setSizeHint(QSize(120, 28));
            model->appendRow(item);
        }
        // setModel leaves the replaced model alive, so it is fetched first and deleted after the
        // swap, when the view no longer uses it. It is null on the first pass. The deletion is
        // timed too, and the last model goes with its parent, the view.
        QAbstractItemModel* old = view.model();
        view.setModel(model);
        if (old && old->parent() == &view)
            delete old;
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_StandardModelTiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The 0 keeps a platform the caller has already set. This must come before QApplication, which
    // picks its platform plugin while it is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
