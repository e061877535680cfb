// Loading the button images of the program's toolbars from an icon bundle
// into the class library's image lists. Every toolbar names two strips of
// the bundle: GetIDR its normal images, GetIDB its disabled images, one
// image a button of its resource layout, in button order.
#pragma once

#include "common/ui/ui_bases.h"
#include "frame_window/icon_dll.h"

#include <vector>

namespace Kestrova {

// One bar's strips into its own lists (a locked bar's, or lists the bar
// shows), replacing their content unless append is set; on a dark window
// theme the normal images are laid over white. False for a missing bar or
// list, or a strip the bundle does not hold.
bool LoadToolBarImages(ToolBarBase* bar, const IconDLL& icons, bool append, CMFCToolBarImages* normal,
                       CMFCToolBarImages* disabled);

// The strips of every bar of the list, in order, into one pair of shared
// lists: the first bar replaces their content, each later one appends. A
// command takes the image of its first button in that order; loading into
// the shared toolbar lists makes those the commands' default images (the
// menu lists, loaded the same way, share their indexes). False at once for
// a missing bar or strip. The bars are not laid out again: LayOutToolBars
// does that once after the toolbar and the menu images are both loaded.
bool LoadSharedToolBarImages(const std::vector<ToolBarBase*>& bars, const IconDLL& icons, CMFCToolBarImages* normal,
                             CMFCToolBarImages* disabled);

// Fits every bar of the list to its buttons' size, then lays out each frame
// that holds one of them once.
void LayOutToolBars(const std::vector<ToolBarBase*>& bars);

// The bars of a list that are program toolbars (null for any other).
std::vector<ToolBarBase*> programToolBars(const std::vector<CMFCToolBar*>& bars);

} // namespace Kestrova
