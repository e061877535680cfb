#include "afx/wnd/modal_activation.h"

#include "afx/app/winapp.h"
#include "afx/doc/view.h"
#include "afx/frame/frame_wnd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Where the last closed modal window gave the keyboard back.
struct HandBack {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};

HandBack& lastHandBack()
{
    static HandBack last;
    return last;
}

QWidget* mainWindow()
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    QWidget* w = main ? main->widget() : nullptr;
    return w && w->isVisible() ? w->window() : nullptr;
}

// The main frame's active view, when window is the main frame's window.
QWidget* activeViewIn(QWidget* window)
{
    CWinApp* app = AfxGetApp();
    auto* frame = app ? DynamicDowncast<CFrameWnd>(app->GetMainWnd()) : nullptr;
    if (!frame || !frame->widget() || frame->widget()->window() != window)
        return nullptr;
    CFrameWnd* active = frame->GetActiveFrame();
    CView* view = active ? active->GetActiveView() : nullptr;
    QWidget* w = view ? view->widget() : nullptr;
    return w && w->isVisible() ? w : nullptr;
}

bool canTakeFocus(const QWidget* widget, const QWidget* window)
{
    return widget && widget->window() == window && widget->isVisible() && widget->isEnabled();
}

} // namespace

ModalActivation::ModalActivation()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) {
        window_ = active;
        focus_ = QApplication::focusWidget();
        return;
    }
    // The active window closed and its hand-back is still on its way.
    window_ = lastHandBack().window;
    focus_ = lastHandBack().focus;
}

ModalActivation::~ModalActivation()
{
    QWidget* window = window_ && window_->isVisible() ? window_.data() : mainWindow();
    if (!window)
        return;
    QWidget* focus = focus_.data();
    if (!canTakeFocus(focus, window))
        focus = activeViewIn(window);
    if (!focus)
        focus = window;
    // In a window that is not active yet the widget is kept as the one that
    // gets the keyboard when the window is activated.
    focus->setFocus(Qt::ActiveWindowFocusReason);
    if (!window->isActiveWindow())
        window->activateWindow();
    lastHandBack() = {window, focus};
}

void ModalActivation::hideModal(QWidget& modal) const
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        modal.hide();
        return;
    }
    // A window manager maps a window in its own time: a modal that ended
    // before it was mapped would be mapped, given the keyboard and taken
    // away again after the hand-back below, and the X server would then
    // refuse the window manager's older hand-back to the frame, which it
    // believes active with no keyboard. The modal goes once it is mapped
    // (or after a bound, for a window that never shows).
    if (const QWindow* own = modal.windowHandle(); own && own->isVisible() && !own->isExposed()) {
        QElapsedTimer waited;
        waited.start();
        while (!own->isExposed() && waited.elapsed() < 1000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
            QThread::msleep(1);
        }
    }
    QWidget* window = window_ && window_->isVisible() ? window_.data() : mainWindow();
    QWindow* handle = window && window != &modal ? window->windowHandle() : nullptr;
    if (handle && (!handle->handle() || !handle->isVisible()))
        handle = nullptr;
    if (handle)
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(handle->winId()), XCB_CURRENT_TIME);
    // The reply comes behind every event the server sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // Hidden first: the window taking the keyboard is no longer blocked by
    // the modal one as its focus arrives.
    modal.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    // Qt makes a modal window active as it shows it. A window manager that
    // had not given it the keyboard yet when it closed (a busy one, a modal
    // run that ended at once) leaves the X focus where it was, on the
    // window handed back to, and the server sends no focus event for it:
    // the window is told it is active as that event would tell it.
    if (!handle || QGuiApplication::focusWindow() == handle ||
        (QGuiApplication::modalWindow() && QGuiApplication::modalWindow() != handle))
        return;
    const auto reply = std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)>(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    if (reply && reply->focus == xcb_window_t(handle->winId()))
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            handle, Qt::ActiveWindowFocusReason);
}
