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
    // The order in which the rows take the height of the rectangle, the
    // one the user needs first lowest (equal ranks in row order). A row
    // shows whole or not at all: one that finds too little height left is
    // hidden (placed empty) and leaves that height to the next rows that
    // fit.
    std::int32_t rank = 0;
    // A fill: the least height it is of use at (one line of its list, its
    // readout); with less it is hidden. And the height at which it shows
    // everything it has (0: its least).
    std::int32_t least = 0;
    std::int32_t full = 0;
    // A top or bottom strip of one window: the least width the window can
    // be placed at (a bar holding a box of fixed width). Narrower, the
    // window is placed empty and the strip keeps its height. 0: none.
    std::int32_t leastWidth = 0;
    // The pane cannot be used without this row: its height counts in the
    // layout's least height (such rows lead the need order).
    bool floor = false;
    // A fill that more height serves: a picture, or a list with more lines
    // than its full height shows.
    bool grows = false;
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
// The same row in the need order at rank, with floor (the pane's floor
// holds it).
LayoutRow ranked(LayoutRow row, int rank, bool floor = false);
// The same strip placed empty where it is narrower than leastWidth.
LayoutRow heldFrom(LayoutRow row, int leastWidth);
// A fill row: hidden below least high, everything shown at full (0:
// least), grows when more height serves it.
LayoutRow fillRow(CWnd* wnd, int least, int full = 0, bool grows = false);

class RowLayout {
public:
    explicit RowLayout(CWnd* owner) : owner_(owner) {}

    void AddRow(const LayoutRow& row) { rows_.push_back(row); }
    // Removes the rows and empties the rectangle, so the next SetRect
    // places the new rows even in the same rectangle.
    void Clear();
    // Places the rows in rect (owner client coordinates): first the rows
    // that show are chosen in their need order (ShownRows), then those are
    // placed one after the other in their row order and the others hidden;
    // nothing when rect is the one of the last placement.
    void SetRect(const CRect& rect);
    // SetRect with the owner's client rectangle; nothing without an owner
    // window or without rows.
    void FitToOwner();
    // Every row's windows placed empty; the next SetRect places them
    // again.
    void HideRows();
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
    // The rows the pane cannot be used without, whole (RowHeight of the
    // floor rows); the height at which every row shows everything it has
    // (the fills at their full heights); whether more height serves a
    // fill.
    int LeastHeight() const;
    int NeededHeight() const;
    bool TakesExtraHeight() const;
    const std::vector<LayoutRow>& rows() const { return rows_; }

    // The owner's client area: the content of a pane, else its widget.
    static CRect clientRectOf(const CWnd& wnd);

private:
    template <class Visit>
    void forEachWindow(Visit visit) const;

    CWnd* owner_;
    CRect rect_;
    std::vector<LayoutRow> rows_;
};

// The height a shown row takes off the rectangle: a top or bottom strip
// its height and gap, a row of several its height, a fill its least; a
// side strip or an overlaid row none.
int RowHeight(const LayoutRow& row);
// Which rows show in a rectangle height high: in need order (rank, then
// row order) each row shows whole when its RowHeight fits in what the rows
// chosen before left, else it is hidden and the next rows may take that
// height; the rows after a fill that takes the rest get none.
std::vector<bool> ShownRows(const std::vector<LayoutRow>& rows, int height);

// Places one row in r and cuts what it took off r (exposed for the rules'
// tests). A window that does not exist makes the row place nothing. A top
// or bottom strip (or a row of several) higher than what is left of r, a
// side strip wider, and a fill lower than its least, gives way: its
// windows are hidden (placed empty) and r is left to the rows after it.
void PlaceRow(const LayoutRow& row, CRect& r);
// The row's windows placed empty.
void HideRow(const LayoutRow& row);

} // namespace Kestrova
