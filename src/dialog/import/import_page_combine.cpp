/*
 * Fills two combos and three lists for compositing, passes add and remove requests to ImportData,
 * and shows the chosen entry in the wizard's preview window. A handler takes over the check boxes,
 * has ImportData refill or update the controls, and sets previewSource, from which RenderPreview
 * picks what to load. OnCommand and OnSetActive hold handling_ true while they work, so selection
 * notices from their own refills are dropped. The preview settings come from the properties at
 * construction and go back in OnKillActive.
 */
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/import_preview_hook.h"
#include "dialog/import/import_wizard.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/image/class/histo_equalize.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "common/error/control_command_ladder.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "resource_ids.h"

#include <QScopedValueRollback>
#include <QSlider>

namespace Kestrova {

namespace {

constexpr UINT slipCellId = IDC_COMBO_1, imageCellId = IDC_COMBO_2, slipListId = IDC_LIST_1,
               composableListId = IDC_LIST_2, compositeListId = IDC_LIST_3;
constexpr UINT addId = IDC_ACTION_1, removeId = IDC_ACTION_2, previewId = IDC_CHECK_1, missingId = IDC_CHECK_2,
               parentsOnlyId = IDC_CHECK_3, equalizeId = IDC_CHECK_4, contrastId = IDC_SLIDER_1;
constexpr UINT noteId = IDC_LABEL_1, altNoteId = IDC_LABEL_2, correctionId = IDC_LABEL_3, contrastLabelId = IDC_LABEL_4;
constexpr const char* kSource = "src\\dialog\\import\\importpagegousei";

ErrorSite site(int line) { return ErrorSite{kSource, line, QString(), QString()}; }

} // namespace

CImportPageCombine::CImportPageCombine(ImportData& data, ImportPreview& previewWindow)
    : CPropertyPage(IDD_IMPORT_PAGE_COMBINE), importData(data), preview(previewWindow),
      showPreview(Property::theProp.mainSection.combineShowPreview.get()),
      equalize(Property::theProp.mainSection.combineEqualize.get()),
      contrast(Property::theProp.mainSection.combineContrast.get())
{
}

void CImportPageCombine::DoDataExchange(CDataExchange* dx)
{
    // An exchange before binding would otherwise overwrite the settings taken from the properties
    // with the untouched state of the check boxes.
    if (!bound_)
        return;
    DDX_Check(dx, previewId, showPreview);
    DDX_Check(dx, missingId, importData.data.switches.compositeMissing);
    DDX_Check(dx, parentsOnlyId, importData.data.switches.parentsOnly);
    DDX_Check(dx, equalizeId, equalize);
}

bool CImportPageCombine::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (bound_)
        return true;
    RunInErrorLadderBox(site(__LINE__), [&] {
        slipCellCombo = item<CComboBox>(slipCellId);
        imageCellCombo = item<CComboBox>(imageCellId);
        slipList = item<CListBox>(slipListId);
        composableList = item<CListBox>(composableListId);
        compositeList = item<CListBox>(compositeListId);
        addButton = item<CButton>(addId);
        removeButton = item<CButton>(removeId);
        contrastSlider = item<CSliderCtrl>(contrastId);
        setButtonsDialogFont(*this, {addId, removeId});
        slipList->SetTabStops({1, 1});
        const auto& setting = Property::theProp.mainSection.combineContrast;
        // The range goes in before the position, because a slider keeps its position within the
        // range it has at that moment.
        contrastSlider->SetRange(setting.minimum(), setting.maximum(), true);
        contrastSlider->SetPos(contrast);
        // The end of a drag takes the value (keys and clicks do not).
        QObject::connect(contrastSlider->slider(), &QSlider::sliderReleased, contrastSlider->slider(),
                         [this] { RunInErrorLadderBox(site(__LINE__), [&] { OnContrastReleased(); }); });
        importData.AdjustCombineOptions();
        WatchSheetActivation(*this, [this] { OnActivate(); });
        // The flag has to be set before the exchange on the next line, since DoDataExchange
        // returns at once while the page is unbound.
        bound_ = true;
        UpdateData(false);
    });
    return true;
}

void CImportPageCombine::Refresh()
{
    // The lists come first: the buttons are enabled from what the lists and the slip combo hold
    // after the refill.
    importData.RefreshCombineLists(*slipCellCombo, *imageCellCombo, *slipList, *composableList, *compositeList);
    importData.EnableCombineButtons(*slipCellCombo, *slipList, *composableList, *compositeList, *addButton,
                                    *removeButton);
}

void CImportPageCombine::RenderPreview()
{
    // With the window hidden no image is loaded. Callers may therefore call this after any change,
    // but must make the window visible first if they want a picture.
    if (!preview.IsVisible())
        return;
    WaitCursor wait;
    // A failure while loading or drawing ends in the Clear at the bottom, so the window does not
    // go on showing the entry chosen before.
    const bool shown = RunInErrorLadderBox(site(__LINE__), [&] {
        ViewBitmap bitmap;
        QString title;
        // 0 takes the slip list, 1 the composable list, and any other value the composite list;
        // the page itself uses 2 for that.
        if (previewSource == 0)
            importData.LoadSlipPreview(bitmap, title, *slipCellCombo, *slipList);
        else
            importData.LoadItemPreview(bitmap, title, previewSource == 1 ? *composableList : *compositeList);
        if (!bitmap.HasBitmap()) {
            preview.Clear();
            return;
        }
        // The equalizing works on the local bitmap before it is shown, so switching it off again
        // just needs a new load.
        if (equalize)
            SIMD::Raster::histoEqualize(bitmap.image, true);
        preview.ShowBitmap(bitmap, title);
    });
    if (!shown)
        preview.Clear();
}

// A new slip cell makes the contents of all three lists out of date, so they are emptied before
// Refresh. The image combo is synchronised first because Refresh reads both combos.
void CImportPageCombine::OnSlipCellChanged()
{
    UpdateData(true);
    importData.SyncCombineCellCombo(*slipCellCombo, *imageCellCombo);
    slipList->ResetContent();
    composableList->ResetContent();
    compositeList->ResetContent();
    Refresh();
    UpdateData(false);
}

void CImportPageCombine::OnImageCellChanged()
{
    UpdateData(true);
    // Only the composable list is emptied here; the slip and composite lists keep their contents
    // until Refresh deals with them.
    composableList->ResetContent();
    Refresh();
    UpdateData(false);
}

void CImportPageCombine::OnOptionClicked()
{
    // The two ticks are stored in ImportData's switches, so they must be taken over before the
    // combos and lists are filled again.
    UpdateData(true);
    importData.FillCombineCombos(*slipCellCombo, *imageCellCombo);
    Refresh();
    UpdateData(false);
}

void CImportPageCombine::OnSlipSelChanged()
{
    UpdateData(true);
    Refresh();
    UpdateData(false);
    // The source is set before drawing. Without this, a click on a slip after one in the composite
    // list would still load the composite entry.
    previewSource = 0;
    RenderPreview();
}

void CImportPageCombine::OnItemSelChanged(std::int32_t source)
{
    // Choosing an item changes which buttons apply but not the lists, so there is no Refresh here,
    // unlike in OnSlipSelChanged.
    importData.EnableCombineButtons(*slipCellCombo, *slipList, *composableList, *compositeList, *addButton,
                                    *removeButton);
    UpdateData(true);
    previewSource = source;
    RenderPreview();
}

void CImportPageCombine::OnAdd()
{
    UpdateData(true);
    // On false the method stops, leaving the buttons, the check boxes and the preview as they
    // were.
    if (!importData.AddToComposite(*slipCellCombo, *imageCellCombo, *slipList, *composableList, *compositeList))
        return;
    importData.EnableCombineButtons(*slipCellCombo, *slipList, *composableList, *compositeList, *addButton,
                                    *removeButton);
    UpdateData(false);
    // The preview goes back to the slip, whichever list was shown before the addition.
    previewSource = 0;
    RenderPreview();
}

void CImportPageCombine::OnRemove()
{
    UpdateData(true);
    if (!importData.RemoveFromComposite(*slipCellCombo, *imageCellCombo, *slipList, *composableList, *compositeList))
        return;
    importData.EnableCombineButtons(*slipCellCombo, *slipList, *composableList, *compositeList, *addButton,
                                    *removeButton);
    UpdateData(false);
    // As after an addition, the slip is drawn again instead of the item that was selected.
    previewSource = 0;
    RenderPreview();
}

void CImportPageCombine::OnPreviewClicked()
{
    ApplyPreviewCheck(*this, preview, showPreview, [this] { RenderPreview(); });
}

void CImportPageCombine::OnActivate()
{
    // The watcher is set up once in OnInitDialog and can fire while another page is shown; active
    // confines it to the time this page is in front.
    if (active)
        RunInErrorLadderBox(site(__LINE__), [&] { FollowPreviewWindow(*this, preview, showPreview); });
}

void CImportPageCombine::OnContrastReleased()
{
    UpdateData(true);
    // With the preview off, the release leaves contrast alone. If it was 40 and the slider is
    // dragged to 60, 40 remains and is what OnKillActive stores.
    if (!showPreview)
        return;
    contrast = contrastSlider->GetPos();
    RenderPreview();
}

bool CImportPageCombine::OnSetActive()
{
    if (!importData.IsCompositingUsed())
        return false;
    // Filling the combos and lists raises selection notices, which OnCommand drops while this is
    // true. The rollback restores the former value on leaving, also after an error.
    const QScopedValueRollback<bool> handling(handling_, true);
    RunInErrorLadderBox(site(__LINE__), [&] {
        active = true;
        UpdateData(true);
        for (UINT id : {noteId, correctionId, contrastLabelId, equalizeId, contrastId})
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(true);
        if (CWnd* w = GetDlgItem(altNoteId))
            w->ShowWindow(false);
        importData.AdjustCombineOptions();
        // The combos are filled before Refresh, which fills the lists from them.
        importData.FillCombineCombos(*slipCellCombo, *imageCellCombo);
        Refresh();
        // Visibility is set before drawing, because RenderPreview does nothing for a hidden
        // window.
        preview.SetVisible(showPreview);
        if (showPreview)
            RenderPreview();
        UpdateData(false);
        setWizardButtons(sheet(), SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
    });
    return CPropertyPage::OnSetActive();
}

bool CImportPageCombine::OnKillActive()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The boxes are read first, so the properties receive the ticks as they stand on leaving
        // the page.
        UpdateData(true);
        preview.Clear();
        auto& settings = Property::theProp.mainSection;
        settings.combineShowPreview.set(showPreview);
        settings.combineEqualize.set(equalize);
        settings.combineContrast.set(contrast);
        active = false;
    });
    return CPropertyPage::OnKillActive();
}

bool CImportPageCombine::OnQueryCancel() { return AskCloseImportWizard(); }

LRESULT CImportPageCombine::OnWizardNext()
{
    LRESULT result = 0;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Without an image entry the user is warned and -1 keeps the wizard here.
        if (!importData.HasImageEntries()) {
            ShowMessageBox(IDS_IMPORT_NO_IMAGE_CEL, MB_OK | MB_ICONWARNING);
            result = -1;
        }
    });
    return result < 0 ? result : CPropertyPage::OnWizardNext();
}

bool CImportPageCombine::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (!bound_)
        return CPropertyPage::OnCommand(wParam, lParam);
    // The lists' and combos' own refills announce their selections: those
    // notices are the page's doing, not the user's.
    const bool notice = code == LBN_SELCHANGE || code == CBN_SELCHANGE;
    // Returning true marks the notice as dealt with. Button clicks are not affected, and neither
    // are notices from other controls.
    if (handling_ && notice &&
        (id == slipCellId || id == imageCellId || id == slipListId || id == composableListId || id == compositeListId))
        return true;
    // This follows the test above, so the user's own notice gets through while those raised by its
    // handler find the flag set. Restoring the old value, not false, keeps an outer holder's flag
    // intact.
    const QScopedValueRollback<bool> handling(handling_, true);
    using Row = ControlCommand<CImportPageCombine>;
    static constexpr Row rows[] = {
        {CBN_SELCHANGE, slipCellId, [](auto& page, UINT) { page.OnSlipCellChanged(); }},
        {CBN_SELCHANGE, imageCellId, [](auto& page, UINT) { page.OnImageCellChanged(); }},
        {LBN_SELCHANGE, slipListId, [](auto& page, UINT) { page.OnSlipSelChanged(); }},
        {LBN_SELCHANGE, composableListId, [](auto& page, UINT) { page.OnItemSelChanged(1); }},
        {LBN_SELCHANGE, compositeListId, [](auto& page, UINT) { page.OnItemSelChanged(2); }},
        {BN_CLICKED, addId, [](auto& page, UINT) { page.OnAdd(); }},
        {BN_CLICKED, removeId, [](auto& page, UINT) { page.OnRemove(); }},
        {BN_CLICKED, missingId, parentsOnlyId, [](auto& page, UINT) { page.OnOptionClicked(); }},
        {BN_CLICKED, equalizeId,
         [](auto& page, UINT) {
             // The handler needs the new tick in equalize before RenderPreview reads it.
             page.UpdateData(true);
             page.RenderPreview();
         }},
        {BN_CLICKED, previewId, [](auto& page, UINT) { page.OnPreviewClicked(); }},
    };
    return runControlCommand(site(__LINE__), *this, rows, id, code) || CPropertyPage::OnCommand(wParam, lParam);
}

} // namespace Kestrova
