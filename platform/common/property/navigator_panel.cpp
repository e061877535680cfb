/*
 * Builds the section on the first call and adds it to theProp once, so that later calls return the
 * same registered object.
 */
#include "common/property/navigator_panel.h"

#include "common/property/main.h"

namespace Kestrova::Property {

NavigatorPanelSection::NavigatorPanelSection() : Section(QStringLiteral("Celvane/NavigatorPanel")) {}

NavigatorPanelSection& navigatorPanelSection()
{
    static NavigatorPanelSection section;
    static const bool registered = (theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

} // namespace Kestrova::Property
