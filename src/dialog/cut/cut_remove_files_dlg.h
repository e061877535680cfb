// CutRemoveFilesDlg: the modal dialog "セルの削除" (template 5379). It lists
// the cel folders of the newest take of the cut (1024), the drawings of the
// checked folders (1025, checked when they appear) and the files of the
// chosen drawing (1026) with a preview, polling the cut as the other cel
// dialogs do. It deletes nothing: after OK, GetCheckedFiles gives the files
// of every checked drawing for the cut model to put in the trash.
#pragma once

#include "common/ui/ui_dialog.h"
#include "dialog/cut/cut_cel_tables.h"
#include "lib/list/list_ctrl.h"

#include <memory>

namespace Kestrova {

class D2DBmpWnd;

class CutRemoveFilesDlg : public UiDialog {
public:
    CutRemoveFilesDlg(CutPath* cut, CWnd* parent);
    ~CutRemoveFilesDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

    bool RefreshCelNames();
    bool RefreshCelNumbers();
    void FillCelNameList();
    void FillCelNumberList();
    void FillTargetList();
    void UpdatePreview();
    void SetCelNameChecked(const fos::wpath_class& folder, bool checked);
    void SetCelNumberChecked(const CutCelTables::NumberKey& key, bool checked);
    bool GetCheckedFiles(std::set<fos::wpath_class>& files) const;

    CutPath* cut;
    bool controlsBound = true;
    ListCtrl* celNameList = nullptr;
    ListCtrl* celNumberList = nullptr;
    ListCtrl* targetList = nullptr;
    D2DBmpWnd* preview = nullptr;
    CutCelTables tables;

    static constexpr UINT_PTR namesTimer = 23, numbersTimer = 24, numberClickTimer = 25, targetClickTimer = 33;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void restart(UINT_PTR id, UINT elapse);

    std::unique_ptr<D2DBmpWnd> previewOwner_;
    std::vector<fos::wpath_class> nameRows_;
    std::vector<CutCelTables::NumberKey> numberRows_;
};

} // namespace Kestrova
