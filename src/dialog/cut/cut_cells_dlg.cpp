#include "dialog/cut/cut_cells_dlg.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/text.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/cut/cut_dialog_controls.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>

namespace Kestrova {

namespace {

constexpr const char* s_source = "src\\dialog\\cut\\CutCellsDlg";
constexpr UINT namesId = 1024, numbersId = 1025, targetsId = 1026, exampleId = 592, helpId = 57670;
constexpr UINT prefixId = 1792;
constexpr UINT checkedState = INDEXTOSTATEIMAGEMASK(2);

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

// Up and Down in the new-name editor commit the name and move the edit to
// the row above or below.
class LabelKeys : public QObject {
public:
    LabelKeys(CutCellsDlg& dlg, QObject* parent) : QObject(parent), dlg_(dlg) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return QObject::eventFilter(watched, event);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &enter);
        if (key == Qt::Key_Up)
            dlg_.StartEditPreviousNewName();
        else
            dlg_.StartEditNextNewName();
        return true;
    }

private:
    CutCellsDlg& dlg_;
};

} // namespace

CutCellsDlg::CutCellsDlg(UINT templateId, const UINT (&headings)[3], const UINT (&messages)[5], bool outputTake,
                         CutPath* cutPath, CWnd* parent)
    : UiDialog(templateId, parent), arrowText(to_wstring(6323)), useOutputTake(outputTake), cut(cutPath),
      tables(cutPath, outputTake ? CutCelTables::Mode::Copy : CutCelTables::Mode::Rename, arrowText)
{
    std::copy(std::begin(headings), std::end(headings), headingIds);
    std::copy(std::begin(messages), std::end(messages), messageIds);
}

CutCellsDlg::~CutCellsDlg() = default;

void CutCellsDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    if (!controlsBound)
        return;
    controlsBound = false;
    celNameList = BindCutList(*this, namesId, true, true);
    celNumberList = BindCutList(*this, numbersId, false, true);
    targetList = BindCutList(*this, targetsId, false, false);
    for (UINT i = 0; i < 3; ++i)
        prefixButtons[i] = item<CButton>(prefixId + i);
    exampleEdit = item<CEdit>(exampleId);
    preview = BindCutPreview(*this, previewOwner_);
}

bool CutCellsDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    if (controlsBound)
        UpdateData(false);
    if (!celNameList || !celNumberList || !targetList || !preview)
        return true;
    guarded(__LINE__, [&] {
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
        if (celNumberList->GetItemCount() > 0)
            celNumberList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        targetList->SetExtendedStyle(targetList->GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
        targetList->InsertColumn(0, QString(), 0, targetList->widget()->width());
        FillTargetList();
        const int prefix = Property::theProp.mainSection.fileNamePrefixCase.get();
        for (int i = 0; i < 3; ++i)
            if (prefixButtons[i])
                prefixButtons[i]->SetCheck(i == prefix ? 1 : 0);
        UpdatePreview();
        UpdateExample();
    });
    return true;
}

void CutCellsDlg::restart(UINT_PTR id, UINT elapse)
{
    KillTimer(id);
    SetTimer(id, elapse);
}

bool CutCellsDlg::RefreshCelNames()
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.RefreshCelNames(); });
    return changed;
}

bool CutCellsDlg::RefreshCelNumbers()
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.RefreshCelNumbers(); });
    return changed;
}

void CutCellsDlg::FillCelNameList()
{
    if (!celNameList)
        return;
    guarded(__LINE__, [&] {
        // The first column is the new name, which edits change: the
        // selection is kept by folder.
        const fos::wpath_class selected = FolderOfRow(celNameList->GetNextItem(-1, LVNI_SELECTED));
        nameRows_.clear();
        std::vector<ListRow> rows;
        for (const auto& [folder, entry] : tables.celNames) {
            rows.push_back(ListRow{{entry.newName, folder.stem().toQString(), folder.extension().str()},
                                   entry.checked,
                                   std::uint64_t(nameRows_.size()),
                                   true});
            nameRows_.push_back(folder);
        }
        celNameList->SetRows(rows, false);
        for (int i = 0; i < celNameList->GetItemCount(); ++i)
            if (!selected.empty() && FolderOfRow(i) == selected)
                celNameList->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    });
    restart(namesTimer, 100);
}

void CutCellsDlg::FillCelNumberList()
{
    if (!celNumberList)
        return;
    guarded(__LINE__, [&] {
        numberRows_.clear();
        std::vector<ListRow> rows;
        for (const auto& [key, item] : tables.celNumbers) {
            rows.push_back(ListRow{{item.text}, !copyMode || item.checked, std::uint64_t(numberRows_.size()), true});
            numberRows_.push_back(key);
        }
        celNumberList->SetRows(rows, true);
    });
    if (celNumberList->GetItemCount() == 0)
        KillTimer(numbersTimer);
    else
        restart(numbersTimer, 1000);
}

fos::wpath_class CutCellsDlg::FolderOfRow(int row) const
{
    if (!celNameList || row < 0 || row >= celNameList->GetItemCount())
        return {};
    const auto index = std::size_t(celNameList->GetItemData(row));
    return index < nameRows_.size() ? nameRows_[index] : fos::wpath_class();
}

const CelNumberItem* CutCellsDlg::ItemOfRow(int row) const
{
    if (!celNumberList || row < 0 || row >= celNumberList->GetItemCount())
        return nullptr;
    const auto index = std::size_t(celNumberList->GetItemData(row));
    if (index >= numberRows_.size())
        return nullptr;
    const auto found = tables.celNumbers.find(numberRows_[index]);
    return found == tables.celNumbers.end() ? nullptr : &found->second;
}

void CutCellsDlg::FillTargetList()
{
    if (!targetList || !celNumberList || !cut)
        return;
    guarded(__LINE__, [&] {
        FillCutTargetList(*targetList, ItemOfRow(celNumberList->GetNextItem(-1, LVNI_SELECTED)), *cut);
    });
}

void CutCellsDlg::UpdatePreview()
{
    if (!targetList || !preview)
        return;
    preview->widget()->setUpdatesEnabled(false);
    guarded(__LINE__, [&] { UpdateCutPreview(*targetList, *preview, true); });
    preview->widget()->setUpdatesEnabled(true);
    preview->Redraw();
}

void CutCellsDlg::UpdateExample()
{
    if (!exampleEdit || !targetList)
        return;
    guarded(__LINE__, [&] { exampleEdit->edit()->setText(tables.ExampleFor(SelectedCutTarget(*targetList))); });
}

void CutCellsDlg::afterNumbersChanged()
{
    FillCelNumberList();
    FillTargetList();
    UpdatePreview();
    UpdateExample();
}

void CutCellsDlg::ShowRefusal(const CutCelTables::Refusal& refusal)
{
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
        stored = true;
        if (RefreshCelNumbers())
            afterNumbersChanged();
    });
    return stored;
}

void CutCellsDlg::SetCelNameChecked(const fos::wpath_class& folder, bool checked)
{
    bool changed = false;
    guarded(__LINE__, [&] { changed = tables.SetCelNameChecked(folder, checked); });
    if (changed)
        afterNumbersChanged();
}

void CutCellsDlg::OnCelNumberCheck(int row, bool checked)
{
    if (row < 0 || std::size_t(celNumberList->GetItemData(row)) >= numberRows_.size())
        return;
    tables.SetCelNumberChecked(numberRows_[std::size_t(celNumberList->GetItemData(row))], checked);
}

QLineEdit* CutCellsDlg::LabelEditor() const
{
    if (!celNameList)
        return nullptr;
    for (QLineEdit* edit : celNameList->view()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

void CutCellsDlg::watchLabelEditor()
{
    QLineEdit* edit = LabelEditor();
    if (!edit || edit->property("celNameWatched").toBool())
        return;
    edit->setProperty("celNameWatched", true);
    GuardCelNameEdit(edit);
    edit->installEventFilter(new LabelKeys(*this, edit));
}

void CutCellsDlg::EditNewNameAt(int offset)
{
    if (!celNameList)
        return;
    const int selected = celNameList->GetNextItem(-1, LVNI_SELECTED);
    const int count = celNameList->GetItemCount();
    if (selected < 0 || count == 0)
        return;
    int row = selected + offset;
    if (row < 0)
        row = count - 1;
    else if (row >= count)
        row = 0;
    for (int i = 0; i < count; ++i)
        celNameList->SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    celNameList->view()->setFocus();
    celNameList->EditLabel(row);
    watchLabelEditor();
}

void CutCellsDlg::KillEditTimers()
{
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

void CutCellsDlg::OnTimer(UINT_PTR id)
{
    guarded(__LINE__, [&] {
        switch (id) {
        case namesTimer:
            if (RefreshCelNames()) {
                OnCelNamesChanged();
                FillCelNameList();
                if (RefreshCelNumbers())
                    afterNumbersChanged();
            }
            break;
        case numbersTimer:
            if (RefreshCelNumbers())
                afterNumbersChanged();
            break;
        case numberClickTimer:
            KillTimer(numberClickTimer);
            FillTargetList();
            UpdatePreview();
            UpdateExample();
            break;
        case targetClickTimer:
            KillTimer(targetClickTimer);
            UpdatePreview();
            UpdateExample();
            break;
        case editTimer:
        case editPreviousTimer:
        case editNextTimer:
            KillEditTimers();
            EditNewNameAt(id == editTimer ? 0 : id == editPreviousTimer ? -1 : 1);
            break;
        default: UiDialog::OnTimer(id); break;
        }
    });
}

bool CutCellsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = UINT(wParam & 0xFFFF);
    const UINT code = UINT(wParam >> 16) & 0xFFFF;
    if (code == BN_CLICKED && id >= prefixId && id < prefixId + 3) {
        Property::theProp.mainSection.fileNamePrefixCase.set(std::int32_t(id - prefixId));
        UpdateExample();
        return true;
    }
    if (code == BN_CLICKED && id == helpId) {
        ShowCutDialogHelp();
        return true;
    }
    return UiDialog::OnCommand(wParam, lParam);
}

bool CutCellsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr)
        return UiDialog::OnNotify(wParam, lParam, result);
    if (hdr->idFrom == namesId && celNameList) {
        if (celNameList->filling)
            return true;
        if (hdr->code == NM_CLICK) {
            // A click on the label of the selected row starts its edit.
            const QPoint at = celNameList->view()->viewport()->mapFromGlobal(QCursor::pos());
            const QModelIndex index = celNameList->view()->indexAt(at);
            if (index.isValid() && index.column() == 0 && index.row() >= 0)
                StartEditNewName();
        } else if (hdr->code == LVN_ENDLABELEDIT) {
            const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
            const fos::wpath_class folder = FolderOfRow(info->item.iItem);
            const bool accepted = !folder.empty() && info->item.mask != 0 && SetNewName(folder, info->item.text);
            if (result)
                *result = accepted ? 1 : 0;
            if (accepted)
                FillCelNameList();
        } else if (hdr->code == LVN_ITEMCHANGED) {
            const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((info->uOldState & LVIS_STATEIMAGEMASK) != (info->uNewState & LVIS_STATEIMAGEMASK)) {
                const fos::wpath_class folder = FolderOfRow(info->iItem);
                if (!folder.empty())
                    SetCelNameChecked(folder, (info->uNewState & LVIS_STATEIMAGEMASK) == checkedState);
            }
        }
        return true;
    }
    if (hdr->idFrom == numbersId && celNumberList) {
        if (celNumberList->filling)
            return true;
        if (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN) {
            restart(numberClickTimer, 5);
        } else if (hdr->code == LVN_ITEMCHANGED && copyMode) {
            const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((info->uOldState & LVIS_STATEIMAGEMASK) != (info->uNewState & LVIS_STATEIMAGEMASK))
                OnCelNumberCheck(info->iItem, (info->uNewState & LVIS_STATEIMAGEMASK) == checkedState);
        }
        return true;
    }
    if (hdr->idFrom == targetsId && targetList) {
        if (!targetList->filling && (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN))
            restart(targetClickTimer, 5);
        return true;
    }
    return UiDialog::OnNotify(wParam, lParam, result);
}

bool CutCellsDlg::PreTranslateMessage(MSG* msg)
{
    if (QLineEdit* edit = LabelEditor(); edit && edit->hasFocus() && FilterCelNameChar(msg, edit))
        return true;
    return UiDialog::PreTranslateMessage(msg);
}

void CutCellsDlg::OnOK()
{
    std::optional<CutCelTables::Refusal> refusal;
    guarded(__LINE__, [&] { refusal = tables.CheckForOK(); });
    if (refusal) {
        ShowRefusal(*refusal);
        return;
    }
    EndDialog(IDOK);
}

void CutCellsDlg::OnCancel()
{
    if (ConfirmCutDialogCancel())
        EndDialog(IDCANCEL);
}

} // namespace Kestrova
