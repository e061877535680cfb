// CutRemoveFilesDlg: the modal dialog "セルの削除" (template IDD_CUT_REMOVE_FILES).
// It lists the cel folders of the newest take of the cut (IDC_LIST_1), the
// drawings of the checked folders (IDC_LIST_2, checked when they appear) and
// the files of the chosen drawing (IDC_LIST_3) with a preview, polling the cut
// as the other cel dialogs do. It deletes nothing: after OK, GetCheckedFiles
// gives the files of every checked drawing for the cut model to put in the
// trash.
#pragma once

#include "dialog/cut/cut_cel_list_dlg.h"

namespace Kestrova {

class CutRemoveFilesDlg : public CutCelListDlg {
public:
    CutRemoveFilesDlg(CutPath* cut, CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    void UpdatePreview();
    bool GetCheckedFiles(std::set<fos::wpath_class>& files) const;

    bool controlsBound = true;

protected:
    std::vector<QString> NameColumns(const fos::wpath_class& folder, const CelNameEntry& entry) const override;
    bool NumberChecks() const override { return true; }
    void OnTargetChosen(bool refill) override;
};

} // namespace Kestrova
