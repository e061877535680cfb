// BuildDlg: the modal dialog that confirms one cut's build (dialog IDD_BUILD):
// the target folder and cel files, the cut's build settings at hand
// ("ビルドの設定..."), and the box that skips this dialog from then on
// (theProp's skipBuildTargetDialog, written only by Start). Its caption
// and note follow the update flag: every cel made, or only outdated ones.
#pragma once

#include "common/ui/ui_dialog.h"

namespace Kestrova {

class BuildOptions;
class CellData;

class BuildDlg : public UiDialog {
public:
    BuildDlg(bool update, const CellData* cels, BuildOptions* options, CWnd* parent);
    ~BuildDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnBuildSettings();

    bool update;
    const CellData* cels;
    BuildOptions* options;
    int doNotShow = 0;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool firstExchange_ = true;
};

} // namespace Kestrova
