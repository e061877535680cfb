// A session that ends (SIGTERM) while modal loops run: each loop ends as if
// cancelled, later boxes answer at once without writing anything, and the
// main window gets its close once the loops are gone; once only the exit's
// writes are left, the signal ends the process at once. The state is the
// process's, so each case runs in a process of its own.
#include "afx/app/session_end.h"
#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"
#include "common/property/settings_store_ini.h"

#include "support/child_job.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <unistd.h>

namespace {

struct ClosingWindow : CWnd {
    bool closed = false;
    void OnClose() override { closed = true; }
};

// Runs the loop for ms milliseconds, or until done says so.
template <class Done>
void runUntil(int ms, Done done)
{
    for (int waited = 0; waited < ms && !done(); waited += 10) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

// A modal loop of our own and a Qt dialog inside it: both end, later
// questions get the session's answer (No to a save prompt), the main window
// is closed afterwards.
CELVANE_CHILD_JOB(SessionEndEndsModalLoopsThenClosesTheMainWindow)
{
    CWinApp app;
    ClosingWindow main;
    if (!main.CreateEx(new QWidget))
        return 2;
    app.m_pMainWnd = &main;
    CWnd dialog;
    if (!dialog.CreateEx(new QWidget))
        return 2;
    int qtAnswer = -1;
    bool closedDuringLoops = false;
    QTimer::singleShot(0, [&] {
        // A Qt dialog (a file dialog, a box) opens inside our loop; the
        // session ends inside both.
        QDialog qtDialog;
        qtDialog.setModal(true);
        QTimer::singleShot(20, [&] { AfxEndSession(); });
        qtAnswer = qtDialog.exec();
        closedDuringLoops = main.closed;
    });
    const int loopAnswer = dialog.RunModalLoop();
    if (loopAnswer != IDCANCEL)
        return 3;
    if (qtAnswer != QDialog::Rejected || closedDuringLoops)
        return 4;
    if (AfxShowMessageBox(QStringLiteral("x"), QString(), MB_OKCANCEL) != IDCANCEL ||
        AfxShowMessageBox(QStringLiteral("x"), QString(), MB_YESNOCANCEL) != IDNO)
        return 5;
    runUntil(2000, [&] { return main.closed; });
    app.m_pMainWnd = nullptr;
    return main.closed ? 0 : 6;
}

TEST(SessionEnd, ModalLoopsEndAndTheMainWindowClosesAfterThem)
{
    EXPECT_EQ(ChildJob::run("SessionEndEndsModalLoopsThenClosesTheMainWindow"), 0);
}

namespace {

int readyDescriptor = -1;

// Holds a settings write after its temporary file and before the rename,
// until SIGTERM.
void holdTheWrite(const std::filesystem::path&) { ChildJob::tellAndAwaitSigterm(readyDescriptor); }

} // namespace

// args: the settings file, the descriptor that tells the write began.
CELVANE_CHILD_JOB(SignalDuringTheExitWrites)
{
    AfxWatchSessionEndSignals();
    AfxBeginExitWrites();
    readyDescriptor = std::stoi(args.at(1));
    Kestrova::Property::detail::setBeforeCommitHook(holdTheWrite);
    Kestrova::Property::SettingsStoreINI store(Kestrova::fos::wpath_class(QString::fromStdString(args.at(0))),
                                               Kestrova::Property::SettingsStoreINI::Write, QString(),
                                               Kestrova::File::Bound::usersOwnFile());
    store.setValue(QStringLiteral("Cut"), QStringLiteral("name"), QStringLiteral("new"));
    store.flush();
    return 2;
}

// Once only the exit's writes are left, no loop turns to read the signal
// pipe: SIGTERM ends the process at once, and the settings file it was
// writing stays whole (the old one; the new one was not yet renamed over it).
TEST(SessionEnd, ASignalDuringTheExitWritesEndsTheProgramWithTheFilesWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Cut.ini"));
    const QByteArray old("[Cut]\r\nname=old\r\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ChildJob::start("SignalDuringTheExitWrites", {path.toStdString(), std::to_string(ready[1])});
    ::close(ready[1]);
    ASSERT_GT(child, 0);
    char byte = 0;
    const bool writing = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (writing)
        ::kill(child, SIGTERM);
    EXPECT_TRUE(writing) << "the write was never reached";
    EXPECT_EQ(ChildJob::wait(child), 128 + SIGTERM);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}
