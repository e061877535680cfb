// A session that ends (SIGTERM) while modal loops run: each loop ends as if
// cancelled, later boxes answer at once without writing anything, and the
// main window gets its close once the loops are gone. The state is the
// process's, so each case runs in a process of its own.
#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"

#include "support/child_job.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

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
