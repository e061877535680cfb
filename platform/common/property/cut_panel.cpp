#include "common/property/cut_panel.h"

#include "common/property/main.h"

namespace Kestrova::Property {

CutPanelSection::CutPanelSection() : Section(QStringLiteral("Celvane/CutPanel")) {}

CutPanelSection& cutPanelSection()
{
    static CutPanelSection section;
    static const bool registered = (theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

} // namespace Kestrova::Property
