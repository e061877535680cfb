/*
 * Reads Qt's layout direction afresh at each call and caches nothing.
 */
#include "pane/dockable/menu_track_flags.h"

#include <QGuiApplication>

namespace Kestrova {

unsigned GetMenuTrackFlags() { return QGuiApplication::layoutDirection() == Qt::LeftToRight ? 0x1400u : 0x4100u; }

} // namespace Kestrova
