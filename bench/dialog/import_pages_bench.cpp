// The cell-number page's number list of 999 entries refilled through the
// page data (titles, marks, "end.", caret and selection kept by item data)
// beside filling a bare QListWidget with the same texts.
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"

#include "afx/dlg/controls.h"
#include "common/property/main.h"

#include <QListWidget>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace Kestrova;

// Fills the number list of an import with one cell, whose entries carry paths that are never
// created on disk, and reads the row texts back out of it. One benchmark refills that same list
// through FillNumberList; the other adds the saved texts to a plain QListWidget, so both handle
// the same strings.
struct NumberPage {
    NumberPage() : job(fos::wpath_class())
    {
        Property::theProp.mainSection.defaultCellNames.set({QStringLiteral("A")});
        job.data.Reset();
        parent.CreateEx(new QWidget);
        cellCombo = CComboBox::make(&parent, 769);
        numberList = CListBox::make(&parent, 1025, LBS_EXTENDEDSEL);
        // Fetched only after Reset has run with the default names set; at() throws if there is no
        // cell.
        ImportCell& cell = job.data.cells.at(0);
        cell.InsertEntries(0, key_CellNoMax);
        // Numbering starts at 0, so entry 5 gets /scan/A0005.png.
        for (std::size_t i = 0; i < cell.entries.size(); ++i)
            cell.entries[i].source.path = fos::wpath_class(QStringLiteral("/scan/A%1.png").arg(i, 4, 10, QChar(u'0')));
        job.FillCellCombo(*cellCombo, 0, false, true, nullptr);
        job.FillNumberList(*cellCombo, *numberList, true, true);
        // Every row is taken, not just the entries, so texts.size() is the row count both
        // benchmarks report.
        for (int i = 0; i < numberList->GetCount(); ++i)
            texts << numberList->list()->item(i)->text();
    }
    ImportData job;
    CWnd parent;
    std::unique_ptr<CComboBox> cellCombo;
    std::unique_ptr<CListBox> numberList;
    QStringList texts;
};

NumberPage& page()
{
    static NumberPage p;
    return p;
}

void BM_FillNumberList999(benchmark::State& state)
{
    NumberPage& p = page();
    // Selected once before the clock starts, so the refills have a selection to carry over.
    p.numberList->SetSel(500, true);
    for (auto _ : state)
        p.job.FillNumberList(*p.cellCombo, *p.numberList, true, true);
    state.SetItemsProcessed(state.iterations() * p.texts.size());
}
BENCHMARK(BM_FillNumberList999)->Unit(benchmark::kMillisecond);

void BM_BareListWidget999(benchmark::State& state)
{
    NumberPage& p = page();
    QListWidget list;
    for (auto _ : state) {
        // Emptying the list is timed along with filling it.
        list.clear();
        for (const QString& text : p.texts)
            list.addItem(text);
    }
    state.SetItemsProcessed(state.iterations() * p.texts.size());
}
BENCHMARK(BM_BareListWidget999)->Unit(benchmark::kMillisecond);

} // namespace
