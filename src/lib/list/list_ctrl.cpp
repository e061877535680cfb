/*
 * Fills a list window from rows of text, fits its columns or tiles to the widest label, and
 * supplies item drawing, tool tips, the item cursor and the pen's right click. SetRows hands the
 * rows to fill, which replaces the items, measures them and stores the size found; Refit applies
 * that size to the view in use, and a resize of the viewport runs Refit again without a new fill.
 * OnCreate installs the two event filters that call back into the list. While a fill runs,
 * suppressPaint keeps the frame from being drawn.
 */
#include "lib/list/list_ctrl.h"

#include "afx/wnd/pointer.h"
#include "common/app/app_base.h"
#include "common/error/ladder.h"
#include "common/property/frame_settings.h"
#include "main/celvane_app.h"
#include "os/types/bgr24u.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\lib\\ListCtrl";

UiAppEx* uiApp() { return dynamic_cast<UiAppEx*>(AfxGetApp()); }

QWidget* viewport(const ListCtrl& list)
{
    QAbstractItemView* v = list.view();
    return v ? v->viewport() : nullptr;
}

// The one-pixel frame around the list: frameColor (red in the low byte)
// when it holds a colour other than black, else the style's frame colour.
class ListFrameWatch : public QObject {
public:
    ListFrameWatch(ListCtrl& list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events other than Paint go on to the frame. A Paint ends here with true, so QFrame does
        // not draw its own border over this one.
        if (event->type() != QEvent::Paint)
            return false;
        if (list_.suppressPaint)
            return true;
        auto* frame = static_cast<QWidget*>(watched);
        const SIMD::Bgr24u c(list_.frameColor);
        const QColor colour =
            c.value != 0 && c.isColor() ? QColor(c.red(), c.green(), c.blue()) : frame->palette().color(QPalette::Mid);
        QPainter painter(frame);
        painter.setPen(colour);
        painter.drawRect(frame->rect().adjusted(0, 0, -1, -1));
        return true;
    }

private:
    ListCtrl& list_;
};

// The cell tool tips and the item cursor over the viewports of both views.
class ListViewportWatch : public QObject {
public:
    ListViewportWatch(ListCtrl& list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* port = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize) {
            // Both viewports report resizes, but only the one of the view in use sets the widths.
            // The event still goes on to the view.
            if (port == viewport(list_))
                list_.Refit();
            return false;
        }
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString text = list_.ToolTipAt(help->pos());
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, port);
            return true;
        }
        if (event->type() == QEvent::MouseMove && list_.itemCursor) {
            if (list_.ItemCursorAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
                port->setCursor(*list_.itemCursor);
            else
                port->unsetCursor();
        }
        return false;
    }

private:
    ListCtrl& list_;
};
} // namespace

// Column 0 gets the kept width plus the check zone, but at least headerWidth0; the others share
// the rest equally. With keptWidth 80, a check zone of 20, headerWidth0 50, three columns, a
// client of 417 and a scroll bar of 17, column 0 is 100 and the others are (417 - 100 - 17) / 2 =
// 150 each. The scroll bar's width is set aside whether or not the bar shows.
std::vector<int> ListColumnWidths(int keptWidth, int checkZoneWidth, bool checkBoxes, int headerWidth0, int columns,
                                  int clientWidth, int vScrollWidth)
{
    int width = keptWidth + (checkBoxes ? checkZoneWidth : 0);
    if (columns > 0)
        width = std::max(width, headerWidth0);
    std::vector<int> widths{width & 0xFFFF};
    if (columns >= 2) {
        const int rest = (clientWidth - width - vScrollWidth) / (columns - 1);
        widths.insert(widths.end(), std::size_t(columns - 1), rest);
    }
    return widths;
}

// Widens the tile so that whole tiles fill a row. With a kept width of 60, a check zone of 20, a
// client of 317 and a scroll bar of 17, three tiles of 80 fit into 300, so each becomes 100 wide.
QSize ListTileSize(QSize kept, int checkZoneWidth, bool checkBoxes, int clientWidth, int vScrollWidth)
{
    int width = kept.width() + (checkBoxes ? checkZoneWidth : 0);
    if (width > 0) {
        const int available = clientWidth - vScrollWidth;
        const int perRow = available / width;
        // With no room for even one tile perRow is 0 or less; the tile then keeps its measured
        // width and nothing is divided by zero.
        if (perRow > 0)
            width = available / perRow;
    }
    return QSize(width, kept.height());
}

// The order of the tests is the precedence: disabled hides hot and selected, and hot hides the
// list's focus. A selected item under the pointer is HotSelected with or without focus.
ListItemState ListItemStateOf(bool disabled, bool hot, bool selected, bool listFocused)
{
    if (disabled)
        return ListItemState::Disabled;
    if (hot)
        return selected ? ListItemState::HotSelected : ListItemState::Hot;
    if (selected)
        return listFocused ? ListItemState::Selected : ListItemState::SelectedUnfocused;
    return ListItemState::None;
}

bool ThemedListItems()
{
    const auto& settings = Property::frameSettings();
    const int style = settings.windowStyle.get();
    return settings.highContrastScheme.get() == 0 && style != 0 && style != 1;
}

// The selected flag comes beside the state because Disabled does not tell whether the item is
// selected, and the plain looks fill a selected item even then. In the themed look the state alone
// decides.
void DrawListItemState(QPainter& painter, const QRect& rect, ListItemState state, bool selected, const QWidget* w)
{
    if (state == ListItemState::None)
        return;
    const QPalette& pal = w->palette();
    if (!ThemedListItems()) {
        // The plain looks keep their colours in every state of the window.
        if (selected)
            painter.fillRect(rect, pal.color(QPalette::Active, QPalette::Highlight));
        painter.save();
        painter.setPen(pal.color(QPalette::Active, QPalette::Text));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
        return;
    }
    QStyleOptionViewItem option;
    // initFrom also copies the widget's own state; the switch below replaces option.state whole,
    // so the widget's focus or hover does not show on the item.
    option.initFrom(w);
    option.rect = rect;
    option.showDecorationSelected = true;
    switch (state) {
    case ListItemState::None: break;
    case ListItemState::Hot:
        option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver;
        break;
    case ListItemState::HotSelected:
        option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver | QStyle::State_Selected;
        break;
    case ListItemState::Selected:
        option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected | QStyle::State_HasFocus;
        break;
    case ListItemState::SelectedUnfocused: option.state = QStyle::State_Enabled | QStyle::State_Selected; break;
    case ListItemState::Disabled: option.state = QStyle::State_None; break;
    }
    w->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, w);
}

// Qt sets WA_KeyboardFocusChange on the top-level window when the focus is moved with the
// keyboard, so a window used only with the mouse shows no focus frame.
bool ListShowsFocusFrame(const QWidget* view)
{
    return view && view->hasFocus() && view->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawListFocusFrame(QPainter& painter, const QRect& rect, const QPalette& pal)
{
    // Leaves one pixel free on each side: a 20 by 20 rectangle at 0,0 becomes 17 wide starting at
    // 1, and drawRect puts its right line on pixel 18.
    const QRect frame = rect.adjusted(1, 1, -2, -2);
    if (frame.width() < 1 || frame.height() < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(pal.color(QPalette::Active, QPalette::Base), 0));
    painter.drawRect(frame);
    QPen dots(pal.color(QPalette::Active, QPalette::Text), 0);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(frame);
    painter.restore();
}

QColor ListItemTextColor(ListItemState state, bool selected, const QPalette& pal)
{
    // Only the plain looks use the selected flag. Below, the state decides, so a selected item in
    // a disabled list gets the disabled text colour.
    if (!ThemedListItems())
        return pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    switch (state) {
    case ListItemState::Selected:
    case ListItemState::HotSelected: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case ListItemState::SelectedUnfocused: return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case ListItemState::Disabled: return pal.color(QPalette::Disabled, QPalette::Text);
    case ListItemState::None:
    case ListItemState::Hot: break;
    }
    return pal.color(QPalette::Active, QPalette::Text);
}

// Scales 10 by the icon size over 16 and rounds to the nearest whole number: 16 gives 10, 20 gives
// 12.5 and so 13, 24 gives 15.
ListCtrl::ListCtrl() : spacing(int(10 * iconSizes[0] / 16.0 + 0.5)) {}

ListCtrl::~ListCtrl() = default;

int ListCtrl::OnCreate(CREATESTRUCT* cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    if (auto* frame = qobject_cast<QFrame*>(widget())) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        frame->installEventFilter(new ListFrameWatch(*this, frame));
    }
    auto* watch = new ListViewportWatch(*this, widget());
    for (QAbstractItemView* v : widget()->findChildren<QAbstractItemView*>()) {
        v->viewport()->setMouseTracking(true);
        v->viewport()->installEventFilter(watch);
        // Scrolling by the bars hands the keyboard to the list's parent.
        for (QScrollBar* bar : {v->verticalScrollBar(), v->horizontalScrollBar()})
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this] {
                // The parent is looked up at the time of the scroll, not at creation.
                // actionTriggered comes from actions on the bar and not from setValue, so
                // restoring the scroll position in fill does not move the focus.
                CWnd* parent = GetParent();
                QWidget* target = parent ? parent->widget() : nullptr;
                if (target && !target->hasFocus())
                    target->setFocus(Qt::OtherFocusReason);
            });
    }
    return 0;
}

QString ListCtrl::ToolTipAt(QPoint point) const
{
    const QAbstractItemView* v = view();
    const QModelIndex index = v ? v->indexAt(point) : QModelIndex();
    if (!index.isValid())
        return QString();
    return GetView() == LV_VIEW_DETAILS ? GetItemText(index.row(), index.column()) : GetItemText(index.row(), 0);
}

bool ListCtrl::ItemCursorAt(QPoint point) const
{
    const QAbstractItemView* v = view();
    const QModelIndex index = v ? v->indexAt(point) : QModelIndex();
    if (!index.isValid())
        return false;
    // The distance is taken from the left edge of column 0, whichever column the point is in. With
    // checkZoneWidth 20 and an item starting at 4, x 23 is still on the check zone and x 24 gets
    // the cursor.
    const QRect item = v->visualRect(index.siblingAtColumn(0));
    return point.x() - item.left() >= checkZoneWidth;
}

int ListCtrl::clientWidth() const
{
    const QWidget* port = viewport(*this);
    return port ? port->width() : 0;
}

void ListCtrl::SetRows(const std::vector<ListRow>& rows, bool keepSelection)
{
    if (GetSafeHwnd() == nullHwnd)
        return;
    if (rows.empty()) {
        DeleteAllItems();
        return;
    }
    fill(rows, keepSelection);
    if (firstFill) {
        // The first fill measures the check zone; the second lays the
        // columns out with it.
        firstFill = false;
        fill(rows, keepSelection);
    }
}

void ListCtrl::fill(const std::vector<ListRow>& rows, bool keepSelection)
{
    filling = true;
    suppressPaint = true;
    widget()->setUpdatesEnabled(false);
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        QAbstractItemView* v = view();
        // The scroll position and, with keepSelection, the selected labels must be read before
        // ReplaceItems discards the old items.
        const int scroll = v->verticalScrollBar()->value();
        std::set<QString> selected;
        if (keepSelection)
            for (const QString& text : GetSelectedTexts())
                selected.insert(text);
        const bool checkBoxes = GetExtendedStyle() & LVS_EX_CHECKBOXES;
        const QFontMetrics metrics(v->font());
        // The cache is keyed by text alone, so widths measured in another font have to go before
        // textWidth is asked.
        if (widthFont_ != v->font()) {
            widthFont_ = v->font();
            widths_.clear();
        }
        QSize kept;
        ListItems items;
        for (const ListRow& row : rows) {
            // With check boxes, shown rows are listed whether checked or not; without them, only
            // the checked ones. A row without texts has no label and is left out.
            if (!row.shown || !(checkBoxes || row.checked) || row.texts.empty())
                continue;
            const QSize size(textWidth(metrics, row.texts[0]), metrics.height());
            if (size.height() == 0)
                continue;
            kept = kept.expandedTo(size + QSize(4, 4));
            const int at = items.insert(items.count(), row.texts[0]);
            ListItems::Item& item = items.at(at);
            // Old and new items are matched by label, so if one of two rows with the same label
            // was selected, both are afterwards.
            if (keepSelection && selected.count(row.texts[0]))
                item.state |= LVIS_SELECTED;
            if (checkBoxes)
                item.state |= INDEXTOSTATEIMAGEMASK(row.checked ? 2 : 1);
            item.data = LPARAM(row.itemData);
            for (std::size_t c = 1; c < row.texts.size(); ++c)
                items.setText(at, int(c), row.texts[c]);
        }
        ReplaceItems(std::move(items));
        v->verticalScrollBar()->setValue(scroll);
        if (vScrollWidth == 0)
            vScrollWidth = v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
        if (checkBoxes) {
            // Measured once and then kept. It has to follow ReplaceItems, because the label of
            // item 0 serves as the sample text.
            if (checkZoneWidth == 0 && GetItemCount() > 0) {
                // From the item's left to its label: the check indicator.
                QStyleOptionViewItem option;
                option.initFrom(v);
                option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
                option.rect = QRect(0, 0, 400, kept.height());
                option.text = GetItemText(0, 0);
                checkZoneWidth = v->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, v).left();
            }
            const int checkHeight = v->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, v);
            kept.setHeight(std::max(kept.height(), checkHeight + 4));
        }
        // If no row was listed, kept still has its initial width of -1, and the size stored by an
        // earlier fill stays in force.
        if (kept.width() > 0) {
            fitKept_ = kept;
            fitCheckBoxes_ = checkBoxes;
            Refit();
        }
    });
    widget()->setUpdatesEnabled(true);
    suppressPaint = false;
    widget()->update();
    filling = false;
}

int ListCtrl::textWidth(const QFontMetrics& metrics, const QString& text)
{
    // Bounded, so lists of ever new names do not grow it without end.
    constexpr qsizetype widthCacheLimit = 1 << 16;
    if (const auto found = widths_.constFind(text); found != widths_.constEnd())
        return found.value();
    if (widths_.size() >= widthCacheLimit)
        widths_.clear();
    const int width = metrics.horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

void ListCtrl::Refit()
{
    // Works from the size stored by the last fill, so a resize needs no rows. Until a valid size
    // is stored, nothing happens.
    if (!fitKept_.isValid() || GetSafeHwnd() == nullHwnd)
        return;
    if (GetView() == LV_VIEW_DETAILS || GetView() == LV_VIEW_LIST)
        FitColumnWidths(fitKept_, fitCheckBoxes_);
    else if (GetView() == LV_VIEW_TILE)
        UpdateTileInfo(fitKept_, fitCheckBoxes_);
}

void ListCtrl::FitColumnWidths(QSize kept, bool checkBoxes)
{
    const int columns = GetColumnCount();
    // In the details view the present width of column 0 is a lower bound, so a column dragged
    // wider keeps its width; elsewhere -1 leaves the measured width to decide.
    const int header0 = GetView() == LV_VIEW_DETAILS && columns > 0 ? GetColumnWidth(0) : -1;
    const std::vector<int> widths =
        ListColumnWidths(kept.width(), checkZoneWidth, checkBoxes, header0, columns, clientWidth(), vScrollWidth);
    // A list view may have no columns at all; the bound of at least 1 still lets its single width
    // be set.
    for (int c = 0; c < int(widths.size()) && c < std::max(columns, 1); ++c)
        SetColumnWidth(c, widths[std::size_t(c)]);
}

void ListCtrl::UpdateTileInfo(QSize kept, bool checkBoxes)
{
    SetTileSize(ListTileSize(kept, checkZoneWidth, checkBoxes, clientWidth(), vScrollWidth));
}

// AddNoPenRight and RemoveNoPenRight work by window handle, so before the window exists only
// owner_ is stored. A null owner takes the entry back and leaves OnContextMenu without effect.
void ListCtrl::SetOwner(CWnd* owner)
{
    if (UiAppEx* app = uiApp(); app && GetSafeHwnd() != nullHwnd) {
        if (owner)
            app->AddNoPenRight(GetSafeHwnd());
        else
            app->RemoveNoPenRight(GetSafeHwnd());
    }
    owner_ = owner;
}

std::vector<std::int32_t> ListCtrl::GetSelectedItemData() const
{
    std::vector<std::int32_t> data;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        data.push_back(std::int32_t(GetItemData(i)));
    return data;
}

std::set<std::int32_t> ListCtrl::CollectSelectedItemData() const
{
    const std::vector<std::int32_t> data = GetSelectedItemData();
    return {data.begin(), data.end()};
}

std::map<std::int32_t, UINT> ListCtrl::GetItemsByState(UINT mask) const
{
    std::map<std::int32_t, UINT> states;
    for (int i = 0; i < GetItemCount(); ++i)
        if (const UINT state = GetItemState(i, mask))
            states.emplace(std::int32_t(GetItemData(i)), state);
    return states;
}

std::vector<QString> ListCtrl::GetSelectedTexts() const
{
    std::vector<QString> texts;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        texts.push_back(GetItemText(i, 0));
    return texts;
}

// Adds to the selection without clearing it. Items with negative data are passed over even when
// their text matches.
void ListCtrl::SelectByTexts(const std::vector<QString>& texts)
{
    const std::set<QString> wanted(texts.begin(), texts.end());
    for (int i = 0; i < GetItemCount(); ++i)
        if (std::int32_t(GetItemData(i)) >= 0 && wanted.count(GetItemText(i, 0)))
            SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void ListCtrl::SelectAll()
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (!GetItemState(i, LVIS_SELECTED))
            SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

// Deletes in the order given, and each deletion moves the later items up by one, so callers must
// pass the highest index first: {5, 2} removes items 5 and 2, while {2, 5} would remove 2 and the
// former 6. The vector comes back empty.
void ListCtrl::DeleteItems(std::vector<int>& indices)
{
    for (int index : indices)
        DeleteItem(index);
    indices.clear();
}

void ListCtrl::OnContextMenu(CWnd*, CPoint point)
{
    penRightPending = false;
    if (!owner_)
        return;
    // Posted: the owner's menu opens after this input event has ended.
    const HWND ownerHandle = owner_->GetSafeHwnd();
    const HWND self = GetSafeHwnd();
    // Captures handles instead of pointers and looks the owner up again when the timer fires, so a
    // null result opens no menu. With the widget as context, the call is dropped if the widget is
    // destroyed first.
    QTimer::singleShot(0, widget(), [ownerHandle, self, point] {
        CWnd* owner = CWnd::FromHandle(ownerHandle);
        if (owner)
            owner->OnContextMenu(CWnd::FromHandle(self), point);
    });
}

bool ListCtrl::OnPointerDown(UINT pointerId)
{
    POINTER_PEN_INFO info;
    if (!GetPointerPenInfo(pointerId, &info) || !(info.penFlags & PEN_FLAG_BARREL))
        return false;
    penRightPending = true;
    QAbstractItemView* v = view();
    const QPoint at = v->viewport()->mapFrom(widget(), QPoint(info.ptPixelLocation.x, info.ptPixelLocation.y));
    const QModelIndex index = v->indexAt(at);
    // A press on a selected item keeps the whole selection for the menu; on an unselected item it
    // makes that item the only selected one. A press beside the items leaves the selection alone.
    if (index.isValid() && !GetItemState(index.row(), LVIS_SELECTED)) {
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != index.row() && GetItemState(i, LVIS_SELECTED))
                SetItemState(i, 0, LVIS_SELECTED);
        SetItemState(index.row(), LVIS_SELECTED, LVIS_SELECTED);
    }
    return true;
}

bool ListCtrl::OnPointerUp(UINT pointerId)
{
    // Only a press that OnPointerDown accepted opens the menu here; OnContextMenu then clears
    // penRightPending.
    if (!penRightPending)
        return false;
    POINTER_PEN_INFO info;
    GetPointerPenInfo(pointerId, &info);
    OnContextMenu(this, info.ptScreenLocation);
    return true;
}

void ListCtrl::OnDestroy()
{
    // The entry made by SetOwner is taken back before the base class handles the destruction,
    // while the handle can still be read.
    if (owner_)
        if (UiAppEx* app = uiApp())
            app->RemoveNoPenRight(GetSafeHwnd());
    CListCtrl::OnDestroy();
}

} // namespace Kestrova
