// The cut pane's settings: how the open cut is looked at (image kind,
// sub-folder, take group, the shown tab), the cut list's sort, layout and
// thumbnail size, and the palette and colour-designation pages' tabs of
// this cut as sub-sections of their own names. The whole section is also the cut's project file
// ("Cut.ini" in the cut folder): loaded when a cut opens, saved when it
// closes, reset in between.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/palette_panel.h"
#include "common/property/section.h"
#include "common/property/spoit_panel.h"

#include <cstdint>

namespace Kestrova::Property {

class CutPanelSection : public Section {
public:
    CutPanelSection();

    // 0 line, 1 paint, 2 cel; 3 is held so that the view can repair it.
    DataMinMaxT<std::int32_t> imageKind{this, QStringLiteral("imageKind"), 0, 0, 3};
    DataT<fos::wpath_class> currentSubFolder{this, QStringLiteral("currentSubFolder"), fos::wpath_class()};
    // "" all sub-folders, "*" the first take, "*.R1" ... one take.
    DataT<fos::wpath_class> currentGroup{this, QStringLiteral("currentGroup"), fos::wpath_class()};
    _DataBool imageTabShown{this, QStringLiteral("imageTabShown"), false};
    _DataBool colourTabShown{this, QStringLiteral("colourTabShown"), false};
    _DataBool cutHasLineFiles{this, QStringLiteral("cutHasLineFiles"), false};
    DataMinMaxT<std::int32_t> sortOrder{this, QStringLiteral("sortOrder"), 0, 0, 0xFF};
    DataMinMaxT<std::int32_t> listLayout{this, QStringLiteral("listLayout"), 0, 0, 3};
    DataMinMaxT<std::int32_t> thumbnailSize{this, QStringLiteral("thumbnailSize"), 2, 0, 4};
    // The cut list's vertical scroll position, kept while the pane shows
    // another page.
    DataMinMaxT<std::int32_t> scrollPos{this, QStringLiteral("scrollPos"), 0, 0, 0x7FFFFFFF};

    // The palette files the palette pane has open for this cut, and the
    // reference images of its colour-designation page.
    PalettePanelSection palettePanel{QStringLiteral("Celvane/CutPanel/PalettePanel")};
    SpoitPanelSection spoitPanel{QStringLiteral("Celvane/CutPanel/SpoitPanel")};

    bool load(const SettingsStoreINI& store) override;
    bool save(SettingsStoreINI& store) const override;
    void reset() override;
    // Every value back to its default.
    void clear() { reset(); }
};

// The one section of the cut pane, in theProp.
CutPanelSection& cutPanelSection();

} // namespace Kestrova::Property
