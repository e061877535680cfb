#include "afx/dock/multi_pane_frame.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QVBoxLayout>

#include <algorithm>

IMPLEMENT_DYNCREATE(CMultiPaneFrameWnd, CWnd)

CMultiPaneFrameWnd::~CMultiPaneFrameWnd()
{
    // Panes outlive the frame: they go back to their own frame.
    DockPanesBack();
}

bool CMultiPaneFrameWnd::Create(CFrameWnd* frame, const CRect& rect)
{
    frame_ = frame;
    auto* window = new QWidget(frame ? frame->widget() : nullptr, Qt::Tool);
    window->setObjectName(QStringLiteral("MultiPaneFrame"));
    auto* layout = new QVBoxLayout(window);
    const CRect border = CalcBorderSize();
    layout->setContentsMargins(border.left, border.top, border.right, border.bottom);
    inner_ = new QMainWindow(window);
    inner_->setWindowFlags(Qt::Widget); // QMainWindow makes itself a window
    inner_->setDockNestingEnabled(true);
    auto* centre = new QWidget(inner_);
    centre->setMaximumSize(0, 0);
    inner_->setCentralWidget(centre);
    layout->addWidget(inner_);
    if (!rect.IsRectEmpty())
        window->setGeometry(rect.toQRect());
    if (!CreateEx(window, nullptr, 0))
        return false;
    window->show();
    return true;
}

bool CMultiPaneFrameWnd::AddPane(CDockablePane* pane)
{
    if (!inner_ || !pane || std::find(panes_.begin(), panes_.end(), pane) != panes_.end())
        return false;
    QDockWidget* dock = pane->dockWidget();
    if (QMainWindow* owner = pane->frame() ? pane->frame()->mainWindow() : nullptr)
        owner->removeDockWidget(dock);
    dock->setFloating(false);
    if (panes_.empty())
        inner_->addDockWidget(Qt::LeftDockWidgetArea, dock);
    else
        inner_->splitDockWidget(panes_.back()->dockWidget(), dock, Qt::Vertical);
    dock->show();
    panes_.push_back(pane);
    // The panes share the height evenly.
    QList<QDockWidget*> docks;
    QList<int> heights;
    for (CDockablePane* held : panes_) {
        docks << held->dockWidget();
        heights << std::max(1, inner_->height() / int(panes_.size()));
    }
    inner_->resizeDocks(docks, heights, Qt::Vertical);
    return true;
}

bool CMultiPaneFrameWnd::RemovePane(CDockablePane* pane)
{
    const auto found = std::find(panes_.begin(), panes_.end(), pane);
    if (found == panes_.end())
        return false;
    panes_.erase(found);
    QDockWidget* dock = pane->dockWidget();
    inner_->removeDockWidget(dock);
    if (QMainWindow* owner = pane->frame() ? pane->frame()->mainWindow() : nullptr) {
        owner->addDockWidget(Qt::LeftDockWidgetArea, dock);
        dock->show();
    }
    if (panes_.empty() && widget())
        widget()->hide();
    return true;
}

CDockablePane* CMultiPaneFrameWnd::GetPane(int index) const
{
    return index >= 0 && index < GetPaneCount() ? panes_[std::size_t(index)] : nullptr;
}

void CMultiPaneFrameWnd::DockPanesBack()
{
    while (!panes_.empty())
        RemovePane(panes_.back());
}

bool CMultiPaneFrameWnd::IsMaximized() const { return widget() && widget()->isMaximized(); }

void CMultiPaneFrameWnd::Maximize()
{
    if (!widget())
        return;
    widget()->showMaximized();
    widget()->layout()->setContentsMargins(0, 0, 0, 0);
}

void CMultiPaneFrameWnd::Restore()
{
    if (!widget())
        return;
    widget()->showNormal();
    const CRect border = CalcBorderSize();
    widget()->layout()->setContentsMargins(border.left, border.top, border.right, border.bottom);
}

bool CMultiPaneFrameWnd::CanBeDockedToPane(const CDockablePane* pane) const { return pane && !IsMaximized(); }

CRect CMultiPaneFrameWnd::CalcBorderSize() const
{
    return IsMaximized() ? CRect() : CRect(3, 3, 3, 3);
}

bool CMultiPaneFrameWnd::EnterDragMode(HWND handle) { return handle != nullHwnd || !IsMaximized(); }

bool CMultiPaneFrameWnd::OnMoving()
{
    if (!IsMaximized())
        return true;
    Restore();
    return false;
}

void CMultiPaneFrameWnd::OnLButtonDblClk(UINT, CPoint)
{
    const bool undockable = std::any_of(panes_.begin(), panes_.end(),
                                        [](const CDockablePane* pane) { return pane->GetEnabledAlignment() == 0; });
    if (IsMaximized())
        Restore();
    else if (undockable)
        Maximize();
    else
        DockPanesBack();
}
