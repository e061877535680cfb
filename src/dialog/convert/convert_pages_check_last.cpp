/*
 * Holds the wizard's two later pages: one that asks for consent before existing outputs are
 * overwritten, and one that sets how images without a match are treated and then finishes. On the
 * check page, OnSetActive refreshes the list from the plan each time the page is entered, and
 * OnWizardNext blocks until the confirm box is ticked. The tick lives in both the control and
 * overwriteConfirmed, and UpdateData carries it between them, so the direction and place of each
 * call matter. The last page writes its choice to the shared ConvertData at the click and has the
 * first page hand over its images on Finish.
 */
#include "dialog/convert/convert_pages_check_last.h"

#include "d2d/d2dbmpwnd.h"
#include "dialog/convert/convert_page_new.h"
#include "dialog/cut/cut_dialog_controls.h"
#include "lib/list/list_ctrl.h"
#include "pane/dockable/convert/convertdata.h"

#include "afx/cmd/control_commands.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/strings/string_table.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* checkWriteSource = "src\\dialog\\convert\\convertPageCheckWrite";
constexpr const char* lastSource = "src\\dialog\\convert\\convertPageLast";
constexpr UINT listId = IDC_LIST_1, lineRadioId = IDC_RADIO_1, paintRadioId = IDC_RADIO_2, pathId = IDC_EDIT_1,
               previewId = IDC_LABEL_1, confirmId = IDC_CHECK_1;
constexpr UINT outputResultId = IDC_RADIO_1, skipOutputId = IDC_RADIO_2;

bool askCloseWizard() { return ShowMessageBox(IDS_CLOSE_WIZARD_QUESTION, MB_YESNO, boxIconForType) == IDYES; }

} // namespace

// ---- ConvertPageCheckWrite ----

ConvertPageCheckWrite::ConvertPageCheckWrite(ConvertData* convertData, bool extract)
    : CPropertyPage(templateId,
                    LoadStringToWstr(extract ? IDS_EXTRACT_CHECK_WRITE_CAPTION : IDS_REPLACE_CHECK_WRITE_CAPTION)),
      data(convertData), preview(std::make_unique<D2DBmpWnd>()), ctrl(convertData, this)
{
}

// Defined here, where d2dbmpwnd.h is included, because destroying the unique_ptr to the preview
// needs the complete type.
ConvertPageCheckWrite::~ConvertPageCheckWrite() = default;

// The one value exchanged is the tick: UpdateData(true) reads the box into overwriteConfirmed,
// UpdateData(false) writes it back.
void ConvertPageCheckWrite::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, confirmId, overwriteConfirmed); }

bool ConvertPageCheckWrite::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    RunInErrorLadderBox({checkWriteSource, __LINE__, {}, {}}, [&] {
        list = BindCutList(*this, listId, false, true);
        lineRadio = item<CButton>(lineRadioId);
        paintRadio = item<CButton>(paintRadioId);
        pathEdit = item<CEdit>(pathId);
        // Looked up before the preview is created under the same id, while that id still means the
        // template's frame.
        CWnd* frame = GetDlgItem(previewId);
        if (preview->Create(this, previewId) && frame && frame->widget()) {
            preview->widget()->setGeometry(frame->widget()->geometry());
            frame->widget()->hide();
            preview->widget()->show();
        }
        if (list) {
            // Two thirds of the width go to the first column: 300 gives 200. The multiplication
            // comes first, so the integer division loses less than one pixel.
            list->InsertColumn(0, QString(), 0, list->widget()->width() * 2 / 3);
            list->InsertColumn(1, QString(), 0, 40);
            RefreshList();
            if (list->GetItemCount() > 0)
                list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        // Without line images there is nothing to choose between, so paint is selected and both
        // radios are hidden. They stay bound, because UpdatePreview still reads them and does
        // nothing if either is missing.
        if (!data->hasLineImages && lineRadio && paintRadio) {
            lineRadio->SetCheck(BST_UNCHECKED);
            paintRadio->SetCheck(BST_CHECKED);
            lineRadio->ShowWindow(false);
            paintRadio->ShowWindow(false);
        }
        UpdateRadios();
        UpdatePreview();
        // Comes last because RefreshList may have cleared the tick, and the box has to show that.
        UpdateData(false);
    });
    return true;
}

void ConvertPageCheckWrite::RefreshList()
{
    RunInErrorLadderBox({checkWriteSource, __LINE__, {}, {}}, [&] {
        if (!list)
            return;
        std::vector<std::uint32_t> kinds;
        ctrl.FillOverwriteList(*list, kinds, true);
        // The tick holds for the rows it was given to: another count or
        // another kind on any row asks for it again.
        if (kinds != rowKinds) {
            overwriteConfirmed = 0;
            rowKinds = kinds;
        }
    });
}

void ConvertPageCheckWrite::UpdateRadios()
{
    if (list && lineRadio && paintRadio)
        ctrl.UpdateOverwriteKindRadios(*lineRadio, *paintRadio, *list);
}

void ConvertPageCheckWrite::UpdatePreview()
{
    if (list && lineRadio && paintRadio && pathEdit)
        ctrl.ShowOverwritePreview(*preview, *pathEdit, *list, *lineRadio, *paintRadio);
}

bool ConvertPageCheckWrite::OnSetActive()
{
    // Remains false if no output exists or the block is left early, and the base class is then not
    // asked.
    bool show = false;
    RunInErrorLadderBox({checkWriteSource, __LINE__, {}, {}}, [&] {
        if (!data->AnyOutputExists())
            return;
        // The box is read before RefreshList and written after it. Reading it afterwards would
        // bring back a tick that RefreshList had just cleared.
        UpdateData(true);
        RefreshList();
        // The radios are brought in line with the selected row first, since the preview takes the
        // kind to show from them.
        UpdateRadios();
        UpdatePreview();
        UpdateData(false);
        ctrl.SetWizardButtons(SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
        show = true;
    });
    // Without any output on disk the sheet goes on past this page.
    return show && CPropertyPage::OnSetActive();
}

bool ConvertPageCheckWrite::OnQueryCancel() { return askCloseWizard(); }

LRESULT ConvertPageCheckWrite::OnWizardNext()
{
    // The box may have been ticked since the last exchange, so it is read before the test; -1
    // keeps the wizard on this page.
    UpdateData(true);
    if (overwriteConfirmed == 0) {
        ShowMessageBox(IDS_CHECK_OVERWRITE_ALL, MB_OK | MB_ICONWARNING);
        return -1;
    }
    return CPropertyPage::OnWizardNext();
}

void ConvertPageCheckWrite::OnTimer(UINT_PTR id)
{
    if (id != previewTimer)
        return; // the controller's file timer has nothing to do here
    // Killed first because a timer repeats; one click is meant to give one refresh.
    KillTimer(previewTimer);
    UpdateData(true);
    UpdateRadios();
    UpdatePreview();
}

bool ConvertPageCheckWrite::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (code == BN_CLICKED && (id == lineRadioId || id == paintRadioId)) {
        // Only the preview follows a radio click. Running UpdateRadios here as well could override
        // the kind the user has just picked.
        UpdateData(true);
        UpdatePreview();
        return true;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

bool ConvertPageCheckWrite::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == listId && (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN)) {
        // A key notification comes before the list moves its selection, so the work is left to the
        // timer, which reads the new row. Each further click or key starts the wait again.
        KillTimer(previewTimer);
        SetTimer(previewTimer, 5);
        return true;
    }
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

// ---- ConvertPageLast ----

ConvertPageLast::ConvertPageLast(ConvertData* convertData, ConvertPageNew* first, bool extract)
    : CPropertyPage(templateId, LoadStringToWstr(extract ? IDS_EXTRACT_LAST_CAPTION : IDS_REPLACE_LAST_CAPTION)),
      data(convertData), firstPage(first), ctrl(convertData, this)
{
}

bool ConvertPageLast::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // RunConvertToOtherCels opens the wizard for kinds 1 and 2 only, and for these
    // outputWhenNoMatch decides which radio starts checked.
    const bool output = data->kind != 0 ? data->outputWhenNoMatch : data->alwaysOff;
    // The two radios are set as opposites, so exactly one of them is on when the page opens.
    CheckDlgButton(outputResultId, output ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(skipOutputId, output ? BST_UNCHECKED : BST_CHECKED);
    return true;
}

bool ConvertPageLast::OnSetActive()
{
    RunInErrorLadderBox({lastSource, __LINE__, {}, {}},
                        [&] { ctrl.SetWizardButtons(SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_FINISH); });
    return CPropertyPage::OnSetActive();
}

bool ConvertPageLast::OnQueryCancel() { return askCloseWizard(); }

bool ConvertPageLast::OnWizardFinish()
{
    // The images must be taken while the first page and its output preview still exist; the job
    // later reads them from that page's cache. There is no choice to save here, as OnCommand has
    // already stored it.
    if (firstPage)
        firstPage->HandOverConvertedImages();
    return true;
}

bool ConvertPageLast::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (code == BN_CLICKED && (id == outputResultId || id == skipOutputId)) {
        // Written at the click: a cancelled wizard keeps the choice.
        RunInErrorLadderBox({lastSource, __LINE__, {}, {}}, [&] { data->SetOutputWhenNoMatch(id == outputResultId); });
        return true;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

} // namespace Kestrova
