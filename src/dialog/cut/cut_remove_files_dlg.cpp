/*
 * Lets the user tick cel folders and drawings and hands the files behind them to the caller.
 * DoDataExchange binds the three lists once; OnInitDialog then fills them from left to right, as
 * each list depends on what is checked or chosen in the one before. A new choice comes in through
 * OnTargetChosen and ends in UpdatePreview. OnOK closes the dialog only when GetCheckedFiles
 * reports something.
 */
#include "dialog/cut/cut_remove_files_dlg.h"

#include "common/error/message_box.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/cut/cut_dialog_controls.h"
#include "pane/dockable/wnd/updates_off.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QStyle>

namespace Kestrova {

CutRemoveFilesDlg::CutRemoveFilesDlg(CutPath* cutPath, CWnd* parent)
    : CutCelListDlg(IDD_CUT_REMOVE_FILES, cutPath, CutCelTables::Mode::Delete, QString(),
                    "src\\dialog\\cut\\CutRemoveFilesDlg", parent)
{
}

void CutRemoveFilesDlg::DoDataExchange(CDataExchange* dx)
{
    CutCelListDlg::DoDataExchange(dx);
    // controlsBound starts as true and means that binding is still to be done. The first exchange
    // clears it, so a later UpdateData does not bind the lists again.
    if (!controlsBound)
        return;
    controlsBound = false;
    BindLists(false);
}

bool CutRemoveFilesDlg::OnInitDialog()
{
    CutCelListDlg::OnInitDialog();
    // Still true here if the base ran no exchange; this one sets the list pointers before they are
    // tested and used.
    if (controlsBound)
        UpdateData(true);
    if (!celNameList || !celNumberList || !targetList || !preview)
        return true;
    RefreshCelNames();
    RefreshCelNumbers();
    guarded(__LINE__, [&] {
        // The scroll bar's width is taken off the two check lists' single column, so a vertical
        // bar does not force a horizontal one.
        const int scroll = celNameList->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (ListCtrl* list : {celNameList, celNumberList, targetList})
            list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER |
                                   (list == targetList ? 0u : UINT(LVS_EX_CHECKBOXES)));
        celNameList->InsertColumn(0, QString(), 0, celNameList->widget()->width() - scroll);
        celNumberList->InsertColumn(0, QString(), 0, celNumberList->widget()->width() - scroll);
        targetList->InsertColumn(0, QString(), 0, targetList->widget()->width());
    });
    FillCelNameList();
    if (celNameList->GetItemCount() > 0)
        celNameList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    FillCelNumberList();
    if (celNumberList->GetItemCount() > 0)
        celNumberList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    FillTargetList();
    UpdatePreview();
    return true;
}

std::vector<QString> CutRemoveFilesDlg::NameColumns(const fos::wpath_class& folder, const CelNameEntry&) const
{
    return {folder.toQString()};
}

void CutRemoveFilesDlg::UpdatePreview()
{
    // Only one chosen file is shown; nothing here clears the preview.
    if (!targetList || !preview || targetList->GetSelectedCount() != 1)
        return;
    {
        const UpdatesOff refill(preview->widget());
        guarded(__LINE__, [&] { UpdateCutPreview(*targetList, *preview, false); });
    }
    preview->Redraw();
}

void CutRemoveFilesDlg::OnTargetChosen(bool refill)
{
    if (refill)
        FillTargetList();
    UpdatePreview();
}

bool CutRemoveFilesDlg::GetCheckedFiles(std::set<fos::wpath_class>& files) const
{
    return tables.GetCheckedFiles(files);
}

void CutRemoveFilesDlg::OnOK()
{
    std::set<fos::wpath_class> files;
    // The set is only a test here and is dropped; without files the dialog stays open after the
    // message.
    if (GetCheckedFiles(files)) {
        EndDialog(IDOK);
        return;
    }
    ShowMessageBox(IDS_CUT_CHECK_CELS_TO_REMOVE, MB_OK);
}

} // namespace Kestrova
