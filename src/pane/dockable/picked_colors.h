// The picked-colour rules the eyedropper and motion checker panes share
// (the colour pane takes the message and the mode update from here too).
// A colour picked in one of the pane's views is listed among the recent
// colours of the pane's mode (the drawing colours, or in the
// transparent-colour change mode the transparent colours) and the main
// window hears it as message WM_PICKED_COLOR, or WM_BACKGROUND_COLOR in that mode; outside the mode a
// pure colour skips the list and goes to the pane's OnColorCaught at once.
// The section is the pane's settings section: transparentColorMode,
// recentColors and recentTransparentColors.
#pragma once

#include "pane/dockable/palette/catch_colors.h"

#include "afx/cmd/message_types.h"
#include "os/types/bgr24u.h"

#include <cstdint>

class CCmdUI;

namespace Kestrova {

// WM_BACKGROUND_COLOR in the transparent-colour change mode, else WM_PICKED_COLOR.
UINT PickedColorMessage(bool transparentMode);

// The colour's low 24 bits to the main window with the mode's message;
// through via instead when it is given (a test's recorder). Nothing
// without a main window.
void PostPickedColor(bool transparentMode, const SIMD::Bgr24u& colour,
                     void (*via)(UINT message, std::uint32_t colour) = nullptr);

// A colour a view of the pane picked: listed (CatchColor, which then runs
// OnColorCaught), or, outside the transparent-colour mode, a pure colour
// straight to OnColorCaught.
void ReceivePickedColor(CatchColors& colors, bool transparentMode, const SIMD::Bgr24u& colour);

// The recent-colour buttons show the list of the section's mode.
template <class Section>
void BindModeRecentColors(CatchColors& colors, Section& section, bool redraw)
{
    colors.SetColorList(section.transparentColorMode.get() ? &section.recentTransparentColors : &section.recentColors,
                        redraw);
}

// ID_TRANSPARENT_COLOR_MODE: the mode flips and its list is shown.
template <class Section>
void ToggleTransparentColorMode(CatchColors& colors, Section& section)
{
    section.transparentColorMode.set(!section.transparentColorMode.get());
    BindModeRecentColors(colors, section, true);
}

// Its update: enabled, checked while the mode is on.
void UpdateTransparentColorMode(CCmdUI* cmdUI, bool transparentMode);

} // namespace Kestrova
