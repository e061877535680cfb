// The class-library layer beside its peers: a routed update through nine
// levels of 200-entry maps beside a virtual call; an idle pass over 31 bars
// of 20 buttons; posting from 8 threads beside bare postEvent; a worker's
// send beside a blocking queued invoke; CArchive reading integers and
// strings beside fread of the same bytes.
#include "afx/app/run_loop.h"
#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/file/archive.h"
#include "afx/wnd/message_queue.h"
#include "afx/wnd/wnd.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Nine command targets, each with a 200-row map; the command lives in the
// last one's last row.
template <int Level>
struct Level200 : CCmdTarget {
    CCmdTarget* next = nullptr;
    static const MessageMap* GetThisMessageMap()
    {
        static constexpr auto entries = [] {
            std::array<MessageMapEntry, 200> rows{};
            for (UINT i = 0; i < 200; ++i)
                rows[i] = onUpdate<&Level200::OnUpdate>(Level * 1000 + i);
            return rows;
        }();
        static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (CCmdTarget::OnCmdMsg(id, code, extra, info))
            return true;
        return next && next->OnCmdMsg(id, code, extra, info);
    }
    void OnUpdate(CCmdUI* ui) { ui->Enable(true); }
};

struct NullItem : CCmdUI {
    void Enable(bool) override { m_bEnableChanged = true; }
};

struct VirtualPeer {
    virtual ~VirtualPeer() = default;
    virtual void update(NullItem& item) { item.Enable(true); }
};

void BM_RoutedUpdateNineLevels(benchmark::State& state)
{
    Level200<1> l1;
    Level200<2> l2;
    Level200<3> l3;
    Level200<4> l4;
    Level200<5> l5;
    Level200<6> l6;
    Level200<7> l7;
    Level200<8> l8;
    Level200<9> l9;
    CCmdTarget* chain[] = {&l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9};
    l1.next = &l2, l2.next = &l3, l3.next = &l4, l4.next = &l5, l5.next = &l6, l6.next = &l7, l7.next = &l8,
    l8.next = &l9;
    (void)chain;
    NullItem item;
    item.m_nID = 9199;
    for (auto _ : state)
        benchmark::DoNotOptimize(item.DoUpdate(&l1, true));
}
BENCHMARK(BM_RoutedUpdateNineLevels);

void BM_PeerVirtualCall(benchmark::State& state)
{
    auto peer = std::make_unique<VirtualPeer>();
    VirtualPeer* volatile p = peer.get();
    NullItem item;
    for (auto _ : state) {
        p->update(item);
        benchmark::DoNotOptimize(item.m_bEnableChanged);
    }
}
BENCHMARK(BM_PeerVirtualCall);

// 31 bars of 20 buttons, each bar an idle update of its QActions through a
// handler that enables every other button.
struct BarOwner : CCmdTarget {
    static const MessageMap* GetThisMessageMap()
    {
        static constexpr MessageMapEntry entries[] = {onUpdateRange<&BarOwner::OnUpdate>(1, 65535)};
        static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnUpdate(CCmdUI* ui) { ui->Enable(ui->m_nID % 2 == 0); }
};

struct ActionItem : CCmdUI {
    QAction* action = nullptr;
    void Enable(bool on) override
    {
        m_bEnableChanged = true;
        ItemState::setEnabled(*action, on);
    }
};

void BM_IdlePass31BarsOf20(benchmark::State& state)
{
    BarOwner owner;
    std::vector<std::unique_ptr<QAction>> actions;
    for (int i = 0; i < 31 * 20; ++i)
        actions.push_back(std::make_unique<QAction>());
    ActionItem item;
    for (auto _ : state) {
        for (int i = 0; i < 31 * 20; ++i) {
            item.m_nID = UINT(100 + i);
            item.action = actions[std::size_t(i)].get();
            item.DoUpdate(&owner, true);
        }
    }
}
BENCHMARK(BM_IdlePass31BarsOf20)->Unit(benchmark::kMicrosecond);

struct CountingWindow : CWnd {
    static const MessageMap* GetThisMessageMap()
    {
        static constexpr MessageMapEntry entries[] = {onMessage<&CountingWindow::OnCount>(WM_APP)};
        static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    LRESULT OnCount(WPARAM w, LPARAM) { return LRESULT(++count + w); }
    long count = 0;
};

struct CountingObject : QObject {
    long count = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++count;
        return true;
    }
    Q_INVOKABLE long ask(long w) { return ++count + w; }
};

constexpr int postsPerThread = 10000;

void BM_PostFrom8Threads(benchmark::State& state)
{
    CountingWindow wnd;
    wnd.CreateEx(new QWidget);
    const HWND hwnd = wnd.GetSafeHwnd();
    for (auto _ : state) {
        wnd.count = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([hwnd] {
                for (int i = 0; i < postsPerThread; ++i)
                    PostMessage(hwnd, WM_APP);
            });
        for (auto& t : threads)
            t.join();
        while (wnd.count < 8 * postsPerThread)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 8 * postsPerThread);
}
BENCHMARK(BM_PostFrom8Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerPostEventFrom8Threads(benchmark::State& state)
{
    CountingObject object;
    for (auto _ : state) {
        object.count = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&object] {
                for (int i = 0; i < postsPerThread; ++i)
                    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
            });
        for (auto& t : threads)
            t.join();
        while (object.count < 8 * postsPerThread)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 8 * postsPerThread);
}
BENCHMARK(BM_PeerPostEventFrom8Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int sendsPerRun = 2000;

void BM_WorkerSend(benchmark::State& state)
{
    CountingWindow wnd;
    wnd.CreateEx(new QWidget);
    const HWND hwnd = wnd.GetSafeHwnd();
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (int i = 0; i < sendsPerRun; ++i)
                benchmark::DoNotOptimize(SendMessage(hwnd, WM_APP, 1, 0));
            done = true;
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * sendsPerRun);
}
BENCHMARK(BM_WorkerSend)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerBlockingQueuedInvoke(benchmark::State& state)
{
    CountingObject object;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (int i = 0; i < sendsPerRun; ++i) {
                long answer = 0;
                QMetaObject::invokeMethod(
                    &object, [&] { answer = object.ask(1); }, Qt::BlockingQueuedConnection);
                benchmark::DoNotOptimize(answer);
            }
            done = true;
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::User));
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * sendsPerRun);
}
BENCHMARK(BM_PeerBlockingQueuedInvoke)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10^6 records of an integer and a short string.
const QString& archivePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("bench.bin"));
        CFile file(p, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive ar(&file, CArchive::store);
        for (std::int32_t i = 0; i < 1000000; ++i)
            ar << i << QStringLiteral("セル");
        ar.Close();
        return p;
    }();
    return path;
}

void BM_ArchiveRead1e6(benchmark::State& state)
{
    const QString path = archivePath();
    for (auto _ : state) {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load);
        std::int64_t sum = 0;
        QString text;
        for (int i = 0; i < 1000000; ++i) {
            std::int32_t v;
            ar >> v >> text;
            sum += v + text.size();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ArchiveRead1e6)->Unit(benchmark::kMillisecond);

void BM_PeerFreadSameBytes(benchmark::State& state)
{
    const QByteArray path = archivePath().toLocal8Bit();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.constData(), "rb");
        std::int64_t sum = 0;
        for (int i = 0; i < 1000000; ++i) {
            std::int32_t v;
            unsigned char prefix[4];
            char16_t units[2];
            if (std::fread(&v, 4, 1, f) != 1 || std::fread(prefix, 4, 1, f) != 1 ||
                std::fread(units, 2, prefix[3], f) != prefix[3])
                break;
            sum += v + prefix[3];
        }
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PeerFreadSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    MessageQueue::attachToCurrentThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
