// CListCtrl: the class library's list view on a QTreeWidget in report view
// (columns and sub-item texts) and a QListWidget in icon mode for the tile,
// icon and list views, over the same items, with check boxes in either. The items live in a plain
// ListItems model of ours: texts per column, item data, state bits
// (LVIS_FOCUSED, LVIS_SELECTED, the state image in 0xF000 whose value 2,
// 0x2000, is the check), the caret apart from the selection, sorting with
// the class library's callback. Label editing sends LVN_BEGINLABELEDIT and
// LVN_ENDLABELEDIT to the parent (an answer of 0 to the end refuses the
// new text), the end once the view has closed its editor; a click, a double click and a key press on the view send
// NM_CLICK, NM_DBLCLK and LVN_KEYDOWN (an NMHDR), Return or Enter then
// NM_RETURN besides; a tick of a row's check box by the user (a click on
// it, Space) sets its state image and sends LVN_ITEMCHANGED with the old
// and new states on the next turn of the loop, as SetCheck does; a
// custom-draw callback paints items after the view's own.
#pragma once

#include "afx/wnd/wnd.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QListWidgetItem;
class QTreeWidgetItem;
class QPainter;
class QRect;
class QSize;

enum : UINT {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
    LVIS_STATEIMAGEMASK = 0xF000,
    LVNI_ALL = 0,
    LVNI_FOCUSED = 0x0001,
    LVNI_SELECTED = 0x0002,
    LV_VIEW_ICON = 0,
    LV_VIEW_DETAILS = 1,
    LV_VIEW_LIST = 3,
    LV_VIEW_TILE = 4,
    LVS_EX_CHECKBOXES = 0x0004,
    LVS_EX_DOUBLEBUFFER = 0x00010000,
    NM_CLICK = UINT(-2),
    NM_DBLCLK = UINT(-3),
    NM_RETURN = UINT(-4),
    LVN_ITEMCHANGED = UINT(-101),
    LVN_KEYDOWN = UINT(-155),
    LVN_BEGINLABELEDIT = UINT(-175),
    LVN_ENDLABELEDIT = UINT(-176),
};
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

struct LVITEM {
    UINT mask = 0;
    int iItem = -1;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    QString text;
    LPARAM lParam = 0;
};
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item; // text: null-like (empty with mask 0) when editing was cancelled
};
struct NMLVKEYDOWN {
    NMHDR hdr;
    std::uint16_t wVKey = 0;
    UINT flags = 0;
};
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    UINT uNewState = 0, uOldState = 0, uChanged = 0;
};

// The items of a list view, without a window.
class ListItems {
public:
    struct Item {
        std::vector<QString> texts; // column 0 first
        LPARAM data = 0;
        UINT state = 0;
        int image = -1;
    };
    int insert(int index, const QString& text, int image = -1);
    bool remove(int index);
    void clear()
    {
        items_.clear();
        caret_ = -1;
    }
    int count() const { return int(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    Item& at(int index) { return items_[std::size_t(index)]; }
    const Item& at(int index) const { return items_[std::size_t(index)]; }
    QString text(int index, int column) const;
    bool setText(int index, int column, const QString& text);
    // The bits of mask set to state's; LVIS_FOCUSED moves the caret (one
    // item has it), which leaves the selection alone.
    bool setState(int index, UINT state, UINT mask);
    UINT state(int index, UINT mask) const;
    int caret() const { return caret_; }
    // The next item after start (-1: from the first) with the flags.
    int next(int start, UINT flags) const;
    // Stable sort by compare(data1, data2, sortData) < 0 (the class
    // library's callback); the caret follows its item.
    void sort(const std::function<int(LPARAM, LPARAM, LPARAM)>& compare, LPARAM sortData);

private:
    std::vector<Item> items_;
    int caret_ = -1;
};

class CListCtrl : public CWnd {
public:
    static std::unique_ptr<CListCtrl> make(CWnd* parent, UINT id, UINT view = LV_VIEW_DETAILS);
    // Makes the window of this object (what make does for a new one), so
    // classes built on the list create themselves.
    bool Create(CWnd* parent, UINT id, UINT view = LV_VIEW_DETAILS);

    int InsertColumn(int column, const QString& heading, int format = 0, int width = 80);
    int InsertItem(int index, const QString& text, int image = -1);
    bool DeleteItem(int index);
    bool DeleteAllItems();
    int GetItemCount() const { return items_.count(); }
    bool SetItemText(int index, int column, const QString& text);
    QString GetItemText(int index, int column) const { return items_.text(index, column); }
    bool SetItemData(int index, LPARAM data);
    LPARAM GetItemData(int index) const;
    bool SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const { return items_.state(index, mask); }
    int GetNextItem(int start, UINT flags) const { return items_.next(start, flags); }
    int GetSelectedCount() const;
    bool SetCheck(int index, bool check = true);
    bool GetCheck(int index) const;
    bool SortItems(int (*compare)(LPARAM, LPARAM, LPARAM), LPARAM sortData);
    bool EnsureVisible(int index, bool partialOk);
    // Starts editing the item's label (report column 0 or the tile).
    bool EditLabel(int index);
    void SetView(UINT view);
    UINT GetView() const { return view_; }
    // Painted over each item after the view drew it.
    using CustomDraw = std::function<void(QPainter& painter, const QRect& rect, int item, int column)>;
    void setCustomDraw(CustomDraw draw) { customDraw_ = std::move(draw); }

    // LVS_EX_ bits; LVS_EX_CHECKBOXES shows a check box on every row.
    void SetExtendedStyle(UINT style);
    UINT GetExtendedStyle() const { return extendedStyle_; }
    int GetColumnCount() const { return int(headings_.size()); }
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    // The fixed size of a tile in the tile, icon and list views.
    void SetTileSize(QSize size);
    QSize GetTileSize() const;
    // What the view adds to a tile beyond the size given: the tile size
    // less the bounds of item 0 in the tile, icon or list view; 0 without
    // items or in the report view.
    QSize TileCorrection() const;
    // Repaints the items first to last (nothing else changes).
    void RedrawItems(int first, int last);
    // All items at once, the views rebuilt once (a refill of many rows).
    void ReplaceItems(ListItems items);

    const ListItems& items() const { return items_; }
    QAbstractItemView* view() const;
    // Ends a label edit with text (accepted unless the parent answers 0).
    void finishLabelEdit(int index, const QString& text);
    // Commits and closes an open label editor, as a click elsewhere does.
    void EndLabelEdit();

private:
    void rebuild();
    void refresh(int index);
    void fillRow(QTreeWidgetItem& row, int index) const;
    void fillTile(QListWidgetItem& tile, int index) const;
    void syncSelectionToView();
    void onViewSelection();
    void notify(UINT code, int index, UINT oldState, UINT newState);
    void notifyPlain(UINT code);
    // A check state the user set on an item's box in a view.
    void takeTick(int index, const QVariant& box);

    ListItems items_;
    std::vector<QString> headings_;
    UINT view_ = LV_VIEW_DETAILS;
    UINT extendedStyle_ = 0;
    CustomDraw customDraw_;
    bool syncing_ = false;
    // Counts the views' rebuilds: a tick or an edit noticed before one is
    // dropped.
    std::uint64_t fills_ = 0;
    // The text of an edit the view committed, told the parent once the
    // view has closed its editor.
    struct EndedEdit {
        int index;
        QString text;
        std::uint64_t fills;
    };
    std::optional<EndedEdit> endedEdit_;
    void tellEndedEdit();
    friend class ListCtrlDelegate;
    friend class ListKeyNotifier;
    template <class View>
    friend class EditedView;
};
