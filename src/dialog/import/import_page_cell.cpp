/*
 * Runs the wizard page on which the user builds the cut's list of cells, by typing names, taking
 * the folder names of unplaced drawings or restoring the default set. Commands arrive in
 * OnCommand; those that change the cells alter the shared import data and then refill both lists,
 * reload the name edit and set the buttons last, because the buttons depend on all of these.
 * celName holds the cleaned form of the edit's text, and the example, the buttons and the add and
 * rename commands work from it. OnInitDialog binds the controls once, and until then commands go
 * straight to the base class.
 */
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/import_preview_hook.h"
#include "dialog/import/import_wizard.h"

#include "afx/dlg/controls.h"
#include "common/error/control_command_ladder.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"
#include "resource_ids.h"

#include <QLineEdit>

namespace Kestrova {

namespace {

constexpr UINT nameEditId = IDC_EDIT_1, exampleId = IDC_EDIT_2, folderListId = IDC_LIST_1, cellListId = IDC_LIST_2;
// These ids must stay consecutive: OnInitDialog adds the stored prefix case (0, 1 or 2) to asIsId
// to find the button, and OnCommand subtracts asIsId to get the case back.
constexpr UINT asIsId = IDC_RADIO_1, lowerId = IDC_RADIO_2, upperId = IDC_RADIO_3;
constexpr UINT addId = IDC_ACTION_1, renameId = IDC_ACTION_2, addFoldersId = IDC_ACTION_3, deleteId = IDC_ACTION_4,
               restoreId = IDC_ACTION_5, saveId = IDC_ACTION_6;
constexpr const char* kSource = "src\\dialog\\import\\importpagecell";

ErrorSite site(int line) { return ErrorSite{kSource, line, QString(), QString()}; }

const QString& invalidChars() { return Property::theProp.mainSection.cellNameInvalidChars.get(); }

bool holdsInvalid(const QString& name)
{
    for (QChar c : name)
        if (invalidChars().contains(c))
            return true;
    return false;
}

} // namespace

CImportPageCell::CImportPageCell(ImportData& data, ImportPreview& previewWindow)
    : CPropertyPage(IDD_IMPORT_PAGE_CELL), importData(data), preview(previewWindow)
{
}

// A name that chkDeviceName reports is dropped whole; otherwise only the invalid characters go and
// the rest closes up. If ':' is invalid, "A:1" becomes "A1". An empty result means there is no
// usable name.
QString CImportPageCell::CleanCellName(const QString& typed)
{
    if (File::chkDeviceName(typed))
        return QString();
    QString name;
    for (QChar c : typed)
        if (!invalidChars().contains(c))
            name += c;
    return name;
}

bool CImportPageCell::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (bound_)
        return true;
    RunInErrorLadderBox(site(__LINE__), [&] {
        nameEdit = item<CEdit>(nameEditId);
        exampleEdit = item<CEdit>(exampleId);
        folderList = item<CListBox>(folderListId);
        cellList = item<CListBox>(cellListId);
        // UpdateCelButtons passes these buttons on by index, so the order here must match the
        // order of its arguments.
        const UINT ids[6] = {addId, renameId, addFoldersId, deleteId, restoreId, saveId};
        for (int i = 0; i < 6; ++i)
            buttons[i] = item<CButton>(ids[i]);
        setButtonsDialogFont(*this, {addId, renameId, addFoldersId, deleteId, restoreId, saveId});
        const std::int32_t prefixCase = Property::theProp.mainSection.fileNamePrefixCase.get();
        // A stored value outside 0 to 2 ticks no button, and UpdateExample then leaves the case
        // alone.
        if (prefixCase >= 0 && prefixCase <= 2)
            CheckDlgButton(asIsId + UINT(prefixCase), BST_CHECKED);
        // Set last: if a step above throws, bound_ stays false and OnCommand never reaches the
        // unset control pointers.
        bound_ = true;
    });
    return true;
}

void CImportPageCell::CollectFolderNames()
{
    folderNames.clear();
    for (const ImportFileRef& f : importData.data.unplacedFiles) {
        // The candidate is the folder directly holding the file: "scan/A/A001.png" gives "A". Many
        // files in one folder still give one entry, since the names go into a set.
        const QString name = f.path.parent_path().stem().toQString();
        // A folder name with an invalid character is skipped, not cleaned as a typed name would
        // be.
        if (!name.isEmpty() && !holdsInvalid(name) && !File::chkDeviceName(name))
            folderNames.insert(name);
    }
}

void CImportPageCell::fillCelList(const std::set<std::int32_t>& select) { importData.FillCellList(*cellList, select); }

void CImportPageCell::fillFolderNameList(const std::set<QString>& select)
{
    importData.FillEntryList(*folderList, folderNames, select);
}

void CImportPageCell::UpdateCelButtons()
{
    importData.EnableCellButtons(*buttons[0], *buttons[1], *buttons[2], *buttons[3], *buttons[4], *buttons[5],
                                 *folderList, *cellList, celName);
}

void CImportPageCell::UpdateExample()
{
    QString text;
    if (!celName.isEmpty()) {
        // The case change covers the whole example, extension included: "a" with prefix case 2 is
        // shown as "A001.PNG".
        text = celName + QStringLiteral("001.png");
        const std::int32_t prefixCase = Property::theProp.mainSection.fileNamePrefixCase.get();
        if (prefixCase == 1)
            text = String::lower(text);
        else if (prefixCase == 2)
            text = String::upper(text);
    }
    exampleEdit->edit()->setText(text);
}

void CImportPageCell::OnCelNameChanged()
{
    celName = CleanCellName(nameEdit->edit()->text());
    UpdateExample();
    UpdateCelButtons();
}

void CImportPageCell::LoadSelectedCelName()
{
    QString name;
    importData.GetSelectedCellName(name, *cellList);
    // The edit tells the page through its change notice only when typed.
    nameEdit->edit()->setText(name);
    // So celName and the example are brought up to date by hand here. The buttons are not, and
    // every caller refreshes them afterwards.
    celName = CleanCellName(name);
    UpdateExample();
}

// A negative index means that no cell was added or renamed, and the page stays as it is. Otherwise
// the cell list is filled first, because LoadSelectedCelName reads its selection.
void CImportPageCell::AfterCelChange(std::int32_t cell)
{
    if (cell < 0)
        return;
    fillCelList({cell});
    LoadSelectedCelName();
    fillFolderNameList({});
    UpdateCelButtons();
}

void CImportPageCell::AfterCelsAdded(const std::set<std::int32_t>& cells)
{
    if (cells.empty())
        return;
    fillCelList(cells);
    LoadSelectedCelName();
    fillFolderNameList({});
    UpdateCelButtons();
}

// The names returned by the removal become the selection of the folder list, from which
// OnAddFromFolders can take them again.
void CImportPageCell::AfterCelsRemoved(const std::set<QString>& names)
{
    if (names.empty())
        return;
    fillCelList({});
    LoadSelectedCelName();
    fillFolderNameList(names);
    UpdateCelButtons();
}

void CImportPageCell::RefreshAll()
{
    fillCelList({});
    fillFolderNameList({});
    LoadSelectedCelName();
    UpdateCelButtons();
}

void CImportPageCell::OnPrefixCase(std::int32_t prefixCase)
{
    // Stored before the example is redrawn, because UpdateExample reads the case back from the
    // settings.
    Property::theProp.mainSection.fileNamePrefixCase.set(prefixCase);
    UpdateExample();
}

void CImportPageCell::OnAddCel() { AfterCelChange(importData.data.AddCell(celName)); }

void CImportPageCell::OnRenameCel()
{
    const std::int32_t cell = importData.GetSelectedCellIndex(*cellList);
    // With no cell selected, -1 is passed on and AfterCelChange does nothing.
    AfterCelChange(cell < 0 ? -1 : importData.data.RenameCell(cell, celName));
}

void CImportPageCell::OnAddFromFolders() { AfterCelsAdded(importData.AddCellsFromList(*folderList)); }

void CImportPageCell::OnDeleteCels() { AfterCelsRemoved(importData.RemoveSelectedCells(*cellList)); }

void CImportPageCell::OnRestoreDefaults()
{
    if (ShowMessageBox(IDS_IMPORT_CEL_LIST_RESTORE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    importData.data.FillDefaultCells();
    RefreshAll();
}

void CImportPageCell::OnSaveDefaults()
{
    if (ShowMessageBox(IDS_IMPORT_CEL_LIST_SAVE_DEFAULTS, MB_YESNO | MB_ICONQUESTION) == IDYES)
        importData.data.SaveCellsAsDefault();
}

bool CImportPageCell::PreTranslateMessage(MSG* msg)
{
    // A typed invalid character is swallowed before the edit sees it. Pasted text does not arrive
    // as one WM_CHAR per character, so CleanCellName still has to filter the edit's text.
    if (msg->message == WM_CHAR && nameEdit && msg->hwnd == nameEdit->m_hWnd &&
        invalidChars().contains(QChar(char16_t(msg->wParam)))) {
        nameEdit->ShowBalloonTip(LoadStringToWstr(IDS_IMPORT_CEL_CHARS_TITLE),
                                 LoadStringToWstr(IDS_IMPORT_CEL_CHARS_TEXT) + invalidChars(), TTI_ERROR);
        return true;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

bool CImportPageCell::OnSetActive()
{
    if (!importData.data.showCellsPage)
        return false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The set is rebuilt from the files still unplaced at this moment, and must be ready
        // before RefreshAll fills the folder list from it.
        CollectFolderNames();
        RefreshAll();
        if (preview.IsVisible())
            preview.SetVisible(false);
        setWizardButtons(sheet(), SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
    });
    return CPropertyPage::OnSetActive();
}

LRESULT CImportPageCell::OnWizardNext()
{
    LRESULT result = 0;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (importData.data.cells.empty()) {
            ShowMessageBox(IDS_IMPORT_CEL_LIST_EMPTY, MB_OK | MB_ICONWARNING);
            // A result of -1 keeps the wizard on this page; the base class is asked only when
            // there is at least one cell.
            result = -1;
        }
    });
    return result < 0 ? result : CPropertyPage::OnWizardNext();
}

bool CImportPageCell::OnQueryCancel() { return AskCloseImportWizard(); }

bool CImportPageCell::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<CImportPageCell>;
    static constexpr Row rows[] = {
        {EN_CHANGE, nameEditId, [](auto& page, UINT) { page.OnCelNameChanged(); }},
        {LBN_SELCHANGE, folderListId, [](auto& page, UINT) { page.UpdateCelButtons(); }},
        {LBN_SELCHANGE, cellListId,
         [](auto& page, UINT) {
             page.LoadSelectedCelName();
             page.UpdateCelButtons();
         }},
        {BN_CLICKED, asIsId, upperId, [](auto& page, UINT id) { page.OnPrefixCase(std::int32_t(id - asIsId)); }},
        {BN_CLICKED, addId, [](auto& page, UINT) { page.OnAddCel(); }},
        {BN_CLICKED, renameId, [](auto& page, UINT) { page.OnRenameCel(); }},
        {BN_CLICKED, addFoldersId, [](auto& page, UINT) { page.OnAddFromFolders(); }},
        {BN_CLICKED, deleteId, [](auto& page, UINT) { page.OnDeleteCels(); }},
        {BN_CLICKED, restoreId, [](auto& page, UINT) { page.OnRestoreDefaults(); }},
        {BN_CLICKED, saveId, [](auto& page, UINT) { page.OnSaveDefaults(); }},
    };
    // bound_ is tested first because the rows use the control pointers. A command that no row
    // handles goes on to the base class.
    return (bound_ && runControlCommand(site(__LINE__), *this, rows, commandId(wParam), commandCode(wParam))) ||
           CPropertyPage::OnCommand(wParam, lParam);
}

} // namespace Kestrova
