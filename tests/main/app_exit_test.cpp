// The exit of a running program through File > Exit, a toolbar button and
// a key. Each command closes the main frame, and with it the menu, the bar
// or the window that sent it, while Qt is still inside that object's
// signal or event: the program must end cleanly with its settings and its
// layout written and its profile lock released. Each exit runs in a
// process of its own, through the application's message loop. The place
// of the window comes back in the next run.
#include "main/celvane_app.h"

#include "common/property/main.h"
#include "common/property/profile_lock.h"
#include "common/property/settings_store_ui.h"
#include "frame_window/mainframe.h"
#include "support/child_job.h"

#include "afx/bar/toolbar.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Kestrova;

namespace {

constexpr UINT exitCommand = 57665;

// Starts the program on profile 3 under the given configuration and
// program folders, runs exitBy from the message loop and answers: 0 when
// the run ended with 0, the settings and the layout on disk and the lock
// free; otherwise a number that says what failed.
int runAndExit(const ChildJob::Args& args, const std::function<void(MainFrame&)>& exitBy)
{
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(args.at(0)));
    AfxSetCheckedFiles(QString::fromStdString(args.at(1)), {}, 1600000000);
    QStringList arguments{QStringLiteral("/Profile:3")};
    if (args.size() > 2)
        arguments << QString::fromStdString(args[2]); // an image open when the exit comes
    theApp.SetCommandLine(arguments);
    if (!theApp.InitInstance())
        return 10;
    auto* frame = dynamic_cast<MainFrame*>(theApp.m_pMainWnd);
    if (!frame)
        return 11;
    const HWND handle = frame->GetSafeHwnd();
    QTimer::singleShot(0, qApp, [&exitBy, handle] {
        if (auto* shown = dynamic_cast<MainFrame*>(CWnd::FromHandle(handle)))
            exitBy(*shown);
    });
    // Nothing else ends the loop when the command does not.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    const QString settings = theApp.settingsFile.toQString();
    const QString lock = Property::theProp.lockFile().toQString();
    const int result = theApp.Run();
    if (result != 0)
        return 20 + result;
    if (theApp.m_pMainWnd)
        return 12;
    if (!QFile::exists(settings))
        return 13;
    if (!Property::SettingsStoreUI::IsExistsLocationsFile())
        return 14;
    Property::ProfileLock after;
    if (!after.tryLock(lock.toStdString()))
        return 15;
    return 0;
}

} // namespace

CELVANE_CHILD_JOB(ExitThroughTheMenu)
{
    return runAndExit(args, [](MainFrame& frame) {
        // Alt+F opens File, X chooses Exit, as the user does it.
        frame.widget()->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.widget(), 2000))
            return;
        QTest::keyClick(frame.widget(), Qt::Key_F, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        QTest::keyClick(popup, Qt::Key_X);
    });
}

CELVANE_CHILD_JOB(ExitThroughAToolbarButton)
{
    return runAndExit(args, [](MainFrame& frame) {
        // A button the user put on a bar of the frame.
        for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars())
            if (bar->frame() == &frame && bar->toolBar()) {
                bar->InsertButton(std::make_unique<CMFCToolBarButton>(exitCommand, -1, QStringLiteral("終了")));
                if (CMFCToolBarButton* button = bar->GetButton(bar->CommandToIndex(exitCommand)))
                    if (QAction* action = button->action())
                        action->trigger();
                return;
            }
    });
}

CELVANE_CHILD_JOB(ExitThroughAKey)
{
    return runAndExit(args, [](MainFrame& frame) {
        // A key the user gave the command.
        CKeyboardManager::AssignKey(frame.m_nIDHelp, exitCommand, QKeySequence(QStringLiteral("Ctrl+Q")));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame.widget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
    });
}

// The window moved and resized, then closed through File > Exit; the next
// run shows it there. The place is above the frame's minimum size with its
// docked panes.
const QRect movedPlace(40, 30, 740, 560);

CELVANE_CHILD_JOB(MoveAndExit)
{
    return runAndExit(args, [](MainFrame& frame) {
        frame.widget()->setGeometry(movedPlace);
        frame.PostMessage(WM_COMMAND, exitCommand);
    });
}

CELVANE_CHILD_JOB(StartWhereTheLastRunEnded)
{
    return runAndExit(args, [](MainFrame& frame) {
        if (frame.widget()->normalGeometry() == movedPlace)
            frame.PostMessage(WM_COMMAND, exitCommand);
    });
}

TEST(AppExit, TheWindowComesBackWhereItWasClosed)
{
    QTemporaryDir config;
    QTemporaryDir program;
    ASSERT_TRUE(config.isValid() && program.isValid());
    const ChildJob::Args args{config.path().toStdString(), program.path().toStdString()};
    ASSERT_EQ(ChildJob::run("MoveAndExit", args), 0);
    EXPECT_EQ(ChildJob::run("StartWhereTheLastRunEnded", args), 0) << "not at the closed place (12: never exited)";
}

TEST(AppExit, EveryPathEndsCleanlyWithSettingsAndLayoutWritten)
{
    for (const char* job : {"ExitThroughTheMenu", "ExitThroughAToolbarButton", "ExitThroughAKey"}) {
        QTemporaryDir config;
        QTemporaryDir program;
        ASSERT_TRUE(config.isValid() && program.isValid());
        EXPECT_EQ(ChildJob::run(job, {config.path().toStdString(), program.path().toStdString()}), 0) << job;
        // With an image open: its frame, its view and its menu go too.
        const QString image = config.path() + QStringLiteral("/a0001.png");
        QImage picture(64, 48, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(image));
        EXPECT_EQ(ChildJob::run(job, {config.path().toStdString(), program.path().toStdString(), image.toStdString()}),
                  0)
            << job << " with an image";
    }
}
