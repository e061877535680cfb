// The drawings page's list and the cell-names page's cell and folder-name
// lists with their buttons.
#include "dialog/import/data/import_data.h"

#include "dialog/import/data/import_list_helpers.h"

#include "afx/dlg/controls.h"
#include "common/strings/text.h"

#include <QListWidget>

#include <algorithm>
#include <stdexcept>

namespace Kestrova {

namespace {

// Keeps the drawings, cell and folder-name lists in line with the import data when entries are
// added or removed. Cell rows carry the cell index as item data, while folder rows are known by
// their text alone. RemoveSelectedDrawings refills its own list. AddCellsFromList and
// RemoveSelectedCells only change the data and return what changed, in the form that FillCellList
// and FillEntryList take as the new selection. Until such a refill the item data of the cell list
// can be out of date.
QString rowText(const CListBox& list, int row) { return list.list()->item(row)->text(); }

QStringList selectedTexts(const CListBox& list)
{
    QStringList texts;
    for (int row = 0; row < list.GetCount(); ++row)
        if (list.GetSel(row) > 0)
            texts << rowText(list, row);
    return texts;
}

bool isCellName(const ImportAllCellData& data, const QString& name)
{
    // The index is keyed by upper-case names, so the name has to be raised first; "a" and "A" are
    // the same cell.
    return data.nameIndex.count(fos::wpath_class(String::upper(name))) != 0;
}

} // namespace

void AddExistingFile(std::set<fos::wpath_class>& files, const fos::wpath_class& path)
{
    // Folders and missing paths are skipped, and the set keeps a path from being listed twice.
    if (fos::is_regular(path))
        files.insert(path);
}

bool ImportData::RemoveSelectedDrawings(CListBox& drawingList)
{
    if (drawingList.GetCount() == 0 || drawingList.GetSelCount() <= 0)
        return false;
    std::vector<std::int32_t> chosen = selectedIndices(drawingList, std::int32_t(data.unplacedFiles.size()));
    // Sorted and made unique so that erasing can run from the highest index down. For 4, 1, 4 it
    // erases 4 and then 1; a second 4 would take out the file that moved into its place.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        data.unplacedFiles.erase(data.unplacedFiles.begin() + *it);
    drawingList.ResetContent();
    RefreshDrawingList(drawingList);
    return true;
}

void ImportData::RefreshDrawingList(CListBox& drawingList) const
{
    refillListBoxWithFiles(drawingList, data.unplacedFiles);
    drawingList.Invalidate(false);
}

std::set<std::int32_t> ImportData::AddCellsFromList(const CListBox& nameList)
{
    std::set<std::int32_t> added;
    // The selected texts are copied out before the first AddCell. A negative result means that no
    // cell came of that name, and it is left out of the returned set.
    for (const QString& text : selectedTexts(nameList))
        if (!text.isEmpty())
            if (const std::int32_t cell = data.AddCell(text); cell >= 0)
                added.insert(cell);
    return added;
}

std::set<QString> ImportData::RemoveSelectedCells(const CListBox& cellList)
{
    // All indices are gathered before the first removal, since the row data refers to the
    // numbering before it.
    std::set<std::int32_t> chosen;
    for (int row = 0; row < cellList.GetCount(); ++row)
        if (cellList.GetSel(row) > 0)
            if (const std::int32_t cell = rowData(cellList, row); data.usableCell(cell))
                chosen.insert(cell);
    std::set<QString> removed;
    // Highest first, so the lower indices stay valid.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        if (const QString name = data.RemoveCell(*it); !name.isEmpty())
            removed.insert(name);
    return removed;
}

void ImportData::EnableCellButtons(CButton& add, CButton& change, CButton& addFromFolders, CButton& remove,
                                   CButton& restore, CButton& save, const CListBox& folderList,
                                   const CListBox& cellList, const QString& cleanedName) const
{
    // A name can be added only if it is not empty and no cell has it yet; changing a cell also
    // needs exactly one selected row.
    const bool fresh = !cleanedName.isEmpty() && !isCellName(data, cleanedName);
    add.EnableWindow(fresh);
    change.EnableWindow(fresh && cellList.GetSelCount() == 1);
    addFromFolders.EnableWindow(folderList.GetSelCount() > 0);
    bool removable = false;
    // Stops at the first selected cell that has neither entries nor parents. One such cell is
    // enough to enable Remove, even if others in the selection are in use.
    for (int row = 0; row < cellList.GetCount() && !removable; ++row) {
        const std::int32_t cell = rowData(cellList, row);
        // usableCell has to come before the two lookups, which index data.cells without a check of
        // their own.
        removable = cellList.GetSel(row) > 0 && data.usableCell(cell) &&
                    data.cells[std::size_t(cell)].entries.empty() && data.cells[std::size_t(cell)].parents.empty();
    }
    remove.EnableWindow(removable);
    restore.EnableWindow(true);
    save.EnableWindow(cellList.GetCount() > 0);
}

void ImportData::FillCellList(CListBox& cellList, const std::set<std::int32_t>& select) const
{
    // An empty select keeps the present selection, which has to be read before the reset. It is
    // matched on the whole label, counts included.
    const QStringList before = select.empty() ? selectedTexts(cellList) : QStringList();
    const int top = cellList.GetTopIndex();
    cellList.ResetContent();
    for (const auto& [key, cell] : data.nameIndex) {
        if (!data.usableCell(cell))
            continue;
        const ImportCell& c = data.cells[std::size_t(cell)];
        QString label = c.name;
        // A cell without entries shows its bare name, even if it has parents.
        if (!c.entries.empty())
            appendCountText(label, std::int32_t(c.entries.size()), std::int32_t(c.parents.size()));
        const int row = cellList.AddString(label);
        cellList.SetItemData(row, std::uintptr_t(std::intptr_t(cell)));
        if (select.empty() ? before.contains(label) : select.count(cell) != 0)
            cellList.SetSel(row, true);
    }
    // The scroll position is restored only while that row still exists.
    if (top < cellList.GetCount())
        cellList.SetTopIndex(top);
    cellList.Invalidate(false);
}

void ImportData::FillEntryList(CListBox& folderList, const std::set<QString>& candidates,
                               const std::set<QString>& select) const
{
    QStringList chosen;
    // A given select replaces the present selection instead of adding to it.
    if (select.empty())
        chosen = selectedTexts(folderList);
    else
        for (const QString& name : select)
            chosen << name;
    const int top = folderList.GetTopIndex();
    folderList.ResetContent();
    for (const QString& name : candidates) {
        // Names that are cells already are left out. A name just added as a cell thus disappears
        // here, and one whose cell was removed comes back if it is among the candidates.
        if (isCellName(data, name))
            continue;
        const int row = folderList.AddString(name);
        if (chosen.contains(name))
            folderList.SetSel(row, true);
    }
    if (top < folderList.GetCount())
        folderList.SetTopIndex(top);
    folderList.Invalidate(false);
}

void ImportData::GetSelectedCellName(QString& name, const CListBox& cellList) const
{
    name.clear();
    const std::int32_t cell = GetSelectedCellIndex(cellList);
    // With no selection the name stays empty. at() throws for an index past the end instead of
    // reading there.
    if (cell >= 0)
        name = data.cells.at(std::size_t(cell)).name;
}

} // namespace Kestrova
