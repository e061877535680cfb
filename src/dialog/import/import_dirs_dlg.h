// The batch import: a list of imports, each a cut folder with the settings
// file its own import wizard wrote, which the application then runs one
// after the other. One cut may appear with several settings files; an
// entry equal to one in the list (same folder, same file) is not added
// twice.
#pragma once

#include "common/fos/wpath.h"
#include "common/ui/ui_dialog.h"

#include <memory>
#include <set>
#include <vector>

class CButton;
class CListBox;

namespace Kestrova {

class ImportData;

class ImportDirsDlg : public UiDialog {
public:
    explicit ImportDirsDlg(CWnd* parent = nullptr);
    ~ImportDirsDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;

    void UpdateButtons();
    void RefillList();
    // Add (IDC_BUTTON_1): a cut folder from the folder dialog, then its wizard.
    void OnAdd();
    // Runs the wizard on a new import of the folder and keeps its result.
    void AddFolder(const fos::wpath_class& cutFolder);
    // Keeps a finished import: a new row, or the row of an equal entry
    // selected. False when neither.
    bool AddFinished(std::unique_ptr<ImportData> data);
    // Change settings (IDC_BUTTON_4): the one selected entry through a wizard on
    // a copy, which replaces it unless the wizard is cancelled.
    void OnChange();
    void OnDeleteSelected();
    void OnClearAll();
    // The settings files of the other entries of a cut folder.
    std::set<fos::wpath_class> QueuedFiles(const fos::wpath_class& cutFolder, const ImportData* except) const;
    // Runs a wizard on data with the queued settings files refused; true
    // when it finished with a settings file chosen.
    bool RunWizard(ImportData& data, const ImportData* except);

    std::vector<std::unique_ptr<ImportData>> entries;
    CListBox* list = nullptr;
    CButton *startButton = nullptr, *deleteButton = nullptr, *clearButton = nullptr, *changeButton = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void selectOnly(int row);
    bool firstExchange_ = true;
};

} // namespace Kestrova
