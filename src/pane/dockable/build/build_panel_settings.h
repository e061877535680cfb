// The build pane's settings: the dockable switch, the three block height
// ratios that its dividers move (r1 the layer block, r2 the effect grid
// block, r3 the colour block, each a share of the height left at its
// place) and whether the property grids show their description area.
#pragma once

#include "common/property/section.h"

namespace Kestrova::Property {

class BuildPanelSection : public Section {
public:
    BuildPanelSection();

    _DataBool dockable{this, QStringLiteral("dockable"), true};
    // Stacked in one column, the four blocks start with about a third, a
    // fifth and a fifth of the height and the rest.
    DataMinMaxT<float> layerRatio{this, QStringLiteral("layerRatio"), 0.35f, 0.05f, 0.95f};
    DataMinMaxT<float> effectGridRatio{this, QStringLiteral("effectGridRatio"), 0.35f, 0.05f, 0.95f};
    DataMinMaxT<float> colorRatio{this, QStringLiteral("colorRatio"), 0.5f, 0.05f, 0.95f};
    _DataBool descriptionShown{this, QStringLiteral("descriptionShown"), true};
};

// The one section of the build pane, in theProp.
BuildPanelSection& buildPanelSection();

} // namespace Kestrova::Property
