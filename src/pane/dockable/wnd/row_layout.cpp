#include "pane/dockable/wnd/row_layout.h"

#include "pane/dockable/wnd/updates_off.h"

#include "afx/dock/docking.h"

#include <QAbstractScrollArea>
#include <QDockWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace Kestrova {

namespace {

bool exists(const CWnd* wnd) { return wnd != nullptr && wnd->GetSafeHwnd() != nullHwnd && wnd->widget(); }

QWidget* clientWidgetOf(const CWnd& wnd)
{
    if (const auto* pane = dynamic_cast<const CDockablePane*>(&wnd))
        if (QWidget* content = pane->dockWidget()->widget())
            return content;
    return wnd.widget();
}

void place(CWnd* wnd, int x, int y, int cx, int cy)
{
    QWidget* w = wnd->widget();
    const QRect target(x, y, std::max(cx, 0), std::max(cy, 0));
    if (w->geometry() != target)
        w->setGeometry(target);
}

int windowCount(const LayoutRow& row)
{
    int n = 0;
    while (n < int(row.windows.size()) && row.windows[std::size_t(n)])
        ++n;
    return n;
}

// A top or bottom strip h high that r has no room for: its windows are
// hidden whole (no room left for the rows after it either), unless a top
// strip that may be cut starts inside r at the owner's edge, which cuts it. True when the
// strip was given way.
bool givesWay(const LayoutRow& row, int n, int h, CRect& r, bool atEdge)
{
    if (h <= r.Height())
        return false;
    const bool top = row.edge == LayoutRow::Top;
    if (top && atEdge && row.cutAtEdge && r.Height() > 0)
        return false;
    for (int k = 0; k < n; ++k)
        place(row.windows[std::size_t(k)], 0, 0, 0, 0);
    if (row.consume || n > 1)
        r.top = r.bottom;
    return true;
}

void placeSingle(const LayoutRow& row, CRect& r)
{
    CWnd* wnd = row.windows[0];
    const int w = r.Width(), h = r.Height();
    const int H = row.height, G = row.gap;
    const int M = int(std::min<std::uint32_t>(row.maxLength, 0x7FFFFFFF));
    if ((H == 0 && row.edge != LayoutRow::Fill) || r.IsRectEmpty()) {
        place(wnd, 0, 0, 0, 0);
        return;
    }
    auto along = [M](int start, int length, int& at, int& size) {
        at = start;
        size = length;
        if (M != 0 && length > M) {
            at = start + (length - M) / 2;
            size = M;
        }
    };
    int at = 0, size = 0;
    switch (row.edge) {
    case LayoutRow::Top:
        along(r.left, w, at, size);
        place(wnd, at, r.top, size, H);
        if (row.consume)
            r.top += H + G;
        break;
    case LayoutRow::Bottom:
        along(r.left, w, at, size);
        place(wnd, at, r.bottom - H, size, H);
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
        if (row.consume)
            r = CRect();
        break;
    default: break;
    }
}

void placeSeveral(const LayoutRow& row, int n, CRect& r)
{
    const int w = r.Width();
    const int H = row.height, G = row.gap;
    const auto& W = row.widths;
    const int y = row.edge == LayoutRow::Top ? r.top : r.bottom - H;
    auto at = [&](int k, int x, int cx) { place(row.windows[std::size_t(k)], x, y, cx, H); };
    if (n == 2) {
        switch (row.stretch) {
        case LayoutRow::FixedThenRest:
            at(0, r.left, W[0]);
            at(1, r.left + W[0] + G, r.right - (r.left + W[0] + G));
            break;
        case LayoutRow::RestThenFixed:
            at(0, r.left, w - (W[0] + G));
            at(1, r.right - W[0], W[0]);
            break;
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
        at(n - 1, x, r.right - x);
    } else {
        int fixed = 0;
        for (int k = 0; k < n - 1; ++k)
            fixed += W[std::size_t(k)];
        const int first = w - fixed - (n - 1) * G;
        at(0, r.left, first);
        int x = r.left + first + G;
        for (int k = 1; k < n; ++k) {
            at(k, x, W[std::size_t(k - 1)]);
            x += W[std::size_t(k - 1)] + G;
        }
    }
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

LayoutRow wholeOnly(LayoutRow row)
{
    row.cutAtEdge = false;
    return row;
}

void PlaceRow(const LayoutRow& row, CRect& r, bool atEdge)
{
    if (!exists(row.windows[0]))
        return;
    const int n = windowCount(row);
    for (int k = 1; k < n; ++k)
        if (!exists(row.windows[std::size_t(k)]))
            return;
    const bool strip = n > 1 || row.edge == LayoutRow::Top || row.edge == LayoutRow::Bottom;
    if (strip && row.height > 0 && givesWay(row, n, row.height, r, atEdge))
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

void RowLayout::Clear()
{
    rows_.clear();
    rect_ = CRect();
}

void RowLayout::SetRect(const CRect& rect)
{
    if (rect == rect_)
        return;
    rect_ = rect;
    if (rows_.empty())
        return;
    QWidget* client = exists(owner_) ? clientWidgetOf(*owner_) : nullptr;
    const UpdatesOff batch(client);
    // A rectangle down to the owner's bottom edge lets that edge cut its
    // last row; above it, rows that do not fit give way whole.
    const bool atEdge = client && rect_.bottom >= client->height();
    CRect r = rect_;
    for (const LayoutRow& row : rows_)
        PlaceRow(row, r, atEdge);
}

void RowLayout::FitToOwner()
{
    if (!exists(owner_) || rows_.empty())
        return;
    SetRect(clientRectOf(*owner_));
}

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

void RowLayout::ExcludeFromClip(QPainter& painter) const
{
    const QWidget* client = exists(owner_) ? clientWidgetOf(*owner_) : nullptr;
    if (!client || !painter.device())
        return;
    QRegion clip = painter.hasClipping() ? painter.clipRegion()
                                         : QRegion(0, 0, painter.device()->width(), painter.device()->height());
    forEachWindow([&](QWidget& w) {
        if (!w.isVisible())
            return;
        const QPoint at = client->mapFromGlobal(w.mapToGlobal(QPoint(0, 0)));
        const QRegion shape = w.mask().isEmpty() ? QRegion(w.rect()) : w.mask();
        clip -= shape.translated(at);
    });
    painter.setClipRegion(clip);
}

} // namespace Kestrova
