// DesitalizeRotateAndTrimmingDlg: the modal dialog of the filter tab's
// first correction, the rotation angle (hundredths of a degree, typed with
// two decimals) and the trimming rectangle. While open it shows the
// rotated, trimmed drawing in the wizard's preview and can take the
// rectangle from a selection drawn there; OK copies the values into the
// option record, Cancel copies nothing.
#pragma once

#include "common/property/import_section.h"
#include "common/ui/ui_dialog.h"

#include <cstdint>

namespace Kestrova {

class ImportPreviewDlg;
struct ImportOption;
class ViewBitmap;

class DesitalizeRotateAndTrimmingDlg : public UiDialog {
public:
    DesitalizeRotateAndTrimmingDlg(ImportOption& option, Property::ImportOptionSection& section,
                                   const ViewBitmap& sourceImage, ImportPreviewDlg& previewDlg, CWnd* parent);
    ~DesitalizeRotateAndTrimmingDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimer(UINT_PTR id) override;
    void UpdatePreview();
    void CopySelection();

    ImportOption& option;
    Property::ImportOptionSection& section;
    const ViewBitmap& sourceImage;
    ImportPreviewDlg& previewDlg;
    std::int32_t lock = 1;
    bool rotate = false;
    std::int32_t angle = 0;
    bool trim = false;
    std::int32_t trimX = 0, trimY = 0, trimW = 0, trimH = 0;

    static constexpr UINT_PTR refreshTimer = 101;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
};

} // namespace Kestrova
