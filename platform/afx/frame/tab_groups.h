// Rules of the MDI client area's tab groups that need no window: the groups
// in order, each an ordered list of child windows with an active one; a new
// group beside the active one, moving a tab to the next or previous group,
// removing an emptied group, the order in which the children were last
// shown, and the allowed-items bits of the tab context menu. And the
// documents-menu layout of a tab strip: which tabs fit.
#pragma once

#include "afx/cmd/message_types.h"

#include <span>
#include <vector>

// Allowed-items bits of the active tab.
enum : unsigned {
    AFX_MDI_CREATE_VERT_GROUP = 1,
    AFX_MDI_CREATE_HORZ_GROUP = 2,
    AFX_MDI_CAN_MOVE_PREV = 4,
    AFX_MDI_CAN_MOVE_NEXT = 8,
};

class TabGroups {
public:
    struct Group {
        std::vector<HWND> tabs;
        int active = -1;
    };

    const std::vector<Group>& groups() const { return groups_; }
    int activeGroup() const { return active_; }
    bool vertical() const { return vertical_; }
    // The group and index of a child, {-1, -1} when not tabbed.
    std::pair<int, int> find(HWND child) const;

    // Into the active group (the first group made when there is none).
    void add(HWND child);
    // Out of its group; an emptied group goes (the active group moves to its
    // neighbour). Answers false when the child was not tabbed.
    bool remove(HWND child);
    // The child becomes its group's active tab, that group the active one.
    bool activate(HWND child);
    HWND activeChild() const;

    unsigned allowedItems() const;
    // Moves the active tab into a new group after the active group. Only
    // when allowed (bit 1 vertical, 2 horizontal).
    bool newGroup(bool vertical);
    // Moves the active tab to the end of the next (or previous) group; the
    // moved tab is that group's active one. Only when allowed.
    bool moveToNextGroup(bool next);
    // Moves a group's tab to another group at index (-1: the end).
    bool moveTab(HWND child, int group, int index = -1);
    // Reorders a group's tabs (a tab dragged within its strip).
    void moveWithin(int group, int from, int to);
    // A group's tabs as its tab control now holds them (tabs added or
    // removed there); an emptied group stays until removeGroup.
    void setTabs(int group, std::vector<HWND> tabs, int active);
    // Moves a group's tabs to the end of its neighbour (the previous group,
    // the next for the first) and removes it; false with fewer than two
    // groups.
    bool removeGroup(int group);
    // Every child in group order, each group's tabs in index order.
    std::vector<HWND> allChildren() const;
    // Every child, the one shown last first (a child is shown when it is
    // added, activated or moved to another group); those never shown
    // follow in group and tab order.
    std::vector<HWND> lastShownFirst() const;
    void clear() { groups_.clear(), shown_.clear(), active_ = -1; }

private:
    void dropEmpty(int group);
    void noteShown(HWND child);
    std::vector<Group> groups_;
    std::vector<HWND> shown_; // the one shown last first
    int active_ = -1;
    bool vertical_ = true;
};

namespace TabStripLayout {
// The tabs shown when a strip of available width cannot show them all:
// tabs from the first on while they fit; the active tab is always shown,
// taking the place of the last ones that fit. visible[i] for each tab.
std::vector<bool> visibleTabs(std::span<const int> widths, int available, int active);
} // namespace TabStripLayout
