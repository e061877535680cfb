// Opening the options sheet to its first paint (seven pages built from
// their templates, the first page filled from the settings) beside a bare
// QDialog holding a QTabWidget of seven empty pages.
#include "dialog/prop/prop_sheet.h"

#include "afx/app/winapp.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Kestrova;

void BM_OptionsSheetFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        Property::PropSheet sheet(nullptr);
        QTimer::singleShot(0, [&] {
            sheet.widget()->repaint();
            sheet.EndModalLoop(IDCANCEL);
        });
        benchmark::DoNotOptimize(sheet.DoModal());
    }
}
BENCHMARK(BM_OptionsSheetFirstPaint)->Unit(benchmark::kMillisecond);

void BM_BareTabDialogFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* tabs = new QTabWidget;
        for (int i = 0; i < 7; ++i)
            tabs->addTab(new QWidget, QString::number(i));
        layout->addWidget(tabs);
        dialog.resize(586, 576);
        QTimer::singleShot(0, [&] {
            dialog.repaint();
            dialog.done(QDialog::Rejected);
        });
        benchmark::DoNotOptimize(dialog.exec());
    }
}
BENCHMARK(BM_BareTabDialogFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
