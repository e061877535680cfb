// RowLayout: places the child windows of a window in rows cut off the
// edges of a rectangle, one row after the other. A row holds one window
// (at the top, bottom, right or left edge, or filling what is left) or two
// to five windows side by side, one of which takes the remaining width.
// All windows of a placement move with the owner's updates off, so the
// owner repaints once. Sizes are device pixels; callers scale them.
#pragma once

#include "afx/wnd/rect.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CWnd;
class QPainter;

namespace Kestrova {

struct LayoutRow {
    enum : std::uint32_t { Top = 0, Bottom = 1, Right = 2, Left = 3, Fill = 4 };
    // How a row of several windows shares its width; ignored for one
    // window. Any other value places as FixedFromRight, and so do
    // FixedThenRest and RestThenFixed for more than two windows.
    enum Stretch : std::uint32_t {
        // Fixed widths from the left, the last window takes the rest (two
        // windows: both of the first width, from the left).
        FixedFromLeft = 3,
        // Fixed widths from the right edge, the first window takes the
        // rest (two windows: both of the first width, at the right).
        FixedFromRight = 4,
        // Two windows: the first fixed at the left, the second the rest.
        FixedThenRest = 5,
        // Two windows: the first the rest, the second fixed at the right.
        RestThenFixed = 6,
    };
    // The row holds the windows up to the first null one; the first is
    // required.
    std::array<CWnd*, 5> windows{};
    // One window: Top, Bottom, Right, Left or Fill (any other value places
    // nothing). Several: Top, any other value the bottom.
    std::uint32_t edge = Top;
    std::uint32_t stretch = FixedFromRight;
    // The row's height; for a right or left window the strip's width.
    std::int32_t height = 0;
    // Fixed widths of the windows that do not stretch, in row order.
    std::array<std::int32_t, 4> widths{};
    // Between neighbours; for one window, left free after its strip.
    std::int32_t gap = 0;
    // One window: its strip and gap are cut off the rectangle (a fill
    // leaves it empty). Rows of several windows always cut their height.
    bool consume = true;
    // One window on the top or bottom: largest width; right or left:
    // largest height; a longer window is given this length, centred. 0: no
    // limit.
    std::uint32_t maxLength = 0;
    // A top strip that starts inside a rectangle reaching the owner's
    // bottom edge is placed whole and cut by that edge; false: it gives
    // way whole as anywhere else (a line of text shown whole or not at all).
    bool cutAtEdge = true;
};

// A row of one window at edge, its strip height high (its width for a
// right or left strip), gap left free after it, maxLength as in LayoutRow.
LayoutRow singleRow(CWnd* wnd, std::uint32_t edge, int height, int gap = 0, std::uint32_t maxLength = 0);
// A row of two to five windows side by side, height high, at the top (edge
// Top) or the bottom (any other edge); widths: the fixed ones, in row
// order.
LayoutRow severalRow(std::initializer_list<CWnd*> windows, LayoutRow::Stretch stretch, int height,
                     std::initializer_list<int> widths, int gap = 0, std::uint32_t edge = LayoutRow::Top);
// The same row, placed without cutting its strip off the rectangle: the
// next row lies over it.
LayoutRow overlaid(LayoutRow row);
// The same row, never cut by the owner's edge: it shows whole or not at
// all.
LayoutRow wholeOnly(LayoutRow row);

class RowLayout {
public:
    explicit RowLayout(CWnd* owner) : owner_(owner) {}

    void AddRow(const LayoutRow& row) { rows_.push_back(row); }
    // Removes the rows and empties the rectangle, so the next SetRect
    // places the new rows even in the same rectangle.
    void Clear();
    // Places every row in rect (owner client coordinates), in their order,
    // as PlaceRow does (atEdge when rect reaches the owner's bottom);
    // nothing when rect is the one of the last placement.
    void SetRect(const CRect& rect);
    // SetRect with the owner's client rectangle; nothing without an owner
    // window or without rows.
    void FitToOwner();
    void ShowHidden();
    void HideVisible();
    void Invalidate(bool erase);
    // Takes every visible window of the rows out of the clip of a painter
    // on the owner's client area, so the owner paints its background only
    // around them.
    void ExcludeFromClip(QPainter& painter) const;

    const CRect& rect() const { return rect_; }
    int rowCount() const { return int(rows_.size()); }
    // The height the rows take off the top and bottom of any rectangle:
    // each row of several windows, each top or bottom row of one window
    // that consumes its strip (with its gap). Fill rows and side strips
    // take what is left and add nothing.
    int FixedHeight() const;

    // The owner's client area: the content of a pane, else its widget.
    static CRect clientRectOf(const CWnd& wnd);

private:
    template <class Visit>
    void forEachWindow(Visit visit) const;

    CWnd* owner_;
    CRect rect_;
    std::vector<LayoutRow> rows_;
};

// Places one row in r and cuts what it took off r (exposed for the rules'
// tests). A window that does not exist makes the row place nothing. A top
// or bottom strip (or a row of several) higher than what is left of r
// gives way: its windows are hidden whole (placed empty) and r keeps no
// room for the rows after it, so no row lies over the ones before it;
// with atEdge (r ends at the owner's edge) a top strip that starts inside
// r is placed whole and cut by that edge, unless the row is wholeOnly.
void PlaceRow(const LayoutRow& row, CRect& r, bool atEdge = false);

} // namespace Kestrova
