// The toolbar's place and size: docking, floating in its own frame, fitting rows of the work area.
#include "afx/bar/toolbar.h"

#include "afx/bar/pane_frame.h"
#include "afx/dlg/screen_fit.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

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

// The caption buttons of the frame's window; none without a frame.
static QRect frameCaptionButtons(const CFrameWnd* frame)
{
    const QWidget* window = frame && frame->widget() ? frame->widget()->window() : nullptr;
    return window && window->isVisible() ? CMFCToolBar::CaptionButtons(window->frameGeometry(), window->geometry())
                                         : QRect();
}

// The place nearest to inside, clear of every rectangle of off, as
// FloatingPlace looks for it; none where no such place is found.
static std::optional<QPoint> clearPlace(const QRect& bar, const QRect& workArea, const QPoint& inside,
                                        const std::vector<QRect>& off);

QPoint CMFCToolBar::FloatingPlace(const QRect& bar, const QRect& workArea, const QRect& captionButtons,
                                  const std::vector<QRect>& keepOff, const std::vector<QRect>& keepOffWhereRoom)
{
    std::vector<QRect> off;
    if (!captionButtons.isEmpty())
        off.push_back(captionButtons);
    for (const QRect& rect : keepOff)
        if (!rect.isEmpty())
            off.push_back(rect);
    const QPoint inside = ScreenFit::placeInside(bar, workArea);
    std::vector<QRect> all = off;
    for (const QRect& rect : keepOffWhereRoom)
        if (!rect.isEmpty())
            all.push_back(rect);
    if (all.size() > off.size())
        if (const std::optional<QPoint> at = clearPlace(bar, workArea, inside, all))
            return *at;
    return clearPlace(bar, workArea, inside, off).value_or(inside);
}

static std::optional<QPoint> clearPlace(const QRect& bar, const QRect& workArea, const QPoint& inside,
                                        const std::vector<QRect>& off)
{
    const auto clear = [&](const QPoint& at) {
        const QRect placed(at, bar.size());
        return std::none_of(off.begin(), off.end(), [&](const QRect& rect) { return placed.intersects(rect); });
    };
    if (clear(inside))
        return inside;
    // The places beside what it lies over: below, left, right and above
    // it, then beside what such a place lies over in turn (the tool bars
    // under the menu bar, a pane's caption under them), each a step more.
    std::optional<QPoint> nearest;
    const auto distance = [&](const QPoint& at) { return (at - inside).manhattanLength(); };
    std::vector<QPoint> from{inside};
    // Each place is looked beside once.
    std::set<std::pair<int, int>> seen{{inside.x(), inside.y()}};
    for (std::size_t step = 0; step <= off.size() && !nearest && !from.empty(); ++step) {
        std::vector<QPoint> next;
        for (const QPoint& at : from)
            for (const QRect& rect : off) {
                if (!QRect(at, bar.size()).intersects(rect))
                    continue;
                const QPoint sides[] = {
                    {at.x(), rect.bottom() + 1},
                    {rect.left() - bar.width(), at.y()},
                    {rect.right() + 1, at.y()},
                    {at.x(), rect.top() - bar.height()},
                };
                for (const QPoint& side : sides) {
                    // A side keeps the bar inside where the area would not
                    // move it (a bar taller or wider than the area at the
                    // area's top or left edge).
                    if (ScreenFit::placeInside(QRect(side, bar.size()), workArea) != side)
                        continue;
                    if (clear(side)) {
                        if (!nearest || distance(side) < distance(*nearest))
                            nearest = side;
                    } else if (seen.insert({side.x(), side.y()}).second) {
                        next.push_back(side);
                    }
                }
            }
        from = std::move(next);
    }
    return nearest;
}

QRect CMFCToolBar::CaptionButtons(const QRect& frameGeometry, const QRect& geometry)
{
    // The title bar is what the top edge of the frame has more than its
    // bottom edge (the border the window manager draws all round).
    const int top = geometry.top() - frameGeometry.top();
    const int border = std::max(0, frameGeometry.bottom() - geometry.bottom());
    const int title = top - border;
    if (title <= 0 || frameGeometry.isEmpty())
        return {};
    const int width = std::min(frameGeometry.width(), 4 * title);
    return QRect(frameGeometry.right() + 1 - width, frameGeometry.top(), width, top);
}

// A part of the frame's window marked as one floating bars keep off.
static constexpr const char* keepOffName = "celvaneFloatingBarsKeepOff";

// The parts of the frame's window a floating bar never covers, on the
// screen: its menu bar, its docked tool bars, the captions of its panes,
// docked or floating, and the parts marked so (a view's bar of controls).
// None while it is hidden.
static std::vector<QRect> frameBarsAndCaptions(const CFrameWnd* frame, const QToolBar* self)
{
    std::vector<QRect> out;
    QMainWindow* main = frame ? frame->mainWindow() : nullptr;
    if (!main || !main->isVisible())
        return out;
    const auto add = [&](const QWidget* part) {
        if (part && part->isVisible() && !part->size().isEmpty())
            out.emplace_back(part->mapToGlobal(QPoint(0, 0)), part->size());
    };
    add(main->menuWidget());
    for (const QToolBar* bar : main->findChildren<QToolBar*>())
        if (bar != self && !bar->isWindow())
            add(bar);
    for (const QDockWidget* dock : main->findChildren<QDockWidget*>())
        if (dock->isVisible())
            add(dock->titleBarWidget());
    for (const QWidget* part : main->findChildren<QWidget*>())
        if (part->property(keepOffName).toBool() && !part->visibleRegion().isEmpty())
            add(part);
    return out;
}

// The controls of the frame's docked panes under their captions, on the
// screen, which a floating bar keeps off where it finds room clear of
// them too: in a small window the documents may leave it none.
static std::vector<QRect> framePaneControls(const CFrameWnd* frame)
{
    std::vector<QRect> out;
    QMainWindow* main = frame ? frame->mainWindow() : nullptr;
    if (!main || !main->isVisible())
        return out;
    // A docked pane in front (a tab behind stands out of sight), as far as
    // the window shows it (a column short of its floors runs past it).
    const QRect shown(main->mapToGlobal(QPoint(0, 0)), main->size());
    for (const QDockWidget* dock : main->findChildren<QDockWidget*>())
        if (const QWidget* content = dock->widget(); content && dock->isVisible() && !dock->isFloating() &&
                                                     dock->window() == main->window() && content->isVisible() &&
                                                     !dock->visibleRegion().isEmpty())
            if (const QRect part = QRect(content->mapToGlobal(QPoint(0, 0)), content->size()) & shown; !part.isEmpty())
                out.push_back(part);
    return out;
}

// The height between the frame's bars at its top (the menu bar and the
// tool bars docked there) and its status bar, on the screen; 0 while the
// frame's window is hidden.
static int frameRoomHeight(const CFrameWnd* frame, const QToolBar* self)
{
    QMainWindow* main = frame ? frame->mainWindow() : nullptr;
    if (!main || !main->isVisible())
        return 0;
    int top = 0;
    int bottom = main->height();
    if (const QWidget* menu = main->menuWidget(); menu && menu->isVisible())
        top = std::max(top, menu->geometry().bottom() + 1);
    for (QToolBar* bar : main->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar != self && bar->isVisible() && !bar->isWindow()) {
            if (main->toolBarArea(bar) == Qt::TopToolBarArea)
                top = std::max(top, bar->geometry().bottom() + 1);
            else if (main->toolBarArea(bar) == Qt::BottomToolBarArea)
                bottom = std::min(bottom, bar->geometry().top());
        }
    if (const auto* status = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        status && status->isVisible())
        bottom = std::min(bottom, status->geometry().top());
    return std::max(0, bottom - top);
}

QPoint CMFCToolBar::KeepFloatingInside(std::optional<QPoint> wanted)
{
    QToolBar* bar = toolBar();
    if (!bar || !bar->isWindow() || !bar->isVisible())
        return bar ? bar->pos() : QPoint();
    const QPoint from = wanted.value_or(bar->pos());
    const QPoint at = FloatingPlace(QRect(from, bar->size()), workAreaOf(bar, &from), frameCaptionButtons(frame_),
                                    frameBarsAndCaptions(frame_, bar), framePaneControls(frame_));
    if (at != bar->pos())
        bar->move(at);
    return at;
}

// Keeps a floating bar in its place as it shows, as its screen's work area
// changes and as its frame's window moves, changes size or state; takes it
// along when its frame's window goes to another screen.
class FloatingPlaceWatch : public QObject {
public:
    static inline const QString watchName = QStringLiteral("FloatingPlaceWatch");
    FloatingPlaceWatch(QToolBar* bar, HWND handle) : QObject(bar), handle_(handle)
    {
        setObjectName(watchName);
        bar->installEventFilter(this);
        for (QScreen* screen : QGuiApplication::screens())
            watchScreen(screen);
        connect(qApp, &QGuiApplication::screenAdded, this, &FloatingPlaceWatch::watchScreen);
    }
    void watchFrame(QWidget* window)
    {
        if (window && window != frameWindow_) {
            frameWindow_ = window;
            frameScreen_ = window->screen();
            window->installEventFilter(this);
            for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
                dock->installEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame's panes: a caption that comes under the bar as they
        // are laid out again moves the bar off it.
        if (qobject_cast<QDockWidget*>(watched)) {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
                keep();
            return false;
        }
        if (watched == frameWindow_ && event->type() == QEvent::ChildAdded)
            if (auto* dock = qobject_cast<QDockWidget*>(static_cast<QChildEvent*>(event)->child()))
                dock->installEventFilter(this);
        switch (event->type()) {
        case QEvent::ScreenChangeInternal:
            if (watched == frameWindow_)
                followFrameScreen();
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // The bar's own moves are its user's; its sizes pass through
            // the whole work area's height while its rows are laid out
            // (its new size is kept inside where it is taken).
            if (watched == frameWindow_ && event->type() == QEvent::Show)
                frameScreen_ = frameWindow_->screen();
            if (watched != parent() || event->type() == QEvent::Show)
                keep();
            else if (event->type() == QEvent::Move && !keeping_ && static_cast<QToolBar*>(parent())->isWindow() &&
                     static_cast<QToolBar*>(parent())->pos() != placed_)
                wanted_ = static_cast<QToolBar*>(parent())->pos();
            break;
        default: break;
        }
        return false;
    }

    // Kept from the place its user gave it (below).
    void keep()
    {
        auto* bar = DynamicDowncast<CMFCToolBar>(CWnd::FromHandle(handle_));
        auto* widget = static_cast<QToolBar*>(parent());
        if (!bar || !widget->isWindow() || !widget->isVisible())
            return;
        const QScopedValueRollback<bool> keeping(keeping_, true);
        placed_ = bar->KeepFloatingInside(wanted_);
    }

private:
    void watchScreen(QScreen* screen)
    {
        connect(screen, &QScreen::availableGeometryChanged, this, &FloatingPlaceWatch::keep);
    }
    // Kept from the place its user (or its frame's screen) gave it, not
    // from where the last look moved it. A hidden bar is not looked at: the
    // place it takes meanwhile (the saved layout's, a float's) is told as it
    // shows and is its wanted place. A shown window may be told of a move
    // while the move runs, before placed_ holds it: that move is the look's.
    // A floating bar on the screen its frame leaves comes along to the
    // frame's new screen, at the same place from that screen's work area
    // (then kept inside it); hidden, it shows there later.
    void followFrameScreen()
    {
        QScreen* was = frameScreen_;
        QScreen* now = frameWindow_ ? frameWindow_->screen() : nullptr;
        frameScreen_ = now;
        auto* bar = static_cast<QToolBar*>(parent());
        if (!was || !now || was == now || !bar->isWindow())
            return;
        const QRect place(bar->pos(), bar->size());
        QScreen* barScreen = QGuiApplication::screenAt(place.center());
        if (!barScreen && bar->isVisible())
            barScreen = bar->screen();
        if (barScreen != was)
            return;
        const QPoint from = wanted_.value_or(place.topLeft());
        wanted_ = from + now->availableGeometry().topLeft() - was->availableGeometry().topLeft();
        placed_ = *wanted_;
        bar->move(*wanted_);
        keep();
    }
    HWND handle_;
    // The place its user or its frame's screen gave the bar, and the place
    // the last look moved it to (a move to it is no user's).
    std::optional<QPoint> wanted_;
    QPoint placed_;
    bool keeping_ = false;
    QPointer<QWidget> frameWindow_;
    QPointer<QScreen> frameScreen_;
};

// The parts marked to be kept off: as one shows, hides, moves or changes
// size, the floating bars of its window look at their places again (once
// for every change before the loop's next turn).
class KeepOffWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize)
            return false;
        QPointer<QWidget> window = static_cast<QWidget*>(watched)->window();
        if (!pending_.contains(window)) {
            pending_.push_back(window);
            QTimer::singleShot(0, this, [this] {
                for (const QPointer<QWidget>& top : std::exchange(pending_, {}))
                    if (top)
                        for (QToolBar* bar : top->findChildren<QToolBar*>())
                            if (auto* watch =
                                    bar->findChild<QObject*>(FloatingPlaceWatch::watchName, Qt::FindDirectChildrenOnly))
                                static_cast<FloatingPlaceWatch*>(watch)->keep();
            });
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> pending_;
};

void CMFCToolBar::KeepFloatingBarsOff(QWidget* part)
{
    if (!part || part->property(keepOffName).toBool())
        return;
    static KeepOffWatch* const watch = [] {
        auto* made = new KeepOffWatch;
        made->setParent(qApp);
        return made;
    }();
    part->setProperty(keepOffName, true);
    part->installEventFilter(watch);
}

void CMFCToolBar::watchFloatingPlace()
{
    QToolBar* bar = toolBar();
    if (!bar)
        return;
    auto* watch = new FloatingPlaceWatch(bar, GetSafeHwnd());
    if (frame_ && frame_->widget())
        watch->watchFrame(frame_->widget()->window());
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
// go, and then runs it once. A hidden window's layout is only marked to be
// done again: its show lays out every bar fitted meanwhile at once (the
// start fits each of its bars while the frame is hidden, and a layout a
// bar placed every dock and bar of the window again).
class WindowLayoutHold {
public:
    explicit WindowLayoutHold(QWidget* bar)
    {
        window_ = bar->window();
        layout_ = window_ != bar ? window_->layout() : nullptr;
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
        if (window_ && window_->isVisible())
            layout_->activate();
        else
            layout_->invalidate();
    }
    WindowLayoutHold(const WindowLayoutHold&) = delete;
    WindowLayoutHold& operator=(const WindowLayoutHold&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QLayout> layout_;
};

// Qt's own width of a bar's plain buttons, the narrowest (a menu button
// carries its arrow besides); 0 without one.
static int plainButtonWidth(const QToolBar* bar)
{
    int button = 0;
    for (QAction* action : bar->actions())
        if (action->isVisible() && !action->isSeparator())
            if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                const int width = tool->sizeHint().width();
                button = button > 0 ? std::min(button, width) : width;
            }
    return button;
}

// A bar takes the size of its buttons; a floating one all of them (a
// window's adjustSize would stop at two thirds of the screen and hide the
// rest behind the extension button): in rows of rowWidth when it is given
// (a column wider at a time while those rows would run below the work
// area, so that its last buttons stay on the screen), else in one row
// while that fits the work area and else in as many rows of the work
// area's width as its buttons need, as a floating bar of the class library
// wraps. roomHeight, when given, is the most the rows may take besides the
// work area's height (the room between the frame's bars).
static void fitSize(QToolBar* bar, const QPoint* place = nullptr, int rowWidth = 0, int roomHeight = 0)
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
    int height = area.isEmpty() ? 16384 : area.height();
    if (roomHeight > 0)
        height = std::min(height, roomHeight);
    const int column =
        rowWidth > 0 && (!area.isEmpty() || roomHeight > 0) ? plainButtonWidth(bar) + layout->spacing() : 0;
    layOutInRows(bar, true);
    const QMargins margins = bar->contentsMargins();
    int needed = 0;
    for (;;) {
        bar->resize(width, height);
        layout->activate();
        layout->setGeometry(bar->rect());
        int bottom = 0;
        for (QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isHidden() && child->maximumHeight() > 0)
                bottom = std::max(bottom, child->geometry().bottom() + 1);
        needed = bottom + margins.bottom() + layout->contentsMargins().bottom();
        if (needed <= height || column <= 0 || width >= area.width())
            break;
        width = std::min(area.width(), width + column);
    }
    bar->resize(width, std::min(height, needed));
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
    int button = plainButtonWidth(bar);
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
    AfxMakeOwnedWindow(bar, bar->parentWidget(), Qt::Tool | Qt::FramelessWindowHint);
    // A window does not follow its owner's updates: floated while the frame
    // held them back, it would stay unpainted.
    bar->setUpdatesEnabled(true);
    followFloating();
    const QPoint place(rect.left, rect.top);
    fitSize(bar, &place, floatingRowWidth(), frameRoomHeight(frame_, bar));
    // Never past the work area's edges, where its last buttons could not be
    // reached, nor over the frame's bars and the panes' captions.
    bar->move(FloatingPlace(QRect(place, bar->size()), workAreaOf(bar, &place), frameCaptionButtons(frame_),
                            frameBarsAndCaptions(frame_, bar), framePaneControls(frame_)));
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
    fitSize(bar, nullptr, floatingRowWidth(), frameRoomHeight(frame_, bar));
    KeepFloatingInside();
    bar->updateGeometry();
    if (recalcLayout && frame_)
        frame_->RecalcLayout();
}
