#include "afx/app/run_loop.h"

#include "afx/app/report.h"
#include "afx/app/winapp.h"
#include "afx/wnd/input_keys.h"
#include "afx/wnd/message_queue.h"
#include "afx/wnd/pointer.h"
#include "afx/wnd/wnd.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace {

LPARAM pointParam(int x, int y) { return LPARAM((std::uint32_t(std::uint16_t(y)) << 16) | std::uint16_t(x)); }

// A text box the user can type into.
bool isEditableText(QWidget* widget)
{
    const auto* line = qobject_cast<QLineEdit*>(widget);
    const auto* text = qobject_cast<QTextEdit*>(widget);
    const auto* plain = qobject_cast<QPlainTextEdit*>(widget);
    return (line && !line->isReadOnly()) || (text && !text->isReadOnly()) || (plain && !plain->isReadOnly());
}

// A key with Alt and without Ctrl that would type a character (Ctrl+Alt is
// AltGr's on some layouts and types).
bool isAltLetter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !key.text().isEmpty() &&
           key.text().at(0).isPrint();
}

// Whether a text box that has the keyboard takes the key itself: the keys
// that edit its text (Back Space, Delete, Home, End, typed characters, the
// clipboard keys) belong to it and are no commands of the windows around it.
// The box answers as it answers Qt's own shortcut check.
bool editOwnsKey(QWidget* receiver, const QKeyEvent& key)
{
    if (!isEditableText(receiver))
        return false;
    QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                    ushort(key.count()));
    probe.ignore();
    // Straight to the box: the application's filters (this one among them)
    // are not asked.
    static_cast<QObject*>(receiver)->event(&probe);
    return probe.isAccepted();
}

// The keys that ask the window with the keyboard for its context menu, as
// the system's default window procedure has them.
bool isContextMenuKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// A keyboard context-menu request to widget, at its cursor (an item view's
// current item) as Qt places one.
void requestContextMenu(QWidget* widget, Qt::KeyboardModifiers modifiers)
{
    const QRect cursor = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = cursor.isValid() ? cursor.center() : widget->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), modifiers);
    QApplication::sendEvent(widget, &request);
}

class Hooks : public QObject {
public:
    explicit Hooks(CWinThread& thread) : thread_(thread)
    {
        MessageQueue::attachToCurrentThread();
        qApp->installEventFilter(this);
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Hooks::runIdle);
        }
    }
    ~Hooks() override { qApp->removeEventFilter(this); }

    long count = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ContextMenu) {
            // Some window systems make the menu key's request themselves,
            // just before the key.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
                keyboardMenuMade_ = true;
            return false;
        }
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ShortcutOverride: break;
        default: return false;
        }
        if (!receiver->isWidgetType())
            return false;
        if (holdTypedAhead(static_cast<QWidget*>(receiver), event))
            return true;
        // Qt passes an unhandled event on to the parents with the same
        // event object: translate it once. A new event may sit at the same
        // address (Qt makes input events on the stack), so the same object
        // is one that goes up from the last receiver with its time stamp.
        const auto* input = dynamic_cast<const QInputEvent*>(event);
        const quint64 stamp = input ? input->timestamp() : 0;
        if (event == lastEvent_ && type == lastType_ && stamp == lastStamp_ && lastReceiver_ &&
            receiver != lastReceiver_ && static_cast<QWidget*>(receiver)->isAncestorOf(lastReceiver_))
            return false;
        lastEvent_ = event;
        lastType_ = type;
        lastStamp_ = stamp;
        lastReceiver_ = static_cast<QWidget*>(receiver);
        trackKeys(event);
        idleWanted_ = true;
        if (type == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (InputKeys::isNavigationKey(key->key()) && CWnd::FromWidget(static_cast<QWidget*>(receiver))) {
                // The focused window gets the key as a key press.
                event->accept();
                return true;
            }
            return false;
        }
        if (type == QEvent::KeyPress && editOwnsKey(static_cast<QWidget*>(receiver), *static_cast<QKeyEvent*>(event)))
            return false;
        MSG msg;
        if (!RunLoop::messageOf(receiver, event, msg))
            return false;
        const auto preTranslate = [this](MSG& offered) {
            return AfxCallGuarded(
                QStringLiteral("PreTranslateMessage"), [&] { return thread_.PreTranslateMessage(&offered); }, false);
        };
        if (type == QEvent::TabletPress || type == QEvent::TabletMove || type == QEvent::TabletRelease) {
            // The pen reaches the window as pointer messages, each offered
            // to pre-translation with the pen's state recorded; what nobody
            // takes comes back here as mouse input. The event is accepted
            // there, so Qt makes no mouse input of its own.
            AfxCallGuardedVoid(QStringLiteral("pointer message"), [&] {
                PointerInput::deliver(receiver, static_cast<QTabletEvent*>(event), msg, preTranslate);
            });
            return true;
        }
        const unsigned long long postedBefore = MessageQueue::postedCount();
        const bool handled = preTranslate(msg);
        if (handled) {
            // A key whose command was posted (AfxTranslateAccelerator): the
            // keys behind it wait for it.
            if (type == QEvent::KeyPress && MessageQueue::postedCount() != postedBefore)
                awaitPosted(false);
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool made = std::exchange(keyboardMenuMade_, false) && key->key() == Qt::Key_Menu;
            if (isContextMenuKey(*key) && !made) {
                requestContextMenu(static_cast<QWidget*>(receiver), key->modifiers());
                event->accept();
                return true;
            }
            // A letter with Alt that no shortcut, menu or window took is
            // no text: a text box types nothing for it, as an edit control
            // takes no system character.
            if (isAltLetter(*key) && isEditableText(static_cast<QWidget*>(receiver))) {
                event->accept();
                return true;
            }
        }
        return false;
    }

private:
    // Keys are taken in their order. A key whose command is posted
    // (AfxTranslateAccelerator) holds the keys queued behind it, which the
    // window system hands over in one batch, until the command has run;
    // else a fast typist's "1 Return 2" would type 12 before the Return's
    // command. A modal window that ended its loop holds the keys typed
    // behind the one that ended it, which the closing window would take,
    // until its caller's work is done (a new sheet made after its settings'
    // OK) and the keyboard is handed back: they reach the window that has
    // it then.
    bool holdTypedAhead(QWidget* receiver, QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (replaying_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
            return false;
        // While a modal window closes, every key waits: the window system
        // sends the keys typed as it goes to it or to the window that takes
        // the keyboard from it.
        const CWnd* window = CWnd::FromWidget(receiver->window());
        const bool closing = (window && window->IsEndingModal()) || CWnd::endingModalCount() > 0;
        if (!waiting_ && held_.empty() && !closing)
            return false;
        event->accept();
        // No shortcut either: the key comes next as a key press, kept.
        if (type == QEvent::ShortcutOverride)
            return true;
        const auto* key = static_cast<const QKeyEvent*>(event);
        held_.push_back({type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()),
                         key->timestamp()});
        if (closing)
            awaitPosted(true);
        return true;
    }

    void awaitPosted(bool modalClosing)
    {
        afterModal_ = afterModal_ || modalClosing;
        if (waiting_)
            return;
        waiting_ = true;
        const QPointer<Hooks> self(this);
        MessageQueue::postCall([self] {
            if (self)
                self->release();
        });
    }

    void release()
    {
        // The closed window's loop has not returned yet: its caller's work
        // comes first.
        if (CWnd::endingModalCount() > 0) {
            QTimer::singleShot(0, this, [this] { release(); });
            return;
        }
        if (afterModal_) {
            // The keyboard handed back moves through the window system's
            // queue (keys queued after it are held behind the others), and
            // the work the answer started may have posted more.
            afterModal_ = false;
            QWindowSystemInterface::flushWindowSystemEvents();
            const QPointer<Hooks> self(this);
            MessageQueue::postCall([self] {
                if (self)
                    self->release();
            });
            return;
        }
        waiting_ = false;
        replaying_ = true;
        // Each key goes the whole way again, to the window that has the
        // keyboard now; one whose command is posted waits again.
        while (!held_.empty() && !waiting_) {
            const HeldKey k = held_.front();
            held_.pop_front();
            QWindow* target = QGuiApplication::focusWindow();
            if (!target || !target->isVisible())
                if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd() && app->GetMainWnd()->widget())
                    target = app->GetMainWnd()->widget()->window()->windowHandle();
            if (target)
                AfxCallGuardedVoid(QStringLiteral("typed-ahead key"), [&] {
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                        target, ulong(k.timestamp), k.type, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
                });
        }
        replaying_ = false;
    }

    struct HeldKey {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        ushort count;
        quint64 timestamp;
    };

    void trackKeys(QEvent* event)
    {
        if (auto* input = dynamic_cast<QInputEvent*>(event))
            InputKeys::setModifiers(input->modifiers());
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                InputKeys::setKeyDown(InputKeys::virtualKey(key->key(), key->modifiers() & Qt::KeypadModifier),
                                      event->type() == QEvent::KeyPress);
        } else if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
            InputKeys::setMouseButtons(mouse->buttons());
            // The tablet road makes its mouse input with the pen as device.
            const QPointingDevice* device = mouse->pointingDevice();
            PointerInput::setMouseFromPen(device && device->type() == QInputDevice::DeviceType::Stylus);
        }
    }

    void runIdle()
    {
        const unsigned long long delivered = MessageQueue::deliveredCount();
        if (delivered != deliveredSeen_) {
            deliveredSeen_ = delivered;
            idleWanted_ = true;
        }
        if (!idleWanted_ || CWnd::modalDepth() > 0 || running_)
            return;
        count = 0;
        running_ = true;
        AfxCallGuardedVoid(QStringLiteral("OnIdle"), [&] {
            while (thread_.OnIdle(count++)) {}
        });
        running_ = false;
        idleWanted_ = false;
        // Work of the idle pass itself (posts it made) does not count as new.
        deliveredSeen_ = MessageQueue::deliveredCount();
    }

    CWinThread& thread_;
    QEvent* lastEvent_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastStamp_ = 0;
    QPointer<QWidget> lastReceiver_;
    bool keyboardMenuMade_ = false;
    std::deque<HeldKey> held_;
    bool waiting_ = false;
    bool afterModal_ = false;
    bool replaying_ = false;
    bool idleWanted_ = true;
    bool running_ = false;
    unsigned long long deliveredSeen_ = 0;
};

QPointer<Hooks>& hooks()
{
    static QPointer<Hooks> instance;
    return instance;
}

} // namespace

namespace RunLoop {

void install(CWinThread& thread)
{
    uninstall();
    hooks() = new Hooks(thread);
}

void uninstall() { delete hooks().data(); }

long idleCount() { return hooks() ? hooks()->count : 0; }

bool messageOf(QObject* receiver, QEvent* event, MSG& msg)
{
    auto* widget = static_cast<QWidget*>(receiver);
    CWnd* target = CWnd::FromWidget(widget);
    msg = MSG{};
    msg.hwnd = target ? target->GetSafeHwnd() : nullHwnd;
    auto* input = static_cast<QInputEvent*>(event);
    msg.time = unsigned(input->timestamp());
    const QWidget* client = target && target->widget() ? target->widget() : widget;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        const bool alt = key->modifiers() & Qt::AltModifier;
        msg.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = InputKeys::virtualKey(key->key(), key->modifiers() & Qt::KeypadModifier);
        msg.lParam = LPARAM(1 | (key->isAutoRepeat() ? (1u << 30) : 0) | (down ? 0 : (3u << 30)));
        return msg.wParam != 0;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::MouseButton b = mouse->button();
        const int column = b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : -1;
        switch (event->type()) {
        case QEvent::MouseMove: msg.message = WM_MOUSEMOVE; break;
        case QEvent::MouseButtonPress:
            if (column < 0)
                return false;
            msg.message = WM_LBUTTONDOWN + UINT(3 * column);
            break;
        case QEvent::MouseButtonRelease:
            if (column < 0)
                return false;
            msg.message = WM_LBUTTONUP + UINT(3 * column);
            break;
        default:
            if (column < 0)
                return false;
            msg.message = WM_LBUTTONDBLCLK + UINT(3 * column);
            break;
        }
        const QPoint local = client->mapFromGlobal(mouse->globalPosition().toPoint());
        msg.wParam = InputKeys::mouseFlags(mouse->buttons(), mouse->modifiers());
        msg.lParam = pointParam(local.x(), local.y());
        msg.pt = {int(mouse->globalPosition().x()), int(mouse->globalPosition().y())};
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = WPARAM((std::uint32_t(std::uint16_t(short(wheel->angleDelta().y()))) << 16) |
                            InputKeys::mouseFlags(wheel->buttons(), wheel->modifiers()));
        msg.pt = {int(wheel->globalPosition().x()), int(wheel->globalPosition().y())};
        msg.lParam = pointParam(msg.pt.x, msg.pt.y);
        return true;
    }
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        auto* tablet = static_cast<QTabletEvent*>(event);
        msg.message = PointerInput::pointerMessageOf(*tablet);
        msg.wParam = WPARAM(PointerInput::pointerIdOf(*tablet)) | (WPARAM(PointerInput::pointerFlagsOf(*tablet)) << 16);
        // A position that is no finite number (a broken driver) gives (0, 0);
        // the tablet road drops such samples.
        const auto coordinate = [](qreal v) { return std::isfinite(v) ? int(std::clamp(v, -1e7, 1e7)) : 0; };
        msg.pt = {coordinate(tablet->globalPosition().x()), coordinate(tablet->globalPosition().y())};
        msg.lParam = pointParam(msg.pt.x, msg.pt.y);
        return true;
    }
    default: return false;
    }
}

} // namespace RunLoop
