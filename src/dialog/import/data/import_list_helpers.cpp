/*
 * Reads, restores and refills the selections of list and combo boxes for the import dialog. Rows
 * are identified by the number stored as their item data rather than by their position, so a
 * selection can be found again after the rows have changed. Most list functions go through rowData
 * for this, and the file list refill passes through the index refill to the general one. The rest
 * are small helpers for buttons, count texts and a run state, and a guard that holds back a list's
 * painting while it is changed.
 */
#include "dialog/import/data/import_list_helpers.h"

#include "dialog/import/data/import_cell.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/property_sheet.h"
#include "afx/dlg/screen_fit.h"
#include "common/os/font.h"
#include "pane/dockable/wnd/updates_off.h"

#include <QListWidget>

#include <algorithm>

namespace Kestrova {

// Returns -1 when nothing is selected, so an item that stores -1 cannot be told apart from no
// selection.
std::int32_t getComboSelectedData(const CComboBox& combo)
{
    const int at = combo.GetCurSel();
    return at < 0 ? -1 : std::int32_t(std::intptr_t(combo.GetItemData(at)));
}

// The first item with the value wins. If none has it, the current selection stays.
void selectComboItemByData(CComboBox& combo, std::int32_t value)
{
    for (int i = 0; i < combo.GetCount(); ++i)
        if (std::int32_t(std::intptr_t(combo.GetItemData(i))) == value) {
            combo.SetCurSel(i);
            return;
        }
}

// A list box answers LB_ERR to a selection count when it allows only one selection, so the count
// doubles as a test of the list's kind.
bool isSingleSelectionListBox(const CListBox& list) { return list.GetSelCount() == LB_ERR; }

std::int32_t rowData(const CListBox& list, int row) { return std::int32_t(std::intptr_t(list.GetItemData(row))); }

std::int32_t getListBoxSelectedData(const CListBox& list)
{
    if (isSingleSelectionListBox(list)) {
        const int at = list.GetCurSel();
        return at < 0 ? -1 : rowData(list, at);
    }
    // In a multiple selection list the answer is clear only with exactly one row chosen; none or
    // several give -1.
    if (list.GetSelCount() != 1)
        return -1;
    int row = -1;
    list.GetSelItems(1, &row);
    return row < 0 ? -1 : rowData(list, row);
}

void ensureListBoxSelection(CListBox& list, int index)
{
    if (list.GetCount() == 0 || index < 0 || index >= list.GetCount())
        return;
    if (isSingleSelectionListBox(list)) {
        if (list.GetCurSel() <= 0)
            list.SetCurSel(index);
        list.list()->scrollToItem(list.list()->item(index));
        return;
    }
    // Rows the user has already chosen are kept, and the index is selected only if there are none.
    // The caret moves to it either way.
    if (list.GetSelCount() == 0)
        list.SetSel(index, true);
    list.SetCaretIndex(index, true);
}

// Replaces the rows while keeping caret and selection by item data. If 20 is selected among 10,
// 20, 30 and the new data are 30, 20, row 1 is selected afterwards; if 20 is gone, nothing takes
// its place.
void refillListBox(CListBox& list, const QStringList& texts, const std::vector<std::int32_t>& data)
{
    const UpdatesOff refill(list.list());
    const bool single = isSingleSelectionListBox(list);
    bool hadCaret = false;
    std::int32_t caretData = -1;
    std::vector<std::int32_t> chosen;
    if (list.GetCount() > 0) {
        if (const int caret = list.GetCaretIndex(); caret >= 0) {
            hadCaret = true;
            caretData = rowData(list, caret);
        }
        if (single) {
            if (const int current = list.GetCurSel(); current >= 0)
                chosen.push_back(rowData(list, current));
        } else {
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetSel(i) > 0)
                    chosen.push_back(rowData(list, i));
        }
    }
    list.ResetContent();
    // Texts and data are paired up to the shorter of the two, and what is left over is dropped.
    const std::size_t n = std::min(std::size_t(texts.size()), data.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int at = list.AddString(texts[qsizetype(i)]);
        if (at >= 0)
            list.SetItemData(at, std::uintptr_t(std::intptr_t(data[i])));
    }
    const auto firstWith = [&](std::int32_t value) {
        for (int i = 0; i < list.GetCount(); ++i)
            if (rowData(list, i) == value)
                return i;
        return -1;
    };
    if (single) {
        if (!chosen.empty())
            if (const int at = firstWith(chosen.front()); at >= 0)
                list.SetCurSel(at);
    } else {
        if (hadCaret)
            if (const int at = firstWith(caretData); at >= 0)
                list.SetCaretIndex(at, false);
        // With repeated data every matching row is selected here, while a single selection list
        // takes the first.
        const std::set<std::int32_t> wanted(chosen.begin(), chosen.end());
        for (int i = 0; i < list.GetCount(); ++i)
            if (wanted.count(rowData(list, i)))
                list.SetSel(i, true);
    }
}

// The data are the row numbers, so after a refill the selection stays on the same position,
// whatever text is there now.
void refillListBoxByIndex(CListBox& list, const QStringList& texts)
{
    std::vector<std::int32_t> data(std::size_t(texts.size()));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::int32_t(i);
    refillListBox(list, texts, data);
}

void refillListBoxWithFiles(CListBox& list, const std::vector<ImportFileRef>& files)
{
    QStringList texts;
    for (const ImportFileRef& file : files)
        texts << file.path.toQString();
    refillListBoxByIndex(list, texts);
}

void setWizardButtons(CWnd* window, std::uint32_t flags)
{
    if (auto* sheet = dynamic_cast<CPropertySheet*>(window))
        sheet->SetWizardButtons(flags);
}

void setButtonsDialogFont(const CDialog& page, std::initializer_list<unsigned> ids)
{
    for (const unsigned id : ids)
        if (CWnd* button = page.GetDlgItem(id); button && button->widget())
            // At the page's scale where it was fitted to a small screen.
            button->widget()->setFont(ScreenFit::scaled(OS::Font::g_dialog, page.fitScale()));
}

QString MakeEndText() { return QStringLiteral("end."); }

// Moves 0 to 1 when the flag comes on and 1 to 2 when it goes off; 2 is final. Flags of false,
// true, true, false, true give 0, 1, 1, 2, 2.
void AdvanceRunState(std::int32_t& state, bool flag)
{
    if (flag && state == 0)
        state = 1;
    else if (!flag && state == 1)
        state = 2;
}

// Counts 3 and 2 add " (3+2)", 3 and 0 add " (3)". A first count of 0 adds nothing, even if the
// second is not 0.
void appendCountText(QString& text, std::int32_t a, std::int32_t b)
{
    if (a == 0)
        return;
    text += QStringLiteral(" (") + QString::number(a);
    if (b != 0)
        text += u'+' + QString::number(b);
    text += u')';
}

// Adds to what the set already holds, so the result is also true for earlier entries when no row
// is selected.
bool collectListSelection(std::set<std::int32_t>& set, const CListBox& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetSel(i) > 0)
            set.insert(rowData(list, i));
    return !set.empty();
}

void selectListItemsBySet(const std::set<std::int32_t>& set, CListBox& list)
{
    int last = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        const bool in = set.count(rowData(list, i)) != 0;
        list.SetSel(i, in);
        if (in)
            last = i;
    }
    // The caret goes to the last matching row. With no match the first row is selected, so a list
    // with rows is not left without a selection.
    if (last >= 0) {
        list.SetCaretIndex(last, false);
    } else if (list.GetCount() > 0) {
        list.SetSel(0, true);
        list.SetCaretIndex(0, false);
    }
}

// Returns the item data of the selected rows in row order, leaving out values outside 0 to limit -
// 1, so that the rest can be used as indices.
std::vector<std::int32_t> selectedIndices(const CListBox& list, std::int32_t limit)
{
    std::vector<std::int32_t> indices;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetSel(i) > 0)
            if (const std::int32_t d = rowData(list, i); d >= 0 && d < limit)
                indices.push_back(d);
    return indices;
}

// Without a valid caret, caretLine becomes the row count and the position is the limit, which
// means the end. With a limit of 5, caret data of 2 gives 2, while 7 or a negative value gives 5.
std::int32_t insertPosition(const CListBox& list, std::int32_t limit, int& caretLine)
{
    const int m = list.GetCount();
    caretLine = list.GetCaretIndex();
    if (caretLine < 0 || caretLine >= m) {
        caretLine = m;
        return limit;
    }
    const std::int32_t position = rowData(list, caretLine);
    return position < 0 ? limit : std::min(position, limit);
}

// The earlier painting state is remembered, so that a pause inside another one does not switch
// painting back on too early.
ListPaintPause::ListPaintPause(CListBox& list, bool keepTop)
    : list_(list), top_(list.GetTopIndex()), keepTop_(keepTop), wasEnabled_(list.list()->updatesEnabled())
{
    list_.list()->setUpdatesEnabled(false);
}

void ListPaintPause::restoreTop()
{
    // The list may have become shorter during the pause, and then the old top row no longer
    // exists.
    if (top_ >= 0 && top_ < list_.GetCount())
        list_.SetTopIndex(top_);
}

// The top row is restored while painting is still off, so the list is drawn once, already in
// place.
ListPaintPause::~ListPaintPause()
{
    if (keepTop_)
        restoreTop();
    list_.list()->setUpdatesEnabled(wasEnabled_);
    if (wasEnabled_)
        list_.list()->viewport()->update();
}

} // namespace Kestrova
