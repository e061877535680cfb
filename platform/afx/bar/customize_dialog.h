// CMFCToolBarsCustomizeDialog: the customise dialog; a QDialog (its own
// class until the layer's dialog class exists) with four pages in a
// QTabWidget. It adds the commands by menu category (each popup of the
// frame's menu is a category, "すべてのコマンド" holds every command),
// dragging a command onto a bar (the button goes before the button under
// the pointer), the toolbars page (show or hide a bar, new user toolbars
// through AFX_WM_CREATETOOLBAR, renaming and deleting user toolbars,
// resetting a bar to its resource, which sends AFX_WM_RESETTOOLBAR) and the
// context menus by name with the editor of the chosen one, and the keyboard
// page (customize_pages.h). While it is open the layer is in customisation
// mode (buttons move by dragging, off every bar they go) and the frame is
// told so by AFX_WM_CUSTOMIZETOOLBAR (1 on opening, 0 on closing).
#pragma once

#include "afx/bar/customize_pages.h"
#include "afx/bar/toolbar.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QListWidget;
class QTabWidget;

class CMFCToolBarsCustomizeDialog : public QDialog {
public:
    explicit CMFCToolBarsCustomizeDialog(CFrameWnd* frame, bool autoSetFromMenus = true);
    ~CMFCToolBarsCustomizeDialog() override;

    // Opens the dialog without waiting (the frame stays usable).
    bool Create();

    // Commands of a category in order; a command is listed once per
    // category.
    void AddButton(const QString& category, UINT id, const QString& text);
    void AddMenu(UINT menuId);
    QStringList GetCategories() const { return categories_; }
    std::vector<UINT> commandsOf(const QString& category) const;
    // The command's button on bar before index (-1: at the end).
    bool addCommand(UINT id, CMFCToolBar* bar, int index = -1);

    // The toolbars page.
    CMFCToolBar* newToolbar(const QString& name);
    bool renameToolbar(CMFCToolBar* bar, const QString& name);
    bool deleteToolbar(CMFCToolBar* bar);
    bool resetToolbar(CMFCToolBar* bar);
    void fillToolbars();

    QTabWidget* pages() const { return pages_; }
    QListWidget* categoryList() const { return categoryList_; }
    QListWidget* commandList() const { return commandList_; }
    QListWidget* toolbarList() const { return toolbarList_; }
    QListWidget* menuList() const { return menuList_; }
    ContextMenuEditor* contextMenuEditor() const { return contextMenuEditor_; }
    KeyboardCustomizePage* keyboardPage() const { return keyboardPage_; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<CMFCToolBar*> frameBars() const;
    void showCategory(const QString& category);
    CMFCToolBar* currentBar() const;
    CustomizeCommands customizeCommands() const;

    CFrameWnd* frame_;
    QStringList categories_;
    std::map<QString, std::vector<std::pair<UINT, QString>>> commands_;
    QTabWidget* pages_ = nullptr;
    QListWidget* categoryList_ = nullptr;
    QListWidget* commandList_ = nullptr;
    QListWidget* toolbarList_ = nullptr;
    QListWidget* menuList_ = nullptr;
    ContextMenuEditor* contextMenuEditor_ = nullptr;
    KeyboardCustomizePage* keyboardPage_ = nullptr;
    UINT dragged_ = 0;
    bool customizing_ = false;
};
