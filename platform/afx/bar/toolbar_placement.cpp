// The toolbar's place and size: docking, floating in its own frame, fitting rows of the work area.
#include "afx/bar/toolbar.h"

#include "afx/bar/pane_frame.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

static void layOutInRows(QToolBar* bar, bool rows);

void CMFCToolBar::followFloating()
{
    QToolBar* bar = toolBar();
    if (!bar || !bar->isWindow()) {
        // Docked again: one row, its extension button back.
        if (bar)
            layOutInRows(bar, false);
        miniFrame_.reset();
        return;
    }
    if (miniFrame_ || !miniFrameRTC_)
        return;
    std::unique_ptr<CObject> made(miniFrameRTC_->CreateObject());
    auto* frame = dynamic_cast<CPaneFrameWnd*>(made.get());
    if (frame && frame->Create(this)) {
        made.release();
        miniFrame_.reset(frame);
    }
}

void CMFCToolBar::EnableDocking(unsigned align)
{
    Qt::ToolBarAreas areas;
    if (align & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (align & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (align & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (align & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    toolBar()->setAllowedAreas(areas);
    toolBar()->setFloatable(true);
}

// The work area of the screen a floating bar is on (or would be on at
// place), the primary screen's when none holds it.
static QRect workAreaOf(const QToolBar* bar, const QPoint* place = nullptr)
{
    QScreen* screen = place ? QGuiApplication::screenAt(*place) : nullptr;
    if (!screen && bar->isVisible())
        screen = bar->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Qt folds an expanded toolbar back into one row when the pointer leaves
// it; a bar in rows keeps them.
class KeepRows : public QObject {
public:
    explicit KeepRows(QObject* bar) : QObject(bar) { setObjectName(QStringLiteral("afx_keep_rows")); }
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Leave; }
};

// Qt's toolbar layout in rows (its expanded state) or in one row. In rows
// the layout leaves the extension button a place on each row; with every
// button shown it has nothing to offer, so it is kept out of sight until
// the bar is one row again.
static void layOutInRows(QToolBar* bar, bool rows)
{
    if (auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        extension->setMaximumSize(rows ? QSize(0, 0) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    auto* keep = bar->findChild<KeepRows*>(QStringLiteral("afx_keep_rows"), Qt::FindDirectChildrenOnly);
    if (rows && !keep)
        bar->installEventFilter(new KeepRows(bar));
    else if (!rows && keep)
        delete keep;
    if (QLayout* layout = bar->layout())
        QMetaObject::invokeMethod(layout, "setExpanded", Q_ARG(bool, rows));
}

// Keeps the layout of a docked bar's window from running until it is let
// go, and then runs it once.
class WindowLayoutHold {
public:
    explicit WindowLayoutHold(QWidget* bar)
    {
        QWidget* window = bar->window();
        layout_ = window != bar ? window->layout() : nullptr;
        if (layout_ && layout_->isEnabled())
            layout_->setEnabled(false);
        else
            layout_ = nullptr;
    }
    ~WindowLayoutHold()
    {
        if (!layout_)
            return;
        layout_->setEnabled(true);
        layout_->activate();
    }
    WindowLayoutHold(const WindowLayoutHold&) = delete;
    WindowLayoutHold& operator=(const WindowLayoutHold&) = delete;

private:
    QPointer<QLayout> layout_;
};

// A bar takes the size of its buttons; a floating one all of them (a
// window's adjustSize would stop at two thirds of the screen and hide the
// rest behind the extension button): in rows of rowWidth when it is given,
// else in one row while that fits the work area and else in as many rows
// of the work area's width as its buttons need, as a floating bar of the
// class library wraps.
static void fitSize(QToolBar* bar, const QPoint* place = nullptr, int rowWidth = 0)
{
    QLayout* layout = bar->layout();
    // One row first: the rows' layout answers no size of its own.
    layOutInRows(bar, false);
    if (!bar->isWindow()) {
        // Qt's toolbar layout shows the buttons that fit one by one, and
        // each show lays out every layout up to the window again: the main
        // window's docks and bars once a button. The window's layout waits
        // until the bar has its size and then runs once.
        WindowLayoutHold hold(bar);
        bar->adjustSize();
        return;
    }
    const QRect area = workAreaOf(bar, place);
    const QSize row = bar->sizeHint();
    int width = rowWidth;
    if (width <= 0)
        width = area.isEmpty() || row.width() <= area.width() ? 0 : area.width();
    else if (!area.isEmpty())
        width = std::min(width, area.width());
    if (!layout || width <= 0) {
        bar->resize(row);
        return;
    }
    // Without a screen the rows have no bottom to stop at.
    const int height = area.isEmpty() ? 16384 : area.height();
    layOutInRows(bar, true);
    bar->resize(width, height);
    layout->activate();
    layout->setGeometry(bar->rect());
    int bottom = 0;
    for (QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && child->maximumHeight() > 0)
            bottom = std::max(bottom, child->geometry().bottom() + 1);
    const QMargins margins = bar->contentsMargins();
    bar->resize(width, std::min(height, bottom + margins.bottom() + layout->contentsMargins().bottom()));
}

CRect CMFCToolBar::GetBorders() const
{
    QToolBar* bar = toolBar();
    QLayout* layout = bar ? bar->layout() : nullptr;
    if (!layout)
        return CRect();
    const QMargins margins = layout->contentsMargins();
    QStyle* style = bar->style();
    const int handle = bar->isMovable() ? style->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, bar) : 0;
    const int extension = layout->spacing() + style->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, bar);
    return CRect(margins.left() + handle, margins.top(), margins.right() + extension, margins.bottom());
}

int CMFCToolBar::floatingRowWidth() const
{
    QToolBar* bar = toolBar();
    if (floatingWidth_ <= 0 || !bar || !bar->layout())
        return 0;
    const CRect borders = GetBorders();
    const CSize nominal = locked_ && lockedButtonSize_.cx > 0 ? lockedButtonSize_ : GetButtonSize();
    const int columns = std::max(1, (floatingWidth_ - borders.left - borders.right) / std::max(1, int(nominal.cx)));
    // Qt's own button width: that of the plain buttons, the narrowest (a
    // menu button carries its arrow besides).
    int button = 0;
    for (QAction* action : bar->actions())
        if (action->isVisible() && !action->isSeparator())
            if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                const int width = tool->sizeHint().width();
                button = button > 0 ? std::min(button, width) : width;
            }
    if (button <= 0)
        button = int(nominal.cx);
    return borders.left + borders.right + columns * button + (columns - 1) * bar->layout()->spacing();
}

// Qt floats a toolbar by making it a frameless tool window of the main
// window; its place in the toolbar area stays and is skipped while it is a
// window, so dragging it back docks it again.
bool CMFCToolBar::FloatPane(const CRect& rect, bool show)
{
    QToolBar* bar = toolBar();
    if (!bar)
        return false;
    const bool wasVisible = bar->isVisible();
    // A tool window of the frame, which the window manager stacks with the
    // frame and its dialogs (a window past the window manager would stay
    // over every other window, dialogs included).
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // A window does not follow its owner's updates: floated while the frame
    // held them back, it would stay unpainted.
    bar->setUpdatesEnabled(true);
    followFloating();
    const QPoint place(rect.left, rect.top);
    fitSize(bar, &place, floatingRowWidth());
    // Never past the work area's right edge, where its last buttons could
    // not be reached.
    const QRect area = workAreaOf(bar, &place);
    QPoint at = place;
    if (!area.isEmpty() && at.x() + bar->width() > area.right() + 1)
        at.setX(std::max(area.left(), area.right() + 1 - bar->width()));
    bar->move(at);
    if (show || wasVisible)
        bar->show();
    else
        bar->hide();
    return bar->isWindow();
}

bool CMFCToolBar::IsFloating() const { return toolBar() && toolBar()->isWindow(); }

bool CMFCToolBar::DockBack()
{
    QToolBar* bar = toolBar();
    QMainWindow* window = frame_ ? frame_->mainWindow() : nullptr;
    if (!bar || !window || !bar->isWindow())
        return false;
    const Qt::ToolBarArea area = window->toolBarArea(bar);
    const bool visible = bar->isVisible();
    bar->setWindowFlags(Qt::Widget);
    miniFrame_.reset();
    window->addToolBar(area == Qt::NoToolBarArea ? Qt::TopToolBarArea : area, bar);
    bar->setVisible(visible);
    return !bar->isWindow();
}

bool CMFCToolBar::IsVisible() const { return toolBar() && toolBar()->isVisible(); }

void CMFCToolBar::ShowPane(bool show)
{
    if (QToolBar* bar = toolBar())
        bar->setVisible(show);
}

void CMFCToolBar::AdjustSizeImmediate(bool recalcLayout)
{
    QToolBar* bar = toolBar();
    if (!bar)
        return;
    fitSize(bar, nullptr, floatingRowWidth());
    if (bar->isWindow()) {
        const QRect area = workAreaOf(bar);
        if (!area.isEmpty() && bar->x() + bar->width() > area.right() + 1)
            bar->move(std::max(area.left(), area.right() + 1 - bar->width()), bar->y());
    }
    bar->updateGeometry();
    if (recalcLayout && frame_)
        frame_->RecalcLayout();
}
