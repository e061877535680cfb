/*
 * Decides which tool palette buttons are shown, hidden or disabled, working only on the BarButtons
 * it is given. ApplyTool condenses the view, the group switches and the stored options into a
 * Refresh and compares it with the last one. The fixed ranges of an image kind are rewritten only
 * when the two differ, while the apply helpers bring the optional groups up to date.
 * RecordMenuImages has to come before RepairMenuButtons, which restores the recorded pictures.
 */
#include "pane/toolbar/toolbox_private.h"

namespace Kestrova {

namespace {

// Button indices of toolbar 394.
enum : int {
    // A Lead is the button whose visibility stands for its whole group: the code tests it before
    // switching the range.
    UndoLead = 0,
    FileLead = 4,
    PencilTool = 16,
    TracePenTool = 17,
    SolidBrushTool = 18,
    SelectionValid = 35,
    SelectionInvalid = 36,
    SelectionLead = 38,
    SelectionLast = 42,
    PasteLead = 43,
    PasteLast = 52,
    ProtectOn = 53,
    ProtectReversed = 54,
    ProtectOff = 55,
    ProtectLead = 56,
    TraceProtectMenu = 57,
    ProtectLast = 58,
};

// Tool kinds that hold state back in ApplyTool: with the first, selection region and paste are not
// taken from the view; with the second, selected colours count as none.
constexpr int kMaskTool = 0x3;
constexpr int kPaintEraser = 0x3000;

} // namespace

// A missing button or a negative picture number ends the recording with false. After success the
// stored kind becomes -1, which matches no kind used by ApplyTool, so the next comparison fails
// and the fixed ranges are written again.
bool ToolBoxPrivate::RecordMenuImages(const BarButtons& buttons)
{
    for (std::size_t i = 0; i < kMenuButtons.size(); ++i) {
        const BarButton* b = buttons.at(kMenuButtons[i].index);
        if (!b || b->image < 0)
            return false;
        menuImages_[i] = b->image;
    }
    // A full application at the next refresh.
    refresh_.imageKind = -1;
    return true;
}

// Brings each menu button back to command -1, style 0, its recorded picture and the given palette
// display. A missing button or one without a menu adds an error line and the others are still
// handled. A second call with the same palette finds nothing to repair and returns false.
bool ToolBoxPrivate::RepairMenuButtons(BarButtons& buttons, bool palette)
{
    bool repaired = false;
    for (std::size_t i = 0; i < kMenuButtons.size(); ++i) {
        BarButton* b = buttons.at(kMenuButtons[i].index);
        if (!b) {
            errors.AddErrorLine(752);
            continue;
        }
        if (!b->menu) {
            errors.AddErrorLine(757);
            continue;
        }
        if (b->command == -1 && b->style == 0 && b->image == menuImages_[i] && b->menuOnly && b->palette == palette)
            continue;
        b->command = -1;
        b->style = 0;
        b->image = menuImages_[i];
        b->menuOnly = true;
        b->palette = palette;
        b->paletteRows = kMenuButtons[i].rows;
        repaired = true;
    }
    return repaired;
}

void ToolBoxPrivate::applyUndo(BarButtons& b, bool shown, bool& changed)
{
    // The |= makes the call even when changed is already true; a short-circuiting || would leave
    // the group as it was.
    changed |= b.SetGroup(UndoLead, UndoLead + 1, UndoLead + 3, shown);
}

void ToolBoxPrivate::applyPaste(BarButtons& b, bool shown, bool& changed)
{
    changed |= b.SetGroup(PasteLead, PasteLead + 1, PasteLast, shown);
}

// Shows one of the two switches by selectionOff, then the rest of the group. With 1 and the group
// hidden, 36 is shown, 35 hidden, and 37 to 42 follow. A value other than 0 or 1 hides the group.
void ToolBoxPrivate::applySelection(BarButtons& b, const Refresh& r, bool& changed)
{
    if (!r.selectionShown) {
        if (b.IsVisible(SelectionLead))
            changed |= b.SetRange(SelectionValid, SelectionLast, false);
        return;
    }
    if (r.selectionOff == 0 || r.selectionOff == 1) {
        changed |= b.SetVisible(SelectionValid, r.selectionOff == 0);
        changed |= b.SetVisible(SelectionInvalid, r.selectionOff == 1);
    } else {
        if (b.IsVisible(SelectionLead))
            changed |= b.SetRange(SelectionValid, SelectionLast, false);
        return;
    }
    if (!b.IsVisible(SelectionLead))
        changed |= b.SetRange(SelectionInvalid + 1, SelectionLast, true);
    // The group can be shown without a selection when auto-hide is off; the two switches are then
    // disabled instead of hidden.
    if (!r.hasSelection) {
        changed |= b.Disable(SelectionValid);
        changed |= b.Disable(SelectionInvalid);
    }
}

// Exactly one of 53, 54 and 55 is visible while the group is shown: mode 2 shows 54 and hides the
// others, then 56 to 58 are added if the lead was hidden. A mode outside 0 to 2 hides the group
// like a switched-off one.
void ToolBoxPrivate::applyProtection(BarButtons& b, const Refresh& r, bool& changed)
{
    if (!r.protectionShown) {
        if (b.IsVisible(ProtectLead))
            changed |= b.SetRange(ProtectOn, ProtectLast, false);
        return;
    }
    // Mask modes: 0 on, 1 off, 2 reversed.
    if (r.maskMode < 0 || r.maskMode > 2) {
        if (b.IsVisible(ProtectLead))
            changed |= b.SetRange(ProtectOn, ProtectLast, false);
        return;
    }
    changed |= b.SetVisible(ProtectOn, r.maskMode == 0);
    changed |= b.SetVisible(ProtectReversed, r.maskMode == 2);
    changed |= b.SetVisible(ProtectOff, r.maskMode == 1);
    if (!b.IsVisible(ProtectLead))
        changed |= b.SetRange(ProtectLead, ProtectLast, true);
    if (!r.hasSelectedColors) {
        for (int i : {ProtectOn, ProtectReversed, ProtectOff, TraceProtectMenu})
            changed |= b.Disable(i);
    } else if (r.maskMode == 1) {
        // With protection off only this menu is disabled; the mode button stays usable.
        changed |= b.Disable(TraceProtectMenu);
    }
}

bool ToolBoxPrivate::ApplyTool(BarButtons& b, const ToolBoxView* view, const ToolBoxGroups& groups)
{
    const bool showAlways = !groups.autoHide;
    Refresh r;
    // Stays 1 without a view, so an empty window gets the button layout of kind 1.
    r.imageKind = 1;
    r.fileShown = groups.file;
    r.mode = section_.mode.get();
    r.selectionOff = section_.selectionOff.get();
    r.maskMode = section_.maskMode.get();
    bool styleChanged = false;
    if (view) {
        r.composing = view->composing;
        r.imageKind = view->composing ? 3 : view->imageKind;
        r.undoShown = groups.undo;
        if (view->composing) {
            r.canPaste = view->composingCanPaste;
        } else {
            if (view->toolKind != kMaskTool) {
                r.hasSelection = view->hasSelectionRegion;
                r.canPaste = view->canPaste;
            }
            r.hasSelectedColors = view->toolKind != kPaintEraser && view->hasSelectedColors;
        }
        // A group needs its own switch, and either auto-hide off or something to act on. With
        // auto-hide on and no selection the selection group disappears; with it off the group
        // stays and applySelection disables its switches.
        r.selectionShown = groups.selection && (showAlways || r.hasSelection);
        r.pasteShown = groups.copyPaste && (showAlways || r.canPaste);
        r.protectionShown = groups.colorProtect && (showAlways || r.hasSelectedColors);
    } else {
        // Without a view no tool is checked. The result is kept apart from changed, which decides
        // below whether the fixed ranges are rewritten.
        for (int i = 0; i < b.size(); ++i)
            if (BarButton* button = b.at(i); button->style & BarButtonChecked) {
                button->style &= ~unsigned(BarButtonChecked);
                styleChanged = true;
            }
    }

    // The comparison must precede the assignment, or each refresh would look unchanged.
    bool changed = !(r == refresh_);
    stateChanged_ = changed;
    refresh_ = r;

    switch (r.imageKind) {
    case 1:
        if (changed) {
            b.SetRange(11, 15, true);
            b.SetRange(19, 30, true);
            b.HideButton(PencilTool);
        }
        {
            // The stored mode picks one of buttons 17 and 18, so the two are never shown together
            // here.
            const bool trace = r.mode == Property::ToolOptionsSection::ModeTraceLine;
            changed |= b.SetVisible(TracePenTool, trace);
            changed |= b.SetVisible(SolidBrushTool, !trace);
        }
        applyUndo(b, r.undoShown, changed);
        applySelection(b, r, changed);
        applyPaste(b, r.pasteShown, changed);
        applyProtection(b, r, changed);
        break;
    case 0:
        if (changed) {
            for (int i : {11, 12, 13, 16, 18})
                b.ShowButton(i);
            b.SetRange(21, 30, true);
            for (int i : {14, 15, 17, 19, 20})
                b.HideButton(i);
            // This kind never calls applyProtection, so a group left over from kind 1 has to be
            // hidden here.
            if (b.IsVisible(ProtectLead))
                b.SetRange(ProtectOn, ProtectLast, false);
        }
        applyUndo(b, r.undoShown, changed);
        applyPaste(b, r.pasteShown, changed);
        applySelection(b, r, changed);
        break;
    default:
        if (changed) {
            // Kinds other than 0 and 1, among them 3 for composing, keep only 28 to 30 of the tool
            // range. Paste remains available to composing alone.
            b.SetRange(28, 30, true);
            b.SetRange(11, 27, false);
            if (b.IsVisible(ProtectLead))
                b.SetRange(ProtectOn, ProtectLast, false);
            if (b.IsVisible(SelectionLead))
                b.SetRange(SelectionValid, SelectionLast, false);
            if (r.composing)
                applyPaste(b, r.pasteShown, changed);
            else if (b.IsVisible(PasteLead))
                b.SetRange(PasteLead, PasteLast, false);
        }
        applyUndo(b, r.undoShown, changed);
        break;
    }
    changed |= b.SetGroup(FileLead, FileLead + 1, FileLead + 6, r.fileShown);
    return changed || styleChanged;
}

} // namespace Kestrova
