/*
 * Puts the three pages together as one wizard and runs a whole conversion into other cels.
 * RunConvertToOtherCels collects the colours, shows the wizard and, after Finish, gives the first
 * page's image cache to the job dialog.
 */
#include "dialog/convert/convert_wizard.h"

#include "main/celvane_app.h"

#include "common/strings/string_table.h"
#include "resource_ids.h"

namespace Kestrova {

ConvertWizard::ConvertWizard(ConvertData* data, const ConvertTable::ReplaceMap& colors, CWnd* parent)
    : UiPropertySheet(LoadStringToWstr(IDS_REPLACE_OUTPUT_DESTINATION), parent), pageNew(data, colors),
      pageCheckWrite(data, false), pageLast(data, &pageNew, false)
{
    addPages();
}

ConvertWizard::ConvertWizard(ConvertData* data, const ConvertTable::ColorSet& colors, CWnd* parent)
    : UiPropertySheet(LoadStringToWstr(IDS_EXTRACT_OUTPUT_DESTINATION), parent), pageNew(data, colors),
      pageCheckWrite(data, true), pageLast(data, &pageNew, true)
{
    addPages();
}

ConvertWizard::~ConvertWizard() = default;

void ConvertWizard::addPages()
{
    // The pages are members of the wizard and are added by address, so the sheet must not outlive
    // them. The order of the calls is the order in which the user meets the pages.
    SetWizardMode();
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&pageNew);
    AddPage(&pageCheckWrite);
    AddPage(&pageLast);
}

bool RunConvertToOtherCels(ConvertData& data, CWnd* parent)
{
    if (data.kind != 1 && data.kind != 2)
        return false;
    // Done before the wizard is built, so the first page fills its lists from the pruned names.
    data.PruneOutputNames();
    const QString prefix = LoadStringToWstr(data.kind == 1 ? IDS_CONVERT_TAB_REPLACE : IDS_CONVERT_TAB_EXTRACT);
    if (data.kind == 1) {
        ConvertTable::ReplaceMap colors;
        data.table.GetReplaceMap(colors);
        ConvertWizard wizard(&data, colors, parent);
        // Any other result means the wizard was left without Finish: the options are not saved and
        // no job starts.
        if (wizard.DoModal() != ID_WIZFINISH)
            return false;
        theApp.SaveCutBuildOptions();
        // The job gets the cache inside the wizard's first page, whose destructor deletes the
        // bitmaps, so the wizard has to stay in scope until DoModal returns.
        ConvertMsgDlg job(prefix, wizard.pageNew.cache, colors, data);
        job.DoModal();
        return true;
    }
    ConvertTable::ColorSet colors;
    data.GetColorSet(colors);
    ConvertWizard wizard(&data, colors, parent);
    if (wizard.DoModal() != ID_WIZFINISH)
        return false;
    theApp.SaveCutBuildOptions();
    ConvertMsgDlg job(prefix, wizard.pageNew.cache, colors, data);
    job.DoModal();
    return true;
}

} // namespace Kestrova
