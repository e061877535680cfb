// The table window's commands: its buttons, checks and combos, the table's
// undo and checks, and the view state that the tab view stores.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "dialog/convert/convert_data_ctrl.h"
#include "main/celvane_app.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/property/convert_panel.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace Kestrova {

namespace {
// Handed with __LINE__ to each error ladder block in this source, to say where a failed command
// was running.
const char* const sourceName = "src\\pane\\dockable\\convert\\convertdatawnd";
// A control that is null or has no widget yet is passed over, so callers need not test which
// buttons exist.
void enable(CWnd* wnd, bool on)
{
    if (wnd && wnd->widget())
        wnd->EnableWindow(on);
}

// Sets both states in one go, so a box that is greyed can be shown cleared while the option behind
// it keeps its value.
void showCheck(CButton* box, bool enabled, bool checked)
{
    if (!box)
        return;
    box->EnableWindow(enabled);
    box->SetCheck(checked ? 1 : 0);
}
} // namespace

// Derives the state of the buttons and checks from m_data, so the commands change the data first
// and call this after. It does nothing before the window has a widget.
void ConvertDataWnd::UpdateControls()
{
    if (!widget())
        return;
    const int kind = *m_mode;
    // Kind 1 needs a checked pair in the table; the other kinds are content with a checked source
    // colour. Without a valid cut nothing can run.
    const bool ready = m_data->cut && m_data->cut->isValid() &&
                       (kind == 1 ? m_data->table.AnyPairChecked() : m_data->table.AnyFromChecked());
    const bool output = m_data->OutputToOtherCelOption();
    const bool saveClose = m_data->SaveAndCloseOption();
    enable(m_findPrevButton.get(), ready);
    enable(m_findNextButton.get(), ready);
    enable(m_applyAllButton.get(), ready);
    // With target mode 2 or above and output to another cel on, only Apply goes grey; Apply All
    // and the two find buttons still follow ready alone.
    enable(m_applyButton.get(), ready && (m_data->targetMode <= 1 || !output));
    // The two options exclude each other: while one is on, the other's box is disabled and shown
    // cleared. To switch over, the user first clears the box that is on.
    showCheck(m_outputCheck.get(), !saveClose, !saveClose && output);
    showCheck(m_saveCloseCheck.get(), !output, !output && saveClose);
    if (m_previewCheck)
        m_previewCheck->SetCheck(GetTargetView() ? 1 : 0);
    Invalidate(true);
}

// The combo's index is the target mode itself, so its entries must stay in mode order. The mode is
// set before the layout runs because the row builders read it from m_data.
void ConvertDataWnd::OnSelChangeTarget()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int index = m_targetCombo.GetCurSel();
        if (index < 0 || index == m_data->targetMode)
            return;
        m_data->SetTargetMode(index);
        // An empty stored rectangle makes RecalcLayout see a new width and height, so it rebuilds
        // the strips and the table's rows in full.
        m_clientRect = CRect();
        RecalcLayout();
        Reload(selectedRows());
    });
}

void ConvertDataWnd::OnSelChangeBorderWidth()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (*m_mode != 2)
            return;
        const int index = m_borderCombo.GetCurSel();
        if (index < 0)
            return;
        // Entry 0 stands for the section's least width and each later entry adds one: with a
        // minimum of 1, index 3 gives 4. The combo has to be filled from that same minimum without
        // gaps.
        const std::uint32_t width = Property::convertPanelSection(2).borderWidth.minimum() + std::uint32_t(index);
        if (m_data->SetBorderWidth(width)) {
            UpdateControls();
            UpdatePreview();
        }
    });
}

// Flips the stored flag and does not read the box; UpdateControls then writes the box from the
// data, so the two cannot drift apart.
void ConvertDataWnd::OnOutputToOtherCel()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        m_data->SetOutputToOtherCel(!m_data->outputToOtherCel);
        UpdateControls();
    });
}

void ConvertDataWnd::OnSaveAndCloseViews()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        m_data->SetSaveAndCloseViews(!m_data->saveAndCloseViews);
        UpdateControls();
    });
}

// The command can arrive with an empty history, since OnCmdMsg runs it without asking for its
// enabled state; hence the test. UndoTable returns the rows to select, which Reload needs to
// restore the selection with the old table.
void ConvertDataWnd::OnUndoTable()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!m_data->history.CanUndo())
            return;
        const std::set<int> selection = m_data->UndoTable();
        Reload(selection);
        UpdatePreview();
    });
}

void ConvertDataWnd::OnRedoTable()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!m_data->history.CanRedo())
            return;
        const std::set<int> selection = m_data->RedoTable();
        Reload(selection);
        UpdatePreview();
    });
}

void ConvertDataWnd::CheckSelectedTables(bool check)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (m_tableList.SetCheckOfSelection(check)) {
            UpdateControls();
            UpdatePreview();
        }
    });
}

// Checks or unchecks the selected rows of one cel list. A change among the names also refills the
// number list, which depends on the names checked; a change among the numbers leaves the names as
// they are.
void ConvertDataWnd::CheckSelectedCels(bool numbers, bool check)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (numbers) {
            if (m_ctrl->SetSelectedFilesCheck(m_celNumberList, check)) {
                FillCelNumberList(true);
                UpdateControls();
            }
        } else if (m_ctrl->SetSelectedCelsCheck(m_celNameList, check)) {
            FillCelNameList(true);
            FillCelNumberList(true);
            UpdateControls();
        }
    });
}

// Called for any change of an item's state, also for selection and focus. Only a flipped check
// goes on to the data.
void ConvertDataWnd::OnCelItemChanged(bool numbers, const NMLISTVIEW& change)
{
    // A list view keeps its state image index in bits 12 to 15: 1 is unchecked, 2 is checked. A
    // tick thus goes from 0x1000 to 0x2000, and this bit alone tells the two apart.
    const UINT checkedBit = 0x2000;
    const bool was = (change.uOldState & checkedBit) != 0;
    const bool now = (change.uNewState & checkedBit) != 0;
    // An item of -1 means that the change concerns the whole list, so there is no single row to
    // pass on.
    if (was == now || change.iItem < 0)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (numbers) {
            if (m_ctrl->SetFileCheck(m_celNumberList, change.iItem, now))
                UpdateControls();
        } else if (m_ctrl->SetCelCheck(m_celNameList, change.iItem, now)) {
            FillCelNumberList(true);
            UpdateControls();
        }
    });
}

// Only target modes from 2 up work with the cut's cels: 3 and 4 show the names, 4 the numbers too.
// The cel data is renewed before the lists are filled from it.
void ConvertDataWnd::OnCutChanged()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int t = m_data->targetMode;
        if (t >= 2) {
            // Without a cut the folder is empty, so closing a cut counts as a change of folder and
            // resets the targets. The same folder only refreshes its cels.
            const fos::wpath_class folder = m_data->cut ? m_data->cut->dir() : fos::wpath_class();
            // A folder that differs only in letter case is another cut.
            if (*m_lastCutFolder == folder)
                m_data->RefreshCels();
            else
                m_data->ResetTargets();
            *m_lastCutFolder = folder;
            if (t >= 3)
                FillCelNameList(true);
            if (t == 4)
                FillCelNumberList(true);
            ShowCutFolder();
        }
        UpdateControls();
    });
}

// Every timer of the window is offered to m_ctrl; the number list is filled again only when
// OnFileTimer returns true.
void ConvertDataWnd::OnTimer(UINT_PTR id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (m_ctrl->OnFileTimer(m_celNumberList, unsigned(id))) {
            FillCelNumberList(true);
            UpdateControls();
        }
    });
}

// Returns true for each command handled here; anything else goes on to the base class. The
// notification code is tested with the id, so other messages of the two combos are not taken for a
// new selection.
bool ConvertDataWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam);
    const UINT code = commandCode(wParam);
    if (code == CBN_SELCHANGE && id == idTargetCombo) {
        OnSelChangeTarget();
        return true;
    }
    if (code == CBN_SELCHANGE && id == idBorderCombo) {
        OnSelChangeBorderWidth();
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case idOutputCheck: OnOutputToOtherCel(); return true;
        case idSaveCloseCheck: OnSaveAndCloseViews(); return true;
        case idPreviewCheck: OnPreview(); return true;
        case idFindPrev:
        case idFindNext: {
            const bool forward = id == idFindNext;
            // The direction is passed by address of a local, which lives only until this case
            // returns.
            FindColor(&forward);
            return true;
        }
        case idApply: OnApply(); return true;
        case idApplyAll: OnApplyAll(); return true;
        default: break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

bool ConvertDataWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && result) {
        if (header->idFrom == idTableList && header->code == NM_CLICK) {
            RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
                if (m_tableList.OnClick(header, result)) {
                    UpdateControls();
                    UpdatePreview();
                }
            });
            // A click on the table counts as handled even when it changed nothing; OnClick has the
            // result to fill in.
            return true;
        }
        if (header->code == LVN_ITEMCHANGED && (header->idFrom == idCelNameList || header->idFrom == idCelNumberList)) {
            // NMHDR is the first member of NMLISTVIEW, so the same lParam can be read as the
            // larger structure once the code is LVN_ITEMCHANGED.
            OnCelItemChanged(header->idFrom == idCelNumberList, *reinterpret_cast<const NMLISTVIEW*>(lParam));
            *result = 0;
            return true;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// Serves both running a command and updating its menu or button state. A non-null info means that
// the framework only asks for a handler: such a query for a command goes to the base class, and
// one for an update is answered true with cmdUI untouched.
bool ConvertDataWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (code == CN_COMMAND && !info) {
        switch (id) {
        case ID_CONVERT_UNDO: OnUndoTable(); return true;
        case ID_CONVERT_REDO: OnRedoTable(); return true;
        case ID_CONVERT_COLORS_FROM_VIEW: OnGetColorsFromView(); return true;
        case ID_CONVERT_CHECK_TABLES:
        // Check and uncheck share one case; comparing the id gives the direction. The cel commands
        // below do the same.
        case ID_CONVERT_UNCHECK_TABLES: CheckSelectedTables(id == ID_CONVERT_CHECK_TABLES); return true;
        case ID_CONVERT_CHECK_CEL_NAMES:
        case ID_CONVERT_UNCHECK_CEL_NAMES: CheckSelectedCels(false, id == ID_CONVERT_CHECK_CEL_NAMES); return true;
        case ID_CONVERT_CHECK_CEL_NUMBERS:
        case ID_CONVERT_UNCHECK_CEL_NUMBERS: CheckSelectedCels(true, id == ID_CONVERT_CHECK_CEL_NUMBERS); return true;
        default:
            if (id != ID_CONVERT_COLORS_FROM_VIEW && m_tableList.OnCommand(id)) {
                UpdateControls();
                UpdatePreview();
                return true;
            }
            break;
        }
    }
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        switch (id) {
        case ID_CONVERT_UNDO:
            if (!info)
                cmdUI->Enable(m_data->history.CanUndo());
            return true;
        case ID_CONVERT_COLORS_FROM_VIEW:
            if (!info)
                cmdUI->Enable(theApp.GetActivePaintView(true) != nullptr);
            return true;
        case ID_CONVERT_REDO:
            if (!info)
                cmdUI->Enable(m_data->history.CanRedo());
            return true;
        case ID_CONVERT_CHECK_TABLES:
        case ID_CONVERT_UNCHECK_TABLES:
            if (!info)
                m_tableList.OnUpdateCheckSelection(cmdUI, id == ID_CONVERT_CHECK_TABLES);
            return true;
        case ID_CONVERT_CHECK_CEL_NAMES:
        case ID_CONVERT_UNCHECK_CEL_NAMES:
            if (!info)
                m_ctrl->OnUpdateCheckSelectedCels(cmdUI, m_celNameList, id == ID_CONVERT_CHECK_CEL_NAMES);
            return true;
        case ID_CONVERT_CHECK_CEL_NUMBERS:
        case ID_CONVERT_UNCHECK_CEL_NUMBERS:
            if (!info)
                m_ctrl->OnUpdateCheckSelectedFiles(cmdUI, m_celNumberList, id == ID_CONVERT_CHECK_CEL_NUMBERS);
            return true;
        default:
            // Ids in this range that have no case above get their state from the table list. A new
            // id with a value between these two is claimed here too, unless it gets its own case.
            if (id != ID_CONVERT_COLORS_FROM_VIEW && id >= ID_CONVERT_ADD_TABLE && id <= ID_CONVERT_BUCKET) {
                if (!info)
                    m_tableList.OnUpdateCommand(id, cmdUI);
                return true;
            }
            break;
        }
    }
    return CWnd::OnCmdMsg(id, code, extra, info);
}

// Gives the path and the table's vertical scroll position for storing. The scroll stays 0 for an
// empty table and during a recovery save; the result is true in either case.
bool ConvertDataWnd::GetViewState(fos::wpath_class& path, int& scroll) const
{
    path = m_data->path;
    scroll = 0;
    // A recovery save reads nothing more of the windows than it must.
    if (m_tableList.GetItemCount() > 0 && !theApp.recoveryRunning)
        if (QAbstractItemView* v = m_tableList.view())
            scroll = v->verticalScrollBar()->value();
    return true;
}

} // namespace Kestrova
