// ExportDirsDlg: the batch export dialog "一括エクスポート" (dialog IDD_EXPORT_DIRS).
// The user lists cut folders, sets up each one's Export::Settings in the
// export dialog and may put every cut under one common output folder, where
// each gets a sub-folder named like its own folder. Start writes every listed
// cut's "Export.ini"; after IDOK the caller queues the cut folders in list
// order, and each export reads its settings back from the file.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/export_settings.h"
#include "common/ui/ui_dialog.h"

#include <memory>
#include <vector>

class CButton;
class CEdit;
class CListBox;

namespace Kestrova {

class ExportDirsDlg : public UiDialog {
public:
    ExportDirsDlg(const fos::wpath_class& folder, CWnd* parent);
    ~ExportDirsDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void FillList();
    void SetButtons();
    // A folder the user chose for the list: the cut holding it is added,
    // or its row's settings are opened when it is listed already.
    void AddChosen(const fos::wpath_class& folder);
    // Lists folder after its settings were confirmed in the export dialog.
    void AddFolder(const fos::wpath_class& folder);
    // Opens row's settings on a copy that replaces them when confirmed.
    void ChangeSettings(std::size_t row);
    void OnAdd();
    void OnChange();
    void OnBrowse();
    void OnRemoveSelected();
    void OnRemoveAll();
    void OnOneFolder();
    // A text typed or pasted into IDC_EDIT_1; refused whole with the balloon.
    bool AcceptFolderText(const QString& text);

    // One per listed cut, in list order, and the state of IDC_CHECK_1 when each
    // row's settings were last confirmed.
    std::vector<std::unique_ptr<Export::Settings>> cuts;
    std::vector<int> rowFlags;
    CButton* oneFolder = nullptr;
    CEdit* folderEdit = nullptr;
    CButton* browseButton = nullptr;
    CListBox* list = nullptr;
    CButton* startButton = nullptr;
    CButton* changeButton = nullptr;
    CButton* removeButton = nullptr;
    CButton* clearButton = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The cut folder the dialog was made with: where "←表に追加" starts
    // before any cut was added.
    fos::wpath_class startFolder;

    bool isOneFolder() const;
    // Runs the export dialog on settings; true unless it was cancelled.
    bool confirm(Export::Settings& settings);
    void selectOnly(std::size_t row);
    void showFolderBalloon();

    bool firstExchange_ = true;
    bool filling_ = false;
    QString acceptedText_;
};

} // namespace Kestrova
