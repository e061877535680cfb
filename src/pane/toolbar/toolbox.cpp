/*
 * Connects the tool palette's window side to the rules in ToolBoxPrivate. RebuildButtons records
 * the pictures of the menu buttons and then replaces those buttons; the later refreshes repair
 * them and apply the view's rules to a snapshot, which is written back only if it differs. The
 * frame class for floating bars is defined here as well.
 */
#include "pane/toolbar/toolbox.h"

#include "afx/cmd/cmd_ui.h"
#include "common/property/main.h"

#include <QAction>

namespace Kestrova {

// MFC creates the mini frame from its runtime class, which SetMiniFrameRTC receives, so the class
// must support dynamic creation.
IMPLEMENT_DYNCREATE(ToolBoxFrame, CPaneFrameWnd)

int ToolBoxFrame::HitTest(CPoint point, bool detectCaption) const
{
    const int code = UiPaneFrameWnd::HitTest(point, detectCaption);
    return code == HTCLIENT || code == HTCAPTION ? code : HTNOWHERE;
}

ToolBox::ToolBox(const Property::_DataBool* palette)
    : ColorSelectBar(IDR_TOOLBOX, 4496, 3074, IDR_TOOLBOX + 4096, palette), d_(Property::theProp.toolOptions)
{
    SetMiniFrameRTC(RUNTIME_CLASS(ToolBoxFrame));
}

bool ToolBox::RebuildButtons()
{
    if (!ColorSelectBar::RebuildButtons())
        return false;
    // Must run before the loop below replaces the buttons, because it reads the pictures that the
    // repair later puts back.
    if (!d_.RecordMenuImages(snapshot()))
        return false;
    const bool palette = palette_ && palette_->get();
    for (const auto& slot : ToolBoxPrivate::kMenuButtons)
        if (!replaceByMenuButton(slot.index, UINT(slot.menu), slot.rows, palette))
            return false;
    return true;
}

bool ToolBox::repairMenuButtons()
{
    BarButtons buttons = snapshot();
    if (!d_.RepairMenuButtons(buttons, palette_ && palette_->get()))
        return false;
    apply(buttons);
    return true;
}

bool ToolBox::UpdateState(bool hasView)
{
    // Both calls are made before the results are joined; written as one || expression, a change in
    // the base would skip the repair.
    const bool a = ColorSelectBar::UpdateState(hasView);
    const bool b = repairMenuButtons();
    if (a || b)
        relayout();
    return a || b;
}

bool ToolBox::UpdateFromTool(const ToolBoxView* view, const ToolBoxGroups& groups)
{
    const bool a = ColorSelectBar::UpdateState(view != nullptr);
    // The repair sets the menu buttons' styles back and the view's rules
    // may disable them again: only what differs at the end counts, so an
    // unchanged refresh touches no button.
    const BarButtons before = snapshot();
    BarButtons buttons = before;
    d_.RepairMenuButtons(buttons, palette_ && palette_->get());
    d_.ApplyTool(buttons, view, groups);
    bool b = !(buttons == before);
    if (b)
        apply(buttons);
    // The views' update handlers check the buttons' actions: without a view
    // no button stays checked.
    if (!view)
        for (int i = 0; i < GetCount(); ++i)
            if (QAction* action = GetButton(i)->action(); action && action->isChecked()) {
                ItemState::setChecked(*action, 0);
                b = true;
            }
    // The rules' own state counts too, so the bar is laid out again even if the buttons came out
    // equal.
    const bool changed = a || b || d_.stateChanged();
    if (changed)
        relayout();
    return changed;
}

bool ToolBox::HasErrorText() const { return ColorSelectBar::HasErrorText() || d_.errors.HasErrorText(); }

QString ToolBox::TakeErrorText()
{
    const QString own = d_.errors.TakeErrorText();
    return ColorSelectBar::TakeErrorText() + own;
}

} // namespace Kestrova
