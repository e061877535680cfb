// What the toolbar's files share: the images, sizes and bars of every bar, a command's icon and tooltip.
#pragma once

#include "afx/bar/toolbar.h"

#include <QIcon>
#include <QString>

#include <map>
#include <vector>

namespace ToolBarShared {

struct SharedBarState {
    CMFCToolBarImages images;
    CMFCToolBarImages menuImages;
    CMFCToolBarImages disabledImages;
    CMFCToolBarImages disabledMenuImages;
    std::map<UINT, int> defaultImages;
    CSize buttonSize{23, 22};
    CSize imageSize{16, 16};
    CSize menuButtonSize{22, 22};
    CSize menuImageSize{16, 16};
    std::vector<CMFCToolBar*> bars;
    bool quickCustomization = false;
    bool customizeMode = false;
};

SharedBarState& shared();

QIcon iconOf(const CMFCToolBarImages& images, int index);
// The normal image, and the disabled one for the disabled look when the
// disabled list holds it.
QIcon iconOf(const CMFCToolBarImages& images, const CMFCToolBarImages& disabled, int index);
// "prompt\ntooltip": the tooltip part, else the prompt.
QString tooltipOf(UINT id);

} // namespace ToolBarShared
