// The rules of the tool box: which of its 63 buttons (toolbar 394, by
// index) are on the bar for the active view's image kind, paint mode,
// selection and colour protection and the user's button groups; the repair
// of its six menu buttons; the refresh that does nothing when nothing
// changed. A group is switched through its leader only.
#pragma once

#include "common/property/tool_options.h"
#include "pane/toolbar/bar_buttons.h"
#include "pane/toolbar/button_groups.h"
#include "pane/toolbar/color_select_bar_private.h"

#include <array>

namespace Kestrova {

// What the tool box reads of the active view.
struct ToolBoxView {
    // A view of one image alone (composing): image kind 3.
    bool composing = false;
    // 0 line, 1 paint, 2 cel, 3 other.
    int imageKind = 1;
    // ToolObject::GetToolKind of the current tool; 0 without one.
    int toolKind = 0;
    bool hasSelectionRegion = false;
    // HasClipboardImage, CanPasteImage, IsClipboardSameSize,
    // HasClipboardRegion or CanPasteSelection of a composing view.
    bool composingCanPaste = false;
    // IsClipboardSameSize, or the application holds a copied region.
    bool canPaste = false;
    bool hasSelectedColors = false;
};

class ToolBoxPrivate {
public:
    // The six menu buttons in repair order, with their menus and rows.
    struct MenuButtonSlot {
        int index;
        int menu;
        int rows;
    };
    static constexpr std::array<MenuButtonSlot, 6> kMenuButtons{{{53, IDR_MASK_MENU, 1},
                                                                 {55, IDR_MASK_MENU, 1},
                                                                 {54, IDR_MASK_MENU, 1},
                                                                 {57, IDR_PROTECT_TRACE_MENU, 2},
                                                                 {35, IDR_SELECTION_MENU, 1},
                                                                 {36, IDR_SELECTION_MENU, 1}}};

    explicit ToolBoxPrivate(Property::ToolOptionsSection& section) : section_(section) {}

    // Before the widget replaces the six buttons by menu buttons: their
    // pictures, and a full application at the next refresh. False when a
    // button is missing or has no picture.
    bool RecordMenuImages(const BarButtons& buttons);
    // True when any of the six was set back in order.
    bool RepairMenuButtons(BarButtons& buttons, bool palette);
    // Shows and hides the groups for view (null: no view); true when a
    // flag or a style changed.
    bool ApplyTool(BarButtons& buttons, const ToolBoxView* view, const ToolBoxGroups& groups);
    // The last ApplyTool found inputs other than the ones before.
    bool stateChanged() const { return stateChanged_; }

    BarErrorText errors{QStringLiteral("ToolBox")};

private:
    struct Refresh {
        int imageKind = -1;
        bool undoShown = false, fileShown = false, selectionShown = false, pasteShown = false, protectionShown = false,
             hasSelection = false, canPaste = false, hasSelectedColors = false, composing = false;
        int mode = -1, selectionOff = -1, maskMode = -1;
        bool operator==(const Refresh&) const = default;
    };
    void applyUndo(BarButtons& b, bool shown, bool& changed);
    void applySelection(BarButtons& b, const Refresh& r, bool& changed);
    void applyPaste(BarButtons& b, bool shown, bool& changed);
    void applyProtection(BarButtons& b, const Refresh& r, bool& changed);

    Property::ToolOptionsSection& section_;
    std::array<int, 6> menuImages_{-1, -1, -1, -1, -1, -1};
    Refresh refresh_;
    bool stateChanged_ = false;
};

} // namespace Kestrova
