// The build pane's layout rules without windows: columns, the kind row,
// the stacked blocks, the divider drag, the popup menu and the grids' name
// column.
#include "pane/dockable/build/build_panel_layout.h"

#include <gtest/gtest.h>

using namespace Kestrova;

TEST(BuildPanelLayout, ColumnsAndTheirWidths)
{
    const int cw = BuildPanelMetrics::Initial(9, 1.0f, 1.0f).columnWidth;
    ASSERT_EQ(cw, 238);
    const struct {
        int clientWidth, columns;
    } counts[] = {
        {0, 1}, {2 * cw + 3, 1}, {2 * cw + 4, 2}, {3 * cw + 4, 3}, {9 * cw, 8},
    };
    for (const auto& c : counts)
        EXPECT_EQ(BuildColumnCount(c.clientWidth, cw), c.columns) << c.clientWidth;
    EXPECT_EQ(BuildPanelMetrics::Initial(9, 1.5f, 1.5f).columnWidth, 357);

    // At most four columns, 2 pixels apart; the last one takes the rest.
    EXPECT_EQ(BuildColumnWidth(401, 1), 401);
    EXPECT_EQ(BuildColumnWidth(401, 2), 199);
    EXPECT_EQ(BuildColumnWidth(401, 3), 132);
    EXPECT_EQ(BuildColumnWidth(1001, 4), 248);
    EXPECT_EQ(BuildColumnWidth(1001, 7), 248);
}

TEST(BuildPanelLayout, KindRowForms)
{
    // Label 100, combo 80, toolbar 60 wide.
    const struct {
        int columnWidth;
        KindRowForm form;
    } cases[] = {
        {241, KindRowForm::OneRow},  {240, KindRowForm::LabelAbove}, {141, KindRowForm::LabelAbove},
        {140, KindRowForm::Stacked}, {181, KindRowForm::LabelAbove}, {30, KindRowForm::Stacked},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseKindRowForm(100, 80, 60, c.columnWidth), c.form) << c.columnWidth;
    // A toolbar wider than the label: label and combo share a row above it.
    EXPECT_EQ(ChooseKindRowForm(50, 80, 200, 200), KindRowForm::ToolBarBelow);
}

TEST(BuildPanelLayout, StackedBlocksShareWhatIsLeft)
{
    const BlockHeights b = StackBlocks(400, 0.5f, 0.5f, 0.5f, 10);
    EXPECT_EQ(b.layer, 200);
    EXPECT_EQ(b.effectGrid, 95);
    EXPECT_EQ(b.color, 42);
    EXPECT_EQ(b.colorGrid, 33);
    const BlockHeights none = StackBlocks(0, 0.5f, 0.5f, 0.5f, 10);
    EXPECT_EQ(none.layer, 0);
}

// The least stacked height at which every block keeps its need: one
// pixel less leaves some block short.
TEST(BuildPanelLayout, NeededBlockHeightIsTheLeastThatFits)
{
    const struct {
        BlockHeights needs;
        float r1, r2, r3;
    } cases[] = {
        {{95, 72, 71, 48}, 0.35f, 0.35f, 0.5f},
        {{95, 72, 71, 48}, 0.4f, 0.5f, 0.4f},
        {{10, 10, 10, 10}, 0.05f, 0.95f, 0.5f},
        {{0, 0, 0, 0}, 0.5f, 0.5f, 0.5f},
    };
    const auto fits = [](const BlockHeights& b, const BlockHeights& need) {
        return b.layer >= need.layer && b.effectGrid >= need.effectGrid && b.color >= need.color &&
               b.colorGrid >= need.colorGrid;
    };
    for (const auto& c : cases) {
        const int h = NeededBlockHeight(c.needs, c.r1, c.r2, c.r3, 10);
        SCOPED_TRACE(h);
        EXPECT_TRUE(fits(StackBlocks(h, c.r1, c.r2, c.r3, 10), c.needs));
        EXPECT_FALSE(fits(StackBlocks(h - 1, c.r1, c.r2, c.r3, 10), c.needs));
    }
    EXPECT_EQ(NeededBlockHeight({5000, 0, 0, 0}, 0.5f, 0.5f, 0.5f, 10, 900), 900) << "stops at the limit";
}

// One column's blocks at the pane's own figures (a stacked kind row and
// its frames 85 high above tiles of 30, an effect grid of rows of 26 below
// 50, the colour block's 39 above tiles of 30, a colour grid with nothing
// to show) over a stacked height: the ratios' shares, the lists before the
// grids, the rows whole. Below the layer block's first line (115) no block
// shows rows, though the colour block's first line (69) would fit; from it
// on the layer block shows its rows, and the others follow.
TEST(BuildPanelLayout, TheLayerBlockGivesWayLast)
{
    const BlockHeights lists{145, 76, 99, 76}, least{115, 76, 69, 76};
    const std::array<WholeRows, 4> rows{WholeRows{85, 30}, WholeRows{50, 26}, WholeRows{39, 30}, WholeRows{0, 0, true}};
    const auto stacked = [&](int height) {
        const BlockHeights b = StackBlocks(height, 0.35f, 0.35f, 0.5f, 10);
        int heights[4] = {b.layer, b.effectGrid, b.color, b.colorGrid};
        ListsBeforeGrids(heights, 0, lists, least);
        WholeRowBlocks(heights, 0, rows, 10);
        return std::array<int, 4>{heights[0], heights[1], heights[2], heights[3]};
    };
    const struct {
        int height;
        std::array<int, 4> blocks;
    } cases[] = {
        {68, {0, 0, 0, 0}},    {69, {0, 0, 0, 0}},    {99, {0, 0, 0, 0}},     {114, {0, 0, 0, 0}},
        {115, {115, 0, 0, 0}}, {193, {175, 0, 0, 0}}, {194, {115, 0, 69, 0}}, {345, {175, 76, 69, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stacked(c.height), c.blocks) << c.height;
    // Every height: the first that breaks the rule is told.
    for (int height = 0; height <= 600; ++height) {
        const std::array<int, 4> b = stacked(height);
        if ((b[0] > 0) != (height >= least.layer) || (b[0] == 0 && b != std::array<int, 4>{})) {
            ADD_FAILURE() << height << " px: " << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
            break;
        }
    }
}

TEST(BuildPanelLayout, DividerDragMovesItsRatio)
{
    // One column: dividers 0, 1, 2 at 200, 305, 357.
    const int h = 400;
    const std::array<CRect, 3> dividers{CRect(0, 200, 100, 210), CRect(0, 305, 100, 315), CRect(0, 357, 100, 367)};
    const std::array<float, 3> ratios{0.5f, 0.5f, 0.5f};
    const float available1 = h - (h * 0.5f + 10);
    EXPECT_FLOAT_EQ(DraggedRatio(1, dividers, 310 - 20, h, ratios, 10), 0.5f - 20 / available1);
    EXPECT_FLOAT_EQ(DraggedRatio(0, dividers, 205 + 40, h, ratios, 10), 0.5f + 40.0f / h);
    const float available2 = available1 - (available1 * 0.5f + 10);
    EXPECT_FLOAT_EQ(DraggedRatio(2, dividers, 362 - 5, h, ratios, 10), 0.5f - 5 / available2);
    // Two columns: divider 0 is absent and takes nothing off.
    const std::array<CRect, 3> twoColumns{CRect(), dividers[1], dividers[2]};
    EXPECT_FLOAT_EQ(DraggedRatio(1, twoColumns, 310 - 20, h, ratios, 10), 0.5f - 20.0f / h);
}

TEST(BuildPanelLayout, PopupMenuByThePointersPlace)
{
    const CRect layers(10, 10, 110, 200), colours(10, 300, 110, 400);
    EXPECT_EQ(BuildPaneMenuAt(CPoint{50, 50}, layers, colours), 348u);
    EXPECT_EQ(BuildPaneMenuAt(CPoint{50, 350}, layers, colours), 349u);
    EXPECT_EQ(BuildPaneMenuAt(CPoint{50, 250}, layers, colours), 347u);
    EXPECT_EQ(BuildPaneMenuAt(CPoint{110, 50}, layers, colours), 347u) << "the right edge lies outside";
}

TEST(BuildPanelLayout, GridNameColumn)
{
    EXPECT_DOUBLE_EQ(NameColumnShare(6), 0.40);
    EXPECT_DOUBLE_EQ(NameColumnShare(12), 0.64);
    EXPECT_DOUBLE_EQ(NameColumnShare(13), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(NameColumnShare(5), 2.0 / 3.0);
    EXPECT_EQ(ResizedNameColumn(0, 0, 300, NameColumnShare(9)), 156);
    EXPECT_EQ(ResizedNameColumn(100, 300, 600, NameColumnShare(9)), 200);
    EXPECT_EQ(ResizedNameColumn(100, 0, 600, NameColumnShare(9)), 312) << "no previous width: the share";
}
