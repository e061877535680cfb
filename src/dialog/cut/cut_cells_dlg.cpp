/*
 * Runs the dialog that types new cel names for a copy or a rename, on top of the lists and polls
 * of CutCelListDlg. An edited label arrives in OnNotify, goes through SetNewName into tables, and
 * either brings up a refusal or refreshes the drawings, files, preview and example in that order.
 * Label edits are not opened directly by clicks or arrow keys: these start a short timer, and
 * OnTimer opens the editor. OnOK first closes a pending edit, then lets tables check the names
 * before the dialog ends.
 */
#include "dialog/cut/cut_cells_dlg.h"

#include "afx/cmd/control_commands.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/cut/cut_dialog_controls.h"
#include "pane/dockable/wnd/updates_off.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>

namespace Kestrova {

namespace {

constexpr const char* s_source = "src\\dialog\\cut\\CutCellsDlg";
constexpr UINT namesId = IDC_LIST_1, exampleId = IDC_EDIT_1;
constexpr UINT prefixId = IDC_RADIO_1;

// Up and Down in the new-name editor commit the name and move the edit to
// the row above or below.

} // namespace

CutCellsDlg::CutCellsDlg(UINT templateId, const UINT (&headings)[3], const UINT (&messages)[5], bool outputTake,
                         CutPath* cutPath, CWnd* parent)
    : CutCelListDlg(templateId, cutPath, outputTake ? CutCelTables::Mode::Copy : CutCelTables::Mode::Rename,
                    to_wstring(6323), s_source, parent),
      arrowText(tables.arrowText), useOutputTake(outputTake)
{
    std::copy(std::begin(headings), std::end(headings), headingIds);
    // Indexed by CutCelTables::Message in ShowRefusal, so the caller's array has to follow the
    // order of that enum from NoneChecked to SameName.
    std::copy(std::begin(messages), std::end(messages), messageIds);
}

CutCellsDlg::~CutCellsDlg() = default;

void CutCellsDlg::DoDataExchange(CDataExchange* dx)
{
    CutCelListDlg::DoDataExchange(dx);
    // Binding is done by the exchange that finds the flag set; clearing it makes later exchanges
    // return here and keep the pointers.
    if (!controlsBound)
        return;
    controlsBound = false;
    BindLists(true);
    for (UINT i = 0; i < 3; ++i)
        prefixButtons[i] = item<CButton>(prefixId + i);
    exampleEdit = item<CEdit>(exampleId);
}

bool CutCellsDlg::OnInitDialog()
{
    CutCelListDlg::OnInitDialog();
    // A flag still set means no exchange has bound the controls yet, so one is run before they are
    // used.
    if (controlsBound)
        UpdateData(false);
    if (!celNameList || !celNumberList || !targetList || !preview)
        return true;
    guarded(__LINE__, [&] {
        // The folders come first, because the drawings are gathered from the entries of the folder
        // table.
        RefreshCelNames();
        RefreshCelNumbers();
        celNameList->SetExtendedStyle(celNameList->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_DOUBLEBUFFER | 0x20);
        const int width = celNameList->widget()->width();
        celNameList->InsertColumn(0, to_wstring(headingIds[0]), 0, width / 3);
        celNameList->InsertColumn(1, to_wstring(headingIds[1]), 0, width / 3);
        celNameList->InsertColumn(2, to_wstring(headingIds[2]), 0, width / 4);
        FillCelNameList();
        if (celNameList->GetItemCount() > 0)
            celNameList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        celNumberList->SetExtendedStyle(celNumberList->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER |
                                        (copyMode ? UINT(LVS_EX_CHECKBOXES) : 0u));
        celNumberList->InsertColumn(0, QString(), 0, celNumberList->widget()->width());
        FillCelNumberList();
        // The row is selected before FillTargetList runs, since the third list shows the files of
        // the chosen drawing.
        if (celNumberList->GetItemCount() > 0)
            celNumberList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        targetList->SetExtendedStyle(targetList->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
        targetList->InsertColumn(0, QString(), 0, targetList->widget()->width());
        FillTargetList();
        const int prefix = Property::theProp.mainSection.fileNamePrefixCase.get();
        // A setting outside 0 to 2 leaves all the buttons unchecked.
        for (int i = 0; i < 3; ++i)
            if (prefixButtons[i])
                prefixButtons[i]->SetCheck(i == prefix ? 1 : 0);
        UpdatePreview();
        UpdateExample();
    });
    return true;
}

std::vector<QString> CutCellsDlg::NameColumns(const fos::wpath_class& folder, const CelNameEntry& entry) const
{
    // The order matches the headings inserted in OnInitDialog, with the editable name as column 0.
    // Folder "A.R1" with new name "B" gives "B", "A" and ".R1".
    return {entry.newName, folder.stem().toQString(), folder.extension().str()};
}

void CutCellsDlg::UpdatePreview()
{
    if (!targetList || !preview)
        return;
    {
        // The inner block ends this object's life before Redraw is called.
        const UpdatesOff refill(preview->widget());
        guarded(__LINE__, [&] { UpdateCutPreview(*targetList, *preview, true); });
    }
    preview->Redraw();
}

void CutCellsDlg::UpdateExample()
{
    if (!exampleEdit || !targetList)
        return;
    // ExampleFor returns an empty text for a folder without a new name, which also clears an
    // example left from the previous choice.
    guarded(__LINE__, [&] { exampleEdit->edit()->setText(tables.ExampleFor(SelectedCutTarget(*targetList))); });
}

void CutCellsDlg::OnCelNumbersChanged()
{
    // Each step reads what the one before has set: the files depend on the drawings, the preview
    // and example on the chosen file.
    FillCelNumberList();
    FillTargetList();
    UpdatePreview();
    UpdateExample();
}

void CutCellsDlg::ShowRefusal(const CutCelTables::Refusal& refusal)
{
    // InvalidName has the value 5, one past the end of the five messageIds, so it has to be
    // singled out before the array is indexed.
    const UINT id = refusal.message == CutCelTables::InvalidName ? 7746u : messageIds[refusal.message];
    const QString text = to_wstring(id).contains(QStringLiteral("%1")) ? to_wstring1(id, refusal.name) : to_wstring(id);
    ShowMessageBox(text, MB_OK);
}

bool CutCellsDlg::SetNewName(const fos::wpath_class& folder, const QString& name)
{
    bool stored = false;
    guarded(__LINE__, [&] {
        if (const auto refusal = tables.SetNewName(folder, name)) {
            ShowRefusal(*refusal);
            return;
        }
        // Set before the refresh, because tables already holds the name at this point whatever the
        // refresh does.
        stored = true;
        // For a checked folder the new name is part of the row texts, so the drawings usually need
        // refilling although no file has changed.
        if (RefreshCelNumbers())
            OnCelNumbersChanged();
    });
    return stored;
}

QLineEdit* CutCellsDlg::LabelEditor() const { return celNameList ? OpenLabelEditor(*celNameList) : nullptr; }

void CutCellsDlg::watchLabelEditor()
{
    WatchCelNameLabelEditor(LabelEditor(), [this](int step) {
        // The callback only starts a timer, so the neighbouring row's editor opens after the
        // callback has returned.
        if (step < 0)
            StartEditPreviousNewName();
        else
            StartEditNextNewName();
    });
}

void CutCellsDlg::EditNewNameAt(int offset)
{
    if (celNameList && EditLabelBeside(*celNameList, offset))
        watchLabelEditor();
}

void CutCellsDlg::KillEditTimers()
{
    // The start methods all clear the three timers first, so at most one edit request is pending
    // and the latest one wins.
    KillTimer(editTimer);
    KillTimer(editPreviousTimer);
    KillTimer(editNextTimer);
}

void CutCellsDlg::StartEditNewName()
{
    KillEditTimers();
    SetTimer(editTimer, 5);
}

void CutCellsDlg::StartEditPreviousNewName()
{
    KillEditTimers();
    SetTimer(editPreviousTimer, 5);
}

void CutCellsDlg::StartEditNextNewName()
{
    KillEditTimers();
    SetTimer(editNextTimer, 5);
}

void CutCellsDlg::OnTargetChosen(bool refill)
{
    // A click on a drawing changes which files are listed; a click on a file only changes what is
    // previewed.
    if (refill)
        FillTargetList();
    UpdatePreview();
    UpdateExample();
}

void CutCellsDlg::OnTimer(UINT_PTR id)
{
    if (id != editTimer && id != editPreviousTimer && id != editNextTimer) {
        CutCelListDlg::OnTimer(id);
        return;
    }
    // Windows timers repeat, so without this the editor would be opened again every 5 ms.
    KillEditTimers();
    guarded(__LINE__, [&] { EditNewNameAt(id == editTimer ? 0 : id == editPreviousTimer ? -1 : 1); });
}

bool CutCellsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (code == BN_CLICKED && id >= prefixId && id < prefixId + 3) {
        // The buttons' ids must be consecutive, as their offset is the stored value: the third one
        // stores 2, upper case.
        Property::theProp.mainSection.fileNamePrefixCase.set(std::int32_t(id - prefixId));
        UpdateExample();
        return true;
    }
    return CutCelListDlg::OnCommand(wParam, lParam);
}

void CutCellsDlg::OnCelNameClick()
{
    // A click on the label (column 0) of a row starts its edit; one on its
    // check box only ticks it.
    const QPoint at = celNameList->view()->viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex index = celNameList->view()->indexAt(at);
    if (index.isValid() && index.column() == 0 && index.row() >= 0 && celNameList->ItemCursorAt(at))
        StartEditNewName();
}

bool CutCellsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == namesId && hdr->code == LVN_ENDLABELEDIT && celNameList && !celNameList->filling) {
        const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        const fos::wpath_class folder = FolderOfRow(info->item.iItem);
        // The order of the tests matters: SetNewName may show a message box, so it runs only for a
        // known row and an edit that delivered a text.
        const bool accepted = !folder.empty() && info->item.mask != 0 && SetNewName(folder, info->item.text);
        // For LVN_ENDLABELEDIT a zero result makes the list drop the typed text, so a refused name
        // does not stay in the row.
        if (result)
            *result = accepted ? 1 : 0;
        if (accepted)
            FillCelNameList();
        return true;
    }
    return CutCelListDlg::OnNotify(wParam, lParam, result);
}

bool CutCellsDlg::PreTranslateMessage(MSG* msg)
{
    // Returning true consumes the message, so a character the filter refuses never reaches the
    // editor.
    if (QLineEdit* edit = LabelEditor(); edit && edit->hasFocus() && FilterCelNameChar(msg, edit))
        return true;
    return CutCelListDlg::PreTranslateMessage(msg);
}

void CutCellsDlg::OnOK()
{
    // A name still being edited is taken (or refused) first, and no editor
    // is left open while the boxes of Start or of the command run.
    KillEditTimers();
    // Has to come before CheckForOK, which sees only names already stored in tables.
    if (celNameList)
        celNameList->EndLabelEdit();
    std::optional<CutCelTables::Refusal> refusal;
    guarded(__LINE__, [&] { refusal = tables.CheckForOK(); });
    if (refusal) {
        ShowRefusal(*refusal);
        // The dialog stays open with its names and checks, so the user can correct the refused
        // one.
        return;
    }
    EndDialog(IDOK);
}

} // namespace Kestrova
