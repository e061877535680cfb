// CutCellsDlg: the base of the copy and rename cel dialogs (templates
// IDD_CUT_COPY_CELLS and IDD_CUT_RENAME_CELLS). It shows the cel folders of a
// cut with a check box and an editable new name (list IDC_LIST_1), the
// drawings of the checked folders with their current and new titles
// (IDC_LIST_2), the files of the chosen drawing (IDC_LIST_3) with a preview,
// and the new file name of the chosen file (IDC_EDIT_1). It polls the cut
// (timer 23 every 100 ms for folders, 24 every second for drawings), tests
// every new name as it is typed and again at Start, and changes nothing on
// disk: after OK its tables hold what the plan builders of the subclasses
// read. The file-name case radios store their setting at once.
#pragma once

#include "dialog/cut/cut_cel_list_dlg.h"

class QLineEdit;

namespace Kestrova {

class CutCellsDlg : public CutCelListDlg {
public:
    // messageIds: none checked, name missing, duplicate, used by another,
    // same name.
    CutCellsDlg(UINT templateId, const UINT (&headingIds)[3], const UINT (&messageIds)[5], bool useOutputTake,
                CutPath* cut, CWnd* parent);
    ~CutCellsDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnTimer(UINT_PTR id) override;

    void UpdatePreview();
    void UpdateExample();
    bool SetNewName(const fos::wpath_class& folder, const QString& name);
    void EditNewNameAt(int offset);
    void StartEditNewName();
    void StartEditPreviousNewName();
    void StartEditNextNewName();
    void KillEditTimers();

    // The label editor of IDC_LIST_1 while a new name is edited.
    QLineEdit* LabelEditor() const;

    const QString arrowText;
    const QString digits = QStringLiteral("0123456789");
    UINT headingIds[3];
    UINT messageIds[5];
    const bool useOutputTake;
    bool controlsBound = true;
    bool copyMode = false;
    CButton* prefixButtons[3] = {};
    CEdit* exampleEdit = nullptr;

    static constexpr UINT_PTR editTimer = 50, editPreviousTimer = 51, editNextTimer = 52;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    std::vector<QString> NameColumns(const fos::wpath_class& folder, const CelNameEntry& entry) const override;
    bool NumberChecks() const override { return copyMode; }
    void OnCelNumbersChanged() override;
    void OnTargetChosen(bool refill) override;
    void OnCelNameClick() override;
    // Shows a refusal with its message.
    void ShowRefusal(const CutCelTables::Refusal& refusal);

private:
    void watchLabelEditor();
};

} // namespace Kestrova
