// CutCellsDlg: the base of the copy and rename cel dialogs (templates 5377
// and 5376). It shows the cel folders of a cut with a check box and an
// editable new name (list 1024), the drawings of the checked folders with
// their current and new titles (1025), the files of the chosen drawing
// (1026) with a preview, and the new file name of the chosen file (592).
// It polls the cut (timer 23 every 100 ms for folders, 24 every second for
// drawings), tests every new name as it is typed and again at Start, and
// changes nothing on disk: after OK its tables hold what the plan builders
// of the subclasses read. The file-name case radios store their setting at
// once.
#pragma once

#include "common/ui/ui_dialog.h"
#include "dialog/cut/cut_cel_tables.h"
#include "lib/list/list_ctrl.h"

#include <memory>

class QLineEdit;

namespace Kestrova {

class D2DBmpWnd;

class CutCellsDlg : public UiDialog {
public:
    // messageIds: none checked, name missing, duplicate, used by another,
    // same name.
    CutCellsDlg(UINT templateId, const UINT (&headingIds)[3], const UINT (&messageIds)[5], bool useOutputTake,
                CutPath* cut, CWnd* parent);
    ~CutCellsDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnTimer(UINT_PTR id) override;

    bool RefreshCelNames();
    bool RefreshCelNumbers();
    void FillCelNameList();
    void FillCelNumberList();
    void FillTargetList();
    void UpdatePreview();
    void UpdateExample();
    bool SetNewName(const fos::wpath_class& folder, const QString& name);
    void SetCelNameChecked(const fos::wpath_class& folder, bool checked);
    void EditNewNameAt(int offset);
    void StartEditNewName();
    void StartEditPreviousNewName();
    void StartEditNextNewName();
    void KillEditTimers();

    // The folder of a row of 1024 (its columns 1 and 2), or of a cel
    // number row of 1025.
    fos::wpath_class FolderOfRow(int row) const;
    const CelNumberItem* ItemOfRow(int row) const;
    // The label editor of 1024 while a new name is edited.
    QLineEdit* LabelEditor() const;

    const QString arrowText;
    const QString digits = QStringLiteral("0123456789");
    UINT headingIds[3];
    UINT messageIds[5];
    const bool useOutputTake;
    CutPath* cut;
    bool controlsBound = true;
    bool copyMode = false;
    ListCtrl* celNameList = nullptr;
    ListCtrl* celNumberList = nullptr;
    ListCtrl* targetList = nullptr;
    CButton* prefixButtons[3] = {};
    CEdit* exampleEdit = nullptr;
    D2DBmpWnd* preview = nullptr;
    CutCelTables tables;

    static constexpr UINT_PTR namesTimer = 23, numbersTimer = 24, numberClickTimer = 25, targetClickTimer = 33;
    static constexpr UINT_PTR editTimer = 50, editPreviousTimer = 51, editNextTimer = 52;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Shows a refusal with its message; the copy dialog selects its row.
    void ShowRefusal(const CutCelTables::Refusal& refusal);
    // After a poll changed the folders (the copy dialog follows a newer
    // take).
    virtual void OnCelNamesChanged() {}
    // Rows of 1025 carry check boxes (the copy dialog).
    void OnCelNumberCheck(int row, bool checked);

private:
    void restart(UINT_PTR id, UINT elapse);
    void afterNumbersChanged();
    void watchLabelEditor();

    std::unique_ptr<D2DBmpWnd> previewOwner_;
    std::vector<fos::wpath_class> nameRows_;
    std::vector<CutCelTables::NumberKey> numberRows_;
};

} // namespace Kestrova
