// Messages between threads and windows: posts in each sender's order with
// payloads freed whether or not delivered, sends from workers answered also
// inside a modal loop and while the user-interface thread waits, and 0 for
// a closed window or during shutdown.
#include "afx/wnd/wnd.h"

#include "platform/afx/support/afx_fixture.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The count is atomic because payloads are made on worker threads and may be freed on another. It
// is shared by the whole program, so a test that expects 0 also relies on earlier ones having left
// none alive.
struct CountedPayload : MessagePayload {
    static inline std::atomic<long> alive{0};
    explicit CountedPayload(long v) : value(v) { ++alive; }
    ~CountedPayload() override { --alive; }
    long value;
};

constexpr UINT workMessage = WM_APP + 1;
constexpr UINT askMessage = WM_APP + 2;

struct Receiver : CWnd {
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // One slot for each sender, indexed by wParam, so a sender must be 0 to 7. Starting at -1 lets
    // a first sequence of 0 pass the last + 1 check.
    std::vector<long> lastBySender = std::vector<long>(8, -1);
    long delivered = 0;
    bool inOrder = true;
    bool payloadsMatch = true;

    LRESULT OnWork(WPARAM sender, LPARAM sequence, const MessagePayload* payload)
    {
        // A missing payload or one of another type gives null here and counts as a mismatch.
        auto* counted = dynamic_cast<const CountedPayload*>(payload);
        if (!counted || counted->value != sequence)
            payloadsMatch = false;
        // A lost, repeated or overtaken message shows up here: after 4, either 6 or a second 4
        // differs from 5. The flag is never set back, so one slip anywhere fails the test at its
        // end.
        if (sequence != lastBySender[sender] + 1)
            inOrder = false;
        lastBySender[sender] = sequence;
        ++delivered;
        return 0;
    }
    // Doubling a nonzero wParam gives an answer distinct from both the 0 of an undelivered send
    // and the -1 the tests start from.
    LRESULT OnAsk(WPARAM wParam, LPARAM) { return LRESULT(wParam * 2); }
};

const MessageMap* Receiver::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onMessage<&Receiver::OnWork>(workMessage),
        onMessage<&Receiver::OnAsk>(askMessage),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

// A dialog-like window: IDOK posted to itself ends its modal loop.
struct ModalWindow : Receiver {
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    // The code passed here is what RunModalLoop returns to the test.
    void OnOK() { EndModalLoop(IDOK); }
};

const MessageMap* ModalWindow::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {onCommand<&ModalWindow::OnOK>(IDOK)};
    // Chaining to Receiver's map keeps askMessage answered while the window is modal.
    static constexpr MessageMap map{&Receiver::GetThisMessageMap, entries};
    return &map;
}

} // namespace

TEST(Messages, EightWorkersPostingInOrderWithPayloads)
{
    AfxTest::ThreadScope scope;
    Receiver receiver;
    ASSERT_TRUE(receiver.CreateEx(new QWidget));
    const HWND hwnd = receiver.GetSafeHwnd();
    constexpr long perWorker = 100000;
    std::vector<std::thread> workers;
    for (WPARAM w = 0; w < 8; ++w)
        workers.emplace_back([=] {
            for (long i = 0; i < perWorker; ++i)
                PostMessage(hwnd, workMessage, w, i, std::make_unique<CountedPayload>(i));
        });
    // The workers finish before the event loop runs, so the 800000 messages pile up in the queue.
    // A post that waited for its delivery would hang here.
    for (auto& worker : workers)
        worker.join();
    EXPECT_TRUE(AfxTest::runUntil([&] { return receiver.delivered == 8 * perWorker; }, 60000));
    EXPECT_EQ(receiver.delivered, 8 * perWorker) << "each message delivered once";
    EXPECT_TRUE(receiver.inOrder);
    EXPECT_TRUE(receiver.payloadsMatch);
    EXPECT_EQ(CountedPayload::alive, 0);

    // Posted to a window that closes before they arrive: dropped and freed.
    for (long i = 0; i < 100; ++i)
        PostMessage(hwnd, workMessage, 0, i, std::make_unique<CountedPayload>(i));
    // No event loop has run since the 100 posts, so they are still pending when the window goes.
    receiver.DestroyWindow();
    AfxTest::runFor(50);
    EXPECT_EQ(receiver.delivered, 8 * perWorker);
    EXPECT_EQ(CountedPayload::alive, 0);
    // A refused post has already taken the payload over, so it must free it as well.
    EXPECT_FALSE(PostMessage(nullHwnd, workMessage, 0, 0, std::make_unique<CountedPayload>(0)));
    EXPECT_EQ(CountedPayload::alive, 0);
}

TEST(Messages, WorkerSendsAnsweredInsideAModalLoopAndAPostedOkEndsIt)
{
    AfxTest::ThreadScope scope;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    ModalWindow dialog;
    ASSERT_TRUE(dialog.CreateEx(new QWidget));
    dialog.SetOwner(&owner);
    const HWND hwnd = dialog.GetSafeHwnd();
    std::atomic<LRESULT> answer{-1};
    bool ownerDisabledDuringLoop = false;
    std::thread worker([&] {
        // This blocks until the modal loop serves it. The IDOK is posted after the answer is in,
        // so the loop cannot end with the send unanswered.
        answer = SendMessage(hwnd, askMessage, 21, 0);
        PostMessage(hwnd, WM_COMMAND, IDOK, 0);
    });
    // The timer needs a running event loop, so it fires inside RunModalLoop and sees the owner as
    // it is then.
    QTimer::singleShot(0, [&] { ownerDisabledDuringLoop = !owner.IsWindowEnabled(); });
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(ownerDisabledDuringLoop);
    EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner is enabled again";
}

TEST(Messages, AModalWindowInsideItsOwnersWidgetStaysEnabled)
{
    // A dialog made with the main window as parent is a Qt child window of
    // it: disabling the owner would disable the dialog and its buttons.
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(new QWidget));
    ModalWindow dialog;
    auto* window = new QWidget(owner.widget(), Qt::Dialog);
    ASSERT_TRUE(dialog.CreateEx(window));
    dialog.SetOwner(&owner);
    bool dialogEnabled = false;
    QTimer::singleShot(0, [&] {
        dialogEnabled = window->isEnabled();
        // Posted after the state is read, so the loop is still running when dialogEnabled is set.
        PostMessage(dialog.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    EXPECT_TRUE(dialogEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(Messages, WorkerSendServedWhileTheInterfaceThreadWaits)
{
    AfxTest::ThreadScope scope;
    Receiver receiver;
    ASSERT_TRUE(receiver.CreateEx(new QWidget));
    std::atomic<bool> done{false};
    std::atomic<LRESULT> answer{-1};
    // The handle is read on this thread, before the worker starts.
    std::thread worker([&, hwnd = receiver.GetSafeHwnd()] {
        answer = SendMessage(hwnd, askMessage, 5, 0);
        // Set after the answer is stored, so once the wait sees done, the answer is there.
        done = true;
    });
    // A plain wait would hang: the worker waits for this thread.
    EXPECT_TRUE(AfxWaitServingSends([&] { return done.load(); }, 10000));
    worker.join();
    EXPECT_EQ(answer, 10);
}

TEST(Messages, SendsToAClosedWindowOrDuringShutdownAnswerZero)
{
    AfxTest::ThreadScope scope;
    auto receiver = std::make_unique<Receiver>();
    ASSERT_TRUE(receiver->CreateEx(new QWidget));
    const HWND hwnd = receiver->GetSafeHwnd();
    // No event loop runs in this test; a send from the window's own thread reaches the handler
    // directly.
    EXPECT_EQ(SendMessage(hwnd, askMessage, 4, 0), 8);
    receiver->DestroyWindow();
    EXPECT_EQ(SendMessage(hwnd, askMessage, 4, 0), 0);
    LRESULT fromWorker = -1;
    // Joining at once means this thread serves nothing meanwhile, so a send that waited for it
    // would hang the test.
    std::thread([&] { fromWorker = SendMessage(hwnd, askMessage, 4, 0); }).join();
    EXPECT_EQ(fromWorker, 0) << "a worker's send to a closed window does not wait";

    Receiver live;
    ASSERT_TRUE(live.CreateEx(new QWidget));
    std::atomic<LRESULT> waiting{-1};
    std::thread blocked([&, h = live.GetSafeHwnd()] { waiting = SendMessage(h, askMessage, 3, 0); });
    // Shut down without serving the worker's send: it is answered 0.
    while (waiting == -1) {
        // Repeated until the worker has its answer, since its send may come before or after the
        // first call. Had the handler run, the answer would be 6.
        MessageQueue::shutDown();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    blocked.join();
    EXPECT_EQ(waiting, 0);
    // The window is still open, so the 0 comes from the shutdown and not from a closed handle.
    EXPECT_EQ(SendMessage(live.GetSafeHwnd(), askMessage, 3, 0), 0) << "during shutdown";
    EXPECT_FALSE(live.PostMessage(askMessage));
    // Shutdown outlasts the calls above, and the same window answers again once the queue is
    // reopened: 3 gives 6.
    MessageQueue::reopen();
    EXPECT_EQ(SendMessage(live.GetSafeHwnd(), askMessage, 3, 0), 6);
}
