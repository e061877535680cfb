/*
 * Carries an import from the choice of a cut folder to the written settings file, through pages
 * that share one ImportData. On the first two pages user input is exchanged with that data, the
 * wizard buttons are set from the outcome, and the Next handler checks again before the sheet
 * moves on. Finish stores the option defaults, then seeds the build settings with the line colour,
 * then writes the data. The sheet joins the pages to one floating preview and keeps its own
 * position, which must be restored before moves may be stored. Most handlers run inside the error
 * ladder and start from a refusing result, so a body cut short leaves the page where it is.
 */
#include "dialog/import/import_wizard.h"

#include "dialog/build/build_options.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_data.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "afx/dlg/screen_fit.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "resource_ids.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <set>

namespace Kestrova {

namespace {

// Pages are separate dialogs, so the same control id serves different pages; noteId and reasonId
// share a value, the first used by the settings page and the second by the new-cut page.
constexpr UINT pathId = IDC_EDIT_1, browseId = IDC_BUTTON_1, newRadioId = IDC_RADIO_1, rereadRadioId = IDC_RADIO_2,
               noteId = IDC_LABEL_1, saveNowId = IDC_ACTION_1, reasonId = IDC_LABEL_1;

constexpr const char* kNewSource = "src\\dialog\\import\\importpagenew";
constexpr const char* kIniSource = "src\\dialog\\import\\importpageini";
constexpr const char* kLastSource = "src\\dialog\\import\\importpagelast";
constexpr const char* kWizardSource = "src\\dialog\\import\\importwizard";

// The line number is passed in because __LINE__ written here would name this function instead of
// the caller.
ErrorSite site(const char* source, int line) { return ErrorSite{source, line, QString(), QString()}; }

// The configuration files in folder ("*.tolmi_conf"); true when there are some.
bool findConfigFiles(std::set<fos::wpath_string>& names, const fos::wpath_class& folder)
{
    // Whatever an earlier call left in names is dropped. A failed search and a search without a
    // match both give false.
    names.clear();
    return File::findFileNames(names, folder / fos::wpath_class(QStringLiteral("*.tolmi_conf"))) && !names.empty();
}

QString joinNames(const std::set<fos::wpath_string>& names)
{
    QStringList list;
    for (const fos::wpath_string& n : names)
        list.push_back(n.str());
    return list.join(QStringLiteral(", "));
}

// Empty for the settings page's questions: nothing gathered, no cell with
// an entry or a drawing of its own.
bool isEmptyForIni(const ImportAllCellData& data)
{
    if (!data.unplacedFiles.empty())
        return false;
    // A cell that merely exists does not count; it needs an entry or a parent to make the data
    // worth a question.
    for (const ImportCell& cell : data.cells)
        if (!cell.entries.empty() || !cell.parents.empty())
            return false;
    return true;
}

} // namespace

bool AskCloseImportWizard() { return ShowMessageBox(IDS_CLOSE_WIZARD_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES; }

// ------------------------------------------------------------ new cut

CImportPageNew::CImportPageNew(ImportData& data) : CPropertyPage(IDD_IMPORT_PAGE_NEW), importData(data) {}

void CImportPageNew::DoDataExchange(CDataExchange* dx)
{
    pathEdit = item<CEdit>(pathId);
    // The local starts from the data, so a loading exchange shows the stored folder. A saving
    // exchange overwrites it with the field's text, and SetCutDir runs only when the two differ,
    // so repeated exchanges of unchanged text do not bind the cut again.
    fos::wpath_class typed = importData.data.dir();
    DDX_Text(dx, pathId, typed);
    if (dx->m_bSaveAndValidate && typed != importData.data.dir())
        importData.data.SetCutDir(typed);
}

bool CImportPageNew::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // OnCommand ignores the page's own controls until this is set, so change messages raised while
    // the base class sets up the dialog do not reach OnEditChange.
    initialised_ = true;
    return true;
}

bool CImportPageNew::OnSetActive()
{
    // Becomes true at the very end of the body; if anything in it fails, the page refuses to
    // become active.
    bool ok = false;
    RunInErrorLadderBox(site(kNewSource, __LINE__), [&] {
        UpdateData(true);
        UpdateButtons();
        ok = true;
    });
    return ok && CPropertyPage::OnSetActive();
}

bool CImportPageNew::OnQueryCancel() { return AskCloseImportWizard(); }

void CImportPageNew::UpdateButtons()
{
    setWizardButtons(sheet(), importData.data.isValid() ? std::uint32_t(SheetRules::PSWIZB_NEXT) : 0u);
    // Next alone would not say why it stays off for a typed folder.
    const QString typed = pathEdit ? pathEdit->edit()->text() : QString();
    // Stays empty for a valid folder and for an empty field, which also wipes the reason shown for
    // an earlier text.
    QString reason;
    if (!importData.data.isValid() && !typed.isEmpty())
        reason = to_CString1(fos::is_directory(fos::wpath_class(typed)) ? IDS_FOLDER_NOT_A_CUT_FOLDER
                                                                        : IDS_IMPORT_CUT_FOLDER_MISSING,
                             typed);
    SetDlgItemText(reasonId, reason);
}

void CImportPageNew::OnEditChange()
{
    // The text goes into the data at each change, so Next and the reason follow the typing without
    // waiting for the field to lose focus.
    RunInErrorLadderBox(site(kNewSource, __LINE__), [&] {
        UpdateData(true);
        UpdateButtons();
    });
}

bool CImportPageNew::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_CHAR && pathEdit && msg->hwnd == pathEdit->m_hWnd &&
        File::isInvalidFileNameChar(QChar(char16_t(msg->wParam)))) {
        pathEdit->ShowBalloonTip(LoadStringToWstr(IDS_FORBIDDEN_CHARACTERS),
                                 LoadStringToWstr(IDS_FORBIDDEN_FILE_NAME_CHARACTERS) + File::fileNameInvalidChars(),
                                 TTI_ERROR);
        // Returning true swallows the message, so the refused character does not reach the field.
        return true;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

namespace {

// Refuses a folder that holds configuration files (message 8739).
bool refuseConfigFolder(const fos::wpath_class& folder)
{
    std::set<fos::wpath_string> names;
    if (!findConfigFiles(names, folder))
        return false;
    ShowMessageBox(LoadStringToWstr(IDS_IMPORT_CONFIG_FOLDER)
                       .replace(QStringLiteral("%1"), folder.toQString())
                       .replace(QStringLiteral("%2"), joinNames(names)),
                   MB_OK | MB_ICONWARNING);
    // True means refused here, while upgradeOldCut below answers true for go on; callers test the
    // two in opposite senses.
    return true;
}

// An old-layout cut is converted after asking; a new, empty folder or a
// cut of the present layout has nothing to convert.
bool upgradeOldCut(const fos::wpath_class& folder)
{
    if (CutPath::isCutRoot(folder) || QDir(folder.toQString()).isEmpty())
        return true;
    // The call needs a list to fill; nothing here reads it afterwards.
    std::vector<fos::wpath_class> files;
    return theApp.UpgradeOldCut(folder, files);
}

} // namespace

LRESULT CImportPageNew::OnWizardNext()
{
    // -1 holds the sheet on this page. Each early return below keeps it, and only the base class's
    // answer at the end replaces it.
    LRESULT result = -1;
    RunInErrorLadderBox(site(kNewSource, __LINE__), [&] {
        UpdateData(true);
        const fos::wpath_class folder = importData.data.dir();
        // This check comes before the upgrade, so a folder of configuration files is turned away
        // before any conversion is offered.
        if (folder.empty() || refuseConfigFolder(folder))
            return;
        if (!upgradeOldCut(folder))
            return;
        result = CPropertyPage::OnWizardNext();
    });
    return result;
}

bool CImportPageNew::ChooseFolder(const fos::wpath_class& chosen)
{
    // The guards work on the cut folder that belongs to the choice, which need not be the chosen
    // folder itself; an empty result means there is none.
    const fos::wpath_class cutDir = CutPath::toCutDir(chosen);
    if (cutDir.empty())
        return false;
    // A folder of configuration files is never a cut; a sub-folder of a
    // refused cut folder may be one, when it holds none itself.
    std::set<fos::wpath_string> names;
    fos::wpath_class folder = cutDir;
    if (findConfigFiles(names, folder)) {
        // Suppose the choice is cut/a and its cut folder is cut, which holds configuration files.
        // Then cut/a is tested: with such files of its own it is refused, and that call has
        // already shown the message; without them it becomes the folder to use. When both are the
        // same folder, the short circuit skips the call here and the message is shown once, below.
        if (folder == chosen || refuseConfigFolder(chosen)) {
            if (folder == chosen)
                refuseConfigFolder(folder);
            return false;
        }
        folder = chosen;
    }
    if (!upgradeOldCut(folder))
        return false;
    // The data and the remembered folder change only after all the guards have passed, so a
    // refusal leaves both as they were.
    importData.data.SetCutDir(folder);
    Property::theProp.cutFolderDialog.folder.set(folder);
    // Must follow SetCutDir, since the exchange shows what the data hold. If filling the field
    // raises a change command, the text equals the stored folder and DoDataExchange leaves the
    // data alone.
    UpdateData(false);
    UpdateButtons();
    return true;
}

void CImportPageNew::OnBrowse()
{
    RunInErrorLadderBox(site(kNewSource, __LINE__), [&] {
        UpdateData(true);
        // The dialog opens at the first of these that is not empty: the folder in the field, the
        // one last chosen this way, the cut now open. The same variable then brings back the
        // choice.
        fos::wpath_class folder = importData.data.dir();
        if (folder.empty())
            folder = Property::theProp.cutFolderDialog.folder.get();
        if (folder.empty())
            folder = theApp.GetCurrentCutDir();
        if (!Dialog::openFolder(folder, Property::theProp.cutFolderDialog, LoadStringToWstr(IDS_IMPORT_CHOOSE_CUT),
                                this))
            return;
        ChooseFolder(folder);
    });
}

bool CImportPageNew::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<CImportPageNew>;
    static constexpr Row rows[] = {
        {BN_CLICKED, browseId, [](auto& page, UINT) { page.OnBrowse(); }},
        {EN_CHANGE, pathId, [](auto& page, UINT) { page.OnEditChange(); }},
    };
    return (initialised_ && runControlCommand(*this, rows, commandId(wParam), commandCode(wParam))) ||
           CPropertyPage::OnCommand(wParam, lParam);
}

// ------------------------------------------------------- settings file

CImportPageIni::CImportPageIni(ImportData& data, ImportPreview& previewWindow)
    : CPropertyPage(IDD_IMPORT_PAGE_INI), importData(data), preview(previewWindow),
      cutFolderGiven(!data.data.dir().empty()), createPanel(data), loadPanel(data)
{
}

bool CImportPageIni::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    RunInErrorLadderBox(site(kIniSource, __LINE__), [&] {
        // The sheet's first exchange has bound the controls; a read here
        // would take the mode from a radio group nothing has checked yet.
        if (!createPanel.Create(this) || !loadPanel.Create(this))
            return;
        // The panels stand below the note by twice its height.
        const CWnd* note = GetDlgItem(noteId);
        const QRect r = note && note->widget() ? note->widget()->geometry() : QRect();
        // QRect::bottom() is top + height - 1, hence the + 1. A note at top 10 with height 20 has
        // bottom 29, so the panels go to 29 + 1 + 40 = 70, which is 40 below its edge. Without a
        // note the empty rectangle gives 0, 0.
        for (CDialog* panel : {static_cast<CDialog*>(&createPanel), static_cast<CDialog*>(&loadPanel)})
            panel->widget()->move(r.left(), r.bottom() + 1 + 2 * r.height());
        createPanel.widget()->hide();
        loadPanel.widget()->hide();
        // Data that came from a settings file open in the reread mode. The loading exchange below
        // still falls back to mode 0 when the load panel lists no file.
        if (!importData.data.loadedPath.empty()) {
            loadPanel.widget()->show();
            if (newCutNote)
                newCutNote->widget()->hide();
            if (rereadRadio)
                rereadRadio->EnableWindow(true);
            mode = 1;
            createPanel.UpdateFileName();
        }
        UpdateData(false);
    });
    return true;
}

void CImportPageIni::refreshPanels()
{
    // Runs before the exchanges because DoDataExchange decides by the load panel's list and the
    // create panel's file name, both of which may have changed since the last look.
    createPanel.UpdateFileName();
    loadPanel.Refresh();
}

bool CImportPageIni::OnSetActive()
{
    bool ok = false;
    RunInErrorLadderBox(site(kIniSource, __LINE__), [&] {
        preview.SetVisible(false);
        refreshPanels();
        // Saving comes first: the loading exchange writes the radio group from mode and would
        // otherwise undo the user's click. It then shows the matching panel and sets the path and
        // the buttons.
        UpdateData(true);
        UpdateData(false);
        ok = true;
    });
    return ok && CPropertyPage::OnSetActive();
}

bool CImportPageIni::OnQueryCancel() { return AskCloseImportWizard(); }

void CImportPageIni::OnModeRadio()
{
    RunInErrorLadderBox(site(kIniSource, __LINE__), [&] {
        refreshPanels();
        UpdateData(true);
        UpdateData(false);
    });
}

void CImportPageIni::DoDataExchange(CDataExchange* dx)
{
    // The first exchange, in whichever direction, binds the controls and leaves mode and data
    // untouched. OnCommand also holds back the radio buttons until this has happened.
    if (firstExchange) {
        rereadRadio = item<CButton>(rereadRadioId);
        newCutNote = item<CStatic>(noteId);
        firstExchange = false;
        return;
    }
    ImportAllCellData& data = importData.data;
    if (dx->m_bSaveAndValidate) {
        // The page flags follow the mode as it was before this exchange, since the radio group is
        // read last. OnWizardNext exchanges once more, so a mode clicked earlier is in force by
        // the time the sheet moves on.
        if (mode == 0) {
            data.showFilesPage = data.showCellsPage = true;
        } else if (mode == 1) {
            loadPanel.UpdateData(true);
            data.showFilesPage = loadPanel.showDrawingsPage;
            data.showCellsPage = loadPanel.showCellNamesPage;
        }
        DDX_Radio(dx, newRadioId, mode);
        return;
    }
    // A list that does not exist yet counts as empty. With nothing to reread, mode is forced to
    // new settings and the reread button is disabled.
    const bool noFiles = !loadPanel.list || loadPanel.list->GetCount() == 0;
    if (noFiles) {
        mode = 0;
        createPanel.UpdateFileName();
    }
    if (rereadRadio)
        rereadRadio->EnableWindow(!noFiles);
    if (newCutNote)
        newCutNote->widget()->setVisible(noFiles);
    // With a cut folder given at the start the new-cut page is not in the sheet, so there is
    // nothing to go back to. The flag is fixed at construction because the new-cut page fills in
    // the folder later.
    const std::uint32_t base = cutFolderGiven ? 0u : std::uint32_t(SheetRules::PSWIZB_BACK);
    std::uint32_t buttons = base;
    // Without a usable path Next stays off, but the stored paths are dropped only while there is
    // no import item; with one or more, the data keep the file they belong to.
    const auto clearUnlessImporting = [&] {
        if (data.CountImportItems() < 1) {
            data.loadedPath.clear();
            data.settingsPath.clear();
        }
    };
    const bool panelsMade = createPanel.widget() && loadPanel.widget();
    if (mode == 0) {
        if (panelsMade) {
            createPanel.widget()->show();
            loadPanel.widget()->hide();
        }
        fos::wpath_class path;
        // New settings need a name that no file has yet; Next stays off for an existing file.
        if (createPanel.GetNewPath(path) && !fos::exists(fos::status(path))) {
            buttons |= SheetRules::PSWIZB_NEXT;
            data.settingsPath = path;
        } else {
            clearUnlessImporting();
        }
    } else if (mode == 1) {
        if (panelsMade) {
            loadPanel.widget()->show();
            createPanel.widget()->hide();
        }
        fos::wpath_class path;
        // Needs a list entry that yields a path; otherwise Next stays off as in the other mode.
        if (loadPanel.list && loadPanel.GetItemPath(loadPanel.list->GetCurSel(), path) && !path.empty()) {
            buttons |= SheetRules::PSWIZB_NEXT;
            data.settingsPath = path;
        } else {
            clearUnlessImporting();
        }
    } else if (panelsMade) {
        createPanel.widget()->hide();
        loadPanel.widget()->hide();
    }
    // Written last, as mode may have been changed to 0 above.
    DDX_Radio(dx, newRadioId, mode);
    setWizardButtons(sheet(), buttons);
}

LRESULT CImportPageIni::OnWizardNext()
{
    LRESULT result = -1;
    RunInErrorLadderBox(site(kIniSource, __LINE__), [&] {
        ImportAllCellData& data = importData.data;
        if (data.dir().empty())
            return;
        refreshPanels();
        UpdateData(true);
        // A settings file that already waits as an import job is refused in both modes, before any
        // question is asked.
        if (loadPanel.IsQueued(data.settingsPath)) {
            ShowMessageBox(to_CString1(IDS_IMPORT_ALREADY_QUEUED, data.settingsPath.toQString()),
                           MB_OK | MB_ICONWARNING);
            return;
        }
        // When the chosen file is the one already loaded, the questions are skipped, so going back
        // and then Next again keeps the edits made so far.
        if (data.loadedPath.empty() || data.loadedPath != data.settingsPath) {
            if (mode == 0) {
                // Yes starts over from the defaults; the new file stays the
                // one Finish writes.
                if (!isEmptyForIni(data) &&
                    ShowMessageBox(IDS_IMPORT_CLEAR_EDITED, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                    // The choice is kept aside and put back, so it holds whatever Reset does to
                    // the paths. Answering No keeps the gathered drawings and still moves on.
                    const fos::wpath_class chosen = data.settingsPath;
                    data.Reset();
                    data.loadedPath.clear();
                    data.settingsPath = chosen;
                }
            } else if (mode == 1) {
                // The wording warns of a loss only when something would be lost. Any answer but
                // Yes, and likewise a failed load, holds the page.
                const unsigned question = isEmptyForIni(data) ? IDS_IMPORT_INI_READ : IDS_IMPORT_INI_READ_LOSING;
                if (ShowMessageBox(to_CString1(question, data.settingsPath.toQString()), MB_YESNO | MB_ICONQUESTION) !=
                    IDYES)
                    return;
                const fos::wpath_class chosen = data.settingsPath;
                if (!data.LoadAndRelink(this))
                    return;
                ImportPageIniSaveAsDlg saveAs(chosen, this);
                saveAs.DoModal();
                // Leaving the save-as dialog without a path means that the file just read is also
                // the one to write.
                data.settingsPath = saveAs.resultPath.empty() ? chosen : saveAs.resultPath;
            }
        }
        result = CPropertyPage::OnWizardNext();
    });
    return result;
}

bool CImportPageIni::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<CImportPageIni>;
    static constexpr Row rows[] = {
        {BN_CLICKED, newRadioId, [](auto& page, UINT) { page.OnModeRadio(); }},
        {BN_CLICKED, rereadRadioId, [](auto& page, UINT) { page.OnModeRadio(); }},
    };
    return (!firstExchange && runControlCommand(*this, rows, commandId(wParam), commandCode(wParam))) ||
           CPropertyPage::OnCommand(wParam, lParam);
}

// ------------------------------------------------------------ last page

CImportPageLast::CImportPageLast(ImportData& data, ImportPreview& previewWindow)
    : CPropertyPage(IDD_IMPORT_PAGE_LAST), importData(data), preview(previewWindow)
{
}

void CImportPageLast::DoDataExchange(CDataExchange* dx)
{
    if (dx->m_bSaveAndValidate)
        return;
    // The field only displays the path; the exchange works on a copy and the saving direction has
    // already returned, so settingsPath cannot change from here.
    fos::wpath_class path = importData.data.settingsPath;
    DDX_Text(dx, pathId, path);
}

bool CImportPageLast::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    setButtonsDialogFont(*this, {saveNowId});
    UpdateData(false);
    return true;
}

bool CImportPageLast::OnSetActive()
{
    bool ok = false;
    RunInErrorLadderBox(site(kLastSource, __LINE__), [&] {
        preview.SetVisible(false);
        UpdateData(false);
        setWizardButtons(sheet(), SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_FINISH);
        ok = true;
    });
    return ok && CPropertyPage::OnSetActive();
}

bool CImportPageLast::OnQueryCancel() { return AskCloseImportWizard(); }

void CImportPageLast::OnSaveNow()
{
    // Writes the settings file at once and leaves the wizard open; the option defaults and the
    // build settings are left to Finish.
    RunInErrorLadderBox(site(kLastSource, __LINE__), [&] { importData.data.Save(); });
}

void SeedLineSelectColor(Property::BuildSection* section, std::uint32_t color)
{
    if (!section)
        return;
    // Only the low 24 bits count: 0xFF123456 becomes 0x123456. Black, 0, stands for an unset
    // colour below.
    const SIMD::Bgr24u wanted(color & 0xFFFFFFu);
    const SIMD::Bgr24u unset(0);
    for (int row = 0; row < section->effectCount(); ++row) {
        if (!section->isLineEffect(row) || !section->isEffectValid(row) || !section->isSelectEffectOK(row))
            continue;
        const SIMD::Bgr24u current = section->selectEffectColor(row);
        // A line effect with another colour is passed over, not overwritten. With rows of red and
        // unset and blue wanted, the second row takes blue; if a row already has blue, the call
        // changes nothing in effect.
        if (current == unset || current == wanted) {
            section->setSelectEffectColor(row, wanted);
            return;
        }
    }
    // A new line effect goes over the first paint layer.
    for (int row = 0; row < section->effectCount(); ++row) {
        if (section->effectParamID(row) != Property::EffectConvert)
            continue;
        // The insertion is expected to put the new effect at this same row, so the row is checked
        // again before colour and selection are set on it.
        if (section->insertLineEffectNull(row) && section->isLineEffect(row)) {
            section->setSelectEffectColor(row, wanted);
            section->setSelectEffectOK(row, true);
        }
        // Only the first paint layer is tried, whether or not the insertion worked.
        return;
    }
}

void CImportPageLast::WriteLineColorToBuildSettings()
{
    const ImportAllCellData& data = importData.data;
    const ImportOption& options = data.switches.options;
    // There is nothing to teach when the import binarises the drawings itself, when lines are not
    // turned black, or when the source lines are black already; 0xFF000000 also counts as black,
    // since the top byte is masked off.
    if (options.binarize || !options.convertLineToBlack || (options.sourceLineColor & 0xFFFFFFu) == 0)
        return;
    const fos::wpath_class& shown = theApp.GetCurrentCutDir();
    MainFrame* frame = GetMainFrame();
    std::unique_ptr<BuildOptions> own;
    BuildOptions* build = nullptr;
    // For the cut open in the main window its own options object is used, so the window and the
    // saved file do not drift apart. Case is ignored, as in Windows paths.
    if (frame && !shown.empty() && shown.toQString().compare(data.dir().toQString(), Qt::CaseInsensitive) == 0)
        build = frame->GetCutState().options();
    // Also taken when the open cut has no options object. own keeps the loaded options alive until
    // the save at the end.
    if (!build) {
        own = std::make_unique<BuildOptions>(data.dir());
        build = own.get();
    }
    if (!build || !build->HasSelectedSettings())
        return;
    const std::int32_t take = data.switches.retake;
    // A negative retake counts as 0. With latest take 2, retake 3 is new and seeds one default
    // section, while retake 2 goes to the sections of its cells.
    if (std::size_t(std::max(take, 0)) > build->latestTake()) {
        // A new retake: its settings start from the latest take's default.
        SeedLineSelectColor(build->FindSectionByName(build->defaultPath(build->latestTake())), options.sourceLineColor);
    } else {
        std::set<fos::wpath_class> names;
        // Cells that receive no drawing are left out, so their build settings stay as they are.
        for (std::size_t c = 0; c < data.cells.size(); ++c)
            if (data.CountCellItems(std::int32_t(c)) != 0)
                names.insert(fos::wpath_class(data.cells[c].name + data.takeSuffix));
        // Several cells may resolve to one section. The set filters out the repeats, and the
        // vector keeps the order of the names, which a set of pointers would not.
        std::set<Property::BuildSection*> sections;
        std::vector<Property::BuildSection*> ordered;
        for (const fos::wpath_class& name : names)
            if (Property::BuildSection* s = build->SectionFor(name); s && sections.insert(s).second)
                ordered.push_back(s);
        for (Property::BuildSection* s : ordered)
            SeedLineSelectColor(s, options.sourceLineColor);
    }
    build->Save(false);
}

bool CImportPageLast::OnWizardFinish()
{
    // The order matters: a refusal by the base class or a failure to store the defaults ends
    // Finish before the build settings or the settings file are touched.
    if (!CPropertyPage::OnWizardFinish())
        return false;
    if (!RunInErrorLadderBox(site(kLastSource, __LINE__), [&] { importData.data.StoreOptionDefaults(); }))
        return false;
    // A failure with the build settings is reported and the settings file
    // is still written.
    RunInErrorLadderBox(site(kLastSource, __LINE__), [&] { WriteLineColorToBuildSettings(); });
    // Written last, and its success is the answer: a failed write returns false, so the wizard
    // does not finish.
    return RunInErrorLadderBox(site(kLastSource, __LINE__), [&] { importData.data.Save(); });
}

bool CImportPageLast::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<CImportPageLast>;
    static constexpr Row rows[] = {
        {BN_CLICKED, saveNowId, [](auto& page, UINT) { page.OnSaveNow(); }},
    };
    return runControlCommand(*this, rows, commandId(wParam), commandCode(wParam)) ||
           CPropertyPage::OnCommand(wParam, lParam);
}

// --------------------------------------------------------------- sheet

namespace {

// The sheet's position as "x,y" in the setting.
bool loadWindowTopLeft(const QString& text, QWidget& window)
{
    const QStringList parts = text.split(u',');
    bool okX = false, okY = false;
    // "120,80" moves the window to 120, 80, and negative numbers are accepted too. A text without
    // exactly two whole numbers leaves the window where it is.
    if (parts.size() != 2)
        return false;
    const int x = parts[0].trimmed().toInt(&okX), y = parts[1].trimmed().toInt(&okY);
    if (!okX || !okY)
        return false;
    window.move(x, y);
    return true;
}

QString windowTopLeftText(const QWidget& window)
{
    // pos() and move() both count the window frame, so storing and restoring do not shift the
    // window a little each time.
    return QString::number(window.pos().x()) + u',' + QString::number(window.pos().y());
}

// Reports each move of the sheet's window to the wizard. It watches from outside as an event
// filter and passes the event on to the base filter, so the window still handles it. The wizard is
// held by reference and must outlive the watcher.
class MoveWatcher : public QObject {
public:
    MoveWatcher(ImportWizard& wizard, QObject* parent) : QObject(parent), wizard_(wizard) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            wizard_.SavePosition();
        return QObject::eventFilter(watched, event);
    }

private:
    ImportWizard& wizard_;
};

} // namespace

ImportWizard::ImportWizard(ImportData& importData, CWnd* parent)
    : UiPropertySheet(LoadStringToWstr(IDS_IMPORT_WIZARD_CAPTION), parent), pageNew(importData),
      pageIni(importData, previewDlg), pageFiles(importData, previewDlg), pageCell(importData, previewDlg),
      pageCellNo(importData, previewDlg), pageCombine(importData, previewDlg), pageCheckWrite(importData, previewDlg),
      pageDigitalize(importData, previewDlg), pageLast(importData, previewDlg)
{
    // Decided once, by the same test that sets cutFolderGiven in the settings page, so that page's
    // Back button agrees with the page list.
    if (importData.data.dir().empty())
        AddPage(&pageNew);
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&pageIni, &pageFiles, &pageCell, &pageCellNo,
                                                                     &pageCombine, &pageCheckWrite, &pageDigitalize})
        AddPage(page);
    AddPage(&pageLast);
    SetWizardMode();
}

ImportWizard::~ImportWizard() = default;

void ImportWizard::RestorePosition()
{
    RunInErrorLadderBox(site(kWizardSource, __LINE__), [&] {
        if (QWidget* w = widget()) {
            // The window is moved before positionReady is set and the watcher installed, so the
            // restoring move is not itself stored.
            loadWindowTopLeft(Property::theProp.mainSection.importWizardPos.get(), *w);
            // A place kept from a larger screen stays inside this one.
            ScreenFit::keepOnScreen(w);
        }
        positionReady = true;
        // moveWatcher_ is a QPointer and the watcher a child of the window, so it turns null when
        // the window goes; a new window then gets a new watcher, and a repeated call does not
        // install a second one.
        if (!moveWatcher_ && widget()) {
            moveWatcher_ = new MoveWatcher(*this, widget());
            widget()->installEventFilter(moveWatcher_);
        }
    });
}

void ImportWizard::SavePosition()
{
    // Keeps moves made before the place is restored, or after the modal loop has ended, from
    // replacing the stored position.
    if (!positionReady || !widget())
        return;
    RunInErrorLadderBox(site(kWizardSource, __LINE__),
                        [&] { Property::theProp.mainSection.importWizardPos.set(windowTopLeftText(*widget())); });
}

std::intptr_t ImportWizard::DoModal()
{
    // Once the modal loop runs the window stands; then it goes to its place
    // and its pages' preview is made, hidden, over it.
    QTimer::singleShot(0, &loopContext_, [this] {
        // Needs the sheet's window as owner, and is skipped when the preview already stands.
        if (previewDlg.GetSafeHwnd() == nullHwnd && GetSafeHwnd() != nullHwnd)
            previewDlg.Create(this);
        RestorePosition();
    });
    const std::intptr_t result = UiPropertySheet::DoModal();
    // From here on, moves while the window is taken down no longer count as the user's.
    positionReady = false;
    return result;
}

} // namespace Kestrova
