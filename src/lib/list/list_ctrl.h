// ListCtrl: the list control of the panes and dialogs, on CListCtrl. It is
// refilled as a whole from a row model while keeping the user's selection
// (by first-column text) and scroll position, fits its column widths or
// its tile size to the texts (again when its client area is resized), and
// turns a pen's barrel-button tap into a context-menu request for its
// owner. The fitting rules are plain functions (ListColumnWidths,
// ListTileSize).
#pragma once

#include "afx/dlg/list_ctrl.h"

#include <QCursor>
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QColor;
class QFontMetrics;
class QPalette;
class QPainter;
class QRect;
class QWidget;

namespace Kestrova {

struct ListRow {
    std::vector<QString> texts; // first column first
    // A list without check boxes shows only checked rows.
    bool checked = true;
    std::uint64_t itemData = 0;
    bool shown = true;
};

// The widths of the columns: column 0 the kept text width (plus the check
// zone in a check-box list), never narrower than headerWidth0 (pass -1
// outside the report view); the other columns share what is left of the
// client width besides a vertical scroll bar.
std::vector<int> ListColumnWidths(int keptWidth, int checkZoneWidth, bool checkBoxes, int headerWidth0, int columns,
                                  int clientWidth, int vScrollWidth);
// The fixed tile size: the kept size (plus the check zone), widened so the
// tiles of one row fill the client width besides a vertical scroll bar.
QSize ListTileSize(QSize kept, int checkZoneWidth, bool checkBoxes, int clientWidth, int vScrollWidth);

// The drawing state of a list item, the first that holds: disabled, hot
// (under the pointer) and selected, hot, selected with or without the
// list's keyboard focus, none.
enum class ListItemState { None, Hot, Selected, Disabled, SelectedUnfocused, HotSelected };
ListItemState ListItemStateOf(bool disabled, bool hot, bool selected, bool listFocused);
// Whether the lists that draw their own items do so in the window theme's
// looks: a style other than the two classic ones and no high-contrast
// scheme.
bool ThemedListItems();
// The looks of an item's state under its contents. In the theme: the
// style's item panel in that state. Otherwise a selected item is filled
// with the highlight and every item in a state framed in the text colour.
// No state: nothing.
void DrawListItemState(QPainter& painter, const QRect& rect, ListItemState state, bool selected, const QWidget* w);
// Whether a list view shows the focus frame on its caret item: while it
// has the keyboard focus and its window shows the keyboard's focus cues
// (the focus came by Tab), as the style's own focus frames do.
bool ListShowsFocusFrame(const QWidget* view);
// The focus frame of an item: a dotted line one pixel inside its rect, in
// the text colour over the base colour, so that it shows over a selected,
// framed or plain item alike.
void DrawListFocusFrame(QPainter& painter, const QRect& rect, const QPalette& pal);
// The text colour of an item in its state. In the theme: the highlighted
// text of a selected item (inactive without the list's focus), the disabled
// text of a disabled list, the plain text otherwise (a hot item's too).
// Otherwise the highlighted text of a selected item, else the plain text.
QColor ListItemTextColor(ListItemState state, bool selected, const QPalette& pal);

class ListCtrl : public CListCtrl {
public:
    ListCtrl();
    ~ListCtrl() override;

    // Refills the list; keepSelection selects again the rows whose first
    // text was selected. Never throws: errors are reported, and the list
    // is always left painting.
    void SetRows(const std::vector<ListRow>& rows, bool keepSelection);
    // Receives the list's context-menu requests; while set, the pen's
    // barrel button makes no right click over the list.
    void SetOwner(CWnd* owner);

    // The item data (as signed 32 bits) of the selected rows in list order;
    // Collect gives them as a set.
    std::vector<std::int32_t> GetSelectedItemData() const;
    std::set<std::int32_t> CollectSelectedItemData() const;
    // Item data to state for every row whose state under mask is not 0 (the
    // first row wins for equal item data).
    std::map<std::int32_t, UINT> GetItemsByState(UINT mask) const;
    std::vector<QString> GetSelectedTexts() const;
    // Selects every row with item data not negative whose first text is
    // one of texts; deselects nothing.
    void SelectByTexts(const std::vector<QString>& texts);
    void SelectAll();
    // Deletes the items at the indices in the given order, then empties
    // the index list.
    void DeleteItems(std::vector<int>& indices);
    void FitColumnWidths(QSize kept, bool checkBoxes);
    void UpdateTileInfo(QSize kept, bool checkBoxes);
    // Fits the columns or the tiles again to the last fill's texts; the
    // list does so whenever its view's client area changes size (a list
    // filled before its window had its size, a pane resized).
    void Refit();

    // The text of the cell under a point of the view's viewport: the tool
    // tip there; empty for no cell or an empty one.
    QString ToolTipAt(QPoint point) const;
    // Whether itemCursor shows at a point of the viewport: over an item,
    // outside its check zone.
    bool ItemCursorAt(QPoint point) const;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnContextMenu(CWnd* wnd, CPoint point) override;
    bool OnPointerDown(UINT pointerId) override;
    bool OnPointerUp(UINT pointerId) override;
    void OnDestroy() override;

    bool filling = false;
    bool suppressPaint = false;
    bool penRightPending = false;
    bool firstFill = true;
    std::int32_t spacing;
    std::int32_t checkZoneWidth = 0;
    std::int32_t vScrollWidth = 0;
    std::optional<QCursor> itemCursor;
    std::uint32_t frameColor = 0xFF000000u;

private:
    void fill(const std::vector<ListRow>& rows, bool keepSelection);
    // The advance of a first text in the list's font, remembered: refills
    // mostly show the same texts again, and measuring is most of a fill.
    int textWidth(const QFontMetrics& metrics, const QString& text);
    int clientWidth() const;
    CWnd* owner_ = nullptr;
    QSize fitKept_;
    bool fitCheckBoxes_ = false;
    QFont widthFont_;
    QHash<QString, int> widths_;
};

} // namespace Kestrova
