/*
 * Edits the rotation and trimming values in the dialog's own fields and writes them to the option
 * record in OnOK. UpdateData carries values between controls and fields through DoDataExchange,
 * which also clamps them and sets which controls are enabled. UpdatePreview reads the controls and
 * has the preview dialog show the result; CopySelection fetches a rectangle drawn there. A timer
 * keeps the copy button in step with the preview's selection. Until OnInitDialog clears lock,
 * neither the exchange nor the dialog's own commands run.
 */
#include "dialog/import/tab/desitalize_rotate_and_trimming_dlg.h"

#include "dialog/import/importpreviewdlg.h"
#include "dialog/import/tab/digitalize_rules.h"
#include "dialog/prop/build_sheet_rules.h"
#include "frame_window/mainframe.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/image/import/import_option.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "common/error/ladder.h"

namespace Kestrova {

namespace {

constexpr UINT dialogTemplate = 6549;
// The four trim numbers have the ids 593 to 596, right after the angle. DoDataExchange relies on
// their being consecutive when it enables them in a loop.
constexpr UINT rotateId = 1536, angleId = 592, trimId = 1537, updateId = 1280, copyId = 1281;

ErrorSite site(int line)
{
    return ErrorSite{"src\\dialog\\import\\tab\\desitalizerotateandtrimmingdlg", line, QString(), QString()};
}

} // namespace

// The values are copied, but the option, section, image and preview are held by reference and must
// outlive the dialog.
DesitalizeRotateAndTrimmingDlg::DesitalizeRotateAndTrimmingDlg(ImportOption& o, Property::ImportOptionSection& s,
                                                               const ViewBitmap& image, ImportPreviewDlg& preview,
                                                               CWnd* parent)
    : UiDialog(dialogTemplate, parent), option(o), section(s), sourceImage(image), previewDlg(preview),
      rotate(o.rotate), angle(o.angle), trim(o.trim), trimX(o.trimX), trimY(o.trimY), trimW(o.trimW), trimH(o.trimH)
{
}

DesitalizeRotateAndTrimmingDlg::~DesitalizeRotateAndTrimmingDlg() = default;

void DesitalizeRotateAndTrimmingDlg::DoDataExchange(CDataExchange* dx)
{
    if (lock)
        return;
    DDX_Check(dx, rotateId, rotate);
    DDX_Check(dx, trimId, trim);
    if (dx->m_bSaveAndValidate) {
        DDX_Text(dx, 593, trimX);
        DDX_Text(dx, 594, trimY);
        DDX_Text(dx, 595, trimW);
        DDX_Text(dx, 596, trimH);
        // The angle is exchanged as text because the box shows degrees and the field holds
        // hundredths: 12.50 there is 1250 here.
        angle = DigitalizeRules::angleFromText(GetDlgItemText(angleId));
        Property::ClampToRange(angle, section.angle);
        Property::ClampToRange(trimX, section.trimX);
        Property::ClampToRange(trimY, section.trimY);
        Property::ClampToRange(trimW, section.trimW);
        Property::ClampToRange(trimH, section.trimH);
        return;
    }
    DDX_Text(dx, 593, trimX);
    DDX_Text(dx, 594, trimY);
    DDX_Text(dx, 595, trimW);
    DDX_Text(dx, 596, trimH);
    SetDlgItemText(angleId, DigitalizeRules::angleText(angle));
    // The controls are enabled in the display direction only, so a changed check box takes effect
    // on them at the next UpdateData(false).
    if (CWnd* w = GetDlgItem(angleId))
        w->EnableWindow(rotate);
    for (UINT id = 593; id <= 596; ++id)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(trim);
    // Copying needs both trimming switched on and a selection to copy.
    if (CWnd* w = GetDlgItem(copyId))
        w->EnableWindow(trim && previewDlg.HasSelection());
}

bool DesitalizeRotateAndTrimmingDlg::OnInitDialog()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Must come before UpdateData, which would otherwise leave the controls unfilled.
        lock = 0;
        UpdateData(false);
        UpdatePreview();
        // The preview does not tell this dialog about selections, so the copy button is brought up
        // to date every half second.
        SetTimer(refreshTimer, 500);
    });
    return true;
}

void DesitalizeRotateAndTrimmingDlg::UpdatePreview()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        UpdateData(true);
        // A correction that is switched off gets neutral values: angle 0, and a trim from 0, 0
        // with the largest width and height. What was typed there before is lost.
        if (!rotate)
            angle = 0;
        if (!trim) {
            trimX = trimY = 0;
            trimW = section.trimW.maximum();
            trimH = section.trimH.maximum();
        }
        // A selection held so far was drawn on the image about to be replaced. It is dropped
        // before the controls are refreshed, so that the copy button goes grey with it.
        if (previewDlg.HasSelection())
            previewDlg.TakeSelection();
        // Puts the clamped and reset values back into the boxes.
        UpdateData(false);
        previewDlg.ShowRotateTrim(sourceImage, rotate, angle, trim,
                                  DigitalizeRules::rectOfTrim(trimX, trimY, trimW, trimH));
    });
}

void DesitalizeRotateAndTrimmingDlg::CopySelection()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Read first, so that the check boxes and the angle keep what the user entered when the
        // fields are written back below.
        UpdateData(true);
        if (!previewDlg.HasSelection())
            return;
        // Taking the selection also resets it, so the closing UpdateData(false) disables the copy
        // button. The preview itself is not redrawn here.
        const auto values = DigitalizeRules::trimOfSelection(previewDlg.TakeSelection());
        trimX = values[0];
        trimY = values[1];
        trimW = values[2];
        trimH = values[3];
        Property::ClampToRange(trimX, section.trimX);
        Property::ClampToRange(trimY, section.trimY);
        Property::ClampToRange(trimW, section.trimW);
        Property::ClampToRange(trimH, section.trimH);
        UpdateData(false);
    });
}

void DesitalizeRotateAndTrimmingDlg::OnTimer(UINT_PTR id)
{
    if (MainFrame::routingCommand || id != refreshTimer || !trim)
        return;
    // The button is touched only when its state differs. While trimming is off the timer leaves it
    // as DoDataExchange set it.
    if (CWnd* w = GetDlgItem(copyId); w && w->IsWindowEnabled() != previewDlg.HasSelection())
        w->EnableWindow(previewDlg.HasSelection());
}

void DesitalizeRotateAndTrimmingDlg::OnOK()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // An empty number stops the exchange; the values keep what they had.
        UpdateData(true);
        // Shows the values as clamped before they go into the record.
        UpdateData(false);
        option.rotate = rotate;
        option.angle = angle;
        option.trim = trim;
        option.trimX = trimX;
        option.trimY = trimY;
        option.trimW = trimW;
        option.trimH = trimH;
    });
    KillTimer(refreshTimer);
    EndDialog(IDOK);
}

bool DesitalizeRotateAndTrimmingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<DesitalizeRotateAndTrimmingDlg>;
    // The first row covers the ids 1536 to 1537, so a click on either check box redraws the
    // preview at once. Typed numbers wait for the update button or another read of the controls.
    static constexpr Row rows[] = {
        {BN_CLICKED, rotateId, trimId, [](auto& dlg, UINT) { dlg.UpdatePreview(); }},
        {BN_CLICKED, updateId, [](auto& dlg, UINT) { dlg.UpdatePreview(); }},
        {BN_CLICKED, copyId, [](auto& dlg, UINT) { dlg.CopySelection(); }},
    };
    // Commands without a row, and those that arrive while lock is set, go to the base class.
    return (!lock && runControlCommand(*this, rows, commandId(wParam), commandCode(wParam))) ||
           UiDialog::OnCommand(wParam, lParam);
}

} // namespace Kestrova
