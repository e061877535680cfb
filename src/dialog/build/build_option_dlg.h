// BuildOptionDlg: the modal dialog "ビルドの設定" (dialog IDD_BUILD_OPTION) over a cut's
// BuildOptions: the settings list (every take's default and named files
// with their cel folders), the cell list of the selected file, and the
// buttons that add, duplicate, rename and delete named files of the latest
// take and open the basic settings sheet. Every change goes straight into
// the BuildOptions (BuildOptionModel holds the rules); closing by any
// means saves what changed. Deferred refreshes run on timers 100 to 102.
#pragma once

#include "common/ui/ui_dialog.h"
#include "dialog/build/build_option_model.h"

namespace Kestrova {

class BuildOptionDlg : public UiDialog {
public:
    BuildOptionDlg(BuildOptions& options, CWnd* parent);
    ~BuildOptionDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

    std::uint64_t SelectedRowId() const;
    const BuildOptionModel::Entry* SelectedEntry() const;
    void FillSettingsList(const fos::wpath_class& select);
    void FillCellList();
    void UpdateNameEdit();
    void UpdateButtons();
    void RefreshAll(const fos::wpath_class& select);
    void ToggleTarget(const QString& cell, bool ticked);

    void OnAdd();
    void OnDuplicate();
    void OnRename();
    void OnDelete();
    void OnBasicSettings();

    BuildOptionModel model;
    ListCtrl* settingsList = nullptr;
    ListCtrl* cellList = nullptr;
    CEdit* nameEdit = nullptr;
    CButton* buttons[5] = {};

    static constexpr UINT_PTR cellTimer = 100, buttonTimer = 101, openTimer = 102;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    ListCtrl* bindList(UINT id);
    void restart(UINT_PTR id, UINT elapse);
    // The eleven characters' balloon; false when name is refused.
    bool acceptName(const QString& name);
    void showNameBalloon();

    bool firstExchange_ = true;
    bool writingName_ = false;
    bool fillingCells_ = false;
};

} // namespace Kestrova
