// The one-cut batch commands on the real main frame, with a cut current and
// its paint image active: Ctrl+F5 opens the build target dialog and F8 the
// export dialog of the cut, through the message loop's key translation, and
// the export accepted there writes the cut's cel; when a job's dialogs have
// closed (the build, the export, the batch export of the cut menu) the
// paint view has the keyboard again and the frame's keys work;
// the menus "ビルド(&B)" and "カット(&C)" hold the commands with their keys,
// and the other keys of the cut's batch commands name them.
#include "frame_window/frame_fixture.h"

#include "common/property/main.h"
#include "dialog/build/build_dlg.h"
#include "dialog/build/build_msg_dlg.h"
#include "dialog/build/modal_steps.h"
#include "dialog/export/export_dirs_dlg.h"
#include "dialog/export/export_dlg.h"
#include "dialog/export/export_progress.h"
#include "document_view/tolmiview.h"
#include "support/command_watch.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"

#include "afx/app/run_loop.h"
#include "afx/doc/doc_manager.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "support/loop_hooks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

class CutBatchKeys : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1000, 700);
        theApp.AddImageTemplates();
        Property::theProp.mainSection.skipBuildTargetDialog.set(false);
        writeImage(cut.line("a0001.png"), 0, 64, 48, 0u);
        writeImage(cut.paint("a0001.png"), 1, 64, 48, 0xFFFFFFFFu);
        writeImage(cut.cel("a0001.tif"), 2, 64, 48, 0xFF3080C0u);
        ASSERT_NE(theApp.OpenDocumentFile(cut.paint("a0001.png").toQString()), nullptr);
        Kestrova::Test::settleEvents(30);
        paint = theApp.FindOpenImageView(cut.paint("a0001.png"));
        ASSERT_NE(paint, nullptr);
        ASSERT_EQ(theApp.GetCurrentCutDir(), cut.paint("a0001.png").parent_path().parent_path().parent_path());
        focusPaint();
        ASSERT_EQ(QApplication::focusWidget(), paint->widget());
    }
    void focusPaint()
    {
        frame->widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        paint->widget()->setFocus();
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override
    {
        if (CutPanel* pane = frame->GetCutPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.EndBatch();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        Property::theProp.mainSection.skipBuildTargetDialog.reset();
        FrameFixture::TearDown();
    }
    // The key pressed in the paint image's view; true once a shown Dialog
    // appeared, which is then closed.
    template <class Dialog>
    bool keyOpens(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        bool shown = false;
        BuildTest::whenShown<Dialog>([&](Dialog& dialog) {
            shown = true;
            dialog.EndModalLoop(IDCANCEL);
        });
        QTest::keyClick(paint->widget(), key, modifiers);
        QElapsedTimer t;
        t.start();
        while (!shown && t.elapsed() < 10000)
            Kestrova::Test::settleEvents(5);
        Kestrova::Test::settleEvents(20);
        return shown;
    }
    // The action of command in the shown menu bar's popup titled popup.
    QAction* menuItem(const QString& popup, UINT command) const
    {
        CMenu* bar = frame->GetShownMenu();
        if (!bar)
            return nullptr;
        for (UINT i = 0; i < bar->GetMenuItemCount(); ++i) {
            CMenu* sub = bar->GetSubMenu(i);
            if (!sub || bar->actionAt(i)->text() != popup)
                continue;
            for (UINT j = 0; j < sub->GetMenuItemCount(); ++j)
                if (sub->GetMenuItemID(j) == command)
                    return sub->actionAt(j);
        }
        return nullptr;
    }

    CutFixture cut;
    TolmiView* paint = nullptr;
};

} // namespace

TEST_F(CutBatchKeys, CtrlF5BuildsTheCutAndF8ExportsIt)
{
    LoopHooks hooks;
    EXPECT_TRUE(keyOpens<BuildDlg>(Qt::Key_F5, Qt::ControlModifier)) << "the build target dialog";
    EXPECT_TRUE(theApp.cutQueue.empty()) << "cancelled: nothing queued";
    // The closed dialog leaves the keyboard where the window system puts it.
    focusPaint();
    ASSERT_EQ(QApplication::focusWidget(), paint->widget());
    EXPECT_TRUE(keyOpens<CExportDlg>(Qt::Key_F8, Qt::NoModifier)) << "the export dialog";
    EXPECT_TRUE(theApp.cutQueue.empty());
}

TEST_F(CutBatchKeys, TheExportOfF8WritesTheCutsCels)
{
    LoopHooks hooks;
    // The job dialogs' window timers run on the test clock.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(50); });
    ticker.start(1);
    const fos::wpath_class written =
        cut.paint("a0001.png").parent_path().parent_path().parent_path() / "_Export" / "A" / "a0001.png";
    BuildTest::whenShown<CExportDlg>([](CExportDlg& dialog) { dialog.OnOK(); });
    // The progress dialog stays until it is closed: closed once the job
    // wrote the cel's file, or after 20 s.
    bool jobShown = false;
    QElapsedTimer t;
    t.start();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* job = dynamic_cast<ExportMsgDlg*>(CWnd::FromWidget(w)); job && w->isVisible()) {
                jobShown = true;
                if (fos::is_regular(written) || t.elapsed() > 20000)
                    job->EndModalLoop(IDOK);
            }
    });
    closer.start(10);
    QTest::keyClick(paint->widget(), Qt::Key_F8);
    while (!fos::is_regular(written) && t.elapsed() < 25000)
        Kestrova::Test::settleEvents(5);
    Kestrova::Test::settleEvents(50);
    closer.stop();
    EXPECT_TRUE(jobShown);
    EXPECT_TRUE(fos::is_regular(written)) << "the job ran";
    ticker.stop();
}

TEST_F(CutBatchKeys, AClosedJobDialogGivesTheKeysBackToTheView)
{
    // Each job as the user starts it: its first dialog accepted, then its
    // progress dialog closed once the job has ended. Afterwards the paint
    // view has the keyboard again and F8, pressed on whatever window the
    // system gives keys to, reaches the export command.
    LoopHooks hooks;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(50); });
    ticker.start(1);
    const fos::wpath_class cutDir = cut.paint("a0001.png").parent_path().parent_path().parent_path();
    const fos::wpath_class exported = cutDir / "_Export" / "A" / "a0001.png";
    Property::theProp.mainSection.exportOneFolder.set(false);
    struct Case {
        const char* name;
        std::function<void()> start;
        bool listed; // the export dialogs a batch list opens are confirmed
    };
    const Case cases[] = {
        {"the build of all cels (Ctrl+F5)",
         [&] {
             BuildTest::whenShown<BuildDlg>([](BuildDlg& d) { d.OnOK(); });
             QTest::keyClick(paint->widget(), Qt::Key_F5, Qt::ControlModifier);
         },
         false},
        {"the export (F8)",
         [&] {
             BuildTest::whenShown<CExportDlg>([](CExportDlg& d) { d.OnOK(); });
             QTest::keyClick(paint->widget(), Qt::Key_F8);
         },
         false},
        {"the batch export of the cut menu",
         [&] {
             BuildTest::whenShown<ExportDirsDlg>([&](ExportDirsDlg& d) {
                 d.AddChosen(cutDir);
                 d.OnOK();
             });
             UINT index = 0;
             CMenu* batch = findItem(*frame->GetShownMenu(),
                                     {QString::fromUtf8("カット(&C)"), QString::fromUtf8("複数カットでバッチ処理(&B)")},
                                     QString::fromUtf8("セル画像をエクスポート(&E)..."), index);
             ASSERT_NE(batch, nullptr);
             batch->actionAt(index)->trigger();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusPaint();
        ASSERT_EQ(QApplication::focusWidget(), paint->widget());
        QDir((cutDir / "_Export").toQString()).removeRecursively();
        // Closes a progress dialog once its job has ended.
        bool jobShown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                CWnd* window = CWnd::FromWidget(w);
                if (auto* listed = dynamic_cast<CExportDlg*>(window); listed && c.listed) {
                    listed->EndModalLoop(IDOK);
                } else if (auto* build = dynamic_cast<BuildMsgDlg*>(window)) {
                    jobShown = true;
                    if (build->isDone())
                        build->EndModalLoop(IDOK);
                } else if (auto* job = dynamic_cast<ExportMsgDlg*>(window)) {
                    jobShown = true;
                    if (fos::is_regular(exported))
                        job->EndModalLoop(IDOK);
                }
            }
        });
        closer.start(10);
        c.start();
        QElapsedTimer t;
        t.start();
        while ((!jobShown || CWnd::modalDepth() > 0 || !theApp.batchCutDir.empty()) && t.elapsed() < 30000)
            Kestrova::Test::settleEvents(5);
        Kestrova::Test::settleEvents(50);
        closer.stop();
        ASSERT_TRUE(jobShown);
        ASSERT_EQ(CWnd::modalDepth(), 0) << "the job's dialogs closed";
        EXPECT_EQ(QApplication::focusWidget(), paint->widget());
        QWindow* keys = QGuiApplication::focusWindow();
        if (!keys) {
            ADD_FAILURE() << "no window takes the keys";
            continue;
        }
        CommandWatch watch;
        watch.take();
        QTest::keyClick(keys, Qt::Key_F8);
        EXPECT_EQ(watch.take(), std::vector<UINT>{33077});
    }
    Property::theProp.mainSection.exportOneFolder.reset();
    ticker.stop();
}

TEST_F(CutBatchKeys, TheMenusHoldTheCommandsWithTheirKeys)
{
    const struct {
        const char* popup;
        UINT command;
        const char* key;
    } items[] = {
        {"ビルド(&B)", 33074, "Ctrl+F5"}, {"ビルド(&B)", 33075, "F5"},   {"カット(&C)", 33077, "F8"},
        {"カット(&C)", 33024, "Ctrl+N"},  {"ファイル(&F)", 32965, "F7"},
    };
    const std::vector<Resources::Accelerator>* keys = AfxLoadAccelerators(frameResource);
    ASSERT_NE(keys, nullptr);
    for (const auto& item : items) {
        SCOPED_TRACE(item.command);
        const QAction* action = menuItem(QString::fromUtf8(item.popup), item.command);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->text().endsWith(u'\t' + QString::fromLatin1(item.key))) << action->text().toStdString();
        const QKeySequence sequence(QString::fromLatin1(item.key), QKeySequence::PortableText);
        EXPECT_TRUE(std::any_of(keys->begin(), keys->end(), [&](const Resources::Accelerator& a) {
            return a.command == item.command && a.keys == sequence;
        })) << "the frame's key";
    }
}
