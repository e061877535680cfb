/*
 * Stores the tabs of an eyedropper pane as four parallel lists, where one index means the same tab
 * in each, and owns the five pane sections. Adding and clearing touch all four lists together,
 * while reading tolerates lists of unequal length.
 */
#include "common/property/spoit_panel.h"

#include "common/property/main.h"

#include <cmath>

namespace Kestrova::Property {

SpoitPanelSection::SpoitPanelSection(QString name) : Section(std::move(name)) {}

bool SpoitPanelSection::get(std::int32_t index, fos::wpath_class& path, QPointF& centre, float& zoom) const
{
    if (index < 0 || index >= size())
        return false;
    path = fos::wpath_class(tabPaths.at(index));
    // The lists come from the file separately and may differ in length. With three paths but two
    // zooms, tab 2 gets NaN as its zoom, and the check below then drops its centre as well.
    const auto stored = [index](const DataVec<float>& list) {
        return index < std::int32_t(list.size()) ? list.at(index) : NAN;
    };
    const float x = stored(tabCentreX), y = stored(tabCentreY), z = stored(tabZooms);
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        centre = QPointF(x, y);
        zoom = z;
    } else {
        centre = QPointF(-1.0f, -1.0f);
        zoom = 0.0f;
    }
    return true;
}

// The active tab index and the recent colours are left alone.
void SpoitPanelSection::clear()
{
    tabPaths.clear();
    tabCentreX.clear();
    tabCentreY.clear();
    tabZooms.clear();
}

void SpoitPanelSection::add(const fos::wpath_class& path, const QPointF& centre, const float& zoom)
{
    tabPaths.push_back(path.toQString());
    tabCentreX.push_back(float(centre.x()));
    tabCentreY.push_back(float(centre.y()));
    tabZooms.push_back(zoom);
}

SpoitPanelSection& spoitPanelSection(int index)
{
    static SpoitPanelSection sections[5] = {SpoitPanelSection(QStringLiteral("Celvane/SpoitPanel1")),
                                            SpoitPanelSection(QStringLiteral("Celvane/SpoitPanel2")),
                                            SpoitPanelSection(QStringLiteral("Celvane/SpoitPanel3")),
                                            SpoitPanelSection(QStringLiteral("Celvane/SpoitPanel4")),
                                            SpoitPanelSection(QStringLiteral("Celvane/SpoitPanel5"))};
    // A static initialiser runs once, so the sections join theProp on the first call and are not
    // added again later.
    static const bool registered = [] {
        for (SpoitPanelSection& s : sections)
            theProp.addSection(s);
        return true;
    }();
    Q_UNUSED(registered);
    return sections[index >= 0 && index < 5 ? index : 0];
}

// Called for its side effect: asking for one section registers all five.
void registerSpoitPanelSections() { spoitPanelSection(0); }

} // namespace Kestrova::Property
