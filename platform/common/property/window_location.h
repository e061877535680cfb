// A top-level window's place and size kept in one text setting, as
// "left,top,width,height" of its normal rectangle (device-independent
// pixels). Loading puts the window back there, moved onto the nearest
// screen when the rectangle lies off every screen; a text that is not four
// numbers with a positive size leaves the window where it is.
#pragma once

#include "common/property/section.h"

#include <QRect>
#include <QString>

#include <optional>

class CWnd;

namespace Kestrova::Property {

// Applies the stored place to the window; showCommand other than 0 also
// shows it. False when the text holds no place.
bool loadWindowLocation(CWnd& wnd, const QString& location, int showCommand);
// Writes the window's normal rectangle into the setting.
void saveWindowLocation(const CWnd& wnd, DataT<QString>& location);

} // namespace Kestrova::Property
