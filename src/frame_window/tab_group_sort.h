// The tab orders on a tab group's control: the tabs' names come from the
// views their child frames show (TabbedImageView), their places from the
// strip's rectangles; TabSort decides the new order.
//
// CollectTabSortKeys < BuildTabOrder < ApplyTabSortOrder, and
// CanSortTabGroup through BuildTabOrder: each runs in the error ladder,
// reports a failure once in an error box and then answers null (false).
// A window answered is the group's active tab before the sort.
#pragma once

#include "frame_window/tab_sort.h"

#include <vector>

class CMFCTabCtrl;
class CWnd;

namespace Kestrova {

// Appends the sorted shown and hidden tab indices; the active tab's window,
// or null when the group cannot be sorted in this order.
CWnd* CollectTabSortKeys(std::vector<int>& shown, std::vector<int>& hidden, CMFCTabCtrl* tabs, TabSortOrder order);
// Fills the new order (entry j: the present index of the tab to stand at
// j); the active tab's window when it is complete and changes the order.
CWnd* BuildTabOrder(std::vector<int>& newOrder, CMFCTabCtrl* tabs, TabSortOrder order);
// Builds the new order and gives it to the control; the window of the tab
// that was active, or null when nothing was applied.
CWnd* ApplyTabSortOrder(CMFCTabCtrl* tabs, TabSortOrder order);
// Whether sorting the group in this order would change its tab order.
bool CanSortTabGroup(CMFCTabCtrl* tabs, TabSortOrder order);

} // namespace Kestrova
