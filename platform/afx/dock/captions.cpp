// The captions of the panes and of their groups.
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

PaneCaption* captionOf(const QDockWidget* dock)
{
    QWidget* bar = dock->titleBarWidget();
    return bar && (bar->objectName() == captionName || bar->objectName() == groupCaptionName)
               ? static_cast<PaneCaption*>(bar)
               : nullptr;
}

// The pane's own caption on its dock, at its full height (again after a
// group's lower bar or an auto-hidden pane's title).
void restoreCaption(QDockWidget* dock)
{
    if (PaneCaption* own = captionOf(dock)) {
        own->setHeight(own->fullHeight(), false);
        return;
    }
    QWidget* old = dock->titleBarWidget();
    dock->setTitleBarWidget(new PaneCaption(dock));
    if (old)
        old->deleteLater();
}

// The height of the dock's own caption (also kept as a property of the
// dock for the tests of the groups' heights).
int standardCaptionHeight(QDockWidget* dock)
{
    const PaneCaption* own = captionOf(dock);
    const int margin = dock->style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
    const int height = own ? own->fullHeight() : dock->fontMetrics().height() + 2 * margin;
    dock->setProperty("celvaneCaptionHeight", height);
    return height;
}

// The captions of every pane that docks in host, after a group formed,
// broke, changed its front tab or showed or hid a tab.
void refreshCaptions(QMainWindow* host)
{
    watchTabBars(host);
    std::vector<CTabbedPane*> done;
    for (QDockWidget* dock : host->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        CDockablePane* pane = paneOf(dock);
        if (!pane || pane->IsAutoHideMode())
            continue;
        if (CTabbedPane* group = pane->GetParentTabbedPane()) {
            if (std::find(done.begin(), done.end(), group) == done.end()) {
                done.push_back(group);
                group->RecalcLayout();
            }
            continue;
        }
        if (const PaneCaption* caption = captionOf(dock); caption && caption->objectName() == groupCaptionName)
            restoreCaption(dock);
    }
}

// One refresh of the frame's captions and its floating frames', after the
// events that moved the panes.
void scheduleCaptions(CFrameWnd* frame)
{
    if (!frame || !frame->widget() || frame->widget()->property("celvaneCaptionsDue").toBool())
        return;
    frame->widget()->setProperty("celvaneCaptionsDue", true);
    const HWND handle = frame->GetSafeHwnd();
    QTimer::singleShot(0, frame->widget(), [handle] {
        auto* owner = DynamicDowncast<CFrameWnd>(CWnd::FromHandle(handle));
        if (!owner)
            return;
        owner->widget()->setProperty("celvaneCaptionsDue", false);
        refreshCaptions(owner->mainWindow());
        for (CMultiPaneFrameWnd* held : CMultiPaneFrameWnd::framesOf(owner))
            if (held->inner())
                refreshCaptions(held->inner());
    });
}

} // namespace DockPrivate
