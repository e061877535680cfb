#include "afx/dock/column_layout.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// Shares amount among the items in proportion to weights, rounded along the
// running sum, so that the parts add up to amount and none exceeds its
// weight's share by a pixel.
std::vector<long long> shareOut(long long amount, const std::vector<long long>& weights)
{
    std::vector<long long> parts(weights.size(), 0);
    long long total = 0;
    for (const long long w : weights)
        total += std::max(0LL, w);
    if (total <= 0 || amount <= 0)
        return parts;
    long long before = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const long long w = std::max(0LL, weights[i]);
        parts[i] = amount * (before + w) / total - amount * before / total;
        before += w;
    }
    return parts;
}

// Raises each item toward its cap out of left, evenly, an item that asks
// for less than an even part taking what it asks and leaving the rest to
// the others. Where none of the rest fits in an even part, each takes one
// (the first ones in column order a pixel more), or with spread false none
// does. Answers what is left.
long long raiseEvenly(std::vector<long long>& heights, const std::vector<long long>& caps, long long left,
                      bool spread = true)
{
    std::vector<std::size_t> asking;
    std::vector<long long> asks(heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i) {
        asks[i] = std::max(0LL, caps[i] - heights[i]);
        if (asks[i] > 0)
            asking.push_back(i);
    }
    std::stable_sort(asking.begin(), asking.end(), [&](std::size_t a, std::size_t b) { return asks[a] < asks[b]; });
    std::size_t next = 0;
    while (next < asking.size() && left > 0) {
        const long long count = static_cast<long long>(asking.size() - next);
        const long long even = left / count;
        if (asks[asking[next]] <= even) {
            heights[asking[next]] += asks[asking[next]];
            left -= asks[asking[next]];
            ++next;
            continue;
        }
        if (!spread)
            return left;
        std::vector<std::size_t> rest(asking.begin() + std::ptrdiff_t(next), asking.end());
        std::sort(rest.begin(), rest.end());
        long long extra = left - even * count;
        for (const std::size_t i : rest) {
            const long long part = even + (extra > 0 ? 1 : 0);
            extra -= extra > 0 ? 1 : 0;
            heights[i] += part;
        }
        return 0;
    }
    return left;
}

// Raises each item toward its cap out of left, evenly as raiseEvenly does
// while the asks fit in even parts. Past that, a part of an ask would show
// nothing more in a pane of whole rows: the whole asks of the items that
// use no part of one (partial false) are met where they fit, the smallest
// first; the items that use every pixel (a picture) then share what is
// left, and the others only after them. Answers what is left.
long long raiseToward(std::vector<long long>& heights, const std::vector<long long>& caps, long long left,
                      const std::vector<bool>& partial)
{
    left = raiseEvenly(heights, caps, left, false);
    std::vector<std::size_t> whole;
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (!partial[i] && caps[i] > heights[i])
            whole.push_back(i);
    std::stable_sort(whole.begin(), whole.end(),
                     [&](std::size_t a, std::size_t b) { return caps[a] - heights[a] < caps[b] - heights[b]; });
    for (const std::size_t i : whole)
        if (caps[i] - heights[i] <= left) {
            left -= caps[i] - heights[i];
            heights[i] = caps[i];
        }
    for (const bool uses : {true, false}) {
        std::vector<long long> groupCaps = heights;
        for (std::size_t i = 0; i < heights.size(); ++i)
            if (partial[i] == uses)
                groupCaps[i] = std::max(heights[i], caps[i]);
        left = raiseEvenly(heights, groupCaps, left);
    }
    return left;
}

// An item of whole rows given less than its full height and more than
// its floor and the height the user chose for it, brought down to its
// greatest whole height up to what it was given (that floor or choice at
// least): answers the part it gave up.
long long keepWhole(long long& height, const ColumnItem& item)
{
    if (item.wholes.empty() || item.extra == ColumnItem::Extra::Serves || height >= item.full)
        return 0;
    const long long least = std::max({0, item.floor, item.chosen});
    if (height <= least)
        return 0;
    long long whole = least;
    if (const auto above = std::upper_bound(item.wholes.begin(), item.wholes.end(), height);
        above != item.wholes.begin())
        whole = std::max<long long>(whole, *(above - 1));
    if (whole >= height)
        return 0;
    const long long freed = height - whole;
    height = whole;
    return freed;
}

// The share of a column that holds every item's floor.
std::vector<int> shareFitting(int room, const std::vector<ColumnItem>& items)
{
    const std::size_t count = items.size();
    std::vector<int> result(count, 0);
    if (count == 0)
        return result;
    std::vector<long long> floors(count), heights(count);
    long long floorSum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        floors[i] = std::max(0, items[i].floor);
        floorSum += floors[i];
    }
    heights = floors;
    long long left = room - floorSum;
    std::vector<long long> aims(count), useful(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ColumnItem& item = items[i];
        const long long full = std::max<long long>(floors[i], item.full);
        aims[i] = item.chosen > 0 ? std::max<long long>(floors[i], item.chosen) : full;
        useful[i] = item.extra == ColumnItem::Extra::Serves ? aims[i] : std::min(aims[i], full);
    }
    // The panes the user left unsized show what they have before a chosen
    // height takes more than its pane's floor, so that a pane dropped
    // beside them takes its choice from room they do not use.
    std::vector<long long> unsized(count);
    for (std::size_t i = 0; i < count; ++i)
        unsized[i] = items[i].chosen > 0 ? floors[i] : useful[i];
    // A picture uses any part of the height it asks for.
    std::vector<bool> partial(count);
    for (std::size_t i = 0; i < count; ++i)
        partial[i] = items[i].extra == ColumnItem::Extra::Serves;
    left = raiseToward(heights, unsized, left, partial);
    left = raiseToward(heights, useful, left, partial);
    left = raiseToward(heights, aims, left, partial);
    // Where no item that more height serves would take what no aim takes,
    // it first lets a pane sized below its full height show what it has,
    // rather than an empty picture hold it: a pane's answer to whether
    // more height serves it may change as it reaches its full height, and
    // the pane keeps that height either way.
    if (std::none_of(items.begin(), items.end(),
                     [](const ColumnItem& c) { return c.extra == ColumnItem::Extra::Serves; })) {
        std::vector<long long> fulls(count);
        for (std::size_t i = 0; i < count; ++i)
            fulls[i] = std::max<long long>(heights[i], items[i].full);
        left = raiseToward(heights, fulls, left, partial);
    }
    // An item of whole rows shows no more between two of its whole heights
    // than at the lower one (above the height the user chose for it, if
    // any, which it keeps): a pane that more height serves takes the part
    // above it; else an empty picture below its full height holds what of
    // it the picture shows, rather than a blank band under the rows, and
    // then a pane without whole rows below its full height, which shows
    // more at every pixel.
    if (std::any_of(items.begin(), items.end(),
                    [](const ColumnItem& c) { return c.extra == ColumnItem::Extra::Serves; })) {
        for (std::size_t i = 0; i < count; ++i)
            left += keepWhole(heights[i], items[i]);
    } else {
        const std::vector<long long> before = heights;
        long long freed = 0;
        for (std::size_t i = 0; i < count; ++i)
            freed += keepWhole(heights[i], items[i]);
        for (const bool holds : {true, false}) {
            std::vector<long long> caps = heights;
            for (std::size_t i = 0; i < count; ++i)
                if (holds ? items[i].extra == ColumnItem::Extra::Holds : items[i].wholes.empty())
                    caps[i] = std::max<long long>(heights[i], items[i].full);
            freed = raiseEvenly(heights, caps, freed);
        }
        // What no pane shows goes back to the rows it came from.
        for (std::size_t i = 0; i < count && freed > 0; ++i)
            if (before[i] > heights[i]) {
                const long long back = std::min(freed, before[i] - heights[i]);
                heights[i] += back;
                freed -= back;
            }
    }
    if (left > 0) {
        // The receivers of the rest, in order of who can use it.
        const auto pick = [&](auto&& takes) {
            std::vector<long long> weights(count, 0);
            bool any = false;
            for (std::size_t i = 0; i < count; ++i)
                if (takes(items[i])) {
                    weights[i] = std::max(1LL, heights[i]);
                    any = true;
                }
            return any ? weights : std::vector<long long>();
        };
        std::vector<long long> weights =
            pick([](const ColumnItem& c) { return c.extra == ColumnItem::Extra::Serves && c.chosen <= 0; });
        if (weights.empty())
            weights = pick([](const ColumnItem& c) { return c.extra == ColumnItem::Extra::Serves; });
        if (weights.empty())
            weights = pick([](const ColumnItem& c) { return c.extra == ColumnItem::Extra::Holds; });
        // With none, the first item the user left unsized takes it, else
        // the first, as a row of panes hands out its free length.
        if (weights.empty()) {
            weights.assign(count, 0);
            const auto unsized =
                std::find_if(items.begin(), items.end(), [](const ColumnItem& c) { return c.chosen <= 0; });
            weights[unsized == items.end() ? 0 : std::size_t(unsized - items.begin())] = 1;
        }
        const std::vector<long long> parts = shareOut(left, weights);
        for (std::size_t i = 0; i < count; ++i)
            heights[i] += parts[i];
    }
    for (std::size_t i = 0; i < count; ++i)
        result[i] = int(heights[i]);
    return result;
}

// The heights an item states: its caption, its first heights, its floor,
// its whole heights and its full height, ascending.
std::vector<int> statedHeights(const ColumnItem& item)
{
    const int floor = std::max(0, item.floor);
    const int caption = std::clamp(item.caption, 0, floor);
    const int full = std::max(floor, item.full);
    std::vector<int> stated{caption, floor, full};
    for (const int first : item.firsts)
        if (first > caption && first < floor)
            stated.push_back(first);
    if (item.extra != ColumnItem::Extra::Serves)
        for (const int whole : item.wholes)
            if (whole > floor && whole < full)
                stated.push_back(whole);
    std::sort(stated.begin(), stated.end());
    stated.erase(std::unique(stated.begin(), stated.end()), stated.end());
    return stated;
}

// Whether every pixel above height shows more of item: a picture at or
// above its floor, or a pane without whole rows between its floor and its
// full height.
bool growsAt(const ColumnItem& item, int height, const std::vector<int>& stated)
{
    if (height < std::max(0, item.floor))
        return false;
    if (item.extra == ColumnItem::Extra::Serves)
        return true;
    return height < stated.back() && item.wholes.empty();
}

// The part of height above the greatest stated height at or below it, where
// the item shows no more than there (0: it shows more at every pixel).
int bandOf(const ColumnItem& item, int height)
{
    const std::vector<int> stated = statedHeights(item);
    if (height <= stated.front() || height >= stated.back() || growsAt(item, height, stated))
        return 0;
    return height - *(std::upper_bound(stated.begin(), stated.end(), height) - 1);
}

// Whether item, at height, shows more given band pixels more.
bool usesBand(const ColumnItem& item, int height, int band)
{
    if (band <= 0)
        return false;
    const std::vector<int> stated = statedHeights(item);
    if (growsAt(item, height, stated))
        return true;
    const auto above = std::upper_bound(stated.begin(), stated.end(), height);
    return above != stated.end() && *above <= height + band;
}

} // namespace

std::vector<int> ColumnLayout::Solve(int room, const std::vector<ColumnItem>& items)
{
    const std::size_t count = items.size();
    room = std::max(0, room);
    std::vector<long long> floors(count), captions(count);
    long long floorSum = 0, captionSum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        floors[i] = std::max(0, items[i].floor);
        captions[i] = std::clamp<long long>(items[i].caption, 0, floors[i]);
        floorSum += floors[i];
        captionSum += captions[i];
    }
    if (floorSum <= room)
        return shareFitting(room, items);
    std::vector<int> result(count, 0);
    if (captionSum >= room) {
        const std::vector<long long> parts =
            captionSum > 0 ? shareOut(room, captions) : shareOut(room, std::vector<long long>(count, 1));
        for (std::size_t i = 0; i < count; ++i)
            result[i] = int(parts[i]);
        return result;
    }
    // From the top, in the column's order, each item whose floor still fits
    // beside the others' captions opens; the others keep their captions. A
    // pane between its caption and its floor would show an empty band where
    // it hides the blocks it cannot show whole; and no height chosen for an
    // item (a drop's share, a separator let go, the pane placed last) takes
    // room before the floors that fit are met.
    long long left = room - captionSum;
    std::vector<bool> open(count, false);
    for (std::size_t i = 0; i < count; ++i)
        if (floors[i] - captions[i] <= left) {
            open[i] = true;
            left -= floors[i] - captions[i];
        }
    // A collapsed pane keeps what the open floors leave, from the top down:
    // the height the user left it at between its caption and its floor (a
    // separator let go there while its floor did not fit), or the greatest
    // of its first heights that fits where that is more, so that a pane
    // that can show its toolbar is not left a bare caption. A height chosen
    // at or above the floor was chosen while the pane was open and holds
    // nothing once it is collapsed.
    for (std::size_t i = 0; i < count; ++i) {
        result[i] = int(open[i] ? floors[i] : captions[i]);
        if (open[i])
            continue;
        long long part = 0;
        if (items[i].chosen > captions[i] && items[i].chosen < floors[i])
            part = std::min<long long>(items[i].chosen - captions[i], left);
        for (auto first = items[i].firsts.rbegin(); first != items[i].firsts.rend(); ++first)
            if (*first > captions[i] && *first < floors[i] && *first - captions[i] <= left) {
                part = std::max<long long>(part, *first - captions[i]);
                break;
            }
        result[i] += int(part);
        left -= part;
    }
    // The open items stand at their floors, so that none is above its floor
    // while another is below its own; the rest goes to the first collapsed
    // item (the first of all where none opens), too little for its floor.
    const auto collapsed = std::find(open.begin(), open.end(), false);
    result[std::size_t(collapsed - open.begin())] += int(left);
    return result;
}

std::vector<int> ColumnLayout::LetGo(const std::vector<int>& heights, const std::vector<int>& laid,
                                     const std::vector<ColumnItem>& items)
{
    const std::size_t count = std::min({heights.size(), laid.size(), items.size()});
    std::vector<int> result(heights.begin(), heights.begin() + std::ptrdiff_t(count));
    if (count == 0)
        return result;
    // How far the separator under each item moved.
    std::vector<long long> shift(count, 0);
    long long now = 0, before = 0;
    for (std::size_t i = 0; i < count; ++i) {
        now += heights[i];
        before += laid[i];
        shift[i] = now - before;
    }
    std::vector<bool> moved(count, false);
    for (std::size_t i = 0; i < count; ++i)
        moved[i] = heights[i] != laid[i];
    // The items across a separator that moved from i, the one that moved
    // most first.
    const auto across = [&](std::size_t i) {
        std::vector<std::pair<long long, std::size_t>> sides;
        if (i > 0 && shift[i - 1] != 0)
            sides.emplace_back(std::abs(shift[i - 1]), i - 1);
        if (i + 1 < count && shift[i] != 0)
            sides.emplace_back(std::abs(shift[i]), i + 1);
        std::stable_sort(sides.begin(), sides.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        return sides;
    };
    // An item hands the band it shows nothing with across a separator that
    // moved, to an item that shows more with it (one the drag made taller
    // only to an item it took height from). Each band handed on leaves less
    // of the column's height in bands (the item given it shows more, at a
    // stated height above its own), so this ends; the bound is for heights
    // no item states sanely.
    for (std::size_t pass = 0; pass < 4 * count + 4; ++pass) {
        bool handed = false;
        for (std::size_t i = 0; i < count && !handed; ++i) {
            if (!moved[i])
                continue;
            const int band = bandOf(items[i], result[i]);
            if (band <= 0)
                continue;
            for (const auto& side : across(i)) {
                const std::size_t j = side.second;
                if ((result[i] <= laid[i] || result[j] < laid[j]) && usesBand(items[j], result[j], band)) {
                    result[i] -= band;
                    result[j] += band;
                    moved[j] = true;
                    handed = true;
                    break;
                }
            }
        }
        if (!handed)
            break;
    }
    // The band of an item the drag made taller, where it shows nothing
    // with it, goes back to the items the drag took it from, the nearest
    // first, each up to its laid height: a pull that shows no more of the
    // pane pulled leaves the others as they were.
    for (std::size_t i = 0; i < count; ++i) {
        int back = std::min(bandOf(items[i], result[i]), result[i] - laid[i]);
        for (std::size_t distance = 1; back > 0 && distance < count; ++distance)
            for (const std::size_t j : {i >= distance ? i - distance : count, i + distance})
                if (j < count && result[j] < laid[j] && back > 0) {
                    const int given = std::min(back, laid[j] - result[j]);
                    result[j] += given;
                    result[i] -= given;
                    back -= given;
                }
    }
    // A band no item takes is no one's choice.
    for (std::size_t i = 0; i < count; ++i)
        if (moved[i])
            result[i] -= bandOf(items[i], result[i]);
    return result;
}

int ColumnLayout::DropChoice(int besideHeight, const ColumnItem& dropped)
{
    return std::max({0, dropped.floor, besideHeight / 2});
}

int ColumnLayout::KeptWidthBesideDrop(int total, int kept, int droppedLeast, int others,
                                      const std::function<int(int)>& keptFloor,
                                      const std::function<int(int)>& droppedFloor)
{
    const int widest = total - droppedLeast;
    if (kept >= widest)
        return kept;
    // The line's floor with the kept pane at a width, and whether the kept
    // pane holds it no higher than the others there.
    const auto beside = [&](int width) { return std::max(others, droppedFloor(total - width)); };
    const auto line = [&](int width) { return std::max(keptFloor(width), beside(width)); };
    if (keptFloor(kept) <= beside(kept))
        return kept;
    if (const int lowest = keptFloor(widest); lowest > beside(widest)) {
        // It holds the line up at any width: the least width at which its
        // floor is as low as it comes (none wider, where widening lowers
        // nothing).
        int low = kept, high = widest; // keptFloor(low) > lowest, not at high
        if (keptFloor(low) <= lowest)
            return kept;
        while (high - low > 1) {
            const int mid = low + (high - low) / 2;
            (keptFloor(mid) > lowest ? low : high) = mid;
        }
        return high;
    }
    // The least width at which the kept pane no longer holds the line up:
    // its floor falls and the dropped pane's rises as it widens, so the
    // line stands lowest there or a pixel narrower, where the dropped
    // pane's floor would jump past the kept one's.
    int low = kept, high = widest; // keptFloor(low) > beside(low), not at high
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        (keptFloor(mid) > beside(mid) ? low : high) = mid;
    }
    return line(low) < line(high) ? low : high;
}

int ColumnLayout::LineHeight(int ask, int now, int usable, int lack)
{
    if (usable <= 0 || ask <= usable || now - lack >= ask)
        return ask;
    return std::max(usable, now - lack);
}

std::vector<int> ColumnLayout::LevelLines(const std::vector<int>& floors, const std::vector<int>& captions, int lack)
{
    std::vector<int> heights = floors;
    if (lack <= 0 || floors.empty())
        return heights;
    long long target = -lack;
    for (const int floor : floors)
        target += floor;
    // The highest height every line can be held to: the lines above it
    // come down to it, the first of them a pixel more while pixels are left.
    const auto held = [&](int cap) {
        long long sum = 0;
        for (const int floor : floors)
            sum += std::min(floor, cap);
        return sum;
    };
    int cap = *std::max_element(floors.begin(), floors.end());
    int low = 0;
    while (low < cap) {
        const int mid = (low + cap + 1) / 2;
        if (held(mid) <= target)
            low = mid;
        else
            cap = mid - 1;
    }
    long long left = target - held(low);
    for (std::size_t i = 0; i < floors.size(); ++i) {
        heights[i] = std::min(floors[i], low);
        if (floors[i] > low && left > 0) {
            ++heights[i];
            --left;
        }
        heights[i] = std::max(heights[i], std::min(floors[i], captions[i]));
    }
    return heights;
}

std::vector<int> ColumnLayout::Shrink(const std::vector<int>& asks, const std::vector<int>& floors,
                                      const std::vector<int>& weights, int room)
{
    std::vector<int> heights = asks;
    std::vector<bool> done(asks.size(), false);
    long long over = -room, weight = 0;
    std::size_t open = 0;
    for (std::size_t i = 0; i < asks.size(); ++i) {
        over += asks[i];
        // An item whose floor is its ask gives nothing.
        if (floors[i] >= asks[i])
            done[i] = true;
        else {
            weight += weights[i];
            ++open;
        }
    }
    if (over <= 0)
        return heights;
    // Fixed point, 8 bits of fraction, as the box layouts count.
    const auto rounded = [](long long fixed) { return fixed % 256 < 128 ? fixed / 256 : 1 + fixed / 256; };
    for (bool again = open > 0; again;) {
        again = false;
        const long long fixedOver = over * 256;
        long long given = 0;
        for (std::size_t i = 0; i < asks.size(); ++i) {
            if (done[i])
                continue;
            given += weight <= 0 ? fixedOver / (long long)open : fixedOver * weights[i] / weight;
            const long long part = rounded(given);
            heights[i] = asks[i] - int(part);
            given -= part * 256;
            if (heights[i] < floors[i]) {
                // At its floor; the others share the rest.
                heights[i] = floors[i];
                done[i] = true;
                over -= asks[i] - floors[i];
                weight -= weights[i];
                again = --open > 0 && over > 0;
                break;
            }
        }
    }
    return heights;
}

std::vector<int> ColumnLayout::Grow(const std::vector<int>& lengths, int room)
{
    std::vector<int> grown(lengths.size(), 0);
    if (lengths.empty())
        return grown;
    long long total = 0;
    for (const int length : lengths)
        total += std::max(0, length);
    // Fixed point, 8 bits of fraction, as the box layouts count.
    const auto rounded = [](long long fixed) { return fixed % 256 < 128 ? fixed / 256 : 1 + fixed / 256; };
    const long long fixedRoom = (long long)room * 256;
    long long given = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        given += total <= 0 ? fixedRoom / (long long)lengths.size() : fixedRoom * std::max(0, lengths[i]) / total;
        const long long part = rounded(given);
        grown[i] = int(part);
        given -= part * 256;
    }
    return grown;
}

std::vector<int> ColumnLayout::ShareLines(const std::vector<int>& asks, const std::vector<int>& floors,
                                          std::size_t split, bool firstIsTop, int room)
{
    if (split >= asks.size())
        return Shrink(asks, floors, asks, room);
    const auto at = std::ptrdiff_t(split);
    const std::vector<int> firstAsks(asks.begin(), asks.begin() + at), otherAsks(asks.begin() + at, asks.end());
    const std::vector<int> firstFloors(floors.begin(), floors.begin() + at),
        otherFloors(floors.begin() + at, floors.end());
    const auto sum = [](const std::vector<int>& of) { return std::accumulate(of.begin(), of.end(), 0); };
    // The box of the top, the client area and the bottom takes equal parts
    // from each side, the top first.
    std::vector<int> sides = {sum(firstAsks), sum(otherAsks)}, sideFloors = {sum(firstFloors), sum(otherFloors)};
    if (!firstIsTop) {
        std::swap(sides[0], sides[1]);
        std::swap(sideFloors[0], sideFloors[1]);
    }
    sides = Shrink(sides, sideFloors, {0, 0}, room);
    if (!firstIsTop)
        std::swap(sides[0], sides[1]);
    std::vector<int> heights = Shrink(firstAsks, firstFloors, firstAsks, sides[0]);
    const std::vector<int> others = Shrink(otherAsks, otherFloors, otherAsks, sides[1]);
    heights.insert(heights.end(), others.begin(), others.end());
    return heights;
}
