/*
 * Runs the wizard page on which drawings are given a cell and number, or made parents, and flagged
 * as line, paint, child or letter. Most handlers read the page with UpdateData(true), let the
 * shared import data change the model and lists, then refresh the controls and write back with
 * UpdateData(false). previewPath and previewVendor remember the drawing last chosen for the
 * preview window. handling_ drops selection notices raised while a command or activation runs, and
 * active keeps the page from following the preview window at the wrong time. The text of a refused
 * add waits in pendingMessage for a timer to show it.
 */
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/data/import_vendor.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/import_preview_hook.h"
#include "dialog/import/import_wizard.h"
#include "frame_window/mainframe.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "common/error/control_command_ladder.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/ui_dialog.h"
#include "resource_ids.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace Kestrova {

namespace {

constexpr UINT drawingListId = IDC_LIST_1, numberListId = IDC_LIST_2, parentListId = IDC_LIST_3;
constexpr UINT selectAllId = IDC_BUTTON_1, selectNoneId = IDC_BUTTON_2, clearCellId = IDC_BUTTON_3,
               clearAllId = IDC_BUTTON_4;
constexpr UINT autoId = IDC_ACTION_1, addAllId = IDC_ACTION_2, addSelectedId = IDC_ACTION_3,
               addMissingId = IDC_ACTION_4, removeSelectedId = IDC_ACTION_5, removeAllId = IDC_ACTION_6,
               addParentsId = IDC_ACTION_7, removeParentsId = IDC_ACTION_8, addMissingParentsId = IDC_ACTION_9;
constexpr UINT takeComboId = IDC_COMBO_1, cellComboId = IDC_COMBO_2, modeComboId = IDC_COMBO_3;
constexpr UINT entryCountId = IDC_EDIT_1, parentCountId = IDC_EDIT_2, previewPathId = IDC_EDIT_3,
               missingCountId = IDC_EDIT_4, missingParentCountId = IDC_EDIT_5;
constexpr UINT previewId = IDC_CHECK_1, paintId = IDC_CHECK_2, lineId = IDC_CHECK_3, compositingId = IDC_CHECK_4,
               childId = IDC_CHECK_5, letterId = IDC_CHECK_6;
constexpr UINT_PTR messageTimer = 111;
// Upper limits that OnCountChanged enforces in the two count edits; 250 typed for the missing
// numbers becomes 100.
constexpr std::int32_t missingNumberMax = 100, missingParentMax = 40;
constexpr const char* kSource = "src\\dialog\\import\\importpagecellno";

ErrorSite site(int line) { return ErrorSite{kSource, line, QString(), QString()}; }

} // namespace

// The preview tick starts from the settings and is stored there again by OnKillActive, so a page
// made later begins with the last choice.
CImportPageCellNo::CImportPageCellNo(ImportData& data, ImportPreview& previewWindow)
    : CPropertyPage(IDD_IMPORT_PAGE_CELLNO), importData(data), preview(previewWindow),
      showPreview(Property::theProp.mainSection.cellNoShowPreview.get())
{
}

void CImportPageCellNo::DoDataExchange(CDataExchange* dx)
{
    // Nothing is exchanged until the controls are bound; OnInitDialog makes its own
    // UpdateData(false) call once they are.
    if (!bound_)
        return;
    DDX_Text(dx, entryCountId, entryCountText);
    DDX_Text(dx, parentCountId, parentCountText);
    // The path goes one way only, from page to edit, and through a copy. Reading the page must not
    // let the edit's text change which file is previewed.
    if (!dx->m_bSaveAndValidate) {
        fos::wpath_class shown = previewPath;
        DDX_Text(dx, previewPathId, shown);
    }
    DDX_Check(dx, previewId, showPreview);
    // The tick is tied directly to the model's switch, so any UpdateData(true) already changes the
    // switch. OnCompositingClicked has to allow for this.
    DDX_Check(dx, compositingId, importData.data.switches.useCompositing);
}

bool CImportPageCellNo::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (bound_)
        return true;
    RunInErrorLadderBox(site(__LINE__), [&] {
        drawingList = item<CListBox>(drawingListId);
        numberList = item<CListBox>(numberListId);
        parentList = item<CListBox>(parentListId);
        takeCombo = item<CComboBox>(takeComboId);
        cellCombo = item<CComboBox>(cellComboId);
        modeCombo = item<CComboBox>(modeComboId);
        autoButton = item<CButton>(autoId);
        addSelected = item<CButton>(addSelectedId);
        removeSelected = item<CButton>(removeSelectedId);
        addAll = item<CButton>(addAllId);
        removeAll = item<CButton>(removeAllId);
        addMissing = item<CButton>(addMissingId);
        addParents = item<CButton>(addParentsId);
        removeParents = item<CButton>(removeParentsId);
        addMissingParents = item<CButton>(addMissingParentsId);
        lineCheck = item<CButton>(lineId);
        paintCheck = item<CButton>(paintId);
        childCheck = item<CButton>(childId);
        letterCheck = item<CButton>(letterId);
        clearCell = item<CButton>(clearCellId);
        clearAll = item<CButton>(clearAllId);
        compositingCheck = item<CButton>(compositingId);
        missingCount = item<CEdit>(missingCountId);
        missingParentCount = item<CEdit>(missingParentCountId);
        setButtonsDialogFont(*this, {autoId, addSelectedId, removeSelectedId, addMissingId, addAllId, removeAllId,
                                     addParentsId, removeParentsId, addMissingParentsId});
        // Two stops at one dialog unit: a row's tabs stand at the default
        // stops after its padded title.
        numberList->SetTabStops({1, 1});
        parentList->SetTabStops({1, 1});
        modeCombo->ResetContent();
        // The order of the two rows fixes the meaning of the index: 0 works with line images, 1
        // with paint images only. OnSetActive and OnImageModeChanged rely on it.
        modeCombo->AddString(QStringLiteral("実線＋彩色"));
        modeCombo->AddString(QStringLiteral("彩色のみ"));
        missingCount->edit()->setText(QStringLiteral("1"));
        missingParentCount->edit()->setText(QStringLiteral("1"));
        WatchSheetActivation(*this, [this] { OnActivate(); });
        // Must come before UpdateData, since DoDataExchange returns at once while bound_ is false.
        bound_ = true;
        UpdateData(false);
    });
    return true;
}

// Refills the lists before the controls are set, because the state of the controls depends on the
// selections in the lists. Only OnSetActive passes entering as true.
void CImportPageCellNo::RefreshLists(bool entering)
{
    importData.RefreshCellNoPage(*drawingList, *takeCombo, *cellCombo, *numberList, *parentList, entering);
    RefreshControls();
}

// Brings buttons, flag boxes and counts into line with the current selections without refilling
// the lists. The count texts only reach their members here, so callers must follow with
// UpdateData(false) to show them.
void CImportPageCellNo::RefreshControls()
{
    ImportData::CellNoControls k;
    k.autoNumber = autoButton;
    k.addSelected = addSelected;
    k.removeSelected = removeSelected;
    k.addAll = addAll;
    k.removeAll = removeAll;
    k.lineCheck = lineCheck;
    k.paintCheck = paintCheck;
    k.childCheck = childCheck;
    k.letterCheck = letterCheck;
    k.clearCell = clearCell;
    k.clearAll = clearAll;
    k.addMissing = addMissing;
    k.missingCount = missingCount;
    importData.UpdateCellNoControls(*cellCombo, k, *drawingList, *numberList);
    importData.UpdateParentButtons(*cellCombo, *addParents, *removeParents, *addMissingParents, *missingParentCount,
                                   *drawingList, *parentList);
    parentList->EnableWindow(importData.data.switches.useCompositing);
    importData.GetCellCountTexts(*cellCombo, entryCountText, parentCountText);
}

// Keeps path and vendor in step: an empty path resets the vendor to -1, whatever was passed.
// Nothing is drawn until ShowPreview is called.
void CImportPageCellNo::setPreview(const fos::wpath_class& path, std::int32_t vendor)
{
    previewPath = path;
    previewVendor = path.empty() ? -1 : vendor;
}

void CImportPageCellNo::ShowPreview()
{
    // With the window hidden nothing is loaded, but previewPath stays remembered, so a later call
    // can show the drawing once the window is visible.
    if (!preview.IsVisible())
        return;
    if (previewPath.empty())
        preview.Clear();
    else
        preview.ShowFile(previewPath, ImportVendorGuid(previewVendor).get());
}

// Starts the timer by which OnTimer shows the text. An add refused without a text starts nothing
// and stays silent.
void CImportPageCellNo::PostPendingMessage()
{
    if (!pendingMessage.isEmpty())
        SetTimer(messageTimer, 10);
}

void CImportPageCellNo::OnTimer(UINT_PTR id)
{
    if (id != messageTimer)
        return CPropertyPage::OnTimer(id);
    // The message waits until the command that refused the add is over.
    if (MainFrame::routingCommand)
        return;
    // While a command is still being routed, the return above leaves the timer running, so it
    // tries again at the next tick. It has to stop before the box opens, because a modal box still
    // dispatches timer messages.
    KillTimer(messageTimer);
    if (pendingMessage.isEmpty())
        return;
    // The text is moved out before the box opens, so a message that arrives while the box is up is
    // not wiped by the clear.
    const QString text = pendingMessage;
    pendingMessage.clear();
    ShowMessageBox(text, MB_OK | MB_ICONWARNING);
}

namespace {

// The vendor of the entry or parent whose source is path; -1 when none.
std::int32_t vendorOf(const ImportAllCellData& data, const fos::wpath_class& path)
{
    // The first match in cell order wins, and within a cell the entries come before the parents.
    // The result for an empty path does not matter, since setPreview replaces it with -1.
    for (const ImportCell& c : data.cells) {
        for (const ImportCellEntry& e : c.entries)
            if (e.source.path == path)
                return e.source.vendor;
        for (const ImportFileRef& p : c.parents)
            if (p.path == path)
                return p.vendor;
    }
    return -1;
}

} // namespace

void CImportPageCellNo::OnDrawingSelChanged()
{
    UpdateData(true);
    const ImportFileRef& drawing = importData.GetSelectedDrawingPath(*drawingList);
    setPreview(drawing.path, drawing.vendor);
    ShowPreview();
    // Clearing the drawing selection leaves the other two lists alone. Selection notices raised
    // during these calls are dropped in OnCommand through handling_, so the preview stays on the
    // drawing chosen here.
    if (drawingList->GetSelCount() > 0) {
        ImportData::ToggleListSelection(*numberList);
        ImportData::ToggleListSelection(*parentList);
    }
    RefreshControls();
    UpdateData(false);
}

void CImportPageCellNo::OnNumberSelChanged()
{
    UpdateData(true);
    const fos::wpath_class path = importData.GetSelectedNumberPath(*cellCombo, *numberList);
    // The list gives only a path, while ShowPreview also needs the vendor, so that is looked up
    // again among the cells.
    setPreview(path, vendorOf(importData.data, path));
    ShowPreview();
    RefreshControls();
    UpdateData(false);
}

void CImportPageCellNo::OnParentSelChanged()
{
    UpdateData(true);
    const fos::wpath_class path = importData.GetSelectedParentPath(*cellCombo, *parentList);
    setPreview(path, vendorOf(importData.data, path));
    ShowPreview();
    RefreshControls();
    UpdateData(false);
}

void CImportPageCellNo::OnPreviewClicked()
{
    ApplyPreviewCheck(*this, preview, showPreview, [this] { ShowPreview(); });
}

void CImportPageCellNo::OnActivate()
{
    // Not while the automatic numbering runs its dialogs.
    if (active)
        RunInErrorLadderBox(site(__LINE__), [&] { FollowPreviewWindow(*this, preview, showPreview); });
}

// Serves both add buttons: with all set, every row is selected first (-1 addresses all rows of a
// multiple-selection list box), and from there the two take the same path. A refusal leaves the
// controls unrefreshed and only schedules the message.
void CImportPageCellNo::OnAddSelected(bool all)
{
    UpdateData(true);
    if (all && drawingList->GetCount() > 0)
        drawingList->SetSel(-1, true);
    if (importData.AddDrawings(*takeCombo, *cellCombo, *drawingList, *numberList, pendingMessage, true)) {
        RefreshControls();
        UpdateData(false);
    } else {
        PostPendingMessage();
    }
}

void CImportPageCellNo::OnRemoveSelected(bool all)
{
    UpdateData(true);
    if (all && numberList->GetCount() > 0)
        numberList->SetSel(-1, true);
    // Unlike the adds, a removal has no message to give; a false result simply leaves the page as
    // it is.
    if (importData.RemoveDrawings(*takeCombo, *cellCombo, *drawingList, *numberList, true)) {
        RefreshControls();
        UpdateData(false);
    }
}

void CImportPageCellNo::OnAddMissing()
{
    UpdateData(true);
    // OnCountChanged corrects the edit on each change, so the count read here lies between 1 and
    // missingNumberMax.
    const std::int32_t count = missingCount->edit()->text().toInt();
    if (importData.AddMissingNumbers(*takeCombo, *cellCombo, *numberList, count, pendingMessage, true)) {
        RefreshControls();
        UpdateData(false);
    } else {
        PostPendingMessage();
    }
}

void CImportPageCellNo::OnAddParents()
{
    UpdateData(true);
    // Same pattern as OnAddSelected, but the drawings go to the parent list, and a refusal again
    // leaves its text in pendingMessage.
    if (importData.AddParents(*takeCombo, *cellCombo, *drawingList, *parentList, pendingMessage)) {
        RefreshControls();
        UpdateData(false);
    } else {
        PostPendingMessage();
    }
}

void CImportPageCellNo::OnRemoveParents()
{
    UpdateData(true);
    if (importData.RemoveSelectedParents(*takeCombo, *cellCombo, *drawingList, *parentList)) {
        RefreshControls();
        UpdateData(false);
    }
}

void CImportPageCellNo::OnAddMissingParents()
{
    UpdateData(true);
    // Held between 1 and missingParentMax by OnCountChanged in the same way.
    const std::int32_t count = missingParentCount->edit()->text().toInt();
    if (importData.AddMissingParents(*takeCombo, *cellCombo, *parentList, count, pendingMessage)) {
        RefreshControls();
        UpdateData(false);
    } else {
        PostPendingMessage();
    }
}

// Corrects a count while it is being typed. Empty or non-numeric text reads as 0 and becomes 1, a
// value above maximum becomes maximum, and with a maximum of 40 a typed 7 is left alone.
void CImportPageCellNo::OnCountChanged(CEdit* edit, std::int32_t maximum)
{
    const QString text = edit->edit()->text();
    const std::int32_t value = text.toInt();
    QString replaced;
    if (value < 1)
        replaced = QStringLiteral("1");
    else if (value > maximum)
        replaced = QString::number(maximum);
    if (replaced.isEmpty() || replaced == text)
        return;
    // The new text is itself in range, so a change notice raised by setText returns above without
    // a further correction.
    edit->edit()->setText(replaced);
    // Selecting the corrected number lets the next key replace it. After the edit is emptied and
    // shows 1, typing 5 gives 5 and not 15.
    edit->SetSel(0, -1);
}

// One handler for the four flag boxes; the table in OnCommand pairs each box with its flag. The
// state of the clicked box is the value given to the selected entries, and RefreshControls then
// sets the boxes again from the model.
void CImportPageCellNo::OnFlag(CButton* box, std::uint32_t flag)
{
    const bool on = box->GetCheck() == BST_CHECKED;
    importData.SetSelectedEntryFlags(*cellCombo, *numberList, *childCheck, on, flag);
    RefreshControls();
    UpdateData(false);
}

void CImportPageCellNo::OnClearCellFlags()
{
    UpdateData(true);
    if (importData.ClearCellFlags(*cellCombo)) {
        // The flags of the whole cell are cleared, including those of rows not selected, so the
        // lists are refilled and not just the controls.
        RefreshLists(false);
        UpdateData(false);
    }
}

void CImportPageCellNo::OnClearAllFlags()
{
    UpdateData(true);
    if (importData.data.ClearEntryFlags()) {
        RefreshLists(false);
        UpdateData(false);
    }
}

void CImportPageCellNo::OnCompositingClicked()
{
    // This read has already put the new tick into the switch, so the test below sees what the user
    // has just chosen.
    UpdateData(true);
    ImportAllCellData& data = importData.data;
    if (!data.switches.useCompositing) {
        // Unticked: the switch stays on until the settings made are let go.
        data.switches.useCompositing = true;
        // Shows the tick again while the question is open, so that answering No needs nothing more
        // than the return.
        UpdateData(false);
        if (importData.IsCompositingUsed()) {
            if (ShowMessageBox(IDS_IMPORT_CLEAR_COMPOSITING, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            data.ClearAllLinks();
        }
        data.switches.useCompositing = false;
    }
    // The box shows the switch before the lists refill: their selection
    // notices read the page back.
    UpdateData(false);
    RefreshLists(false);
    UpdateData(false);
}

void CImportPageCellNo::OnImageModeChanged()
{
    UpdateData(true);
    ImportAllCellData& data = importData.data;
    const int selected = modeCombo->GetCurSel();
    if (selected == 0) {
        data.switches.withLineImages = true;
    } else if (selected == 1) {
        // Every refusal comes before the model is changed, so only the combo has to be put back to
        // row 0.
        const auto refuse = [&] { modeCombo->SetCurSel(0); };
        // Line files rule out the paint-only mode without a question. Line flags on entries can be
        // cleared, so further down they only lead to a second question.
        if (data.HasLineFiles()) {
            ShowMessageBox(IDS_IMPORT_CUT_HAS_LINES, MB_OK | MB_ICONWARNING);
            return refuse();
        }
        if (ShowMessageBox(IDS_IMPORT_PAINT_ONLY, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return refuse();
        bool lineEntries = false;
        // One cell with line items is enough to need the question, so the loop stops at the first.
        for (std::int32_t c = 0; c < std::int32_t(data.cells.size()) && !lineEntries; ++c)
            lineEntries = data.CellHasLineItems(c);
        if (lineEntries) {
            if (ShowMessageBox(IDS_IMPORT_CLEAR_LINE_FLAGS, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return refuse();
            data.ClearLineFlags();
        }
        data.switches.withLineImages = false;
    } else {
        return;
    }
    // The lead flag in the options has to follow the switch; OnSetActive does the same when it
    // turns line images back on.
    data.switches.options.ApplyLeadFlag(data.switches.withLineImages);
    RefreshLists(false);
    UpdateData(false);
}

void CImportPageCellNo::OnCellChanged()
{
    UpdateData(true);
    // Both lists still hold the rows of the cell shown before. Emptying them first leaves no old
    // row or selection behind when RefreshLists fills them for the new cell.
    numberList->ResetContent();
    parentList->ResetContent();
    RefreshLists(false);
    UpdateData(false);
}

void CImportPageCellNo::OnTakeChanged()
{
    // When the model does not take the new take, the page stays as it is. Otherwise the rest runs
    // as a cell change, because the lists have to be emptied and refilled in the same way.
    if (!importData.data.SetTake(importData.GetSelectedTake(*takeCombo)))
        return;
    importData.SelectCurrentTake(*takeCombo);
    OnCellChanged();
}

void CImportPageCellNo::OnAutoNumber()
{
    UpdateData(true);
    // With active off, OnActivate leaves the preview alone when the sheet regains activation
    // between the numbering dialogs. The earlier value is put back before the page is refreshed.
    const bool wasActive = active;
    active = false;
    const bool numbered = importData.AutoNumber(*drawingList, *takeCombo, *cellCombo, *numberList, *parentList);
    active = wasActive;
    if (numbered) {
        RefreshControls();
        UpdateData(false);
    }
}

bool CImportPageCellNo::OnSetActive()
{
    // Covers the whole refill below, so selection notices raised by filling the lists and combos
    // are dropped in OnCommand. The rollback restores the earlier value however the method is
    // left.
    const QScopedValueRollback<bool> handling(handling_, true);
    RunInErrorLadderBox(site(__LINE__), [&] {
        active = true;
        UpdateData(true);
        ImportAllCellData& data = importData.data;
        // Paint-only mode cannot stand beside line files, so it is undone here, before the combo
        // shows the mode and the lists are filled.
        if (!data.switches.withLineImages && data.HasLineFiles()) {
            data.switches.withLineImages = true;
            data.switches.options.ApplyLeadFlag(true);
        }
        modeCombo->SetCurSel(data.switches.withLineImages ? 0 : 1);
        // Must be filled before RefreshLists, which hands the take combo on to the import data.
        importData.FillTakeCombo(*takeCombo);
        RefreshLists(true);
        if (showPreview) {
            preview.SetVisible(true);
            // A remembered drawing is shown again only while one of the
            // lists still selects it.
            const fos::wpath_class drawing = importData.GetSelectedDrawingPath(*drawingList).path;
            const fos::wpath_class number = importData.GetSelectedNumberPath(*cellCombo, *numberList);
            const fos::wpath_class parent = importData.GetSelectedParentPath(*cellCombo, *parentList);
            const QString remembered = previewPath.toQString();
            // Case is ignored, as Windows does for file names, and an empty path never matches.
            const auto same = [&](const fos::wpath_class& p) {
                return !p.empty() && p.toQString().compare(remembered, Qt::CaseInsensitive) == 0;
            };
            // If no list selects the remembered drawing any more, the path is forgotten, and the
            // UpdateData(false) below empties the path edit as well.
            if (!previewPath.empty() && (same(drawing) || same(number) || same(parent)))
                ShowPreview();
            else
                setPreview(fos::wpath_class(), -1);
        } else {
            preview.SetVisible(false);
        }
        UpdateData(false);
        setWizardButtons(sheet(), SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
        Invalidate();
    });
    return CPropertyPage::OnSetActive();
}

bool CImportPageCellNo::OnKillActive()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Read first, so that the value stored in the settings is the tick as it stands on
        // leaving. previewPath is kept, which lets OnSetActive bring the same drawing back.
        UpdateData(true);
        preview.Clear();
        Property::theProp.mainSection.cellNoShowPreview.set(showPreview);
        // From here until the next OnSetActive, activating the sheet no longer makes this page
        // follow the preview window.
        active = false;
    });
    return CPropertyPage::OnKillActive();
}

bool CImportPageCellNo::OnQueryCancel() { return AskCloseImportWizard(); }

LRESULT CImportPageCellNo::OnWizardNext()
{
    LRESULT result = 0;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Parents alone are enough to go on; the page holds the user back only when there are
        // neither image entries nor parents. The compositing check runs only after this one has
        // passed.
        if (!importData.HasImageEntries() && !importData.HasParents()) {
            ShowMessageBox(IDS_IMPORT_NO_CELS, MB_OK | MB_ICONWARNING);
            result = -1;
        } else if (importData.IsCompositingUsed() && !importData.data.HasIncompleteEntry(0)) {
            ShowMessageBox(IDS_IMPORT_NO_COMPOSITE_CHILD, MB_OK | MB_ICONWARNING);
            result = -1;
        }
    });
    return result < 0 ? result : CPropertyPage::OnWizardNext();
}

bool CImportPageCellNo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (!bound_)
        return CPropertyPage::OnCommand(wParam, lParam);
    // The lists' and combos' own refills announce their selections: those
    // notices are the page's doing, not the user's.
    if (handling_ && (code == LBN_SELCHANGE || code == CBN_SELCHANGE))
        return true;
    // Held while the command runs, so a selection notice sent from within it stops at the test
    // above. Other codes still pass, such as the EN_CHANGE that follows a corrected count.
    const QScopedValueRollback<bool> handling(handling_, true);
    using Row = ControlCommand<CImportPageCellNo>;
    // The table is static and its lambdas capture nothing, so each row is handed the page as an
    // argument.
    static constexpr Row rows[] = {
        {EN_CHANGE, missingCountId, [](auto& page, UINT) { page.OnCountChanged(page.missingCount, missingNumberMax); }},
        {EN_CHANGE, missingParentCountId,
         [](auto& page, UINT) { page.OnCountChanged(page.missingParentCount, missingParentMax); }},
        {LBN_SELCHANGE, drawingListId, [](auto& page, UINT) { page.OnDrawingSelChanged(); }},
        {LBN_SELCHANGE, numberListId, [](auto& page, UINT) { page.OnNumberSelChanged(); }},
        {LBN_SELCHANGE, parentListId, [](auto& page, UINT) { page.OnParentSelChanged(); }},
        {CBN_SELCHANGE, takeComboId, [](auto& page, UINT) { page.OnTakeChanged(); }},
        {CBN_SELCHANGE, cellComboId, [](auto& page, UINT) { page.OnCellChanged(); }},
        {CBN_SELCHANGE, modeComboId, [](auto& page, UINT) { page.OnImageModeChanged(); }},
        {BN_CLICKED, selectAllId,
         [](auto& page, UINT) {
             if (page.drawingList->GetCount() > 0)
                 page.drawingList->SetSel(-1, true);
         }},
        {BN_CLICKED, selectNoneId,
         [](auto& page, UINT) {
             if (page.drawingList->GetCount() > 0)
                 page.drawingList->SetSel(-1, false);
         }},
        {BN_CLICKED, autoId, [](auto& page, UINT) { page.OnAutoNumber(); }},
        {BN_CLICKED, addSelectedId, [](auto& page, UINT) { page.OnAddSelected(false); }},
        {BN_CLICKED, addAllId, [](auto& page, UINT) { page.OnAddSelected(true); }},
        {BN_CLICKED, removeSelectedId, [](auto& page, UINT) { page.OnRemoveSelected(false); }},
        {BN_CLICKED, removeAllId, [](auto& page, UINT) { page.OnRemoveSelected(true); }},
        {BN_CLICKED, addMissingId, [](auto& page, UINT) { page.OnAddMissing(); }},
        {BN_CLICKED, addParentsId, [](auto& page, UINT) { page.OnAddParents(); }},
        {BN_CLICKED, removeParentsId, [](auto& page, UINT) { page.OnRemoveParents(); }},
        {BN_CLICKED, addMissingParentsId, [](auto& page, UINT) { page.OnAddMissingParents(); }},
        {BN_CLICKED, lineId, [](auto& page, UINT) { page.OnFlag(page.lineCheck, ImportFlagLine); }},
        {BN_CLICKED, paintId, [](auto& page, UINT) { page.OnFlag(page.paintCheck, ImportFlagPaint); }},
        {BN_CLICKED, childId, [](auto& page, UINT) { page.OnFlag(page.childCheck, ImportFlagComposite); }},
        {BN_CLICKED, letterId, [](auto& page, UINT) { page.OnFlag(page.letterCheck, ImportFlagLetter); }},
        {BN_CLICKED, clearCellId, [](auto& page, UINT) { page.OnClearCellFlags(); }},
        {BN_CLICKED, clearAllId, [](auto& page, UINT) { page.OnClearAllFlags(); }},
        {BN_CLICKED, compositingId, [](auto& page, UINT) { page.OnCompositingClicked(); }},
        {BN_CLICKED, previewId, [](auto& page, UINT) { page.OnPreviewClicked(); }},
    };
    // handling_ is still set while the base class handles a command that no row took, because the
    // rollback runs only after this expression is evaluated.
    return runControlCommand(site(__LINE__), *this, rows, id, code) || CPropertyPage::OnCommand(wParam, lParam);
}

} // namespace Kestrova
