/*
 * Keeps the open tabs as two parallel lists, path text and comma-joined state text, which add
 * extends together and get turns back into a path and seven integers. The folder decides the form
 * of the path text, so it has to be set before either is called. Paths that get resolves to a
 * place outside the folder are remembered, and add consults that memory.
 */
#include "common/property/palette_panel.h"

#include <QStringList>

#include <algorithm>
#include <filesystem>

namespace Kestrova::Property {

namespace {

// path relative to folder when it lies inside it ("a/b.kpl"), else empty.
QString insideFolder(const fos::wpath_class& path, const fos::wpath_class& folder)
{
    if (folder.empty() || !path.path().is_absolute() || !folder.path().is_absolute())
        return {};
    const std::filesystem::path relative =
        path.path().lexically_normal().lexically_relative(folder.path().lexically_normal());
    // With folder /a/b, /a/b/c.kpl gives "c.kpl"; /a/x.kpl gives "../x.kpl" and counts as outside,
    // as does the folder itself.
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return {};
    return fos::wpath_class(relative).toQString();
}

} // namespace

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
    if (!path.empty() && !folder_.empty() && path.path().is_relative()) {
        // Resolved without its "." and ".." steps; one that climbs out of
        // the folder is stored relative again.
        path = fos::wpath_class((folder_.path() / path.path()).lexically_normal());
        if (insideFolder(path, folder_).isEmpty())
            readRelative_.insert(path);
    }
    values = defaultValues();
    // A path without a state entry keeps the defaults and still counts as found.
    if (index >= std::int32_t(tabStates.size()))
        return true;
    const QStringList parts = tabStates.at(index).split(QLatin1Char(','));
    if (parts.size() != int(values.size()))
        return true;
    // Parsed into a separate array so that a bad field, as in "0,1,x,100,100,0,0", leaves the
    // defaults whole instead of half overwritten.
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
    // readRelative_ is kept, so tabs read before the clear can be added back in the same form.
    tabPaths.clear();
    tabStates.clear();
}

void PalettePanelSection::add(const fos::wpath_class& path, const PaletteTabValues& values)
{
    QStringList parts;
    for (const std::int32_t v : values)
        parts.push_back(QString::number(v));
    QString relative = insideFolder(path, folder_);
    // Depends on an earlier get: with folder /a/b, "../x.kpl" is read as /a/x.kpl and goes back as
    // "../x.kpl", while the same path never read that way stays absolute.
    if (relative.isEmpty() && !folder_.empty() && path.path().is_absolute() &&
        readRelative_.count(fos::wpath_class(path.path().lexically_normal())))
        relative =
            fos::wpath_class(path.path().lexically_normal().lexically_relative(folder_.path().lexically_normal()))
                .toQString();
    tabPaths.push_back(relative.isEmpty() ? path.toQString() : relative);
    tabStates.push_back(parts.join(QLatin1Char(',')));
}

std::vector<PalettePanelSection::StoredTab> PalettePanelSection::storedFrom(std::int32_t index) const
{
    std::vector<StoredTab> tabs;
    // A negative index starts at 0, one past the end gives an empty list, and a missing state
    // becomes an empty string.
    for (std::int32_t i = std::max(index, 0); i < size(); ++i)
        tabs.push_back({tabPaths.at(i), i < std::int32_t(tabStates.size()) ? tabStates.at(i) : QString()});
    return tabs;
}

void PalettePanelSection::addStored(const StoredTab& tab)
{
    tabPaths.push_back(tab.path);
    tabStates.push_back(tab.state);
}

} // namespace Kestrova::Property
