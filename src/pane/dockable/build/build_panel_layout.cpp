#include "pane/dockable/build/build_panel_layout.h"

#include "resource_ids.h"

#include <algorithm>
#include <initializer_list>

namespace Kestrova {

namespace {
int rounded(float v) { return int(v + 0.5f); }
} // namespace

BuildPanelMetrics BuildPanelMetrics::Initial(int point, float mulX, float mulY)
{
    BuildPanelMetrics m;
    m.columnWidth = rounded(238 * mulX);
    m.titleHeight = rounded(mulY * float(point * 24 / 9));
    m.barGap = CSize(rounded(4 * mulX), rounded(4 * mulY));
    m.labelHeight = point * 20 / 9;
    m.buttonHeight = point * 25 / 9;
    m.comboHeight = point * 23 / 9;
    m.buttonWidth = point * 68 / 9;
    m.kindLabelWidth = point * 107 / 9;
    m.colorLabelWidth = point * 76 / 9;
    m.kindComboWidth = point * 94 / 9;
    return m;
}

int BuildColumnCount(int clientWidth, int columnWidth)
{
    if (columnWidth <= 0)
        return 1;
    return std::max(1, (clientWidth - 4) / columnWidth);
}

int BuildColumnWidth(int width, int columns)
{
    switch (std::clamp(columns, 1, 4)) {
    case 1: return width;
    case 2: return (width - 2) / 2;
    case 3: return (width - 4) / 3;
    default: return (width - 6) / 4;
    }
}

KindRowForm ChooseKindRowForm(int kindLabelWidth, int kindComboWidth, int toolBarWidth, int columnWidth)
{
    if (kindLabelWidth + kindComboWidth + toolBarWidth < columnWidth)
        return KindRowForm::OneRow;
    if (kindComboWidth + toolBarWidth < columnWidth)
        return KindRowForm::LabelAbove;
    if (kindLabelWidth + kindComboWidth < columnWidth)
        return KindRowForm::ToolBarBelow;
    return KindRowForm::Stacked;
}

int KindRowsHeight(KindRowForm form, int labelHeight, int comboHeight, int barHeight)
{
    switch (form) {
    case KindRowForm::OneRow: return barHeight;
    case KindRowForm::LabelAbove: return labelHeight + barHeight;
    case KindRowForm::ToolBarBelow: return 2 * barHeight;
    case KindRowForm::Stacked: break;
    }
    return labelHeight + comboHeight + barHeight;
}

int ColorRowsHeight(bool oneRow, int labelHeight, int barHeight)
{
    return oneRow ? barHeight : labelHeight + barHeight;
}

BlockHeights StackBlocks(int height, float r1, float r2, float r3, int divider)
{
    BlockHeights b;
    int left = height;
    b.layer = int(float(left) * r1);
    left -= b.layer + divider;
    b.effectGrid = int(float(left) * r2);
    left -= b.effectGrid + divider;
    b.color = int(float(left) * r3);
    left -= b.color + divider;
    b.colorGrid = left;
    return b;
}

void ListsBeforeGrids(int (&heights)[4], int first, const BlockHeights& lists, const BlockHeights& least)
{
    int keep[4] = {least.layer, least.effectGrid, least.color, least.colorGrid};
    // Block k grows towards target by what the donors have above their
    // least, in the donors' order.
    const auto raise = [&](int k, int target, std::initializer_list<int> donors) {
        for (const int donor : donors) {
            if (donor < first || donor == k)
                continue;
            const int taken = std::max(0, std::min(target - heights[k], heights[donor] - keep[donor]));
            heights[donor] -= taken;
            heights[k] += taken;
        }
    };
    // Every block its fixed rows and a line first, the lists before the
    // grids; then the lists their lines from the grids.
    for (const int k : {0, 2, 1, 3})
        if (k >= first)
            raise(k, keep[k], {3, 1, 2, 0});
    if (first <= 0)
        raise(0, lists.layer, {3, 1});
    if (first <= 2)
        raise(2, lists.color, {3, 1});
    // Last, the colour grid's own least: the lists' lines come first.
    keep[3] = 0;
    if (first <= 0)
        raise(0, lists.layer, {3});
    if (first <= 2)
        raise(2, lists.color, {3});
}

void GiveBeyondFull(int (&heights)[4], int first, const BlockHeights& full)
{
    const int fulls[4] = {full.layer, full.effectGrid, full.color, full.colorGrid};
    first = std::max(first, 0);
    for (int k = first; k < 4; ++k) {
        int spare = heights[k] - fulls[k];
        if (spare <= 0)
            continue;
        heights[k] = fulls[k];
        // The next blocks below first, then those above it.
        for (int step = 1; step < 4 && spare > 0; ++step) {
            const int to = first + (k - first + step) % (4 - first);
            if (to == k)
                continue;
            const int taken = std::min(spare, std::max(0, fulls[to] - heights[to]));
            heights[to] += taken;
            spare -= taken;
        }
    }
}

int WholeHeight(int height, const WholeRows& rows)
{
    if (rows.nothing)
        return 0;
    if (rows.full > 0)
        height = std::min(height, rows.full);
    if (rows.step <= 0)
        return std::max(0, height);
    if (height < rows.base + rows.step)
        return rows.baseAlone && rows.base > 0 && height >= rows.base ? rows.base : 0;
    return rows.base + (height - rows.base) / rows.step * rows.step;
}

int WholeRowBlocks(int (&heights)[4], int first, const std::array<WholeRows, 4>& rows, int divider)
{
    int spare = 0, shown = 0;
    for (int k = first; k < 4; ++k) {
        const int whole = WholeHeight(heights[k], rows[std::size_t(k)]);
        spare += heights[k] - whole;
        heights[k] = whole;
        shown += whole > 0;
    }
    // The blocks below the layer block show rows only while it shows its
    // own: the colour list and the grids belong to the layer chosen there.
    const bool layerFirst = first <= 0 && rows[0].step > 0 && !rows[0].nothing;
    const auto layerHidden = [&] { return layerFirst && heights[0] < rows[0].base + rows[0].step; };
    if (layerHidden()) {
        for (int k = 1; k < 4; ++k) {
            spare += heights[k];
            heights[k] = 0;
        }
        // Its kind rows alone may still show, and a block that comes to
        // show below them takes a divider.
        shown = heights[0] > 0 ? 1 : 0;
    }
    // The dividers beside blocks that show nothing.
    spare += divider * ((3 - std::max(first, 0)) - std::max(0, shown - 1));
    // What was given up goes a line a round to the blocks that can show
    // one more, the lists first; with firstLines, every block that shows
    // nothing takes its first line before any block a further one.
    const auto grow = [&](int(&h)[4], int& left, int& count, bool firstLines) {
        const auto step = [&](int k, bool onlyEmpty) {
            const WholeRows& r = rows[std::size_t(k)];
            const bool blocked =
                k > 0 && layerFirst && h[0] < rows[0].base + rows[0].step; // the layer block shows no line
            if (k < first || r.step <= 0 || r.nothing || blocked)
                return false;
            const bool empty = h[k] == 0;
            if (onlyEmpty && !empty)
                return false;
            // Fixed rows that stand alone come before the first line.
            const int next = onlyEmpty                                    ? r.base + r.step
                             : h[k] < r.base && r.baseAlone && r.base > 0 ? r.base
                             : h[k] < r.base + r.step                     ? r.base + r.step
                                                                          : h[k] + r.step;
            if (r.full > 0 && next > r.full)
                return false;
            const int cost = next - h[k] + (empty && count > 0 ? divider : 0);
            if (cost > left)
                return false;
            left -= cost;
            h[k] = next;
            count += empty;
            return true;
        };
        if (firstLines)
            for (const int k : {0, 2, 1, 3})
                step(k, true);
        for (bool grew = true; grew;) {
            grew = false;
            for (const int k : {0, 2, 1, 3})
                grew = step(k, false) || grew;
        }
    };
    // The order that leaves less height blank: a block's first line may
    // fit where another block's further line took its room.
    int byRounds[4] = {heights[0], heights[1], heights[2], heights[3]};
    int roundsLeft = spare, roundsShown = shown;
    grow(byRounds, roundsLeft, roundsShown, false);
    int byFirstLines[4] = {heights[0], heights[1], heights[2], heights[3]};
    int firstLinesLeft = spare, firstLinesShown = shown;
    grow(byFirstLines, firstLinesLeft, firstLinesShown, true);
    const bool firstLines = firstLinesLeft < roundsLeft;
    for (int k = 0; k < 4; ++k)
        heights[k] = firstLines ? byFirstLines[k] : byRounds[k];
    return firstLines ? firstLinesLeft : roundsLeft;
}

int NeededBlockHeight(const BlockHeights& needs, float r1, float r2, float r3, int divider, int limit)
{
    const auto fits = [&](int h) {
        const BlockHeights b = StackBlocks(h, r1, r2, r3, divider);
        return b.layer >= needs.layer && b.effectGrid >= needs.effectGrid && b.color >= needs.color &&
               b.colorGrid >= needs.colorGrid;
    };
    // Every block grows with the height, so the first height that fits is
    // found from the sum of the needs on.
    int h = needs.layer + needs.effectGrid + needs.color + needs.colorGrid + 3 * divider;
    while (h < limit && !fits(h))
        ++h;
    return std::min(h, limit);
}

float DraggedRatio(int k, const std::array<CRect, 3>& dividers, int pointerY, int contentHeight,
                   const std::array<float, 3>& ratios, int dividerThickness)
{
    const CRect& d = dividers[std::size_t(k)];
    const float delta = float((d.top + d.bottom) / 2 - pointerY);
    float available = float(contentHeight);
    for (int above = 0; above < k; ++above)
        if (!dividers[std::size_t(above)].IsRectEmpty())
            available -= available * ratios[std::size_t(above)] + float(dividerThickness);
    if (available <= 0)
        return ratios[std::size_t(k)];
    return (available * ratios[std::size_t(k)] - delta) / available;
}

unsigned BuildPaneMenuAt(CPoint point, const CRect& layerList, const CRect& colorList)
{
    if (layerList.PtInRect(point.x, point.y))
        return IDR_CONTEXT_BUILD_EFFECT;
    if (colorList.PtInRect(point.x, point.y))
        return IDR_CONTEXT_BUILD_SUB;
    return IDR_CONTEXT_BUILD;
}

double NameColumnShare(int point)
{
    if (point >= 6 && point <= 12)
        return double(40 + 4 * (point - 6)) / 100.0;
    return 2.0 / 3.0;
}

int ResizedNameColumn(int column, int previousWidth, int newWidth, double share)
{
    if (column > 0 && previousWidth > 0)
        return int(static_cast<long long>(column) * newWidth / previousWidth);
    // The shares are whole hundredths: the nudge keeps 0.52 x 300 at 156.
    return int(double(newWidth) * share + 1e-9);
}

} // namespace Kestrova
