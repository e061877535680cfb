/*
 * Provides the wizard's choice of an import settings file: one panel composes the name of a new
 * file, a second lists the existing ones and can trash them, and a dialog asks for another name to
 * save under. The panels sit in a parent page and offer a path through GetNewPath or GetItemPath;
 * after a change they reload their own controls and the page's. In all three the first data
 * exchange fetches control pointers and moves no values. The panels work in the folder the import
 * data gives, the dialog in that of the path it was given.
 */
#include "dialog/import/import_page_ini.h"

#include "dialog/import/data/import_data.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "afx/dlg/property_sheet.h"
#include "afx/dlg/typed_char_filter.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <QLineEdit>
#include <QListWidget>

#include <cerrno>
#include <cstring>

namespace Kestrova {

namespace {

constexpr UINT sizeRadio = IDC_RADIO_1, widthId = IDC_EDIT_1, heightId = IDC_EDIT_2, descriptionId = IDC_EDIT_3,
               pathId = IDC_EDIT_4, statusId = IDC_EDIT_5;
constexpr UINT listId = IDC_LIST_1, deleteSelectedId = IDC_ACTION_1, deleteAllId = IDC_ACTION_2,
               drawingsCheck = IDC_CHECK_1, namesCheck = IDC_CHECK_2;
constexpr UINT partId = IDC_EDIT_1;

// The characters a typed description may not hold.
const QString& refusedDescriptionChars()
{
    static const QString chars = QStringLiteral(".:*?\"<>|/\\");
    return chars;
}

ErrorSite site(const char* source, int line) { return ErrorSite{source, line, QString(), QString()}; }
constexpr const char* kCreateSource = "src\\dialog\\import\\importpageinicreate";
constexpr const char* kLoadSource = "src\\dialog\\import\\importpageiniload";
constexpr const char* kSaveAsSource = "src\\dialog\\import\\importpageinisaveas";

// Rescan searches with this prefix, the save-as dialog puts it in front and StripPrefix cuts its
// length. FileNameFor spells it out in its own strings, so a new prefix must be changed there as
// well; otherwise new files would not be listed.
const QString settingsPrefix = QStringLiteral("Import");

// "削除中にエラーが発生しました。", above the files that stay.
constexpr unsigned idsDeleteFailed = 6004;

} // namespace

// ------------------------------------------------------------ new file

ImportPageIniCreate::ImportPageIniCreate(ImportData& data) : UiDialog(IDD_IMPORT_INI_CREATE, nullptr), importData(data)
{
}

namespace {

// A panel is a part of its page: Enter and Esc go on to the page, which
// hands them to the wizard, instead of closing the panel.
void passKeyToPage(CWnd* panel, UINT id)
{
    if (auto* page = dynamic_cast<CDialog*>(panel->GetParent()))
        page->keyCommand(id);
}

} // namespace

bool ImportPageIniCreate::Create(CWnd* parent) { return CDialog::CreateChild(IDD_IMPORT_INI_CREATE, parent); }

void ImportPageIniCreate::keyCommand(UINT id) { passKeyToPage(this, id); }

void ImportPageIniCreate::DoDataExchange(CDataExchange* dx)
{
    if (firstExchange) {
        widthEdit = item<CEdit>(widthId);
        heightEdit = item<CEdit>(heightId);
        return;
    }
    DDX_Radio(dx, sizeRadio, sizeClass);
    DDX_Text(dx, widthId, widthPercent);
    DDX_Text(dx, heightId, heightPercent);
    DDX_Text(dx, descriptionId, description);
    DDX_Text(dx, pathId, newPath);
    DDX_Text(dx, statusId, statusText);
}

bool ImportPageIniCreate::OnInitDialog()
{
    RunInErrorLadderBox(site(kCreateSource, __LINE__), [&] {
        UiDialog::OnInitDialog();
        // With the flag still set this only fetches the edits, which ApplySizeClass needs for the
        // read-only state. Then the flag goes down and the last exchange loads the presets into
        // the controls.
        UpdateData(true);
        firstExchange = false;
        ApplySizeClass();
        UpdateData(false);
        if (CEdit* edit = item<CEdit>(descriptionId))
            edit->edit()->installEventFilter(new TypedCharFilter(
                *this, [edit]() -> CWnd* { return edit; }, edit->edit()));
    });
    return true;
}

// Class 1 names the width, 2 the height, 3 both, and 0 neither. Class 3 with 150, 150 and "memo"
// gives "Import_w150_h150_memo.ini"; class 0 without a description gives "Import_std.ini". The
// description goes in unchecked, so the caller must have made it valid.
QString ImportPageIniCreate::FileNameFor(int sizeClass, int widthPercent, int heightPercent,
                                         const QString& validDescription)
{
    QString base;
    switch (sizeClass) {
    case 1: base = QStringLiteral("Import_w%1").arg(widthPercent); break;
    case 2: base = QStringLiteral("Import_h%1").arg(heightPercent); break;
    case 3: base = QStringLiteral("Import_w%1_h%2").arg(widthPercent).arg(heightPercent); break;
    default: base = QStringLiteral("Import_std"); break;
    }
    return validDescription.isEmpty() ? base + QStringLiteral(".ini")
                                      : base + u'_' + validDescription + QStringLiteral(".ini");
}

void ImportPageIniCreate::ApplySizeClass()
{
    static constexpr int presets[4][2] = {{100, 100}, {200, 100}, {100, 200}, {150, 150}};
    // No chosen radio button gives -1, which would read outside the table.
    if (sizeClass < 0 || sizeClass > 3)
        return;
    // The presets replace typed percentages. Class 1 then leaves only the width open to typing,
    // class 2 only the height, class 3 both and class 0 neither.
    widthPercent = presets[sizeClass][0];
    heightPercent = presets[sizeClass][1];
    if (widthEdit)
        widthEdit->SetReadOnly(sizeClass == 0 || sizeClass == 2);
    if (heightEdit)
        heightEdit->SetReadOnly(sizeClass == 0 || sizeClass == 1);
}

void ImportPageIniCreate::ComputeFileName()
{
    const QString valid = description.isEmpty() ? QString() : File::toValidFileName(description);
    newPath = importData.data.dir() / fos::wpath_class(FileNameFor(sizeClass, widthPercent, heightPercent, valid));
    // An existing file is reported before a changed description, so only the first shows when both
    // are true. newPath is set in all three cases.
    if (fos::exists(newPath))
        statusText = LoadStringToWstr(IDS_IMPORT_INI_EXISTS);
    else if (valid != description)
        statusText = LoadStringToWstr(IDS_IMPORT_INI_INVALID_MEMO);
    else
        statusText = LoadStringToWstr(IDS_IMPORT_INI_VALID);
}

// The parent page loads its controls too, so that what it shows can follow the panel; if the
// parent is no property page, only the panel is loaded.
void ImportPageIniCreate::exchangeWithPage()
{
    UpdateData(false);
    if (auto* page = dynamic_cast<CPropertyPage*>(GetParent()))
        page->UpdateData(false);
}

void ImportPageIniCreate::OnTextChanged()
{
    RunInErrorLadderBox(site(kCreateSource, __LINE__), [&] {
        UpdateData(true);
        ComputeFileName();
        exchangeWithPage();
    });
}

void ImportPageIniCreate::OnSizeClass()
{
    RunInErrorLadderBox(site(kCreateSource, __LINE__), [&] {
        // Taken before the exchange overwrites it: only a real change of class clears the
        // description. A click on the class already chosen keeps the description but puts the
        // preset percentages back.
        const int before = sizeClass;
        UpdateData(true);
        ApplySizeClass();
        if (sizeClass != before)
            description.clear();
        ComputeFileName();
        exchangeWithPage();
    });
}

// Unlike OnTextChanged this leaves the page's controls alone, so a call from the page does not
// reload the page.
void ImportPageIniCreate::UpdateFileName()
{
    RunInErrorLadderBox(site(kCreateSource, __LINE__), [&] {
        UpdateData(true);
        ComputeFileName();
        UpdateData(false);
    });
}

bool ImportPageIniCreate::GetNewPath(fos::wpath_class& path) const
{
    if (newPath.empty())
        return false;
    path = newPath;
    return true;
}

bool ImportPageIniCreate::PreTranslateMessage(MSG* msg)
{
    CEdit* edit = item<CEdit>(descriptionId);
    // Catches typed characters only. Text that comes in another way, such as by pasting, is dealt
    // with in ComputeFileName, which cleans it for the name.
    if (msg->message == WM_CHAR && edit && msg->hwnd == edit->m_hWnd &&
        refusedDescriptionChars().contains(QChar(char16_t(msg->wParam)))) {
        edit->ShowBalloonTip(LoadStringToWstr(IDS_IMPORT_INI_CHARS_TITLE),
                             LoadStringToWstr(IDS_IMPORT_INI_CHARS_TEXT) + refusedDescriptionChars(), TTI_ERROR);
        return true;
    }
    return UiDialog::PreTranslateMessage(msg);
}

bool ImportPageIniCreate::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<ImportPageIniCreate>;
    // The four radio buttons have consecutive ids, in the order of the size classes 0 to 3.
    static constexpr Row rows[] = {
        {BN_CLICKED, sizeRadio, sizeRadio + 3, [](auto& page, UINT) { page.OnSizeClass(); }},
        {EN_CHANGE, widthId, [](auto& page, UINT) { page.OnTextChanged(); }},
        {EN_CHANGE, heightId, [](auto& page, UINT) { page.OnTextChanged(); }},
        {EN_CHANGE, descriptionId, [](auto& page, UINT) { page.OnTextChanged(); }},
    };
    // While the flag is set the exchange moves no values, so a handler would work on members the
    // controls have not filled; such commands go to the base class.
    return (!firstExchange && runControlCommand(*this, rows, commandId(wParam), commandCode(wParam))) ||
           UiDialog::OnCommand(wParam, lParam);
}

// ------------------------------------------------------- existing files

ImportPageIniLoad::ImportPageIniLoad(ImportData& data) : UiDialog(IDD_IMPORT_INI_LOAD, nullptr), importData(data) {}

bool ImportPageIniLoad::Create(CWnd* parent) { return CDialog::CreateChild(IDD_IMPORT_INI_LOAD, parent); }

void ImportPageIniLoad::keyCommand(UINT id) { passKeyToPage(this, id); }

void ImportPageIniLoad::DoDataExchange(CDataExchange* dx)
{
    if (firstExchange) {
        list = item<CListBox>(listId);
        deleteSelectedButton = item<CButton>(deleteSelectedId);
        deleteAllButton = item<CButton>(deleteAllId);
        // Cleared here by the exchange itself, unlike in the new-file panel, so the second
        // exchange already moves the check boxes.
        firstExchange = false;
        return;
    }
    DDX_Check(dx, drawingsCheck, showDrawingsPage);
    DDX_Check(dx, namesCheck, showCellNamesPage);
}

bool ImportPageIniLoad::OnInitDialog()
{
    RunInErrorLadderBox(site(kLoadSource, __LINE__), [&] {
        UiDialog::OnInitDialog();
        showDrawingsPage = importData.data.showFilesPage;
        showCellNamesPage = importData.data.showCellsPage;
        // A list that takes the focus puts its caret on a row without
        // selecting it, yet the caret is what GetCurSel answers: the row is
        // selected then, so the file shown is the file the page takes.
        if (list)
            QObject::connect(list->list(), &QListWidget::currentRowChanged, list->list(), [this](int row) {
                // The row is -1 when no row is current, as after the list is emptied. A row
                // already selected is left alone, so it is not selected a second time.
                QListWidgetItem* item = row >= 0 && !rescanning_ ? list->list()->item(row) : nullptr;
                if (item && !item->isSelected())
                    list->SetCurSel(row);
            });
        Rescan();
        UpdateButtons();
        UpdateData(false);
        // The box is hidden but stays in the exchange, so showCellNamesPage keeps the value taken
        // from the import data.
        if (CWnd* box = GetDlgItem(namesCheck))
            box->ShowWindow(false);
    });
    return true;
}

void ImportPageIniLoad::Refresh()
{
    RunInErrorLadderBox(site(kLoadSource, __LINE__), [&] {
        UpdateData(true);
        Rescan();
        UpdateButtons();
        UpdateData(false);
    });
}

bool ImportPageIniLoad::GetItemPath(int index, fos::wpath_class& path) const
{
    if (!list || index < 0 || index >= list->GetCount())
        return false;
    const fos::wpath_class item(list->list()->item(index)->text());
    // The file may have gone since the list was filled. The path is then emptied, whereas a bad
    // index leaves it as it was; both give false.
    if (!fos::is_regular(item)) {
        path.clear();
        return false;
    }
    path = item;
    return true;
}

bool ImportPageIniLoad::GetAllPaths(std::vector<fos::wpath_class>& paths) const
{
    // Paths are appended without emptying the vector first, and rows whose file has gone are left
    // out; false means nothing was added.
    bool any = false;
    for (int row = 0; list && row < list->GetCount(); ++row) {
        fos::wpath_class path;
        if (GetItemPath(row, path)) {
            paths.push_back(path);
            any = true;
        }
    }
    return any;
}

void ImportPageIniLoad::Rescan()
{
    if (!list)
        return;
    const fos::wpath_class folder = importData.data.dir();
    if (folder.empty()) {
        rescanning_ = true;
        list->ResetContent();
        rescanning_ = false;
        return;
    }
    // The refill's own selection changes are no user's.
    const bool wasRescanning = rescanning_;
    // Both the row handler from OnInitDialog and the selection command test this flag and stay
    // quiet while the list is refilled.
    rescanning_ = true;
    fos::wpath_class keep;
    // The selected file is to stay selected, or the loaded one if no row is. If the selected file
    // has gone, GetItemPath leaves keep empty and no row is selected afterwards.
    if (list->GetCurSel() >= 0)
        GetItemPath(list->GetCurSel(), keep);
    else
        keep = importData.data.loadedPath;
    list->ResetContent();
    for (const char* ext : {".ini", ".dat"}) {
        File::PathSet found;
        File::findFile(found, folder / fos::wpath_class(settingsPrefix + u'*' + QLatin1String(ext)));
        for (const fos::wpath_class& path : found)
            if (!IsQueued(path))
                list->AddString(path.toQString());
    }
    // The list sorts its rows: the file to keep is found by its exact path
    // ("a.ini" after "A.ini" is another file).
    for (int row = 0; !keep.empty() && row < list->GetCount(); ++row)
        if (fos::wpath_class(list->list()->item(row)->text()) == keep) {
            list->SetCurSel(row);
            break;
        }
    // Put back, not simply cleared, so that a refill inside another one does not end the outer
    // one's silence.
    rescanning_ = wasRescanning;
}

void ImportPageIniLoad::UpdateButtons()
{
    // A changed folder is noticed here and refills the list first, because the button states below
    // come from its rows.
    if (!(listedFolder == importData.data.dir())) {
        listedFolder = importData.data.dir();
        Rescan();
    }
    if (!list)
        return;
    if (deleteSelectedButton)
        deleteSelectedButton->EnableWindow(list->GetCurSel() >= 0);
    list->EnableWindow(list->GetCount() > 0);
    if (deleteAllButton)
        deleteAllButton->EnableWindow(list->GetCount() > 0);
}

void ImportPageIniLoad::exchangeWithPage()
{
    UpdateData(false);
    if (auto* page = dynamic_cast<CPropertyPage*>(GetParent()))
        page->UpdateData(false);
}

void ImportPageIniLoad::OnSelChange()
{
    RunInErrorLadderBox(site(kLoadSource, __LINE__), [&] {
        UpdateData(true);
        UpdateButtons();
        exchangeWithPage();
    });
}

void ImportPageIniLoad::OnCheck()
{
    RunInErrorLadderBox(site(kLoadSource, __LINE__), [&] {
        UpdateData(true);
        exchangeWithPage();
    });
}

void ImportPageIniLoad::OnDeleteSelected()
{
    RunInErrorLadderBox(site(kLoadSource, __LINE__), [&] {
        UpdateData(true);
        fos::wpath_class path;
        // The path is looked up before the question, so nothing is asked without a selection or
        // for a file that has gone.
        if (list && GetItemPath(list->GetCurSel(), path) &&
            ShowMessageBox(LoadStringToWstr(IDS_IMPORT_INI_DELETE_ONE).replace(QStringLiteral("%1"), path.toQString()),
                           MB_YESNO) == IDYES)
            TrashFiles({path});
        exchangeWithPage();
    });
}

void ImportPageIniLoad::OnDeleteAll()
{
    RunInErrorLadderBox(site(kLoadSource, __LINE__), [&] {
        UpdateData(true);
        std::vector<fos::wpath_class> paths;
        if (GetAllPaths(paths) && ShowMessageBox(IDS_IMPORT_INI_DELETE_ALL, MB_YESNO) == IDYES)
            TrashFiles(paths);
        exchangeWithPage();
    });
}

void ImportPageIniLoad::TrashFiles(const std::vector<fos::wpath_class>& paths)
{
    QString refused;
    // A refused file does not stop the others; each refusal is collected with its system error
    // text and shown in one box at the end.
    for (const fos::wpath_class& path : paths)
        if (!File::goTrash(path, importData.data.bound(), this))
            refused += path.toQString() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)) + u'\n';
    // The list shows what is there now, also when only some files went.
    Rescan();
    UpdateButtons();
    if (!refused.isEmpty())
        ShowMessageBox(LoadStringToWstr(idsDeleteFailed) + QStringLiteral("\n\n") + refused, MB_OK | MB_ICONERROR);
}

bool ImportPageIniLoad::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<ImportPageIniLoad>;
    static constexpr Row rows[] = {
        {LBN_SELCHANGE, listId,
         [](auto& page, UINT) {
             if (!page.rescanning_)
                 page.OnSelChange();
         }},
        {BN_CLICKED, deleteSelectedId, [](auto& page, UINT) { page.OnDeleteSelected(); }},
        {BN_CLICKED, deleteAllId, [](auto& page, UINT) { page.OnDeleteAll(); }},
        {BN_CLICKED, drawingsCheck, [](auto& page, UINT) { page.OnCheck(); }},
        {BN_CLICKED, namesCheck, [](auto& page, UINT) { page.OnCheck(); }},
    };
    return runControlCommand(*this, rows, commandId(wParam), commandCode(wParam)) ||
           UiDialog::OnCommand(wParam, lParam);
}

// ------------------------------------------------------------- save as

ImportPageIniSaveAsDlg::ImportPageIniSaveAsDlg(const fos::wpath_class& given, CWnd* parent)
    : UiDialog(IDD_IMPORT_INI_SAVE_AS, parent), givenPath(given), initialPart(StripPrefix(given))
{
}

fos::wpath_class ImportPageIniSaveAsDlg::StripPrefix(const fos::wpath_class& path)
{
    // Cuts by length: "Import_w200.ini" gives "_w200", while a stem no longer than the prefix, as
    // in "Import.ini", gives an empty part.
    const QString stem = path.stem().toQString();
    return stem.size() > settingsPrefix.size() ? fos::wpath_class(stem.mid(settingsPrefix.size())) : fos::wpath_class();
}

void ImportPageIniSaveAsDlg::DoDataExchange(CDataExchange* /*dx*/)
{
    // Only the edit's pointer is fetched, once; its text is set and read directly, so UpdateData
    // moves nothing here.
    if (!firstExchange)
        return;
    edit = item<CEdit>(partId);
    firstExchange = false;
}

bool ImportPageIniSaveAsDlg::OnInitDialog()
{
    RunInErrorLadderBox(site(kSaveAsSource, __LINE__), [&] {
        UiDialog::OnInitDialog();
        if (edit)
            edit->edit()->setText(initialPart.toQString());
    });
    return true;
}

void ImportPageIniSaveAsDlg::OnOK()
{
    RunInErrorLadderBox(site(kSaveAsSource, __LINE__), [&] {
        const QString typed = edit ? edit->edit()->text() : QString();
        // An empty part is allowed and skips the character check below: it gives "Import.ini".
        const QString newName = settingsPrefix + typed + QStringLiteral(".ini");
        // The typed part becomes part of a file name in the settings'
        // folder: no separator, nothing the file name rules would change.
        if (!typed.isEmpty() &&
            (typed.contains(u'/') || typed.contains(u'\\') || File::toValidFileName(newName) != newName)) {
            ShowMessageBox(LoadStringToWstr(IDS_IMPORT_INI_CHARS_TEXT) + File::fileNameInvalidChars(), MB_OK);
            return;
        }
        // The new file goes next to the given one; a path without a parent falls back to its drive
        // part.
        fos::wpath_class folder = givenPath.parent_path();
        if (folder.empty())
            folder = givenPath.drv_path();
        const fos::wpath_class newPath = folder / fos::wpath_class(newName);
        // Names are compared exactly: on this file system a part in other
        // letter case names another file, which must not be overwritten.
        if (typed != initialPart.toQString() && fos::exists(newPath)) {
            ShowMessageBox(newName + u'\n' + LoadStringToWstr(IDS_IMPORT_INI_NAME_EXISTS), MB_OK);
            return;
        }
        resultPath = newPath;
        EndDialog(IDOK);
    });
}

void ImportPageIniSaveAsDlg::OnCancel()
{
    // After a cancel the caller finds the path it gave in resultPath; the IDCANCEL result tells
    // this from a confirmed name.
    resultPath = givenPath;
    EndDialog(IDCANCEL);
}

} // namespace Kestrova
