// The commands of the palette colour list window: undo and redo over the
// list's snapshots, the view and sort modes, bucket mode, and the editing
// commands around the list's dialog operations. The operations run the
// shared-file edit themselves; the window keeps the history, the busy flag
// (a refresh from the file waits while a dialog is open) and what the
// selector and the list show afterwards.
#include "pane/dockable/palette/colordatawnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/error/ladder.h"
#include "pane/dockable/palette/colordata.h"
#include "resource_ids.h"

#include <utility>

namespace Kestrova {

namespace {
// Every error box of this file is raised with this name and a line number, so a report leads back
// to the command that failed.
const char* const sourceName = "src\\pane\\dockable\\palette\\colordatawnd";
constexpr UINT selectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;

// History snapshots hold item states as signed numbers, while the list control works with UINT.
// This and selectionOf convert between the two without changing a bit, so a state such as 3
// (selected and focused) survives the round trip. An empty selection gives an empty map.
std::map<std::int32_t, UINT> statesOf(const std::map<std::int32_t, std::int32_t>& selection)
{
    std::map<std::int32_t, UINT> out;
    for (const auto& [entry, state] : selection)
        out.emplace(entry, UINT(state));
    return out;
}

std::map<std::int32_t, std::int32_t> selectionOf(const std::map<std::int32_t, UINT>& states)
{
    std::map<std::int32_t, std::int32_t> out;
    for (const auto& [entry, state] : states)
        out.emplace(entry, std::int32_t(state));
    return out;
}

// The list's busy flag for one command, cleared on every way out.
class BusyScope {
public:
    // With on false the pointer stays null and both ends leave the flag alone, so a command that
    // does not ask for the flag cannot clear one set elsewhere.
    BusyScope(ColorData& list, bool on) : list_(on ? &list : nullptr)
    {
        if (list_)
            list_->busy = true;
    }
    // The flag is a plain bool, not a count: an inner scope on the same list would clear it while
    // the outer one still runs, so these scopes must not nest.
    ~BusyScope()
    {
        if (list_)
            list_->busy = false;
    }
    // A copy would clear the flag a second time, possibly in the middle of a later command.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ColorData* list_;
};
} // namespace

const MessageMap* ColorDataWnd::GetThisMessageMap()
{
    // The table is static because the map keeps referring to it after the return. The range
    // entries depend on the numeric order of the resource ids: an id between the two ends gets the
    // handler, one outside does not. The horizontal view id and the move command have no update
    // entry of their own, so they must stay inside their ranges.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&ColorDataWnd::OnUndo>(ID_PALETTE_UNDO),
        onCommand<&ColorDataWnd::OnRedo>(ID_PALETTE_REDO),
        onCommand<&ColorDataWnd::OnViewVertical>(ID_PALETTE_VIEW_VERTICAL),
        onCommand<&ColorDataWnd::OnViewVerticalCompact>(ID_PALETTE_VIEW_VERTICAL_COMPACT),
        onCommand<&ColorDataWnd::OnViewHorizontal>(ID_PALETTE_VIEW_HORIZONTAL),
        onCommand<&ColorDataWnd::OnSortAscending>(ID_PALETTE_SORT_ASCENDING),
        onCommand<&ColorDataWnd::OnSortDescending>(ID_PALETTE_SORT_DESCENDING),
        onCommand<&ColorDataWnd::OnRenameGroup>(ID_PALETTE_RENAME_GROUP),
        onCommand<&ColorDataWnd::OnAddColor>(ID_PALETTE_ADD_COLOR),
        onCommand<&ColorDataWnd::OnBucketMode>(ID_PALETTE_BUCKET_MODE),
        onCommand<&ColorDataWnd::OnEditColor>(ID_PALETTE_EDIT_COLOR),
        onCommand<&ColorDataWnd::OnMoveColors>(ID_PALETTE_MOVE_COLORS),
        onCommand<&ColorDataWnd::OnDeleteColors>(ID_PALETTE_DELETE_COLORS),
        onCommand<&ColorDataWnd::OnDeleteGroup>(ID_PALETTE_DELETE_GROUP),
        onCommand<&ColorDataWnd::OnClearAll>(ID_PALETTE_CLEAR_ALL),
        onCommand<&ColorDataWnd::OnInsertFromFile>(ID_PALETTE_INSERT_FROM_FILE),
        onCommand<&ColorDataWnd::OnSaveCopyAs>(ID_PALETTE_SAVE_COPY_AS),
        onUpdate<&ColorDataWnd::OnUpdateUndo>(ID_PALETTE_UNDO),
        onUpdate<&ColorDataWnd::OnUpdateRedo>(ID_PALETTE_REDO),
        onUpdateRange<&ColorDataWnd::OnUpdateViewMode>(ID_PALETTE_VIEW_VERTICAL, ID_PALETTE_VIEW_VERTICAL_COMPACT),
        onUpdateRange<&ColorDataWnd::OnUpdateSortOrder>(ID_PALETTE_SORT_ASCENDING, ID_PALETTE_SORT_DESCENDING),
        onUpdate<&ColorDataWnd::OnUpdateRenameGroup>(ID_PALETTE_RENAME_GROUP),
        onUpdate<&ColorDataWnd::OnUpdateListOpen>(ID_PALETTE_ADD_COLOR),
        onUpdate<&ColorDataWnd::OnUpdateListOpen>(ID_PALETTE_INSERT_FROM_FILE),
        onUpdate<&ColorDataWnd::OnUpdateBucketMode>(ID_PALETTE_BUCKET_MODE),
        onUpdateRange<&ColorDataWnd::OnUpdateSelection>(ID_PALETTE_EDIT_COLOR, ID_PALETTE_DELETE_COLORS),
        onUpdateRange<&ColorDataWnd::OnUpdateHasGroups>(ID_PALETTE_DELETE_GROUP, ID_PALETTE_CLEAR_ALL),
        onUpdate<&ColorDataWnd::OnUpdateSaveCopyAs>(ID_PALETTE_SAVE_COPY_AS),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

template <class Body>
void ColorDataWnd::runCommand(int line, bool busy, Body&& body)
{
    // The scope is built outside the error box, so the flag is held until the box has returned and
    // is cleared whether the body finished, returned early or failed.
    BusyScope scope(list(), busy);
    RunInErrorLadderBox({sourceName, line, {}, {}}, std::forward<Body>(body));
}

// ---- history ----

void ColorDataWnd::OnUndo() { stepHistory(false); }
void ColorDataWnd::OnRedo() { stepHistory(true); }

void ColorDataWnd::stepHistory(bool forward)
{
    runCommand(__LINE__, false, [&] {
        ColorData& data = list();
        if (!isListOpen() || !(forward ? data.CanRedo() : data.CanUndo()))
            return;
        // The step works on local copies, so a failed undo or redo leaves the window on its
        // current group with its current selection.
        std::int32_t group = groupIndex;
        std::map<std::int32_t, std::int32_t> selection;
        if (!(forward ? data.Redo(group, selection) : data.Undo(group, selection)))
            return;
        // The group is set before the refill so that the list shows the group the snapshot belongs
        // to. RecordState is not called here: moving through the history must not add a step to
        // it.
        groupIndex = group;
        Rebuild(statesOf(selection));
        NotifyChanged();
    });
}

// ---- modes ----

void ColorDataWnd::OnBucketMode()
{
    bucketMode = !bucketMode;
    ListCtrl& l = items();
    // Only a cursor that is already set gets exchanged; the mode itself flips either way.
    if (l.itemCursor)
        l.itemCursor = bucketMode ? bucketCursor_ : listCursor_;
}

// ---- editing ----

void ColorDataWnd::OnRenameGroup()
{
    runCommand(__LINE__, true, [&] {
        if (!validGroup())
            return;
        RecordState(false);
        // A refused dialog leaves before the second RecordState, so the history gains no new step
        // and the other windows are not refilled. The other editing commands follow the same
        // pattern.
        if (!list().RenameGroupDialog(groupIndex, this))
            return;
        FillGroupCombo();
        RecordState(true);
        NotifyGroupsChanged();
    });
}

void ColorDataWnd::OnAddColor()
{
    // There is no validGroup test, unlike in most editing commands, so a colour can also be added
    // while the list has no group yet.
    runCommand(__LINE__, false, [&] {
        RecordState(false);
        std::int32_t entry = -1;
        if (!list().AddColorDialog(groupIndex, entry, this))
            return;
        FillGroupCombo();
        std::map<std::int32_t, UINT> selection;
        // An entry still at -1 means there is nothing to select, and the list is then filled with
        // an empty selection.
        if (entry >= 0)
            selection.emplace(entry, selectedAndFocused);
        FillItems(selection, selectedAndFocused);
        RecordState(true);
        NotifyChanged();
    });
}

void ColorDataWnd::OnEditColor()
{
    runCommand(__LINE__, true, [&] {
        if (!validGroup())
            return;
        RecordState(false);
        bool any = false;
        for (const std::int32_t entry : items().GetSelectedItemData()) {
            bool changed = false;
            // A refusal ends the whole run but keeps the edits already made. With five entries
            // selected and the third refused, the first two stay changed and are recorded below as
            // one history step.
            if (!list().EditColorDialog(changed, groupIndex, entry, this))
                break;
            // An entry confirmed without a change is not redrawn, and if no entry changed, no
            // state is recorded.
            if (changed) {
                UpdateItem(entry);
                any = true;
            }
        }
        if (!any)
            return;
        RecordState(true);
        NotifyChanged();
    });
}

void ColorDataWnd::OnMoveColors()
{
    runCommand(__LINE__, true, [&] {
        if (!validGroup())
            return;
        RecordState(false);
        std::vector<std::int32_t> entries = items().GetSelectedItemData();
        if (!list().MoveColorsDialog(groupIndex, entries, this))
            return;
        FillGroupCombo();
        std::map<std::int32_t, UINT> selection;
        // The moved entries come back selected but without focus, hence the narrower mask in the
        // refill.
        for (const std::int32_t entry : entries)
            selection.emplace(entry, LVIS_SELECTED);
        FillItems(selection, LVIS_SELECTED);
        RecordState(true);
        NotifyChanged();
    });
}

void ColorDataWnd::OnDeleteColors()
{
    runCommand(__LINE__, true, [&] {
        if (!validGroup())
            return;
        ColorData& data = list();
        // One edit holds the file over the questions, the deletion and the
        // write, so no other instance writes between them.
        bool locked = false;
        // A failed start returns before anything is touched and needs no EndEdit. After a success,
        // locked has to reach EndEdit below.
        if (!data.BeginEdit(locked))
            return;
        // The selection is read before the loop, because the loop takes confirmed rows out of the
        // list control and their states go with them.
        const std::map<std::int32_t, UINT> selected = items().GetItemsByState(LVIS_SELECTED);
        RecordState(false);
        std::vector<std::int32_t> doomed;
        bool changed = false;
        RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
            ListCtrl& l = items();
            bool answeredForAll = false;
            // Counts the selected rows not yet asked about. With three selected, forAll starts as
            // true, true and false for successive questions, so the last one is asked for a single
            // entry.
            int unasked = l.GetSelectedCount();
            for (int item = 0; item < l.GetItemCount();) {
                if (!l.GetItemState(item, LVIS_SELECTED)) {
                    ++item;
                    continue;
                }
                const auto entry = std::int32_t(l.GetItemData(item));
                // After an answer for all, the remaining selected entries are collected without a
                // question. Their rows can stay, since the refill below replaces the list's
                // contents.
                if (answeredForAll) {
                    doomed.push_back(entry);
                    ++item;
                    continue;
                }
                bool forAll = unasked >= 2;
                --unasked;
                if (data.DeleteColorsDialog(forAll, groupIndex, entry, this)) {
                    doomed.push_back(entry);
                    // The next row moves up into this index, so the loop continues without
                    // advancing; advancing would skip a row.
                    l.DeleteItem(item);
                    answeredForAll = forAll;
                    continue;
                }
                // A refusal that covers all ends the questions, yet entries confirmed earlier stay
                // in doomed and are still deleted.
                if (forAll)
                    break;
                ++item;
            }
            if (doomed.empty())
                return;
            // When every entry of the group is doomed, for example 5 of 5, the group itself goes,
            // and the modified flag is set here by hand.
            if (std::int32_t(doomed.size()) == data.GetEntryCount(groupIndex)) {
                data.RemoveGroup(groupIndex);
                data.modified = true;
                FillGroupCombo();
                FillItems({}, selectedAndFocused);
            } else {
                // The selection is collected before the deletion, while the entry numbers still
                // match the rows, and is restored against the group as it is afterwards.
                const ColorData::SelectedEntries kept = data.CollectSelection(groupIndex, selectionOf(selected));
                data.DeleteEntries(groupIndex, doomed);
                if (validGroup()) {
                    FillItems(statesOf(data.RestoreSelection(groupIndex, kept)), selectedAndFocused);
                } else {
                    FillGroupCombo();
                    FillItems({}, selectedAndFocused);
                }
            }
            // Set last, so a body that returned early or failed leaves it false and no new state
            // is recorded or announced.
            changed = true;
        });
        // Stands outside the inner error box so that the edit is closed after a failure in the
        // questions or the deletion too.
        data.EndEdit(locked);
        if (!changed)
            return;
        RecordState(true);
        NotifyChanged();
    });
}

void ColorDataWnd::OnDeleteGroup()
{
    runCommand(__LINE__, true, [&] {
        if (!validGroup())
            return;
        RecordState(false);
        // All entries are shown selected while the question is open, so the user sees what would
        // go.
        items().SelectAll();
        if (!list().DeleteGroupDialog(groupIndex))
            return;
        FillGroupCombo();
        FillItems({}, selectedAndFocused);
        RecordState(true);
        NotifyChanged();
    });
}

void ColorDataWnd::OnClearAll()
{
    runCommand(__LINE__, true, [&] {
        if (!validGroup())
            return;
        // Recorded before the group index is reset, so that undo returns to the group that was
        // shown.
        RecordState(false);
        groupIndex = 0;
        FillGroupCombo();
        FillItems({}, selectedAndFocused);
        items().SelectAll();
        if (!list().ClearAllDialog())
            return;
        FillGroupCombo();
        FillItems({}, selectedAndFocused);
        RecordState(true);
        NotifyChanged();
    });
}

void ColorDataWnd::OnInsertFromFile()
{
    runCommand(__LINE__, false, [&] {
        RecordState(false);
        if (!list().InsertFromFile(this))
            return;
        Rebuild({});
        RecordState(true);
        NotifyChanged();
    });
}

void ColorDataWnd::OnSaveCopyAs()
{
    runCommand(__LINE__, false, [&] {
        // Saving a copy leaves the list as it is, so no history step is recorded; without groups
        // the command does nothing.
        if (!list().groups.empty())
            list().SaveCopyAs(this);
    });
}

void ColorDataWnd::OnDblClk()
{
    // A double click with nothing selected opens no dialog.
    if (items().GetSelectedCount() > 0)
        OnEditColor();
}

// ---- updates ----

void ColorDataWnd::OnUpdateUndo(CCmdUI* cmdUI) { cmdUI->Enable(isListOpen() && list().CanUndo()); }
void ColorDataWnd::OnUpdateRedo(CCmdUI* cmdUI) { cmdUI->Enable(isListOpen() && list().CanRedo()); }

void ColorDataWnd::OnUpdateViewMode(CCmdUI* cmdUI)
{
    const int mode = cmdUI->m_nID == ID_PALETTE_VIEW_VERTICAL           ? 0
                     : cmdUI->m_nID == ID_PALETTE_VIEW_VERTICAL_COMPACT ? 1
                                                                        : 2;
    cmdUI->Enable(true);
    cmdUI->SetRadio(viewMode == mode);
}

void ColorDataWnd::OnUpdateSortOrder(CCmdUI* cmdUI)
{
    // Only the lowest bit holds the direction. With sortOrder 1 the descending item gets the mark,
    // with 0 the ascending one; with no list open neither does.
    const bool descending = (sortOrder & 1) != 0;
    cmdUI->Enable(isListOpen());
    cmdUI->SetRadio(isListOpen() && descending == (cmdUI->m_nID == ID_PALETTE_SORT_DESCENDING));
}

void ColorDataWnd::OnUpdateRenameGroup(CCmdUI* cmdUI) { cmdUI->Enable(combo().GetCurSel() >= 0); }
void ColorDataWnd::OnUpdateListOpen(CCmdUI* cmdUI) { cmdUI->Enable(isListOpen()); }

void ColorDataWnd::OnUpdateBucketMode(CCmdUI* cmdUI)
{
    cmdUI->Enable(isListOpen() && !list().groups.empty());
    // The check follows the mode even while the command is disabled.
    cmdUI->SetCheck(bucketMode ? 1 : 0);
}

void ColorDataWnd::OnUpdateSelection(CCmdUI* cmdUI) { cmdUI->Enable(items().GetSelectedCount() > 0); }

void ColorDataWnd::OnUpdateHasGroups(CCmdUI* cmdUI) { cmdUI->Enable(isListOpen() && !list().groups.empty()); }
void ColorDataWnd::OnUpdateSaveCopyAs(CCmdUI* cmdUI) { cmdUI->Enable(!list().groups.empty()); }

} // namespace Kestrova
