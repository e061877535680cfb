// common's dialog bases on the class library's: UiDialog (CDialog, on
// QDialog) built with a template id and a parent, UiPropertySheet
// (CPropertySheet), and the data exchange of wide strings and paths
// (DDX_Text), which the class library's own forms do not know.
#pragma once

#include "afx/dlg/data_exchange.h"
#include "afx/dlg/property_sheet.h"
#include "common/fos/wpath.h"

#include <string>

namespace Kestrova {

class UiDialog : public CDialog {
public:
    UiDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    UiDialog(const Resources::DialogTemplate& dialogTemplate, CWnd* parent) : CDialog(dialogTemplate, parent) {}
};

class UiPropertySheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
};

} // namespace Kestrova

void DDX_Text(CDataExchange* dx, UINT id, std::wstring& value);
void DDX_Text(CDataExchange* dx, UINT id, Kestrova::fos::wpath_class& value);
