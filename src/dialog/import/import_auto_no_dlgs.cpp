/*
 * Fills list boxes with the files to number or with the outcome, and carries two radio choices
 * from the program settings to the dialog and back. The choices are read when the settings dialog
 * is constructed, pass through DoDataExchange in both directions and are stored only by OnOK, so
 * cancelling leaves the settings as they were. Both dialogs do their work inside an error ladder
 * call tagged with a source name.
 */
#include "dialog/import/import_auto_no_dlgs.h"

#include "common/error/ladder.h"
#include "common/property/main.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "resource_ids.h"

#include <QListWidget>

namespace Kestrova {

namespace {

constexpr UINT fileList = IDC_LIST_1;
constexpr UINT failedList = IDC_LIST_2;
constexpr UINT cellSourceRadio = IDC_RADIO_1;
constexpr UINT numberMethodRadio = IDC_RADIO_3;

ErrorSite site(const char* source, int line) { return ErrorSite{source, line, QString(), QString()}; }

constexpr const char* kSettingSource = "src\\dialog\\import\\importautonosetting";
constexpr const char* kMessageSource = "src\\dialog\\import\\importautonomessage";

} // namespace

// Keeps a reference to files, not a copy, so the caller's vector must outlive the dialog.
ImportAutoNoSetting::ImportAutoNoSetting(const std::vector<fos::wpath_class>& files, CWnd* parent)
    : UiDialog(IDD_IMPORT_AUTO_NO_SETTING, parent), targetFiles(files),
      cellSource(Property::theProp.mainSection.autoNumberCellSource.get()),
      numberMethod(Property::theProp.mainSection.autoNumberMethod.get())
{
}

void ImportAutoNoSetting::DoDataExchange(CDataExchange* dx)
{
    // The id names the first radio of its group, and the int is the zero-based position of the
    // checked one: 0 for the first, 1 for the next.
    DDX_Radio(dx, cellSourceRadio, cellSource);
    DDX_Radio(dx, numberMethodRadio, numberMethod);
}

bool ImportAutoNoSetting::OnInitDialog()
{
    bool result = true;
    RunInErrorLadderBox(site(kSettingSource, __LINE__), [&] {
        result = UiDialog::OnInitDialog();
        if (auto* list = item<CListBox>(fileList))
            for (const fos::wpath_class& path : targetFiles)
                list->AddString(path.toQString());
        UpdateData(false);
    });
    return result;
}

void ImportAutoNoSetting::OnOK()
{
    RunInErrorLadderBox(site(kSettingSource, __LINE__), [&] {
        // A failed exchange leaves the dialog open and the settings untouched.
        if (!UpdateData(true))
            return;
        // set() clamps: a group without a checked radio reads -1.
        Property::theProp.mainSection.autoNumberCellSource.set(cellSource);
        Property::theProp.mainSection.autoNumberMethod.set(numberMethod);
        EndDialog(IDOK);
    });
}

// Both lists are held by reference and read when the dialog opens, so they must live at least
// until then.
ImportAutoNoMessage::ImportAutoNoMessage(const QStringList& placed, const QStringList& failed, CWnd* parent)
    : UiDialog(IDD_IMPORT_AUTO_NO_MESSAGE, parent), placedLines(placed), failedLines(failed)
{
}

bool ImportAutoNoMessage::OnInitDialog()
{
    bool result = true;
    RunInErrorLadderBox(site(kMessageSource, __LINE__), [&] {
        result = UiDialog::OnInitDialog();
        if (auto* list = item<CListBox>(fileList))
            for (const QString& line : placedLines)
                list->AddString(line);
        if (auto* list = item<CListBox>(failedList))
            for (const QString& line : failedLines)
                list->AddString(line);
        UpdateData(false);
    });
    return result;
}

} // namespace Kestrova
