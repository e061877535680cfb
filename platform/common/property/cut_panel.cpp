#include "common/property/cut_panel.h"

#include "common/property/main.h"

namespace Kestrova::Property {

CutPanelSection::CutPanelSection() : Section(QStringLiteral("Celvane/CutPanel")) {}

bool CutPanelSection::load(const SettingsStoreINI& store)
{
    palettePanel.load(store);
    spoitPanel.load(store);
    return Section::load(store);
}

bool CutPanelSection::save(SettingsStoreINI& store) const
{
    const bool saved = Section::save(store);
    const bool palettes = palettePanel.save(store);
    return spoitPanel.save(store) && palettes && saved;
}

void CutPanelSection::reset()
{
    Section::reset();
    palettePanel.reset();
    spoitPanel.reset();
}

CutPanelSection& cutPanelSection()
{
    static CutPanelSection section;
    static const bool registered = (theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

} // namespace Kestrova::Property
