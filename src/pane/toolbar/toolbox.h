// ToolBox: the tool palette of the main window, a ColorSelectBar over
// toolbar 394. It follows the active view through ToolBoxPrivate's rules:
// whole groups of buttons shown and hidden, the six state menu buttons kept
// in order, and the bar laid out again only when something changed.
#pragma once

#include "common/ui/ui_bases.h"
#include "pane/toolbar/colorselectbar.h"
#include "pane/toolbar/toolbox_private.h"

namespace Kestrova {

// The floating frame of the tool box and the option bar: moved by its
// caption and used, but never resized by its borders, and its caption
// buttons do not react.
class ToolBoxFrame : public UiPaneFrameWnd {
    DECLARE_DYNCREATE(ToolBoxFrame)
public:
    int HitTest(CPoint point, bool detectCaption) const override;
};

class ToolBox : public ColorSelectBar {
public:
    // palette: the item of command 36906. The disabled pictures are the
    // strip 4096 above the toolbar's number.
    explicit ToolBox(const Property::_DataBool* palette);

    bool RebuildButtons() override;
    bool UpdateState(bool hasView) override;
    bool HasErrorText() const override;
    QString TakeErrorText() override;

    // Brings the bar up to date for view (null: no image view); true when
    // anything changed.
    bool UpdateFromTool(const ToolBoxView* view, const ToolBoxGroups& groups);

    ToolBoxPrivate& rules() { return d_; }

private:
    bool repairMenuButtons();

    ToolBoxPrivate d_;
};

} // namespace Kestrova
