// How a column of docked panes shares its height (ShareColumnHeight), with
// figures worked by hand: every pane keeps its caption and need; a pane
// without a picture takes what it wants above its need out of at most half
// of what the needs leave beside a picture that shows something (all of it
// beside empty pictures only), in proportion to the wishes when they ask
// more; the pictures take the rest.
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
        // 360 is 180 for the wish, 180 for the pictures 100 : 200.
        {"beside an empty and a shown picture",
         800,
         {rows(300, 500), picture(50, 100, true), picture(30, 200)},
         {500, 130, 170}},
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

} // namespace
