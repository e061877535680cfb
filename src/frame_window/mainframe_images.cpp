// The main frame's button and menu images: each kind of bar takes its icon
// size from its setting and its images from the icon bundle of that size
// (the menus always the smallest), the lists are emptied before a rebuild,
// the size commands, and the Tab and Window menus shown by view mode.
#include "frame_window/mainframe.h"

#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/frame_settings.h"
#include "frame_window/icon_dll.h"
#include "frame_window/mainframe_private.h"
#include "frame_window/toolbar_images.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/spoit/spoitpanel.h"
#include "resource_ids.h"

#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

#include <functional>
#include <map>
#include <optional>

namespace Kestrova {

namespace {

constexpr const char* toolbarSource = "src\\frame_window\\mainframe_toolbar";
constexpr const char* menuSource = "src\\frame_window\\mainframe_menu";

void clearList(CMFCToolBarImages& list)
{
    if (list.GetCount() > 0)
        list.Clear();
}

// The view mode each menu of the menu bar was last set up for.
std::map<const CMenu*, bool>& menuStates()
{
    static std::map<const CMenu*, bool> states;
    return states;
}

// Runs a loader in the error ladder; a report answers false.
template <class Body>
bool guarded(const char* source, Body&& body)
{
    bool result = false;
    QString errorText;
    RunInErrorLadder(errorText, {source, __LINE__, {}, {}}, [&] { result = body(); });
    theErrDlg.Append(g_IDS_EXCEPTION, errorText);
    return result;
}

} // namespace

// ---- loaders ------------------------------------------------------------------

bool MainFrame::ApplyToolbarIconSize()
{
    return guarded(toolbarSource, [&] {
        const IconDLL icons(Property::frameSettings().toolbarIconSize.get());
        if (!icons.IsLoaded())
            return false;
        MainFramePrivate& d = this->d();
        d.toolBarButtonSize = icons.buttonSize;
        d.toolBarImageSize = icons.imageSize;
        CMFCToolBar::SetSizes(icons.buttonSize, icons.imageSize);
        // The option bar takes its own images from the same bundle.
        bool loaded = LoadSharedToolBarImages(programToolBars(d.allToolBars), icons, &CMFCToolBar::GetImages(),
                                              &CMFCToolBar::GetDisabledImages());
        if (OptionBar* bar = d.optionBar.get(); bar && bar->GetSafeHwnd() != nullHwnd) {
            loaded = loaded && bar->ApplyIconSizes(icons);
            bar->UpdateColorButtons();
        }
        return loaded;
    });
}

bool MainFrame::ApplyToolIconSize()
{
    return guarded(toolbarSource, [&] {
        const IconDLL icons(Property::frameSettings().toolIconSize.get());
        if (!icons.IsLoaded())
            return false;
        MainFramePrivate& d = this->d();
        d.toolBoxButtonSize = icons.buttonSize;
        d.toolBoxImageSize = icons.imageSize;
        ToolBox* box = d.toolBox.get();
        if (!box || box->GetSafeHwnd() == nullHwnd)
            return false;
        // Room for three buttons a row: a palette, wherever it floats.
        const CRect borders = box->GetBorders();
        d.toolBoxWidth = 3 * icons.buttonSize.cx + borders.left + borders.right;
        box->SetFloatingWidth(d.toolBoxWidth);
        const bool loaded = box->ApplyIconSizes(icons);
        box->UpdateColorButtons();
        return loaded;
    });
}

bool MainFrame::ApplyPanelIconSize()
{
    return guarded(toolbarSource, [&] {
        const IconDLL icons(Property::frameSettings().panelIconSize.get());
        if (!icons.IsLoaded())
            return false;
        bool loaded = true;
        for (PanelBase* panel : d().livePanels()) {
            // A pane made at this size took its images then: they are
            // neither loaded nor laid out again.
            if (panel->HasToolBarImagesOf(icons))
                continue;
            loaded = panel->LoadToolBar(icons) && loaded;
            panel->Redraw(true);
        }
        return loaded;
    });
}

bool MainFrame::LoadMenuImages()
{
    return guarded(menuSource, [&] {
        const IconDLL icons(0);
        if (!icons.IsLoaded())
            return false;
        MainFramePrivate& d = this->d();
        d.menuButtonSize = icons.buttonSize;
        d.menuImageSize = icons.imageSize;
        CMFCToolBar::SetMenuSizes(icons.buttonSize, icons.imageSize);
        const bool loaded =
            LoadSharedToolBarImages(programToolBars(d.allToolBars), icons, &CMFCToolBar::GetMenuImages(),
                                    &CMFCToolBar::GetDisabledMenuImages());
        d.menuBar.UpdateMenuImages();
        return loaded;
    });
}

void MainFrame::LayOutProgramToolBars() { LayOutToolBars(programToolBars(d().allToolBars)); }

void MainFrame::ClearToolBarImages()
{
    clearList(CMFCToolBar::GetImages());
    clearList(CMFCToolBar::GetDisabledImages());
}

void MainFrame::ClearToolBoxImages()
{
    if (ToolBox* box = d().toolBox.get()) {
        if (CMFCToolBarImages* normal = box->GetLockedImages())
            clearList(*normal);
        if (CMFCToolBarImages* disabled = box->GetLockedDisabledImages())
            clearList(*disabled);
    }
}

void MainFrame::ClearPanelToolBarImages()
{
    for (PanelBase* panel : d().livePanels())
        panel->ClearToolBarImages();
}

void MainFrame::ClearMenuImages()
{
    clearList(CMFCToolBar::GetMenuImages());
    clearList(CMFCToolBar::GetDisabledMenuImages());
}

// ---- size commands --------------------------------------------------------------

void MainFrame::OnToolbarIconSize(UINT id)
{
    auto& setting = Property::frameSettings().toolbarIconSize;
    const int index = int(id - ID_TOOLBAR_SIZE_1);
    if (index == setting.get())
        return;
    setting.set(index);
    QWidget* w = widget();
    // Redrawing comes back on whatever the loader does.
    struct RedrawOff {
        MainFrame& frame;
        explicit RedrawOff(MainFrame& f) : frame(f) { frame.SetRedraw(false); }
        ~RedrawOff() { frame.SetRedraw(true); }
    };
    {
        RedrawOff off(*this);
        guarded(toolbarSource, [&] {
            ApplyToolbarIconSize();
            LayOutProgramToolBars();
            RecalcLayout(true);
            return true;
        });
    }
    if (w) {
        for (QWidget* child : w->findChildren<QWidget*>())
            child->update();
        w->repaint();
    }
}

void MainFrame::OnToolIconSize(UINT id)
{
    auto& setting = Property::frameSettings().toolIconSize;
    const int index = int(id - ID_TOOLBOX_SIZE_1);
    if (index == setting.get())
        return;
    setting.set(index);
    ApplyToolIconSize();
}

void MainFrame::OnPanelIconSize(UINT id)
{
    auto& setting = Property::frameSettings().panelIconSize;
    const int index = int(id - ID_PANE_BAR_SIZE_1);
    if (index == setting.get())
        return;
    setting.set(index);
    ApplyPanelIconSize();
}

void MainFrame::OnUpdateToolbarIconSize(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(cmdUI->m_nID == UINT(Property::frameSettings().toolbarIconSize.get()) + ID_TOOLBAR_SIZE_1);
}

void MainFrame::OnUpdateToolIconSize(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(cmdUI->m_nID == UINT(Property::frameSettings().toolIconSize.get()) + ID_TOOLBOX_SIZE_1);
}

void MainFrame::OnUpdatePanelIconSize(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(cmdUI->m_nID == UINT(Property::frameSettings().panelIconSize.get()) + ID_PANE_BAR_SIZE_1);
}

// ---- menus ------------------------------------------------------------------------

LRESULT MainFrame::OnResetMenu(WPARAM, LPARAM)
{
    guarded(menuSource, [&] {
        UpdateTabMenus();
        const MainFramePrivate& d = this->d();
        const bool valid = d.menuImageSize.cx > 0 && d.menuImageSize.cy > 0 &&
                           d.menuImageSize.cx < d.menuButtonSize.cx && d.menuImageSize.cy < d.menuButtonSize.cy;
        if (valid)
            CMFCToolBar::SetMenuSizes(d.menuButtonSize, d.menuImageSize);
        return true;
    });
    return 0;
}

void MainFrame::UpdateTabMenus()
{
    const bool tabs = AreMDITabs();
    MainFramePrivate& d = this->d();
    const CMenu* menu = d.menuBar.GetMenu();
    QMenuBar* bar = d.menuBar.GetSafeHwnd() != nullHwnd ? d.menuBar.menuBar() : nullptr;
    if (!menu || !bar)
        return;
    auto& states = menuStates();
    if (const auto known = states.find(menu); known != states.end() && known->second == tabs)
        return;
    states[menu] = tabs;
    // The menus by their mnemonics: the Tab menu ("&T") only as tabs, the
    // Window menu ("&W") only as windows, "&~" menus never.
    for (QAction* action : bar->actions()) {
        if (!action->menu())
            continue;
        const QString text = action->text();
        if (text.contains(QStringLiteral("&T")))
            action->setVisible(tabs);
        else if (text.contains(QStringLiteral("&W")))
            action->setVisible(!tabs);
        else if (text.contains(QStringLiteral("&~")))
            action->setVisible(false);
    }
}

namespace {

// A pane that shows the recent picked colours: its window, the bar of its
// colour buttons, and its swatch and text of one colour.
struct RecentColorPane {
    const CDockablePane* pane = nullptr;
    PanelToolBar* bar = nullptr;
    std::function<bool(QPainter*, const CMFCToolBarButton*, const CRect&)> draw;
    std::function<QString(unsigned)> text;
};

template <class Pane>
RecentColorPane recentColorPane(Pane* pane, PanelToolBar* bar)
{
    return {pane, bar,
            [pane](QPainter* painter, const CMFCToolBarButton* button, const CRect& rect) {
                return pane->DrawCaughtColors(painter, button, rect);
            },
            [pane](unsigned index) { return pane->GetColorText(index); }};
}

// The first of the cut pane (its own colour-designation page), the colour
// pane, the checker pane and the eyedropper panes, in this order, that is
// shown and holds the screen point; none when no such pane.
std::optional<RecentColorPane> recentColorPaneAt(const MainFramePrivate& d, QPoint screenPoint)
{
    std::vector<RecentColorPane> panes;
    if (CutPanel* pane = d.cutPane.get())
        panes.push_back(recentColorPane(pane, pane->colorToolBar()));
    if (ColorPanel* pane = d.colorPanel.get())
        panes.push_back(recentColorPane(pane, pane->colorToolBar()));
    if (CheckerPanel* pane = d.checkerPanel.get())
        panes.push_back(recentColorPane(pane, &pane->toolBar()));
    for (const auto& pane : d.spoitPanels)
        panes.push_back(recentColorPane(pane.get(), &pane->toolBar()));
    for (RecentColorPane& entry : panes)
        if (MainFramePrivate::paneHolds(entry.pane, screenPoint))
            return std::move(entry);
    return std::nullopt;
}

bool isRecentColorCommand(UINT id) { return id >= ID_CATCH_COLOR_1 && id <= ID_CATCH_COLOR_16; }

} // namespace

bool MainFrame::OnDrawMenuImage(UINT id, QImage& image)
{
    // A recent picked colour is drawn by the pane that shows it, the one
    // under the pointer; without one it has no image.
    if (!isRecentColorCommand(id))
        return d().menuBar.OnDrawMenuImage(id, image);
    const std::optional<RecentColorPane> source = recentColorPaneAt(d(), QCursor::pos());
    const int index = source && source->bar ? source->bar->CommandToIndex(id) : -1;
    if (index < 0 || image.isNull())
        return false;
    QPainter painter(&image);
    return source->draw(&painter, source->bar->GetButton(index), CRect(0, 0, image.width(), image.height()));
}

void MainFrame::GetMessageString(UINT id, QString& message) const
{
    // A recent picked colour's text comes from the pane under the pointer;
    // every other prompt, and an empty text, is the command's string.
    if (isRecentColorCommand(id))
        if (const std::optional<RecentColorPane> source = recentColorPaneAt(*d_, QCursor::pos())) {
            const QString text = source->text(id - ID_CATCH_COLOR_1);
            if (!text.isEmpty()) {
                message = text;
                return;
            }
        }
    UiMDIFrameWndEx::GetMessageString(id, message);
}

} // namespace Kestrova
