// Each pane of the main frame, floated at the width it docks with and
// given heights from nothing to above what it needs: its windows show
// whole inside it or not at all, the rows shown are those its need order
// gives (each row that fits in what the rows before it left), its floor
// shows the rows it cannot be used without and its need everything. The
// grabs go to celvane-pane-blocks in the temporary folder.
#include "frame_fixture.h"

#include "common/os/font.h"
#include "common/property/color_panel.h"
#include "d2d/d2dnaviwnd.h"
#include "d2d/d2dresource/d2dcolorpicker.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/checker/CheckerPanel.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/color/colorpanel_private.h"
#include "pane/dockable/convert/convertdata.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/convert/converttabview.h"
#include "pane/dockable/convert/converttabwnd.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/colordatawnd.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/palette/palettetabview.h"
#include "pane/dockable/palette/palettetabwnd.h"
#include "pane/dockable/spoit/spoitpanel.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"

#include "afx/doc/doc_manager.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "resource_ids.h"

namespace Kestrova::FrameTest {
namespace {

// What a window shows: visible in its pane and not placed empty.
bool showsIn(const QWidget& w, const QWidget& client) { return w.isVisibleTo(&client) && !w.geometry().isEmpty(); }
// Where a pane's window shows; empty while it is hidden.
QRect geometryOfShown(const CWnd& wnd)
{
    const QWidget* w = wnd.widget();
    return w && w->isVisibleTo(w->window()) ? w->geometry() : QRect();
}

class PaneBlocks : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(create());
        frame->RestoreBars();
        frame->ShowMainWindow();
        ASSERT_TRUE(Kestrova::Test::waitUntilFramed(frame->widget()));
        frame->widget()->resize(1440, 900);
        Kestrova::Test::settleEvents(20);
        theApp.m_pDocManager = new CDocManager;
        theApp.AddImageTemplates();
        for (const char* name : {"a0001.png", "a0002.png", "a0003.png"}) {
            Kestrova::Test::writeImage(cut.line(QString::fromLatin1(name)), 0, 640, 480, 0xFFFFFFFFu);
            Kestrova::Test::writeImage(cut.paint(QString::fromLatin1(name)), 1, 640, 480, 0xFFFFFFFFu);
        }
        frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(50);
    }
    void TearDown() override
    {
        Property::colorPanelSection().grayscaleMode.set(false);
        // The next frame restores no tab of a palette file that goes with
        // this test's folder.
        for (const auto& palette : frame->d().palettePanels)
            palette->CloseAllTabs();
        Kestrova::Test::settleEvents(20);
        if (CutPanel* pane = frame->GetCutPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }

    // The pane shown and floated, its client area width x height.
    void floatAt(PanelBase& pane, int width, int height)
    {
        if (!pane.dockWidget()->isVisible()) {
            pane.ShowPane(true, false, true);
            Kestrova::Test::settleEvents(20);
        }
        if (!pane.IsFloating()) {
            ASSERT_TRUE(pane.FloatPane(CRect(100, 100, 100 + width, 100 + height + 40)));
            Kestrova::Test::settleEvents(20);
        }
        // A floating pane keeps its minimum: the test gives it any height.
        pane.SetMinSize(CSize(width, 0));
        QWidget* client = pane.clientWidget();
        QWidget* top = client->window();
        // The window system applies a size in its own time (offscreen at
        // once, or after the pane's minimum follows; a window manager on a
        // busy machine later): each step waits until the client has the
        // size, up to 100 ms, since the sweeps below float panes at every
        // height and a fixed wait would add up over them.
        for (int i = 0; i < 4 && client->size() != QSize(width, height); ++i) {
            top->resize(top->width() + width - client->width(), top->height() + height - client->height());
            Kestrova::Test::settleUntil([&] { return client->size() == QSize(width, height); }, 100);
        }
        ASSERT_EQ(client->size(), QSize(width, height));
        pane.AdjustLayout();
        Kestrova::Test::settleEvents(0);
    }
    QString grab(PanelBase& pane, const QString& name) const
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/celvane-pane-blocks");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        pane.clientWidget()->grab().save(path);
        return path;
    }

    // Every window of the pane shows whole inside it, or is placed empty;
    // none stands zero-high or zero-wide. The items of lists scroll inside
    // their views and are not windows of the pane's rows.
    static void windowsWholeInside(PanelBase& pane, const std::string& when)
    {
        QWidget* client = pane.clientWidget();
        const QRect inside = client->rect();
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(client))
                continue;
            const QRect g = child->geometry();
            const std::string name = child->metaObject()->className();
            if (g.isEmpty()) {
                EXPECT_EQ(g.size(), QSize(0, 0)) << when << ": " << name << " shows as a sliver";
                continue;
            }
            EXPECT_TRUE(inside.contains(g)) << when << ": " << name << " at " << g.x() << ',' << g.y() << ' '
                                            << g.width() << 'x' << g.height() << " outside " << inside.height();
            std::vector<QWidget*> below{child};
            while (!below.empty()) {
                QWidget* w = below.back();
                below.pop_back();
                if (qobject_cast<QAbstractScrollArea*>(w))
                    continue;
                for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (!showsIn(*c, *client) || c->isWindow())
                        continue;
                    const QRect at(c->mapTo(client, QPoint(0, 0)), c->size());
                    EXPECT_TRUE(inside.contains(at))
                        << when << ": " << c->metaObject()->className() << " in " << name << " at " << at.y() << '+'
                        << at.height() << " outside " << inside.height();
                    below.push_back(c);
                }
            }
        }
    }

    // The grey picker, where it shows: every level's cell at least the
    // least cell height, so that the red outline of the chosen level
    // leaves its grey showing inside, and that outline (its white halo
    // 1.5 px out) inside the window. Anything else passes.
    static void greyCellsWhole(PanelBase& pane, const std::string& when)
    {
        auto* picker = dynamic_cast<ColorPanel*>(&pane);
        if (!picker || !Property::colorPanelSection().grayscaleMode.get())
            return;
        const D2DGrayscalePickerWnd& wnd = picker->privatePart()->grayPicker;
        const QWidget* w = wnd.widget();
        if (!w || !w->isVisibleTo(pane.clientWidget()) || w->geometry().isEmpty())
            return;
        const GrayscaleLayout& layout = wnd.picker()->layout();
        int thinnest = w->height();
        for (const CRect& cell : layout.cells)
            thinnest = std::min(thinnest, cell.Height());
        EXPECT_GE(thinnest, GrayscaleLayout::leastCellHeight)
            << when << ": a row of grey cells " << thinnest << " px high in a table " << w->height() << " high";
        const QRect outline = layout.cells[picker->privatePart()->grayLevel].toQRect().adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(QRect(QPoint(0, 0), w->size()).contains(outline))
            << when << ": the chosen level's outline " << outline.y() << '+' << outline.height() << " outside "
            << w->height();
    }

    // The dock sequence's check of a pane's content: every window shown in
    // it lies inside it, unless it scrolls inside a view or stands in a
    // window placed empty.
    static void shownInsideContent(PanelBase& pane, const std::string& when)
    {
        QWidget* content = pane.clientWidget();
        ASSERT_NE(content, nullptr);
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(content) || child->isWindow() || child->size().isEmpty())
                continue;
            bool inside = false;
            for (QWidget* up = child->parentWidget(); up && up != content && !inside; up = up->parentWidget())
                inside = qobject_cast<QAbstractScrollArea*>(up) != nullptr || up->size().isEmpty();
            if (inside)
                continue;
            const QRect place(child->mapTo(content, QPoint(0, 0)), child->size());
            EXPECT_TRUE(content->rect().contains(place))
                << when << ": " << child->metaObject()->className() << " at " << place.x() << ',' << place.y() << ' '
                << place.width() << 'x' << place.height() << " outside " << content->width() << 'x'
                << content->height();
        }
    }

    // The rows shown are the need order's: in rank order each row the pane
    // shows takes its height, and each row it hides did not fit in what
    // the rows before it left. At the floor every floor row shows, at the
    // need every row.
    static void rowsInNeedOrder(PanelBase& pane, const std::string& when)
    {
        QWidget* client = pane.clientWidget();
        const std::vector<LayoutRow>& rows = pane.layout().rows();
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return rows[a].rank < rows[b].rank; });
        const int height = client->height();
        int left = height;
        for (std::size_t i : order) {
            const LayoutRow& row = rows[i];
            QWidget* first = row.windows[0] ? row.windows[0]->widget() : nullptr;
            if (!first || first->isHidden())
                continue;
            const int h = RowHeight(row);
            const bool shown = !first->geometry().isEmpty();
            if (row.edge == LayoutRow::Left || row.edge == LayoutRow::Right || (h == 0 && !shown))
                continue;
            if (shown) {
                left -= h;
                if (row.floor || height >= pane.GetNeededHeight())
                    continue;
            } else {
                EXPECT_GT(h, left) << when << ": row " << i << " (" << first->metaObject()->className()
                                   << ") hidden though it fits";
            }
            if (height >= pane.GetLeastHeight() && row.floor) {
                EXPECT_TRUE(shown) << when << ": floor row " << i << " hidden at the floor";
            }
            if (height >= pane.GetNeededHeight()) {
                EXPECT_TRUE(shown) << when << ": row " << i << " hidden at the need";
            }
        }
        EXPECT_LE(pane.GetLeastHeight(), pane.GetNeededHeight()) << when;
    }

    // Heights from nothing to past the need, the floor and the need among
    // them.
    static std::vector<int> heightsOf(PanelBase& pane)
    {
        std::vector<int> heights;
        const int need = pane.GetNeededHeight();
        for (int h = 0; h <= need + 60; h += 11)
            heights.push_back(h);
        for (int h : {pane.GetLeastHeight() - 1, pane.GetLeastHeight(), need - 1, need})
            if (h >= 0)
                heights.push_back(h);
        return heights;
    }

    void sweep(PanelBase& pane, const std::string& name)
    {
        floatAt(pane, 238, 400);
        for (const int h : heightsOf(pane)) {
            floatAt(pane, 238, h);
            if (HasFatalFailure())
                return;
            const std::string when = name + " at " + std::to_string(h);
            windowsWholeInside(pane, when);
            greyCellsWhole(pane, when);
            rowsInNeedOrder(pane, when);
        }
    }

    // The colour picker's grey mode on or off, by its command.
    void greyMode(bool on)
    {
        if (Property::colorPanelSection().grayscaleMode.get() != on)
            frame->GetColorPanel()->OnCmdMsg(ID_COLOR_PICKER_GRAYSCALE, CN_COMMAND, nullptr, nullptr);
        ASSERT_EQ(Property::colorPanelSection().grayscaleMode.get(), on);
    }

    // The last palette pane with a palette of count colours in one group,
    // saved as name in folder and opened.
    PalettePanel& openPalette(const QTemporaryDir& folder, const QString& name, int count, std::uint32_t first,
                              std::uint32_t step)
    {
        const fos::wpath_class path(folder.filePath(name));
        ColorData colours;
        ColorGroup& group = colours.GetGroup(colours.FindOrAddGroup(QStringLiteral("Skin")));
        for (int i = 0; i < count; ++i)
            group.AddEntry(first + std::uint32_t(i) * step, QStringLiteral("c%1").arg(i));
        EXPECT_TRUE(colours.SaveTo(path));
        PalettePanel& palette = *frame->d().palettePanels.back();
        EXPECT_TRUE(palette.OpenPaletteFile(path));
        return palette;
    }

    Kestrova::Test::CutFixture cut;
};

// The panes over every height: whole windows, rows in need order.
TEST_F(PaneBlocks, EachPanesRowsShowWholeInTheirNeedOrder)
{
    QTemporaryDir folder;
    PalettePanel& palette = openPalette(folder, QStringLiteral("Many.kpl"), 30, 0x102030u, 0x050403u);

    const struct {
        const char* name;
        std::function<PanelBase*()> pane;
        std::function<void()> before;
    } cases[] = {
        {"palette", [&] { return &palette; }, {}},
        {"navigator", [&] { return static_cast<PanelBase*>(frame->GetNavigatorPanel()); }, {}},
        {"checker", [&] { return static_cast<PanelBase*>(frame->GetCheckerPanel()); }, {}},
        {"eyedropper", [&] { return static_cast<PanelBase*>(frame->GetSpoitPanel(0)); }, {}},
        {"colour picker", [&] { return static_cast<PanelBase*>(frame->GetColorPanel()); }, [&] { greyMode(false); }},
        {"grey picker", [&] { return static_cast<PanelBase*>(frame->GetColorPanel()); }, [&] { greyMode(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBase* pane = c.pane();
        ASSERT_NE(pane, nullptr);
        if (c.before)
            c.before();
        sweep(*pane, c.name);
        floatAt(*pane, 238, pane->GetLeastHeight());
        grab(*pane, QStringLiteral("%1-least").arg(QLatin1String(c.name)).replace(u' ', u'-'));
        floatAt(*pane, 238, pane->GetNeededHeight());
        grab(*pane, QStringLiteral("%1-needed").arg(QLatin1String(c.name)).replace(u' ', u'-'));
    }
}

// The colour-convert panes at every height from nothing to past their
// need: the table window's blocks show whole inside the pane or not at
// all; its floor shows a line of the table and the run button.
TEST_F(PaneBlocks, TheConvertPanesShowWholeBlocksAtEveryHeight)
{
    for (ConvertPanel* pane : {frame->GetConvertPanel1(), frame->GetConvertPanel2()}) {
        ASSERT_NE(pane, nullptr);
        const std::string name = pane->GetWindowText().toStdString();
        floatAt(*pane, 238, 400);
        ASSERT_GT(pane->GetLeastHeight(), 0) << name;
        const int need = pane->GetNeededHeight();
        EXPECT_LE(pane->GetLeastHeight(), need) << name;
        for (int h = 0; h <= need + 40; ++h) {
            floatAt(*pane, 238, h);
            if (HasFatalFailure())
                return;
            const std::string when = name + " at " + std::to_string(h);
            shownInsideContent(*pane, when);
            windowsWholeInside(*pane, when);
        }
        floatAt(*pane, 238, pane->GetLeastHeight());
        ASSERT_NE(pane->tabWnd().activeView(), nullptr) << name;
        ConvertDataWnd& table = pane->tabWnd().activeView()->editor();
        EXPECT_GE(geometryOfShown(table.m_tableList).height(), table.m_tableList.tileHeight) << name << " at its floor";
        EXPECT_FALSE(geometryOfShown(*table.m_applyButton).isEmpty()) << name << " at its floor";
        grab(*pane, QStringLiteral("convert-%1-least").arg(pane->kind()));
        // Two rows more (a line more at two tiles a line): the pane needs
        // more, and at that need shows everything.
        const int before = pane->GetNeededHeight();
        const int rows = table.GetRowCount();
        table.m_tableList.OnAddTable();
        table.m_tableList.OnAddTable();
        Kestrova::Test::settleEvents(5);
        ASSERT_EQ(table.GetRowCount(), rows + 2) << name;
        const int grown = pane->GetNeededHeight();
        EXPECT_GT(grown, before) << name << ": a new line of the table";
        floatAt(*pane, 238, grown);
        EXPECT_FALSE(pane->TakesExtraHeight()) << name << " at its need";
        grab(*pane, QStringLiteral("convert-%1-needed").arg(pane->kind()));
    }
}

// The floors show what the pane is used by: the palette a whole line of
// colours, the grey picker its readout box, the navigator's message whole.
TEST_F(PaneBlocks, FloorsShowTheRowsThePaneIsUsedBy)
{
    QTemporaryDir folder;
    PalettePanel& palette = openPalette(folder, QStringLiteral("Few.kpl"), 12, 0x3264C8u, 1);
    floatAt(palette, 238, 400);
    floatAt(palette, 238, palette.GetLeastHeight());
    ASSERT_NE(palette.tabWnd().activeView(), nullptr);
    QAbstractItemView* items = palette.tabWnd().activeView()->listWnd().items().view();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->isVisible());
    const QRect first = items->visualRect(items->model()->index(0, 0));
    EXPECT_GT(first.height(), 0);
    EXPECT_TRUE(items->viewport()->rect().contains(first)) << "a whole line of colours at the floor";
    EXPECT_LT(palette.GetLeastHeight(), palette.GetNeededHeight()) << "twelve colours take more than a line";
    grab(palette, QStringLiteral("palette-floor"));

    ColorPanel& picker = *frame->GetColorPanel();
    greyMode(true);
    for (const int h : {picker.GetLeastHeight(), picker.GetLeastHeight() + 12, picker.GetLeastHeight() - 12}) {
        floatAt(picker, 238, h);
        bool grey = false;
        for (QWidget* child : picker.clientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (showsIn(*child, *picker.clientWidget()) && child->height() > 30)
                grey = grey || child->height() >= GrayscaleLayout::leastHeight;
        EXPECT_EQ(grey, h >= picker.GetLeastHeight()) << "the grey table whole or not at all at " << h;
    }
    grab(picker, QStringLiteral("grey-picker-floor"));

    NavigatorPanel& navigator = *frame->GetNavigatorPanel();
    floatAt(navigator, 238, 400);
    for (int h = 0; h < navigator.GetNeededHeight() + 20; h += 5) {
        floatAt(navigator, 238, h);
        const QWidget* message = navigator.navigatorWindow()->widget();
        if (!message->geometry().isEmpty()) {
            EXPECT_GE(message->height(), PanelBase::MinimumPictureHeight()) << h;
            EXPECT_EQ(message->width(), 238) << "the message keeps the pane's width at " << h;
        }
    }
    floatAt(navigator, 238, navigator.GetNeededHeight());
    EXPECT_FALSE(navigator.navigatorWindow()->widget()->geometry().isEmpty()) << "the message shows at the need";
    grab(navigator, QStringLiteral("navigator-need"));
}

// The build pane over the heights a crowded column gives it: the kind
// label, combo and toolbar show wherever they fit below the settings, so
// no band under the header stands empty while they would fit; its windows
// show whole inside it; at its need nothing stands blank under its blocks.
TEST_F(PaneBlocks, TheBuildPaneShowsItsKindRowsWhereTheyFit)
{
    BuildPanel& build = *frame->d().buildPanel;
    BuildPanelPrivate& d = build.privatePart();
    floatAt(build, 238, 400);
    ASSERT_TRUE(d.kindCombo.widget()->isVisibleTo(build.clientWidget())) << "a cut is open";
    const int settingsBottom = d.settingsRows.rect().bottom;
    const int kindRows = build.LayoutNeeds(0, 1).blocks.layer;
    for (int h = 120; h <= 320; h += 10) {
        floatAt(build, 238, h);
        const std::string when = "build at " + std::to_string(h);
        windowsWholeInside(build, when);
        const bool fits = h - 2 - settingsBottom >= kindRows;
        EXPECT_EQ(!geometryOfShown(d.kindCombo).isEmpty(), fits) << when;
        if (h >= build.GetLeastHeight()) {
            EXPECT_FALSE(geometryOfShown(d.layerList).isEmpty()) << when << ": a line of layers at the floor";
        }
    }
    floatAt(build, 238, 220);
    grab(build, QStringLiteral("build-220"));
    // At its need every block shows every line, so more height serves it
    // at no height: a little below its need it shows less, which its need
    // asks the column for.
    floatAt(build, 238, build.GetNeededHeight());
    EXPECT_FALSE(build.TakesExtraHeight());
    const int layers = std::max(1, d.layerList.view()->model()->rowCount());
    EXPECT_GE(d.layerList.view()->viewport()->height(), layers * d.layerList.tileHeight) << "every layer";
    const int colors = std::max(1, d.colorList.view()->model()->rowCount());
    EXPECT_GE(d.colorList.view()->viewport()->height(), colors * d.colorList.tileHeight) << "every colour";
    // Its need keeps no band blank under the blocks but their 2 px margin:
    // no divider is counted beside a block with nothing to show.
    int bottom = 0;
    for (QWidget* child : build.clientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (showsIn(*child, *build.clientWidget()))
            bottom = std::max(bottom, child->geometry().bottom() + 1);
    EXPECT_LE(build.GetNeededHeight() - bottom, 2) << "a band kept blank at the need";
    grab(build, QStringLiteral("build-needed"));
    floatAt(build, 238, build.GetNeededHeight() - 30);
    EXPECT_FALSE(build.TakesExtraHeight());
}

// Below its floor, where its column collapses it, the build pane shows its
// first rows whole at the heights it states for them: its toolbar alone,
// then the header, then the settings; a pixel less shows one row fewer,
// and below its toolbar nothing shows.
TEST_F(PaneBlocks, TheBuildPaneBelowItsFloorShowsItsFirstRowsAtTheHeightsItStates)
{
    BuildPanel& build = *frame->d().buildPanel;
    BuildPanelPrivate& d = build.privatePart();
    floatAt(build, 238, 400);
    const std::vector<int> firsts = build.GetFirstHeights();
    ASSERT_EQ(firsts.size(), 3u) << "a cut is open: the toolbar, the header and the settings";
    EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()));
    EXPECT_LT(firsts.back(), build.GetLeastHeight());
    const auto shown = [&] {
        std::vector<bool> rows;
        for (const CWnd* wnd :
             std::initializer_list<const CWnd*>{&d.mainToolBar, d.colorSwatch.get(), &d.settingsCombo})
            rows.push_back(!geometryOfShown(*wnd).isEmpty());
        return rows;
    };
    const struct {
        int height;
        std::vector<bool> rows; // the toolbar, the swatch, the settings
    } cases[] = {
        {firsts[0] - 1, {false, false, false}}, {firsts[0], {true, false, false}},
        {firsts[1] - 1, {true, false, false}},  {firsts[1], {true, true, false}},
        {firsts[2] - 1, {true, true, false}},   {firsts[2], {true, true, true}},
    };
    for (const auto& c : cases) {
        floatAt(build, 238, c.height);
        const std::string when = "build at " + std::to_string(c.height);
        windowsWholeInside(build, when);
        EXPECT_EQ(shown(), c.rows) << when;
        EXPECT_TRUE(geometryOfShown(d.layerList).isEmpty()) << when << ": a layer list below the floor";
    }
    floatAt(build, 238, firsts[0]);
    grab(build, QStringLiteral("build-toolbar-alone"));
}

// A picture pane with nothing to show is not served by more height, at
// its need or far above it: its column hands its spare height to a pane
// that uses it first. The navigator with a paint image open is.
TEST_F(PaneBlocks, AnEmptyPictureIsNotServedByMoreHeight)
{
    NavigatorPanel& navigator = *frame->GetNavigatorPanel();
    CheckerPanel& checker = *frame->GetCheckerPanel();
    // Docked in the right column beside the first start's panes.
    checker.ShowPane(true, false, true);
    Kestrova::Test::settleEvents(50);
    for (PanelBase* pane : {static_cast<PanelBase*>(&navigator), static_cast<PanelBase*>(&checker)}) {
        ASSERT_FALSE(pane->IsFloating());
        EXPECT_FALSE(pane->TakesExtraHeight()) << pane->GetWindowText().toStdString() << " empty, docked";
    }
    for (PanelBase* pane : {static_cast<PanelBase*>(&navigator), static_cast<PanelBase*>(&checker)}) {
        ASSERT_TRUE(pane->IsPictureEmpty()) << pane->GetWindowText().toStdString();
        for (const int h : {pane->GetNeededHeight(), pane->GetNeededHeight() + 200}) {
            floatAt(*pane, 238, std::max(h, pane->GetLeastHeight()));
            EXPECT_FALSE(pane->TakesExtraHeight()) << pane->GetWindowText().toStdString() << " empty at " << h;
        }
    }
    CDocument* paint = theApp.OpenDocumentFile(cut.paint(QStringLiteral("a0001.png")).toQString());
    ASSERT_NE(paint, nullptr);
    Kestrova::Test::settleEvents(50);
    ASSERT_FALSE(navigator.IsPictureEmpty());
    EXPECT_TRUE(navigator.TakesExtraHeight()) << "a picture shown uses more height";
}

// The navigator with a paint image open, at every height from its floor to
// past its need: its picture shows at the least height or more (the zoom
// slider, which the user needs after it, gives way to it first), and the
// pane keeps no band below its shown windows that would have held the
// picture.
TEST_F(PaneBlocks, TheNavigatorShowsItsPictureFromItsFloorUp)
{
    CDocument* paint = theApp.OpenDocumentFile(cut.paint(QStringLiteral("a0001.png")).toQString());
    ASSERT_NE(paint, nullptr);
    Kestrova::Test::settleEvents(50);
    NavigatorPanel& navigator = *frame->GetNavigatorPanel();
    floatAt(navigator, 238, 400);
    ASSERT_FALSE(navigator.IsPictureEmpty());
    const int least = navigator.GetLeastHeight(), need = navigator.GetNeededHeight();
    ASSERT_LT(least, need);
    for (int h = least; h <= need + 20; ++h) {
        floatAt(navigator, 238, h);
        if (HasFatalFailure())
            return;
        const std::string when = "the navigator at " + std::to_string(h) + " (floor " + std::to_string(least) +
                                 ", need " + std::to_string(need) + ")";
        windowsWholeInside(navigator, when);
        const QRect picture = geometryOfShown(*navigator.navigatorWindow());
        EXPECT_GE(picture.height(), PanelBase::MinimumPictureHeight()) << when << ": no picture";
    }
    floatAt(navigator, 238, least + (need - least) / 2);
    grab(navigator, QStringLiteral("navigator-picture-below-need"));
}

// The main frame at the sizes users have, the checker and the fifth
// palette shown beside the first start's panes, the colour picker in each
// of its modes: whatever height its column gives a docked pane, its
// windows show whole inside it or not at all, and the grey table's rows
// whole.
TEST_F(PaneBlocks, DockedPanesShowWholeWindowsAtTheScreenSizes)
{
    frame->GetCheckerPanel()->ShowPane(true, false, true);
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    for (const bool grey : {false, true}) {
        greyMode(grey);
        for (const QSize size : {QSize(960, 600), QSize(1280, 800), QSize(1440, 900)}) {
            frame->widget()->resize(size);
            Kestrova::Test::settleEvents(50);
            for (PanelBase* pane : frame->d().livePanels()) {
                if (!pane->dockWidget()->isVisible() || !pane->clientWidget())
                    continue;
                const std::string when = pane->GetWindowText().toStdString() + (grey ? " grey" : "") + " in " +
                                         std::to_string(size.width()) + 'x' + std::to_string(size.height()) + " at " +
                                         std::to_string(pane->clientWidget()->height());
                windowsWholeInside(*pane, when);
                greyCellsWhole(*pane, when);
            }
            const QString folder = QDir::tempPath() + QStringLiteral("/celvane-pane-blocks");
            QDir().mkpath(folder);
            frame->widget()->grab().save(folder + QStringLiteral("/frame-%1x%2%3.png")
                                                      .arg(size.width())
                                                      .arg(size.height())
                                                      .arg(grey ? QStringLiteral("-grey") : QString()));
        }
    }
}

// The picker in grey mode dropped below the build pane, the checker and
// the fifth palette shown, at the sizes users have: the column gives it
// at least its floor, so its windows show whole and the grey table's rows
// whole, the chosen level's outline inside it.
TEST_F(PaneBlocks, TheGreyPickerUnderTheBuildPaneShowsWholeRows)
{
    ColorPanel& picker = *frame->GetColorPanel();
    ASSERT_TRUE(picker.DockToWindow(frame->d().buildPanel.get(), CBRS_ALIGN_BOTTOM));
    picker.ShowPane(true, false, true);
    frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    greyMode(true);
    Kestrova::Test::settleEvents(50);
    for (const QSize size : {QSize(960, 600), QSize(1280, 800), QSize(1440, 900)}) {
        frame->widget()->resize(size);
        Kestrova::Test::settleEvents(50);
        ASSERT_FALSE(picker.IsFloating());
        const std::string when = "under the build pane in " + std::to_string(size.width()) + 'x' +
                                 std::to_string(size.height()) + " at " +
                                 std::to_string(picker.clientWidget()->height());
        EXPECT_GE(picker.clientWidget()->height(), picker.GetLeastHeight()) << when;
        windowsWholeInside(picker, when);
        greyCellsWhole(picker, when);
        EXPECT_FALSE(geometryOfShown(picker.privatePart()->grayPicker).isEmpty()) << when << ": the grey table";
        const QString name = QStringLiteral("grey-picker-under-build-%1x%2").arg(size.width()).arg(size.height());
        frame->widget()->grab().save(QFileInfo(grab(picker, name)).path() + u'/' + name + QStringLiteral("-frame.png"));
    }
}

// Every pane of the frame, floated at the width a side column gives it at
// a screen size users have, with a paint image open and without, over the
// heights from nothing to past its need: the same check as the dock
// sequence's (every window shown lies inside the pane), its windows whole,
// and its floor no more than its need.
class PaneBlocksAtSizes : public PaneBlocks, public testing::WithParamInterface<std::tuple<QSize, bool>> {};

TEST_P(PaneBlocksAtSizes, EveryPaneShowsWholeBlocksAtEveryHeight)
{
    const auto [size, image] = GetParam();
    QTemporaryDir folder;
    openPalette(folder, QStringLiteral("Many.kpl"), 30, 0x102030u, 0x050403u);
    frame->GetCheckerPanel()->ShowPane(true, false, true);
    frame->widget()->resize(size);
    Kestrova::Test::settleEvents(50);
    NavigatorPanel& navigator = *frame->GetNavigatorPanel();
    ASSERT_FALSE(navigator.IsFloating());
    const int width = navigator.clientWidget()->width();
    if (image) {
        ASSERT_NE(theApp.OpenDocumentFile(cut.paint(QStringLiteral("a0001.png")).toQString()), nullptr);
        Kestrova::Test::settleEvents(50);
    }
    for (PanelBase* pane : frame->d().livePanels()) {
        const std::string name = pane->GetWindowText().toStdString() + " " + std::to_string(width) + " wide";
        SCOPED_TRACE(name);
        floatAt(*pane, width, 400);
        if (HasFatalFailure())
            return;
        const int least = pane->GetLeastHeight(), need = pane->GetNeededHeight();
        EXPECT_LE(least, need);
        std::vector<int> heights;
        for (int h = 0; h <= need + 40; h += 3)
            heights.push_back(h);
        for (const int h : {least - 1, least, least + 1, need - 1, need, need + 1})
            if (h >= 0)
                heights.push_back(h);
        for (const int h : heights) {
            floatAt(*pane, width, h);
            if (HasFatalFailure())
                return;
            const std::string when = name + " at " + std::to_string(h);
            shownInsideContent(*pane, when);
            windowsWholeInside(*pane, when);
            greyCellsWhole(*pane, when);
        }
    }
}

// A pane's answers come from what it holds and its width, never from the
// height it was given last: at the widths the right column has at the
// screen sizes and a widened one, and given every height from nothing to past its need, each
// pane answers the same floor, need and extra flag throughout. An answer
// that moved with the height would give its column two layouts that each
// hold, and a restart from another size would land on the other, or give
// a pane room and take it back without end.
TEST_F(PaneBlocks, AnswersHoldOverEveryHeightGiven)
{
    QTemporaryDir folder;
    openPalette(folder, QStringLiteral("Many.kpl"), 30, 0x102030u, 0x050403u);
    std::vector<PanelBase*> panes;
    for (const auto& palette : frame->d().palettePanels)
        panes.push_back(palette.get());
    panes.push_back(frame->GetNavigatorPanel());
    panes.push_back(frame->GetCutPanel());
    panes.push_back(frame->d().buildPanel.get());
    panes.push_back(frame->GetConvertPanel1());
    panes.push_back(frame->GetConvertPanel2());
    for (const auto& spoit : frame->d().spoitPanels)
        panes.push_back(spoit.get());
    for (PanelBase* pane : panes) {
        ASSERT_NE(pane, nullptr);
        if (!pane->dockWidget()->isVisible())
            pane->ShowPane(true, false, true);
    }
    Kestrova::Test::settleEvents(50);
    // The widths the docked panes have at each screen size.
    std::vector<int> widths;
    for (const QSize size : {QSize(960, 600), QSize(1280, 800), QSize(1440, 900)}) {
        frame->widget()->resize(size);
        Kestrova::Test::settleEvents(50);
        for (PanelBase* pane : panes) {
            ASSERT_FALSE(pane->IsFloating()) << pane->GetWindowText().toStdString();
            if (std::find(widths.begin(), widths.end(), pane->clientWidget()->width()) == widths.end())
                widths.push_back(pane->clientWidget()->width());
        }
    }
    // A column widened to half the smallest screen, where the bars go
    // side by side.
    widths.push_back(465);
    struct Answers {
        int least, need;
        bool extra;
        bool operator==(const Answers&) const = default;
    };
    for (PanelBase* pane : panes) {
        for (const int width : widths) {
            const std::string name = pane->GetWindowText().toStdString() + " at width " + std::to_string(width);
            auto answersAt = [&](int h) {
                floatAt(*pane, width, h);
                return Answers{pane->GetLeastHeight(), pane->GetNeededHeight(), pane->TakesExtraHeight()};
            };
            // First from above the need: the height at which it shows
            // everything.
            floatAt(*pane, width, 400);
            const Answers first = answersAt(pane->GetNeededHeight() + 40);
            std::string moved;
            for (int h = 0; h <= first.need + 40 && moved.empty() && !HasFatalFailure(); ++h) {
                const Answers a = answersAt(h);
                if (!(a == first))
                    moved = "at " + std::to_string(h) + ": floor " + std::to_string(a.least) + ", need " +
                            std::to_string(a.need) + ", extra " + std::to_string(a.extra);
            }
            EXPECT_EQ(moved, "") << name << " answers floor " << first.least << ", need " << first.need << ", extra "
                                 << first.extra << " above its need";
        }
    }
}

// The answers a drop place reads of a pane at the width of the column it
// goes to, with the pane's content resized there and back before anything
// else runs (as the dock reads them), are the answers the pane gives once
// laid out at that width: a table of tiles that holds more or fewer a line
// at the new width, and a strip of buttons that wraps, count before the
// table lays itself out again.
TEST_F(PaneBlocks, AnswersAtANewWidthComeBeforeTheLayoutThere)
{
    struct Answers {
        int least, need;
        bool extra;
        bool operator==(const Answers&) const = default;
    };
    const auto text = [](const Answers& a) {
        return "floor " + std::to_string(a.least) + ", need " + std::to_string(a.need) + ", extra " +
               std::to_string(a.extra);
    };
    std::vector<PanelBase*> panes{frame->d().buildPanel.get(), frame->GetConvertPanel1(), frame->GetConvertPanel2()};
    // A table of a few lines of two tiles, so that the lines change with
    // the tiles a line holds.
    for (ConvertPanel* convert : {frame->GetConvertPanel1(), frame->GetConvertPanel2()}) {
        floatAt(*convert, 238, 400);
        ASSERT_NE(convert->tabWnd().activeView(), nullptr);
        ConvertDataWnd& table = convert->tabWnd().activeView()->editor();
        for (int i = 0; i < 5; ++i)
            table.m_tableList.OnAddTable();
        Kestrova::Test::settleEvents(5);
    }
    // Docked in the right column first, as a drop place reads them.
    for (PanelBase* pane : panes) {
        ASSERT_NE(pane, nullptr);
        if (pane->IsFloating())
            pane->DockToWindow(frame->GetNavigatorPanel(), CBRS_ALIGN_BOTTOM);
        pane->ShowPane(true, false, true);
    }
    Kestrova::Test::settleEvents(50);
    for (PanelBase* pane : panes) {
        ASSERT_FALSE(pane->IsFloating()) << pane->GetWindowText().toStdString();
        for (const int to : {262, 300, 465, 1280}) {
            QWidget* content = pane->dockWidget()->widget();
            const QRect was = content->geometry();
            content->resize(to, was.height());
            const Answers before{pane->GetLeastHeight(), pane->GetNeededHeight(), pane->TakesExtraHeight()};
            content->setGeometry(was);
            Kestrova::Test::settleEvents(20);
            floatAt(*pane, to, 400);
            const Answers laid{pane->GetLeastHeight(), pane->GetNeededHeight(), pane->TakesExtraHeight()};
            EXPECT_EQ(text(before), text(laid)) << pane->GetWindowText().toStdString() << " docked, read at " << to;
            pane->DockToWindow(frame->GetNavigatorPanel(), CBRS_ALIGN_BOTTOM);
            Kestrova::Test::settleEvents(50);
        }
    }
    // Floating, from one width to another; the convert panes at the
    // targets without cel lists and at those with them.
    const auto readAcross = [&](PanelBase* pane, const std::string& what) {
        for (const int from : {238, 300, 465}) {
            for (const int to : {238, 262, 300, 380, 465, 700, 1280}) {
                if (to == from)
                    continue;
                const std::string name = pane->GetWindowText().toStdString() + what + " from " + std::to_string(from) +
                                         " to " + std::to_string(to);
                floatAt(*pane, from, 400);
                if (HasFatalFailure())
                    return;
                // Docked, a pane's least width is the column's.
                pane->SetMinSize(CSize(std::min(from, to), 0));
                QWidget* content = pane->dockWidget()->widget();
                const QRect was = content->geometry();
                content->resize(to, was.height());
                const Answers before{pane->GetLeastHeight(), pane->GetNeededHeight(), pane->TakesExtraHeight()};
                content->setGeometry(was);
                floatAt(*pane, to, 400);
                const Answers laid{pane->GetLeastHeight(), pane->GetNeededHeight(), pane->TakesExtraHeight()};
                EXPECT_EQ(text(before), text(laid)) << name;
            }
        }
    };
    readAcross(frame->d().buildPanel.get(), "");
    for (ConvertPanel* convert : {frame->GetConvertPanel1(), frame->GetConvertPanel2()}) {
        ConvertDataWnd& table = convert->tabWnd().activeView()->editor();
        const int target = table.m_data->targetMode;
        for (const int mode : {0, 2, 3, 4}) {
            table.m_data->SetTargetMode(mode);
            convert->AdjustLayout();
            Kestrova::Test::settleEvents(5);
            readAcross(convert, " at target " + std::to_string(mode));
        }
        table.m_data->SetTargetMode(target);
    }
}

// A first start's side columns are as wide at 1280 x 800 and 1440 x 900
// as at 960 x 600, so the smallest of the sizes users have sweeps them.
INSTANTIATE_TEST_SUITE_P(Sizes, PaneBlocksAtSizes, testing::Combine(testing::Values(QSize(960, 600)), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<QSize, bool>>& info) {
                             const QSize size = std::get<0>(info.param);
                             return std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                                    (std::get<1>(info.param) ? "_image" : "_empty");
                         });

} // namespace
} // namespace Kestrova::FrameTest
