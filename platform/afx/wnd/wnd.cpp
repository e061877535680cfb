/*
 * Turns Qt widgets into windows that are addressed by handle and driven by messages. CreateEx
 * registers a handle and puts an event filter on the widget; the filter calls the virtual handlers
 * directly, while sent and posted messages come through deliver, WindowProc and OnWndMsg, with
 * DefWindowProc for what no handler takes. Handles are looked up again after code that may destroy
 * a window, as a pointer could dangle. DestroyWindow undoes the registration in a fixed order and
 * ends a modal loop still running on the window. Timers run on Qt, or on AfxTimerClock while one
 * exists.
 */
#include "afx/wnd/wnd.h"

#include "afx/app/report.h"
#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/command_hook.h"
#include "afx/wnd/input_keys.h"
#include "afx/wnd/message_queue.h"
#include "afx/wnd/pointer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include <atomic>
#include <unordered_map>
#include <utility>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Handles of live windows; touched on the user-interface thread only.
std::unordered_map<std::uint64_t, CWnd*>& registry()
{
    static std::unordered_map<std::uint64_t, CWnd*> windows;
    return windows;
}

// Counts up and is never set back, so the handle of a destroyed window finds nothing rather than a
// newer window.
std::atomic<std::uint64_t> nextHandle{1};

AfxWindowCreationHook& windowCreationHook()
{
    static AfxWindowCreationHook hook;
    return hook;
}
// Kept as a handle, not a pointer: once the capturing window is destroyed, GetCapture finds no
// window and answers null.
HWND captureHandle = nullHwnd;
int modalLoops = 0;
// Modal loops told to end that have not yet returned, plus the ModalClose objects alive; each rise
// is paired with one fall.
int endingModalLoops = 0;

// The handle each widget was made a window with, until the widget is gone
// (a property lookup by name cost more than the rest of a pointer event).
std::unordered_map<const QObject*, std::uint64_t>& widgetHandles()
{
    // Never destroyed: a widget may go after the statics at exit.
    static auto* handles = new std::unordered_map<const QObject*, std::uint64_t>;
    return *handles;
}

// Cuts the fraction towards zero: 10.9 becomes 10 and -0.5 becomes 0.
CPoint pointOf(const QPointF& p) { return {int(p.x()), int(p.y())}; }

// Set by the default OnContextMenu: the window handed the right click on
// to its parent.
bool& contextMenuPassedOn()
{
    static bool passedOn = false;
    return passedOn;
}

} // namespace

// Feeds a window's virtual handlers from the Qt events of its widget.
class WindowEventBridge : public QObject {
public:
    // The widget is the QObject parent, so the bridge goes with it if the widget is deleted before
    // DestroyWindow runs.
    explicit WindowEventBridge(CWnd& wnd) : QObject(wnd.widget()), wnd_(wnd) {}

    std::unordered_map<int, UINT_PTR> timers; // Qt timer id -> window timer id

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != wnd_.widget())
            return false;
        return AfxCallGuarded(
            QStringLiteral("window message"), [&] { return translate(event); }, false);
    }

    void timerEvent(QTimerEvent* event) override
    {
        const auto it = timers.find(event->timerId());
        if (it != timers.end()) {
            // Copied first, because the handler may kill its own timer, which erases the entry the
            // iterator points to.
            const UINT_PTR id = it->second;
            AfxCallGuardedVoid(QStringLiteral("OnTimer"), [&] { wnd_.fireTimer(id); });
        }
    }

private:
    // The answer is the event filter's: true keeps the event from the widget, false lets the
    // widget handle it as well after the window's handler has run.
    bool translate(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::Resize: {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            const QWidget* w = wnd_.widget();
            // The state is read from the widget, since the resize event carries sizes only.
            wnd_.OnSize(w->isMaximized()   ? SIZE_MAXIMIZED
                        : w->isMinimized() ? SIZE_MINIMIZED
                                           : SIZE_RESTORED,
                        size.width(), size.height());
            return false;
        }
        case QEvent::Show: wnd_.OnShowWindow(true, 0); return false;
        case QEvent::Hide: wnd_.OnShowWindow(false, 0); return false;
        case QEvent::FocusIn: wnd_.OnSetFocus(nullptr); return false;
        case QEvent::FocusOut: wnd_.OnKillFocus(nullptr); return false;
        // Ignoring the event and answering true keeps Qt from closing the widget itself, so an
        // OnClose that does nothing leaves the window open.
        case QEvent::Close:
            // The framework decides: OnClose destroys the window by default.
            event->ignore();
            wnd_.OnClose();
            return true;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const UINT vk = InputKeys::virtualKey(key->key(), key->modifiers() & Qt::KeypadModifier);
            const UINT flags = key->isAutoRepeat() ? 0x4000 : 0;
            if (vk)
                wnd_.OnKeyDown(vk, 1, flags);
            // Asked apart from the virtual key, so one press can give both calls, OnKeyDown before
            // OnChar, or just one of them when the other lookup answers 0.
            if (const UINT ch = InputKeys::charOf(key->key(), key->text(), key->modifiers()))
                wnd_.OnChar(ch, 1, flags);
            return false;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Qt can report a held key as repeated releases and presses; dropping the repeated
            // releases leaves many OnKeyDown calls but a single OnKeyUp, when the key really goes
            // up.
            if (const UINT vk = InputKeys::virtualKey(key->key(), key->modifiers() & Qt::KeypadModifier);
                vk && !key->isAutoRepeat())
                wnd_.OnKeyUp(vk, 1, 0xC000);
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return mouse(static_cast<QMouseEvent*>(event));
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const UINT flags = InputKeys::mouseFlags(wheel->buttons(), wheel->modifiers());
            const short delta = short(wheel->angleDelta().y());
            // A purely horizontal scroll, such as an angle delta of (120, 0), has no vertical part
            // and is left to the widget.
            if (delta == 0)
                return false;
            if (wnd_.OnMouseWheel(flags, delta, pointOf(wheel->globalPosition()))) {
                wheel->accept();
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu: {
            auto* menu = static_cast<QContextMenuEvent*>(event);
            // A menu shown inside may run a loop that brings another right
            // click: each keeps its own answer.
            const bool outer = std::exchange(contextMenuPassedOn(), false);
            wnd_.OnContextMenu(&wnd_, {menu->globalPos().x(), menu->globalPos().y()});
            // Reads this click's answer and puts the outer one back in one step. The default
            // OnContextMenu sets the flag, so the event goes on through Qt; an override that does
            // not call the default leaves it false, and the event is accepted and stops here.
            if (std::exchange(contextMenuPassedOn(), outer))
                return false;
            menu->accept();
            return true;
        }
        default: return false;
        }
    }

    bool mouse(QMouseEvent* event)
    {
        const UINT flags = InputKeys::mouseFlags(event->buttons(), event->modifiers());
        // Scaled before the fraction is cut, so with a scale of 2 a position of 10.5 gives 21, not
        // 20.
        const CPoint at = pointOf(event->position() * wnd_.mousePointScale());
        const Qt::MouseButton button = event->button();
        switch (event->type()) {
        case QEvent::MouseMove: wnd_.OnMouseMove(flags, at); break;
        case QEvent::MouseButtonPress:
            if (button == Qt::LeftButton)
                wnd_.OnLButtonDown(flags, at);
            else if (button == Qt::RightButton)
                wnd_.OnRButtonDown(flags, at);
            else if (button == Qt::MiddleButton)
                wnd_.OnMButtonDown(flags, at);
            break;
        case QEvent::MouseButtonRelease:
            if (button == Qt::LeftButton)
                wnd_.OnLButtonUp(flags, at);
            else if (button == Qt::RightButton)
                wnd_.OnRButtonUp(flags, at);
            else if (button == Qt::MiddleButton)
                wnd_.OnMButtonUp(flags, at);
            break;
        case QEvent::MouseButtonDblClick:
            if (button == Qt::LeftButton)
                wnd_.OnLButtonDblClk(flags, at);
            break;
        default: break;
        }
        // The widget gets the mouse event too, whatever the handler did.
        return false;
    }

    CWnd& wnd_;
};

CWnd::CWnd() = default;

void CWnd::OnContextMenu(CWnd*, CPoint) { contextMenuPassedOn() = true; }

// The derived parts are already gone here, so the OnDestroy and PostNcDestroy that DestroyWindow
// calls are not the overrides of a derived class. A class that needs its own must have the window
// destroyed earlier.
CWnd::~CWnd()
{
    if (m_hWnd != nullHwnd)
        DestroyWindow();
    delete widget_.data();
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    const auto it = registry().find(std::uint64_t(hwnd));
    return it == registry().end() ? nullptr : it->second;
}

// Climbs from the widget to the nearest ancestor that is a live window. A widget whose window was
// destroyed keeps its entry until Qt deletes it; its handle then finds nothing and the climb goes
// on.
CWnd* CWnd::FromWidget(const QWidget* widget)
{
    const auto& handles = widgetHandles();
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto it = handles.find(w); it != handles.end())
            if (CWnd* wnd = FromHandle(HWND(it->second)))
                return wnd;
    return nullptr;
}

// Makes the widget this object's window. A null widget, or an object that already has a window, is
// refused with the widget untouched; a refusal by the creation hook deletes the widget later.
bool CWnd::CreateEx(QWidget* widget, CWnd* parent, UINT id)
{
    if (!widget || m_hWnd != nullHwnd)
        return false;
    if (const AfxWindowCreationHook& hook = windowCreationHook(); hook && !hook(*this, id)) {
        widget->deleteLater();
        return false;
    }
    MessageQueue::attachToCurrentThread();
    widget_ = widget;
    id_ = id;
    // A parent the widget already has is kept. The flags are passed again because setParent
    // without them would turn a top-level window into a plain child.
    if (parent && parent->widget() && !widget->parentWidget())
        widget->setParent(parent->widget(), widget->windowFlags());
    m_hWnd = HWND(nextHandle++);
    // Registered before OnCreate runs, so the handler can already use the handle, set timers and
    // send messages to itself.
    registry()[std::uint64_t(m_hWnd)] = this;
    MessageQueue::handleOpened(m_hWnd);
    // Only the first entry for a widget connects the clean-up; a widget made a window again just
    // gets its new handle. The key is the QObject address, the part still alive when destroyed is
    // emitted.
    if (widgetHandles().insert_or_assign(widget, std::uint64_t(m_hWnd)).second)
        QObject::connect(widget, &QObject::destroyed,
                         [key = static_cast<const QObject*>(widget)] { widgetHandles().erase(key); });
    bridge_ = new WindowEventBridge(*this);
    widget->installEventFilter(bridge_);
    CREATESTRUCT cs{parent, id};
    // The -1 given to the guard is also the refusal tested below, so both lead to the same
    // tear-down.
    const int created = AfxCallGuarded(
        QStringLiteral("OnCreate"), [&] { return OnCreate(&cs); }, -1);
    if (created == -1) {
        DestroyWindow();
        return false;
    }
    return true;
}

int CWnd::OnCreate(CREATESTRUCT*) { return 0; }

AfxWindowCreationHook AfxSetWindowCreationHook(AfxWindowCreationHook hook)
{
    return std::exchange(windowCreationHook(), std::move(hook));
}

namespace {

// An owned window minimised by its own title bar's button, which gives it
// the keyboard first, is shown again at once: a window manager minimises
// the owner with its windows (openbox offers the button whatever the
// window asks), leaving nothing on the screen to bring them back. The
// owner's own minimise, with another window active, stands.
class OwnedWindowMinimise : public QObject {
public:
    explicit OwnedWindowMinimise(QWidget* window) : QObject(window)
    {
        setObjectName(QStringLiteral("afxOwnedWindowMinimise"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        // Being the active window tells the window's own minimise from one that came with its
        // owner. The restore waits for the event loop, outside the state change being handled, and
        // is dropped if the window is deleted first.
        if (window->isMinimized() && QApplication::activeWindow() == window)
            QTimer::singleShot(0, window, [window] {
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                window->show();
            });
        return false;
    }
};

} // namespace

// Gives a window its owner and window type, and may be called repeatedly. Without an owner the
// main window is used, if there is one.
void AfxMakeOwnedWindow(QWidget* window, QWidget* owner, Qt::WindowFlags kind)
{
    if (!window)
        return;
    // The helper has no meta-object of its own, so its object name is what finds it; this keeps a
    // second call from adding a second filter.
    if (!window->findChild<OwnedWindowMinimise*>(QStringLiteral("afxOwnedWindowMinimise"), Qt::FindDirectChildrenOnly))
        new OwnedWindowMinimise(window);
    if (!owner)
        if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd())
            owner = app->GetMainWnd()->widget();
    // An owner inside the window itself would make the window its own ancestor.
    if (owner && owner->window() == window)
        owner = nullptr;
    // Qt makes the owner's window the transient parent of a window with a
    // parent; X11 names it only for these two kinds.
    // Minimised or maximised on its own it would leave its owner: the
    // buttons are not asked for.
    const Qt::WindowFlags hints = kind & ~Qt::WindowType_Mask & ~Qt::WindowMinMaxButtonsHint;
    // Any type but Tool becomes Dialog: Qt::Window with a frameless hint gives Qt::Dialog with
    // that hint, while Qt::Tool stays Qt::Tool.
    const Qt::WindowType type = (kind & Qt::WindowType_Mask) == Qt::Tool ? Qt::Tool : Qt::Dialog;
    // setParent hides a window that is showing, so it is called only when the owner or the flags
    // really change.
    if (window->parentWidget() != owner || window->windowFlags() != (type | hints))
        window->setParent(owner, type | hints);
}

void CWnd::OnClose() { DestroyWindow(); }

// Takes the window out of the handle tables. The capture goes first, because GetCapture finds its
// holder through the registry, which no longer knows the handle a few steps on.
void CWnd::releaseWindow()
{
    if (GetCapture() == this)
        ReleaseCapture();
    // Timers on the test clock carry Qt id 0 and are passed over; AfxTimerClock::advance drops
    // them when they fall due and the handle finds no window.
    for (auto& [id, timer] : timers_)
        if (bridge_ && timer.first > 0)
            bridge_->killTimer(timer.first);
    timers_.clear();
    registry().erase(std::uint64_t(m_hWnd));
    MessageQueue::handleClosed(m_hWnd);
    m_hWnd = nullHwnd;
    // A window destroyed inside its own modal loop must end it, or RunModalLoop would never
    // return; its answer is then -1.
    if (modalLoop_)
        EndModalLoop(-1);
}

// OnDestroy runs while handle and widget are still valid, PostNcDestroy after both are gone. A
// second call finds no handle and answers false.
bool CWnd::DestroyWindow()
{
    if (m_hWnd == nullHwnd)
        return false;
    AfxCallGuardedVoid(QStringLiteral("OnDestroy"), [&] { OnDestroy(); });
    releaseWindow();
    if (QWidget* w = widget_.data()) {
        // The filter comes off before the widget is hidden, so the hide does not reach
        // OnShowWindow of a window that has no handle any more.
        w->removeEventFilter(bridge_);
        delete bridge_;
        bridge_ = nullptr;
        w->hide();
        widget_.clear();
        // Deleted later, since this call may come from one of the widget's own events, such as its
        // close.
        w->deleteLater();
    }
    // Losing the main window ends the application's event loop.
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        QCoreApplication::quit();
    }
    // Nothing touches the object after this call, so an override may delete it.
    AfxCallGuardedVoid(QStringLiteral("PostNcDestroy"), [&] { PostNcDestroy(); });
    return true;
}

CWnd* CWnd::GetParent() const
{
    return widget_ && widget_->parentWidget() ? FromWidget(widget_->parentWidget()) : nullptr;
}

// An owner that has been destroyed no longer resolves, and the parent answers in its place.
CWnd* CWnd::GetOwner() const
{
    if (CWnd* owner = FromHandle(owner_))
        return owner;
    return GetParent();
}

bool CWnd::IsWindowVisible() const { return widget_ && widget_->isVisible(); }

bool CWnd::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }

// Answers whether the window was disabled before the call, not whether the call worked; a window
// without a widget counts as disabled.
bool CWnd::EnableWindow(bool enable)
{
    const bool wasDisabled = !IsWindowEnabled();
    if (widget_)
        widget_->setEnabled(enable);
    return wasDisabled;
}

void CWnd::ShowWindow(bool show)
{
    if (widget_)
        widget_->setVisible(show);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam, std::move(payload));
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam, std::move(payload));
}

// The guarded way in for a single message; 0 is the answer handed to the guard for a handler that
// fails.
LRESULT CWnd::deliver(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload)
{
    return AfxCallGuarded(
        QStringLiteral("message %1").arg(message), [&] { return WindowProc(message, wParam, lParam, payload); },
        LRESULT(0));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, payload, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Answers whether a handler took the message; if not, WindowProc goes on to DefWindowProc and uses
// that result. *result is written in both cases, and may be null.
bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload, LRESULT* result)
{
    LRESULT answer = 0;
    bool handled = false;
    switch (message) {
    case WM_COMMAND:
        handled = OnCommand(wParam, lParam);
        answer = handled ? 1 : 0;
        break;
    case WM_NOTIFY: handled = OnNotify(wParam, lParam, &answer); break;
    case WM_CLOSE:
        OnClose();
        handled = true;
        break;
    case WM_TIMER:
        OnTimer(UINT_PTR(wParam));
        handled = true;
        break;
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdateCmdUI();
        handled = true;
        break;
    // The pointer id is the low 16 bits of wParam; the flags in the high 16 are not passed on. A
    // handler answering false leaves the message to DefWindowProc.
    case WM_POINTERENTER: handled = OnPointerEnter(UINT(wParam & 0xFFFF)); break;
    case WM_POINTERDOWN: handled = OnPointerDown(UINT(wParam & 0xFFFF)); break;
    case WM_POINTERUPDATE: handled = OnPointerUpdate(UINT(wParam & 0xFFFF)); break;
    case WM_POINTERUP: handled = OnPointerUp(UINT(wParam & 0xFFFF)); break;
    case WM_POINTERLEAVE: handled = OnPointerLeave(UINT(wParam & 0xFFFF)); break;
    default: handled = dispatchMapMessage(message, wParam, lParam, payload, answer); break;
    }
    if (result)
        *result = answer;
    return handled;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM)
{
    // A pen's press, move or release no handler took is the system's: it
    // becomes mouse input.
    if (message == WM_POINTERDOWN || message == WM_POINTERUPDATE || message == WM_POINTERUP)
        PointerInput::leaveToSystem();
    return 0;
}

namespace {

AfxCommandHook& commandHook()
{
    static AfxCommandHook hook;
    return hook;
}

} // namespace

AfxCommandHook AfxSetCommandHook(AfxCommandHook hook) { return std::exchange(commandHook(), std::move(hook)); }

bool CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The low 16 bits are the command, the next 16 the code: 0x00030064 is code 3 for command 100.
    const UINT id = UINT(wParam & 0xFFFF);
    const int code = int((wParam >> 16) & 0xFFFF);
    // The hook comes before the enabled check, so it can take a command that the update pass would
    // disable.
    if (code == CN_COMMAND)
        if (const AfxCommandHook& hook = commandHook(); hook && hook(*this, id))
            return true;
    // The framework asks before it runs: an item that its update pass
    // disables is not run (a shortcut of a disabled command does nothing).
    if (code == CN_COMMAND) {
        // Stands in for a menu item during the update pass. Only Enable is noted, as there is no
        // item whose check, text or radio mark could change.
        struct Probe : CCmdUI {
            bool enabled = true;
            void Enable(bool on) override
            {
                enabled = on;
                m_bEnableChanged = true;
            }
            void SetCheck(int) override {}
            void SetRadio(bool) override {}
            void SetText(const QString&) override {}
        } probe;
        probe.m_nID = id;
        // Only an explicit disable stops the command: with no update handler, or one that never
        // calls Enable, enabled stays true and the command runs.
        if (OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr) && !probe.enabled)
            return false;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// lParam carries the address of an NMHDR, which must stay valid for the whole call. The handler
// writes its answer through the result pointer in AFX_NOTIFY.
bool CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return false;
    AFX_NOTIFY notify{result, header};
    return OnCmdMsg(UINT(header->idFrom), notifyCode(header->code), &notify, nullptr);
}

bool CWnd::PreTranslateMessage(MSG*) { return false; }

// Offers the message to its window and then to each parent until one takes it. The stop window
// still gets its turn before the walk ends.
bool CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (CWnd* wnd = FromHandle(msg->hwnd); wnd; wnd = wnd->GetParent()) {
        // Noted before the call, because PreTranslateMessage may destroy the window; the lookup
        // below then ends the walk before the pointer is used again.
        const HWND here = wnd->GetSafeHwnd();
        if (wnd->PreTranslateMessage(msg))
            return true;
        if (here == stop || !FromHandle(here))
            break;
        // A modal window keeps its input: the window that owns it (the
        // frame, with its key tables) sees none of it, as the system's
        // dialog manager takes every key and click of its dialog.
        if (const QWidget* w = wnd->widget(); w && w->isWindow() && w->isModal())
            break;
    }
    return false;
}

// Starts the timer, replacing one with the same id. Answers the id, or 0 when there is no window
// or Qt gives no timer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (!bridge_)
        return 0;
    KillTimer(id);
    if (AfxTimerClock* clock = AfxTimerClock::current()) {
        // Qt id 0 marks a timer of the test clock; the checks for an id above 0 keep it away from
        // killTimer.
        timers_[id] = {0, proc};
        clock->start(m_hWnd, id, elapse);
        return id;
    }
    // At least 1 ms: a Qt timer of 0 would fire on every pass of the event loop.
    const int qtTimer = bridge_->startTimer(int(std::max(elapse, 1u)), Qt::PreciseTimer);
    if (qtTimer == 0)
        return 0;
    timers_[id] = {qtTimer, proc};
    bridge_->timers[qtTimer] = id;
    return id;
}

bool CWnd::KillTimer(UINT_PTR id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return false;
    if (AfxTimerClock* clock = AfxTimerClock::current())
        clock->stop(m_hWnd, id);
    if (bridge_ && it->second.first > 0) {
        bridge_->killTimer(it->second.first);
        bridge_->timers.erase(it->second.first);
    }
    timers_.erase(it);
    return true;
}

// Both the Qt timers and the test clock end up here. An id no longer registered is ignored, and a
// callback given to SetTimer replaces OnTimer.
void CWnd::fireTimer(UINT_PTR id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    // The callback is copied out of the entry, so it may kill or restart its own timer.
    if (TIMERPROC proc = it->second.second)
        proc(m_hWnd, WM_TIMER, id, unsigned(QDateTime::currentMSecsSinceEpoch()));
    else
        OnTimer(id);
}

namespace {
AfxTimerClock* timerClock = nullptr;
} // namespace

// The newest clock becomes the current one. Its destructor clears the pointer only if it is still
// its own, and does not bring an earlier clock back.
AfxTimerClock::AfxTimerClock() { timerClock = this; }

AfxTimerClock::~AfxTimerClock()
{
    if (timerClock == this)
        timerClock = nullptr;
}

AfxTimerClock* AfxTimerClock::current() { return timerClock; }

void AfxTimerClock::start(HWND hwnd, UINT_PTR id, UINT elapse)
{
    stop(hwnd, id);
    // The minimum of 1 also lets advance finish: with an interval of 0 a timer's due time would
    // never pass the end.
    timers_.push_back({hwnd, id, std::max(elapse, 1u), now_ + std::max(elapse, 1u)});
}

void AfxTimerClock::stop(HWND hwnd, UINT_PTR id)
{
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

UINT AfxTimerClock::interval(const CWnd& wnd, UINT_PTR id) const
{
    for (const Timer& t : timers_)
        if (t.hwnd == wnd.GetSafeHwnd() && t.id == id)
            return t.elapse;
    return 0;
}

// Runs the due timers in order of time, with now_ at each one's due time while its handler runs.
// From 0, advance(30) with timers of 10 and 25 fires at 10, 20, 25 and 30; one due exactly at the
// end still fires.
void AfxTimerClock::advance(unsigned milliseconds)
{
    const unsigned long long end = now_ + milliseconds;
    for (;;) {
        // Searched afresh each round, as a handler may start or stop timers and so invalidate
        // iterators.
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == timers_.end() || next->due > end)
            break;
        now_ = next->due;
        // Moved on before the handler runs, so a handler that kills or restarts the timer has the
        // last word.
        next->due += next->elapse;
        const HWND hwnd = next->hwnd;
        const UINT_PTR id = next->id;
        if (CWnd* wnd = CWnd::FromHandle(hwnd))
            wnd->fireTimer(id);
        else
            stop(hwnd, id);
    }
    now_ = end;
}

// Answers the window that had the capture, or null. A hidden window is noted as the holder, but
// does not grab the mouse in Qt.
CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    if (previous && previous != this && previous->widget())
        previous->widget()->releaseMouse();
    captureHandle = m_hWnd;
    if (widget_ && widget_->isVisible())
        widget_->grabMouse();
    return previous;
}

CWnd* CWnd::GetCapture() { return FromHandle(captureHandle); }

bool CWnd::ReleaseCapture()
{
    if (CWnd* holder = GetCapture(); holder && holder->widget())
        holder->widget()->releaseMouse();
    captureHandle = nullHwnd;
    return true;
}

void CWnd::SetRedraw(bool redraw)
{
    if (widget_)
        widget_->setUpdatesEnabled(redraw);
}

bool CWnd::LockWindowUpdate()
{
    if (!widget_)
        return false;
    // Locks nest: after two locks the first unlock changes nothing and the second turns updates on
    // again. An unlock without a lock is ignored.
    if (redrawLocks_++ == 0)
        widget_->setUpdatesEnabled(false);
    return true;
}

void CWnd::UnlockWindowUpdate()
{
    if (redrawLocks_ > 0 && --redrawLocks_ == 0 && widget_) {
        widget_->setUpdatesEnabled(true);
        widget_->update();
        // A window made a child during the lock (a pane floated as a layout
        // is restored) took "no updates" from this one, and Qt passes the
        // change back on to child widgets only, not to windows: it would
        // never paint. One its owner turned off itself stays off.
        for (QWidget* child : widget_->findChildren<QWidget*>())
            if (child->isWindow() && child->testAttribute(Qt::WA_UpdatesDisabled) &&
                !child->testAttribute(Qt::WA_ForceUpdatesDisabled))
                child->setUpdatesEnabled(true);
    }
}

void CWnd::Invalidate(bool)
{
    if (widget_)
        widget_->update();
}

void CWnd::UpdateWindow()
{
    if (widget_)
        widget_->repaint();
}

int CWnd::modalDepth() { return modalLoops; }

int CWnd::endingModalCount() { return endingModalLoops; }

// Handles are gathered before any loop is ended and resolved again one by one, so the registry is
// not being walked meanwhile and a window that has gone is skipped.
void CWnd::EndAllModalLoops(int result)
{
    std::vector<HWND> running;
    for (const auto& [handle, wnd] : registry())
        if (wnd->modalLoop_)
            running.push_back(HWND(handle));
    for (HWND hwnd : running)
        if (CWnd* wnd = FromHandle(hwnd))
            wnd->EndModalLoop(result);
}

// Runs a nested event loop until EndModalLoop and answers its result, with the owner disabled
// meanwhile. Answers -1 without a window, or when the loop stops without EndModalLoop, as when the
// application quits.
int CWnd::RunModalLoop(UINT)
{
    if (m_hWnd == nullHwnd)
        return -1;
    // EndModalLoop came before the loop, so its result is returned without running one. The flag
    // is cleared, or the next run would end at once too.
    if (modalEnded_) {
        modalEnded_ = false;
        return modalResult_;
    }
    CWnd* owner = GetOwner();
    // With no owner of its own the window blocks the main window, unless it is the main window.
    if (!owner)
        if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd != this)
            owner = thread->m_pMainWnd;
    // Kept as a handle, since the owner may be destroyed while the loop runs.
    const HWND ownerHandle = owner ? owner->GetSafeHwnd() : nullHwnd;
    // Qt disables a widget's child windows with it: an owner that is this
    // window's Qt ancestor stays enabled (the modal loop's own modality
    // keeps its input away), else this window would show disabled.
    bool ownsWidget = false;
    if (owner && owner->widget())
        for (QWidget* up = widget_ ? widget_->parentWidget() : nullptr; up && !ownsWidget; up = up->parentWidget())
            ownsWidget = up == owner->widget();
    // Only an owner disabled here is enabled again. With nested dialogs on one owner, the inner
    // one finds it disabled and leaves it so for the outer one.
    const bool ownerWasEnabled = owner && !ownsWidget && owner->IsWindowEnabled();
    if (ownerWasEnabled)
        owner->EnableWindow(false);
    QEventLoop loop;
    modalLoop_ = &loop;
    modalResult_ = -1;
    ++modalLoops;
    MessageQueue::serveSends();
    loop.exec(QEventLoop::AllEvents);
    --modalLoops;
    // Takes back the count EndModalLoop added; a loop stopped in another way added none.
    if (modalEnded_)
        --endingModalLoops;
    modalLoop_ = nullptr;
    modalEnded_ = false;
    if (ownerWasEnabled)
        if (CWnd* back = FromHandle(ownerHandle))
            back->EnableWindow(true);
    return modalResult_;
}

// Counts the window as ending while it lives, for the time after the loop has returned, when
// RunModalLoop has already taken its own count back.
CWnd::ModalClose::ModalClose(CWnd& window) : window_(window)
{
    window_.modalClosing_ = true;
    ++endingModalLoops;
}

CWnd::ModalClose::~ModalClose()
{
    window_.modalClosing_ = false;
    --endingModalLoops;
}

// Only asks the loop to quit: the calling handler runs on to its end first. Calling it with 1 and
// then 2 before the loop returns gives 2, but raises the ending count once.
void CWnd::EndModalLoop(int result)
{
    modalResult_ = result;
    if (modalLoop_) {
        if (!modalEnded_)
            ++endingModalLoops;
        modalEnded_ = true;
        modalLoop_->quit();
    } else {
        // Ended before the loop began (during its set-up): the loop answers
        // at once.
        modalEnded_ = true;
    }
}

// The payload is moved on, so the caller no longer owns it, whatever the answer.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload)
{
    return MessageQueue::post(hwnd, message, wParam, lParam, std::move(payload));
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload)
{
    return MessageQueue::send(hwnd, message, wParam, lParam, std::move(payload));
}

namespace {

// Window-less timers of the user-interface thread.
class ThreadTimers : public QObject {
public:
    struct Timer {
        int qtTimer;
        TIMERPROC proc;
    };
    std::unordered_map<UINT_PTR, Timer> timers;
    UINT_PTR nextId = 1;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        // The map is keyed by timer id while Qt reports its own, hence the search.
        for (const auto& [id, timer] : timers) {
            if (timer.qtTimer == event->timerId()) {
                // Copied, and the walk is left right after the call, because the callback may kill
                // this timer or start others and so change the map.
                const UINT_PTR fired = id;
                const TIMERPROC proc = timer.proc;
                AfxCallGuardedVoid(QStringLiteral("timer"), [&] {
                    proc(nullHwnd, WM_TIMER, fired, unsigned(QDateTime::currentMSecsSinceEpoch()));
                });
                return;
            }
        }
    }
};

ThreadTimers& threadTimers()
{
    // Never deleted, so no timer object is torn down among the statics at exit.
    static ThreadTimers* instance = new ThreadTimers;
    return *instance;
}

} // namespace

// With a window, the window's own timer is set. Without one the id passed in is ignored and a
// fresh one is returned, which KillTimer needs; such timers run on Qt's time even while a test
// clock exists.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd != nullHwnd) {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        return wnd ? wnd->SetTimer(id, elapse, proc) : 0;
    }
    // With neither window nor callback there would be nothing to call.
    if (!proc)
        return 0;
    ThreadTimers& all = threadTimers();
    const int qtTimer = all.startTimer(int(std::max(elapse, 1u)), Qt::PreciseTimer);
    if (qtTimer == 0)
        return 0;
    const UINT_PTR fresh = all.nextId++;
    all.timers[fresh] = {qtTimer, proc};
    return fresh;
}

// The handle must be the one the timer was set with: window timers and window-less timers are kept
// apart, and the same id can exist in both.
bool KillTimer(HWND hwnd, UINT_PTR id)
{
    if (hwnd != nullHwnd) {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        return wnd && wnd->KillTimer(id);
    }
    ThreadTimers& all = threadTimers();
    const auto it = all.timers.find(id);
    if (it == all.timers.end())
        return false;
    all.killTimer(it->second.qtTimer);
    all.timers.erase(it);
    return true;
}
