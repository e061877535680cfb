// The button groups the user chose to show on the tool box and the option
// bar, as the bars' rules take them.
#pragma once

namespace Kestrova {

// The user's button groups (the frame's tool-box settings).
struct ToolBoxGroups {
    bool undo = true;
    bool file = true;
    bool selection = true;
    bool copyPaste = true;
    bool colorProtect = true;
    bool autoHide = false;
    bool dropDownPalette = true;
};

// The user's button groups (the frame's option-bar settings).
struct OptionBarGroups {
    bool undo = true;
    bool copyPaste = true;
    bool selection = true;
    bool colorProtect = true;
    bool hideUnusable = false;
    bool dropDownPalette = true;
};

} // namespace Kestrova
