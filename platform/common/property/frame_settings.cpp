/*
 * Creates the single frame settings section on first use and registers it with theProp.
 */
#include "common/property/frame_settings.h"

#include "common/property/main.h"

#include <algorithm>

namespace Kestrova::Property {

FrameSection::FrameSection() : Section(QStringLiteral("Celvane/Frame")) {}

FrameSection& frameSettings()
{
    static FrameSection section;
    return section;
}

void registerFrameSettings()
{
    // Compares addresses, so a repeated call finds the section and adds nothing.
    const auto& sections = theProp.sections();
    if (std::find(sections.begin(), sections.end(), &frameSettings()) == sections.end())
        theProp.addSection(frameSettings());
}

} // namespace Kestrova::Property
