/*
 * Checks the colour list window from its arithmetic up to its pixels. The first tests feed plain
 * numbers to the free functions for sizes, name order and the frames around runs. The others open
 * a window over the fixture's file, change the shared list, the selection or the global look
 * settings, and then read back the rows, the painted image, the posted picks or the saved file. A
 * change made directly in the list's data shows after a refill, and the look settings are put back
 * at the end of the test that sets them.
 */
#include "pane/dockable/palette/colordatawnd.h"

#include "colordatawnd_fixture.h"

#include "pane/dockable/palette/colordatas.h"

#include "afx/app/winapp.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

using namespace Kestrova;
using namespace PaletteTest;

namespace {

TEST(ColorDataRules, SizesAndOrders)
{
    const ColorDataMetrics m = ColorDataMetrics::make(9, 1.0f, 1.0f);
    EXPECT_EQ(m.wideThreshold, 238);
    EXPECT_EQ(m.baseItemSize, QSize(48, 24));
    EXPECT_EQ(m.narrowItemWidth, 24);
    EXPECT_EQ(m.rowHeight, 24);
    EXPECT_EQ(m.sliderHalfWidth, 60);
    EXPECT_EQ(m.gap, 4);
    // Scales of 1.5 and 1.25 act on different sizes: the threshold follows the first, 238 * 1.5 =
    // 357, and the row height the second, 24 * 1.25 = 30.
    EXPECT_EQ(ColorDataMetrics::make(9, 1.5f, 1.25f).wideThreshold, 357);
    EXPECT_EQ(ColorDataMetrics::make(9, 1.5f, 1.25f).rowHeight, 30);
    EXPECT_FALSE(IsWideColorLayout(476, 238)) << "exactly twice the threshold is narrow";
    EXPECT_TRUE(IsWideColorLayout(477, 238));
    EXPECT_EQ(ColorDataItemSize(m, 1), QSize(24, 24));
    EXPECT_EQ(ColorDataItemSize(m, 2), QSize(24, 32));
    // Mode 0 has the text beside the item: 48, then 50 percent of the 50 wide text, then the gap.
    // Mode 1 has it below: height 24 + 14 = 38, width 50 plus twice the gap, 58. With 20 percent
    // of a 10 wide text that is 2 + 8 = 10, and the item's 24 wins.
    EXPECT_EQ(ColorDataTileSize(0, QSize(48, 24), QSize(50, 14), 50, 4), QSize(48 + 25 + 4, 24));
    EXPECT_EQ(ColorDataTileSize(1, QSize(24, 24), QSize(50, 14), 100, 4), QSize(58, 38));
    EXPECT_EQ(ColorDataTileSize(1, QSize(24, 24), QSize(10, 14), 20, 4), QSize(24, 38)) << "never below the item";
    // 24 + 2 * 4 + 50 percent of 100 = 82. In the next line the low 16 bits of 0x20000 are zero,
    // so the text adds nothing and 24 + 8 = 32 is left.
    EXPECT_EQ(ColorDataColumnWidth(24, 4, 100, 50), 82);
    EXPECT_EQ(ColorDataColumnWidth(24, 4, 0x20000, 100), 32) << "a 16-bit value";
    // Top and bottom keys, a drag and the line keys.
    EXPECT_EQ(ColorDataSliderPosition(6, 0, 10), 4);
    EXPECT_EQ(ColorDataSliderPosition(7, 0, 10), 20);
    EXPECT_EQ(ColorDataSliderPosition(5, 13, 10), 13);
    EXPECT_EQ(ColorDataSliderPosition(0, 13, 10), 10);
    EXPECT_EQ(CompareColorNames("abc", "ABC", 0), 0) << "letter case is ignored";
    EXPECT_LT(CompareColorNames("a", "B", 0), 0);
    EXPECT_GT(CompareColorNames("a", "B", 1), 0);
    EXPECT_EQ(CompareColorNames("a", "B", 2), 0);
}

TEST(ColorDataRules, NameKeyRunsJoinNeighbours)
{
    const std::uint16_t a = 1, b = 2;
    struct Case {
        const std::uint16_t* previous;
        const std::uint16_t* next;
        int top, bottom;
    };
    const Case cases[] = {
        {nullptr, nullptr, 2, 2}, // alone: a closed frame
        {nullptr, &a, 2, 0},      // first of a run
        {&a, &a, 0, 0},           // inside a run
        {&a, &b, 0, 2},           // last of a run
        {&b, &b, 2, 2},           // between other keys
    };
    for (const Case& c : cases) {
        // Half the gap of 4 goes to each end of a run, so entries of two different runs lie 2 + 2
        // = 4 apart, and neighbours in one run touch. The neighbours are compared by key value
        // with this entry, not with each other, and null means there is none.
        const ColorRunGaps g = ColorDataRunGaps(c.previous, a, c.next, 4);
        EXPECT_EQ(g.top, c.top);
        EXPECT_EQ(g.bottom, c.bottom);
    }
}

// The tiles fit the widest name after a rename and after a font change,
// though the names' measures are kept between refills.
TEST_F(ColorDataWndTest, TilesFollowRenamesAndTheFont)
{
    Host host;
    ColorDataAccess access(registry);
    auto w = make(access, host);
    const int before = w->items().GetTileSize().width();
    // Written straight into the data, past the commands, so the window learns of it from the
    // explicit refill.
    access.current().GetGroup(0).entries[0].name = QStringLiteral("a much longer name for the skin");
    w->RefillKeepingSelection();
    const int renamed = w->items().GetTileSize().width();
    EXPECT_GT(renamed, before);
    QWidget* list = w->items().widget();
    QFont larger = list->font();
    larger.setPointSize(larger.pointSize() * 2);
    list->setFont(larger);
    w->RefillKeepingSelection();
    EXPECT_GT(w->items().GetTileSize().width(), renamed) << "measured again in the new font";
}

// One item painted through the list's delegate in a given state over a
// marker colour: in a state the swatch keeps off the item's edge, which
// shows the state's looks (the plain ones: a frame in the text colour, the
// highlight under a selected item; the theme's: the style's item panel).
TEST_F(ColorDataWndTest, ItemsDrawTheirStates)
{
    Property::FrameSection& looks = Property::frameSettings();
    // The look settings are global and are put back on the last line. The ASSERTs come before the
    // first change, so leaving early alters nothing.
    const std::int32_t styleBefore = looks.windowStyle.get();
    Host host;
    ColorDataAccess access(registry);
    host.widget()->show();
    auto w = make(access, host);
    ListCtrl& l = w->items();
    QAbstractItemView* v = l.view();
    ASSERT_NE(v, nullptr);
    int skinRow = -1;
    for (int i = 0; i < l.GetItemCount(); ++i)
        if (l.GetItemText(i, 0) == QStringLiteral("skin"))
            skinRow = i;
    ASSERT_GE(skinRow, 0);
    const QModelIndex index = v->model()->index(skinRow, 0);
    const QPalette& pal = v->viewport()->palette();
    const QRgb marker = qRgb(255, 0, 255);
    const QRgb swatch = qRgb(200, 100, 50);
    const QRgb frame = pal.color(QPalette::Active, QPalette::Text).rgb();
    const QRgb highlight = pal.color(QPalette::Active, QPalette::Highlight).rgb();
    struct Paint {
        QImage image;
        QRect rect;
    };
    // Draws one item into an image of its own. The selection is set in the list and is not put
    // into option.state, whose flags carry just the enabled and hover states; the delegate has to
    // find it from the list. The rectangle is read after SetViewMode, because the mode changes the
    // tile.
    auto paint = [&](int mode, bool selected, QStyle::State flags) {
        w->SetViewMode(mode);
        l.SetItemState(skinRow, selected ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED | LVIS_FOCUSED);
        QStyleOptionViewItem option;
        option.initFrom(v->viewport());
        option.rect = v->visualRect(index);
        option.state = flags;
        Paint p{QImage(option.rect.right() + 4, option.rect.bottom() + 4, QImage::Format_RGB32), option.rect};
        p.image.fill(marker);
        QPainter painter(&p.image);
        v->itemDelegate()->paint(&painter, option, index);
        return p;
    };
    const QStyle::State enabled = QStyle::State_Enabled;
    const QStyle::State hot = enabled | QStyle::State_MouseOver;
    auto at = [](const Paint& p, int dx, int dy) { return p.image.pixel(p.rect.left() + dx, p.rect.top() + dy); };

    looks.windowStyle.set(0); // a classic look
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const Paint plain = paint(mode, false, enabled);
        EXPECT_EQ(at(plain, 0, 0), swatch) << "no state: the swatch reaches the edge";
        const Paint over = paint(mode, false, hot);
        // The three samples run inwards along the diagonal: frame at 0, untouched background at 1,
        // swatch at 2.
        EXPECT_EQ(at(over, 0, 0), frame) << "hot: framed";
        EXPECT_EQ(at(over, 1, 1), marker) << "hot: not filled";
        EXPECT_EQ(at(over, 2, 2), swatch) << "the swatch inside the clip";
        const Paint chosen = paint(mode, true, enabled);
        EXPECT_EQ(at(chosen, 0, 0), frame);
        EXPECT_EQ(at(chosen, 1, 1), highlight) << "selected: the highlight shows round the swatch";
        const Paint off = paint(mode, false, QStyle::State_None);
        EXPECT_EQ(at(off, 0, 0), frame) << "a disabled list's items are in a state";
    }
    // View mode 2 clips only a hot item, by one pixel.
    EXPECT_EQ(at(paint(2, true, enabled), 0, 3), swatch);
    EXPECT_NE(at(paint(2, false, hot), 0, 3), swatch);

    looks.windowStyle.set(2); // a themed look
    EXPECT_EQ(at(paint(0, false, enabled), 0, 0), swatch) << "no state: nothing of the theme";
    const Paint themed = paint(0, true, enabled);
    // The panel's colours depend on the style in use, so the checks say what the pixel must not
    // be: neither bare marker nor swatch.
    EXPECT_NE(at(themed, 1, 1), marker) << "the style's panel of a selected item";
    EXPECT_NE(at(themed, 1, 1), swatch);
    EXPECT_NE(at(themed, 0, 0), frame) << "no plain frame in the theme";
    looks.highContrastScheme.set(1);
    EXPECT_EQ(at(paint(0, true, enabled), 0, 0), frame) << "a high-contrast scheme draws the plain looks";
    looks.highContrastScheme.set(0);

    // The pointer over the item makes it hot in the list's own painting.
    looks.windowStyle.set(0);
    w->SetViewMode(0);
    // The selection goes first, as a selected item is framed too and the corner would prove
    // nothing about the hover.
    l.SetItemState(skinRow, 0, LVIS_SELECTED | LVIS_FOCUSED);
    QWidget* viewport = v->viewport();
    EXPECT_TRUE(viewport->testAttribute(Qt::WA_Hover)) << "the list hears hover moves";
    const QRect tile = v->visualRect(index);
    // grab paints the viewport anew at each call, so the change shows without waiting for a
    // repaint event.
    auto grabbedCorner = [&] { return viewport->grab().toImage().pixel(tile.topLeft()); };
    EXPECT_EQ(grabbedCorner(), swatch);
    // A made-up move, from outside the viewport to the middle of the tile; the real pointer plays
    // no part.
    QHoverEvent move(QEvent::HoverMove, QPointF(tile.center()), QPointF(viewport->mapToGlobal(tile.center())),
                     QPointF(-1, -1));
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(grabbedCorner(), frame) << "hot: framed";

    const QString out = QDir::temp().filePath(QStringLiteral("celvane-palette-grabs"));
    QDir().mkpath(out);
    // Pictures for the eye; nothing is compared.
    for (const int style : {0, 2}) {
        looks.windowStyle.set(style);
        w->SetViewMode(0);
        select(*w, QStringLiteral("skin"));
        v->setFocus();
        w->widget()->grab().toImage().save(
            QDir(out).filePath(QStringLiteral("color_data_wnd_selected_style%1.png").arg(style)));
    }
    looks.windowStyle.set(styleBefore);
}

// A window that keeps the colours posted to it (the main window here).
TEST_F(ColorDataWndTest, FillsGroupsAndSortsNames)
{
    Host host;
    ColorDataAccess access(registry);
    auto w = make(access, host);
    access.current().FindOrAddGroup(QStringLiteral("Empty")); // files keep no empty groups
    w->FillGroupCombo();
    QComboBox* combo = w->combo().combo();
    ASSERT_EQ(combo->count(), 2) << "a group without entries is not listed";
    // Sorted by name, Hair comes first, yet Skin stays current: the selector's row is not the
    // group index.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Hair"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Skin"));
    EXPECT_EQ(texts(*w), (std::vector<QString>{"Blue-1", "blue-2", "skin"}));
    w->SetSortOrder(1);
    EXPECT_EQ(texts(*w), (std::vector<QString>{"skin", "blue-2", "Blue-1"}));

    // A stored group past the last one is brought into range.
    PaletteTabState state;
    state.groupIndex = 7;
    w->SetState(state);
    // Empty was added third, so 7 is cut to index 2, a group the selector does not list.
    EXPECT_EQ(w->groupIndex, 2) << "the last group, even without entries";
    EXPECT_TRUE(texts(*w).empty());
    fos::wpath_class stored;
    PaletteTabState got;
    ASSERT_TRUE(w->GetState(stored, got));
    EXPECT_EQ(stored, fos::wpath_class(path));
    EXPECT_EQ(got.groupIndex, 0) << "a group without items is stored as 0";

    // No list open: empty controls, no state, clicks do nothing.
    ColorDataAccess none(registry);
    auto empty = make(none, host, false);
    EXPECT_EQ(empty->combo().GetCount(), 0);
    EXPECT_EQ(empty->items().GetItemCount(), 0);
    EXPECT_FALSE(empty->items().itemCursor.has_value());
    EXPECT_FALSE(empty->GetState(stored, got));
    // Nothing to compare: the call has to return without a list to look in.
    empty->OnClick();
}

TEST_F(ColorDataWndTest, ClickPicksOrPaintsAndOtherWindowsFollow)
{
    Host host;
    ColorDataAccess firstAccess(registry), secondAccess(registry);
    auto first = make(firstAccess, host);
    auto second = make(secondAccess, host);
    ASSERT_EQ(&firstAccess.current(), &secondAccess.current()) << "one list per file";

    select(*first, QStringLiteral("skin"));
    first->OnClick();
    firstAccess.current().GetGroup(0).entries[1].color = rgb(0, 0, 255); // reserved, Blue-1
    select(*first, QStringLiteral("Blue-1"));
    first->OnClick(); // reserved: no pick
    first->items().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    first->OnClick(); // two selected: nothing
    // Picks are posted, not sent; without this, picked would still be empty.
    QApplication::sendPostedEvents();
    EXPECT_EQ(mainWnd.picked, (std::vector<std::uint32_t>{rgb(200, 100, 50)}));

    // Bucket mode writes the drawing colour into the file; the second
    // window refills and keeps its selection by text.
    select(*second, QStringLiteral("skin"));
    first->bucketMode = true;
    select(*first, QStringLiteral("skin"));
    first->OnClick();
    // The mask drops the top byte, which is no part of the colour. rgb(1, 2, 3) is the drawing
    // colour set in the fixture.
    EXPECT_EQ(firstAccess.current().GetGroup(0).entries[0].color & 0xFFFFFFu, rgb(1, 2, 3));
    EXPECT_EQ(second->items().GetSelectedTexts(), (std::vector<QString>{"skin"}));
    ColorData reread;
    ASSERT_TRUE(reread.LoadFrom(path));
    EXPECT_EQ(reread.GetGroup(0).entries[0].color & 0xFFFFFFu, rgb(1, 2, 3));
    EXPECT_TRUE(first->items().itemCursor.has_value());
}

TEST_F(ColorDataWndTest, LayoutsAndGrab)
{
    Host host;
    ColorDataAccess access(registry);
    host.widget()->show();
    auto w = make(access, host);
    EXPECT_EQ(w->wideLayout, 0) << "300 px is narrow";
    EXPECT_GT(w->items().widget()->y(), w->combo().widget()->y()) << "selector on its own row";
    host.widget()->resize(520, 240);
    w->widget()->resize(520, 240);
    // 520 is past twice the plain threshold of 238, which is 476, and 300 is not.
    EXPECT_EQ(w->wideLayout, 1);
    EXPECT_EQ(w->combo().widget()->y(), 0) << "one row";
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-palette-grabs"));
    QDir().mkpath(out);
    QImage image;
    // The order matters for the end: image keeps the last grab, that of mode 1, and the search for
    // the swatch reads that one.
    for (const int mode : {0, 2, 1}) {
        w->SetViewMode(mode);
        EXPECT_EQ(w->appliedViewMode, mode);
        ASSERT_EQ(w->items().GetItemCount(), 3);
        const QAbstractItemView* v = w->items().view();
        EXPECT_EQ(v->visualRect(v->model()->index(0, 0)).size(), w->items().GetTileSize()) << "item size = tile size";
        image = w->widget()->grab().toImage();
        image.save(QDir(out).filePath(QStringLiteral("color_data_wnd_%1.png").arg(mode)));
    }
    bool skin = false;
    for (int y = 0; y < image.height() && !skin; ++y)
        for (int x = 0; x < image.width() && !skin; ++x)
            skin = image.pixel(x, y) == qRgb(200, 100, 50);
    EXPECT_TRUE(skin) << "the entries are drawn as swatches";
}

} // namespace
