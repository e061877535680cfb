// The convert wizard's second and third pages. ConvertPageCheckWrite (template
// IDD_CONVERT_PAGE_CHECK) lists the plan's outputs that exist already and lets
// the run go on only once "overwrite all" is ticked; it skips itself when none
// exists. The tick is cleared whenever the rows' kinds changed in number or
// value since the page last filled them. ConvertPageLast (template
// IDD_CONVERT_PAGE_LAST) chooses what happens to an image without any of the
// run's colours, and its Finish hands the first page's previews over.
#pragma once

#include "dialog/convert/convert_data_ctrl.h"

#include "afx/dlg/property_sheet.h"
#include "resource_ids.h"

#include <memory>
#include <vector>

namespace Kestrova {

class ConvertPageNew;

class ConvertPageCheckWrite : public CPropertyPage {
public:
    static constexpr UINT templateId = IDD_CONVERT_PAGE_CHECK;
    static constexpr UINT previewTimer = 33;

    // extract: the caption of the extract form.
    ConvertPageCheckWrite(ConvertData* data, bool extract);
    ~ConvertPageCheckWrite() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    LRESULT OnWizardNext() override;
    void OnTimer(UINT_PTR id) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void RefreshList();
    void UpdateRadios();
    void UpdatePreview();

    ConvertData* data;
    int overwriteConfirmed = 0;
    std::vector<std::uint32_t> rowKinds;
    ListCtrl* list = nullptr;
    CButton* lineRadio = nullptr;
    CButton* paintRadio = nullptr;
    std::unique_ptr<D2DBmpWnd> preview;
    CEdit* pathEdit = nullptr;
    ConvertDataCtrl ctrl;
};

class ConvertPageLast : public CPropertyPage {
public:
    static constexpr UINT templateId = IDD_CONVERT_PAGE_LAST;

    ConvertPageLast(ConvertData* data, ConvertPageNew* firstPage, bool extract);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    bool OnWizardFinish() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    ConvertData* data;
    ConvertPageNew* firstPage;
    ConvertDataCtrl ctrl;
};

} // namespace Kestrova
