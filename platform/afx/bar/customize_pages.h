// Two pages of the customise dialog, on QWidget: the keyboard page (the
// keys of a frame's commands, by category: assign a key, which leaves the
// command that had it, remove one, reset every table; through
// CKeyboardManager) and the editor of a context menu under the menus page's
// list of names (insert a command or a separator, remove an item, reset
// the menu to its resource; through the application's CContextMenuManager).
#pragma once

#include "afx/cmd/message_types.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class CFrameWnd;
class CContextMenuManager;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;

// The dialog's commands: its categories, and the commands of one.
struct CustomizeCommands {
    std::function<QStringList()> categories;
    std::function<std::vector<std::pair<UINT, QString>>(const QString& category)> commandsOf;
    QString textOf(UINT id) const;
};

class KeyboardCustomizePage : public QWidget {
public:
    KeyboardCustomizePage(CFrameWnd* frame, CustomizeCommands commands, QWidget* parent);

    // The table the page edits: the frame's resource id.
    UINT tableId() const;
    bool assignKey(UINT command, const QKeySequence& keys);
    bool removeKey(UINT command, const QKeySequence& keys);
    void resetAll();
    // The keys of a command in the table in force, as the user reads them.
    QStringList keysOf(UINT command) const;
    void refresh();

    QComboBox* categoryBox() const { return categoryBox_; }
    QListWidget* commandList() const { return commandList_; }
    QListWidget* keyList() const { return keyList_; }
    QKeySequenceEdit* keyEdit() const { return keyEdit_; }
    QLabel* assignedLabel() const { return assignedLabel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    UINT currentCommand() const;
    void showCommands();
    void showKeys();
    void showAssigned();

    CFrameWnd* frame_;
    CustomizeCommands commands_;
    QComboBox* categoryBox_;
    QListWidget* commandList_;
    QListWidget* keyList_;
    QKeySequenceEdit* keyEdit_;
    QLabel* assignedLabel_;
};

class ContextMenuEditor : public QWidget {
public:
    // names: the menus page's list of context-menu names.
    ContextMenuEditor(QListWidget* names, CustomizeCommands commands, QWidget* parent);

    // The resource of the chosen name (0 when none).
    UINT currentMenu() const;
    // Before item index of the chosen menu (-1: at the end).
    bool insertCommand(UINT id, int index = -1);
    bool insertSeparator(int index = -1);
    bool removeItem(int index);
    void resetMenu();
    void refresh();

    QListWidget* itemList() const { return itemList_; }
    QComboBox* commandBox() const { return commandBox_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CContextMenuManager& manager() const;
    bool insertItem(UINT id, const QString& text, int index);
    void showItems();

    QListWidget* names_;
    CustomizeCommands commands_;
    QListWidget* itemList_;
    QComboBox* commandBox_;
};
