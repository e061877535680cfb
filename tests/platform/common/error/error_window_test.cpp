/*
 * Drives the shared error window, theErrDlg, and several ProgressDlg objects from the test thread
 * and from workers, then checks both their stored state and their widgets. Calls change the stored
 * state at once, while the widgets may follow on a later turn of the Qt event loop, so counters
 * are read directly and widgets are polled through waitFor or settle. theErrDlg outlives each
 * test, so the fixture empties it before and after; a progress test makes its own object instead.
 * Worker threads refer to locals of their test and are joined before those locals go.
 */
#include "common/error/error_msg_dlg.h"
#include "common/error/progress_dlg.h"
#include "common/strings/string_table.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace Kestrova;

namespace {

// Lets queued refreshes and their 60-a-second timers run.
void settle(int ms = 60)
{
    // Runs for the full time even when nothing is queued, so a test can also show that nothing
    // happened. The short sleep keeps the wait from taking a whole core.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// Runs the event loop until done() holds; false when it never does. The
// bound only ends a run whose state never comes.
template <class Done>
bool waitFor(Done done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The time is looked at after done() has failed, so the condition is tried at least once,
        // and one that became true on the last turn still counts.
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

QString grabTo(QWidget* window, const char* name)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-grabs");
    QDir().mkpath(dir);
    // The file name is fixed per window, so a later run writes over the picture of an earlier one.
    const QString path = dir + u'/' + QLatin1String(name) + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}

// Fails a blank grab: some pixel differs from the top-left one.
bool hasContent(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    // Samples every third pixel of every third row, which is enough for text and borders: a 640 by
    // 300 picture takes 214 x 100 samples. A null image has height 0 and so counts as blank.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// TakeAllMessages both returns the entries and empties the store, so calling it for its effect is
// the reset. The window is hidden, not destroyed, which means a later test may start with a window
// already there.
class ErrorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        theErrDlg.TakeAllMessages();
        settle(30);
    }
    void TearDown() override
    {
        theErrDlg.TakeAllMessages();
        // A test that appended nothing may have no window yet, hence the check.
        if (theErrDlg.window())
            theErrDlg.window()->hide();
        settle(30);
    }
};

} // namespace

TEST_F(ErrorWindow, AnEmptyAppendChangesNothing)
{
    // Another test may already have made the window, so the state before the appends is the
    // reference, not "no window".
    const bool hadWindow = theErrDlg.HasWindow();
    const bool wasVisible = hadWindow && theErrDlg.window()->isVisible();
    theErrDlg.Append(6895, QString());
    theErrDlg.Append(6895, "");
    theErrDlg.Append(6895, std::string());
    // A bare nullptr would not say which overload is meant; the cast picks the narrow-string one.
    theErrDlg.Append(6895, static_cast<const char*>(nullptr));
    // There is no state to wait for here, only the absence of a change, so a fixed time is used
    // and not waitFor.
    settle();
    EXPECT_EQ(theErrDlg.entries().size(), 0u);
    EXPECT_EQ(theErrDlg.HasWindow(), hadWindow);
    EXPECT_EQ(hadWindow && theErrDlg.window()->isVisible(), wasVisible);
    EXPECT_TRUE(theErrDlg.TakeAllMessages().isEmpty());
}

TEST_F(ErrorWindow, EightThreadsAppendingAThousandEachGiveAllOnce)
{
    std::vector<std::thread> threads;
    // Each text names its thread and step, such as "t3 e17", so all 8000 differ. The thread number
    // is captured by value because the loop goes on changing it while the threads run.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 1000; ++i)
                theErrDlg.Append(6895, QStringLiteral("t%1 e%2").arg(t).arg(i));
        });
    for (auto& thread : threads)
        thread.join();
    // Read before the event loop has run again: an entry is stored by the time Append returns on
    // its worker. The window and its rows come later and are waited for.
    ASSERT_EQ(theErrDlg.entries().size(), 8000u);
    ASSERT_TRUE(waitFor([] { return theErrDlg.HasWindow(); }));
    auto* list = theErrDlg.window()->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitFor([&] { return list->topLevelItemCount() == 8000; })) << list->topLevelItemCount();

    const QString all = theErrDlg.TakeAllMessages();
    std::set<QString> seen;
    int entries = 0;
    // An entry is a heading line and a message line, and an empty line stands between entries. A
    // separator left at the end would give one more block, of a single line, and fail the size
    // check.
    for (const QString& block : all.split(QStringLiteral("\n\n"))) {
        const QStringList lines = block.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << block.toStdString();
        seen.insert(lines[1]);
        ++entries;
    }
    // The two counts catch different errors: a doubled entry makes the set smaller than the block
    // count, a lost one lowers both.
    EXPECT_EQ(entries, 8000);
    EXPECT_EQ(seen.size(), 8000u) << "every entry once";
    EXPECT_EQ(theErrDlg.entries().size(), 0u);
    EXPECT_TRUE(theErrDlg.TakeAllMessages().isEmpty()) << "taking empties";
    EXPECT_TRUE(waitFor([&] { return list->topLevelItemCount() == 0; })) << "the window follows";
}

TEST_F(ErrorWindow, ShowsWithoutTakingTheFocusAndCopiesAndClears)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.show();
    main.activateWindow();
    // The first window of a process may take long to become active.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &main; })) << "the main window is active";
    theErrDlg.Append(
        6895,
        QStringLiteral(
            "ペイントツールの処理\n例外が発生しました: A-0001\nwidth == 0\nsrc\\d2d\\d2dresource\\d2deditview(130)"));
    theErrDlg.Append(24639, std::string("!CreateRectRgn - 1"));
    ASSERT_TRUE(waitFor([] {
        // The window may not exist yet, so HasWindow comes first. Rows and visibility are asked
        // for together because either could come before the other.
        const auto* list = theErrDlg.HasWindow() ? theErrDlg.window()->findChild<QTreeWidget*>() : nullptr;
        return list && list->topLevelItemCount() == 2 && theErrDlg.window()->isVisible();
    })) << "the window shows both entries";
    QDialog* window = theErrDlg.window();
    // A platform that activates every window shown hands the focus back on
    // a later turn of the loop: the main window ends active.
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &main; }, 3000))
        << "the error window does not take the focus";
    EXPECT_NE(QApplication::activeWindow(), window);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));

    auto* list = window->findChild<QTreeWidget*>();
    // Must hold before row 1 is read, since topLevelItem gives null past the end. It also shows
    // that the four-line text above is one row, not four.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("!CreateRectRgn - 1"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QString::number(24639)) << "an id without a text shows its number";

    const QString png = grabTo(window, "error_window");
    EXPECT_TRUE(hasContent(QImage(png))) << png.toStdString();

    // The buttons are found by object name, so the test does not depend on their labels. click()
    // emits its signal before it returns, and the results are read with no turn of the loop.
    window->findChild<QPushButton*>(QStringLiteral("copy"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), theErrDlg.entries().text());
    // Two empty texts would be equal too, so a known entry is looked for as well.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("!CreateRectRgn - 1")));

    window->findChild<QPushButton*>(QStringLiteral("clear"))->click();
    EXPECT_EQ(theErrDlg.entries().size(), 0u);
    EXPECT_EQ(list->topLevelItemCount(), 0);

    window->findChild<QPushButton*>(QStringLiteral("close"))->click();
    // Closing leaves the QDialog alive; the same pointer is used below.
    EXPECT_FALSE(window->isVisible());

    window->resize(640, 300);
    window->move(40, 50);
    const QString placement = theErrDlg.SavePlacement();
    // The window has to differ from the saved size, or a restore that did nothing would pass.
    window->resize(300, 200);
    EXPECT_TRUE(theErrDlg.RestorePlacement(placement));
    EXPECT_EQ(window->size(), QSize(640, 300));
}

TEST(ProgressWindow, SteppedFrom24ThreadsEndsExactly)
{
    ProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    progress.SetRange(0, 24 * 5000);
    progress.SetStep(1);
    progress.SetStatus(QStringLiteral("Copying files."));
    std::vector<std::thread> threads;
    for (int t = 0; t < 24; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i)
                progress.StepIt(true);
        });
    // The user-interface thread keeps running its loop meanwhile.
    while (progress.GetPos() < 24 * 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(progress.GetPos(), 24 * 5000);
    auto* bar = progress.window()->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    // GetPos reads the counter, already exact after the joins; the bar gets there with a later
    // refresh.
    EXPECT_TRUE(waitFor([&] { return bar->value() == 24 * 5000; })) << "the window shows the last position";
    EXPECT_EQ(progress.window()->findChild<QLabel*>()->text(), QStringLiteral("Copying files."));
    // Each call returns the value it replaces. From 120,000 the offset leaves 115,000, which is
    // the 23 * 5000 that SetPos(7) returns. SetStep(2) returns the old step 1, and StepIt then
    // returns 7 and leaves 9.
    EXPECT_EQ(progress.OffsetPos(-5000), 24 * 5000);
    EXPECT_EQ(progress.SetPos(7), 23 * 5000);
    EXPECT_EQ(progress.SetStep(2), 1);
    EXPECT_EQ(progress.StepIt(), 7);
    EXPECT_EQ(progress.GetPos(), 9);
}

TEST(ProgressWindow, CancelIsSeenOnAWorkerAndReset)
{
    ProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    progress.SetRange(0, 100);
    settle(30);
    std::atomic<bool> seen{false};
    std::thread worker([&] {
        // The worker leaves this loop only once it sees the request, so the join below ends only
        // if the click reaches it.
        while (!progress.IsCancel())
            progress.StepIt(true);
        seen = true;
    });
    settle(20);
    progress.window()->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    worker.join();
    EXPECT_TRUE(seen);
    // Reading the request does not use it up; it stays until ResetCancel.
    EXPECT_TRUE(progress.IsCancel());
    progress.ResetCancel();
    EXPECT_FALSE(progress.IsCancel());

    progress.window()->close();
    EXPECT_TRUE(progress.IsCancel()) << "closing the window asks to cancel";
    EXPECT_TRUE(progress.HasWindow()) << "and leaves the window to its owner";
    // Without this the request made by closing would still stand and the last check could not tell
    // whether the second close added one.
    progress.ResetCancel();
    progress.SetCancelButton(false);
    EXPECT_TRUE(
        waitFor([&] { return progress.window()->findChild<QPushButton*>(QStringLiteral("cancel"))->isHidden(); }));
    progress.window()->close();
    EXPECT_FALSE(progress.IsCancel()) << "without a Cancel button nothing cancels";
}

TEST(ProgressWindow, WorksWithoutAWindow)
{
    ProgressDlg progress;
    EXPECT_FALSE(progress.HasWindow());
    progress.SetRange(0, 10);
    progress.SetStatus(QStringLiteral("status"), true);
    // The unsigned argument picks the overload that takes a string id, and its text replaces the
    // one set before.
    progress.SetStatus(24624u, true);
    EXPECT_EQ(progress.GetStatus(), LoadStringToWstr(24624));
    for (int i = 0; i < 12; ++i)
        progress.StepIt(true);
    EXPECT_EQ(progress.GetPos(), 12) << "steps past the range are kept";
    // Starts from values outside the range, so both must really be written.
    int low = -1, high = -1;
    progress.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10);
    EXPECT_FALSE(progress.IsCancel());
    progress.Cancel();
    EXPECT_TRUE(progress.IsCancel());

    ProgressDlg onWorker;
    // Starts as true, so the check passes only if Create ran and returned false.
    bool created = true;
    std::thread([&] { created = onWorker.Create(); }).join();
    EXPECT_FALSE(created) << "a window is made on the user-interface thread only";
}

TEST(ProgressWindow, ARedrawInALongLoopLetsInputReachTheProgressWindowOnly)
{
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("other command"), &other);
    int otherClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++otherClicks; });
    other.show();
    ProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    progress.SetRange(0, 1000);
    progress.SetStatus(QStringLiteral("/cut/paint/A/A0001.png"));
    settle(30);
    auto* cancel = progress.window()->findChild<QPushButton*>(QStringLiteral("cancel"));
    const auto click = [](QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        const QPointF global = target->mapToGlobal(at);
        // Posted, not sent, so the clicks lie in the queue until something inside the long loop
        // handles events. Qt owns the events from here on. A click needs both press and release,
        // and at the release no button is held any more.
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    };
    // Posted ahead of the Cancel click: a redraw that ran the whole queue in order would start
    // this command first and be counted.
    click(button);
    click(cancel);
    // A long loop on the user-interface thread that only steps the progress;
    // the bound only ends a run where Cancel never arrives.
    QElapsedTimer timer;
    timer.start();
    while (!progress.IsCancel() && timer.elapsed() < 30000) {
        progress.StepIt(true);
        QThread::usleep(200);
    }
    EXPECT_TRUE(progress.IsCancel()) << "Cancel works inside the loop";
    // Read before the ordinary event loop runs again, as that could still deliver the click to the
    // other button.
    EXPECT_EQ(otherClicks, 0) << "no other command starts";
    const QString png = grabTo(progress.window(), "progress_window");
    EXPECT_TRUE(hasContent(QImage(png))) << png.toStdString();
}

TEST(ProgressWindow, WorkersStepIntoAtMostSixtyRefreshesASecond)
{
    ProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    progress.SetRange(0, 1 << 30);
    auto* bar = progress.window()->findChild<QProgressBar*>();
    int refreshes = 0;
    // The bar signals only when its value changes, so this counts refreshes that moved it, not
    // steps.
    QObject::connect(bar, &QProgressBar::valueChanged, [&] { ++refreshes; });
    settle(30);
    // Drops the changes made while the window was being set up.
    refreshes = 0;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 24; ++t)
        threads.emplace_back([&] {
            while (!stop)
                progress.StepIt(true);
        });
    QElapsedTimer timer;
    timer.start();
    // At least 400 ms, and until the window has followed a few times however
    // slowly this thread is scheduled.
    waitFor([&] { return refreshes >= 3 && timer.elapsed() >= 400; });
    stop = true;
    for (auto& thread : threads)
        thread.join();
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(refreshes, 3) << "the window follows the workers";
    // One refresh per 16 ms, plus two of slack for the ends: after 400 ms at most 400 / 16 + 2 =
    // 27, however many steps the 24 workers made.
    EXPECT_LE(refreshes, elapsed / 16 + 2) << refreshes << " refreshes in " << elapsed << " ms";
}
