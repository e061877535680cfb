/*
 * Keeps window handles in an ordered row of tab groups, each with its own active tab, and works
 * out which tabs of a strip fit. One group is active, and a separate list holds the handles by how
 * recently they were added, activated or moved to another group. The user's group commands first
 * pass through allowedItems and then end in moveTab, which also drops a group it has emptied.
 * Groups are named by index, so each erase has to correct active_; it is -1 once remove has taken
 * the last group away.
 */
#include "afx/frame/tab_groups.h"

#include <algorithm>

std::pair<int, int> TabGroups::find(HWND child) const
{
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const auto& tabs = groups_[g].tabs;
        const auto at = std::find(tabs.begin(), tabs.end(), child);
        if (at != tabs.end())
            return {int(g), int(at - tabs.begin())};
    }
    return {-1, -1};
}

void TabGroups::add(HWND child)
{
    // A handle that already has a tab keeps its place and isn't activated.
    if (find(child).first >= 0)
        return;
    if (groups_.empty()) {
        groups_.emplace_back();
        active_ = 0;
    }
    Group& group = groups_[std::size_t(active_)];
    group.tabs.push_back(child);
    group.active = int(group.tabs.size()) - 1;
    noteShown(child);
}

void TabGroups::noteShown(HWND child)
{
    shown_.erase(std::remove(shown_.begin(), shown_.end(), child), shown_.end());
    shown_.insert(shown_.begin(), child);
}

// Erasing group g shifts the later ones down. With active_ 2 and g 1, active_ becomes 1 and still
// names the same group. If the active group itself goes, the one before it takes over, or the new
// first one when g was 0.
void TabGroups::dropEmpty(int g)
{
    if (!groups_[std::size_t(g)].tabs.empty())
        return;
    groups_.erase(groups_.begin() + g);
    if (groups_.empty())
        active_ = -1;
    else if (active_ >= g)
        active_ = std::max(0, active_ - 1);
}

bool TabGroups::remove(HWND child)
{
    const auto [g, i] = find(child);
    if (g < 0)
        return false;
    shown_.erase(std::remove(shown_.begin(), shown_.end(), child), shown_.end());
    Group& group = groups_[std::size_t(g)];
    group.tabs.erase(group.tabs.begin() + i);
    // With tabs A, B, C and B active, removing A lowers the index to 0, still B. Removing B leaves
    // it at 1, so C becomes active; had C been the active last tab, removing it would activate B.
    if (i < group.active)
        --group.active;
    else if (group.active >= int(group.tabs.size()))
        group.active = int(group.tabs.size()) - 1;
    dropEmpty(g);
    return true;
}

bool TabGroups::activate(HWND child)
{
    const auto [g, i] = find(child);
    if (g < 0)
        return false;
    groups_[std::size_t(g)].active = i;
    active_ = g;
    noteShown(child);
    return true;
}

HWND TabGroups::activeChild() const
{
    if (active_ < 0)
        return nullHwnd;
    const Group& group = groups_[std::size_t(active_)];
    return group.active >= 0 ? group.tabs[std::size_t(group.active)] : nullHwnd;
}

unsigned TabGroups::allowedItems() const
{
    if (active_ < 0)
        return 0;
    unsigned bits = 0;
    // A group's only tab can't start a new group, as that would just leave an empty group behind.
    if (groups_[std::size_t(active_)].tabs.size() > 1) {
        // Groups stand side by side in one direction only.
        if (groups_.size() == 1)
            bits |= AFX_MDI_CREATE_VERT_GROUP | AFX_MDI_CREATE_HORZ_GROUP;
        else
            bits |= vertical_ ? AFX_MDI_CREATE_VERT_GROUP : AFX_MDI_CREATE_HORZ_GROUP;
    }
    if (groups_.size() > 1) {
        if (active_ > 0)
            bits |= AFX_MDI_CAN_MOVE_PREV;
        if (active_ + 1 < int(groups_.size()))
            bits |= AFX_MDI_CAN_MOVE_NEXT;
    }
    return bits;
}

bool TabGroups::newGroup(bool vertical)
{
    if (!(allowedItems() & (vertical ? AFX_MDI_CREATE_VERT_GROUP : AFX_MDI_CREATE_HORZ_GROUP)))
        return false;
    const HWND child = activeChild();
    vertical_ = vertical;
    // The new group is empty only until moveTab fills it. The old group keeps at least one tab,
    // since allowedItems asks for two, so it isn't dropped.
    groups_.insert(groups_.begin() + active_ + 1, Group{});
    return moveTab(child, active_ + 1);
}

bool TabGroups::moveToNextGroup(bool next)
{
    if (!(allowedItems() & (next ? AFX_MDI_CAN_MOVE_NEXT : AFX_MDI_CAN_MOVE_PREV)))
        return false;
    return moveTab(activeChild(), active_ + (next ? 1 : -1));
}

// A negative index means the end. An index past the end also means the end in another group, but
// within the same group moveWithin ignores it.
bool TabGroups::moveTab(HWND child, int target, int index)
{
    const auto [g, i] = find(child);
    if (g < 0 || target < 0 || target >= int(groups_.size()))
        return false;
    if (g == target) {
        moveWithin(g, i, index < 0 ? int(groups_[std::size_t(g)].tabs.size()) - 1 : index);
        return true;
    }
    Group& source = groups_[std::size_t(g)];
    source.tabs.erase(source.tabs.begin() + i);
    if (source.active >= int(source.tabs.size()))
        source.active = int(source.tabs.size()) - 1;
    Group& to = groups_[std::size_t(target)];
    const int at = index < 0 || index > int(to.tabs.size()) ? int(to.tabs.size()) : index;
    to.tabs.insert(to.tabs.begin() + at, child);
    to.active = at;
    active_ = target;
    noteShown(child);
    // The emptied group goes last, because target and the references above count on the list as it
    // was. Moving the only tab of group 0 to group 1 sets active_ to 1, and the erase brings it
    // back to 0, the same group.
    const int emptied = source.tabs.empty() ? g : -1;
    if (emptied >= 0) {
        groups_.erase(groups_.begin() + emptied);
        if (active_ > emptied)
            --active_;
    }
    return true;
}

void TabGroups::moveWithin(int g, int from, int to)
{
    auto& group = groups_[std::size_t(g)];
    if (from == to || from < 0 || to < 0 || from >= int(group.tabs.size()) || to >= int(group.tabs.size()))
        return;
    // The active tab is remembered by handle, since the move may shift its index even when another
    // tab is moved.
    const HWND activeHwnd = group.active >= 0 ? group.tabs[std::size_t(group.active)] : nullHwnd;
    const HWND moved = group.tabs[std::size_t(from)];
    group.tabs.erase(group.tabs.begin() + from);
    group.tabs.insert(group.tabs.begin() + to, moved);
    group.active = int(std::find(group.tabs.begin(), group.tabs.end(), activeHwnd) - group.tabs.begin());
}

// Takes the list as given: the recency list isn't updated and a group left empty stays. An active
// index out of range picks the last tab, or -1 for an empty list.
void TabGroups::setTabs(int g, std::vector<HWND> tabs, int active)
{
    if (g < 0 || g >= int(groups_.size()))
        return;
    Group& group = groups_[std::size_t(g)];
    group.tabs = std::move(tabs);
    group.active = active >= 0 && active < int(group.tabs.size()) ? active : int(group.tabs.size()) - 1;
}

bool TabGroups::removeGroup(int g)
{
    if (g < 0 || g >= int(groups_.size()) || groups_.size() < 2)
        return false;
    // The tabs go to the group before, or to the second group when the first is removed. The last
    // group can't be removed.
    const int target = g > 0 ? g - 1 : 1;
    // A copy, because moveTab erases from the group's own list while the loop runs.
    const std::vector<HWND> tabs = groups_[std::size_t(g)].tabs;
    for (HWND child : tabs)
        moveTab(child, target); // the last move drops the emptied group
    // A group that was empty from the start had no move to drop it.
    if (tabs.empty())
        dropEmpty(g);
    return true;
}

std::vector<HWND> TabGroups::allChildren() const
{
    std::vector<HWND> all;
    for (const Group& group : groups_)
        all.insert(all.end(), group.tabs.begin(), group.tabs.end());
    return all;
}

std::vector<HWND> TabGroups::lastShownFirst() const
{
    std::vector<HWND> order;
    for (HWND child : shown_)
        if (find(child).first >= 0) // a child taken out through its strip
            order.push_back(child);
    // Tabs that came in through setTabs may be missing from shown_; they follow at the end in
    // group order.
    for (HWND child : allChildren())
        if (std::find(order.begin(), order.end(), child) == order.end())
            order.push_back(child);
    return order;
}

namespace TabStripLayout {

std::vector<bool> visibleTabs(std::span<const int> widths, int available, int active)
{
    std::vector<bool> visible(widths.size(), false);
    int used = 0;
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // Stops at the first tab that doesn't fit, so a narrower one after it stays hidden too.
        if (used + widths[i] > available)
            break;
        used += widths[i];
        visible[i] = true;
        shown.push_back(i);
    }
    // With four tabs of 50, 120 available and tab 3 active, tabs 0 and 1 fit at first. 100 + 50 is
    // too wide, so tab 1 is hidden and tabs 0 and 3 are shown. An active tab wider than the whole
    // strip is still shown, alone.
    if (active >= 0 && std::size_t(active) < widths.size() && !visible[std::size_t(active)]) {
        // The active tab takes the place of the last tabs that fit.
        while (!shown.empty() && used + widths[std::size_t(active)] > available) {
            used -= widths[shown.back()];
            visible[shown.back()] = false;
            shown.pop_back();
        }
        visible[std::size_t(active)] = true;
    }
    return visible;
}

} // namespace TabStripLayout
