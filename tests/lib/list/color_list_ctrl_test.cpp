// The colour-table list over a recording table: tile and cell rules,
// filling, clicks in both modes, tooltips and the table commands.
#include "lib/list/color_list_ctrl.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "main/celvane_app.h"
#include "platform/afx/support/afx_fixture.h"
#include "support/recording_cmd_ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHoverEvent>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Kestrova {
namespace {

using C = SIMD::Bgr24u;

// A table of rows in memory that records the edit boundaries.
struct Table : ColorListCtrl::Interface {
    // A row whose source is C::none() counts as empty, and new colours may be put into it.
    struct Row {
        C source = C::none();
        C destination = C::none();
        bool checked = true;
        bool hasCheck = true;
        int id = 0; // follows the row through moves
    };
    std::vector<Row> rows;
    // Switches the table between one and two colours a row. It drives both the tile divisor and
    // the presence of a destination colour, so tests call FitTileSize after changing it.
    bool two = false;
    bool editable = true;
    // Makes both colour setters fail without touching the row, which lets a test reach the list's
    // handling of a refused colour.
    bool refuse = false;
    // Holds one entry for each NotifyEdit: false before a change, true after it. A lone false
    // means an edit was begun but nothing changed.
    std::vector<bool> edits;

    QString GetTableTitle() const override { return QStringLiteral("表"); }
    int GetTileDivisor() const override { return two ? 1 : 2; }
    bool IsEditable() const override { return editable; }
    bool CanReorder() const override { return true; }
    bool CanSwapRows(const int&, const int&) const override { return true; }
    bool HasDestinationColor(const int&) const override { return two; }
    int GetRowCount() const override { return int(rows.size()); }
    bool HasCheckBox(const int& row) const override { return rows[std::size_t(row)].hasCheck; }
    bool IsChecked(const int& row) const override { return rows[std::size_t(row)].checked; }
    int FindSourceColor(const C& c) const override
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].source == c)
                return int(i);
        return -1;
    }
    C GetSourceColor(const int& row) const override { return rows[std::size_t(row)].source; }
    C GetDestinationColor(const int& row) const override { return rows[std::size_t(row)].destination; }
    void SetChecked(const int& row, const bool& state) override { rows[std::size_t(row)].checked = state; }
    bool SetSourceColor(const int& row, const C& c) override
    {
        if (refuse)
            return false;
        rows[std::size_t(row)].source = c;
        return true;
    }
    bool SetDestinationColor(const int& row, const C& c) override
    {
        if (refuse)
            return false;
        rows[std::size_t(row)].destination = c;
        return true;
    }
    // Swaps whole rows, so the id travels with its colours and ids() shows the order that moves
    // leave behind.
    bool SwapRows(const int& a, const int& b) override
    {
        std::swap(rows[std::size_t(a)], rows[std::size_t(b)]);
        return true;
    }
    int AddRowWithColor(const C& c, const bool& checked) override
    {
        // The id is taken before the row goes in, so with 7 rows the new one gets id 7, which is
        // also the index returned.
        rows.push_back({c, C::none(), checked, true, int(rows.size())});
        return int(rows.size()) - 1;
    }
    void AppendRows(const int& count) override
    {
        // Ids from 100 up tell appended rows from the fixture's 0 to 6 and from an inserted row's
        // 99. The first row appended to 7 gets 107.
        for (int i = 0; i < count; ++i)
            rows.push_back({C::none(), C::none(), true, true, 100 + int(rows.size())});
    }
    void InsertRow(const int& row) override
    {
        rows.insert(rows.begin() + row, Row{C::none(), C::none(), true, true, 99});
    }
    void DeleteRow(const int& row) override { rows.erase(rows.begin() + row); }
    void NotifyEdit(const bool& after) override { edits.push_back(after); }

    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const Row& r : rows)
            out.push_back(r.id);
        return out;
    }
};

// A window that keeps the messages posted to it (the main window here).
struct Recorder : CWnd {
    Recorder()
    {
        CreateEx(new QWidget, nullptr, 0);
        widget()->resize(520, 300);
    }
    // Keeps the colour packed in wParam of message 1594 and hands this and other messages on to
    // CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        if (message == 1594)
            picked.push_back(C(std::uint32_t(wParam)));
        return CWnd::WindowProc(message, wParam, lParam, payload);
    }
    std::vector<C> picked;
};

TEST(ColorListRules, TileSizes)
{
    // The width grows with the scale: 238 * 1.5 = 357.
    EXPECT_EQ(ColorBaseTileWidth(9, 1.0f), 238);
    EXPECT_EQ(ColorBaseTileWidth(9, 1.5f), 357);
    // Of 500 pixels 17 are set aside, leaving 483. Two tiles of 238 fit, and sharing out the rest
    // gives 483 / 2 = 241. Divisor 2 allows four tiles, 483 / 4 = 120. With 100 pixels not even
    // one base tile fits, so a single tile takes the remaining 83.
    EXPECT_EQ(ColorTileWidth(500, 17, 238, 1), 241) << "two tiles a line";
    EXPECT_EQ(ColorTileWidth(500, 17, 238, 2), 120) << "four tiles a line";
    EXPECT_EQ(ColorTileWidth(100, 17, 238, 1), 83) << "one tile at least";
    EXPECT_EQ(ColorTileHeight(16, 16, 2, 0), 28);
    EXPECT_EQ(ColorTileHeight(16, 16, 2, 1), 29);
    const ColorTileCells c = ColorTileCells::of(241, 28, 16, 2, 16, 14);
    EXPECT_EQ(c.check, CRect(2, 6, 18, 22));
    EXPECT_EQ(c.colour, CRect(22, 4, 237, 24));
    // The colour cell runs from 22 to 237, 215 wide. Taking off 16 for the arrow, halving to 99
    // and taking off 4 leaves 95 for the source.
    EXPECT_EQ(c.source.right - c.source.left, (215 - 16) / 2 - 4);
    EXPECT_EQ(c.destination.right, 237);
    EXPECT_EQ(c.arrow.top, 4 + 3);
}

TEST(ColorListRules, CellTextsAndContrast)
{
    // A given text wins over the numbers or N/A, whether or not there is a colour.
    EXPECT_EQ(GetCellText(C::none(), QString()), "N/A");
    EXPECT_EQ(GetCellText(C::none(), QStringLiteral("透明")), QStringLiteral("透明"));
    EXPECT_EQ(GetCellText(C::fromRgb(200, 100, 50), QString()), "200,100,50");
    EXPECT_EQ(GetCellText(C::fromRgb(200, 100, 50), QStringLiteral("肌")), QStringLiteral("肌"));
    // Yellow and pure red both have a channel at 255 but need different text colours, so the
    // choice cannot rest on the largest channel alone.
    EXPECT_EQ(GetContrastTextColor(C::fromRgb(255, 255, 0)), QColor(0, 0, 0));
    EXPECT_EQ(GetContrastTextColor(C::fromRgb(255, 0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(GetContrastTextColor(C::fromRgb(40, 40, 40)), QColor(255, 255, 255));
}

// Hosts a list of seven rows in a recording main window. The table is declared before the list,
// which holds a pointer to it, so the table is destroyed after the list.
struct ColorList : ::testing::Test {
    Recorder host;
    Table table;
    ColorListCtrl list{&table};
    std::vector<QString> boxes;
    AfxMessageBoxHook before;
    CWnd* mainBefore = nullptr;
    // Read when the fixture is built, before a test can change the drawing colour, and put back by
    // TearDown because the option is global.
    SIMD::Bgr24u drawing = Property::theProp.toolOptions.select.get();

    // Order matters: the main window and message hook are in place before the list exists, and the
    // list has its final width before tiles are fitted to it. Painting comes last, because clicks
    // find no cells until the tiles have been drawn.
    void SetUp() override
    {
        mainBefore = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &host;
        // Message boxes are recorded and answered with IDOK at once; a real one would block the
        // test.
        before = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        // Sources run from (10, 20, 30) to (16, 20, 30), so the red value minus 10 names the row.
        // Rows with an even index start checked.
        for (int i = 0; i < 7; ++i)
            table.rows.push_back({C::fromRgb(std::uint8_t(10 + i), 20, 30), C::fromRgb(1, 2, 3), i % 2 == 0, true, i});
        ASSERT_TRUE(list.Create(&host, 3199, 0));
        list.widget()->setGeometry(0, 0, 500, 280);
        host.widget()->show();
        list.FitTileSize();
        list.Reload({});
        paint();
    }
    // Puts back the global drawing colour, hook and main window, so no later test is left with
    // pointers into this fixture.
    void TearDown() override
    {
        Property::theProp.toolOptions.setSelect(drawing);
        AfxSetMessageBoxHook(before);
        AfxGetApp()->m_pMainWnd = mainBefore;
        list.DestroyWindow();
    }
    // Grabbing renders the widget at once, with no wait for a paint event, and so makes the list
    // draw its tiles.
    void paint() { list.widget()->grab(); }
    // Clears the state of each item first, so the selection afterwards is exactly the given rows
    // and none left from an earlier step.
    void select(std::initializer_list<int> rows)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int r : rows)
            list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // A viewport point inside a cell of an item's tile.
    QPoint at(int item, const CRect& cell) const
    {
        // Cells are relative to their tile. A check cell starting at (2, 6) gives the point (5, 9)
        // from the tile's corner, 3 pixels inside the cell's edges.
        const QRect tile = list.view()->visualRect(list.view()->model()->index(item, 0));
        return tile.topLeft() + QPoint(cell.left + 3, cell.top + 3);
    }
    std::set<std::int32_t> selected() const { return list.CollectSelectedItemData(); }
};

TEST_F(ColorList, FillsAndGrabs)
{
    EXPECT_EQ(list.GetItemCount(), 7);
    EXPECT_EQ(list.GetTileSize(), QSize(list.tileWidth, list.tileHeight));
    EXPECT_TRUE(list.geometryReady);
    table.two = true;
    // A row without a destination in a two-colour table makes the grab below draw the empty cell
    // as well.
    table.rows[1].destination = C::none();
    list.FitTileSize();
    list.Reload({{2, LVIS_SELECTED}});
    EXPECT_EQ(selected(), (std::set<std::int32_t>{2}));
    const QRect first = list.view()->visualRect(list.view()->model()->index(0, 0));
    const QRect second = list.view()->visualRect(list.view()->model()->index(1, 0));
    EXPECT_EQ(second.top(), first.top()) << "two tiles a line";
    EXPECT_EQ(first.size(), QSize(list.tileWidth, list.tileHeight));
    const QImage image = list.widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-color-grabs"));
    QDir().mkpath(out);
    image.save(QDir(out).filePath(QStringLiteral("color_list.png")));
    std::set<QRgb> colours;
    // Sampling every second pixel both ways is enough here: more than 8 different colours means
    // tiles were drawn and not just a background.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
    const QPoint source = at(0, list.cells.source);
    EXPECT_EQ(image.pixel(source.x() + 1, source.y()), qRgb(10, 20, 30));
    // A table that says it is empty lists nothing.
    struct Empty : Table {
        bool IsEmpty() const override { return true; }
    } empty;
    empty.rows = table.rows;
    list.dataInterface = &empty;
    list.Reload({});
    EXPECT_EQ(list.GetItemCount(), 0);
    // With no table behind it the list must refuse clicks and come up empty on a reload, not fail.
    list.dataInterface = nullptr;
    EXPECT_FALSE(list.ClickAt({5, 5}));
    list.Reload({});
    EXPECT_EQ(list.GetItemCount(), 0);
}

// The tiles' states round their cells: under the plain looks a hot tile is
// framed in the text colour, a selected one filled with the highlight; in
// the theme the style's panel shows instead of the frame.
TEST_F(ColorList, TilesDrawTheirStates)
{
    Property::FrameSection& looks = Property::frameSettings();
    // The window style is a global setting, so it is kept here and restored at the end.
    const std::int32_t styleBefore = looks.windowStyle.get();
    QWidget* viewport = list.view()->viewport();
    const QPalette& pal = viewport->palette();
    const QRgb frame = pal.color(QPalette::Active, QPalette::Text).rgb();
    const QRgb highlight = pal.color(QPalette::Active, QPalette::Highlight).rgb();
    auto tile = [&](int item) { return list.view()->visualRect(list.view()->model()->index(item, 0)); };
    // Grabs the viewport anew on each call, so the pixel shows the state at that moment. Inset 0
    // reads the outermost edge where a frame lies, inset 1 the fill just inside it.
    auto corner = [&](int item, int inset) {
        return viewport->grab().toImage().pixel(tile(item).topLeft() + QPoint(inset, inset));
    };
    looks.windowStyle.set(0);
    select({});
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED); // no focus frame over the edge
    EXPECT_NE(corner(1, 0), frame) << "no state: no frame";
    EXPECT_EQ(corner(2, 0), frame);
    EXPECT_EQ(corner(2, 1), highlight) << "selected: the highlight round the cells";
    // The hover move is built by hand, so the test does not depend on where the real pointer is.
    QHoverEvent move(QEvent::HoverMove, QPointF(tile(1).center()), QPointF(viewport->mapToGlobal(tile(1).center())),
                     QPointF(-1, -1));
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(corner(1, 0), frame) << "hot: framed";
    EXPECT_NE(corner(1, 1), highlight) << "hot: not filled";
    // sendEvent delivers the move whether or not the widget asked for hover events, so the
    // attribute Qt needs for real ones is checked separately.
    EXPECT_TRUE(viewport->testAttribute(Qt::WA_Hover)) << "the list hears hover moves";
    list.widget()->setEnabled(false);
    // Item 3 is neither selected nor hovered over, so its frame can come only from the list being
    // disabled.
    EXPECT_EQ(corner(3, 0), frame) << "a disabled list's tiles are in a state";
    list.widget()->setEnabled(true);

    // Tile 2 is still selected, so under the plain looks its edge would show the frame again.
    looks.windowStyle.set(2);
    EXPECT_NE(corner(2, 0), frame) << "the theme's panel, no plain frame";
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-color-grabs"));
    QDir().mkpath(out);
    for (const int style : {0, 2}) {
        looks.windowStyle.set(style);
        list.widget()->grab().save(QDir(out).filePath(QStringLiteral("color_list_states_style%1.png").arg(style)));
    }
    looks.windowStyle.set(styleBefore);
}

TEST_F(ColorList, ClicksInNormalMode)
{
    select({1});
    list.ClickAt(at(1, list.cells.colour));
    // The colour is posted, not sent, so the host sees it once the event loop has run.
    AfxTest::runFor(5);
    EXPECT_EQ(host.picked, std::vector<C>{C::fromRgb(11, 20, 30)});
    // Reserved and flag colours change nothing.
    table.rows[1].source = C::fromRgb(255, 0, 255);
    table.rows[2].source = C::none();
    host.picked.clear();
    EXPECT_FALSE(list.ClickAt(at(1, list.cells.colour)));
    select({2});
    EXPECT_FALSE(list.ClickAt(at(2, list.cells.colour)));
    // The loop runs again so that a message posted by mistake would arrive before the check.
    AfxTest::runFor(5);
    EXPECT_TRUE(host.picked.empty());
    // The check box toggles inside one edit.
    EXPECT_TRUE(list.ClickAt(at(2, list.cells.check)));
    EXPECT_FALSE(table.rows[2].checked);
    EXPECT_EQ(table.edits, (std::vector<bool>{false, true}));
    // Two selected items, or no drawn tile yet: nothing.
    select({1, 2});
    EXPECT_FALSE(list.ClickAt(at(2, list.cells.check)));
    select({2});
    // Fitting the tiles anew discards the drawn cells until the next paint, so the same click now
    // finds nothing.
    list.FitTileSize();
    EXPECT_FALSE(list.ClickAt(at(2, list.cells.check)));
    // Still the two entries of the earlier toggle: neither ignored click began an edit.
    EXPECT_EQ(table.edits.size(), 2u);
}

TEST_F(ColorList, ClicksInBucketMode)
{
    // Two-colour rows change the tile width and the cells, so the tiles are fitted and painted
    // again before clicking.
    table.two = true;
    list.FitTileSize();
    paint();
    list.OnChangeColorBucket();
    EXPECT_TRUE(list.itemCursor.has_value());
    auto& options = Property::theProp.toolOptions;
    // The drawing colour is another row's: that row is selected, 6374.
    options.setSelect(C::fromRgb(14, 20, 30));
    select({1});
    EXPECT_FALSE(list.ClickAt(at(1, list.cells.source)));
    EXPECT_EQ(boxes, std::vector<QString>{AfxLoadString(6374)});
    // Row 4 joins the selection and row 1 stays in it. Clicks need a single selected item, hence
    // the select calls that follow.
    EXPECT_EQ(selected(), (std::set<std::int32_t>{1, 4}));
    // This row's own colour: nothing.
    select({4});
    EXPECT_FALSE(list.ClickAt(at(4, list.cells.source)));
    // A new colour: written; refused: 6399.
    options.setSelect(C::fromRgb(90, 91, 92));
    EXPECT_TRUE(list.ClickAt(at(4, list.cells.source)));
    EXPECT_EQ(table.rows[4].source, C::fromRgb(90, 91, 92));
    table.refuse = true;
    options.setSelect(C::fromRgb(93, 91, 92));
    EXPECT_FALSE(list.ClickAt(at(4, list.cells.destination)));
    EXPECT_EQ(boxes.back(), AfxLoadString(6399));
    table.refuse = false;
    // The destination of a black source, or the same colour: nothing.
    table.rows[4].source = C::fromRgb(0, 0, 0);
    // The drawing colour (93, 91, 92) differs from the destination (1, 2, 3), so the black source
    // alone can be the reason for the refusal.
    EXPECT_FALSE(list.ClickAt(at(4, list.cells.destination)));
    table.rows[4].source = C::fromRgb(1, 1, 1);
    // Row 4's destination is still (1, 2, 3) from SetUp, because the refused write left it alone.
    // The drawing colour now equals it.
    options.setSelect(C::fromRgb(1, 2, 3));
    EXPECT_FALSE(list.ClickAt(at(4, list.cells.destination)));
    options.setSelect(C::fromRgb(5, 6, 7));
    EXPECT_TRUE(list.ClickAt(at(4, list.cells.destination)));
    EXPECT_EQ(table.rows[4].destination, C::fromRgb(5, 6, 7));
}

TEST_F(ColorList, Tooltips)
{
    QString text;
    // The hit test returns the item's index and fills in the text; -1 means there is no tooltip at
    // that point.
    EXPECT_EQ(list.OnToolHitTest(at(0, list.cells.colour), &text), 0);
    EXPECT_EQ(text, "10,20,30");
    table.rows[0].source = C::none();
    EXPECT_EQ(list.OnToolHitTest(at(0, list.cells.colour), &text), 0);
    EXPECT_EQ(text, "N/A");
    // Black counts as a colour without a tooltip, unlike C::none(), which shows N/A.
    table.rows[0].source = C::fromRgb(0, 0, 0);
    EXPECT_EQ(list.OnToolHitTest(at(0, list.cells.colour), &text), -1);
    EXPECT_EQ(list.OnToolHitTest(at(0, list.cells.check), &text), -1);
}

TEST_F(ColorList, MovesKeepTheBlockInOrder)
{
    select({2, 5});
    list.OnMoveTableUp();
    // Rows 2 and 5 close up into one block, and row 1, the one just above the first of them, ends
    // up below it. Their order is kept and the selection follows to positions 1 and 2.
    EXPECT_EQ(table.ids(), (std::vector<int>{0, 2, 5, 1, 3, 4, 6}));
    EXPECT_EQ(selected(), (std::set<std::int32_t>{1, 2}));
    // Numbers the rows by position again, so the next expected order can be read from 0 to 6.
    for (auto& r : table.rows)
        r.id = int(&r - table.rows.data());
    list.Reload({{1, LVIS_SELECTED}, {4, LVIS_SELECTED}});
    list.OnMoveTableDown();
    // Downwards the block gathers behind row 5, the one after the last selected row. Rows 1 and 4
    // land at positions 4 and 5.
    EXPECT_EQ(table.ids(), (std::vector<int>{0, 2, 3, 5, 1, 4, 6}));
    EXPECT_EQ(selected(), (std::set<std::int32_t>{4, 5}));
    list.Reload({{0, LVIS_SELECTED}});
    list.OnMoveTableUp();
    EXPECT_EQ(table.rows[0].id, 0) << "the top block stays";
    Kestrova::Test::RecordingUI ui;
    // With the last row selected there is nowhere to go down, so that command is disabled while
    // moving up stays enabled.
    list.Reload({{6, LVIS_SELECTED}});
    list.OnUpdateMoveTableDown(&ui);
    EXPECT_FALSE(ui.enabled);
    list.OnUpdateMoveTableUp(&ui);
    EXPECT_TRUE(ui.enabled);
}

TEST_F(ColorList, AddDeleteAndCheck)
{
    // Nothing is selected yet, so the new row goes to the end, at index 7, and becomes the
    // selection.
    list.OnAddTable();
    EXPECT_EQ(table.rows.size(), 8u);
    EXPECT_EQ(selected(), (std::set<std::int32_t>{7}));
    list.Reload({{3, LVIS_SELECTED}});
    // With row 3 selected the new row is inserted in its place and pushes it down; id 99 shows
    // that InsertRow was used, not AppendRows.
    list.OnAddTable();
    EXPECT_EQ(table.rows[3].id, 99);
    EXPECT_EQ(selected(), (std::set<std::int32_t>{3}));
    list.Reload({{1, LVIS_SELECTED}, {4, LVIS_SELECTED}});
    // Before this the ids are 0, 1, 2, 99, 3, 4, 5, 6, 107, so indices 1 and 4 are ids 1 and 3.
    // Deleting index 1 first without adjusting the other would remove id 4 instead.
    list.OnDeleteSelectedTables();
    EXPECT_EQ(table.ids(), (std::vector<int>{0, 2, 99, 4, 5, 6, 107}));
    // Only checked rows selected: nothing to do, no "after".
    list.Reload({{0, LVIS_SELECTED}});
    table.edits.clear();
    EXPECT_FALSE(list.SetCheckOfSelection(true));
    EXPECT_EQ(table.edits, std::vector<bool>{false});
    EXPECT_TRUE(list.SetCheckOfSelection(false));
    EXPECT_FALSE(table.rows[0].checked);
}

TEST_F(ColorList, PickedAndTakenColours)
{
    // A colour of the table toggles its check and selects its row.
    EXPECT_TRUE(list.OnPickedColor(C::fromRgb(12, 20, 30)));
    EXPECT_FALSE(table.rows[2].checked);
    EXPECT_EQ(selected(), (std::set<std::int32_t>{2}));
    // Without a check box there is nothing to toggle, and the call reports false.
    table.rows[2].hasCheck = false;
    EXPECT_FALSE(list.OnPickedColor(C::fromRgb(12, 20, 30)));
    // An empty row takes a new colour, else a row is appended.
    table.rows[5].source = C::none();
    EXPECT_TRUE(list.OnPickedColor(C::fromRgb(70, 70, 70)));
    EXPECT_EQ(table.rows[5].source, C::fromRgb(70, 70, 70));
    // Row 5 has just been filled and no other row is empty, so this colour needs a new row at
    // index 7.
    EXPECT_TRUE(list.OnPickedColor(C::fromRgb(71, 70, 70)));
    EXPECT_EQ(table.rows.size(), 8u);
    EXPECT_EQ(selected(), (std::set<std::int32_t>{7}));
    // A refused colour leaves no appended row behind.
    table.refuse = true;
    EXPECT_FALSE(list.OnPickedColor(C::fromRgb(72, 70, 70)));
    EXPECT_EQ(table.rows.size(), 8u);
    table.refuse = false;

    // Rows 4 and 6 empty, row 4 selected: the first two new colours fill
    // them unchecked, the rest are appended; known colours are selected.
    table.rows.resize(7);
    table.rows[4].source = C::none();
    table.rows[6].source = C::none();
    list.Reload({{4, LVIS_SELECTED}});
    EXPECT_TRUE(
        list.TakeColors({C::fromRgb(10, 20, 30), C::fromRgb(80, 0, 0), C::fromRgb(81, 0, 0), C::fromRgb(82, 0, 0)}));
    EXPECT_EQ(table.rows[4].source, C::fromRgb(80, 0, 0));
    // Row 4 had been checked since SetUp, so a cleared box shows that filling it removes the
    // check.
    EXPECT_FALSE(table.rows[4].checked);
    EXPECT_EQ(table.rows[6].source, C::fromRgb(81, 0, 0));
    EXPECT_EQ(table.rows[7].source, C::fromRgb(82, 0, 0));
    // Row 0 already had the first colour, rows 4 and 6 were filled and row 7 was appended, so all
    // four given colours end up selected.
    EXPECT_EQ(selected(), (std::set<std::int32_t>{0, 4, 6, 7}));
    // No active paint view: the table's title before 6379.
    boxes.clear();
    EXPECT_FALSE(list.OnTakeColorsFromPaintView());
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("表") + AfxLoadString(6379)});
}

} // namespace
} // namespace Kestrova
