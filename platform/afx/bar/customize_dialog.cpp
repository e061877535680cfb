/*
 * Builds the dialog's pages and carries out what the user does on them. The pages share one store:
 * commands_ maps a category to its (id, text) pairs and categories_ keeps the order; AddButton
 * fills both, and the keyboard and context menu pages read them through customizeCommands(). A
 * press in the command list keeps the command in dragged_, and the release puts a button on the
 * bar under the pointer. Items of the toolbar list carry window handles, turned back into bars at
 * each use. Create() switches the customisation mode on; done() or the destructor switches it off.
 */
#include "afx/bar/customize_dialog.h"

#include "afx/frame/mdi.h"
#include "afx/res/resources.h"
#include "afx/wnd/context_menu.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

const QString allCommands = QStringLiteral("すべてのコマンド");

// A menu item's text as a list shows it: no key text, no "&" marks.
QString plainText(const QString& text)
{
    // The key text follows a tab, so "開く(&O)", a tab and "Ctrl+O" become "開く(O)".
    QString plain = text.section(u'\t', 0, 0);
    plain.remove(u'&');
    return plain;
}

QIcon commandIcon(UINT id)
{
    const int image = CMFCToolBar::GetDefaultImage(id);
    const QImage picture = image >= 0 ? CMFCToolBar::GetImages().image(image) : QImage();
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

} // namespace

CMFCToolBarsCustomizeDialog::CMFCToolBarsCustomizeDialog(CFrameWnd* frame, bool autoSetFromMenus)
    : QDialog(frame ? frame->widget() : nullptr), frame_(frame)
{
    setWindowTitle(QStringLiteral("カスタマイズ"));
    setObjectName(QStringLiteral("CustomizeDialog"));
    auto* column = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    column->addWidget(pages_, 1);

    // Commands: categories on the left, their commands on the right.
    auto* commandsPage = new QWidget(pages_);
    auto* commandsRow = new QHBoxLayout(commandsPage);
    auto* categoryColumn = new QVBoxLayout;
    auto* categoryLabel = new QLabel(QStringLiteral("分類(&G):"), commandsPage);
    categoryColumn->addWidget(categoryLabel);
    categoryList_ = new QListWidget(commandsPage);
    categoryLabel->setBuddy(categoryList_);
    categoryColumn->addWidget(categoryList_);
    auto* commandColumn = new QVBoxLayout;
    auto* commandLabel = new QLabel(QStringLiteral("コマンド(&D):"), commandsPage);
    commandColumn->addWidget(commandLabel);
    commandList_ = new QListWidget(commandsPage);
    commandLabel->setBuddy(commandList_);
    // An item view gets its mouse events on the viewport, not on the list itself, so the filter
    // that starts a drag sits there.
    commandList_->viewport()->installEventFilter(this);
    commandColumn->addWidget(commandList_);
    commandsRow->addLayout(categoryColumn, 1);
    commandsRow->addLayout(commandColumn, 2);
    pages_->addTab(commandsPage, QStringLiteral("コマンド"));
    connect(categoryList_, &QListWidget::currentTextChanged, this, &CMFCToolBarsCustomizeDialog::showCategory);

    // Toolbars: the frame's bars with their visibility, and what a user
    // may do with them.
    auto* barsPage = new QWidget(pages_);
    auto* barsRow = new QHBoxLayout(barsPage);
    toolbarList_ = new QListWidget(barsPage);
    barsRow->addWidget(toolbarList_, 1);
    auto* barButtons = new QVBoxLayout;
    const auto button = [&](const QString& text, auto action) {
        auto* b = new QPushButton(text, barsPage);
        connect(b, &QPushButton::clicked, this, action);
        barButtons->addWidget(b);
    };
    button(QStringLiteral("新規作成(&N)..."), [this] {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("ツールバーの新規作成"), QStringLiteral("ツールバー名(&T):"),
                                  QLineEdit::Normal, QString(), &ok);
        if (ok && !name.trimmed().isEmpty())
            newToolbar(name.trimmed());
    });
    button(QStringLiteral("名前の変更(&E)..."), [this] {
        CMFCToolBar* bar = currentBar();
        if (!bar || !bar->IsUserDefined())
            return;
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("ツールバー名の変更"), QStringLiteral("ツールバー名(&T):"),
                                  QLineEdit::Normal, bar->GetWindowText(), &ok);
        if (ok && !name.trimmed().isEmpty())
            renameToolbar(bar, name.trimmed());
    });
    button(QStringLiteral("削除(&D)"), [this] { deleteToolbar(currentBar()); });
    button(QStringLiteral("リセット(&R)"), [this] { resetToolbar(currentBar()); });
    barButtons->addStretch(1);
    barsRow->addLayout(barButtons);
    pages_->addTab(barsPage, QStringLiteral("ツールバー"));
    // The signal comes for a change of any item data, not just the check mark, which is why
    // fillToolbars blocks it while it fills the list.
    connect(toolbarList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        auto* bar = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(HWND(item->data(Qt::UserRole).toULongLong())));
        if (bar && bar->toolBar())
            bar->toolBar()->setVisible(item->checkState() == Qt::Checked);
    });

    // Menus: the context menus by name, and the reset of the menu bar.
    auto* menusPage = new QWidget(pages_);
    auto* menusColumn = new QVBoxLayout(menusPage);
    auto* menuLabel = new QLabel(QStringLiteral("ショートカット メニュー(&S):"), menusPage);
    menusColumn->addWidget(menuLabel);
    menuList_ = new QListWidget(menusPage);
    menuLabel->setBuddy(menuList_);
    menuList_->addItems(AfxGetContextMenuManager().GetMenuNames());
    menusColumn->addWidget(menuList_, 1);
    contextMenuEditor_ = new ContextMenuEditor(menuList_, customizeCommands(), menusPage);
    menusColumn->addWidget(contextMenuEditor_, 2);
    auto* resetMenu = new QPushButton(QStringLiteral("メニューのリセット(&R)"), menusPage);
    connect(resetMenu, &QPushButton::clicked, this, [this] {
        if (!frame_)
            return;
        // The cast gives null for a menu bar of another class; the frame still gets
        // AFX_WM_RESETMENU then.
        if (auto* bar = DynamicDowncast<CMFCMenuBar>(CWnd::FromWidget(frame_->mainWindow()->menuBar())))
            bar->ResetMenu();
        frame_->SendMessage(AFX_WM_RESETMENU, WPARAM(frame_->GetDlgCtrlID()), 0);
    });
    menusColumn->addWidget(resetMenu, 0, Qt::AlignLeft);
    pages_->addTab(menusPage, QStringLiteral("メニュー"));
    keyboardPage_ = new KeyboardCustomizePage(frame_, customizeCommands(), pages_);
    pages_->addTab(keyboardPage_, QStringLiteral("キーボード"));

    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);

    // Has to follow the building of the commands page, as AddButton writes into categoryList_. The
    // frame's control id serves as the id of its menu resource.
    if (autoSetFromMenus && frame_ && frame_->GetMenu())
        AddMenu(frame_->GetDlgCtrlID());
    fillToolbars();
    resize(520, 380);
}

// For a dialog deleted while open, for instance with its parent widget: done() has not run then,
// and the mode, which is not tied to this object, would stay on.
CMFCToolBarsCustomizeDialog::~CMFCToolBarsCustomizeDialog()
{
    if (customizing_)
        CMFCToolBar::SetCustomizeMode(false);
}

bool CMFCToolBarsCustomizeDialog::Create()
{
    customizing_ = true;
    CMFCToolBar::SetCustomizeMode(true);
    if (frame_)
        frame_->SendMessage(AFX_WM_CUSTOMIZETOOLBAR, 1, 0);
    // The dialog deletes itself on closing, so it must be created with new, and the caller's
    // pointer is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    show();
    return true;
}

// The close button, Escape and the close box all arrive here through QDialog. Clearing
// customizing_ first keeps a second call and the destructor from ending the mode again.
// QDialog::done comes last, as it gives the dialog up for deletion under WA_DeleteOnClose.
void CMFCToolBarsCustomizeDialog::done(int result)
{
    if (customizing_) {
        customizing_ = false;
        CMFCToolBar::SetCustomizeMode(false);
        if (frame_)
            frame_->SendMessage(AFX_WM_CUSTOMIZETOOLBAR, 0, 0);
    }
    QDialog::done(result);
}

// Files the command under its category and under allCommands. An id already in a list is skipped
// there and keeps its first text: command 100 added to two categories stands in both, but once in
// allCommands.
void CMFCToolBarsCustomizeDialog::AddButton(const QString& category, UINT id, const QString& text)
{
    for (const QString& name : {category, allCommands}) {
        auto& list = commands_[name];
        if (std::any_of(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; }))
            continue;
        list.emplace_back(id, plainText(text));
        if (!categories_.contains(name)) {
            // "すべてのコマンド" stays last.
            const qsizetype at = categories_.indexOf(allCommands);
            // With [A, all] the index of "all" is 1, so a new B goes in at 1 and gives [A, B,
            // all]. The very first category finds no index and is appended; "all" follows it in
            // the second pass.
            if (name != allCommands && at >= 0)
                categories_.insert(at, name);
            else
                categories_.append(name);
            categoryList_->clear();
            categoryList_->addItems(categories_);
        }
    }
    // Refilling the list above drops its current item, so the first category is selected again and
    // its signal shows the commands. With a category still current no signal comes, so its
    // commands are listed again here to include the new one.
    if (!categoryList_->currentItem() && categoryList_->count() > 0)
        categoryList_->setCurrentRow(0);
    else if (categoryList_->currentItem())
        showCategory(categoryList_->currentItem()->text());
}

void CMFCToolBarsCustomizeDialog::AddMenu(UINT menuId)
{
    std::unique_ptr<CMenu> menu = AfxLoadMenu(menuId);
    if (!menu)
        return;
    // Each popup of the menu bar is a category with the commands under it.
    const std::function<void(const QString&, CMenu&)> walk = [&](const QString& category, CMenu& popup) {
        for (UINT i = 0; i < popup.GetMenuItemCount(); ++i) {
            const UINT id = popup.GetMenuItemID(i);
            if (id == 0)
                continue;
            // A nested popup passes its commands to the same category, so however deep a command
            // lies, it is listed under the popup of the menu bar that leads to it.
            if (CMenu* sub = popup.GetSubMenu(i))
                walk(category, *sub);
            else
                AddButton(category, id, popup.actionAt(i)->text());
        }
    };
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
        if (CMenu* popup = menu->GetSubMenu(i))
            walk(plainText(menu->actionAt(i)->text()), *popup);
}

// The functions look the data up at each call, so commands added after the pages were built are
// seen too. They capture this and may be called only while the dialog lives. The lists are copies,
// and an unknown category gives an empty one.
CustomizeCommands CMFCToolBarsCustomizeDialog::customizeCommands() const
{
    return {[this] { return categories_; },
            [this](const QString& category) {
                const auto found = commands_.find(category);
                return found == commands_.end() ? std::vector<std::pair<UINT, QString>>() : found->second;
            }};
}

std::vector<UINT> CMFCToolBarsCustomizeDialog::commandsOf(const QString& category) const
{
    std::vector<UINT> ids;
    const auto found = commands_.find(category);
    if (found != commands_.end())
        for (const auto& entry : found->second)
            ids.push_back(entry.first);
    return ids;
}

// An unknown or empty name, as when the category list is cleared, leaves the command list empty.
// Items carry the command id in Qt::UserRole, where eventFilter reads it.
void CMFCToolBarsCustomizeDialog::showCategory(const QString& category)
{
    commandList_->clear();
    const auto found = commands_.find(category);
    if (found == commands_.end())
        return;
    for (const auto& [id, text] : found->second) {
        auto* item = new QListWidgetItem(commandIcon(id), text, commandList_);
        item->setData(Qt::UserRole, id);
    }
}

bool CMFCToolBarsCustomizeDialog::addCommand(UINT id, CMFCToolBar* bar, int index)
{
    if (!bar || id == 0)
        return false;
    bar->InsertButton(std::make_unique<CMFCToolBarButton>(id, CMFCToolBar::GetDefaultImage(id)), index);
    return true;
}

// Answers false throughout, so the list still selects items as usual. Qt sends the release to the
// widget that took the press even when the pointer has left it; that is how a drop outside the
// dialog arrives here.
bool CMFCToolBarsCustomizeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != commandList_->viewport())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QListWidgetItem* item = commandList_->itemAt(mouse->position().toPoint());
        // 0 means no drag: a press with another button or on the empty area clears what an earlier
        // press left.
        dragged_ = mouse->button() == Qt::LeftButton && item ? item->data(Qt::UserRole).toUInt() : 0;
    } else if (event->type() == QEvent::MouseButtonRelease && dragged_) {
        // A command dropped on a bar goes there before the button under the
        // pointer.
        const UINT id = std::exchange(dragged_, 0);
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (CMFCToolBar* bar = CMFCToolBar::FromScreenPoint(global))
            addCommand(id, bar, bar->InsertIndexAt(bar->toolBar()->mapFromGlobal(global)));
    }
    return false;
}

std::vector<CMFCToolBar*> CMFCToolBarsCustomizeDialog::frameBars() const
{
    std::vector<CMFCToolBar*> bars;
    for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars())
        if (bar->frame() == frame_ && bar->toolBar())
            bars.push_back(bar);
    return bars;
}

void CMFCToolBarsCustomizeDialog::fillToolbars()
{
    // Without the block, setting each check state would run the itemChanged handler, which shows
    // or hides bars.
    const QSignalBlocker quiet(toolbarList_);
    toolbarList_->clear();
    for (CMFCToolBar* bar : frameBars()) {
        if (!bar->AllowShowOnList())
            continue;
        auto* item = new QListWidgetItem(bar->GetWindowText(), toolbarList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // isVisibleTo tells whether the bar would show if the frame did, so a hidden frame does
        // not make its bars look switched off.
        item->setCheckState(bar->toolBar()->isVisibleTo(frame_->widget()) ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(quint64(bar->GetSafeHwnd())));
    }
}

CMFCToolBar* CMFCToolBarsCustomizeDialog::currentBar() const
{
    QListWidgetItem* item = toolbarList_->currentItem();
    return item ? DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(HWND(item->data(Qt::UserRole).toULongLong())))
                : nullptr;
}

CMFCToolBar* CMFCToolBarsCustomizeDialog::newToolbar(const QString& name)
{
    if (!frame_)
        return nullptr;
    // The message carries the address of this local copy, which lives until SendMessage returns;
    // the answer is the new bar's pointer, or 0 when none was made.
    QString text = name;
    auto* bar = reinterpret_cast<CMFCToolBar*>(frame_->SendMessage(AFX_WM_CREATETOOLBAR, 0, LPARAM(&text)));
    if (bar) {
        bar->SetWindowText(name);
        fillToolbars();
    }
    return bar;
}

bool CMFCToolBarsCustomizeDialog::renameToolbar(CMFCToolBar* bar, const QString& name)
{
    if (!bar || !bar->IsUserDefined() || name.isEmpty())
        return false;
    bar->SetWindowText(name);
    fillToolbars();
    return true;
}

// User toolbars are kept by CMDIFrameWndEx, so a frame of another class answers false. After
// DeleteToolBar the caller must treat bar as gone; refilling takes its handle off the list.
bool CMFCToolBarsCustomizeDialog::deleteToolbar(CMFCToolBar* bar)
{
    auto* mdi = DynamicDowncast<CMDIFrameWndEx>(frame_);
    if (!bar || !mdi || !mdi->m_Impl.IsUserDefinedToolbar(bar))
        return false;
    mdi->m_Impl.DeleteToolBar(bar);
    fillToolbars();
    return true;
}

bool CMFCToolBarsCustomizeDialog::resetToolbar(CMFCToolBar* bar)
{
    // Evaluated left to right, so a null bar or one that cannot be restored answers false before
    // anything is changed.
    return bar && bar->CanBeRestored() && bar->RestoreOriginalState();
}
