/*
 * Spends the row's stored length, so a second call hands out only the remainder.
 */
#include "afx/dock/panes_row.h"

#include <algorithm>

int CDockingPanesRow::ExpandStretchedPanes()
{
    int free = available_;
    if (panes_.empty() || free <= 0)
        return std::max(free, 0);
    for (const Pane& pane : panes_) {
        if (!pane.visible && !countHidden_)
            continue;
        // With 30 offered, an answer of 50 counts as 30, a negative one as 0.
        if (pane.stretch)
            free -= std::clamp(pane.stretch(free), 0, free);
        if (free <= 0)
            break;
    }
    available_ = free;
    return free;
}
