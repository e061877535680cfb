/*
 * Common ground for dialogs that show cel folders, cel numbers and the targets of the selected
 * number. The data sits in tables; the Fill methods copy it into the lists and record in nameRows_
 * and numberRows_ which key each row stands for. Timers poll the tables for changes and refill,
 * while OnNotify carries ticks from the lists back into the tables. BindLists has to come first,
 * because the Fill methods do nothing while their list is null.
 */
#include "dialog/cut/cut_cel_list_dlg.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/cut/cut_dialog_controls.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr UINT namesId = IDC_LIST_1, numbersId = IDC_LIST_2, targetsId = IDC_LIST_3;
constexpr UINT checkedState = INDEXTOSTATEIMAGEMASK(2);

// The state image is held in its own bits of the item state, so a mere change of selection or
// focus leaves both masked values equal and is not taken for a tick.
bool checkChanged(const NMLISTVIEW& info)
{
    return (info.uOldState & LVIS_STATEIMAGEMASK) != (info.uNewState & LVIS_STATEIMAGEMASK);
}

// State image 2 is the ticked box and 1 the empty one, so a tick shows as a new state of 0x2000
// under the mask, and clearing it as 0x1000.
bool isChecked(const NMLISTVIEW& info) { return (info.uNewState & LVIS_STATEIMAGEMASK) == checkedState; }

} // namespace

CutCelListDlg::CutCelListDlg(UINT templateId, CutPath* cutPath, CutCelTables::Mode mode, const QString& arrowText,
                             const char* sourceName, CWnd* parent)
    : UiDialog(templateId, parent), cut(cutPath), tables(cutPath, mode, arrowText), sourceName_(sourceName)
{
}

CutCelListDlg::~CutCelListDlg() = default;

void CutCelListDlg::BindLists(bool nameHeader)
{
    celNameList = BindCutList(*this, namesId, nameHeader ? CutListView::ReportWithHeader : CutListView::Report, true);
    celNumberList = BindCutList(*this, numbersId, CutListView::List, true);
    targetList = BindCutList(*this, targetsId, CutListView::Report, false);
    preview = BindCutPreview(*this, previewOwner_);
}

void CutCelListDlg::restart(UINT_PTR id, UINT elapse)
{
    // Killing the timer first makes the full wait start again, so repeated requests end in a
    // single tick.
    KillTimer(id);
    SetTimer(id, elapse);
}

bool CutCelListDlg::RefreshCelNames()
{
    // Starts as false, so a refresh that does not get to its answer counts as no change and causes
    // no refill.
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.RefreshCelNames(); });
    return changed;
}

bool CutCelListDlg::RefreshCelNumbers()
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.RefreshCelNumbers(); });
    return changed;
}

void CutCelListDlg::FillCelNameList()
{
    if (!celNameList)
        return;
    guarded(__LINE__, [&] {
        // The selection is kept by folder: a first column may be the new
        // name, which edits change.
        const fos::wpath_class selected = FolderOfRow(celNameList->GetNextItem(-1, LVNI_SELECTED));
        // Cleared only after the selected folder has been read, since FolderOfRow looks it up in
        // nameRows_.
        nameRows_.clear();
        std::vector<ListRow> rows;
        for (const auto& [folder, entry] : tables.celNames) {
            // The row's data is the size before the push, which is the index its folder gets on
            // the next line: the first row carries 0 and its folder lands in nameRows_[0].
            // Swapping the two lines would put each row off by one.
            rows.push_back(ListRow{NameColumns(folder, entry), entry.checked, std::uint64_t(nameRows_.size()), true});
            nameRows_.push_back(folder);
        }
        celNameList->SetRows(rows, false);
        // Each row is traced back to its folder, so the selection returns even if the folder now
        // sits in another row. If the folder is gone, nothing is selected.
        for (int i = 0; i < celNameList->GetItemCount(); ++i)
            if (!selected.empty() && FolderOfRow(i) == selected)
                celNameList->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    });
    // The polling starts with the first fill and begins its 100 ms anew after each later one, so a
    // slow fill is not followed at once by another check.
    restart(namesTimer, 100);
}

void CutCelListDlg::FillCelNumberList()
{
    if (!celNumberList)
        return;
    guarded(__LINE__, [&] {
        numberRows_.clear();
        std::vector<ListRow> rows;
        for (const auto& [key, item] : tables.celNumbers) {
            rows.push_back(
                ListRow{{item.text}, !NumberChecks() || item.checked, std::uint64_t(numberRows_.size()), true});
            numberRows_.push_back(key);
        }
        celNumberList->SetRows(rows, true);
    });
    // An empty list needs no polling of its own. The names timer still refreshes the numbers when
    // the folders change.
    if (celNumberList->GetItemCount() == 0)
        KillTimer(numbersTimer);
    else
        restart(numbersTimer, 1000);
}

fos::wpath_class CutCelListDlg::FolderOfRow(int row) const
{
    if (!celNameList || row < 0 || row >= celNameList->GetItemCount())
        return {};
    // The row is resolved through its data rather than its position, so the lookup holds even if
    // the list orders its rows differently. A row or index out of range gives an empty path, which
    // callers take as no folder.
    const auto index = std::size_t(celNameList->GetItemData(row));
    return index < nameRows_.size() ? nameRows_[index] : fos::wpath_class();
}

const CelNumberItem* CutCelListDlg::ItemOfRow(int row) const
{
    if (!celNumberList || row < 0 || row >= celNumberList->GetItemCount())
        return nullptr;
    const auto index = std::size_t(celNumberList->GetItemData(row));
    if (index >= numberRows_.size())
        return nullptr;
    // The key is looked up afresh because the table may have been refreshed since the rows were
    // filled, and then the key can be gone. The pointer leads into the table, so do not keep it
    // across a refresh.
    const auto found = tables.celNumbers.find(numberRows_[index]);
    return found == tables.celNumbers.end() ? nullptr : &found->second;
}

void CutCelListDlg::FillTargetList()
{
    if (!targetList || !celNumberList || !cut)
        return;
    guarded(__LINE__,
            [&] { FillCutTargetList(*targetList, ItemOfRow(celNumberList->GetNextItem(-1, LVNI_SELECTED)), *cut); });
}

// Ticking a folder can change which numbers there are, so the numbers are reported as changed, but
// only if the table says that something did change.
void CutCelListDlg::SetCelNameChecked(const fos::wpath_class& folder, bool checked)
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.SetCelNameChecked(folder, checked); });
    if (changed)
        OnCelNumbersChanged();
}

void CutCelListDlg::OnTimer(UINT_PTR id)
{
    guarded(__LINE__, [&] {
        switch (id) {
        case namesTimer:
            // Names go first: the list is refilled with the new folders before the numbers, which
            // depend on them, are checked. If the names are unchanged, the numbers are left to
            // their own timer.
            if (RefreshCelNames()) {
                OnCelNamesChanged();
                FillCelNameList();
                if (RefreshCelNumbers())
                    OnCelNumbersChanged();
            }
            break;
        case numbersTimer:
            if (RefreshCelNumbers())
                OnCelNumbersChanged();
            break;
        case numberClickTimer:
        case targetClickTimer:
            // These two timers stand for a single click or key, so they stop themselves.
            // OnTargetChosen gets true when the number list was used and false for the target
            // list.
            KillTimer(id);
            OnTargetChosen(id == numberClickTimer);
            break;
        default: UiDialog::OnTimer(id); break;
        }
    });
}

bool CutCelListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (commandId(wParam) == IDC_HELP_BUTTON && commandCode(wParam) == BN_CLICKED) {
        ShowCutDialogHelp();
        return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

bool CutCelListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr)
        return UiDialog::OnNotify(wParam, lParam, result);
    // The cast fits LVN_ITEMCHANGED only; clicks and keys bring other structures. The code is
    // therefore tested before info is read.
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (hdr->idFrom == namesId && celNameList) {
        // Changes reported while the list is being filled come from the program and not the user,
        // so they are swallowed and do not reach the tables.
        if (celNameList->filling)
            return true;
        if (hdr->code == NM_CLICK) {
            OnCelNameClick();
        } else if (hdr->code == LVN_ITEMCHANGED && checkChanged(*info)) {
            const fos::wpath_class folder = FolderOfRow(info->iItem);
            if (!folder.empty())
                SetCelNameChecked(folder, isChecked(*info));
        }
        return true;
    }
    if (hdr->idFrom == numbersId && celNumberList) {
        if (celNumberList->filling)
            return true;
        if (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN) {
            // The key notification precedes the move of the selection, so the choice is handled a
            // moment later, when the new row can be read.
            restart(numberClickTimer, 5);
        } else if (hdr->code == LVN_ITEMCHANGED && NumberChecks() && checkChanged(*info)) {
            const int row = info->iItem;
            // The row's data is checked against numberRows_ before it is used as an index, so a
            // row without a recorded key is ignored.
            if (row >= 0 && std::size_t(celNumberList->GetItemData(row)) < numberRows_.size())
                tables.SetCelNumberChecked(numberRows_[std::size_t(celNumberList->GetItemData(row))], isChecked(*info));
        }
        return true;
    }
    if (hdr->idFrom == targetsId && targetList) {
        if (!targetList->filling && (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN))
            restart(targetClickTimer, 5);
        return true;
    }
    return UiDialog::OnNotify(wParam, lParam, result);
}

void CutCelListDlg::OnCancel()
{
    // The dialog closes only if the question is answered with yes; otherwise it stays open and its
    // timers go on.
    if (ConfirmCutDialogCancel())
        EndDialog(IDCANCEL);
}

} // namespace Kestrova
