// The button groups the user chose for the tool box and the option bar
// (the frame's settings), as the bars' rules take them.
#pragma once

#include "common/property/frame_settings.h"
#include "pane/toolbar/button_groups.h"

namespace Kestrova {

inline ToolBoxGroups ToolBoxGroupsOf(const Property::FrameSection& s)
{
    return {s.toolBoxUndoButtons.get(),      s.toolBoxFileButtons.get(),         s.toolBoxSelectionButtons.get(),
            s.toolBoxCopyPasteButtons.get(), s.toolBoxColorProtectButtons.get(), s.toolBoxAutoHideButtons.get(),
            s.toolBoxDropDownPalette.get()};
}

inline OptionBarGroups OptionBarGroupsOf(const Property::FrameSection& s)
{
    return {s.optionBarUndoButtons.get(),         s.optionBarCopyPasteButtons.get(), s.optionBarSelectionButtons.get(),
            s.optionBarColorProtectButtons.get(), s.optionBarAutoHideButtons.get(),  s.optionBarDropDownPalette.get()};
}

} // namespace Kestrova
