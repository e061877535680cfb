// The colour pane's settings: its display modes, the colour component its
// bar shows, where the bar stands, and its four recent-colour lists. The
// global options it follows (following other colours, converting pure
// colours) are the main section's syncColorPicker and convertPureColor.
#pragma once

#include "common/property/section.h"
#include "os/types/bgr24u.h"

#include <cstdint>

namespace Kestrova::Property {

class ColorPanelSection : public Section {
public:
    ColorPanelSection();

    _DataBool dockable{this, QStringLiteral("dockable"), true};
    // Chosen colours become the views' transparent colour.
    _DataBool transparentColorMode{this, QStringLiteral("transparentColorMode"), false};
    _DataBool grayscaleMode{this, QStringLiteral("grayscaleMode"), false};
    _DataBool colorSpaceBarShown{this, QStringLiteral("colorSpaceBarShown"), false};
    // The bar's component: 0..2 R, G, B; 8..10 HSV; 12..14 HSL; 16..18 HSI.
    DataMinMaxT<std::int32_t> colorSpace{this, QStringLiteral("colorSpace"), 8, 0, 18};
    // 0 below the picker, 1 right of it, 2 left of it.
    DataMinMaxT<std::int32_t> barPosition{this, QStringLiteral("barPosition"), 0, 0, 2};
    DataVec<SIMD::Bgr24u> recentColors{this, QStringLiteral("recentColors")};
    DataVec<SIMD::Bgr24u> recentGrays{this, QStringLiteral("recentGrays")};
    DataVec<SIMD::Bgr24u> recentTransparentColors{this, QStringLiteral("recentTransparentColors")};
    DataVec<SIMD::Bgr24u> recentTransparentGrays{this, QStringLiteral("recentTransparentGrays")};
};

// The one section of the colour pane, in theProp.
ColorPanelSection& colorPanelSection();

} // namespace Kestrova::Property
