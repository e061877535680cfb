// CutRemoveFilesDlg: the modal dialog "セルの削除" (template 5379). It lists
// the cel folders of the newest take of the cut (1024), the drawings of the
// checked folders (1025, checked when they appear) and the files of the
// chosen drawing (1026) with a preview, polling the cut as the other cel
// dialogs do. It deletes nothing: after OK, GetCheckedFiles gives the files
// of every checked drawing for the cut model to put in the trash.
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
