#include "common/property/palette_panel.h"

#include <QStringList>

namespace Kestrova::Property {

PalettePanelSection::PalettePanelSection(QString name) : Section(std::move(name)) {}

PaletteTabValues PalettePanelSection::defaultValues() const
{
    const std::int32_t percent = defaultScalePercent.get();
    return {defaultSortOrder.get(), defaultViewMode.get(), percent, percent, percent, 0, 0};
}

bool PalettePanelSection::get(std::int32_t index, fos::wpath_class& path, PaletteTabValues& values) const
{
    if (index < 0 || index >= size())
        return false;
    path = fos::wpath_class(tabPaths.at(index));
    values = defaultValues();
    if (index >= std::int32_t(tabStates.size()))
        return true;
    const QStringList parts = tabStates.at(index).split(QLatin1Char(','));
    if (parts.size() != int(values.size()))
        return true;
    PaletteTabValues read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
        bool ok = false;
        read[i] = parts[int(i)].trimmed().toInt(&ok);
        if (!ok)
            return true;
    }
    values = read;
    return true;
}

void PalettePanelSection::clear()
{
    tabPaths.clear();
    tabStates.clear();
}

void PalettePanelSection::add(const fos::wpath_class& path, const PaletteTabValues& values)
{
    QStringList parts;
    for (const std::int32_t v : values)
        parts.push_back(QString::number(v));
    tabPaths.push_back(path.toQString());
    tabStates.push_back(parts.join(QLatin1Char(',')));
}

} // namespace Kestrova::Property
