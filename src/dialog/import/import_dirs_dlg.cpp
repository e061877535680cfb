/*
 * Keeps a list of pending imports in entries and shows one list box row for each, tied to its
 * entry by item data that holds the index in entries. Adding and changing both run the import
 * wizard on a separate ImportData, which enters the list only when the wizard finishes with a
 * settings file chosen. Whatever moves entries to other indices must rebuild the rows, or their
 * item data would name the wrong entry. OnInitDialog fetches the control pointers first, and
 * commands reach the handlers only after that.
 */
#include "dialog/import/import_dirs_dlg.h"

#include "dialog/import/data/import_data.h"
#include "dialog/import/import_wizard.h"
#include "main/celvane_app.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/cut/cut_path.h"
#include "common/error/control_command_ladder.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "resource_ids.h"

#include <QDir>

namespace Kestrova {

namespace {

constexpr UINT listId = IDC_LIST_1, addId = IDC_BUTTON_1, deleteId = IDC_BUTTON_2, clearId = IDC_BUTTON_3,
               changeId = IDC_BUTTON_4;
constexpr const char* kSource = "src\\dialog\\import\\importdirsdlg";

ErrorSite site(int line) { return ErrorSite{kSource, line, QString(), QString()}; }

// A folder cut1 with the settings file a.ini reads "cut1 (a.ini)".
QString rowText(const ImportData& data)
{
    return data.data.dir().toQString() + QStringLiteral(" (") + data.data.settingsPath.filename().toQString() + u')';
}

} // namespace

ImportDirsDlg::ImportDirsDlg(CWnd* parent) : UiDialog(IDD_IMPORT_DIRS, parent) {}

ImportDirsDlg::~ImportDirsDlg() = default;

void ImportDirsDlg::DoDataExchange(CDataExchange*)
{
    // The control pointers are fetched only during initialisation; later exchanges have nothing to
    // do.
    if (!firstExchange_)
        return;
    list = item<CListBox>(listId);
    startButton = item<CButton>(IDOK);
    deleteButton = item<CButton>(deleteId);
    clearButton = item<CButton>(clearId);
    changeButton = item<CButton>(changeId);
}

bool ImportDirsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RunInErrorLadderBox(site(__LINE__), [&] {
        UpdateData(true);
        RefillList();
        UpdateButtons();
        // Cleared last, because OnCommand holds back the dialog's own handlers until then and they
        // use the control pointers without a null test.
        firstExchange_ = false;
    });
    return true;
}

void ImportDirsDlg::UpdateButtons()
{
    const int selected = list->GetSelCount();
    startButton->EnableWindow(list->GetCount() > 0);
    deleteButton->EnableWindow(selected > 0);
    clearButton->EnableWindow(selected > 0);
    changeButton->EnableWindow(selected == 1);
}

void ImportDirsDlg::RefillList()
{
    // The selection is remembered by entry index before the rows are dropped, so it returns to the
    // same entries even if rows land in another order. This holds only while the indices in the
    // old rows still fit entries.
    std::set<std::uintptr_t> selected;
    for (int row = 0; row < list->GetCount(); ++row)
        if (list->GetSel(row) > 0)
            selected.insert(list->GetItemData(row));
    list->ResetContent();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = list->AddString(rowText(*entries[i]));
        if (row < 0)
            continue;
        list->SetItemData(row, i);
        if (selected.count(i))
            list->SetSel(row, true);
    }
}

void ImportDirsDlg::selectOnly(int row)
{
    // Row -1 addresses all rows of a multiple selection list, so this clears the whole selection.
    // A negative argument to selectOnly then leaves nothing selected.
    list->SetSel(-1, false);
    if (row >= 0) {
        list->SetSel(row, true);
        list->SetCaretIndex(row);
    }
    UpdateButtons();
}

std::set<fos::wpath_class> ImportDirsDlg::QueuedFiles(const fos::wpath_class& cutFolder, const ImportData* except) const
{
    std::set<fos::wpath_class> files;
    for (const auto& e : entries)
        if (e.get() != except && e->data.dir() == cutFolder)
            files.insert(e->data.settingsPath);
    return files;
}

bool ImportDirsDlg::RunWizard(ImportData& data, const ImportData* except)
{
    ImportWizard wizard(data, this);
    // Must be set before DoModal, while the wizard has yet to run.
    wizard.pageIni.loadPanel.queued = QueuedFiles(data.data.dir(), except);
    return wizard.DoModal() != IDCANCEL && !data.data.settingsPath.empty();
}

// Takes ownership in every case: when an equal entry exists, the new data is destroyed on return
// and the old row is selected instead.
bool ImportDirsDlg::AddFinished(std::unique_ptr<ImportData> data)
{
    for (int row = 0; row < list->GetCount(); ++row) {
        const ImportData& e = *entries.at(list->GetItemData(row));
        if (e.data.dir() == data->data.dir() && e.data.settingsPath == data->data.settingsPath) {
            selectOnly(row);
            return true;
        }
    }
    const int row = list->AddString(rowText(*data));
    if (row < 0)
        return false;
    // The size before push_back is the index the new entry is about to get: with two entries the
    // row stores 2, and the entry then lands at index 2.
    list->SetItemData(row, entries.size());
    entries.push_back(std::move(data));
    selectOnly(row);
    return true;
}

void ImportDirsDlg::AddFolder(const fos::wpath_class& cutFolder)
{
    auto data = std::make_unique<ImportData>(cutFolder);
    if (RunWizard(*data, nullptr))
        AddFinished(std::move(data));
}

void ImportDirsDlg::OnAdd()
{
    auto& setting = Property::theProp.cutFolderDialog;
    fos::wpath_class folder = setting.folder.get();
    if (!Dialog::openFolder(folder, setting, LoadStringToWstr(IDS_IMPORT_CHOOSE_CUT), this))
        return;
    const fos::wpath_class cutFolder = CutPath::toCutDir(folder);
    if (cutFolder.empty())
        return;
    // A new, empty folder or a cut of the present layout has nothing to
    // convert.
    if (!CutPath::isCutRoot(cutFolder) && !QDir(cutFolder.toQString()).isEmpty()) {
        std::vector<fos::wpath_class> files;
        if (!theApp.UpgradeOldCut(cutFolder, files))
            return;
    }
    // The choice is remembered only after any upgrade has succeeded; cancelling or a failed
    // upgrade keeps the former folder.
    setting.folder.set(cutFolder);
    AddFolder(cutFolder);
}

void ImportDirsDlg::OnChange()
{
    if (list->GetSelCount() != 1)
        return;
    int row = -1;
    list->GetSelItems(1, &row);
    const std::size_t index = list->GetItemData(row);
    ImportData* old = entries.at(index).get();
    // The wizard works on a copy, so cancelling it leaves the listed entry as it was.
    auto copy = std::make_unique<ImportData>(*old);
    if (!RunWizard(*copy, old))
        return;
    // Destroys the old entry, so old must not be used from here on. The index stays the same,
    // which lets RefillList renew the row text and keep the selection.
    entries[index] = std::move(copy);
    RefillList();
}

void ImportDirsDlg::OnDeleteSelected()
{
    if (ShowMessageBox(IDS_DELETE_SELECTED_SETTINGS_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Survivors are moved out by row and close up the gaps: of entries 0, 1, 2 with 1 selected,
    // the former 2 becomes index 1.
    std::vector<std::unique_ptr<ImportData>> kept;
    for (int row = 0; row < list->GetCount(); ++row)
        if (list->GetSel(row) <= 0)
            kept.push_back(std::move(entries.at(list->GetItemData(row))));
    entries = std::move(kept);
    // The rows must go before RefillList reads the selection, as they still hold old indices. In
    // the example above, the deleted row's 1 would select the former entry 2.
    list->ResetContent();
    RefillList();
    UpdateButtons();
}

void ImportDirsDlg::OnClearAll()
{
    if (ShowMessageBox(IDS_DELETE_ALL_SETTINGS_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    entries.clear();
    list->ResetContent();
    UpdateButtons();
}

void ImportDirsDlg::OnCancel()
{
    if (ShowMessageBox(IDS_CANCEL_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES)
        UiDialog::OnCancel();
}

bool ImportDirsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<ImportDirsDlg>;
    static constexpr Row rows[] = {
        {LBN_SELCHANGE, listId, [](auto& dlg, UINT) { dlg.UpdateButtons(); }},
        {BN_CLICKED, addId, [](auto& dlg, UINT) { dlg.OnAdd(); }},
        {BN_CLICKED, deleteId, [](auto& dlg, UINT) { dlg.OnDeleteSelected(); }},
        {BN_CLICKED, clearId, [](auto& dlg, UINT) { dlg.OnClearAll(); }},
        {BN_CLICKED, changeId, [](auto& dlg, UINT) { dlg.OnChange(); }},
    };
    // Commands that arrive during initialisation, and those that no row of the table takes, go to
    // the base class.
    return (!firstExchange_ &&
            runControlCommand(site(__LINE__), *this, rows, commandId(wParam), commandCode(wParam))) ||
           UiDialog::OnCommand(wParam, lParam);
}

} // namespace Kestrova
