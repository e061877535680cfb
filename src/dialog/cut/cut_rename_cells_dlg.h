// CutRenameCellsDlg: the modal dialog "セル名の変更" (template
// IDD_CUT_RENAME_CELLS). The base dialog in rename mode: only the folders of
// the newest take of the whole cut, drawings shown without check boxes. After
// OK, GetRenamePlan gives every image of each checked folder, as the disk
// holds them then, with its path under the new name in the same take.
#pragma once

#include "dialog/cut/cut_cells_dlg.h"

namespace Kestrova {

class CutRenameCellsDlg : public CutCellsDlg {
public:
    CutRenameCellsDlg(CutPath* cut, CWnd* parent);

    bool GetRenamePlan(MovePlan& plan) const;
};

} // namespace Kestrova
