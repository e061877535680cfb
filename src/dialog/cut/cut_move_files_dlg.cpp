/*
 * Lets the user assign the drawings of checked cel folders to new cel numbers and turns the result
 * into a move plan. The assignment lives in importData; the handlers pass it the lists and combos,
 * then refresh the buttons and the entry count when it reports success. A refused add leaves its
 * text in pendingMessage, which a short timer shows. Checking a folder or choosing another cel
 * refreshes both lists, while selecting a row sets the path that the preview and path field use.
 * OK closes the dialog only when no source file is left and some cel has an entry, and GetMovePlan
 * builds the plan from that same data.
 */
#include "dialog/cut/cut_move_files_dlg.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/cut/cut_dialog_controls.h"
#include "frame_window/mainframe.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* s_source = "src\\dialog\\cut\\CutMoveFilesDlg";
constexpr UINT namesId = IDC_LIST_1, sourcesId = IDC_LIST_2, numbersId = IDC_LIST_3, takeId = IDC_COMBO_1,
               celId = IDC_COMBO_2;
constexpr UINT selectAllId = IDC_BUTTON_1, clearId = IDC_BUTTON_2, addSelectedId = IDC_ACTION_1,
               removeSelectedId = IDC_ACTION_2, addMissingId = IDC_ACTION_3, addAllId = IDC_ACTION_4,
               removeAllId = IDC_ACTION_5, letterId = IDC_CHECK_1;
constexpr UINT countId = IDC_EDIT_1, pathId = IDC_EDIT_3, exampleId = IDC_EDIT_2, missingId = IDC_EDIT_4,
               prefixId = IDC_RADIO_1;
// State image 2 is the ticked box of a list view with check boxes; 1 is the empty box.
constexpr UINT checkedState = INDEXTOSTATEIMAGEMASK(2);
constexpr int missingMax = 100;

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

// Gives the selected rows in ascending order, and none for a null list.
std::vector<int> selectedRows(const CListBox* list)
{
    std::vector<int> rows;
    if (!list)
        return rows;
    QListWidget* w = list->list();
    for (int i = 0; i < w->count(); ++i)
        if (w->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// The row must exist, because item() returns null for an index outside the list.
std::int32_t rowData(const CListBox* list, int row) { return list->list()->item(row)->data(Qt::UserRole).toInt(); }

} // namespace

CutMoveFilesDlg::CutMoveFilesDlg(const fos::wpath_class& cutFolder, CWnd* parent)
    : UiDialog(IDD_CUT_MOVE_FILES, parent), importData(cutFolder)
{
}

CutMoveFilesDlg::~CutMoveFilesDlg() = default;

void CutMoveFilesDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    // True means the controls are still to be bound. It is cleared at once, so a later exchange
    // does not create a second name list and preview.
    if (!controlsBound)
        return;
    controlsBound = false;
    addSelectedButton = item<CButton>(addSelectedId);
    removeSelectedButton = item<CButton>(removeSelectedId);
    addMissingButton = item<CButton>(addMissingId);
    addAllButton = item<CButton>(addAllId);
    removeAllButton = item<CButton>(removeAllId);
    letterCheck = item<CButton>(letterId);
    celNameList = BindCutList(*this, namesId, CutListView::Report, true);
    sourceFileList = item<CListBox>(sourcesId);
    newNumberList = item<CListBox>(numbersId);
    takeCombo = item<CComboBox>(takeId);
    celCombo = item<CComboBox>(celId);
    missingCountEdit = item<CEdit>(missingId);
    preview = BindCutPreview(*this, previewOwner_);
    for (CListBox* list : {sourceFileList, newNumberList})
        if (list)
            list->list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool CutMoveFilesDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    // If the base class has not run the exchange by now, it is run here, because everything below
    // uses the bound pointers.
    if (controlsBound)
        UpdateData(true);
    if (!celNameList || !sourceFileList || !newNumberList || !celCombo || !preview)
        return true;
    guarded(__LINE__, [&] {
        if (missingCountEdit)
            missingCountEdit->edit()->setText(QStringLiteral("1"));
        const int prefix = Property::theProp.mainSection.fileNamePrefixCase.get();
        for (UINT i = 0; i < 3; ++i)
            if (auto* radio = item<CButton>(prefixId + i))
                radio->SetCheck(int(i) == prefix ? 1 : 0);
        // The take cannot be changed in this dialog: the combo gets one row, with the retake
        // switch as its data, and is disabled.
        if (takeCombo) {
            takeCombo->ResetContent();
            takeCombo->SetItemData(takeCombo->AddString(importData.data.takeSuffix),
                                   std::uintptr_t(importData.data.switches.retake));
            takeCombo->SetCurSel(0);
            takeCombo->EnableWindow(false);
        }
        CutPath::NameSet newest;
        importData.data.FindNewestTakeFolders(newest);
        celNames.clear();
        // Every folder starts unchecked.
        for (const fos::wpath_class& f : newest)
            celNames.emplace(f, false);
        celNameList->SetExtendedStyle(celNameList->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_DOUBLEBUFFER);
        // The only column is narrower than the list by a scroll bar's width, so a vertical bar has
        // room beside it: 200 wide with a bar of 16 gives 184.
        const int scroll = celNameList->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        celNameList->InsertColumn(0, QString(), 0, celNameList->widget()->width() - scroll);
        std::vector<ListRow> rows;
        for (const auto& [folder, checked] : celNames) {
            // The row's data is the folder's index in nameRows_, read before the push, so the
            // first row gets 0. OnNotify uses it to get from a row back to its folder.
            rows.push_back(ListRow{{folder.toQString()}, checked, std::uint64_t(nameRows_.size()), true});
            nameRows_.push_back(folder);
        }
        celNameList->SetRows(rows, true);
        RefreshLists();
    });
    return true;
}

std::int32_t CutMoveFilesDlg::ChosenCel() const
{
    if (!celCombo || celCombo->GetCurSel() < 0)
        return -1;
    const auto cel = std::int32_t(celCombo->GetItemData(celCombo->GetCurSel()));
    // A chosen cel that usableCell rejects counts as no choice, so callers need to test only for a
    // negative result.
    return importData.data.usableCell(cel) ? cel : -1;
}

std::vector<std::int32_t> CutMoveFilesDlg::SelectedEntries() const
{
    std::vector<std::int32_t> entries;
    const std::int32_t cel = ChosenCel();
    if (cel < 0)
        return entries;
    const auto count = std::int32_t(importData.data.cells[std::size_t(cel)].entries.size());
    // A row whose data is not below the cel's entry count is skipped: with three entries, 0 to 2
    // are kept and 3 is dropped.
    for (int row : selectedRows(newNumberList))
        if (const std::int32_t e = rowData(newNumberList, row); e < count)
            entries.push_back(e);
    return entries;
}

void CutMoveFilesDlg::RefreshLists()
{
    if (takeCombo && celCombo && sourceFileList && newNumberList)
        importData.RefreshNumberPage(*sourceFileList, *takeCombo, *celCombo, *newNumberList, false);
    UpdateControls();
}

ImportData::MoveCellsControls CutMoveFilesDlg::numberControls() const
{
    ImportData::MoveCellsControls k;
    k.addSelected = addSelectedButton;
    k.removeSelected = removeSelectedButton;
    k.addAll = addAllButton;
    k.removeAll = removeAllButton;
    k.letterCheck = letterCheck;
    k.addMissing = addMissingButton;
    k.missingCount = missingCountEdit;
    return k;
}

void CutMoveFilesDlg::UpdateControls()
{
    guarded(__LINE__, [&] {
        if (!celCombo || !sourceFileList || !newNumberList)
            return;
        const ImportData::MoveCellsControls k = numberControls();
        // The buttons are updated only when all seven controls are there; the entry count below
        // needs just the cel combo.
        if (k.addSelected && k.removeSelected && k.addAll && k.removeAll && k.letterCheck && k.addMissing &&
            k.missingCount)
            importData.UpdateNumberButtons(*celCombo, k, *sourceFileList, *newNumberList);
        importData.GetEntryCountText(*celCombo, countText);
    });
    // Stands outside the guarded body, so the text fields are written even when that body returned
    // early.
    showTexts();
}

void CutMoveFilesDlg::showTexts()
{
    SetDlgItemText(countId, countText);
    SetDlgItemText(exampleId, exampleText);
    SetDlgItemText(pathId, previewPath.toQString());
}

void CutMoveFilesDlg::UpdatePreview()
{
    if (!preview)
        return;
    guarded(__LINE__, [&] {
        if (previewPath.empty())
            preview->Clear();
        else
            preview->ShowImage(previewPath, SIMD::PointF(-1.0f, -1.0f), 0.0f);
    });
    UpdateExample();
}

void CutMoveFilesDlg::UpdateExample()
{
    guarded(__LINE__, [&] {
        // Cleared first, so an example from an earlier selection does not stay when no new one can
        // be made.
        exampleText.clear();
        if (celCombo && newNumberList)
            importData.MakeExampleName(exampleText, *celCombo, *newNumberList);
    });
    showTexts();
}

void CutMoveFilesDlg::SetCelNameChecked(const fos::wpath_class& folder, bool checked)
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = importData.data.SetFolderChecked(celNames, folder, checked); });
    // A refresh rebuilds both lists, so it is done only when the check state really changed.
    if (changed)
        RefreshLists();
}

bool CutMoveFilesDlg::addSelected()
{
    // The combos and lists are passed by reference and must be bound before this is called.
    return importData.AddDrawings(*takeCombo, *celCombo, *sourceFileList, *newNumberList, pendingMessage, false);
}

void CutMoveFilesDlg::OnAddSelected()
{
    bool added = false;
    guarded(__LINE__, [&] { added = addSelected(); });
    if (added)
        UpdateControls();
    else
        ShowPendingMessageLater();
}

void CutMoveFilesDlg::OnAddAll()
{
    // Selecting every row first makes this the same operation as adding the selection, with the
    // same refusals.
    if (sourceFileList)
        sourceFileList->list()->selectAll();
    OnAddSelected();
}

void CutMoveFilesDlg::OnRemoveSelected()
{
    bool removed = false;
    guarded(__LINE__, [&] {
        removed = importData.RemoveDrawings(*takeCombo, *celCombo, *sourceFileList, *newNumberList, false);
    });
    // RemoveDrawings takes no message text, so a removal that did nothing ends silently.
    if (removed)
        UpdateControls();
}

void CutMoveFilesDlg::OnRemoveAll()
{
    if (newNumberList)
        newNumberList->list()->selectAll();
    OnRemoveSelected();
}

void CutMoveFilesDlg::OnAddMissing()
{
    bool added = false;
    guarded(__LINE__, [&] {
        // Empty or non-numeric text gives 0, as does a missing field, and the count is passed on
        // as it is.
        const int k = missingCountEdit ? missingCountEdit->edit()->text().toInt() : 0;
        added = importData.AddMissingNumbers(*takeCombo, *celCombo, *newNumberList, k, pendingMessage, false);
    });
    if (added)
        UpdateControls();
    else
        ShowPendingMessageLater();
}

void CutMoveFilesDlg::SetLetterFlag(bool on)
{
    bool acted = false;
    guarded(__LINE__,
            [&] { acted = importData.SetSelectedEntryFlags(*celCombo, *newNumberList, on, ImportFlagLetter); });
    if (acted)
        UpdateControls();
}

void CutMoveFilesDlg::ShowPendingMessageLater()
{
    if (!pendingMessage.isEmpty())
        SetTimer(messageTimer, 10);
}

void CutMoveFilesDlg::ClampMissingCount()
{
    if (!missingCountEdit)
        return;
    QLineEdit* edit = missingCountEdit->edit();
    const int value = edit->text().toInt();
    // Values from 1 to 100 are left as typed; empty text or 0 becomes 1, and 250 becomes 100. If
    // setText below reports another change, the value is then in range and the second call ends
    // here.
    if (value >= 1 && value <= missingMax)
        return;
    edit->setText(QString::number(value < 1 ? 1 : missingMax));
    // With the corrected number selected, the next digit typed replaces it instead of being
    // appended.
    edit->selectAll();
}

void CutMoveFilesDlg::OnTimer(UINT_PTR id)
{
    // Nothing while the frame routes a command; the timer stays.
    if (MainFrame::routingCommand)
        return;
    if (id != messageTimer) {
        UiDialog::OnTimer(id);
        return;
    }
    // Stopped before the box opens, since the timer would otherwise keep firing while the box runs
    // its own event loop.
    KillTimer(messageTimer);
    if (pendingMessage.isEmpty())
        return;
    // Copied and cleared before the box is shown, so a message set while it is open is not wiped
    // afterwards.
    const QString text = pendingMessage;
    pendingMessage.clear();
    ShowMessageBox(text, MB_OK);
}

bool CutMoveFilesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case addSelectedId: OnAddSelected(); return true;
        case removeSelectedId: OnRemoveSelected(); return true;
        case addMissingId: OnAddMissing(); return true;
        case addAllId: OnAddAll(); return true;
        case removeAllId: OnRemoveAll(); return true;
        case letterId: SetLetterFlag(letterCheck && letterCheck->GetCheck() == 1); return true;
        case selectAllId:
        case clearId:
            if (sourceFileList) {
                if (id == selectAllId)
                    sourceFileList->list()->selectAll();
                else
                    sourceFileList->list()->clearSelection();
            }
            UpdateControls();
            return true;
        case prefixId:
        case prefixId + 1:
        case prefixId + 2:
            // The three radio ids are consecutive, so the distance from the first is the stored
            // value: prefixId + 2 stores 2. The setting changes at once, without waiting for OK,
            // and Cancel does not put it back.
            Property::theProp.mainSection.fileNamePrefixCase.set(std::int32_t(id - prefixId));
            UpdateExample();
            return true;
        case IDC_HELP_BUTTON: ShowCutDialogHelp(); return true;
        default: break;
        }
    }
    if (code == EN_CHANGE && id == missingId) {
        ClampMissingCount();
        return true;
    }
    if (code == CBN_SELCHANGE && id == celId) {
        // The rows carry entry indexes of the cel chosen before, so they are removed before the
        // lists are refreshed for the new one.
        newNumberList->list()->clear();
        RefreshLists();
        return true;
    }
    if (code == LBN_SELCHANGE && (id == sourcesId || id == numbersId)) {
        guarded(__LINE__, [&] {
            // The list whose selection changed last decides the path, so one preview serves both
            // lists.
            previewPath = id == sourcesId ? importData.GetSelectedDrawingPath(*sourceFileList).path
                                          : importData.GetSelectedNumberPath(*celCombo, *newNumberList);
        });
        UpdatePreview();
        // Chosen source files go in at one place: the new numbers keep one
        // row selected, which the add buttons ask for.
        if (id == sourcesId && sourceFileList->GetSelCount() > 0)
            guarded(__LINE__, [&] { ImportData::ToggleListSelection(*newNumberList); });
        // Runs after the new numbers' selection may have changed above, because the button states
        // are worked out from both lists.
        UpdateControls();
        return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

bool CutMoveFilesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == namesId && celNameList) {
        const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Changes made while the list is being filled are ignored, and so are those that leave the
        // check box alone, such as a plain selection. Ticking a box moves the masked state from
        // 0x1000 to 0x2000, which differs and passes.
        if (!celNameList->filling && hdr->code == LVN_ITEMCHANGED &&
            (info->uOldState & LVIS_STATEIMAGEMASK) != (info->uNewState & LVIS_STATEIMAGEMASK)) {
            const int row = info->iItem;
            if (row >= 0 && std::size_t(celNameList->GetItemData(row)) < nameRows_.size()) {
                SetCelNameChecked(nameRows_[std::size_t(celNameList->GetItemData(row))],
                                  (info->uNewState & LVIS_STATEIMAGEMASK) == checkedState);
                if (result)
                    *result = 1;
            }
        }
        // Notifications of the name list end here even when nothing was done with them; those of
        // other controls go to the base class.
        return true;
    }
    return UiDialog::OnNotify(wParam, lParam, result);
}

void CutMoveFilesDlg::OnOK()
{
    // Any row left in the source list keeps the dialog open, and this is tested before the check
    // for entries, so its message comes first.
    if (sourceFileList && sourceFileList->GetCount() > 0) {
        ShowMessageBox(IDS_CUT_SOURCE_FILES_LEFT, MB_OK);
        return;
    }
    const bool any = std::any_of(importData.data.cells.begin(), importData.data.cells.end(),
                                 [](const ImportCell& c) { return !c.entries.empty(); });
    if (!any) {
        ShowMessageBox(IDS_CUT_CHECK_TARGET_CELS, MB_OK);
        return;
    }
    EndDialog(IDOK);
}

void CutMoveFilesDlg::OnCancel()
{
    if (ConfirmCutDialogCancel())
        EndDialog(IDCANCEL);
}

bool CutMoveFilesDlg::GetMovePlan(MovePlan& plan) const
{
    // Emptied first, so a false result for lack of cells does not leave entries of an earlier plan
    // with the caller.
    plan.clear();
    if (importData.data.cells.empty())
        return false;
    return importData.data.BuildRenameMap(plan);
}

} // namespace Kestrova
