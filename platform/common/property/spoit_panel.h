// The settings of one eyedropper pane: its open reference images in tab
// order, each with the image point shown at the window's centre and the
// zoom; the active tab (-1 for none); how tab labels are cut; whether
// picked colours become the views' transparent colour; and the two
// recent-colour lists, one per mode.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/section.h"
#include "os/types/bgr24u.h"

#include <QPointF>

#include <cstdint>

namespace Kestrova::Property {

class SpoitPanelSection : public Section {
public:
    // name: the pane's own section, e.g. "Celvane/SpoitPanel1".
    explicit SpoitPanelSection(QString name);

    std::int32_t size() const { return std::int32_t(tabPaths.size()); }
    // False for an index outside the tabs. A centre or zoom that is
    // missing or not finite (the file may be edited by hand) reads as
    // (-1, -1) and 0, so the picture is fitted.
    bool get(std::int32_t index, fos::wpath_class& path, QPointF& centre, float& zoom) const;
    void clear();
    void add(const fos::wpath_class& path, const QPointF& centre, const float& zoom);
    std::int32_t activeTab() const { return activeTabIndex.get(); }
    void setActiveTab(std::int32_t index) { activeTabIndex.set(index); }

    _DataBool dockable{this, QStringLiteral("dockable"), true};
    // 0 the whole file name, m > 0 its first m characters, m < 0 its last -m.
    DataMinMaxT<std::int32_t> tabLabelMode{this, QStringLiteral("tabLabelMode"), 0, -3, 3};
    _DataBool transparentColorMode{this, QStringLiteral("transparentColorMode"), false};
    DataVec<SIMD::Bgr24u> recentColors{this, QStringLiteral("recentColors")};
    DataVec<SIMD::Bgr24u> recentTransparentColors{this, QStringLiteral("recentTransparentColors")};

private:
    DataVec<QString> tabPaths{this, QStringLiteral("tabPath")};
    DataVec<float> tabCentreX{this, QStringLiteral("tabCentreX")};
    DataVec<float> tabCentreY{this, QStringLiteral("tabCentreY")};
    DataVec<float> tabZooms{this, QStringLiteral("tabZoom")};
    DataMinMaxT<std::int32_t> activeTabIndex{this, QStringLiteral("activeTab"), -1, -1, 0x7FFFFFFF};
};

// The section of the main frame's eyedropper pane index (0 to 4,
// "Celvane/SpoitPanel1" to "...5") in theProp; an index outside gives 0's.
SpoitPanelSection& spoitPanelSection(int index);
// Joins the five sections to theProp; run before the settings are read.
void registerSpoitPanelSections();

} // namespace Kestrova::Property
