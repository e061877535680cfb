/*
 * Wraps Qt widgets as dialog controls that talk to their parent window in Windows messages. A make
 * function builds the widget, puts it under the parent's widget, registers it through CreateEx and
 * connects Qt signals to WM_COMMAND or scroll messages. The wrappers' methods then work on the
 * widget, cast back to its Qt type, and use Windows conventions such as CB_ERR and LB_ERR for bad
 * indexes. makeControl at the end picks the wrapper and its options from a template's kind and
 * style bits. Tabbed list rows and slider selections are drawn by helper objects that belong to
 * the Qt widget.
 */
#include "afx/dlg/controls.h"
#include "afx/dlg/dialog.h"

#include "afx/bar/status_bar.h"
#include "afx/dlg/list_ctrl.h"
#include "afx/dlg/tab_ctrl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Dynamic property on a parent's widget that holds the QButtonGroup which newly made radios join.
constexpr const char* radioGroupProperty = "afxRadioGroup";

// Sends WM_COMMAND with the code in the high word, the control's id in the low word and its handle
// in lParam: code 5 from id 1000 gives 0x000503E8. The mask keeps a negative id such as -1 from
// spilling into the code, as it becomes 0xFFFF. A control without a parent notifies nobody.
void notifyParent(CWnd* self, UINT code)
{
    if (CWnd* parent = self->GetParent())
        parent->deliver(WM_COMMAND, WPARAM((code << 16) | (self->GetDlgCtrlID() & 0xFFFF)), LPARAM(self->m_hWnd),
                        nullptr);
}

// Shared construction step of the make functions. The widget goes under the parent's widget before
// CreateEx sees it; with no parent, or a parent that has no widget, it stays a top-level widget.
template <typename Control, typename Widget>
std::unique_ptr<Control> created(Widget* widget, CWnd* parent, UINT id)
{
    auto control = std::make_unique<Control>();
    if (parent && parent->widget())
        widget->setParent(parent->widget());
    control->CreateEx(widget, parent, id);
    return control;
}

} // namespace

std::unique_ptr<CButton> CButton::make(Style style, const QString& text, CWnd* parent, UINT id)
{
    QAbstractButton* button = nullptr;
    switch (style) {
    case Style::Check: button = new QCheckBox(text); break;
    case Style::Radio: button = new QRadioButton(text); break;
    default: {
        auto* push = new QPushButton(text);
        // In a QDialog, Qt would let an auto-default button take the Enter key as soon as it has
        // the focus. Here only the DefaultPush style answers Enter as the default.
        push->setAutoDefault(false);
        push->setDefault(style == Style::DefaultPush);
        button = push;
        break;
    }
    }
    if (auto* radio = qobject_cast<QRadioButton*>(button)) {
        // Radios are exclusive within their group of the parent, not over
        // the whole parent as Qt would have them.
        radio->setAutoExclusive(false);
        // Without a parent widget there is nowhere to keep a group, so such a radio stays
        // independent of others.
        if (parent && parent->widget()) {
            QWidget* host = parent->widget();
            // The first radio of a parent finds no group and starts one; later radios find it in
            // the property and join it.
            auto* group = qobject_cast<QButtonGroup*>(host->property(radioGroupProperty).value<QObject*>());
            if (!group)
                group = CButton::StartRadioGroup(parent);
            group->addButton(radio);
        }
    }
    auto control = created<CButton>(button, parent, id);
    control->style_ = style;
    CButton* self = control.get();
    // clicked comes from a click, not from setChecked, so SetCheck does not notify the parent. The
    // button is the connection's context, which ends the connection with the button, while the
    // wrapper is captured as a plain pointer and has to live as long as clicks can arrive.
    QObject::connect(button, &QAbstractButton::clicked, button, [self] { notifyParent(self, BN_CLICKED); });
    return control;
}

// Replaces the parent's current radio group, so only radios made after this call join the new one.
// Earlier groups keep their buttons and go on working, since the parent's widget owns them.
// Returns null when there is no widget to hold the group.
QButtonGroup* CButton::StartRadioGroup(CWnd* parent)
{
    if (!parent || !parent->widget())
        return nullptr;
    auto* group = new QButtonGroup(parent->widget());
    group->setExclusive(true);
    parent->widget()->setProperty(radioGroupProperty, QVariant::fromValue<QObject*>(group));
    return group;
}

QAbstractButton* CButton::button() const { return qobject_cast<QAbstractButton*>(widget()); }

int CButton::GetCheck() const
{
    // Only check boxes have a third state, so they are asked first; radios and push buttons report
    // checked or unchecked. A wrapper whose widget is no button at all reads as unchecked.
    if (auto* check = qobject_cast<QCheckBox*>(widget()))
        return check->checkState() == Qt::Checked            ? BST_CHECKED
               : check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                             : BST_UNCHECKED;
    return button() && button()->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
    if (auto* box = qobject_cast<QCheckBox*>(widget())) {
        // Asking for the indeterminate state makes the box tristate, and a box that is tristate
        // stays so: a later SetCheck(BST_CHECKED) does not take the third state away from the
        // user.
        box->setTristate(check == BST_INDETERMINATE || box->isTristate());
        box->setCheckState(check == BST_CHECKED         ? Qt::Checked
                           : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    } else if (QAbstractButton* b = button()) {
        // A radio can be cleared as well: a group may have none checked.
        QButtonGroup* group = b->group();
        // An exclusive QButtonGroup refuses to uncheck its checked button. Exclusivity is
        // therefore lifted for the one call and restored at once, which leaves the group with
        // nothing checked.
        if (group && check != BST_CHECKED && b->isChecked()) {
            group->setExclusive(false);
            b->setChecked(false);
            group->setExclusive(true);
        } else if (!group && b->autoExclusive() && check != BST_CHECKED) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        } else {
            b->setChecked(check == BST_CHECKED);
        }
    }
}

namespace {

// Tells an edit's parent when the edit gains or loses the keyboard focus.
// The edit is found by its handle, so a focus change while the window is
// torn down reaches nobody.
class EditFocusFilter : public QObject {
public:
    EditFocusFilter(QObject* parent, HWND edit) : QObject(parent), edit_(edit) {}

protected:
    // The filter runs before the edit handles the event, so the parent hears of the change first.
    // The event is passed on afterwards, because the edit still needs it for its cursor and
    // selection.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn || type == QEvent::FocusOut)
            if (CWnd* edit = CWnd::FromHandle(edit_); edit && edit->widget() == watched)
                notifyParent(edit, type == QEvent::FocusIn ? EN_SETFOCUS : EN_KILLFOCUS);
        return QObject::eventFilter(watched, event);
    }

private:
    HWND edit_;
};

} // namespace

std::unique_ptr<CEdit> CEdit::make(const QString& text, CWnd* parent, UINT id)
{
    auto* edit = new QLineEdit(text);
    auto control = created<CEdit>(edit, parent, id);
    CEdit* self = control.get();
    // textEdited reports the user's typing but not setText, so text set from code sends no
    // EN_CHANGE. Code that wants the parent to know has to send it itself, as
    // CSpinButtonCtrl::step does.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [self] { notifyParent(self, EN_CHANGE); });
    // Installed only after creation, because the filter needs the control's handle. It is a child
    // of the edit and goes with it.
    edit->installEventFilter(new EditFocusFilter(edit, self->GetSafeHwnd()));
    return control;
}

std::unique_ptr<CMultiLineEdit> CMultiLineEdit::make(const QString& text, CWnd* parent, UINT id)
{
    auto* edit = new QPlainTextEdit(text);
    auto control = created<CMultiLineEdit>(edit, parent, id);
    CMultiLineEdit* self = control.get();
    // Unlike the single-line edit's signal, textChanged also fires when code changes the text, so
    // a handler that writes to this edit can be entered again. The initial text sends nothing, as
    // it is set before the connection exists.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [self] { notifyParent(self, EN_CHANGE); });
    return control;
}

QPlainTextEdit* CMultiLineEdit::edit() const { return qobject_cast<QPlainTextEdit*>(widget()); }

QLineEdit* CEdit::edit() const { return qobject_cast<QLineEdit*>(widget()); }
// A limit of 0 or less restores 32767, QLineEdit's own default. Qt cuts a text that is already
// longer than the new limit.
void CEdit::SetLimitText(int limit) { edit()->setMaxLength(limit > 0 ? limit : 32767); }
// The pair 0, -1 means the whole text. Otherwise end is exclusive and Qt wants a length: SetSel(2,
// 5) selects 3 characters from index 2.
void CEdit::SetSel(int start, int end)
{
    if (start == 0 && end == -1)
        edit()->selectAll();
    else
        edit()->setSelection(start, end - start);
}
void CEdit::SetReadOnly(bool readOnly) { edit()->setReadOnly(readOnly); }

void CEdit::ShowBalloonTip(const QString& title, const QString& text, int icon)
{
    // The last tip and the number of tips are kept in the control, apart from the tooltip on
    // screen, which disappears by itself.
    balloon_ = {title, text, icon};
    ++balloons_;
    static const char* const marks[] = {"", "\u2139 ", "\u26A0 ", "\u26D4 "};
    // Clamping keeps the index inside the four marks: -1 shows no mark, and 7 shows the last one.
    const QString mark = QString::fromUtf8(marks[std::clamp(icon, 0, 3)]);
    // Title and text are escaped so that a "<" in them shows as a character. Line breaks are
    // replaced after the escaping, as the inserted <br> would otherwise be escaped too. The single
    // arg call fills all three places in one pass, so a "%2" inside the title is not expanded.
    const QString html =
        QStringLiteral("<b>%1%2</b><br>%3")
            .arg(mark, title.toHtmlEscaped(), text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    QToolTip::showText(edit()->mapToGlobal(QPoint(edit()->width() / 2, edit()->height())), html, edit());
}

std::unique_ptr<CStatic> CStatic::make(const QString& text, CWnd* parent, UINT id)
{
    return created<CStatic>(new QLabel(text), parent, id);
}

QLabel* CStatic::label() const { return qobject_cast<QLabel*>(widget()); }

std::unique_ptr<CComboBox> CComboBox::make(CWnd* parent, UINT id, bool editable)
{
    auto* combo = new QComboBox;
    combo->setEditable(editable);
    auto control = std::make_unique<CComboBox>();
    control->Create(combo, parent, id);
    return control;
}

// Also serves a combo box built elsewhere; make is only a new QComboBox passed through here. The
// signal is connected only once CreateEx has succeeded.
bool CComboBox::Create(QComboBox* combo, CWnd* parent, UINT id)
{
    if (parent && parent->widget())
        combo->setParent(parent->widget());
    if (!CreateEx(combo, parent, id))
        return false;
    // activated reports a choice by the user, also when the same item is chosen again. Selecting
    // through SetCurSel sends no CBN_SELCHANGE.
    QObject::connect(combo, &QComboBox::activated, combo, [this] { notifyParent(this, CBN_SELCHANGE); });
    return true;
}

QComboBox* CComboBox::combo() const { return qobject_cast<QComboBox*>(widget()); }
// In a sorted box the place is searched from the end upwards and stops behind the first row that
// is not greater. Adding "b" to "a", "B", "c" passes "c", stops at the equal "B" and returns 2.
// This relies on the rows being in order already, and InsertString does not look after that.
int CComboBox::AddString(const QString& text)
{
    int at = combo()->count();
    if (sorted_)
        while (at > 0 && QString::compare(text, combo()->itemText(at - 1), Qt::CaseInsensitive) < 0)
            --at;
    combo()->insertItem(at, text);
    return at;
}
int CComboBox::InsertString(int index, const QString& text)
{
    // -1 appends, and an index equal to the count is valid and appends as well.
    if (index < -1 || index > combo()->count())
        return CB_ERR;
    const int at = index < 0 ? combo()->count() : index;
    combo()->insertItem(at, text);
    return at;
}
// Returns the number of items left, not the index that was removed.
int CComboBox::DeleteString(int index)
{
    if (index < 0 || index >= combo()->count())
        return CB_ERR;
    combo()->removeItem(index);
    return combo()->count();
}
// Searches from the item after start, wraps round and looks at start itself last. With 4 items and
// start 1 the order is 2, 3, 0, 1. A start outside the list begins at item 0. With an empty box
// the loop does not run, so there is no remainder by zero.
int CComboBox::FindStringExact(int start, const QString& text) const
{
    const int count = combo()->count();
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (QString::compare(combo()->itemText(i), text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}
int CComboBox::GetLBText(int index, QString& text) const
{
    if (index < 0 || index >= combo()->count()) {
        // The caller's string is emptied on failure, so no earlier text is mistaken for the
        // item's. On success the result is the length in UTF-16 units.
        text.clear();
        return CB_ERR;
    }
    text = combo()->itemText(index);
    return int(text.size());
}
int CComboBox::GetCount() const { return combo()->count(); }
int CComboBox::GetCurSel() const { return combo()->currentIndex() < 0 ? CB_ERR : combo()->currentIndex(); }
int CComboBox::SetCurSel(int index)
{
    if (index < 0 || index >= combo()->count()) {
        // An index out of range, -1 included, clears the selection and still answers CB_ERR. A
        // caller that clears on purpose must not take that answer for a failure.
        combo()->setCurrentIndex(-1);
        return CB_ERR;
    }
    combo()->setCurrentIndex(index);
    return index;
}
void CComboBox::SetItemData(int index, std::uintptr_t data)
{
    combo()->setItemData(index, QVariant::fromValue(quint64(data)));
}
// An item that never had data, or an index out of range, reads as 0, the same as a stored 0.
std::uintptr_t CComboBox::GetItemData(int index) const
{
    return std::uintptr_t(combo()->itemData(index).toULongLong());
}
void CComboBox::ResetContent() { combo()->clear(); }

std::unique_ptr<CListBox> CListBox::make(CWnd* parent, UINT id, UINT style)
{
    auto* list = new QListWidget;
    // Rows of one height, as a list box has them: the layout measures one
    // row, not every text.
    list->setUniformItemSizes(true);
    // The flags are tested in order of precedence: no selection beats extended, and extended beats
    // multiple. With none of them the list keeps Qt's single selection.
    if (style & LBS_NOSEL)
        list->setSelectionMode(QAbstractItemView::NoSelection);
    else if (style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    auto control = created<CListBox>(list, parent, id);
    control->sorted_ = (style & LBS_SORT) != 0;
    CListBox* self = control.get();
    // This signal also fires when code changes the selection, so SetSel and SelItemRange can reach
    // the parent as LBN_SELCHANGE too. Handlers that select rows themselves must cope with being
    // called again.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [self] { notifyParent(self, LBN_SELCHANGE); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [self] { notifyParent(self, LBN_DBLCLK); });
    return control;
}

QListWidget* CListBox::list() const { return qobject_cast<QListWidget*>(widget()); }
// The one order for sorted rows, ignoring case. AddString's search holds only while existing rows
// follow this same order.
int CListBox::CompareRows(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }
int CListBox::AddString(const QString& text)
{
    int at = list()->count();
    if (sorted_) {
        // Binary search for the place after every row that does not sort
        // after text, so equal texts keep the order they came in.
        int low = 0;
        // The place sought always lies between low and at. With rows "a", "B", "c" and the text
        // "b", mid 1 compares equal and moves low to 2, then mid 2 is greater and moves at to 2,
        // so "b" goes in behind "B".
        while (low < at) {
            const int mid = (low + at) / 2;
            if (CompareRows(text, list()->item(mid)->text()) < 0)
                at = mid;
            else
                low = mid + 1;
        }
    }
    list()->insertItem(at, text);
    return at;
}
// Puts the row exactly where asked, even in a sorted box; -1 appends. A row out of order makes
// later sorted AddString calls land in unexpected places.
int CListBox::InsertString(int index, const QString& text)
{
    if (index < -1 || index > list()->count())
        return LB_ERR;
    const int at = index < 0 ? list()->count() : index;
    list()->insertItem(at, text);
    return at;
}
int CListBox::GetCount() const { return list()->count(); }
// This is the current row. In the modes with several selections it can be a row that is not
// selected; GetSel tells the selection.
int CListBox::GetCurSel() const { return list()->currentRow() < 0 ? LB_ERR : list()->currentRow(); }
int CListBox::SetCurSel(int index)
{
    list()->setCurrentRow(index >= 0 && index < list()->count() ? index : -1);
    return index >= 0 && index < list()->count() ? index : LB_ERR;
}
namespace {
bool severalSelections(const QListWidget* list)
{
    const auto mode = list->selectionMode();
    return mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection;
}
} // namespace
// Counting applies only to boxes that allow several selected rows; the others answer LB_ERR
// instead of 0 or 1.
int CListBox::GetSelCount() const
{
    if (!severalSelections(list()))
        return LB_ERR;
    int count = 0;
    for (int i = 0; i < list()->count(); ++i)
        count += list()->item(i)->isSelected() ? 1 : 0;
    return count;
}
// Fills the caller's array with selected rows in ascending order and stops at maxItems, so the
// array needs room for that many. The result is the number written, which can be less than the
// number selected.
int CListBox::GetSelItems(int maxItems, int* items) const
{
    int found = 0;
    for (int i = 0; i < list()->count() && found < maxItems; ++i)
        if (list()->item(i)->isSelected())
            items[found++] = i;
    return found;
}
int CListBox::GetSel(int index) const
{
    const QListWidgetItem* row = list()->item(index);
    // Qt returns no item for an index out of range, which gives LB_ERR; 0 and 1 are left for the
    // row's state.
    return row ? (row->isSelected() ? 1 : 0) : LB_ERR;
}
int CListBox::SetSel(int index, bool select)
{
    // -1 stands for every row. An empty box simply has nothing to change and still succeeds.
    if (index == -1) {
        for (int i = 0; i < list()->count(); ++i)
            list()->item(i)->setSelected(select);
        return 0;
    }
    QListWidgetItem* row = list()->item(index);
    if (!row)
        return LB_ERR;
    row->setSelected(select);
    return 0;
}
// Both ends are included and may come in either order: SelItemRange(true, 4, 2) selects rows 2, 3
// and 4. The range is checked before the first change, so a bad one leaves the selection as it
// was.
int CListBox::SelItemRange(bool select, int first, int last)
{
    if (first > last)
        std::swap(first, last);
    if (first < 0 || last >= list()->count())
        return LB_ERR;
    for (int i = first; i <= last; ++i)
        list()->item(i)->setSelected(select);
    return 0;
}
int CListBox::GetCaretIndex() const { return list()->currentRow() < 0 ? LB_ERR : list()->currentRow(); }
int CListBox::SetCaretIndex(int index, bool scroll)
{
    QListWidgetItem* row = list()->item(index);
    if (!row)
        return LB_ERR;
    // NoUpdate moves the current row and leaves the selection alone. Setting the current row
    // through the list widget would normally change the selection as well.
    list()->selectionModel()->setCurrentIndex(list()->model()->index(index, 0), QItemSelectionModel::NoUpdate);
    if (scroll)
        list()->scrollToItem(row);
    return 0;
}
int CListBox::GetTopIndex() const
{
    // The row under a point just inside the viewport is the first visible one. An empty box has
    // none there and answers 0.
    const QModelIndex top = list()->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}
int CListBox::SetTopIndex(int index)
{
    QListWidgetItem* row = list()->item(index);
    if (!row)
        return LB_ERR;
    list()->scrollToItem(row, QAbstractItemView::PositionAtTop);
    return 0;
}
void CListBox::SetItemData(int index, std::uintptr_t data)
{
    // Data goes into the row's UserRole, so it moves and disappears with the row. A bad index is
    // ignored here and reads as 0 in GetItemData.
    if (QListWidgetItem* row = list()->item(index))
        row->setData(Qt::UserRole, QVariant::fromValue(quintptr(data)));
}
std::uintptr_t CListBox::GetItemData(int index) const
{
    const QListWidgetItem* row = list()->item(index);
    return row ? std::uintptr_t(row->data(Qt::UserRole).value<quintptr>()) : 0;
}
int CListBox::DeleteString(int index)
{
    if (index < 0 || index >= list()->count())
        return LB_ERR;
    // takeItem hands the row over to the caller, so it has to be deleted here or it would leak.
    delete list()->takeItem(index);
    return list()->count();
}
void CListBox::ResetContent() { list()->clear(); }

namespace {

// Horizontal base unit of the font, which both the tab stops and the default tab distance are
// measured in.
int averageCharWidth(const QFont& font) { return DialogUnits::of(font).baseX; }

// Draws a list box row with its tabs at the box's stops. The row keeps the
// style's background and selection; its text is clipped, not elided, as a
// list box clips it.
class TabbedRowDelegate : public QStyledItemDelegate {
public:
    // The box is held by reference and asked for its stops at each painting, so new stops need no
    // new delegate. The box has to exist as long as its rows are painted.
    TabbedRowDelegate(const CListBox& box, QObject* parent) : QStyledItemDelegate(parent), box_(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QString text = row.text;
        // With the text taken out, the style draws only background, selection and focus. Otherwise
        // the row's text would appear twice, once with its tabs unexpanded.
        row.text.clear();
        const QWidget* widget = row.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
        // The style's text margin; the box's rows have no icon or check.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = row.rect.adjusted(margin, 0, -margin, 0);
        const QStringList pieces = text.split(u'\t');
        const QFontMetrics metrics(row.font);
        std::vector<int> widths;
        for (const QString& piece : pieces)
            widths.push_back(metrics.horizontalAdvance(piece));
        // Beyond the last stop, or without stops, tabs fall on multiples of eight average
        // characters.
        const std::vector<int> lefts =
            CListBox::TabbedPieceLefts(widths, box_.TabStops(), 8 * averageCharWidth(row.font));
        const bool selected = (row.state & QStyle::State_Selected) != 0;
        painter->save();
        // Pieces are drawn at their full width, so the clip is what cuts a long row at its edge.
        painter->setClipRect(area);
        painter->setFont(row.font);
        painter->setPen(row.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        for (qsizetype i = 0; i < pieces.size(); ++i)
            painter->drawText(
                QRect(area.left() + lefts[std::size_t(i)], area.top(), widths[std::size_t(i)] + 1, area.height()),
                int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), pieces[i]);
        painter->restore();
    }

private:
    const CListBox& box_;
};

} // namespace

// Converts the stops to pixels with the list's current font; a later font change does not convert
// them again. An empty list of stops is refused and the previous ones stay.
bool CListBox::SetTabStops(const std::vector<int>& dialogUnits)
{
    if (dialogUnits.empty())
        return false;
    const int average = averageCharWidth(list()->font());
    tabStops_.clear();
    // A horizontal dialog unit is a quarter of the base width, and adding 2 rounds to the nearest
    // pixel: 30 units at width 7 are 210 quarters, that is 52.5, and give 53.
    for (const int units : dialogUnits)
        tabStops_.push_back((units * average + 2) / 4);
    // The delegate is installed on the first call only. Later calls change tabStops_, and the
    // update below brings the rows up to date.
    if (!dynamic_cast<TabbedRowDelegate*>(list()->itemDelegate()))
        list()->setItemDelegate(new TabbedRowDelegate(*this, list()));
    list()->viewport()->update();
    return true;
}

// Gives the left edge of each piece of a row split at its tabs. With widths 30, 50, 10, stops 40
// and 80 and a default of 56, the first piece is at 0 and ends at 30, the second goes to 40 and
// ends at 90, and the third is past both stops and goes to the next multiple of 56, so the result
// is 0, 40, 112.
std::vector<int> CListBox::TabbedPieceLefts(const std::vector<int>& widths, const std::vector<int>& stops,
                                            int defaultWidth)
{
    // One stop is the distance between stops.
    const bool spaced = stops.size() == 1;
    const int interval = spaced ? stops.front() : defaultWidth;
    // With a single stop the list counts as empty, so each tab goes to the next multiple of that
    // stop.
    const std::size_t count = spaced ? 0 : stops.size();
    std::vector<int> lefts;
    int x = 0;
    std::size_t nextStop = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) {
            // A stop at or before the end of the text so far is passed.
            while (nextStop < count && stops[nextStop] <= x)
                ++nextStop;
            if (nextStop < count)
                x = stops[nextStop];
            else if (interval > 0)
                x = (x / interval + 1) * interval;
        }
        lefts.push_back(x);
        x += widths[i];
    }
    return lefts;
}

namespace {

// Paints a slider with its selection range in the channel: the groove and
// tick marks first, then the range as a highlighted segment of the groove
// with a small triangle at each end on the tick side, then the thumb over
// it. Without a range the slider paints itself.
class SliderSelectionPainter : public QObject {
public:
    explicit SliderSelectionPainter(QSlider* slider) : QObject(slider), slider_(slider) {}
    // Keeps the painter's own copy of the range, in slider values rather than pixels, so resizing
    // the slider needs no new call.
    void set(bool shown, int start, int end)
    {
        shown_ = shown;
        start_ = start;
        end_ = end;
        slider_->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // False lets QSlider paint as usual. With a range shown the event ends here, and paint has
        // to draw the complete slider itself.
        if (watched != slider_ || event->type() != QEvent::Paint || !shown_)
            return false;
        paint();
        return true;
    }

private:
    // Runs only from within the slider's paint event, where Qt allows a painter on the widget. The
    // drawing order matters: the band has to lie over the groove and under the thumb.
    void paint() const
    {
        QPainter painter(slider_);
        QStyleOptionSlider option;
        option.initFrom(slider_);
        option.subControls = QStyle::SC_None;
        option.activeSubControls = QStyle::SC_None;
        option.orientation = slider_->orientation();
        option.maximum = slider_->maximum();
        option.minimum = slider_->minimum();
        option.tickPosition = slider_->tickPosition();
        option.tickInterval = slider_->tickInterval();
        // Tells whether the minimum is at the far end. A horizontal slider is reversed when
        // exactly one of inverted appearance and right-to-left layout applies; a vertical one is
        // reversed unless inverted, since its minimum is normally at the bottom.
        option.upsideDown = slider_->orientation() == Qt::Horizontal
                                ? slider_->invertedAppearance() != (option.direction == Qt::RightToLeft)
                                : !slider_->invertedAppearance();
        // Right-to-left is already part of upsideDown. Leaving the direction as it was could
        // mirror the slider a second time, so this has to come after the line above.
        option.direction = Qt::LeftToRight;
        option.sliderPosition = slider_->sliderPosition();
        option.sliderValue = slider_->value();
        option.singleStep = slider_->singleStep();
        option.pageStep = slider_->pageStep();
        if (slider_->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        if (slider_->isSliderDown()) {
            option.activeSubControls = QStyle::SC_SliderHandle;
            option.state |= QStyle::State_Sunken;
        }
        QStyle* style = slider_->style();

        QStyleOptionSlider under = option;
        // Only the groove and the ticks in this pass; the thumb follows at the end.
        under.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
        style->drawComplexControl(QStyle::CC_Slider, &under, &painter, slider_);

        const bool horizontal = option.orientation == Qt::Horizontal;
        const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider_);
        const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider_);
        // The value's place is where the thumb's centre stands at it.
        const int handleLength = horizontal ? handle.width() : handle.height();
        const int first = horizontal ? groove.left() : groove.top();
        // The thumb's centre cannot reach the ends of the groove, so its travel is the groove's
        // length less the thumb's. A groove shorter than the thumb gives 0, not a negative length.
        const int span = std::max(0, (horizontal ? groove.width() : groove.height()) - handleLength);
        // Pixel of a value's centre. With a groove from 0 of length 110, a thumb of 10 and the
        // range 0 to 50, the travel is 100 and the value 25 stands at 0 + 5 + 50 = 55.
        const auto at = [&](int value) {
            return first + handleLength / 2 +
                   QStyle::sliderPositionFromValue(option.minimum, option.maximum, value, span, option.upsideDown);
        };
        // On a reversed slider the start lies at the larger pixel, so the two ends are put in
        // order before the band is measured.
        const int a = std::min(at(start_), at(end_));
        const int b = std::max(at(start_), at(end_));
        // The channel's middle third, at least 3 pixels across.
        const QRect across = horizontal ? QRect(groove.left(), groove.top(), 1, groove.height())
                                        : QRect(groove.left(), groove.top(), groove.width(), 1);
        // A groove 15 pixels across gives a band of 5; one of 6 would give 2 and is raised to 3.
        const int thickness = std::max(3, (horizontal ? across.height() : across.width()) / 3);
        const int middle = horizontal ? groove.center().y() : groove.center().x();
        const int near = middle - thickness / 2;
        const QColor band = slider_->palette().color(QPalette::Active, QPalette::Highlight);
        // Both end pixels belong to the band, hence the + 1: a range whose ends are equal still
        // shows as a line one pixel long.
        if (horizontal)
            painter.fillRect(QRect(a, near, b - a + 1, thickness), band);
        else
            painter.fillRect(QRect(near, a, thickness, b - a + 1), band);

        // The marks stand on the tick side (below when there is none or
        // both), pointing at the channel.
        const bool before = option.tickPosition == QSlider::TicksAbove; // above, or left
        const int mark = 4;
        // The tip stands one pixel outside the groove and the base 4 further out. For a horizontal
        // groove with its bottom at 20 and an end at 55, the triangle is (55, 21), (51, 25), (59,
        // 25).
        const int edge = horizontal ? (before ? groove.top() - 1 : groove.bottom() + 1)
                                    : (before ? groove.left() - 1 : groove.right() + 1);
        const int back = before ? edge - mark : edge + mark;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(slider_->palette().color(QPalette::Active, QPalette::WindowText));
        for (const int p : {a, b}) {
            const QPoint tip = horizontal ? QPoint(p, edge) : QPoint(edge, p);
            const QPoint one = horizontal ? QPoint(p - mark, back) : QPoint(back, p - mark);
            const QPoint two = horizontal ? QPoint(p + mark, back) : QPoint(back, p + mark);
            painter.drawPolygon(QPolygon({tip, one, two}));
        }

        // The thumb comes last so that it covers the band, and it keeps the pressed state set
        // above.
        QStyleOptionSlider over = option;
        over.subControls = QStyle::SC_SliderHandle;
        style->drawComplexControl(QStyle::CC_Slider, &over, &painter, slider_);
    }

    QSlider* slider_;
    bool shown_ = false;
    int start_ = 0;
    int end_ = 0;
};

} // namespace

std::unique_ptr<CSliderCtrl> CSliderCtrl::make(CWnd* parent, UINT id, bool vertical)
{
    auto* slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksBelow);
    auto control = std::make_unique<CSliderCtrl>();
    control->Create(slider, parent, id);
    return control;
}

// Also takes a slider built elsewhere; make only adds a new QSlider with ticks. The orientation is
// read once here, so the choice between WM_VSCROLL and WM_HSCROLL is fixed from then on.
bool CSliderCtrl::Create(QSlider* slider, CWnd* parent, UINT id)
{
    if (parent && parent->widget())
        slider->setParent(parent->widget());
    if (!CreateEx(slider, parent, id))
        return false;
    // Both the painter object and its place as a filter belong to the slider. It stays passive
    // until a selection is set.
    selectionPainter_ = new SliderSelectionPainter(slider);
    slider->installEventFilter(selectionPainter_);
    const bool vertical = slider->orientation() == Qt::Vertical;
    // valueChanged also fires when SetPos changes the value, so the parent gets SB_THUMBPOSITION
    // for changes from code too. The message carries only the low 16 bits of the position: 70000
    // arrives as 4464 and -1 as 65535. GetPos gives the full value.
    QObject::connect(slider, &QSlider::valueChanged, slider, [this, vertical](int pos) {
        if (CWnd* p = GetParent())
            p->deliver(vertical ? WM_VSCROLL : WM_HSCROLL, WPARAM(SB_THUMBPOSITION | (UINT(pos & 0xFFFF) << 16)),
                       LPARAM(m_hWnd), nullptr);
    });
    // The end of a drag, as the system slider sends it on release.
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this, vertical] {
        if (CWnd* p = GetParent())
            p->deliver(vertical ? WM_VSCROLL : WM_HSCROLL, WPARAM(SB_ENDSCROLL), LPARAM(m_hWnd), nullptr);
    });
    return true;
}

QSlider* CSliderCtrl::slider() const { return qobject_cast<QSlider*>(widget()); }
void CSliderCtrl::SetRange(int low, int high, bool)
{
    // A high end below the low one collapses the range to the single value low.
    slider()->setRange(low, std::max(low, high));
    // The range keeps its selection (or the lack of one) within the new
    // bounds.
    const bool shown = selShown_;
    SetSelection(selStart_, selEnd_);
    if (!shown)
        ClearSel();
}
int CSliderCtrl::GetRangeMin() const { return slider()->minimum(); }
int CSliderCtrl::GetRangeMax() const { return slider()->maximum(); }
void CSliderCtrl::SetPos(int pos) { slider()->setValue(pos); }
int CSliderCtrl::GetPos() const { return slider()->value(); }
// Orders the ends first and clamps them second. In a range of 0 to 100, SetSelection(150, 20)
// becomes 20 to 100. The control keeps the values for GetSelection, and the painter gets a copy to
// draw from.
void CSliderCtrl::SetSelection(int start, int end)
{
    if (start > end)
        std::swap(start, end);
    selStart_ = std::clamp(start, GetRangeMin(), GetRangeMax());
    selEnd_ = std::clamp(end, GetRangeMin(), GetRangeMax());
    selShown_ = true;
    if (selectionPainter_)
        static_cast<SliderSelectionPainter*>(selectionPainter_)->set(true, selStart_, selEnd_);
}
void CSliderCtrl::GetSelection(int& start, int& end) const
{
    start = selStart_;
    end = selEnd_;
}
void CSliderCtrl::ClearSel(bool)
{
    // A cleared selection reads back as the minimum at both ends, so GetSelection alone cannot
    // tell it from an empty selection set there.
    selStart_ = selEnd_ = GetRangeMin();
    selShown_ = false;
    if (selectionPainter_)
        static_cast<SliderSelectionPainter*>(selectionPainter_)->set(false, selStart_, selEnd_);
}

std::unique_ptr<CScrollBar> CScrollBar::make(CWnd* parent, UINT id, bool vertical)
{
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal);
    auto control = created<CScrollBar>(bar, parent, id);
    control->vertical_ = vertical;
    CScrollBar* self = control.get();
    // Common sender of the bar's messages, with the code in the low word and 16 bits of position
    // in the high word. The parent is looked up at each message. The LEFT and RIGHT codes have the
    // same values as the vertical UP and DOWN ones, so one set serves both directions.
    const auto send = [self](UINT code, int pos) {
        if (CWnd* p = self->GetParent())
            p->deliver(self->vertical_ ? WM_VSCROLL : WM_HSCROLL, WPARAM(code | (UINT(pos & 0xFFFF) << 16)),
                       LPARAM(self->m_hWnd), nullptr);
    };
    // Qt moves the bar before the signal and takes the position again after
    // it, so the parent's SetScrollPos inside the message is what stays.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, send](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: send(SB_LINELEFT, 0); break;
        case QAbstractSlider::SliderSingleStepAdd: send(SB_LINERIGHT, 0); break;
        case QAbstractSlider::SliderPageStepSub: send(SB_PAGELEFT, 0); break;
        case QAbstractSlider::SliderPageStepAdd: send(SB_PAGERIGHT, 0); break;
        case QAbstractSlider::SliderToMinimum: send(SB_LEFT, 0); break;
        case QAbstractSlider::SliderToMaximum: send(SB_RIGHT, 0); break;
        // During this signal the bar's value is still the old one; sliderPosition already holds
        // where the thumb is.
        case QAbstractSlider::SliderMove: send(SB_THUMBTRACK, bar->sliderPosition()); break;
        default: return;
        }
        // A click on an arrow or in the channel is complete by itself, so its end follows at once.
        // A drag goes on, and its end is sent on release.
        if (action != QAbstractSlider::SliderMove)
            send(SB_ENDSCROLL, 0);
    });
    // The end of a drag: first the final position, then the end of scrolling, the order in which
    // Windows sends them.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, send] {
        send(SB_THUMBPOSITION, bar->sliderPosition());
        send(SB_ENDSCROLL, 0);
    });
    return control;
}

QScrollBar* CScrollBar::scrollBar() const { return qobject_cast<QScrollBar*>(widget()); }
void CScrollBar::SetScrollRange(int minimum, int maximum, bool)
{
    // A maximum below the minimum is raised to it, as Qt needs an ordered range.
    scrollBar()->setRange(minimum, std::max(minimum, maximum));
}
// Either pointer may be null when the caller wants only one end.
void CScrollBar::GetScrollRange(int* minimum, int* maximum) const
{
    if (minimum)
        *minimum = scrollBar()->minimum();
    if (maximum)
        *maximum = scrollBar()->maximum();
}
// Returns the position from before the change, so it is read first. Qt limits pos to the current
// range; the range has to be set before a position that needs it.
int CScrollBar::SetScrollPos(int pos, bool)
{
    const int old = scrollBar()->sliderPosition();
    scrollBar()->setSliderPosition(pos);
    scrollBar()->setValue(pos);
    return old;
}
// Reads the thumb's position, not the value, because inside a scroll message the value has not
// followed yet.
int CScrollBar::GetScrollPos() const { return scrollBar()->sliderPosition(); }

// The last entry whose time has been reached gives the step, so the entries are expected in
// ascending order of nSec. With 1 from 0 s, 5 from 2 s and 20 from 5 s, 3000 ms give 5. Before the
// first time is reached the first entry counts, and an empty list steps by 1.
int SpinStepAfter(const std::vector<UDACCEL>& accel, long long elapsedMs)
{
    int step = accel.empty() ? 1 : int(accel.front().nInc);
    for (const UDACCEL& a : accel)
        if (elapsedMs >= (long long)a.nSec * 1000)
            step = int(a.nInc);
    return step;
}

std::unique_ptr<CSpinButtonCtrl> CSpinButtonCtrl::make(CWnd* parent, UINT id)
{
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto control = created<CSpinButtonCtrl>(frame, parent, id);
    CSpinButtonCtrl* self = control.get();
    // The order of the loop puts the up arrow on top. The arrows share the frame's height, as both
    // expand.
    for (const int direction : {1, -1}) {
        auto* b = new QToolButton(frame);
        b->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        // The arrows take no focus, so a click leaves the keyboard in the edit beside them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
        // The acceleration counts from the press; repeats step further.
        auto* held = new QElapsedTimer;
        // The timer is no QObject and has no Qt parent, so the button's destruction frees it. The
        // lambdas on the button's signals use it until then.
        QObject::connect(b, &QObject::destroyed, [held] { delete held; });
        QObject::connect(b, &QAbstractButton::pressed, b, [held] { held->start(); });
        QObject::connect(b, &QAbstractButton::clicked, b,
                         [self, held, direction] { self->step(direction, held->isValid() ? held->elapsed() : 0); });
    }
    return control;
}

void CSpinButtonCtrl::SetRange32(int low, int high)
{
    low_ = low;
    high_ = high;
}

void CSpinButtonCtrl::GetRange32(int& low, int& high) const
{
    low = low_;
    high = high_;
}

// Changes the number in the buddy edit by one step. Without a buddy, without an edit in it, or
// while the control is disabled, nothing happens.
void CSpinButtonCtrl::step(int direction, long long elapsedMs)
{
    if (!buddy_ || !buddy_->edit() || !IsWindowEnabled())
        return;
    bool ok = false;
    const long long now = buddy_->edit()->text().trimmed().toLongLong(&ok);
    // The bounds may be given in either order, since std::clamp needs the lower one first.
    const long long lo = std::min(low_, high_), hi = std::max(low_, high_);
    // Text that is no number starts at the lower bound. Otherwise the result stops at the bounds:
    // with 0 to 10, going up by 5 from 9 gives 10.
    const long long next = std::clamp(ok ? now + direction * SpinStepAfter(accel_, elapsedMs) : lo, lo, hi);
    buddy_->edit()->setText(QString::number(next));
    // setText does not raise the edit's own change signal, so EN_CHANGE is sent here in the
    // buddy's name: the parent sees the edit's id, not the arrows'. It is sent even when the
    // number was already at its bound.
    notifyParent(buddy_, EN_CHANGE);
}

// Builds a control from its template kind, compared without regard to case. The result is null for
// an unknown kind, and callers have to check for it.
std::unique_ptr<CWnd> makeControl(const QString& kind, const QString& text, unsigned style, CWnd* parent, UINT id)
{
    const QString k = kind.toUpper();
    if (k == u"BUTTON") {
        // A BUTTON's kind is in the low four bits of its style.
        switch (style & 0xF) {
        case 0x1: return CButton::make(CButton::Style::DefaultPush, text, parent, id);
        case 0x2:
        case 0x3: return CButton::make(CButton::Style::Check, text, parent, id);
        case 0x5:
        case 0x6: {
            auto box = CButton::make(CButton::Style::Check, text, parent, id);
            // The check style allows two states; these two button kinds let the user reach the
            // third as well.
            if (auto* check = qobject_cast<QCheckBox*>(box->button()))
                check->setTristate(true);
            return box;
        }
        case 0x4:
        case 0x9:
            // The group has to start before the radio is made, since make joins the group current
            // at that moment. Radios A, B, C, D with the bit on A and C form the groups A, B and
            // C, D.
            if (style & 0x20000) // WS_GROUP: this radio starts a group
                CButton::StartRadioGroup(parent);
            return CButton::make(CButton::Style::Radio, text, parent, id);
        // Group boxes are built in one place, reached here by their own kind name; none of the
        // style bits matter there.
        case 0x7: return makeControl(QStringLiteral("GROUPBOX"), text, 0, parent, id);
        default: return CButton::make(CButton::Style::Push, text, parent, id);
        }
    }
    if (k == u"PUSHBUTTON")
        return CButton::make(CButton::Style::Push, text, parent, id);
    if (k == u"DEFPUSHBUTTON")
        return CButton::make(CButton::Style::DefaultPush, text, parent, id);
    if (k == u"CHECKBOX" || k == u"AUTOCHECKBOX")
        return CButton::make(CButton::Style::Check, text, parent, id);
    if (k == u"RADIOBUTTON" || k == u"AUTORADIOBUTTON") {
        if (style & 0x20000)
            CButton::StartRadioGroup(parent);
        return CButton::make(CButton::Style::Radio, text, parent, id);
    }
    if (k == u"GROUPBOX") {
        // The wrapper is a CStatic but the widget is a QGroupBox, so label() returns null for it.
        auto box = std::make_unique<CStatic>();
        auto* group = new QGroupBox(text);
        if (parent && parent->widget())
            group->setParent(parent->widget());
        box->CreateEx(group, parent, id);
        return box;
    }
    // Tested before the single-line case below, which accepts the same kind names and would take
    // multi-line edits too.
    if ((k == u"EDIT" || k == u"EDITTEXT") && (style & 0x4)) {
        auto edit = CMultiLineEdit::make(text, parent, id);
        edit->edit()->setReadOnly((style & 0x800) != 0);
        return edit;
    }
    if (k == u"EDIT" || k == u"EDITTEXT") {
        auto edit = CEdit::make(text, parent, id);
        edit->SetReadOnly((style & 0x800) != 0);
        // The validator restrains typing only; setText from code can still put other characters
        // in. The empty text is accepted.
        if (style & 0x2000) // digits only
            edit->edit()->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit->edit()));
        return edit;
    }
    if (k == u"STATIC" || k == u"LTEXT") {
        auto label = CStatic::make(text, parent, id);
        // Text labels start at the top and wrap their words, as the
        // template's rectangle leaves room for.
        switch (style & 0x1F) {
        case 0x0:
        case 0x1:
        case 0x2:
            label->label()->setWordWrap(true);
            label->label()->setAlignment(((style & 0x1F) == 0x2   ? Qt::AlignRight
                                          : (style & 0x1F) == 0x1 ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft) |
                                         Qt::AlignTop);
            break;
        case 0x7: label->label()->setFrameShape(QFrame::Box); break;                   // a black frame
        case 0x12: label->label()->setFrameStyle(QFrame::Box | QFrame::Sunken); break; // an etched frame
        default: break;
        }
        return label;
    }
    // The low two bits decide: 1 and 2 let the user type, 0 and 3 only choose from the list.
    if (k == u"COMBOBOX")
        return CComboBox::make(parent, id, (style & 0x3) == 0x1 || (style & 0x3) == 0x2); // simple or drop-down
    if (k == u"LISTVIEW") { // the view is in the style's low two bits
        // 3 is the list view and 1 the details view; 0 and 2 both become the icon view.
        const UINT view = (style & 0x3) == 0x3 ? LV_VIEW_LIST : (style & 0x3) == 0x1 ? LV_VIEW_DETAILS : LV_VIEW_ICON;
        auto list = CListCtrl::make(parent, id, view);
        // The header belongs to a tree widget inside the list control. A list without one has
        // nothing to hide.
        if (style & 0x4000) // no column header
            if (auto* rows = list->widget()->findChild<QTreeWidget*>())
                rows->setHeaderHidden(true);
        return list;
    }
    if (k == u"LISTBOX")
        return CListBox::make(parent, id, style);
    if (k == u"TABCONTROL")
        return CTabCtrl::make(parent, id);
    if (k == u"SLIDER")
        return CSliderCtrl::make(parent, id, (style & 0x2) != 0);
    if (k == u"SCROLLBAR")
        return CScrollBar::make(parent, id, (style & 0x1) != 0);
    if (k == u"UPDOWN")
        return CSpinButtonCtrl::make(parent, id);
    if (k == u"PROGRESS") {
        auto bar = std::make_unique<CProgressCtrl>();
        // A progress bar whose creation fails is dropped, and the caller gets null as for an
        // unknown kind.
        if (!bar->Create(WS_VISIBLE, CRect(), parent, id))
            return nullptr;
        return bar;
    }
    return nullptr;
}
