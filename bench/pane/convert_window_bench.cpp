// The conversion table window beside its bare work: a full layout pass
// beside QWidget::setGeometry of the same children, an unchanged pass
// beside an empty call; a reload of 1,000 table rows beside filling a
// CListCtrl with the same rows; a colour search over 200 paint files that
// hold none of the colours beside their bare decode and colour test.
#include "pane/dockable/convert/convertdata.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "support/panel_bundle.h"

#include "lib/image/view_bitmap.h"

#include "afx/app/winapp.h"
#include "afx/dlg/list_ctrl.h"
#include "afx/res/resources.h"
#include "common/cut/cut_path.h"
#include "common/file/file.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Kestrova;

constexpr int tableRows = 1000;
constexpr int searchFiles = 200;

struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A cut of one cel with 200 paint images of one colour (none of the
// table's).
fos::wpath_class cutFolder()
{
    const fos::wpath_class cut = fos::wpath_class(folder().path()) / "cut";
    if (!fos::exists(cut)) {
        QImage image(256, 256, QImage::Format_RGB32);
        // As a table word this colour is 0x0C0B0A, below the first row's 0x101010, so a search
        // finds no match and has to go through all 200 files.
        image.fill(0xFF0A0B0C);
        for (int i = 1; i <= searchFiles; ++i) {
            const fos::wpath_class file =
                cut / "_Paint" / "A" / fos::wpath_class(QStringLiteral("a%1.png").arg(i, 4, 10, QChar(u'0')));
            // QImage::save does not create folders, so the cel's folder has to exist before the
            // first picture is written.
            File::makeFolder(file.parent_path(), File::Bound::held(fos::wpath_class(folder().path())));
            image.save(file.toQString(), "PNG");
        }
    }
    return cut;
}

// A table window at target 4 over the cut, 1,000 rows.
struct Window {
    // Members are built in the order they are declared: data takes the address of cut, and wnd
    // that of data, so cut has to come before data and wnd last. On destruction the window then
    // goes first.
    Window() : listed(BenchSupport::listPanelBundle()), cut(cutFolder()), data(&cut, 1)
    {
        data.NewTable();
        // The source colours run in steps of 3 from 0x101010 to 0x101BC5 in row 999, so no two
        // rows share one.
        for (int i = 0; i < tableRows; ++i)
            data.table.AddRow(0x101010u + std::uint32_t(i) * 3u, 0x202020u, true, true);
        data.targetMode = 4;
        data.RefreshCels();
        // RefreshCels lists the cels from the folders, so it runs before the cel is checked by
        // name.
        data.SetCelChecked(u"A", true);
        wnd = std::make_unique<ConvertDataWnd>(&data, QStringLiteral("b"));
        wnd->Create(&host);
        wnd->widget()->resize(600, 700);
        // This pass leaves the layout up to date with the 600 x 700 size, which the unchanged-pass
        // benchmark needs even when it is run alone.
        wnd->RecalcLayout();
    }
    bool listed;
    Host host;
    CutPath cut;
    ConvertData data;
    std::unique_ptr<ConvertDataWnd> wnd;
};

Window& window()
{
    static Window w;
    return w;
}

void RecalcLayoutFull(benchmark::State& state)
{
    Window& w = window();
    for (auto _ : state) {
        // Emptying the remembered client rectangle makes the next pass see a changed size and
        // place the children again.
        w.wnd->m_clientRect = CRect();
        w.wnd->RecalcLayout();
    }
}
BENCHMARK(RecalcLayoutFull)->Unit(benchmark::kMicrosecond);

// The same children placed where the layout put them.
void SetGeometryBare(benchmark::State& state)
{
    Window& w = window();
    std::vector<std::pair<QWidget*, QRect>> places;
    // isHidden looks at the child's own state, so the choice does not depend on the window being
    // on screen, as isVisible would.
    for (QWidget* child : w.wnd->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            places.emplace_back(child, child->geometry());
    for (auto _ : state)
        for (auto& [child, rect] : places) {
            // Setting the geometry a widget already has returns early, so each child is first made
            // one pixel larger and then put back: 100 x 20 goes to 101 x 21 and returns. That is
            // two real changes per child in each pass.
            child->setGeometry(rect.adjusted(0, 0, 1, 1));
            child->setGeometry(rect);
        }
}
BENCHMARK(SetGeometryBare)->Unit(benchmark::kMicrosecond);

void RecalcLayoutUnchanged(benchmark::State& state)
{
    Window& w = window();
    for (auto _ : state)
        w.wnd->RecalcLayout();
}
BENCHMARK(RecalcLayoutUnchanged);

// noinline keeps a real call, and DoNotOptimize gives the body an effect, so the compiler cannot
// drop the call from the loop.
__attribute__((noinline)) void emptyCall(ConvertDataWnd* wnd) { benchmark::DoNotOptimize(wnd); }

void EmptyCall(benchmark::State& state)
{
    Window& w = window();
    for (auto _ : state)
        emptyCall(w.wnd.get());
}
BENCHMARK(EmptyCall);

void Reload1000(benchmark::State& state)
{
    Window& w = window();
    for (auto _ : state)
        w.wnd->Reload({});
}
BENCHMARK(Reload1000)->Unit(benchmark::kMillisecond);

void ListCtrlFill1000(benchmark::State& state)
{
    Host host;
    CListCtrl list;
    list.Create(&host, 1);
    list.InsertColumn(0, QStringLiteral("from"));
    list.InsertColumn(1, QStringLiteral("to"));
    for (auto _ : state) {
        // Clearing is part of the timed refill; without it each pass would add another 1,000 rows.
        list.DeleteAllItems();
        for (int i = 0; i < tableRows; ++i) {
            list.InsertItem(i, QString::number(0x101010 + i * 3, 16));
            list.SetItemText(i, 1, QStringLiteral("202020"));
        }
    }
}
BENCHMARK(ListCtrlFill1000)->Unit(benchmark::kMillisecond);

void Search200Files(benchmark::State& state)
{
    Window& w = window();
    // The hook answers OK at once, so a message from the search does not wait for a user. The
    // earlier hook is put back after the loop because the setting outlives this benchmark.
    const AfxMessageBoxHook before =
        AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    const bool forward = true;
    for (auto _ : state)
        w.wnd->FindColor(&forward);
    AfxSetMessageBoxHook(before);
}
BENCHMARK(Search200Files)->Unit(benchmark::kMillisecond);

void Search200FilesBare(benchmark::State& state)
{
    Window& w = window();
    std::vector<fos::wpath_class> files;
    // The files and colours come from the window's own data and are gathered before the loop, so
    // only decoding and testing are timed.
    w.data.CollectTargetFiles(files);
    ConvertTable::ColorSet colours;
    w.data.GetColorSet(colours);
    std::set<PaletteColor> wanted;
    for (std::uint32_t c : colours)
        wanted.insert(PaletteColor(c));
    for (auto _ : state)
        for (const fos::wpath_class& file : files) {
            ViewBitmap image;
            ImgOption options;
            options.vendor = &GUID_VendorMicrosoft;
            image.Load(file, &options, nullptr);
            // The scratch set starts empty for each file, so nothing found in one picture carries
            // over to the next.
            std::set<PaletteColor> scratch;
            benchmark::DoNotOptimize(image.ContainsAnyPaletteColor(wanted, scratch));
        }
}
BENCHMARK(Search200FilesBare)->Unit(benchmark::kMillisecond);

} // namespace
