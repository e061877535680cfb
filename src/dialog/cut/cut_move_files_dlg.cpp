#include "dialog/cut/cut_move_files_dlg.h"

#include "afx/app/winapp.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/cut/cut_dialog_controls.h"
#include "frame_window/mainframe.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* s_source = "src\\dialog\\cut\\CutMoveFilesDlg";
constexpr UINT namesId = 1024, sourcesId = 1025, numbersId = 1026, takeId = 768, celId = 769;
constexpr UINT selectAllId = 1280, clearId = 1281, addSelectedId = 2384, removeSelectedId = 2385,
               addMissingId = 2386, addAllId = 2387, removeAllId = 2388, letterId = 1536;
constexpr UINT countId = 592, pathId = 594, exampleId = 593, missingId = 595, prefixId = 1792, helpId = 57670;
constexpr UINT checkedState = INDEXTOSTATEIMAGEMASK(2);
constexpr int missingMax = 100;

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

std::vector<int> selectedRows(const CListBox* list)
{
    std::vector<int> rows;
    if (!list)
        return rows;
    QListWidget* w = list->list();
    for (int i = 0; i < w->count(); ++i)
        if (w->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

std::int32_t rowData(const CListBox* list, int row)
{
    return list->list()->item(row)->data(Qt::UserRole).toInt();
}

void addRow(QListWidget* w, const QString& text, std::int32_t data)
{
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    w->addItem(item);
}

} // namespace

CutMoveFilesDlg::CutMoveFilesDlg(const fos::wpath_class& cutFolder, CWnd* parent)
    : UiDialog(5378, parent), importData(cutFolder)
{
}

CutMoveFilesDlg::~CutMoveFilesDlg() = default;

void CutMoveFilesDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    if (!controlsBound)
        return;
    controlsBound = false;
    addSelectedButton = item<CButton>(addSelectedId);
    removeSelectedButton = item<CButton>(removeSelectedId);
    addMissingButton = item<CButton>(addMissingId);
    addAllButton = item<CButton>(addAllId);
    removeAllButton = item<CButton>(removeAllId);
    letterCheck = item<CButton>(letterId);
    celNameList = BindCutList(*this, namesId, false, true);
    sourceFileList = item<CListBox>(sourcesId);
    newNumberList = item<CListBox>(numbersId);
    takeCombo = item<CComboBox>(takeId);
    celCombo = item<CComboBox>(celId);
    missingCountEdit = item<CEdit>(missingId);
    preview = BindCutPreview(*this, previewOwner_);
    for (CListBox* list : {sourceFileList, newNumberList})
        if (list)
            list->list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool CutMoveFilesDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    if (controlsBound)
        UpdateData(true);
    if (!celNameList || !sourceFileList || !newNumberList || !celCombo || !preview)
        return true;
    guarded(__LINE__, [&] {
        if (missingCountEdit)
            missingCountEdit->edit()->setText(QStringLiteral("1"));
        const int prefix = Property::theProp.mainSection.fileNamePrefixCase.get();
        for (UINT i = 0; i < 3; ++i)
            if (auto* radio = item<CButton>(prefixId + i))
                radio->SetCheck(int(i) == prefix ? 1 : 0);
        if (takeCombo) {
            takeCombo->ResetContent();
            takeCombo->SetItemData(takeCombo->AddString(importData.data.takeSuffix), std::uintptr_t(0));
            takeCombo->SetCurSel(0);
            takeCombo->EnableWindow(false);
        }
        CutPath::NameSet newest;
        importData.data.FindNewestTakeFolders(newest);
        celNames.clear();
        for (const fos::wpath_class& f : newest)
            celNames.emplace(f, false);
        celNameList->SetExtendedStyle(celNameList->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_DOUBLEBUFFER);
        const int scroll = celNameList->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        celNameList->InsertColumn(0, QString(), 0, celNameList->widget()->width() - scroll);
        std::vector<ListRow> rows;
        for (const auto& [folder, checked] : celNames) {
            rows.push_back(ListRow{{folder.toQString()}, checked, std::uint64_t(nameRows_.size()), true});
            nameRows_.push_back(folder);
        }
        celNameList->SetRows(rows, true);
        RefreshLists();
    });
    return true;
}

std::int32_t CutMoveFilesDlg::ChosenCel() const
{
    if (!celCombo || celCombo->GetCurSel() < 0)
        return -1;
    const auto cel = std::int32_t(celCombo->GetItemData(celCombo->GetCurSel()));
    return importData.data.usableCell(cel) ? cel : -1;
}

std::vector<std::int32_t> CutMoveFilesDlg::SelectedEntries() const
{
    std::vector<std::int32_t> entries;
    const std::int32_t cel = ChosenCel();
    if (cel < 0)
        return entries;
    const auto count = std::int32_t(importData.data.cells[std::size_t(cel)].entries.size());
    for (int row : selectedRows(newNumberList))
        if (const std::int32_t e = rowData(newNumberList, row); e < count)
            entries.push_back(e);
    return entries;
}

void CutMoveFilesDlg::fillSources()
{
    QListWidget* w = sourceFileList->list();
    const int top = w->indexAt(QPoint(0, 0)).row();
    w->setUpdatesEnabled(false);
    w->clear();
    std::vector<std::pair<QString, std::int32_t>> rows;
    for (std::size_t i = 0; i < importData.data.unplacedFiles.size(); ++i)
        rows.emplace_back(importData.data.unplacedFiles[i].path.filename().toQString(), std::int32_t(i));
    // The sorted list box: by text ignoring case.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [text, index] : rows)
        addRow(w, text, index);
    if (top >= 0 && top < w->count())
        w->scrollToItem(w->item(top), QAbstractItemView::PositionAtTop);
    w->setUpdatesEnabled(true);
}

void CutMoveFilesDlg::fillCels()
{
    const std::int32_t chosen = ChosenCel();
    const ImportAllCellData& d = importData.data;
    std::vector<std::int32_t> order;
    for (std::size_t c = 0; c < d.cells.size(); ++c)
        if (!d.cells[c].name.isEmpty())
            order.push_back(std::int32_t(c));
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return String::upper(d.cells[std::size_t(a)].name) < String::upper(d.cells[std::size_t(b)].name);
    });
    celCombo->ResetContent();
    int select = -1, withEntries = -1, oneLetter = -1;
    for (const std::int32_t c : order) {
        const ImportCell& cell = d.cells[std::size_t(c)];
        QString text = cell.name + d.takeSuffix;
        if (!cell.entries.empty())
            text += QStringLiteral(" (%1)").arg(cell.entries.size());
        const int row = celCombo->AddString(text);
        celCombo->SetItemData(row, std::uintptr_t(c));
        if (c == chosen)
            select = row;
        if (withEntries < 0 && !cell.entries.empty())
            withEntries = row;
        if (oneLetter < 0 && cell.name.size() == 1)
            oneLetter = row;
    }
    if (select < 0)
        select = withEntries >= 0 ? withEntries : oneLetter >= 0 ? oneLetter : celCombo->GetCount() > 0 ? 0 : -1;
    celCombo->SetCurSel(select);
}

void CutMoveFilesDlg::fillNumbers(const std::vector<std::int32_t>& select)
{
    QListWidget* w = newNumberList->list();
    const int top = w->indexAt(QPoint(0, 0)).row();
    w->setUpdatesEnabled(false);
    w->clear();
    const std::int32_t cel = ChosenCel();
    if (cel >= 0) {
        const ImportCell& cell = importData.data.cells[std::size_t(cel)];
        const QString sep = Property::theProp.mainSection.cellTitleSepChar.get();
        for (std::size_t e = 0; e < cell.entries.size(); ++e) {
            const ImportCellEntry& entry = cell.entries[e];
            QString title = cell.name + sep + QString::number(cell.DrawingNumber(std::int32_t(e)));
            if (const char16_t letter = cell.DrawingLetter(std::int32_t(e)))
                title += QChar(letter);
            if (entry.hasSource() && (entry.flags & 4u))
                title += u'\'';
            const QString source =
                entry.hasSource() ? entry.source.path.filename().toQString() : importData.missingNumberText;
            addRow(w, title.leftJustified(20) + u'\t' + source, std::int32_t(e));
        }
        addRow(w, QStringLiteral("end."), std::int32_t(cell.entries.size()));
        int caret = w->count() - 1;
        for (const std::int32_t e : select)
            if (e < w->count() - 1) {
                w->item(e)->setSelected(true);
                caret = std::max(caret == w->count() - 1 ? 0 : caret, e + 1);
            }
        if (select.empty())
            caret = w->count() - 1;
        w->setCurrentRow(caret, QItemSelectionModel::NoUpdate);
        if (w->selectedItems().isEmpty())
            w->item(caret)->setSelected(true);
    }
    if (top >= 0 && top < w->count())
        w->scrollToItem(w->item(top), QAbstractItemView::PositionAtTop);
    w->setUpdatesEnabled(true);
}

void CutMoveFilesDlg::RefreshLists()
{
    guarded(__LINE__, [&] {
        fillSources();
        fillCels();
        fillNumbers({});
    });
    UpdateControls();
}

void CutMoveFilesDlg::UpdateControls()
{
    guarded(__LINE__, [&] {
        const std::int32_t cel = ChosenCel();
        const std::int32_t n = cel < 0 ? 0 : std::int32_t(importData.data.cells[std::size_t(cel)].entries.size());
        const int s = int(selectedRows(newNumberList).size());
        const std::vector<std::int32_t> entries = SelectedEntries();
        const bool drawings = !importData.data.unplacedFiles.empty();
        const bool sourceSelected = !selectedRows(sourceFileList).empty();
        if (letterCheck) {
            letterCheck->EnableWindow(!entries.empty());
            bool letter = false, plainAfter = false;
            for (const std::int32_t e : entries) {
                const bool flagged = (importData.data.cells[std::size_t(cel)].entries[std::size_t(e)].flags & 8u) != 0;
                if (flagged)
                    letter = true;
                else if (letter)
                    plainAfter = true;
            }
            letterCheck->SetCheck(letter && !plainAfter ? 1 : 0);
        }
        if (addSelectedButton)
            addSelectedButton->EnableWindow(cel >= 0 && drawings && sourceSelected && s == 1);
        if (removeSelectedButton)
            removeSelectedButton->EnableWindow(!entries.empty());
        if (addAllButton)
            addAllButton->EnableWindow(cel >= 0 && drawings && s == 1);
        if (removeAllButton)
            removeAllButton->EnableWindow(n >= 1);
        if (addMissingButton)
            addMissingButton->EnableWindow(s >= 1);
        if (missingCountEdit)
            missingCountEdit->EnableWindow(s >= 1);
        countText = QString::number(n);
    });
    showTexts();
}

void CutMoveFilesDlg::showTexts()
{
    SetDlgItemText(countId, countText);
    SetDlgItemText(exampleId, exampleText);
    SetDlgItemText(pathId, previewPath.toQString());
}

void CutMoveFilesDlg::UpdatePreview()
{
    if (!preview)
        return;
    guarded(__LINE__, [&] {
        if (previewPath.empty())
            preview->Clear();
        else
            preview->ShowImage(previewPath, SIMD::PointF(-1.0f, -1.0f), 0.0f);
    });
    UpdateExample();
}

void CutMoveFilesDlg::UpdateExample()
{
    guarded(__LINE__, [&] {
        exampleText.clear();
        const std::int32_t cel = ChosenCel();
        const std::vector<int> rows = selectedRows(newNumberList);
        const std::vector<std::int32_t> entries = SelectedEntries();
        if (cel >= 0 && rows.size() == 1 && entries.size() == 1)
            exampleText = importData.data.DrawingFileName(cel, entries.front());
    });
    showTexts();
}

void CutMoveFilesDlg::SetCelNameChecked(const fos::wpath_class& folder, bool checked)
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = importData.data.SetFolderChecked(celNames, folder, checked); });
    if (changed)
        RefreshLists();
}

std::int32_t CutMoveFilesDlg::insertPosition(std::int32_t cel) const
{
    const auto count = std::int32_t(importData.data.cells[std::size_t(cel)].entries.size());
    const int caret = newNumberList->list()->currentRow();
    if (caret < 0)
        return count;
    return std::min(rowData(newNumberList, caret), count);
}

bool CutMoveFilesDlg::addSelected()
{
    const std::int32_t cel = ChosenCel();
    if (cel < 0 || newNumberList->list()->count() == 0)
        return false;
    std::vector<std::int32_t> files;
    for (int row : selectedRows(sourceFileList))
        files.push_back(rowData(sourceFileList, row));
    if (files.empty())
        return false;
    if (!importData.data.cells[std::size_t(cel)].CheckEntryRoom(std::int32_t(files.size()), pendingMessage))
        return false;
    const std::int32_t at = insertPosition(cel);
    const std::int32_t placed = importData.data.AddEntriesFromFiles(cel, at, files);
    if (placed <= 0)
        return false;
    std::vector<std::int32_t> inserted(static_cast<std::size_t>(placed));
    for (std::int32_t k = 0; k < placed; ++k)
        inserted[std::size_t(k)] = at + k;
    fillSources();
    fillCels();
    fillNumbers(inserted);
    return true;
}

void CutMoveFilesDlg::OnAddSelected()
{
    bool added = false;
    guarded(__LINE__, [&] { added = addSelected(); });
    if (added)
        UpdateControls();
    else
        ShowPendingMessageLater();
}

void CutMoveFilesDlg::OnAddAll()
{
    if (sourceFileList)
        sourceFileList->list()->selectAll();
    OnAddSelected();
}

void CutMoveFilesDlg::OnRemoveSelected()
{
    bool removed = false;
    guarded(__LINE__, [&] {
        const std::int32_t cel = ChosenCel();
        const std::vector<std::int32_t> entries = SelectedEntries();
        if (cel < 0 || entries.empty())
            return;
        removed = importData.data.RemoveEntries(cel, entries) > 0;
        if (!removed)
            return;
        fillSources();
        fillCels();
        fillNumbers({});
        QListWidget* w = newNumberList->list();
        const int first = std::min(*std::min_element(entries.begin(), entries.end()), w->count() - 1);
        w->clearSelection();
        if (first >= 0) {
            w->item(first)->setSelected(true);
            w->setCurrentRow(first, QItemSelectionModel::NoUpdate);
        }
    });
    if (removed)
        UpdateControls();
}

void CutMoveFilesDlg::OnRemoveAll()
{
    if (newNumberList)
        newNumberList->list()->selectAll();
    OnRemoveSelected();
}

void CutMoveFilesDlg::OnAddMissing()
{
    bool added = false;
    guarded(__LINE__, [&] {
        const std::int32_t cel = ChosenCel();
        const int k = missingCountEdit ? missingCountEdit->edit()->text().toInt() : 0;
        if (cel < 0 || k < 1 || k > missingMax || newNumberList->list()->count() == 0)
            return;
        ImportCell& cell = importData.data.cells[std::size_t(cel)];
        if (!cell.CheckEntryRoom(k, pendingMessage))
            return;
        const std::int32_t at = insertPosition(cel);
        const std::int32_t inserted = cell.InsertEntries(at, k);
        std::vector<std::int32_t> rows(static_cast<std::size_t>(std::max(inserted, 0)));
        for (std::int32_t i = 0; i < inserted; ++i)
            rows[std::size_t(i)] = at + i;
        fillCels();
        fillNumbers(rows);
        added = inserted > 0;
    });
    if (added)
        UpdateControls();
    else
        ShowPendingMessageLater();
}

void CutMoveFilesDlg::SetLetterFlag(bool on)
{
    bool acted = false;
    guarded(__LINE__, [&] {
        const std::int32_t cel = ChosenCel();
        const std::vector<std::int32_t> entries = SelectedEntries();
        if (cel < 0 || entries.empty())
            return;
        QString messages;
        importData.data.SetEntryFlags(cel, std::set<std::int32_t>(entries.begin(), entries.end()), on ? 8u : 0u, 8u,
                                      messages);
        fillNumbers(entries);
        acted = true;
    });
    if (acted)
        UpdateControls();
}

void CutMoveFilesDlg::ShowPendingMessageLater()
{
    if (!pendingMessage.isEmpty())
        SetTimer(messageTimer, 10);
}

void CutMoveFilesDlg::ClampMissingCount()
{
    if (!missingCountEdit)
        return;
    QLineEdit* edit = missingCountEdit->edit();
    const int value = edit->text().toInt();
    if (value >= 1 && value <= missingMax)
        return;
    edit->setText(QString::number(value < 1 ? 1 : missingMax));
    edit->selectAll();
}

void CutMoveFilesDlg::OnTimer(UINT_PTR id)
{
    // Nothing while the frame routes a command; the timer stays.
    if (MainFrame::routingCommand)
        return;
    if (id != messageTimer) {
        UiDialog::OnTimer(id);
        return;
    }
    KillTimer(messageTimer);
    if (pendingMessage.isEmpty())
        return;
    const QString text = pendingMessage;
    pendingMessage.clear();
    ShowMessageBox(text, MB_OK);
}

bool CutMoveFilesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = UINT(wParam & 0xFFFF);
    const UINT code = UINT(wParam >> 16) & 0xFFFF;
    if (code == BN_CLICKED) {
        switch (id) {
        case addSelectedId: OnAddSelected(); return true;
        case removeSelectedId: OnRemoveSelected(); return true;
        case addMissingId: OnAddMissing(); return true;
        case addAllId: OnAddAll(); return true;
        case removeAllId: OnRemoveAll(); return true;
        case letterId: SetLetterFlag(letterCheck && letterCheck->GetCheck() == 1); return true;
        case selectAllId:
        case clearId:
            if (sourceFileList) {
                if (id == selectAllId)
                    sourceFileList->list()->selectAll();
                else
                    sourceFileList->list()->clearSelection();
            }
            UpdateControls();
            return true;
        case prefixId:
        case prefixId + 1:
        case prefixId + 2:
            Property::theProp.mainSection.fileNamePrefixCase.set(std::int32_t(id - prefixId));
            UpdateExample();
            return true;
        case helpId: ShowCutDialogHelp(); return true;
        default: break;
        }
    }
    if (code == EN_CHANGE && id == missingId) {
        ClampMissingCount();
        return true;
    }
    if (code == CBN_SELCHANGE && id == celId) {
        newNumberList->list()->clear();
        RefreshLists();
        return true;
    }
    if (code == LBN_SELCHANGE && (id == sourcesId || id == numbersId)) {
        guarded(__LINE__, [&] {
            if (id == sourcesId) {
                const std::vector<int> rows = selectedRows(sourceFileList);
                previewPath = rows.size() == 1
                                  ? importData.data.unplacedFiles[std::size_t(rowData(sourceFileList, rows[0]))].path
                                  : fos::wpath_class();
            } else {
                const std::vector<std::int32_t> entries = SelectedEntries();
                const std::int32_t cel = ChosenCel();
                previewPath = entries.size() == 1 && selectedRows(newNumberList).size() == 1
                                  ? importData.data.cells[std::size_t(cel)].entries[std::size_t(entries[0])].source.path
                                  : fos::wpath_class();
            }
        });
        UpdatePreview();
        UpdateControls();
        return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

bool CutMoveFilesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == namesId && celNameList) {
        const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (!celNameList->filling && hdr->code == LVN_ITEMCHANGED &&
            (info->uOldState & LVIS_STATEIMAGEMASK) != (info->uNewState & LVIS_STATEIMAGEMASK)) {
            const int row = info->iItem;
            if (row >= 0 && std::size_t(celNameList->GetItemData(row)) < nameRows_.size()) {
                SetCelNameChecked(nameRows_[std::size_t(celNameList->GetItemData(row))],
                                  (info->uNewState & LVIS_STATEIMAGEMASK) == checkedState);
                if (result)
                    *result = 1;
            }
        }
        return true;
    }
    return UiDialog::OnNotify(wParam, lParam, result);
}

void CutMoveFilesDlg::OnOK()
{
    if (sourceFileList && sourceFileList->GetCount() > 0) {
        ShowMessageBox(7744, MB_OK);
        return;
    }
    const bool any = std::any_of(importData.data.cells.begin(), importData.data.cells.end(),
                                 [](const ImportCell& c) { return !c.entries.empty(); });
    if (!any) {
        ShowMessageBox(7745, MB_OK);
        return;
    }
    EndDialog(IDOK);
}

void CutMoveFilesDlg::OnCancel()
{
    if (ConfirmCutDialogCancel())
        EndDialog(IDCANCEL);
}

bool CutMoveFilesDlg::GetMovePlan(MovePlan& plan) const
{
    plan.clear();
    if (importData.data.cells.empty())
        return false;
    return importData.data.BuildRenameMap(plan);
}

} // namespace Kestrova
