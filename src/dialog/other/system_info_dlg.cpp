/*
 * Opens the dialog before gathering its text: OnInitDialog starts a timer, and the first tick
 * fills infoText, writes it to the control and enables the button.
 */
#include "dialog/other/system_info_dlg.h"

#include "common/error/message_box.h"
#include "common/os/system.h"

#include "afx/dlg/data_exchange.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {
constexpr UINT infoControl = IDC_EDIT_1;
} // namespace

SystemInfoDlg::SystemInfoDlg() : UiDialog(IDD_SYSTEM_INFO, nullptr) {}

void SystemInfoDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    DDX_Text(dx, infoControl, infoText);
}

bool SystemInfoDlg::OnInitDialog()
{
    const bool result = UiDialog::OnInitDialog();
    // The button is pressed only once the text it copies is shown.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(false);
    timer_ = SetTimer(timerId, 100);
    return result;
}

void SystemInfoDlg::OnTimer(UINT_PTR id)
{
    if (id != timerId || timer_ == 0) {
        UiDialog::OnTimer(id);
        return;
    }
    // Stopped before the text is gathered, so the gathering runs once; with timer_ at 0, a tick
    // that still arrives goes to the base class.
    KillTimer(timer_);
    timer_ = 0;
    WaitCursor wait;
    infoText.clear();
    OS::GetMySysInfo(infoText, false);
    UpdateData(false);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(true);
}

} // namespace Kestrova
