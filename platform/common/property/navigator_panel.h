// The navigator pane's settings, shared by the pane (its commands write
// them), the navigator window and the image views (which read whether the
// loupe is shown).
#pragma once

#include "common/property/section.h"

#include <cstdint>

namespace Kestrova::Property {

class NavigatorPanelSection : public Section {
public:
    NavigatorPanelSection();

    _DataBool dockable{this, QStringLiteral("dockable"), true};
    // A drag in the navigator scrolls the view instead of drawing a zoom
    // rectangle.
    _DataBool handScroll{this, QStringLiteral("handScroll"), false};
    // A click in the navigator centres the view on the clicked point.
    _DataBool moveByClick{this, QStringLiteral("moveByClick"), true};
    _DataBool loupeShown{this, QStringLiteral("loupeShown"), false};
    // 0 two times, 1 four, 2 eight, 3 sixteen.
    DataMinMaxT<std::int32_t> loupeMagnification{this, QStringLiteral("loupeMagnification"), 1, 0, 3};
};

// The one section of the navigator pane, in theProp.
NavigatorPanelSection& navigatorPanelSection();

} // namespace Kestrova::Property
