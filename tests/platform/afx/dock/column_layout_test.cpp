// How a column of docked panes shares its height (ColumnLayout), with
// figures worked by hand, and the rule's promises over random columns:
// the heights fill the column, no item is below its floor while another
// holds more than it shows, and what more height does not serve is given
// last.
#include "afx/dock/column_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Extra = ColumnItem::Extra;

ColumnItem rows(int floor, int full, int chosen = 0) { return {floor, full, Extra::None, chosen}; }
ColumnItem picture(int floor, int full, int chosen = 0) { return {floor, full, Extra::Serves, chosen}; }
ColumnItem emptyPicture(int floor, int full) { return {floor, full, Extra::Holds, 0}; }

TEST(ColumnLayout, SharesTheColumnByFloorsFullHeightsChoicesAndWhatMoreHeightServes)
{
    const struct {
        const char* name;
        int room;
        std::vector<ColumnItem> items;
        std::vector<int> heights;
    } cases[] = {
        {"the rest goes to the picture", 600, {rows(40, 200), picture(60, 120)}, {200, 400}},
        {"two pictures share the rest by their heights",
         700,
         {rows(40, 200), picture(50, 100), picture(50, 300)},
         {200, 125, 375}},
        {"an empty picture holds the rest only where nothing else uses it",
         600,
         {rows(40, 200), emptyPicture(30, 60), picture(60, 140)},
         {200, 60, 340}},
        {"with no picture the rest goes to the first pane", 600, {rows(100, 100), rows(100, 200)}, {400, 200}},
        {"with no picture the rest goes to the first pane left unsized",
         600,
         {rows(100, 100, 150), rows(100, 200)},
         {150, 450}},
        // Floors 100, 260 left; full heights ask 200 and 100 above them:
        // the smaller ask is met, the larger takes the rest.
        {"full heights that do not fit share what the floors leave",
         360,
         {rows(40, 240), rows(60, 160)},
         {40 + 160, 60 + 100}},
        // 90 left for asks of 200, 200 and 30: 30, then 30 each.
        {"asks that do not fit share evenly", 300, {rows(70, 270), rows(70, 270), rows(70, 100)}, {100, 100, 100}},
        {"an even share rounded to the first", 211, {rows(0, 300), rows(0, 300)}, {106, 105}},
        {"floors that do not fit share the room by the floors", 150, {rows(100, 300), rows(50, 100)}, {100, 50}},
        {"floors that do not fit, rounded", 100, {rows(60, 300), rows(60, 100), rows(30, 30)}, {40, 40, 20}},
        // The user made the list 300 high: it keeps that, the picture the rest.
        {"a chosen height stands", 600, {rows(40, 200, 300), picture(60, 120)}, {300, 300}},
        {"a chosen height below the full one stands", 600, {rows(40, 200, 80), picture(60, 120)}, {80, 520}},
        {"a chosen height below the floor gives the floor", 600, {rows(40, 200, 10), picture(60, 120)}, {40, 560}},
        // The dropped list chose 250 but shows all at 100; the picture needs
        // 300 of the 400: the room the list would keep unused goes first.
        {"room no pane uses goes first", 400, {rows(50, 100, 250), picture(100, 300)}, {100, 300}},
        {"an unsized picture takes the rest before a sized one",
         800,
         {picture(50, 100, 200), picture(50, 100), rows(40, 100)},
         {200, 500, 100}},
        {"sized pictures only: they share the rest", 800, {picture(50, 100, 200), picture(50, 100, 200)}, {400, 400}},
        {"one item takes the whole column", 500, {rows(40, 100)}, {500}},
    };
    for (const auto& c : cases) {
        const std::vector<int> heights = ColumnLayout::Solve(c.room, c.items);
        EXPECT_EQ(heights, c.heights) << c.name;
    }
    EXPECT_TRUE(ColumnLayout::Solve(300, {}).empty());
}

TEST(ColumnLayout, ADroppedPaneChoosesHalfOfThePaneBesideOrItsFullHeight)
{
    const struct {
        int beside;
        int floor;
        int full;
        int chosen;
    } cases[] = {{400, 60, 110, 200}, {100, 60, 110, 110}, {0, 30, 30, 30}, {401, 10, 60, 200}, {100, 80, 20, 80}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLayout::DropChoice(c.beside, rows(c.floor, c.full)), c.chosen)
            << c.beside << " beside, floor " << c.floor << ", full " << c.full;
}

// Random columns, the same seeds each run: the promises hold for any
// inputs, and the rule is a function of them.
// A pane of lists says more height serves it while it is below its full
// height and no longer once it has it. Sized by the user below that
// height, with room no aim takes, it reaches its full height either way,
// and keeps it once its answer changes there (the column went back and
// forth between the two answers, the pane between its choice and more).
TEST(ColumnLayout, AnAnswerThatChangesAtTheFullHeightSettles)
{
    const struct {
        const char* what;
        int room;
        std::vector<ColumnItem> lacking, whole;
        std::size_t pane;
    } cases[] = {
        {"beside an empty picture",
         700,
         {picture(203, 479, 372), emptyPicture(52, 126)},
         {rows(203, 479, 372), emptyPicture(52, 126)},
         0},
        {"beside panes of rows",
         900,
         {rows(50, 80), picture(203, 479, 372), rows(60, 120)},
         {rows(50, 80), rows(203, 479, 372), rows(60, 120)},
         1},
    };
    for (const auto& c : cases) {
        EXPECT_GE(ColumnLayout::Solve(c.room, c.lacking)[c.pane], 479) << c.what << ": lacking rows";
        EXPECT_EQ(ColumnLayout::Solve(c.room, c.whole)[c.pane], 479) << c.what << ": whole";
    }
}

TEST(ColumnLayout, NoItemIsBelowItsFloorWhileAnotherHoldsMoreThanItShows)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<ColumnItem> items(std::size_t(pick(1, 6)));
        for (ColumnItem& item : items) {
            item.floor = pick(0, 150);
            item.full = item.floor + pick(0, 300);
            item.extra = Extra(pick(0, 2));
            item.chosen = pick(0, 1) ? pick(1, 500) : 0;
        }
        const int room = pick(0, 1200);
        const std::vector<int> heights = ColumnLayout::Solve(room, items);
        const std::string what = "seed " + std::to_string(seed);
        ASSERT_EQ(heights.size(), items.size()) << what;
        EXPECT_EQ(ColumnLayout::Solve(room, items), heights) << what;
        int total = 0;
        bool belowFloor = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            total += heights[i];
            belowFloor = belowFloor || heights[i] < items[i].floor;
        }
        EXPECT_EQ(total, room) << what;
        for (std::size_t i = 0; belowFloor && i < items.size(); ++i) {
            EXPECT_LE(heights[i], items[i].floor) << what << ", item " << i << " holds more than its floor";
        }
        // With room to spare, an item left below its aim (its full or chosen
        // height) means no other holds more than its own aim but the ones
        // more height serves.
        for (std::size_t i = 0; !belowFloor && i < items.size(); ++i) {
            const int aim = items[i].chosen > 0 ? std::max(items[i].floor, items[i].chosen)
                                                : std::max(items[i].floor, items[i].full);
            const int shows =
                items[i].extra == Extra::Serves ? aim : std::min(aim, std::max(items[i].floor, items[i].full));
            if (heights[i] >= shows)
                continue;
            for (std::size_t j = 0; j < items.size(); ++j) {
                const int full = std::max(items[j].floor, items[j].full);
                if (j != i && items[j].extra != Extra::Serves) {
                    EXPECT_LE(heights[j], std::max(full, items[j].chosen)) << what << ": " << j << " beside " << i;
                }
            }
        }
    }
}

} // namespace
