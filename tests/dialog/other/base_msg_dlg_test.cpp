// The job dialog: which processors and how many workers, the workers'
// binding and priority (and the user-interface thread left alone), the stop
// question (also asked for while a worker puts its preview) and the results,
// the error log's bytes, and grabs of the window.
#include "job_test_support.h"

#include "afx/bar/status_bar.h"
#include "afx/dlg/controls.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace Kestrova;
using namespace JobTest;

namespace {

std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// Threads of this process running at niceness nice.
int threadsAtNice(int nice)
{
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // Field 19 is the niceness; the name (field 2) ends at the last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16 && fields[16].toInt() == nice)
            ++count;
    }
    return count;
}

int ownNice() { return ::getpriority(PRIO_PROCESS, id_t(::gettid())); }

// A body that counts count items of a few milliseconds each.
TestJob::Body itemsOf(int count, int sleepMs = 2)
{
    return [count, sleepMs](TestJob& job, int, JobWorkerSlot& slot) {
        for (int i = 0; i < count; ++i) {
            if (!job.goOnWithItem(slot))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
            job.countItem();
        }
    };
}

} // namespace

TEST(ProcessBindingTest, PicksOddThenEvenFromTheTopAndRunsOneWorkerFewer)
{
    struct Case {
        const char* name;
        int requested, setting;
        std::vector<int> allowed;
        bool known;
        int workers;
        std::vector<int> selection, jobThread;
        UINT templateId;
    };
    const std::vector<Case> cases = {
        {"one processor: one worker on the job thread", 5, 8, {0}, true, 1, {}, {}, 4608},
        {"four processors, setting 8", 0, 8, range(0, 3), true, 3, {3, 1, 2, 0}, {1, 2, 3}, 4610},
        {"no items keeps the setting", 0, 5, range(0, 15), true, 5, {15, 13, 11, 9, 7, 5}, {7, 9, 11, 13, 15}, 4612},
        {"seven cels, setting 8",
         7,
         8,
         range(0, 15),
         true,
         7,
         {15, 13, 11, 9, 7, 5, 3, 1},
         {3, 5, 7, 9, 11, 13, 15},
         4613},
        {"processors above 31", 0, 8, {0, 33, 40, 63}, true, 3, {63, 33, 40, 0}, {33, 40, 63}, 4610},
        {"two processors: one worker, job thread unbound", 0, 8, {2, 5}, true, 1, {5, 2}, {}, 4608},
        {"setting above 24", 0, 40, range(0, 63), true, 24, {}, {}, 4617},
        {"no processor list: nothing bound", 3, 8, {}, false, 3, {}, {}, 4610},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessBinding b = ProcessBinding::make(c.requested, c.setting, c.known ? &c.allowed : nullptr);
        EXPECT_EQ(b.workerCount, c.workers);
        EXPECT_EQ(JobTemplateFor(b.workerCount), c.templateId);
        if (c.workers == 24) {
            EXPECT_EQ(b.selection.size(), 25u);
            continue;
        }
        EXPECT_EQ(b.selection, c.selection);
        EXPECT_EQ(b.jobThreadProcessors, c.jobThread);
        EXPECT_EQ(b.inForce, c.selection.size() > 1);
    }
    const std::vector<std::pair<int, UINT>> templates = {
        {1, 4608}, {2, 4609},  {3, 4610},  {4, 4611},  {5, 4612},  {6, 4612},  {7, 4613},  {8, 4613},
        {9, 4614}, {12, 4614}, {13, 4615}, {16, 4615}, {17, 4616}, {20, 4616}, {21, 4617}, {24, 4617}};
    for (const auto& [workers, id] : templates)
        EXPECT_EQ(JobTemplateFor(workers), id) << workers;
}

TEST(ProcessBindingTest, JobNicenessIsProcessLevelPlusThreadOffset)
{
    struct Case {
        int process, thread, nice;
    };
    const Case cases[] = {{2, 3, 0}, {2, 0, 19},  {2, 5, -10}, {1, 3, 10},  {1, 1, 19},
                          {0, 5, 9}, {3, 4, -10}, {4, 5, -20}, {4, 3, -10}, {0, 0, 19}};
    for (const Case& c : cases)
        EXPECT_EQ(Property::MainSection::jobThreadNice(c.process, c.thread), c.nice) << c.process << "," << c.thread;
    EXPECT_EQ(Property::MainSection::niceForProcessPriority(0), 19);
    EXPECT_EQ(Property::MainSection::niceForProcessPriority(4), -10);
}

class BaseMsgDlgTest : public JobFixture {};

TEST_F(BaseMsgDlgTest, WorkersAreBoundAndRenicedWhileTheInterfaceThreadIsLeftAlone)
{
    const std::vector<int> four = someProcessors(4);
    if (four.size() < 4)
        GTEST_SKIP() << "needs four processors";
    allowWorkers(8, 4);
    // The program may have been started niced (nice tools/test): the
    // workers' niceness is measured against the one it started with. A
    // lower priority than that is always granted, so the job asks for
    // niceness 10 where that is lower and 19 otherwise (at 19 nothing can
    // be lowered: the workers then keep 19 as well).
    const int uiNice = ownNice();
    const int workerNice = uiNice < 10 ? 10 : 19;
    Property::theProp.mainSection.batchProcessPriority.set(uiNice < 10 ? 1 : 0);
    Property::theProp.mainSection.batchThreadPriority.set(3);
    ASSERT_EQ(Property::MainSection::jobThreadNice(Property::theProp.mainSection.batchProcessPriority.get(), 3),
              workerNice);
    const std::vector<int> uiBefore = CallingThreadProcessors();
    const int atWorkerNiceBefore = threadsAtNice(workerNice);
    if (workerNice != uiNice) {
        ASSERT_EQ(atWorkerNiceBefore, 0);
    }
    int busyAtNice = 0;

    std::mutex m;
    std::map<int, std::pair<std::vector<int>, int>> seen;
    std::set<std::thread::id> threads;
    {
        TestJob job(0, true, [&](TestJob& j, int w, JobWorkerSlot& slot) {
            {
                std::lock_guard<std::mutex> hold(m);
                seen[w] = {CallingThreadProcessors(), ownNice()};
                threads.insert(std::this_thread::get_id());
            }
            itemsOf(3)(j, w, slot);
            std::lock_guard<std::mutex> hold(m);
            busyAtNice = std::max(busyAtNice, threadsAtNice(workerNice));
        });
        job.setTotal(9);
        EXPECT_EQ(job.workerCount(), 3);
        EXPECT_EQ(job.templateId(), 4610u);
        std::vector<int> jobThread = {four[1], four[2], four[3]};
        EXPECT_EQ(job.processBinding().jobThreadProcessors, jobThread);
        EXPECT_EQ(runOnClock(job), IDOK);
        EXPECT_EQ(job.progress(), 9);
        EXPECT_FALSE(job.errorLogWritten());
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(threads.size(), 3u);
    std::vector<int> all = four;
    for (const auto& [w, s] : seen) {
        EXPECT_EQ(s.first, all) << "worker " << w;
        EXPECT_EQ(s.second, workerNice) << "worker " << w;
    }
    EXPECT_EQ(CallingThreadProcessors(), uiBefore);
    EXPECT_EQ(ownNice(), uiNice);
    // The job thread and its team end with the dialog.
    EXPECT_GE(busyAtNice - atWorkerNiceBefore, 3);
    if (workerNice != uiNice) {
        EXPECT_EQ(threadsAtNice(workerNice), 0);
    }
}

TEST_F(BaseMsgDlgTest, AHigherPriorityThanNormalKeepsTheJobRunning)
{
    // Raising needs privilege; refused or not, every item runs.
    allowWorkers(2, 3);
    Property::theProp.mainSection.batchProcessPriority.set(4);
    Property::theProp.mainSection.batchThreadPriority.set(5);
    TestJob job(0, true, itemsOf(4));
    job.setTotal(4 * job.workerCount());
    EXPECT_EQ(runOnClock(job), IDOK);
    EXPECT_EQ(job.progress(), job.total());
}

TEST_F(BaseMsgDlgTest, StopBeforeTheStartDoesNothingAndNoResumesTheJob)
{
    allowWorkers(1, 2);
    QString pausedStatus;
    answer = [&](const QString&) {
        // The bodies wait and say so while the question is up.
        TestJob* job = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = dynamic_cast<TestJob*>(CWnd::FromWidget(w)))
                job = j;
        for (int i = 0; job && i < 200 && pausedStatus.isEmpty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::lock_guard<std::mutex> hold(job->slot(0).textMutex);
            if (job->slot(0).statusText == LoadStringToWstr(7683))
                pausedStatus = job->slot(0).statusText;
        }
        return IDNO;
    };
    TestJob job(1, true, itemsOf(60, 3));
    job.setTotal(60);
    bool early = false, asked = false;
    EXPECT_EQ(runOnClock(job,
                         [&](unsigned long long now) {
                             if (now == 100) {
                                 job.OnCancel();
                                 early = boxes.empty() && !job.jobThreadStarted();
                             }
                             if (!asked && job.progress() >= 5) {
                                 asked = true;
                                 job.OnCancel();
                             }
                         }),
              IDOK);
    EXPECT_TRUE(early);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LoadStringToWstr(7680));
    EXPECT_EQ(pausedStatus, LoadStringToWstr(7683));
    EXPECT_FALSE(job.isCancelled());
    EXPECT_EQ(job.progress(), 60);
}

namespace {

// The three ways a user asks to stop.
enum class StopBy { Button, Escape, CloseBox };

// Queued as the window system queues input that comes while the
// user-interface thread is busy: read at a later turn of the event loop.
void queueStop(TestJob& job, StopBy by)
{
    using Queue = QWindowSystemInterface::AsynchronousDelivery;
    QWidget* top = job.widget()->window();
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    switch (by) {
    case StopBy::Button: {
        const QWidget* button = job.item<CButton>(IDCANCEL)->button();
        const QPoint centre = button->rect().center();
        const QPointF local = button->mapTo(top, centre), global = button->mapToGlobal(centre);
        QWindowSystemInterface::handleMouseEvent<Queue>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                        QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Queue>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                        QEvent::MouseButtonRelease);
        break;
    }
    case StopBy::Escape:
        QWindowSystemInterface::handleKeyEvent<Queue>(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QWindowSystemInterface::handleKeyEvent<Queue>(window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        break;
    case StopBy::CloseBox: QWindowSystemInterface::handleCloseEvent<Queue>(window); break;
    }
}

} // namespace

// Every worker puts a preview at the same moments (the first items, and the
// items after a No), each a whole scan copied under the worker's preview
// lock. A stop asked for then is answered while the preview is still being
// put, and the preview shows at a later tick.
TEST_F(BaseMsgDlgTest, AStopAskedForWhileAWorkerPutsItsPreviewAsksAtOnce)
{
    allowWorkers(1, 2);
    for (const StopBy by : {StopBy::Button, StopBy::Escape, StopBy::CloseBox}) {
        SCOPED_TRACE(int(by));
        boxes.clear();
        std::atomic<bool> holding{false}, asked{false}, askedWhileHolding{false};
        answer = [&](const QString&) {
            asked = true;
            return IDYES;
        };
        TestJob job(1, true, [&](TestJob& j, int, JobWorkerSlot& slot) {
            if (!j.goOnWithItem(slot))
                return;
            {
                std::lock_guard<std::mutex> hold(slot.previewMutex);
                slot.previewImage.Create(64, 48, nullptr);
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 64; ++x)
                        *slot.previewImage.image.source().pixel(x, y) = 0xFF2060A0u;
                holding = true;
                // The bound only keeps a dialog that waits for this lock
                // from hanging the test.
                for (int i = 0; i < 1500 && !asked.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                askedWhileHolding = asked.load();
            }
            while (j.goOnWithItem(slot))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        bool queued = false;
        EXPECT_EQ(runOnClock(job,
                             [&](unsigned long long) {
                                 if (queued || !holding.load())
                                     return;
                                 queued = true;
                                 queueStop(job, by);
                                 // The next refresh tick comes before the
                                 // queued input is read.
                                 AfxTimerClock::current()->advance(10);
                             }),
                  IDCANCEL);
        EXPECT_TRUE(askedWhileHolding.load());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], LoadStringToWstr(7680));
        EXPECT_TRUE(job.isCancelled());
        const QPixmap shown = job.item<CStatic>(BaseMsgDlg::firstPictureControl)->label()->pixmap();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.toImage().pixel(shown.width() / 2, shown.height() / 2), 0xFF2060A0u);
    }
}

TEST_F(BaseMsgDlgTest, YesStopsAndTheResultTellsHowTheJobEnded)
{
    allowWorkers(2, 3);
    // autoClose: a stopped job ends with IDCANCEL.
    {
        answer = [](const QString&) { return IDYES; };
        TestJob job(0, true, itemsOf(200, 2));
        job.setTotal(200 * job.workerCount());
        bool asked = false;
        EXPECT_EQ(runOnClock(job,
                             [&](unsigned long long) {
                                 if (!asked && job.progress() >= 3) {
                                     asked = true;
                                     job.OnCancel();
                                     EXPECT_FALSE(job.item<CButton>(IDCANCEL)->IsWindowEnabled());
                                 }
                             }),
                  IDCANCEL);
        EXPECT_TRUE(job.isCancelled());
        EXPECT_LT(job.progress(), job.total());
    }
    // Without autoClose the finished job waits; the button then reads
    // "閉じる(&C)" and ends it with IDCANCEL; Enter ends it with IDOK.
    for (const UINT key : {UINT(IDCANCEL), UINT(IDOK)}) {
        TestJob job(0, false, itemsOf(2));
        QString buttonText;
        EXPECT_EQ(runOnClock(job,
                             [&](unsigned long long) {
                                 const QString text = job.item<CButton>(IDCANCEL)->button()->text();
                                 if (buttonText.isEmpty() && job.isDone() && text == LoadStringToWstr(7681)) {
                                     buttonText = text;
                                     key == IDOK ? job.OnOK() : job.OnCancel();
                                 }
                             }),
                  key);
        EXPECT_EQ(buttonText, LoadStringToWstr(7681));
        EXPECT_EQ(job.progress(), job.total());
    }
}

// A stop that the user confirms only after the job ended: the last item
// failed (its worker waits for no answer then) while the question was up,
// and the job wrote its log and ended, with or without the end's tick
// before the answer. Yes stops nothing: the job ends as a finished one
// with errors (IDOK and its log, which the runner reports as 1, not as
// stopped), its button reading "閉じる(&C)".
TEST_F(BaseMsgDlgTest, AStopConfirmedAfterTheJobEndedLeavesItFinished)
{
    allowWorkers(1, 2);
    struct Case {
        const char* what;
        bool autoClose;
        bool endTickBeforeTheAnswer;
    };
    const Case cases[] = {
        {"unattended, answered before the end's tick", true, false},
        {"unattended, answered after the end's tick", true, true},
        {"attended, answered before the end's tick", false, false},
        {"attended, answered after the end's tick", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        opened.clear();
        QTemporaryDir dir;
        const fos::wpath_class log = fos::wpath_class(dir.path()) / "BuildError.txt";
        std::atomic<bool> inItem{false}, released{false};
        TestJob job(
            1, c.autoClose,
            [&](TestJob& j, int, JobWorkerSlot& slot) {
                if (!j.goOnWithItem(slot))
                    return;
                inItem = true;
                while (!released.load())
                    std::this_thread::yield();
                throw std::runtime_error("the last item failed");
            },
            log);
        job.setTotal(1);
        bool endedMeanwhile = false, answered = false;
        answer = [&](const QString&) {
            released = true;
            // The bound only keeps a job that waits for the answer from
            // hanging the test.
            for (int i = 0; i < 3000 && !job.isDone(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            endedMeanwhile = job.isDone();
            if (c.endTickBeforeTheAnswer)
                AfxTimerClock::current()->advance(10);
            answered = true;
            return IDYES;
        };
        bool queued = false;
        int stepsAfterTheAnswer = 0;
        const std::intptr_t result = runOnClock(job, [&](unsigned long long) {
            if (!queued && inItem.load()) {
                queued = true;
                queueStop(job, StopBy::Button);
            }
            // Enter a few refresh ticks later, as the user ends an attended
            // job.
            if (answered && !c.autoClose && ++stepsAfterTheAnswer == 5)
                job.OnOK();
        });
        EXPECT_TRUE(endedMeanwhile);
        EXPECT_EQ(boxes, std::vector<QString>{LoadStringToWstr(7680)});
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(job.isCancelled());
        EXPECT_TRUE(job.errorLogWritten());
        EXPECT_TRUE(readLog(log).contains(QStringLiteral("the last item failed")));
        EXPECT_EQ(opened, std::vector<QString>{log.toQString()});
        const CButton* button = job.item<CButton>(IDCANCEL);
        EXPECT_EQ(button->button()->text(), LoadStringToWstr(7681));
        EXPECT_TRUE(button->button()->isEnabled());
    }
}

TEST_F(BaseMsgDlgTest, AJobOfNoItemsKeepsTheSettingAndEndsWithAFullBar)
{
    allowWorkers(2, 3);
    TestJob job(0, false, [](TestJob&, int, JobWorkerSlot&) {});
    job.setTotal(0);
    EXPECT_EQ(job.workerCount(), std::min(2, int(someProcessors(3).size()) - 1));
    QProgressBar* bar = nullptr;
    runOnClock(job, [&](unsigned long long) {
        bar = job.item<CProgressCtrl>(848)->progressBar();
        if (job.isDone() && job.item<CButton>(IDCANCEL)->button()->text() == LoadStringToWstr(7681))
            job.OnOK();
    });
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->maximum(), bar->minimum()); // not a busy bar
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(BaseMsgDlgTest, ErrorLogListsFirstMessagesFirstInTheSystemCodePage)
{
    allowWorkers(2, 3);
    QTemporaryDir dir;
    const fos::wpath_class log = fos::wpath_class(dir.path()) / "BuildError.txt";
    TestJob job(
        0, true,
        [](TestJob&, int w, JobWorkerSlot& slot) {
            if (w == 0)
                slot.errorList = {QStringLiteral("w0#1 停止"), QString(), QStringLiteral("w0#2\r\nnext"),
                                  QStringLiteral("w0#3 BitmapDCisNull")};
            else
                slot.errorList = {QStringLiteral("w1#1")};
        },
        log);
    ASSERT_EQ(job.workerCount(), 2);
    job.setTotal(8);
    EXPECT_EQ(runOnClock(job), IDOK);
    EXPECT_TRUE(job.errorLogWritten());
    EXPECT_EQ(job.progress(), 0); // errors: the bar keeps its count
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], log.toQString());

    QFile file(log.toQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray rule(62, '*');
    const QByteArray pathBytes = log.toQString().toUtf8();
    ASSERT_TRUE(bytes.startsWith(rule + "\r\n " + pathBytes + "\r\n      ")) << bytes.left(200).toStdString();
    const qsizetype bodyAt = bytes.indexOf("\r\n" + rule + "\r\n\r\n");
    ASSERT_GT(bodyAt, 0);
    const QByteArray body = bytes.mid(bodyAt + 2 + 62 + 4);
    // "停止" in CP932 is 92 E2 8E 7E.
    const QByteArray expectedLines =
        QByteArray("w0#1 \x92\xE2\x8E\x7E\r\nw1#1\r\nw0#2\r\nnext\r\nw0#3 BitmapDCisNull\r\n\r\n"
                   "BitmapDCisNull ");
    EXPECT_TRUE(body.startsWith(expectedLines)) << body.left(120).toHex().toStdString();
    EXPECT_FALSE(bytes.contains("\r\r"));
    EXPECT_FALSE(bytes.contains("DIBisNull "));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
}

TEST_F(BaseMsgDlgTest, ALogThatCannotBeCreatedIsNotReported)
{
    allowWorkers(1, 2);
    QTemporaryDir dir;
    // A folder in the log's place.
    const fos::wpath_class log = fos::wpath_class(dir.path());
    TestJob job(
        0, true, [](TestJob&, int, JobWorkerSlot& slot) { slot.errorList = {QStringLiteral("failed")}; }, log);
    EXPECT_EQ(runOnClock(job), IDOK);
    EXPECT_FALSE(job.errorLogWritten());
    EXPECT_TRUE(opened.empty());
}

TEST_F(BaseMsgDlgTest, AThrowingBodyBecomesOneMessageOfItsWorker)
{
    allowWorkers(1, 2);
    QTemporaryDir dir;
    const fos::wpath_class log = fos::wpath_class(dir.path()) / "ImportError.txt";
    TestJob job(
        0, true, [](TestJob&, int, JobWorkerSlot&) { throw std::runtime_error("body failed"); }, log);
    EXPECT_EQ(runOnClock(job), IDOK);
    ASSERT_EQ(job.slot(0).errorList.size(), 1u);
    EXPECT_TRUE(job.slot(0).errorList[0].contains(QStringLiteral("BaseMsgDlg::Run() : cpu = 0")));
    EXPECT_TRUE(job.slot(0).errorList[0].contains(QStringLiteral("body failed")));
    EXPECT_TRUE(job.errorLogWritten());
}

TEST_F(BaseMsgDlgTest, WindowsOfFourAndTwentyFourWorkers)
{
    const auto body = [](TestJob&, int w, JobWorkerSlot& slot) {
        ViewBitmap image;
        image.Create(160, 120, nullptr);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                *image.image.source().pixel(x, y) =
                    0xFF000000u | std::uint32_t(x * 255 / 160) << 16 | std::uint32_t((y * 2 + w * 10) & 0xFF) << 8;
        {
            std::lock_guard<std::mutex> hold(slot.previewMutex);
            slot.previewImage.Swap(image);
        }
        std::lock_guard<std::mutex> hold(slot.textMutex);
        slot.statusText = QStringLiteral("cut%1 処理中...").arg(w);
        slot.settingsName = QStringLiteral("Build_%1.ini").arg(w % 3);
    };
    for (const int workers : {4, 24}) {
        // The setting's maximum is this machine's processor count; a window
        // of more workers than that is shown from its template alone.
        Property::theProp.mainSection.batchThreadCount.set(workers);
        if (Property::theProp.mainSection.batchThreadCount.get() < workers) {
            CDialog window(JobTemplateFor(workers), nullptr);
            ASSERT_TRUE(window.Create());
            for (int i = 0; i < workers; ++i)
                window.SetDlgItemText(592 + UINT(i), QStringLiteral("CPU %1").arg(i));
            grab(window, QStringLiteral("job-%1-panes-template.png").arg(workers));
            window.DestroyWindow();
            continue;
        }
        const std::vector<int> fake = range(0, workers);
        setProcessorSource([fake] { return fake; });
        TestJob job(0, false, body);
        ASSERT_EQ(job.workerCount(), workers);
        bool grabbed = false;
        runOnClock(job, [&](unsigned long long) {
            if (!grabbed && job.isDone() && job.item<CButton>(IDCANCEL)->button()->text() == LoadStringToWstr(7681)) {
                grabbed = true;
                grab(job, QStringLiteral("job-%1-workers.png").arg(workers));
                job.OnCancel();
            }
        });
        EXPECT_TRUE(grabbed);
        // The names that the last tick with names found, in order.
        EXPECT_TRUE(job.GetDlgItemText(513).startsWith(QStringLiteral("Build_")))
            << job.GetDlgItemText(513).toStdString();
        EXPECT_EQ(job.GetDlgItemText(592 + 3), QStringLiteral("CPU 3 ") + LoadStringToWstr(7684));
    }
}

namespace {

// A job whose opening fails: its data exchange throws once the opening has
// begun.
class JobFailingToOpen : public TestJob {
public:
    using TestJob::TestJob;
    bool OnInitDialog() override
    {
        opening_ = true;
        return TestJob::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        if (opening_)
            throw std::runtime_error("controls missing");
        TestJob::DoDataExchange(dx);
    }

private:
    bool opening_ = false;
};

} // namespace

TEST_F(BaseMsgDlgTest, AJobWhoseOpeningFailedClosesAfterItsErrorBox)
{
    allowWorkers(1, 2);
    bool bodyRan = false;
    JobFailingToOpen job(1, true, [&](TestJob&, int, JobWorkerSlot&) { bodyRan = true; });
    // Two seconds of the clock are far more than the close needs.
    const std::intptr_t result = runOnClock(job, [&](unsigned long long now) {
        if (now > 2000)
            job.EndModalLoop(-3);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("controls missing"))) << boxes[0].toStdString();
    EXPECT_FALSE(job.jobThreadStarted());
    EXPECT_FALSE(bodyRan);
}

// The keyboard is on the stop button from the opening on, not in a
// worker's status box: Space asks the stop question, Escape as ever; at
// the end the same button closes, and Enter still ends the job with IDOK.
TEST_F(BaseMsgDlgTest, TheKeyboardIsOnTheStopButtonNotInAStatusBox)
{
    for (const int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        allowWorkers(workers, std::size_t(workers) + 1);
        TestJob job(workers, false, itemsOf(4));
        ASSERT_EQ(job.workerCount(), workers);
        QWidget* stop = nullptr;
        QWidget* atOpening = nullptr;
        QWidget* atEnd = nullptr;
        bool entered = false;
        const std::intptr_t result = runOnClock(job, [&](unsigned long long) {
            QWidget* window = job.widget();
            if (!window || !window->isVisible())
                return;
            stop = job.item<CButton>(IDCANCEL)->button();
            if (!atOpening) {
                atOpening = window->focusWidget() ? window->focusWidget() : window;
                grab(job, QStringLiteral("job-%1-focus-opening.png").arg(workers));
            }
            if (job.isDone() && !job.isRunning() && !entered &&
                job.item<CButton>(IDCANCEL)->button()->text() == LoadStringToWstr(7681)) {
                atEnd = window->focusWidget();
                entered = true;
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    window->windowHandle(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    window->windowHandle(), QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            }
        });
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(atOpening, stop) << "focus at the opening on "
                                   << (atOpening ? atOpening->metaObject()->className() : "nothing") << " "
                                   << (qobject_cast<QLineEdit*>(atOpening)
                                           ? qobject_cast<QLineEdit*>(atOpening)->text().toStdString()
                                           : std::string());
        EXPECT_EQ(atEnd, stop) << "the button that now closes";
        EXPECT_EQ(result, IDOK) << "Enter after the end";
        EXPECT_TRUE(boxes.empty()) << "no stop question";
    }
}
