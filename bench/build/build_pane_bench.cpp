// The build pane beside its peers: a four-column layout beside placing the
// same widgets with a QGridLayout; RefreshAll on a section of 200 effects
// beside reloading the two lists alone; one check toggle of the layer list
// through the commit and the deferred refresh beside the guarded setter
// and RefreshAll called directly; the effect grid of a texture effect with
// every section beside filling a bare QTreeWidget with the same rows; an
// accepted radius edit from the grid's change message to the redrawn grid
// beside the guarded setter and that rebuild; undo of a 200-effect
// snapshot beside copying the effect vector.
#include "afx/frame/frame_wnd.h"
#include "common/file/file.h"
#include "common/os/system.h"
#include "dialog/build/build_options.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/build/build_panel_private.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Kestrova;

namespace {

// A cut whose latest default file holds the paint layer with 20 colour
// conversions and 199 line effects.
struct PaneHost {
    QTemporaryDir dir;
    fos::wpath_class root{dir.path()};
    std::unique_ptr<BuildOptions> options;
    std::unique_ptr<BuildPanelData> data;
    CFrameWnd* frame = new CFrameWnd;
    std::unique_ptr<BuildPanel> pane;

    explicit PaneHost(int width)
    {
        OS::setDpiMul(1, 1);
        File::makeFolder(root / "_Paint" / "A", File::Bound::held(root));
        QFile(QString((root / "_Paint" / "A" / "a001.png").toQString())).open(QIODevice::WriteOnly);
        options = std::make_unique<BuildOptions>(root);
        data = std::make_unique<BuildPanelData>(options.get());
        data->Reload({});
        Property::BuildSection& s = *data->section();
        for (int i = 0; i < 20; ++i)
            s.addConvertEffect(0, true, SIMD::Bgr24u::fromRgb(std::uint8_t(i), 0, 0), SIMD::Bgr24u(0xFF0000), 255);
        for (int i = 1; i < 200; ++i)
            s.addLineEffect(true, SIMD::Bgr24u::fromRgb(0, std::uint8_t(i), 0));
        options->Save(true);
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(width + 200, 900);
        frame->ActivateFrame();
        pane = std::make_unique<BuildPanel>(data.get());
        pane->CreatePanel(frame);
        pane->FloatPane(CRect(0, 0, width, 800));
        pane->ReloadSettings();
        QApplication::processEvents();
    }
    ~PaneHost()
    {
        pane->DestroyWindow();
        pane.reset();
        frame->DestroyWindow();
        OS::setDpiMul(0, 0);
    }
    BuildPanelPrivate& d() { return pane->privatePart(); }
};

void BM_PaneLayoutFourColumns(benchmark::State& state)
{
    PaneHost host(1100);
    for (auto _ : state)
        host.d().RecalcLayout();
}
BENCHMARK(BM_PaneLayoutFourColumns)->Unit(benchmark::kMicrosecond);

// The same seventeen widgets in a grid of four columns, laid out afresh.
void BM_GridLayoutFourColumns(benchmark::State& state)
{
    PaneHost host(1100);
    BuildPanelPrivate& d = host.d();
    QWidget box;
    box.resize(1100, 800);
    auto* grid = new QGridLayout(&box);
    grid->setSpacing(2);
    grid->setContentsMargins(2, 0, 2, 2);
    grid->addWidget(d.mainToolBar.widget(), 0, 0);
    grid->addWidget(d.colorSwatch->widget(), 0, 1, 1, 3);
    grid->addWidget(d.settingsCombo.widget(), 1, 0);
    grid->addWidget(d.basicSettingsButton->widget(), 1, 1);
    grid->addWidget(d.targetLabel.widget(), 1, 2, 1, 2);
    grid->addWidget(d.kindLabel.widget(), 2, 0);
    grid->addWidget(d.kindCombo.widget(), 3, 0);
    grid->addWidget(d.layerToolBar.widget(), 4, 0);
    grid->addWidget(d.layerList.widget(), 5, 0);
    grid->addWidget(d.effectGrid.widget(), 2, 1, 4, 1);
    grid->addWidget(d.colorListLabel.widget(), 2, 2);
    grid->addWidget(d.colorToolBar.widget(), 3, 2);
    grid->addWidget(d.colorList.widget(), 4, 2, 2, 1);
    grid->addWidget(d.colorGrid.widget(), 2, 3, 4, 1);
    grid->addWidget(d.readOnlyLabel.widget(), 6, 0, 1, 4);
    grid->setRowStretch(5, 1);
    for (auto _ : state) {
        grid->invalidate();
        grid->setGeometry(box.rect());
    }
}
BENCHMARK(BM_GridLayoutFourColumns)->Unit(benchmark::kMicrosecond);

void BM_RefreshAll(benchmark::State& state)
{
    PaneHost host(300);
    BuildPanelPrivate& d = host.d();
    for (auto _ : state)
        d.RefreshKeepingSelection();
}
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMicrosecond);

void BM_ReloadBothLists(benchmark::State& state)
{
    PaneHost host(300);
    BuildPanelPrivate& d = host.d();
    for (auto _ : state) {
        d.layerList.Reload(d.layerList.GetItemsByState(LVIS_SELECTED));
        d.colorList.Reload(d.colorList.GetItemsByState(LVIS_SELECTED));
    }
}
BENCHMARK(BM_ReloadBothLists)->Unit(benchmark::kMicrosecond);

// The list's own path: snapshot, the check, snapshot, then the deferred
// refresh of timer 103 and 101 as their handler runs them.
void BM_CheckToggleThroughCommit(benchmark::State& state)
{
    PaneHost host(300);
    BuildPanelPrivate& d = host.d();
    bool on = false;
    for (auto _ : state) {
        d.layerModel.NotifyEdit(false);
        d.layerModel.SetChecked(1, on);
        d.layerModel.NotifyEdit(true);
        d.OnTimer(BuildPanelTimer::LayersChanged);
        d.OnTimer(BuildPanelTimer::RefreshColors);
        on = !on;
    }
    d.SaveNow(false);
}
BENCHMARK(BM_CheckToggleThroughCommit)->Unit(benchmark::kMicrosecond);

void BM_CheckToggleDirect(benchmark::State& state)
{
    PaneHost host(300);
    BuildPanelPrivate& d = host.d();
    bool on = false;
    for (auto _ : state) {
        host.data->SetSelectOK(1, on);
        d.RefreshKeepingSelection();
        on = !on;
    }
}
BENCHMARK(BM_CheckToggleDirect)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The texture effect with gradient and noise on, its grid current.
int showTexture(PaneHost& host)
{
    const fos::wpath_class image = host.root / "paper.png";
    QImage(8, 8, QImage::Format_ARGB32).save(image.toQString(), "PNG");
    Property::BuildSection& s = *host.data->section();
    const int row = s.addTextureEffect(true);
    s.setTextureEffectPath(row, image);
    s.setTextureEffectAlpha(row, true);
    s.setHasGradientEffect(row, true);
    s.setHasNoiseEffect(row, true);
    s.setHasSelectEffect(row, true);
    BuildPanelPrivate& d = host.d();
    d.ReloadLayerList({{row, LVIS_SELECTED}});
    d.UpdateCurrentLayerRow();
    return row;
}

} // namespace

void BM_TextureGridRebuild(benchmark::State& state)
{
    PaneHost host(300);
    showTexture(host);
    for (auto _ : state)
        host.d().RebuildEffectGrid(-1);
}
BENCHMARK(BM_TextureGridRebuild)->Unit(benchmark::kMicrosecond);

// The same rows (top level, groups with their sub-items) in a bare tree.
void BM_BareTreeFill(benchmark::State& state)
{
    PaneHost host(300);
    showTexture(host);
    host.d().RebuildEffectGrid(-1);
    const CMFCPropertyGridCtrl& grid = host.d().effectGrid;
    if (grid.GetPropertyCount() == 0) {
        state.SkipWithError("the texture grid is empty");
        return;
    }
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.resize(280, 300);
    tree.show();
    for (auto _ : state) {
        tree.setUpdatesEnabled(false);
        tree.clear();
        for (int i = 0; i < grid.GetPropertyCount(); ++i) {
            const CMFCPropertyGridProperty* p = grid.GetProperty(i);
            auto* item = new QTreeWidgetItem(&tree, {p->GetName(), p->GetValue().toString()});
            for (int k = 0; k < p->GetSubItemsCount(); ++k)
                new QTreeWidgetItem(item, {p->GetSubItem(k)->GetName(), p->GetSubItem(k)->GetValue().toString()});
        }
        tree.setUpdatesEnabled(true);
    }
}
BENCHMARK(BM_BareTreeFill)->Unit(benchmark::kMicrosecond);

// A Gaussian effect whose grid is current; its radius is property 35.
int showGaussian(PaneHost& host)
{
    Property::BuildSection& s = *host.data->section();
    const int row = s.addGaussianEffect(true, SIMD::Bgr24u(0xFF0000));
    BuildPanelPrivate& d = host.d();
    d.ReloadLayerList({{row, LVIS_SELECTED}});
    d.UpdateCurrentLayerRow();
    d.RebuildEffectGrid(-1);
    return row;
}

// An accepted edit of the radius from the grid's change message to the
// redrawn grid: the routed setter, then timers 102 and 100 as their handler
// runs them.
void BM_RadiusEditThroughTheGrid(benchmark::State& state)
{
    PaneHost host(300);
    showGaussian(host);
    BuildPanelPrivate& d = host.d();
    int radius = 3;
    for (auto _ : state) {
        CMFCPropertyGridProperty* p = d.effectGrid.FindItemByData(35);
        if (!p) {
            state.SkipWithError("no radius property");
            return;
        }
        p->userChanged(QVariant(radius));
        d.OnTimer(BuildPanelTimer::EffectGridEdited);
        d.OnTimer(BuildPanelTimer::RefreshLayers);
        radius = radius == 3 ? 4 : 3;
    }
    d.SaveNow(false);
}
BENCHMARK(BM_RadiusEditThroughTheGrid)->Unit(benchmark::kMicrosecond);

// The guarded setter and the same rebuild, called directly.
void BM_RadiusEditDirect(benchmark::State& state)
{
    PaneHost host(300);
    const int row = showGaussian(host);
    BuildPanelPrivate& d = host.d();
    std::int16_t radius = 3;
    for (auto _ : state) {
        host.data->SetGaussianRadius(row, radius);
        d.RefreshLayerList(true);
        radius = radius == 3 ? 4 : 3;
    }
}
BENCHMARK(BM_RadiusEditDirect)->Unit(benchmark::kMicrosecond);

void BM_UndoOf200Effects(benchmark::State& state)
{
    PaneHost host(300);
    BuildPanelData& data = *host.data;
    data.PushSnapshot({1}, {}, -1, -1, false);
    data.SetSelectOpacity(1, 7);
    data.PushSnapshot({1}, {}, -1, -1, true);
    BuildPanelData::Selection layers, colors;
    std::int32_t e = -1, c = -1;
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? data.Undo(layers, colors, e, c) : data.Redo(layers, colors, e, c));
        back = !back;
    }
}
BENCHMARK(BM_UndoOf200Effects)->Unit(benchmark::kMicrosecond);

void BM_CopyOf200Effects(benchmark::State& state)
{
    PaneHost host(300);
    const std::vector<Property::EffectParam>& effects = host.data->section()->effect();
    for (auto _ : state) {
        std::vector<Property::EffectParam> copy = effects;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyOf200Effects)->Unit(benchmark::kMicrosecond);
