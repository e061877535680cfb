// CutCopyCellsDlg: the modal dialog "セルの複製" (template IDD_CUT_COPY_CELLS). The
// base dialog in copy mode (every take listed, drawings with check boxes) plus
// the output take (combo IDC_COMBO_1): the newest take of the cut and every
// higher retake, take 0 only in a cut without retakes. A newer take appearing
// on disk refills the choices, keeps the user's choice while it is offered and
// tests the new names against it again. After OK, GetCopyPlan gives every
// checked drawing's files with their copies' paths.
#pragma once

#include "dialog/cut/cut_cells_dlg.h"

namespace Kestrova {

class CutCopyCellsDlg : public CutCellsDlg {
public:
    CutCopyCellsDlg(CutPath* cut, CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

    void FillTakeCombo();
    void OnTakeChanged();
    void SelectCelNameRow(const fos::wpath_class& folder);
    bool GetCopyPlan(MovePlan& plan) const;

    bool comboBound = true;
    CComboBox* takeCombo = nullptr;
    QString compositeName;
    QString retakeName;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCelNamesChanged() override;

private:
    // Empties the new names the output take makes collide, with the reasons.
    void checkOutputTake();
    QString shownNewest_;
};

} // namespace Kestrova
