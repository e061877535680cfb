// The settings of one convert pane (kinds 0 colour search, 1 colour
// replace, 2 colour extract): its open tabs in order, each a table file
// with the table list's scroll position, the active tab (-1 for none), how
// tab labels are cut, the counter that names new tables, and the values a
// new tab starts from: target mode (0 the active paint view ... 4 checked
// paint files), extract border width in pixels, the two run options that
// exclude each other, the output of unmatched images, and the table
// window's two split ratios.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/section.h"

#include <cstdint>

namespace Kestrova::Property {

class ConvertPanelSection : public Section {
public:
    // name: the pane's own section, e.g. "Celvane/ConvertPanel1".
    explicit ConvertPanelSection(QString name);

    std::int32_t size() const { return std::int32_t(tabPaths.size()); }
    // False for an index outside the tabs; a stored scroll that is not a
    // number reads 0.
    bool get(std::int32_t index, fos::wpath_class& path, std::int32_t& scroll) const;
    void clear();
    void add(const fos::wpath_class& path, std::int32_t scroll);
    std::int32_t activeTab() const { return activeTabIndex.get(); }
    void setActiveTab(std::int32_t index) { activeTabIndex.set(index); }

    // 0 the whole file name, m > 0 its first m characters, m < 0 its last -m.
    DataMinMaxT<std::int32_t> tabLabelMode{this, QStringLiteral("tabLabelMode"), 0, -3, 3};
    DataMinMaxT<std::int32_t> newTableCounter{this, QStringLiteral("newTableCounter"), 0, 0, 0x7FFFFFFF};
    DataMinMaxT<std::int32_t> targetMode{this, QStringLiteral("targetMode"), 0, 0, 4};
    DataMinMaxT<std::uint32_t> borderWidth{this, QStringLiteral("borderWidth"), 1, 0, 9};
    _DataBool outputToOtherCel{this, QStringLiteral("outputToOtherCel"), false};
    _DataBool saveAndCloseViews{this, QStringLiteral("saveAndCloseViews"), false};
    _DataBool outputWhenNoMatch{this, QStringLiteral("outputWhenNoMatch"), true};
    DataMinMaxT<float> firstSplit{this, QStringLiteral("firstSplit"), 0.5f, 0.1f, 0.9f};
    DataMinMaxT<float> secondSplit{this, QStringLiteral("secondSplit"), 0.5f, 0.1f, 0.9f};

private:
    DataVec<QString> tabPaths{this, QStringLiteral("tabPath")};
    DataVec<std::int32_t> tabScrolls{this, QStringLiteral("tabScroll")};
    DataMinMaxT<std::int32_t> activeTabIndex{this, QStringLiteral("activeTab"), -1, -1, 0x7FFFFFFF};
};

// What the three convert panes share: whether they may dock.
class ConvertPanelsSection : public Section {
public:
    ConvertPanelsSection();

    _DataBool dockable{this, QStringLiteral("dockable"), true};
};

// The convert panes' shared section in theProp ("Celvane/ConvertPanels").
ConvertPanelsSection& convertPanelsSection();

// The section of a convert kind in theProp ("Celvane/ConvertPanel0" to
// "...2"); any kind but 0 and 2 gives kind 1's.
ConvertPanelSection& convertPanelSection(int kind);

} // namespace Kestrova::Property
