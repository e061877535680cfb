// The automatic cell numbering of 2,000 drawings (four cels of 500, numbers
// from their digits) through the page data and both of its dialogs, each
// closed as soon as its modal loop runs, beside the same two dialogs opened
// on the same drawings and report lines with no numbering.
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_auto_no_dlgs.h"

#include "afx/dlg/controls.h"
#include "afx/wnd/wnd.h"
#include "common/property/main.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Kestrova;

constexpr int cels = 4, perCel = 500;

// Ends every modal dialog of the program with OK (the method dialog stores
// its choices) at the first turn of its loop.
struct ModalCloser {
    ModalCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(modal)))
                    dialog->OnOK();
        });
        timer.start(0);
    }
    QTimer timer;
};

// The cell-number page's controls over an import with cels A to D.
struct NumberPage {
    NumberPage()
    {
        Property::theProp.mainSection.defaultCellNames.set(
            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
        Property::theProp.mainSection.autoNumberCellSource.set(0);
        Property::theProp.mainSection.autoNumberMethod.set(0);
        parent.CreateEx(new QWidget);
        takeCombo = CComboBox::make(&parent, 768);
        cellCombo = CComboBox::make(&parent, 769);
        drawingList = CListBox::make(&parent, 1024, LBS_SORT | LBS_EXTENDEDSEL);
        numberList = CListBox::make(&parent, 1025, LBS_EXTENDEDSEL);
        parentList = CListBox::make(&parent, 1026, LBS_EXTENDEDSEL);
    }
    // A fresh import holding the 2,000 drawings unplaced, listed.
    void reset()
    {
        job = std::make_unique<ImportData>(fos::wpath_class());
        for (int c = 0; c < cels; ++c)
            for (int n = 1; n <= perCel; ++n)
                job->data.unplacedFiles.push_back(
                    {fos::wpath_class(QStringLiteral("/scan/%1%2.png").arg(QChar(u'A' + c)).arg(n, 4, 10, QChar(u'0'))),
                     -1});
        job->FillTakeCombo(*takeCombo);
        job->RefreshCellNoPage(*drawingList, *takeCombo, *cellCombo, *numberList, *parentList, true);
    }
    CWnd parent;
    std::unique_ptr<CComboBox> takeCombo, cellCombo;
    std::unique_ptr<CListBox> drawingList, numberList, parentList;
    std::unique_ptr<ImportData> job;
};

NumberPage& page()
{
    static NumberPage p;
    return p;
}

void BM_AutoNumber2000(benchmark::State& state)
{
    NumberPage& p = page();
    ModalCloser closer;
    for (auto _ : state) {
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            p.job->AutoNumber(*p.drawingList, *p.takeCombo, *p.cellCombo, *p.numberList, *p.parentList));
    }
    if (!p.job->data.unplacedFiles.empty())
        state.SkipWithError("drawings left unplaced");
    state.SetItemsProcessed(state.iterations() * cels * perCel);
}
BENCHMARK(BM_AutoNumber2000)->Unit(benchmark::kMillisecond);

void BM_AutoNumberDialogsAlone2000(benchmark::State& state)
{
    NumberPage& p = page();
    p.reset();
    std::vector<fos::wpath_class> paths;
    QStringList placed;
    for (const ImportFileRef& file : p.job->data.unplacedFiles) {
        paths.push_back(file.path);
        placed << QStringLiteral("A-1").leftJustified(20) + u'\t' + file.path.toQString();
    }
    const QStringList failed;
    ModalCloser closer;
    for (auto _ : state) {
        ImportAutoNoSetting setting(paths, nullptr);
        benchmark::DoNotOptimize(setting.DoModal());
        ImportAutoNoMessage report(placed, failed, nullptr);
        benchmark::DoNotOptimize(report.DoModal());
    }
    state.SetItemsProcessed(state.iterations() * cels * perCel);
}
BENCHMARK(BM_AutoNumberDialogsAlone2000)->Unit(benchmark::kMillisecond);

} // namespace
