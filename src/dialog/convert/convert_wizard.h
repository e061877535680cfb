// ConvertWizard: the three-page wizard of a run into other cels (output
// cels, files to overwrite, start), on UiPropertySheet in wizard mode, in
// a replace form (a colour map) or an extract form (a colour set). After
// Finish the first page's converted previews go to the job.
//
// RunConvertToOtherCels is the whole run: the wizard, then, on Finish, the
// job dialog; true when the job ran.
#pragma once

#include "dialog/convert/convert_page_new.h"
#include "dialog/convert/convert_pages_check_last.h"

#include "common/ui/ui_dialog.h"

namespace Kestrova {

class ConvertWizard : public UiPropertySheet {
public:
    ConvertWizard(ConvertData* data, const ConvertTable::ReplaceMap& colors, CWnd* parent = nullptr);
    ConvertWizard(ConvertData* data, const ConvertTable::ColorSet& colors, CWnd* parent = nullptr);
    ~ConvertWizard() override;

    ConvertPageNew pageNew;
    ConvertPageCheckWrite pageCheckWrite;
    ConvertPageLast pageLast;

private:
    void addPages();
};

// Kind 1 replaces the checked pairs, kind 2 extracts the checked colours.
bool RunConvertToOtherCels(ConvertData& data, CWnd* parent = nullptr);

} // namespace Kestrova
