#include "afx/dock/multi_pane_frame.h"

#include "afx/dlg/screen_fit.h"
#include "afx/dock/dock_private.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CMultiPaneFrameWnd, CWnd)

// Feeds the window's moves to the frame (the frame's OnMoving rule), and
// resizes the window by its border: the window has no window manager's
// frame, so its own border is the handle (the window manager's resize, as
// a frame's border gives it).
class MultiPaneMoveWatch : public QObject {
public:
    MultiPaneMoveWatch(QWidget* window, HWND handle) : QObject(window), window_(window), handle_(handle)
    {
        window->setMouseTracking(true);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        auto* frame = DynamicDowncast<CMultiPaneFrameWnd>(CWnd::FromHandle(handle_));
        if (!frame || watched != window_)
            return false;
        if (type == QEvent::Move)
            frame->windowMoved();
        // Grown by its panes' minimums (a pane floated or added), the frame
        // stays inside its screen's work area, once its layout is done.
        // Not while it is maximised or asked to be (the window manager may
        // resize it before its state says so).
        const auto normal = [](const QWidget* w) {
            return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        };
        if (type == QEvent::Resize && window_->isVisible() && normal(window_))
            QTimer::singleShot(0, window_, [window = QPointer<QWidget>(window_), normal] {
                if (window && window->isVisible() && normal(window))
                    ScreenFit::keepOnScreen(window);
            });
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = frame->CanResize() ? edgesAt(mouse->position().toPoint()) : Qt::Edges();
        if (type == QEvent::MouseMove) {
            if (!(mouse->buttons() & Qt::LeftButton))
                window_->setCursor(cursorOf(edges));
            return false;
        }
        if (mouse->button() != Qt::LeftButton || !edges || !window_->windowHandle())
            return false;
        return window_->windowHandle()->startSystemResize(edges);
    }

private:
    // The edges of the window's border at a point of it (its margins).
    Qt::Edges edgesAt(QPoint at) const
    {
        const QMargins border = window_->layout() ? window_->layout()->contentsMargins() : QMargins();
        Qt::Edges edges;
        if (border.isNull())
            return edges;
        const QRect inside = window_->rect().marginsRemoved(border);
        if (at.x() < inside.left())
            edges |= Qt::LeftEdge;
        if (at.x() > inside.right())
            edges |= Qt::RightEdge;
        if (at.y() < inside.top())
            edges |= Qt::TopEdge;
        if (at.y() > inside.bottom())
            edges |= Qt::BottomEdge;
        return edges;
    }
    static QCursor cursorOf(Qt::Edges edges)
    {
        const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
        const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
        if ((left && top) || (right && bottom))
            return Qt::SizeFDiagCursor;
        if ((right && top) || (left && bottom))
            return Qt::SizeBDiagCursor;
        if (left || right)
            return Qt::SizeHorCursor;
        if (top || bottom)
            return Qt::SizeVerCursor;
        return Qt::ArrowCursor;
    }

    QWidget* window_;
    HWND handle_;
};

namespace {

// Where a maximised window stands: the top left of its screen's work area.
QPoint maximisedCorner(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry().topLeft() : QPoint();
}

} // namespace

CMultiPaneFrameWnd::~CMultiPaneFrameWnd()
{
    // Panes outlive the frame: they go back to their own frame.
    DockPanesBack();
}

bool CMultiPaneFrameWnd::Create(CFrameWnd* frame, const CRect& rect)
{
    frame_ = frame;
    // A tool window of the frame (transient for it, so the window manager
    // keeps it above the frame) with the panes' own captions only: no
    // window manager's title bar over them.
    auto* window = new QWidget(frame ? frame->widget() : nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window->setObjectName(QStringLiteral("MultiPaneFrame"));
    // Floating a pane leaves the keyboard where it was: the window takes it
    // only when the user goes to it.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(window);
    const CRect border = CalcBorderSize();
    layout->setContentsMargins(border.left, border.top, border.right, border.bottom);
    inner_ = new QMainWindow(window);
    inner_->setWindowFlags(Qt::Widget); // QMainWindow makes itself a window
    inner_->setDockNestingEnabled(true);
    DockPrivate::watchEmptyStrips(inner_);
    auto* centre = new QWidget(inner_);
    centre->setMaximumSize(0, 0);
    inner_->setCentralWidget(centre);
    layout->addWidget(inner_);
    if (!rect.IsRectEmpty())
        window->setGeometry(rect.toQRect());
    if (!CreateEx(window, nullptr, 0))
        return false;
    window->installEventFilter(new MultiPaneMoveWatch(window, GetSafeHwnd()));
    // Made before its frame shows (a layout restored at the start), it
    // shows with the frame's floating panes, over the frame shown first:
    // shown now, the window manager would stack it with no frame to keep
    // it above.
    if (!frame || !frame->widget() || frame->widget()->isVisible())
        window->show();
    else
        firstPlace_ = window->geometry();
    return true;
}

void CMultiPaneFrameWnd::ShowWithPanes(bool raise)
{
    QWidget* window = widget();
    if (!window)
        return;
    const bool any = std::any_of(panes_.begin(), panes_.end(),
                                 [](const CDockablePane* pane) { return !pane->dockWidget()->isHidden(); });
    if (!any) {
        window->hide();
        return;
    }
    // Not before its frame shows (a pane shown while the start restores
    // the bars): the frame's floating panes are shown once it has, and the
    // window manager stacks the window over it.
    if (frame_ && frame_->widget() && !frame_->widget()->isVisible())
        return;
    window->show();
    // Shown for the first time, where it was made (its first layout may
    // have given it its content's size), inside the work area: a place
    // saved on another screen may lie past it.
    if (firstPlace_.isValid() && !IsMaximized()) {
        window->setGeometry(std::exchange(firstPlace_, QRect()));
        if (const QRect area = ScreenFit::availableArea(window); !area.isEmpty())
            window->move(ScreenFit::placeInside(window->geometry(), area)); // no window manager's frame
    }
    nameWindow();
    if (raise)
        window->raise();
}

void CMultiPaneFrameWnd::nameWindow()
{
    if (QWidget* window = widget(); window && !panes_.empty())
        window->setWindowTitle(panes_.front()->GetWindowText());
}

void CMultiPaneFrameWnd::OnDestroy()
{
    // The panes go back to their frame before the window ends.
    DockPanesBack();
}

void CMultiPaneFrameWnd::PostNcDestroy()
{
    if (autoDelete_)
        delete this;
}

std::vector<CMultiPaneFrameWnd*> CMultiPaneFrameWnd::framesOf(const CFrameWnd* frame)
{
    std::vector<CMultiPaneFrameWnd*> frames;
    if (!frame || !frame->widget())
        return frames;
    for (QWidget* window : frame->widget()->findChildren<QWidget*>(QStringLiteral("MultiPaneFrame")))
        if (auto* held = DynamicDowncast<CMultiPaneFrameWnd>(CWnd::FromWidget(window)); held && held->frame_ == frame)
            frames.push_back(held);
    return frames;
}

void CMultiPaneFrameWnd::windowMoved()
{
    if (changingState_ || !IsMaximized() || widget()->frameGeometry().topLeft() == maximisedCorner(widget()))
        return;
    OnMoving();
}

bool CMultiPaneFrameWnd::AddPane(CDockablePane* pane)
{
    if (!inner_ || !pane || std::find(panes_.begin(), panes_.end(), pane) != panes_.end())
        return false;
    QDockWidget* dock = pane->dockWidget();
    // From another floating frame the pane comes straight: docked at the
    // main window's side on its way, it would have the dock area share that
    // side's column with it, and the column would keep those shares once the
    // pane left, not the heights its solver gave it.
    if (CMultiPaneFrameWnd* other = pane->GetParentMiniFrame(); other && other != this)
        other->takeOut(pane, false);
    else if (QMainWindow* owner = pane->frame() ? pane->frame()->mainWindow() : nullptr)
        owner->removeDockWidget(dock);
    dock->setFloating(false);
    // Inside the frame a pane does not float on its own.
    dock->setFeatures(dock->features() & ~QDockWidget::DockWidgetFloatable);
    if (panes_.empty())
        inner_->addDockWidget(Qt::LeftDockWidgetArea, dock);
    else
        inner_->splitDockWidget(panes_.back()->dockWidget(), dock, Qt::Vertical);
    dock->show();
    panes_.push_back(pane);
    pane->miniFrame_ = GetSafeHwnd();
    nameWindow();
    // Floating now: the pane keeps its whole minimum.
    pane->applyMinSize();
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

bool CMultiPaneFrameWnd::takeOut(CDockablePane* pane, bool dockBack)
{
    const auto found = std::find(panes_.begin(), panes_.end(), pane);
    if (found == panes_.end())
        return false;
    panes_.erase(found);
    pane->miniFrame_ = nullHwnd;
    nameWindow();
    if (pane->GetSafeHwnd() != nullHwnd)
        pane->applyMinSize();
    // A pane whose window has ended (destroyed while floating here) only
    // leaves the list; its dock widget is gone.
    if (QDockWidget* dock = pane->GetSafeHwnd() != nullHwnd ? pane->dockWidget() : nullptr) {
        inner_->removeDockWidget(dock);
        if (pane->paneStyle_ & AFX_CBRS_FLOAT)
            dock->setFeatures(dock->features() | QDockWidget::DockWidgetFloatable);
        if (QMainWindow* owner = dockBack && pane->frame() ? pane->frame()->mainWindow() : nullptr) {
            owner->addDockWidget(Qt::LeftDockWidgetArea, dock);
            dock->show();
        }
    }
    if (panes_.empty() && widget()) {
        widget()->hide();
        // An emptied frame of FloatPane ends once the present event is
        // done (this may run inside one of its own handlers).
        if (autoDelete_) {
            const HWND handle = GetSafeHwnd();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [handle] {
                    auto* frame = DynamicDowncast<CMultiPaneFrameWnd>(CWnd::FromHandle(handle));
                    if (frame && frame->GetPaneCount() == 0)
                        frame->DestroyWindow();
                },
                Qt::QueuedConnection);
        }
    }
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
    changingState_ = true;
    if (!IsMaximized())
        normalPlace_ = widget()->geometry();
    widget()->showMaximized();
    widget()->layout()->setContentsMargins(0, 0, 0, 0);
    changingState_ = false;
}

void CMultiPaneFrameWnd::Restore()
{
    if (!widget())
        return;
    const QScopedValueRollback changing(changingState_, true);
    widget()->showNormal();
    // Back where it stood before it was maximised (a window maximised
    // before it was first placed has no normal place of Qt's own).
    if (normalPlace_.isValid())
        widget()->setGeometry(std::exchange(normalPlace_, QRect()));
    const CRect border = CalcBorderSize();
    widget()->layout()->setContentsMargins(border.left, border.top, border.right, border.bottom);
}

QRect CMultiPaneFrameWnd::normalPlace() const
{
    if (!widget())
        return QRect();
    return IsMaximized() && normalPlace_.isValid() ? normalPlace_ : widget()->geometry();
}

bool CMultiPaneFrameWnd::CanBeDockedToPane(const CDockablePane* pane) const { return pane && !IsMaximized(); }

CRect CMultiPaneFrameWnd::CalcBorderSize() const
{
    return IsMaximized() ? CRect()
                         : CRect(DockPrivate::floatingBorder, DockPrivate::floatingBorder, DockPrivate::floatingBorder,
                                 DockPrivate::floatingBorder);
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
