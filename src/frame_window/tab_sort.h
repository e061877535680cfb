// The six orders of an MDI tab group's tabs (by document title, by image
// file path, by image kind; each ascending or descending) and the rule that
// computes a new order from the tabs' names and rectangles.
//
// One computation serves the sort command and its enable test: a group is
// sortable in an order exactly when the rule gives a new order that differs
// from the present one. In the documents-menu layout (a group with a tab
// whose rectangle is empty) the shown tabs are sorted among themselves into
// the places of the shown tabs, the hidden ones into the places of the
// hidden ones. Keys are names compared by UTF-16 code unit; a key already
// taken gets "*" appended until it is free. The kind orders append the
// tab's position number, compared as a number: P + 2^31 in ten digits, so
// a negative left edge or one above 10000 keeps tabs of one kind in their
// present order.
#pragma once

#include "afx/wnd/rect.h"

#include "common/fos/wpath.h"

#include <QString>

class CView;

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Kestrova {

enum class TabSortOrder {
    TitleAscending,
    TitleDescending,
    PathAscending,
    PathDescending,
    KindAscending,
    KindDescending,
};

// An image view as the main frame's tab groups see it: the views that offer
// this are the image views whose zoom and scroll a group keeps in step, and
// the tab orders read their document's title, path and kind. A tab whose
// active view does not (a time sheet) makes its group unsortable. Each call
// may throw; the sort reports it.
class TabbedImageView {
public:
    virtual ~TabbedImageView() = default;
    // The document's title.
    virtual QString sortTitle() const = 0;
    // The document's image file path.
    virtual fos::wpath_class sortFilePath() const = 0;
    // The document's image kind: 0 line, 1 paint, 2 cel, 3 other.
    virtual int sortImageKind() const = 0;
    // Takes the zoom and scroll of the group's shown view.
    virtual void followView(CView& shown) = 0;
};

namespace TabSort {

// A tab as the orders see it.
struct Tab {
    // Its name for the order; none when it cannot be named.
    std::optional<std::u16string> name;
    // Its rectangle on the strip; empty for a tab hidden by the
    // documents-menu layout.
    CRect rect;
};

// The sorted tab indices of the shown and of the hidden tabs.
struct Keys {
    std::vector<int> shown;
    std::vector<int> hidden;
};

bool ascending(TabSortOrder order);

// The name of a view's tab for an order: the title (empty fails), the
// upper-cased path (empty fails), or the kind as decimal text. None for a
// view that is no TabbedImageView.
std::optional<std::u16string> nameOf(const TabbedImageView* view, TabSortOrder order);

// The key suffix of a position number: P + 2^31 as ten decimal digits.
std::u16string positionDigits(int position);

// The sorted shown and hidden tabs, or none when the tabs cannot be sorted
// in this order (fewer than two tabs, a tab without a name, fewer than two
// distinct names, no shown tab).
std::optional<Keys> collectKeys(std::span<const Tab> tabs, TabSortOrder order);

// Lays the sorted tabs into their places: the shown ones into the places of
// the tabs with a rectangle (left to right), the hidden ones into the other
// places (by index). Entry j of the result is the present index of the tab
// that is to stand at j; empty when the places and the keys do not match
// and when every tab would stay where it is.
std::vector<int> placeSorted(std::span<const CRect> rects, const Keys& keys);

// The new order of the tabs: empty when they cannot be sorted in this order
// or when it would leave them as they are.
std::vector<int> newOrder(std::span<const Tab> tabs, TabSortOrder order);

} // namespace TabSort

} // namespace Kestrova
