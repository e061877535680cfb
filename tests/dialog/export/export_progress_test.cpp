// The export progress dialog, offscreen with the test clock: how it ends
// with and without autoClose and errors, the runner's code, the bytes of
// "ExportError.txt", ticks during the frame's routing, the written-file
// notices, a worker whose set-up failed, and the keys and clicks of a
// user during the export (Enter stops nothing; a stop stops at once and
// asks nothing). The end state is grabbed.
#include "export_fixture.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/os/desktop.h"
#include "common/property/main.h"
#include "dialog/export/export_progress.h"
#include "frame_window/mainframe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace ExportTest;
using Export::Settings;

namespace {

// Records the written-file notices it receives.
class Owner : public CWnd {
public:
    Owner() { CreateEx(new QWidget, nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        if (message == WM_FILE_CHANGED)
            if (const auto* paths = dynamic_cast<const PathsPayload*>(payload))
                files.push_back(QString::fromStdU16String(paths->path));
        return CWnd::WindowProc(message, wParam, lParam, payload);
    }
    std::vector<QString> files;
};

struct DialogRun {
    std::intptr_t result = -1;
    int code = -1;
    std::vector<QUrl> opened;
    QString logText;
};

QString logText(const ExportMsgDlg& dlg)
{
    return dlg.item<CMultiLineEdit>(ExportMsgDlg::logId)->edit()->toPlainText();
}

bool ended(const ExportMsgDlg& dlg) { return dlg.GetDlgItemText(ExportMsgDlg::stopId) == to_wstring(16384); }

// Runs the dialog modally, the test clock 100 ms on every few real
// milliseconds; without autoClose the stop button closes it once the export
// has ended. beforeTick may hold the clock back (answer false).
DialogRun runDialog(Settings& settings, bool autoClose, HWND owner = nullHwnd, const QString& grabName = QString(),
                    std::function<bool(ExportMsgDlg&, int tick)> beforeTick = {})
{
    DialogRun run;
    AfxTimerClock clock;
    const OS::OpenUrlHook saved = OS::setOpenUrlHook([&](const QUrl& url) {
        run.opened.push_back(url);
        return true;
    });
    ExportMsgDlg dlg(settings, autoClose, owner);
    QTimer driver;
    int tick = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (++tick > 4000) {
            dlg.EndModalLoop(-2);
            return;
        }
        if (beforeTick && !beforeTick(dlg, tick))
            return;
        clock.advance(100);
        if (!autoClose && ended(dlg)) {
            driver.stop();
            run.logText = logText(dlg);
            if (!grabName.isEmpty()) {
                const QString out = QDir::temp().filePath(QStringLiteral("celvane-export-grabs"));
                QDir().mkpath(out);
                dlg.widget()->grab().toImage().save(QDir(out).filePath(grabName));
            }
            dlg.SendMessage(WM_COMMAND, ExportMsgDlg::stopId);
        }
    });
    driver.start(2);
    run.result = dlg.DoModal();
    if (autoClose)
        run.logText = logText(dlg);
    run.code = ExportMsgDlg::RunnerResult(run.result, dlg.errorLogWritten());
    QCoreApplication::processEvents();
    OS::setOpenUrlHook(saved);
    return run;
}

QByteArray fileBytes(const fos::wpath_class& path)
{
    QFile f(path.toQString());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExportProgress, EndsWithTheResultAndTheLogTheRunnerReports)
{
    struct Case {
        const char* what;
        bool autoClose;
        bool withErrors;
        int code;
        bool logFile;
    };
    const Case cases[] = {
        {"unattended, clean", true, false, 0, false},
        {"unattended, errors written to the log file", true, true, 1, true},
        {"attended, errors shown", false, true, 1, false},
        {"attended, clean", false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportCut cut;
        cut.cel("A", "a001.tif");
        if (c.withErrors)
            cut.brokenCel("A", "a002.tif");
        Settings s = cut.settings(Settings::Alpha32);
        const DialogRun run = runDialog(s, c.autoClose, nullHwnd,
                                        c.withErrors && !c.autoClose ? QStringLiteral("export-errors.png") : QString());
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.code, c.code);
        const fos::wpath_class log = cut.cut() / "ExportError.txt";
        EXPECT_EQ(fos::exists(log), c.logFile);
        EXPECT_EQ(run.opened.size(), c.logFile ? 1u : 0u);
        EXPECT_TRUE(run.logText.contains(to_wstring1(4672, QStringLiteral("a001.png")))) << run.logText.toStdString();
        EXPECT_EQ(run.logText.contains(to_wstring(4849).trimmed()), c.withErrors && !c.autoClose);
        if (!c.logFile)
            continue;
        EXPECT_EQ(run.opened[0].toLocalFile(), log.toQString());
        const QByteArray bytes = fileBytes(log);
        EXPECT_TRUE(bytes.startsWith(QByteArray(62, '*') + "\r\n " + log.toQString().toUtf8() + "\r\n"));
        EXPECT_FALSE(bytes.contains("\r\r\n")) << "one CR LF a line";
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.contains(cut.celFile("A", "a002.tif").toQString().toUtf8()));
    }
}

TEST(ExportProgress, TicksDuringTheFramesRoutingDoNothing)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    Settings s = cut.settings(Settings::Alpha32);
    const DialogRun run = runDialog(s, true, nullHwnd, QString(), [&](ExportMsgDlg& dlg, int tick) {
        if (tick == 1)
            MainFrame::routingCommand = true;
        if (tick == 5) {
            EXPECT_TRUE(dlg.GetDlgItemText(ExportMsgDlg::folderId).isEmpty()) << "the start waited";
            EXPECT_EQ(AfxTimerClock::current()->interval(dlg, ExportMsgDlg::refreshTimer), 0u);
            MainFrame::routingCommand = false;
        }
        return true;
    });
    MainFrame::routingCommand = false;
    EXPECT_EQ(run.result, IDOK);
    EXPECT_TRUE(fos::is_regular(cut.output() / "A" / "a001.png"));
}

TEST(ExportProgress, EveryWrittenFileIsAnnouncedToTheOwner)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    Settings s = cut.settings(Settings::ColorAndMask);
    Owner owner;
    const DialogRun run = runDialog(s, true, owner.GetSafeHwnd());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(owner.files, (std::vector<QString>{(cut.output() / "A" / "a001.png").toQString(),
                                                 (cut.output() / "A.M" / "a001.png").toQString()}));
}

TEST(ExportProgress, AWorkerWhoseSetUpFailedEndsTheDialogWithItsError)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    Export::Thread::setStepHook([](Export::Thread&, Export::Thread::Step step) {
        if (step == Export::Thread::Step::SetUp)
            throw std::runtime_error("no imaging factory");
    });
    Settings s = cut.settings(Settings::Alpha32);
    const DialogRun run = runDialog(s, true);
    Export::Thread::setStepHook(nullptr);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(fileBytes(cut.cut() / "ExportError.txt").contains("no imaging factory"));
}

// The worker runs at the niceness the job dialogs give their threads: the
// process level plus the thread level's offset.
TEST(ExportProgress, TheWorkerTakesTheProcessAndThreadPriorities)
{
    struct Case {
        int process, thread, nice;
    };
    const Case cases[] = {{1, 3, 10}, {0, 1, 19}};
    Property::MainSection& main = Property::theProp.mainSection;
    const int process = main.batchProcessPriority.get(), thread = main.batchThreadPriority.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.process << "," << c.thread);
        main.batchProcessPriority.set(c.process);
        main.batchThreadPriority.set(c.thread);
        std::atomic<int> seen{-100};
        Export::Thread::setStepHook([&](Export::Thread&, Export::Thread::Step step) {
            if (step == Export::Thread::Step::SetUp)
                seen = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
        });
        ExportCut cut;
        cut.cel("A", "a001.tif");
        Settings s = cut.settings(Settings::Alpha32);
        EXPECT_EQ(runDialog(s, true).code, 0);
        Export::Thread::setStepHook(nullptr);
        EXPECT_EQ(seen, c.nice);
    }
    main.batchProcessPriority.set(process);
    main.batchThreadPriority.set(thread);
}

namespace {

// Keeps the worker after its first written file until released, so that
// keys and clicks reach an export that is still running. Released before
// the dialog (which joins the worker) is destroyed.
class HeldWorker {
public:
    HeldWorker()
    {
        Export::Thread::setStepHook([this](Export::Thread&, Export::Thread::Step step) {
            if (step == Export::Thread::Step::FileDone && ++files == 1)
                while (!released)
                    std::this_thread::yield();
        });
    }
    ~HeldWorker() { Export::Thread::setStepHook(nullptr); }
    std::atomic<int> files{0};
    std::atomic<bool> released{false};
};

// The message boxes asked, each answered with answer.
struct Boxes {
    explicit Boxes(int answer)
        : before(AfxSetMessageBoxHook([this, answer](const QString& text, const QString&, unsigned) {
              texts.push_back(text);
              return answer;
          }))
    {
    }
    ~Boxes() { AfxSetMessageBoxHook(before); }
    std::vector<QString> texts;
    AfxMessageBoxHook before;
};

// Cel A's drawings a001.tif up to count.
void addCels(const ExportCut& cut, int count)
{
    for (int i = 1; i <= count; ++i)
        cut.cel("A", QStringLiteral("a%1.tif").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData());
}

// A key as the keyboard gives it, to the dialog's widget with the focus.
void press(ExportMsgDlg& dlg, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && dlg.widget()->isAncestorOf(focus) ? focus : dlg.widget(), key);
}

QAbstractButton* stopButton(ExportMsgDlg& dlg) { return dlg.item<CButton>(ExportMsgDlg::stopId)->button(); }

// Runs the dialog on the test clock; step runs before every 100 ms of it
// and may end the run by answering false.
std::intptr_t runHeld(ExportMsgDlg& dlg, HeldWorker& held, const std::function<bool(int tick)>& step)
{
    AfxTimerClock clock;
    QTimer driver;
    int tick = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (++tick > 4000 || !step(tick)) {
            driver.stop();
            held.released = true;
            if (tick > 4000)
                dlg.EndModalLoop(-2);
            return;
        }
        clock.advance(100);
    });
    driver.start(2);
    const std::intptr_t result = dlg.DoModal();
    held.released = true;
    return result;
}

} // namespace

// Enter before the export starts, while it runs and after its end: only the
// last one ends the dialog, with every file written and nothing asked.
TEST(ExportProgress, EnterNeitherStopsNorEndsTheExportBeforeItsEnd)
{
    ExportCut cut;
    addCels(cut, 4);
    Settings s = cut.settings(Settings::Alpha32);
    Boxes boxes(IDYES);
    HeldWorker held;
    ExportMsgDlg dlg(s, false, nullHwnd);
    bool beforeStart = false, whileRunning = false, afterEnd = false;
    const std::intptr_t result = runHeld(dlg, held, [&](int tick) {
        if (tick == 1) {
            beforeStart = true;
            press(dlg, Qt::Key_Return);
        } else if (!whileRunning && held.files >= 1) {
            whileRunning = true;
            press(dlg, Qt::Key_Return);
            held.released = true;
        } else if (!afterEnd && ended(dlg)) {
            afterEnd = true;
            press(dlg, Qt::Key_Return);
        }
        return true;
    });
    EXPECT_TRUE(beforeStart);
    EXPECT_TRUE(whileRunning) << "the export never ran";
    EXPECT_TRUE(afterEnd) << "Enter ended the dialog before the export ended";
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.texts.empty());
    for (const char* name : {"a001.png", "a002.png", "a003.png", "a004.png"})
        EXPECT_TRUE(fos::is_regular(cut.output() / "A" / name)) << name;
}

// The stop button, Escape and the close box each stop the export at once,
// asking nothing: the worker stops after the file in hand, the log says so,
// and an unattended dialog ends as a stopped export. Escape and the close
// box show that the stop is on its way; the button keeps its text. A user
// who watched hears the end of a stopped export as of any other.
TEST(ExportProgress, EveryWayToStopStopsAtOnceAndTheLogSaysItStopped)
{
    const fos::wpath_class sound(QDir::temp().filePath(QStringLiteral("celvane-export-done.wav")));
    Property::theProp.mainSection.jobDoneSound.set(sound);
    std::vector<QUrl> opened;
    // The sound and the desktop's handler are put back however the test ends.
    const struct Restore {
        OS::OpenUrlHook open;
        ~Restore()
        {
            OS::setOpenUrlHook(open);
            Property::theProp.mainSection.jobDoneSound.set(fos::wpath_class());
        }
    } restore{OS::setOpenUrlHook([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    })};
    enum class Way { Button, Escape, CloseBox };
    struct Case {
        const char* what;
        Way way;
        bool autoClose;
    };
    const Case cases[] = {
        {"stop button", Way::Button, false},       {"Escape", Way::Escape, false},
        {"close box", Way::CloseBox, false},       {"stop button, unattended", Way::Button, true},
        {"Escape, unattended", Way::Escape, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        ExportCut cut;
        addCels(cut, 4);
        Settings s = cut.settings(Settings::Alpha32);
        Boxes boxes(IDNO);
        HeldWorker held;
        ExportMsgDlg dlg(s, c.autoClose, nullHwnd);
        bool stopped = false;
        QString log;
        const std::intptr_t result = runHeld(dlg, held, [&](int) {
            if (!stopped && held.files >= 1) {
                stopped = true;
                const QString before = stopButton(dlg)->text();
                switch (c.way) {
                case Way::Button: QTest::mouseClick(stopButton(dlg), Qt::LeftButton); break;
                case Way::Escape: press(dlg, Qt::Key_Escape); break;
                case Way::CloseBox: dlg.widget()->close(); break;
                }
                if (c.way == Way::Button) {
                    EXPECT_TRUE(stopButton(dlg)->isEnabled());
                    EXPECT_EQ(stopButton(dlg)->text(), before);
                } else {
                    EXPECT_FALSE(stopButton(dlg)->isEnabled());
                    EXPECT_EQ(stopButton(dlg)->text(), to_wstring(16385));
                }
                held.released = true;
            } else if (!c.autoClose && ended(dlg)) {
                log = logText(dlg);
                QTest::mouseClick(stopButton(dlg), Qt::LeftButton);
            }
            return true;
        });
        if (c.autoClose)
            log = logText(dlg);
        ASSERT_TRUE(stopped);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(result, c.autoClose ? IDCANCEL : IDOK);
        if (c.autoClose) {
            EXPECT_EQ(ExportMsgDlg::RunnerResult(result, dlg.errorLogWritten()), 2);
        }
        EXPECT_TRUE(log.contains(to_wstring(4608).trimmed())) << log.toStdString();
        EXPECT_TRUE(fos::is_regular(cut.output() / "A" / "a001.png"));
        EXPECT_FALSE(fos::exists(cut.output() / "A" / "a004.png"));
        EXPECT_EQ(opened,
                  c.autoClose ? std::vector<QUrl>{} : std::vector<QUrl>{QUrl::fromLocalFile(sound.toQString())});
    }
}

// A stop before the export started, by each way, ends the dialog at once as
// a stopped export, asking nothing and writing nothing.
TEST(ExportProgress, AStopBeforeTheStartEndsAsStoppedAndWritesNothing)
{
    enum class Way { Button, Escape, CloseBox };
    for (const Way way : {Way::Button, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(int(way));
        ExportCut cut;
        cut.cel("A", "a001.tif");
        Settings s = cut.settings(Settings::Alpha32);
        Boxes boxes(IDNO);
        HeldWorker held;
        ExportMsgDlg dlg(s, false, nullHwnd);
        const std::intptr_t result = runHeld(dlg, held, [&](int tick) {
            if (tick == 1) {
                EXPECT_TRUE(dlg.GetDlgItemText(ExportMsgDlg::folderId).isEmpty()) << "not started yet";
                switch (way) {
                case Way::Button: QTest::mouseClick(stopButton(dlg), Qt::LeftButton); break;
                case Way::Escape: press(dlg, Qt::Key_Escape); break;
                case Way::CloseBox: dlg.widget()->close(); break;
                }
            }
            return true;
        });
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(ExportMsgDlg::RunnerResult(result, dlg.errorLogWritten()), 2);
        EXPECT_EQ(held.files, 0);
        EXPECT_FALSE(fos::exists(cut.output() / "A" / "a001.png"));
    }
}
