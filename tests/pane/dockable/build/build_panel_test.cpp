// The build pane on fixture cuts, offscreen, with its timers on a test
// clock: the layout, the effect list models, the refresh, the window
// handling and the edit commit with its delayed save. Grabs go to
// celvane-build-pane-grabs in the temporary folder.
#include "pane/dockable/build/build_panel.h"

#include "afx/app/winapp.h"
#include "afx/frame/frame_wnd.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "dialog/build/build_option_dlg.h"
#include "dialog/build/build_options.h"
#include "dialog/build/cut_fixture.h"
#include "dialog/build/modal_steps.h"
#include "frame_window/icon_dll.h"
#include "frame_window/support/icon_bundles.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/build/build_panel_settings.h"
#include "platform/afx/support/afx_fixture.h"
#include "support/recording_cmd_ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <array>

namespace Kestrova {
namespace {

using BuildTest::CutFixture;
using SIMD::Bgr24u;

const Bgr24u red = Bgr24u::fromRgb(255, 0, 0), blue = Bgr24u::fromRgb(0, 0, 255);

QRect geometryOf(const CWnd& wnd) { return wnd.widget() ? wnd.widget()->geometry() : QRect(); }
bool shown(const CWnd& wnd) { return wnd.widget() && wnd.widget()->isVisibleTo(wnd.widget()->window()); }

// A cut with takes 0 and 1 and line images: the default file of each take,
// a named file of take 1 without cells and one of take 0.
struct BuildPaneTest : ::testing::Test {
    AfxTest::ThreadScope scope;
    CutFixture cut;
    std::unique_ptr<BuildOptions> options;
    std::unique_ptr<BuildPanelData> data;
    CFrameWnd* frame = new CFrameWnd;
    std::unique_ptr<BuildPanel> pane;
    std::unique_ptr<AfxTimerClock> clock;
    std::vector<QString> boxes;
    AfxMessageBoxHook previousHook;

    void SetUp() override
    {
        OS::setDpiMul(1, 1);
        TestIcons::listBundles({16});
        Property::buildPanelSection().reset();
        for (auto* item : {&Property::buildPanelSection().layerRatio, &Property::buildPanelSection().effectGridRatio,
                           &Property::buildPanelSection().colorRatio})
            item->set(0.5f);
        previousHook = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        // The layer rows the tests name: the paint layer, then a black line.
        Property::EffectParam line(Property::EffectLine);
        line.selectParam()->color = Bgr24u::fromRgb(0, 0, 0);
        Property::theProp.initialBuildLine.setEffect({Property::EffectParam(Property::EffectConvert), line});
        cut.folders({"A", "B", "A.R1"}, true);
        cut.settings(QStringLiteral("Build_n.ini"), {"B"});
        cut.settings(QStringLiteral("Build_m.R1.ini"), {});
        options = std::make_unique<BuildOptions>(cut.cut());
        data = std::make_unique<BuildPanelData>(options.get());
        data->Reload({});
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(1200, 900);
        frame->ActivateFrame();
    }
    void TearDown() override
    {
        if (pane && pane->GetSafeHwnd() != nullHwnd)
            pane->DestroyWindow();
        pane.reset();
        clock.reset();
        frame->DestroyWindow();
        OS::setDpiMul(0, 0);
        AfxSetMessageBoxHook(previousHook);
        Property::buildPanelSection().reset();
        Property::theProp.initialBuildLine.reset();
    }

    // The pane, floating with a client area of that size, refreshed.
    // keep: the fixture's changes of the sections are written first (the
    // pane reloads its settings from the files).
    BuildPanel& open(int width, int height, BuildPanelData* shownData = nullptr, bool keep = true)
    {
        if (keep)
            options->Save(true);
        pane = std::make_unique<BuildPanel>(shownData ? shownData : data.get());
        EXPECT_TRUE(pane->CreatePanel(frame));
        EXPECT_TRUE(pane->LoadToolBar(IconDLL(0)));
        pane->RefreshPanel();
        EXPECT_TRUE(pane->FloatPane(CRect(40, 40, 40 + width, 40 + height)));
        AfxTest::runFor(20);
        resize(width, height);
        if (!clock)
            clock = std::make_unique<AfxTimerClock>();
        pane->ReloadSettings();
        return *pane;
    }
    void resize(int width, int height)
    {
        QWidget* client = pane->clientWidget();
        QWidget* top = client->window();
        for (int i = 0; i < 3 && client->size() != QSize(width, height); ++i) {
            top->resize(top->width() + width - client->width(), top->height() + height - client->height());
            AfxTest::runFor(20);
        }
        ASSERT_EQ(client->size(), QSize(width, height));
        pane->AdjustLayout();
    }
    BuildPanelPrivate& d() { return pane->privatePart(); }
    Property::BuildSection& section() { return *data->section(); }
    void selectLayers(std::initializer_list<int> rows)
    {
        ColorListCtrl& list = d().layerList;
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    QString grab(const QString& name)
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/celvane-build-pane-grabs");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        const QImage image = pane->clientWidget()->grab().toImage();
        image.save(path);
        // A blank grab has one colour only.
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 3u) << name.toStdString();
        return path;
    }
};

// ------------------------------------------------------------ layout

TEST_F(BuildPaneTest, ColumnsFollowTheWidth)
{
    const int cw = BuildPanelMetrics::Initial(OS::Font::g_panelPoint, 1, 1).columnWidth;
    BuildPanel& p = open(2 * cw + 3, 500);
    EXPECT_EQ(d().dividers[0].IsRectEmpty(), false) << "one column: three dividers";
    EXPECT_EQ(geometryOf(d().layerList).width(), 2 * cw + 3 - 4);
    grab(QStringLiteral("one-column"));

    resize(2 * cw + 4, 500);
    EXPECT_TRUE(d().dividers[0].IsRectEmpty());
    EXPECT_FALSE(d().dividers[1].IsRectEmpty());
    EXPECT_EQ(geometryOf(d().layerList).width(), (2 * cw - 2) / 2);
    grab(QStringLiteral("two-columns"));

    // Four and more: four columns of (W - 6) / 4, the last takes the rest;
    // the colour grid stands there once it has a property to show.
    d().colorGrid.AddProperty(new CMFCPropertyGridProperty(QStringLiteral("色"), QVariant(1)));
    resize(5 * cw + 9, 500);
    const int W = 5 * cw + 9 - 4, w = (W - 6) / 4;
    EXPECT_EQ(geometryOf(d().layerList).left(), 2);
    EXPECT_EQ(geometryOf(d().layerList).width(), w);
    EXPECT_EQ(geometryOf(d().effectGrid).left(), 2 + w + 2);
    EXPECT_EQ(geometryOf(d().effectGrid).width(), w);
    EXPECT_EQ(geometryOf(d().colorList).left(), 2 + 2 * (w + 2));
    EXPECT_EQ(geometryOf(d().colorGrid).left(), 2 + 3 * (w + 2));
    EXPECT_EQ(geometryOf(d().colorGrid).right() + 1, 2 + W);
    for (const CRect& divider : d().dividers)
        EXPECT_TRUE(divider.IsRectEmpty());
    grab(QStringLiteral("four-columns"));
    // Without properties it shows no empty box.
    d().colorGrid.RemoveAll();
    pane->AdjustLayout();
    EXPECT_TRUE(geometryOf(d().colorGrid).isEmpty());
    (void)p;
}

// The lists take their lines before the grids: a block short of its
// fixed rows and a line takes from the others (the grids first), then each
// list grows to its lines from the grids, the effect grid never below its
// least, the colour grid last giving its own.
TEST(BuildPaneLayout, ListsGrowBeforeTheGrids)
{
    const BlockHeights lists{100, 0, 90, 0}, least{60, 24, 60, 24};
    const struct {
        int first;
        std::array<int, 4> ratios, expected;
    } cases[] = {
        {0, {100, 100, 90, 100}, {100, 100, 90, 100}}, // every block has its share already
        {0, {40, 100, 40, 100}, {100, 66, 90, 24}},    // the lists grow from the grids
        {0, {60, 30, 60, 30}, {96, 24, 60, 0}},        // the effect grid keeps a line, the colour grid gives its own
        {0, {30, 24, 80, 24}, {74, 24, 60, 0}},        // the layer takes the colour list's surplus
        {2, {0, 0, 40, 100}, {0, 0, 90, 50}},          // two columns: the colour block only
    };
    for (const auto& c : cases) {
        int heights[4] = {c.ratios[0], c.ratios[1], c.ratios[2], c.ratios[3]};
        ListsBeforeGrids(heights, c.first, lists, least);
        EXPECT_EQ((std::array<int, 4>{heights[0], heights[1], heights[2], heights[3]}), c.expected)
            << c.ratios[0] << " " << c.ratios[1] << " " << c.ratios[2] << " " << c.ratios[3];
    }
}

// Rows are whole or not shown: each block goes down to its whole height
// (its base and whole lines, or nothing), and what the blocks gave up goes
// a line a round to those that can show one more, the lists first; the
// dividers beside blocks that show nothing give their room as well.
TEST(BuildPaneLayout, BlocksShowWholeRows)
{
    // Lists of 60 px fixed rows and 30 px tiles, grids of 46 px notes and
    // frames and rows gridStep high (0: not known yet), the heights shared
    // with dividers divider high between them.
    const struct {
        int first, gridStep;
        std::array<int, 4> heights, expected;
        int spare, divider = 0;
        bool colourGridEmpty = false; // a grid without properties shows nothing
    } cases[] = {
        {0, 18, {90, 64, 90, 64}, {90, 64, 90, 64}, 0},             // whole already
        {0, 18, {100, 70, 95, 90}, {90, 82, 90, 82}, 11},           // the parts given up make a grid row
        {0, 18, {80, 80, 80, 80}, {90, 64, 90, 64}, 12},            // the lists' first tiles before a grid's row
        {0, 18, {90, 53, 40, 20}, {120, 82, 0, 0}, 1},              // bands of no whole row go to the others
        {0, 18, {90, 70, 90, 76}, {90, 82, 90, 64}, 0},             // a spare of exactly one grid row gives it
        {0, 18, {100, 64, 110, 64}, {120, 64, 90, 64}, 0},          // a spare of exactly one tile gives it
        {2, 18, {0, 0, 100, 100}, {0, 0, 90, 100}, 10},             // two columns: the colour blocks only
        {0, 0, {100, 100, 100, 100}, {90, 100, 90, 100}, 20},       // grids of no known row height as they are
        {0, 18, {40, 30, 30, 0}, {120, 0, 0, 0}, 10, 10},           // no block shows a row: the dividers' room too
        {0, 18, {100, 64, 90, 20}, {120, 64, 90, 0}, 10, 10},       // the colour grid's divider goes to the layer
        {1, 18, {0, 40, 40, 40}, {0, 0, 120, 0}, 20, 10},           // two columns: every band to the colour list
        {0, 18, {90, 64, 90, 100}, {150, 82, 120, 0}, 2, 10, true}, // an empty grid gives its box to the others
    };
    for (const auto& c : cases) {
        const std::array<WholeRows, 4> rows = {WholeRows{60, 30}, WholeRows{46, c.gridStep}, WholeRows{60, 30},
                                               WholeRows{46, c.gridStep, c.colourGridEmpty}};
        int heights[4] = {c.heights[0], c.heights[1], c.heights[2], c.heights[3]};
        const int spare = WholeRowBlocks(heights, c.first, rows, c.divider);
        EXPECT_EQ((std::array<int, 4>{heights[0], heights[1], heights[2], heights[3]}), c.expected)
            << c.heights[0] << " " << c.heights[1] << " " << c.heights[2] << " " << c.heights[3];
        EXPECT_EQ(spare, c.spare) << c.heights[0] << " " << c.heights[1] << " " << c.heights[2] << " " << c.heights[3];
    }
}

// Whatever the height shared, the blocks and the dividers between those
// that show fit in it, also where the layer block shows its kind rows
// alone and the blocks below it take lines from what is left.
TEST(BuildPaneLayout, WholeBlocksAndTheirDividersFitTheHeight)
{
    const std::array<WholeRows, 4> rows = {WholeRows{59, 30, false, true, 119}, WholeRows{50, 26, false, false, 128},
                                           WholeRows{39, 30, false, false, 69}, WholeRows{0, 0, true}};
    const int divider = 10;
    for (int total = 0; total <= 400; ++total) {
        // Shared as the ratios do: a part of what is left, a divider after
        // each of the first three blocks.
        int heights[4] = {};
        int left = total;
        for (int k = 0; k < 3; ++k) {
            heights[k] = left * 45 / 100;
            left -= heights[k] + divider;
        }
        heights[3] = left;
        WholeRowBlocks(heights, 0, rows, divider);
        int used = 0, shown = 0;
        for (const int h : heights) {
            EXPECT_GE(h, 0) << total;
            used += h;
            shown += h > 0;
        }
        used += divider * std::max(0, shown - 1);
        EXPECT_LE(used, total) << heights[0] << " " << heights[1] << " " << heights[2] << " " << heights[3];
    }
}

// At the pane's own figures (a layer block of stacked kind rows 59 high
// above tiles of 30 and every line at 119, an effect grid of rows of 26
// below 50, the colour block's 39 above tiles of 30 with one colour, no
// colour grid, dividers of 10): where a further line of one block takes
// the room another block's first line needed, the blocks take the room in
// the order that leaves less of it blank, so a band fit for the colour
// list does not stand empty under the layer list's second line.
TEST(BuildPaneLayout, AFirstLineBeforeAFurtherOneWhereLessStaysBlank)
{
    const std::array<WholeRows, 4> rows = {WholeRows{59, 30, false, true, 119}, WholeRows{50, 26, false, false, 128},
                                           WholeRows{39, 30, false, false, 69}, WholeRows{0, 0, true}};
    const struct {
        std::array<int, 4> heights, expected;
        int spare;
    } cases[] = {
        {{92, 41, 33, 0}, {89, 0, 69, 0}, 28},    // the colour list's line, not the layer's second
        {{87, 38, 31, 0}, {89, 0, 69, 0}, 18},    // a little less: the same blocks
        {{150, 40, 30, 0}, {119, 0, 69, 0}, 52},  // the layer whole and the colour list's line
        {{119, 90, 69, 0}, {119, 76, 69, 0}, 24}, // every block a line: as shared
        {{89, 60, 20, 0}, {119, 0, 69, 0}, 1},    // room for both: the layer's line and the colour list's
    };
    for (const auto& c : cases) {
        int heights[4] = {c.heights[0], c.heights[1], c.heights[2], c.heights[3]};
        const int spare = WholeRowBlocks(heights, 0, rows, 10);
        EXPECT_EQ((std::array<int, 4>{heights[0], heights[1], heights[2], heights[3]}), c.expected)
            << c.heights[0] << " " << c.heights[1] << " " << c.heights[2] << " " << c.heights[3];
        EXPECT_EQ(spare, c.spare) << c.heights[0] << " " << c.heights[1] << " " << c.heights[2] << " " << c.heights[3];
    }
}

// A block holds no more than its every line: what it has beyond goes to
// the blocks below it that show less than theirs, then to those above;
// and the layer block's kind rows stand alone where its first line does
// not fit, while the blocks below it still wait for that line.
TEST(BuildPaneLayout, BlocksKeepNoRoomBeyondTheirLines)
{
    const BlockHeights full{150, 300, 120, 200};
    const struct {
        int first;
        std::array<int, 4> heights, expected;
    } cases[] = {
        {0, {100, 100, 100, 100}, {100, 100, 100, 100}}, // none has all its lines: as shared
        {0, {400, 50, 50, 50}, {150, 300, 50, 50}},      // the layer's band to the effect grid
        {0, {400, 250, 50, 50}, {150, 300, 120, 180}},   // and on down the stack
        {0, {100, 100, 300, 100}, {150, 130, 120, 200}}, // the colour list's band below it, then above
        {0, {100, 100, 100, 400}, {150, 250, 100, 200}}, // the last block's band to those above, in order
        {0, {400, 400, 400, 400}, {150, 300, 120, 200}}, // every block whole: the rest is left below
        {2, {0, 0, 300, 100}, {0, 0, 120, 200}},         // a stack from the colour block
    };
    for (const auto& c : cases) {
        int heights[4] = {c.heights[0], c.heights[1], c.heights[2], c.heights[3]};
        GiveBeyondFull(heights, c.first, full);
        EXPECT_EQ((std::array<int, 4>{heights[0], heights[1], heights[2], heights[3]}), c.expected)
            << c.heights[0] << " " << c.heights[1] << " " << c.heights[2] << " " << c.heights[3];
    }

    const WholeRows layer{60, 30, false, true, 150};
    const struct {
        int height, whole;
    } wholes[] = {{59, 0}, {60, 60}, {89, 60}, {90, 90}, {149, 120}, {150, 150}, {400, 150}};
    for (const auto& w : wholes)
        EXPECT_EQ(WholeHeight(w.height, layer), w.whole) << w.height;
    // Too short for the layer's first line: its kind rows alone, and the
    // blocks below it wait; with room for the line the others follow.
    const std::array<WholeRows, 4> rows = {layer, WholeRows{46, 18}, WholeRows{60, 30}, WholeRows{46, 18}};
    const struct {
        std::array<int, 4> heights, expected;
        int spare;
    } stacks[] = {
        {{80, 0, 0, 0}, {60, 0, 0, 0}, 20},
        {{50, 30, 0, 0}, {60, 0, 0, 0}, 20},
        {{80, 64, 90, 64}, {120, 82, 90, 0}, 6},
    };
    for (const auto& c : stacks) {
        int heights[4] = {c.heights[0], c.heights[1], c.heights[2], c.heights[3]};
        EXPECT_EQ(WholeRowBlocks(heights, 0, rows, 0), c.spare) << c.heights[0] << " " << c.heights[1];
        EXPECT_EQ((std::array<int, 4>{heights[0], heights[1], heights[2], heights[3]}), c.expected)
            << c.heights[0] << " " << c.heights[1];
    }
}

TEST_F(BuildPaneTest, StackedBlocksTakeTheirRatios)
{
    open(300, 700);
    // Every block with rows to show.
    d().colorGrid.AddProperty(new CMFCPropertyGridProperty(QStringLiteral("色"), QVariant(1)));
    pane->AdjustLayout();
    const int h = d().contentHeight;
    ASSERT_GT(h, 100);
    // The ratios' shares, then the lists' lines before the grids.
    const BlockHeights s = StackBlocks(h, 0.5f, 0.5f, 0.5f, 10);
    int heights[4] = {s.layer, s.effectGrid, s.color, s.colorGrid};
    ListsBeforeGrids(heights, 0, pane->LayoutNeeds(BuildPanel::preferredListLines, 1).blocks,
                     pane->LayoutNeeds(1, 1).blocks);
    EXPECT_GT(heights[2], s.color) << "the colour list took its lines from the grid below";
    // Then each block's rows whole.
    const BlockHeights fixedRows = pane->LayoutNeeds(0, 1).blocks;
    // A grid without properties shows nothing.
    const auto gridRows = [&](const PropertyGridCtrl& grid, int full) {
        return WholeRows{grid.HeightForRows(0), grid.HeightForRows(1) - grid.HeightForRows(0),
                         grid.GetPropertyCount() == 0, false, full};
    };
    // A block with more than its every line gives the rest to the others.
    const BlockHeights full = pane->FullBlockHeights();
    GiveBeyondFull(heights, 0, full);
    WholeRowBlocks(heights, 0,
                   {WholeRows{fixedRows.layer, d().layerList.tileHeight, false, true, full.layer},
                    gridRows(d().effectGrid, full.effectGrid),
                    WholeRows{fixedRows.color, d().colorList.tileHeight, false, false, full.color},
                    gridRows(d().colorGrid, full.colorGrid)},
                   10);
    const BlockHeights b{heights[0], heights[1], heights[2], heights[3]};
    EXPECT_EQ(d().layerRows.rect().Height(), b.layer);
    EXPECT_EQ(d().effectGridRows.rect().Height(), b.effectGrid);
    EXPECT_EQ(d().colorRows.rect().Height(), b.color);
    EXPECT_EQ(d().colorGridRows.rect().Height(), b.colorGrid);
    for (const CRect& divider : d().dividers)
        EXPECT_EQ(divider.Height(), 10);
    EXPECT_EQ(d().dividers[0].top, d().layerRows.rect().bottom);
    EXPECT_EQ(d().colorGridRows.rect().bottom, d().dividers[2].bottom + b.colorGrid);
}

// At the docked width the kind label, its combo and the layer toolbar
// stack: the pane's need shows every tile of each list, and its laid-out
// height (the stored ratios) two, or all a shorter list has (no blank band
// under its rows).
TEST_F(BuildPaneTest, TheNeededAndLaidOutHeightsShowTheListsTiles)
{
    const int width = BuildPanelMetrics::Initial(OS::Font::g_panelPoint, 1, 1).columnWidth;
    open(width, 600);
    ASSERT_NE(geometryOf(d().kindLabel).top(), geometryOf(d().kindCombo).top()) << "the kind row is stacked";
    const struct {
        const char* name;
        int height;
        int tiles;
    } cases[] = {{"needed", pane->GetNeededHeight(), 1000}, {"laid out", pane->LayoutHeight(), 2}};
    for (const auto& c : cases) {
        resize(width, c.height);
        for (ColorListCtrl* list : {&d().layerList, &d().colorList}) {
            ASSERT_GT(list->tileHeight, 0);
            const int rows = list->view()->model()->rowCount();
            EXPECT_GE(geometryOf(*list).height(), std::min(c.tiles, std::max(rows, 1)) * list->tileHeight)
                << c.name << " height " << c.height << ", list " << list->GetDlgCtrlID();
        }
        grab(QStringLiteral("docked-width-") + QLatin1String(c.name));
    }
}

// A layer without a colour list (a blur) chosen, the pane at the docked
// width over the heights from its floor to its need: its colour block,
// an empty line under a disabled bar, takes a line only where the effect
// grid shows every row; at the need every block shows.
TEST_F(BuildPaneTest, ALayerWithoutAColourListLeavesItsRoomToTheEffectGrid)
{
    const int plain = section().addGaussianEffect(true, red);
    const int width = BuildPanelMetrics::Initial(OS::Font::g_panelPoint, 1, 1).columnWidth;
    open(width, 600);
    selectLayers({plain});
    d().RefreshLayerList(false);
    ASSERT_EQ(d().colorList.dataInterface, nullptr);
    ASSERT_GT(d().effectGrid.GetPropertyCount(), 0);
    const int least = pane->GetLeastHeight(), need = pane->GetNeededHeight();
    ASSERT_LT(least, need);
    const int every = pane->FullBlockHeights().effectGrid;
    for (int h = need; h >= least; h -= 3) {
        resize(width, h);
        if (HasFatalFailure())
            return;
        const int grid = d().effectGridRows.rect().Height(), colour = d().colorRows.rect().Height();
        if (colour > 0) {
            EXPECT_GE(grid, every) << "at " << h << ": the colour block " << colour << " high";
        }
        if (h == need) {
            EXPECT_GE(grid, every) << "at the need";
            EXPECT_GT(colour, 0) << "at the need";
        }
    }
}

// The pane at the docked width, with each kind of layer chosen: the
// heights it states as whole, from its floor up to its need, are those at
// which its blocks show more than just below, and up to the next one (or
// its need) it shows what it shows at the one below, so that the column
// can give the rest to a pane that uses it (a grid without properties
// shows nothing, yet its line counts in the need).
TEST_F(BuildPaneTest, ItsWholeHeightsAreThoseAtWhichItsBlocksShowMore)
{
    const int blur = section().addGaussianEffect(true, red);
    const int width = BuildPanelMetrics::Initial(OS::Font::g_panelPoint, 1, 1).columnWidth;
    open(width, 600);
    const auto blocksBottom = [&](int height) {
        resize(width, height);
        QWidget* client = pane->clientWidget();
        int bottom = 0;
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(client) && !child->geometry().isEmpty())
                bottom = std::max(bottom, child->geometry().bottom() + 1);
        return bottom;
    };
    const struct {
        const char* layer;
        int row;
    } layers[] = {{"the paint layer", 0}, {"the black line", 1}, {"a blur", blur}};
    for (const auto& [layer, row] : layers) {
        SCOPED_TRACE(layer);
        resize(width, 600);
        selectLayers({row});
        d().RefreshLayerList(false);
        const int least = pane->GetLeastHeight(), need = pane->GetNeededHeight();
        const std::vector<int> wholes = pane->GetWholeHeights();
        ASSERT_GE(wholes.size(), 2u);
        EXPECT_EQ(wholes.front(), least);
        EXPECT_LE(wholes.back(), need);
        EXPECT_TRUE(std::is_sorted(wholes.begin(), wholes.end()));
        for (std::size_t i = 0; i < wholes.size(); ++i) {
            const int at = blocksBottom(wholes[i]);
            const int next = i + 1 < wholes.size() ? wholes[i + 1] : need + 1;
            EXPECT_EQ(blocksBottom(next - 1), at) << "at " << next - 1 << ": more than at " << wholes[i];
            if (i > 0) {
                EXPECT_LT(blocksBottom(wholes[i] - 1), at) << "at " << wholes[i] - 1 << ": as much as at " << wholes[i];
            }
        }
    }
}

TEST_F(BuildPaneTest, OlderTakeAddsTheReadOnlyLabel)
{
    open(300, 600);
    const int editable = d().settingsRows.rect().Height();
    EXPECT_FALSE(shown(d().readOnlyLabel));
    ASSERT_TRUE(data->SelectSettings(2)); // Build.ini of take 0
    pane->privatePart().RefreshKeepingSelection();
    EXPECT_TRUE(shown(d().readOnlyLabel));
    EXPECT_EQ(d().settingsRows.rect().Height(), editable + d().metrics.labelHeight);
    ASSERT_TRUE(data->SelectSettings(0));
    d().RefreshKeepingSelection();
    EXPECT_FALSE(shown(d().readOnlyLabel));
    EXPECT_EQ(d().settingsRows.rect().Height(), editable);
}

TEST_F(BuildPaneTest, WithoutACutOnlyTheToolBarAndTheHint)
{
    BuildPanelData none(nullptr);
    open(300, 500, &none);
    EXPECT_TRUE(shown(d().mainToolBar));
    EXPECT_TRUE(shown(d().openCutLabel));
    EXPECT_EQ(d().openCutLabel.label()->text(), QStringLiteral("カットを開いてください。"));
    const int Th = d().mainToolBar.toolBar()->sizeHint().height();
    EXPECT_EQ(geometryOf(d().openCutLabel).height(), 2 * Th);
    for (const CWnd* w : std::initializer_list<const CWnd*>{
             d().colorSwatch.get(), &d().targetLabel, &d().readOnlyLabel, &d().kindLabel, &d().colorListLabel,
             d().basicSettingsButton.get(), &d().settingsCombo, &d().kindCombo, &d().layerToolBar, &d().colorToolBar,
             &d().layerList, &d().colorList, &d().effectGrid, &d().colorGrid})
        EXPECT_FALSE(shown(*w)) << w->GetDlgCtrlID();
    EXPECT_EQ(d().contentHeight, 0);
    EXPECT_TRUE(d().colorSwatch->label().isEmpty()) << "no title without settings";
    grab(QStringLiteral("no-cut"));

    // No divider to drag either.
    EXPECT_FALSE(d().BeginDividerDrag(CPoint{100, 300}));
    EXPECT_EQ(d().dragDivider, -1);
}

TEST_F(BuildPaneTest, NarrowColumnsStackTheKindRow)
{
    open(470, 600); // one wide column
    const QRect label = geometryOf(d().kindLabel), combo = geometryOf(d().kindCombo),
                bar = geometryOf(d().layerToolBar);
    EXPECT_EQ(label.top(), combo.top());
    EXPECT_EQ(combo.top(), bar.top());
    EXPECT_LT(label.left(), combo.left());

    d().metrics.kindLabelWidth = 400;
    d().metrics.kindComboWidth = 400;
    d().RecalcLayout();
    const QRect label2 = geometryOf(d().kindLabel), combo2 = geometryOf(d().kindCombo),
                bar2 = geometryOf(d().layerToolBar);
    EXPECT_LT(label2.top(), combo2.top());
    EXPECT_LT(combo2.top(), bar2.top());
    EXPECT_EQ(label2.left(), combo2.left());
    EXPECT_EQ(combo2.left(), bar2.left());
}

// ------------------------------------------------------------ models

TEST_F(BuildPaneTest, OlderTakeRefusesEveryChangeWhileGettersAnswer)
{
    open(300, 600);
    const int blur = section().addGaussianEffect(true, red);
    section().addConvertEffect(0, true, red, blue, 255);
    section().setHasSelectEffect(blur, true);
    section().addSelectEffect(blur, true, blue, 0);
    // Take 0's file holds the same effects, seen read-only.
    options->Save(true);
    QFile::remove(cut.file(QStringLiteral("Build.ini")).toQString());
    QFile::copy(cut.file(QStringLiteral("Build.R1.ini")).toQString(),
                cut.file(QStringLiteral("Build.ini")).toQString());
    data->Reload({});
    ASSERT_TRUE(data->SelectSettings(2));
    ASSERT_FALSE(data->IsEditable());
    const std::vector<Property::EffectParam> before = section().effect();

    LayerInterface& layers = d().layerModel;
    SelectInterface& select = d().selectModel;
    ConvertInterface& convert = d().convertModel;
    select.effectIndex = blur;
    convert.effectIndex = 0;
    EXPECT_FALSE(layers.IsEditable());
    EXPECT_FALSE(layers.SetRowChecked(blur, false));
    EXPECT_FALSE(layers.SetSourceColor(blur, blue));
    EXPECT_FALSE(layers.SwapRows(1, blur));
    EXPECT_EQ(layers.AddRowWithColor(red, true), -1);
    layers.AppendRows(1);
    layers.InsertRow(1);
    layers.DeleteRow(blur);
    EXPECT_FALSE(select.SetRowChecked(0, false));
    EXPECT_FALSE(select.SetSourceColor(0, red));
    EXPECT_EQ(select.AddRowWithColor(red, true), -1);
    select.AppendRows(1);
    select.DeleteRow(0);
    EXPECT_FALSE(convert.SetRowChecked(0, false));
    EXPECT_FALSE(convert.SetDestinationColor(0, red));
    EXPECT_EQ(convert.AddRowWithColor(blue, true), -1);
    convert.InsertRow(0);
    convert.DeleteRow(0);
    EXPECT_TRUE(EffectListsEqual(section().effect(), before)) << "nothing changed";

    EXPECT_EQ(layers.GetRowCount(), int(before.size()));
    EXPECT_EQ(layers.GetSourceColor(blur), red);
    EXPECT_TRUE(layers.IsChecked(blur));
    EXPECT_EQ(select.GetRowCount(), 1);
    EXPECT_EQ(select.GetSourceColor(0), blue);
    EXPECT_EQ(convert.GetRowCount(), 1);
    EXPECT_EQ(convert.GetDestinationColor(0), blue);
}

// The colour limit and the conversions are one model over two sets of
// section calls: each edit reaches its own list of the chosen effect, and
// only the conversions have a destination colour.
TEST_F(BuildPaneTest, ColourLimitAndConversionRowsEditTheirOwnLists)
{
    open(300, 600);
    ASSERT_TRUE(data->IsEditable());
    const int blur = section().addGaussianEffect(true, red);
    section().setHasSelectEffect(blur, true);
    SelectInterface& select = d().selectModel;
    ConvertInterface& convert = d().convertModel;
    select.effectIndex = blur;
    convert.effectIndex = 0;
    const int conversions = convert.GetRowCount();

    EXPECT_EQ(select.AddRowWithColor(red, true), 0);
    EXPECT_EQ(select.AddRowWithColor(blue, false), 1);
    EXPECT_EQ(section().selectEffectCount(blur), 2);
    EXPECT_EQ(select.FindSourceColor(blue), 1);
    EXPECT_TRUE(select.IsChecked(0));
    EXPECT_FALSE(select.IsChecked(1));
    EXPECT_TRUE(select.SwapRows(0, 1));
    EXPECT_EQ(section().selectEffectColor(blur, 0), blue);
    EXPECT_FALSE(select.HasDestinationColor(0));
    EXPECT_FALSE(select.SetDestinationColor(0, red));
    select.InsertRow(0);
    EXPECT_EQ(select.GetRowCount(), 3);
    select.DeleteRow(0);
    EXPECT_EQ(select.GetSourceColor(0), blue);
    EXPECT_EQ(convert.GetRowCount(), conversions) << "the conversions untouched";

    const int row = convert.AddRowWithColor(red, true);
    ASSERT_EQ(row, conversions);
    EXPECT_TRUE(convert.HasDestinationColor(row));
    EXPECT_TRUE(convert.SetDestinationColor(row, blue));
    EXPECT_EQ(section().convertEffectDstColor(0, row), blue);
    EXPECT_EQ(convert.FindSourceColor(red), section().findConvertEffectSrcColor(0, red));
    EXPECT_TRUE(convert.SetRowChecked(row, false));
    EXPECT_FALSE(section().isConvertEffectOK(0, row));
    convert.AppendRows(2);
    EXPECT_EQ(convert.GetRowCount(), conversions + 3);
    convert.DeleteRow(row);
    EXPECT_EQ(convert.GetRowCount(), conversions + 2);
    EXPECT_EQ(select.GetRowCount(), 2) << "the colour limit untouched";
}

TEST_F(BuildPaneTest, LayerRowsByKind)
{
    open(300, 600);
    LayerInterface& layers = d().layerModel;
    ASSERT_EQ(section().effectParamID(0), Property::EffectConvert);
    // The paint layer: fixed, no check box, the window colour, its caption.
    EXPECT_FALSE(layers.HasCheckBox(0));
    EXPECT_FALSE(layers.IsRowTextDimmed(0));
    EXPECT_EQ(layers.GetSourceColor(0), WindowColor());
    EXPECT_EQ(layers.GetSourceColorName(0, WindowColor()), QStringLiteral("彩色レイヤー"));
    EXPECT_FALSE(layers.SetRowChecked(0, false));
    EXPECT_FALSE(layers.SetRowChecked(99, false)) << "kind 7";

    // A texture without an alpha mask: its caption and file name on the
    // window colour; with one, the colour's name and the file in brackets.
    const int texture = section().addTextureEffect(true);
    section().setTextureEffectPath(texture, cut.file(QStringLiteral("paper.png")));
    section().setSelectEffectColor(texture, red);
    section().setTextureEffectAlpha(texture, false);
    EXPECT_EQ(layers.GetSourceColor(texture), WindowColor());
    EXPECT_EQ(layers.GetSourceColorName(texture, WindowColor()), QStringLiteral("テクスチャー : paper.png"));
    EXPECT_FALSE(layers.SetSourceColor(texture, blue));
    section().setTextureEffectAlpha(texture, true);
    EXPECT_EQ(layers.GetSourceColor(texture), red);
    EXPECT_EQ(layers.GetSourceColorName(texture, red),
              QStringLiteral("テクスチャー : ") + ColorToText(red.value) + QStringLiteral(" (paper.png)"));

    // A blur that allows a destination colour shows two; a line never.
    const int blur = section().addGaussianEffect(true, red);
    ASSERT_TRUE(section().enableSelectEffectDstColor(blur, true));
    section().setSelectEffectDstColor(blur, blue);
    EXPECT_TRUE(layers.HasDestinationColor(blur));
    EXPECT_EQ(layers.GetDestinationColor(blur), blue);
    const int line = section().addLineEffect(true, red);
    EXPECT_FALSE(layers.HasDestinationColor(line));
    EXPECT_FALSE(layers.SetDestinationColor(line, blue));
    EXPECT_TRUE(layers.SetDestinationColor(blur, red));
    EXPECT_TRUE(layers.SetRowChecked(line, false));
    EXPECT_FALSE(section().isSelectEffectOK(line));
}

TEST_F(BuildPaneTest, AddMakesTheKindOfTheKindCombo)
{
    open(300, 600);
    LayerInterface& layers = d().layerModel;
    d().kindCombo.SetCurSel(3);
    EXPECT_EQ(d().kindCombo.combo()->currentText(), QStringLiteral("ノイズを加える"));
    const int row = layers.AddRowWithColor(red, true);
    ASSERT_GE(row, 0);
    EXPECT_EQ(section().effectParamID(row), Property::EffectNoise);
    d().kindCombo.SetCurSel(-1);
    EXPECT_EQ(pane->SelectedEffectKind(), 2) << "no item: a gaussian blur";
    layers.AppendRows(1);
    EXPECT_EQ(section().effectParamID(section().effectCount() - 1), Property::EffectGaussian);
}

// ------------------------------------------------------------ refresh

TEST_F(BuildPaneTest, SettingsComboMarksOlderFiles)
{
    open(300, 600);
    QComboBox* combo = d().settingsCombo.combo();
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Build.R1.ini"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Build_m.R1.ini"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Build.ini (閲覧のみ)"));
    EXPECT_EQ(combo->itemText(3), QStringLiteral("Build_n.ini (閲覧のみ)"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(d().targetLabel.GetWindowText(), QStringLiteral("ビルド対象のセル : A.R1"));
    EXPECT_EQ(d().colorSwatch->label(), QStringLiteral("cut"));

    // The combo selects another file; one without cells shows the prefix.
    combo->setCurrentIndex(1);
    pane->OnSettingsComboChange();
    EXPECT_EQ(data->selectedIndex(), 1);
    EXPECT_EQ(d().targetLabel.GetWindowText(), QStringLiteral("ビルド対象のセル : "));
}

TEST_F(BuildPaneTest, ColourListFollowsTheCurrentEffect)
{
    const int line = 1;
    ASSERT_EQ(section().effectParamID(line), Property::EffectLine);
    section().addConvertEffect(0, true, red, blue, 255);
    section().setHasSelectEffect(line, true);
    section().addSelectEffect(line, true, blue, 0);
    const int second = section().addLineEffect(true, blue);
    section().setHasSelectEffect(second, true);
    const int plain = section().addGaussianEffect(true, red);
    open(300, 600);

    // After a refresh the first row of each list is selected.
    EXPECT_EQ(d().currentLayerRow, 0);
    EXPECT_EQ(d().currentKind, 0);
    EXPECT_EQ(d().colorList.dataInterface, &d().convertModel);
    EXPECT_EQ(d().colorListLabel.GetWindowText(), QStringLiteral("色の置換"));
    EXPECT_EQ(d().currentColorRow, 0);

    // To a colour limit: the other list, bucket mode off.
    d().colorList.bucketMode = true;
    selectLayers({line});
    d().RefreshLayerList(false);
    EXPECT_EQ(d().colorList.dataInterface, &d().selectModel);
    EXPECT_EQ(d().selectModel.effectIndex, line);
    EXPECT_EQ(d().colorListLabel.GetWindowText(), QStringLiteral("範囲を定める色"));
    EXPECT_EQ(d().colorList.GetItemCount(), 1);
    EXPECT_FALSE(d().colorList.bucketMode);
    // Another row of the same kind keeps the mode.
    d().colorList.bucketMode = true;
    selectLayers({second});
    d().RefreshLayerList(false);
    EXPECT_TRUE(d().colorList.bucketMode);

    // Without a colour limit: empty list and label.
    selectLayers({plain});
    d().RefreshLayerList(false);
    EXPECT_EQ(d().colorList.dataInterface, nullptr);
    EXPECT_EQ(d().colorList.GetItemCount(), 0);
    EXPECT_TRUE(d().colorListLabel.GetWindowText().isEmpty());
    EXPECT_EQ(d().selectModel.effectIndex, -1);
    EXPECT_EQ(d().convertModel.effectIndex, -1);
}

TEST_F(BuildPaneTest, ABurstOfNotificationsRefreshesOnce)
{
    open(300, 600);
    ASSERT_EQ(d().currentLayerRow, 0);
    // Deselecting the current row, three times within 10 ms.
    for (int i = 0; i < 3; ++i) {
        selectLayers({});
        EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::LayersChanged), 10u);
        clock->advance(4);
        selectLayers({0});
    }
    selectLayers({});
    clock->advance(9);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::LayersChanged), 10u) << "restarted by the last one";
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::RefreshColors), 0u);
    clock->advance(1);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::LayersChanged), 0u) << "one shot";
    EXPECT_EQ(d().currentLayerRow, -1);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::RefreshColors), 20u);

    // A click that the list does not take refreshes after 20 ms and gives
    // the remembered row back.
    NMHDR click{d().layerList.m_hWnd, 3144, NM_CLICK};
    LRESULT result = 0;
    pane->OnLayerListClick(&click, &result);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::RefreshLayers), 20u);
    clock->advance(20);
    EXPECT_EQ(d().currentLayerRow, 0);
}

// -------------------------------------------------------- window handling

TEST_F(BuildPaneTest, CellUpdateButtonHasItsText)
{
    open(300, 600);
    PanelToolBar& bar = d().mainToolBar;
    const int index = bar.CommandToIndex(32965);
    ASSERT_GT(index, 0);
    EXPECT_EQ(bar.GetButton(index)->action()->text(), QStringLiteral("セル更新"));
    EXPECT_EQ(pane->GetMenuTrackFlags(), 0x1400u);
}

TEST_F(BuildPaneTest, PopupMenuFollowsThePointer)
{
    open(300, 600);
    auto centreOf = [&](const CWnd& wnd) { return wnd.widget()->mapToGlobal(wnd.widget()->rect().center()); };
    const struct {
        QPoint at;
        UINT menu;
    } cases[] = {
        {centreOf(d().layerList), 348},
        {centreOf(d().colorList), 349},
        {centreOf(d().settingsCombo), 347},
    };
    for (const auto& c : cases) {
        QCursor::setPos(c.at);
        if (QCursor::pos() != c.at)
            GTEST_SKIP() << "the platform does not move the pointer";
        EXPECT_EQ(pane->GetMenuId(), c.menu);
    }
}

TEST_F(BuildPaneTest, DraggingADividerMovesItsRatio)
{
    // Short enough that the blocks show less than their every line, so the
    // ratios decide their heights.
    open(300, 1000);
    for (PropertyGridCtrl* grid : {&d().effectGrid, &d().colorGrid})
        for (int i = 0; i < 40; ++i)
            grid->AddProperty(new CMFCPropertyGridProperty(QStringLiteral("行%1").arg(i), QVariant(i)));
    pane->AdjustLayout();
    Property::BuildPanelSection& prop = Property::buildPanelSection();
    const int h = d().contentHeight;
    const CRect divider = d().dividers[1];
    const int middle = (divider.top + divider.bottom) / 2;
    ASSERT_TRUE(d().BeginDividerDrag(CPoint{150, middle}));
    // Farther than a grid's line, which the blocks show whole.
    d().TrackDivider(CPoint{150, middle - 60});
    EXPECT_FLOAT_EQ(prop.effectGridRatio.get(), 0.5f - 60.0f / (h - (h * 0.5f + 10)));
    EXPECT_NE(d().dividers[1], divider) << "laid out again";
    EXPECT_TRUE(d().EndDividerDrag(CPoint{150, -5000}));
    EXPECT_FLOAT_EQ(prop.effectGridRatio.get(), prop.effectGridRatio.minimum()) << "stops at its limit";
    EXPECT_EQ(d().dragDivider, -1);
    EXPECT_FALSE(d().EndDividerDrag(CPoint{150, 0})) << "no drag runs";
    EXPECT_FALSE(d().BeginDividerDrag(CPoint{150, 1})) << "not on a divider";
}

TEST_F(BuildPaneTest, WheelOverTheColourListScrollsIt)
{
    for (int i = 0; i < 80; ++i)
        section().addConvertEffect(0, true, Bgr24u::fromRgb(std::uint8_t(i), 10, 10), blue, 255);
    open(300, 500);
    ASSERT_EQ(d().colorList.GetItemCount(), 80);
    QScrollBar* bar = d().colorList.view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QRect r = geometryOf(d().colorList);
    const QPoint centre = pane->clientWidget()->mapToGlobal(r.center());
    d().layerList.view()->setFocus();

    EXPECT_FALSE(pane->OnMouseWheel(MK_LBUTTON, -120, CPoint{centre.x(), centre.y()}));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(pane->OnMouseWheel(0, 0, CPoint{centre.x(), centre.y()}));
    EXPECT_TRUE(pane->OnMouseWheel(0, -120, CPoint{centre.x(), centre.y()}));
    EXPECT_GT(bar->value(), 0);
    EXPECT_FALSE(pane->OnMouseWheel(0, -120, CPoint{-5000, -5000})) << "outside the pane";
}

TEST_F(BuildPaneTest, VersionRewriteWaitsForAVisiblePane)
{
    cut.settings(QStringLiteral("Build_v.R1.ini"), {}, 8, 50);
    data->Reload({});
    open(300, 600, nullptr, false);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::RewriteVersions), 1000u);
    pane->dockWidget()->window()->hide();
    clock->advance(1000);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::RewriteVersions), 0u);
    EXPECT_EQ(cut.read(QStringLiteral("Build_v.R1.ini")).getAppVersion(), 50);
    clock->advance(5000);
    EXPECT_TRUE(boxes.empty()) << "does not come back by itself";

    pane->dockWidget()->window()->show();
    d().RefreshKeepingSelection();
    clock->advance(1000);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(cut.read(QStringLiteral("Build_v.R1.ini")).getAppVersion(), 50);
}

TEST(BuildPaneGrid, NameColumnKeepsItsProportion)
{
    AfxTest::ThreadScope scope;
    const double share = BuildPanelPrivate::nameColumnShare;
    BuildPanelPrivate::nameColumnShare = NameColumnShare(9);
    auto* parent = new CFrameWnd;
    parent->LoadFrame(0);
    PropertyGridCtrl grid;
    ASSERT_TRUE(grid.Create(parent, 3146, parent->widget()));
    parent->widget()->resize(800, 400);
    parent->widget()->show();
    grid.widget()->show();
    grid.widget()->resize(300, 200);
    AfxTest::runFor(10);
    EXPECT_EQ(grid.GetLeftColumnWidth(), 156);
    grid.SetLeftColumnWidth(100);
    grid.widget()->resize(600, 200);
    AfxTest::runFor(10);
    EXPECT_EQ(grid.GetLeftColumnWidth(), 200);
    grid.DestroyWindow();
    parent->DestroyWindow();
    BuildPanelPrivate::nameColumnShare = share;
}

// ------------------------------------------------------------ commit

TEST_F(BuildPaneTest, TenChangesSaveOnceFiveSecondsAfterTheLast)
{
    const int blur = section().addGaussianEffect(true, red);
    options->Save(true);
    open(300, 600);
    const QString file = QStringLiteral("Build.R1.ini");
    ASSERT_EQ(data->history().Count(), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(pane->CommitEdit([&] { return data->SetGaussianRadius(blur, std::int16_t(3 + i)); }));
        clock->advance(400);
    }
    // The state before the first change, then one step per change.
    EXPECT_EQ(data->history().Count(), 11);
    EXPECT_EQ(cut.read(file).gaussianEffectRadius(blur), 2) << "not saved yet";
    clock->advance(5000 - 400 - 1);
    EXPECT_EQ(cut.read(file).gaussianEffectRadius(blur), 2);
    clock->advance(1);
    EXPECT_EQ(cut.read(file).gaussianEffectRadius(blur), 12);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 0u);

    // An equal value: no step, no save armed.
    EXPECT_FALSE(pane->CommitEdit([&] { return data->SetGaussianRadius(blur, std::int16_t(12)); }));
    EXPECT_EQ(data->history().Count(), 11);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 0u);
}

TEST_F(BuildPaneTest, DestroyingThePaneWritesAPendingSave)
{
    const int blur = section().addGaussianEffect(true, red);
    options->Save(true);
    open(300, 600);
    ASSERT_TRUE(pane->CommitEdit([&] { return data->SetGaussianRadius(blur, std::int16_t(7)); }));
    ASSERT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 5000u);
    pane->DestroyWindow();
    EXPECT_EQ(cut.read(QStringLiteral("Build.R1.ini")).gaussianEffectRadius(blur), 7);
}

// The main frame reloads the pane's settings whenever the cut's files
// change: an edit still waiting for its delayed save must survive it.
TEST_F(BuildPaneTest, ReloadAfterTheCutChangedKeepsAPendingEdit)
{
    const int blur = section().addGaussianEffect(true, red);
    options->Save(true);
    open(300, 600);
    ASSERT_TRUE(pane->CommitEdit([&] { return data->SetGaussianRadius(blur, std::int16_t(7)); }));
    ASSERT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 5000u);
    clock->advance(1000);
    pane->ReloadSettings();
    ASSERT_NE(data->section(), nullptr);
    EXPECT_EQ(data->section()->gaussianEffectRadius(blur), 7) << "the edit is still in the pane";
    EXPECT_EQ(cut.read(QStringLiteral("Build.R1.ini")).gaussianEffectRadius(blur), 7) << "and in its file";
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 0u) << "written, not armed again";
}

// The build option dialog may delete the file the pane shows; while the
// dialog is up the pane, which may paint, holds no section the options
// have freed, and afterwards it shows the first file.
TEST_F(BuildPaneTest, OptionDialogDeletingTheShownFileLeavesNoFreedSection)
{
    open(300, 600);
    d().settingsCombo.combo()->setCurrentIndex(1);
    pane->OnSettingsComboChange();
    ASSERT_EQ(data->sectionPath().filename().toQString(), QStringLiteral("Build_m.R1.ini"));
    bool deleted = false;
    BuildTest::whenShown<BuildOptionDlg>([&](BuildOptionDlg& dlg) {
        BuildTest::Answer yes(IDYES);
        ListCtrl& rows = *dlg.settingsList;
        for (int i = 0; i < rows.GetItemCount(); ++i)
            rows.SetItemState(
                i, rows.GetItemText(i, 0).startsWith(QStringLiteral("Build_m.R1")) ? UINT(LVIS_SELECTED) : 0u,
                LVIS_SELECTED);
        dlg.FillCellList();
        dlg.UpdateButtons();
        dlg.OnDelete();
        deleted = !cut.exists(QStringLiteral("Build_m.R1.ini"));
        const Property::BuildSection* shown = data->section();
        const bool held = shown == nullptr || !options->GetSectionName(shown).empty();
        EXPECT_TRUE(held) << "the pane still points at the deleted file's section";
        if (held)
            d().layerList.view()->viewport()->repaint();
        dlg.dialog()->reject();
    });
    pane->OnOptionDialog();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(data->sectionPath().filename().toQString(), QStringLiteral("Build.R1.ini"));
    ASSERT_NE(data->section(), nullptr);
    EXPECT_FALSE(options->GetSectionName(data->section()).empty());
}

TEST_F(BuildPaneTest, CurrentRowAndTheRememberedRow)
{
    section().addGaussianEffect(true, red);
    section().addGaussianEffect(true, blue);
    open(300, 600);
    selectLayers({2});
    d().UpdateCurrentLayerRow();
    EXPECT_EQ(d().currentLayerRow, 2);
    EXPECT_EQ(d().currentKind, int(Property::EffectGaussian));
    selectLayers({1, 2});
    d().UpdateCurrentLayerRow();
    EXPECT_EQ(d().currentLayerRow, -1) << "two rows: none is current";
    EXPECT_EQ(d().rememberedLayerRow, 2);

    selectLayers({});
    d().RefreshLayerList(true);
    EXPECT_EQ(d().currentLayerRow, 2) << "the remembered row comes back";
    d().rememberedLayerRow = 9;
    selectLayers({});
    d().RefreshLayerList(true);
    EXPECT_EQ(d().currentLayerRow, 0) << "past the end: row 0";
    selectLayers({});
    d().RefreshLayerList(false);
    EXPECT_EQ(d().currentLayerRow, -1) << "without keep the selection stays lost";
}

// ------------------------------------------------------------ grids

// The item data numbers of a grid in row order, sub-items after their group.
std::vector<int> layoutOf(const CMFCPropertyGridCtrl& grid)
{
    std::vector<int> ids;
    for (int i = 0; i < grid.GetPropertyCount(); ++i) {
        const CMFCPropertyGridProperty* p = grid.GetProperty(i);
        ids.push_back(int(p->GetData()));
        for (int k = 0; k < p->GetSubItemsCount(); ++k)
            ids.push_back(int(p->GetSubItem(k)->GetData()));
    }
    return ids;
}

// The one property with that number; groups count too.
CMFCPropertyGridProperty* findProperty(const CMFCPropertyGridCtrl& grid, int data)
{
    for (int i = 0; i < grid.GetPropertyCount(); ++i) {
        CMFCPropertyGridProperty* p = grid.GetProperty(i);
        if (int(p->GetData()) == data)
            return p;
        for (int k = 0; k < p->GetSubItemsCount(); ++k)
            if (int(p->GetSubItem(k)->GetData()) == data)
                return p->GetSubItem(k);
    }
    return nullptr;
}

void writeImage(const fos::wpath_class& path)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path.toQString(), "PNG"));
}

struct BuildGridTest : BuildPaneTest {
    void showRow(int row)
    {
        selectLayers({row});
        d().RefreshLayerList(false);
    }
    CMFCPropertyGridProperty* effectProperty(int id)
    {
        CMFCPropertyGridProperty* p = findProperty(d().effectGrid, id);
        EXPECT_NE(p, nullptr) << "no property " << id;
        return p;
    }
    // The user commits value in the effect grid's property id; the refresh
    // 10 ms later rebuilds the grid.
    void editEffect(int id, const QVariant& value)
    {
        if (CMFCPropertyGridProperty* p = effectProperty(id))
            p->userChanged(value);
    }
};

TEST_F(BuildGridTest, EffectGridSectionsByKind)
{
    writeImage(cut.file(QStringLiteral("paper.png")));
    Property::BuildSection& s = section();
    const int gaussian = s.addGaussianEffect(true, red);
    const int withDst = s.addGaussianEffect(true, red);
    s.enableSelectEffectDstColor(withDst, true);
    s.setSelectEffectDstColor(withDst, blue);
    const int motion = s.addMotionBlurEffect(true, red);
    const int gradient = s.addGradientEffect(true, red);
    const int gradientOn = s.addGradientEffect(true, red);
    s.setHasGradientEffect(gradientOn, true);
    const int gradientStart = s.addGradientEffect(true, red);
    s.setHasGradientEffect(gradientStart, true);
    s.setGradientEffectAreaStart(gradientStart, true);
    const int noise = s.addNoiseEffect(true, red);
    const int noiseOn = s.addNoiseEffect(true, red);
    s.setHasNoiseEffect(noiseOn, true);
    const int texture = s.addTextureEffect(true);
    s.setTextureEffectPath(texture, cut.file(QStringLiteral("paper.png")));
    const int textureAlpha = s.addTextureEffect(true);
    s.setTextureEffectPath(textureAlpha, cut.file(QStringLiteral("paper.png")));
    s.setTextureEffectAlpha(textureAlpha, true);
    s.setTextureEffectPos(textureAlpha, Property::TextureParam::PosID(4));
    const int textureGone = s.addTextureEffect(true);
    s.setTextureEffectPath(textureGone, cut.file(QStringLiteral("gone.png")));
    const int unchecked = s.addGaussianEffect(false, red);
    open(300, 800);

    const struct {
        const char* name;
        int row;
        std::vector<int> ids;
    } cases[] = {
        {"convert", 0, {24}},
        {"line", 1, {1, 2, 3, 4, 10, 24}},
        {"gaussian", gaussian, {1, 2, 3, 4, 5, 10, 11, 35, 28, 24, 12, 13}},
        {"gaussian with a destination", withDst, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 35, 28, 24, 12, 13}},
        {"motion blur", motion, {1, 2, 3, 4, 5, 10, 11, 36, 37, 38, 28, 24, 12, 13}},
        {"gradient, no switch of its own", gradient, {1, 2, 3, 4, 10, 24, 12, 13}},
        {"gradient on", gradientOn, {1, 2, 3, 4, 10, 29, 30, 31, 33, 34, 24, 12, 13}},
        {"gradient following the limit", gradientStart, {1, 2, 3, 4, 10, 29, 30, 31, 32, 33, 34, 24, 12, 13}},
        {"noise, no switch of its own", noise, {1, 2, 3, 4, 10, 12, 13}},
        {"noise on", noiseOn, {1, 2, 3, 4, 10, 25, 26, 27, 12, 13}},
        {"texture without alpha", texture, {39, 40, 10, 41, 42, 28, 24, 12, 13}},
        {"texture with alpha", textureAlpha, {39, 40, 1, 2, 3, 4, 10, 41, 42, 28, 24, 12, 13}},
        {"texture file deleted", textureGone, {39, 0}},
        {"unchecked", unchecked, {}},
    };
    for (const auto& c : cases) {
        showRow(c.row);
        EXPECT_EQ(layoutOf(d().effectGrid), c.ids) << c.name;
    }

    // Values: bytes of the colour, switches as booleans, the alignment with
    // its nine options only.
    showRow(withDst);
    EXPECT_EQ(effectProperty(1)->GetName(), QStringLiteral("彩色画像の色"));
    EXPECT_EQ(effectProperty(2)->GetValue(), QVariant(255));
    EXPECT_EQ(effectProperty(3)->GetValue(), QVariant(0));
    EXPECT_EQ(effectProperty(9)->GetValue(), QVariant(255));
    EXPECT_EQ(effectProperty(9)->GetDescription(), QStringLiteral("Blue の値 ( 0 ～ 255 )"));
    EXPECT_EQ(effectProperty(5)->GetValue(), QVariant(true));
    // Numbers take digits, signed ones also the minus sign.
    EXPECT_EQ(effectProperty(9)->GetValidChars(), QStringLiteral("0123456789"));
    EXPECT_EQ(effectProperty(35)->GetValidChars(), QStringLiteral("0123456789"));
    EXPECT_EQ(effectProperty(11)->GetValidChars(), QStringLiteral("-0123456789"));
    showRow(motion);
    EXPECT_EQ(effectProperty(36)->GetValidChars(), QStringLiteral("0123456789"));
    EXPECT_EQ(effectProperty(37)->GetValidChars(), QStringLiteral("-0123456789"));
    showRow(gradientOn);
    EXPECT_EQ(effectProperty(30)->GetValidChars(), QStringLiteral("-0123456789"));
    EXPECT_EQ(effectProperty(33)->GetValidChars(), QStringLiteral("0123456789"));
    showRow(withDst);
    QTreeWidget* tree = d().effectGrid.widget()->findChild<QTreeWidget*>();
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("255, 0, 0")) << "a colour group shows its values";
    showRow(textureAlpha);
    EXPECT_EQ(effectProperty(1)->GetName(), QStringLiteral("レイヤーの色"));
    EXPECT_EQ(effectProperty(42)->GetValue(), QVariant(QStringLiteral("中央")));
    EXPECT_EQ(effectProperty(42)->GetOptionCount(), 9);
    EXPECT_FALSE(effectProperty(42)->IsAllowEdit());
    showRow(textureGone);
    EXPECT_EQ(d().effectGrid.GetProperty(1)->GetName(), QStringLiteral("画像が読めません"));
    grab(QStringLiteral("grid-texture-gone"));

    // The paint layer shows its noise section unchecked and with several
    // rows selected; other kinds need exactly one row.
    section().setHasNoiseEffect(0, true);
    selectLayers({0, 1});
    d().UpdateCurrentLayerRow();
    d().currentLayerRow = 0;
    d().currentKind = 0;
    d().RebuildEffectGrid(-1);
    EXPECT_EQ(layoutOf(d().effectGrid), (std::vector<int>{24, 25, 26, 27}));
    d().currentLayerRow = gaussian;
    d().currentKind = 2;
    d().RebuildEffectGrid(-1);
    EXPECT_TRUE(layoutOf(d().effectGrid).empty());
}

TEST_F(BuildGridTest, GrabsOfEveryKind)
{
    writeImage(cut.file(QStringLiteral("paper.png")));
    Property::BuildSection& s = section();
    const int rows[] = {0,
                        1,
                        s.addGaussianEffect(true, red),
                        s.addMotionBlurEffect(true, red),
                        s.addGradientEffect(true, red),
                        s.addNoiseEffect(true, red),
                        s.addTextureEffect(true)};
    s.setTextureEffectPath(rows[6], cut.file(QStringLiteral("paper.png")));
    for (int row : rows)
        if (row > 0) {
            s.setHasNoiseEffect(row, true);
            s.setHasGradientEffect(row, true);
        }
    open(500, 800);
    for (int kind = 0; kind < 7; ++kind) {
        showRow(rows[kind]);
        EXPECT_EQ(d().currentKind, kind);
        EXPECT_GT(d().effectGrid.GetPropertyCount(), 0);
        grab(QStringLiteral("grid-kind-%1").arg(kind));
    }
}

TEST_F(BuildGridTest, ColourGridShowsTheEntry)
{
    section().addConvertEffect(0, true, red, blue, 200);
    section().setHasSelectEffect(1, true);
    section().addSelectEffect(1, true, blue, -7);
    open(300, 800);
    showRow(0);
    EXPECT_EQ(layoutOf(d().colorGrid), (std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(findProperty(d().colorGrid, 16)->GetValue(), QVariant(255));
    EXPECT_EQ(findProperty(d().colorGrid, 22)->GetValue(), QVariant(255));
    EXPECT_EQ(findProperty(d().colorGrid, 23)->GetValue(), QVariant(200));
    showRow(1);
    EXPECT_EQ(layoutOf(d().colorGrid), (std::vector<int>{1, 2, 3, 4, 11}));
    EXPECT_EQ(findProperty(d().colorGrid, 1)->GetName(), QStringLiteral("範囲を定める色"));
    EXPECT_EQ(findProperty(d().colorGrid, 11)->GetValue(), QVariant(-7));
    // An entry with its check box cleared shows nothing.
    section().setSelectEffectOK(1, 0, false);
    d().RebuildColorGrid(-1);
    EXPECT_EQ(d().colorGrid.GetPropertyCount(), 0);
}

TEST_F(BuildGridTest, OlderTakeShowsSwitchesAsTextAndTakesNoEdit)
{
    open(300, 800);
    d().settingsCombo.combo()->setCurrentIndex(2);
    pane->OnSettingsComboChange();
    ASSERT_FALSE(data->IsEditable());
    // The list takes the focus first: focusing it later selects its current row again.
    d().layerList.view()->setFocus(Qt::OtherFocusReason);
    showRow(1);
    ASSERT_EQ(layoutOf(d().effectGrid), (std::vector<int>{1, 2, 3, 4, 10, 24}));
    EXPECT_EQ(effectProperty(24)->GetValue(), QVariant(QStringLiteral("False")));
    QTreeWidget* tree = d().effectGrid.widget()->findChild<QTreeWidget*>();
    EXPECT_FALSE(tree->topLevelItem(0)->text(1).isEmpty()) << "the colour group still shows its values";
    for (int id : {2, 10, 24}) {
        EXPECT_FALSE(effectProperty(id)->IsAllowEdit()) << id;
        EXPECT_EQ(effectProperty(id)->editor(), nullptr) << id;
    }
    const std::uint8_t opacity = section().selectEffectOpacity(1);
    editEffect(10, 7);
    EXPECT_EQ(section().selectEffectOpacity(1), opacity);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::EffectGridEdited), 0u);
}

TEST_F(BuildGridTest, ViewStateFollowsTheKind)
{
    writeImage(cut.file(QStringLiteral("paper.png")));
    Property::BuildSection& s = section();
    const int texture = s.addTextureEffect(true);
    s.setTextureEffectPath(texture, cut.file(QStringLiteral("paper.png")));
    s.setTextureEffectAlpha(texture, true);
    s.setHasGradientEffect(texture, true);
    s.setHasNoiseEffect(texture, true);
    open(300, 500);
    showRow(texture);
    CMFCPropertyGridCtrl& grid = d().effectGrid;
    EXPECT_FALSE(effectProperty(29)->IsExpanded()) << "value lists start closed";
    effectProperty(29)->Expand(true);
    effectProperty(25)->Expand(true);
    grid.SetCurSel(effectProperty(31));
    QScrollBar* bar = grid.verticalScrollBar();
    AfxTest::runFor(10);
    ASSERT_GT(bar->maximum(), 3) << "the grid must scroll";
    bar->setValue(3);

    // The same row again: expansions, current sub-item and scroll position.
    d().RefreshLayerList(false);
    EXPECT_TRUE(effectProperty(29)->IsExpanded());
    EXPECT_TRUE(effectProperty(25)->IsExpanded());
    EXPECT_FALSE(effectProperty(1)->IsExpanded());
    ASSERT_NE(grid.GetCurSel(), nullptr);
    EXPECT_EQ(grid.GetCurSel()->GetData(), 31u);
    EXPECT_EQ(grid.GetScrollPos(), 3);
    EXPECT_EQ(BuildPanelPrivate::CurrentPropertyIndex(grid), -1) << "a sub-item is current";

    // A top-level property is current and recorded with the snapshot.
    grid.SetCurSel(effectProperty(41));
    const int index = BuildPanelPrivate::CurrentPropertyIndex(grid);
    EXPECT_EQ(grid.GetProperty(index)->GetData(), 41u);
    pane->RecordSnapshot(false);
    EXPECT_EQ(data->history().At(data->history().CurrentIndex()).effectGridIndex, index);

    // Another kind: the first property, at the top.
    showRow(1);
    EXPECT_EQ(grid.GetCurSel(), grid.GetProperty(0));
    EXPECT_EQ(grid.GetScrollPos(), 0);
    showRow(texture);
    EXPECT_FALSE(effectProperty(29)->IsExpanded());
    EXPECT_EQ(grid.GetCurSel(), grid.GetProperty(0));
    EXPECT_EQ(grid.GetScrollPos(), 0);
    // An index asked for is made current.
    d().RebuildEffectGrid(2);
    EXPECT_EQ(grid.GetCurSel(), grid.GetProperty(2));
}

// ------------------------------------------------------------ edits

TEST_F(BuildGridTest, EditsCheckTheirRanges)
{
    const int blur = section().addGaussianEffect(true, red);
    section().setHasGradientEffect(blur, true);
    section().setHasNoiseEffect(blur, true);
    options->Save(true);
    open(300, 800);
    showRow(blur);
    const Property::BuildSection& s = section();
    const struct {
        int id;
        int value;
        bool accepted;
        std::function<int()> stored;
    } cases[] = {
        {35, 40000, false, [&] { return int(s.gaussianEffectRadius(blur)); }},
        {35, 7, true, [&] { return int(s.gaussianEffectRadius(blur)); }},
        {11, 500, true, [&] { return s.selectEffectExpand(blur); }},
        {11, -500, true, [&] { return s.selectEffectExpand(blur); }},
        {11, -501, false, [&] { return s.selectEffectExpand(blur); }},
        {30, 360, true, [&] { return s.gradientEffectAngle(blur); }},
        {30, -360, true, [&] { return s.gradientEffectAngle(blur); }},
        {30, 361, false, [&] { return s.gradientEffectAngle(blur); }},
        {27, 4, true, [&] { return int(s.noiseEffectChannel(blur)); }},
        {27, 5, false, [&] { return int(s.noiseEffectChannel(blur)); }},
        {33, 100000, true, [&] { return s.gradientEffectAreaMin(blur); }},
        {34, 101, false, [&] { return s.gradientEffectAreaLast(blur); }},
        {26, 1000, true, [&] { return int(s.noiseEffectRange(blur)); }},
        {10, 256, false, [&] { return int(s.selectEffectOpacity(blur)); }},
        {3, 9, true, [&] { return int((s.selectEffectColor(blur).value >> 8) & 0xFF); }},
    };
    for (const auto& c : cases) {
        const int before = c.stored();
        const int steps = data->history().Count();
        editEffect(c.id, c.value);
        EXPECT_EQ(c.stored(), c.accepted ? c.value : before) << c.id << " " << c.value;
        EXPECT_EQ(data->history().Count() > steps, c.accepted) << c.id << " " << c.value;
        // Either way the grid shows the stored value 10 ms later.
        EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::EffectGridEdited), 10u);
        clock->advance(10);
        EXPECT_EQ(effectProperty(c.id)->GetValue(), QVariant(c.stored())) << c.id;
    }
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 5000u);

    // The stored value again: no step, no refresh, no save armed.
    clock->advance(5000);
    const int steps = data->history().Count();
    CMFCPropertyGridProperty* radius = effectProperty(35);
    d().effectGrid.OnPropertyChanged(radius);
    EXPECT_EQ(data->history().Count(), steps);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::EffectGridEdited), 0u);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 0u);

    // Switches go by their boolean.
    editEffect(28, false);
    EXPECT_FALSE(s.hasGradientEffect(blur));
    clock->advance(10);
    EXPECT_EQ(layoutOf(d().effectGrid), (std::vector<int>{1, 2, 3, 4, 5, 10, 11, 35, 28, 24, 25, 26, 27, 12, 13}));
    editEffect(5, true);
    EXPECT_TRUE(s.canSelectEffectDstColor(blur));
}

// The build reads a relative texture path from the cut folder; the grid
// tests it there too, when it shows the file and when one is typed.
TEST_F(BuildGridTest, RelativeTexturePathsAreOfTheCutFolder)
{
    writeImage(cut.file(QStringLiteral("paper.png")));
    writeImage(cut.file(QStringLiteral("stone.png")));
    const int texture = section().addTextureEffect(true);
    section().setTextureEffectPath(texture, fos::wpath_class(QStringLiteral("paper.png")));
    open(300, 800);
    showRow(texture);
    EXPECT_EQ(layoutOf(d().effectGrid), (std::vector<int>{39, 40, 10, 41, 42, 28, 24, 12, 13}));
    editEffect(39, QStringLiteral("stone.png"));
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    EXPECT_EQ(section().textureEffectPath(texture), fos::wpath_class(QStringLiteral("stone.png")));
    clock->advance(10);
    editEffect(39, QStringLiteral("gone.png"));
    EXPECT_EQ(boxes.size(), 1u) << "a relative name of no file is refused";
    EXPECT_EQ(section().textureEffectPath(texture), fos::wpath_class(QStringLiteral("stone.png")));
}

TEST_F(BuildGridTest, LinksReachTheirSetters)
{
    writeImage(cut.file(QStringLiteral("paper.png")));
    writeImage(cut.file(QStringLiteral("stone.png")));
    QFile(cut.file(QStringLiteral("text.png")).toQString()).open(QIODevice::WriteOnly);
    const int texture = section().addTextureEffect(true);
    section().setTextureEffectPath(texture, cut.file(QStringLiteral("paper.png")));
    const int off = section().addGaussianEffect(false, red);
    open(300, 800);

    // The paint layer's noise switch through the convert link.
    showRow(0);
    editEffect(24, true);
    EXPECT_TRUE(section().hasNoiseEffect(0));
    clock->advance(10);

    showRow(texture);
    editEffect(42, QStringLiteral("中央"));
    EXPECT_EQ(int(section().textureEffectPos(texture)), 4);
    clock->advance(10);
    editEffect(42, QStringLiteral("真ん中"));
    EXPECT_EQ(int(section().textureEffectPos(texture)), 4);
    clock->advance(10);

    // An unreadable file: one message, the old path stays.
    const QString bad = cut.file(QStringLiteral("text.png")).toQString();
    editEffect(39, bad);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("画像が読めません : \n") + bad +
                            QStringLiteral("\n色指定パネルでも開ける何れかの形式の画像ファイルを指定してください。"));
    EXPECT_EQ(section().textureEffectPath(texture), cut.file(QStringLiteral("paper.png")));
    clock->advance(10);
    // The file button's choice.
    auto previous = CMFCPropertyGridFileProperty::setChooser([&](const CMFCPropertyGridFileProperty&) {
        return std::optional<QString>(cut.file(QStringLiteral("stone.png")).toQString());
    });
    static_cast<CMFCPropertyGridFileProperty*>(effectProperty(39))->browse();
    CMFCPropertyGridFileProperty::setChooser(previous);
    EXPECT_EQ(section().textureEffectPath(texture), cut.file(QStringLiteral("stone.png")));
    EXPECT_EQ(boxes.size(), 1u);
    clock->advance(10);
    editEffect(40, true);
    EXPECT_TRUE(section().isTextureEffectAlpha(texture));
    clock->advance(10);

    // A switched-off effect takes no edit; its grid is empty, so the
    // message comes from a property of its own.
    showRow(off);
    CMFCPropertyGridProperty radius(QStringLiteral("r"), QVariant(9), QString(), 35);
    EXPECT_EQ(pane->OnPropertyChanged(3146, LPARAM(&radius)), 1);
    EXPECT_EQ(section().gaussianEffectRadius(off), 2);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::EffectGridEdited), 0u);
    EXPECT_EQ(pane->OnPropertyChanged(9999, LPARAM(&radius)), 1) << "another control";
}

TEST_F(BuildGridTest, ColourGridEditsCallTheSection)
{
    section().addConvertEffect(0, true, red, blue, 200);
    section().setHasSelectEffect(1, true);
    section().addSelectEffect(1, true, blue, 0);
    open(300, 800);
    showRow(0);
    auto editColour = [&](int id, const QVariant& value) {
        CMFCPropertyGridProperty* p = findProperty(d().colorGrid, id);
        ASSERT_NE(p, nullptr) << id;
        p->userChanged(value);
    };
    editColour(17, 10);
    EXPECT_EQ(section().convertEffectSrcColor(0, 0), Bgr24u::fromRgb(255, 10, 0));
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::ColorGridEdited), 10u);
    clock->advance(10);
    editColour(23, 256);
    EXPECT_EQ(section().convertEffectDstOpacity(0, 0), 200);
    clock->advance(10);
    editColour(23, 0);
    EXPECT_EQ(section().convertEffectDstOpacity(0, 0), 0);
    clock->advance(10);

    showRow(1);
    const int steps = data->history().Count();
    editColour(11, 500);
    EXPECT_EQ(section().selectEffectExpand(1, 0), 500);
    EXPECT_EQ(data->history().Count(), steps + 1) << "the current step again, then one new";
    clock->advance(10);
    editColour(11, 501);
    EXPECT_EQ(section().selectEffectExpand(1, 0), 500);
    clock->advance(10);
    editColour(4, 0);
    EXPECT_EQ(section().selectEffectColor(1, 0), Bgr24u::fromRgb(0, 0, 0));
}

// ------------------------------------------------------------ commands

// The update of command id through the pane's message map.
Test::RecordingUI updateOf(BuildPanel& pane, UINT id, bool enabledBefore = false)
{
    Test::RecordingUI ui(id);
    ui.enabled = enabledBefore;
    EXPECT_TRUE(ui.DoUpdate(&pane, false)) << id;
    return ui;
}

TEST_F(BuildGridTest, CommandsNeedACut)
{
    BuildPanelData none(nullptr);
    open(300, 500, &none);
    for (UINT id : {33078u, 33619u, 33626u, 33630u, 33616u, 33617u})
        EXPECT_FALSE(updateOf(*pane, id, true).enabled) << id;
}

TEST_F(BuildGridTest, PaintLayerIsNotDeleted)
{
    open(300, 600);
    showRow(0);
    ASSERT_EQ(d().currentKind, 0);
    EXPECT_FALSE(updateOf(*pane, 33627, true).enabled);
    const int count = section().effectCount();
    pane->OnLayerDelete();
    EXPECT_EQ(section().effectCount(), count);
    showRow(1);
    EXPECT_TRUE(updateOf(*pane, 33627).enabled);
    EXPECT_TRUE(updateOf(*pane, 33078).enabled);
}

TEST_F(BuildGridTest, UndoAndRedoGiveBackWholeSteps)
{
    const int blur = section().addGaussianEffect(true, red);
    open(300, 800);
    EXPECT_FALSE(updateOf(*pane, 33616, true).enabled);
    showRow(blur);
    editEffect(35, 7);
    clock->advance(10);
    showRow(1);
    EXPECT_TRUE(updateOf(*pane, 33616).enabled);
    EXPECT_FALSE(updateOf(*pane, 33617, true).enabled);

    pane->OnUndo();
    EXPECT_EQ(section().gaussianEffectRadius(blur), 2);
    EXPECT_EQ(d().currentLayerRow, blur) << "the rows selected at the step";
    EXPECT_EQ(findProperty(d().effectGrid, 35)->GetValue(), QVariant(2));
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 5000u);
    EXPECT_FALSE(updateOf(*pane, 33616, true).enabled) << "at the first step";
    EXPECT_TRUE(updateOf(*pane, 33617).enabled);
    pane->OnUndo();
    EXPECT_EQ(section().gaussianEffectRadius(blur), 2);

    pane->OnRedo();
    EXPECT_EQ(section().gaussianEffectRadius(blur), 7);
    EXPECT_FALSE(updateOf(*pane, 33617, true).enabled) << "at the last step";
    // Undo records no step of its own.
    EXPECT_EQ(data->history().Count(), 2);
}

// The steps of the history are one settings file's: once the combo
// selects another file, undo must not put the first file's effects into it.
TEST_F(BuildGridTest, UndoStaysWithItsSettingsFile)
{
    const int blur = section().addGaussianEffect(true, red);
    open(300, 800);
    showRow(blur);
    editEffect(35, 7);
    clock->advance(10);
    ASSERT_TRUE(updateOf(*pane, 33616).enabled);

    d().settingsCombo.combo()->setCurrentIndex(1);
    pane->OnSettingsComboChange();
    ASSERT_EQ(data->sectionPath().filename().toQString(), QStringLiteral("Build_m.R1.ini"));
    const int count = section().effectCount();
    EXPECT_FALSE(updateOf(*pane, 33616, true).enabled);
    pane->OnUndo();
    EXPECT_EQ(section().effectCount(), count) << "the other file's effects stay its own";
    EXPECT_EQ(options->FindSectionByName(cut.file(QStringLiteral("Build.R1.ini")))->gaussianEffectRadius(blur), 7);
}

TEST_F(BuildGridTest, ListCommandsRestartTheirRefreshAndTheSave)
{
    open(300, 600);
    showRow(0);
    const int count = section().effectCount();
    pane->OnLayerUp(); // the paint layer does not move
    EXPECT_EQ(section().effectCount(), count);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::LayersChanged), 10u);
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::Save), 5000u);
    pane->OnColorDown();
    EXPECT_EQ(clock->interval(*pane, BuildPanelTimer::ColorsChanged), 10u);
    pane->OnLayerAdd();
    EXPECT_EQ(section().effectCount(), count + 1);
}

TEST_F(BuildGridTest, DescriptionToggleAndHandOvers)
{
    open(300, 600);
    // The item hides the description: checked while it is hidden.
    ASSERT_TRUE(d().effectGrid.IsDescriptionArea());
    EXPECT_EQ(updateOf(*pane, 33618).checked, 0);
    pane->OnToggleDescription();
    EXPECT_FALSE(d().effectGrid.IsDescriptionArea());
    EXPECT_FALSE(d().colorGrid.IsDescriptionArea());
    EXPECT_EQ(updateOf(*pane, 33618).checked, 1);
    pane->OnToggleDescription();
    EXPECT_TRUE(d().effectGrid.IsDescriptionArea());
    EXPECT_TRUE(d().colorGrid.IsDescriptionArea());
    EXPECT_EQ(updateOf(*pane, 33618).checked, 0);

    // Without a main window build-and-open keeps its state.
    ASSERT_EQ(AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr, nullptr);
    for (bool before : {true, false}) {
        const Kestrova::Test::RecordingUI ui = updateOf(*pane, 32965, before);
        EXPECT_EQ(ui.enabled, before);
        EXPECT_EQ(ui.checked, -1);
    }
}

} // namespace
} // namespace Kestrova
