// The build pane in the real main frame: registered and docked with the
// other panes, following the frame's cut state, and taking the wheel over
// its lists from the frame.
#include "frame_fixture.h"

#include "dialog/build/build_options.h"
#include "dialog/build/cut_fixture.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/build/build_panel_settings.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/palettepanel.h"
#include "support/event_pump.h"

#include <QAbstractItemView>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

namespace Kestrova::FrameTest {
namespace {

using Creation = FrameFixture;

// Repaints reach the windows through the event loop.
void pump()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(Creation, BuildPaneDocksAndFollowsTheCutState)
{
    ASSERT_TRUE(start());
    // The offscreen screen is 800 x 600; most of the pane's height goes to
    // the colour list.
    frame->widget()->resize(790, 590);
    Property::BuildPanelSection& ratios = Property::buildPanelSection();
    ratios.layerRatio.set(0.1f);
    ratios.effectGridRatio.set(0.1f);
    ratios.colorRatio.set(0.9f);
    MainFramePrivate& d = frame->d();
    ASSERT_NE(d.buildPanel, nullptr);
    BuildPanel& pane = *d.buildPanel;
    EXPECT_EQ(d.panelById(3136), &pane);
    EXPECT_EQ(d.barsById.at(33169), &pane);
    EXPECT_FALSE(pane.IsFloating());
    pane.dockWidget()->show();
    QApplication::processEvents();
    BuildPanelPrivate& p = pane.privatePart();
    EXPECT_TRUE(p.openCutLabel.widget()->isVisible()) << "no cut is open";
    EXPECT_FALSE(p.layerList.widget()->isVisible());

    // A cut in the frame's state, many colour conversions on its paint layer.
    BuildTest::CutFixture cut;
    cut.folders({"A"}, true);
    ASSERT_TRUE(d.currentCut.setDir(cut.cut()));
    d.cutState.Reload({});
    ASSERT_NE(d.cutState.section(), nullptr);
    // The paint layer alone, the first row the pane shows.
    d.cutState.section()->setEffect({Property::EffectParam(Property::EffectConvert)});
    for (int i = 0; i < 80; ++i)
        d.cutState.section()->addConvertEffect(0, true, SIMD::Bgr24u::fromRgb(std::uint8_t(i), 0, 0),
                                               SIMD::Bgr24u::fromRgb(0, 0, 255), 255);
    d.buildOptions.Save(true);
    pane.ReloadSettings();
    // The column lays itself out again at the pane's new need once the
    // changes of the turn have asked for it.
    Kestrova::Test::settleEvents(20);
    EXPECT_FALSE(p.openCutLabel.widget()->isVisible());
    for (const CWnd* w : std::initializer_list<const CWnd*>{&p.settingsCombo, p.basicSettingsButton.get(),
                                                            &p.targetLabel, &p.kindCombo, &p.layerList})
        EXPECT_TRUE(w->widget()->isVisible()) << w->GetDlgCtrlID();
    ASSERT_TRUE(p.colorList.widget()->isVisible());
    ASSERT_EQ(p.colorList.GetItemCount(), 80);
    grab(QStringLiteral("build-pane-docked"));

    QScrollBar* bar = p.colorList.view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget* list = p.colorList.widget();
    const QPoint centre = list->mapToGlobal(list->rect().center());
    QWidget* under = QApplication::widgetAt(centre);
    ASSERT_TRUE(under && pane.dockWidget()->isAncestorOf(under)) << (under ? under->metaObject()->className() : "none");
    EXPECT_TRUE(frame->OnMouseWheel(0, -120, {centre.x(), centre.y()}));
    EXPECT_GT(bar->value(), 0);
    d.currentCut.clear();
    d.cutState.Reset();
    ratios.reset();
}

// The colour list names its colours from the palettes: a palette that
// closes takes the names with it, and the pane shows the change at once.
TEST_F(Creation, BuildPaneRedrawsWhenThePalettesChange)
{
    ASSERT_TRUE(start());
    frame->widget()->resize(790, 590);
    Property::BuildPanelSection& ratios = Property::buildPanelSection();
    ratios.layerRatio.set(0.1f);
    ratios.effectGridRatio.set(0.1f);
    ratios.colorRatio.set(0.9f);
    MainFramePrivate& d = frame->d();
    BuildPanel& pane = *d.buildPanel;
    pane.dockWidget()->show();
    QApplication::processEvents();
    BuildTest::CutFixture cut;
    cut.folders({"A"}, true);
    ASSERT_TRUE(d.currentCut.setDir(cut.cut()));
    d.cutState.Reload({});
    ASSERT_NE(d.cutState.section(), nullptr);
    const SIMD::Bgr24u named = SIMD::Bgr24u::fromRgb(0x11, 0x22, 0x33);
    d.cutState.section()->setEffect({Property::EffectParam(Property::EffectConvert)});
    d.cutState.section()->addConvertEffect(0, true, named, SIMD::Bgr24u::fromRgb(0, 0, 255), 255);
    d.buildOptions.Save(true);
    pane.ReloadSettings();
    QApplication::processEvents();

    QTemporaryDir folder;
    const fos::wpath_class palette(folder.filePath(QStringLiteral("colours.KPL")));
    ColorData data;
    data.GetGroup(data.FindOrAddGroup(QStringLiteral("A"))).AddEntry(named.value, QStringLiteral("影"));
    ASSERT_TRUE(data.SaveTo(palette));
    PalettePanel& palettes = *d.palettePanels.at(0);
    ASSERT_TRUE(palettes.OpenPaletteFile(palette));
    ASSERT_EQ(theApp.GetColorName(named), QStringLiteral("影"));
    BuildPanelPrivate& p = pane.privatePart();
    ASSERT_TRUE(p.colorList.widget()->isVisible());
    pump();

    struct PaintCount : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
        int count = 0;
    } paints;
    // The colour's row as the window shows it (the offscreen screen grabs
    // the window's backing store, painting nothing).
    QAbstractItemView* colours = p.colorList.view();
    QWidget* viewport = colours->viewport();
    const QRect row = colours->visualRect(colours->model()->index(0, 0)) & viewport->visibleRegion().boundingRect();
    ASSERT_FALSE(row.isEmpty());
    const auto shown = [&] {
        const QPoint at = viewport->mapTo(viewport->window(), row.topLeft());
        return viewport->screen()
            ->grabWindow(viewport->window()->winId(), at.x(), at.y(), row.width(), row.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage withName = shown();
    viewport->installEventFilter(&paints);
    palettes.CloseAllTabs();
    pump();
    viewport->removeEventFilter(&paints);
    EXPECT_TRUE(theApp.GetColorName(named).isEmpty());
    EXPECT_GT(paints.count, 0) << "the list repainted without the palette's name";
    // What the window shows is what the list paints now, which the name no
    // longer is part of.
    const QImage after = shown();
    EXPECT_NE(after, withName) << "the palette's name still shows";
    EXPECT_EQ(after, viewport->grab(row).toImage().convertToFormat(QImage::Format_RGB32))
        << "the window shows other names than the list has";
    withName.save(QDir::temp().filePath(QStringLiteral("build-pane-row-with-palette.png")));
    after.save(QDir::temp().filePath(QStringLiteral("build-pane-row-after-close.png")));
    d.currentCut.clear();
    d.cutState.Reset();
    ratios.reset();
}

} // namespace
} // namespace Kestrova::FrameTest
