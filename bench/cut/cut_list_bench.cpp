// The cut list window beside plain Qt doing the same work: the rebuild of
// 2,000 rows beside a QStandardItemModel of the same texts set into a
// QListView; 40 visible rows with cached thumbnails painted by the window
// beside the default QStyledItemDelegate painting the same texts and
// pictures; and a state update that changes nothing. The machine these
// run on is shared, so each benchmark times its two variants in turns,
// one after the other in every iteration, and reports both and their ratio
// (the benchmark's own time is the window's).
#include "common/property/main.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "support/plain_list_model.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace {

using namespace Kestrova;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A cut whose _Paint/A holds count small paint images (one PNG written
// count times).
class CutFolder {
public:
    explicit CutFolder(int count)
    {
        const QString folder = dir_.filePath(QStringLiteral("cut/_Paint/A"));
        QDir().mkpath(folder);
        QImage picture(96, 54, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.fillRect(QRect(24, 13, 48, 27), Qt::red);
        p.end();
        const QString first = folder + QStringLiteral("/a0001.png");
        picture.save(first, "PNG");
        for (int i = 2; i <= count; ++i)
            QFile::copy(first, folder + QStringLiteral("/a%1.png").arg(i, 4, 10, QLatin1Char('0')));
    }
    fos::wpath_class folder() const { return fos::wpath_class(dir_.filePath(QStringLiteral("cut/_Paint/A"))); }

private:
    QTemporaryDir dir_;
};

struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

// The model and the window over a cut, the window of the given size.
struct ListBench {
    ListBench(int count, QSize size) : cut(count), data(nullptr, &cutPath, nullptr)
    {
        CutData::shiftHeld = [] { return false; };
        data.OpenCut(cut.folder());
        data.section->sortOrder.set(0);
        data.section->listLayout.set(0);
        data.section->thumbnailSize.set(2);
        host.widget()->resize(size);
        wnd = std::make_unique<CutDataWnd>(&data);
        wnd->Create(&host);
        wnd->widget()->resize(size);
        wnd->Refresh({});
        // The worker the opening started writes the cache file; it would
        // share the machine with the measurements.
        waitForWorker();
    }
    ~ListBench()
    {
        wnd->DestroyWindow();
        wnd.reset();
        data.Close();
    }
    void waitForWorker()
    {
        QElapsedTimer clock;
        clock.start();
        while (data.thumbnail.hasWorker() && clock.elapsed() < 120000) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    }
    // Paints the rows until the thumbnail worker has made every one.
    void makeThumbnails()
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            wnd->widget()->grab();
            QCoreApplication::processEvents();
            if ((!data.thumbnail.hasWorker() && wnd->pendingRedraws().empty()) || clock.elapsed() > 60000)
                break;
            QThread::msleep(20);
            wnd->OnTimer(CutDataWnd::redrawTimer);
        }
    }
    std::vector<QString> rowTexts()
    {
        std::vector<QString> texts;
        for (int i = 0; i < wnd->list().GetItemCount(); ++i)
            texts.push_back(wnd->list().GetItemText(i, 0).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return texts;
    }

    CutFolder cut;
    Host host;
    CutPath cutPath;
    CutData data;
    std::unique_ptr<CutDataWnd> wnd;
};

// One window over a cut of count images per process: the benchmark calls
// each function several times while it settles the iteration count, and a
// cut of 2,000 images with its thumbnails takes seconds to make. It goes
// with the application.
ListBench& sharedBench(int count)
{
    static std::map<int, ListBench*> benches;
    auto found = benches.find(count);
    if (found == benches.end()) {
        if (benches.empty())
            qAddPostRoutine([] {
                for (auto& [n, bench] : benches)
                    delete bench;
                benches.clear();
            });
        found = benches.emplace(count, new ListBench(count, QSize(420, 600))).first;
    }
    return *found->second;
}

void report(benchmark::State& state, double ours, double qt, int rows)
{
    const double n = double(state.iterations());
    state.counters["ours_us"] = 1e6 * ours / n;
    state.counters["qt_us"] = 1e6 * qt / n;
    state.counters["ratio"] = qt > 0 ? ours / qt : 0;
    state.counters["ours_us_per_row"] = 1e6 * ours / n / rows;
}

// RebuildList of 2,000 rows (texts, measuring, tile size, sort) beside a
// QStandardItemModel of the same texts and cel numbers set into a
// QListView of the same size.
void BM_RebuildList(benchmark::State& state)
{
    constexpr int rows = 2000;
    ListBench& f = sharedBench(rows);
    const std::vector<QString> texts = f.rowTexts();
    QListView view;
    view.resize(420, 600);
    view.setViewMode(QListView::IconMode);
    double ours = 0, qt = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        f.wnd->RebuildList({}, LVIS_SELECTED | LVIS_FOCUSED);
        const double t = seconds(start);
        ours += t;
        state.SetIterationTime(t);
        const auto other = Clock::now();
        BenchSupport::setPlainListModel(view, texts);
        qt += seconds(other);
    }
    report(state, ours, qt, rows);
}
BENCHMARK(BM_RebuildList)->UseManualTime()->Unit(benchmark::kMillisecond);

// 40 visible rows with current thumbnails drawn by the window's delegate
// beside the default delegate drawing the same texts with the same
// pictures as decorations, each over the same rectangles of one image.
void BM_PaintVisibleRows(benchmark::State& state)
{
    constexpr int rows = 40;
    ListBench& f = sharedBench(rows);
    f.makeThumbnails();
    QListView* view = qobject_cast<QListView*>(f.wnd->list().view());
    const QSize tile = view->gridSize().isValid() ? view->gridSize() : QSize(260, 64);
    std::vector<QRect> rects;
    for (int i = 0; i < rows; ++i)
        rects.emplace_back(QPoint(0, i * tile.height()), tile);
    QImage target(tile.width(), tile.height() * rows, QImage::Format_ARGB32_Premultiplied);

    const std::vector<QString> texts = f.rowTexts();
    QStandardItemModel model;
    for (int i = 0; i < rows; ++i) {
        std::int64_t time = 0;
        const CImage* thumb = f.data.GetThumbnailImage(std::int32_t(f.wnd->list().GetItemData(i)), time);
        auto* item = new QStandardItem(texts[std::size_t(i)]);
        if (thumb && !thumb->IsNull())
            item->setData(QPixmap::fromImage(thumb->image()), Qt::DecorationRole);
        model.appendRow(item);
    }
    QListView plain;
    plain.setModel(&model);
    plain.setViewMode(QListView::ListMode);
    plain.setIconSize(QSize(96, 54));
    QStyledItemDelegate delegate;
    QStyleOptionViewItem option;
    option.initFrom(&plain);
    option.decorationSize = QSize(96, 54);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;

    double ours = 0, qt = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            QPainter painter(&target);
            for (int i = 0; i < rows; ++i)
                f.wnd->DrawRow(painter, rects[std::size_t(i)], i, false, false);
        }
        const double t = seconds(start);
        ours += t;
        state.SetIterationTime(t);
        const auto other = Clock::now();
        {
            QPainter painter(&target);
            for (int i = 0; i < rows; ++i) {
                option.rect = rects[std::size_t(i)];
                delegate.paint(&painter, option, model.index(i, 0));
            }
        }
        qt += seconds(other);
    }
    if (!f.wnd->pendingRedraws().empty())
        state.SkipWithError("thumbnails were not current");
    report(state, ours, qt, rows);
}
BENCHMARK(BM_PaintVisibleRows)->UseManualTime()->Unit(benchmark::kMillisecond);

// UpdateRowStates over 2,000 rows when nothing changed (it follows every
// document title change) beside reading each row's text and state from
// the list, the least a pass over the rows does; files_us is the file
// system's part alone (each row's checked state and write time).
void BM_UpdateRowStatesUnchanged(benchmark::State& state)
{
    constexpr int rows = 2000;
    ListBench& f = sharedBench(rows);
    ListCtrl& l = f.wnd->list();
    CutDataWnd::Selection selection;
    for (int i = 0; i < l.GetItemCount(); ++i)
        selection[std::int32_t(l.GetItemData(i))] = l.GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
    double ours = 0, qt = 0, files = 0;
    std::size_t sink = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        f.wnd->UpdateRowStates(selection, LVIS_SELECTED | LVIS_FOCUSED);
        const double t = seconds(start);
        ours += t;
        state.SetIterationTime(t);
        const auto other = Clock::now();
        for (int i = 0; i < l.GetItemCount(); ++i)
            sink += std::size_t(l.GetItemText(i, 0).size()) + l.GetItemState(i, LVIS_SELECTED);
        qt += seconds(other);
        const auto queries = Clock::now();
        for (std::int32_t cel = 0; cel < f.data.ImageCount(); ++cel)
            sink += std::size_t(f.data.IsChecked(cel)) + std::size_t(fos::last_write_time(f.data.GetImage(cel).path));
        files += seconds(queries);
    }
    benchmark::DoNotOptimize(sink);
    report(state, ours, qt, rows);
    state.counters["files_us"] = 1e6 * files / double(state.iterations());
}
BENCHMARK(BM_UpdateRowStatesUnchanged)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
