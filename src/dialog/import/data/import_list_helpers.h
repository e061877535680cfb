// The control helpers of the import pages: reading and restoring list and
// combo selections by item data (never by position), the list refill that
// keeps caret and selection across it, the three-state check marker, the
// count text of a cell item, the wizard buttons of the page's sheet and the
// dialog font of a page's buttons.
// None of them reads the import model.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

class CComboBox;
class CDialog;
class CListBox;
class CWnd;

namespace Kestrova {

struct ImportFileRef;

// Item data of the selected item; -1 when none is selected.
std::int32_t getComboSelectedData(const CComboBox& combo);
// Selects the first item whose data equals value; nothing when none does.
void selectComboItemByData(CComboBox& combo, std::int32_t value);

bool isSingleSelectionListBox(const CListBox& list);
// Single selection: the current item's data; several: the data of the one
// selected item; -1 otherwise.
std::int32_t getListBoxSelectedData(const CListBox& list);
// Selects index when nothing (single box: nothing or the first item) is
// selected, then puts the caret on it, scrolled into view. Nothing on an
// empty box.
void ensureListBoxSelection(CListBox& list, int index);

// Replaces the rows with texts and their item data (pairs up to the
// shorter list), then puts the caret and the selection back on the rows
// whose data they were on; rows that are gone simply lose them. Painting
// is suspended meanwhile.
void refillListBox(CListBox& list, const QStringList& texts, const std::vector<std::int32_t>& data);
void refillListBoxByIndex(CListBox& list, const QStringList& texts);
// The full path of each file, item data 0, 1, 2, ...
void refillListBoxWithFiles(CListBox& list, const std::vector<ImportFileRef>& files);

// Sets the wizard buttons when window is a property sheet.
void setWizardButtons(CWnd* window, std::uint32_t flags);

// Gives the page's buttons the program's dialog font, whatever font the
// page itself was made with (at the page's scale where it was fitted to a
// small screen); ids the page lacks are passed over.
void setButtonsDialogFont(const CDialog& page, std::initializer_list<unsigned> ids);

// The closing row of the number and parent lists.
QString MakeEndText();
// The check marker over selected items in order: a flagged item turns 0
// into 1, an unflagged one turns 1 into 2. Ends at 1: checked.
void AdvanceRunState(std::int32_t& state, bool flag);
// " (a)" or " (a+b)"; nothing when a is 0.
void appendCountText(QString& text, std::int32_t a, std::int32_t b);

// The item data of every selected row into set; true when set is then not
// empty.
bool collectListSelection(std::set<std::int32_t>& set, const CListBox& list);
// Selects exactly the rows whose data is in set, caret on the last of them;
// when none matches, the first row with the caret.
void selectListItemsBySet(const std::set<std::int32_t>& set, CListBox& list);

// The data of the selected rows in list order that lie in 0..limit-1.
std::vector<std::int32_t> selectedIndices(const CListBox& list, std::int32_t limit);
// The caret row's data as an insert position, at most limit: the end
// (limit) when the caret is off the rows or on a row whose data is
// negative. caretLine is the caret row, or the row count when off them.
std::int32_t insertPosition(const CListBox& list, std::int32_t limit, int& caretLine);
std::int32_t rowData(const CListBox& list, int row);

// Painting of a list off while the object lives, its first visible row
// kept.
class ListPaintPause {
public:
    explicit ListPaintPause(CListBox& list, bool keepTop = true);
    ~ListPaintPause();
    ListPaintPause(const ListPaintPause&) = delete;
    ListPaintPause& operator=(const ListPaintPause&) = delete;
    // Scrolls back to the remembered first row now.
    void restoreTop();

private:
    CListBox& list_;
    int top_ = 0;
    bool keepTop_ = true;
    bool wasEnabled_ = true;
};

} // namespace Kestrova
