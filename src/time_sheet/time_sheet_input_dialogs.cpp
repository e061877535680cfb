/*
 * Runs two small forms whose members hold the values while the dialog is open. The constructor
 * sets starting values and limits, OnInitDialog adds what depends on the window, such as title,
 * arrows and position, and DoDataExchange carries the values between edits and members and checks
 * them. The caller reads the results through the getters afterwards.
 */
#include "time_sheet/time_sheet_input_dialogs.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <QDialog>

namespace Kestrova {

namespace {

// The seconds and frames dialog; the repeat input's start, end and
// interval, each an edit with its up-down.
constexpr UINT secondsId = IDC_EDIT_1, framesId = IDC_EDIT_2, rangeLabelId = IDC_LABEL_1;
// The ids repeat those of the other dialog, which does no harm as each is looked up within its own
// form.
constexpr UINT startId = IDC_EDIT_1, endId = IDC_EDIT_2, intervalId = IDC_EDIT_3, startSpinId = IDC_SPIN_1,
               endSpinId = IDC_SPIN_2, intervalSpinId = IDC_SPIN_3;

// Moves the dialog's top-left corner to a screen point (device pixels of
// the mouse), keeping its size.
void placeAt(CDialog& dialog, CPoint at)
{
    if (QDialog* d = dialog.dialog()) {
        // The mouse point is in device pixels but move takes logical ones: 600 at a ratio of 1.5
        // becomes 400.
        const qreal ratio = d->devicePixelRatioF() > 0 ? d->devicePixelRatioF() : 1;
        d->move(int(at.x / ratio), int(at.y / ratio));
    }
}

// The up-down arrows step their edit within the field's range.
void bindSpin(CDialog& dialog, UINT spinId, UINT editId, int low, int high)
{
    auto* spin = dialog.item<CSpinButtonCtrl>(spinId);
    auto* edit = dialog.item<CEdit>(editId);
    if (!spin || !edit)
        return;
    spin->SetBuddy(edit);
    spin->SetRange32(low, high);
}
} // namespace

// Every title other than the insert one gets the limit of 360.
TimeSheetSecKomaDlg::TimeSheetSecKomaDlg(UINT titleId, int framesPerSecond, CPoint at)
    : UiDialog(IDD_TIME_SHEET_SECONDS_FRAMES, nullptr), titleId_(titleId), framesPerSecond_(framesPerSecond),
      secondsLimit_(titleId == IDS_SHEET_INSERT_TITLE ? 12 : 360), at_(at)
{
}

bool TimeSheetSecKomaDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    const bool ran = RunInErrorLadderBox({"src\\time_sheet\\TimeSheetSecKomaDlg", __LINE__, {}, {}}, [&] {
        // Inserting rows has a help page of its own.
        if (titleId_ == IDS_SHEET_INSERT_TITLE)
            m_nIDHelp = insertHelpId;
        if (QDialog* d = dialog())
            d->setWindowTitle(LoadStringToWstr(titleId_));
        SetDlgItemText(rangeLabelId,
                       LoadStringToWstr(IDS_SHEET_SECONDS_FRAMES_RANGE).arg(secondsLimit_).arg(framesPerSecond_));
        placeAt(*this, at_);
    });
    // Posted rather than closed directly, so that the close is handled after initialization has
    // returned.
    if (!ran)
        PostMessage(WM_CLOSE);
    return true;
}

// Each check directly follows the exchange of its own field, as the library ties a failed check to
// the control exchanged last. Both ends are allowed: at 24 frames per second, 24 frames pass.
void TimeSheetSecKomaDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, secondsId, seconds_);
    DDV_MinMaxInt(dx, seconds_, 0, secondsLimit_);
    DDX_Text(dx, framesId, frames_);
    DDV_MinMaxInt(dx, frames_, 0, framesPerSecond_);
}

TimeSheetInputNoDlg::TimeSheetInputNoDlg(int start, int end, int interval, CPoint at)
    : UiDialog(IDD_TIME_SHEET_REPEAT_INPUT, nullptr), start_(start), end_(end), interval_(interval), at_(at)
{
}

bool TimeSheetInputNoDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    bindSpin(*this, startSpinId, startId, 1, 999);
    bindSpin(*this, endSpinId, endId, 1, 999);
    bindSpin(*this, intervalSpinId, intervalId, 1, 144);
    // A point with a coordinate of 0 or less leaves the dialog at its default place.
    if (at_.x > 0 && at_.y > 0)
        placeAt(*this, at_);
    return true;
}

// The ranges repeat those of the arrows in OnInitDialog; change both together.
void TimeSheetInputNoDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, startId, start_);
    DDV_MinMaxInt(dx, start_, 1, 999);
    DDX_Text(dx, endId, end_);
    DDV_MinMaxInt(dx, end_, 1, 999);
    DDX_Text(dx, intervalId, interval_);
    DDV_MinMaxInt(dx, interval_, 1, 144);
}

} // namespace Kestrova
