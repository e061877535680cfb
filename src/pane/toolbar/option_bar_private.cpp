/*
 * Turns what is entered in the option controls into tool settings, and decides which buttons of a
 * fixed-position toolbar are shown. Handlers for edit fields read the text, store it within the
 * setting's limits and write the stored value back, so the field shows what was accepted. Controls
 * are addressed by command id; one that cannot be reached adds its id to errors and the handler
 * carries on. UpdateVisibility works on BarButtons records by index, fills the fields it shows
 * from the settings, and reports whether the bar has to be updated.
 */
#include "pane/toolbar/option_bar_private.h"

#include "lib/simd/image/class/pen/pen_thread.h"
#include "pane/toolbar/clamp_setting.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string>

namespace Kestrova {

namespace {

// Button indices of toolbar 395.
enum : int {
    // These are positions, so inserting a button shifts all later values. Group ends are derived
    // from the next lead: the selection group runs from 26 to CopyLead - 1 = 33. UpdateVisibility
    // also uses 39 to 45 as plain numbers, which have to move along.
    UndoFirst = 5,
    UndoLead = 7,
    ToolButton = 8,
    BrushWidth = 9,
    TracePenWidth = 10,
    PencilDiameter = 11,
    PencilLead = 12,
    Pressure = 13,
    ChangePixels = 14,
    ChangeMode = 15,
    PasteMaterial = 16,
    PasteLead = 17,
    PasteEnd = 18,
    SelectModeLead = 19,
    SelectionLead = 25,
    CopyLead = 34,
    EditPasteLead = 38,
    ProtectModeLead = 46,
    TraceProtectLead = 50,
    LastOption = 61,
    FirstToolPicture = 62,
};

// Single tools are compared with ==, the masks below with &. kWidthTools, 0x610000, contains the
// kTracePen bit 0x400000 but not kPaintPencil, 0x100000, so the pencil never gets a pen width
// field.
constexpr int kPaintEraser = 0x3000, kPaintPencil = 0x100000, kTracePen = 0x400000, kColorChange = 0x20;
constexpr int kWidthTools = 0x610000, kSelectionTools = 0xF000000;

QString px(int v) { return QStringLiteral("%1 px").arg(v); }

} // namespace

// Reading stops at the first character that is no digit, so the " px" written by px() does no
// harm: "12 px" gives 12, and empty text or "abc" gives 0.
int ReadLeadingInt(const QString& text)
{
    const std::wstring w = text.toStdWString();
    const long v = std::wcstol(w.c_str(), nullptr, 10);
    // long can be wider than int: 3000000000 is held at INT_MAX, 2147483647, instead of wrapping
    // to a negative number.
    return int(std::clamp<long>(v, INT_MIN, INT_MAX));
}

// "2.5 px" gives 2.5 and empty text 0. wcstod also accepts "nan" and "inf", so callers have to
// limit the result before using it.
double ReadLeadingDouble(const QString& text)
{
    const std::wstring w = text.toStdWString();
    return std::wcstod(w.c_str(), nullptr);
}

int OptionBarPrivate::readInt(const OptionControls& c, int command)
{
    QString text;
    if (!c.editText(command, text)) {
        errors.AddErrorLine(command);
        // The 0 goes on to the caller like a typed value, and the caller's limits then apply to
        // it.
        return 0;
    }
    return ReadLeadingInt(text);
}

double OptionBarPrivate::readFloat(const OptionControls& c, int command)
{
    QString text;
    if (!c.editText(command, text)) {
        errors.AddErrorLine(command);
        return 0;
    }
    return ReadLeadingDouble(text);
}

int OptionBarPrivate::readSelection(const OptionControls& c, int command)
{
    int index = -1;
    if (!c.selection(command, index)) {
        errors.AddErrorLine(command);
        return 0;
    }
    // May still be -1 if the control reports success without a selected item; both callers clamp
    // to 0..2, which turns -1 into 0.
    return index;
}

void OptionBarPrivate::write(OptionControls& c, int command, const QString& text)
{
    if (!c.setEditText(command, text))
        errors.AddErrorLine(command);
}

void OptionBarPrivate::select(OptionControls& c, int command, int index)
{
    if (!c.selectItem(command, index))
        errors.AddErrorLine(command);
}

void OptionBarPrivate::check(OptionControls& c, int command, bool checked)
{
    if (!c.setCheck(command, checked))
        errors.AddErrorLine(command);
}

// The brush and trace pen fields share one setting; command only says which of the two is read and
// rewritten.
void OptionBarPrivate::onPenWidth(OptionControls& c, int command)
{
    section_.updatePenWidth(readInt(c, command));
    write(c, command, px(section_.penWidth.get()));
}

void OptionBarPrivate::OnPencilDiameter(OptionControls& c)
{
    // Clamped before it is stored: the item takes NaN as its default.
    auto& item = section_.pencilDiameter;
    item.set(ClampedToLimits(float(readFloat(c, ID_PENCIL_DIAMETER)), item.minimum(), item.maximum()));
    ClampSettingValueF(item);
    write(c, ID_PENCIL_DIAMETER, QString::asprintf("%.1f px", double(item.get())));
    SIMD::updatePencilImages();
}

void OptionBarPrivate::OnPencilBlur(OptionControls& c)
{
    section_.pencilBlur.set(readInt(c, ID_PENCIL_BLUR));
    ClampSettingValue(section_.pencilBlur);
    write(c, ID_PENCIL_BLUR, QString::number(section_.pencilBlur.get()));
    // Comes last, as in OnPencilDiameter, so that the images are updated after the setting has its
    // final value.
    SIMD::updatePencilImages();
}

void OptionBarPrivate::OnPressure(OptionControls& c)
{
    // Pencil and pen keep separate pressure flags behind the same button; pencilMode_, set in
    // UpdateVisibility, picks the one to toggle.
    if (pencilMode_) {
        section_.pencilPressure.set(!section_.pencilPressure.get());
        check(c, ID_PRESSURE, section_.pencilPressure.get());
    } else {
        section_.updatePressure(!section_.penPressure.get());
        check(c, ID_PRESSURE, section_.penPressure.get());
    }
}

void OptionBarPrivate::OnChangeColorPixels(OptionControls& c)
{
    section_.updateChangeColorPixels(readInt(c, ID_CHANGE_COLOR_PIXELS));
    write(c, ID_CHANGE_COLOR_PIXELS, px(section_.changeColorPixels.get()));
}

void OptionBarPrivate::OnChangeColorMode(OptionControls& c)
{
    section_.updateChangeColorMode(std::clamp(readSelection(c, ID_CHANGE_COLOR_MODE), 0, 2));
    const int mode = section_.changeColorMode.get();
    if (mode >= 0 && mode <= 2)
        select(c, ID_CHANGE_COLOR_MODE, mode);
}

void OptionBarPrivate::OnPasteMaterial(OptionControls& c)
{
    section_.pasteFilter.set(std::clamp(readSelection(c, ID_PASTE_MATERIAL), 0, 2));
    ClampSettingValue(section_.pasteFilter);
}

void OptionBarPrivate::OnPasteTransparency(OptionControls& c)
{
    section_.pasteOpacity.set(readInt(c, ID_PASTE_TRANSPARENCY));
    ClampSettingValue(section_.pasteOpacity);
    write(c, ID_PASTE_TRANSPARENCY, QStringLiteral("%1 %").arg(section_.pasteOpacity.get()));
}

// An unknown tool adds an error but still yields the last image found; false comes back only if no
// image was ever found, and image is then untouched.
bool OptionBarPrivate::GetToolImage(const BarButtons& buttons, int toolCommand, int& image)
{
    // Filled once, from the first call that finds pictures. The search starts at index 62 so that
    // it meets the tool pictures and not the option buttons before them.
    if (toolImages_.empty())
        for (unsigned command = ID_TOOL_RECT_SELECT; command <= ID_TOOL_HAND; ++command)
            if (const int index = buttons.CommandToIndex(command, FirstToolPicture); index >= 0)
                toolImages_[command] = buttons.at(index)->image;
    // A toolCommand below 1 means "use the stored tool", and a stored 0 becomes the bucket.
    int command = toolCommand >= 1 ? toolCommand : section_.toolCommand.get();
    if (command == 0)
        command = ID_TOOL_BUCKET;
    const auto found = toolImages_.find(command);
    if (found != toolImages_.end() && found->second >= 0) {
        lastToolImage_ = found->second;
        image = lastToolImage_;
        return true;
    }
    errors.AddErrorLine(ID_CURRENT_TOOL);
    if (lastToolImage_ < 0)
        return false;
    image = lastToolImage_;
    return true;
}

bool OptionBarPrivate::UpdateToolButton(BarButtons& buttons, int toolCommand, bool palette)
{
    BarButton* b = buttons.at(ToolButton);
    int image = -1;
    if (!b || !GetToolImage(buttons, toolCommand, image))
        return false;
    // paletteRows is left out of the comparison because it is set to the same 4 each time.
    const bool changed = !b->menu || b->image != image || b->palette != palette;
    b->menu = true;
    b->image = image;
    b->palette = palette;
    b->paletteRows = 4;
    return changed;
}

bool OptionBarPrivate::UpdateVisibility(BarButtons& b, OptionControls& c, const OptionBarView* view,
                                        const OptionBarGroups& groups)
{
    // Hides 5 to 7 and 9 to 61 but skips 8, so the tool button stays as it was.
    if (!view || !view->hasTool) {
        b.SetRange(UndoFirst, UndoLead, false);
        b.SetRange(BrushWidth, LastOption, false);
        return true;
    }
    bool changed = false;
    bool U = groups.undo, C = groups.copyPaste, S = groups.selection, P = groups.colorProtect;
    const bool H = groups.hideUnusable;
    // The kind of view can only take groups away, never add one the user has switched off. With
    // imageKind 0, for example, undo and copy may stay while colour protection goes.
    if (view->timeSheet) {
        S = P = false;
    } else if (view->imageKind == 0) {
        P = false;
        U = U && view->undoEnabled;
    } else if (view->imageKind == 1) {
        U = U && view->undoEnabled;
    } else {
        U = C = S = P = false;
    }
    const int kind = view->toolKind;
    if (H && kind == kPaintEraser)
        U = C = S = P = false;

    // With hideUnusable set and no undo history the group is hidden; without hideUnusable it stays
    // even then. The |= matters throughout: it runs each call, where || would skip the rest after
    // the first change.
    changed |= b.SetGroup(UndoLead, UndoFirst, UndoLead - 1, U && (!H || view->hasUndoHistory));
    changed |= UpdateToolButton(b, view->toolCommand, groups.dropDownPalette);

    bool pen = false;
    if (kind & kWidthTools) {
        const bool trace = kind == kTracePen;
        write(c, trace ? ID_TRACE_PEN_WIDTH : ID_BRUSH_WIDTH, px(section_.penWidth.get()));
        changed |= b.SetVisible(TracePenWidth, trace);
        changed |= b.SetVisible(BrushWidth, !trace);
        pen = true;
    } else {
        changed |= b.HideButton(BrushWidth);
        changed |= b.HideButton(TracePenWidth);
    }

    if (kind == kPaintPencil) {
        pencilMode_ = true;
        write(c, ID_PENCIL_DIAMETER, QString::asprintf("%.1f px", double(section_.pencilDiameter.get())));
        write(c, ID_PENCIL_BLUR, QString::number(section_.pencilBlur.get()));
        changed |= b.SetGroup(PencilLead, PencilDiameter, PencilDiameter, true);
        pen = true;
    } else if (b.SetGroup(PencilLead, PencilDiameter, PencilDiameter, false)) {
        pencilMode_ = false;
        changed = true;
    }

    // pen is true only if a width or pencil field was shown above, so this test has to follow both
    // branches.
    if (pen && view->penInput && view->isPenTool) {
        check(c, ID_PRESSURE, pencilMode_ ? section_.pencilPressure.get() : section_.penPressure.get());
        changed |= b.ShowButton(Pressure);
    } else {
        changed |= b.HideButton(Pressure);
    }

    const int mode = section_.changeColorMode.get();
    // Mode 0 shows the mode list without the pixel field; modes 1 and 2 show both. A new mode
    // therefore reaches the bar with the next call of this method.
    if (kind == kColorChange && mode != 0) {
        write(c, ID_CHANGE_COLOR_PIXELS, px(section_.changeColorPixels.get()));
        changed |= b.ShowButton(ChangePixels);
    } else {
        changed |= b.HideButton(ChangePixels);
    }
    if (kind == kColorChange) {
        if (mode >= 0 && mode <= 2)
            select(c, ID_CHANGE_COLOR_MODE, mode);
        changed |= b.ShowButton(ChangeMode);
    } else {
        changed |= b.HideButton(ChangeMode);
    }

    if (view->pasteMode) {
        const int material = section_.pasteFilter.get();
        if (material >= 0 && material <= 2)
            select(c, ID_PASTE_MATERIAL, material);
        write(c, ID_PASTE_TRANSPARENCY, QStringLiteral("%1 %").arg(section_.pasteOpacity.get()));
        if (b.ShowButton(PasteLead)) {
            b.SetVisible(PasteMaterial, view->imageKind == 1);
            b.ShowButton(PasteEnd);
            changed = true;
        }
    } else if (b.HideButton(PasteLead)) {
        b.HideButton(PasteMaterial);
        b.HideButton(PasteEnd);
        changed = true;
    }

    changed |= b.SetGroup(SelectModeLead, SelectModeLead + 1, SelectModeLead + 5, (kind & kSelectionTools) != 0);
    changed |= b.SetGroup(SelectionLead, SelectionLead + 1, CopyLead - 1, S && (!H || view->hasSelectionRegion));
    changed |= b.SetGroup(CopyLead, CopyLead + 1, EditPasteLead - 1, C && (!H || view->canCopy));

    const bool paste = C && (!H || view->canPaste);
    if (b.SetVisible(EditPasteLead, paste)) {
        changed = true;
        if (paste) {
            // The two lists together cover 39 to 45, the same range the else branch hides. When
            // the group appears on a time sheet, only 42, 44 and 45 follow the lead.
            for (int i : {39, 40, 41, 43})
                b.SetVisible(i, !view->timeSheet);
            for (int i : {42, 44, 45})
                b.ShowButton(i);
        } else {
            b.SetRange(EditPasteLead + 1, ProtectModeLead - 1, false);
        }
    }
    changed |= b.SetGroup(ProtectModeLead, ProtectModeLead + 1, TraceProtectLead - 1, P);
    // Nested under P: without colour protection this group is hidden whatever maskMode is. With P
    // and hideUnusable set, a maskMode of 1 hides only this group and leaves the one before it.
    changed |= b.SetGroup(TraceProtectLead, TraceProtectLead + 1, LastOption, P && (!H || view->maskMode != 1));
    return changed;
}

} // namespace Kestrova
