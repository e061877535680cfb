// The editing rules of a colour list: what each palette command may change
// and how the change reaches the file. Every change of a list that has a
// file runs between BeginEdit and EndEdit, so it is checked against the
// file's time and written under the lock; a refused edit changes nothing.
#include "pane/dockable/palette/colordata.h"

#include "pane/dockable/palette/color_edit_answers.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <algorithm>

namespace Kestrova {

namespace {

// Runs the palette commands in the order check, lock, ask, change. Most methods test their
// arguments first and then go through runEdit, which keeps the edit open while a dialog or message
// box is answered, so the answer applies to the list it was asked about. A change sets modified
// inside the edit; a cancelled one leaves it as it was. DeleteEntries and CopyEntriesFrom ask
// nothing and open no edit, so a caller whose list has a file has to supply one. Indices passed by
// reference are rewritten to where the entry or group ended up.
constexpr const char* sourceName = "src\\pane\\dockable\\palette\\colordata_edit";

constexpr unsigned idClearAll = 6018;
constexpr unsigned idDeleteGroup = 6019;
constexpr unsigned idInsertTitle = 6023;
constexpr unsigned idSaveCopyTitle = 6024;
constexpr unsigned idSameColorAndName = 6134;

// The current drawing colour: the tool options' selected colour.
std::uint32_t currentColor() { return Property::theProp.toolOptions.select.get().value; }

QString pathOrNone(const fos::wpath_class& path) { return path.empty() ? QStringLiteral("(n/a)") : path.toQString(); }

// Runs an edit: BeginEdit, the change inside the error ladder, EndEdit
// also after an error. False when the edit was refused or failed.
template <class Change>
bool runEdit(ColorData& list, Change&& change)
{
    bool locked = false;
    if (!list.BeginEdit(locked))
        return false;
    // Stays false when change throws before it returns, so a failed edit reports the same as a
    // cancelled one.
    bool result = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, list.path.toQString()}, [&] { result = change(); });
    // Hands back the flag BeginEdit set, because only that says whether this call has to close the
    // file or an outer edit still needs it.
    list.EndEdit(locked);
    return result;
}

} // namespace

bool ColorData::RenameGroupDialog(std::int32_t groupIndex, CWnd* parent)
{
    if (!IsValidGroup(groupIndex))
        return false;
    return runEdit(*this, [&] {
        QStringList names;
        GetGroupNames(names);
        QString newName;
        if (!answers().RenameGroup(names, GetGroup(groupIndex).name, GetTitle(), newName, parent))
            return false;
        GetGroup(groupIndex).name = newName;
        modified = true;
        return true;
    });
}

bool ColorData::AddColorDialog(std::int32_t& groupIndex, std::int32_t& entryIndex, CWnd* parent)
{
    const std::uint32_t color = currentColor();
    // A set flag byte stands for no colour: it is refused like a reserved one.
    if (IsReservedColor(color) || (color & 0xFF000000u) != 0)
        return false;
    return runEdit(*this, [&] {
        QStringList names;
        GetGroupNames(names);
        // Goes in as the suggested group and comes back as the chosen one; without a valid group
        // the suggestion is empty.
        QString chosenGroup = IsValidGroup(groupIndex) ? GetGroup(groupIndex).name : QString();
        QString colorName;
        if (!answers().AddColor(color, names, chosenGroup, colorName, GetTitle(), parent))
            return false;
        groupIndex = FindOrAddGroup(chosenGroup);
        ColorGroup& group = GetGroup(groupIndex);
        // A colour already there under that name is not added twice. The result is false, but
        // groupIndex and entryIndex then point at the existing entry.
        entryIndex = group.FindEntry(color, colorName);
        if (entryIndex >= 0)
            return false;
        entryIndex = group.AddEntry(color, colorName);
        modified = true;
        return true;
    });
}

// changed is written only when the entry really changed, so the caller must set it to false
// beforehand; the result alone is also true for an accepted dialog that altered nothing.
bool ColorData::EditColorDialog(bool& changed, std::int32_t groupIndex, std::int32_t entryIndex, CWnd* parent)
{
    if (!IsValidEntry(groupIndex, entryIndex))
        return false;
    return runEdit(*this, [&] {
        ColorGroup& group = GetGroup(groupIndex);
        const ColorEntry old = group.GetEntry(entryIndex);
        std::uint32_t color = old.color;
        QString name = old.name;
        if (!answers().EditColor(color, name, GetTitle(), parent))
            return false;
        // Drops the flag byte, so 0x01123456 becomes 0x00123456, before the comparisons below.
        color &= 0x00FFFFFFu;
        // Must come before the duplicate search, which would otherwise find the unchanged entry
        // itself and report it as a duplicate.
        if (color == old.color && name == old.name)
            return true;
        if (IsReservedColor(color))
            return false;
        if (group.FindEntry(color, name) >= 0) {
            ShowMessageBox(idSameColorAndName, MB_OK);
            return false;
        }
        group.SetEntry(entryIndex, color, name);
        modified = true;
        changed = true;
        return true;
    });
}

bool ColorData::MoveColorsDialog(std::int32_t& groupIndex, std::vector<std::int32_t>& indices, CWnd* parent)
{
    if (!IsValidGroup(groupIndex))
        return false;
    return runEdit(*this, [&] {
        // The incoming indices count in the source group, the outgoing ones in the target group.
        // The vector is emptied here and refilled during the move, so it comes back empty after a
        // cancel or when the target is the source.
        const std::vector<std::int32_t> chosen = std::move(indices);
        indices.clear();
        QStringList names;
        GetGroupNames(names);
        QString target;
        bool copy = false;
        if (!answers().MoveColors(names, GetGroup(groupIndex).name, target, copy, GetTitle(), parent))
            return false;
        const std::int32_t source = groupIndex;
        const std::int32_t t = FindOrAddGroup(target);
        // From here the caller's index names the target, even if no entry can be moved.
        groupIndex = t;
        if (t == source)
            return false;
        std::vector<std::int32_t> moved;
        for (const std::int32_t index : chosen) {
            if (!IsValidEntry(source, index))
                continue;
            const ColorEntry entry = GetGroup(source).GetEntry(index);
            // An entry the target already has stays in the source and gets no new index.
            if (GetGroup(t).FindEntry(entry.color, entry.name) >= 0)
                continue;
            indices.push_back(GetGroup(t).AddEntry(entry.color, entry.name));
            moved.push_back(index);
        }
        if (!copy && !moved.empty()) {
            // Removal runs from the highest index down: with 1 and 4 moved, taking out 1 first
            // would shift the entry at 4 to 3.
            std::sort(moved.begin(), moved.end());
            moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                GetGroup(source).RemoveEntry(*it);
            // A group emptied by the move is removed. With source 1 and target 3 the target slides
            // to 2, hence the decrement; a target before the source keeps its index.
            if (GetGroup(source).entries.empty()) {
                RemoveGroup(source);
                if (source < t)
                    --groupIndex;
            }
        }
        modified = true;
        return true;
    });
}

// Only asks: the result is the answer, and neither the entry nor modified is touched here. The
// deletion itself is left to the caller, with forAll carrying the dialog's other choice.
bool ColorData::DeleteColorsDialog(bool& forAll, std::int32_t groupIndex, std::int32_t entryIndex, CWnd* parent)
{
    if (!IsValidEntry(groupIndex, entryIndex))
        return false;
    return runEdit(*this, [&] {
        const ColorGroup& group = GetGroup(groupIndex);
        const ColorEntry& entry = group.GetEntry(entryIndex);
        return answers().DeleteColor(entry.color, group.name, entry.name, forAll, GetTitle(), parent);
    });
}

bool ColorData::DeleteGroupDialog(std::int32_t& groupIndex)
{
    if (!IsValidGroup(groupIndex))
        return false;
    return runEdit(*this, [&] {
        const QString name = GetGroup(groupIndex).name;
        const QString text = pathOrNone(path) + QStringLiteral("\n\n") +
                             to_CString1(idDeleteGroup, name.isEmpty() ? QStringLiteral("(n/a)") : name);
        if (ShowMessageBox(text, MB_YESNO) != IDYES)
            return false;
        RemoveGroup(groupIndex);
        // The removed group may have been the last one, so the index is brought back into line
        // with the shorter list.
        ClampGroupIndex(groupIndex);
        modified = true;
        return true;
    });
}

bool ColorData::ClearAllDialog()
{
    if (groups.empty())
        return false;
    return runEdit(*this, [&] {
        const QString text = pathOrNone(path) + QStringLiteral("\n\n") + LoadStringToWstr(idClearAll);
        if (ShowMessageBox(text, MB_YESNO) != IDYES)
            return false;
        DeleteGroups();
        modified = true;
        return true;
    });
}

bool ColorData::InsertFromFile(CWnd* parent)
{
    // Checked before the file dialog, so nobody picks a file for an edit that would be refused
    // anyway.
    if (!IsUpToDate(true))
        return false;
    fos::wpath_class chosen;
    if (!answers().OpenPaletteFile(chosen, LoadStringToWstr(idInsertTitle), parent))
        return false;
    // The list's own file adds nothing.
    if (chosen == path)
        return false;
    return runEdit(*this, [&] {
        // Read into a copy: a file that fails half way adds nothing.
        ColorData merged;
        merged.CopyGroups(groups);
        if (!merged.LoadFrom(chosen))
            return false;
        // Reached only after the whole file has loaded; the merged list holds the old groups plus
        // the added content and replaces them in one step.
        groups = std::move(merged.groups);
        modified = true;
        return true;
    });
}

bool ColorData::SaveCopyAs(CWnd* parent)
{
    if (!IsUpToDate(true))
        return false;
    fos::wpath_class chosen;
    if (!answers().SavePaletteFile(chosen, LoadStringToWstr(idSaveCopyTitle), parent))
        return false;
    // Choosing the list's own file is an ordinary save, which writes only if there are changes.
    if (chosen == path)
        return SaveIfModified();
    return SaveTo(chosen);
}

bool ColorData::SetEntryColor(std::int32_t groupIndex, std::int32_t entryIndex, std::uint32_t color)
{
    if (!IsValidEntry(groupIndex, entryIndex) || IsReservedColor(color) || (color & 0xFF000000u) != 0)
        return false;
    {
        // A first test without the lock, so that a colour that changes nothing, or would duplicate
        // an entry of the same name, never opens the file. The references end with this block
        // because a refresh in BeginEdit may replace the groups.
        const ColorGroup& group = GetGroup(groupIndex);
        const ColorEntry& entry = group.GetEntry(entryIndex);
        if (entry.color == color || group.FindEntry(color, entry.name) >= 0)
            return false;
    }
    return runEdit(*this, [&] {
        // Checked again: a refresh under the lock may have changed the list.
        if (!IsValidEntry(groupIndex, entryIndex))
            return false;
        ColorGroup& group = GetGroup(groupIndex);
        const ColorEntry& entry = group.GetEntry(entryIndex);
        if (entry.color == color || group.FindEntry(color, entry.name) >= 0)
            return false;
        group.SetEntry(entryIndex, color, entry.name);
        modified = true;
        return true;
    });
}

void ColorData::DeleteEntries(std::int32_t groupIndex, std::vector<std::int32_t> indices)
{
    if (!IsValidGroup(groupIndex) || indices.empty())
        return;
    // Sorted so the loop can remove from the back: for 2 and 5, entry 5 goes first and 2 still
    // names the same entry.
    std::sort(indices.begin(), indices.end());
    ColorGroup& group = GetGroup(groupIndex);
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        group.RemoveEntry(*it);
    // An emptied group goes too, after which groupIndex names the following group or none, and the
    // reference above is no longer valid.
    if (group.entries.empty())
        RemoveGroup(groupIndex);
    modified = true;
}

// newIndices is appended to, not cleared, and gets one target index per source entry, including
// those already present. Copying A and B into a group that holds just A yields 0 and 1. The result
// is therefore true even if nothing was added.
bool ColorData::CopyEntriesFrom(std::int32_t& targetGroup, std::vector<std::int32_t>& newIndices,
                                const ColorData* source, std::int32_t sourceGroup,
                                const std::vector<std::int32_t>& indices)
{
    if (!source || !source->IsValidGroup(sourceGroup) || (source == this && sourceGroup == targetGroup))
        return false;
    // Entries are copied first: the source may be this list, whose groups
    // move when one is added.
    std::vector<ColorEntry> entries;
    // An index outside the source group throws here, before this list has been changed.
    for (const std::int32_t index : indices)
        entries.push_back(source->GetGroup(sourceGroup).GetEntry(index));
    bool added = false;
    if (!IsValidGroup(targetGroup)) {
        const std::size_t before = groups.size();
        targetGroup = AddLabelledGroup();
        // AddLabelledGroup may return an existing group, so the group count tells whether the list
        // has grown.
        added = groups.size() != before;
    }
    ColorGroup& group = GetGroup(targetGroup);
    for (const ColorEntry& entry : entries) {
        std::int32_t at = group.FindEntry(entry.color, entry.name);
        if (at < 0) {
            at = group.AddEntry(entry.color, entry.name);
            added = true;
        }
        newIndices.push_back(at);
    }
    // Entries that were all found in an existing group leave the list unmodified, so no write is
    // called for.
    if (added)
        modified = true;
    return !newIndices.empty();
}

} // namespace Kestrova
