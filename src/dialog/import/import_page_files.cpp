/*
 * Lets the user gather the drawing files to import, from a file picker or by searching a folder,
 * and preview or remove them. Both ways end in AddDrawingFiles, which appends to the import data's
 * unplaced files; the list box is a view of that record, redrawn by RefreshList. The chosen format
 * lives in the file dialog's settings, where the combo box and the folder search both find it. The
 * control pointers are fetched once in OnInitDialog and used unchecked, so commands wait for
 * bound_. The free functions keep a page's preview check box, the preview window and the focus in
 * step.
 */
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/data/import_vendor.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/import_preview_hook.h"
#include "dialog/import/import_wizard.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"
#include "common/error/control_command_ladder.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "common/wic/wic.h"
#include "resource_ids.h"

#include <QEvent>
#include <QUuid>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {

constexpr UINT formatComboId = IDC_COMBO_1, listId = IDC_LIST_1, subFoldersId = IDC_CHECK_1, previewId = IDC_CHECK_2;
constexpr UINT addFilesId = IDC_ACTION_1, addFolderId = IDC_ACTION_2, deleteId = IDC_ACTION_3, clearId = IDC_ACTION_4;
constexpr const char* kSource = "src\\dialog\\import\\importpagefiles";
// A filter name or extension keeps at most this many characters.
constexpr int nameLimit = 99;

ErrorSite site(int line) { return ErrorSite{kSource, line, QString(), QString()}; }

} // namespace

std::vector<ImportFormatEntry> ParseImportFormats(const QStringList& filters)
{
    std::vector<ImportFormatEntry> formats;
    for (const QString& filter : filters) {
        const qsizetype open = filter.lastIndexOf(u'(');
        const qsizetype close = filter.lastIndexOf(u')');
        const QString name = (open < 0 ? filter : filter.left(open)).trimmed().left(nameLimit);
        // The first filter without a name ends the list, so the ids run from 0 without gaps and
        // equal the position in it.
        if (name.isEmpty())
            break;
        ImportFormatEntry entry;
        entry.id = std::uint32_t(formats.size());
        // Without a proper bracket pair the format is still listed but has no extensions, so
        // OnAddFolder finds no files with it.
        if (open >= 0 && close > open) {
            const QStringList patterns = filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
            for (QString p : patterns) {
                // "*.png" gives "png"; "*" and "*.*" give nothing.
                const qsizetype dot = p.lastIndexOf(u'.');
                p = dot < 0 ? QString() : p.mid(dot + 1);
                p.remove(u'*');
                if (!p.isEmpty())
                    entry.extensions.push_back(p.left(nameLimit));
            }
        }
        entry.text = name;
        if (!entry.extensions.isEmpty())
            entry.text += QStringLiteral(" (*.") + entry.extensions.join(QStringLiteral(", *.")) + u')';
        formats.push_back(std::move(entry));
    }
    return formats;
}

CImportPageFiles::CImportPageFiles(ImportData& data, ImportPreview& previewWindow)
    : CPropertyPage(IDD_IMPORT_PAGE_FILES), importData(data), preview(previewWindow),
      includeSubFolders(Property::theProp.mainSection.importSubFolders.get()),
      showPreview(Property::theProp.mainSection.importShowPreview.get()),
      formats(ParseImportFormats(Property::theProp.importFileDialog.filters()))
{
}

void CImportPageFiles::DoDataExchange(CDataExchange* dx)
{
    if (!bound_)
        return;
    DDX_Check(dx, subFoldersId, includeSubFolders);
    DDX_Check(dx, previewId, showPreview);
}

bool CImportPageFiles::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // A page passed over is initialised again on its next entry.
    if (bound_)
        return true;
    RunInErrorLadderBox(site(__LINE__), [&] {
        formatCombo = item<CComboBox>(formatComboId);
        list = item<CListBox>(listId);
        deleteButton = item<CButton>(deleteId);
        clearButton = item<CButton>(clearId);
        setButtonsDialogFont(*this, {addFilesId, addFolderId, deleteId, clearId});
        for (const ImportFormatEntry& f : formats)
            formatCombo->AddString(f.text);
        SelectCurrentFormat();
        WatchSheetActivation(*this, [this] { OnActivate(); });
        // Set before the load: DoDataExchange does nothing while it is false, so the check boxes
        // would otherwise miss their stored values. Once set, a second OnInitDialog neither fills
        // the combo box again nor adds a second watch.
        bound_ = true;
        UpdateData(false);
    });
    return true;
}

void CImportPageFiles::SelectCurrentFormat()
{
    // An index that matches no format leaves the combo box as it is.
    const std::int32_t index = Property::theProp.importFileDialog.filterIndex.get();
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i].id == std::uint32_t(index)) {
            formatCombo->SetCurSel(int(i));
            return;
        }
}

void CImportPageFiles::OnFormatChanged()
{
    UpdateData(true);
    auto& index = Property::theProp.importFileDialog.filterIndex;
    const int selected = formatCombo->GetCurSel();
    index.set(selected < 0 ? index.minimum() : selected);
}

void CImportPageFiles::UpdateButtons()
{
    deleteButton->EnableWindow(list->GetSelCount() > 0);
    clearButton->EnableWindow(list->GetCount() > 0);
    SelectCurrentFormat();
}

void CImportPageFiles::RefreshList()
{
    // The buttons depend on the row and selection counts, so they come after the refill.
    importData.RefreshDrawingList(*list);
    UpdateButtons();
}

void CImportPageFiles::AddDrawingFiles(const std::set<fos::wpath_class>& chosen, const QString& vendor)
{
    std::set<fos::wpath_class> files = chosen;
    std::set<fos::wpath_class> failures;
    // On failure only the files named in failures are dropped; the others are still added.
    if (!WIC::GetFileInfoAndMsgBox(files, failures, 1, 0, 0, 0, nullptr, nullptr))
        for (const fos::wpath_class& f : failures)
            files.erase(f);
    const QUuid id(vendor);
    // A null id, which QUuid also gives for text it cannot parse, is stored as -1; another vendor
    // is stored as the index Enter returns, which ShowSelectedPreview turns back into a GUID.
    const std::int32_t vendorIndex = id.isNull() ? -1 : ImportCodecVendors::Enter(id);
    for (const fos::wpath_class& f : files)
        importData.data.unplacedFiles.push_back(ImportFileRef{f, vendorIndex});
    if (!files.empty()) {
        RefreshList();
        UpdateData(false);
    }
}

void CImportPageFiles::OnAddFiles()
{
    UpdateData(true);
    auto& section = Property::theProp.importFileDialog;
    std::vector<fos::wpath_class> paths;
    if (!Dialog::openFile(paths, section, LoadStringToWstr(IDS_IMPORT_CHOOSE_FILES), this))
        return;
    AddDrawingFiles(std::set<fos::wpath_class>(paths.begin(), paths.end()), section.decoderVendor.get());
}

void CImportPageFiles::OnAddFolder()
{
    UpdateData(true);
    auto& section = Property::theProp.importFileDialog;
    const std::int32_t index = section.filterIndex.get();
    const auto format = std::find_if(formats.begin(), formats.end(),
                                     [&](const ImportFormatEntry& f) { return f.id == std::uint32_t(index); });
    if (format == formats.end())
        return;
    fos::wpath_class folder = section.folder.get();
    if (!Dialog::openFolder(folder, section,
                            LoadStringToWstr(includeSubFolders ? IDS_IMPORT_CHOOSE_PARENT : IDS_IMPORT_CHOOSE_FOLDER),
                            this))
        return;
    section.folder.set(folder);
    // The chosen folder is in the set from the start, so its own files are found with or without
    // the subfolders. Each folder is searched once per extension: 3 folders and 2 extensions make
    // 6 searches, and the set keeps a file met twice only once.
    File::PathSet folders{folder};
    if (includeSubFolders)
        File::findFolder(folders, folder / fos::wpath_class(QStringLiteral("*")));
    File::PathSet files;
    for (const fos::wpath_class& f : folders)
        for (const QString& ext : format->extensions)
            File::findFile(files, f / fos::wpath_class(QStringLiteral("*.") + ext));
    if (files.empty()) {
        QString text = to_CString1(IDS_IMPORT_NOTHING_FOUND, format->text);
        for (const fos::wpath_class& f : folders)
            text += f.toQString() + u'\n';
        theErrDlg.Append(IDS_IMPORT_FILES_PAGE_ERROR, text);
        return;
    }
    AddDrawingFiles(files, section.decoderVendor.get());
}

void CImportPageFiles::OnDeleteSelected()
{
    if (ShowMessageBox(IDS_IMPORT_DELETE_SELECTED, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    UpdateData(true);
    if (importData.RemoveSelectedDrawings(*list)) {
        UpdateButtons();
        UpdateData(false);
    }
}

void CImportPageFiles::OnClearList()
{
    if (ShowMessageBox(IDS_IMPORT_CLEAR_ALL, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    UpdateData(true);
    importData.data.unplacedFiles.clear();
    list->ResetContent();
    UpdateButtons();
    UpdateData(false);
}

void CImportPageFiles::ShowSelectedPreview()
{
    if (!preview.IsVisible())
        return;
    const ImportFileRef& drawing = importData.GetSelectedDrawingPath(*list);
    if (drawing.path.empty())
        preview.Clear();
    else
        preview.ShowFile(drawing.path, ImportVendorGuid(drawing.vendor).get());
}

void CImportPageFiles::OnListSelChanged()
{
    UpdateButtons();
    ShowSelectedPreview();
}

void ApplyPreviewCheck(CPropertyPage& page, ImportPreview& preview, const bool& shown,
                       const std::function<void()>& fill)
{
    // The parameter shown is a reference to the page's own switch, so this save puts the clicked
    // state into it; a copy taken by the caller would still have the old state. If the window
    // already agrees, nothing more is done.
    page.UpdateData(true);
    if (preview.IsVisible() == shown)
        return;
    preview.SetVisible(shown);
    GiveFocusBack(page);
    if (shown)
        fill();
    else
        preview.Clear();
    page.UpdateData(false);
}

void GiveFocusBack(CPropertyPage& page)
{
    QWidget* w = page.widget();
    if (!w)
        return;
    QWidget* window = w->window();
    // Read before the window is activated. A control of the page that had the focus keeps it; the
    // page itself takes the focus only when it was elsewhere or nowhere.
    QWidget* focus = window->focusWidget();
    window->activateWindow();
    if (!focus || !w->isAncestorOf(focus))
        w->setFocus();
}

namespace {

// Calls onActivate while the page's window exists. A destroyed page's
// widget and the sheet's widget live on until their deferred deletion, and
// an activation arriving before it must not reach the page object, so the
// watch asks for the page's window handle, which goes with the page.
class SheetActivationWatch : public QObject {
public:
    SheetActivationWatch(QWidget* sheet, HWND page, std::function<void()> onActivate)
        : QObject(sheet), page_(page), onActivate_(std::move(onActivate))
    {
        sheet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // FromHandle finds nothing once the page's window has gone, and the callback with its
        // captured page is then not called.
        if (event->type() == QEvent::WindowActivate && CWnd::FromHandle(page_))
            onActivate_();
        return QObject::eventFilter(watched, event);
    }

private:
    HWND page_;
    std::function<void()> onActivate_;
};

} // namespace

void WatchSheetActivation(CPropertyPage& page, std::function<void()> onActivate)
{
    QWidget* sheet = page.sheet() ? page.sheet()->widget() : nullptr;
    // The watch belongs to the sheet, which deletes it as its QObject child; without a sheet or a
    // page window none is made.
    if (sheet && page.widget() && page.GetSafeHwnd() != nullHwnd)
        new SheetActivationWatch(sheet, page.GetSafeHwnd(), std::move(onActivate));
}

void FollowPreviewWindow(CPropertyPage& page, const ImportPreview& preview, bool& shown)
{
    // The controls are saved first, because the load at the end writes all of them and would undo
    // a change not yet saved.
    page.UpdateData(true);
    shown = preview.IsVisible();
    page.UpdateData(false);
}

void CImportPageFiles::OnActivate()
{
    // The watch reports the sheet's activation to this page even while another page is shown; then
    // the check box must stay as it was stored.
    if (active)
        RunInErrorLadderBox(site(__LINE__), [&] { FollowPreviewWindow(*this, preview, showPreview); });
}

void CImportPageFiles::OnPreviewClicked()
{
    ApplyPreviewCheck(*this, preview, showPreview, [this] { ShowSelectedPreview(); });
}

bool CImportPageFiles::OnSetActive()
{
    // False refuses the page and the wizard passes over it, so this comes before the list and the
    // preview window are touched.
    if (!importData.data.showFilesPage)
        return false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        active = true;
        RefreshList();
        // The window must be visible before ShowSelectedPreview, which returns at once for a
        // hidden one.
        preview.SetVisible(showPreview);
        if (showPreview)
            ShowSelectedPreview();
        UpdateData(false);
        setWizardButtons(sheet(), SheetRules::PSWIZB_BACK | SheetRules::PSWIZB_NEXT);
    });
    return CPropertyPage::OnSetActive();
}

bool CImportPageFiles::OnKillActive()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        UpdateData(true);
        // The save comes first, as the stored setting is taken from the member that the exchange
        // has just filled. The window is emptied but not hidden, and active goes false so that a
        // later sheet activation is ignored.
        Property::theProp.mainSection.importShowPreview.set(showPreview);
        preview.Clear();
        active = false;
    });
    return CPropertyPage::OnKillActive();
}

bool CImportPageFiles::OnQueryCancel() { return AskCloseImportWizard(); }

bool CImportPageFiles::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using Row = ControlCommand<CImportPageFiles>;
    static constexpr Row rows[] = {
        {CBN_SELCHANGE, formatComboId, [](auto& page, UINT) { page.OnFormatChanged(); }},
        {LBN_SELCHANGE, listId, [](auto& page, UINT) { page.OnListSelChanged(); }},
        {BN_CLICKED, previewId, [](auto& page, UINT) { page.OnPreviewClicked(); }},
        {BN_CLICKED, addFilesId, [](auto& page, UINT) { page.OnAddFiles(); }},
        {BN_CLICKED, addFolderId, [](auto& page, UINT) { page.OnAddFolder(); }},
        {BN_CLICKED, deleteId, [](auto& page, UINT) { page.OnDeleteSelected(); }},
        {BN_CLICKED, clearId, [](auto& page, UINT) { page.OnClearList(); }},
    };
    // Until bound_ is set the control pointers may be null, so a command goes to the base class
    // instead. So does one that no row handles.
    return (bound_ && runControlCommand(site(__LINE__), *this, rows, commandId(wParam), commandCode(wParam))) ||
           CPropertyPage::OnCommand(wParam, lParam);
}

} // namespace Kestrova
