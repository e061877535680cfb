/*
 * Implements the preferences sheet and its seven pages. Each page edits its own copy of the
 * settings: Take loads it from theProp, with factory or current values, writeControls sends it to
 * the controls through DoDataExchange and then calls Refresh, and OnApply stores it. PropPageBase
 * carries the shared flow of opening, the two reload buttons and the exchange helpers, while the
 * derived pages supply Take, Clicked and Refresh where they need them. A page with combo boxes
 * must fill them before the base opens it. PropSheet owns the pages and adds them in tab order.
 */
#include "dialog/prop/prop_sheet.h"

#include "afx/app/winapp.h"
#include "afx/cmd/control_commands.h"
#include "common/file/file.h"
#include "common/product/messages.h"
#include "common/property/frame_settings.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "dialog/prop/prop_sheet_build.h"
#include "pane/dockable/color/colorpalettedlg.h"
#include "resource_ids.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPixmap>

namespace Kestrova::Property {

namespace {

// The page's button of id, null when the template has none.
QAbstractButton* buttonOf(const CDialog& page, UINT id)
{
    auto* b = page.item<CButton>(id);
    return b ? b->button() : nullptr;
}

// A setting's default value or its current one.
template <class Item>
auto pick(const Item& item, bool factory)
{
    // The plain auto return type yields a value, so the caller gets its own copy and later edits
    // on a page do not touch the setting.
    return factory ? item.defaultValue() : item.get();
}

} // namespace

// ------------------------------------------------------------------ base

PropPageBase::PropPageBase(UINT templateId, UINT factoryId, UINT currentId, std::vector<RadioGroup> radios)
    : CPropertyPage(templateId), factoryId_(factoryId), currentId_(currentId), radios_(std::move(radios))
{
}

// The order matters: the radio groups must exist before writeControls checks a button, and Take
// must load the values before they are written. markOpened comes last, because PropPageEdit::Take
// treats the time before it as the first opening.
bool PropPageBase::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Every radio group of a page shares one parent, so each gets its own
    // exclusive button group.
    for (const auto& [first, last] : radios_) {
        auto* group = new QButtonGroup(widget());
        // Both ends are included, so the ids of a group must be consecutive. An id the template
        // lacks is skipped.
        for (UINT id = first; id <= last; ++id)
            if (QAbstractButton* b = buttonOf(*this, id))
                group->addButton(b);
        groups_.push_back(group);
    }
    Take(false);
    writeControls();
    markOpened();
    return true;
}

bool PropPageBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    // The reload buttons are handled before Clicked, so a page does not see them there. Both
    // replace the page's edits with freshly loaded values; the stored settings stay as they are
    // until OnApply.
    if (code == BN_CLICKED && (id == factoryId_ || id == currentId_)) {
        Take(id == factoryId_);
        writeControls();
        return true;
    }
    if (code == BN_CLICKED && Clicked(id))
        return true;
    return CPropertyPage::OnCommand(wParam, lParam);
}

void PropPageBase::writeControls()
{
    // Members go to the controls first, then Refresh adjusts what depends on them. Text typed
    // since the last UpdateData(true) is overwritten, so handlers that must keep it read the
    // controls first.
    UpdateData(false);
    Refresh();
}

int PropPageBase::radioIndex(UINT first, UINT last) const
{
    for (UINT id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return int(id - first);
    // No button checked gives -1, which callers must tell apart from index 0.
    return -1;
}

void PropPageBase::exchangeRadio(CDataExchange* dx, UINT first, UINT last, int& value)
{
    dx->PrepareCtrl(first);
    // The value is the position within the group: with IDC_RADIO_3 as first, a checked IDC_RADIO_5
    // reads as 2 if the ids are consecutive. A group with nothing checked stores -1.
    if (dx->m_bSaveAndValidate) {
        value = radioIndex(first, last);
        return;
    }
    // Only the matching button is set; its exclusive button group clears the others. A value
    // outside the group, such as -1, changes no button.
    for (UINT id = first; id <= last; ++id)
        if (int(id - first) == value)
            CheckDlgButton(id, BST_CHECKED);
}

void PropPageBase::exchangeCombo(CDataExchange* dx, UINT id, int& value, int defaultIndex)
{
    auto* combo = item<CComboBox>(id);
    if (!combo || combo->GetCount() == 0)
        return; // not filled yet: the page fills it when it opens
    if (dx->m_bSaveAndValidate) {
        // The index passes through ShownIndex both when read and when written, with the list's
        // length and the default, so both directions follow one rule for a selection the list does
        // not have.
        value = ShownIndex(combo->GetCurSel(), combo->GetCount(), defaultIndex);
        return;
    }
    combo->SetCurSel(ShownIndex(value, combo->GetCount(), defaultIndex));
}

void PropPageBase::fillCombo(UINT id, const QStringList& items)
{
    if (auto* combo = item<CComboBox>(id)) {
        // Emptied first, so filling the same box again does not double its entries.
        combo->ResetContent();
        for (const QString& text : items)
            combo->AddString(text);
    }
}

void PropPageBase::show(std::initializer_list<UINT> ids, bool shown)
{
    // An id without a control is passed over, so a list may name controls that the template lacks.
    for (UINT id : ids)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(shown);
}

void PropPageBase::enable(std::initializer_list<UINT> ids, bool enabled)
{
    for (UINT id : ids)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(enabled);
}

// ------------------------------------------------------------------ view

PropPageView::PropPageView() : PropPageBase(IDD_PROP_VIEW, IDC_BUTTON_1, IDC_BUTTON_2, {{IDC_RADIO_1, IDC_RADIO_2}})
{
    // Loads the members before the page has a window. It has to be called in this constructor:
    // during the base constructor the call could not reach this class's Take.
    Take(false);
}

void PropPageView::Take(bool factory)
{
    const MainSection& m = theProp.mainSection;
    memoryReserveMB = pick(m.memoryReserveMB, factory);
    maxOpenFiles = pick(m.maxOpenFiles, factory);
    zoomMinPercent = pick(m.zoomMinPercent, factory);
    zoomMaxPercent = pick(m.zoomMaxPercent, factory);
    // Unlike the other values of this page, this one lives in the frame settings, both here and in
    // OnApply.
    updateViewsAfterMultiOpen = pick(frameSettings().updateViewsAfterMultiOpen, factory);
    animateView = pick(m.animateView, factory);
    // Radio position 1 stands for the cross cursor and 0 for the other shape; OnApply turns it
    // back with cursorShape == 1.
    cursorShape = pick(m.crossCursor, factory) ? 1 : 0;
    hideProtectMark = pick(m.hideProtectMark, factory);
    autoActivateView = pick(m.autoActivateView, factory);
}

void PropPageView::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_EDIT_1, memoryReserveMB);
    // Each range check directly follows the exchange of its own field, because a failed check
    // reports the control prepared last. The zoom ranges, 1 to 50 and 200 to 10000, do not meet,
    // so an accepted minimum is below the accepted maximum.
    DDV_MinMaxInt(dx, memoryReserveMB, 50, 500);
    DDX_Text(dx, IDC_EDIT_2, zoomMinPercent);
    DDV_MinMaxInt(dx, zoomMinPercent, 1, 50);
    DDX_Text(dx, IDC_EDIT_3, zoomMaxPercent);
    DDV_MinMaxInt(dx, zoomMaxPercent, 200, 10000);
    DDX_Text(dx, IDC_EDIT_4, maxOpenFiles);
    DDV_MinMaxInt(dx, maxOpenFiles, 50, 200);
    DDX_Check(dx, IDC_CHECK_1, updateViewsAfterMultiOpen);
    DDX_Check(dx, IDC_CHECK_2, animateView);
    exchangeRadio(dx, IDC_RADIO_1, IDC_RADIO_2, cursorShape);
    DDX_Check(dx, IDC_CHECK_3, hideProtectMark);
    DDX_Check(dx, IDC_CHECK_4, autoActivateView);
}

bool PropPageView::OnApply()
{
    MainSection& m = theProp.mainSection;
    m.memoryReserveMB.set(memoryReserveMB);
    m.maxOpenFiles.set(maxOpenFiles);
    m.zoomMinPercent.set(zoomMinPercent);
    m.zoomMaxPercent.set(zoomMaxPercent);
    frameSettings().updateViewsAfterMultiOpen.set(updateViewsAfterMultiOpen);
    m.animateView.set(animateView);
    m.crossCursor.set(cursorShape == 1);
    m.hideProtectMark.set(hideProtectMark);
    m.autoActivateView.set(autoActivateView);
    return CPropertyPage::OnApply();
}

// ------------------------------------------------------------------ edit

PropPageEdit::PropPageEdit()
    : PropPageBase(IDD_PROP_EDIT, IDC_BUTTON_2, IDC_BUTTON_3, {{IDC_RADIO_1, IDC_RADIO_2}, {IDC_RADIO_3, IDC_RADIO_6}}),
      folderDialog_(QStringLiteral("Celvane/UndoFolderDialog"), QString(), QString())
{
    Take(false);
}

// The stored undo settings in the form the page edits. DoDataExchange and OnApply compare choice
// with it to find out whether anything changed.
UndoChoice PropPageEdit::current()
{
    const MainSection& m = theProp.mainSection;
    return {m.undoCount.get(), m.undoInMemory.get(), m.undoFolder.get(), m.timeSheetLayout.get()};
}

bool PropPageEdit::OnInitDialog()
{
    const auto& count = theProp.mainSection.undoCount;
    // The spin control gets its limits from the same item that DoDataExchange checks against, so
    // the arrows and typed numbers share one range. It is set up before the base writes the count
    // into the edit field.
    if (auto* spin = item<CSpinButtonCtrl>(IDC_SPIN_1)) {
        spin->SetBuddy(item<CEdit>(IDC_EDIT_1));
        spin->SetRange32(count.minimum(), count.maximum());
        // One step at first, three after two seconds held, five after three.
        spin->SetAccel({{0, 1}, {2, 3}, {3, 5}});
    }
    return PropPageBase::OnInitDialog();
}

// Both loads cover the undo settings only: the layout buttons keep what
// they show (the page's opening loads them too).
void PropPageEdit::Take(bool factory)
{
    // Before the first opening there are no buttons to read, so -1 lets the stored layout stand.
    // Later the shown one wins: with the third layout button checked, loading the factory values
    // still leaves layout at 2.
    const int shownLayout = opened() ? radioIndex(IDC_RADIO_3, IDC_RADIO_6) : -1;
    const MainSection& m = theProp.mainSection;
    choice = {pick(m.undoCount, factory), pick(m.undoInMemory, factory), pick(m.undoFolder, factory),
              m.timeSheetLayout.get()};
    if (shownLayout >= 0)
        choice.layout = shownLayout;
    // Storage is the radio position, 0 for memory and 1 for files. It mirrors choice.inMemory and
    // must be set again whenever choice is replaced.
    storage = choice.inMemory ? 0 : 1;
}

void PropPageEdit::DoDataExchange(CDataExchange* dx)
{
    const auto& count = theProp.mainSection.undoCount;
    DDX_Text(dx, IDC_EDIT_1, choice.count);
    DDV_MinMaxInt(dx, choice.count, count.minimum(), count.maximum());
    exchangeRadio(dx, IDC_RADIO_1, IDC_RADIO_2, storage);
    DDX_Text(dx, IDC_EDIT_2, choice.folder);
    exchangeRadio(dx, IDC_RADIO_3, IDC_RADIO_6, choice.layout);
    if (!dx->m_bSaveAndValidate)
        return;
    // Derived only when reading, after the radio buttons were exchanged; a group with nothing
    // checked (-1) counts as memory. The tests that follow run from left to right, so the folder
    // is checked only for changed settings that use files.
    choice.inMemory = storage != 1;
    // Files need a usable folder, unless nothing changed at all.
    if (!choice.inMemory && !choice.sameAs(current()) && !File::chkFolder(choice.folder, -1)) {
        // The browse button is prepared so that the failure points at the control that can mend
        // it; Fail then ends the exchange, so UpdateData reports false.
        dx->PrepareCtrl(IDC_BUTTON_1);
        dx->Fail();
    }
}

void PropPageEdit::Refresh() { show({IDC_EDIT_2, IDC_BUTTON_1}, storage == 1); }

bool PropPageEdit::Clicked(UINT id)
{
    if (id == IDC_RADIO_1 || id == IDC_RADIO_2) {
        // Taken from the clicked id and not through UpdateData, so switching the storage does not
        // set off the count and folder checks.
        storage = id == IDC_RADIO_2 ? 1 : 0;
        Refresh();
        return true;
    }
    if (id == IDC_BUTTON_1) {
        browse();
        return true;
    }
    return false;
}

void PropPageEdit::browse()
{
    // Starts from the text in the field, which may be newer than choice.folder because typing
    // alone does not update the member.
    fos::wpath_class folder(GetDlgItemText(IDC_EDIT_2));
    folderDialog_.folder.set(folder);
    // A folder that cannot be written into brings the dialog back.
    for (;;) {
        // Cancelling leaves both the field and choice.folder as they were. After a rejected folder
        // the dialog opens again with that folder still in the variable.
        if (!Dialog::openFolder(folder, folderDialog_, LoadStringToWstr(IDS_CHOOSE_UNDO_FOLDER), this))
            return;
        if (File::chkFolder(folder, -1))
            break;
    }
    // Member and field are set together, since no exchange runs here; with only the member set,
    // the next read would bring the old text back.
    choice.folder = folder;
    SetDlgItemText(IDC_EDIT_2, folder.toQString());
}

bool PropPageEdit::OnApply()
{
    // Unchanged settings are neither stored nor announced, so the main window does no work for
    // them.
    if (choice.sameAs(current()))
        return CPropertyPage::OnApply();
    MainSection& m = theProp.mainSection;
    m.undoCount.set(choice.count);
    m.undoInMemory.set(choice.inMemory);
    m.undoFolder.set(choice.folder);
    m.timeSheetLayout.set(choice.layout);
    // Sent only after all four settings are stored, and SendMessage returns once it is handled, so
    // the receiver can already read the new values. Without an application or main window nobody
    // is told.
    if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd())
        app->GetMainWnd()->SendMessage(WM_UNDO_SETTINGS_CHANGED, 0, 0);
    return CPropertyPage::OnApply();
}

// ----------------------------------------------------- colour selection

PropPageTool::PropPageTool() : PropPageBase(IDD_PROP_TOOL, IDC_BUTTON_1, IDC_BUTTON_2) { Take(false); }

void PropPageTool::Take(bool factory)
{
    const MainSection& m = theProp.mainSection;
    skipTraceColors = pick(m.skipTraceColors, factory);
    skipWhite = pick(m.skipWhite, factory);
    beepOnSkip = pick(m.beepOnSkip, factory);
    syncColorPicker = pick(m.syncColorPicker, factory);
    convertPureColor = pick(m.convertPureColor, factory);
}

void PropPageTool::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_CHECK_1, skipTraceColors);
    DDX_Check(dx, IDC_CHECK_2, skipWhite);
    DDX_Check(dx, IDC_CHECK_3, beepOnSkip);
    DDX_Check(dx, IDC_CHECK_4, syncColorPicker);
    DDX_Check(dx, IDC_CHECK_5, convertPureColor);
}

// Stores the five checks from the members alone, so they must have been read from the controls by
// then.
bool PropPageTool::OnApply()
{
    MainSection& m = theProp.mainSection;
    m.skipTraceColors.set(skipTraceColors);
    m.skipWhite.set(skipWhite);
    m.beepOnSkip.set(beepOnSkip);
    m.syncColorPicker.set(syncColorPicker);
    m.convertPureColor.set(convertPureColor);
    return CPropertyPage::OnApply();
}

// ------------------------------------------------------------------- cut

PropPageCut::PropPageCut() : PropPageBase(IDD_PROP_CUT, IDC_BUTTON_1, IDC_BUTTON_2, {{IDC_RADIO_1, IDC_RADIO_2}})
{
    Take(false);
}

bool PropPageCut::OnInitDialog()
{
    const MainSection& m = theProp.mainSection;
    // Both boxes are filled before the base opens the page: exchangeCombo leaves an empty box
    // alone, so filling them later would leave them without a selection.
    fillCombo(IDC_COMBO_1, ThreadPriorityItems(m.thumbnailThreadPriority.defaultValue()));
    fillCombo(IDC_COMBO_2, ThreadCountItems(theProp.processorCount()));
    return PropPageBase::OnInitDialog();
}

void PropPageCut::Take(bool factory)
{
    const MainSection& m = theProp.mainSection;
    // Position 0 is double click only, the reverse of the usual 0 for false; OnApply stores openOn
    // == 0 to match.
    openOn = pick(m.thumbnailDoubleClickOnly, factory) ? 0 : 1;
    importLog = pick(m.importLog, factory);
    threadPriority = pick(m.thumbnailThreadPriority, factory);
    // The list starts at one thread, so the index is one below the count: 4 threads are index 3.
    // OnApply adds the 1 back, and the default passed to exchangeCombo is shifted the same way.
    threadCountIndex = pick(m.thumbnailThreadCount, factory) - 1;
}

void PropPageCut::DoDataExchange(CDataExchange* dx)
{
    const MainSection& m = theProp.mainSection;
    exchangeRadio(dx, IDC_RADIO_1, IDC_RADIO_2, openOn);
    exchangeCombo(dx, IDC_COMBO_1, threadPriority, m.thumbnailThreadPriority.defaultValue());
    exchangeCombo(dx, IDC_COMBO_2, threadCountIndex, m.thumbnailThreadCount.defaultValue() - 1);
    DDX_Check(dx, IDC_CHECK_1, importLog);
}

bool PropPageCut::OnApply()
{
    MainSection& m = theProp.mainSection;
    m.thumbnailDoubleClickOnly.set(openOn == 0);
    m.importLog.set(importLog);
    m.thumbnailThreadPriority.set(threadPriority);
    m.thumbnailThreadCount.set(threadCountIndex + 1);
    return CPropertyPage::OnApply();
}

// ----------------------------------------------------------------- build

PropPageBuild::PropPageBuild()
    : PropPageBase(IDD_PROP_BUILD, IDC_BUTTON_4, IDC_BUTTON_5), linePaint(theProp.initialBuildLine),
      paintOnly(theProp.initialBuildPaint), startSkipTargetDialog(theProp.mainSection.skipBuildTargetDialog.get()),
      skipTargetDialog(startSkipTargetDialog), color(theProp.mainSection.firstLineLayerColor.get()),
      inProcessMax(theProp.mainSection.buildInProcessMax.get())
{
}

bool PropPageBuild::OnInitDialog()
{
    // Opening shows the working copy as it stands (a reopened tab keeps
    // what was edited), so the base's load of the current values is not
    // taken: the copy was made from them.
    CPropertyPage::OnInitDialog();
    // These controls stay hidden, yet DoDataExchange still writes and checks the count in
    // IDC_EDIT_1, so the field must stay in the template.
    show({IDC_LABEL_3, IDC_EDIT_1, IDC_LABEL_4}, false);
    // The base's grouping of radio buttons is skipped along with its load. That costs nothing
    // while this page passes no radio groups to the base, but a group added later would need its
    // own setup here.
    writeControls();
    markOpened();
    return true;
}

void PropPageBuild::Take(bool factory)
{
    const MainSection& m = theProp.mainSection;
    // The current value here is the one noted when the page was constructed, not what the setting
    // holds at the moment of the click.
    skipTargetDialog = factory ? m.skipBuildTargetDialog.defaultValue() : startSkipTargetDialog;
    if (factory) {
        linePaint.reset();
        paintOnly.reset();
    } else {
        // Copies into the page's own sections, which drops edits made in the detail sheets since
        // the page was built or last applied.
        linePaint.copy(theProp.initialBuildLine);
        paintOnly.copy(theProp.initialBuildPaint);
    }
    color = pick(m.firstLineLayerColor, factory);
    inProcessMax = pick(m.buildInProcessMax, factory);
}

void PropPageBuild::DoDataExchange(CDataExchange* dx)
{
    const auto& count = theProp.mainSection.buildInProcessMax;
    DDX_Check(dx, IDC_CHECK_1, skipTargetDialog);
    DDX_Text(dx, IDC_EDIT_1, inProcessMax);
    DDV_MinMaxInt(dx, inProcessMax, count.minimum(), count.maximum());
}

void PropPageBuild::Refresh()
{
    if (auto* swatch = item<CStatic>(IDC_LABEL_1)) {
        QLabel* label = swatch->label();
        // At least 1 by 1, because a label without a size yet would give a null pixmap that cannot
        // be filled.
        QPixmap picture(label->size().expandedTo(QSize(1, 1)));
        picture.fill(QColor(color.red(), color.green(), color.blue()));
        label->setPixmap(picture);
    }
    SetDlgItemText(IDC_LABEL_2, QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue()));
}

void PropPageBuild::takeColor(const SIMD::Bgr24u& chosen)
{
    // Keeps the low 24 bits, the three colour channels, and clears the top byte, so 0xFF102030
    // becomes 0x102030.
    color = SIMD::Bgr24u(chosen.value & 0xFFFFFFu);
    // Both working sections get the colour, each in the first row that is a line effect and a
    // select effect at once; later matching rows keep theirs. A section without such a row is left
    // unchanged.
    for (BuildSection* s : {&linePaint, &paintOnly})
        for (int row = 0; row < s->effectCount(); ++row)
            if (s->isLineEffect(row) && s->isSelectEffect(row)) {
                s->setSelectEffectColor(row, color);
                break;
            }
    Refresh();
}

bool PropPageBuild::Clicked(UINT id)
{
    if (id == IDC_BUTTON_1 || id == IDC_BUTTON_2) {
        static const bool editable = true;
        // The sheet is given one of the page's working sections, chosen by the button, and not the
        // one in theProp, which OnApply alone overwrites.
        PropSheetBuild sheet(LoadStringToWstr(IDS_BUILD_BASIC_SETTINGS), id == IDC_BUTTON_1 ? linePaint : paintOnly,
                             &editable, this);
        sheet.DoModal();
        return true;
    }
    if (id == IDC_BUTTON_3) {
        CColorPaletteDlg dialog(this);
        dialog.SetTitle(LoadStringToWstr(IDS_CHOOSE_A_COLOR));
        dialog.SetColor(color);
        // The palette starts at the present colour, and anything but IDOK leaves the colour and
        // both sections untouched.
        if (dialog.DoModal() == IDOK)
            takeColor(dialog.GetColor());
        return true;
    }
    return false;
}

bool PropPageBuild::OnApply()
{
    MainSection& m = theProp.mainSection;
    m.skipBuildTargetDialog.set(skipTargetDialog);
    // The whole working sections are copied back, including the effect colours set by takeColor,
    // so this is the step that makes edits from the detail sheets count.
    theProp.initialBuildLine.copy(linePaint);
    theProp.initialBuildPaint.copy(paintOnly);
    m.buildInProcessMax.set(inProcessMax);
    return CPropertyPage::OnApply();
}

// ------------------------------------------------------ batch processing

PropPageThread::PropPageThread() : PropPageBase(IDD_PROP_THREAD, IDC_BUTTON_1, IDC_BUTTON_2) { Take(false); }

bool PropPageThread::OnInitDialog()
{
    const MainSection& m = theProp.mainSection;
    // All three boxes need their entries before the base opens the page, or exchangeCombo would
    // skip them and show no selection.
    fillCombo(IDC_COMBO_1, ProcessPriorityItems(m.batchProcessPriority.defaultValue()));
    fillCombo(IDC_COMBO_2, ThreadPriorityItems(m.batchThreadPriority.defaultValue()));
    fillCombo(IDC_COMBO_3, ThreadCountItems(theProp.processorCount()));
    return PropPageBase::OnInitDialog();
}

void PropPageThread::Take(bool factory)
{
    const MainSection& m = theProp.mainSection;
    jobDoneSound = pick(m.jobDoneSound, factory);
    processPriority = pick(m.batchProcessPriority, factory);
    threadPriority = pick(m.batchThreadPriority, factory);
    // Index 0 means one thread, as on the cut page; OnApply adds the 1 back.
    threadCountIndex = pick(m.batchThreadCount, factory) - 1;
}

void PropPageThread::DoDataExchange(CDataExchange* dx)
{
    const MainSection& m = theProp.mainSection;
    DDX_Text(dx, IDC_EDIT_1, jobDoneSound);
    exchangeCombo(dx, IDC_COMBO_1, processPriority, m.batchProcessPriority.defaultValue());
    exchangeCombo(dx, IDC_COMBO_2, threadPriority, m.batchThreadPriority.defaultValue());
    exchangeCombo(dx, IDC_COMBO_3, threadCountIndex, m.batchThreadCount.defaultValue() - 1);
}

bool PropPageThread::Clicked(UINT id)
{
    if (id == IDC_BUTTON_3) {
        // Reads the page first, so the dialog starts from the path as typed and the later
        // writeControls does not undo unsaved combo choices.
        UpdateData(true);
        // The dialog's remembered folder and file type stay what they were.
        FileDialogSection& dialog = theProp.soundFileDialog;
        // Held as values, not references, because the same section is handed to the file dialog
        // and must be put back afterwards.
        const fos::wpath_class folder = dialog.folder.get();
        const int filterIndex = dialog.filterIndex.get();
        fos::wpath_class path = jobDoneSound;
        if (Dialog::openFile(path, dialog, LoadStringToWstr(IDS_CHOOSE_SOUND), this)) {
            jobDoneSound = path;
            dialog.folder.set(folder);
            dialog.filterIndex.set(filterIndex);
            writeControls();
        }
        return true;
    }
    if (id == IDC_BUTTON_4) {
        // Plays the sound named in the field even if it is not stored yet. The player is the
        // stored one, so a player chosen on the playback page counts only after that page is
        // applied.
        UpdateData(true);
        play(theProp.playback.soundPlayerApp, jobDoneSound);
        return true;
    }
    return false;
}

bool PropPageThread::OnApply()
{
    MainSection& m = theProp.mainSection;
    m.jobDoneSound.set(jobDoneSound);
    m.batchProcessPriority.set(processPriority);
    m.batchThreadPriority.set(threadPriority);
    m.batchThreadCount.set(threadCountIndex + 1);
    return CPropertyPage::OnApply();
}

// -------------------------------------------------------------- playback

PropPagePlayer::PropPagePlayer() : PropPageBase(IDD_PROP_PLAYER, IDC_BUTTON_1, IDC_BUTTON_2) { Take(false); }

// The factory state is no player at all.
void PropPagePlayer::Take(bool factory)
{
    soundPlayerApp = pick(theProp.playback.soundPlayerApp, factory);
    aviPlayerApp = pick(theProp.playback.aviPlayerApp, factory);
    // The checks are not settings of their own: a player counts as set when its path is not empty,
    // so loading an empty path clears its check.
    soundSet = !soundPlayerApp.empty();
    aviSet = !aviPlayerApp.empty();
}

void PropPagePlayer::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_CHECK_1, soundSet);
    DDX_Text(dx, IDC_EDIT_1, soundPlayerApp);
    DDX_Check(dx, IDC_CHECK_2, aviSet);
    DDX_Text(dx, IDC_EDIT_2, aviPlayerApp);
}

void PropPagePlayer::Refresh()
{
    // Field and browse button follow their check, so a path can be entered only while the player
    // is switched on.
    enable({IDC_EDIT_1, IDC_BUTTON_3}, soundSet);
    enable({IDC_EDIT_2, IDC_BUTTON_4}, aviSet);
}

bool PropPagePlayer::Clicked(UINT id)
{
    switch (id) {
    case IDC_CHECK_1:
    case IDC_CHECK_2:
        // Reads both checks and both paths before deciding, so text typed for one player survives
        // a click on the other's check. Clearing a check empties its path at once; setting it
        // again does not bring the path back.
        UpdateData(true);
        if (!soundSet)
            soundPlayerApp = fos::wpath_class();
        if (!aviSet)
            aviPlayerApp = fos::wpath_class();
        writeControls();
        return true;
    case IDC_BUTTON_3: browse(soundPlayerApp, 7504); return true;
    case IDC_BUTTON_4: browse(aviPlayerApp, 7520); return true;
    default: return false;
    }
}

void PropPagePlayer::browse(fos::wpath_class& path, unsigned titleId)
{
    // The path refers to one of the page's own members, so this exchange refreshes it too, and the
    // start folder below comes from what is typed now.
    UpdateData(true);
    FileDialogSection& dialog = theProp.appFileDialog;
    dialog.folder.set(PlayerBrowseFolder(path));
    // The dialog works on a copy, so cancelling leaves the page's path as it was.
    fos::wpath_class chosen = path;
    if (!Dialog::openFile(chosen, dialog, LoadStringToWstr(titleId), this))
        return;
    path = chosen;
    writeControls();
}

bool PropPagePlayer::OnApply()
{
    // A player whose check is off is stored as an empty path, even if text is left in its field;
    // Take later reads that as no player.
    theProp.playback.soundPlayerApp.set(soundSet ? soundPlayerApp : fos::wpath_class());
    theProp.playback.aviPlayerApp.set(aviSet ? aviPlayerApp : fos::wpath_class());
    return CPropertyPage::OnApply();
}

// ----------------------------------------------------------------- sheet

struct PropSheet::Pages {
    // Built together when the sheet is constructed, so each page takes its starting values from
    // theProp at that moment, before a window exists.
    PropPageView view;
    PropPageEdit edit;
    PropPageTool tool;
    PropPageCut cut;
    PropPageBuild build;
    PropPageThread thread;
    PropPagePlayer player;
};

PropSheet::PropSheet(CWnd* parent) : UiPropertySheet(LoadStringToWstr(IDS_PREFERENCES), parent, 0), pages_(new Pages)
{
    // Removes the Apply button, so the user stores the pages by closing the sheet with OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The list sets the tab order. The sheet gets plain pointers, which stay valid because the
    // pages live in pages_.
    for (CPropertyPage* page :
         std::initializer_list<CPropertyPage*>{&pages_->view, &pages_->edit, &pages_->tool, &pages_->cut,
                                               &pages_->build, &pages_->thread, &pages_->player})
        AddPage(page);
}

// Placed below the definition of Pages, since an owning pointer can destroy its object only where
// the type is complete.
PropSheet::~PropSheet() = default;

// This and the accessors below return references into pages_, valid no longer than the sheet
// itself.
PropPageView& PropSheet::view() const { return pages_->view; }
PropPageEdit& PropSheet::edit() const { return pages_->edit; }
PropPageTool& PropSheet::tool() const { return pages_->tool; }
PropPageCut& PropSheet::cut() const { return pages_->cut; }
PropPageBuild& PropSheet::build() const { return pages_->build; }
PropPageThread& PropSheet::thread() const { return pages_->thread; }
PropPagePlayer& PropSheet::player() const { return pages_->player; }

} // namespace Kestrova::Property
