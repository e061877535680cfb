// The build settings dialogs beside their peers: the option dialog on a cut
// of ten takes with 20 named files each from opening to its first paint
// beside the same template as a bare UiDialog; filling its settings list
// beside filling a QTreeWidget with the same rows; a full refresh of the
// sheet's page 2 beside setting the same controls directly.
#include "afx/app/winapp.h"
#include "bench_cut.h"
#include "dialog/build/build_option_dlg.h"
#include "dialog/prop/prop_sheet_build.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

using namespace Kestrova;

namespace {

BuildBench::Cut& cut()
{
    static BuildBench::Cut c(20);
    return c;
}

BuildOptions& options()
{
    static BuildOptions o(cut().root);
    static const bool loaded = (o.Load(), true);
    (void)loaded;
    return o;
}

// Opening: built, initialised, shown and painted once, then ended.
template <class Dialog, class Make>
void openToFirstPaint(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        auto dlg = make();
        QTimer::singleShot(0, [&] {
            dlg->widget()->repaint();
            dlg->EndDialog(IDCANCEL);
        });
        dlg->DoModal();
    }
}

// The option dialog saves on close; with nothing changed that writes
// nothing.
void BM_OptionDialogOpen(benchmark::State& state)
{
    openToFirstPaint<BuildOptionDlg>(state, [] { return std::make_unique<BuildOptionDlg>(options(), nullptr); });
}
BENCHMARK(BM_OptionDialogOpen)->Unit(benchmark::kMillisecond);

void BM_BareDialogOpen(benchmark::State& state)
{
    openToFirstPaint<UiDialog>(state, [] { return std::make_unique<UiDialog>(6657, nullptr); });
}
BENCHMARK(BM_BareDialogOpen)->Unit(benchmark::kMillisecond);

void BM_FillSettingsList(benchmark::State& state)
{
    BuildOptionDlg dlg(options(), nullptr);
    dlg.Create(6657, nullptr);
    for (auto _ : state)
        dlg.FillSettingsList({});
    dlg.DestroyWindow();
}
BENCHMARK(BM_FillSettingsList)->Unit(benchmark::kMicrosecond);

void BM_FillTreeWidget(benchmark::State& state)
{
    BuildOptionModel model(options());
    const std::vector<ListRow> rows = model.SettingsRows();
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.resize(600, 300);
    tree.show();
    for (auto _ : state) {
        // The same reads of the settings as the list's rows, then the view.
        const std::vector<ListRow> fresh = model.SettingsRows();
        tree.clear();
        QList<QTreeWidgetItem*> items;
        for (const ListRow& r : fresh)
            items << new QTreeWidgetItem(QStringList{r.texts[0], r.texts[1]});
        tree.addTopLevelItems(items);
        tree.resizeColumnToContents(0);
    }
}
BENCHMARK(BM_FillTreeWidget)->Unit(benchmark::kMicrosecond);

// Page 2 on its own, as the sheet's first page.
struct Page2Host {
    const bool useLine = true;
    const bool editable = true;
    Property::BuildSection section{useLine, QStringLiteral("b"), {}, fos::wpath_class()};
    Property::CompletionValues values = Property::CompletionValues::of(section);
    struct Page : Property::PropPageBuild2 {
        using PropPageBuild2::PropPageBuild2;
        using PropPageBuild2::Refresh;
    } page{values, &editable};
    CPropertySheet sheet{QStringLiteral("b")};
    Page2Host()
    {
        sheet.AddPage(&page);
        QTimer::singleShot(0, [this] { sheet.EndModalLoop(IDCANCEL); });
        sheet.DoModal();
    }
};

void BM_Page2Refresh(benchmark::State& state)
{
    Page2Host host;
    for (auto _ : state)
        host.page.Refresh();
}
BENCHMARK(BM_Page2Refresh)->Unit(benchmark::kMicrosecond);

void BM_Page2Direct(benchmark::State& state)
{
    Page2Host host;
    CDialog& p = host.page;
    const Property::CompletionValues& v = host.values;
    for (auto _ : state) {
        for (UINT id : {1792u, 1793u, 1794u, 1795u, 1796u, 1797u, 1536u, 1537u})
            p.CheckDlgButton(id, BST_UNCHECKED);
        p.item<CScrollBar>(2048)->SetScrollRange(0, 100);
        p.item<CScrollBar>(2048)->SetScrollPos(v.location);
        for (UINT id : {592u, 593u, 594u, 595u})
            p.SetDlgItemText(id, QString::number(v.slimWidth));
        p.item<CComboBox>(768)->SetCurSel(v.slimLocation);
        p.item<CComboBox>(769)->SetCurSel(v.slimScale);
        for (UINT id : {512u,  2048u, 513u, 593u,  514u, 1536u, 768u, 592u,  1872u, 769u, 1796u,
                        1797u, 1537u, 594u, 1873u, 515u, 516u,  595u, 1874u, 517u,  518u})
            p.GetDlgItem(id)->ShowWindow(id < 1536);
        for (UINT id : {1792u, 1793u, 1794u, 1795u, 1796u, 1797u, 592u, 593u,  594u,  595u,
                        1872u, 1873u, 1874u, 1536u, 1537u, 768u,  769u, 2048u, 1280u, 1281u})
            p.GetDlgItem(id)->EnableWindow(true);
    }
}
BENCHMARK(BM_Page2Direct)->Unit(benchmark::kMicrosecond);

} // namespace
