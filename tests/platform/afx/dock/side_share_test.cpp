// How a column of docked panes shares its height (ShareColumnHeight), with
// figures worked by hand: every pane keeps its caption and need; a pane
// without a picture takes what it wants above its need out of at most half
// of what the needs leave beside a picture that shows something (all of it
// beside empty pictures only), in proportion to the wishes when they ask
// more; the pictures take the rest, in proportion to their heights as far
// as that leaves each its floor; a side too short for the needs keeps a
// pane's least where the others' parts above theirs hold it.
#include "afx/dock/docking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SidePane rows(int need, int wish)
{
    SidePane p;
    p.caption = 20;
    p.need = need;
    p.want = 20 + need + wish;
    return p;
}

SidePane picture(int need, int current, bool empty = false)
{
    SidePane p;
    p.caption = 20;
    p.need = need;
    p.want = 20 + need;
    p.takesExtra = true;
    p.emptyPicture = empty;
    p.current = current;
    return p;
}

TEST(SideShare, PanesWithoutAPictureTakeTheirWishesFromAtMostHalfOfWhatTheNeedsLeave)
{
    const struct {
        const char* name;
        int room;
        std::vector<SidePane> panes;
        std::vector<int> heights;
    } cases[] = {
        // Floors 20 + 300 + 20 + 100 = 440, 360 left, half of it 180.
        {"a wish within the half", 800, {rows(300, 100), picture(100, 200)}, {420, 380}},
        {"a wish above the half", 800, {rows(300, 500), picture(100, 200)}, {500, 300}},
        {"a wish of exactly the half", 800, {rows(300, 180), picture(100, 200)}, {500, 300}},
        // Floors 20 + 200 + 20 + 40 + 20 + 100 = 400, half of 400 left is
        // 200, shared 300 : 100 between the wishes.
        {"two wishes above the half", 800, {rows(200, 300), rows(40, 100), picture(100, 200)}, {370, 110, 320}},
        // Two pictures (one empty) share the rest by their heights: half of
        // 360 is 180 for the wish, the 300 left for the pictures 100 : 200,
        // which leaves each above its floor.
        {"beside an empty and a shown picture",
         800,
         {rows(300, 500), picture(50, 100, true), picture(30, 200)},
         {500, 100, 200}},
        // Floors 320 + 120 + 50 = 490, half of 310 is 155 for the wish; the
        // pictures' 325 in 100 : 200 would leave the first below its floor
        // of 120: each gets its floor and the 155 above them in 100 : 200.
        {"a picture whose part is below its floor",
         800,
         {rows(300, 500), picture(100, 100, true), picture(30, 200)},
         {475, 171, 154}},
        // Beside empty pictures only, the wishes come before them: floors
        // 20 + 300 + 20 + 40 = 380, 420 left.
        {"beside an empty picture within the room", 800, {rows(300, 300), picture(40, 200, true)}, {620, 180}},
        {"beside an empty picture above the room", 800, {rows(300, 500), picture(40, 200, true)}, {740, 60}},
    };
    for (const auto& c : cases) {
        const std::vector<SideShare> shares = ShareColumnHeight(c.room, c.panes);
        ASSERT_EQ(shares.size(), c.heights.size()) << c.name;
        int total = 0;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i].height, c.heights[i]) << c.name << ", pane " << i;
            EXPECT_EQ(shares[i].minimum, c.panes[i].need) << c.name << ", pane " << i;
            total += shares[i].height;
        }
        EXPECT_EQ(total, c.room) << c.name << ": the column is filled";
    }
}

// Shared again at the heights it gave, a column stays as it is: the panes
// of a side do not creep at each pass of its layout.
TEST(SideShare, SharingAgainMovesNothing)
{
    const std::vector<std::vector<SidePane>> columns = {
        {picture(176, 250), rows(79, 0), picture(81, 211)},
        {rows(300, 500), picture(50, 100, true), picture(30, 200)},
        {picture(40, 300), picture(60, 90), picture(20, 10)},
    };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::vector<SidePane> panes = columns[c];
        const std::vector<SideShare> first = ShareColumnHeight(506, panes);
        for (std::size_t i = 0; i < panes.size(); ++i)
            panes[i].current = first[i].height;
        const std::vector<SideShare> again = ShareColumnHeight(506, panes);
        for (std::size_t i = 0; i < panes.size(); ++i)
            EXPECT_EQ(again[i].height, first[i].height) << "column " << c << ", pane " << i;
    }
}

// A side that cannot hold every need: the captions stay, the pictures keep
// their needs and the others share the rest in proportion to theirs; a
// pane left below its least then takes what it lacks from the others'
// parts above their leasts, in proportion to those parts, where they hold
// all of it, and nothing moves where they do not.
TEST(SideShare, APaneSqueezedBelowItsLeastTakesItFromTheOthersParts)
{
    const auto least = [](SidePane p, int least) {
        p.least = least;
        return p;
    };
    const struct {
        const char* name;
        int room;
        std::vector<SidePane> panes;
        std::vector<int> minimums, heights;
    } cases[] = {
        // Captions 60, the picture's need 100: 310 left for needs of 400
        // and 100, 248 and 62.
        {"no least", 470, {rows(400, 0), picture(100, 120), rows(100, 0)}, {248, 100, 62}, {268, 120, 82}},
        {"a least within the share",
         470,
         {least(rows(400, 0), 240), picture(100, 120), rows(100, 0)},
         {248, 100, 62},
         {268, 120, 82}},
        {"a least the other's part holds",
         470,
         {least(rows(400, 0), 260), picture(100, 120), rows(100, 0)},
         {260, 100, 50},
         {280, 120, 70}},
        {"a least above the other's part",
         470,
         {least(rows(400, 0), 320), picture(100, 120), rows(100, 0)},
         {248, 100, 62},
         {268, 120, 82}},
        {"a least above the other's part over its own least",
         470,
         {least(rows(400, 0), 260), picture(100, 120), least(rows(100, 0), 55)},
         {248, 100, 62},
         {268, 120, 82}},
        // Captions 80: 310 left for needs of 400, 100 and 100, 206, 51 and
        // 51 (the last pane's height takes the 2 rounding left); the 64
        // the first lacks come half from each of the others.
        {"two givers in proportion",
         490,
         {least(rows(400, 0), 270), picture(100, 120), rows(100, 0), rows(100, 0)},
         {270, 100, 19, 19},
         {290, 120, 39, 41}},
    };
    for (const auto& c : cases) {
        const std::vector<SideShare> shares = ShareColumnHeight(c.room, c.panes);
        ASSERT_EQ(shares.size(), c.heights.size()) << c.name;
        int total = 0;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i].minimum, c.minimums[i]) << c.name << ", pane " << i;
            EXPECT_EQ(shares[i].height, c.heights[i]) << c.name << ", pane " << i;
            total += shares[i].height;
        }
        EXPECT_EQ(total, c.room) << c.name << ": the column is filled";
    }
}

} // namespace
