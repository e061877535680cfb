// The take and cell combos of the import pages and the selection readers.
#include "dialog/import/data/import_data.h"

#include "dialog/import/data/import_list_helpers.h"

#include "afx/dlg/controls.h"
#include "pane/dockable/wnd/updates_off.h"

#include <QComboBox>

#include <algorithm>

namespace Kestrova {

namespace {

// Fills the take and cell combos from the import data and turns their selection, or that of a list
// box, back into a take number, a cell index or a file. Rows added here carry their take number or
// cell index as item data, and the readers go by that data, not by row text or position.
// FillCellCombo asks GetSelectedTake for the take when it gets a take combo, so that combo has to
// be filled first. The last three methods answer from the data alone and touch no control.
const ImportFileRef& noFile()
{
    static const ImportFileRef empty;
    return empty;
}

} // namespace

std::int32_t ImportData::GetSelectedTake(const CComboBox& takeCombo) const
{
    if (takeCombo.GetCurSel() < 0)
        return data.switches.retake;
    // The result is held between the existing take and 9: with existingTake 3, row data 1 comes
    // back as 3. A negative existingTake counts as 0.
    return std::clamp(getComboSelectedData(takeCombo), std::max<std::int32_t>(data.existingTake, 0), 9);
}

void ImportData::SelectCurrentTake(CComboBox& takeCombo) const
{
    selectComboItemByData(takeCombo, data.switches.retake);
}

void ImportData::FillTakeCombo(CComboBox& takeCombo)
{
    // The first fill takes the two labels from the template's preset items.
    if (compositeName.isEmpty()) {
        // The preset labels have to be read before ResetContent below drops their rows.
        if (takeCombo.GetCount() >= 1)
            takeCombo.GetLBText(0, compositeName);
        if (takeCombo.GetCount() >= 2)
            takeCombo.GetLBText(1, retakeName);
        // compositeName must not stay empty, because an empty one marks the first fill. A later
        // fill would otherwise read a row made here, such as "Retake 1", as the label.
        if (compositeName.isEmpty())
            compositeName = QStringLiteral("Composite");
        if (retakeName.isEmpty())
            retakeName = QStringLiteral("Retake");
    }
    takeCombo.ResetContent();
    if (data.cutIsEmpty) {
        takeCombo.EnableWindow(false);
        takeCombo.SetItemData(takeCombo.AddString(compositeName), 0);
        takeCombo.SetCurSel(0);
        return;
    }
    takeCombo.EnableWindow(true);
    // Row 0 stays chosen when the stored retake is not among the rows.
    int chosen = 0;
    if (data.existingTake == 0) {
        const int at = takeCombo.AddString(compositeName);
        takeCombo.SetItemData(at, 0);
        if (data.switches.retake == 0)
            chosen = at;
    }
    // With existingTake 0 the list is the composite row plus retakes 1 to 9; with existingTake 3
    // it is retakes 3 to 9 and no composite row.
    for (std::int32_t n = std::max<std::int32_t>(data.existingTake, 1); n <= 9; ++n) {
        const int at = takeCombo.AddString(QStringLiteral("%1 %2").arg(retakeName).arg(n));
        takeCombo.SetItemData(at, std::uintptr_t(n));
        if (n == data.switches.retake)
            chosen = at;
    }
    takeCombo.SetCurSel(chosen);
}

void ImportData::FillCellCombo(CComboBox& cellCombo, std::uint32_t mode, bool onlyWithItems, bool preferWithItems,
                               const CComboBox* takeCombo) const
{
    const std::int32_t take = takeCombo ? GetSelectedTake(*takeCombo) : data.switches.retake;
    // Read before ResetContent, which clears the selection.
    const std::int32_t previous = getComboSelectedData(cellCombo);
    const UpdatesOff refill(cellCombo.combo());
    cellCombo.ResetContent();
    std::int32_t preferred = -1;
    bool previousListed = false;
    // When the take combo shows another take than the stored one, the combo stays empty and the
    // selection steps below are skipped.
    if (!takeCombo || take == data.switches.retake) {
        for (const auto& [key, cell] : data.nameIndex) {
            if (!data.usableCell(cell))
                continue;
            std::int32_t a = 0, b = 0;
            data.GetCellCounts(a, b, cell, mode);
            if (onlyWithItems && a + b <= 0)
                continue;
            QString text = data.cells[std::size_t(cell)].name + data.takeSuffix;
            appendCountText(text, a, b);
            cellCombo.SetItemData(cellCombo.AddString(text), std::uintptr_t(std::intptr_t(cell)));
            // The first cell with a count is preferred until the previously selected cell turns up
            // with one. With counts 0, 2, 5 and the third cell selected before, preferred goes
            // from the second cell to the third.
            if (a + b > 0 && (preferred < 0 || cell == previous))
                preferred = cell;
            if (cell == previous)
                previousListed = true;
        }
    }
    if (cellCombo.GetCount() > 0) {
        // With preferWithItems a previous cell whose count is now 0 gives way to the preferred
        // one; without it the previous cell is kept whatever its count.
        const std::int32_t target = preferWithItems ? preferred : (previousListed ? previous : -1);
        selectComboItemByData(cellCombo, target);
        // The selection is read back to see whether the target took hold. If not, the first cell
        // with entries is picked, then the first with a one-letter name, then row 0.
        if (target < 0 || getComboSelectedData(cellCombo) != target) {
            int pick = -1;
            for (int i = 0; i < cellCombo.GetCount() && pick < 0; ++i)
                if (!data.cells[cellCombo.GetItemData(i)].entries.empty())
                    pick = i;
            for (int i = 0; i < cellCombo.GetCount() && pick < 0; ++i)
                if (data.cells[cellCombo.GetItemData(i)].name.size() == 1)
                    pick = i;
            cellCombo.SetCurSel(pick < 0 ? 0 : pick);
        }
    }
}

const ImportFileRef& ImportData::GetSelectedDrawingPath(const CListBox& drawingList) const
{
    if (drawingList.GetCount() == 0)
        return noFile();
    const std::int32_t at = getListBoxSelectedData(drawingList);
    // No selection or an index outside unplacedFiles gives the shared empty reference, which
    // outlives the call.
    return at >= 0 && std::size_t(at) < data.unplacedFiles.size() ? data.unplacedFiles[std::size_t(at)] : noFile();
}

std::int32_t ImportData::GetSelectedCellIndex(const CListBox& cellList) const
{
    return getListBoxSelectedData(cellList);
}

bool ImportData::HasImageEntries() const
{
    for (std::size_t c = 0; c < data.cells.size(); ++c)
        if (data.CellHasImportItems(std::int32_t(c)))
            return true;
    return false;
}

bool ImportData::HasParents() const
{
    // A cell without a name does not count, even if it has parents.
    return std::any_of(data.cells.begin(), data.cells.end(),
                       [](const ImportCell& c) { return !c.name.isEmpty() && !c.parents.empty(); });
}

bool ImportData::IsCompositingUsed() const
{
    if (!data.switches.useCompositing)
        return false;
    return HasParents() || data.HasIncompleteEntry(0);
}

} // namespace Kestrova
