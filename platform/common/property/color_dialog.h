// The colour settings dialog's settings of theProp: whether it shows the
// grey-scale picker, and its colour-space mode (the mode command minus
// 33538; 0 to 18, HSV hue at first; a value between the modes counts as
// the first), and where the colour bar stands beside the picker (0 below,
// 1 right of it, 2 left of it).
#pragma once

#include "common/property/section.h"

#include <cstdint>

namespace Kestrova::Property {

class ColorDialogSection : public Section {
public:
    ColorDialogSection();
    _DataBool grayscale{this, QStringLiteral("grayscale"), false};
    DataMinMaxT<std::int32_t> colorSpaceMode{this, QStringLiteral("colorSpaceMode"), 8, 0, 18};
    DataMinMaxT<std::int32_t> barPosition{this, QStringLiteral("barPosition"), 0, 0, 2};
};

} // namespace Kestrova::Property
