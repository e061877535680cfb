// The frame's docking layout saved and restored through a settings store.
#include "afx/dock/docking.h"

#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/bar/toolbar.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/screen_fit.h"
#include "afx/dock/column_layout.h"
#include "afx/dock/dock_private.h"
#include "afx/dock/multi_pane_frame.h"
#include "afx/dock/panes_row.h"
#include "afx/frame/mdi.h"
#include "afx/res/keyboard_manager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

using namespace DockPrivate;

namespace DockPrivate {

// The application's workspace hooks around one load or save of the layout:
// the first on entry, the second on every way out.
class WorkspaceHooks {
public:
    WorkspaceHooks(void (CWinAppEx::*before)(), void (CWinAppEx::*after)())
        : app_(DynamicDowncast<CWinAppEx>(AfxGetApp())), after_(after)
    {
        if (app_)
            (app_->*before)();
    }
    ~WorkspaceHooks()
    {
        if (app_)
            (app_->*after_)();
    }
    WorkspaceHooks(const WorkspaceHooks&) = delete;
    WorkspaceHooks& operator=(const WorkspaceHooks&) = delete;

private:
    CWinAppEx* app_;
    void (CWinAppEx::*after_)();
};

} // namespace DockPrivate

bool CDockingManager::SaveState(const QString& key)
{
    if (!frame_)
        return false;
    const WorkspaceHooks hooks(&CWinAppEx::PreSaveState, &CWinAppEx::SaveCustomState);
    DockLayoutRecord record;
    // Auto-hidden panes are outside the main window: their sides are kept
    // in the pane entries. A pane shows unless it was hidden itself: the
    // frame is hidden already when the layout is saved at the close.
    QMainWindow* main = frame_->mainWindow();
    record.windowState = main->saveState(DockLayoutRecord::currentVersion);
    // A line of panes at the top or bottom keeps the height the user chose
    // for it (its separator dragged, a restored layout), not one a window
    // of another size gave it (squeezed in a short window, raised to its
    // panes' floors in a narrow one); a line never sized keeps the height
    // its drop gave it, which it shows. Every tab of a group in a line
    // keeps the group's one height, as the line lays it out.
    std::map<const QDockWidget*, int> lineHeights;
    for (const LinePlace& place : linePlacesOf(main))
        for (const QDockWidget* tab : place.tabs)
            lineHeights[tab] = place.chosen > 0 ? place.chosen : place.standing->height();
    for (CDockablePane* pane : panes()) {
        QDockWidget* dock = pane->dockWidget();
        const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
        const auto inLine = lineHeights.find(dock);
        const bool line = inLine != lineHeights.end() && !pane->IsAutoHideMode();
        const int height = line ? inLine->second : chosenOf(dock);
        // A side column, and a pane of a line, keeps the width it shows,
        // however it came to it (a separator, a drop, a column beside it
        // gone).
        const bool side =
            area != Qt::NoDockWidgetArea && !dock->isFloating() && !dock->isHidden() && !pane->IsAutoHideMode();
        // A tab behind stands out of the window at the width it last
        // showed at: a group keeps the width of the tab standing in it.
        int width = dock->width();
        if (!main->rect().intersects(dock->geometry()))
            for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
                if (tab && tab != pane && !tab->dockWidget()->isHidden() &&
                    main->rect().intersects(tab->dockWidget()->geometry()))
                    width = tab->dockWidget()->width();
        record.panes[pane->GetDlgCtrlID()] = DockLayoutRecord::PaneState{
            pane->autoHideSide_, pane->IsAutoHideMode() || !dock->isHidden(), height, height > 0, placedOf(dock),
            side ? width : 0};
    }
    // Floating frames of several panes are outside the main window too.
    record.frames = floatingFrames();
    CSettingsStoreSP maker;
    if (!record.write(maker.Create(false, false), key))
        return false;
    // The bars' buttons, and the user toolbars a restore has to make first.
    if (auto* mdi = DynamicDowncast<CMDIFrameWndEx>(frame_))
        mdi->m_Impl.SaveUserToolbars(key);
    for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars())
        if (bar->frame() == frame_)
            bar->SaveState(key);
    CKeyboardManager::SaveState(key);
    return true;
}

bool CDockingManager::LoadState(const QString& key)
{
    if (!frame_)
        return false;
    // Qt keeps the layout restored in a hidden window aside until the
    // window's next layout and then puts it back over whatever changed
    // meanwhile: a group's front tab raised, a pane shown or placed before
    // the window shows. Laid out at once, the restored layout is the
    // window's own, and the start's later changes stay.
    const auto takeRestoredLayout = [this] {
        if (QMainWindow* main = frame_->mainWindow(); !main->isVisible())
            if (QLayout* layout = main->layout(); layout && layout->isEnabled()) {
                layout->invalidate();
                layout->activate();
            }
    };
    const WorkspaceHooks hooks(&CWinAppEx::PreLoadState, &CWinAppEx::LoadCustomState);
    // The user's keys belong to the workspace whether or not it has a
    // docking layout yet.
    CKeyboardManager::LoadState(key);
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    bool damaged = false;
    std::optional<DockLayoutRecord> record = DockLayoutRecord::read(store, key, &damaged);
    const auto tellDamaged = [&] {
        DockLayoutRecord::setAside(store, key);
        AfxMessageBox(
            QStringLiteral("保存されたウィンドウ配置を読み込めなかったため、別名で残して既定の配置を使います。"),
            MB_ICONWARNING | MB_OK);
    };
    if (!record) {
        if (damaged)
            tellDamaged();
        return false;
    }
    // Auto-hidden panes dock again for the restore; a restore that fails
    // puts the present layout back as it was.
    // User toolbars exist before the window state places them; each bar
    // takes its buttons (a bar that keeps no state ignores them).
    if (auto* mdi = DynamicDowncast<CMDIFrameWndEx>(frame_))
        mdi->m_Impl.LoadUserToolbars(key);
    bool barDamaged = false;
    for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars())
        if (bar->frame() == frame_) {
            bar->LoadState(key);
            barDamaged = barDamaged || bar->stateDamaged();
        }
    if (barDamaged)
        AfxMessageBox(
            QStringLiteral("保存されたツールバーのボタンを読み込めなかったため、別名で残して既定のボタンを使います。"),
            MB_ICONWARNING | MB_OK);
    std::vector<CDockablePane*> all = panes();
    std::vector<std::pair<CDockablePane*, unsigned>> hidden;
    for (CDockablePane* pane : all)
        if (pane->IsAutoHideMode())
            hidden.emplace_back(pane, pane->autoHideSide_);
    // Panes in floating frames go back to the main window first, so the
    // restore finds every pane there.
    const std::vector<DockLayoutRecord::FloatingFrame> presentFrames = floatingFrames();
    for (CMultiPaneFrameWnd* held : CMultiPaneFrameWnd::framesOf(frame_))
        held->DockPanesBack();
    const QByteArray present = frame_->mainWindow()->saveState(DockLayoutRecord::currentVersion);
    std::vector<int> widths;
    for (const auto& entry : hidden) {
        widths.push_back(entry.first->lastWidth_);
        SetAutoHideMode(entry.first, false);
    }
    // The heights the user chose come back with the layout; the columns'
    // layout gives the panes their heights from them, at the window's size
    // whenever it reaches it. A record of heights that were no choice
    // (given unset) leaves the column to its layout.
    for (CDockablePane* pane : all) {
        const auto found = record->panes.find(pane->GetDlgCtrlID());
        QDockWidget* dock = pane->dockWidget();
        dock->setProperty(chosenName, QVariant());
        dock->setProperty(laidName, QVariant());
        dock->setProperty(placedName, QVariant());
        if (found != record->panes.end() && found->second.given && found->second.height > 0)
            dock->setProperty(chosenName, found->second.height);
        if (found != record->panes.end() && found->second.placed > 0)
            markPlaced(dock, found->second.placed);
    }
    if (!frame_->mainWindow()->restoreState(record->windowState, DockLayoutRecord::currentVersion)) {
        frame_->mainWindow()->restoreState(present, DockLayoutRecord::currentVersion);
        takeRestoredLayout();
        forgetRestoredWidths(frame_->mainWindow());
        for (std::size_t i = 0; i < hidden.size(); ++i) {
            SetAutoHideMode(hidden[i].first, true, hidden[i].second);
            hidden[i].first->lastWidth_ = widths[i];
        }
        placeFloatingFrames(presentFrames, all);
        tellDamaged();
        return false;
    }
    takeRestoredLayout();
    // Read now: a pane shown with activation before the frame shows would
    // bring its tab forward.
    restoredFronts_.reset();
    std::vector<HWND> fronts;
    for (const CDockablePane* pane : FrontTabs())
        fronts.push_back(pane->GetSafeHwnd());
    restoredFronts_ = std::move(fronts);
    for (CDockablePane* pane : all) {
        const auto found = record->panes.find(pane->GetDlgCtrlID());
        if (found == record->panes.end())
            continue; // a pane the layout does not know keeps its place
        if (found->second.autoHideSide)
            SetAutoHideMode(pane, true, found->second.autoHideSide);
    }
    placeFloatingFrames(record->frames, all);
    // The side columns and the lines' panes take back the widths they
    // showed once the window is wide enough.
    forgetRestoredWidths(frame_->mainWindow());
    for (CDockablePane* pane : all)
        if (const auto found = record->panes.find(pane->GetDlgCtrlID());
            found != record->panes.end() && found->second.width > 0 && !pane->IsFloating())
            pane->dockWidget()->setProperty(restoredWidthName, found->second.width);
    return true;
}

std::vector<DockLayoutRecord::FloatingFrame> CDockingManager::floatingFrames() const
{
    std::vector<DockLayoutRecord::FloatingFrame> frames;
    for (CMultiPaneFrameWnd* held : CMultiPaneFrameWnd::framesOf(frame_)) {
        if (held->GetPaneCount() == 0)
            continue;
        const QRect place = held->normalPlace();
        DockLayoutRecord::FloatingFrame entry{place.x(),      place.y(),           place.width(),
                                              place.height(), held->IsMaximized(), {}};
        for (int i = 0; i < held->GetPaneCount(); ++i)
            entry.panes.push_back(held->GetPane(i)->GetDlgCtrlID());
        frames.push_back(std::move(entry));
    }
    return frames;
}

void CDockingManager::placeFloatingFrames(const std::vector<DockLayoutRecord::FloatingFrame>& frames,
                                          const std::vector<CDockablePane*>& all)
{
    // Puts a frame inside the work area, no larger than it where its
    // panes' minimums let it; whether they do. The frame's window has no
    // window manager's frame around it.
    const auto keepInside = [](CMultiPaneFrameWnd* held) {
        QWidget* window = held->widget();
        for (QWidget* level : {static_cast<QWidget*>(held->inner()), window})
            if (QLayout* layout = level ? level->layout() : nullptr)
                layout->activate();
        const QSize least = window->minimumSizeHint();
        const QRect area = ScreenFit::availableArea(window);
        if (area.isEmpty())
            return true;
        window->resize(window->size().boundedTo(area.size()).expandedTo(least));
        window->move(ScreenFit::placeInside(window->geometry(), area));
        return ScreenFit::fits(least, area.size());
    };
    for (const DockLayoutRecord::FloatingFrame& entry : frames) {
        CMultiPaneFrameWnd* held = nullptr;  // the frame the next pane joins
        CMultiPaneFrameWnd* first = nullptr; // the frame the entry names
        for (unsigned id : entry.panes) {
            const auto pane =
                std::find_if(all.begin(), all.end(), [id](CDockablePane* p) { return UINT(p->GetDlgCtrlID()) == id; });
            if (pane == all.end() || (*pane)->IsAutoHideMode() || (*pane)->GetParentMiniFrame())
                continue; // a pane the frame no longer has, or placed already
            if (held) {
                if (!held->AddPane(*pane))
                    continue;
                // The frame grows to its panes' minimums: saved on a taller
                // screen, or with panes that have grown since, it could
                // reach past the work area. A pane it cannot hold there
                // starts a frame of its own beside it.
                if (keepInside(held))
                    continue;
                held->RemovePane(*pane);
                keepInside(held);
            }
            // A frame of its own stands beside the one before it, as far as
            // the work area lets it.
            const int left =
                held ? held->widget()->geometry().right() + 1 + separatorOf(frame_->mainWindow()) : entry.x;
            if (!(*pane)->FloatPane(CRect(left, entry.y, left + entry.width, entry.y + entry.height)))
                continue;
            CMultiPaneFrameWnd* made = (*pane)->GetParentMiniFrame();
            if (!made)
                break;
            held = made;
            if (!first)
                first = made;
        }
        if (first && entry.maximized)
            first->Maximize();
    }
}
