// CWnd: a window on a QWidget (widget() exposes it). It adds the framework's
// window model over Qt's:
// - a handle that is a registry id (FromHandle; a message to a window that
//   has closed finds nobody and is dropped, a send to it answers 0);
// - creation in the framework's order (CreateEx registers the handle, then
//   OnCreate; -1 from OnCreate refuses and destroys the window) and
//   destruction (DestroyWindow: OnDestroy, handle released, PostNcDestroy);
// - messages: SendMessage and PostMessage from any thread, served in each
//   sender's order on the user-interface thread; WindowProc, OnWndMsg with
//   the message map's application and registered messages, WM_COMMAND
//   routed through OnCmdMsg;
// - the window messages the program handles as virtual handlers fed from Qt
//   events with the framework's arguments (MK_ flags, virtual keys, OnChar
//   also under Ctrl; see docs/architecture/platform-afx.md for the table);
// - timers, capture as our flag over Qt's mouse grab, SetRedraw,
//   LockWindowUpdate, and modal loops (RunModalLoop, EndModalLoop).
#pragma once

#include "afx/cmd/cmd_target.h"
#include "afx/cmd/message_types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QEventLoop;
class CWnd;
class CHwndRenderTarget;
class WindowEventBridge;

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, unsigned time);

struct CREATESTRUCT {
    CWnd* parent = nullptr;
    UINT id = 0;
};

enum : UINT { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum : UINT { MLF_NOIDLEMSG = 0x1, MLF_NOKICKIDLE = 0x2, MLF_SHOWONIDLE = 0x4 };

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // Takes the widget (owned from now on), registers a handle and runs
    // OnCreate; false (the window destroyed) when OnCreate answers -1.
    bool CreateEx(QWidget* widget, CWnd* parent = nullptr, UINT id = 0);
    virtual bool DestroyWindow();

    QWidget* widget() const { return widget_; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND hwnd);
    // The window of this widget or of its nearest ancestor that has one.
    static CWnd* FromWidget(const QWidget* widget);
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner) { owner_ = owner ? owner->GetSafeHwnd() : nullHwnd; }
    UINT GetDlgCtrlID() const { return id_; }
    bool IsWindowVisible() const;
    bool IsWindowEnabled() const;
    bool EnableWindow(bool enable = true);
    void ShowWindow(bool show);

    // Messages. A payload is owned by the message and freed with it.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                        std::unique_ptr<MessagePayload> payload = nullptr);
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                     std::unique_ptr<MessagePayload> payload = nullptr);
    // Delivers a message now (user-interface thread); exceptions of the
    // handlers are reported and answer 0.
    LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload);
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: the id in the low 16 bits of wParam, the control's code in
    // the high 16 bits; routed through OnCmdMsg.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Pre-translation: true when the message was handled and must not be
    // delivered.
    virtual bool PreTranslateMessage(MSG* msg);
    // Offers msg to PreTranslateMessage of its window and each parent up to
    // and including stop; true when one handled it.
    static bool WalkPreTranslateTree(HWND stop, MSG* msg);

    // Timers: the same id restarts a running timer; at most one tick of a
    // timer waits at a time, so a slow handler builds no backlog; timers end
    // with the window.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    bool KillTimer(UINT_PTR id);

    // Capture: this window gets the mouse until ReleaseCapture.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static bool ReleaseCapture();

    void SetRedraw(bool redraw = true);
    bool LockWindowUpdate();
    void UnlockWindowUpdate();
    void Invalidate(bool erase = true);
    void UpdateWindow();

    // Direct2D support of a created window (afx/d2d/window_render.cpp): each paint sends
    // AFX_WM_DRAW2D with the window's render target, whose pixels are the
    // window's logical size times its device pixel ratio at 96 DPI; mouse
    // points are then given in those device pixels as well.
    void EnableD2DSupport(bool enable = true);
    bool IsD2DSupportEnabled() const { return !d2d_.isNull(); }
    CHwndRenderTarget* GetRenderTarget() const;
    // Device pixels per mouse-point unit: the device pixel ratio with
    // Direct2D support, else 1.
    qreal mousePointScale() const;

    // Modal loops: events, sends and posts are served inside; the owner (or
    // parent) is disabled for the loop's length. Answers EndModalLoop's
    // result; -1 when the window closed without one.
    int RunModalLoop(UINT flags = 0);
    virtual void EndModalLoop(int result);
    bool ContinueModal() const { return modalLoop_ != nullptr && !modalEnded_; }
    // The modal loop was ended and has not returned yet (it may still
    // deliver the input queued behind the one that ended it), or the window
    // is being taken down after its loop returned (ModalClose).
    bool IsEndingModal() const { return (modalLoop_ != nullptr && modalEnded_) || modalClosing_; }
    static int modalDepth();
    // Modal loops that were ended and have not returned yet, and modal
    // windows being taken down.
    static int endingModalCount();
    // A modal window taking itself down after its loop returned (hiding,
    // with the input the window system had sent it delivered first): it
    // counts as ending its loop for the scope.
    class ModalClose {
    public:
        explicit ModalClose(CWnd& window);
        ~ModalClose();
        ModalClose(const ModalClose&) = delete;
        ModalClose& operator=(const ModalClose&) = delete;

    private:
        CWnd& window_;
    };
    // Ends every modal loop running now, each with result.
    static void EndAllModalLoops(int result);

    // Window messages as virtual handlers.
    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnDestroy() {}
    virtual void OnClose();
    virtual void OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {}
    virtual void OnShowWindow(bool /*show*/, UINT /*status*/) {}
    virtual void OnSetFocus(CWnd* /*oldFocus*/) {}
    virtual void OnKillFocus(CWnd* /*newFocus*/) {}
    virtual void OnTimer(UINT_PTR /*id*/) {}
    virtual void OnKeyDown(UINT /*ch*/, UINT /*repeat*/, UINT /*flags*/) {}
    virtual void OnKeyUp(UINT /*ch*/, UINT /*repeat*/, UINT /*flags*/) {}
    virtual void OnChar(UINT /*ch*/, UINT /*repeat*/, UINT /*flags*/) {}
    virtual void OnMouseMove(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonDblClk(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonDown(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnRButtonUp(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonDown(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnMButtonUp(UINT /*flags*/, CPoint /*point*/) {}
    // point in screen coordinates; true when handled.
    virtual bool OnMouseWheel(UINT /*flags*/, short /*delta*/, CPoint /*point*/) { return false; }
    // point in screen coordinates. This default hands the message on to the
    // parent window, as the system's default does; an override that does
    // not call it ends the message there, so no parent shows a menu too.
    virtual void OnContextMenu(CWnd* wnd, CPoint point);
    // Pointer (pen) messages; the pen's state is GetPointerPenInfo's.
    virtual bool OnPointerEnter(UINT /*pointerId*/) { return false; }
    virtual bool OnPointerDown(UINT /*pointerId*/) { return false; }
    virtual bool OnPointerUpdate(UINT /*pointerId*/) { return false; }
    virtual bool OnPointerUp(UINT /*pointerId*/) { return false; }
    virtual bool OnPointerLeave(UINT /*pointerId*/) { return false; }
    // Idle update of bars and panes (WM_IDLEUPDATECMDUI).
    virtual void OnIdleUpdateCmdUI() {}
    virtual void PostNcDestroy() {}

    HWND m_hWnd = nullHwnd;

protected:
    friend class WindowEventBridge;
    friend class AfxTimerClock;
    void fireTimer(UINT_PTR id);

private:
    void releaseWindow();

    QPointer<QWidget> widget_;
    WindowEventBridge* bridge_ = nullptr;
    QPointer<QObject> d2d_; // the D2DWindowSupport, a child of the widget
    HWND owner_ = nullHwnd;
    UINT id_ = 0;
    int redrawLocks_ = 0;
    QEventLoop* modalLoop_ = nullptr;
    bool modalEnded_ = false;
    bool modalClosing_ = false;
    int modalResult_ = -1;
    std::unordered_map<UINT_PTR, std::pair<int, TIMERPROC>> timers_; // id -> Qt timer, proc
};

// A clock for the window timers of tests: while one exists, SetTimer and
// KillTimer of windows go to it instead of Qt, and advance fires the timers
// that fall due, in time order (a repeating timer once per interval that
// fits), each through the window's timer handling.
class AfxTimerClock {
public:
    AfxTimerClock();
    ~AfxTimerClock();
    AfxTimerClock(const AfxTimerClock&) = delete;
    AfxTimerClock& operator=(const AfxTimerClock&) = delete;

    void advance(unsigned milliseconds);
    unsigned long long now() const { return now_; }
    // The interval of a running timer of the window, 0 when it runs none.
    UINT interval(const CWnd& wnd, UINT_PTR id) const;
    static AfxTimerClock* current();

private:
    friend class CWnd;
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT elapse;
        unsigned long long due;
    };
    void start(HWND hwnd, UINT_PTR id, UINT elapse);
    void stop(HWND hwnd, UINT_PTR id);
    std::vector<Timer> timers_;
    unsigned long long now_ = 0;
};

// Messages to a handle, from any thread. A post is delivered later in the
// order of its sender's posts; false when the handle is null or the
// program is ending (the payload is freed either way). A send from the
// user-interface thread is delivered at once; from another thread it waits
// until the user-interface thread has served it, also while that thread
// waits in a modal loop or in AfxWaitServingSends. A send to a closed
// window or during shutdown answers 0.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                 std::unique_ptr<MessagePayload> payload = nullptr);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                    std::unique_ptr<MessagePayload> payload = nullptr);

// Window-less timers: each call makes a timer with a fresh id (id is
// ignored, as the system does), ticking proc with a null handle.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
bool KillTimer(HWND hwnd, UINT_PTR id);

// Test seam of window creation, as a system hook on window creation gives:
// while a hook is installed CreateEx asks it with the window and its
// control id first, and a refusal fails the creation before anything is
// registered (the widget is released, OnCreate does not run).
using AfxWindowCreationHook = std::function<bool(const CWnd& wnd, UINT id)>;
// Installs a hook (empty: none); answers the previous one.
AfxWindowCreationHook AfxSetWindowCreationHook(AfxWindowCreationHook hook);

// Makes window a top-level window owned by owner (none given: the
// application's main window): the window manager keeps it above its
// owner's window (transient for it on X11), so that the owner never covers
// it, and it is destroyed with its owner. kind is Qt::Dialog (dialogs, the error window) or
// Qt::Tool (floating tool windows) with their hints; a plain Qt::Window is
// made a Qt::Dialog, since a window manager stacks only those kinds over
// their owner. Every top-level window the program makes for another is
// made here; the window is hidden until its user shows it. It asks for no
// minimise or maximise button, and one minimised by its own title bar's
// button (a window manager may offer one anyway) is shown again at once,
// since the window manager minimises its owner with it.
void AfxMakeOwnedWindow(QWidget* window, QWidget* owner, Qt::WindowFlags kind = Qt::Dialog);
