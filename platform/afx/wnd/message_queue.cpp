/*
 * Carries messages to windows on the user-interface thread, whichever thread they come from. Posts
 * and calls become Qt events for one Receiver, which looks the window up and delivers. A send on
 * the user-interface thread calls the window directly; from another thread it queues a PendingSend
 * and blocks until serveSends or shutDown answers it. attachToCurrentThread has to run first,
 * since without a receiver posts are refused and sends from other threads answer 0.
 */
#include "afx/wnd/message_queue.h"

#include "afx/app/report.h"
#include "afx/wnd/wnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <unordered_set>

namespace {

const QEvent::Type postedType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type callType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type sendWakeType = QEvent::Type(QEvent::registerEventType());

struct PostedMessage : QEvent {
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l, std::unique_ptr<MessagePayload> p)
        : QEvent(postedType), hwnd(h), message(m), wParam(w), lParam(l), payload(std::move(p))
    {
    }
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::unique_ptr<MessagePayload> payload; // freed with the event, delivered or not
};

struct PostedCall : QEvent {
    explicit PostedCall(std::function<void()> c) : QEvent(callType), call(std::move(c)) {}
    std::function<void()> call;
};

// A send in waiting. Whoever takes it off the list must set its answer exactly once, because the
// sending thread is blocked on it.
struct PendingSend {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::unique_ptr<MessagePayload> payload;
    std::promise<LRESULT> answer;
};

std::atomic<bool> closing{false};
std::atomic<unsigned long long> delivered{0};
std::atomic<unsigned long long> posted{0};

class Receiver : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == postedType) {
            auto* m = static_cast<PostedMessage*>(e);
            ++delivered;
            // A window that closed after the post is not found, and the message is dropped, though
            // still counted as delivered.
            if (CWnd* wnd = CWnd::FromHandle(m->hwnd))
                wnd->deliver(m->message, m->wParam, m->lParam, m->payload.get());
            return true;
        }
        if (e->type() == callType) {
            ++delivered;
            AfxCallGuardedVoid(QStringLiteral("posted call"), static_cast<PostedCall*>(e)->call);
            return true;
        }
        // The event carries no message. If a wait has already served the send, the list is empty
        // and nothing happens.
        if (e->type() == sendWakeType) {
            MessageQueue::serveSends();
            return true;
        }
        return QObject::event(e);
    }
};

struct SendList {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::unique_ptr<PendingSend>> waiting;
};

SendList& sends()
{
    static SendList list;
    return list;
}

QPointer<Receiver>& receiver()
{
    static QPointer<Receiver> instance;
    return instance;
}

std::atomic<QThread*> uiThread{nullptr};

struct LiveHandles {
    std::mutex lock;
    std::unordered_set<std::uint64_t> ids;
};

LiveHandles& live()
{
    static LiveHandles handles;
    return handles;
}

LRESULT deliverNow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload)
{
    ++delivered;
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->deliver(message, wParam, lParam, payload) : 0;
}

} // namespace

namespace MessageQueue {

void attachToCurrentThread()
{
    // Qt runs a QObject's events on the thread it belongs to, here the one that creates the
    // receiver. Posts still queued for an earlier receiver are discarded with it.
    if (receiver() && uiThread.load() == QThread::currentThread())
        return;
    delete receiver().data();
    receiver() = new Receiver;
    uiThread = QThread::currentThread();
}

bool onUserInterfaceThread() { return uiThread.load() == QThread::currentThread(); }

bool post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload)
{
    // A post does not ask whether the window is live: true means queued, not delivered. When
    // refused, the payload is freed with the argument.
    Receiver* target = receiver().data();
    if (hwnd == nullHwnd || closing || !target)
        return false;
    ++posted;
    QCoreApplication::postEvent(target, new PostedMessage(hwnd, message, wParam, lParam, std::move(payload)));
    return true;
}

bool postCall(std::function<void()> call)
{
    Receiver* target = receiver().data();
    if (closing || !target)
        return false;
    QCoreApplication::postEvent(target, new PostedCall(std::move(call)));
    return true;
}

void handleOpened(HWND hwnd)
{
    std::lock_guard guard(live().lock);
    live().ids.insert(std::uint64_t(hwnd));
}

void handleClosed(HWND hwnd)
{
    std::lock_guard guard(live().lock);
    live().ids.erase(std::uint64_t(hwnd));
}

bool isLive(HWND hwnd)
{
    // The answer can be out of date as soon as the lock is released, so delivery looks the window
    // up again.
    std::lock_guard guard(live().lock);
    return live().ids.count(std::uint64_t(hwnd)) != 0;
}

LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload)
{
    if (hwnd == nullHwnd || closing || !isLive(hwnd))
        return 0;
    if (onUserInterfaceThread())
        return deliverNow(hwnd, message, wParam, lParam, payload.get());
    Receiver* target = receiver().data();
    if (!target)
        return 0;
    auto pending = std::make_unique<PendingSend>();
    pending->hwnd = hwnd;
    pending->message = message;
    pending->wParam = wParam;
    pending->lParam = lParam;
    pending->payload = std::move(payload);
    // Taken before the send goes on the list, since from then on the other thread may answer and
    // free it.
    std::future<LRESULT> answer = pending->answer.get_future();
    {
        SendList& list = sends();
        std::lock_guard guard(list.lock);
        // Tested again under the lock. shutDown sets closing before it takes this lock to empty
        // the list, so a send either sees closing here or is on the list that shutDown answers.
        // Without this test a late send could wait forever.
        if (closing)
            return 0;
        list.waiting.push_back(std::move(pending));
    }
    // Two wake-ups for two kinds of waiting: the condition variable for AfxWaitServingSends, the
    // event for Qt's event loop.
    sends().arrived.notify_all();
    QCoreApplication::postEvent(target, new QEvent(sendWakeType));
    return answer.get();
}

int serveSends()
{
    int served = 0;
    for (;;) {
        std::unique_ptr<PendingSend> next;
        {
            // The lock is held only while one send is taken off, so a handler may itself wait and
            // serve the rest. With A and B waiting, if A's handler waits, B is answered inside it
            // and the outer call returns 1.
            SendList& list = sends();
            std::lock_guard guard(list.lock);
            if (list.waiting.empty())
                return served;
            next = std::move(list.waiting.front());
            list.waiting.pop_front();
        }
        LRESULT result = 0;
        if (!closing)
            result = deliverNow(next->hwnd, next->message, next->wParam, next->lParam, next->payload.get());
        next->answer.set_value(result);
        ++served;
    }
}

void shutDown()
{
    // Set before the list is emptied, so no send can join it afterwards. Posts already in Qt's
    // queue are not withdrawn.
    closing = true;
    std::deque<std::unique_ptr<PendingSend>> left;
    {
        SendList& list = sends();
        std::lock_guard guard(list.lock);
        left.swap(list.waiting);
    }
    for (auto& pending : left)
        pending->answer.set_value(0);
}

void reopen() { closing = false; }

bool shuttingDown() { return closing; }

unsigned long long deliveredCount() { return delivered; }

unsigned long long postedCount() { return posted; }

} // namespace MessageQueue

bool AfxWaitServingSends(const std::function<bool()>& done, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // A negative timeout gets a deadline too, but it is never tested. With 0, sends are served and
    // done() is asked once.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        MessageQueue::serveSends();
        // Asked before the deadline, so a condition that holds just as time runs out still answers
        // true.
        if (done())
            return true;
        if (timeoutMs >= 0 && Clock::now() >= deadline)
            return false;
        SendList& list = sends();
        std::unique_lock guard(list.lock);
        // done() may come true without any notification, so the wait ends after 5 ms at the latest
        // and asks again. A new send ends it at once.
        list.arrived.wait_for(guard, std::chrono::milliseconds(5), [&] { return !list.waiting.empty(); });
    }
}
