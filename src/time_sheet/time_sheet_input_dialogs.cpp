#include "time_sheet/time_sheet_input_dialogs.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/strings/string_table.h"

#include <QDialog>

namespace Kestrova {

namespace {
constexpr UINT insertTitle = 18451;
constexpr UINT rangeText = 18453;

// Moves the dialog's top-left corner to a screen point (device pixels of
// the mouse), keeping its size.
void placeAt(CDialog& dialog, CPoint at)
{
    if (QDialog* d = dialog.dialog()) {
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

TimeSheetSecKomaDlg::TimeSheetSecKomaDlg(UINT titleId, int framesPerSecond, CPoint at)
    : UiDialog(8194, nullptr), titleId_(titleId), framesPerSecond_(framesPerSecond),
      secondsLimit_(titleId == insertTitle ? 12 : 360), at_(at)
{
}

bool TimeSheetSecKomaDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    const bool ran = RunInErrorLadderBox({"src\\time_sheet\\TimeSheetSecKomaDlg", __LINE__, {}, {}}, [&] {
        if (QDialog* d = dialog())
            d->setWindowTitle(LoadStringToWstr(titleId_));
        SetDlgItemText(512, LoadStringToWstr(rangeText).arg(secondsLimit_).arg(framesPerSecond_));
        placeAt(*this, at_);
    });
    if (!ran)
        PostMessage(WM_CLOSE);
    return true;
}

void TimeSheetSecKomaDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, 592, seconds_);
    DDV_MinMaxInt(dx, seconds_, 0, secondsLimit_);
    DDX_Text(dx, 593, frames_);
    DDV_MinMaxInt(dx, frames_, 0, framesPerSecond_);
}

TimeSheetInputNoDlg::TimeSheetInputNoDlg(int start, int end, int interval, CPoint at)
    : UiDialog(8195, nullptr), start_(start), end_(end), interval_(interval), at_(at)
{
}

bool TimeSheetInputNoDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    bindSpin(*this, 1872, 592, 1, 999);
    bindSpin(*this, 1873, 593, 1, 999);
    bindSpin(*this, 1874, 594, 1, 144);
    if (at_.x > 0 && at_.y > 0)
        placeAt(*this, at_);
    return true;
}

void TimeSheetInputNoDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, 592, start_);
    DDV_MinMaxInt(dx, start_, 1, 999);
    DDX_Text(dx, 593, end_);
    DDV_MinMaxInt(dx, end_, 1, 999);
    DDX_Text(dx, 594, interval_);
    DDV_MinMaxInt(dx, interval_, 1, 144);
}

} // namespace Kestrova
