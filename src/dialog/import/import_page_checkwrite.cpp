/*
 * Lists the targets an import would overwrite and holds the wizard back until the user ticks that
 * all of them may be replaced. OnInitDialog binds the controls and puts a preview window where the
 * template has a label. OnSetActive turns the page down when no target exists; otherwise it fills
 * the list, the kind radios and the preview through ImportData. The tick lives in ImportData as
 * well, and OnWizardNext tests it after an exchange.
 */
#include "d2d/d2dbmpwnd.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/import_preview_hook.h"
#include "dialog/import/import_wizard.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "common/error/control_command_ladder.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "resource_ids.h"

#include <QWidget>

namespace Kestrova {

namespace {

constexpr UINT listId = IDC_LIST_1, lineRadioId = IDC_RADIO_1, paintRadioId = IDC_RADIO_2, pathId = IDC_EDIT_1,
               previewId = IDC_LABEL_1, confirmId = IDC_CHECK_1;
constexpr const char* kSource = "src\\dialog\\import\\importpagecheckwrite";

ErrorSite site(int line) { return ErrorSite{kSource, line, QString(), QString()}; }

} // namespace

CImportPageCheckWrite::CImportPageCheckWrite(ImportData& data, ImportPreview& previewWindow)
    : CPropertyPage(IDD_IMPORT_PAGE_CHECKWRITE), importData(data), preview(previewWindow),
      previewWnd(std::make_unique<D2DBmpWnd>())
{
}

CImportPageCheckWrite::~CImportPageCheckWrite() = default;

void CImportPageCheckWrite::DoDataExchange(CDataExchange* dx)
{
    // Until the controls are bound the exchange does nothing, so an early UpdateData leaves
    // overwriteAll as it is.
    if (bound_)
        DDX_Check(dx, confirmId, importData.data.overwriteAll);
}

bool CImportPageCheckWrite::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (bound_)
        return true;
    RunInErrorLadderBox(site(__LINE__), [&] {
        list = item<CListBox>(listId);
        lineRadio = item<CButton>(lineRadioId);
        paintRadio = item<CButton>(paintRadioId);
        pathEdit = item<CEdit>(pathId);
        CWnd* frame = GetDlgItem(previewId);
        // The label lends its place and its id to the preview window. It is hidden after the
        // window exists, so a failed Create leaves the label standing.
        if (previewWnd->Create(this, previewId) && frame && frame->widget()) {
            previewWnd->widget()->setGeometry(frame->widget()->geometry());
            frame->widget()->hide();
            previewWnd->widget()->show();
        }
        // Set last: if a step above throws, the page stays unbound, and exchange and command rows
        // remain off.
        bound_ = true;
    });
    return true;
}

void CImportPageCheckWrite::RefreshOverwriteList()
{
    std::vector<std::uint32_t> keys;
    // The keys are compared in order: {3, 7} followed by {3, 7} keeps the tick, while {3, 8} or
    // {7, 3} clears it.
    importData.FillOverwriteList(*list, keys);
    // The tick holds for the list it was given to only.
    if (keys != lastKeys) {
        importData.data.overwriteAll = false;
        lastKeys = std::move(keys);
    }
}

void CImportPageCheckWrite::ShowImage()
{
    importData.ShowOverwritePreview(*previewWnd, *pathEdit, *list, *lineRadio, *paintRadio);
}

bool CImportPageCheckWrite::OnSetActive()
{
    if (!importData.data.AnyTargetExists())
        return false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        lineRadio->SetCheck(BST_UNCHECKED);
        paintRadio->SetCheck(BST_CHECKED);
        const bool lines = importData.data.switches.withLineImages;
        lineRadio->ShowWindow(lines);
        paintRadio->ShowWindow(lines);
        preview.SetVisible(false);
        // The tick is read before RefreshOverwriteList, which may clear it. Reading it afterwards
        // would bring a stale tick back from the check box; the UpdateData(false) below shows the
        // outcome.
        UpdateData(true);
        RefreshOverwriteList();
        importData.UpdateOverwriteKindRadios(*lineRadio, *paintRadio, *list);
        ShowImage();
        UpdateData(false);
        setWizardButtons(sheet(), SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
    });
    return CPropertyPage::OnSetActive();
}

bool CImportPageCheckWrite::OnQueryCancel() { return AskCloseImportWizard(); }

LRESULT CImportPageCheckWrite::OnWizardNext()
{
    LRESULT result = 0;
    RunInErrorLadderBox(site(__LINE__), [&] {
        UpdateData(true);
        if (!importData.data.overwriteAll) {
            ShowMessageBox(IDS_CHECK_OVERWRITE_ALL, MB_OK | MB_ICONWARNING);
            // A result of -1 keeps the wizard on this page.
            result = -1;
        }
    });
    return result < 0 ? result : CPropertyPage::OnWizardNext();
}

bool CImportPageCheckWrite::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<CImportPageCheckWrite>;
    static constexpr Row rows[] = {
        {BN_CLICKED, lineRadioId, paintRadioId,
         [](auto& page, UINT) {
             page.UpdateData(true);
             page.ShowImage();
         }},
        {LBN_SELCHANGE, listId,
         [](auto& page, UINT) {
             page.UpdateData(true);
             page.importData.UpdateOverwriteKindRadios(*page.lineRadio, *page.paintRadio, *page.list);
             page.ShowImage();
         }},
    };
    // The rows use the control pointers, so before binding a command goes straight to the base
    // class.
    return (bound_ && runControlCommand(site(__LINE__), *this, rows, commandId(wParam), commandCode(wParam))) ||
           CPropertyPage::OnCommand(wParam, lParam);
}

} // namespace Kestrova
