/*
 * Reads the selection of a multi-selection list box as ordered row numbers or item data, switches
 * buttons, and asks before a removal; the list itself is never changed here.
 */
#include "dialog/common/folder_list.h"

#include "afx/dlg/controls.h"
#include "common/error/message_box.h"
#include "resource_ids.h"

#include <QListWidget>

namespace Kestrova::FolderList {

void enableButtons(std::initializer_list<std::pair<CButton*, bool>> buttons)
{
    for (auto [button, enabled] : buttons)
        if (button)
            button->EnableWindow(enabled);
}

int singleSelectedRow(const CListBox& list)
{
    if (list.GetSelCount() != 1)
        return -1;
    int row = -1;
    list.GetSelItems(1, &row);
    return row;
}

std::set<std::size_t> selectedRows(const CListBox& list, int most)
{
    std::vector<int> rows(std::size_t(std::max(most, 0)));
    // GetSelItems answers how many rows it wrote, and the buffer shrinks to that: with most at 5
    // and two rows selected, 5 slots become 2. A negative error answer counts as 0 and gives an
    // empty set.
    rows.resize(std::size_t(std::max(list.GetSelItems(most, rows.data()), 0)));
    std::set<std::size_t> selected;
    for (int row : rows)
        if (row >= 0)
            selected.insert(std::size_t(row));
    return selected;
}

std::set<std::uintptr_t> selectedItemData(const CListBox& list)
{
    std::set<std::uintptr_t> selected;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.list()->item(i)->isSelected())
            selected.insert(list.GetItemData(i));
    return selected;
}

bool confirmRemoveSelected()
{
    return ShowMessageBox(IDS_DELETE_SELECTED_SETTINGS_QUESTION, MB_YESNO, boxIconForType) == IDYES;
}

bool confirmRemoveAll() { return ShowMessageBox(IDS_DELETE_ALL_SETTINGS_QUESTION, MB_YESNO, boxIconForType) == IDYES; }

} // namespace Kestrova::FolderList
