// The settings of one palette pane: its open tabs in order, each a palette
// file with its view state (sort order, view mode, the scale percent of the
// three view modes, group index, top item index), the active tab (-1 for
// none), how tab labels are cut, and the view of a tab opened while no tab
// is active.
//
// A section with a folder (the cut's own pane, whose section is the cut's
// project file) stores the paths inside that folder relative to it, so the
// tabs move with the folder; get resolves a relative path against it
// (without its "." and ".." steps) and answers an absolute one (as older
// files hold) as it is. A relative path that climbs out of the folder is
// stored relative again, as it was read.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/section.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace Kestrova::Property {

using PaletteTabValues = std::array<std::int32_t, 7>;

class PalettePanelSection : public Section {
public:
    // name: the pane's own section, e.g. "Celvane/PalettePanel1".
    explicit PalettePanelSection(QString name);

    std::int32_t size() const { return std::int32_t(tabPaths.size()); }
    // False for an index outside the tabs. A stored state that is not seven
    // integers gives the defaults' state.
    bool get(std::int32_t index, fos::wpath_class& path, PaletteTabValues& values) const;
    void clear();
    void add(const fos::wpath_class& path, const PaletteTabValues& values);
    // An entry as the file holds it: the path text (relative to the folder
    // or absolute) and the state text. Entries taken with storedFrom and
    // given back with addStored are stored again exactly as they were, read
    // or not.
    struct StoredTab {
        QString path;
        QString state;
    };
    std::vector<StoredTab> storedFrom(std::int32_t index) const;
    void addStored(const StoredTab& tab);
    // The folder paths are stored relative to; empty: every path as given.
    void setFolder(const fos::wpath_class& folder)
    {
        folder_ = folder;
        readRelative_.clear();
    }
    const fos::wpath_class& folder() const { return folder_; }
    std::int32_t activeTab() const { return activeTabIndex.get(); }
    void setActiveTab(std::int32_t index) { activeTabIndex.set(index); }
    // The state of a new tab: the defaults, group and top item 0.
    PaletteTabValues defaultValues() const;

    // 0 the whole file name, m > 0 its first m characters, m < 0 its last -m.
    DataMinMaxT<std::int32_t> tabLabelMode{this, QStringLiteral("tabLabelMode"), 0, -64, 64};
    DataMinMaxT<std::int32_t> defaultSortOrder{this, QStringLiteral("defaultSortOrder"), 0, 0, 1};
    DataMinMaxT<std::int32_t> defaultViewMode{this, QStringLiteral("defaultViewMode"), 1, 0, 2};
    DataMinMaxT<std::int32_t> defaultScalePercent{this, QStringLiteral("defaultScalePercent"), 100, 20, 100};

private:
    DataVec<QString> tabPaths{this, QStringLiteral("tabPath")};
    DataVec<QString> tabStates{this, QStringLiteral("tabState")};
    DataMinMaxT<std::int32_t> activeTabIndex{this, QStringLiteral("activeTab"), -1, -1, 0x7FFFFFFF};
    fos::wpath_class folder_;
    // The paths outside the folder that get read from relative entries.
    mutable std::set<fos::wpath_class> readRelative_;
};

} // namespace Kestrova::Property
