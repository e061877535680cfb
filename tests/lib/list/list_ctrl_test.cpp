/*
 * Runs the list control inside a shown parent window and checks the free functions that size its
 * columns and tiles and pick item states and text colours. The fixture builds parent, list and one
 * column; a test then hands a whole model to SetRows and reads the outcome back through the
 * getters, the view's geometry, grabbed pixels or the list's own state fields. Tests that need
 * finished layout or posted messages process events first. The free functions take plain values
 * and need no window, though the text colour also depends on a global window style.
 */
#include "lib/list/list_ctrl.h"

#include "common/property/frame_settings.h"
#include "platform/afx/support/afx_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTabletEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace Kestrova {
namespace {

// A list in a parent window that records the context-menu requests it gets.
struct Host : CWnd {
    // The override keeps the request here and does not call the base class. The window pointer is
    // stored as it came and is only compared later.
    void OnContextMenu(CWnd* wnd, CPoint point) override { requests.push_back({wnd, point}); }
    std::vector<std::pair<CWnd*, CPoint>> requests;
};

struct ListFixture : ::testing::Test {
    Host host;
    ListCtrl list;
    // The parent has to exist before the list is created in it. A failed Create ends SetUp with a
    // fatal failure, and googletest then skips the test body.
    void SetUp() override
    {
        host.CreateEx(new QWidget);
        host.widget()->resize(320, 240);
        ASSERT_TRUE(list.Create(&host, 3001));
        list.widget()->setGeometry(0, 0, 300, 200);
        list.InsertColumn(0, QString(), 0, 40);
        host.widget()->show();
    }
    // The list goes first, while the parent it was created in still exists.
    void TearDown() override
    {
        list.DestroyWindow();
        host.DestroyWindow();
    }
    std::vector<QString> texts() const
    {
        std::vector<QString> t;
        for (int i = 0; i < list.GetItemCount(); ++i)
            t.push_back(list.GetItemText(i, 0));
        return t;
    }
};

// Column 1 is "sub" in every row built here, even when the list has only column 0. The data is 64
// bits wide, but the selection getters return it as int32, so tests keep to small values or -1.
ListRow row(const char* text, std::uint64_t data, bool checked = true, bool shown = true)
{
    return ListRow{{QString::fromLatin1(text), QStringLiteral("sub")}, checked, data, shown};
}

TEST_F(ListFixture, RowsShownByCheckAndShownFlags)
{
    struct Case {
        const char* name;
        bool checkBoxes;
        std::vector<QString> expected;
        // Expected GetCheck per visible row. Without check boxes it is false even for "a" and "c",
        // whose rows are checked.
        std::vector<bool> checks;
    };
    const Case cases[] = {
        {"without check boxes only checked rows, and no box", false, {"a", "c"}, {false, false}},
        {"with check boxes unchecked rows too", true, {"a", "b", "c"}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetExtendedStyle(c.checkBoxes ? UINT(LVS_EX_CHECKBOXES) : 0u);
        // "b" is unchecked and "hidden" is checked but not shown, so the two flags are told apart:
        // the check decides only while there are no boxes, the shown flag in both cases.
        list.SetRows({row("a", 1), row("b", 2, false), row("c", 3), row("hidden", 4, true, false)}, false);
        EXPECT_EQ(texts(), c.expected);
        for (int i = 0; i < list.GetItemCount(); ++i)
            EXPECT_EQ(list.GetCheck(i), c.checks[std::size_t(i)]) << i;
        EXPECT_EQ(list.GetItemText(0, 1), QStringLiteral("sub"));
        // A fill has to leave both flags cleared and updates enabled again; a widget with updates
        // disabled is no longer painted by Qt.
        EXPECT_FALSE(list.filling);
        EXPECT_FALSE(list.suppressPaint);
        EXPECT_TRUE(list.widget()->updatesEnabled());
    }
}

TEST_F(ListFixture, EmptyModelEmptiesAndKeepsTheFirstFill)
{
    list.SetRows({row("a", 1)}, false);
    list.SetRows({}, false);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_FALSE(list.firstFill);

    // The fixture's list has already used up its first fill, so a new one is needed to show that
    // an empty model does not count as one.
    ListCtrl fresh;
    ASSERT_TRUE(fresh.Create(&host, 3002));
    fresh.SetRows({}, false);
    EXPECT_TRUE(fresh.firstFill);
    fresh.SetRows({row("x", 1)}, false);
    EXPECT_FALSE(fresh.firstFill);
    EXPECT_GT(fresh.vScrollWidth, 0);
    fresh.DestroyWindow();
}

TEST_F(ListFixture, SelectionKeptByTextAcrossARefill)
{
    list.SetRows({row("a", 1), row("b", 2), row("c", 3)}, false);
    list.SelectByTexts({QStringLiteral("b")});
    EXPECT_EQ(list.GetSelectedItemData(), std::vector<std::int32_t>{2});
    // New item data, and a second row with the same text.
    list.SetRows({row("b", 20), row("a", 10), row("b", 21)}, true);
    // Selection follows the text, not the data or the row index: "b" was selected with data 2, and
    // now both "b" rows are, with 20 and 21.
    EXPECT_EQ(list.GetSelectedItemData(), (std::vector<std::int32_t>{20, 21}));
    EXPECT_EQ(list.CollectSelectedItemData(), (std::set<std::int32_t>{20, 21}));
    EXPECT_EQ(list.GetSelectedTexts(), (std::vector<QString>{"b", "b"}));
    EXPECT_EQ(list.GetItemsByState(LVIS_SELECTED).size(), 2u);
    // With false as second argument the selection is dropped, although a row "b" is still in the
    // model.
    list.SetRows({row("b", 20), row("a", 10)}, false);
    EXPECT_TRUE(list.GetSelectedItemData().empty());
    // Negative item data is never selected by text.
    list.SetRows({row("a", std::uint64_t(-1)), row("a", 5)}, false);
    // The first "a" carries all bits set, which reads as -1 in int32, so only the row with data 5
    // is selected. SelectAll below has no such exception and counts both rows.
    list.SelectByTexts({QStringLiteral("a")});
    EXPECT_EQ(list.GetSelectedItemData(), std::vector<std::int32_t>{5});
    list.SelectAll();
    EXPECT_EQ(list.GetSelectedCount(), 2);
    // The indices run from high to low, so removing row 1 leaves index 0 valid. DeleteItems also
    // empties the vector it is given.
    std::vector<int> doomed{1, 0};
    list.DeleteItems(doomed);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_TRUE(doomed.empty());
}

TEST_F(ListFixture, CellToolTipsAndTheItemCursorOutsideTheCheckZone)
{
    list.InsertColumn(1, QString(), 0, 80);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    list.SetRows({ListRow{{QStringLiteral("a"), QString()}, true, 1, true}, row("b", 2)}, false);
    // The cell rectangles are read from the view next, so pending layout work has to run first.
    QApplication::processEvents();
    QAbstractItemView* v = list.view();
    const QRect first = v->visualRect(v->model()->index(0, 0));
    const QRect firstSub = v->visualRect(v->model()->index(0, 1));
    const QRect second = v->visualRect(v->model()->index(1, 1));
    EXPECT_EQ(list.ToolTipAt(first.center()), QStringLiteral("a"));
    EXPECT_TRUE(list.ToolTipAt(firstSub.center()).isEmpty()) << "an empty cell has none";
    EXPECT_EQ(list.ToolTipAt(second.center()), QStringLiteral("sub"));
    // Two pixels above the viewport's bottom lies below both rows, where there is no cell to take
    // a text from.
    EXPECT_TRUE(list.ToolTipAt(QPoint(5, v->viewport()->height() - 2)).isEmpty());
    // With a zone of width 0 the two probes below would no longer lie on either side of its edge,
    // so the test stops here.
    ASSERT_GT(list.checkZoneWidth, 0);
    EXPECT_FALSE(list.ItemCursorAt(QPoint(first.left() + 1, first.center().y())));
    // The zone is half open: left + checkZoneWidth is the first pixel that belongs to the item.
    EXPECT_TRUE(list.ItemCursorAt(QPoint(first.left() + list.checkZoneWidth, first.center().y())));
    EXPECT_FALSE(list.ItemCursorAt(QPoint(5, v->viewport()->height() - 2)));
}

TEST_F(ListFixture, ScrollingHandsTheKeyboardToTheParent)
{
    std::vector<ListRow> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(row("r", std::uint64_t(i)));
    list.SetRows(rows, false);
    host.widget()->setFocusPolicy(Qt::StrongFocus);
    // Keyboard focus goes to a widget of the active window. The view takes it before the scroll,
    // so that finding it on the parent afterwards shows a handover.
    QApplication::setActiveWindow(host.widget());
    list.view()->setFocus();
    // triggerAction emits actionTriggered as a user's page step does; setting the value directly
    // would emit only valueChanged.
    list.view()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(host.widget()->hasFocus());
    EXPECT_GT(list.view()->verticalScrollBar()->value(), 0);
}

TEST_F(ListFixture, OnePixelFrameInItsColour)
{
    list.SetRows({row("a", 1)}, false);
    // The value holds red in the lowest byte and blue in bits 16 to 23, the reverse of QRgb, so
    // 0x00FF0000 compares equal to QColor(0, 0, 255).
    list.frameColor = 0x00FF0000u; // blue
    QImage face = list.widget()->grab().toImage();
    EXPECT_EQ(QColor(face.pixel(0, 50)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(face.pixel(face.width() - 1, 50)), QColor(0, 0, 255));
    // A value with the top byte set is no colour here but selects the palette's Mid, which the
    // pixel at the left edge has to show.
    list.frameColor = 0xFF000000u; // the style's colour
    face = list.widget()->grab().toImage();
    EXPECT_EQ(face.pixel(0, 50), list.widget()->palette().color(QPalette::Mid).rgb());
}

TEST(ListFitting, ColumnsAndTiles)
{
    // Report view, three columns, client 300, scroll bar 17, kept 100, the
    // header's column 0 narrower.
    EXPECT_EQ(ListColumnWidths(100, 0, false, 60, 3, 300, 17), (std::vector<int>{100, 91, 91}));
    // Column 0 never shrinks below the header's width; the check zone adds.
    EXPECT_EQ(ListColumnWidths(100, 0, false, 150, 2, 300, 17), (std::vector<int>{150, 133}));
    // The zone of 20 counts only when the flag is true, 100 + 20 = 120. The next case passes the
    // same 20 with false and stays at 100; it also shows that a column count of 0 still yields one
    // width.
    EXPECT_EQ(ListColumnWidths(100, 20, true, 60, 1, 300, 17), std::vector<int>{120});
    EXPECT_EQ(ListColumnWidths(100, 20, false, -1, 0, 300, 17), std::vector<int>{100});
    // Tile view: kept 100 in 457 with a scroll bar of 17: four tiles of 110.
    EXPECT_EQ(ListTileSize(QSize(100, 30), 0, false, 457, 17), QSize(110, 30));
    // 50 - 17 leaves 33, less than one tile of 100, so the kept width is returned instead of
    // dividing by a count of zero.
    EXPECT_EQ(ListTileSize(QSize(100, 30), 0, false, 50, 17), QSize(100, 30)); // no whole tile fits
    // A kept width of 0 comes back unchanged; it cannot serve as a divisor for the tile count.
    EXPECT_EQ(ListTileSize(QSize(0, 30), 0, false, 457, 17), QSize(0, 30));
}

TEST(ListItemStates, TheFirstThatHolds)
{
    using S = ListItemState;
    struct Case {
        bool disabled, hot, selected, focused;
        S state;
    };
    // Focus matters only for a selected item that is not hot: it separates Selected from
    // SelectedUnfocused, and focus alone gives None.
    const Case cases[] = {
        {true, true, true, true, S::Disabled},      // disabled before all
        {false, true, true, false, S::HotSelected}, // with or without focus
        {false, true, true, true, S::HotSelected},  {false, true, false, false, S::Hot},
        {false, false, true, true, S::Selected},    {false, false, true, false, S::SelectedUnfocused},
        {false, false, false, true, S::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListItemStateOf(c.disabled, c.hot, c.selected, c.focused), c.state)
            << c.disabled << c.hot << c.selected << c.focused;
}

TEST(ListItemStates, TextColoursOfTheThemeAndOfTheClassicLooks)
{
    using S = ListItemState;
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::HighlightedText, Qt::red);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::green);
    pal.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    pal.setColor(QPalette::Active, QPalette::Text, Qt::blue);
    // Lookups that name no group now use Active, so the green expected for SelectedUnfocused can
    // only come from asking for the Inactive group.
    pal.setCurrentColorGroup(QPalette::Active);
    auto& style = Property::frameSettings().windowStyle;
    // The style is a global setting shared with other tests. The loop uses EXPECT, which does not
    // return on failure, so the restoring line at the end is reached.
    const int before = style.get();
    struct Case {
        S state;
        // Passed besides the state because the classic look goes by it alone: a disabled, selected
        // item is gray when themed but has the highlighted red in the classic look.
        bool selected;
        QColor themed, classic;
    };
    const Case cases[] = {
        {S::Selected, true, Qt::red, Qt::red},
        {S::HotSelected, true, Qt::red, Qt::red},
        {S::SelectedUnfocused, true, Qt::green, Qt::red},
        {S::Disabled, true, Qt::gray, Qt::red},
        {S::Hot, false, Qt::blue, Qt::blue},
        {S::None, false, Qt::blue, Qt::blue},
    };
    for (const Case& c : cases) {
        style.set(2);
        EXPECT_EQ(ListItemTextColor(c.state, c.selected, pal), c.themed) << int(c.state);
        style.set(0);
        EXPECT_EQ(ListItemTextColor(c.state, c.selected, pal), c.classic) << int(c.state);
    }
    style.set(before);
}

TEST_F(ListFixture, ReportColumnsFollowTheTexts)
{
    list.InsertColumn(1, QString(), 0, 40);
    list.InsertColumn(2, QString(), 0, 40);
    list.SetRows({row("short", 1), row("a much longer first text", 2)}, false);
    const int kept =
        QFontMetrics(list.view()->font()).horizontalAdvance(QStringLiteral("a much longer first text")) + 4;
    // The longest text plus 4 pixels decides, not the first row's; 40 is the width the column was
    // inserted with.
    EXPECT_EQ(list.GetColumnWidth(0), std::max(kept, 40));

    // The remembered widths follow the list's font.
    QFont larger = list.view()->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list.view()->setFont(larger);
    // The texts are the same as before, so a width remembered for the old font would give the old,
    // smaller result.
    list.SetRows({row("short", 1), row("a much longer first text", 2)}, false);
    EXPECT_EQ(list.GetColumnWidth(0),
              QFontMetrics(larger).horizontalAdvance(QStringLiteral("a much longer first text")) + 4);
}

TEST_F(ListFixture, PenBarrelTapSelectsTheRowAndAsksTheOwner)
{
    AfxTest::ThreadScope scope; // the pen reaches windows as pointer messages
    list.SetRows({row("a", 1), row("b", 2), row("c", 3)}, false);
    // Selection starts on "a", so finding data 2 after the press proves that the press itself
    // moved it.
    list.SelectByTexts({QStringLiteral("a")});
    list.SetOwner(&host);
    QApplication::processEvents();
    QAbstractItemView* v = list.view();
    const QRect second = v->visualRect(v->model()->index(1, 0));
    // The event is sent to the list's outer widget, not to the viewport, so the point is mapped
    // into that widget's coordinates.
    const QPointF at = v->viewport()->mapTo(list.widget(), second.center());
    QPointingDevice pen(QStringLiteral("pen"), 77, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    // The button argument is the one that changed, the barrel's right button; buttons is what is
    // held afterwards: tip and barrel on the press, nothing on the release.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QTabletEvent event(type, &pen, at, list.widget()->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::RightButton, buttons);
        event.setAccepted(false);
        QApplication::sendEvent(list.widget(), &event);
    };
    send(QEvent::TabletPress, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(list.penRightPending);
    EXPECT_EQ(list.GetSelectedItemData(), std::vector<std::int32_t>{2});
    send(QEvent::TabletRelease, Qt::NoButton);
    EXPECT_FALSE(list.penRightPending);
    EXPECT_TRUE(host.requests.empty()) << "posted, not sent";
    QApplication::processEvents();
    ASSERT_EQ(host.requests.size(), 1u);
    // The request names the list itself as its window, not the inner view, and carries the pen's
    // position in screen coordinates.
    EXPECT_EQ(host.requests[0].first, &list);
    const QPoint screen = list.widget()->mapToGlobal(at.toPoint());
    EXPECT_EQ(host.requests[0].second, (CPoint{screen.x(), screen.y()}));
    list.SetOwner(nullptr);
}

} // namespace
} // namespace Kestrova
