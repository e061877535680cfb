#include "common/property/checker_panel.h"

#include "common/property/main.h"
#include "common/property/property_io.h"
#include "common/property/settings_store_ini.h"

#include <QDir>

#include <cmath>

namespace Kestrova::Property {

CheckerPanelSection::CheckerPanelSection() : Section(QStringLiteral("Celvane/CheckerPanel")) {}

CheckerPanelSection& checkerPanelSection()
{
    static CheckerPanelSection section;
    static const bool registered = (theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

CheckerImagesSection::CheckerImagesSection(QString name, QStringList oldNames)
    : Section(std::move(name), std::move(oldNames))
{
}

void CheckerImagesSection::reset()
{
    Section::reset();
    imagePaths.clear();
}

void CheckerImagesSection::loadItems(const IO& io, const SettingsStoreINI& store)
{
    Section::loadItems(io, store);
    if (!std::isfinite(centerX.get()) || !std::isfinite(centerY.get())) {
        centerX.set(-1.0f);
        centerY.set(-1.0f);
    }
    const QDir folder(store.path().parent_path().toQString());
    imagePaths.clear();
    for (const QString& stored : storedPaths)
        if (!stored.isEmpty())
            imagePaths.emplace_back(QDir::cleanPath(folder.absoluteFilePath(stored)));
}

void CheckerImagesSection::saveItems(const IO& io, SettingsStoreINI& store) const
{
    // The stored list is written from the full paths of this save.
    const QDir folder(store.path().parent_path().toQString());
    std::vector<QString> relative;
    relative.reserve(imagePaths.size());
    for (const fos::wpath_class& path : imagePaths)
        relative.push_back(folder.relativeFilePath(path.toQString()));
    storedPaths.set(std::move(relative));
    Section::saveItems(io, store);
}

CheckerImagesSection& checkerImagesSection()
{
    static CheckerImagesSection section(CheckerImagesSection::setSectionName(), {});
    static const bool registered = (theProp.addSection(section), true);
    Q_UNUSED(registered);
    return section;
}

} // namespace Kestrova::Property
