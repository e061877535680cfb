// Restoring a stored layout of 18 panes and 31 bars beside Qt's own restore
// of the same docks; the visible-tab query of a 200-tab strip; the toolbar
// image operations on a 200-image strip beside QImage::pixel/setPixel loops.
#include "afx/app/settings_store.h"
#include "afx/bar/toolbar.h"
#include "afx/dock/docking.h"
#include "afx/frame/mfc_tab_ctrl.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const QString key = QStringLiteral("Software\\Kestrova\\Bench\\Workspace\\DockingManager");

struct Workspace {
    CFrameWnd* frame = new CFrameWnd;
    CDockingManager manager;
    std::vector<std::unique_ptr<CMFCToolBar>> bars;
    std::vector<std::unique_ptr<CDockablePane>> panes;
    Workspace()
    {
        frame->LoadFrame(0);
        frame->setClientWidget(new QLabel(QStringLiteral("client")));
        frame->widget()->resize(1600, 1000);
        manager.setFrame(frame);
        manager.EnableDocking(CBRS_ALIGN_ANY);
        manager.EnableAutoHidePanes(CBRS_ALIGN_ANY);
        for (UINT i = 0; i < 31; ++i) {
            auto bar = std::make_unique<CMFCToolBar>();
            bar->CreateEx(frame, 0, 59500 + i);
            for (UINT b = 0; b < 20; ++b)
                bar->InsertButton(std::make_unique<CMFCToolBarButton>(40000 + i * 20 + b, -1, QStringLiteral("b")));
            manager.DockToolBar(bar.get(), CBRS_ALIGN_TOP, i % 8 == 0);
            bars.push_back(std::move(bar));
        }
        const unsigned sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM};
        for (UINT i = 0; i < 18; ++i) {
            auto pane = std::make_unique<CDockablePane>();
            pane->Create(QStringLiteral("Pane %1").arg(i), frame, CRect(0, 0, 200, 200), true, 1000 + i,
                         WS_CHILD | WS_VISIBLE | CBRS_LEFT);
            pane->setContent(new QLabel(QStringLiteral("pane")));
            manager.DockPane(pane.get(), sides[i % 3]);
            if (i % 3 == 1 && i > 1)
                pane->AttachToTabWnd(panes[i - 3].get());
            panes.push_back(std::move(pane));
        }
        panes[16]->FloatPane(CRect(50, 50, 300, 300));
        manager.SetAutoHideMode(panes[15].get(), true, CBRS_ALIGN_LEFT);
        frame->ActivateFrame();
        QApplication::processEvents();
    }
    ~Workspace()
    {
        panes.clear();
        bars.clear();
        frame->DestroyWindow();
        QApplication::processEvents();
    }
};

void LoadStateOf18PanesAnd31Bars(benchmark::State& state)
{
    Workspace space;
    space.manager.SaveState(key);
    for (auto _ : state)
        benchmark::DoNotOptimize(space.manager.LoadState(key));
}
BENCHMARK(LoadStateOf18PanesAnd31Bars)->Unit(benchmark::kMillisecond);

void QtRestoreStateOfTheSameDocks(benchmark::State& state)
{
    Workspace space;
    space.manager.SetAutoHideMode(space.panes[15].get(), false);
    const QByteArray saved = space.frame->mainWindow()->saveState(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(space.frame->mainWindow()->restoreState(saved, 1));
}
BENCHMARK(QtRestoreStateOfTheSameDocks)->Unit(benchmark::kMillisecond);

void VisibleTabsOf200(benchmark::State& state)
{
    CWnd host;
    host.CreateEx(new QWidget);
    host.widget()->resize(1200, 400);
    CMFCTabCtrl tabs;
    tabs.Create(CMFCTabCtrl::STYLE_3D_VS2005, &host, 1);
    tabs.EnableTabDocumentsMenu(true);
    std::vector<std::unique_ptr<CWnd>> pages;
    for (int i = 0; i < 200; ++i) {
        pages.push_back(std::make_unique<CWnd>());
        pages.back()->CreateEx(new QWidget);
        tabs.AddTab(pages.back().get(), QStringLiteral("cut%1_line.png").arg(i));
    }
    tabs.widget()->resize(1200, 400);
    host.widget()->show();
    QApplication::processEvents();
    for (auto _ : state) {
        int visible = 0;
        for (int i = 0; i < tabs.GetTabsNum(); ++i) {
            CRect rect;
            tabs.GetTabRect(i, rect);
            visible += !rect.IsRectEmpty();
        }
        benchmark::DoNotOptimize(visible);
    }
    tabs.DestroyWindow();
    pages.clear();
    host.DestroyWindow();
}
BENCHMARK(VisibleTabsOf200)->Unit(benchmark::kMicrosecond);

QImage strip200()
{
    QImage image(200 * 16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x % 256, y * 16, (x * 3) % 256, 255));
    return image;
}

void MirrorBitmap200Images(benchmark::State& state)
{
    QImage image = strip200();
    for (auto _ : state)
        benchmark::DoNotOptimize(CMFCToolBarImages::MirrorBitmap(image, 16));
}
BENCHMARK(MirrorBitmap200Images)->Unit(benchmark::kMicrosecond);

void MirrorByPixelAndSetPixel(benchmark::State& state)
{
    QImage image = strip200();
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            for (int y = 0; y < 16; ++y)
                for (int k = 0; k < 8; ++k) {
                    const QRgb a = image.pixel(i * 16 + k, y), b = image.pixel(i * 16 + 15 - k, y);
                    image.setPixel(i * 16 + k, y, b);
                    image.setPixel(i * 16 + 15 - k, y, a);
                }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(MirrorByPixelAndSetPixel)->Unit(benchmark::kMicrosecond);

void MapBmpTo3dColors200Images(benchmark::State& state)
{
    QImage image = strip200();
    for (auto _ : state)
        benchmark::DoNotOptimize(CMFCToolBarImages::MapBmpTo3dColors(image, false, RGB(0, 0, 0), RGB(1, 2, 3)));
}
BENCHMARK(MapBmpTo3dColors200Images)->Unit(benchmark::kMicrosecond);

void MapByPixelAndSetPixel(benchmark::State& state)
{
    QImage image = strip200();
    for (auto _ : state) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                    image.setPixel(x, y, qRgba(1, 2, 3, qAlpha(image.pixel(x, y))));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(MapByPixelAndSetPixel)->Unit(benchmark::kMicrosecond);

} // namespace
