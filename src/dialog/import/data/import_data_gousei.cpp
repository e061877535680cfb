// The compositing page: the slip cell and source cell combos, the slip,
// composable and composite lists kept selected across refills by item
// data, the Add and Remove buttons, and the two previews.
#include "dialog/import/data/import_data.h"

#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/data/import_vendor.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/wnd/updates_off.h"

#include <QListWidget>

namespace Kestrova {

namespace {

// Keeps the controls of the compositing page in step with the links between cells. The slip list
// follows the slip cell, the composite list follows that cell and the selected slips, and the
// composable list follows the source cell less what the composite list holds. That chain fixes the
// order of a refill, which RefillCombineLists carries out. Adding and removing read the selection
// into sets, change the links in data and then refill with those same sets. The controls come in
// as arguments, so the lasting state is in data.
constexpr const char* kSource = "src\\dialog\\import\\data\\importdata_gousei";

ErrorSite site(int line) { return ErrorSite{kSource, line, QString(), QString()}; }

// Gives a row number, not item data, and -1 unless exactly one row is selected. The previews use
// it to show nothing for a multiple selection.
int onlySelectedRow(const CListBox& list)
{
    if (list.GetSelCount() != 1)
        return -1;
    int row = -1;
    list.GetSelItems(1, &row);
    return row;
}

} // namespace

void ImportData::FillCombineCombos(CComboBox& slipCellCombo, CComboBox& sourceCellCombo) const
{
    // The two switches only choose the counting mode. Cells without a count in that mode are left
    // out, the earlier cell stays selected if still listed, and the null take combo means the
    // stored retake.
    FillCellCombo(slipCellCombo, data.switches.compositeMissing ? 4 : 3, true, false, nullptr);
    FillCellCombo(sourceCellCombo, data.switches.parentsOnly ? 2 : 0, true, false, nullptr);
}

void ImportData::SyncCombineCellCombo(const CComboBox& slipCellCombo, CComboBox& sourceCellCombo) const
{
    const std::int32_t cell = getComboSelectedData(slipCellCombo);
    // A negative index means that no slip cell is selected, and the source combo then keeps its
    // own cell.
    if (cell >= 0 && cell != getComboSelectedData(sourceCellCombo))
        selectComboItemByData(sourceCellCombo, cell);
}

void ImportData::FillSlipList(const CComboBox& slipCellCombo, CListBox& slipList) const
{
    QStringList texts;
    std::vector<std::int32_t> indices;
    const std::int32_t cell = getComboSelectedData(slipCellCombo);
    // For an unusable cell both vectors stay empty, so the refill below clears the list.
    if (data.usableCell(cell))
        data.ListSlipEntries(texts, indices, cell);
    refillListBox(slipList, texts, indices);
}

void ImportData::FillCompositeList(const CComboBox& slipCellCombo, const CListBox& slipList,
                                   CListBox& compositeList) const
{
    QStringList titles;
    std::vector<std::int32_t> codes;
    const std::int32_t cell = getComboSelectedData(slipCellCombo);
    if (data.usableCell(cell)) {
        std::set<std::int32_t> slips;
        // The selected slips decide what is listed, so slipList must have its final selection
        // before this runs.
        collectListSelection(slips, slipList);
        data.ListCommonSlipItems(titles, codes, cell, slips);
    }
    refillListBox(compositeList, titles, codes);
}

void ImportData::FillComposableList(const CComboBox& sourceCellCombo, const CListBox& compositeList,
                                    CListBox& composableList) const
{
    std::set<std::int32_t> excluded;
    // All rows are excluded, selected or not, so an item already in the composite list is not
    // offered a second time.
    for (int row = 0; row < compositeList.GetCount(); ++row)
        excluded.insert(rowData(compositeList, row));
    QStringList titles;
    std::vector<std::int32_t> codes;
    data.ListLinkCandidates(titles, codes, getComboSelectedData(sourceCellCombo), excluded);
    refillListBox(composableList, titles, codes);
}

void ImportData::RefreshCombineLists(const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo,
                                     CListBox& slipList, CListBox& composableList, CListBox& compositeList) const
{
    std::set<std::int32_t> slips, items;
    // Without a selected slip the item set stays empty, and the refill restores no item selection.
    if (collectListSelection(slips, slipList))
        collectListSelection(items, composableList);
    RefillCombineLists(slips, items, slipCellCombo, sourceCellCombo, slipList, composableList, compositeList);
}

// The caller has to read both sets beforehand, as the refill empties the lists they come from. The
// item set is applied to the composite and the composable list alike, so an item stays selected
// when it changes sides: after AddLinks with item 7, row 7 is looked for in both and found in the
// composite list.
void ImportData::RefillCombineLists(const std::set<std::int32_t>& slips, const std::set<std::int32_t>& items,
                                    const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo,
                                    CListBox& slipList, CListBox& composableList, CListBox& compositeList) const
{
    {
        // The guards live in a block of their own so that they are gone before the viewports are
        // told to redraw.
        const UpdatesOff slipsOff(slipList.list()), composablesOff(composableList.list()),
            compositesOff(compositeList.list());
        // A failure in one fill ends the lambda, and the lists after it keep their rows.
        RunInErrorLadderBox(site(__LINE__), [&] {
            const auto refill = [](CListBox& list, const std::set<std::int32_t>& chosen, const auto& fill) {
                // Read before fill, which resets the list and with it the scroll position.
                const int top = list.GetTopIndex();
                fill();
                selectListItemsBySet(chosen, list);
                // The old top row is restored only if it still exists: top 12 in a list that now
                // has 5 rows is dropped.
                if (top < list.GetCount())
                    list.SetTopIndex(top);
            };
            // The slip list comes before the others because the composite fill reads the selection
            // restored here.
            refill(slipList, slips, [&] { FillSlipList(slipCellCombo, slipList); });
            // The composite list first: the composable list leaves out its items.
            refill(compositeList, items, [&] { FillCompositeList(slipCellCombo, slipList, compositeList); });
            refill(composableList, items, [&] { FillComposableList(sourceCellCombo, compositeList, composableList); });
        });
    }
    // A list draws its rows in its viewport.
    for (CListBox* list : {&slipList, &composableList, &compositeList})
        list->list()->viewport()->update();
}

void ImportData::EnableCombineButtons(const CComboBox& slipCellCombo, const CListBox& slipList,
                                      const CListBox& composableList, const CListBox& compositeList, CButton& addButton,
                                      CButton& removeButton) const
{
    bool canAdd = false, canRemove = false;
    const std::int32_t cell = getComboSelectedData(slipCellCombo);
    std::set<std::int32_t> slips;
    // Without a usable cell and a selected slip both buttons stay off.
    if (data.usableCell(cell) && collectListSelection(slips, slipList)) {
        std::set<std::int32_t> items;
        // Add looks at the composable selection and Remove at the composite one, so both buttons
        // can be on together.
        if (collectListSelection(items, composableList))
            canAdd = data.CanAddLinks(cell, slips, items);
        std::set<std::int32_t> linked;
        if (collectListSelection(linked, compositeList))
            canRemove = data.HasLinks(cell, slips, linked);
    }
    addButton.EnableWindow(canAdd);
    removeButton.EnableWindow(canRemove);
}

bool ImportData::AddToComposite(const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo, CListBox& slipList,
                                CListBox& composableList, CListBox& compositeList)
{
    const std::int32_t cell = getComboSelectedData(slipCellCombo);
    std::set<std::int32_t> slips, items;
    // These tests come before any change, so false means that neither the links nor the lists were
    // touched.
    if (composableList.GetSelCount() <= 0 || !data.usableCell(cell) || !collectListSelection(slips, slipList) ||
        !collectListSelection(items, composableList))
        return false;
    data.AddLinks(cell, slips, items);
    // The sets were read before the links changed; with them the added items are selected again in
    // the composite list.
    RefillCombineLists(slips, items, slipCellCombo, sourceCellCombo, slipList, composableList, compositeList);
    return true;
}

bool ImportData::RemoveFromComposite(const CComboBox& slipCellCombo, const CComboBox& sourceCellCombo,
                                     CListBox& slipList, CListBox& composableList, CListBox& compositeList)
{
    const std::int32_t cell = getComboSelectedData(slipCellCombo);
    std::set<std::int32_t> slips, items;
    // The items come from the composite list here, while AddToComposite takes them from the
    // composable one.
    if (compositeList.GetSelCount() <= 0 || !data.usableCell(cell) || !collectListSelection(slips, slipList) ||
        !collectListSelection(items, compositeList))
        return false;
    data.RemoveLinks(cell, slips, items);
    // A removed item is no longer excluded from the composable list, and is selected there if the
    // source cell offers it.
    RefillCombineLists(slips, items, slipCellCombo, sourceCellCombo, slipList, composableList, compositeList);
    return true;
}

void ImportData::AdjustCombineOptions()
{
    // Both switches steer the modes in FillCombineCombos, so this has to run before that fill to
    // have an effect on it. With no parents at all, parentsOnly goes off and the source combo uses
    // mode 0 instead of 2.
    if (!data.HasIncompleteEntry(1))
        data.switches.compositeMissing = true;
    if (!HasParents())
        data.switches.parentsOnly = false;
}

bool ImportData::LoadSlipPreview(ViewBitmap& image, QString& name, const CComboBox& slipCellCombo,
                                 const CListBox& slipList)
{
    bool shown = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const int row = onlySelectedRow(slipList);
        std::int32_t slip = row < 0 ? -1 : rowData(slipList, row);
        std::int32_t cell = getComboSelectedData(slipCellCombo);
        // Both indices are checked against the data before their addresses go to LoadDrawingImage.
        // No single selected row gives slip -1 and ends here.
        if (slip < 0 || cell < 0 || std::size_t(cell) >= data.cells.size() ||
            std::size_t(slip) >= data.cells[std::size_t(cell)].entries.size())
            return;
        // The null progress makes the load run without status, log or stop checks.
        if (!LoadDrawingImage(image, &cell, &slip, nullptr, nullptr))
            return;
        if (const int caret = slipList.GetCaretIndex(); caret >= 0)
            name = slipList.list()->item(caret)->text();
        shown = image.HasBitmap();
    });
    return shown;
}

bool ImportData::LoadItemPreview(ViewBitmap& image, QString& name, const CListBox& list) const
{
    bool shown = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Image and name are cleared first, so an early return or a failure does not leave the
        // previous item on show.
        image.Destroy(true);
        name.clear();
        const int row = onlySelectedRow(list);
        if (row < 0)
            return;
        name = list.list()->item(row)->text();
        if (name.isEmpty())
            return;
        const ImportFileRef& file = data.GetLinkSource(rowData(list, row));
        if (file.path.empty())
            return;
        // Kept as a named local past the Load call, because option only holds what get() returned.
        const ImportVendorGuid vendor(file.vendor);
        ImgOption option;
        option.vendor = vendor.get();
        image.Load(file.path, &option, nullptr);
        shown = image.HasBitmap();
    });
    return shown;
}

} // namespace Kestrova
