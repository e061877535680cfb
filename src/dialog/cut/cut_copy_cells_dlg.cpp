/*
 * Offers the choice of the output take on top of the base cel dialog and keeps combo and tables in
 * step. The combo is filled from the tables at start and again when their newest take extension
 * differs from the one last shown. Each row carries its take number as item data, which is what a
 * selection hands back to the tables. A changed take has the new names tested again, and each
 * refusal selects its folder, shows its message and refills the name list.
 */
#include "dialog/cut/cut_copy_cells_dlg.h"

#include "afx/cmd/control_commands.h"
#include "common/error/ladder.h"

#include <QComboBox>

namespace Kestrova {

namespace {

constexpr const char* s_source = "src\\dialog\\cut\\CutCopyCellsDlg";
constexpr UINT takeId = 768;
constexpr UINT headings[3] = {7728, 7729, 7730};
constexpr UINT messages[5] = {7740, 7741, 7742, 7738, 7739};

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

} // namespace

CutCopyCellsDlg::CutCopyCellsDlg(CutPath* cutPath, CWnd* parent)
    : CutCellsDlg(5377, headings, messages, true, cutPath, parent)
{
    copyMode = true;
}

void CutCopyCellsDlg::DoDataExchange(CDataExchange* dx)
{
    CutCellsDlg::DoDataExchange(dx);
    // True means the combo is still to be looked up, so a repeated exchange returns here.
    if (!comboBound)
        return;
    comboBound = false;
    takeCombo = item<CComboBox>(takeId);
}

bool CutCopyCellsDlg::OnInitDialog()
{
    CutCellsDlg::OnInitDialog();
    guarded(__LINE__, [&] {
        // Rows 0 and 1 already in the combo supply the two names. They must be read before
        // FillTakeCombo, whose ResetContent removes them.
        if (compositeName.isEmpty() && takeCombo && takeCombo->GetCount() >= 2) {
            compositeName = takeCombo->combo()->itemText(0);
            retakeName = takeCombo->combo()->itemText(1);
        }
        if (compositeName.isEmpty())
            compositeName = QStringLiteral("Composite");
        if (retakeName.isEmpty())
            retakeName = QStringLiteral("Retake");
        FillTakeCombo();
    });
    return true;
}

void CutCopyCellsDlg::FillTakeCombo()
{
    if (!takeCombo)
        return;
    shownNewest_ = tables.newestTakeExtension;
    takeCombo->ResetContent();
    const auto items = tables.TakeItems(compositeName, retakeName);
    int chosen = -1;
    for (const auto& [text, take] : items) {
        const int row = takeCombo->AddString(text);
        takeCombo->SetItemData(row, std::uintptr_t(take));
        if (take == tables.OutputTake())
            chosen = row;
    }
    // When the tables' take is not among the items, the first one is chosen and stored in the
    // tables too, so both name the same take.
    if (chosen < 0 && !items.empty()) {
        chosen = 0;
        tables.SelectOutputTake(items.front().second);
    }
    if (chosen >= 0)
        takeCombo->SetCurSel(chosen);
}

void CutCopyCellsDlg::checkOutputTake()
{
    for (const CutCelTables::Refusal& refusal : tables.CheckOutputTake()) {
        SelectCelNameRow(refusal.folder);
        ShowRefusal(refusal);
        FillCelNameList();
    }
}

void CutCopyCellsDlg::OnTakeChanged()
{
    guarded(__LINE__, [&] {
        const int row = takeCombo ? takeCombo->GetCurSel() : -1;
        if (row < 0)
            return;
        if (tables.SelectOutputTake(int(takeCombo->GetItemData(row))))
            checkOutputTake();
    });
}

void CutCopyCellsDlg::OnCelNamesChanged()
{
    if (tables.newestTakeExtension == shownNewest_)
        return;
    guarded(__LINE__, [&] {
        FillTakeCombo();
        checkOutputTake();
    });
}

void CutCopyCellsDlg::SelectCelNameRow(const fos::wpath_class& folder)
{
    if (!celNameList)
        return;
    // Rows that do not match are deselected in the same pass, leaving only the refused folder's
    // row selected.
    for (int i = 0; i < celNameList->GetItemCount(); ++i)
        celNameList->SetItemState(i, FolderOfRow(i) == folder ? UINT(LVIS_SELECTED) : 0u, LVIS_SELECTED);
}

bool CutCopyCellsDlg::GetCopyPlan(MovePlan& plan) const
{
    bool any = false;
    guarded(__LINE__, [&] { any = tables.GetCopyPlan(plan); });
    return any;
}

bool CutCopyCellsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (commandId(wParam) == takeId && commandCode(wParam) == CBN_SELCHANGE) {
        OnTakeChanged();
        return true;
    }
    return CutCellsDlg::OnCommand(wParam, lParam);
}

} // namespace Kestrova
