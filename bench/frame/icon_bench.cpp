// Rebuilding the toolbar images from the icon bundle at size index 4 (the
// largest icons): every toolbar's normal and disabled strips into the
// shared lists and onto the buttons, beside loading the same strips from
// the bundle with QImage alone.
#include "afx/res/resources.h"
#include "frame_window/icon_dll.h"
#include "frame_window/toolbar_images.h"
#include "main/celvane_app.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Kestrova;

namespace {

// Registers the bundle's name, length and SHA-256, all taken from the file as it is on disk. Both
// benchmarks call it before they construct an IconDLL. If the file cannot be opened, the
// registered list stays as it was.
void listBundle(int size)
{
    const QString name = IconDLL::bundleName(size);
    QFile file(QStringLiteral(CELVANE_BIN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    AfxSetCheckedFiles(QStringLiteral(CELVANE_BIN_DIR),
                       {{name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)}});
}

// Every toolbar of the resources on one frame.
struct Bars {
    Bars()
    {
        frame = new CFrameWnd;
        frame->LoadFrame(0);
        frame->setClientWidget(new QLabel);
        UINT idw = 3200;
        for (const auto& [idr, layout] : AfxResources().toolbars) {
            // Two toolbars have a disabled strip outside the usual offset of 4096: 486 maps to
            // 4587, where the offset would give 4582. Any other id just adds 4096.
            const UINT idb = idr == 486 ? 4587 : idr == 487 ? 4588 : idr + 4096;
            // The window id advances for each toolbar, even one whose Create fails, so no two bars
            // share an id.
            owned.push_back(std::make_unique<ToolBarBase>(idr, idb, idw, idw));
            ++idw;
            // Only bars that were really created reach the raw list. Those pointers stay valid
            // because owned keeps the objects.
            if (owned.back()->Create(frame))
                bars.push_back(owned.back().get());
        }
    }
    // The toolbars go before the frame they were created on; the frame is then ended through
    // DestroyWindow and not by delete.
    ~Bars()
    {
        owned.clear();
        frame->DestroyWindow();
    }
    CFrameWnd* frame;
    std::vector<std::unique_ptr<ToolBarBase>> owned;
    std::vector<ToolBarBase*> bars;
};

void BM_RebuildToolbarImagesAtSizeIndex4(benchmark::State& state)
{
    // Index 4 of the global table must name the same size as the bundle listed on the next line.
    iconSizes[4] = 40;
    listBundle(40);
    Bars bars;
    for (auto _ : state) {
        // Both lists are emptied first, so each iteration builds the full set and the image count
        // after the loop is that of one rebuild.
        CMFCToolBar::GetImages().Clear();
        CMFCToolBar::GetDisabledImages().Clear();
        // Constructing the IconDLL is part of the measured rebuild, while
        // BM_QImageLoadsTheSameStrips does it once outside its loop.
        const IconDLL icons(4);
        const bool loaded =
            LoadSharedToolBarImages(bars.bars, icons, &CMFCToolBar::GetImages(), &CMFCToolBar::GetDisabledImages());
        LayOutToolBars(bars.bars);
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["bars"] = double(bars.bars.size());
    state.counters["images"] = double(CMFCToolBar::GetImages().GetCount());
}
BENCHMARK(BM_RebuildToolbarImagesAtSizeIndex4)->Unit(benchmark::kMillisecond);

void BM_QImageLoadsTheSameStrips(benchmark::State& state)
{
    iconSizes[4] = 40;
    listBundle(40);
    Bars bars;
    const IconDLL icons(4);
    for (auto _ : state) {
        for (ToolBarBase* bar : bars.bars) {
            // A leading colon makes this a Qt resource path, so the strip is decoded from
            // registered resources and not from a loose file.
            QImage normal(QStringLiteral(":%1/%2.png").arg(icons.module).arg(bar->GetIDR()));
            QImage disabled(QStringLiteral(":%1/%2.png").arg(icons.module).arg(bar->GetIDB()));
            benchmark::DoNotOptimize(normal.constBits());
            benchmark::DoNotOptimize(disabled.constBits());
        }
    }
}
BENCHMARK(BM_QImageLoadsTheSameStrips)->Unit(benchmark::kMillisecond);

} // namespace
