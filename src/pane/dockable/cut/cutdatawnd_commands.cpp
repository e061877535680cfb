// The cut list window's commands on the selected cels, its cel dialogs, views and orders.
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutdatawnd_private.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "common/cut/cell_data.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "dialog/cut/cut_copy_cells_dlg.h"
#include "dialog/cut/cut_move_files_dlg.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "dialog/cut/cut_rename_cells_dlg.h"
#include "document_view/tolmidocument.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

#include <QAbstractItemView>

#include <algorithm>

namespace Kestrova {

using namespace CutList;

// Carries out the cut list's commands and decides when each is enabled. Ids arrive through the
// message map at OnCommandId, which passes them to a helper, the model or a hand-over callback,
// while OnUpdateCommandId answers for the same ids whether they may run. The helpers work on cel
// numbers, the rows' item data, which index the model's images whatever the order of the rows.
// Both entry points return early without a model, and SetChecked, DeleteSelection, SendToChecker
// and RunCelDialog rely on that instead of testing the pointer themselves.
CutDataWnd::Selection CutDataWnd::selectionMap() const { return list().GetItemsByState(LVIS_SELECTED); }
std::vector<std::int32_t> CutDataWnd::selectedCels() const { return list().GetSelectedItemData(); }

// Outside SDI mode a non-empty selection is enough. In SDI mode exactly one cel must be selected,
// and it must not be the document that is already active, since opening that one again would
// change nothing.
bool CutDataWnd::CanOpenSelection() const
{
    const std::vector<std::int32_t> cels = selectedCels();
    if (cels.empty() || !model_)
        return false;
    if (!Property::frameSettings().sdiMode.get())
        return true;
    if (cels.size() != 1)
        return false;
    MainFrame* frame = GetMainFrame();
    CMDIChildWndEx* child = frame ? frame->MDIGetActive() : nullptr;
    CDocument* active = child ? child->GetActiveDocument() : nullptr;
    // With no active document there is nothing to compare against, so the cel's number and path
    // are not looked at here; OpenSelection still stops if GetImagePaths fails.
    if (!active)
        return true;
    if (cels[0] < 0 || cels[0] >= model_->ImageCount() || model_->GetImage(cels[0]).path.empty())
        return false;
    // A file that is not open gives null, which differs from the active document, so it may be
    // opened. The cast brings both sides to CDocument pointers before they are compared.
    return dynamic_cast<CDocument*>(theApp.FindOpenDocument(model_->GetImage(cels[0]).path)) != active;
}

void CutDataWnd::OpenSelection()
{
    if (!CanOpenSelection())
        return;
    std::vector<fos::wpath_class> paths;
    if (!model_->GetImagePaths(selectedCels(), paths))
        return;
    // Counted before the move below, because a moved-from vector no longer has a size to rely on.
    const bool several = paths.size() >= 2;
    theApp.OpenImageFiles(std::move(paths));
    if (several)
        Refresh({});
}

// Opens on a single click unless the setting reserves that for the double click. Exactly one row
// must be selected, so extending a selection with Ctrl or Shift opens nothing.
void CutDataWnd::OnListClick()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (Property::theProp.mainSection.thumbnailDoubleClickOnly.get())
            return;
        ListCtrl& l = list();
        if (l.GetSelectedCount() != 1)
            return;
        const int selected = l.GetNextItem(-1, LVNI_SELECTED);
        // The selected row must also hold the focus, so a click that left the focus on some other
        // row does not open the one still selected.
        if (selected >= 0 && l.GetNextItem(-1, LVNI_FOCUSED) == selected)
            OpenSelection();
    });
}

namespace {
// The cels a close works on: the selection, else the row under the pointer.
std::vector<std::int32_t> closeCels(const ListCtrl& l, std::vector<std::int32_t> selected, QPoint screen)
{
    if (!selected.empty())
        return selected;
    QAbstractItemView* v = l.view();
    if (!v)
        return {};
    // indexAt expects viewport coordinates, hence the mapping from the screen position. Below the
    // last row the index is invalid and the result is empty.
    const QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(screen));
    if (!at.isValid())
        return {};
    // The index's user role holds the list item's number, and that item's data is the cel number;
    // the two differ once the rows are sorted.
    return {std::int32_t(l.GetItemData(at.data(Qt::UserRole).toInt()))};
}
} // namespace

// One open document among the cels is enough; closed files in a mixed selection do not disable the
// command.
bool CutDataWnd::CanCloseSelection() const
{
    if (!model_)
        return false;
    for (const std::int32_t cel : closeCels(list(), selectedCels(), cursorPos()))
        if (cel >= 0 && cel < model_->ImageCount() && !model_->GetImage(cel).path.empty() &&
            theApp.FindOpenDocument(model_->GetImage(cel).path))
            return true;
    return false;
}

// With nothing selected, the pointer is read afresh for the check and again for the paths, so the
// row under it at that moment decides.
void CutDataWnd::CloseSelection()
{
    if (!CanCloseSelection())
        return;
    std::vector<fos::wpath_class> paths;
    if (model_->GetImagePaths(closeCels(list(), selectedCels(), cursorPos()), paths))
        theApp.CloseDocumentsOfFiles(paths);
}

// A cel number outside the model's images counts as missing, and the range test comes first so
// that GetImage is not called with it. An empty list gives false, so callers that need a selection
// must test for one. The model must exist.
bool CutDataWnd::AnyOpenOrMissing(const std::vector<std::int32_t>& cels) const
{
    return std::any_of(cels.begin(), cels.end(), [&](std::int32_t cel) {
        return cel < 0 || cel >= model_->ImageCount() || theApp.FindOpenDocument(model_->GetImage(cel).path);
    });
}

void CutDataWnd::BuildSelection(bool update)
{
    if (!model_ || !model_->IsUsable())
        return;
    CellData cels(model_->cutPath->dir());
    for (const std::int32_t cel : selectedCels())
        if (cel >= 0 && cel < model_->ImageCount())
            cels.add(model_->GetImage(cel).path);
    // Nothing may be handed over here without cels: OnCommandId passes a CellData with none added
    // to build the whole cut, so an empty selection would turn into a full build.
    if (cels.empty())
        return;
    // Hand-over to the batch runner's build start (update flag, the cels,
    // no further flags), set by the cut pane.
    if (handOverBuild)
        handOverBuild(update, cels);
}

// Needs at least two drawings. With 12 rows and one selected, all 12 become selected and are sent;
// with three selected, just those three go. The widened selection stays in the list.
void CutDataWnd::SendToChecker()
{
    if (!hasImages())
        return;
    ListCtrl& l = list();
    if (l.GetSelectedCount() < 2)
        l.SelectAll();
    // Still fewer than two after selecting everything means the list itself is too short.
    if (l.GetSelectedCount() < 2)
        return;
    std::vector<fos::wpath_class> paths;
    if (!model_->GetImagePaths(selectedCels(), paths))
        return;
    // Hand-over to the motion checker pane's open call, set by the main
    // frame.
    if (handOverToChecker)
        handOverToChecker(paths);
}

// Marks or unmarks the selected cels. A take folder that is not the latest is refused with a
// message, whereas an unusable model ends the command silently.
void CutDataWnd::SetChecked(bool readOnly)
{
    if (!model_->IsLatestTakeFolder()) {
        ShowMessageBox(5902, 0);
        return;
    }
    if (!model_->IsUsable())
        return;
    // Taken once, so the cels that are marked and the rows updated afterwards are the same set,
    // with the selection states they had at the start.
    const Selection map = selectionMap();
    CutData::Marks marks;
    for (const auto& [cel, state] : map)
        marks.emplace(cel, std::int32_t(state));
    if (model_->SetCheckedForSelection(marks, readOnly))
        UpdateRowStates(map, selectedAndFocused);
}

// Follows the same two refusals as SetChecked, then passes the selected cels to the model as one
// ordered set without duplicates. The list is refreshed only if the model reports success.
void CutDataWnd::DeleteSelection()
{
    if (!model_->IsLatestTakeFolder()) {
        ShowMessageBox(5902, 0);
        return;
    }
    if (!model_->IsUsable())
        return;
    std::set<std::int32_t> positions;
    for (const auto& [cel, state] : selectionMap())
        positions.insert(cel);
    if (model_->DeleteImages(positions))
        Refresh({});
}

// Each case follows one pattern: the dialog gathers a plan or a set of files, and the model is
// called only if the user confirmed with OK and the getter succeeded. Cancelling, or a getter that
// returns false, leaves the model untouched. The cut path is dereferenced without a test, which is
// why OnCommandId checks valid() first.
void CutDataWnd::RunCelDialog(UINT id)
{
    CWnd* parent = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    CutPath* cut = model_->cutPath;
    switch (id) {
    case ID_CUT_RENAME_CEL: {
        CutRenameCellsDlg dlg(cut, parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetRenamePlan(plan))
            model_->MoveFiles(plan);
        break;
    }
    case ID_CUT_MOVE_BETWEEN_CELS: {
        CutMoveFilesDlg dlg(cut->dir(), parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetMovePlan(plan))
            model_->MoveFiles(plan);
        break;
    }
    case ID_CUT_DUPLICATE_CEL: {
        CutCopyCellsDlg dlg(cut, parent);
        MovePlan plan;
        if (dlg.DoModal() == IDOK && dlg.GetCopyPlan(plan))
            model_->CopyFiles(plan);
        break;
    }
    case ID_CUT_DELETE_CEL: {
        CutRemoveFilesDlg dlg(cut, parent);
        std::set<fos::wpath_class> files;
        if (dlg.DoModal() == IDOK && dlg.GetCheckedFiles(files))
            model_->DeleteFiles(files);
        break;
    }
    default: break;
    }
}

void CutDataWnd::OnCommandId(UINT id)
{
    if (!model_)
        return;
    auto& section = *model_->section;
    // Building all cels and the refresh report their own failures.
    if (id == ID_BUILD_ALL || id == ID_BUILD_UPDATE_ALL) {
        // No cels are added to the CellData, which here asks for the whole cut; BuildSelection
        // adds the cels it wants.
        if (model_->IsUsable() && handOverBuild)
            handOverBuild(id == ID_BUILD_UPDATE_ALL, CellData(model_->cutPath->dir()));
        return;
    }
    if (id == ID_CUT_REFRESH) {
        // Goes through the application's notification instead of calling this window's Refresh
        // directly.
        if (valid())
            theApp.NotifyCutFilesChanged();
        return;
    }
    RunInErrorLadderBox(site(__LINE__), [&] {
        switch (id) {
        case ID_CUT_OPEN_SELECTED: OpenSelection(); break;
        case ID_CUT_CLOSE_SELECTED: CloseSelection(); break;
        case ID_CUT_SEND_TO_CHECKER: SendToChecker(); break;
        case ID_BUILD_SELECTED:
        // The paired ids share a case, and the comparison yields the update flag: true for the
        // update command, false for the plain build. The checked marks below use the same device.
        case ID_BUILD_UPDATE_SELECTED: BuildSelection(id == ID_BUILD_UPDATE_SELECTED); break;
        case ID_BUILD_DELETE_CELS:
            if (model_->DeleteAllCelImages())
                Refresh({});
            break;
        case ID_CUT_MARK_CHECKED:
        case ID_CUT_UNMARK_CHECKED: SetChecked(id == ID_CUT_MARK_CHECKED); break;
        case ID_CUT_SELECT_ALL_MARK_CHECKED:
        case ID_CUT_SELECT_ALL_UNMARK_CHECKED:
            // SetChecked reads the selection, so all rows must be selected before it runs; they
            // remain selected afterwards.
            list().SelectAll();
            SetChecked(id == ID_CUT_SELECT_ALL_MARK_CHECKED);
            break;
        case ID_CUT_MARK_ALL_CHECKED:
        case ID_CUT_UNMARK_ALL_CHECKED:
            // The rows show the disk however the marks went.
            if (model_->IsUsable()) {
                model_->SetCheckedForAll(id == ID_CUT_MARK_ALL_CHECKED);
                RefreshRowStates();
            }
            break;
        case ID_CUT_DELETE_SELECTED: DeleteSelection(); break;
        case ID_CUT_RENAME_CEL:
        case ID_CUT_MOVE_BETWEEN_CELS:
        case ID_CUT_DUPLICATE_CEL:
        case ID_CUT_DELETE_CEL:
            if (valid())
                RunCelDialog(id);
            break;
        case ID_CUT_VIEW_VERTICAL:
        case ID_CUT_VIEW_VERTICAL_COMPACT:
        case ID_CUT_VIEW_HORIZONTAL:
            // The stored layout is the id's distance from ID_CUT_VIEW_VERTICAL, so the view ids
            // must stay consecutive and in order: the first stores 0 and the id two above it
            // stores 2, the value ApplyListLayout shows as a list instead of tiles.
            if (section.listLayout.get() != int(id - ID_CUT_VIEW_VERTICAL)) {
                section.listLayout.set(int(id - ID_CUT_VIEW_VERTICAL));
                // Must follow the set, because UpdateLayout compares the stored layout with the
                // last one it applied to decide whether to rebuild the rows.
                UpdateLayout();
            }
            break;
        case ID_CUT_SORT_BY_NAME:
        case ID_CUT_SORT_BY_DATE:
        case ID_CUT_SORT_ASCENDING:
        case ID_CUT_SORT_DESCENDING: {
            // The order is two independent bits: 2 for date instead of name, 1 for descending
            // instead of ascending. From 1 (name, descending), sorting by date gives 1 | 2 = 3,
            // and ascending after that gives 3 & ~1 = 2, date ascending.
            const int bit = id == ID_CUT_SORT_BY_NAME || id == ID_CUT_SORT_BY_DATE ? 2 : 1;
            const bool set = id == ID_CUT_SORT_BY_DATE || id == ID_CUT_SORT_DESCENDING;
            const int order = set ? section.sortOrder.get() | bit : section.sortOrder.get() & ~bit;
            if (order != section.sortOrder.get()) {
                section.sortOrder.set(order);
                SortList();
            }
            break;
        }
        default:
            // The range test runs first, so SetThumbnailSize sees only offsets counted from the
            // first size id. The list is rebuilt, keeping its selection, only when that call
            // returns true.
            if (id >= ID_CUT_ICON_SIZE_1 && id <= ID_CUT_ICON_SIZE_5 &&
                model_->SetThumbnailSize(int(id - ID_CUT_ICON_SIZE_1)))
                RebuildList(selectionMap(), selectedAndFocused);
            break;
        }
    });
}

void CutDataWnd::OnUpdateCommandId(CCmdUI* ui)
{
    if (!model_)
        return;
    const UINT id = ui->m_nID;
    const auto& section = *model_->section;
    const bool usable = model_->IsUsable();
    const ListCtrl& l = list();
    const int selected = l.GetSelectedCount();
    // Kept as a lambda so that the selection is collected only for the ids that need it, not on
    // each update of the others.
    auto cels = [&] { return selectedCels(); };
    bool enable = false;
    // Three states: -1 leaves the item's radio mark alone, 0 clears it and 1 sets it.
    int radio = -1;
    switch (id) {
    case ID_CUT_OPEN_SELECTED: enable = CanOpenSelection(); break;
    case ID_CUT_CLOSE_SELECTED: enable = CanCloseSelection(); break;
    case ID_CUT_SEND_TO_CHECKER: enable = hasImages(); break;
    case ID_BUILD_SELECTED:
    case ID_BUILD_UPDATE_SELECTED: enable = usable && selected > 0; break;
    case ID_BUILD_ALL:
    case ID_BUILD_UPDATE_ALL: enable = usable; break;
    case ID_BUILD_DELETE_CELS: enable = usable && model_->hasCelFiles; break;
    case ID_CUT_MARK_CHECKED: enable = usable && !AnyOpenOrMissing(cels()) && model_->AnyUnchecked(cels()); break;
    case ID_CUT_UNMARK_CHECKED: enable = usable && !AnyOpenOrMissing(cels()) && model_->AnyChecked(cels()); break;
    case ID_CUT_SELECT_ALL_MARK_CHECKED:
    case ID_CUT_SELECT_ALL_UNMARK_CHECKED:
        // Disabled once every row is selected, when the plain mark commands already cover the
        // whole list.
        enable = l.GetItemCount() > 0 && selected < l.GetItemCount() &&
                 model_->HasClosedImageNotInState(id == ID_CUT_SELECT_ALL_MARK_CHECKED);
        break;
    case ID_CUT_MARK_ALL_CHECKED:
    case ID_CUT_UNMARK_ALL_CHECKED:
        enable = usable && model_->cutPath->chkReadOnlyAll(id == ID_CUT_MARK_ALL_CHECKED);
        break;
    case ID_CUT_DELETE_SELECTED: enable = usable && selected > 0 && !AnyOpenOrMissing(cels()); break;
    case ID_CUT_RENAME_CEL:
    case ID_CUT_MOVE_BETWEEN_CELS:
    case ID_CUT_DUPLICATE_CEL:
    case ID_CUT_DELETE_CEL:
    case ID_CUT_REFRESH: enable = valid(); break;
    case ID_CUT_VIEW_VERTICAL:
    case ID_CUT_VIEW_VERTICAL_COMPACT:
    case ID_CUT_VIEW_HORIZONTAL:
        enable = true;
        radio = section.listLayout.get() == int(id - ID_CUT_VIEW_VERTICAL);
        break;
    case ID_CUT_SORT_BY_NAME:
    case ID_CUT_SORT_BY_DATE:
        enable = true;
        // Matches the stored bit against the item asking. With order 3 the date bit is set, so the
        // date item gets 1 and the name item 0; the direction items below do the same with bit 1.
        radio = ((section.sortOrder.get() & 2) != 0) == (id == ID_CUT_SORT_BY_DATE);
        break;
    case ID_CUT_SORT_ASCENDING:
    case ID_CUT_SORT_DESCENDING:
        enable = true;
        radio = ((section.sortOrder.get() & 1) != 0) == (id == ID_CUT_SORT_DESCENDING);
        break;
    // An id that lies in a mapped range but has no case here stays disabled.
    default:
        if (id >= ID_CUT_ICON_SIZE_1 && id <= ID_CUT_ICON_SIZE_5) {
            enable = true;
            radio = section.thumbnailSize.get() == int(id - ID_CUT_ICON_SIZE_1);
        }
        break;
    }
    ui->Enable(enable);
    if (radio >= 0)
        ui->SetRadio(radio == 1);
}

const MessageMap* CutDataWnd::GetThisMessageMap()
{
    // Command and update entries come in pairs over the same four id ranges. A new command needs
    // an id inside one of them, or a range of its own in both halves; otherwise it falls through
    // to the CWnd map this one chains to.
    static constexpr MessageMapEntry entries[] = {
        onCommandRange<&CutDataWnd::OnCommandId>(ID_CUT_OPEN_SELECTED, ID_CUT_UNMARK_ALL_CHECKED),
        onCommandRange<&CutDataWnd::OnCommandId>(ID_BUILD_SELECTED, ID_BUILD_DELETE_CELS),
        onCommandRange<&CutDataWnd::OnCommandId>(ID_CUT_VIEW_VERTICAL, ID_CUT_REFRESH),
        onCommandRange<&CutDataWnd::OnCommandId>(ID_CUT_ICON_SIZE_1, ID_CUT_ICON_SIZE_5),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(ID_CUT_OPEN_SELECTED, ID_CUT_UNMARK_ALL_CHECKED),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(ID_BUILD_SELECTED, ID_BUILD_DELETE_CELS),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(ID_CUT_VIEW_VERTICAL, ID_CUT_REFRESH),
        onUpdateRange<&CutDataWnd::OnUpdateCommandId>(ID_CUT_ICON_SIZE_1, ID_CUT_ICON_SIZE_5),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
