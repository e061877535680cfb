// CExportDlg: the modal dialog "セル画像を外部のファイルへ出力" (dialog IDD_EXPORT) over one
// cut's Export::Settings, which its caller owns and writes: the output mode,
// the formats with their encode and compression types, the mask polarity, the
// colour keys of the filling modes (menu IDR_EXPORT_KEY_MENU), the output
// folder with its history and the update-all switch. Every change goes into
// the settings at once; ExportDlgModel holds the rules. From the batch export
// dialog Start reads "決定", and a common output folder disables the folder
// controls.
#pragma once

#include "common/ui/ui_dialog.h"
#include "dialog/export/export_dlg_model.h"

#include <QIcon>

#include <vector>

class CButton;
class CComboBox;
class CEdit;
class CMenu;
class CStatic;

namespace Kestrova {

class CExportDlg : public UiDialog {
public:
    CExportDlg(Export::Settings* settings, CWnd* parent, const int& fromBatch, const int& commonFolder);
    ~CExportDlg() override;

    bool DestroyWindow() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void FullRefresh();
    void SetRadios();
    void FillFormatList(UINT id);
    void FillColorKeyList();
    void FillPathList();
    void SetMaskGroup();
    void ShowGroups();
    // Greys the colour-key menu's items the current key does not allow.
    void UpdateKeyMenu(CMenu& menu) const;
    void OnKeyCommand(UINT id);
    void OnBrowse();
    // A path text typed or pasted into IDC_COMBO_8; refused whole with the balloon.
    bool AcceptPathText(const QString& text);

    ExportDlgModel model;
    int fromBatch;
    int commonFolder;
    CComboBox* pathList = nullptr;
    CComboBox* keyList = nullptr;
    // The swatches of the colour-key list, released before every refill.
    std::vector<QIcon> swatches;
    // The last refused-character balloon shown at IDC_COMBO_8 (title, text).
    QString balloonTitle, balloonText;
    int balloons = 0;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void showPathBalloon();
    void onSelChange(UINT id);

    bool firstExchange_ = true;
    bool filling_ = false;
};

} // namespace Kestrova
