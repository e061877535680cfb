#include "dialog/cut/cut_remove_files_dlg.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/strings/text.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/cut/cut_dialog_controls.h"

#include <QAbstractItemView>
#include <QStyle>

namespace Kestrova {

namespace {

constexpr const char* s_source = "src\\dialog\\cut\\CutRemoveFilesDlg";
constexpr UINT namesId = 1024, numbersId = 1025, targetsId = 1026, helpId = 57670;
constexpr UINT checkedState = INDEXTOSTATEIMAGEMASK(2);

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

bool checkChanged(const NMLISTVIEW& info)
{
    return (info.uOldState & LVIS_STATEIMAGEMASK) != (info.uNewState & LVIS_STATEIMAGEMASK);
}

} // namespace

CutRemoveFilesDlg::CutRemoveFilesDlg(CutPath* cutPath, CWnd* parent)
    : UiDialog(5379, parent), cut(cutPath), tables(cutPath, CutCelTables::Mode::Delete, QString())
{
}

CutRemoveFilesDlg::~CutRemoveFilesDlg() = default;

void CutRemoveFilesDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    if (!controlsBound)
        return;
    controlsBound = false;
    celNameList = BindCutList(*this, namesId, false, true);
    celNumberList = BindCutList(*this, numbersId, false, true);
    targetList = BindCutList(*this, targetsId, false, false);
    preview = BindCutPreview(*this, previewOwner_);
}

bool CutRemoveFilesDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    if (controlsBound)
        UpdateData(true);
    if (!celNameList || !celNumberList || !targetList || !preview)
        return true;
    RefreshCelNames();
    RefreshCelNumbers();
    guarded(__LINE__, [&] {
        const int scroll = celNameList->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (ListCtrl* list : {celNameList, celNumberList, targetList})
            list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER |
                                   (list == targetList ? 0u : UINT(LVS_EX_CHECKBOXES)));
        celNameList->InsertColumn(0, QString(), 0, celNameList->widget()->width() - scroll);
        celNumberList->InsertColumn(0, QString(), 0, celNumberList->widget()->width() - scroll);
        targetList->InsertColumn(0, QString(), 0, targetList->widget()->width());
    });
    FillCelNameList();
    if (celNameList->GetItemCount() > 0)
        celNameList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    FillCelNumberList();
    if (celNumberList->GetItemCount() > 0)
        celNumberList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    FillTargetList();
    UpdatePreview();
    return true;
}

void CutRemoveFilesDlg::restart(UINT_PTR id, UINT elapse)
{
    KillTimer(id);
    SetTimer(id, elapse);
}

bool CutRemoveFilesDlg::RefreshCelNames()
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.RefreshCelNames(); });
    return changed;
}

bool CutRemoveFilesDlg::RefreshCelNumbers()
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.RefreshCelNumbers(); });
    return changed;
}

void CutRemoveFilesDlg::FillCelNameList()
{
    if (!celNameList)
        return;
    guarded(__LINE__, [&] {
        nameRows_.clear();
        std::vector<ListRow> rows;
        for (const auto& [folder, entry] : tables.celNames) {
            rows.push_back(ListRow{{folder.toQString()}, entry.checked, std::uint64_t(nameRows_.size()), true});
            nameRows_.push_back(folder);
        }
        celNameList->SetRows(rows, true);
    });
    restart(namesTimer, 100);
}

void CutRemoveFilesDlg::FillCelNumberList()
{
    if (!celNumberList)
        return;
    guarded(__LINE__, [&] {
        numberRows_.clear();
        std::vector<ListRow> rows;
        for (const auto& [key, item] : tables.celNumbers) {
            rows.push_back(ListRow{{item.text}, item.checked, std::uint64_t(numberRows_.size()), true});
            numberRows_.push_back(key);
        }
        celNumberList->SetRows(rows, true);
    });
    if (celNumberList->GetItemCount() == 0)
        KillTimer(numbersTimer);
    else
        restart(numbersTimer, 1000);
}

void CutRemoveFilesDlg::FillTargetList()
{
    if (!targetList || !celNumberList || !cut)
        return;
    guarded(__LINE__, [&] {
        const CelNumberItem* item = nullptr;
        const int row = celNumberList->GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0 && std::size_t(celNumberList->GetItemData(row)) < numberRows_.size()) {
            const auto found = tables.celNumbers.find(numberRows_[std::size_t(celNumberList->GetItemData(row))]);
            if (found != tables.celNumbers.end())
                item = &found->second;
        }
        FillCutTargetList(*targetList, item, *cut);
    });
}

void CutRemoveFilesDlg::UpdatePreview()
{
    if (!targetList || !preview || targetList->GetSelectedCount() != 1)
        return;
    preview->widget()->setUpdatesEnabled(false);
    guarded(__LINE__, [&] { UpdateCutPreview(*targetList, *preview, false); });
    preview->widget()->setUpdatesEnabled(true);
    preview->Redraw();
}

void CutRemoveFilesDlg::SetCelNameChecked(const fos::wpath_class& folder, bool checked)
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.SetCelNameChecked(folder, checked); });
    if (changed)
        FillCelNumberList();
}

void CutRemoveFilesDlg::SetCelNumberChecked(const CutCelTables::NumberKey& key, bool checked)
{
    tables.SetCelNumberChecked(key, checked);
}

bool CutRemoveFilesDlg::GetCheckedFiles(std::set<fos::wpath_class>& files) const
{
    return tables.GetCheckedFiles(files);
}

void CutRemoveFilesDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case namesTimer:
        if (RefreshCelNames()) {
            FillCelNameList();
            if (RefreshCelNumbers())
                FillCelNumberList();
        }
        break;
    case numbersTimer:
        if (RefreshCelNumbers())
            FillCelNumberList();
        break;
    case numberClickTimer:
        KillTimer(numberClickTimer);
        FillTargetList();
        UpdatePreview();
        break;
    case targetClickTimer:
        KillTimer(targetClickTimer);
        UpdatePreview();
        break;
    default: break;
    }
}

bool CutRemoveFilesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (UINT(wParam & 0xFFFF) == helpId && (UINT(wParam >> 16) & 0xFFFF) == BN_CLICKED) {
        ShowCutDialogHelp();
        return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

bool CutRemoveFilesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr)
        return UiDialog::OnNotify(wParam, lParam, result);
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (hdr->idFrom == namesId && celNameList) {
        if (!celNameList->filling && hdr->code == LVN_ITEMCHANGED && checkChanged(*info)) {
            const int row = info->iItem;
            if (row >= 0 && std::size_t(celNameList->GetItemData(row)) < nameRows_.size())
                SetCelNameChecked(nameRows_[std::size_t(celNameList->GetItemData(row))],
                                  (info->uNewState & LVIS_STATEIMAGEMASK) == checkedState);
        }
        return true;
    }
    if (hdr->idFrom == numbersId && celNumberList) {
        if (celNumberList->filling)
            return true;
        if (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN) {
            restart(numberClickTimer, 5);
        } else if (hdr->code == LVN_ITEMCHANGED && checkChanged(*info)) {
            const int row = info->iItem;
            if (row >= 0 && std::size_t(celNumberList->GetItemData(row)) < numberRows_.size())
                SetCelNumberChecked(numberRows_[std::size_t(celNumberList->GetItemData(row))],
                                    (info->uNewState & LVIS_STATEIMAGEMASK) == checkedState);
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

void CutRemoveFilesDlg::OnOK()
{
    std::set<fos::wpath_class> files;
    if (GetCheckedFiles(files)) {
        EndDialog(IDOK);
        return;
    }
    ShowMessageBox(7696, MB_OK);
}

void CutRemoveFilesDlg::OnCancel()
{
    if (ConfirmCutDialogCancel())
        EndDialog(IDCANCEL);
}

} // namespace Kestrova
