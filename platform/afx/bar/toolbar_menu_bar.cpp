// CMFCMenuBar: the frame's menu bar over QMenuBar, with the toolbars' images.
#include "afx/bar/toolbar.h"

#include "afx/wnd/menu.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

// Puts a frame's menu on its Qt menu bar and gives the commands icons from the toolbars' image
// lists. CreateEx passes the frame's menu to CreateFromMenu, and ResetMenu rebuilds the bar from
// it. Icons are set as finished pixmaps, so UpdateMenuImages has to run again for later image
// changes to show.
IMPLEMENT_DYNAMIC(CMFCMenuBar, CWnd)

bool CMFCMenuBar::CreateEx(CFrameWnd* parent, unsigned, UINT id)
{
    frame_ = parent;
    QMenuBar* bar = parent ? parent->mainWindow()->menuBar() : new QMenuBar;
    if (!CWnd::CreateEx(bar, parent, id))
        return false;
    if (parent && parent->GetMenu())
        CreateFromMenu(parent->GetMenu(), true);
    return true;
}

QMenuBar* CMFCMenuBar::menuBar() const { return static_cast<QMenuBar*>(widget()); }

void CMFCMenuBar::CreateFromMenu(CMenu* menu, bool)
{
    menu_ = menu;
    ResetMenu();
}

void CMFCMenuBar::ResetMenu()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    // Without a menu the bar stays empty, as it was cleared above.
    if (!menu_ || !menu_->menu())
        return;
    // The bar shares the menu's own QAction objects, so icons set on them below show without a
    // copy.
    bar->addActions(menu_->menu()->actions());
    addImages(menu_->menu());
}

bool CMFCMenuBar::OnDrawMenuImage(UINT id, QImage& image) const
{
    const int index = CMFCToolBar::GetDefaultImage(id);
    if (index < 0)
        return false;
    image = CMFCToolBar::GetMenuImages().image(index);
    // A menu image wins; the toolbar image at the same index stands in where there is none.
    if (image.isNull())
        image = CMFCToolBar::GetImages().image(index);
    return !image.isNull();
}

bool CMFCMenuBar::disabledMenuImage(UINT id, QImage& image) const
{
    const int index = CMFCToolBar::GetDefaultImage(id);
    if (index < 0)
        return false;
    // The list is chosen as a whole, not image by image.
    image = CMFCToolBar::GetMenuImages().IsValid() ? CMFCToolBar::GetDisabledMenuImages().image(index)
                                                   : CMFCToolBar::GetDisabledImages().image(index);
    return !image.isNull();
}

void CMFCMenuBar::UpdateMenuImages()
{
    if (menu_ && menu_->menu())
        addImages(menu_->menu());
}

void CMFCMenuBar::addImages(QMenu* menu) const
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            addImages(action->menu());
            continue;
        }
        QImage image;
        const UINT id = CMenu::commandOf(action);
        // A command without an image keeps the icon it has.
        if (!OnDrawMenuImage(id, image))
            continue;
        QIcon icon(QPixmap::fromImage(image));
        // Without this pixmap Qt derives the disabled look from the normal one.
        if (QImage off; disabledMenuImage(id, off))
            icon.addPixmap(QPixmap::fromImage(off), QIcon::Disabled);
        action->setIcon(icon);
    }
}
