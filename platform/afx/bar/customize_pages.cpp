/*
 * Implements the keyboard page and the context menu editor, two widgets that keep no copy of the
 * data they edit. Both get their commands through the functions in CustomizeCommands and fill
 * themselves in showEvent, so commands added while they were hidden appear when they next show.
 * Edits go straight to CKeyboardManager or the context menu manager, and the lists are then read
 * back from there. On the keyboard page a change runs down a chain: category, commands, keys of
 * the command, present holder of the typed key.
 */
#include "afx/bar/customize_pages.h"

#include "afx/frame/frame_wnd.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/context_menu.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The category that lists the commands of all the others; the lookup is by this exact text, so it
// must equal the key the dialog files them under.
const QString everyCommand = QStringLiteral("すべてのコマンド");

QPushButton* addButton(QBoxLayout* layout, QWidget* parent, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    layout->addWidget(button);
    return button;
}

} // namespace

// The menu text is preferred, as the user knows the command by it. A command in no menu falls back
// on its string resource up to the first line break: "Saves the file\nSave" gives "Saves the
// file".
QString CustomizeCommands::textOf(UINT id) const
{
    if (commandsOf)
        for (const auto& [command, text] : commandsOf(everyCommand))
            if (command == id)
                return text;
    return AfxLoadString(id).section(u'\n', 0, 0);
}

// --- keyboard ------------------------------------------------------------------

KeyboardCustomizePage::KeyboardCustomizePage(CFrameWnd* frame, CustomizeCommands commands, QWidget* parent)
    : QWidget(parent), frame_(frame), commands_(std::move(commands))
{
    setObjectName(QStringLiteral("KeyboardPage"));
    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* categoryLabel = new QLabel(QStringLiteral("分類(&G):"), this);
    categoryBox_ = new QComboBox(this);
    categoryLabel->setBuddy(categoryBox_);
    auto* commandLabel = new QLabel(QStringLiteral("コマンド(&D):"), this);
    commandList_ = new QListWidget(this);
    commandLabel->setBuddy(commandList_);
    left->addWidget(categoryLabel);
    left->addWidget(categoryBox_);
    left->addWidget(commandLabel);
    left->addWidget(commandList_, 1);

    auto* right = new QVBoxLayout;
    auto* keysLabel = new QLabel(QStringLiteral("現在のキー(&U):"), this);
    keyList_ = new QListWidget(this);
    keysLabel->setBuddy(keyList_);
    auto* newLabel = new QLabel(QStringLiteral("新しいショートカット キー(&N):"), this);
    keyEdit_ = new QKeySequenceEdit(this);
    newLabel->setBuddy(keyEdit_);
    assignedLabel_ = new QLabel(this);
    assignedLabel_->setWordWrap(true);
    right->addWidget(keysLabel);
    right->addWidget(keyList_, 1);
    right->addWidget(newLabel);
    right->addWidget(keyEdit_);
    right->addWidget(assignedLabel_);
    auto* buttons = new QHBoxLayout;
    QPushButton* assign = addButton(buttons, this, QStringLiteral("割り当て(&A)"));
    QPushButton* remove = addButton(buttons, this, QStringLiteral("削除(&R)"));
    QPushButton* reset = addButton(buttons, this, QStringLiteral("すべてリセット(&S)"));
    right->addLayout(buttons);
    row->addLayout(left, 1);
    row->addLayout(right, 1);

    connect(categoryBox_, &QComboBox::currentTextChanged, this, [this] { showCommands(); });
    connect(commandList_, &QListWidget::currentRowChanged, this, [this] { showKeys(); });
    connect(keyEdit_, &QKeySequenceEdit::keySequenceChanged, this, [this] { showAssigned(); });
    connect(assign, &QPushButton::clicked, this, [this] {
        // Clearing the field after a success runs showAssigned once more and empties the label.
        // After a refusal the typed keys stay for another try.
        if (assignKey(currentCommand(), keyEdit_->keySequence()))
            keyEdit_->clear();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The key is read back from the list's text, so this format must be the one keysOf writes,
        // NativeText, or the sequence would not match the table.
        if (const QListWidgetItem* key = keyList_->currentItem())
            removeKey(currentCommand(), QKeySequence(key->text(), QKeySequence::NativeText));
    });
    connect(reset, &QPushButton::clicked, this, [this] { resetAll(); });
}

// The frame's m_nIDHelp also names its accelerator table; assigning, removing and listing keys
// must all use this one id. Without a frame it is 0.
UINT KeyboardCustomizePage::tableId() const { return frame_ ? frame_->m_nIDHelp : 0; }

// Answers false with nothing changed on the page when there is no frame or the manager refuses. On
// success the key list and the holder label are both read again, as the typed key may now belong
// to this command.
bool KeyboardCustomizePage::assignKey(UINT command, const QKeySequence& keys)
{
    if (!frame_ || !CKeyboardManager::AssignKey(tableId(), command, keys))
        return false;
    showKeys();
    return true;
}

bool KeyboardCustomizePage::removeKey(UINT command, const QKeySequence& keys)
{
    if (!frame_ || !CKeyboardManager::RemoveKey(tableId(), command, keys))
        return false;
    showKeys();
    return true;
}

void KeyboardCustomizePage::resetAll()
{
    CKeyboardManager::ResetAll();
    showKeys();
}

// Reads the table in force, that is with the user's changes, for which the resource's table is
// handed in as the base. A command with two keys gives two entries; entries with an empty key
// sequence are left out.
QStringList KeyboardCustomizePage::keysOf(UINT command) const
{
    QStringList keys;
    const UINT id = tableId();
    if (const auto* table = CKeyboardManager::TableInForce(id, AfxLoadAccelerators(id)))
        for (const Resources::Accelerator& key : *table)
            if (key.command == command && !key.keys.isEmpty())
                keys << key.keys.toString(QKeySequence::NativeText);
    return keys;
}

void KeyboardCustomizePage::refresh()
{
    // The category is remembered by its text, since its index moves when a category is inserted
    // before it. On the first showing, or when the text is gone, index 0 is taken.
    const QString current = categoryBox_->currentText();
    // Clearing and filling the box would run showCommands on the way; blocked, it runs once at the
    // end, when the category is settled.
    const QSignalBlocker quiet(categoryBox_);
    categoryBox_->clear();
    if (commands_.categories)
        categoryBox_->addItems(commands_.categories());
    const int at = categoryBox_->findText(current);
    categoryBox_->setCurrentIndex(at >= 0 ? at : 0);
    showCommands();
}

void KeyboardCustomizePage::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

UINT KeyboardCustomizePage::currentCommand() const
{
    const QListWidgetItem* item = commandList_->currentItem();
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

// The list's signal is blocked for the same reason, so the closing showKeys call is what brings
// the keys up to date. The first command is selected each time; with an empty category
// currentCommand answers 0.
void KeyboardCustomizePage::showCommands()
{
    const QSignalBlocker quiet(commandList_);
    commandList_->clear();
    if (commands_.commandsOf)
        for (const auto& [id, text] : commands_.commandsOf(categoryBox_->currentText())) {
            auto* item = new QListWidgetItem(text, commandList_);
            item->setData(Qt::UserRole, id);
        }
    if (commandList_->count() > 0)
        commandList_->setCurrentRow(0);
    showKeys();
}

void KeyboardCustomizePage::showKeys()
{
    keyList_->clear();
    keyList_->addItems(keysOf(currentCommand()));
    showAssigned();
}

// Tells the user which command holds the typed key before it is assigned. An empty field or a key
// without a holder gives 0 and an empty label.
void KeyboardCustomizePage::showAssigned()
{
    const QKeySequence keys = keyEdit_->keySequence();
    const UINT holder = keys.isEmpty() ? 0 : CKeyboardManager::CommandOfKey(tableId(), keys);
    assignedLabel_->setText(holder ? QStringLiteral("現在の割り当て: %1").arg(commands_.textOf(holder)) : QString());
}

// --- context menus -------------------------------------------------------------

ContextMenuEditor::ContextMenuEditor(QListWidget* names, CustomizeCommands commands, QWidget* parent)
    : QWidget(parent), names_(names), commands_(std::move(commands))
{
    setObjectName(QStringLiteral("ContextMenuEditor"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    auto* itemsLabel = new QLabel(QStringLiteral("メニューの項目(&I):"), this);
    itemList_ = new QListWidget(this);
    itemsLabel->setBuddy(itemList_);
    column->addWidget(itemsLabel);
    column->addWidget(itemList_, 1);
    auto* buttons = new QVBoxLayout;
    commandBox_ = new QComboBox(this);
    buttons->addWidget(commandBox_);
    QPushButton* insert = addButton(buttons, this, QStringLiteral("コマンドの追加(&A)"));
    QPushButton* separator = addButton(buttons, this, QStringLiteral("区切りの追加(&P)"));
    QPushButton* remove = addButton(buttons, this, QStringLiteral("項目の削除(&D)"));
    QPushButton* reset = addButton(buttons, this, QStringLiteral("このメニューのリセット(&T)"));
    buttons->addStretch(1);
    row->addLayout(column, 1);
    row->addLayout(buttons);

    connect(names_, &QListWidget::currentRowChanged, this, [this] { showItems(); });
    connect(insert, &QPushButton::clicked, this,
            [this] { insertCommand(commandBox_->currentData().toUInt(), itemList_->currentRow()); });
    connect(separator, &QPushButton::clicked, this, [this] { insertSeparator(itemList_->currentRow()); });
    connect(remove, &QPushButton::clicked, this, [this] { removeItem(itemList_->currentRow()); });
    connect(reset, &QPushButton::clicked, this, [this] { resetMenu(); });
}

CContextMenuManager& ContextMenuEditor::manager() const { return AfxGetContextMenuManager(); }

// 0 means that no menu is chosen, and the editing methods below do nothing in that case.
UINT ContextMenuEditor::currentMenu() const
{
    const QListWidgetItem* item = names_->currentItem();
    return item ? manager().GetMenuByName(item->text()) : 0;
}

bool ContextMenuEditor::insertItem(UINT id, const QString& text, int index)
{
    const UINT menu = currentMenu();
    if (menu == 0)
        return false;
    std::vector<CContextMenuManager::MenuItem> items = manager().GetMenuItems(menu);
    // An index outside the list means the end. With three items, -1 (no row selected) gives 3, the
    // end, while 1 puts the new item before the second one.
    const std::size_t at = index < 0 || std::size_t(index) > items.size() ? items.size() : std::size_t(index);
    items.insert(items.begin() + std::ptrdiff_t(at), CContextMenuManager::MenuItem{id, text});
    manager().SetMenuItems(menu, std::move(items));
    showItems();
    return true;
}

// An id of 0 would make a separator and popupItem a submenu entry, so both are refused here. An
// empty command box also gives 0 and so inserts nothing.
bool ContextMenuEditor::insertCommand(UINT id, int index)
{
    return id != 0 && id != CContextMenuManager::popupItem && insertItem(id, commands_.textOf(id), index);
}

bool ContextMenuEditor::insertSeparator(int index) { return insertItem(0, QString(), index); }

bool ContextMenuEditor::removeItem(int index)
{
    const UINT menu = currentMenu();
    std::vector<CContextMenuManager::MenuItem> items = manager().GetMenuItems(menu);
    // The negative test has to precede the conversion to size_t, which would turn -1 into a huge
    // number. -1 is what the button passes when no row is selected.
    if (menu == 0 || index < 0 || std::size_t(index) >= items.size())
        return false;
    items.erase(items.begin() + index);
    manager().SetMenuItems(menu, std::move(items));
    showItems();
    return true;
}

void ContextMenuEditor::resetMenu()
{
    if (const UINT menu = currentMenu()) {
        manager().ResetMenu(menu);
        showItems();
    }
}

void ContextMenuEditor::refresh()
{
    const QSignalBlocker quiet(commandBox_);
    commandBox_->clear();
    if (commands_.commandsOf)
        for (const auto& [id, text] : commands_.commandsOf(everyCommand))
            commandBox_->addItem(text, id);
    showItems();
}

void ContextMenuEditor::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

// Adds one row per item, separators included, because the buttons use the row number as an index
// into the manager's items; skipping an item here would make them edit the wrong one.
void ContextMenuEditor::showItems()
{
    const int row = itemList_->currentRow();
    itemList_->clear();
    for (const CContextMenuManager::MenuItem& item : manager().GetMenuItems(currentMenu())) {
        QString text = item.text.section(u'\t', 0, 0);
        text.remove(u'&');
        if (item.id == 0)
            text = QStringLiteral("────────");
        else if (item.id == CContextMenuManager::popupItem)
            text += QStringLiteral("  ▶");
        itemList_->addItem(text);
    }
    // The row number is kept, not the item: after an insertion the new item is selected, after a
    // removal the one that moved up. Removing row 2 of three leaves two rows, so nothing is
    // selected and the next insertion goes to the end.
    if (row >= 0 && row < itemList_->count())
        itemList_->setCurrentRow(row);
}
