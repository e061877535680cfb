/*
 * Decides which page a wizard move reaches and which buttons a set of flags shows, working only on
 * the values and the callback passed in.
 */
#include "afx/dlg/sheet_rules.h"

#include <algorithm>

namespace SheetRules {

int wizardTarget(int current, int direction, LRESULT answer, const std::vector<UINT>& templateIds,
                 const std::function<bool(int)>& enter)
{
    const int count = int(templateIds.size());
    // Tested before the lookup, which would otherwise search for -1 as a template id.
    if (answer == -1)
        return -1;
    int candidate = current + direction;
    if (answer != 0) {
        const auto it = std::find(templateIds.begin(), templateIds.end(), UINT(answer));
        if (it == templateIds.end())
            return -1;
        candidate = int(it - templateIds.begin());
    }
    // A page named by its id can refuse too, and the search then goes on from that page, not from
    // the current one. With three pages, a move on from page 0 tries 1, then 2, then gives -1.
    for (; candidate >= 0 && candidate < count; candidate += direction)
        if (enter(candidate))
            return candidate;
    return -1;
}

WizardButtons WizardButtons::of(UINT flags)
{
    WizardButtons b;
    b.backEnabled = (flags & PSWIZB_BACK) != 0;
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    // Finish takes the place of Next, enabled only with PSWIZB_FINISH.
    b.nextShown = !finish;
    b.nextEnabled = !finish && (flags & PSWIZB_NEXT) != 0;
    b.finishShown = finish;
    b.finishEnabled = (flags & PSWIZB_FINISH) != 0;
    return b;
}

} // namespace SheetRules
