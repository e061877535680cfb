// BuildDirsDlg: the batch build dialog "一括ビルド" (dialog IDD_BUILD_DIRS). The user
// lists cut folders, each loaded as its BuildOptions, and may open a cut's
// build settings; after IDOK the caller reads cuts and queues the builds.
// The dialog builds nothing and compares no file times.
#pragma once

#include "common/fos/wpath.h"
#include "common/ui/ui_dialog.h"
#include "dialog/build/build_options.h"

#include <memory>
#include <vector>

class CButton;
class CListBox;
class CStatic;

namespace Kestrova {

class BuildDirsDlg : public UiDialog {
public:
    // At most this many selected rows go in one removal.
    static constexpr int maxRemoved = 1000;

    BuildDirsDlg(bool updateOnly, const fos::wpath_class& folder, CWnd* parent);
    ~BuildDirsDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;

    // Lists the cut holding folder; false when it is refused.
    bool AddFolder(const fos::wpath_class& folder);
    void FillList(const fos::wpath_class& select);
    void SetButtons();
    // The chosen folder: a listed cut's folder selects its row, another one
    // goes through AddFolder.
    void AddChosen(const fos::wpath_class& folder);
    void OnAdd();
    void OnSettings();
    void OnRemoveSelected();
    void OnRemoveAll();

    bool updateOnly;
    // The cut folder the dialog was made with: where "←表に追加" starts
    // while the caret is on no row.
    fos::wpath_class startFolder;
    std::vector<std::unique_ptr<BuildOptions>> cuts;
    CListBox* list = nullptr;
    CButton* startButton = nullptr;
    CButton* settingsButton = nullptr;
    CButton* removeButton = nullptr;
    CButton* clearButton = nullptr;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool firstExchange_ = true;
};

} // namespace Kestrova
