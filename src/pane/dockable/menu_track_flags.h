// The flags with which the cut and build panes track their popup menus:
// 0x1400 when menus drop left-aligned (a left-to-right desktop), else
// 0x4100.
#pragma once

namespace Kestrova {

unsigned GetMenuTrackFlags();

} // namespace Kestrova
