#include "pane/dockable/wnd/row_layout.h"

#include "afx/wnd/wnd.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kestrova {
namespace {

// An owner window with five child windows, each counting its moves.
struct Owner {
    CWnd owner;
    std::vector<std::unique_ptr<CWnd>> children;
    QWidget* ownerWidget = new QWidget;

    explicit Owner(int count = 5)
    {
        owner.CreateEx(ownerWidget);
        ownerWidget->resize(400, 300);
        for (int i = 0; i < count; ++i) {
            auto child = std::make_unique<CWnd>();
            child->CreateEx(new QWidget(ownerWidget), &owner, UINT(100 + i));
            children.push_back(std::move(child));
        }
    }
    ~Owner()
    {
        for (auto& child : children)
            child->DestroyWindow();
        owner.DestroyWindow();
    }
    CWnd* at(int i) { return children[std::size_t(i)].get(); }
    QRect geometry(int i) { return at(i)->widget()->geometry(); }
};

LayoutRow rowOf(std::initializer_list<CWnd*> windows, std::uint32_t edge, std::uint32_t stretch, int height,
                std::array<std::int32_t, 4> widths = {}, int gap = 0, bool consume = true, std::uint32_t maxLength = 0)
{
    LayoutRow row;
    int i = 0;
    for (CWnd* w : windows)
        row.windows[std::size_t(i++)] = w;
    row.edge = edge;
    row.stretch = stretch;
    row.height = height;
    row.widths = widths;
    row.gap = gap;
    row.consume = consume;
    row.maxLength = maxLength;
    return row;
}

TEST(RowLayout, RowsOfSeveralWindows)
{
    struct Case {
        const char* name;
        int windows;
        LayoutRow::Stretch stretch;
        std::vector<QRect> expected;
    };
    const Case cases[] = {
        {"fixed from the left, the last takes the rest",
         3,
         LayoutRow::FixedFromLeft,
         {QRect(0, 0, 50, 20), QRect(54, 0, 80, 20), QRect(138, 0, 262, 20)}},
        {"the first takes the rest, fixed at the right",
         3,
         LayoutRow::FixedFromRight,
         {QRect(0, 0, 262, 20), QRect(266, 0, 50, 20), QRect(320, 0, 80, 20)}},
        {"two-window codes with three windows: as fixed at the right",
         3,
         LayoutRow::FixedThenRest,
         {QRect(0, 0, 262, 20), QRect(266, 0, 50, 20), QRect(320, 0, 80, 20)}},
        {"two from the left: both of the first width",
         2,
         LayoutRow::FixedFromLeft,
         {QRect(0, 0, 50, 20), QRect(54, 0, 50, 20)}},
        {"two at the right: both of the first width",
         2,
         LayoutRow::FixedFromRight,
         {QRect(296, 0, 50, 20), QRect(350, 0, 50, 20)}},
        {"the first fixed at the left, the second the rest",
         2,
         LayoutRow::FixedThenRest,
         {QRect(0, 0, 50, 20), QRect(54, 0, 346, 20)}},
        {"the first the rest, the second fixed at the right",
         2,
         LayoutRow::RestThenFixed,
         {QRect(0, 0, 346, 20), QRect(350, 0, 50, 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner o;
        RowLayout layout(&o.owner);
        layout.AddRow(c.windows == 3 ? rowOf({o.at(0), o.at(1), o.at(2)}, LayoutRow::Top, c.stretch, 20, {50, 80}, 4)
                                     : rowOf({o.at(0), o.at(1)}, LayoutRow::Top, c.stretch, 20, {50, 80}, 4));
        layout.SetRect(CRect(0, 0, 400, 300));
        for (int i = 0; i < c.windows; ++i)
            EXPECT_EQ(o.geometry(i), c.expected[std::size_t(i)]) << i;
    }
}

TEST(RowLayout, SharedBuildersFillTheRowsFields)
{
    Owner o;
    const LayoutRow one = singleRow(o.at(0), LayoutRow::Left, 30, 2, 40);
    EXPECT_EQ(one.windows[0], o.at(0));
    EXPECT_EQ(one.windows[1], nullptr);
    EXPECT_EQ(one.edge, LayoutRow::Left);
    EXPECT_EQ(one.height, 30);
    EXPECT_EQ(one.gap, 2);
    EXPECT_EQ(one.maxLength, 40u);
    EXPECT_TRUE(one.consume);
    EXPECT_FALSE(overlaid(one).consume);
    const LayoutRow several =
        severalRow({o.at(0), o.at(1), o.at(2)}, LayoutRow::FixedFromLeft, 20, {50, 80}, 4, LayoutRow::Bottom);
    EXPECT_EQ(several.windows[2], o.at(2));
    EXPECT_EQ(several.windows[3], nullptr);
    EXPECT_EQ(several.stretch, LayoutRow::FixedFromLeft);
    EXPECT_EQ(several.widths, (std::array<std::int32_t, 4>{50, 80, 0, 0}));
    EXPECT_EQ(several.edge, LayoutRow::Bottom);
    EXPECT_EQ(several.gap, 4);
}

TEST(RowLayout, SingleWindowsCutTheirStripsInOrder)
{
    Owner o;
    RowLayout layout(&o.owner);
    layout.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 24, {}, 2));
    layout.AddRow(rowOf({o.at(1)}, LayoutRow::Bottom, LayoutRow::FixedFromRight, 30));
    layout.AddRow(rowOf({o.at(2)}, LayoutRow::Left, LayoutRow::FixedFromRight, 40, {}, 5));
    layout.AddRow(rowOf({o.at(3), o.at(4)}, LayoutRow::Top, LayoutRow::FixedThenRest, 20, {60}, 3));
    layout.SetRect(CRect(0, 0, 400, 300));
    EXPECT_EQ(o.geometry(0), QRect(0, 0, 400, 24));
    EXPECT_EQ(o.geometry(1), QRect(0, 270, 400, 30));
    EXPECT_EQ(o.geometry(2), QRect(0, 26, 40, 244));
    EXPECT_EQ(o.geometry(3), QRect(45, 26, 60, 20));
    EXPECT_EQ(o.geometry(4), QRect(108, 26, 292, 20));
}

// A rectangle too short for its rows: each row shows whole or is hidden
// (placed empty), and a hidden row leaves its height to the rows after it
// that fit; none lies over another, and none is cut by the owner's edge.
TEST(RowLayout, RowsWithoutRoomGiveWayWhole)
{
    Owner o;
    const auto rowsIn = [&](RowLayout& layout) {
        layout.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
        layout.AddRow(rowOf({o.at(1)}, LayoutRow::Bottom, LayoutRow::FixedFromRight, 20));
        layout.AddRow(rowOf({o.at(2)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
        layout.AddRow(rowOf({o.at(3), o.at(4)}, LayoutRow::Top, LayoutRow::FixedThenRest, 10, {60}));
    };
    RowLayout inner(&o.owner);
    rowsIn(inner);
    inner.SetRect(CRect(0, 100, 400, 150));
    EXPECT_EQ(o.geometry(0), QRect(0, 100, 400, 20));
    EXPECT_EQ(o.geometry(1), QRect(0, 130, 400, 20));
    EXPECT_TRUE(o.geometry(2).isEmpty()) << "no room for the third row";
    EXPECT_EQ(o.geometry(3), QRect(0, 120, 60, 10)) << "the row after it takes the room it left";
    EXPECT_EQ(o.geometry(4), QRect(60, 120, 340, 10));
    // A bottom row never climbs over the rows above it.
    inner.Clear();
    rowsIn(inner);
    inner.SetRect(CRect(0, 100, 400, 130));
    EXPECT_EQ(o.geometry(0), QRect(0, 100, 400, 20));
    for (int i : {1, 2})
        EXPECT_TRUE(o.geometry(i).isEmpty()) << i;
    EXPECT_EQ(o.geometry(3), QRect(0, 120, 60, 10));

    // At the owner's edge as anywhere else: a row is never cut.
    RowLayout atEdge(&o.owner);
    atEdge.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
    atEdge.AddRow(rowOf({o.at(1)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
    atEdge.AddRow(rowOf({o.at(2)}, LayoutRow::Top, LayoutRow::FixedFromRight, 8));
    atEdge.SetRect(CRect(0, 270, 400, 300));
    EXPECT_EQ(o.geometry(0), QRect(0, 270, 400, 20));
    EXPECT_TRUE(o.geometry(1).isEmpty()) << "not cut by the owner's edge";
    EXPECT_EQ(o.geometry(2), QRect(0, 290, 400, 8));

    // A side strip wider than what is left gives way as well.
    RowLayout sides(&o.owner);
    sides.AddRow(rowOf({o.at(0)}, LayoutRow::Left, LayoutRow::FixedFromRight, 300));
    sides.AddRow(rowOf({o.at(1)}, LayoutRow::Right, LayoutRow::FixedFromRight, 150));
    sides.AddRow(rowOf({o.at(2)}, LayoutRow::Right, LayoutRow::FixedFromRight, 60));
    sides.SetRect(CRect(0, 0, 400, 100));
    EXPECT_EQ(o.geometry(0), QRect(0, 0, 300, 100));
    EXPECT_TRUE(o.geometry(1).isEmpty()) << "no room for its width";
    EXPECT_EQ(o.geometry(2), QRect(340, 0, 60, 100));
}

// A strip across a rectangle narrower than its least width (a bar holding a
// box of fixed width) is placed empty, as a row of several places a window
// it cannot hold, and keeps its height; at that width or wider it spans the
// rectangle, and a strip with no least width spans any width.
TEST(RowLayout, AStripNarrowerThanItsLeastWidthIsPlacedEmpty)
{
    for (const std::uint32_t edge : {LayoutRow::Top, LayoutRow::Bottom}) {
        Owner o(3);
        RowLayout layout(&o.owner);
        layout.AddRow(heldFrom(rowOf({o.at(0)}, edge, LayoutRow::FixedFromRight, 25), 95));
        layout.AddRow(rowOf({o.at(1)}, edge, LayoutRow::FixedFromRight, 20));
        layout.AddRow(rowOf({o.at(2)}, LayoutRow::Fill, LayoutRow::FixedFromRight, 0));
        const int top = edge == LayoutRow::Top;
        layout.SetRect(CRect(0, 0, 94, 200));
        EXPECT_TRUE(o.geometry(0).isEmpty()) << edge;
        EXPECT_EQ(o.geometry(1), QRect(0, top ? 25 : 155, 94, 20)) << edge << ": the strip keeps its height";
        EXPECT_EQ(o.geometry(2), QRect(0, top ? 45 : 0, 94, 155)) << edge;
        layout.SetRect(CRect(0, 0, 95, 200));
        EXPECT_EQ(o.geometry(0), QRect(0, top ? 0 : 175, 95, 25)) << edge;
    }
}

// The rows take the height in their need order (rank, then row order):
// those that fit in what the rows before them left show whole, each other
// is hidden and leaves its height to the next that fits. A fill shows only
// at its least height or more, and takes what is left.
TEST(RowLayout, RowsShowInNeedOrderWholeOrHidden)
{
    LayoutRow bar = ranked(rowOf({nullptr}, LayoutRow::Top, LayoutRow::FixedFromRight, 20), 0, true);
    LayoutRow lower = ranked(rowOf({nullptr}, LayoutRow::Bottom, LayoutRow::FixedFromRight, 30), 2);
    LayoutRow side = ranked(rowOf({nullptr}, LayoutRow::Left, LayoutRow::FixedFromRight, 40), 3);
    LayoutRow list = ranked(fillRow(nullptr, 25, 100, true), 1, true);
    const std::vector<LayoutRow> rows = {bar, lower, side, list};
    const struct {
        int height;
        std::vector<bool> shown;
    } cases[] = {
        {0, {false, false, true, false}},  // side strips take no height
        {19, {false, false, true, false}}, // the first row does not fit: the others may
        {20, {true, false, true, false}},  {44, {true, false, true, false}}, // the list's least does not fit: hidden
        {45, {true, false, true, true}},                                     // the list before the lower bar
        {74, {true, false, true, true}}, // the lower bar does not fit beside the list
        {75, {true, true, true, true}},    {500, {true, true, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownRows(rows, c.height), c.shown) << "height " << c.height;
    // Shown in need order: a later rank that fits takes the room an earlier
    // one could not use.
    const std::vector<LayoutRow> squeezed = {
        ranked(rowOf({nullptr}, LayoutRow::Top, LayoutRow::FixedFromRight, 50), 0),
        ranked(rowOf({nullptr}, LayoutRow::Top, LayoutRow::FixedFromRight, 30), 1),
        ranked(rowOf({nullptr}, LayoutRow::Top, LayoutRow::FixedFromRight, 20), 2)};
    EXPECT_EQ(ShownRows(squeezed, 45), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ShownRows(squeezed, 55), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ShownRows(squeezed, 72), (std::vector<bool>{true, false, true}));
    // The rows after a fill that takes the rest get nothing.
    EXPECT_EQ(ShownRows({list, bar}, 500), (std::vector<bool>{true, false}));

    // The three answers a column reads from the rows.
    Owner o;
    RowLayout layout(&o.owner);
    for (LayoutRow row : rows)
        layout.AddRow(row);
    EXPECT_EQ(layout.LeastHeight(), 20 + 25) << "the bar and a line of the list";
    EXPECT_EQ(layout.NeededHeight(), 20 + 30 + 100) << "every row, the list at its full height";
    EXPECT_TRUE(layout.TakesExtraHeight());
}

// Placed: the rows shown keep their row order, a fill below its least is
// placed empty, a fill placed takes the rest.
TEST(RowLayout, AFillShowsFromItsLeastAndTakesTheRest)
{
    Owner o;
    RowLayout layout(&o.owner);
    layout.AddRow(ranked(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20), 0, true));
    layout.AddRow(ranked(rowOf({o.at(1)}, LayoutRow::Bottom, LayoutRow::FixedFromRight, 30), 2));
    layout.AddRow(ranked(fillRow(o.at(2), 25), 1, true));
    const struct {
        int height;
        QRect bar, lower, list;
    } cases[] = {
        {40, QRect(0, 0, 400, 20), QRect(), QRect()},
        {60, QRect(0, 0, 400, 20), QRect(), QRect(0, 20, 400, 40)},
        {100, QRect(0, 0, 400, 20), QRect(0, 70, 400, 30), QRect(0, 20, 400, 50)},
    };
    for (const auto& c : cases) {
        layout.SetRect(CRect(0, 0, 400, c.height));
        EXPECT_EQ(o.geometry(0), c.bar) << c.height;
        EXPECT_EQ(o.geometry(1), c.lower) << c.height;
        EXPECT_EQ(o.geometry(2), c.list) << c.height;
    }
}

TEST(RowLayout, MaxLengthCentresAndCollapses)
{
    Owner o;
    RowLayout layout(&o.owner);
    layout.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20, {}, 0, true, 100));
    layout.AddRow(rowOf({o.at(1)}, LayoutRow::Top, LayoutRow::FixedFromRight, 0));     // height 0: collapsed
    layout.AddRow(rowOf({o.at(2)}, LayoutRow::Fill, LayoutRow::FixedFromRight, 0));    // fill with consume empties
    layout.AddRow(rowOf({o.at(3)}, LayoutRow::Bottom, LayoutRow::FixedFromRight, 20)); // nothing left: collapsed
    o.at(1)->widget()->setGeometry(5, 5, 10, 10);
    o.at(3)->widget()->setGeometry(5, 5, 10, 10);
    layout.SetRect(CRect(0, 0, 300, 200));
    EXPECT_EQ(o.geometry(0), QRect(100, 0, 100, 20));
    EXPECT_EQ(o.geometry(1), QRect(0, 0, 0, 0));
    EXPECT_EQ(o.geometry(2), QRect(0, 20, 300, 180));
    EXPECT_EQ(o.geometry(3), QRect(0, 0, 0, 0));
}

TEST(RowLayout, MissingWindowPlacesNothingAndKeepsTheRectangle)
{
    Owner o;
    CWnd unmade; // no window yet
    CRect r(0, 0, 400, 300);
    o.at(0)->widget()->setGeometry(1, 2, 3, 4);
    PlaceRow(rowOf({o.at(0), &unmade}, LayoutRow::Top, LayoutRow::FixedThenRest, 20, {60}), r);
    EXPECT_EQ(r, CRect(0, 0, 400, 300));
    EXPECT_EQ(o.geometry(0), QRect(1, 2, 3, 4));
    PlaceRow(rowOf({&unmade}, LayoutRow::Top, LayoutRow::FixedFromRight, 20), r);
    EXPECT_EQ(r, CRect(0, 0, 400, 300));
}

// A row whose window is not made yet takes no room from the rows after it.
TEST(RowLayout, AnUnmadeWindowsRowTakesNoRoom)
{
    Owner o;
    CWnd unmade;
    RowLayout layout(&o.owner);
    layout.AddRow(rowOf({&unmade}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
    layout.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
    layout.SetRect(CRect(0, 0, 400, 20));
    EXPECT_EQ(o.geometry(0), QRect(0, 0, 400, 20));
}

TEST(RowLayout, SameRectangleMovesNothingUntilCleared)
{
    Owner o;
    RowLayout layout(&o.owner);
    layout.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
    layout.FitToOwner();
    EXPECT_EQ(o.geometry(0), QRect(0, 0, 400, 20));
    o.at(0)->widget()->setGeometry(7, 7, 7, 7);
    layout.FitToOwner();
    EXPECT_EQ(o.geometry(0), QRect(7, 7, 7, 7));
    layout.Clear();
    layout.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
    layout.FitToOwner();
    EXPECT_EQ(o.geometry(0), QRect(0, 0, 400, 20));
}

TEST(RowLayout, ShowHideAndClipCoverTheVisibleWindows)
{
    Owner o(2);
    RowLayout layout(&o.owner);
    layout.AddRow(rowOf({o.at(0)}, LayoutRow::Top, LayoutRow::FixedFromRight, 20));
    layout.AddRow(rowOf({o.at(1)}, LayoutRow::Left, LayoutRow::FixedFromRight, 30));
    layout.FitToOwner();
    o.ownerWidget->show();
    layout.HideVisible();
    EXPECT_FALSE(o.at(0)->widget()->isVisible());
    layout.ShowHidden();
    EXPECT_TRUE(o.at(1)->widget()->isVisible());

    // The background painted through the clip leaves the children's areas.
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.ExcludeFromClip(painter);
    painter.fillRect(image.rect(), Qt::red);
    painter.end();
    EXPECT_EQ(image.pixel(200, 10), qRgb(255, 255, 255)); // the top window
    EXPECT_EQ(image.pixel(10, 100), qRgb(255, 255, 255)); // the left window
    EXPECT_EQ(image.pixel(200, 100), qRgb(255, 0, 0));
}

} // namespace
} // namespace Kestrova
