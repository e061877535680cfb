/*
 * Shows a tree of named values in a two-column QTreeWidget, with a label below for the current
 * row's description. Each property owns its subitems and its value; when it is added, the grid
 * makes a row for it and its subitems, with an editor widget where one is allowed. An edit by the
 * user runs from the editor through userChanged to OnPropertyChanged, which tells the owner
 * window, while a change by the program goes through SetValue and tells nobody. Rows and editor
 * callbacks hold raw pointers to the properties, so the rows have to go before the properties do.
 */
#include "afx/dlg/property_grid.h"

#include "afx/app/report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSizePolicy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

// ---- property ----

CMFCPropertyGridProperty::CMFCPropertyGridProperty(const QString& groupName, std::uintptr_t data, bool isValueList)
    : name_(groupName), data_(data), group_(true), valueList_(isValueList), expanded_(!isValueList)
{
}

// The type held in the QVariant matters beyond storage: makeEditor picks the editor by it. value_
// and original_ start out equal, and edits touch value_ alone.
CMFCPropertyGridProperty::CMFCPropertyGridProperty(const QString& name, const QVariant& value,
                                                   const QString& description, std::uintptr_t data)
    : name_(name), value_(value), original_(value), description_(description), data_(data), group_(false)
{
}

CMFCPropertyGridProperty::~CMFCPropertyGridProperty() = default;

// Takes ownership of the raw pointer, so the caller must not delete it. No row is made here: rows
// come from AddProperty, which walks the subitems present at that moment, so a group is filled
// first and added afterwards.
bool CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* property)
{
    if (!property)
        return false;
    property->parent_ = this;
    subItems_.emplace_back(property);
    return true;
}

// An index out of range, negative ones included, gives null. The subitem stays owned by this
// property.
CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int index) const
{
    return index >= 0 && index < GetSubItemsCount() ? subItems_[std::size_t(index)].get() : nullptr;
}

// With insertUnique a text already in the list is refused with false; without it duplicates are
// kept. One option is enough to make the editor a combo box, and makeEditor reads the list once,
// so options belong in before the property is added.
bool CMFCPropertyGridProperty::AddOption(const QString& option, bool insertUnique)
{
    if (insertUnique && std::find(options_.begin(), options_.end(), option) != options_.end())
        return false;
    options_.push_back(option);
    return true;
}

// Works before the row exists too: the state is kept in expanded_ and place applies it. With a
// row, setExpanded raises the tree's signal, whose handler in Create stores the same state again.
void CMFCPropertyGridProperty::Expand(bool expand)
{
    if (!group_)
        return;
    expanded_ = expand;
    if (item_)
        item_->setExpanded(expand);
}

bool CMFCPropertyGridProperty::IsSelected() const { return grid_ && grid_->GetCurSel() == this; }

// The flag is kept even without an editor, since makeEditor applies it to the one it builds later.
void CMFCPropertyGridProperty::Enable(bool enable)
{
    enabled_ = enable;
    if (editor_)
        editor_->setEnabled(enable);
}

// The program's way to change a value: row text, a value-list parent's summary and the editor
// follow, but OnPropertyChanged is not called. An owner can therefore set values while handling a
// change without being told again.
void CMFCPropertyGridProperty::SetValue(const QVariant& value)
{
    value_ = value;
    if (item_ && !editor_)
        item_->setText(1, value.toString());
    if (grid_ && parent_)
        grid_->showGroupValue(parent_);
    if (!editor_)
        return;
    // Without the blocker the editor's change signal would run userChanged, and the owner would
    // take the program's change for the user's.
    const QSignalBlocker quiet(editor_);
    if (auto* box = qobject_cast<QComboBox*>(editor_))
        box->setCurrentText(value.toString());
    else if (auto* check = qobject_cast<QCheckBox*>(editor_))
        check->setChecked(value.toBool());
    else if (auto* spin = qobject_cast<QSpinBox*>(editor_))
        spin->setValue(value.toInt());
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor_))
        real->setValue(value.toDouble());
    else if (auto* line = qobject_cast<QLineEdit*>(editor_))
        line->setText(value.toString());
    else if (auto* edit = editor_->findChild<QLineEdit*>())
        edit->setText(value.toString());
}

// Every editor reports here. An equal value is dropped, which matters for line edits:
// editingFinished comes on Return and again when the focus leaves, and the owner should hear of
// one change once. value_ and the parent's summary are updated before the owner is told, so its
// handler reads the new state.
void CMFCPropertyGridProperty::userChanged(const QVariant& value)
{
    if (value == value_)
        return;
    value_ = value;
    if (grid_ && parent_)
        grid_->showGroupValue(parent_);
    if (grid_)
        grid_->OnPropertyChanged(this);
}

// Options decide first, then the value's type: an int 5 with options gets a combo box, with valid
// characters a filtered line edit, and with neither a spin box. Null, for a group or for a
// property with no options that may not be edited, makes place show the value as plain text. In
// each branch the value is set before the signal is connected, so filling the editor does not
// count as an edit.
QWidget* CMFCPropertyGridProperty::makeEditor(QWidget* parent)
{
    if (group_ || (options_.empty() && !allowEdit_))
        return nullptr;
    QWidget* editor = nullptr;
    if (!options_.empty()) {
        auto* box = new QComboBox(parent);
        box->setEditable(allowEdit_);
        for (const QString& o : options_)
            box->addItem(o);
        // The first addItem on an empty box selects that item by itself, so the property's value
        // has to be set after the options are in. From here on a choice arrives as text, whatever
        // type the value had.
        box->setCurrentText(value_.toString());
        QObject::connect(box, &QComboBox::currentTextChanged, box, [this](const QString& t) { userChanged(t); });
        editor = box;
    } else if (value_.typeId() == QMetaType::Bool) {
        auto* check = new QCheckBox(parent);
        check->setChecked(value_.toBool());
        QObject::connect(check, &QCheckBox::toggled, check, [this](bool on) { userChanged(on); });
        editor = check;
    } else if (value_.typeId() == QMetaType::Int && !validChars_.isEmpty()) {
        // Only the valid characters can be typed; a text that is no number
        // (a lone "-", too many digits) changes nothing.
        auto* line = new QLineEdit(QString::number(value_.toInt()), parent);
        // Escaping makes each character stand for itself inside the brackets: in "-01" the minus
        // is a character and not a range. The star also accepts an empty line, so editingFinished
        // still comes for it and the handler below puts the old number back.
        const QRegularExpression allowed(QStringLiteral("[%1]*").arg(QRegularExpression::escape(validChars_)));
        line->setValidator(new QRegularExpressionValidator(allowed, line));
        QObject::connect(line, &QLineEdit::editingFinished, line, [this, line] {
            bool ok = false;
            const int typed = line->text().toInt(&ok);
            if (ok)
                userChanged(typed);
            else
                line->setText(QString::number(value_.toInt()));
        });
        editor = line;
    } else if (value_.typeId() == QMetaType::Int) {
        auto* spin = new QSpinBox(parent);
        // A QSpinBox starts with the range 0 to 99 and would clamp the value, so the range is
        // widened before setValue.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setValue(value_.toInt());
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [this](int v) { userChanged(v); });
        editor = spin;
    } else if (value_.typeId() == QMetaType::Double || value_.typeId() == QMetaType::Float) {
        auto* real = new QDoubleSpinBox(parent);
        // Range and decimals come before the value, because setValue clamps and rounds to them.
        // With three decimals 0.12345 shows as 0.123, while value_ keeps 0.12345 until the user
        // edits the box.
        real->setRange(-1e12, 1e12);
        real->setDecimals(3);
        real->setValue(value_.toDouble());
        QObject::connect(real, &QDoubleSpinBox::valueChanged, real, [this](double v) { userChanged(v); });
        editor = real;
    } else {
        // Any other type is edited as its text, and an edit leaves a QString in value_. The text
        // is committed on Return or loss of focus, not at each key.
        auto* line = new QLineEdit(value_.toString(), parent);
        QObject::connect(line, &QLineEdit::editingFinished, line, [this, line] { userChanged(line->text()); });
        editor = line;
    }
    editor->setEnabled(enabled_);
    // Remembered so that SetValue and Enable can reach the widget; the widget itself belongs to
    // its Qt parent.
    editor_ = editor;
    return editor;
}

// ---- file property ----

namespace {
// One chooser shared by all file properties, built empty at the first call, so it can be set at
// any time without regard to the order of static initialisation.
CMFCPropertyGridFileProperty::Chooser& fileChooser()
{
    static CMFCPropertyGridFileProperty::Chooser chooser;
    return chooser;
}
} // namespace

CMFCPropertyGridFileProperty::CMFCPropertyGridFileProperty(const QString& name, bool openFileDialog,
                                                           const QString& fileName, const QString& defaultExtension,
                                                           const QString& filter, const QString& description,
                                                           std::uintptr_t data)
    : CMFCPropertyGridProperty(name, QVariant(fileName), description, data), open_(openFileDialog),
      extension_(defaultExtension), filter_(filter)
{
}

// Hands back the chooser it replaces, so a caller can put the former one back afterwards.
CMFCPropertyGridFileProperty::Chooser CMFCPropertyGridFileProperty::setChooser(Chooser chooser)
{
    return std::exchange(fileChooser(), std::move(chooser));
}

// Replaces the base's choice by type with a line edit and a browse button side by side; options
// and allowEdit_ are not consulted. Typed text and a chosen file both end in userChanged.
QWidget* CMFCPropertyGridFileProperty::makeEditor(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* line = new QLineEdit(value_.toString(), box);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("..."));
    button->setObjectName(QStringLiteral("browse"));
    layout->addWidget(line, 1);
    layout->addWidget(button);
    QObject::connect(line, &QLineEdit::editingFinished, line, [this, line] { userChanged(line->text()); });
    QObject::connect(button, &QToolButton::clicked, button,
                     [this] { AfxCallGuardedVoid(QStringLiteral("browse"), [&] { browse(); }); });
    box->setEnabled(enabled_);
    // The outer box is kept, not the line: enabling or disabling it covers line and button
    // together, and SetValue finds the line inside it.
    editor_ = box;
    return box;
}

bool CMFCPropertyGridFileProperty::hasChooser() { return bool(fileChooser()); }

// An empty result means no file, either because no chooser is set or because the chooser gave
// none; browse then leaves the value alone. The chooser receives the property itself.
std::optional<QString> CMFCPropertyGridFileProperty::choose()
{
    if (!fileChooser())
        return std::nullopt;
    return fileChooser()(*this);
}

void CMFCPropertyGridFileProperty::browse()
{
    if (!enabled_)
        return;
    const auto chosen = choose();
    if (!chosen)
        return;
    // The line is updated before the value is reported, so the owner's handler finds both in step.
    // When the line later loses focus it reports the same text, which userChanged drops as equal.
    if (auto* line = editor_ ? editor_->findChild<QLineEdit*>() : nullptr) {
        const QSignalBlocker quiet(line);
        line->setText(*chosen);
    }
    userChanged(*chosen);
}

// ---- grid ----

namespace {

// Every row of a grid is as high as its tallest possible row: a line of
// text (plain, bold, Japanese through its fallback face) or any editor a
// property makes, in the tree's font and style. Rows of one height let a
// grid sized by HeightForRows show whole rows whatever its properties.
class UniformRowDelegate : public QStyledItemDelegate {
public:
    // The tree is also the delegate's QObject parent and deletes it, so tree_ stays valid for as
    // long as the delegate is used.
    explicit UniformRowDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    // The largest height among four text samples (two texts, each plain and bold) and seven
    // editors. The result is cached, since sizeHint asks for it, and measured anew when the tree's
    // font or style is a different one.
    int rowHeight() const
    {
        const QFont font = tree_->font();
        QStyle* style = tree_->style();
        if (height_ > 0 && font == font_ && style == style_)
            return height_;
        font_ = font;
        style_ = style;
        int height = 0;
        QFont bold = font;
        bold.setBold(true);
        for (const QFont& f : {font, bold})
            for (const QString& text : {QStringLiteral("Ag"), QStringLiteral("\u4E0D\u900F\u660E\u5EA6 Ag")}) {
                QStyleOptionViewItem option;
                option.initFrom(tree_->viewport());
                option.font = f;
                // initFrom filled in the viewport's metrics, so they are replaced along with the
                // font; otherwise the bold sample would be measured with the wrong ones.
                option.fontMetrics = QFontMetrics(f);
                // Without this flag the style leaves the text out of the size.
                option.features = QStyleOptionViewItem::HasDisplay;
                option.text = text;
                height = std::max(height,
                                  style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), tree_).height());
            }
        // These widgets are never shown: they exist for their size hints and are gone when the
        // function returns.
        QComboBox editable;
        editable.setEditable(true);
        QComboBox list;
        QLineEdit line;
        QSpinBox spin;
        QDoubleSpinBox real;
        QCheckBox check;
        QToolButton browse;
        browse.setText(QStringLiteral("..."));
        for (QWidget* editor :
             std::initializer_list<QWidget*>{&editable, &list, &line, &spin, &real, &check, &browse}) {
            editor->setStyle(style);
            editor->setFont(font);
            height = std::max(height, editor->sizeHint().height());
        }
        height_ = height;
        return height_;
    }
    // Keeps the width the base class works out and replaces the height, so no row's own content
    // can change it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight());
    }

private:
    QTreeWidget* tree_;
    // Font and style the cached height_ was measured for; a height of 0 means not measured yet.
    // Mutable, because rowHeight is const.
    mutable QFont font_;
    mutable QStyle* style_ = nullptr;
    mutable int height_ = 0;
};

} // namespace

std::unique_ptr<CMFCPropertyGridCtrl> CMFCPropertyGridCtrl::make(CWnd* parent, UINT id)
{
    auto grid = std::make_unique<CMFCPropertyGridCtrl>();
    grid->Create(parent, id);
    return grid;
}

// A given host becomes the Qt parent, else the parent's widget if it has one; with neither the box
// has no Qt parent. The signals are connected only after CreateEx has succeeded.
bool CMFCPropertyGridCtrl::Create(CWnd* parent, UINT id, QWidget* host)
{
    auto* box = new QWidget(host ? host : parent && parent->widget() ? parent->widget() : nullptr);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new QTreeWidget(box);
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    // Both columns share the width equally until AdjustLayout gives the first one a width of its
    // own.
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The grid never scrolls sideways: a name column wider than the grid
    // cuts the values at its edge instead of laying a bar over the rows
    // that HeightForRows counted.
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Nor does the tree's own least size (a scroll area's) keep it taller
    // than the rows HeightForRows counted, below them the description.
    tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    tree->setItemDelegate(new UniformRowDelegate(tree));
    tree->setUniformRowHeights(true);
    auto* description = new QLabel(box);
    description->setObjectName(QStringLiteral("description"));
    description->setWordWrap(true);
    description->setFrameShape(QFrame::StyledPanel);
    // A fixed area, as HeightForRows counts it: a description that wraps
    // to more lines is cut at the area's edge, never taken from the rows.
    description->setFixedHeight(40);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(tree, 1);
    layout->addWidget(description);
    if (!CreateEx(box, parent, id))
        return false;
    // The user's expanding and collapsing is the groups' state.
    auto follow = [](QTreeWidgetItem* item, bool expanded) {
        // place stores the property's address in column 0 under UserRole; a row without one reads
        // as null and is skipped.
        if (auto* p = reinterpret_cast<CMFCPropertyGridProperty*>(item->data(0, Qt::UserRole).value<quintptr>()))
            p->expanded_ = expanded;
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [follow](QTreeWidgetItem* item) { follow(item, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [follow](QTreeWidgetItem* item) { follow(item, false); });
    // Context object for the connections whose lambdas capture this: destroying it ends them, even
    // if the tree still exists and emits. The two above capture no grid and can hang on the tree.
    signals_ = std::make_unique<QObject>();
    QObject::connect(tree, &QTreeWidget::currentItemChanged, signals_.get(), [this](QTreeWidgetItem* item) {
        current_ =
            item ? reinterpret_cast<CMFCPropertyGridProperty*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
        showDescription();
    });
    // A column the user drags keeps its width from then on.
    QHeaderView* header = tree->header();
    QObject::connect(header, &QHeaderView::sectionResized, signals_.get(), [this, header](int section, int, int width) {
        // Resizes while the column stretches come from the layout, and those under settingWidth_
        // from AdjustLayout; neither is a drag, so neither may overwrite the stored width.
        if (section == 0 && !settingWidth_ && header->sectionResizeMode(0) == QHeaderView::Interactive)
            leftColumnWidth_ = width;
    });
    return true;
}

void CMFCPropertyGridCtrl::EnableHeaderCtrl(bool enable, const QString& name, const QString& value)
{
    QTreeWidget* tree = widget()->findChild<QTreeWidget*>();
    tree->setHeaderLabels({name, value});
    tree->setHeaderHidden(!enable);
}

// A negative width is stored as 0, which AdjustLayout takes as no width set, leaving the columns
// as they are.
void CMFCPropertyGridCtrl::SetLeftColumnWidth(int width)
{
    leftColumnWidth_ = std::max(width, 0);
    AdjustLayout();
}

int CMFCPropertyGridCtrl::GetLeftColumnWidth() const { return leftColumnWidth_; }

// Acts only if the keyboard focus lies inside this grid; otherwise nothing changes. A line edit
// commits through editingFinished, which losing the focus raises, and so reaches userChanged.
void CMFCPropertyGridCtrl::EndEditItem(bool apply)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !widget() || !widget()->isAncestorOf(focus))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && !apply) {
        line->undo();
        return;
    }
    // Leaving the editor commits what was typed.
    focus->clearFocus();
}

void CMFCPropertyGridCtrl::AdjustLayout()
{
    QTreeWidget* tree = widget() ? widget()->findChild<QTreeWidget*>() : nullptr;
    if (!tree || leftColumnWidth_ <= 0)
        return;
    // The mode changes below resize the columns and raise sectionResized. Unguarded, a width from
    // in between would land in leftColumnWidth_ before resizeSection reads it.
    const QScopedValueRollback<bool> quiet(settingWidth_, true);
    QHeaderView* header = tree->header();
    header->setStretchLastSection(true);
    // The mode is changed first, because a section in Stretch mode cannot be given a size.
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->resizeSection(0, leftColumnWidth_);
}

CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl() = default;

// Makes the row for a property and, by recursion, for its subitems, and links both ways: the row
// holds the property's address, the property its row and grid. Until then item_ and grid_ are
// unset, and changes to the property stay in the object.
void CMFCPropertyGridCtrl::place(CMFCPropertyGridProperty* property, QTreeWidgetItem* parentItem)
{
    QTreeWidget* tree = widget()->findChild<QTreeWidget*>();
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree);
    item->setText(0, property->name_);
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(property)));
    property->item_ = item;
    property->grid_ = this;
    if (property->group_) {
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        // A plain group's name runs across both columns; a value list needs column 1 for the
        // joined values of its subitems.
        item->setFirstColumnSpanned(!property->valueList_);
        for (auto& sub : property->subItems_)
            place(sub.get(), item);
        item->setExpanded(property->expanded_);
        showGroupValue(property);
    } else if (QWidget* editor = property->makeEditor(tree)) {
        // The tree takes ownership of the editor.
        tree->setItemWidget(item, 1, editor);
    } else {
        item->setText(1, property->value_.toString());
    }
}

// Joins the direct subitems' values for a value list and ignores other groups or one without a
// row. Values 10, true and "Red" show as "10, True, Red"; bools are spelled out here because
// QVariant would give them in lower case.
void CMFCPropertyGridCtrl::showGroupValue(CMFCPropertyGridProperty* group)
{
    if (!group->valueList_ || !group->item_)
        return;
    QStringList values;
    for (auto& sub : group->subItems_)
        values << (sub->value_.typeId() == QMetaType::Bool
                       ? (sub->value_.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                       : sub->value_.toString());
    group->item_->setText(1, values.join(QStringLiteral(", ")));
}

// Takes ownership and returns the index among the top-level properties, or -1 for null. Subitems
// get their rows in the same call.
int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* property)
{
    if (!property)
        return -1;
    properties_.emplace_back(property);
    place(property, nullptr);
    return GetPropertyCount() - 1;
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int index) const
{
    return index >= 0 && index < GetPropertyCount() ? properties_[std::size_t(index)].get() : nullptr;
}

namespace {
// Depth first, the property before its subitems. A group never matches, even if its data is equal,
// but its subitems are searched; of several with the same data the first in this order is found.
CMFCPropertyGridProperty* findByData(CMFCPropertyGridProperty* p, std::uintptr_t data)
{
    if (!p->IsGroup() && p->GetData() == data)
        return p;
    for (int i = 0; i < p->GetSubItemsCount(); ++i)
        if (auto* found = findByData(p->GetSubItem(i), data))
            return found;
    return nullptr;
}
} // namespace

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::FindItemByData(std::uintptr_t data) const
{
    for (const auto& p : properties_)
        if (auto* found = findByData(p.get(), data))
            return found;
    return nullptr;
}

void CMFCPropertyGridCtrl::RemoveAll()
{
    // The rows go first, as they carry addresses of the properties, and current_ is reset before
    // the properties are destroyed, so that showDescription finds null and empties the label.
    widget()->findChild<QTreeWidget*>()->clear();
    current_ = nullptr;
    properties_.clear();
    showDescription();
}

void CMFCPropertyGridCtrl::EnableDescriptionArea(bool enable)
{
    // HeightForRows goes by this flag and not by the label's visibility, which is also false while
    // the window has not been shown.
    description_ = enable;
    widget()->findChild<QLabel*>(QStringLiteral("description"))->setVisible(enable);
}

// The height at which the whole grid shows that many rows. With rows of 24, a frame of 1, no
// margins, a hidden header, spacing 6 and the description of 40, five rows need 120 + 2 + 46 =
// 168. Negative counts are taken as 0, and without a widget the answer is 0.
int CMFCPropertyGridCtrl::HeightForRows(int rows) const
{
    const QTreeWidget* tree = widget() ? widget()->findChild<QTreeWidget*>() : nullptr;
    if (!tree)
        return 0;
    // Every row is one height, that of the tallest text or editor; a row
    // already laid out counts where it is taller.
    const auto* uniform = dynamic_cast<const UniformRowDelegate*>(tree->itemDelegate());
    int row = uniform ? uniform->rowHeight() : 0;
    if (const QTreeWidgetItem* first = tree->topLevelItem(0))
        row = std::max(row, tree->visualItemRect(first).height());
    // The box's margins (an owner's frame around the grid) as well.
    const QMargins margins = widget()->layout()->contentsMargins();
    int height = std::max(0, rows) * row + 2 * tree->frameWidth() + margins.top() + margins.bottom();
    if (!tree->isHeaderHidden())
        height += tree->header()->sizeHint().height();
    if (description_) {
        const auto* label = widget()->findChild<QLabel*>(QStringLiteral("description"));
        // A layout may answer -1 for its spacing when the style has no single value, hence the
        // lower bound. The label's minimum height is the fixed height set in Create.
        height += std::max(0, widget()->layout()->spacing()) + label->minimumHeight();
    }
    return height;
}

// current_ is not set here: the tree's currentItemChanged does that and updates the description.
// Null or a property without a row leaves the selection as it is.
void CMFCPropertyGridCtrl::SetCurSel(CMFCPropertyGridProperty* property, bool redraw)
{
    if (!property || !property->item_)
        return;
    QTreeWidget* tree = widget()->findChild<QTreeWidget*>();
    tree->setCurrentItem(property->item_);
    if (redraw)
        tree->viewport()->update();
}

void CMFCPropertyGridCtrl::EnsureVisible(CMFCPropertyGridProperty* property, bool expandParents)
{
    if (!property || !property->item_)
        return;
    // Goes from the nearest parent up to the top level, where parent_ is null. Using Expand keeps
    // each group's expanded_ in step with its row.
    if (expandParents)
        for (CMFCPropertyGridProperty* p = property->parent_; p; p = p->parent_)
            p->Expand(true);
    widget()->findChild<QTreeWidget*>()->scrollToItem(property->item_);
}

QScrollBar* CMFCPropertyGridCtrl::verticalScrollBar() const
{
    QTreeWidget* tree = widget() ? widget()->findChild<QTreeWidget*>() : nullptr;
    return tree ? tree->verticalScrollBar() : nullptr;
}

int CMFCPropertyGridCtrl::GetScrollPos() const
{
    QScrollBar* bar = verticalScrollBar();
    return bar ? bar->value() : 0;
}

// Returns the label's rich text as showDescription composed it, markup and escapes included; empty
// when nothing is selected.
QString CMFCPropertyGridCtrl::descriptionText() const
{
    return widget()->findChild<QLabel*>(QStringLiteral("description"))->text();
}

// Name and description are escaped because the label reads its text as HTML: a "<" in a name would
// otherwise start a tag.
void CMFCPropertyGridCtrl::showDescription()
{
    auto* label = widget()->findChild<QLabel*>(QStringLiteral("description"));
    label->setText(current_ ? QStringLiteral("<b>%1</b><br>%2")
                                  .arg(current_->GetName().toHtmlEscaped(), current_->GetDescription().toHtmlEscaped())
                            : QString());
}

// Goes to the owner if there is one, else to the parent; with neither the change is not reported.
// The message carries the grid's control ID and the property's address, from which the handler can
// read the new value.
void CMFCPropertyGridCtrl::OnPropertyChanged(CMFCPropertyGridProperty* property)
{
    if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
        owner->deliver(AFX_WM_PROPERTY_CHANGED, GetDlgCtrlID(), LPARAM(property), nullptr);
}
