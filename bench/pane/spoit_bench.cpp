// The eyedropper panes' start: five tab windows restoring four 4K reference
// images each (the files read, the tabs, image windows and engines made and
// fitted) beside decoding the twenty files alone through the image wrapper.
#include "common/property/spoit_panel.h"
#include "lib/image/img_base.h"
#include "pane/dockable/spoit/spoittabwnd.h"

#include "afx/wnd/wnd.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Kestrova;

namespace {

constexpr int imageWidth = 3840, imageHeight = 2160;
constexpr int paneCount = 5, tabsPerPane = 4;

// Twenty PNG files, written once.
const std::vector<fos::wpath_class>& referenceFiles()
{
    // Declared before the list because the lambda writes into this folder. Being built first, it
    // is also destroyed last.
    static QTemporaryDir dir;
    static const std::vector<fos::wpath_class> files = [] {
        QImage image(imageWidth, imageHeight, QImage::Format_ARGB32);
        for (int y = 0; y < imageHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < imageWidth; ++x)
                row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        std::vector<fos::wpath_class> out;
        for (int i = 0; i < paneCount * tabsPerPane; ++i) {
            const QString path = dir.path() + QStringLiteral("/ref%1.png").arg(i);
            // Quality 100 makes Qt store the PNG uncompressed, so the files are large and decoding
            // spends little time on inflating.
            image.save(path, "PNG", 100);
            out.emplace_back(path);
        }
        return out;
    }();
    return files;
}

struct Pane {
    // Each pane gets a settings section of its own, so the five tab lists stay apart.
    explicit Pane(int index) : section(QStringLiteral("Bench/SpoitPanel%1").arg(index))
    {
        host.CreateEx(new QWidget, nullptr, 1);
        host.widget()->resize(400, 400);
        tabs.Create(&host);
        tabs.widget()->setGeometry(0, 0, 400, 400);
        host.widget()->show();
        // Panes take consecutive blocks of four files: pane 2, tab 1 opens file 2 * 4 + 1 = 9. No
        // file is shared between two panes.
        for (int t = 0; t < tabsPerPane; ++t)
            section.add(referenceFiles()[std::size_t(index * tabsPerPane + t)], QPointF(-1, -1), 0.0f);
        section.setActiveTab(0);
    }
    ~Pane()
    {
        // Tabs close while their windows still exist, and the child window goes before its host.
        tabs.CloseAllTabs();
        tabs.DestroyWindow();
        host.DestroyWindow();
    }
    Property::SpoitPanelSection section;
    D2DView* current = nullptr;
    CWnd host;
    // Holds the addresses of section and current, so it has to stay declared after them: members
    // are built in this order and destroyed in reverse.
    SpoitTabWnd tabs{&section, &current, nullptr, nullptr, nullptr};
};

void BM_RestoreFivePanesOfFour4KTabs(benchmark::State& state)
{
    // Writes the files up front, outside the timing.
    referenceFiles();
    std::vector<std::unique_ptr<Pane>> panes;
    for (int i = 0; i < paneCount; ++i)
        panes.push_back(std::make_unique<Pane>(i));
    // Delivers the events pending from showing the windows, so that the first timed pass doesn't
    // pay for them.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (auto& pane : panes) {
            // The restore stores nothing; each pass opens the same list.
            pane->tabs.RestoreState();
            benchmark::DoNotOptimize(pane->tabs.GetTabsNum());
        }
    }
    // Checked once after the timing, on what the last pass left open.
    for (auto& pane : panes)
        if (pane->tabs.GetTabsNum() != tabsPerPane)
            state.SkipWithError("a tab did not open");
}
// Wall time also counts waiting for the files and work done on other threads, which the CPU time
// of this thread would leave out.
BENCHMARK(BM_RestoreFivePanesOfFour4KTabs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeTwentyFilesAlone(benchmark::State& state)
{
    const auto& files = referenceFiles();
    for (auto _ : state) {
        for (const auto& path : files) {
            // Made anew for each file, so allocating and freeing the pixels is part of the
            // decoding time.
            ImgBase32 image;
            image.Load(path, nullptr, nullptr);
            benchmark::DoNotOptimize(image);
        }
    }
}
BENCHMARK(BM_DecodeTwentyFilesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
