// The toolbar's buttons: the command button, the menu button (list or palette) and the combo box.
#include "afx/bar/toolbar.h"
#include "afx/bar/toolbar_private.h"

#include "afx/res/resources.h"
#include "afx/wnd/menu.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

using namespace ToolBarShared;

namespace {

// The status prompt: the command's string before "\n".
QString promptOf(UINT id)
{
    // A string "Save the file\nSave" gives "Save the file". Without a line break indexOf answers
    // -1 and the whole string is the prompt.
    const QString text = AfxLoadString(id);
    const qsizetype cut = text.indexOf(u'\n');
    return cut >= 0 ? text.left(cut) : text;
}

} // namespace

CMFCToolBarButton::CMFCToolBarButton(UINT id, int image, const QString& text, bool userImage, bool locked)
    : m_nID(id), m_iImage(image), m_strText(text), m_bUserButton(userImage), m_bLocked(locked)
{
}

QAction* CMFCToolBarButton::createAction(CMFCToolBar& bar)
{
    QToolBar* qbar = bar.toolBar();
    // addSeparator puts the separator at the end of the widget at once, while the command action
    // below only gets the widget as its parent and still has to be inserted by the caller.
    if (IsSeparator()) {
        action_ = qbar->addSeparator();
        return action_;
    }
    action_ = new QAction(qbar);
    action_->setText(m_strText.isEmpty() ? tooltipOf(m_nID) : m_strText);
    action_->setToolTip(bar.tooltipFor(m_nID));
    action_->setStatusTip(promptOf(m_nID));
    action_->setIcon(iconOf(bar.images(), bar.disabledImages(), m_iImage));
    action_->setData(m_nID);
    // The lambda holds the window handle and the command, not the bar or this button, so it stays
    // valid when the button object goes before the action. A handle that no longer leads to a
    // toolbar makes the click do nothing.
    const HWND handle = bar.GetSafeHwnd();
    const UINT id = m_nID;
    QObject::connect(action_, &QAction::triggered, action_, [handle, id] {
        if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
            owner->postCommand(id);
    });
    return action_;
}

std::unique_ptr<CMFCToolBarButton> CMFCToolBarButton::clone() const
{
    // The copy has no action until createAction runs for it on its own bar.
    auto copy = std::make_unique<CMFCToolBarButton>(m_nID, m_iImage, m_strText, m_bUserButton, m_bLocked);
    copy->m_nStyle = m_nStyle;
    copy->m_bText = m_bText;
    copy->m_bImage = m_bImage;
    return copy;
}

// The button works on its own copy, so the caller keeps its menu and may change or delete it
// afterwards. A null menu leaves source_ empty, which createAction accepts.
CMFCToolBarMenuButton::CMFCToolBarMenuButton(UINT id, CMenu* menu, int image, const QString& text)
    : CMFCToolBarButton(id, image, text), source_(menu ? std::shared_ptr<CMenu>(menu->Copy()) : nullptr)
{
}

// Defined here because destroying list_ needs the complete CMenu, which the header only declares.
CMFCToolBarMenuButton::~CMFCToolBarMenuButton() = default;

std::unique_ptr<CMFCToolBarButton> CMFCToolBarMenuButton::clone() const
{
    // No menu is passed, which avoids a second copy: clones share source_. This holds as long as
    // source_ is only read; what gets shown is built anew by createAction for each button.
    auto copy = std::make_unique<CMFCToolBarMenuButton>(m_nID, nullptr, m_iImage, m_strText);
    copy->source_ = source_;
    copy->SetMenuPaletteMode(palette_, rows_);
    copy->SetMenuOnly(menuOnly_);
    return copy;
}

void CMFCToolBarMenuButton::SetMenuPaletteMode(bool palette, int rows)
{
    palette_ = palette;
    // createAction divides by rows_, so it must be at least 1. The mode and rows count when
    // createAction runs; an action already made keeps its menu.
    rows_ = std::max(1, rows);
}

QMenu* CMFCToolBarMenuButton::dropDown() const { return palette_ ? paletteMenu_ : list_ ? list_->menu() : nullptr; }

QAction* CMFCToolBarMenuButton::createAction(CMFCToolBar& bar)
{
    QAction* action = CMFCToolBarButton::createAction(bar);
    const HWND handle = bar.GetSafeHwnd();
    if (!palette_) {
        // The shown menu is a separate copy, since it gets an owner and item states of its own
        // that must not reach clones through source_. Without a source an empty menu stands in.
        list_ = source_ ? source_->Copy() : std::make_unique<CMenu>();
        CMenu* list = list_.get();
        QMenu* shown = list->menu();
        // The target is looked up at each show (a bar gets its owner after
        // its buttons), before the menu's own update pass runs.
        QObject::connect(shown, &QMenu::aboutToShow, shown, [handle, list] {
            if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
                if (CWnd* target = owner->GetMenuCommandTarget())
                    list->attachOwner(target);
        });
        // Gives the items an owner before the first show, the bar itself while there is no target.
        // A later show without a target leaves this owner in place.
        list->attachOwner(bar.GetMenuCommandTarget() ? bar.GetMenuCommandTarget() : &bar);
        action->setMenu(shown);
        return action;
    }
    // The palette: the items' images in a grid, column after column.
    paletteMenu_ = new QMenu(bar.toolBar());
    std::vector<QAction*> items;
    // Only plain commands become grid buttons; separators and submenus take no cell.
    if (source_)
        for (QAction* item : source_->menu()->actions())
            if (!item->isSeparator() && !item->menu())
                items.push_back(item);
    auto* grid = new QWidget(paletteMenu_);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    QMenu* menu = paletteMenu_;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* button = new QToolButton(grid);
        button->setAutoRaise(true);
        const UINT id = CMenu::commandOf(items[i]);
        const int image = CMFCToolBar::GetDefaultImage(id);
        // The palette takes the shared list's default image even on a locked bar; a command
        // without one (-1) keeps the menu item's own icon.
        button->setIcon(image >= 0 ? iconOf(CMFCToolBar::GetImages(), image) : items[i]->icon());
        button->setToolTip(items[i]->text());
        button->setObjectName(QStringLiteral("palette%1").arg(id));
        QObject::connect(button, &QToolButton::clicked, button, [menu, handle, id] {
            // A click on a widget embedded in a menu does not close the menu by itself.
            menu->close();
            if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
                owner->postCommand(id);
        });
        // Fills downwards first: with 3 rows, item 7 lands in row 1, column 2 (both from 0).
        layout->addWidget(button, int(i) % rows_, int(i) / rows_);
    }
    auto* holder = new QWidgetAction(paletteMenu_);
    holder->setDefaultWidget(grid);
    paletteMenu_->addAction(holder);
    action->setMenu(paletteMenu_);
    return action;
}

CMFCToolBarComboBoxButton::CMFCToolBarComboBoxButton(UINT id, int image, unsigned, int width)
    : CMFCToolBarButton(id, image), width_(width)
{
}

QAction* CMFCToolBarComboBoxButton::createAction(CMFCToolBar& bar)
{
    combo_ = new QComboBox(bar.toolBar());
    combo_->setFixedWidth(width_);
    // Items added before the widget existed move over in order, so the indexes AddItem gave out
    // stay right.
    for (const auto& [text, data] : pending_)
        combo_->addItem(text, QVariant::fromValue(qlonglong(data)));
    pending_.clear();
    const HWND handle = bar.GetSafeHwnd();
    const UINT id = m_nID;
    // activated comes from the user's choice, also of the item already current, and not from
    // setCurrentIndex, so changes made by code send no command by themselves.
    QObject::connect(combo_, QOverload<int>::of(&QComboBox::activated), combo_, [handle, id](int) {
        if (auto* owner = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle)))
            owner->postCommand(id);
    });
    auto* holder = new QWidgetAction(bar.toolBar());
    holder->setDefaultWidget(combo_);
    holder->setData(m_nID);
    action_ = holder;
    return holder;
}

std::unique_ptr<CMFCToolBarButton> CMFCToolBarComboBoxButton::clone() const
{
    auto copy = std::make_unique<CMFCToolBarComboBoxButton>(m_nID, m_iImage, 0, width_);
    // GetCount, GetItem and GetItemData read the widget or the pending list, whichever is in use,
    // so a button can be cloned before or after createAction. The copy holds the items as pending.
    for (int i = 0; i < GetCount(); ++i)
        copy->AddItem(GetItem(i), GetItemData(i));
    return copy;
}

int CMFCToolBarComboBoxButton::AddItem(const QString& text, qintptr data)
{
    if (!combo_) {
        pending_.emplace_back(text, data);
        return int(pending_.size()) - 1;
    }
    combo_->addItem(text, QVariant::fromValue(qlonglong(data)));
    return combo_->count() - 1;
}

int CMFCToolBarComboBoxButton::GetCount() const { return combo_ ? combo_->count() : int(pending_.size()); }

QString CMFCToolBarComboBoxButton::GetItem(int index) const
{
    if (combo_)
        return combo_->itemText(index);
    return index >= 0 && index < int(pending_.size()) ? pending_[std::size_t(index)].first : QString();
}

qintptr CMFCToolBarComboBoxButton::GetItemData(int index) const
{
    // The data was stored as qlonglong; an index without an item gives an invalid variant, which
    // reads as 0, like the pending branch.
    if (combo_)
        return qintptr(combo_->itemData(index).toLongLong());
    return index >= 0 && index < int(pending_.size()) ? pending_[std::size_t(index)].second : 0;
}

bool CMFCToolBarComboBoxButton::SelectItem(int index, bool notify)
{
    // With 3 items, -1 to 2 are accepted, -1 clearing the selection. Before createAction there is
    // no selection to set, so the answer is false.
    if (!combo_ || index < -1 || index >= combo_->count())
        return false;
    combo_->setCurrentIndex(index);
    // Emitting the signal by hand runs the handler from createAction, which posts the command even
    // when the index did not change.
    if (notify)
        emit combo_->activated(index);
    return true;
}

int CMFCToolBarComboBoxButton::GetCurSel() const { return combo_ ? combo_->currentIndex() : -1; }

QString CMFCToolBarComboBoxButton::GetText() const { return combo_ ? combo_->currentText() : QString(); }

void CMFCToolBarComboBoxButton::RemoveAllItems()
{
    pending_.clear();
    if (combo_)
        combo_->clear();
}
