/*
 * Confirms a build and lets the user reach its settings first. The constructor copies the stored
 * skip flag, the opening exchange replaces it with the state of the box, and OnOK writes the box
 * back to theProp before closing. cels and options are borrowed pointers, either of which may be
 * null; a null one leaves its part of the dialog empty or idle.
 */
#include "dialog/build/build_dlg.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "common/cut/cell_data.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "dialog/build/build_option_dlg.h"
#include "dialog/export/cancel_question.h"
#include "resource_ids.h"

#include <QDialog>
#include <QStringList>

namespace Kestrova {

namespace {
constexpr UINT updateNoteId = IDC_LABEL_1, rebuildNoteId = IDC_LABEL_2, folderId = IDC_EDIT_1, filesId = IDC_EDIT_2;
constexpr UINT doNotShowId = IDC_CHECK_1, settingsId = IDC_BUTTON_1;
} // namespace

BuildDlg::BuildDlg(bool update, const CellData* cels, BuildOptions* options, CWnd* parent)
    : UiDialog(IDD_BUILD, parent), update(update), cels(cels), options(options),
      doNotShow(Property::theProp.mainSection.skipBuildTargetDialog.get() ? 1 : 0)
{
}

BuildDlg::~BuildDlg() = default;

void BuildDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    // The first exchange skips the box, so the stored flag is not put on screen; later exchanges
    // carry it.
    if (firstExchange_) {
        firstExchange_ = false;
        return;
    }
    DDX_Check(dx, doNotShowId, doNotShow);
}

bool BuildDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    // The box is read back, not written: it starts unchecked.
    UpdateData(true);
    if (CWnd* note = GetDlgItem(updateNoteId))
        note->ShowWindow(update);
    if (CWnd* note = GetDlgItem(rebuildNoteId))
        note->ShowWindow(!update);
    dialog()->setWindowTitle(LoadStringToWstr(update ? IDS_BUILD_UPDATE_TITLE : IDS_BUILD_CREATE_TITLE));
    if (cels) {
        SetDlgItemText(folderId, cels->dir().toQString());
        QStringList names;
        for (int i = 0; i < cels->size(); ++i)
            names << cels->name(i);
        SetDlgItemText(filesId, names.join(u'\n'));
    }
    // The keyboard starts on Start, not in the read-only target folder.
    if (CWnd* start = GetDlgItem(IDOK); start && start->widget())
        start->widget()->setFocus(Qt::OtherFocusReason);
    return true;
}

void BuildDlg::OnBuildSettings()
{
    // The settings dialog works on the caller's BuildOptions in place, so its changes hold even if
    // this dialog is then cancelled.
    if (!options)
        return;
    BuildOptionDlg dlg(*options, nullptr);
    dlg.DoModal();
}

bool BuildDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (commandCode(wParam) == BN_CLICKED && commandId(wParam) == settingsId) {
        OnBuildSettings();
        return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

void BuildDlg::OnOK()
{
    // doNotShow is only as fresh as the last exchange, so the box has to be read before the
    // property is set.
    UpdateData(true);
    Property::theProp.mainSection.skipBuildTargetDialog.set(doNotShow != 0);
    EndDialog(IDOK);
}

void BuildDlg::OnCancel()
{
    // A declined question keeps the dialog open, and neither answer touches the property.
    if (ConfirmJobCancel())
        UiDialog::OnCancel();
}

} // namespace Kestrova
