/*
 * Gives the shared cel dialog the texts for renaming and fetches the rename plan from its tables
 * afterwards.
 */
#include "dialog/cut/cut_rename_cells_dlg.h"

#include "common/error/ladder.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr UINT headings[3] = {7712, 7713, 7714};
constexpr UINT messages[5] = {7724, 7725, 7726, 7722, 7723};

} // namespace

CutRenameCellsDlg::CutRenameCellsDlg(CutPath* cutPath, CWnd* parent)
    : CutCellsDlg(IDD_CUT_RENAME_CELLS, headings, messages, false, cutPath, parent)
{
}

bool CutRenameCellsDlg::GetRenamePlan(MovePlan& plan) const
{
    // Stays false when the ladder catches an error, so a failed read looks like nothing to rename.
    bool any = false;
    RunInErrorLadderBox(ErrorSite{"src\\dialog\\cut\\CutRenameCellsDlg", __LINE__, QString(), QString()},
                        [&] { any = tables.GetRenamePlan(plan); });
    return any;
}

} // namespace Kestrova
