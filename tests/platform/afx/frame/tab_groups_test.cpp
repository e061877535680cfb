// The tab-group rules without windows: groups made and left with the
// allowed-items bits at the ends, emptied groups removed, and which tabs a
// narrow strip shows.
#include "afx/frame/tab_groups.h"

#include <gtest/gtest.h>

namespace {

// Makes a handle from a small number. No window stands behind it, so the rules under test may
// compare and store handles but not use them.
HWND h(int n) { return HWND(std::uint64_t(n)); }

// Reduces the groups to lists of tab numbers, in group and tab order, so that a whole arrangement
// is compared at once. The active tab and group are not part of it and are checked separately.
std::vector<std::vector<int>> shape(const TabGroups& groups)
{
    std::vector<std::vector<int>> out;
    for (const auto& g : groups.groups()) {
        out.emplace_back();
        for (HWND t : g.tabs)
            out.back().push_back(int(std::uint64_t(t)));
    }
    return out;
}

TEST(TabGroups, GroupsAreMadeAndLeftWithTheAllowedBitsAtTheEnds)
{
    TabGroups groups;
    EXPECT_EQ(groups.allowedItems(), 0u);
    groups.add(h(1));
    EXPECT_EQ(groups.allowedItems(), 0u) << "one tab cannot make a new group";
    groups.add(h(2));
    groups.add(h(3));
    EXPECT_EQ(groups.allowedItems(), unsigned(AFX_MDI_CREATE_VERT_GROUP | AFX_MDI_CREATE_HORZ_GROUP));

    ASSERT_TRUE(groups.newGroup(true)); // the active tab (3) leaves for a new group after the first
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(groups.activeGroup(), 1);
    EXPECT_EQ(groups.allowedItems(), unsigned(AFX_MDI_CAN_MOVE_PREV)) << "last group, one tab";
    // The active group holds tab 3 alone and is the last one, so there is nothing to split off and
    // no group to move on to.
    EXPECT_FALSE(groups.newGroup(true));
    EXPECT_FALSE(groups.moveToNextGroup(true));

    groups.activate(h(1));
    EXPECT_EQ(groups.allowedItems(), unsigned(AFX_MDI_CREATE_VERT_GROUP | AFX_MDI_CAN_MOVE_NEXT))
        << "first group of two tabs: vertical groups only, since the groups stand side by side";
    // The argument true asks for a vertical group, false for a horizontal one. The refusal must
    // leave the tabs as they were, because the next call splits the same group.
    EXPECT_FALSE(groups.newGroup(false));
    ASSERT_TRUE(groups.newGroup(true));
    // The new group goes directly after the one it left: {1, 2}, {3} becomes {2}, {1}, {3}, not
    // {2}, {3}, {1}.
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{2}, {1}, {3}}));
    EXPECT_EQ(groups.allowedItems(), unsigned(AFX_MDI_CAN_MOVE_PREV | AFX_MDI_CAN_MOVE_NEXT));

    // Moving the only tab of a group removes the group.
    ASSERT_TRUE(groups.moveToNextGroup(true));
    // Tab 1 joins the end of {3}. Its old group at index 1 disappears, the target slides from
    // index 2 to 1, and so the active group is still 1.
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{2}, {3, 1}}));
    EXPECT_EQ(groups.activeChild(), h(1));
    EXPECT_EQ(groups.activeGroup(), 1);
    ASSERT_TRUE(groups.moveToNextGroup(false));
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{2, 1}, {3}}));

    EXPECT_TRUE(groups.remove(h(3)));
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{2, 1}}));
    EXPECT_EQ(groups.activeGroup(), 0);
    EXPECT_FALSE(groups.remove(h(3)));

    // The arguments are group, old position and new position. Tab 2 passes over the active tab 1,
    // whose index falls from 1 to 0, so the stored active index has to follow the tab.
    groups.moveWithin(0, 0, 1);
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{1, 2}}));
    EXPECT_EQ(groups.activeChild(), h(1)) << "the active tab stays active when dragged";
}

TEST(TabGroups, AGroupEmptiedByItsControlStaysUntilItIsRemoved)
{
    TabGroups groups;
    for (int n = 1; n <= 4; ++n)
        groups.add(h(n));
    ASSERT_TRUE(groups.newGroup(true));
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{1, 2, 3}, {4}}));

    // The first group's control hands its tabs one by one to the second.
    groups.setTabs(0, {h(2), h(3)}, 0);
    groups.setTabs(1, {h(4), h(1)}, 1);
    groups.setTabs(0, {h(3)}, 0);
    groups.setTabs(1, {h(4), h(1), h(2)}, 2);
    // An emptied group has no active tab, hence -1. It keeps its place, so index 1 still means the
    // second group in the next call; tab 3 is in neither group until then.
    groups.setTabs(0, {}, -1);
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{}, {4, 1, 2}}));
    groups.setTabs(1, {h(4), h(1), h(2), h(3)}, 9);
    EXPECT_EQ(groups.groups()[1].active, 3) << "an active index out of range: the last tab";

    ASSERT_TRUE(groups.removeGroup(0));
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{4, 1, 2, 3}}));
    EXPECT_EQ(groups.activeGroup(), 0);
    EXPECT_FALSE(groups.removeGroup(0)) << "the last group stays";

    // A group that still holds tabs hands them to its neighbour.
    groups.activate(h(2));
    // Tab 2 leaves {4, 1, 2, 3} for a group of its own, giving {4, 1, 3}, {2}. Removing group 1
    // appends it to the group before, so it ends up last and not back in its old position.
    ASSERT_TRUE(groups.newGroup(true));
    ASSERT_TRUE(groups.removeGroup(1));
    EXPECT_EQ(shape(groups), (std::vector<std::vector<int>>{{4, 1, 3, 2}}));
}

TEST(TabStripLayout, TabsThatDoNotFitAreHiddenButTheActiveOneIsShown)
{
    // The active tab claims its width first, then the others are taken from the left. With 120 to
    // fill and tab 2 active, 70 remain: tab 0 fits and leaves 20, so tab 1 is hidden. With 40 not
    // even one tab of 50 fits, yet the active one is shown.
    const struct {
        std::vector<int> widths;
        int available;
        int active;
        std::vector<bool> visible;
    } cases[] = {
        {{50, 50, 50}, 200, 0, {true, true, true}},
        {{50, 50, 50}, 120, 0, {true, true, false}},
        {{50, 50, 50}, 120, 2, {true, false, true}},
        {{50, 50, 50}, 40, 1, {false, true, false}},
        {{}, 100, -1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabStripLayout::visibleTabs(c.widths, c.available, c.active), c.visible)
            << c.available << " " << c.active;
}

} // namespace
