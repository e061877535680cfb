// CutMoveFilesDlg: the modal dialog "セルの移動" (template IDD_CUT_MOVE_FILES). The
// user checks cel folders of the newest take (IDC_LIST_1), which puts their
// drawings into the source list (IDC_LIST_2); then, cel by cel (IDC_COMBO_2),
// moves them into the new-number list (IDC_LIST_3) in the order the numbers
// are to follow, inserts missing numbers and letter entries, and presses
// Start. The numbering is the cut's import data; after OK, GetMovePlan gives
// every existing line, paint and cel image of a placed drawing with its new
// path. A refused add shows its message 10 ms later (timer 111), outside the
// button's own handling.
#pragma once

#include "common/ui/ui_dialog.h"
#include "dialog/cut/cut_cel_tables.h"
#include "dialog/import/data/import_data.h"
#include "lib/list/list_ctrl.h"

#include <memory>

namespace Kestrova {

class D2DBmpWnd;

class CutMoveFilesDlg : public UiDialog {
public:
    CutMoveFilesDlg(const fos::wpath_class& cutFolder, CWnd* parent);
    ~CutMoveFilesDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

    void RefreshLists();
    void UpdateControls();
    void UpdatePreview();
    void UpdateExample();
    void SetCelNameChecked(const fos::wpath_class& folder, bool checked);
    void SetLetterFlag(bool on);
    void ShowPendingMessageLater();
    void ClampMissingCount();
    bool GetMovePlan(MovePlan& plan) const;

    void OnAddSelected();
    void OnRemoveSelected();
    void OnAddMissing();
    void OnAddAll();
    void OnRemoveAll();

    // The chosen cel (-1 for none) and the entry indexes of the selected
    // rows of IDC_LIST_3.
    std::int32_t ChosenCel() const;
    std::vector<std::int32_t> SelectedEntries() const;

    ImportData importData;
    bool controlsBound = true;
    fos::wpath_class previewPath;
    QString exampleText;
    QString countText;
    std::map<fos::wpath_class, bool> celNames;
    QString pendingMessage;
    ListCtrl* celNameList = nullptr;
    CListBox* sourceFileList = nullptr;
    CListBox* newNumberList = nullptr;
    CComboBox* takeCombo = nullptr;
    CComboBox* celCombo = nullptr;
    CButton* addSelectedButton = nullptr;
    CButton* removeSelectedButton = nullptr;
    CButton* addMissingButton = nullptr;
    CButton* addAllButton = nullptr;
    CButton* removeAllButton = nullptr;
    CButton* letterCheck = nullptr;
    CEdit* missingCountEdit = nullptr;
    D2DBmpWnd* preview = nullptr;

    static constexpr UINT_PTR messageTimer = 111;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    ImportData::MoveCellsControls numberControls() const;
    // Places the selected sources before the caret row's entry.
    bool addSelected();
    void showTexts();

    std::unique_ptr<D2DBmpWnd> previewOwner_;
    std::vector<fos::wpath_class> nameRows_;
};

} // namespace Kestrova
