// The export progress dialog, offscreen with the test clock: how it ends
// with and without autoClose and errors, the runner's code, the bytes of
// "ExportError.txt", ticks during the frame's routing, the written-file
// notices, and a worker whose set-up failed. The end state is grabbed.
#include "export_fixture.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/os/desktop.h"
#include "dialog/export/export_progress.h"
#include "frame_window/mainframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWidget>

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

TEST(ExportProgress, StopDuringTheExportEndsWithCancelWhenUnattended)
{
    ExportCut cut;
    for (const char* name : {"a001.tif", "a002.tif", "a003.tif"})
        cut.cel("A", name);
    Settings s = cut.settings(Settings::Alpha32);
    bool escaped = false;
    const DialogRun run = runDialog(s, true, nullHwnd, QString(), [&](ExportMsgDlg& dlg, int) {
        // Escape once the refresh runs.
        if (!escaped && AfxTimerClock::current()->interval(dlg, ExportMsgDlg::refreshTimer) != 0) {
            escaped = true;
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
            EXPECT_FALSE(dlg.item<CButton>(ExportMsgDlg::stopId)->IsWindowEnabled());
            EXPECT_EQ(dlg.GetDlgItemText(ExportMsgDlg::stopId), to_wstring(16385));
        }
        return true;
    });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.code, 2);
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
