/*
 * Lets the user put together a list of cut folders and adjust the build options of each one. The
 * vector cuts holds the data and the list box mirrors it row for row, so a row number doubles as
 * an index into cuts. Code that adds or removes entries therefore changes cuts first, then calls
 * FillList to rebuild the rows and SetButtons to match the buttons to the selection. The first
 * folder is added in the constructor, before there are any controls, which is why several methods
 * return early while list is null.
 */
#include "dialog/build/build_dirs_dlg.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/file_dialog.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "dialog/build/build_option_dlg.h"
#include "dialog/common/folder_list.h"
#include "dialog/export/cancel_question.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

#include <QListWidget>

#include <set>

namespace Kestrova {

namespace {

constexpr UINT textId = IDC_LABEL_1, listId = IDC_LIST_1, addId = IDC_BUTTON_1, settingsId = IDC_BUTTON_2,
               removeId = IDC_BUTTON_3, clearId = IDC_BUTTON_4;
constexpr const char* s_source = "src\\dialog\\build\\BuildDirsDlg";

// The caller passes its own __LINE__ so that an error is reported for its place and not for this
// helper.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

// Used for comparing only, so that two spellings of a path that differ just in case count as the
// same folder.
QString folderKey(const fos::wpath_class& folder) { return folder.toQString().toCaseFolded(); }

} // namespace

// Adding the folder here touches only cuts; the row appears when OnInitDialog fills the list. A
// refused folder leaves cuts empty, but startFolder still serves as the starting point in OnAdd.
BuildDirsDlg::BuildDirsDlg(bool updateOnly, const fos::wpath_class& folder, CWnd* parent)
    : UiDialog(IDD_BUILD_DIRS, parent), updateOnly(updateOnly), startFolder(folder)
{
    AddFolder(folder);
}

BuildDirsDlg::~BuildDirsDlg() = default;

void BuildDirsDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    // The control pointers are fetched once, on the first exchange; later exchanges run only the
    // base part.
    if (!firstExchange_)
        return;
    firstExchange_ = false;
    list = item<CListBox>(listId);
    startButton = item<CButton>(IDOK);
    settingsButton = item<CButton>(settingsId);
    removeButton = item<CButton>(removeId);
    clearButton = item<CButton>(clearId);
}

bool BuildDirsDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    if (!updateOnly)
        SetDlgItemText(textId, LoadStringToWstr(IDS_REBUILD_ALL_CUTS));
    FillList({});
    SetButtons();
    return true;
}

// Returns true only once the entry is stored; a refusal or an error on the way leaves added false.
// A folder that is not yet a cut root must first pass the upgrade, and one without line and paint
// files is turned down with a message. Duplicates are not looked for here; AddChosen does that
// before calling.
bool BuildDirsDlg::AddFolder(const fos::wpath_class& folder)
{
    bool added = false;
    guarded(__LINE__, [&] {
        if (folder.empty())
            return;
        const fos::wpath_class cutDir = CutPath::toCutDir(folder);
        if (cutDir.empty())
            return;
        if (!CutPath::isCutRoot(cutDir)) {
            std::vector<fos::wpath_class> files;
            if (!theApp.UpgradeOldCut(cutDir, files))
                return;
            CutPath cut;
            if (cut.setDir(cutDir) && cut.countLineFile() + cut.countPaintFile() == 0) {
                ShowMessageBox(to_CString1(IDS_FOLDER_NOT_A_CUT_FOLDER, cutDir.toQString()), MB_OK | MB_ICONWARNING);
                return;
            }
        }
        cuts.push_back(std::make_unique<BuildOptions>(folder));
        added = true;
    });
    return added;
}

// Selection is remembered by folder and not by row, because rows move when entries go. The folder
// in select, if there is one, is selected as well.
void BuildDirsDlg::FillList(const fos::wpath_class& select)
{
    if (!list)
        return;
    guarded(__LINE__, [&] {
        std::set<QString> selected;
        if (!select.empty())
            selected.insert(folderKey(select));
        // Stops at the shorter of the two, as cuts may already have changed while the box still
        // shows the old rows. Must run before ResetContent, which drops the selection.
        for (int i = 0; i < list->GetCount() && i < int(cuts.size()); ++i)
            if (list->list()->item(i)->isSelected())
                selected.insert(folderKey(cuts[std::size_t(i)]->cut().dir()));
        list->ResetContent();
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            const int row = list->AddString(cuts[i]->cut().dir().toQString());
            if (selected.count(folderKey(cuts[i]->cut().dir())))
                list->SetSel(row, true);
        }
    });
}

void BuildDirsDlg::SetButtons()
{
    if (!list)
        return;
    const int selected = list->GetSelCount();
    const bool any = list->GetCount() > 0;
    // Settings apply to exactly one cut, removal needs at least one selected row, and clearing and
    // starting need only a non-empty list.
    FolderList::enableButtons(
        {{settingsButton, selected == 1}, {removeButton, selected > 0}, {clearButton, any}, {startButton, any}});
}

void BuildDirsDlg::AddChosen(const fos::wpath_class& folder)
{
    for (std::size_t i = 0; i < cuts.size(); ++i)
        if (folderKey(cuts[i]->cut().dir()) == folderKey(folder)) {
            // The list allows several selected rows, so the others are cleared first and only the
            // folder already present ends up selected.
            list->SetSel(-1, false);
            list->SetSel(int(i), true);
            SetButtons();
            return;
        }
    if (AddFolder(folder)) {
        FillList(folder);
        SetButtons();
    }
}

void BuildDirsDlg::OnAdd()
{
    if (!list)
        return;
    // Browsing starts at the folder of the caret row, or at startFolder if the list has no such
    // row.
    const int caret = list->GetCaretIndex();
    fos::wpath_class folder =
        caret >= 0 && caret < int(cuts.size()) ? cuts[std::size_t(caret)]->cut().dir() : startFolder;
    static Property::FileDialogSection section(QStringLiteral("BuildDirsDialog"), QString(), QString());
    if (!Dialog::openFolder(folder, section, LoadStringToWstr(IDS_CHOOSE_EXISTING_CUT_FOLDER), this))
        return;
    AddChosen(folder);
}

void BuildDirsDlg::OnSettings()
{
    if (!list)
        return;
    const int row = FolderList::singleSelectedRow(*list);
    // A double click arrives here without passing the settings button, so the conditions cannot
    // rest on that button being disabled.
    if (row < 0 || row >= int(cuts.size()) || !cuts[std::size_t(row)]->HasSelectedSettings())
        return;
    BuildOptionDlg dlg(*cuts[std::size_t(row)], this);
    dlg.DoModal();
}

void BuildDirsDlg::OnRemoveSelected()
{
    if (!list || !FolderList::confirmRemoveSelected())
        return;
    FolderList::eraseIndices(cuts, FolderList::selectedRows(*list, maxRemoved));
    // The box still shows the old rows at this point. With A, B, C and B removed, row 1 is still
    // selected but cuts[1] is now C, so FillList would wrongly select C without this.
    list->SetSel(-1, false);
    FillList({});
    SetButtons();
}

void BuildDirsDlg::OnRemoveAll()
{
    if (!FolderList::confirmRemoveAll())
        return;
    cuts.clear();
    FillList({});
    SetButtons();
}

bool BuildDirsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<BuildDirsDlg>;
    static constexpr Row rows[] = {
        {LBN_DBLCLK, listId, [](auto& dlg, UINT) { dlg.OnSettings(); }},
        {BN_CLICKED, settingsId, [](auto& dlg, UINT) { dlg.OnSettings(); }},
    };
    // Commands that neither the rows above nor the shared folder list handling take go on to the
    // base class.
    return FolderList::runCommand(*this, rows, {listId, addId, removeId, clearId}, commandId(wParam),
                                  commandCode(wParam)) ||
           UiDialog::OnCommand(wParam, lParam);
}

// If the user declines the question, the base is not called and the dialog stays open.
void BuildDirsDlg::OnCancel()
{
    if (ConfirmJobCancel())
        UiDialog::OnCancel();
}

} // namespace Kestrova
