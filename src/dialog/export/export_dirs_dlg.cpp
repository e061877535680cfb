/*
 * Keeps a list of cut folders with their export settings and writes the settings out on Start.
 * cuts and rowFlags are parallel vectors, and each list row carries its index into them as item
 * data, so a change to the vectors has to be followed by rebuilding the list. New cuts pass from
 * OnAdd through AddChosen to AddFolder, where the export dialog must confirm them first. The
 * common folder box decides which rows get a mark and which of the two ways OnOK takes.
 */
#include "dialog/export/export_dirs_dlg.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/typed_char_filter.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/file_dialog.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "dialog/common/folder_list.h"
#include "dialog/export/cancel_question.h"
#include "dialog/export/export_dlg.h"
#include "resource_ids.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <set>

namespace Kestrova {

namespace {

constexpr UINT oneFolderId = IDC_CHECK_1, folderId = IDC_EDIT_1, browseId = IDC_BUTTON_5, listId = IDC_LIST_1;
constexpr UINT addId = IDC_BUTTON_1, removeId = IDC_BUTTON_2, clearId = IDC_BUTTON_3, changeId = IDC_BUTTON_4;
constexpr const char* s_source = "src\\dialog\\export\\exportdirsdlg";
constexpr const char16_t* iniName = u"Export.ini";

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

Property::MainSection& mainSection() { return Property::theProp.mainSection; }

// True only when CutPath accepts the folder and counts at least one cel file in it; an empty cut
// is refused like a folder that is no cut.
bool hasCelImages(const fos::wpath_class& folder)
{
    CutPath cut;
    return cut.setDir(folder) && cut.countCellFile() > 0;
}

// The settings file lies in the cut's own folder: C:\cuts\c001 is read from
// C:\cuts\c001\Export.ini.
std::unique_ptr<Export::Settings> readCut(const fos::wpath_class& folder)
{
    auto settings = std::make_unique<Export::Settings>(folder / iniName);
    settings->readSettings();
    return settings;
}

} // namespace

ExportDirsDlg::ExportDirsDlg(const fos::wpath_class& folder, CWnd* parent)
    : UiDialog(IDD_EXPORT_DIRS, parent), startFolder(folder)
{
    // The members own what was made so far when a read throws.
    if (!folder.empty() && hasCelImages(folder)) {
        cuts.push_back(readCut(folder));
        // The check box has no window yet, so the flag comes from the stored mode that
        // OnInitDialog will put into the box.
        rowFlags.push_back(mainSection().exportOneFolder.get() ? 1 : 0);
    }
}

ExportDirsDlg::~ExportDirsDlg() = default;

void ExportDirsDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    // Only the first exchange binds and connects. A second pass would add another filter and
    // another connection, and each edit would be handled twice.
    if (!firstExchange_)
        return;
    firstExchange_ = false;
    oneFolder = item<CButton>(oneFolderId);
    folderEdit = item<CEdit>(folderId);
    browseButton = item<CButton>(browseId);
    list = item<CListBox>(listId);
    startButton = item<CButton>(IDOK);
    changeButton = item<CButton>(changeId);
    removeButton = item<CButton>(removeId);
    clearButton = item<CButton>(clearId);
    if (folderEdit) {
        QLineEdit* edit = folderEdit->edit();
        edit->installEventFilter(new TypedCharFilter(
            *this, [this]() -> CWnd* { return folderEdit; }, edit));
        // textEdited also reports pasted text, which does not arrive as single WM_CHAR messages
        // and so gets past PreTranslateMessage.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) { AcceptFolderText(text); });
    }
}

// Stops a refused character before it reaches the folder edit: the character is tested as a text
// of length one, the balloon is shown and the message goes no further. If the test throws,
// swallowed is still false and the base class handles the message as usual.
bool ExportDirsDlg::PreTranslateMessage(MSG* msg)
{
    bool swallowed = false;
    guarded(__LINE__, [&] {
        if (msg->message == WM_CHAR && folderEdit && msg->hwnd == folderEdit->m_hWnd &&
            !ExportDlgModel::refusedPathChar(QString(QChar(char16_t(msg->wParam)))).isNull()) {
            showFolderBalloon();
            swallowed = true;
        }
    });
    return swallowed || UiDialog::PreTranslateMessage(msg);
}

bool ExportDirsDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    // The box's text is two sentences and the box two lines high: a check
    // box does not wrap by itself.
    if (oneFolder) {
        QString text = oneFolder->button()->text();
        // With the text "A。B" end is 1 and the size 3, so the break goes in at position 2. A text
        // that ends with the full stop, or is broken there already, is left alone.
        if (const int end = text.indexOf(u'。'); end >= 0 && end + 1 < text.size() && text.at(end + 1) != u'\n')
            text.insert(end + 1, u'\n');
        oneFolder->button()->setText(text);
    }
    CheckDlgButton(oneFolderId, mainSection().exportOneFolder.get() ? BST_CHECKED : BST_UNCHECKED);
    // acceptedText_ is the last text that passed the check; AcceptFolderText puts it back when it
    // refuses an edit.
    acceptedText_ = mainSection().exportBatchFolder.get().toQString();
    // While filling_ is set, AcceptFolderText ignores the edit, so text written by the dialog
    // itself is not taken for the user's.
    filling_ = true;
    SetDlgItemText(folderId, acceptedText_);
    filling_ = false;
    for (CWnd* control : {static_cast<CWnd*>(folderEdit), static_cast<CWnd*>(browseButton)})
        if (control)
            control->EnableWindow(isOneFolder());
    FillList();
    SetButtons();
    return true;
}

// The check box alone holds the mode while the dialog is open. The stored property is set only in
// OnOK, so cancelling leaves it as it was.
bool ExportDirsDlg::isOneFolder() const { return IsDlgButtonChecked(oneFolderId) == BST_CHECKED; }

void ExportDirsDlg::FillList()
{
    if (!list)
        return;
    // The selection is remembered as indexes into cuts, before ResetContent drops the rows, and is
    // put back row by row below.
    const std::set<std::uintptr_t> selected = FolderList::selectedItemData(*list);
    list->ResetContent();
    const int one = isOneFolder() ? 1 : 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        // A null entry gets no row, so a row number and an index into cuts can differ; the item
        // data links the two.
        if (!cuts[i])
            continue;
        QString text = cuts[i]->dir().toQString();
        // With the box off, flag 1 means the cut was confirmed while a common folder was in use,
        // when the export dialog does not let its path be edited. With the flags 0 and 1, only the
        // second row gets the note to check its destination.
        if (!one && rowFlags[i] != one)
            text = QStringLiteral("%1 (%2)").arg(text, LoadStringToWstr(IDS_CHECK_DESTINATION_FOLDER));
        const int row = list->AddString(text);
        list->SetItemData(row, i);
        if (selected.count(i))
            list->SetSel(row, true);
    }
}

void ExportDirsDlg::SetButtons()
{
    if (!list)
        return;
    const int selected = list->GetSelCount();
    // Start needs at least one row. Change opens the settings of a single cut, so two selected
    // rows disable it.
    FolderList::enableButtons({{startButton, list->GetCount() > 0},
                               {removeButton, selected > 0},
                               {clearButton, selected > 0},
                               {changeButton, selected == 1}});
}

// Takes an index into cuts, not a row number, and finds the row by its item data. The -1 in the
// first call deselects all rows.
void ExportDirsDlg::selectOnly(std::size_t row)
{
    list->SetSel(-1, false);
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItemData(i) == row)
            list->SetSel(i, true);
}

// Runs the export dialog for one cut. The two numbers are named variables because CExportDlg takes
// them by reference, and they live until the modal run is over. Any result but IDCANCEL counts as
// confirmed.
bool ExportDirsDlg::confirm(Export::Settings& settings)
{
    const int fromBatch = 1;
    const int common = isOneFolder() ? 1 : 0;
    CExportDlg dlg(&settings, this, fromBatch, common);
    return dlg.DoModal() != IDCANCEL;
}

void ExportDirsDlg::AddChosen(const fos::wpath_class& folder)
{
    guarded(__LINE__, [&] {
        if (folder.empty())
            return;
        const fos::wpath_class cutDir = CutPath::toCutDir(folder);
        if (cutDir.empty())
            return;
        // Stored before the folder is examined further, so the next folder dialog starts here even
        // if this cut is not added.
        mainSection().lastAddedCutFolder.set(cutDir);
        // Windows paths ignore case, so C:\Cuts\A and c:\cuts\a must be found as the same cut and
        // not be listed twice.
        const QString key = cutDir.toQString().toCaseFolded();
        for (std::size_t i = 0; i < cuts.size(); ++i)
            if (cuts[i] && cuts[i]->dir().toQString().toCaseFolded() == key) {
                ChangeSettings(i);
                return;
            }
        // Only a cut root can be added; from here on, a folder that is none just gets a message
        // saying why.
        if (CutPath::isCutRoot(cutDir)) {
            if (hasCelImages(cutDir))
                AddFolder(cutDir);
            else
                ShowMessageBox(IDS_NO_CEL_IMAGES, MB_OK | MB_ICONWARNING);
            return;
        }
        const QString head = cutDir.toQString() + QStringLiteral("\n\n");
        // The first of these files that exists is named in the message. When none is there, the
        // text after the loop names Cut.ini instead.
        for (const char16_t* old : {u"Celvane.cut", u"TolmiProjectU.dat", u"TolmiProject.dat"})
            if (QFileInfo((cutDir / old).toQString()).isFile()) {
                ShowMessageBox(head + to_CString1(IDS_FOLDER_HOLDS_OLD_CUT_FILE, QString::fromUtf16(old)),
                               MB_OK | MB_ICONWARNING);
                return;
            }
        ShowMessageBox(head + to_CString1(IDS_FOLDER_HOLDS_CUT_FILE, QStringLiteral("Cut.ini")),
                       MB_OK | MB_ICONWARNING);
    });
}

void ExportDirsDlg::AddFolder(const fos::wpath_class& folder)
{
    guarded(__LINE__, [&] {
        std::unique_ptr<Export::Settings> settings = readCut(folder);
        // On cancel the new settings are freed with the local pointer, and neither vector has been
        // touched.
        if (!confirm(*settings))
            return;
        cuts.push_back(std::move(settings));
        rowFlags.push_back(isOneFolder() ? 1 : 0);
        FillList();
        // The new cut is the last one: with three cuts listed its index is 2. SetButtons comes
        // after this because it counts the selected rows.
        selectOnly(cuts.size() - 1);
        SetButtons();
    });
}

void ExportDirsDlg::ChangeSettings(std::size_t row)
{
    guarded(__LINE__, [&] {
        // The index comes from item data, so it is checked against the vector before use.
        if (row >= cuts.size() || !cuts[row])
            return;
        auto copy = std::make_unique<Export::Settings>(*cuts[row]);
        if (!confirm(*copy))
            return;
        cuts[row] = std::move(copy);
        // The flag is taken anew. Confirming a marked row with the box off sets it to 0, which
        // removes the mark and lets OnOK pass the row.
        rowFlags[row] = isOneFolder() ? 1 : 0;
        FillList();
        selectOnly(row);
        SetButtons();
    });
}

void ExportDirsDlg::OnAdd()
{
    fos::wpath_class folder = mainSection().lastAddedCutFolder.get();
    if (folder.empty())
        folder = startFolder;
    // Static, so the section is made on the first call and shared by the later ones.
    static Property::FileDialogSection section(QStringLiteral("ExportDirsDialog"), QString(), QString());
    if (!Dialog::openFolder(folder, section, LoadStringToWstr(IDS_CHOOSE_EXISTING_CUT_FOLDER), this))
        return;
    AddChosen(folder);
}

void ExportDirsDlg::OnChange()
{
    if (!list)
        return;
    // A negative row means there is no single selection. ChangeSettings takes an index into cuts,
    // so the row is translated through its item data.
    const int row = FolderList::singleSelectedRow(*list);
    if (row >= 0)
        ChangeSettings(std::size_t(list->GetItemData(row)));
}

void ExportDirsDlg::OnBrowse()
{
    guarded(__LINE__, [&] {
        fos::wpath_class folder = mainSection().exportBatchFolder.get();
        static Property::FileDialogSection section(QStringLiteral("ExportBatchFolderDialog"), QString(), QString());
        if (!Dialog::openFolder(folder, section, LoadStringToWstr(IDS_CHOOSE_EXPORT_FOLDER), this) || folder.empty())
            return;
        // Stored at once and not first in OnOK, so the chosen folder remains even if the dialog is
        // cancelled afterwards.
        mainSection().exportBatchFolder.set(folder);
        acceptedText_ = folder.toQString();
        filling_ = true;
        SetDlgItemText(folderId, acceptedText_);
        filling_ = false;
    });
}

void ExportDirsDlg::OnRemoveSelected()
{
    guarded(__LINE__, [&] {
        if (!list || !FolderList::confirmRemoveSelected())
            return;
        const std::set<std::uintptr_t> selected = FolderList::selectedItemData(*list);
        // Both vectors lose the same indexes, otherwise flags would end up with the wrong cuts.
        FolderList::eraseIndices(cuts, selected);
        FolderList::eraseIndices(rowFlags, selected);
        // Erasing shifts the indexes: without cut 1 of three, the old cut 2 becomes 1. If the old
        // selection were kept, FillList would select that neighbour in place of the removed cut.
        list->SetSel(-1, false);
        FillList();
        SetButtons();
    });
}

void ExportDirsDlg::OnRemoveAll()
{
    guarded(__LINE__, [&] {
        if (!FolderList::confirmRemoveAll())
            return;
        cuts.clear();
        rowFlags.clear();
        if (list)
            list->ResetContent();
        SetButtons();
    });
}

void ExportDirsDlg::OnOneFolder()
{
    for (CWnd* control : {static_cast<CWnd*>(folderEdit), static_cast<CWnd*>(browseButton)})
        if (control)
            control->EnableWindow(isOneFolder());
    // The destination note on a row depends on the box, so the row texts have to be built again.
    FillList();
    SetButtons();
}

// Returns true only when the text becomes the new accepted one; false covers the dialog's own
// writes as well as refusals.
bool ExportDirsDlg::AcceptFolderText(const QString& text)
{
    if (filling_ || !folderEdit)
        return false;
    if (!ExportDlgModel::refusedPathChar(text).isNull()) {
        // A paste with a refused character is refused whole.
        filling_ = true;
        SetDlgItemText(folderId, acceptedText_);
        filling_ = false;
        showFolderBalloon();
        return false;
    }
    acceptedText_ = text;
    return true;
}

void ExportDirsDlg::showFolderBalloon()
{
    if (folderEdit)
        folderEdit->ShowBalloonTip(
            LoadStringToWstr(IDS_FORBIDDEN_CHARACTERS),
            LoadStringToWstr(IDS_FORBIDDEN_FILE_NAME_CHARACTERS) + ExportDlgModel::refusedPathChars(), TTI_ERROR);
}

void ExportDirsDlg::OnOK()
{
    guarded(__LINE__, [&] {
        const bool one = isOneFolder();
        if (!one) {
            // All flags are checked before the first file is written, so one row still marked for
            // the common folder stops Start without changing anything.
            for (int flag : rowFlags)
                if (flag != 0) {
                    ShowMessageBox(IDS_CHECK_DESTINATION_FOLDER, MB_OK | MB_ICONWARNING);
                    return;
                }
            for (const auto& cut : cuts)
                if (cut)
                    cut->writeSettings();
            mainSection().exportOneFolder.set(false);
            // The folder is cleared together with the mode, so the dialog opens with an empty
            // folder text next time.
            mainSection().exportBatchFolder.set(fos::wpath_class());
            UiDialog::OnOK();
            return;
        }
        const QString text = GetDlgItemText(folderId);
        if (text.isEmpty()) {
            ShowMessageBox(IDS_NO_DESTINATION_FOLDER, MB_OK | MB_ICONWARNING);
            return;
        }
        const fos::wpath_class folder(text);
        if (!File::chkFolder(folder, -1))
            return;
        File::Bound chosen = File::Bound::none();
        // A FileError is not shown: chosen stays none() and the loop still runs, with chkFolder
        // and makeFolder deciding for each cut.
        try {
            chosen = File::Bound::held(folder);
        } catch (const OS::FileError&) {
        }
        for (const auto& cut : cuts) {
            if (!cut)
                continue;
            // Each cut gets a sub-folder named like its own: D:\out and C:\cuts\c012 give
            // D:\out\c012. It is made only when the check does not find it.
            const fos::wpath_class target = folder / cut->dir().leaf();
            if (!File::chkFolder(target, 0) && !File::makeFolder(target, chosen)) {
                ShowMessageBox(LoadStringToWstr(IDS_DESTINATION_FOLDER_ERROR) + target.toQString(),
                               MB_OK | MB_ICONERROR);
                // Cuts handled before this one already have their new path written. The dialog
                // stays open, and another Start goes through the whole list again.
                return;
            }
            cut->setExportPath(target.toQString());
            cut->writeSettings();
        }
        // Mode and folder are stored only after the loop has got through the whole list.
        mainSection().exportOneFolder.set(true);
        mainSection().exportBatchFolder.set(folder);
        UiDialog::OnOK();
    });
}

bool ExportDirsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<ExportDirsDlg>;
    static constexpr Row rows[] = {
        {BN_CLICKED, oneFolderId, [](auto& dlg, UINT) { dlg.OnOneFolder(); }},
        {BN_CLICKED, browseId, [](auto& dlg, UINT) { dlg.OnBrowse(); }},
        {BN_CLICKED, changeId, [](auto& dlg, UINT) { dlg.OnChange(); }},
    };
    // The table holds this dialog's own buttons; the list, add, remove and clear ids go to the
    // helper shared by folder list dialogs. What it does not handle falls through to the base
    // class.
    return FolderList::runCommand(*this, rows, {listId, addId, removeId, clearId}, commandId(wParam),
                                  commandCode(wParam)) ||
           UiDialog::OnCommand(wParam, lParam);
}

void ExportDirsDlg::OnCancel()
{
    if (ConfirmJobCancel())
        UiDialog::OnCancel();
}

} // namespace Kestrova
