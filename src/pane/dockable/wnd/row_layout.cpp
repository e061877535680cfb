/*
 * Places a window's children by cutting strips off a rectangle that shrinks from row to row.
 * SetRect first lets ShownRows choose, by rank, the rows that fit the height, then walks the rows
 * in their own order and hands each to PlaceRow or HideRow. The two orders are separate: rank
 * decides who gets room, row order decides where it lies. Hiding in this sense means an empty
 * geometry; the widgets' show state is changed only by ShowHidden and HideVisible. A second
 * placement in the same rectangle does nothing until Clear or HideRows has reset it.
 */
#include "pane/dockable/wnd/row_layout.h"

#include "pane/dockable/wnd/updates_off.h"

#include "afx/dock/docking.h"

#include <QAbstractScrollArea>
#include <QDockWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {

// A CWnd object may be there before its window is made, so the pointer alone is not enough; the
// placing code uses widget() without a further test.
bool exists(const CWnd* wnd) { return wnd != nullptr && wnd->GetSafeHwnd() != nullHwnd && wnd->widget(); }

// A pane's children are laid out in the content of its dock widget; a pane without content falls
// back to its own widget.
QWidget* clientWidgetOf(const CWnd& wnd)
{
    if (const auto* pane = dynamic_cast<const CDockablePane*>(&wnd))
        if (QWidget* content = pane->dockWidget()->widget())
            return content;
    return wnd.widget();
}

// Negative sizes, which the row arithmetic yields when fixed widths exceed the rectangle, become
// 0. An unchanged geometry is not set again.
void place(CWnd* wnd, int x, int y, int cx, int cy)
{
    QWidget* w = wnd->widget();
    const QRect target(x, y, std::max(cx, 0), std::max(cy, 0));
    if (w->geometry() != target)
        w->setGeometry(target);
}

// Stops at the first null, so a window after a gap in the array is not counted.
int windowCount(const LayoutRow& row)
{
    int n = 0;
    while (n < int(row.windows.size()) && row.windows[std::size_t(n)])
        ++n;
    return n;
}

// A fill of one window that takes what is left of the rectangle.
bool takesTheRest(const LayoutRow& row) { return windowCount(row) <= 1 && row.edge == LayoutRow::Fill && row.consume; }

// Several windows side by side always form a top or bottom strip, whatever their edge says.
bool isStrip(const LayoutRow& row, int n)
{
    return n > 1 || row.edge == LayoutRow::Top || row.edge == LayoutRow::Bottom;
}

// A strip higher than what is left of r (a side strip wider), or a fill
// lower than its least (or given no height): its windows are placed empty
// and r is left to the rows after it. True when the row was given way.
bool givesWay(const LayoutRow& row, int n, CRect& r)
{
    // A height of 0 or less passes for strips, as there is nothing to fit. Only the strip is
    // measured here and not its gap, so r can end up with a negative height after the cut; the
    // rows after it then find no room.
    bool fits = true;
    if (isStrip(row, n))
        fits = row.height <= 0 || row.height <= r.Height();
    else if (row.edge == LayoutRow::Left || row.edge == LayoutRow::Right)
        fits = row.height <= 0 || row.height <= r.Width();
    else if (row.edge == LayoutRow::Fill)
        fits = std::max(row.least, 1) <= r.Height() && r.Width() > 0;
    if (fits)
        return false;
    HideRow(row);
    return true;
}

void placeSingle(const LayoutRow& row, CRect& r)
{
    CWnd* wnd = row.windows[0];
    const int w = r.Width(), h = r.Height();
    const int H = row.height, G = row.gap;
    // Limited before the cast so that a huge maxLength cannot turn into a negative int.
    const int M = int(std::min<std::uint32_t>(row.maxLength, 0x7FFFFFFF));
    // Returns before any cut, so a strip of height 0 does not take its gap either; RowHeight
    // counts it the same way.
    if ((H == 0 && row.edge != LayoutRow::Fill) || r.IsRectEmpty()) {
        place(wnd, 0, 0, 0, 0);
        return;
    }
    // Centres a window longer than its limit: with start 0, length 300 and M 200 it is placed at
    // 50 with size 200.
    auto along = [M](int start, int length, int& at, int& size) {
        at = start;
        size = length;
        if (M != 0 && length > M) {
            at = start + (length - M) / 2;
            size = M;
        }
    };
    int at = 0, size = 0;
    // A strip narrower than its row's least width is placed empty, as a
    // window a row of several cannot hold is: nothing stands past the sides.
    const auto across = [&](int y) {
        // leastWidth is compared with the width after the maxLength limit. A window that fails is
        // placed empty, but the caller still cuts H + G, so the rows below do not move up.
        along(r.left, w, at, size);
        if (size < row.leastWidth)
            place(wnd, 0, 0, 0, 0);
        else
            place(wnd, at, y, size, H);
    };
    switch (row.edge) {
    case LayoutRow::Top:
        across(r.top);
        if (row.consume)
            r.top += H + G;
        break;
    case LayoutRow::Bottom:
        across(r.bottom - H);
        if (row.consume)
            r.bottom -= H + G;
        break;
    case LayoutRow::Right:
        along(r.top, h, at, size);
        place(wnd, r.right - H, at, H, size);
        if (row.consume)
            r.right -= H + G;
        break;
    case LayoutRow::Left:
        along(r.top, h, at, size);
        place(wnd, r.left, at, H, size);
        if (row.consume)
            r.left += H + G;
        break;
    case LayoutRow::Fill:
        place(wnd, r.left, r.top, w, h);
        // The whole rectangle is emptied, its width too, so later single rows are placed empty.
        if (row.consume)
            r = CRect();
        break;
    default: break;
    }
}

// Needs two or more windows, all made; PlaceRow checks this. G is the space between neighbours
// here, not below the row.
void placeSeveral(const LayoutRow& row, int n, CRect& r)
{
    const int w = r.Width();
    const int H = row.height, G = row.gap;
    const auto& W = row.widths;
    const int y = row.edge == LayoutRow::Top ? r.top : r.bottom - H;
    // A window the row's width cannot hold beside the others is placed
    // empty: none stands past the rectangle's sides.
    auto at = [&](int k, int x, int cx) {
        CWnd* wnd = row.windows[std::size_t(k)];
        // Tested per window, so one that sticks out goes empty while its neighbours keep their
        // places.
        if (x < r.left || x + cx > r.right)
            place(wnd, 0, 0, 0, 0);
        else
            place(wnd, x, y, cx, H);
    };
    if (n == 2) {
        switch (row.stretch) {
        case LayoutRow::FixedThenRest:
            // With w 200, W[0] 60 and G 4, the first window gets 0 to 60 and the second starts at
            // 64 with the remaining 136.
            at(0, r.left, W[0]);
            at(1, r.left + W[0] + G, r.right - (r.left + W[0] + G));
            break;
        case LayoutRow::RestThenFixed:
            at(0, r.left, w - (W[0] + G));
            at(1, r.right - W[0], W[0]);
            break;
        // Both windows use W[0]; a second width is not read.
        case LayoutRow::FixedFromLeft:
            at(0, r.left, W[0]);
            at(1, r.left + W[0] + G, W[0]);
            break;
        default:
            at(0, r.right - W[0] - G - W[0], W[0]);
            at(1, r.right - W[0], W[0]);
            break;
        }
    } else if (row.stretch == LayoutRow::FixedFromLeft) {
        int x = r.left;
        for (int k = 0; k < n - 1; ++k) {
            at(k, x, W[std::size_t(k)]);
            x += W[std::size_t(k)] + G;
        }
        // The last window has no entry in widths; it runs from the end of the fixed ones to the
        // right side.
        at(n - 1, x, r.right - x);
    } else {
        int fixed = 0;
        for (int k = 0; k < n - 1; ++k)
            fixed += W[std::size_t(k)];
        // With w 300, widths 50 and 40 and G 5, first is 300 - 90 - 10 = 200; the others start at
        // 205 and 260 and end exactly at 300.
        const int first = w - fixed - (n - 1) * G;
        at(0, r.left, first);
        int x = r.left + first + G;
        for (int k = 1; k < n; ++k) {
            // The stretching window 0 has no width entry, so window k reads entry k - 1.
            at(k, x, W[std::size_t(k - 1)]);
            x += W[std::size_t(k - 1)] + G;
        }
    }
    // Cuts the height alone, without G and without asking consume; RowHeight must stay in step
    // with this.
    if (row.edge == LayoutRow::Top)
        r.top += H;
    else
        r.bottom -= H;
}

} // namespace

LayoutRow singleRow(CWnd* wnd, std::uint32_t edge, int height, int gap, std::uint32_t maxLength)
{
    LayoutRow row;
    row.windows[0] = wnd;
    row.edge = edge;
    row.height = height;
    row.gap = gap;
    row.maxLength = maxLength;
    return row;
}

// The checked at() throws std::out_of_range for more than five windows or more than four widths. A
// null among the windows ends the row there.
LayoutRow severalRow(std::initializer_list<CWnd*> windows, LayoutRow::Stretch stretch, int height,
                     std::initializer_list<int> widths, int gap, std::uint32_t edge)
{
    LayoutRow row;
    std::size_t i = 0;
    for (CWnd* wnd : windows)
        row.windows.at(i++) = wnd;
    i = 0;
    for (int width : widths)
        row.widths.at(i++) = width;
    row.edge = edge;
    row.stretch = stretch;
    row.height = height;
    row.gap = gap;
    return row;
}

LayoutRow overlaid(LayoutRow row)
{
    row.consume = false;
    return row;
}

LayoutRow ranked(LayoutRow row, int rank, bool floor)
{
    row.rank = rank;
    row.floor = floor;
    return row;
}

LayoutRow heldFrom(LayoutRow row, int leastWidth)
{
    row.leastWidth = leastWidth;
    return row;
}

LayoutRow fillRow(CWnd* wnd, int least, int full, bool grows)
{
    LayoutRow row = singleRow(wnd, LayoutRow::Fill, 0);
    row.least = least;
    row.full = full;
    row.grows = grows;
    return row;
}

// Must match what placeSingle and placeSeveral cut off, because ShownRows spends the height by
// these numbers. A fill counts only its least here, though it receives all that is left when
// placed.
int RowHeight(const LayoutRow& row)
{
    const int n = windowCount(row);
    if (n > 1)
        return std::max(row.height, 0);
    if (!row.consume)
        return 0;
    switch (row.edge) {
    case LayoutRow::Top:
    case LayoutRow::Bottom: return row.height > 0 ? row.height + row.gap : 0;
    case LayoutRow::Fill: return std::max(row.least, 0);
    default: return 0;
    }
}

// With height 100, a strip of 35 at rank 1, one of 40 at rank 2 and a last fill with least 50 at
// rank 0: the fill takes 50, the first strip 35, and the second finds 15 and is hidden. Placement
// then gives the fill 100 - 35 = 65.
std::vector<bool> ShownRows(const std::vector<LayoutRow>& rows, int height)
{
    std::vector<bool> shown(rows.size(), false);
    // A fill that takes the rest leaves nothing to the rows after it.
    std::size_t end = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (takesTheRest(rows[i])) {
            end = i + 1;
            break;
        }
    std::vector<std::size_t> order(end);
    for (std::size_t i = 0; i < end; ++i)
        order[i] = i;
    // The sort has to be stable: rows of equal rank keep their row order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].rank < rows[b].rank; });
    int left = std::max(height, 0);
    for (std::size_t i : order) {
        const int h = RowHeight(rows[i]);
        // Goes on instead of stopping, so a smaller row of a later rank can still use the height.
        // Rows that count 0, such as side strips and overlaid ones, pass even with nothing left.
        if (h > left)
            continue;
        shown[i] = true;
        left -= h;
    }
    return shown;
}

// Windows not made yet are skipped one by one, so a partly made row still has its other windows
// emptied.
void HideRow(const LayoutRow& row)
{
    const int n = windowCount(row);
    for (int k = 0; k < n; ++k)
        if (exists(row.windows[std::size_t(k)]))
            place(row.windows[std::size_t(k)], 0, 0, 0, 0);
}

void PlaceRow(const LayoutRow& row, CRect& r)
{
    if (!exists(row.windows[0]))
        return;
    const int n = windowCount(row);
    // All windows are checked before the first one moves, so an incomplete row changes neither its
    // windows nor r.
    for (int k = 1; k < n; ++k)
        if (!exists(row.windows[std::size_t(k)]))
            return;
    if (givesWay(row, n, r))
        return;
    if (n == 1)
        placeSingle(row, r);
    else
        placeSeveral(row, n, r);
}

CRect RowLayout::clientRectOf(const CWnd& wnd)
{
    const QWidget* client = clientWidgetOf(wnd);
    return client ? CRect(client->rect()) : CRect();
}

// Adds up the heights as they were set, without asking whether a row would show or its windows
// exist.
int RowLayout::FixedHeight() const
{
    int height = 0;
    for (const LayoutRow& row : rows_) {
        if (windowCount(row) > 1)
            height += row.height;
        else if (row.consume && (row.edge == LayoutRow::Top || row.edge == LayoutRow::Bottom))
            height += row.height + row.gap;
    }
    return height;
}

int RowLayout::LeastHeight() const
{
    int height = 0;
    for (const LayoutRow& row : rows_)
        if (row.floor)
            height += RowHeight(row);
    return height;
}

int RowLayout::NeededHeight() const
{
    int height = 0;
    for (const LayoutRow& row : rows_) {
        height += RowHeight(row);
        // RowHeight has already added the least, so only the rest up to full is missing: least 20
        // and full 90 give 20 + 70. A full of 0 adds nothing.
        if (takesTheRest(row))
            height += std::max(0, row.full - row.least);
    }
    return height;
}

bool RowLayout::TakesExtraHeight() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const LayoutRow& row) { return row.grows; });
}

void RowLayout::Clear()
{
    rows_.clear();
    rect_ = CRect();
}

// Rows belong in the layout before this is called: the rectangle is remembered even when there are
// none, and the same one is then not placed again.
void RowLayout::SetRect(const CRect& rect)
{
    if (rect == rect_)
        return;
    rect_ = rect;
    if (rows_.empty())
        return;
    QWidget* client = exists(owner_) ? clientWidgetOf(*owner_) : nullptr;
    // Lives to the end of the method, so all the moves below fall within it.
    const UpdatesOff batch(client);
    // A row with a window not made yet takes no height.
    std::vector<LayoutRow> rows = rows_;
    // Only the copy is zeroed, for the choice in ShownRows; placement reads rows_, whose heights
    // stay intact for when the windows are made. The max makes a row without any window count as
    // not made.
    for (LayoutRow& row : rows) {
        const int n = windowCount(row);
        for (int k = 0; k < std::max(n, 1); ++k)
            if (!exists(row.windows[std::size_t(k)])) {
                row.height = row.least = 0;
                break;
            }
    }
    const std::vector<bool> shown = ShownRows(rows, rect_.Height());
    // r carries what is left from one row to the next, so this loop must run in row order.
    CRect r = rect_;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!exists(rows_[i].windows[0]))
            continue;
        if (shown[i])
            PlaceRow(rows_[i], r);
        else
            HideRow(rows_[i]);
    }
}

void RowLayout::HideRows()
{
    // Resetting the rectangle makes the next SetRect with a real one place the rows again.
    rect_ = CRect();
    for (const LayoutRow& row : rows_)
        HideRow(row);
}

void RowLayout::FitToOwner()
{
    if (!exists(owner_) || rows_.empty())
        return;
    SetRect(clientRectOf(*owner_));
}

// Visits nothing without an owner window. A null ends its row, while a window not made yet is
// merely passed over.
template <class Visit>
void RowLayout::forEachWindow(Visit visit) const
{
    if (!exists(owner_))
        return;
    for (const LayoutRow& row : rows_)
        for (CWnd* wnd : row.windows) {
            if (!wnd)
                break;
            if (exists(wnd))
                visit(*wnd->widget());
        }
}

void RowLayout::ShowHidden()
{
    forEachWindow([](QWidget& w) {
        // isHidden is the widget's own state, whereas isVisible is also false under a hidden
        // parent; with it, windows could be prepared only while the owner is on screen.
        if (w.isHidden())
            w.show();
    });
}

void RowLayout::HideVisible()
{
    forEachWindow([](QWidget& w) {
        if (!w.isHidden())
            w.hide();
    });
}

void RowLayout::Invalidate(bool)
{
    forEachWindow([](QWidget& w) {
        if (!w.isVisible())
            return;
        w.update();
        // A list draws its items in the viewport of its view, which a
        // repaint of the window around it leaves alone.
        if (auto* list = qobject_cast<QAbstractScrollArea*>(&w))
            list->viewport()->update();
        for (QAbstractScrollArea* list : w.findChildren<QAbstractScrollArea*>())
            list->viewport()->update();
    });
}

// The reduced clip stays set on the painter afterwards; a caller that wants to draw over the
// windows must save and restore it.
void RowLayout::ExcludeFromClip(QPainter& painter) const
{
    const QWidget* client = exists(owner_) ? clientWidgetOf(*owner_) : nullptr;
    if (!client || !painter.device())
        return;
    // Starts from the clip already set, so the result can only get smaller; without one, the whole
    // device is the start.
    QRegion clip = painter.hasClipping() ? painter.clipRegion()
                                         : QRegion(0, 0, painter.device()->width(), painter.device()->height());
    forEachWindow([&](QWidget& w) {
        if (!w.isVisible())
            return;
        // Mapped through global coordinates, which holds even when the window is not a direct
        // child of the client widget.
        const QPoint at = client->mapFromGlobal(w.mapToGlobal(QPoint(0, 0)));
        // A masked window takes out only its mask, so the owner still paints the corners the mask
        // leaves open.
        const QRegion shape = w.mask().isEmpty() ? QRegion(w.rect()) : w.mask();
        clip -= shape.translated(at);
    });
    painter.setClipRegion(clip);
}

} // namespace Kestrova
