// The report list's whole refill (ListCtrl::SetRows of 5,000 rows of two
// columns, keeping the selection by text; the same texts again, or texts
// not measured before) beside a QStandardItemModel of the same rows set
// into a QListView.
#include "lib/list/list_ctrl.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Kestrova;

constexpr int rowCount = 5000;

std::vector<ListRow> makeRows(int generation = 0)
{
    std::vector<ListRow> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(ListRow{{QStringLiteral("c%1-%2").arg(i, 4, 10, QLatin1Char('0')).arg(generation),
                                QStringLiteral("%1, %2, %3").arg(i & 255).arg((i >> 8) & 255).arg(i % 7)},
                               true,
                               std::uint64_t(i),
                               true});
    return rows;
}

// new: every refill shows texts the list has not measured before.
void BM_ListCtrlSetRows(benchmark::State& state)
{
    const bool newTexts = state.range(0) != 0;
    CWnd host;
    host.CreateEx(new QWidget);
    host.widget()->resize(300, 400);
    ListCtrl list;
    list.Create(&host, 1);
    list.widget()->resize(300, 400);
    list.InsertColumn(0, QString(), 0, 60);
    list.InsertColumn(1, QString(), 0, 60);
    const std::vector<ListRow> rows = makeRows();
    list.SetRows(rows, false); // the first fill runs twice
    int generation = 0;
    for (auto _ : state) {
        if (newTexts) {
            state.PauseTiming();
            std::vector<ListRow> fresh = makeRows(++generation);
            state.ResumeTiming();
            list.SetRows(fresh, true);
        } else {
            list.SetRows(rows, true);
        }
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
    list.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_ListCtrlSetRows)->ArgName("new")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StandardModelListView(benchmark::State& state)
{
    QListView view;
    view.resize(300, 400);
    const std::vector<ListRow> rows = makeRows();
    for (auto _ : state) {
        auto* model = new QStandardItemModel(0, 2, &view);
        for (const ListRow& row : rows) {
            QList<QStandardItem*> items;
            for (const QString& text : row.texts)
                items.append(new QStandardItem(text));
            items[0]->setData(qulonglong(row.itemData), Qt::UserRole);
            model->appendRow(items);
        }
        QAbstractItemModel* old = view.model();
        view.setModel(model);
        if (old && old->parent() == &view)
            delete old;
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_StandardModelListView)->Unit(benchmark::kMillisecond);

} // namespace
