// UiToolBarsCustomizeDialog: common's customise dialog of the program's
// toolbars, on the class library's CMFCToolBarsCustomizeDialog (a QDialog).
// The program's dialog scans the frame's menus for its commands and offers
// no help, tools page or large-icon choice, which the class library's
// dialog has none of either.
#pragma once

#include "afx/bar/customize_dialog.h"

namespace Kestrova {

class UiToolBarsCustomizeDialog : public CMFCToolBarsCustomizeDialog {
public:
    using CMFCToolBarsCustomizeDialog::CMFCToolBarsCustomizeDialog;
};

} // namespace Kestrova
