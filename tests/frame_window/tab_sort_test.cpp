// The tab orders' rule on tabs given as names and strip rectangles: the new
// order for each of the six orders, hidden tabs kept in hidden places,
// unsortable groups, and position numbers compared as numbers.
#include "frame_window/tab_sort.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Kestrova;

namespace {

using TabSort::Tab;
using enum TabSortOrder;

// A tab shown on the strip at a left edge, 90 pixels wide.
Tab at(int left, const char16_t* name)
{
    // A null name leaves the tab without one, which is different from an empty name and makes the
    // whole group unsortable.
    Tab tab;
    if (name)
        tab.name = name;
    tab.rect = CRect(left, 0, left + 90, 24);
    return tab;
}

// A tab hidden by the documents-menu layout.
Tab hidden(const char16_t* name)
{
    // The rectangle keeps its default value, and that alone marks the tab as hidden.
    Tab tab;
    if (name)
        tab.name = name;
    return tab;
}

// Tabs shown left to right in index order.
std::vector<Tab> strip(std::initializer_list<const char16_t*> names)
{
    // The left edges are 0, 100, 200 and so on, taken from the count before each tab is added.
    // With tabs 90 wide, no two touch or share an edge.
    std::vector<Tab> tabs;
    for (const char16_t* name : names)
        tabs.push_back(at(int(tabs.size()) * 100, name));
    return tabs;
}

// Used for failure messages only. The switch has no default, so a compiler that checks enum
// switches can point out an order added later.
const char* orderName(TabSortOrder order)
{
    switch (order) {
    case TitleAscending: return "TitleAscending";
    case TitleDescending: return "TitleDescending";
    case PathAscending: return "PathAscending";
    case PathDescending: return "PathDescending";
    case KindAscending: return "KindAscending";
    case KindDescending: return "KindDescending";
    }
    return "?";
}

TEST(TabSortRule, NewOrderFromNamesAndRectangles)
{
    struct Case {
        const char* what;
        TabSortOrder order;
        std::vector<Tab> tabs;
        // expected[i] is the old index of the tab that goes to place i. For a, b, a the result 0,
        // 2, 1 puts the second a in the middle and b last.
        std::vector<int> expected; // empty: not sortable
    };
    // Equal names are told apart by a star and their position: of A, A and 'A b', the space (0x20)
    // sorts before the star (0x2A), so 'A b' lands between the two. Descending titles reverse
    // equal names, while descending kinds keep the lines left to right. For places by left edge,
    // the edges 0, 100 and 200 belong to indices 1, 3 and 0, so a, b and c go there in turn and
    // the result is 1, 0, 2, 3.
    const Case cases[] = {
        {"a, b, a: equal names keep their order", TitleAscending, strip({u"a", u"b", u"a"}), {0, 2, 1}},
        {"a, b, a descending: equal names reversed", TitleDescending, strip({u"a", u"b", u"a"}), {1, 2, 0}},
        {"A, A, 'A b': the space sorts before the star", TitleAscending, strip({u"A", u"A", u"A b"}), {0, 2, 1}},
        {"by code unit: B before a", TitleAscending, strip({u"a", u"B"}), {1, 0}},
        {"paths compare as given (already upper case)", PathAscending, strip({u"/CUT/B.PNG", u"/CUT/A.PNG"}), {1, 0}},
        {"line, cel, line, paint ascending", KindAscending, strip({u"0", u"2", u"0", u"1"}), {0, 2, 3, 1}},
        {"line, cel, line, paint descending: lines still left to right",
         KindDescending,
         strip({u"0", u"2", u"0", u"1"}),
         {1, 3, 0, 2}},
        {"all names equal", TitleAscending, strip({u"a", u"a", u"a"}), {}},
        {"all lines", KindDescending, strip({u"0", u"0"}), {}},
        {"already sorted", TitleAscending, strip({u"a", u"b", u"c"}), {}},
        {"already sorted, the other way sortable", TitleDescending, strip({u"a", u"b", u"c"}), {2, 1, 0}},
        {"one tab", TitleAscending, strip({u"a"}), {}},
        {"a tab without a name", TitleAscending, strip({u"b", nullptr, u"a"}), {}},
        {"hidden tabs stay in hidden places",
         TitleAscending,
         {at(0, u"d"), at(100, u"b"), hidden(u"e"), at(200, u"a"), hidden(u"c")},
         {3, 1, 4, 0, 2}},
        {"hidden tabs sorted among themselves, descending",
         TitleDescending,
         {hidden(u"a"), at(0, u"x"), hidden(u"c"), hidden(u"b")},
         {2, 1, 3, 0}},
        {"shown places by left edge, not by index",
         TitleAscending,
         {at(200, u"a"), at(0, u"c"), hidden(u"z"), at(100, u"b")},
         {1, 0, 2, 3}},
        {"every tab hidden", TitleAscending, {hidden(u"b"), hidden(u"a")}, {}},
        {"a hidden tab without a name", TitleAscending, {at(0, u"b"), at(100, u"a"), hidden(nullptr)}, {}},
        {"negative left edges keep lines in order",
         KindAscending,
         {at(-300, u"1"), at(-200, u"0"), at(-50, u"0"), hidden(u"2")},
         {1, 2, 0, 3}},
        {"left edges above 10000 keep lines in order",
         KindDescending,
         {at(9990, u"0"), at(10010, u"0"), at(10300, u"2"), at(10500, u"0"), hidden(u"1")},
         {2, 0, 1, 3, 4}},
        {"hidden kinds keep their order by index",
         KindAscending,
         {hidden(u"0"), at(0, u"2"), hidden(u"0"), at(100, u"1")},
         {0, 3, 2, 1}},
        {"hidden kinds descending keep their order by index",
         KindDescending,
         {hidden(u"0"), at(0, u"1"), hidden(u"2"), hidden(u"0")},
         {2, 1, 0, 3}},
    };
    // Runs every row even after a mismatch; the text and the order's name tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(TabSort::newOrder(c.tabs, c.order), c.expected) << c.what << " (" << orderName(c.order) << ")";
}

TEST(TabSortRule, TwoTabsAtOneLeftEdgeGiveNoOrder)
{
    // Only the first of two tabs at one left edge has a shown place; the
    // other has none, so no order is a permutation of the tabs.
    const std::vector<Tab> tabs{at(0, u"b"), at(0, u"a"), at(100, u"c"), hidden(u"d")};
    // The shown names b, a, c are sorted in neither direction, so an empty answer cannot mean that
    // the tabs were already in order.
    EXPECT_TRUE(TabSort::newOrder(tabs, TitleAscending).empty());
    EXPECT_TRUE(TabSort::newOrder(tabs, TitleDescending).empty());
}

TEST(TabSortRule, KeysOfTheShownAndHiddenTabs)
{
    // Shown tabs are 0 (b) and 2 (a), hidden ones 1 (d) and 3 (c). Each set is sorted by itself,
    // giving 2, 0 and 3, 1 as indices into the full list.
    const std::vector<Tab> tabs{at(0, u"b"), hidden(u"d"), at(100, u"a"), hidden(u"c")};
    const auto keys = TabSort::collectKeys(tabs, TitleAscending);
    // The keys are dereferenced below, so a missing result has to end the test here.
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->shown, (std::vector<int>{2, 0}));
    EXPECT_EQ(keys->hidden, (std::vector<int>{3, 1}));
    EXPECT_FALSE(TabSort::collectKeys(strip({u"a", u"a"}), TitleAscending)) << "one name";
}

// The digits are the number's distance from INT_MIN, padded to ten places: 0 gives 2147483648 and
// 99999 gives 2147583647. The largest distance, 4294967295, does not fit a signed int but still
// has ten digits, so the width never changes.
TEST(TabSortRule, PositionNumbersAreTenDigitsFromTheMinimum)
{
    EXPECT_EQ(TabSort::positionDigits(INT_MIN), u"0000000000");
    EXPECT_EQ(TabSort::positionDigits(-1), u"2147483647");
    EXPECT_EQ(TabSort::positionDigits(0), u"2147483648");
    EXPECT_EQ(TabSort::positionDigits(99999), u"2147583647");
    EXPECT_EQ(TabSort::positionDigits(INT_MAX), u"4294967295");
    // Text order is number order across the sign and the fifth digit.
    EXPECT_LT(TabSort::positionDigits(-200), TabSort::positionDigits(-50));
    // Written plainly, 100000 would sort before 99999 as text; with a fixed width and no sign, the
    // first differing digit decides as it does for numbers.
    EXPECT_LT(TabSort::positionDigits(-10), TabSort::positionDigits(10));
    EXPECT_LT(TabSort::positionDigits(99999), TabSort::positionDigits(100000));
}

// Supplies only what the naming rule asks a view for, so names can be tested without a window,
// document or frame.
struct FakeView : TabbedImageView {
    QString title;
    Kestrova::fos::wpath_class path;
    int kind = 0;
    QString sortTitle() const override { return title; }
    Kestrova::fos::wpath_class sortFilePath() const override { return path; }
    int sortImageKind() const override { return kind; }
    void followView(CView&) override {}
};

TEST(TabSortRule, NamesOfAView)
{
    FakeView view;
    view.title = QStringLiteral("cut01_a");
    view.path = QStringLiteral("/work/Cut01/a_line.png");
    view.kind = 2;
    EXPECT_EQ(TabSort::nameOf(&view, TitleDescending), u"cut01_a") << "the title unchanged";
    // The folders are upper-cased along with the file name, so paths that differ only in case give
    // the same name.
    EXPECT_EQ(TabSort::nameOf(&view, PathAscending), u"/WORK/CUT01/A_LINE.PNG");
    EXPECT_EQ(TabSort::nameOf(&view, KindAscending), u"2");
    // A kind becomes its decimal text whatever its value; a negative one keeps its sign and is not
    // treated as a missing name.
    view.kind = -1;
    EXPECT_EQ(TabSort::nameOf(&view, KindDescending), u"-1");
    // Title and path are emptied together, yet each order fails only on the name it reads itself.
    view.title.clear();
    view.path.clear();
    EXPECT_FALSE(TabSort::nameOf(&view, TitleAscending)) << "an empty title fails";
    EXPECT_FALSE(TabSort::nameOf(&view, PathDescending)) << "an empty path fails";
    EXPECT_FALSE(TabSort::nameOf(nullptr, KindAscending)) << "not an image view";
}

} // namespace
