// SystemInfoDlg: the system information dialog (dialog IDD_SYSTEM_INFO). It
// opens with "Loading..." and its button disabled; 100 ms later it gathers the
// text that describes the computer, shows it and enables the button, which
// ends the dialog with IDOK so the caller can copy the text.
#pragma once

#include "common/ui/ui_dialog.h"

#include <QString>

namespace Kestrova {

class SystemInfoDlg : public UiDialog {
public:
    SystemInfoDlg();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT_PTR id) override;

    // What the dialog shows, and what the caller copies.
    QString infoText = QStringLiteral("Loading...");

    static constexpr UINT_PTR timerId = 333;

private:
    UINT_PTR timer_ = 0;
};

} // namespace Kestrova
