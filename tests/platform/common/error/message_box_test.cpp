/*
 * Checks the message boxes, the wait cursor and the fitting of long texts. Most box tests install
 * a hook that stands in for the framework's box: BoxAnswers returns a fixed answer and records the
 * question, while ShownBoxes runs a real QMessageBox and records its frame. Both put the former
 * hook back when they end, so they have to live in scopes that nest. A real modal window blocks
 * its caller, so the checks inside one run from its own event loop, as a timer or a step given to
 * runModal. Wait cursors are counted by the CWinApp object, which these tests create first.
 */
#include "afx/dlg/dialog.h"
#include "afx/dlg/property_sheet.h"
#include "afx/wnd/message_queue.h"
#include "common/error/error.h"
#include "common/strings/string_table.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <QCursor>
#include <QGuiApplication>

#include "support/modal_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Kestrova;

TEST(MessageBoxTypes, TheThirdValuePicksTheIcon)
{
    // With boxIconForType the buttons choose: a question gets the question icon and an OK box
    // none. An icon already in the type is kept, and any other third value is joined to the type
    // as it is.
    EXPECT_EQ(MessageBox::typeWithIcon(MB_YESNO, boxIconForType), unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_YESNOCANCEL, boxIconForType), unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_OK, boxIconForType), unsigned(MB_OK));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_OK | MB_ICONERROR, boxIconForType), unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_OK, MB_ICONWARNING), unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(MessageBox::typeWithIcon(36, 0), 36u) << "the type's own icon stays";
}

TEST(WaitCursorScope, NestedScopesCountAndOnlyTheUserInterfaceThreadShowsOne)
{
    CWinApp app;
    // Later checks for no override cursor mean that all were taken off only if there was none to
    // begin with.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner(true);
            // Built with false, this one shows nothing, and its end must not take off a cursor
            // that belongs to another scope.
            WaitCursor none(false);
            EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the outer one still lives";
        // Run while the outer cursor shows: neither the start nor the end of a worker's scope may
        // touch it.
        std::thread([] { WaitCursor onWorker; }).join();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    std::thread([] { WaitCursor onWorker; }).join();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a worker shows nothing";
}

namespace {

Resources::DialogTemplate waitingTemplate(const QString& caption)
{
    Resources::DialogTemplate t;
    t.caption = caption;
    t.rect = QRect(0, 0, 160, 60);
    // The text field has a pointer shape of its own, which any override cursor would cover.
    t.controls.push_back({1001, QStringLiteral("EDIT"), QString(), 0, {7, 7, 100, 14}, {}});
    t.controls.push_back({IDOK, QStringLiteral("DEFPUSHBUTTON"), QStringLiteral("OK"), 0, {100, 40, 50, 14}, {}});
    return t;
}

struct WaitingPage : CPropertyPage {
    WaitingPage() : CPropertyPage(waitingTemplate(QStringLiteral("頁"))) {}
};

const QCursor* shownCursor() { return QGuiApplication::overrideCursor(); }

// Qt gives null when no override is set, so that is tested before the shape.
bool showsWait() { return shownCursor() && shownCursor()->shape() == Qt::WaitCursor; }

} // namespace

// A modal window run while wait cursors show shows none of them: the pointer
// over it is the window's own (an I-beam over its text field). A wait cursor
// begun inside it, in it or in a modal window it opens, shows and ends, and
// once it has closed the wait cursors begun before it show again.
TEST(WaitCursorScope, AModalWindowShowsNoneBegunBeforeItAndGivesThemBackOnceClosed)
{
    CWinApp app;
    ASSERT_EQ(shownCursor(), nullptr);
    // What a modal window does while it runs: the wait cursors begun before
    // it are counted, not shown; its own work shows one.
    const auto inside = [&](const char* name) {
        // No override at all: not even an arrow over the widgets' own.
        EXPECT_EQ(shownCursor(), nullptr) << name;
        // The two are the outer and inner cursors that the loop below starts before it runs the
        // window. They stay counted while they are not shown.
        EXPECT_EQ(app.waitCursorDepth(), 2) << name;
        {
            WaitCursor work;
            EXPECT_TRUE(showsWait()) << name;
            EXPECT_EQ(app.waitCursorDepth(), 3) << name;
            // A dialog the work opens shows none of the three.
            CDialog nested(waitingTemplate(QStringLiteral("確認")), nullptr);
            // The step ends the nested dialog itself, so the work's cursor can be looked at again
            // after runModal returns.
            Kestrova::Test::runModal(nested, {[&] {
                                         EXPECT_EQ(shownCursor(), nullptr) << name << ", nested";
                                         nested.EndModalLoop(IDOK);
                                     }});
            EXPECT_TRUE(showsWait()) << name << ": the work's own is back";
        }
        // The work's cursor has ended and the two older ones must not come back yet, as the modal
        // window is still open.
        EXPECT_EQ(shownCursor(), nullptr) << name;
    };
    struct Modal {
        const char* name;
        bool shownOnlyOnADisplay;
        // Has to open its window, call the given function while the window is up, and return once
        // it has closed.
        std::function<void(const std::function<void()>&)> run;
    };
    const Modal modals[] = {
        {"dialog", false,
         [](const std::function<void()>& body) {
             CDialog d(waitingTemplate(QStringLiteral("処理")), nullptr);
             // The steps run in order: the checks first, then the end of the loop.
             Kestrova::Test::runModal(d, {body, [&] { d.EndModalLoop(IDOK); }});
         }},
        {"property sheet", false,
         [](const std::function<void()>& body) {
             // Declared before the sheet, so it is destroyed after the sheet that was given its
             // address.
             WaitingPage page;
             CPropertySheet sheet(QStringLiteral("設定"));
             sheet.AddPage(&page);
             Kestrova::Test::runModal(sheet, {body, [&] { sheet.EndModalLoop(IDOK); }});
         }},
        {"message box", true,
         [](const std::function<void()>& body) {
             QTimer poll;
             // AfxMessageBox does not return until it is answered, so a timer looks for the box
             // from inside its loop. It stops before the checks, because these open a dialog whose
             // loop would let it fire again.
             QObject::connect(&poll, &QTimer::timeout, [&] {
                 if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                     poll.stop();
                     body();
                     box->accept();
                 }
             });
             poll.start(10);
             AfxMessageBox(QStringLiteral("処理が終了しました"), MB_OK);
         }},
    };
    for (const Modal& modal : modals) {
        // Without a display the box is answered without being shown, so the checks inside it would
        // not run.
        if (modal.shownOnlyOnADisplay && !AfxHasDisplay())
            continue;
        // Held in optionals so that each can be ended at a chosen point, with a check after each,
        // and not both at the end of the block. in_place builds them straight away.
        std::optional<WaitCursor> outer(std::in_place), inner(std::in_place);
        bool ran = false;
        modal.run([&] {
            ran = true;
            inside(modal.name);
        });
        // The checks live in a callback; without this a window that never called it would pass.
        ASSERT_TRUE(ran) << modal.name;
        EXPECT_TRUE(showsWait()) << modal.name << ": back once closed";
        EXPECT_EQ(app.waitCursorDepth(), 2) << modal.name;
        // One of two ends, so the count goes to 1 and the cursor has to stay.
        inner.reset();
        EXPECT_TRUE(showsWait()) << modal.name;
        outer.reset();
        EXPECT_EQ(shownCursor(), nullptr) << modal.name << ": every one pushed was taken off";
        EXPECT_EQ(app.waitCursorDepth(), 0) << modal.name;
    }
}

namespace {

// Answers boxes for the life of a test and records what they were asked.
class BoxAnswers {
public:
    explicit BoxAnswers(int answer)
    {
        // The hook keeps a pointer to this object, so the object has to stay where it is for as
        // long as the hook is set.
        previous_ = AfxSetMessageBoxHook([this, answer](const QString& text, const QString&, unsigned type) {
            texts.append(text);
            types.push_back(type);
            // Notes the thread the box is shown on, which need not be the one that asked.
            threads.push_back(QThread::currentThread());
            return answer;
        });
    }
    ~BoxAnswers() { AfxSetMessageBoxHook(previous_); }

    QStringList texts;
    std::vector<unsigned> types;
    std::vector<QThread*> threads;

private:
    AfxMessageBoxHook previous_;
};

} // namespace

TEST(MessageBoxes, EveryFormAnswersThroughTheOneBox)
{
    BoxAnswers answers(IDYES);
    // The hook says IDYES even to boxes that have just an OK button, which shows that each form
    // passes the answer back unchanged.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("保存しますか？"), MB_YESNO, boxIconForType, 0, {}), IDYES);
    EXPECT_EQ(ShowMessageBox(24594u, MB_OK), IDYES);
    EXPECT_EQ(ShowPathAndMessageBox(QStringLiteral("/cut/a.png"), QStringLiteral("ファイルが存在しません。"), MB_OK),
              IDYES);
    EXPECT_EQ(ShowPathAndMessageBox(QStringLiteral("/cut/b.png"), 24598u, MB_OK | MB_ICONERROR), IDYES);
    EXPECT_EQ(ErrMessageBox(QStringLiteral("failed")), IDYES);
    EXPECT_EQ(ErrMessageBox(std::runtime_error("bad"), QStringLiteral("ctx"), "src\\pane\\x", 5, g_IDS_EXCEPTION,
                            QString(), false),
              IDYES);
    // The records are in call order, one per call, so the index below is the position of the call
    // above.
    ASSERT_EQ(answers.texts.size(), 6);
    EXPECT_EQ(answers.texts[0], QStringLiteral("保存しますか？"));
    EXPECT_EQ(answers.types[0], unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(answers.texts[1], LoadStringToWstr(24594));
    EXPECT_EQ(answers.texts[2], QStringLiteral("/cut/a.png\n\nファイルが存在しません。")) << "path, empty line, text";
    EXPECT_EQ(answers.texts[3], QStringLiteral("/cut/b.png\n\n") + LoadStringToWstr(24598));
    EXPECT_EQ(answers.types[4], unsigned(MB_OK | MB_ICONERROR));
    // The report ends in a newline when AddErrorMessage builds it; the box shows it without that
    // newline and without "src\\pane\\x(5)".
    EXPECT_EQ(answers.texts[5], LoadStringToWstr(g_IDS_EXCEPTION) + QStringLiteral(": ctx\nbad")) << "no source place";
    EXPECT_EQ(answers.types[5], unsigned(MB_OK | MB_ICONERROR));
}

// A question asked without naming an icon shows the question icon; an OK box
// stays without one, and an icon the type or the call names is kept.
TEST(MessageBoxes, AQuestionShowsItsIconUnlessTheCallNamesAnother)
{
    BoxAnswers answers(IDYES);
    ShowMessageBox(QStringLiteral("q"), MB_YESNO);
    ShowMessageBox(24594u, MB_YESNOCANCEL);
    ShowPathAndMessageBox(QStringLiteral("/p"), QStringLiteral("q"), MB_YESNO);
    ShowMessageBox(QStringLiteral("i"), MB_OK);
    ShowMessageBox(QStringLiteral("w"), MB_YESNO | MB_ICONWARNING);
    // An icon of 0 is not the same as leaving the argument out: it asks for no icon, and the
    // question icon is not added.
    ShowMessageBox(QStringLiteral("none"), MB_YESNO, 0);
    const std::vector<unsigned> expected{MB_YESNO | MB_ICONQUESTION, MB_YESNOCANCEL | MB_ICONQUESTION,
                                         MB_YESNO | MB_ICONQUESTION, MB_OK,
                                         MB_YESNO | MB_ICONWARNING,  MB_YESNO};
    // Comes before the loop, which indexes both lists up to the expected size.
    ASSERT_EQ(answers.types.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(answers.types[i], expected[i]) << i;
}

TEST(MessageBoxes, AHeadlessBoxNeverAnswersYes)
{
    // Holds for a run without a display, and no hook is set here, so the answers are the
    // framework's own.
    ASSERT_FALSE(AfxHasDisplay());
    // The answer is the one that does nothing: IDCANCEL where there is a Cancel button, else IDNO.
    // A box with only OK gives IDOK.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("q"), MB_YESNO), IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("q"), MB_YESNOCANCEL, boxIconForType), IDCANCEL);
    EXPECT_EQ(ShowPathAndMessageBox(QStringLiteral("/p"), QStringLiteral("q"), MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("i"), MB_OK | MB_ICONINFORMATION), IDOK);
    // The result tells that the body threw, not how the box was answered.
    EXPECT_EQ(RunInErrorLadderBox({"s", 1, {}, {}}, [] { throw 5ul; }), false);
}

TEST(MessageBoxes, AWorkersBoxIsShownOnTheUserInterfaceThreadWhileItWaits)
{
    // Called on the user-interface thread and before the worker starts, so the way for its box is
    // ready when it asks.
    MessageBox::prepareWorkerBoxes();
    BoxAnswers answers(IDNO);
    int answer = 0;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // Written before the flag is set, and read on the other thread after the join.
        answer = ShowMessageBox(QStringLiteral("中止しますか？"), MB_YESNO, boxIconForType, 0, {});
        done = true;
    });
    // The user-interface thread waits for the worker (as a job dialog
    // does); the box is still shown and answered.
    EXPECT_TRUE(AfxWaitServingSends([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(answers.threads.size(), 1u);
    EXPECT_EQ(answers.threads[0], QCoreApplication::instance()->thread());
}

TEST(MessageBoxes, PlacedAtThePointOrCentredOnTheActiveWindow)
{
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    main.activateWindow();
    QCoreApplication::processEvents();
    QRect shownAt;
    QImage grabbed;
    // A hook that shows a real dialog, as the framework's box does.
    AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        QMessageBox box;
        box.setText(text);
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Runs from the box's own loop, 50 ms after it was set, when the box has been placed. With
        // the box as context the call is dropped if the box is gone.
        QTimer::singleShot(50, &box, [&] {
            shownAt = box.frameGeometry();
            // Keeps the picture of the first box, the one at the point, and not of the centred
            // one.
            if (grabbed.isNull())
                grabbed = box.grab().toImage();
            box.done(QMessageBox::No);
        });
        box.exec();
        return IDNO;
    });
    ShowMessageBox(QStringLiteral("A-0001, B-0002 セルをシートから削除します。\nよろしいですか？"), MB_YESNO,
                   boxIconForType, MessageBoxPos_AtPoint, QPoint(300, 250));
    // The point is where the corner of the frame goes, title bar included, not that of the
    // contents.
    EXPECT_EQ(shownAt.topLeft(), QPoint(300, 250));
    // The window that was active before the box is active again.
    main.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main);
    ShowMessageBox(QStringLiteral("centred"), MB_OK, 0, MessageBoxPos_CenterActive, {});
    // QRect::center works in whole pixels, so two centres may differ by a rounding step in each
    // direction; the sum of both distances may be 2.
    EXPECT_LE((shownAt.center() - main.frameGeometry().center()).manhattanLength(), 2)
        << "centred on the active window";
    AfxSetMessageBoxHook(previous);
    ASSERT_FALSE(grabbed.isNull());
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-grabs");
    QDir().mkpath(dir);
    grabbed.save(dir + QStringLiteral("/message_box.png"));
}

namespace {

// Shows every box as a real dialog (as the framework's box does) and
// records where its frame settled.
class ShownBoxes {
public:
    ShownBoxes()
    {
        previous_ = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            QMessageBox box;
            box.setText(text);
            box.setStandardButtons(QMessageBox::Ok);
            // The frame is stored before done() ends the loop, so it is in the list by the time
            // ShowMessageBox returns.
            QTimer::singleShot(50, &box, [&] {
                frames.push_back(box.frameGeometry());
                box.done(QMessageBox::Ok);
            });
            box.exec();
            return IDOK;
        });
    }
    ~ShownBoxes() { AfxSetMessageBoxHook(previous_); }

    std::vector<QRect> frames;

private:
    AfxMessageBoxHook previous_;
};

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("/cut/palettes/Tab%1.kpl").arg(i);
    // Joins with newlines between the names and none after the last, so the text has exactly count
    // lines.
    return lines.join(u'\n');
}

} // namespace

TEST(MessageBoxes, ABoxStaysWithinTheScreenWhereverItIsAskedFor)
{
    // The available geometry leaves out what the desktop keeps for itself, such as a task bar.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget offEdge;
    // Only 100 by 100 pixels of the window lie on the screen. Its centre is at -700 + 400 = -300
    // and -500 + 300 = -200 from the corner, so a box centred on it would be outside unless it is
    // moved in.
    offEdge.setGeometry(room.left() - 700, room.top() - 500, 800, 600);
    offEdge.show();
    offEdge.activateWindow();
    QCoreApplication::processEvents();
    struct Case {
        const char* what;
        int pos;
        QPoint point;
    };
    const Case cases[] = {
        {"at a point near the bottom-right corner", MessageBoxPos_AtPoint, room.bottomRight() - QPoint(5, 5)},
        {"at a point above and left of the screen", MessageBoxPos_AtPoint, room.topLeft() - QPoint(300, 200)},
        {"centred on a window mostly off the screen", MessageBoxPos_CenterActive, {}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so its list starts empty and one frame is expected.
        ShownBoxes shown;
        ShowMessageBox(QStringLiteral("ファイルの読み込みに失敗しました"), MB_OK, 0, c.pos, c.point);
        ASSERT_EQ(shown.frames.size(), 1u) << c.what;
        // Holds only when the whole frame is inside, not just its corner.
        EXPECT_TRUE(room.contains(shown.frames[0])) << c.what;
    }
}

TEST(MessageBoxText, TextTooLongForTheScreenKeepsItsHeadAndEndsInAnEllipsis)
{
    // A fixed size, so the limits do not depend on the screen the test runs on.
    const QRect room(0, 0, 1280, 800);
    const QFontMetrics metrics(QApplication::font());
    // Has no newline and no space to break at, so dropping lines cannot shorten it; the cut must
    // fall within the line.
    const QString oneLong = QString(1'000'000, u'a');
    struct Case {
        const char* what;
        QString text;
    };
    const Case cases[] = {
        {"1,000 lines", numberedLines(1000)},
        {"100,000 lines", numberedLines(100'000)},
        {"one line of a million characters", oneLong},
    };
    for (const Case& c : cases) {
        const QString fitted = AfxFitMessageBoxText(c.text, room, metrics);
        const QStringList lines = fitted.split(u'\n');
        // With a line spacing of 16, for instance, 800 / 16 = 50, so at most 49 lines may be left,
        // which keeps some height for the rest of the box. The single long line passes this anyway
        // and is caught by the length limit.
        EXPECT_LT(lines.size(), room.height() / metrics.lineSpacing()) << c.what;
        EXPECT_LT(fitted.size(), 20'000) << c.what;
        EXPECT_TRUE(fitted.startsWith(c.text.left(20))) << c.what;
        EXPECT_TRUE(fitted.contains(QStringLiteral("…"))) << c.what;
    }
    // These have to come back unchanged, with no ellipsis: a few lines, ten lines and an empty
    // text.
    for (const QString& fits :
         {QStringLiteral("/cut/a.kpl\n\nパレットファイルの読み込みに失敗しました。"), numberedLines(10), QString()})
        EXPECT_EQ(AfxFitMessageBoxText(fits, room, metrics), fits) << "a text that fits stays as it is";
}

TEST(MessageBoxText, AFittedBoxOfAThousandNamesFitsTheScreen)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QMessageBox box;
    // Measured with the font of the box itself, which may differ from the application's.
    box.setText(AfxFitMessageBoxText(numberedLines(1000), room, box.fontMetrics()));
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    QCoreApplication::processEvents();
    // The frame also holds the button, the margins and the title bar, so a text fitted to the full
    // height of the screen would make it too tall.
    EXPECT_LE(box.frameGeometry().height(), room.height());
    EXPECT_LE(box.frameGeometry().width(), room.width());
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-grabs");
    QDir().mkpath(dir);
    box.grab().save(dir + QStringLiteral("/message_box_fitted.png"));
}
