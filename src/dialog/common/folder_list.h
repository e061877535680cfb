// The folder lists of the batch dialogs (the batch build and the batch
// export): a multi-selection list box of cut folders over the dialog's own
// vectors, one element a row. These are the steps both dialogs take on it;
// what a row holds and how it is shown stay with each dialog.
#pragma once

#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

class CButton;
class CListBox;

namespace Kestrova::FolderList {

// The control ids of a dialog's folder list and of its three buttons.
struct CommandIds {
    UINT list;
    UINT add;
    UINT remove;
    UINT clear;
};

// A batch dialog's commands: its own rows first, then the folder list's
// (a selection change to SetButtons, add to OnAdd, remove to
// OnRemoveSelected, clear to OnRemoveAll); every other notice of the list
// ends here too. False for the commands of other controls.
template <class Dialog, std::size_t N>
bool runCommand(Dialog& dialog, const ControlCommand<Dialog> (&own)[N], const CommandIds& ids, UINT id, UINT code)
{
    if (runControlCommand(dialog, own, id, code))
        return true;
    const ControlCommand<Dialog> shared[] = {
        {LBN_SELCHANGE, ids.list, [](Dialog& d, UINT) { d.SetButtons(); }},
        {BN_CLICKED, ids.add, [](Dialog& d, UINT) { d.OnAdd(); }},
        {BN_CLICKED, ids.remove, [](Dialog& d, UINT) { d.OnRemoveSelected(); }},
        {BN_CLICKED, ids.clear, [](Dialog& d, UINT) { d.OnRemoveAll(); }},
    };
    return runControlCommand(dialog, shared, id, code) || id == ids.list;
}

// Enables each button that exists by its rule.
void enableButtons(std::initializer_list<std::pair<CButton*, bool>> buttons);

// The selected row when exactly one is selected, else -1.
int singleSelectedRow(const CListBox& list);

// The rows the list has selected, at most most of them, first to last.
std::set<std::size_t> selectedRows(const CListBox& list, int most);

// The item data of every selected row.
std::set<std::uintptr_t> selectedItemData(const CListBox& list);

// Whether the user confirms removing the selected folders, or all of them
// (a yes-no box each).
bool confirmRemoveSelected();
bool confirmRemoveAll();

// Erases the elements at the given indices, keeping the others in order;
// indices past the end are passed over.
template <class T, class Index>
void eraseIndices(std::vector<T>& rows, const std::set<Index>& remove)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!remove.count(Index(i))) {
            if (kept != i)
                rows[kept] = std::move(rows[i]);
            ++kept;
        }
    rows.erase(rows.begin() + std::ptrdiff_t(kept), rows.end());
}

} // namespace Kestrova::FolderList
