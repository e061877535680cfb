// CListBox and CComboBox: the sorted style's order, inserts and removals,
// item data, the several-selection calls, the caret apart from the
// selection, the first visible row, and the combo's exact search.
#include "afx/dlg/controls.h"
#include "afx/dlg/tab_ctrl.h"

#include "../support/afx_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Bare parent for the controls under test: a CWnd over a plain 200 by 200 QWidget that stays
// hidden until a test shows it.
struct Host {
    CWnd parent;
    Host()
    {
        parent.CreateEx(new QWidget);
        parent.widget()->resize(200, 200);
    }
};

// Reads the texts from the QListWidget underneath, in row order, so a comparison sees the rows as
// Qt holds them and not as CListBox reports them.
QStringList rows(const CListBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts << list.list()->item(i)->text();
    return texts;
}

} // namespace

TEST(CListBox, SortedStyleIgnoresCaseAndComparesDigitsAsCharacters)
{
    AfxTest::ThreadScope scope;
    Host host;
    auto list = CListBox::make(&host.parent, 1024, LBS_SORT);
    // AddString returns the row where sorting put the text, so each tag lands on its own row.
    // "a10" sorts before "a2" because '1' is less than '2', and "b" before "B1" because it is a
    // prefix of it.
    for (const char* text : {"b", "a2", "A10", "a10", "B1", "c"})
        list->SetItemData(list->AddString(QString::fromLatin1(text)), std::uintptr_t(text[0]));
    // Equal texts ignoring case keep their arrival order.
    EXPECT_EQ(rows(*list), (QStringList{"A10", "a10", "a2", "b", "B1", "c"}));
    // The tags still match after later texts were sorted in front, so item data travels with its
    // row. They also tell "A10" from "a10", which compare as equal.
    EXPECT_EQ(list->GetItemData(0), std::uintptr_t('A'));
    EXPECT_EQ(list->GetItemData(1), std::uintptr_t('a'));
    // InsertString never sorts.
    EXPECT_EQ(list->InsertString(0, QStringLiteral("z")), 0);
    // Index -1 appends: six sorted rows and "z" fill 0 to 6, so the new row is 7.
    EXPECT_EQ(list->InsertString(-1, QStringLiteral("0")), 7);
    // Eight rows now exist, so 9 lies beyond even the append position and is refused, not clamped.
    EXPECT_EQ(list->InsertString(9, QStringLiteral("x")), LB_ERR);
    // The result is the number of rows left, 8 - 1 = 7, not the index deleted. Valid rows are then
    // 0 to 6, so deleting row 7 fails.
    EXPECT_EQ(list->DeleteString(0), 7);
    EXPECT_EQ(list->DeleteString(7), LB_ERR);
    EXPECT_EQ(rows(*list).front(), QStringLiteral("A10"));
}

TEST(CListBox, SeveralSelectionsAndACaretOfItsOwn)
{
    AfxTest::ThreadScope scope;
    Host host;
    auto single = CListBox::make(&host.parent, 1, 0);
    auto list = CListBox::make(&host.parent, 2, LBS_EXTENDEDSEL);
    for (int i = 0; i < 6; ++i) {
        single->AddString(QString::number(i));
        list->AddString(QString::number(i));
    }
    // A box without a several-selection style answers LB_ERR, which differs from the 0 of a box
    // that allows several but has none selected.
    EXPECT_EQ(single->GetSelCount(), LB_ERR);
    EXPECT_EQ(list->GetSelCount(), 0);

    // Reversed bounds still select rows 2, 3 and 4. SetSel then adds row 0 without dropping them,
    // which gives the four rows counted below.
    list->SelItemRange(true, 4, 2);
    list->SetSel(0);
    list->SetCaretIndex(5);
    EXPECT_EQ(list->GetCaretIndex(), 5);
    EXPECT_EQ(list->GetSel(5), 0);
    EXPECT_EQ(list->GetSelCount(), 4);
    int items[8] = {};
    ASSERT_EQ(list->GetSelItems(8, items), 4);
    EXPECT_EQ((std::vector<int>(items, items + 4)), (std::vector<int>{0, 2, 3, 4}));
    // The buffer size caps the result: four rows are selected, but only the two that fit are
    // counted.
    EXPECT_EQ(list->GetSelItems(2, items), 2);
    EXPECT_EQ(list->GetSel(9), LB_ERR);

    list->SetSel(3, false);
    EXPECT_EQ(list->GetSel(3), 0);
    EXPECT_EQ(list->GetCaretIndex(), 5); // selecting never moves the caret
    // Index -1 addresses every row, so this clears the whole selection.
    list->SetSel(-1, false);
    EXPECT_EQ(list->GetSelCount(), 0);
    // The rows are 0 to 5, so an end of 6 makes the call fail.
    EXPECT_EQ(list->SelItemRange(true, 0, 6), LB_ERR);
    EXPECT_EQ(list->SetCaretIndex(6), LB_ERR);
    list->ResetContent();
    EXPECT_EQ(list->GetCaretIndex(), LB_ERR);
}

TEST(CListBox, TopIndexFollowsScrolling)
{
    AfxTest::ThreadScope scope;
    Host host;
    auto list = CListBox::make(&host.parent, 1024, LBS_EXTENDEDSEL);
    // At 80 pixels high the box can show only a few of its hundred rows, so there is something to
    // scroll.
    list->list()->setGeometry(0, 0, 120, 80);
    for (int i = 0; i < 100; ++i)
        list->AddString(QStringLiteral("row %1").arg(i));
    host.parent.widget()->show();
    EXPECT_EQ(list->GetTopIndex(), 0);
    EXPECT_EQ(list->SetTopIndex(40), 0);
    EXPECT_EQ(list->GetTopIndex(), 40);
    EXPECT_EQ(list->SetTopIndex(100), LB_ERR);
    // Row 2 lies above the current top row 40, so the box scrolls up just far enough to make it
    // the first visible row.
    list->SetCaretIndex(2); // scrolls the caret into view
    EXPECT_EQ(list->GetTopIndex(), 2);
}

// Where a row's tab-separated pieces start: at the first stop past the text
// so far, past the last stop at the next default stop; one stop alone is
// the distance between stops.
TEST(CListBox, TabbedPiecesStandAtTheStops)
{
    const struct {
        const char* name;
        // Width of each piece, and the tab stops, in the same unit as the expected left edges.
        std::vector<int> widths, stops;
        std::vector<int> lefts;
    } cases[] = {
        {"no tab", {30}, {2, 2}, {0}},
        {"stops passed, then the default", {30, 10, 5}, {2, 2}, {0, 56, 112}},
        {"a stop ahead", {10, 10, 10}, {20, 70}, {0, 20, 70}},
        {"a stop at the end is passed", {20, 10}, {20, 100}, {0, 100}},
        {"one stop is the spacing", {10, 25, 1}, {16}, {0, 16, 48}},
        {"an empty piece", {0, 0, 3}, {2, 2}, {0, 2, 56}},
    };
    // 56 is the default stop distance. With widths 30, 10, 5 and stops 2, 2, the text ends at 30,
    // past both stops, so the next piece starts at 56; that one ends at 66, so the third starts at
    // 112. A stop must lie strictly beyond the text: a piece ending at 20 skips the stop at 20.
    // With the single stop 16, 10 leads to 16, and 16 + 25 = 41 leads to 48.
    for (const auto& c : cases)
        EXPECT_EQ(CListBox::TabbedPieceLefts(c.widths, c.stops, 56), c.lefts) << c.name;
}

// A box with tab stops draws a row's second piece at its stop, not where
// Qt's own tabs would put it. The row is painted into an image, with no
// window shown.
TEST(CListBox, TabStopsPlaceTheRowsPieces)
{
    AfxTest::ThreadScope scope;
    Host host;
    auto list = CListBox::make(&host.parent, 1024);
    list->AddString(QStringLiteral("I\tI"));
    EXPECT_FALSE(list->SetTabStops({}));
    ASSERT_TRUE(list->SetTabStops({24}));
    ASSERT_EQ(list->TabStops().size(), 1u);
    // The stop is read back because it serves as a pixel distance below, and it need not equal the
    // 24 passed in. The bounds keep the second piece clear of the first letter and inside the
    // image.
    const int stop = list->TabStops().front();
    ASSERT_GT(stop, 8);
    ASSERT_LT(stop, 70);
    QListWidget* widget = list->list();
    QImage image(200, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter's block ends before the pixels are read, so painting on the image is
        // finished by then.
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(widget);
        option.rect = image.rect();
        option.widget = widget;
        // Replaces the state initFrom took from the widget, so no selection or focus drawing can
        // count as ink.
        option.state = QStyle::State_Enabled;
        option.palette.setColor(QPalette::Text, Qt::black);
        widget->itemDelegate()->paint(&painter, option, widget->model()->index(0, 0));
    }
    // The columns with ink.
    std::vector<int> inked;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 160;
        if (ink)
            inked.push_back(x);
    }
    ASSERT_FALSE(inked.empty());
    const int first = inked.front();
    // Skips the rest of the first letter: columns up to 6 pixels after its first ink are taken as
    // part of it.
    const auto second = std::find_if(inked.begin(), inked.end(), [&](int x) { return x > first + 6; });
    ASSERT_NE(second, inked.end());
    // The first letter's ink stands in for the row's text origin, so the distance between the two
    // letters should be the stop. The few pixels of slack cover glyph edges.
    EXPECT_GE(*second, first + stop - 2);
    EXPECT_LE(*second, first + stop + 4);
}

TEST(CComboBox, InsertDeleteFindAndText)
{
    AfxTest::ThreadScope scope;
    Host host;
    auto combo = CComboBox::make(&host.parent, 768);
    combo->AddString(QStringLiteral("A.R2 (12+3)"));
    combo->AddString(QStringLiteral("B"));
    // The rows are now "b", "A.R2 (12+3)", "B", and "C" follows as row 3.
    EXPECT_EQ(combo->InsertString(0, QStringLiteral("b")), 0);
    EXPECT_EQ(combo->InsertString(-1, QStringLiteral("C")), 3);
    EXPECT_EQ(combo->InsertString(5, QStringLiteral("x")), CB_ERR);
    // Exact ignoring case, searching after start and wrapping round.
    EXPECT_EQ(combo->FindStringExact(-1, QStringLiteral("B")), 0);
    // The start row itself is passed over: from 0 the search begins at row 1 and finds "B" at 2.
    // From 2 it tries "C", wraps and finds "b" at 0.
    EXPECT_EQ(combo->FindStringExact(0, QStringLiteral("B")), 2);
    EXPECT_EQ(combo->FindStringExact(2, QStringLiteral("B")), 0);
    // A prefix is no match; the whole text has to be equal.
    EXPECT_EQ(combo->FindStringExact(-1, QStringLiteral("A.R2")), CB_ERR);
    // Filled beforehand so that the failing call below shows it empties the string, not merely
    // leaves it alone.
    QString text = QStringLiteral("stale");
    EXPECT_EQ(combo->GetLBText(1, text), 11);
    EXPECT_EQ(text, QStringLiteral("A.R2 (12+3)"));
    EXPECT_EQ(combo->GetLBText(4, text), CB_ERR);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(combo->DeleteString(0), 3);
    EXPECT_EQ(combo->DeleteString(3), CB_ERR);
    // Deleting row 0 moved "B" from row 2 to row 1.
    EXPECT_EQ(combo->FindStringExact(-1, QStringLiteral("b")), 1);
}

TEST(CButton, RadioGroupsAreExclusiveOnlyWithinThemselves)
{
    AfxTest::ThreadScope scope;
    // 1792/1793 and 1794/1795, each group started by WS_GROUP as a
    // template has it, in every form a template names a radio.
    const struct {
        const char* kind;
        std::uint32_t style;
    } forms[] = {{"BUTTON", 0x9u}, {"RADIOBUTTON", 0u}, {"AUTORADIOBUTTON", 0u}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.kind);
        Host host;
        // Declared after host, so the radios are destroyed before their parent.
        std::vector<std::unique_ptr<CWnd>> radios;
        // Even ids get the group bit 0x20000, so indexes 0 and 1 form one group and 2 and 3 the
        // other.
        for (UINT id = 1792; id <= 1795; ++id)
            radios.push_back(makeControl(QString::fromLatin1(form.kind), QString(),
                                         id % 2 == 0 ? form.style | 0x20000u : form.style, &host.parent, id));
        const auto radio = [&](int i) { return static_cast<CButton*>(radios[std::size_t(i)].get()); };
        radio(0)->SetCheck(BST_CHECKED);
        radio(3)->SetCheck(BST_CHECKED);
        EXPECT_EQ(radio(0)->GetCheck(), BST_CHECKED);
        // Checking radio 1 clears radio 0 in its group, while radio 3 in the other group keeps its
        // check.
        radio(1)->SetCheck(BST_CHECKED);
        EXPECT_EQ(radio(0)->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(radio(3)->GetCheck(), BST_CHECKED);
        // A group may be left with nothing checked.
        radio(3)->SetCheck(BST_UNCHECKED);
        EXPECT_EQ(radio(3)->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(radio(2)->GetCheck(), BST_UNCHECKED);
        // Clicks the Qt button itself, so exclusivity is also tested on the path a user's click
        // takes, not only through SetCheck.
        radio(2)->button()->click();
        EXPECT_EQ(radio(2)->GetCheck(), BST_CHECKED);
        EXPECT_EQ(radio(1)->GetCheck(), BST_CHECKED);
    }
}

namespace {

// A parent that keeps the notifications its controls send.
struct RecordingParent : CWnd {
    std::vector<std::pair<UINT, UINT>> seen; // message, notification or scroll code
    // Records WM_NOTIFY and WM_HSCROLL and answers 0 without passing them on; every other message
    // goes to CWnd. The code is copied out of the NMHDR during the call, so no pointer to the
    // sender's data is kept.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        if (message == WM_NOTIFY)
            seen.emplace_back(message, reinterpret_cast<const NMHDR*>(lParam)->code);
        else if (message == WM_HSCROLL)
            seen.emplace_back(message, UINT(wParam & 0xFFFF));
        else
            return CWnd::WindowProc(message, wParam, lParam, payload);
        return 0;
    }
};

} // namespace

TEST(CTabCtrl, ItemsDataAndSelectionChangesOnlyByTheUser)
{
    AfxTest::ThreadScope scope;
    RecordingParent parent;
    parent.CreateEx(new QWidget);
    auto control = makeControl(QStringLiteral("TABCONTROL"), QString(), 0, &parent, 1360);
    auto* tabs = dynamic_cast<CTabCtrl*>(control.get());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->InsertItem(0, QStringLiteral("b"), 20), 0);
    EXPECT_EQ(tabs->InsertItem(0, QStringLiteral("a"), 10), 0);
    // Unlike the list box's InsertString, an index past the end appends: 9 becomes 2.
    EXPECT_EQ(tabs->InsertItem(9, QStringLiteral("c"), 30), 2);
    EXPECT_EQ(tabs->GetItemCount(), 3);
    EXPECT_EQ(tabs->GetItemText(1), QStringLiteral("b"));
    EXPECT_EQ(tabs->GetItemData(0), 10);
    EXPECT_EQ(tabs->GetItemData(2), 30);
    EXPECT_EQ(tabs->GetItemData(3), 0);
    // Read, not assumed, because the inserts before it may have moved the current tab.
    const int before = tabs->GetCurSel();
    EXPECT_EQ(tabs->SetCurSel(2), before);
    // A bad index returns -1 and leaves tab 2 selected.
    EXPECT_EQ(tabs->SetCurSel(5), -1);
    EXPECT_EQ(tabs->GetCurSel(), 2);
    // Neither inserting nor SetCurSel, which did change the tab, has notified the parent.
    EXPECT_TRUE(parent.seen.empty());
    EXPECT_FALSE(tabs->GetItemRect(1).isEmpty());
    EXPECT_TRUE(tabs->GetItemRect(3).isEmpty());
    // A user's change tells the parent.
    tabs->tabBar()->setCurrentIndex(1);
    ASSERT_EQ(parent.seen.size(), 1u);
    EXPECT_EQ(parent.seen[0].second, TCN_SELCHANGE);
    EXPECT_TRUE(tabs->DeleteAllItems());
    EXPECT_EQ(tabs->GetItemCount(), 0);
    // Removing the tabs takes away the current one too, yet adds no notification.
    EXPECT_EQ(parent.seen.size(), 1u);
}

TEST(CSliderCtrl, EveryMoveThenTheEndOfADrag)
{
    AfxTest::ThreadScope scope;
    RecordingParent parent;
    parent.CreateEx(new QWidget);
    auto slider = CSliderCtrl::make(&parent, 2128);
    slider->SetRange(0, 10);
    // Pressing first makes the move part of a drag. Three calls leave two messages: one for the
    // move to 4, one for the release.
    slider->slider()->setSliderDown(true);
    slider->slider()->setSliderPosition(4);
    slider->slider()->setSliderDown(false);
    ASSERT_EQ(parent.seen.size(), 2u);
    EXPECT_EQ(parent.seen[0], std::make_pair(UINT(WM_HSCROLL), UINT(SB_THUMBPOSITION)));
    EXPECT_EQ(parent.seen[1], std::make_pair(UINT(WM_HSCROLL), UINT(SB_ENDSCROLL)));
}

namespace {

// The columns of an image row whose pixel is the colour.
std::vector<int> columnsOf(const QImage& image, int y, QColor colour)
{
    // Matches the colour exactly and returns columns in ascending order, which the callers' use of
    // front, back and size relies on.
    std::vector<int> out;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour)
            out.push_back(x);
    return out;
}

} // namespace

TEST(CSliderCtrl, TheSelectionIsDrawnInTheChannel)
{
    AfxTest::ThreadScope scope;
    Host host;
    auto slider = CSliderCtrl::make(&host.parent, 2129);
    QSlider* s = slider->slider();
    s->setTickPosition(QSlider::TicksAbove);
    s->setGeometry(0, 0, 211, 32);
    slider->SetRange(0, 10);
    slider->SetPos(0); // the thumb and the style's own fill at the left
    host.parent.widget()->show();
    // Both colours come from the slider's own palette, so the pixel matches don't depend on a
    // particular theme.
    const QColor band = s->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor mark = s->palette().color(QPalette::Active, QPalette::WindowText);
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = Qt::Horizontal;
    option.tickPosition = QSlider::TicksAbove;
    const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, s);
    const int middle = groove.center().y();

    // Baseline: without a selection the channel's middle row has no highlight pixel, so those
    // found later come from the selection.
    const QImage plain = s->grab().toImage();
    EXPECT_TRUE(columnsOf(plain, middle, band).empty()) << "no range: the style's own slider";

    slider->SetSelection(7, 3); // either order
    int start = 0, end = 0;
    slider->GetSelection(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(3, 7));
    const QImage marked = s->grab().toImage();
    marked.save(QDir::tempPath() + QStringLiteral("/celvane-slider-selection.png"));
    const std::vector<int> lit = columnsOf(marked, middle, band);
    ASSERT_FALSE(lit.empty());
    // Values 3 and 7 of 0..10 stand at 30 % and 70 % of the thumb's travel.
    const int travel = groove.width();
    // A channel 200 wide starting at 5 would put the ends near 65 and 145, each within 20. The
    // tolerance is wide because the channel's width only approximates the thumb's travel.
    EXPECT_NEAR(lit.front(), groove.left() + travel * 3 / 10, travel / 10);
    EXPECT_NEAR(lit.back(), groove.left() + travel * 7 / 10, travel / 10);
    // The columns are distinct and ascending, so the count equals the span only when there is no
    // gap: 65 to 145 needs 81 columns.
    EXPECT_EQ(int(lit.size()), lit.back() - lit.front() + 1) << "one segment";
    // A mark above the channel at each end.
    bool markLeft = false, markRight = false;
    // Scans only the rows above the channel; a mark counts if it is within one pixel of an end of
    // the band in any of them.
    for (int y = 0; y < groove.top(); ++y) {
        for (int x : columnsOf(marked, y, mark)) {
            markLeft = markLeft || std::abs(x - lit.front()) <= 1;
            markRight = markRight || std::abs(x - lit.back()) <= 1;
        }
    }
    EXPECT_TRUE(markLeft);
    EXPECT_TRUE(markRight);

    // A narrower range keeps the selection within it; clearing removes it.
    slider->SetRange(0, 5);
    // The new maximum cuts 3 to 7 down to 3 to 5.
    slider->GetSelection(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(3, 5));
    EXPECT_TRUE(slider->hasSelection());
    slider->ClearSel();
    EXPECT_FALSE(slider->hasSelection());
    EXPECT_TRUE(columnsOf(s->grab().toImage(), middle, band).empty());
    slider->SetRange(0, 20);
    EXPECT_FALSE(slider->hasSelection()) << "a new range sets no selection";
}
