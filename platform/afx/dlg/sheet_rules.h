// The rules of property sheets and wizards, without windows (plain).
#pragma once

#include "afx/cmd/message_types.h"

#include <functional>
#include <vector>

namespace SheetRules {

// The page a wizard move lands on. answer is the page's own answer to the
// move (OnWizardNext / OnWizardBack): -1 stays, 0 goes to the neighbour in
// the move's direction (+1 next, -1 back), any other value to the page of
// that template id. From there every page is entered (enter(index), which
// runs its OnSetActive once) until one accepts, going on in the move's
// direction; -1 when the answer stays, names no page, or no page accepts.
int wizardTarget(int current, int direction, LRESULT answer, const std::vector<UINT>& templateIds,
                 const std::function<bool(int)>& enter);

// The wizard buttons of PSM_SETWIZBUTTONS flags.
enum : UINT { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8 };
struct WizardButtons {
    bool backEnabled = false;
    bool nextShown = true;
    bool nextEnabled = false;
    bool finishShown = false;
    bool finishEnabled = false;
    static WizardButtons of(UINT flags);
    friend bool operator==(const WizardButtons&, const WizardButtons&) = default;
};

} // namespace SheetRules
