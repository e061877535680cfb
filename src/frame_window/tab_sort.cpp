/*
 * Works out a new tab order from plain names and rectangles; nameOf is the one place that reads a
 * view. collectKeys sorts tab indices by entering them into maps keyed by name, and placeSorted
 * lays the sorted indices into the places on the strip. The indices in the results are present
 * ones, and an empty order stands both for "cannot be sorted" and for "nothing would move".
 */
#include "frame_window/tab_sort.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace Kestrova::TabSort {

namespace {

bool documentsMenuLayout(std::span<const Tab> tabs)
{
    // One empty rectangle is enough to treat the whole group as a documents-menu layout.
    return std::any_of(tabs.begin(), tabs.end(), [](const Tab& tab) { return tab.rect.IsRectEmpty(); });
}

bool kindOrder(TabSortOrder order)
{
    return order == TabSortOrder::KindAscending || order == TabSortOrder::KindDescending;
}

// The position number of a kind order: where the tab stands, made to
// ascend in the direction the result is read so that tabs of one kind keep
// their present order both ways.
int positionOf(const Tab& tab, int index, bool documentsMenu, bool up)
{
    // The subtraction is done in 64 bits because 10000 minus a very negative left edge does not
    // fit an int.
    const auto clamp32 = [](std::int64_t p) { return int(std::clamp<std::int64_t>(p, INT32_MIN, INT32_MAX)); };
    // A descending result reads the map backwards, so the number is mirrored: left edges 0 and 120
    // become 10000 and 9880, and the backward read meets 10000, the leftmost tab, first.
    if (documentsMenu && !tab.rect.IsRectEmpty())
        return up ? tab.rect.left : clamp32(10000 - std::int64_t(tab.rect.left));
    // Hidden tabs have no left edge and use their index: tab 3 gets 10003 ascending or 997
    // descending. They are kept in a map of their own, so these numbers are not compared with
    // those of shown tabs.
    if (documentsMenu)
        return up ? index + 10000 : 1000 - index;
    return up ? index : 1000 - index;
}

using KeyMap = std::map<std::u16string, int>;

void enter(KeyMap& map, std::u16string key, int index)
{
    // Without the suffix the map would drop the second of two equal keys and its tab would be
    // lost. Two tabs named "A" become "A" and "A*" in the order of entry, so an ascending sort
    // keeps their order and a descending one reverses it.
    while (map.contains(key))
        key += u'*';
    map.emplace(std::move(key), index);
}

std::vector<int> unlessIdentity(std::vector<int> order)
{
    // {1, 0, 2} is returned as it is, {0, 1, 2} becomes empty.
    for (std::size_t j = 0; j < order.size(); ++j)
        if (order[j] != int(j))
            return order;
    return {};
}

void append(std::vector<int>& out, const KeyMap& map, bool up)
{
    if (up)
        for (const auto& [key, index] : map)
            out.push_back(index);
    else
        for (auto at = map.rbegin(); at != map.rend(); ++at)
            out.push_back(at->second);
}

} // namespace

bool ascending(TabSortOrder order)
{
    return order == TabSortOrder::TitleAscending || order == TabSortOrder::PathAscending ||
           order == TabSortOrder::KindAscending;
}

std::optional<std::u16string> nameOf(const TabbedImageView* view, TabSortOrder order)
{
    if (!view)
        return std::nullopt;
    switch (order) {
    case TabSortOrder::TitleAscending:
    case TabSortOrder::TitleDescending: {
        const QString title = view->sortTitle();
        if (title.isEmpty())
            return std::nullopt;
        return title.toStdU16String();
    }
    case TabSortOrder::PathAscending:
    case TabSortOrder::PathDescending: {
        const fos::wpath_class path = view->sortFilePath();
        if (path.empty())
            return std::nullopt;
        // Upper case makes paths that differ just in letter case count as one name.
        return path.upper_string().str().toStdU16String();
    }
    case TabSortOrder::KindAscending:
    // The kinds 0 to 3 are single digits, so comparing them as text gives their numeric order, and
    // the position digits behind them line up.
    case TabSortOrder::KindDescending: return QString::number(view->sortImageKind()).toStdU16String();
    }
    return std::nullopt;
}

std::u16string positionDigits(int position)
{
    // The fixed width makes text comparison equal number comparison: -1 gives "2147483647", 0
    // gives "2147483648", and the largest int gives "4294967295", which still fits ten digits.
    const auto biased = std::uint64_t(std::int64_t(position) + (std::int64_t(1) << 31));
    std::u16string digits(10, u'0');
    std::uint64_t rest = biased;
    for (int i = 9; i >= 0 && rest > 0; --i, rest /= 10)
        digits[std::size_t(i)] = char16_t(u'0' + rest % 10);
    return digits;
}

std::optional<Keys> collectKeys(std::span<const Tab> tabs, TabSortOrder order)
{
    const int n = int(tabs.size());
    if (n < 2)
        return std::nullopt;
    const bool up = ascending(order);
    const bool withPosition = kindOrder(order);
    const bool documentsMenu = documentsMenuLayout(tabs);
    std::set<std::u16string> names;
    KeyMap shown;
    KeyMap hidden;
    const auto name = [&](int i, KeyMap& into) {
        const Tab& tab = tabs[std::size_t(i)];
        if (!tab.name)
            return false;
        // The bare name is counted, without position digits or "*". A group whose tabs are all of
        // one kind therefore has one name and is refused, although its keys would differ.
        names.insert(*tab.name);
        std::u16string key = *tab.name;
        if (withPosition)
            key += positionDigits(positionOf(tab, i, documentsMenu, up));
        enter(into, std::move(key), i);
        return true;
    };
    if (documentsMenu) {
        // Shown tabs in on-screen order; of two at one left edge the first
        // stays (a strip never gives two).
        std::map<int, int> byLeft;
        for (int i = 0; i < n; ++i) {
            const CRect& rect = tabs[std::size_t(i)].rect;
            if (rect.IsRectEmpty()) {
                if (!name(i, hidden))
                    return std::nullopt;
            } else {
                byLeft.emplace(rect.left, i);
            }
        }
        // Going from left to right gives equal names their "*" in on-screen order, which need not
        // be index order.
        for (const auto& [left, i] : byLeft)
            if (!name(i, shown))
                return std::nullopt;
    } else {
        for (int i = 0; i < n; ++i)
            if (!name(i, shown))
                return std::nullopt;
    }
    if (names.size() < 2 || shown.empty())
        return std::nullopt;
    Keys keys;
    append(keys.shown, shown, up);
    append(keys.hidden, hidden, up);
    return keys;
}

std::vector<int> placeSorted(std::span<const CRect> rects, const Keys& keys)
{
    const int n = int(rects.size());
    // With no hidden tabs the places are the indices themselves, so the sorted list is already the
    // order.
    if (keys.hidden.empty())
        return int(keys.shown.size()) == n ? unlessIdentity(keys.shown) : std::vector<int>{};
    std::map<int, int> slotsByLeft;
    for (int i = 0; i < n; ++i)
        if (!rects[std::size_t(i)].IsRectEmpty())
            slotsByLeft.emplace(rects[std::size_t(i)].left, i);
    // Unequal counts would make the loop below read past the end of keys.shown or leave keys
    // unplaced.
    if (slotsByLeft.size() != keys.shown.size())
        return {};
    // -1 marks a place for a hidden tab. With tab 1 hidden, the others standing in index order,
    // shown keys {3, 0, 2} and hidden keys {1}, this becomes {3, -1, 0, 2} and the order {3, 1, 0,
    // 2}.
    std::vector<int> shownAt(std::size_t(n), -1);
    std::size_t k = 0;
    for (const auto& [left, slot] : slotsByLeft)
        shownAt[std::size_t(slot)] = keys.shown[k++];
    std::vector<int> order;
    order.reserve(std::size_t(n));
    std::size_t nextHidden = 0;
    for (int j = 0; j < n; ++j) {
        if (shownAt[std::size_t(j)] >= 0) {
            order.push_back(shownAt[std::size_t(j)]);
        } else {
            // Also reached when two shown tabs share a left edge: the second has no slot, asks for
            // a hidden key, and the keys run out.
            if (nextHidden == keys.hidden.size())
                return {};
            order.push_back(keys.hidden[nextHidden++]);
        }
    }
    // Every present index exactly once, or nothing: a new order must be a
    // permutation of the tabs.
    if (nextHidden != keys.hidden.size())
        return {};
    return unlessIdentity(std::move(order));
}

std::vector<int> newOrder(std::span<const Tab> tabs, TabSortOrder order)
{
    const std::optional<Keys> keys = collectKeys(tabs, order);
    if (!keys || keys->shown.empty())
        return {};
    std::vector<CRect> rects;
    rects.reserve(tabs.size());
    for (const Tab& tab : tabs)
        rects.push_back(tab.rect);
    return placeSorted(rects, *keys);
}

} // namespace Kestrova::TabSort
