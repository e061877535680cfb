/*
 * Reads names and rectangles from a tab control, lets TabSort work out the order and gives the
 * result back to the control. Each step calls the one before it and takes a null window as the
 * sign to stop. The result is set last inside each error box, so a failure on the way leaves it
 * null or false.
 */
#include "frame_window/tab_group_sort.h"

#include "afx/doc/view.h"
#include "afx/frame/mdi.h"

#include "common/error/ladder.h"

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\frame_window\\mainframe_mdi";

// The name of tab i: its child frame's active view must offer the names and
// have a document.
std::optional<std::u16string> tabName(CMFCTabCtrl& tabs, int i, TabSortOrder order)
{
    auto* frame = DynamicDowncast<CMDIChildWndEx>(tabs.GetTabWnd(i));
    CView* view = frame ? frame->GetActiveView() : nullptr;
    // The document is checked before any name is asked for, since the names describe the document.
    // A view that is no TabbedImageView becomes null in the cast below, and nameOf gives no name
    // for it.
    if (!view || !view->GetDocument())
        return std::nullopt;
    return TabSort::nameOf(dynamic_cast<const TabbedImageView*>(view), order);
}

std::vector<CRect> tabRects(CMFCTabCtrl& tabs)
{
    std::vector<CRect> rects(std::size_t(tabs.GetTabsNum()));
    for (int i = 0; i < tabs.GetTabsNum(); ++i)
        tabs.GetTabRect(i, rects[std::size_t(i)]);
    return rects;
}

} // namespace

CWnd* CollectTabSortKeys(std::vector<int>& shown, std::vector<int>& hidden, CMFCTabCtrl* tabs, TabSortOrder order)
{
    CWnd* active = nullptr;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!tabs || tabs->GetTabsNum() < 2)
            return;
        const std::vector<CRect> rects = tabRects(*tabs);
        std::vector<TabSort::Tab> named(rects.size());
        for (int i = 0; i < tabs->GetTabsNum(); ++i) {
            named[std::size_t(i)].rect = rects[std::size_t(i)];
            named[std::size_t(i)].name = tabName(*tabs, i, order);
            // One tab without a name ends the collection before either output list is touched.
            if (!named[std::size_t(i)].name)
                return;
        }
        const std::optional<TabSort::Keys> keys = TabSort::collectKeys(named, order);
        if (!keys)
            return;
        // The indices are added to what the lists already hold, so a caller that wants just this
        // group passes empty lists.
        shown.insert(shown.end(), keys->shown.begin(), keys->shown.end());
        hidden.insert(hidden.end(), keys->hidden.begin(), keys->hidden.end());
        active = tabs->GetTabWnd(tabs->GetActiveTab());
    });
    return active;
}

CWnd* BuildTabOrder(std::vector<int>& newOrder, CMFCTabCtrl* tabs, TabSortOrder order)
{
    CWnd* active = nullptr;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        TabSort::Keys keys;
        CWnd* window = CollectTabSortKeys(keys.shown, keys.hidden, tabs, order);
        if (!window || keys.shown.empty())
            return;
        // The rectangles are read again here; placeSorted answers an empty order if the number of
        // shown tabs no longer fits the keys.
        newOrder = TabSort::placeSorted(tabRects(*tabs), keys);
        if (!newOrder.empty())
            active = window;
    });
    return active;
}

CWnd* ApplyTabSortOrder(CMFCTabCtrl* tabs, TabSortOrder order)
{
    CWnd* active = nullptr;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        std::vector<int> newOrder;
        CWnd* window = BuildTabOrder(newOrder, tabs, order);
        // A window also proves that tabs is not null, as CollectTabSortKeys answers null for a
        // null control.
        if (window && tabs->SetTabsOrder(newOrder))
            active = window;
    });
    return active;
}

bool CanSortTabGroup(CMFCTabCtrl* tabs, TabSortOrder order)
{
    bool sortable = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        std::vector<int> newOrder;
        // The order goes into a local list and is dropped, so the control keeps its tabs as they
        // are.
        sortable = BuildTabOrder(newOrder, tabs, order) != nullptr;
    });
    return sortable;
}

} // namespace Kestrova
