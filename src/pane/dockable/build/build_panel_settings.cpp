/*
 * Creates the build pane's one settings section on first use, adds it to theProp and returns that
 * same object from then on.
 */
#include "pane/dockable/build/build_panel_settings.h"

#include "common/property/main.h"

namespace Kestrova::Property {

BuildPanelSection::BuildPanelSection() : Section(QStringLiteral("Celvane/BuildPanel")) {}

BuildPanelSection& buildPanelSection()
{
    static BuildPanelSection section;
    // The static initializer runs once, so repeated calls do not add the section again.
    static const bool registered = (theProp.addSection(section), true);
    (void)registered;
    return section;
}

} // namespace Kestrova::Property
