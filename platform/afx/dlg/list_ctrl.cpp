/*
 * Keeps the list's rows in a plain model (items_) and shows them through two Qt views on the pages
 * of a stack: a tree for the report view, a list widget for the others. Calls from the program
 * change the model first and then refill or refresh the view; the user's clicks, ticks and edits
 * come back through Qt signals and reach the parent as WM_NOTIFY. syncing_ mutes the signals
 * raised by the list's own writes, and fills_ counts refills, so that a late answer can tell
 * whether its row still stands. Create must run before anything that touches a view.
 */
#include "afx/dlg/list_ctrl.h"

#include "afx/app/report.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>
#include <utility>

// ---- the plain model ----

int ListItems::insert(int index, const QString& text, int image)
{
    // An index out of range is moved to the nearest end: with 3 items, 99 appends at 3 and -1
    // inserts at 0. The caller learns the real place from the return value.
    index = std::clamp(index, 0, count());
    Item item;
    item.texts.push_back(text);
    item.image = image;
    items_.insert(items_.begin() + index, std::move(item));
    // The caret follows its item, not its number: a caret at 2 becomes 3 when a row goes in at 2.
    // Without a caret (-1) the test fails for every index, so it stays -1.
    if (caret_ >= index)
        ++caret_;
    return index;
}

bool ListItems::remove(int index)
{
    if (!valid(index))
        return false;
    // The item's state goes with it, so removing the caret's item leaves the list without a caret;
    // a caret further down moves up with its item (4 becomes 3 when item 1 goes).
    items_.erase(items_.begin() + index);
    if (caret_ == index)
        caret_ = -1;
    else if (caret_ > index)
        --caret_;
    return true;
}

QString ListItems::text(int index, int column) const
{
    // A row holds only the texts set so far, so a column beyond them reads as empty, just as an
    // unknown row does.
    if (!valid(index) || column < 0 || column >= int(at(index).texts.size()))
        return {};
    return at(index).texts[std::size_t(column)];
}

bool ListItems::setText(int index, int column, const QString& text)
{
    if (!valid(index) || column < 0)
        return false;
    auto& texts = at(index).texts;
    // The row grows on demand: setting column 3 of a row with one text makes four, with columns 1
    // and 2 left empty.
    if (int(texts.size()) <= column)
        texts.resize(std::size_t(column) + 1);
    texts[std::size_t(column)] = text;
    return true;
}

bool ListItems::setState(int index, UINT state, UINT mask)
{
    // Index -1 applies the change to every item, as the class library does.
    if (index == -1) {
        // The focus bit is taken out of the mask because at most one item may be the caret;
        // selection and check state can apply to all. An empty list still answers true.
        for (int i = 0; i < count(); ++i)
            setState(i, state, mask & ~UINT(LVIS_FOCUSED));
        return true;
    }
    if (!valid(index))
        return false;
    Item& item = at(index);
    // Only the bits in mask change: checking a selected item turns 0x0002 into 0x2002, the
    // selection staying as it was.
    item.state = (item.state & ~mask) | (state & mask);
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED) {
            // The former caret loses its bit before caret_ moves, which keeps the bit and caret_
            // in agreement and the caret unique.
            if (valid(caret_) && caret_ != index)
                at(caret_).state &= ~UINT(LVIS_FOCUSED);
            caret_ = index;
        } else if (caret_ == index) {
            // Taking the focus bit from an item that is not the caret leaves caret_ alone.
            caret_ = -1;
        }
    }
    return true;
}

UINT ListItems::state(int index, UINT mask) const { return valid(index) ? at(index).state & mask : 0; }

int ListItems::next(int start, UINT flags) const
{
    // The search begins after start, so -1 covers the whole list and passing the last result back
    // walks on to the next match. When both flags are given an item must have both; with neither,
    // the next item matches.
    for (int i = std::max(start + 1, 0); i < count(); ++i) {
        const UINT s = at(i).state;
        if (((flags & LVNI_SELECTED) == 0 || (s & LVIS_SELECTED)) &&
            ((flags & LVNI_FOCUSED) == 0 || (s & LVIS_FOCUSED)))
            return i;
    }
    return -1;
}

void ListItems::sort(const std::function<int(LPARAM, LPARAM, LPARAM)>& compare, LPARAM sortData)
{
    // The callback gets the items' data values, not their indexes. Items it calls equal keep their
    // order.
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const Item& a, const Item& b) { return compare(a.data, b.data, sortData) < 0; });
    // Items carry their focus bit through the sort, so the caret is found again by looking for
    // that bit.
    caret_ = -1;
    for (int i = 0; i < count(); ++i)
        if (at(i).state & LVIS_FOCUSED)
            caret_ = i;
}

// ---- the control ----

class ListCtrlDelegate : public QStyledItemDelegate {
public:
    ListCtrlDelegate(CListCtrl& list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    // The edited text is kept, not written into the view's item: the parent
    // hears of it once the view has closed the editor, since its answer may
    // refill the list (and so drop the rows and the editor Qt still uses
    // while it commits) or show a box with a loop of its own.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The item's index and the current fills_ are kept with the text, so that tellEndedEdit
        // can drop the edit if the rows were refilled before the view closed the editor.
        if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
            list_.endedEdit_ = CListCtrl::EndedEdit{index.data(Qt::UserRole).toInt(), edit->text(), list_.fills_};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The custom drawing comes after the standard cell and so lies on top of it. It runs once
        // per cell, and save and restore keep its pen, clip or font from reaching the next cell.
        QStyledItemDelegate::paint(painter, option, index);
        if (list_.customDraw_) {
            painter->save();
            list_.customDraw_(*painter, option.rect, index.data(Qt::UserRole).toInt(), index.column());
            painter->restore();
        }
    }

private:
    CListCtrl& list_;
};

namespace {
// The search goes by the Qt base class, since ListTree and ListTiles have no meta-object of their
// own. It relies on Create having put exactly one view of each kind under the stack.
QTreeWidget* treeOf(const CListCtrl& c) { return c.widget()->findChild<QTreeWidget*>(); }
QListWidget* tilesOf(const CListCtrl& c) { return c.widget()->findChild<QListWidget*>(); }
} // namespace

// A view of the list that keeps the index its editor was opened at, so
// that endEdit can commit and close it, and tells the list of an ended edit
// only once the view has closed its editor (the list's answer may refill
// the rows the editor stood on).
template <class View>
class EditedView : public View {
public:
    explicit EditedView(CListCtrl& list) : list_(list) {}
    void endEdit()
    {
        // The persistent index turns invalid when its row is removed, and indexWidget gives null
        // once no editor stands there, so a call without an open edit does nothing.
        if (QWidget* editor = editing_.isValid() ? this->indexWidget(editing_) : nullptr) {
            // Commit must come before close: it makes the delegate store the text that closeEditor
            // then reports. Closed first, the edit would end as if cancelled.
            this->commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override
    {
        const bool started = View::edit(index, trigger, event);
        // The index is noted only when the view has really entered editing, so a request it did
        // not turn into an edit leaves the earlier index alone.
        if (started && this->state() == QAbstractItemView::EditingState)
            editing_ = index;
        return started;
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The base call comes first so that the editor is done with before the parent can refill
        // the rows. A cancelled edit passes here too, but has stored no text and tells nothing.
        View::closeEditor(editor, hint);
        list_.tellEndedEdit();
    }

private:
    CListCtrl& list_;
    QPersistentModelIndex editing_;
};

// The report view. Its caret is a row, kept on column 0 whichever cell was
// clicked: Space then ticks the row's box, and showing the caret scrolls
// the rows only, never the columns sideways.
class ListTree : public EditedView<QTreeWidget> {
public:
    using EditedView::EditedView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (current.isValid() && current.column() != 0) {
            // This sets the current index again and so re-enters this method with column 0, and
            // that inner call is the one that reaches the base class. NoUpdate leaves the
            // selection as the click made it.
            selectionModel()->setCurrentIndex(current.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
            return;
        }
        QTreeWidget::currentChanged(current, previous);
    }
    void scrollTo(const QModelIndex& index, ScrollHint hint) override
    {
        // The base call may move both scroll bars, so the horizontal position is saved and put
        // back.
        const int across = horizontalScrollBar()->value();
        QTreeWidget::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
    }
};

// The tile, icon and list views.
class ListTiles : public EditedView<QListWidget> {
public:
    using EditedView::EditedView;
};

std::unique_ptr<CListCtrl> CListCtrl::make(CWnd* parent, UINT id, UINT view)
{
    auto list = std::make_unique<CListCtrl>();
    list->Create(parent, id, view);
    return list;
}

// Key presses on a view reach the list's parent as LVN_KEYDOWN before the
// view moves its selection; Return or Enter (without Alt, which makes a
// system key) then as NM_RETURN, which the view itself leaves unused.
class ListKeyNotifier : public QObject {
public:
    ListKeyNotifier(CListCtrl& list, QObject* parent) : QObject(parent), list_(list) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            NMLVKEYDOWN info;
            info.hdr = {list_.m_hWnd, list_.GetDlgCtrlID(), LVN_KEYDOWN};
            info.wVKey = std::uint16_t(key->key() & 0xFFFF);
            if (CWnd* parent = list_.GetParent())
                parent->deliver(WM_NOTIFY, list_.GetDlgCtrlID(), LPARAM(&info.hdr), nullptr);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !key->modifiers().testFlag(Qt::AltModifier))
                list_.notifyPlain(NM_RETURN);
        }
        // The event is passed on whatever the parent answered, so the view still handles the key.
        return QObject::eventFilter(watched, event);
    }

private:
    CListCtrl& list_;
};

void CListCtrl::notifyPlain(UINT code)
{
    // The structure lives on the stack for the length of the call; a parent that needs its content
    // later must copy it.
    NMHDR hdr{m_hWnd, GetDlgCtrlID(), code};
    if (CWnd* parent = GetParent())
        parent->deliver(WM_NOTIFY, GetDlgCtrlID(), LPARAM(&hdr), nullptr);
}

bool CListCtrl::Create(CWnd* parent, UINT id, UINT view)
{
    auto* stack = new QStackedWidget(parent && parent->widget() ? parent->widget() : nullptr);
    auto* tree = new ListTree(*this);
    tree->setRootIsDecorated(false);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No click or key opens an editor by itself. Edits start through EditLabel, which asks the
    // parent first.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* tiles = new ListTiles(*this);
    tiles->setViewMode(QListView::IconMode);
    tiles->setResizeMode(QListView::Adjust);
    tiles->setFlow(QListView::LeftToRight);
    tiles->setWrapping(true);
    tiles->setGridSize(QSize(160, 48));
    tiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order sets the page numbers SetView counts on: 0 is the tree, 1 the tiles.
    stack->addWidget(tree);
    stack->addWidget(tiles);
    if (!CreateEx(stack, parent, id))
        return false;
    CListCtrl* self = this;
    tree->setItemDelegate(new ListCtrlDelegate(*self, tree));
    tiles->setItemDelegate(new ListCtrlDelegate(*self, tiles));
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(tree), static_cast<QAbstractItemView*>(tiles)}) {
        // Both signals are needed, since the caret can move without a change of selection (Ctrl
        // with an arrow key) and the selection without the caret. The view is the context object,
        // so the connections end with it.
        QObject::connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, v, [self] {
            AfxCallGuardedVoid(QStringLiteral("list selection"), [&] { self->onViewSelection(); });
        });
        QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v, [self] {
            AfxCallGuardedVoid(QStringLiteral("list caret"), [&] { self->onViewSelection(); });
        });
        QObject::connect(v, &QAbstractItemView::clicked, v, [self] { self->notifyPlain(NM_CLICK); });
        QObject::connect(v, &QAbstractItemView::doubleClicked, v, [self] { self->notifyPlain(NM_DBLCLK); });
        v->installEventFilter(new ListKeyNotifier(*self, v));
    }
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [self](QTreeWidgetItem* item, int column) {
        // itemChanged also fires when the list writes its own rows, which syncing_ filters out.
        // Only column 0 carries a box.
        if (!self->syncing_ && column == 0)
            self->takeTick(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::CheckStateRole));
    });
    QObject::connect(tiles, &QListWidget::itemChanged, tiles, [self](QListWidgetItem* item) {
        if (!self->syncing_)
            self->takeTick(item->data(Qt::UserRole).toInt(), item->data(Qt::CheckStateRole));
    });
    // This comes last because it refills the shown view, which needs both pages in place.
    SetView(view);
    return true;
}

void CListCtrl::takeTick(int index, const QVariant& box)
{
    // itemChanged does not say what changed, so a text change arrives here as well. An item
    // without a box, or a box that already agrees with the model, is no tick.
    if (!box.isValid() || (box.toInt() == Qt::Checked) == GetCheck(index))
        return;
    // The user ticked the item's box (a click on it, Space): the item's
    // check state image changes and the parent is told as of any state
    // change. Told on the next turn, since the parent may refill the list,
    // whose items Qt still uses in this call.
    const bool checked = box.toInt() == Qt::Checked;
    // The value of fills_ is captured now and compared when the call runs, since index names the
    // same row only while no refill came between.
    QMetaObject::invokeMethod(
        widget(),
        [self = this, index, checked, fills = fills_, stack = QPointer<QWidget>(widget())] {
            // Nothing for a list that closed meanwhile.
            if (!stack || CWnd::FromWidget(stack) != self)
                return;
            // The second test drops a tick the model has already taken over, so the parent is not
            // told twice.
            if (self->fills_ == fills && self->GetCheck(index) != checked)
                AfxCallGuardedVoid(QStringLiteral("list check"), [&] { self->SetCheck(index, checked); });
        },
        Qt::QueuedConnection);
}

void CListCtrl::SetExtendedStyle(UINT style)
{
    extendedStyle_ = style;
    // Whether a row gets a box is decided while it is filled, so a changed style needs new rows.
    rebuild();
}

int CListCtrl::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    // The width is read from the header itself and so includes what the user dragged it to.
    return treeOf(*this)->header()->sectionSize(column);
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    treeOf(*this)->header()->resizeSection(column, std::max(width, 0));
    return true;
}

void CListCtrl::SetTileSize(QSize size) { tilesOf(*this)->setGridSize(size); }

QSize CListCtrl::GetTileSize() const { return tilesOf(*this)->gridSize(); }

QSize CListCtrl::TileCorrection() const
{
    QListWidget* tiles = tilesOf(*this);
    // Measured on the first tile, so there is nothing to measure in the report view or in an empty
    // list.
    if (view_ == LV_VIEW_DETAILS || tiles->count() == 0 || !tiles->gridSize().isValid())
        return QSize(0, 0);
    const QRect bounds = tiles->visualItemRect(tiles->item(0));
    if (bounds.isEmpty())
        return QSize(0, 0);
    // The part of a grid cell the item's own rectangle leaves free: a cell of 160 x 48 with an
    // item of 150 x 40 gives 10 x 8.
    return tiles->gridSize() - bounds.size();
}

void CListCtrl::RedrawItems(int first, int last)
{
    QAbstractItemView* v = view();
    if (!v || !v->model())
        return;
    // last is included and both ends are cut to the list: with 5 items, 3 to 9 repaints 3 and 4.
    // The rows are only repainted, not filled again from the model.
    for (int i = std::max(first, 0); i <= last && i < items_.count(); ++i)
        v->viewport()->update(v->visualRect(v->model()->index(i, 0)));
}

void CListCtrl::ReplaceItems(ListItems items)
{
    // Selection, caret and checks come with the new items. The view is refilled once for all of
    // them, and the parent gets no LVN_ITEMCHANGED.
    items_ = std::move(items);
    rebuild();
}

QAbstractItemView* CListCtrl::view() const
{
    return view_ == LV_VIEW_DETAILS ? static_cast<QAbstractItemView*>(treeOf(*this)) : tilesOf(*this);
}

void CListCtrl::SetView(UINT view)
{
    // view_ must be set before rebuild, which fills the view it names and empties the other. Every
    // value but LV_VIEW_DETAILS shows the tiles.
    view_ = view;
    static_cast<QStackedWidget*>(widget())->setCurrentIndex(view == LV_VIEW_DETAILS ? 0 : 1);
    rebuild();
}

int CListCtrl::InsertColumn(int column, const QString& heading, int /*format*/, int width)
{
    column = std::clamp(column, 0, int(headings_.size()));
    headings_.insert(headings_.begin() + column, heading);
    QTreeWidget* tree = treeOf(*this);
    // The labels go in before the width because they create the section to be resized. The rows
    // are then rebuilt, as each is filled for the number of headings.
    tree->setHeaderLabels(QStringList(headings_.begin(), headings_.end()));
    tree->header()->resizeSection(column, width);
    rebuild();
    return column;
}

int CListCtrl::InsertItem(int index, const QString& text, int image)
{
    const int at = items_.insert(index, text, image);
    // Each insertion refills the whole view, so a long list is cheaper to hand over at once
    // through ReplaceItems.
    rebuild();
    return at;
}

bool CListCtrl::DeleteItem(int index)
{
    if (!items_.remove(index))
        return false;
    rebuild();
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    items_.clear();
    rebuild();
    return true;
}

bool CListCtrl::SetItemText(int index, int column, const QString& text)
{
    if (!items_.setText(index, column, text))
        return false;
    // Only this row is rewritten and fills_ stays as it is, so a pending tick or edit remains
    // valid.
    refresh(index);
    return true;
}

bool CListCtrl::SetItemData(int index, LPARAM data)
{
    if (!items_.valid(index))
        return false;
    // The data value is not shown, so the view needs no refresh.
    items_.at(index).data = data;
    return true;
}

LPARAM CListCtrl::GetItemData(int index) const { return items_.valid(index) ? items_.at(index).data : 0; }

bool CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    const UINT old = items_.state(index, ~0u);
    if (!items_.setState(index, state, mask))
        return false;
    // The model already holds the new state when the parent hears of it, so the parent can query
    // the list in its answer. A change to all items (index -1) sends no notification.
    if (index >= 0)
        notify(LVN_ITEMCHANGED, index, old, items_.state(index, ~0u));
    // The parent's answer may have shortened the list; refresh checks the index again.
    refresh(index);
    syncSelectionToView();
    return true;
}

int CListCtrl::GetSelectedCount() const
{
    int n = 0;
    for (int i = 0; i < items_.count(); ++i)
        n += (items_.at(i).state & LVIS_SELECTED) != 0;
    return n;
}

bool CListCtrl::SetCheck(int index, bool check)
{
    // State image 1 is an empty box and 2 a ticked one, kept from bit 12 up: 0x1000 and 0x2000.
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// An item that was never given a state image reads 0 and counts as unchecked.
bool CListCtrl::GetCheck(int index) const { return (items_.state(index, LVIS_STATEIMAGEMASK) >> 12) == 2; }

bool CListCtrl::SortItems(int (*compare)(LPARAM, LPARAM, LPARAM), LPARAM sortData)
{
    if (!compare)
        return false;
    items_.sort(compare, sortData);
    rebuild();
    return true;
}

// The second argument has no effect.
bool CListCtrl::EnsureVisible(int index, bool)
{
    if (!items_.valid(index))
        return false;
    if (view_ == LV_VIEW_DETAILS)
        treeOf(*this)->scrollToItem(treeOf(*this)->topLevelItem(index));
    else
        tilesOf(*this)->scrollToItem(tilesOf(*this)->item(index));
    return true;
}

bool CListCtrl::EditLabel(int index)
{
    if (!items_.valid(index))
        return false;
    // The parent may refuse the edit (a nonzero answer).
    NMLVDISPINFO info;
    info.hdr = {m_hWnd, GetDlgCtrlID(), LVN_BEGINLABELEDIT};
    info.item.iItem = index;
    info.item.text = items_.text(index, 0);
    if (CWnd* parent = GetParent())
        if (parent->deliver(WM_NOTIFY, GetDlgCtrlID(), LPARAM(&info.hdr), nullptr) != 0)
            return false;
    // Drops any text left from an earlier edit, so that it cannot be reported as the result of
    // this one.
    endedEdit_.reset();
    if (view_ == LV_VIEW_DETAILS) {
        QTreeWidget* tree = treeOf(*this);
        tree->editItem(tree->topLevelItem(index), 0);
    } else {
        tilesOf(*this)->editItem(tilesOf(*this)->item(index));
    }
    return true;
}

void CListCtrl::EndLabelEdit()
{
    // Both views are asked; the one without an open editor does nothing. The casts hold because
    // Create makes exactly these classes.
    if (auto* tree = static_cast<ListTree*>(treeOf(*this)))
        tree->endEdit();
    if (auto* tiles = static_cast<ListTiles*>(tilesOf(*this)))
        tiles->endEdit();
}

void CListCtrl::tellEndedEdit()
{
    // An edit whose rows were refilled meanwhile has lost its row.
    const std::optional<EndedEdit> ended = std::exchange(endedEdit_, std::nullopt);
    if (ended && ended->fills == fills_)
        AfxCallGuardedVoid(QStringLiteral("list label edit"), [&] { finishLabelEdit(ended->index, ended->text); });
}

void CListCtrl::finishLabelEdit(int index, const QString& text)
{
    // An edit that left the label as it was is not reported to the parent.
    if (!items_.valid(index) || text == items_.text(index, 0))
        return;
    NMLVDISPINFO info;
    info.hdr = {m_hWnd, GetDlgCtrlID(), LVN_ENDLABELEDIT};
    info.item.iItem = index;
    info.item.mask = 1; // LVIF_TEXT
    info.item.text = text;
    // Without a parent to ask, the new text is accepted.
    LRESULT accept = 1;
    const std::uint64_t fills = fills_;
    if (CWnd* parent = GetParent())
        accept = parent->deliver(WM_NOTIFY, GetDlgCtrlID(), LPARAM(&info.hdr), nullptr);
    // A parent that refilled the list in its answer has put the text in
    // place itself; the row at index may now be another.
    if (fills_ != fills)
        return;
    if (accept)
        items_.setText(index, 0, text);
    refresh(index); // a refused text goes back in the view
}

void CListCtrl::notify(UINT code, int index, UINT oldState, UINT newState)
{
    // onViewSelection calls this for each row, so this test is what limits the messages to rows
    // that really changed.
    if (oldState == newState)
        return;
    NMLISTVIEW info;
    info.hdr = {m_hWnd, GetDlgCtrlID(), code};
    info.iItem = index;
    info.uOldState = oldState;
    info.uNewState = newState;
    info.uChanged = 0x8; // LVIF_STATE
    if (CWnd* parent = GetParent())
        parent->deliver(WM_NOTIFY, GetDlgCtrlID(), LPARAM(&info.hdr), nullptr);
}

// Only the shown view holds items (SetView rebuilds), each made with its
// texts before it joins the view, the report rows in one insertion.
void CListCtrl::rebuild()
{
    // Marks all earlier row indexes as outdated: a queued tick or a stored edit with the old
    // number is dropped.
    ++fills_;
    // Clearing and filling the views raises selection and item signals; unmuted, they would be
    // taken for the user's and overwrite the states in items_.
    syncing_ = true;
    QTreeWidget* tree = treeOf(*this);
    QListWidget* tiles = tilesOf(*this);
    tree->clear();
    tiles->clear();
    if (view_ == LV_VIEW_DETAILS) {
        QList<QTreeWidgetItem*> rows;
        rows.reserve(items_.count());
        for (int i = 0; i < items_.count(); ++i) {
            auto* row = new QTreeWidgetItem;
            // Qt's items are not editable by default, and editItem would open no editor without
            // this flag.
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            fillRow(*row, i);
            rows.append(row);
        }
        tree->addTopLevelItems(rows);
    } else {
        for (int i = 0; i < items_.count(); ++i) {
            auto* tile = new QListWidgetItem;
            tile->setFlags(tile->flags() | Qt::ItemIsEditable);
            fillTile(*tile, i);
            tiles->addItem(tile);
        }
    }
    syncing_ = false;
    // The refill has lost the view's selection and caret, so they are set again from the model.
    // This comes after syncing_ is released, because the call sets and clears that flag itself.
    syncSelectionToView();
}

void CListCtrl::fillRow(QTreeWidgetItem& row, int index) const
{
    const ListItems::Item& item = items_.at(index);
    // At least one column is filled even without headings, so the label and the item's index are
    // always there. The index goes into each column because the delegate reads it from whichever
    // cell it paints.
    for (int c = 0; c < std::max<int>(1, int(headings_.size())); ++c) {
        row.setText(c, items_.text(index, c));
        row.setData(c, Qt::UserRole, index);
    }
    const UINT check = (item.state & LVIS_STATEIMAGEMASK) >> 12;
    // An item with a state image shows a box even without the checkbox style; with the style, an
    // item lacking an image shows an empty one.
    if (check || (extendedStyle_ & LVS_EX_CHECKBOXES))
        row.setCheckState(0, check == 2 ? Qt::Checked : Qt::Unchecked);
}

void CListCtrl::fillTile(QListWidgetItem& tile, int index) const
{
    // A tile shows the label and the first sub-item below it.
    QString text = items_.text(index, 0);
    // A label "A" with sub-item "B" becomes two lines; an empty sub-item adds no blank line.
    if (!items_.text(index, 1).isEmpty())
        text += u'\n' + items_.text(index, 1);
    tile.setText(text);
    tile.setData(Qt::UserRole, index);
    const UINT check = (items_.at(index).state & LVIS_STATEIMAGEMASK) >> 12;
    if (check || (extendedStyle_ & LVS_EX_CHECKBOXES))
        tile.setCheckState(check == 2 ? Qt::Checked : Qt::Unchecked);
}

void CListCtrl::refresh(int index)
{
    if (!items_.valid(index))
        return;
    // syncing_ is a plain flag, not a counter: a nested use would clear it too early, so the
    // methods that set it do not call one another while it is set.
    syncing_ = true;
    // The hidden view holds no items and gives null here, so only the shown one is written.
    if (QTreeWidgetItem* row = treeOf(*this)->topLevelItem(index))
        fillRow(*row, index);
    if (QListWidgetItem* tile = tilesOf(*this)->item(index))
        fillTile(*tile, index);
    syncing_ = false;
}

void CListCtrl::syncSelectionToView()
{
    QAbstractItemView* v = view();
    if (!v || !v->selectionModel())
        return;
    syncing_ = true;
    QItemSelectionModel* sel = v->selectionModel();
    const QAbstractItemModel* model = v->model();
    QItemSelection selection;
    // The range spans all columns because onViewSelection asks isRowSelected, which needs the
    // whole row: with 3 columns, cells 0 to 2 are selected.
    for (int i = 0; i < items_.count(); ++i)
        if (items_.at(i).state & LVIS_SELECTED)
            selection.select(model->index(i, 0), model->index(i, std::max(0, model->columnCount() - 1)));
    // Replaces the view's selection as a whole, so rows no longer selected in the model are
    // cleared as well.
    sel->select(selection, QItemSelectionModel::ClearAndSelect);
    // The caret moves without touching the selection.
    if (items_.valid(items_.caret()))
        sel->setCurrentIndex(model->index(items_.caret(), 0), QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void CListCtrl::onViewSelection()
{
    // While the list writes the view itself, the model is already right and must not be read back
    // from it.
    if (syncing_)
        return;
    QAbstractItemView* v = view();
    QItemSelectionModel* sel = v->selectionModel();
    // All rows are compared with the view, as the signals' details are not used: moving the
    // selection from row 2 to row 5 notifies for these two only. The count is read anew each turn,
    // since a parent's answer may change the list.
    for (int i = 0; i < items_.count(); ++i) {
        const UINT old = items_.state(i, ~0u);
        UINT state = sel->isRowSelected(i, QModelIndex()) ? UINT(LVIS_SELECTED) : 0;
        if (sel->currentIndex().isValid() && sel->currentIndex().row() == i)
            state |= LVIS_FOCUSED;
        // The mask leaves the check state untouched, and setState moves caret_ along with the
        // focus bit.
        items_.setState(i, state, LVIS_SELECTED | LVIS_FOCUSED);
        notify(LVN_ITEMCHANGED, i, old, items_.state(i, ~0u));
    }
}
