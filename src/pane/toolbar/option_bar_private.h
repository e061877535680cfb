// The rules of the option bar (toolbar 395, by index): which groups of
// option controls and edit buttons the active view's tool and image call
// for, the values its controls show, the current tool's picture on the tool
// button, and the handlers that store a typed or chosen value in the tool
// options and show what they kept. A group is switched through its lead.
#pragma once

#include "common/property/tool_options.h"
#include "pane/toolbar/bar_buttons.h"
#include "pane/toolbar/button_groups.h"
#include "resource_ids.h"

#include <QString>

#include <map>

namespace Kestrova {

// The option controls as the rules reach them, by command. Each answers
// false when the control is missing or of the wrong kind.
class OptionControls {
public:
    virtual ~OptionControls() = default;
    virtual bool editText(int command, QString& text) const = 0;
    virtual bool setEditText(int command, const QString& text) = 0;
    // -1 when nothing is selected.
    virtual bool selection(int command, int& index) const = 0;
    virtual bool selectItem(int command, int index) = 0;
    virtual bool setCheck(int command, bool checked) = 0;
};

// The leading number of a text, as the C library's wide-string
// conversions read it: "37 px" is 37, "x" is 0, "nan" is NaN.
int ReadLeadingInt(const QString& text);
double ReadLeadingDouble(const QString& text);

// What the option bar reads of the active view.
struct OptionBarView {
    bool hasTool = false;
    int toolKind = 0;
    // The command the tool was chosen with; -1 when none.
    int toolCommand = -1;
    bool isPenTool = false;
    bool timeSheet = false;
    // Kind of the current image set: 0 line, 1 paint, 2 other.
    int imageKind = 1;
    bool undoEnabled = true;
    bool hasUndoHistory = false;
    bool penInput = false;
    bool pasteMode = false;
    bool hasSelectionRegion = false;
    // HasClipboardImage or CanPasteImage.
    bool canCopy = false;
    // IsClipboardSameSize, HasClipboardRegion or CanPasteSelection.
    bool canPaste = false;
    // The current image's colour protection: 0 on, 1 off, 2 inverted.
    int maskMode = 1;
};

class OptionBarPrivate {
public:
    explicit OptionBarPrivate(Property::ToolOptionsSection& section) : section_(section) {}

    // Shows and hides the groups for view (null: no view) and writes the
    // settings into the controls; true when a button changed.
    bool UpdateVisibility(BarButtons& buttons, OptionControls& controls, const OptionBarView* view,
                          const OptionBarGroups& groups);
    // The tool button (index 8) with the picture of toolCommand (below 1:
    // the section's tool command; 0 there: the bucket). True when its
    // picture or palette display changed.
    bool UpdateToolButton(BarButtons& buttons, int toolCommand, bool palette);
    // The picture of a tool command from the hidden tool buttons 62 .. 81.
    bool GetToolImage(const BarButtons& buttons, int toolCommand, int& image);

    void OnBrushWidth(OptionControls& c) { onPenWidth(c, ID_BRUSH_WIDTH); }
    void OnTracePenWidth(OptionControls& c) { onPenWidth(c, ID_TRACE_PEN_WIDTH); }
    void OnPencilDiameter(OptionControls& c);
    void OnPencilBlur(OptionControls& c);
    void OnPressure(OptionControls& c);
    void OnChangeColorPixels(OptionControls& c);
    void OnChangeColorMode(OptionControls& c);
    void OnPasteMaterial(OptionControls& c);
    void OnPasteTransparency(OptionControls& c);

    bool pencilMode() const { return pencilMode_; }
    BarErrorText errors{QStringLiteral("OptionBar")};

private:
    void onPenWidth(OptionControls& c, int command);
    int readInt(const OptionControls& c, int command);
    double readFloat(const OptionControls& c, int command);
    int readSelection(const OptionControls& c, int command);
    void write(OptionControls& c, int command, const QString& text);
    void select(OptionControls& c, int command, int index);
    void check(OptionControls& c, int command, bool checked);

    Property::ToolOptionsSection& section_;
    bool pencilMode_ = false;
    std::map<int, int> toolImages_;
    int lastToolImage_ = -1;
};

} // namespace Kestrova
