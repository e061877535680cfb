#include "common/property/color_panel.h"

#include "common/property/main.h"

namespace Kestrova::Property {

ColorPanelSection::ColorPanelSection() : Section(QStringLiteral("Celvane/ColorPanel")) {}

ColorPanelSection& colorPanelSection()
{
    static ColorPanelSection section;
    static const bool registered = (theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

} // namespace Kestrova::Property
