#include "common/property/convert_panel.h"

#include "common/property/main.h"

namespace Kestrova::Property {

ConvertPanelSection::ConvertPanelSection(QString name) : Section(std::move(name)) {}

bool ConvertPanelSection::get(std::int32_t index, fos::wpath_class& path, std::int32_t& scroll) const
{
    if (index < 0 || index >= size())
        return false;
    path = fos::wpath_class(tabPaths.at(index));
    scroll = index < std::int32_t(tabScrolls.size()) ? tabScrolls.at(index) : 0;
    return true;
}

void ConvertPanelSection::clear()
{
    tabPaths.clear();
    tabScrolls.clear();
}

void ConvertPanelSection::add(const fos::wpath_class& path, std::int32_t scroll)
{
    tabPaths.push_back(path.toQString());
    tabScrolls.push_back(scroll);
}

ConvertPanelsSection::ConvertPanelsSection() : Section(QStringLiteral("Celvane/ConvertPanels")) {}

ConvertPanelsSection& convertPanelsSection()
{
    static ConvertPanelsSection section;
    static const bool registered = (theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

ConvertPanelSection& convertPanelSection(int kind)
{
    static ConvertPanelSection sections[3] = {ConvertPanelSection(QStringLiteral("Celvane/ConvertPanel0")),
                                              ConvertPanelSection(QStringLiteral("Celvane/ConvertPanel1")),
                                              ConvertPanelSection(QStringLiteral("Celvane/ConvertPanel2"))};
    static const bool registered = [] {
        for (ConvertPanelSection& s : sections)
            theProp.addSection(s);
        return true;
    }();
    Q_UNUSED(registered);
    return sections[kind == 0 || kind == 2 ? kind : 1];
}

} // namespace Kestrova::Property
