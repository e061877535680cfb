/*
 * Edits the settings files of one cut through a BuildOptionModel, which turns the BuildOptions
 * into rows and button states. The selected row id leads to a model entry, and the cell list, name
 * field and buttons are derived from that entry, so the settings list is filled before the rest.
 * Commands change the BuildOptions and then refresh with the path to select, while clicks, keys
 * and typing refresh through short timers. Two flags keep the dialog's own writes to the cell list
 * and name field from being taken for user input.
 */
#include "dialog/build/build_option_dlg.h"

#include "afx/cmd/control_commands.h"
#include "afx/dlg/data_exchange.h"
#include "afx/dlg/typed_char_filter.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

namespace Kestrova {

namespace {

constexpr UINT settingsId = IDC_LIST_1, cellsId = IDC_LIST_2, nameId = IDC_EDIT_1;
// The five ids have to be consecutive and in this order: DoDataExchange binds addId + i, and
// UpdateButtons indexes its states the same way.
constexpr UINT addId = IDC_BUTTON_1, duplicateId = IDC_BUTTON_2, renameId = IDC_BUTTON_3, deleteId = IDC_BUTTON_4,
               basicId = IDC_BUTTON_5;
constexpr const char* s_source = "src\\dialog\\build\\BuildOptionDlg";
// The leading blank is one of the refused characters, and the string is also shown in the balloon
// as it stands.
const QString s_forbidden = QStringLiteral(" .:*?\"<>|/\\");

// Runs body under the error ladder and returns false when it did not complete, which callers use
// to empty a half-filled control. A body that returns early still counts as completed. line is the
// caller's, so that a report points to the step that failed.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

} // namespace

BuildOptionDlg::BuildOptionDlg(BuildOptions& options, CWnd* parent) : UiDialog(IDD_BUILD_OPTION, parent), model(options)
{
}

BuildOptionDlg::~BuildOptionDlg() = default;

// Puts a ListCtrl with the same id where the template's placeholder lies. addControl takes
// ownership, so the returned pointer is only borrowed; it is null when the control cannot be
// created.
ListCtrl* BuildOptionDlg::bindList(UINT id)
{
    CWnd* placeholder = GetDlgItem(id);
    auto list = std::make_unique<ListCtrl>();
    if (!list->Create(this, id, LV_VIEW_DETAILS))
        return nullptr;
    if (placeholder)
        list->widget()->setGeometry(placeholder->widget()->geometry());
    list->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    list->widget()->show();
    return static_cast<ListCtrl*>(addControl(std::move(list)));
}

void BuildOptionDlg::DoDataExchange(CDataExchange* dx)
{
    UiDialog::DoDataExchange(dx);
    // Controls are bound once; a second pass would create both lists again and install another
    // filter.
    if (!firstExchange_)
        return;
    firstExchange_ = false;
    settingsList = bindList(settingsId);
    cellList = bindList(cellsId);
    nameEdit = item<CEdit>(nameId);
    for (UINT i = 0; i < 5; ++i)
        buttons[i] = item<CButton>(addId + i);
    if (nameEdit)
        nameEdit->edit()->installEventFilter(new TypedCharFilter(
            *this, [this]() -> CWnd* { return nameEdit; }, nameEdit->edit()));
}

bool BuildOptionDlg::OnInitDialog()
{
    UiDialog::OnInitDialog();
    dialog()->setWindowTitle(dialog()->windowTitle() +
                             QStringLiteral(" - [ %1 ]").arg(model.options.cut().dir().toQString()));
    // The dialog stays open without its lists, which is why the methods below test these pointers
    // before using them.
    if (!settingsList || !cellList) {
        ShowMessageBox(IDS_OUT_OF_MEMORY, 0, -1, 0);
        return true;
    }
    settingsList->SetExtendedStyle(settingsList->GetExtendedStyle() | 0x10020);
    cellList->SetExtendedStyle(cellList->GetExtendedStyle() | 0x10024);
    // The views are not laid out yet: their client width is the control's
    // less the frame.
    const auto clientWidth = [](ListCtrl& list) {
        const auto* frame = qobject_cast<const QFrame*>(list.view());
        return list.widget()->width() - 2 * (frame ? frame->frameWidth() : 0);
    };
    const int width = clientWidth(*settingsList);
    settingsList->InsertColumn(0, LoadStringToWstr(IDS_SETTINGS_FILE_NAME), 0, width / 2);
    settingsList->InsertColumn(1, LoadStringToWstr(IDS_TARGET_CEL), 0);
    // Room for a vertical scroll bar is kept free, so that a long list does not need a horizontal
    // one as well. With a 200 pixel control, a frame of 1 and a bar of 16, the column gets 200 - 2
    // - 16 = 182.
    const int scroll = cellList->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    cellList->InsertColumn(0, LoadStringToWstr(IDS_CEL_SELECTION), 0, clientWidth(*cellList) - scroll);
    RefreshAll({});
    return true;
}

// Gives the model's row id, not the list position. The value -1 stands for no single selection,
// and EntryOf finds no entry for it because row ids count up from 0.
std::uint64_t BuildOptionDlg::SelectedRowId() const
{
    if (!settingsList || settingsList->GetSelectedCount() != 1)
        return std::uint64_t(-1);
    const int row = settingsList->GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? std::uint64_t(-1) : std::uint64_t(settingsList->GetItemData(row));
}

// The pointer leads into the model's entry table and dies with the next SettingsRows call, so it
// must not be kept across FillSettingsList or RefreshAll.
const BuildOptionModel::Entry* BuildOptionDlg::SelectedEntry() const { return model.EntryOf(SelectedRowId()); }

// With a path in select, exactly the row of that path ends up selected, and no row if the model
// does not list it. An empty select leaves the selection to SetRows.
void BuildOptionDlg::FillSettingsList(const fos::wpath_class& select)
{
    if (!settingsList)
        return;
    if (!guarded(__LINE__, [&] {
            settingsList->SetRows(model.SettingsRows(), select.empty());
            if (select.empty())
                return;
            const auto row = model.RowOf(select);
            // Rows are matched by item data, so the result does not depend on the order in which
            // the list shows them. The other rows are cleared explicitly.
            for (int i = 0; i < settingsList->GetItemCount(); ++i)
                settingsList->SetItemState(
                    i, row && std::uint64_t(settingsList->GetItemData(i)) == *row ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                    LVIS_SELECTED | LVIS_FOCUSED);
        }))
        settingsList->DeleteAllItems();
}

void BuildOptionDlg::FillCellList()
{
    if (!cellList)
        return;
    // Filling sets ticks, and OnNotify would pass each of them to ToggleTarget as a user's change.
    // The flag is reset after the guarded call, so a failed fill does not leave the list deaf.
    fillingCells_ = true;
    if (!guarded(__LINE__, [&] {
            cellList->DeleteAllItems();
            const BuildOptionModel::Entry* entry = SelectedEntry();
            if (!entry)
                return;
            const UINT style = cellList->GetExtendedStyle();
            // A default file gets no check boxes: its cells change only when a named file of the
            // same take gains or gives up one.
            cellList->SetExtendedStyle(entry->isDefault ? style & ~UINT(LVS_EX_CHECKBOXES) : style | LVS_EX_CHECKBOXES);
            cellList->SetRows(model.CellRows(*entry), true);
        }))
        cellList->DeleteAllItems();
    fillingCells_ = false;
}

void BuildOptionDlg::UpdateNameEdit()
{
    if (!nameEdit)
        return;
    // setText raises a change notification like typing does; the flag keeps it from starting the
    // button timer.
    writingName_ = true;
    if (!guarded(__LINE__, [&] {
            const auto name = model.NameFor(SelectedEntry());
            nameEdit->edit()->setText(name.text);
            nameEdit->SetReadOnly(name.readOnly);
        })) {
        // After a failure the field is left empty and writable rather than showing the name of
        // another entry.
        nameEdit->edit()->clear();
        nameEdit->SetReadOnly(false);
    }
    writingName_ = false;
}

void BuildOptionDlg::UpdateButtons()
{
    guarded(__LINE__, [&] {
        const auto b = model.ButtonsFor(SelectedEntry(), nameEdit ? nameEdit->edit()->text() : QString());
        const bool states[5] = {b.addEnabled, b.duplicateEnabled, b.renameEnabled, b.deleteEnabled, b.basicEnabled};
        for (int i = 0; i < 5; ++i)
            if (buttons[i])
                buttons[i]->EnableWindow(states[i]);
        // Add and Duplicate take turns: Add is shown while nothing is selected, Duplicate once an
        // entry is.
        if (buttons[0])
            buttons[0]->ShowWindow(b.addShown);
        if (buttons[1])
            buttons[1]->ShowWindow(!b.addShown);
    });
}

// The order matters: the first call rebuilds the entries and the selection that the others read,
// and the buttons compare the name field's text, so they come last.
void BuildOptionDlg::RefreshAll(const fos::wpath_class& select)
{
    FillSettingsList(select);
    FillCellList();
    UpdateNameEdit();
    UpdateButtons();
}

void BuildOptionDlg::ToggleTarget(const QString& cell, bool ticked)
{
    guarded(__LINE__, [&] {
        if (const auto* entry = SelectedEntry())
            model.ToggleTarget(*entry, cell, ticked);
    });
    // The targets column of both the named file and its take's default may have changed. The cell
    // list already shows the new tick and is not rebuilt.
    FillSettingsList({});
}

// Checks the whole name when a command is about to use it, which also covers text that did not
// pass the key test in PreTranslateMessage.
bool BuildOptionDlg::acceptName(const QString& name)
{
    if (BuildOptions::IsValidSettingsName(name))
        return true;
    showNameBalloon();
    return false;
}

void BuildOptionDlg::showNameBalloon()
{
    if (nameEdit)
        nameEdit->ShowBalloonTip(LoadStringToWstr(IDS_FORBIDDEN_CHARACTERS_SETTINGS),
                                 LoadStringToWstr(IDS_FORBIDDEN_SETTINGS_NAME_CHARACTERS) + s_forbidden, TTI_ERROR);
}

void BuildOptionDlg::OnAdd()
{
    guarded(__LINE__, [&] {
        const QString name = nameEdit ? nameEdit->edit()->text() : QString();
        if (name.isEmpty() || !acceptName(name))
            return;
        // AddSettings fills path with the new file, which RefreshAll then selects.
        fos::wpath_class path;
        if (model.options.AddSettings(path, name))
            RefreshAll(path);
    });
}

void BuildOptionDlg::OnDuplicate()
{
    guarded(__LINE__, [&] {
        const auto* entry = SelectedEntry();
        if (!entry || !nameEdit)
            return;
        // A read-only field holds a default's label or an older take's name, neither of which is
        // meant as the new name, so the copy is based on "copy" instead.
        QString base = nameEdit->edit()->isReadOnly() ? QString() : nameEdit->edit()->text();
        if (base.isEmpty())
            base = QStringLiteral("copy");
        else if (!acceptName(base))
            return;
        fos::wpath_class path;
        const fos::wpath_class source = entry->path;
        if (model.Duplicate(path, base, source))
            RefreshAll(path);
    });
}

void BuildOptionDlg::OnRename()
{
    guarded(__LINE__, [&] {
        const auto* entry = SelectedEntry();
        if (!entry || !nameEdit)
            return;
        const QString name = nameEdit->edit()->text();
        if (!acceptName(name))
            return;
        fos::wpath_class path;
        const fos::wpath_class old = entry->path;
        if (model.options.RenameSettings(path, name, old))
            RefreshAll(path);
    });
}

void BuildOptionDlg::OnDelete()
{
    guarded(__LINE__, [&] {
        const auto* entry = SelectedEntry();
        if (!entry)
            return;
        // The path is copied out before the question, so the deletion does not rely on the entry
        // after the message box has run.
        const fos::wpath_class path = entry->path;
        const QString question = path.leaf().str() + LoadStringToWstr(IDS_CONFIRM_DELETE_SETTINGS);
        if (ShowMessageBox(question, MB_YESNO, 0, 0) == IDYES && model.options.DeleteSettings(path))
            RefreshAll({});
    });
}

void BuildOptionDlg::OnBasicSettings()
{
    guarded(__LINE__, [&] {
        // A double click may end up here with no row selected, in which case nothing opens.
        if (const auto* entry = SelectedEntry()) {
            const fos::wpath_class path = entry->path;
            model.options.EditSettings(path);
        }
    });
}

// Starts the wait anew, so a burst of events ends in one refresh: keys at 0, 40 and 80 ms with a
// delay of 100 give a single one at about 180 ms.
void BuildOptionDlg::restart(UINT_PTR id, UINT elapse)
{
    KillTimer(id);
    SetTimer(id, elapse);
}

// Each timer is killed before its work, which makes it fire once per restart. For openTimer this
// also keeps it from coming due again while the settings are being edited.
void BuildOptionDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case cellTimer:
        KillTimer(cellTimer);
        // The pending button update is dropped because this branch does it anyway.
        KillTimer(buttonTimer);
        FillCellList();
        UpdateNameEdit();
        UpdateButtons();
        break;
    case buttonTimer:
        KillTimer(buttonTimer);
        UpdateButtons();
        break;
    case openTimer:
        KillTimer(openTimer);
        OnBasicSettings();
        break;
    default: UiDialog::OnTimer(id); break;
    }
}

bool BuildOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (code == EN_CHANGE && id == nameId) {
        if (!writingName_)
            restart(buttonTimer, 100);
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case addId: OnAdd(); return true;
        case duplicateId: OnDuplicate(); return true;
        case renameId: OnRename(); return true;
        case deleteId: OnDelete(); return true;
        case basicId: OnBasicSettings(); return true;
        default: break;
        }
    }
    return UiDialog::OnCommand(wParam, lParam);
}

bool BuildOptionDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr)
        return UiDialog::OnNotify(wParam, lParam, result);
    if (hdr->idFrom == settingsId && settingsList && !settingsList->filling) {
        // The refresh is deferred so that it reads the selection after the click or key has taken
        // effect. The 200 ms of a double click let the 100 ms refresh of its first click go ahead.
        if (hdr->code == NM_CLICK || hdr->code == LVN_KEYDOWN)
            restart(cellTimer, 100);
        else if (hdr->code == NM_DBLCLK)
            restart(openTimer, 200);
        return true;
    }
    if (hdr->idFrom == cellsId && hdr->code == LVN_ITEMCHANGED) {
        const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only a change of bit 0x2000, the tick, matters here. Selection and focus changes have it
        // equal in both states and are dropped, as is whatever arrives during a fill.
        if (fillingCells_ || (cellList && cellList->filling) ||
            (info->uOldState & 0x2000) == (info->uNewState & 0x2000))
            return true;
        // Cell rows all carry the same id, -1, so the text of column 0 identifies the cell.
        const QString cell = cellList->GetItemText(info->iItem, 0);
        if (!cell.isEmpty()) {
            ToggleTarget(cell, (info->uNewState & 0x2000) != 0);
            if (result)
                *result = 1;
        }
        return true;
    }
    return UiDialog::OnNotify(wParam, lParam, result);
}

// Refuses a forbidden character as it is typed: a "?" raises the balloon and never reaches the
// name field.
bool BuildOptionDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_CHAR && nameEdit && msg->hwnd == nameEdit->m_hWnd &&
        s_forbidden.contains(QChar(char16_t(msg->wParam)))) {
        showNameBalloon();
        return true;
    }
    return UiDialog::PreTranslateMessage(msg);
}

void BuildOptionDlg::OnOK()
{
    WaitCursor wait;
    EndDialog(IDOK);
    // Save still uses model after EndDialog, so the dialog object has to outlive this call.
    model.options.Save(false);
}

// Cancelling reverts nothing, since the edits are already in the BuildOptions; only the result
// differs from OnOK.
void BuildOptionDlg::OnCancel()
{
    WaitCursor wait;
    EndDialog(IDCANCEL);
    model.options.Save(false);
}

} // namespace Kestrova
